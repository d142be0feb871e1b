// Dragging instances out of a timeline window: a press on an instance that moves while the button
// is held shows a picture of the instance, with the count of the other selected instances, in a
// borderless window that follows the mouse; released over a movie organiser's content, each
// timeline row with selected visible instances becomes a new organiser row. The drag runs to its
// end inside one call. Main thread.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

class KQDragInstances;
class Time_Line__;

// The picture of the instance being dragged.
class KQDragInstanceView : public NSView {
public:
    explicit KQDragInstanceView(NSRect frame) : NSView(frame) {}

    void remember_parent_NSObject(KQDragInstances* parent) { drag_object_parent_ = parent; }
    KQDragInstances* get_KQDragInstances_obj() const { return drag_object_parent_; }
    // Once: forgets the controller and leaves its window (which releases it).
    void Finish_Up_class();
    bool isFinished() const { return finished_already_; }

    // Where the picture goes, in view coordinates: 10 in from the top left, the size of the
    // instance's limited rectangle (0 × 0 without a controller or timeline), at most view width − 20
    // across.
    NSRect get_rect_to_draw_instance() const;
    // A yellow box, the instance as the timeline draws it, and "+ n" in red with a white halo when
    // n other instances are selected.
    void draw_instance_being_dragged(CGContextRef context);
    // A white shadow, blur 3, at the offset.
    static void Context_Shadow_offset(CGContextRef context, CGFloat dx, CGFloat dy);
    void drawRect(NSRect dirtyRect) override;

private:
    bool finished_already_ = false;
    KQDragInstances* drag_object_parent_ = nullptr;
};

// The window of the picture: borderless, see-through where nothing is drawn, above the document
// windows. It is ordered out before the drop looks for the window under the pointer, so it never
// stands in for the drop target.
class KQDragNSWindow : public NSWindow {
public:
    explicit KQDragNSWindow(NSRect contentRect);
};

class KQDragInstances {
public:
    KQDragInstances(NSWindow* timelineWindow, SInt32 row, SInt32 instance)
        : timeline_(timelineWindow), row_(row), instance_(instance)
    {
    }
    ~KQDragInstances();
    KQDragInstances(const KQDragInstances&) = delete;
    KQDragInstances& operator=(const KQDragInstances&) = delete;

    // Sets up the drag of the pressed instance (row, instance) of the window's timeline, follows
    // the mouse until the button is released, drops and finishes.
    static void create_KQDragInstances(NSWindow* timelineWindow, SInt32 row, SInt32 instance);
    // Each coordinate limited to 0..3000.
    static Rect limit_instance_Rect(Rect r);
    // Room below the instance for its details.
    static CGFloat space_for_instance_details() { return 50.0; }

    // The drag window, shown at the front, with the picture view in it.
    void set_up();
    // (−10, −10, w + 20, h + 20 + 50) for the limited instance of width w (10..1500) and height h;
    // (0, 0, 100, 100) without a timeline.
    NSRect get_window_rect() const;
    void add_display_view();
    // The pointer's distance from the instance's top left: across (instance left − x) and down.
    void set_size_between_top_left_of_instance_and_click_point();
    // Follows the mouse while the button is down, keeping the pointer inside the picture, then drops.
    void handle_dragging();
    // Over a movie organiser's content: its new rows from the selected instances, row by row, until
    // one fails; the organiser then updates itself.
    void handle_dragging_deposit();
    NSWindow* get_timeline() const { return timeline_; }
    // The timeline of the drag's window; null when it has gone.
    Time_Line__* timelineObject() const;
    SInt32 row() const { return row_; }
    SInt32 instance() const { return instance_; }
    // The limited rectangle of the pressed instance in its timeline window.
    Rect instanceRect() const;
    NSWindow* dragWindow() const { return drag_window_; }
    KQDragInstanceView* displayView() const { return display_view_; }
    NSSize pointerOffset() const { return size_between_top_left_of_instance_and_click_point_; }
    // The window origin that puts the picture under the pointer (screen, bottom-up) at the pointer
    // offset, with the pointer kept inside the picture.
    NSPoint originFor(NSPoint pointer) const;
    // Once: the view finishes and the drag window closes.
    void Finish_Up_class();

private:
    NSWindow* timeline_;
    SInt32 row_;
    SInt32 instance_;
    NSWindow* drag_window_ = nullptr;
    KQDragInstanceView* display_view_ = nullptr;
    NSSize size_between_top_left_of_instance_and_click_point_{0, 0};
    bool finished_already_ = false;
};

// Called before KQ_Drag_Instance_Anywhere_50202; the drag itself is done there. 0.
SInt32 Drag_Instance_Anywhere();
// A press on instance (row, instance) of the timeline window: when the mouse moves while the button
// is held, the instance is dragged out of the window; a release without a move starts nothing.
// -1 when the window has no timeline, else 0.
SInt32 KQ_Drag_Instance_Anywhere_50202(NSWindow* window, SInt32 row, SInt32 instance);
