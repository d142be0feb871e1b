// The input trackers (thresholds, multiple clicks, disabled trackers) and the time-range slider:
// its handles, the tab-strip markers it writes and the change it announces.
#include "tests/timeline/shown_timeline_fixture.h"

#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/touch.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "ui/input_trackers.h"
#include "timeline/window/time_range_slider.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <tuple>
#include <string>
#include <vector>

namespace {

NSEvent* mouse(NSEventType type, CGFloat x, CGFloat y, NSInteger clicks = 1)
{
    return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
        type, NSMakePoint(x, y), 0, 0, 0, nullptr, 0, clicks, 1);
}

// A view that records the actions its trackers send.
class RecordingView : public NSView {
public:
    RecordingView() : NSView(NSMakeRect(0, 0, 200, 50)) {}
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        actions.push_back(CFStringToUTF8(action));
        return true;
    }
    std::vector<std::string> actions;
};

}  // namespace

TEST(InputTrackers, DragStartsOnlyBeyondItsThresholdAndNotWhileDisabled)
{
    const auto view = CFRef<RecordingView*>::adopt(new RecordingView);
    for (const auto& [moved, starts] : {std::pair{2.0, false}, std::pair{2.01, true}}) {
        const auto drag = CFRef<drag_tracker_WX*>::adopt(new drag_tracker_WX);
        drag->setCallbackTracker(view.get());
        drag->setBeginTrackingAction(CFSTR("begin:"));
        drag->setUpdateTrackingAction(CFSTR("update:"));
        drag->setEndTrackingAction(CFSTR("end:"));
        view->actions.clear();
        drag->mouseDown(mouse(NSEventTypeLeftMouseDown, 10, 10));
        drag->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 10 + moved, 10));
        EXPECT_EQ(drag->isTrackingDrag(), starts) << moved;
        drag->mouseUp(mouse(NSEventTypeLeftMouseUp, 10 + moved, 10));
        const std::vector<std::string> expected = starts ? std::vector<std::string>{"begin:", "end:"} : std::vector<std::string>{};
        EXPECT_EQ(view->actions, expected);
    }
    // Disabled: the point follows the mouse, nothing is sent.
    const auto drag = CFRef<drag_tracker_WX*>::adopt(new drag_tracker_WX);
    drag->setCallbackTracker(view.get());
    drag->setBeginTrackingAction(CFSTR("begin:"));
    drag->setIsEnabled(false);
    view->actions.clear();
    drag->mouseDown(mouse(NSEventTypeLeftMouseDown, 10, 10));
    drag->mouseDragged(mouse(NSEventTypeLeftMouseDragged, 40, 12));
    EXPECT_EQ(drag->currentPoint().x, 40);
    EXPECT_TRUE(view->actions.empty());
}

TEST(InputTrackers, MultipleClicks)
{
    const auto view = CFRef<RecordingView*>::adopt(new RecordingView);
    const auto click = CFRef<click_tracker_WX*>::adopt(new click_tracker_WX);
    click->setCallbackTracker(view.get());
    click->setSelectAction(CFSTR("select:"));
    click->setAction(CFSTR("click:"));
    // Without a double action each press selects and each release clicks.
    for (NSInteger clicks : {1, 2}) {
        click->mouseDown(mouse(NSEventTypeLeftMouseDown, 5, 5, clicks));
        click->mouseUp(mouse(NSEventTypeLeftMouseUp, 5, 5, clicks));
    }
    EXPECT_EQ(view->actions, (std::vector<std::string>{"select:", "click:", "select:", "click:"}));
    // With one, a double click sends it and a triple click nothing.
    click->setDoubleAction(CFSTR("double:"));
    view->actions.clear();
    for (NSInteger clicks : {2, 3}) {
        click->mouseDown(mouse(NSEventTypeLeftMouseDown, 5, 5, clicks));
        click->mouseUp(mouse(NSEventTypeLeftMouseUp, 5, 5, clicks));
    }
    EXPECT_EQ(view->actions, std::vector<std::string>{"double:"});
}

