// The look of the drawing tool palette: the window fader, which fades floating windows out after
// the mouse has rested for a while and lights them up again when it moves, and the tool button
// cell, which draws a gradient box whose top or bottom corners may be rounded, in the colours of
// the style sheet. Fades light windows up in 0.1 s and fade them out in 0.5 s. Main thread only.
#pragma once

#include "drawing/floating_fade_timing.h"
#include "platform/appkit/gradient.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/window.h"

#include <vector>

class NSEvent;
class ZBBezierPath;
class ZBColor;
class KQWindowFader;

class KQFadable {
public:
    virtual ~KQFadable() = default;
    // The window to fade; not owned by the caller.
    virtual NSWindow* windowForWindowFader(KQWindowFader* fader) = 0;
    // Whether to fade out now, with the window under the mouse (may be null).
    virtual bool windowFader_shouldFadeOutWithMouseOverWindow(KQWindowFader* fader, NSWindow* window) = 0;
};

class KQWindowFader : public NSObject {
public:
    // The one fader, made on first use; it observes the application's after-event notice.
    static KQWindowFader* defaultWindowFader();
    KQWindowFader();
    ~KQWindowFader() override;

    // Fadables are not retained; null is an assertion failure. Adding twice keeps two entries;
    // removing takes out every entry.
    void addFadable(KQFadable* fadable);
    void removeFadable(KQFadable* fadable);
    std::size_t fadableCount() const { return fadables_.size(); }

    // After a mouse-moved event (other events are ignored): lights every window up and fades out
    // 1.5 s after the last movement.
    void afterEveryEvent(const NSNotification& notification);
    void mouseMoved();
    void fadeInAll();
    void fadeOutAll();
    // The front visible window under the mouse, or null.
    static NSWindow* windowUnderMouse();

    CFTypeID typeID() const override;

private:
    std::vector<KQFadable*> fadables_;
    CFRef<NSTimer*> mouseInactivityTimer_;
    NSNotificationCenter::Token observation_ = 0;
};

// The palette's fixed colours.
struct ZBStyleSheet {
    // New values owned by the caller.
    static ZBColor* gradientStartColor();
    static ZBColor* gradientEndColor();
    static ZBColor* strokeColor();
    static ZBColor* selectedGradientStartColor();
    static ZBColor* selectedGradientEndColor();
    static ZBColor* selectedStrokeColor();
    static NSGradient* gradient();
    static NSGradient* selectedGradient();
    // The inner shadow of a selected button: black at alpha 0.5, blur 2.
    static constexpr CGFloat kSelectedInnerShadowAlpha = 0.5;
    static constexpr CGFloat kSelectedInnerShadowBlur = 2.0;
};

enum class KQBackgroundStyle { light, dark };

// A tool button's cell, in the button's flipped coordinates (the top edge has the smaller y).
class ZBDrawingToolButtonCell : public NSObject {
public:
    bool isTopRounded() const { return topRounded_; }
    void setTopRounded(bool rounded) { topRounded_ = rounded; }
    bool isBottomRounded() const { return bottomRounded_; }
    void setBottomRounded(bool rounded) { bottomRounded_ = rounded; }

    // The button's state (on, off, mixed), whether it shows its state, and whether it is pressed.
    NSInteger state() const { return state_; }
    void setState(NSInteger state) { state_ = state; }
    bool showsState() const { return showsState_; }
    void setShowsState(bool shows) { showsState_ = shows; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    // Selected: on while showing the state, or pressed while showing none; mixed is not selected.
    bool isSelected() const;

    // Draws the background inside the frame inset by 0.5 into the current context.
    void drawWithFrame(NSRect frame);
    void drawBackgroundWithFrame(NSRect frame);
    // The outline on even coordinates, corners of radius 8 where rounded (the caller releases it).
    ZBBezierPath* newInteriorBezierPathWithRect(NSRect rect) const;
    KQBackgroundStyle interiorBackgroundStyle() const;

    CFTypeID typeID() const override;

private:
    bool topRounded_ = false;
    bool bottomRounded_ = false;
    bool showsState_ = true;
    bool highlighted_ = false;
    NSInteger state_ = 0;
};
