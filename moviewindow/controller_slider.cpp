// The standard controller's slider, the thumb and the time conversions of the movie player.
#include "controller_slider.h"

#include "core/error_log.h"
#include "platform/appkit/controls/controls.h"

#include <cmath>

namespace {

constexpr CGFloat kSliderInsetX = 9;
constexpr CGFloat kSliderInsetWidth = 16;
constexpr CGFloat kMarkerOffset = 0.5;

template <typename Visit>
void forEachGrandchild(NSView* view, Visit visit)
{
    if (!view)
        return;
    for (NSView* child : view->subviews()) {
        for (NSView* grandchild : child->subviews())
            visit(grandchild);
    }
}

bool isFastForwardButton(NSView* view)
{
    const CFRef<CFStringRef> description = CFRef<CFStringRef>::adopt(view->copyDescription());
    return CFStringFind(description.get(), CFSTR("StdMovieUIFastButton"), 0).location != kCFNotFound;
}

}  // namespace

void KQSetHiddenForController(NSView* movieView, bool hidden)
{
    forEachGrandchild(movieView, [hidden](NSView* view) { view->setHidden(hidden); });
}

NSSlider* KQMovieViewGetSlider(NSView* movieView)
{
    if (!movieView) {
        Bug(CFSTR("KQMovieViewGetSlider: no movie view"));
        return nullptr;
    }
    NSSlider* slider = nullptr;
    forEachGrandchild(movieView, [&slider](NSView* view) {
        if (!slider)
            slider = dynamic_cast<NSSlider*>(view);
    });
    return slider;
}

NSRect KQMovieGetSliderRect(NSView* movieView)
{
    NSSlider* slider = movieView ? KQMovieViewGetSlider(movieView) : nullptr;
    return slider ? slider->frame() : NSZeroRect;
}

NSRect KQMovieGetAdjustSliderRectForSystem(NSView* movieView, QTMovie* movie)
{
    if (!movieView || !movie)
        return NSZeroRect;
    NSRect rect = KQMovieGetSliderRect(movieView);
    rect.origin.x += kSliderInsetX;
    rect.size.width -= kSliderInsetWidth;
    return rect;
}

void KQMovieResizeSliderRectForSystem(NSView* movieView, QTMovie* movie)
{
    if (!movieView || !movie)
        return;
    const CGFloat width = movieView->frame().size.width;
    if (width > KQMovieGetAdjustSliderRectForSystem(movieView, movie).size.width)
        return;
    CGFloat others = 0;
    std::vector<NSSlider*> sliders;
    forEachGrandchild(movieView, [&](NSView* view) {
        if (auto* slider = dynamic_cast<NSSlider*>(view))
            sliders.push_back(slider);
        else if (!isFastForwardButton(view))
            others += view->frame().size.width;
    });
    if (others > width)
        return;
    for (NSSlider* slider : sliders)
        slider->setFrameSize({width - others, slider->frame().size.height});
}

double KQCurrentProportionThroughMovieV2(QTMovie* movie)
{
    if (!movie)
        return 0;
    const QTTime now = movie->currentTime();
    const QTTime duration = movie->duration();
    if (now.timeScale == 0 || duration.timeScale == 0 || duration.timeValue == 0)
        return 0;
    return static_cast<double>(now.timeValue) / static_cast<double>(duration.timeValue);
}

double KQGetSecondsFromQTTime(QTTime time)
{
    if (time.timeScale <= 0)
        return 0;
    return static_cast<double>(time.timeValue) / static_cast<double>(time.timeScale);
}

QTTime KQGetQTTimeFromSeconds(QTMovie* movie, double seconds)
{
    const long scale = movie ? movie->duration().timeScale : 0;
    if (scale < 1)
        return QTMakeTime(0, 1);
    return QTMakeTime(static_cast<long long>(std::trunc(static_cast<double>(scale) * seconds)), scale);
}

std::vector<double> KQMarkerPositions(const std::vector<double>& proportions, double x, double w)
{
    std::vector<double> positions;
    double last = -1e9;
    for (double p : proportions) {
        if (!(p > 0))
            continue;
        const double at = std::trunc(p * w) + x + kMarkerOffset;
        if (at > last) {
            positions.push_back(at);
            last = at;
        }
    }
    return positions;
}

void makeDarkerShade(CGFloat& component, CGFloat factor)
{
    component *= factor;
}