// The button delay and period set short for the life of the object.
class QuickButtonRepeat {
public:
    QuickButtonRepeat()
    {
        set(CFSTR("NSButtonDelay"), 0.15);
        set(CFSTR("NSButtonPeriod"), 0.02);
    }
    ~QuickButtonRepeat()
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("NSButtonDelay"));
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("NSButtonPeriod"));
    }

private:
    static void set(CFStringRef key, double seconds)
    {
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &seconds));
        NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
    }
};

TEST(InputTrackers, AHeldClickRepeatsOnlyAfterTheDelayUntilReleased)
{
    const QuickButtonRepeat quick;
    const auto view = CFRef<RecordingView*>::adopt(new RecordingView);
    const auto click = CFRef<click_tracker_WX*>::adopt(new click_tracker_WX);
    click->setCallbackTracker(view.get());
    click->setAction(CFSTR("click:"));
    click->setBeginContinuousAction(CFSTR("begin:"));
    click->setUpdateContinuousAction(CFSTR("update:"));
    click->setEndContinuousAction(CFSTR("end:"));

    // Released before the delay (no pass of the run loop in between): no continuous action at all.
    click->mouseDown(mouse(NSEventTypeLeftMouseDown, 5, 5));
    click->setContinuous(true);
    click->mouseUp(mouse(NSEventTypeLeftMouseUp, 5, 5));
    testsupport::runUntilStopped(0.25);
    EXPECT_EQ(view->actions, std::vector<std::string>{"click:"});

    // Held: begin once, updates at the period, the end before the release's action.
    view->actions.clear();
    const auto pressed = std::chrono::steady_clock::now();
    click->mouseDown(mouse(NSEventTypeLeftMouseDown, 5, 5));
    click->setContinuous(true);
    ASSERT_TRUE(testsupport::runUntil([&] { return !view->actions.empty(); }, 3));
    EXPECT_GE(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(150)) << "repeated before the delay";
    ASSERT_TRUE(testsupport::runUntil([&] { return view->actions.size() >= 4; }, 3));
    click->mouseUp(mouse(NSEventTypeLeftMouseUp, 5, 5));
    EXPECT_FALSE(click->continuous());
    const std::vector<std::string>& got = view->actions;
    EXPECT_EQ(got.front(), "begin:");
    EXPECT_EQ(std::count(got.begin(), got.end(), "begin:"), 1);
    EXPECT_EQ(got[got.size() - 2], "end:");
    EXPECT_EQ(got.back(), "click:");
    const size_t count = got.size();
    testsupport::runUntilStopped(0.1);
    EXPECT_EQ(view->actions.size(), count) << "repeated after the release";
}

namespace {

// A touch event of fingers (identity, x, y normalized) on a 100 × 80 point device.
CFRef<NSTouchEvent*> touches(std::initializer_list<std::tuple<NSInteger, double, double>> fingers,
                             NSTouchPhase phase = NSTouchPhaseMoved)
{
    std::vector<CFRef<NSTouch*>> list;
    for (const auto& [id, x, y] : fingers)
        list.push_back(CFRef<NSTouch*>::adopt(new NSTouch(id, phase, NSMakePoint(x, y), NSMakeSize(100, 80))));
    return CFRef<NSTouchEvent*>::adopt(new NSTouchEvent(NSMakePoint(20, 20), 0, std::move(list)));
}

}  // namespace

