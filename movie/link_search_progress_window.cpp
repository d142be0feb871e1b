#include "movie/link_search_progress_window.h"

#include "core/text/cf_strings.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "movie/prep_items.h"
#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/windows/front_windows.h"
#include "ui/keyboard_focus.h"
#include "ui/windows/window_bases.h"
#include "ui/windows/window_existence.h"

namespace {

constexpr OSType kCancelCommand = 0x63616E63;   // 'canc'
constexpr OSType kSkipCommand = 0x736B6970;     // 'skip'
constexpr CGFloat kWidth = 460;
constexpr CGFloat kHeight = 76;
constexpr CGFloat kIndicatorWidth = 24;
constexpr CGFloat kMessageGap = 25;

const CFStringRef kCancelAction = CFSTR("canc");
const CFStringRef kSkipAction = CFSTR("skip");

// The window: its buttons send their command ids to the command handler.
class LinkSearchProgressWindow : public KQWindow {
public:
    LinkSearchProgressWindow() : KQWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled)
    {
        setTitle(KQTranslate(CFSTR("Searching for movie"), CFSTR("title of the movie link search window")));
        setReleasedWhenClosed(false);
        auto* root = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
        auto* indicator = new NSProgressIndicator(NSMakeRect(12, 42, kIndicatorWidth, 20));
        indicator->setIndeterminate(true);
        indicator->startAnimation(nullptr);   // runs by itself for as long as the window is open
        root->addSubview(indicator);
        indicator->release();
        message_ = new NSTextField(NSMakeRect(12 + kIndicatorWidth + kMessageGap, 42, kWidth - 24 - kIndicatorWidth - kMessageGap, 20));
        message_->setEditable(false);
        message_->setBezeled(false);
        message_->setDrawsBackground(false);
        message_->setFontSize(12);
        root->addSubview(message_);
        message_->release();
        addButton(root, CFSTR("Skip"), kSkipAction, kWidth - 200);
        addButton(root, CFSTR("Cancel"), kCancelAction, kWidth - 100);
        NSWindow_setContentView(this, root);
        root->release();
    }

    NSTextField* message() const { return message_; }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        const OSType command = CFEqual(action, kCancelAction) ? kCancelCommand
                               : CFEqual(action, kSkipAction) ? kSkipCommand
                                                              : 0;
        if (command == 0)
            return KQWindow::tryToPerform_with(action, sender);
        std::ignore = MyEventHandler__searching_movie_link_feedback(command, windowRef_());
        return true;
    }

private:
    void addButton(NSView* root, CFStringRef title, CFStringRef action, CGFloat x)
    {
        auto* button = new NSButton(NSMakeRect(x, 8, 88, 24));
        button->setTitle(KQTranslate(title, CFSTR("button of the movie link search window")));
        button->setTarget(this);
        button->setAction(action);
        root->addSubview(button);
        button->release();
    }

    NSTextField* message_ = nullptr;
};

LinkSearchProgressWindow* frontProgressWindow()
{
    return dynamic_cast<LinkSearchProgressWindow*>(Front_NSWindow_Of_Type(LINK_SEARCH_PROGRESS_WINDOW));
}

}  // namespace

WindowRef DIALOG__progress_bar__searching_other_drives_for_movie_link()
{
    auto* window = new LinkSearchProgressWindow();
    NSWindow_center(window);
    window->makeKeyAndOrderFront();
    window->setWindowType(LINK_SEARCH_PROGRESS_WINDOW);
    SetUserFocusWindow_(window->windowRef_());
    g_STOP_Scanning__for_movie_links = 0;
    g_SKIP_Scanning__current_volume = 0;
    return window->windowRef_();
}

SInt32 DIALOG__progress_bar__Draw_Message_in_front_window(CFStringRef message)
{
    if (LinkSearchProgressWindow* window = frontProgressWindow()) {
        window->message()->setStringValue(message);
        window->message()->display();
    }
    return 0;
}

std::string DIALOG__progress_bar__Message_in_front_window()
{
    const LinkSearchProgressWindow* window = frontProgressWindow();
    return window ? CFStringToUTF8(window->message()->stringValue()) : std::string();
}

OSStatus MyEventHandler__searching_movie_link_feedback(OSType command, WindowRef window)
{
    switch (command) {
    case kCancelCommand:
        DIALOG__progress_bar__Close(window);
        g_STOP_Scanning__for_movie_links = 1;
        return noErr;
    case kSkipCommand:
        g_SKIP_Scanning__current_volume = 1;
        return noErr;
    default:
        return eventNotHandledErr;
    }
}

void DIALOG__progress_bar__Close(WindowRef window)
{
    if (!Exists(window))
        return;
    if (NSWindow* host = NSWindow::fromWindowRef(window)) {
        host->close();
        dispatch_async_main([host] { host->release(); });   // a button of the window may be sending
    }
}
