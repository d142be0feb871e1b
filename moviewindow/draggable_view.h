// A floating panel over a video picture that the analyst drags with the mouse: it stays inside its
// superview and remembers its place relative to the superview's free space in the user default
// named by its identifier, so that it comes back to the same relative place in a window of
// another size; it goes to that place after joining a superview. A panel wider than its superview
// is centred. Main thread.
#pragma once

#include "floating_control_views.h"

#include <string>

class KQDraggableView;

class KQDraggableViewDelegate {
public:
    virtual ~KQDraggableViewDelegate() = default;
    virtual void draggableViewDidStartDrag(KQDraggableView*) {}
    virtual void draggableViewDidFinishDrag(KQDraggableView*) {}
};

class KQDraggableView : public KQFloatingControlView {
public:
    explicit KQDraggableView(NSRect frame) : KQFloatingControlView(frame) {}

    // The user default of the position record; empty: none.
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    void setDelegate(KQDraggableViewDelegate* delegate) { delegate_ = delegate; }
    bool isDragging() const { return dragging_; }
    // Told after a drag started or ended (the "dragging" value changed).
    virtual void draggingDidChange() {}

    void setFrame(NSRect frame) override;
    // Stores the relative position when the superview is larger in both directions.
    void savePosition();
    // Moves to the stored relative position when there is one and the superview is larger.
    void moveToPosition();

    // After the current event, goes to the stored place.
    void viewDidMoveToSuperview() override;

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;

private:
    // The frame moved by the mouse since the drag began, kept inside the superview.
    void dragTo(NSPoint mouse);

    std::string identifier_;
    KQDraggableViewDelegate* delegate_ = nullptr;
    bool dragging_ = false;
    NSPoint origin_{};
    NSPoint mouseStart_{};
};
