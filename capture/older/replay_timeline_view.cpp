#include "capture/older/replay_timeline_view.h"

#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"

#include <algorithm>

namespace {

struct Colour {
    CGFloat red, green, blue;
};
constexpr Colour kBackground{0.769, 0.796, 0.639};
constexpr Colour kSlider{0.647, 0.671, 0.529};
constexpr Colour kSliderOutline{0.557, 0.573, 0.475};
constexpr Colour kMarker{0.859, 0.875, 0.780};
constexpr Colour kMarkerOutline{0.427, 0.439, 0.365};
constexpr Colour kText{29440 / 65535.0, 30208 / 65535.0, 26624 / 65535.0};
constexpr CGFloat kTextSize = 10;
constexpr CGFloat kMarkerWidth = 10;
constexpr CGFloat kMarkerHeight = 6;
constexpr CGFloat kLabelLead = 50;
constexpr CGFloat kLabelWidth = 99;
constexpr CGFloat kLabelGap = 5;

void fill(CGContextRef context, Colour colour)
{
    CGContextSetRGBFillColor(context, colour.red, colour.green, colour.blue, 1);
}

void stroke(CGContextRef context, Colour colour)
{
    CGContextSetRGBStrokeColor(context, colour.red, colour.green, colour.blue, 1);
}

void drawText(CGContextRef context, const std::string& text, CGRect box)
{
    fill(context, kText);
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    CGContextShowTextInRect(context, string.get(), CGTextStyle{kTextSize}, box);
}

void addTriangle(CGContextRef context, CGFloat x, CGFloat top)
{
    CGContextBeginPath(context);
    CGContextMoveToPoint(context, x - kMarkerWidth / 2, top - kMarkerHeight);
    CGContextAddLineToPoint(context, x + kMarkerWidth / 2, top - kMarkerHeight);
    CGContextAddLineToPoint(context, x, top);
    CGContextClosePath(context);
}

// A line across the slider with a triangle above it pointing down at it.
void drawMarker(CGContextRef context, CGRect slider, CGFloat x)
{
    const CGFloat top = slider.origin.y;
    addTriangle(context, x, top);
    fill(context, kMarker);
    CGContextFillPath(context);
    addTriangle(context, x, top);
    CGContextMoveToPoint(context, x, top + slider.size.height);
    CGContextAddLineToPoint(context, x, top);
    stroke(context, kMarkerOutline);
    CGContextStrokePath(context);
}

double seconds(SInt64 time, SInt64 scale)
{
    return static_cast<double>(time) / static_cast<double>(scale);
}

}  // namespace

CGFloat replayMarkerX(CGFloat sliderWidth, double current, double oldest, double newest)
{
    if (newest <= oldest)
        return 0;
    return std::clamp(sliderWidth * (current - oldest) / (newest - oldest), 0.0, static_cast<double>(sliderWidth));
}

PreviewInfo::PreviewInfo(NSRect frame) : NSView(frame) {}

void PreviewInfo::attach(ReplayRing* ring, ReplayPlayback* playback, std::function<void()> scrubbed)
{
    ring_ = ring;
    playback_ = playback;
    scrubbed_ = std::move(scrubbed);
}

void PreviewInfo::detach()
{
    attach(nullptr, nullptr, nullptr);
    dragging_ = false;
    marker_position_ = -1;
}

CGRect PreviewInfo::sliderRect() const
{
    const CGFloat width = std::max<CGFloat>(0, bounds().size.width - kReplaySliderLeft - kReplaySliderRight);
    return CGRectMake(kReplaySliderLeft, kReplaySliderTop, width, kReplaySliderHeight);
}

CGFloat PreviewInfo::shownMarkerX() const
{
    if (dragging_)
        return marker_position_;
    const SInt64 scale = ring_->time_scale;
    return replayMarkerX(sliderRect().size.width, seconds(ring_->shown_time, scale), seconds(ring_->oldestTime(), scale),
                         seconds(ring_->newestTime(), scale));
}

void PreviewInfo::drawRect(NSRect)
{
    NSGraphicsContext* current = NSGraphicsContext::currentContext();
    CGContextRef context = current ? current->CGContext() : nullptr;
    if (!context)
        return;
    fill(context, kBackground);
    CGContextFillRect(context, bounds());
    const CGRect slider = sliderRect();
    fill(context, kSlider);
    CGContextFillRect(context, slider);
    stroke(context, kSliderOutline);
    CGContextStrokeRect(context, slider);
    if (!ring_ || ring_->count() == 0 || ring_->time_scale <= 0)
        return;
    const CGFloat x = slider.origin.x + shownMarkerX();
    const CGFloat below = slider.origin.y + slider.size.height + kLabelGap;
    drawText(context, replayShownText(*ring_), CGRectMake(x - kLabelLead, below, kLabelWidth, kTextSize + 4));
    const CGFloat ends = slider.origin.y - 3;
    drawText(context, replayTimeText(seconds(ring_->oldestTime(), ring_->time_scale)),
             CGRectMake(0, ends, kReplaySliderLeft, kTextSize + 4));
    drawText(context, replayTimeText(seconds(ring_->newestTime(), ring_->time_scale)),
             CGRectMake(slider.origin.x + slider.size.width, ends, kReplaySliderRight, kTextSize + 4));
    drawMarker(context, slider, x);
}

void PreviewInfo::mouseDown(const NSEvent* event)
{
    if (!ring_ || !playback_ || ring_->count() == 0)
        return;
    const NSPoint at = convertPoint_fromView(event->locationInWindow(), nullptr);
    const CGRect slider = sliderRect();
    const CGFloat marker = slider.origin.x + shownMarkerX();
    const bool onMarker = at.x >= marker - kMarkerWidth / 2 && at.x <= marker + kMarkerWidth / 2 &&
                          at.y >= slider.origin.y - kMarkerHeight && at.y <= slider.origin.y + slider.size.height;
    if (!onMarker && !NSPointInRect(at, slider))
        return;
    grab_ = onMarker ? marker - at.x : 0;
    was_playing_ = playback_->playing;
    if (was_playing_)
        replayCommand(*playback_, kReplayPause, ring_->oldestTime());
    dragging_ = true;
    dragTo(at.x);
}

void PreviewInfo::mouseDragged(const NSEvent* event)
{
    if (dragging_)
        dragTo(convertPoint_fromView(event->locationInWindow(), nullptr).x);
}

void PreviewInfo::mouseUp(const NSEvent*)
{
    if (!dragging_)
        return;
    dragging_ = false;
    marker_position_ = -1;
    if (was_playing_ && playback_)
        replayResume(*playback_);
    setNeedsDisplay(true);
}

void PreviewInfo::dragTo(CGFloat x)
{
    const CGRect slider = sliderRect();
    marker_position_ = std::clamp(x + grab_ - slider.origin.x, CGFloat(0), slider.size.width);
    const double fraction = slider.size.width > 0 ? marker_position_ / slider.size.width : 1.0;
    replayScrub(*playback_, fraction, ring_->oldestTime(), ring_->newestTime());
    if (scrubbed_)
        scrubbed_();
    setNeedsDisplay(true);
}
