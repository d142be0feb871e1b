#include "importers/nba/nba_web_window.h"

#include "importers/shared/import_failures.h"

#include "importers/shared/import_window_parts.h"
#include "importers/nba/nba_web_import.h"
#include "importers/nba/nba_web_rows.h"

#include "core/text/translation.h"
#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/dialogs/messages.h"
#include "ui/dialogs/modal_panel.h"

#include <utility>

namespace {

constexpr OSType kTextSignature = Import_Four_Char_Code("text");
constexpr OSType kCheckSignature = Import_Four_Char_Code("chek");
constexpr OSType kOKCommand = Import_Four_Char_Code("ok  ");
constexpr OSType kCancelCommand = Import_Four_Char_Code("not!");

constexpr CGFloat kWidth = 340;
constexpr CGFloat kHeight = 170;
constexpr CGFloat kInset = 20;
constexpr CGFloat kFieldWidth = 80;
constexpr CGFloat kButtonWidth = 90;

CFStringRef kLeadKey() { return CFSTR("g_NBA_Play_By_Play_Import_lead_time"); }
CFStringRef kLagKey() { return CFSTR("g_NBA_Play_By_Play_Import_lag_time"); }
CFStringRef kAdjustKey() { return CFSTR("g_NBA_Play_By_Play__Adjust_for_revised_time"); }

void showWindowError()
{
    IMPORT__Tell_Failure(CFSTR("Error with the lead and lag time window in the NBA Play by Play importer"));
}

long numberIn(NSTextField* field)
{
    long value = 0;
    StringToLong(field->stringValue(), value);
    return value;
}

class LeadLagWindow : public NSResponder, public NSWindowDelegate {
public:
    LeadLagWindow()
    {
        window_ = new NSWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
        window_->setReleasedWhenClosed(false);
        window_->setDelegate(this);
        window_->setTitle(KQTranslate(CFSTR("NBA play by play import"), nullptr));
        auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
        NSWindow_setContentView(window_, content);
        content->release();
        lead_ = addField(content, CFSTR("Lead time (seconds)"), 122);
        lag_ = addField(content, CFSTR("Lag time (seconds)"), 90);
        adjust_ = new NSButton(NSMakeRect(kInset, 58, kWidth - 2 * kInset, 22));
        adjust_->setButtonType(NSButtonTypeSwitch);
        adjust_->setTitle(KQTranslate(CFSTR("Adjust for the revised time of the timeline"), nullptr));
        content->addSubview(adjust_);
        adjust_->release();
        MODAL_PANEL__Add_Button(content, CFSTR("Cancel"), CFSTR("not!"), this,
                                NSMakeRect(kWidth - kInset - 2 * kButtonWidth - 8, 14, kButtonWidth, 30));
        ok_ = MODAL_PANEL__Add_Button(content, CFSTR("OK"), CFSTR("ok  "), this,
                                      NSMakeRect(kWidth - kInset - kButtonWidth, 14, kButtonWidth, 30));
        ok_->setKeyEquivalent(CFSTR("\r"));
    }

    ~LeadLagWindow() override
    {
        if (NSWindow::isLive(window_)) {
            window_->setDelegate(nullptr);
            window_->close();
        }
        window_->release();
    }
    LeadLagWindow(const LeadLagWindow&) = delete;
    LeadLagWindow& operator=(const LeadLagWindow&) = delete;
    CFTypeID typeID() const override { return 0x4E424157; }   // 'NBAW'

    void show()
    {
        CFStringRef text = nullptr;
        LongToString(text, g_NBA_Play_By_Play_Import_lead_time);
        lead_->setStringValue(CFRef<CFStringRef>::adopt(text).get());
        LongToString(text, g_NBA_Play_By_Play_Import_lag_time);
        lag_->setStringValue(CFRef<CFStringRef>::adopt(text).get());
        adjust_->setState(g_NBA_Play_By_Play__Adjust_for_revised_time ? NSControlStateValueOn : 0);
        NSWindow_center(window_);
        window_->makeKeyAndOrderFront();
        window_->makeFirstResponder(lead_);
    }

