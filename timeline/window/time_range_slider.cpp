// The time-range slider panel: its views, its handles and its writes into the tab strip.
#include "timeline/window/time_range_slider.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/panel.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/all_timelines.h"
#include "timeline/window/rows_on_screen.h"
#include "timeline/window/tab_strip.h"
#include "ui/windows/front_windows.h"
#include "ui/indent_colours.h"
#include "ui/controls/view_frame_components.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Layout of the panel, in points (y up).
constexpr CGFloat kViewWidth = 520;
constexpr CGFloat kViewHeight = 64;
constexpr NSRect kBarFrame{{100, 12}, {320, 18}};
constexpr CGFloat kHandleWidth = 90;
constexpr CGFloat kHandleHeight = 22;
constexpr CGFloat kHandleY = 32;
constexpr CGFloat kStartTip = 83;   // the start handle's tip, from its left edge
constexpr CGFloat kEndTip = 7;      // the end handle's tip, from its left edge
const CGTextStyle kTextStyle{10, false, false};

// Markers written for a start at or before the beginning and an end at or after the close.
constexpr double kOpenStart = -100000;
constexpr double kOpenEnd = 10'000'000;

CGContextRef currentContext()
{
    NSGraphicsContext* context = NSGraphicsContext::currentContext();
    return context ? context->CGContext() : nullptr;
}

Time_Line__* timelineWithUniqueNumber(SInt32 id)
{
    Time_Line__* found = nullptr;
    if (id > 0)
        For_Each_Timeline([&](Time_Line__& timeline) {
            if (!found && timeline.window_unique_number() == id)
                found = &timeline;
        });
    return found;
}

CFStringRef timeText(double seconds)
{
    NSString* text = q_show_time_decimal_places(seconds, 1);
    CFRetain(text);
    return text;
}

}  // namespace

// ---- Views ----

void NSView_slider_timeline_WX::mouseDown(const NSEvent* event)
{
    if (viewController_)
        viewController_->mouseDown(event);
}

void NSView_slider_timeline_WX::mouseDragged(const NSEvent* event)
{
    if (viewController_)
        viewController_->mouseDragged(event);
}

void NSView_slider_timeline_WX::mouseUp(const NSEvent* event)
{
    if (viewController_)
        viewController_->mouseUp(event);
}

void NSView_slider_timeline_WX::drawRect(NSRect)
{
    indent_background_colour()->setFill();
    NSRectFill(bounds());
    if (!viewController_)
        return;
    const CFRef<CFStringRef> length = CFRef<CFStringRef>::adopt(viewController_->max_time_description());
    indent_text_colour()->setFill();
    CGContextShowTextAtPoint(currentContext(), length.get(), kTextStyle,
                             CGPointMake(kBarFrame.origin.x + kBarFrame.size.width + 8, kBarFrame.origin.y + 4));
}

void NSView_slider_timeline_bar_WX::drawRect(NSRect)
{
    const NSRect inset = NSInsetRect(bounds(), 1, 1);
    indent_text_colour()->setFill();
    indent_text_colour()->setStroke();
    NSFrameRect(inset);
    const CGFloat inner = inset.size.width - 2;
    if (min_percent > 0) {
        const CGFloat width = std::floor(inner * min_percent / 100 + 1);
        NSRectFill(NSMakeRect(inset.origin.x + 1, inset.origin.y, width, inset.size.height));
    }
    if (max_percent < 100) {
        const CGFloat width = std::floor((100 - max_percent) * inner / 100 + 1);
        NSRectFill(NSMakeRect(inset.origin.x + inset.size.width - width, inset.origin.y, width, inset.size.height));
    }
}

NSView_slider_timeline_handle_WX::NSView_slider_timeline_handle_WX(NSRect frame, CGFloat tipX, bool textLeftOfTip)
    : NSView(frame), tipX_(tipX), textLeftOfTip_(textLeftOfTip)
{
}

