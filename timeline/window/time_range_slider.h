// The time-range slider: a small panel showing the length of one timeline as a bar with two
// handles; the part of the bar between them is the selected range, which is the red range of the
// timeline's tab strip. Moving a handle (a click moves the nearer one, a drag the one it started
// nearer to) writes the tab strip's markers, redraws the strip and rows and announces
// "timeline_modified"; with Command held it also sets the view and play-head, with Option it
// selects the instances inside the range. The slider finds its timeline by the timeline's unique
// number each time, so it outlives its timeline harmlessly. Main thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_controller.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"
#include "ui/input_trackers.h"

#include <vector>

class NSViewController_slider_timeline_WX;
class Time_Line__;

// The controller's view: fills itself with the indent background and passes its mouse events on.
class NSView_slider_timeline_WX : public NSView {
public:
    using NSView::NSView;

    NSViewController_slider_timeline_WX* viewController() const { return viewController_; }
    void setViewController(NSViewController_slider_timeline_WX* controller) { viewController_ = controller; }

    bool acceptsFirstMouse(const NSEvent*) const override { return true; }
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void drawRect(NSRect dirtyRect) override;

private:
    NSViewController_slider_timeline_WX* viewController_ = nullptr;   // not retained
};

// The bar: a frame with the excluded parts at either end filled.
class NSView_slider_timeline_bar_WX : public NSView {
public:
    using NSView::NSView;

    double min_percent = 0;
    double max_percent = 100;

    void drawRect(NSRect dirtyRect) override;
};

// A handle: a pointer whose tip lies tipX from its left edge, with the time text beside it.
class NSView_slider_timeline_handle_WX : public NSView {
public:
    NSView_slider_timeline_handle_WX(NSRect frame, CGFloat tipX, bool textLeftOfTip);

    void setText(CFStringRef text);
    CFStringRef text() const { return text_.get(); }
    void drawRect(NSRect dirtyRect) override;

private:
    CGFloat tipX_;
    bool textLeftOfTip_;
    CFRef<CFStringRef> text_;
};

class NSViewController_slider_timeline_WX : public NSViewController, public NSWindowDelegate {
public:
    // The slider of the timeline window, or of the front timeline window when null; with none, the
    // slider shows nothing (all times 0).
    explicit NSViewController_slider_timeline_WX(NSWindow* timelineWindow);
    ~NSViewController_slider_timeline_WX() override;

    CFStringRef nibName() const { return CFSTR("slider_timeline_WX"); }
    void loadView() override;

    double max_time() const { return max_time_; }
    double min_selection_time() const { return min_selection_time_; }
    double max_selection_time() const { return max_selection_time_; }
    SInt32 timeline_unique_id() const { return timeline_unique_id_; }
    // Setting a selection time refreshes its handle, writes the timeline and announces the change;
    // setting the timeline id reloads from that timeline.
    void setMax_time(double seconds);
    void setMin_selection_time(double seconds);
    void setMax_selection_time(double seconds);
    void setTimeline_unique_id(SInt32 id);

    // Empty when nothing is selected at that end (or nothing is shown), else the time with one
    // decimal. New strings; the caller releases them.
    CFStringRef min_selection_time_description() const;
    CFStringRef max_selection_time_description() const;
    CFStringRef max_time_description() const;

    // The slider's timeline, or null when it has gone.
    Time_Line__* timeline() const;
    // Seconds under a point of the view; 0 while the bar has no width.
    double time_mouse_slider(NSPoint point) const;
    // Whether the start handle is nearer the time (ties go to the end handle).
    bool grab_min_selection(double seconds) const;
    void update_min_selection_gui();
    void update_max_selection_gui();
    // Writes the start (or end) of the range into the timeline's tab-strip markers.
    void update_timeline(bool start);

    NSView_slider_timeline_bar_WX* slider_bar() const { return slider_bar_; }
    NSView_slider_timeline_handle_WX* slider_drag_left() const { return slider_drag_left_; }
    NSView_slider_timeline_handle_WX* slider_drag_right() const { return slider_drag_right_; }

    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void windowWillClose(NSWindow* window) override;

private:
    void initWithTimeline(Time_Line__* timeline);
    void init_trackers();
    void disableTrackersExcluding(input_tracker_WX* kept);
    void enableTrackers();
    void clickAction(click_tracker_WX* tracker);
    void beginMouseDrag(drag_tracker_WX* tracker);
    void dragSlides(drag_tracker_WX* tracker);
    void dragSlidesEnd(drag_tracker_WX* tracker);
    // The time under the drag tracker's current point.
    double draggedTime(const drag_tracker_WX* tracker) const;
    // Refreshes a handle, then announces the change of the timeline.
    void selectionChanged(bool start);
    void refreshTexts();
    // Puts a handle at the fraction of the bar, redraws and writes that end into the timeline.
    void showHandle(bool start, double fraction);

    NSView_slider_timeline_bar_WX* slider_bar_ = nullptr;              // owned by the view
    NSView_slider_timeline_handle_WX* slider_drag_left_ = nullptr;     // owned by the view
    NSView_slider_timeline_handle_WX* slider_drag_right_ = nullptr;    // owned by the view
    input_tracker_list_WX input_trackers_;
    double max_time_ = 0;
    double min_selection_time_ = 0;
    double max_selection_time_ = 0;
    SInt32 timeline_unique_id_ = 0;
};

// Opens a time-range slider for the front timeline window in a panel of its own: 0, or -1 when
// there is no timeline window.
SInt32 Show_Time_Range_Slider();
