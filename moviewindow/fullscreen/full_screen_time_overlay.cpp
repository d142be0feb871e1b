#include "full_screen_time_overlay.h"

#include "core/window_calls.h"
#include "movie/digit_display.h"
#include "movie/timecode.h"
#include "full_screen_sync.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const CFStringRef kOverlayPane = CFSTR("Overlay text");
const CFStringRef kOriginX = CFSTR("KQOverlayWindowForFullScreenMovieTimeXOrigin");
const CFStringRef kOriginY = CFSTR("KQOverlayWindowForFullScreenMovieTimeYOrigin");
constexpr double kClickNotDrag = 0.005;   // of the window's width
constexpr double kLeastBackgroundOpacity = 0.05;
constexpr double kDigitGap = 0.3;

bool wholeSecondsShown()
{
    return Quillmatch_Preferences::bool_forPane_withKey(kOverlayPane, CFSTR("Display_whole_seconds"));
}

long defaultsInteger(CFStringRef key)
{
    long value = 0;
    if (CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(key);
        stored && CFGetTypeID(stored) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberLongType, &value);
    return value;
}

void setDefaultsInteger(CFStringRef key, long value)
{
    const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

// The background colour of the preference, components 0 to 1.
void backgroundColour(double rgb[3])
{
    const RGBColor colour = Quillmatch_Preferences::RGBColor_forPane_withKey(kOverlayPane, CFSTR("time_window_background_color"));
    rgb[0] = colour.red / 65535.0;
    rgb[1] = colour.green / 65535.0;
    rgb[2] = colour.blue / 65535.0;
}

}  // namespace

// The overlay's picture and mouse: a click resets the zero, a drag moves the window.
class KQOverlayViewForFullScreenMovieTime : public NSView {
public:
    KQOverlayViewForFullScreenMovieTime(NSRect frame, KQMovieTimeDisplayedOnFullScreenMovie* owner)
        : NSView(frame), owner_(owner)
    {
    }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        if (!context || !owner_)
            return;
        const NSRect bounds = this->bounds();
        CGContextClearRect(context, bounds);
        if (!owner_->drawTheTime() || owner_->shownText().empty())
            return;
        const double foreground = Quillmatch_Preferences::double_forPane_withKey(
                                      kOverlayPane, CFSTR("Full_screen_time_window_foreground_opacity")) / 100.0;
        fillBackground(context, bounds);
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(owner_->shownText()));
        const double w = bounds.size.width;
        const double h = bounds.size.height;
        const CGRect cell{{0.03 * w, 0.1 * h}, {1.06 * w / (CFStringGetLength(text.get()) + 4), 0.8 * h}};
        CGContextSetRGBStrokeColor(context, 0, 0, 0, foreground);
        DIGITAL_NUMBER_DISPLAY__Draw_STRING_v3__805(context, text.get(), kDigitGap, 0.3,
                                                    CGRect{{cell.origin.x + 0.07 * h, cell.origin.y - 0.07 * h}, cell.size}, 0);
        if (owner_->shownNegative())
            CGContextSetRGBStrokeColor(context, 1, 0.4, 0.4, foreground);
        else if (owner_->movieTimeToDisplayAsZeroTime_ > 0)
            CGContextSetRGBStrokeColor(context, 0.4, 0.4, 1, foreground);
        else
            CGContextSetRGBStrokeColor(context, 1, 1, 1, foreground);
        DIGITAL_NUMBER_DISPLAY__Draw_STRING_v3__805(context, text.get(), kDigitGap, 0.2, cell, 0);
    }

    void mouseDown(const NSEvent* event) override
    {
        startFrame_ = frame();
        startMouse_ = event->locationInWindow();
    }

    void mouseDragged(const NSEvent* event) override
    {
        const NSPoint now = event->locationInWindow();
        setFrameOrigin({startFrame_.origin.x + now.x - startMouse_.x, startFrame_.origin.y + now.y - startMouse_.y});
    }

    void mouseUp(const NSEvent*) override
    {
        if (!owner_)
            return;
        const NSRect end = frame();
        const double moved = std::hypot(end.origin.x - startFrame_.origin.x, end.origin.y - startFrame_.origin.y);
        const double ratio = startFrame_.size.width < 1 ? 0 : moved / startFrame_.size.width;
        if (ratio < kClickNotDrag)
            owner_->resetOffsetTime();
        else
            owner_->rememberPositionWindowDraggedTo();
    }

    void unlink() { owner_ = nullptr; }

