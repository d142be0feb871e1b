#include "objects/live_transcription_window.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "ui/windows/window_placement.h"

#include <string>
#include <utility>

namespace {

constexpr CGFloat kTranscriptionWidth = 320;
constexpr CGFloat kTranscriptionHeight = 120;

}  // namespace

KQLiveTranscriptionWindow::KQLiveTranscriptionWindow(CFStringRef locationId, CFStringRef title, NSInteger level,
                                                     std::function<void(KQLiveTranscriptionWindow*)> willClose)
    : willClose_(std::move(willClose))
{
    window_ = new NSPanel(NSMakeRect(200, 200, kTranscriptionWidth, kTranscriptionHeight),
                          NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable |
                              NSWindowStyleMaskUtilityWindow);
    window_->setReleasedWhenClosed(false);
    window_->setTitle(title);
    placeClearOfCodeButtons_ = !locationId || !NSWindow_frameStoredUnderName(locationId);
    if (locationId)
        window_->setFrameAutosaveName(locationId);
    text_ = new NSTextView(NSMakeRect(0, 0, kTranscriptionWidth, kTranscriptionHeight));
    text_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    auto* content = new NSView(NSMakeRect(0, 0, kTranscriptionWidth, kTranscriptionHeight));
    NSWindow_setContentView(window_, content);
    content->release();
    content->addSubview(text_);
    text_->release();
    window_->setDelegate(this);
    setLevel(level);
}

KQLiveTranscriptionWindow::~KQLiveTranscriptionWindow()
{
    if (window_) {
        window_->setDelegate(nullptr);
        if (!closing_)
            window_->close();
        window_->release();
    }
}

CFRef<CFStringRef> KQLiveTranscriptionWindow::liveTranscription() const
{
    std::string text = CFStringToUTF8(text_->string());
    std::erase_if(text, [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

void KQLiveTranscriptionWindow::setLevel(NSInteger codeWindowLevel)
{
    window_->setLevel(codeWindowLevel + 1);
}

void KQLiveTranscriptionWindow::showSoon()
{
    NSWindow* window = window_;
    window->retain();
    dispatch_async_main([window, place = std::exchange(placeClearOfCodeButtons_, false)] {
        if (window->delegate()) {
            if (place)
                WINDOW__Place_Clear_Of_Code_Buttons(window, false);
            window->makeKeyAndOrderFront();
        }
        window->release();
    });
}

void KQLiveTranscriptionWindow::close()
{
    if (!closing_)
        window_->close();
}

void KQLiveTranscriptionWindow::windowWillClose(NSWindow*)
{
    if (closing_)
        return;
    closing_ = true;
    if (willClose_)
        willClose_(this);
}
