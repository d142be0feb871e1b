// A button that acts on a quick click and offers its menu when held: a press released within the
// pop-up delay (0.5 s unless set) sends the action; a press held longer pops the menu up 5 points
// below the button and sends no action. A small arrow pointing down, 8 by 4 points, 1 point above
// the bottom edge and flush with the right edge, marks the button. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"

#include <functional>

class NSImage;
class NSTimer;

class KQHoldDownMenuButton : public NSView {
public:
    static constexpr CGFloat KQHoldDownTriangleWidth = 8;
    static constexpr CGFloat KQHoldDownTriangleHeight = 4;

    explicit KQHoldDownMenuButton(NSRect frame);
    ~KQHoldDownMenuButton() override;

    double popUpDelay() const { return _popUpDelay; }
    void setPopUpDelay(double seconds) { _popUpDelay = seconds; }
    // Drawn at the button's origin, not scaled; retained.
    void setImage(NSImage* image);
    // Sent on a quick click.
    void setAction(std::function<void()> action) { action_ = std::move(action); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isHighlighted() const { return highlighted_; }
    // The arrow's rectangle in the button's coordinates.
    NSRect arrowRect() const;

    void mouseDown(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    // The menu 5 points below the button; without a menu a warning and nothing else.
    virtual void showPopupMenuForEvent(const NSEvent* event);
    void drawRect(NSRect dirtyRect) override;

private:
    void endPress();

    double _popUpDelay = 0.5;
    CFRef<NSImage*> image_;
    std::function<void()> action_;
    CFRef<NSTimer*> holdTimer_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool pressed_ = false;
};