private:
    // A faint background at least, so that clicks on the window still reach it.
    static void fillBackground(CGContextRef context, NSRect bounds)
    {
        double rgb[3] = {0, 0, 0};
        double opacity = kLeastBackgroundOpacity;
        if (Quillmatch_Preferences::bool_forPane_withKey(kOverlayPane, CFSTR("time_window_background_color_enabled"))) {
            backgroundColour(rgb);
            opacity = Quillmatch_Preferences::double_forPane_withKey(
                          kOverlayPane, CFSTR("Full_screen_time_window_background_opacity")) / 100.0;
        }
        CGContextSetRGBFillColor(context, rgb[0], rgb[1], rgb[2], std::max(opacity, kLeastBackgroundOpacity));
        CGContextFillRect(context, bounds);
    }

    KQMovieTimeDisplayedOnFullScreenMovie* owner_;
    NSRect startFrame_{};
    NSPoint startMouse_{};
};

KQMovieTimeDisplayedOnFullScreenMovie::KQMovieTimeDisplayedOnFullScreenMovie() = default;

KQMovieTimeDisplayedOnFullScreenMovie::~KQMovieTimeDisplayedOnFullScreenMovie()
{
    if (observer_)
        NSNotificationCenter::defaultCenter()->removeObserver(observer_);
    if (view_)
        view_.get()->unlink();
    if (view_)
        view_.get()->removeFromSuperview();
}

double KQMovieTimeDisplayedOnFullScreenMovie::textSizeFactor()
{
    const double size = Quillmatch_Preferences::double_forPane_withKey(kOverlayPane, CFSTR("Full_screen_time_window_size"));
    return (size - 2) / 18 * 2.2 + 0.3;
}

NSRect KQMovieTimeDisplayedOnFullScreenMovie::getDefaultWindowRect(NSRect parent, NSSize movieSize, double sizeFactor,
                                                                   bool wholeSeconds)
{
    const double t = movieSize.height * 0.06 * sizeFactor;
    const double width = t * (wholeSeconds ? 5 : 7);
    const double x = parent.origin.x + std::max(20.0, (parent.size.width - movieSize.width) * 0.5);
    const double y = parent.origin.y + parent.size.height - t - std::max(20.0, (parent.size.height - movieSize.height) * 0.5 * 1.2);
    return NSMakeRect(x, y, width, t);
}

std::string KQMovieTimeDisplayedOnFullScreenMovie::signedTimeText(double seconds, double zero, bool wholeSeconds)
{
    const double difference = seconds - zero;
    CFStringRef formatted = nullptr;
    Get_Formatted_Time_from_Seconds_cf__805(std::fabs(difference), formatted, wholeSeconds);
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(formatted);
    const char* sign = zero <= 0 || difference == 0 ? " " : difference > 0 ? "+" : "-";
    return sign + CFStringToUTF8(text.get());
}

void KQMovieTimeDisplayedOnFullScreenMovie::createOverlayWindow(NSWindow* parent, NSSize movieSize)
{
    NSView* content = parent && NSWindow::isLive(parent) ? NSWindow_contentView(parent) : nullptr;
    if (view_ || !content)
        return;
    parent_ = parent;
    NSRect frame = getDefaultWindowRect(parent->frame(), movieSize, textSizeFactor(), wholeSecondsShown());
    if (const long x = defaultsInteger(kOriginX), y = defaultsInteger(kOriginY); x != 0 || y != 0)
        frame.origin = {static_cast<CGFloat>(x), static_cast<CGFloat>(y)};
    // A view over the presentation's content: window managers keep a full-screen window above
    // every other window, its own views included.
    const NSRect onParent = NSMakeRect(frame.origin.x - parent->frame().origin.x, frame.origin.y - parent->frame().origin.y,
                                       frame.size.width, frame.size.height);
    view_ = CFRef<KQOverlayViewForFullScreenMovieTime*>::adopt(new KQOverlayViewForFullScreenMovieTime(onParent, this));
    content->addSubview(view_.get());
    observer_ = NSNotificationCenter::defaultCenter()->addObserver(
        NOTIFICATION__FULL_SCREEN_Movie_Time, nullptr, [this](const NSNotification& notice) { receiveTimeUpdate(notice); });
}

NSView* KQMovieTimeDisplayedOnFullScreenMovie::getDisplayTimeView() const
{
    return view_.get();
}

