#include "ui/dialogs/progress_simple.h"

#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "platform/cf/clock.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "ui/windows/window_placement.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr CGFloat kProgressFontSize = 12;
constexpr CGFloat kProgressBarHeight = 25;
constexpr double kSecondsBeforeCommandProgress = 0.5;
constexpr double kSecondsBetweenProgressUpdates = 0.05;
constexpr SInt16 kLongCommandWidth = 350;
constexpr SInt16 kLongCommandHeight = 80;

CGFloat widthOf(CFStringRef text)
{
    return CGTextMeasure(text, CGTextStyle{kProgressFontSize, false, false}).width;
}

template <typename View> View* addProgressView(NSView* content, View* view)
{
    content->addSubview(view);
    view->release();
    return view;
}

Long_Command_Progress* gCurrentCommandProgress = nullptr;

// The Cancel button's target: sets the window's cancel flag.
class ProgressCancelTarget final : public NSResponder {
public:
    explicit ProgressCancelTarget(SInt32& flag) : flag_(flag) {}
    CFTypeID typeID() const override { return 0x50534354; }   // 'PSCT'
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (!CFEqual(action, CFSTR("progressCancel:")))
            return false;
        flag_ = 1;
        return true;
    }

private:
    SInt32& flag_;
};

}  // namespace

progress_simple_class::progress_simple_class(const Rect& window_rect, long centre, ConstStr255Param button_title,
                                             const Rect& second, bool indeterminate)
    : second_(second)
{
    Str255 title{};
    if (button_title)
        TRANSLATE_v2__MESSAGE(button_title, title);
    const CFRef<CFStringRef> buttonText = pStr_to_cfString(title);
    const CGFloat width = window_rect.right - window_rect.left;
    const CGFloat height = window_rect.bottom - window_rect.top;
    const CGFloat two = widthOf(CFSTR("00"));
    const CGFloat line = CGTextMeasure(CFSTR("00"), CGTextStyle{kProgressFontSize, false, false}).height;

    window_ = new NSWindow(NSMakeRect(0, 0, width, height), NSWindowStyleMaskTitled);
    window_->setReleasedWhenClosed(false);
    window_->setLevel(NSModalPanelWindowLevel);
    Position_Window(window_, window_rect);
    if (centre)
        Centre_Window_on_Screen(window_->windowRef_());
    auto* content = new NSView(NSMakeRect(0, 0, width, height));
    NSWindow_setContentView(window_, content);
    content->release();

    // Quickdraw rectangles (y down) of the layout, turned into view frames (y up) as they are added.
    const auto frame = [height](CGFloat left, CGFloat top, CGFloat right, CGFloat bottom) {
        return NSMakeRect(left, height - bottom, right - left, bottom - top);
    };
    CGFloat barRight = width - two;
    CGFloat barTop = height - 45;
    if (buttonText && CFStringGetLength(buttonText.get()) > 0) {
        const CGFloat right = width - two;
        const CGFloat left = right - (widthOf(CFSTR("0000")) + widthOf(buttonText.get()));
        const CGFloat bottom = height - line;
        const CGFloat top = bottom - std::round(1.3 * line);
        button_ = addProgressView(content, new NSButton(frame(left, top, right, bottom)));
        button_->setTitle(buttonText.get());
        cancel_target_ = CFRef<NSResponder*>::adopt(new ProgressCancelTarget(cancel));
        button_->setTarget(cancel_target_.get());
        button_->setAction(CFSTR("progressCancel:"));
        barRight = left - two;
        barTop = (top + bottom) / 2 - 7;
    }
    bar_ = addProgressView(content, new NSProgressIndicator(frame(two, barTop, barRight, barTop + kProgressBarHeight)));
    bar_->setMinValue(kProgressBarMinimum);
    bar_->setMaxValue(kProgressBarMaximum);
    bar_->setIndeterminate(indeterminate);
    if (indeterminate)
        bar_->startAnimation(nullptr);   // an indeterminate bar runs by itself while shown
    const CGFloat messageLeft = second_.right > second_.left ? second_.right : two;
    message_ = addProgressView(content, new NSTextField(frame(messageLeft, 6, width - two, barTop - 4)));
    message_->setEditable(false);
    message_->setSelectable(false);
    message_->setBezeled(false);
    message_->setDrawsBackground(false);
    window_->setContentColor(RGBColor{65535, 65535, 65535});
    window_->makeKeyAndOrderFront();
    platform::eventPump().processPendingEvents();
}

progress_simple_class::~progress_simple_class()
{
    if (NSWindow::isLive(window_))
        window_->close();
    window_->release();
}

void progress_simple_class::showMessage(CFStringRef message)
{
    if (message && CFStringGetLength(message) > 0)
        message_->setStringValue(message);
}

void progress_simple_class::setBar(double value)
{
    fraction = std::clamp(value, 0.0, 1.0);
    bar_->setDoubleValue((kProgressBarMaximum - kProgressBarMinimum) * fraction);
}

void progress_simple_class::Draw_Progress_Control(double value, ConstStr255Param message, void*)
{
    setBar(value);
    if (message && message[0] > 0)
        showMessage(pStr_to_cfString(message).get());
}

void progress_simple_class::Draw_Progress_Control(ConstStr255Param message, void* picture)
{
    Draw_Progress_Control(maximum > 0 ? double(count) / maximum : 0, message, picture);
}

void progress_simple_class::Draw_Progress_Control_cf(double value, CFStringRef message, void*)
{
    setBar(value);
    showMessage(message);
}

void progress_simple_class::Draw_Progress_Control_cf(CFStringRef message, void* picture)
{
    Draw_Progress_Control_cf(maximum > 0 ? double(count) / maximum : 0, message, picture);
}

SInt32 progress_simple_class::Handle_Progress_Event()
{
    platform::eventPump().processPendingEvents();
    return cancel ? kProgressCancelled : 0;
}

Long_Command_Progress* Long_Command_Progress::current()
{
    return gCurrentCommandProgress;
}

Long_Command_Progress::Long_Command_Progress(CFStringRef message, bool cancellable)
    : outer_(gCurrentCommandProgress),
      message_(CFRef<CFStringRef>::retain(message)),
      cancellable_(cancellable),
      start_(platform::clock().uptimeSeconds())
{
    gCurrentCommandProgress = this;
}

Long_Command_Progress::~Long_Command_Progress()
{
    gCurrentCommandProgress = outer_;
}

bool Long_Command_Progress::Step(double fraction)
{
    if (cancelled_)
        return false;
    const double now = platform::clock().uptimeSeconds();
    if (!window_) {
        if (now - start_ < kSecondsBeforeCommandProgress)
            return true;
        const Rect frame{0, 0, kLongCommandHeight, kLongCommandWidth};
        window_ = std::make_unique<progress_simple_class>(frame, 1, cancellable_ ? PSTR("Cancel") : PSTR(""),
                                                          Rect{0, 0, 0, 0}, false);
    } else if (now - lastShown_ < kSecondsBetweenProgressUpdates) {
        return true;
    }
    lastShown_ = now;
    window_->Draw_Progress_Control_cf(fraction, message_.get(), nullptr);
    cancelled_ = window_->Handle_Progress_Event() == kProgressCancelled;
    return !cancelled_;
}