void NSView_slider_timeline_handle_WX::setText(CFStringRef text)
{
    text_ = CFRef<CFStringRef>::retain(text);
    setNeedsDisplay(true);
}

void NSView_slider_timeline_handle_WX::drawRect(NSRect)
{
    CGContextRef context = currentContext();
    indent_text_colour()->setFill();
    // A pointer down onto the bar, its tip at the bottom.
    NSBezierPath* pointer = NSBezierPath::bezierPath();
    pointer->moveToPoint(NSMakePoint(tipX_, 0));
    pointer->lineToPoint(NSMakePoint(tipX_ - 6, 10));
    pointer->lineToPoint(NSMakePoint(tipX_ + 6, 10));
    pointer->closePath();
    pointer->fill();
    NSRectFill(NSMakeRect(tipX_ - 1, 10, 2, frame().size.height - 10));
    if (!text_ || CFStringGetLength(text_.get()) == 0)
        return;
    const CGFloat width = CGTextMeasure(text_.get(), kTextStyle).width;
    const CGFloat x = textLeftOfTip_ ? tipX_ - 4 - width : tipX_ + 4;
    CGContextShowTextAtPoint(context, text_.get(), kTextStyle, CGPointMake(x, 10));
}

// ---- The controller ----

NSViewController_slider_timeline_WX::NSViewController_slider_timeline_WX(NSWindow* timelineWindow)
{
    if (!timelineWindow)
        timelineWindow = Front_NSWindow_Of_Type(TIMELINE_WINDOW);
    initWithTimeline(timelineWindow ? timelineOfWindow(timelineWindow) : nullptr);
}

NSViewController_slider_timeline_WX::~NSViewController_slider_timeline_WX()
{
    input_trackers_.clear();
    if (auto* shown = dynamic_cast<NSView_slider_timeline_WX*>(isViewLoaded() ? view() : nullptr))
        shown->setViewController(nullptr);
}

void NSViewController_slider_timeline_WX::initWithTimeline(Time_Line__* timeline)
{
    if (!timeline) {
        max_time_ = min_selection_time_ = max_selection_time_ = 0;
        return;
    }
    max_time_ = timeline->Get_Source_Movie_or_Fake_Duration_secs();
    min_selection_time_ = timeline->c_instance_marker_a_secs();
    max_selection_time_ = timeline->c_instance_marker_b_secs() < 0 ? DBL_MAX : timeline->c_instance_marker_b_secs();
    timeline_unique_id_ = timeline->window_unique_number();
}

void NSViewController_slider_timeline_WX::loadView()
{
    auto* shown = new NSView_slider_timeline_WX(NSMakeRect(0, 0, kViewWidth, kViewHeight));
    shown->setViewController(this);
    shown->setToolTip(f_localize(CFSTR("Click or drag: the nearer end of the time range. Ctrl+drag: the play-head "
                                       "goes there. Alt+drag (or Alt+Shift+drag, or press Alt once the drag has "
                                       "begun): select the instances in the range.")));
    slider_bar_ = new NSView_slider_timeline_bar_WX(kBarFrame);
    shown->addSubview(slider_bar_);
    slider_bar_->release();
    slider_drag_left_ = new NSView_slider_timeline_handle_WX(
        NSMakeRect(kBarFrame.origin.x + 1 - kStartTip, kHandleY, kHandleWidth, kHandleHeight), kStartTip, true);
    shown->addSubview(slider_drag_left_);
    slider_drag_left_->release();
    slider_drag_right_ = new NSView_slider_timeline_handle_WX(
        NSMakeRect(kBarFrame.origin.x + kBarFrame.size.width - 1 - kEndTip, kHandleY, kHandleWidth, kHandleHeight), kEndTip,
        false);
    shown->addSubview(slider_drag_right_);
    slider_drag_right_->release();
    setView(shown);
    shown->release();
    update_min_selection_gui();
    update_max_selection_gui();
    init_trackers();
}

