#include "script_test_window.h"

#include "script_manager.h"
#include "script_record.h"
#include "script_text_view.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/text/text_view.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr CGFloat kWidth = 420;
constexpr CGFloat kHeight = 300;
constexpr CGFloat kMargin = 12;
constexpr CGFloat kRow = 24;
constexpr CGFloat kErrorHeight = 36;
constexpr CGFloat kButtonWidth = 90;
const CFStringRef kExecuteAction = CFSTR("execute_script:");

class test_window_WX;
std::vector<test_window_WX*> openWindows;   // front-most last opened

std::string utf8(CFStringRef text)
{
    return text ? CFStringToUTF8(text) : std::string();
}

NSTextField* addLabel(NSView* content, NSRect frame, CFStringRef text)
{
    auto* field = new NSTextField(frame);
    field->setStringValue(text);
    field->setEditable(false);
    field->setBezeled(false);
    field->setDrawsBackground(false);
    content->addSubview(field);
    field->release();
    return field;
}

class test_window_WX final : public NSResponder, public NSWindowDelegate {
public:
    test_window_WX() : script_data_(CFRef<script_data_threads_WX*>::adopt(script_controller_WX::sharedManager().copy_script_data()))
    {
        window_ = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight),
                               NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable);
        window_->setReleasedWhenClosed(true);
        window_->setTitle(KQTranslate(CFSTR("Script test window"), nullptr));
        window_->setDelegate(this);
        auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
        NSWindow_setContentView(window_, content);
        content->release();

        const CFStringRef resultTitle = KQTranslate(CFSTR("Result:"), nullptr);
        addLabel(content, NSMakeRect(kMargin, kHeight - kMargin - kRow, 60, kRow), resultTitle)
            ->setAutoresizingMask(NSViewMinYMargin);
        output_ = addLabel(content, NSMakeRect(kMargin + 64, kHeight - kMargin - kRow, kWidth - 2 * kMargin - 64, kRow),
                           CFSTR(""));
        output_->setAutoresizingMask(NSViewWidthSizable | NSViewMinYMargin);

        const CGFloat scriptBottom = kMargin + kErrorHeight + 6;
        script_view_ = new NSTextView_script_WX(
            NSMakeRect(kMargin, scriptBottom, kWidth - 2 * kMargin, kHeight - kMargin - kRow - 6 - scriptBottom));
        script_view_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
        script_view_->setScriptDidChange([this] { script_data_->setScript_code(script_view_->string()); });
        script_view_->setScriptDidCheck([this] { showError(); });
        script_view_->setRecord(script_data_.get());
        content->addSubview(script_view_);
        script_view_->release();

        error_ = addLabel(content, NSMakeRect(kMargin, kMargin, kWidth - 3 * kMargin - kButtonWidth, kErrorHeight), CFSTR(""));
        error_->setTextColor(NSColor::colorWithDeviceRed_green_blue_alpha(0.75, 0, 0, 1));
        error_->setAutoresizingMask(NSViewWidthSizable | NSViewMaxYMargin);
        auto* execute = new NSButton(NSMakeRect(kWidth - kMargin - kButtonWidth, kMargin, kButtonWidth, kRow + 4));
        execute->setTitle(KQTranslate(CFSTR("Execute"), nullptr));
        execute->setTarget(this);
        execute->setAction(kExecuteAction);
        execute->setAutoresizingMask(NSViewMinXMargin | NSViewMaxYMargin);
        content->addSubview(execute);
        execute->release();

        window_->setContentMinSize(NSMakeSize(260, 200));
        NSWindow_center(window_);
        WINDOW_LIST_PRV__Add_Window(window_, COCOA_CONTROLLER_WINDOW, nullptr, COCOA_CONTROLLER_WINDOW);
        script_data_->setContaining_window(window_->windowRef_());   // runs while the window is open
        finished_ = NSNotificationCenter::defaultCenter()->addObserver(scriptDidFinishNoticeName(), nullptr,
                                                                       [this](const NSNotification&) { showResult(); });
        openWindows.push_back(this);
    }

    CFTypeID typeID() const override { return 0x53545457; }   // 'STTW'
    NSWindow* window() const { return window_; }
    NSTextView* scriptView() const { return script_view_; }
    script_data_threads_WX* record() const { return script_data_.get(); }
    std::string output() const { return utf8(output_->stringValue()); }
    std::string error() const { return utf8(error_->stringValue()); }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!action || !CFEqual(action, kExecuteAction))
            return NSResponder::tryToPerform_with(action, sender);
        execute_script();
        return true;
    }

    void execute_script() { script_controller_WX::sharedManager().execute_scripts(); }

    void windowWillClose(NSWindow*) override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(finished_);
        script_data_->setContaining_window(nullptr);
        WINDOW_LIST_PRV__Remove_Window(window_);
        window_->setDelegate(nullptr);
        std::erase(openWindows, this);
        release();
    }

private:
    void showError() { error_->setStringValue(scriptFirstErrorText(script_data_->script_errors()).get()); }

    // The result of the last run of this window's script.
    void showResult()
    {
        const std::optional<std::u16string> result = script_data_->script_result();
        const std::u16string text = result.value_or(u"");
        auto shown = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
            nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
        output_->setStringValue(shown.get());
        showError();
    }

    CFRef<script_data_threads_WX*> script_data_;
    NSWindow* window_ = nullptr;   // released when closed
    NSTextView_script_WX* script_view_ = nullptr;
    NSTextField* output_ = nullptr;
    NSTextField* error_ = nullptr;
    NSNotificationCenter::Token finished_ = 0;
};

test_window_WX* front()
{
    return openWindows.empty() ? nullptr : openWindows.back();
}

}  // namespace

namespace scripttest {

void showNewTestWindow()
{
    auto* controller = new test_window_WX;   // released when its window closes
    controller->window()->makeKeyAndOrderFront();
    controller->window()->makeFirstResponder(controller->scriptView());
}

NSWindow* frontTestWindow()
{
    return front() ? front()->window() : nullptr;
}

NSTextView* frontTestWindowScriptView()
{
    return front() ? front()->scriptView() : nullptr;
}

script_data_threads_WX* frontTestWindowRecord()
{
    return front() ? front()->record() : nullptr;
}

std::string frontTestWindowOutput()
{
    return front() ? front()->output() : std::string();
}

std::string frontTestWindowError()
{
    return front() ? front()->error() : std::string();
}

bool executeInFrontTestWindow()
{
    return front() && front()->tryToPerform_with(kExecuteAction, nullptr);
}

}  // namespace scripttest
