// The code window's full-screen mode and its flash notices.
#include "codewindow/code_area_control.h"
#include "codewindow/code_button_info_mode.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_keys.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "ui/windows/flash_window.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/window_registry.h"

namespace {

// The frame of the screen for full-screen output.
NSRect codeWindowFullScreenFrame()
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    if (screens.empty())
        return NSMakeRect(0, 0, 640, 480);
    const auto chosen = static_cast<size_t>(KQGetScreenIndexForFullScreenMovie());
    return screens[chosen < screens.size() ? chosen : 0].frame;
}

}  // namespace

void CodeWindowController_XB::prv_enterFullScreen(NSObject*)
{
    becomeFullScreen();
}

void CodeWindowController_XB::becomeFullScreen()
{
    if (isFullScreen() || !scrollView_ || !isWindowLoaded())
        return;
    TOOLBAR__code_window_will_enter_full_screen();
    const NSRect frame = codeWindowFullScreenFrame();
    fullScreenWindow_ = new NSWindow(frame, NSWindowStyleMaskBorderless);
    fullScreenWindow_->setReleasedWhenClosed(false);
    fullScreenWindow_->setTitle(window()->title());
    fullScreenWindow_->setAssociatedObject(KQFullScreenCodeWindowControllerAssociatedObjectKey, this);
    WINDOW_LIST_PRV__Add_Window(fullScreenWindow_, FULL_SCREEN_CODE_WINDOW, nullptr, FULL_SCREEN_CODE_WINDOW);
    TOOLBAR__code_window_DID_enter_full_screen();

    fullScreenFormerSuperview_ = scrollView_->superview();
    fullScreenFormerFrame_ = scrollView_->frame();
    scrollView_->retain();
    scrollView_->removeFromSuperview();
    auto* content = new NSView(NSMakeRect(0, 0, frame.size.width, frame.size.height));
    NSWindow_setContentView(fullScreenWindow_, content);
    content->release();
    scrollView_->setFrame(content->bounds());
    content->addSubview(scrollView_);
    scrollView_->release();
    // Keys the button area passes on still reach the code window's views and its controller.
    scrollView_->setNextResponder(fullScreenFormerSuperview_);

    fullScreenWindow_->setLevel(NSFloatingWindowLevel);
    if (CodeButtonInspectorMode_XB* inspector = m_codeArea ? m_codeArea->inspectorMode() : nullptr)
        inspector->setWindowLevel(NSFloatingWindowLevel + 1);
    fullScreenWindow_->setAcceptsMouseMovedEvents(true);
    fullScreenWindow_->makeKeyAndOrderFront();
    if (m_codeArea)
        fullScreenWindow_->makeFirstResponder(m_codeArea);
    window()->orderOut();
    // Posted by the application as it is about to try to quit.
    quitToken_ = NSNotificationCenter::defaultCenter()->addObserver(CFSTR("KQApplicationWillAttemptToQuitNotification"), nullptr,
                                                                     [this](const NSNotification&) { exitFullScreen(); });
    prv_flashText_iconName(KQTranslate(CFSTR("Press 'esc' to exit full screen"), nullptr), nullptr);
}

void CodeWindowController_XB::exitFullScreen()
{
    if (!isFullScreen())
        return;
    NSWindow* full = fullScreenWindow_;
    fullScreenWindow_ = nullptr;
    if (quitToken_) {
        NSNotificationCenter::defaultCenter()->removeObserver(quitToken_);
        quitToken_ = 0;
    }
    full->setAssociatedObject(KQFullScreenCodeWindowControllerAssociatedObjectKey, nullptr);
    WINDOW_LIST_PRV__Remove_Window(full);
    if (m_flashWindow) {
        XBFlashWindow* flash = m_flashWindow;
        m_flashWindow = nullptr;
        flash->stopFlash();
        flash->close();
    }
    if (scrollView_ && fullScreenFormerSuperview_) {
        scrollView_->retain();
        scrollView_->removeFromSuperview();
        scrollView_->setFrame(fullScreenFormerFrame_);
        fullScreenFormerSuperview_->addSubview(scrollView_);
        scrollView_->release();
    }
    fullScreenFormerSuperview_ = nullptr;
    full->close();
    if (CodeButtonInspectorMode_XB* inspector = m_codeArea ? m_codeArea->inspectorMode() : nullptr)
        inspector->setWindowLevel(KQInspectorWindow::defaultWindowLevel());
    full->release();
    if (NSWindow* codeWindow = window(); codeWindow && NSWindow::isLive(codeWindow)) {
        codeWindow->makeKeyAndOrderFront();
        if (m_codeArea)
            codeWindow->makeFirstResponder(m_codeArea);
    }
    TOOLBAR__code_window_did_exit_full_screen();
}

void CodeWindowController_XB::prv_flashText_iconName(CFStringRef text, CFStringRef iconName)
{
    if (!isFullScreen())
        return;
    if (m_flashWindow) {
        XBFlashWindow* running = m_flashWindow;
        m_flashWindow = nullptr;
        running->stopFlash();
        running->close();
    }
    NSImage* icon = iconName ? NSImage::imageNamed(iconName) : nullptr;
    const NSRect screen = fullScreenWindow_->frame();
    XBFlashWindow* flash = XBFlashWindow::initWithMessageAbove_icon_messageBelow_onScreen(nullptr, icon, text, &screen);
    flash->setReleasedWhenClosed(true);
    fullScreenWindow_->addChildWindow_ordered(flash, NSWindowAbove);
    m_flashWindow = flash;
    flash->flash([this, flash] {
        if (m_flashWindow != flash)
            return;
        m_flashWindow = nullptr;
        flash->close();
    });
}
