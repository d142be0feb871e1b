#include "movie_wheel.h"

#include "movie/services.h"
#include "core/time.h"
#include "core/window_types.h"
#include "core/text/translation.h"
#include "movie/movie_box.h"
#include "movie/movie_view.h"
#include "movie/movie_control.h"
#include "moviewindow/stacked_track_offsets.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/events.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr double kFastestRate = 4.0;
constexpr double kFadeSeconds = 1.5;
constexpr double kBrightestSpeedBox = 0.7;
constexpr double kFadeTick = 0.05;

// The speed box over one window's movie.
class SpeedBox : public NSView {
public:
    explicit SpeedBox(NSRect frame) : NSView(frame) {}

    void show(double rate, double fontSize)
    {
        rate_ = rate;
        fontSize_ = fontSize;
        lastScroll_ = Secs();
        setNeedsDisplay(true);
    }
    double secondsSinceScroll() const { return Secs() - lastScroll_; }

    void drawRect(NSRect) override
    {
        NSGraphicsContext* current = NSGraphicsContext::currentContext();
        CGContextRef context = current ? current->CGContext() : nullptr;
        if (!context)
            return;
        const double alpha = MOVIE_WHEEL__Speed_Box_Alpha(secondsSinceScroll());
        const NSRect bounds = this->bounds();
        CGContextSetAlpha(context, alpha);
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        CGContextFillRect(context, bounds);
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(MOVIE_WHEEL__Speed_Text(rate_)));
        const CGTextStyle style{static_cast<CGFloat>(fontSize_), false, false};
        const CGTextMetrics metrics = CGTextMeasure(text.get(), style);
        const CGPoint centre{bounds.size.width / 2 - metrics.width / 2, bounds.size.height / 2 - metrics.ascent / 2};
        CGContextSetRGBFillColor(context, 0, 0, 0, 1);
        for (const double dx : {-2.0, -1.0, 1.0, 2.0})
            for (const double dy : {-2.0, -1.0, 1.0, 2.0})
                if (std::fabs(dx) == std::fabs(dy))
                    CGContextShowTextAtPoint(context, text.get(), style, {centre.x + dx, centre.y + dy});
        if (rate_ == 1)
            CGContextSetRGBFillColor(context, 0, 1, 0, 1);
        else if (rate_ < 0)
            CGContextSetRGBFillColor(context, 1, 0, 0, 1);
        else
            CGContextSetRGBFillColor(context, 1, 1, 1, 1);
        CGContextShowTextAtPoint(context, text.get(), style, centre);
    }

private:
    double rate_ = 1;
    double fontSize_ = 12;
    double lastScroll_ = 0;
};

std::map<NSWindow*, CFRef<SpeedBox*>>& speedBoxes()
{
    static std::map<NSWindow*, CFRef<SpeedBox*>> boxes;
    return boxes;
}

CFRef<NSTimer*>& fadeTimer()
{
    static CFRef<NSTimer*> timer;
    return timer;
}

// Fades each speed box and takes it away 1.5 s after its last notch; stops when none is left.
void fadeSpeedBoxes()
{
    auto& boxes = speedBoxes();
    for (auto it = boxes.begin(); it != boxes.end();) {
        SpeedBox* box = it->second.get();
        if (!NSWindow::isLive(it->first) || box->secondsSinceScroll() >= kFadeSeconds) {
            box->removeFromSuperview();
            it = boxes.erase(it);
        } else {
            box->setNeedsDisplay(true);
            ++it;
        }
    }
    if (boxes.empty() && fadeTimer()) {
        fadeTimer().get()->invalidate();
        fadeTimer() = CFRef<NSTimer*>();
    }
}