NSRect KQMovieTimeDisplayedOnFullScreenMovie::frameOnScreen() const
{
    if (!view_ || !parent_)
        return NSRect{};
    const NSRect frame = view_.get()->frame();
    return NSMakeRect(frame.origin.x + parent_->frame().origin.x, frame.origin.y + parent_->frame().origin.y,
                      frame.size.width, frame.size.height);
}

void KQMovieTimeDisplayedOnFullScreenMovie::setFrameOriginOnScreen(NSPoint origin)
{
    if (view_ && parent_)
        view_.get()->setFrameOrigin({origin.x - parent_->frame().origin.x, origin.y - parent_->frame().origin.y});
}

void KQMovieTimeDisplayedOnFullScreenMovie::resetOffsetTime()
{
    movieTimeToDisplayAsZeroTime_ = lastTimeDisplayed_;
    forceDisplayUpdate_ = true;
    if (Movie_Display_Class__* display = parent_ ? Movie_Display_Object(parent_->windowRef_()) : nullptr)
        NOTIFICATION__post_FULL_SCREEN_Time_notification(parent_, display->window_Ref_MD, kFullScreenTimeNoticeForced);
}

void KQMovieTimeDisplayedOnFullScreenMovie::rememberPositionWindowDraggedTo()
{
    if (!view_)
        return;
    const NSRect frame = frameOnScreen();
    setDefaultsInteger(kOriginX, std::lround(frame.origin.x));
    setDefaultsInteger(kOriginY, std::lround(frame.origin.y));
}

void KQMovieTimeDisplayedOnFullScreenMovie::receiveTimeUpdate(const NSNotification& notification)
{
    CFDictionaryRef info = notification.userInfo();
    if (!info)
        return;
    const SInt32 option = Quillmatch_Preferences::int_forPane_withKey(
        kOverlayPane, CFSTR("Full_Screen_time_window__time_output_radio_button_options"));
    const auto given = static_cast<CFStringRef>(CFDictionaryGetValue(info, CFSTR("movie_time_as_string")));
    if ((option == 1 || option == 2) && given) {
        drawTime(given, false);
    } else {
        double seconds = 0;
        const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(info, CFSTR("movie_time__seconds")));
        if (!number || !CFNumberGetValue(number, kCFNumberDoubleType, &seconds))
            return;
        if (seconds == lastTimeDisplayed_ && !forceDisplayUpdate_)
            return;
        forceDisplayUpdate_ = false;
        lastTimeDisplayed_ = seconds;
        const std::string text = signedTimeText(seconds, movieTimeToDisplayAsZeroTime_, wholeSecondsShown());
        drawTime(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get(),
                 movieTimeToDisplayAsZeroTime_ > 0 && seconds < movieTimeToDisplayAsZeroTime_);
    }
    if (view_ && parent_ && NSWindow::isLive(parent_))
        if (NSView* content = NSWindow_contentView(parent_))
            content->addSubview(view_.get());   // frontmost
}

void KQMovieTimeDisplayedOnFullScreenMovie::drawTime(CFStringRef text, bool negative)
{
    shownText_ = text ? CFStringToUTF8(text) : std::string();
    shownNegative_ = negative;
    if (view_)
        view_.get()->setNeedsDisplay(true);
}

KQMovieTimeDisplayedOnFullScreenMovie* FULL_SCREEN__Update_Time_Overlay(WindowRef presentation)
{
    static std::unique_ptr<KQMovieTimeDisplayedOnFullScreenMovie> overlay;
    NSWindow* host = NSWindow::fromWindowRef(presentation);
    const bool wanted = host && NSWindow::isLive(host)
                        && Quillmatch_Preferences::bool_forPane_withKey(kOverlayPane,
                                                                        CFSTR("Time_code_displayed_while_presenting_full_screen"));
    if (overlay && (!wanted || overlay->parentWindow() != host))
        overlay.reset();
    if (wanted && !overlay) {
        Movie_Display_Class__* display = Movie_Display_Object(presentation);
        if (!display)
            return nullptr;
        overlay = std::make_unique<KQMovieTimeDisplayedOnFullScreenMovie>();
        overlay->setDrawTheTime(true);
        overlay->createOverlayWindow(host, NSMakeSize(display->movie_Width, display->movie_Height));
        NOTIFICATION__post_FULL_SCREEN_Time_notification(host, presentation, kFullScreenTimeNoticeForced);
    }
    return overlay.get();
}