// ---- Properties ----

void NSViewController_slider_timeline_WX::setMax_time(double seconds)
{
    max_time_ = seconds;
    refreshTexts();
}

void NSViewController_slider_timeline_WX::setMin_selection_time(double seconds)
{
    min_selection_time_ = seconds;
    selectionChanged(true);
}

void NSViewController_slider_timeline_WX::setMax_selection_time(double seconds)
{
    max_selection_time_ = seconds;
    selectionChanged(false);
}

void NSViewController_slider_timeline_WX::setTimeline_unique_id(SInt32 id)
{
    timeline_unique_id_ = id;
    if (Time_Line__* timeline = timelineWithUniqueNumber(id)) {
        initWithTimeline(timeline);
        if (isViewLoaded()) {
            update_min_selection_gui();
            update_max_selection_gui();
        }
    }
}

void NSViewController_slider_timeline_WX::selectionChanged(bool start)
{
    if (isViewLoaded()) {
        if (start)
            update_min_selection_gui();
        else
            update_max_selection_gui();
    }
    Time_Line__* timeline = this->timeline();
    if (!timeline || !timeline->ns_window())
        return;
    TimelineChange change;
    change.window = timeline->ns_window();
    change.timeline = timeline_unique_id_;
    change.kinds = kTimelineChangeMarkers;
    postTimelineChange(change);
}

CFStringRef NSViewController_slider_timeline_WX::min_selection_time_description() const
{
    if (max_time_ <= 0 || min_selection_time_ <= 0)
        return CFSTR("");
    return timeText(min_selection_time_);
}

CFStringRef NSViewController_slider_timeline_WX::max_selection_time_description() const
{
    if (max_time_ <= 0 || max_selection_time_ < 0 || max_selection_time_ >= max_time_)
        return CFSTR("");
    return timeText(max_selection_time_);
}

CFStringRef NSViewController_slider_timeline_WX::max_time_description() const
{
    return timeText(max_time_);
}

Time_Line__* NSViewController_slider_timeline_WX::timeline() const
{
    return timelineWithUniqueNumber(timeline_unique_id_);
}

// ---- Geometry ----

double NSViewController_slider_timeline_WX::time_mouse_slider(NSPoint point) const
{
    if (!slider_bar_)
        return 0;
    const NSRect bar = slider_bar_->frame();
    if (bar.size.width <= 0)
        return 0;
    const double fraction = std::clamp((point.x - bar.origin.x) / bar.size.width, 0.0, 1.0);
    return fraction * max_time_;
}

bool NSViewController_slider_timeline_WX::grab_min_selection(double seconds) const
{
    const double lo = std::max(min_selection_time_, 0.0);
    double hi = max_selection_time_;
    if (hi < 0 || hi > max_time_)
        hi = max_time_;
    return std::fabs(seconds - lo) < std::fabs(seconds - hi);
}

void NSViewController_slider_timeline_WX::refreshTexts()
{
    if (!isViewLoaded())
        return;
    const CFRef<CFStringRef> start = CFRef<CFStringRef>::adopt(min_selection_time_description());
    const CFRef<CFStringRef> end = CFRef<CFStringRef>::adopt(max_selection_time_description());
    slider_drag_left_->setText(start.get());
    slider_drag_right_->setText(end.get());
    view()->setNeedsDisplay(true);
}

void NSViewController_slider_timeline_WX::update_min_selection_gui()
{
    if (min_selection_time_ > max_selection_time_ && max_selection_time_ >= 0)
        max_selection_time_ = min_selection_time_;
    const double f = (max_time_ <= 0 || min_selection_time_ < 0) ? 0 : std::min(min_selection_time_ / max_time_, 1.0);
    slider_bar_->min_percent = 100 * f;
    showHandle(true, f);
}

