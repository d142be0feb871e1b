// The replay window's timeline below the picture: a slider over the span of the kept frames, the
// oldest and newest times at its ends, a marker at the shown time with "LIVE" or that time under
// it. Pressing on the marker or the slider pauses the window while the marker is dragged, showing
// the time under the pointer; the window plays again afterwards if it was playing. Main thread.
#pragma once

#include "capture/older/replay_ring.h"
#include "platform/appkit/views/view.h"

#include <functional>

// Fixed values of the timeline, in points.
constexpr CGFloat kReplaySliderLeft = 80;
constexpr CGFloat kReplaySliderRight = 66;
constexpr CGFloat kReplaySliderTop = 15.5;
constexpr CGFloat kReplaySliderHeight = 8;
constexpr CGFloat kReplayTimelineHeight = 48;

// The marker's distance from the slider's left end for the shown time; 0 for an empty span.
CGFloat replayMarkerX(CGFloat sliderWidth, double current, double oldest, double newest);

class PreviewInfo : public NSView {
public:
    explicit PreviewInfo(NSRect frame);
    // The ring drawn and the playback that a drag moves; null (nothing drawn, no drags) once the
    // window lets go of them. scrubbed runs after each move of a drag.
    void attach(ReplayRing* ring, ReplayPlayback* playback, std::function<void()> scrubbed);
    void detach();

    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;

    // The slider, in the view's coordinates (y down).
    CGRect sliderRect() const;
    // The marker's distance from the slider's left end; -1 unless a drag is under way.
    CGFloat markerPosition() const { return marker_position_; }
    bool isDragging() const { return dragging_; }

private:
    CGFloat shownMarkerX() const;
    void dragTo(CGFloat x);

    ReplayRing* ring_ = nullptr;
    ReplayPlayback* playback_ = nullptr;
    std::function<void()> scrubbed_;
    CGFloat marker_position_ = -1;
    CGFloat grab_ = 0;            // the marker's distance from the pointer at the press
    bool dragging_ = false;
    bool was_playing_ = false;
};