    NSWindow* window() const { return window_; }

    NSControl* control(ControlID id) const
    {
        if (id.signature == kTextSignature && id.id == 0)
            return lead_;
        if (id.signature == kTextSignature && id.id == 1)
            return lag_;
        if (id.signature == kCheckSignature && id.id == 1)
            return adjust_;
        return nullptr;
    }

    // True when the import succeeded (the window is then to be disposed).
    bool ok()
    {
        g_NBA_Play_By_Play_Import_lead_time = numberIn(lead_);
        NBA_Play_By_Play__Store_Setting(kLeadKey(), g_NBA_Play_By_Play_Import_lead_time);
        g_NBA_Play_By_Play__Adjust_for_revised_time = adjust_->state() == NSControlStateValueOn ? 1 : 0;
        NBA_Play_By_Play__Store_Setting(kAdjustKey(), g_NBA_Play_By_Play__Adjust_for_revised_time);
        ok_->setEnabled(false);
        g_NBA_Play_By_Play_Import_lag_time = numberIn(lag_);
        NBA_Play_By_Play__Store_Setting(kLagKey(), g_NBA_Play_By_Play_Import_lag_time);
        NSUserDefaults::standardUserDefaults()->synchronize();
        const SInt32 result = NBA_Play_By_Play__Import();
        ok_->setEnabled(true);
        return result == 0;
    }

    // The buttons' actions are their command signatures.
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (CFEqual(action, CFSTR("ok  ")))
            return NBA_Play_By_Play_WindowEventHandler(kOKCommand) == noErr;
        if (CFEqual(action, CFSTR("not!")))
            return NBA_Play_By_Play_WindowEventHandler(kCancelCommand) == noErr;
        return false;
    }

    bool windowShouldClose(NSWindow*) override;

private:
    NSTextField* addField(NSView* content, CFStringRef label, CGFloat y)
    {
        NSTextField* title = NSTextField::labelWithString(KQTranslate(label, nullptr));
        title->setFrameOrigin(NSMakePoint(kInset, y + 3));
        content->addSubview(title);
        auto* field = new Import_Seconds_Field(NSMakeRect(kWidth - kInset - kFieldWidth, y, kFieldWidth, 24));
        content->addSubview(field);
        field->release();
        return field;
    }

    NSWindow* window_ = nullptr;
    NSTextField* lead_ = nullptr;
    NSTextField* lag_ = nullptr;
    NSButton* adjust_ = nullptr;
    NSButton* ok_ = nullptr;
};

// The shown window; kept by this pointer until its command or close box disposes of it.
LeadLagWindow* sg_window = nullptr;

// Later, on the main queue: the command that closes the window runs inside its button's action.
void disposeWindow()
{
    if (!sg_window)
        return;
    sg_window->window()->orderOut();
    LeadLagWindow* closing = std::exchange(sg_window, nullptr);
    dispatch_async_main([closing] { delete closing; });
}

bool LeadLagWindow::windowShouldClose(NSWindow*)
{
    disposeWindow();
    return false;
}

}  // namespace

SInt32 NBA_Play_By_Play__Display_lead_lag_window()
{
    NBA_Play_By_Play__Read_Settings();
    if (!sg_window)
        sg_window = new LeadLagWindow();
    sg_window->show();
    return 0;
}

NSWindow* NBA_Play_By_Play__Lead_Lag_Window() { return sg_window ? sg_window->window() : nullptr; }

NSControl* NBA_Play_By_Play__Lead_Lag_Control(ControlID id) { return sg_window ? sg_window->control(id) : nullptr; }

OSStatus NBA_Play_By_Play_WindowEventHandler(OSType command)
{
    if (!sg_window)
        return eventNotHandledErr;
    if (command == kCancelCommand) {
        disposeWindow();
        return noErr;
    }
    if (command != kOKCommand)
        return eventNotHandledErr;
    if (sg_window->ok())
        disposeWindow();
    else
        showWindowError();
    return noErr;
}