void NSViewController_slider_timeline_WX::update_max_selection_gui()
{
    if (min_selection_time_ > max_selection_time_ && max_selection_time_ >= 0)
        min_selection_time_ = max_selection_time_;
    const double f = (max_selection_time_ < 0 || max_time_ <= 0) ? 1 : std::min(max_selection_time_ / max_time_, 1.0);
    slider_bar_->max_percent = 100 * f;
    showHandle(false, f);
}

void NSViewController_slider_timeline_WX::showHandle(bool start, double fraction)
{
    NSView* handle = start ? slider_drag_left_ : slider_drag_right_;
    const NSRect bar = slider_bar_->frame();
    setP_originX(handle, fraction * (bar.size.width - 2) + bar.origin.x + 1 - (start ? kStartTip : kEndTip));
    slider_bar_->setNeedsDisplay(true);
    refreshTexts();
    update_timeline(start);
}

// ---- Writing the timeline ----

void NSViewController_slider_timeline_WX::update_timeline(bool start)
{
    Time_Line__* timeline = this->timeline();
    // Without a length there is no range to write: the markers stay as they are.
    if (!timeline || max_time_ <= 0)
        return;
    const double selected = start ? min_selection_time_ : max_selection_time_;
    double v = selected;
    if (v >= max_time_)
        v = kOpenEnd;
    else if (v <= 0)
        v = kOpenStart;
    if (start) {
        timeline->set_c_loop_marker_a_secs(v);
        timeline->set_c_instance_marker_a_secs(timeline->c_loop_marker_a_secs());
        timeline->set_c_instance_marker_b_secs(std::max(timeline->c_instance_marker_b_secs(), v));
        timeline->set_c_loop_marker_b_secs(std::max(timeline->c_loop_marker_b_secs(), v));
    } else {
        timeline->set_c_loop_marker_b_secs(v);
        timeline->set_c_instance_marker_b_secs(timeline->c_loop_marker_b_secs());
        timeline->set_c_instance_marker_a_secs(std::min(timeline->c_instance_marker_a_secs(), v));
        timeline->set_c_loop_marker_a_secs(std::min(timeline->c_loop_marker_a_secs(), v));
    }
    TAB_STRIP___Draw(*timeline);
    Draw_Visible_Code_Rows_and_Categories(*timeline);
    const UInt32 modifiers = GetCurrentKeyModifiers();
    if (modifiers & cmdKey) {
        double viewStart = 0, play = 0, viewEnd = 0;
        timeline->Get_Movie_Times(viewStart, play, viewEnd);
        play = selected;
        timeline->Set_Movie_Times(viewStart, play, viewEnd, 0);
        return;
    }
    if (!(modifiers & optionKey))
        return;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = timeline->Get_instance_struct_Handle(row, n);
            if (!record || record->is_deleted())
                continue;
            const bool inside = min_selection_time_ <= record->end_time && max_selection_time_ > record->start_time;
            timeline->Set_Instance_Selection(row, n, inside ? 1 : 0);
        }
    }
}

// ---- Mouse ----

void NSViewController_slider_timeline_WX::init_trackers()
{
    auto* click = new click_tracker_WX();
    click->setCallbackTracker(this);
    click->setSelectAction(CFSTR("selectAction:"));
    click->setAction(CFSTR("clickAction:"));
    input_trackers_.adopt(click);
    auto* drag = new drag_tracker_WX();
    drag->setCallbackTracker(this);
    drag->setBeginTrackingAction(CFSTR("beginMouseDrag:"));
    input_trackers_.adopt(drag);
}

void NSViewController_slider_timeline_WX::mouseDown(const NSEvent* event)
{
    input_trackers_.mouseDown(event);
}

void NSViewController_slider_timeline_WX::mouseDragged(const NSEvent* event)
{
    input_trackers_.mouseDragged(event);
}

void NSViewController_slider_timeline_WX::mouseUp(const NSEvent* event)
{
    input_trackers_.mouseUp(event);
}