// The speed box of the window over its movie picture (made on the first Command notch).
void showSpeedBox(NSWindow* host, KQMovieView* view, double rate)
{
    NSView* content = NSWindow_contentView(host);
    if (!content || !view)
        return;
    const NSRect picture = view->convertRect_toView(view->pictureRect(), content);
    const double fontSize = std::max(9.0, picture.size.height / 20);
    const CGTextMetrics sample = CGTextMeasure(CFSTR("movie speed 100%--"), CGTextStyle{static_cast<CGFloat>(fontSize), false, false});
    const double width = sample.width * 1.2;
    const double height = sample.height * 1.2;
    const NSRect frame = NSMakeRect(picture.origin.x + (picture.size.width - width) / 2, picture.origin.y + 1.5 * height - height,
                                    width, height);
    auto& box = speedBoxes()[host];
    if (!box)
        box = CFRef<SpeedBox*>::adopt(new SpeedBox(frame));
    box.get()->setFrame(frame);
    content->addSubview(box.get());   // frontmost
    box.get()->show(rate, fontSize);
    if (!fadeTimer())
        fadeTimer() = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(kFadeTick, true, [](NSTimer*) { fadeSpeedBoxes(); }));
}

}  // namespace

double SCROLL_WHEEL__Rescale_delta_value_into_movie_rate_change_factor(double delta)
{
    return delta / 100;
}

double MOVIE_WHEEL__Rate_after_Scroll(double rate, double delta, UInt32 modifiers, bool sideways)
{
    const double factor = SCROLL_WHEEL__Rescale_delta_value_into_movie_rate_change_factor(delta);
    const double step = (sideways || (modifiers & optionKey)) ? factor : 10 * factor;
    if (!(modifiers & cmdKey)) {
        if (sideways)
            return step > 0 ? 2.0 : -1.0;
        return step > 0 ? 1.0 : 0.0;
    }
    double changed = std::min(kFastestRate, rate + step);
    if (changed > -0.01 && changed < 0.01)
        changed = 0;
    if (changed > 0.99 && changed < 1.01)
        changed = 1;
    return std::max(-kFastestRate, changed);
}

std::string MOVIE_WHEEL__Speed_Text(double rate)
{
    const CFRef<CFStringRef> words = CFRef<CFStringRef>::retain(static_cast<CFStringRef>(KQTranslate(CFSTR("movie speed"), nullptr)));
    return (words ? CFStringToUTF8(words.get()) : std::string("movie speed")) + " "
           + std::to_string(static_cast<long>(std::lround(100 * rate))) + "%";
}

double MOVIE_WHEEL__Speed_Box_Alpha(double secondsSinceScroll)
{
    return std::clamp(1 - secondsSinceScroll / kFadeSeconds, 0.0, kBrightestSpeedBox);
}

SInt32 Handle_Mouse_Wheel_Scroll__in_MOVIE(WindowRef window, double delta, bool sideways)
{
    static bool running = false;
    if (running)
        return 0;
    const SInt32 type = windowType_F(window);
    const MovieWindowMovies movies = MOVIE__Movies_of_Window(window);
    if ((type != MOVIE_DISPLAY_WINDOW && type != SOURCE_MOVIE_WINDOW) || !movies.qtMovie || !movies.movie)
        return -1;
    running = true;
    const UInt32 modifiers = GetCurrentKeyModifiers();
    const double rate = MOVIE_WHEEL__Rate_after_Scroll(movies.qtMovie->rate(), delta, modifiers, sideways);
    const CFRef<CFNumberRef> preferred = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &rate));
    movies.qtMovie->setAttribute_forKey(preferred.get(), QTMoviePreferredRateAttribute);
    movies.qtMovie->setRate(static_cast<float>(rate));
    NSWindow* host = NSWindow::fromWindowRef(window);
    if ((modifiers & cmdKey) && host)
        showSpeedBox(host, KQGetQTMovieViewFromWindow(host), rate);
    running = false;
    return 0;
}

bool MOVIE_WHEEL__Has_Speed_Box(WindowRef window)
{
    return speedBoxes().contains(NSWindow::fromWindowRef(window));
}

void registerMovieWheel()
{
    // A stacked movie's frame takes the wheel first.
    movieServices().scrollWheel = [](NSView* view, const NSEvent* event) {
        if (event->deltaY() != 0 && Handle_Scroll_Wheel_in_Stacked_Movie_frame(view, event))
            return;
        NSWindow* host = view ? view->window() : nullptr;
        if (!host)
            return;
        if (event->scrollingDeltaX() != 0)
            Handle_Mouse_Wheel_Scroll__in_MOVIE(host->windowRef_(), event->scrollingDeltaX(), true);
        else if (event->deltaY() != 0)
            Handle_Mouse_Wheel_Scroll__in_MOVIE(host->windowRef_(), event->deltaY());
    };
}
