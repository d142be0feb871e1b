// The jog/shuttle wheel of the floating movie controls: a horizontal wheel drawn as a cylinder
// seen from the front with a play/pause button at its front centre. A press left or right of the
// button shuttles backward or forward at a rate that grows with the distance from it, while held;
// while the movie is paused two 10-point strips beside the button step one frame per press and
// keep stepping while held; dragging the wheel with the mouse or two fingers turns it and its turn
// sets the rate. When the press, drag or touch ends the former rate returns. The view knows no
// movie: it asks and tells its delegate. Main thread only.
#pragma once

#include "platform/appkit/touch.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/base.h"
#include "ui/input_trackers.h"

#include <vector>

class KQJogShuttleView;

class KQJogShuttleDelegate {
public:
    virtual ~KQJogShuttleDelegate() = default;
    virtual void jogShuttlePlay(KQJogShuttleView* view) = 0;
    virtual void jogShuttlePause(KQJogShuttleView* view) = 0;
    virtual bool jogShuttleisPlaying(KQJogShuttleView* view) = 0;
    // Plays at the rate; 0 pauses.
    virtual void jogShuttle_didSetMovieRate(KQJogShuttleView* view, float rate) = 0;
    virtual float jogShuttleCurrentMovieRate(KQJogShuttleView* view) = 0;
    virtual void jogShuttleDidStepForward(KQJogShuttleView* view) = 0;
    virtual void jogShuttleDidStepBackward(KQJogShuttleView* view) = 0;
    // A mouse drag of the wheel begins and ends.
    virtual void jogShuttleWheelDidBeginDragging(KQJogShuttleView*) {}
    virtual void jogShuttleWheelDidEndDragging(KQJogShuttleView*) {}
};

class KQJogShuttleView : public NSView, public NSTouchResponder {
public:
    // Zones of a press.
    enum Zone : int { none = 0, playButton = 1, forwardShuttle = 2, backwardShuttle = 3, stepForward = 4, stepBack = 5 };

    // The wheel's radius and the angle of one point come from the frame's width and stay.
    explicit KQJogShuttleView(NSRect frame);
    ~KQJogShuttleView() override;

    KQJogShuttleDelegate* delegate() const { return delegate_; }
    void setDelegate(KQJogShuttleDelegate* delegate) { delegate_ = delegate; }
    // Drag, click and two-finger trackers, in that order.
    const std::vector<CFRef<input_tracker_WX*>>& inputTrackers() const { return inputTrackers_.trackers(); }

    float rotate() const { return rotate_; }
    float degreesOnePixel() const { return degreesOnePixel_; }
    int selection() const { return selection_; }
    int mouseOverSelection() const { return mouseOverSelection_; }
    int dragSelection() const { return dragSelection_; }

    // Rate of the wheel's turn: 2 to 8 turned forward, -1 to -8 turned back, 1 at rest.
    float movieRateFromWheelPosition() const;
    // The turn that shows a rate; the largest float for 0 (no position).
    static float rotatePositionForMovieRate(float rate);
    // The zone of a point of the view and the shuttle rate it asks for (0 outside the shuttles).
    int selectionWithPoint_rate(NSPoint point, float* rate) const;
    // The button: the band from -10 to +10 points' angle, as high as the view.
    NSRect playButtonArea() const;
    // The band of the wheel from one angle to another (degrees), h high, centred vertically.
    NSRect rectWithStartDegrees_endDegrees_height(float start, float end, CGFloat height) const;

    bool acceptsFirstMouse(const NSEvent*) const override { return true; }
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void mouseMoved(const NSEvent* event) override;
    void mouseExited(const NSEvent* event) override;
    void mouseEntered(const NSEvent*) override {}
    void touchesBeganWithEvent(const NSTouchEvent* event) override;
    void touchesMovedWithEvent(const NSTouchEvent* event) override;
    void touchesEndedWithEvent(const NSTouchEvent* event) override;
    void touchesCancelledWithEvent(const NSTouchEvent* event) override;
    // The trackers' actions.
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    void disableTrackersExcluding(input_tracker_WX* kept) { inputTrackers_.disableTrackersExcluding(kept); }
    void enableTrackers() { inputTrackers_.enableTrackers(); }

private:
    CGFloat xAtDegrees(float degrees) const;
    CGFloat radius() const;
    bool delegatePlays() const;
    void playAt(float rate);

    void selectAction(click_tracker_WX* tracker);
    void clickAction();
    void heldDownBegin(click_tracker_WX* tracker);
    void heldDownAction();
    void heldDownEnd(click_tracker_WX* tracker);
    void beginMouseDrag(drag_tracker_WX* tracker);
    void dragSlides(drag_tracker_WX* tracker);
    void dragSlidesEnd(drag_tracker_WX* tracker);
    void updateDraggedRotation();
    void dualTouchesBegan(dual_touch_tracker_WX* tracker);
    void dualTouchesMoved(dual_touch_tracker_WX* tracker);
    void dualTouchesEnded(dual_touch_tracker_WX* tracker);
    // Turns the wheel by the offset from where the drag or touch began.
    void turnBy(CGFloat offset);

    void fillTriangle(float degrees, CGFloat size, bool forward, bool stroke) const;

    input_tracker_list_WX inputTrackers_;
    KQJogShuttleDelegate* delegate_ = nullptr;
    CGFloat frameWidth_;
    float rotate_ = 0;
    float startRotate_ = 0;
    float degreesOnePixel_;
    int selection_ = none;
    int mouseOverSelection_ = none;
    int dragSelection_ = none;
    float prevMovieRate_ = 0;
    float dualTouchDeltaX_ = 0;
};