void NSViewController_slider_timeline_WX::disableTrackersExcluding(input_tracker_WX* kept)
{
    input_trackers_.disableTrackersExcluding(kept);
}

void NSViewController_slider_timeline_WX::enableTrackers()
{
    input_trackers_.enableTrackers();
}

void NSViewController_slider_timeline_WX::clickAction(click_tracker_WX* tracker)
{
    const double t = time_mouse_slider(tracker->location());
    if (grab_min_selection(t))
        setMin_selection_time(t);
    else
        setMax_selection_time(t);
}

double NSViewController_slider_timeline_WX::draggedTime(const drag_tracker_WX* tracker) const
{
    const NSPoint initial = tracker->initialPoint();
    return time_mouse_slider(NSMakePoint(initial.x + tracker->delta().x, initial.y));
}

void NSViewController_slider_timeline_WX::beginMouseDrag(drag_tracker_WX* tracker)
{
    tracker->setUserInfo(grab_min_selection(draggedTime(tracker)) ? kCFBooleanTrue : kCFBooleanFalse);
    tracker->setUpdateTrackingAction(CFSTR("dragSlides:"));
    tracker->setEndTrackingAction(CFSTR("dragSlidesEnd:"));
    disableTrackersExcluding(tracker);
}

void NSViewController_slider_timeline_WX::dragSlides(drag_tracker_WX* tracker)
{
    const double t = draggedTime(tracker);
    if (tracker->userInfo() == kCFBooleanTrue)
        setMin_selection_time(t);
    else
        setMax_selection_time(t);
}

void NSViewController_slider_timeline_WX::dragSlidesEnd(drag_tracker_WX* tracker)
{
    dragSlides(tracker);
    tracker->setUserInfo(nullptr);
    tracker->setUpdateTrackingAction(nullptr);
    tracker->setEndTrackingAction(nullptr);
    enableTrackers();
}

bool NSViewController_slider_timeline_WX::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    if (name == "selectAction:")
        return true;
    if (auto* click = dynamic_cast<click_tracker_WX*>(sender); click && name == "clickAction:") {
        clickAction(click);
        return true;
    }
    auto* drag = dynamic_cast<drag_tracker_WX*>(sender);
    if (!drag)
        return false;
    if (name == "beginMouseDrag:")
        beginMouseDrag(drag);
    else if (name == "dragSlides:")
        dragSlides(drag);
    else if (name == "dragSlidesEnd:")
        dragSlidesEnd(drag);
    else
        return false;
    return true;
}

// ---- The panel ----

void NSViewController_slider_timeline_WX::windowWillClose(NSWindow* window)
{
    window->setDelegate(nullptr);
    CFRetain(window);   // lives until the close under way has finished
    CFAutorelease(window);
    CFAutorelease(this);
}

SInt32 Show_Time_Range_Slider()
{
    NSWindow* timelineWindow = Front_NSWindow_Of_Type(TIMELINE_WINDOW);
    if (!timelineWindow || !timelineOfWindow(timelineWindow))
        return -1;
    auto* controller = new NSViewController_slider_timeline_WX(timelineWindow);   // released as its panel closes
    NSView* shown = controller->view();
    auto* panel = new NSPanel(NSMakeRect(0, 0, kViewWidth, kViewHeight),
                              NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow);
    panel->setReleasedWhenClosed(true);
    const CFRef<CFStringRef> title = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(CFSTR("Time range")));
    panel->setTitle(title.get());
    NSWindow_setContentView(panel, shown);
    panel->setDelegate(controller);
    const std::vector<platform::ScreenFrames> shownScreens = platform::screens().screens();
    const NSRect area = shownScreens.empty() ? NSMakeRect(0, 0, 1024, 768) : shownScreens.front().visibleFrame;
    panel->setFrameOrigin(NSMakePoint(area.origin.x + (area.size.width - kViewWidth) / 2, area.origin.y + area.size.height / 3));
    panel->makeKeyAndOrderFront();
    return 0;
}