TEST(InputTrackers, TwoFingers)
{
    const auto view = CFRef<RecordingView*>::adopt(new RecordingView);
    const auto fingers = CFRef<dual_touch_tracker_WX*>::adopt(new dual_touch_tracker_WX);
    fingers->setCallbackTracker(view.get());
    fingers->setBeginTrackingAction(CFSTR("begin:"));
    fingers->setUpdateTrackingAction(CFSTR("update:"));
    fingers->setEndTrackingAction(CFSTR("end:"));

    fingers->touchesBeganWithEvent(touches({{1, 0.2, 0.5}, {2, 0.6, 0.5}}, NSTouchPhaseBegan).get());
    // One point of movement is the threshold; the fingers come in the other order.
    fingers->touchesMovedWithEvent(touches({{2, 0.6, 0.5}, {1, 0.205, 0.5}}).get());
    EXPECT_FALSE(fingers->isTracking());
    fingers->touchesMovedWithEvent(touches({{2, 0.6, 0.5}, {1, 0.25, 0.5}}).get());
    EXPECT_TRUE(fingers->isTracking());
    EXPECT_NEAR(fingers->deltaOrigin().x, 5, 1e-9);
    EXPECT_NEAR(fingers->deltaSize().width, -5, 1e-9);
    fingers->touchesMovedWithEvent(touches({{2, 0.7, 0.5}, {1, 0.25, 0.5}}).get());
    EXPECT_NEAR(fingers->deltaSize().width, 5, 1e-9) << "finger 2 moved apart";
    // A third finger ends the gesture with one end action.
    fingers->touchesBeganWithEvent(touches({{1, 0.25, 0.5}, {2, 0.7, 0.5}, {3, 0.9, 0.5}}, NSTouchPhaseBegan).get());
    fingers->touchesEndedWithEvent(touches({{1, 0.25, 0.5}}, NSTouchPhaseEnded).get());
    EXPECT_FALSE(fingers->isTracking());
    EXPECT_EQ(fingers->deltaOrigin().x, 0);
    EXPECT_EQ(view->actions, (std::vector<std::string>{"begin:", "update:", "end:"}));

    // Disabling cancels a gesture under way.
    view->actions.clear();
    fingers->touchesBeganWithEvent(touches({{4, 0.2, 0.2}, {5, 0.4, 0.4}}, NSTouchPhaseBegan).get());
    fingers->touchesMovedWithEvent(touches({{4, 0.3, 0.2}, {5, 0.4, 0.4}}).get());
    fingers->setIsEnabled(false);
    fingers->touchesMovedWithEvent(touches({{4, 0.35, 0.2}, {5, 0.4, 0.4}}).get());
    EXPECT_EQ(view->actions, (std::vector<std::string>{"begin:", "end:"}));
}

class TimeRangeSlider : public ShownTimelineTest {
protected:
    TimeRangeSlider()
    {
        timeline_->set_c_FAKE_Source_Movie_DURATION_secs(100);
        markers(-100000, 100000, -10000, 100000);
    }
    ~TimeRangeSlider() override
    {
        if (slider_)
            slider_->release();
    }
    NSViewController_slider_timeline_WX* slider()
    {
        slider_ = new NSViewController_slider_timeline_WX(host_);
        slider_->view();
        return slider_;
    }
    void markers(double r1, double r2, double b1, double b2)
    {
        timeline_->set_c_instance_marker_a_secs(r1);
        timeline_->set_c_instance_marker_b_secs(r2);
        timeline_->set_c_loop_marker_a_secs(b1);
        timeline_->set_c_loop_marker_b_secs(b2);
    }
    std::vector<double> markers() const
    {
        return {timeline_->c_instance_marker_a_secs(), timeline_->c_instance_marker_b_secs(),
                timeline_->c_loop_marker_a_secs(), timeline_->c_loop_marker_b_secs()};
    }
    // The x in the view of a time along the bar.
    CGFloat xOf(double seconds) const
    {
        const NSRect bar = slider_->slider_bar()->frame();
        return bar.origin.x + bar.size.width * seconds / 100;
    }

    NSViewController_slider_timeline_WX* slider_ = nullptr;
};

TEST_F(TimeRangeSlider, HandlesWriteTheTabStripMarkers)
{
    auto* s = slider();
    EXPECT_EQ(s->max_time(), 100);
    EXPECT_EQ(s->timeline_unique_id(), timeline_->window_unique_number());
    s->setMin_selection_time(20);
    s->setMax_selection_time(60);
    EXPECT_EQ(markers(), (std::vector<double>{20, 60, 20, 60}));
    // The start pulled past the end takes the end with it.
    s->setMin_selection_time(80);
    EXPECT_EQ(s->max_selection_time(), 80);
    EXPECT_EQ(markers(), (std::vector<double>{80, 80, 80, 80}));
    // The ends of the bar open the range.
    s->setMin_selection_time(0);
    s->setMax_selection_time(100);
    EXPECT_EQ(markers(), (std::vector<double>{-100000, 10'000'000, -100000, 10'000'000}));
    // The handles point at their times along the bar.
    s->setMin_selection_time(25);
    s->setMax_selection_time(75);
    const NSRect bar = s->slider_bar()->frame();
    EXPECT_DOUBLE_EQ(s->slider_drag_left()->frame().origin.x, 0.25 * (bar.size.width - 2) + bar.origin.x + 1 - 83);
    EXPECT_DOUBLE_EQ(s->slider_drag_right()->frame().origin.x, 0.75 * (bar.size.width - 2) + bar.origin.x + 1 - 7);
    EXPECT_EQ(s->slider_bar()->min_percent, 25);
    EXPECT_EQ(s->slider_bar()->max_percent, 75);
    const CFRef<CFStringRef> start = CFRef<CFStringRef>::adopt(s->min_selection_time_description());
    EXPECT_EQ(CFStringToUTF8(start.get()), "00:00:25.0");
}

TEST_F(TimeRangeSlider, ClicksAndDragsMoveTheNearerHandle)
{
    auto* s = slider();
    s->setMin_selection_time(20);
    s->setMax_selection_time(60);
    // Exactly halfway: the end handle.
    s->mouseDown(mouse(NSEventTypeLeftMouseDown, xOf(40), 20));
    s->mouseUp(mouse(NSEventTypeLeftMouseUp, xOf(40), 20));
    EXPECT_EQ(s->min_selection_time(), 20);
    EXPECT_NEAR(s->max_selection_time(), 40, 1e-9);
    // A drag that starts nearer the start moves the start as far as it goes.
    s->mouseDown(mouse(NSEventTypeLeftMouseDown, xOf(22), 20));
    s->mouseDragged(mouse(NSEventTypeLeftMouseDragged, xOf(25), 20));
    s->mouseDragged(mouse(NSEventTypeLeftMouseDragged, xOf(30), 20));
    s->mouseUp(mouse(NSEventTypeLeftMouseUp, xOf(30), 20));
    EXPECT_NEAR(s->min_selection_time(), 30, 1e-9);
    EXPECT_NEAR(s->max_selection_time(), 40, 1e-9);
    EXPECT_NEAR(timeline_->c_instance_marker_a_secs(), 30, 1e-9);
}

TEST_F(TimeRangeSlider, AnnouncesTheChangeOfItsTimeline)
{
    auto* s = slider();
    std::vector<std::pair<SInt32, NSWindow*>> seen;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto token = centre->addObserver(CFSTR("timeline_modified"), nullptr, [&](const NSNotification& notice) {
        SInt32 id = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("unique_id"))),
                         kCFNumberSInt32Type, &id);
        seen.emplace_back(id, static_cast<NSWindow*>(const_cast<void*>(CFDictionaryGetValue(notice.userInfo(), CFSTR("window")))));
    });
    s->setMin_selection_time(10);
    centre->removeObserver(token);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, timeline_->window_unique_number());
    EXPECT_EQ(seen[0].second, host_);
}

TEST_F(TimeRangeSlider, WithoutALengthTheMarkersStay)
{
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(0);
    markers(5, 50, 10, 40);
    auto* s = slider();
    EXPECT_EQ(s->max_time(), 0);
    s->setMin_selection_time(0);
    s->setMax_selection_time(0);
    EXPECT_EQ(markers(), (std::vector<double>{5, 50, 10, 40}));
    const CFRef<CFStringRef> start = CFRef<CFStringRef>::adopt(s->min_selection_time_description());
    const CFRef<CFStringRef> end = CFRef<CFStringRef>::adopt(s->max_selection_time_description());
    EXPECT_EQ(CFStringGetLength(start.get()), 0);
    EXPECT_EQ(CFStringGetLength(end.get()), 0);
    EXPECT_EQ(s->slider_bar()->min_percent, 0);
    EXPECT_EQ(s->slider_bar()->max_percent, 100);
}

TEST_F(TimeRangeSlider, TheMenuCommandOpensAPanelOnTheFrontTimeline)
{
    EXPECT_EQ(Show_Time_Range_Slider(), 0);
    NSWindow* panel = NSWindow::keyWindow();
    ASSERT_NE(panel, nullptr);
    auto* shown = dynamic_cast<NSView_slider_timeline_WX*>(NSWindow_contentView(panel));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->viewController(), nullptr);
    EXPECT_EQ(shown->viewController()->timeline(), timeline_);
    panel->close();
}
