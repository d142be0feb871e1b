#include "timeline/window/timeline_accessibility.h"

#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/time_bar_zoom.h"
#include "timeline/window/timeline_window.h"

#include <limits>

namespace {

constexpr CGFloat kRowNameColumnWidth = 134;
constexpr CGFloat kFirstRowTop = 130;
constexpr CGFloat kRowHeight = 18;
constexpr CGFloat kRightMargin = 22;
constexpr CGFloat kInstanceShift = 8;
constexpr double kDelaySeconds = 1.5;
const char kGroupKey = 0;

Time_Line__* timelineOf(NSWindow* window)
{
    return window ? Class_TiLi(window->windowRef_()) : nullptr;
}

KQAccessibility_Timeline* groupOf(NSWindow* window)
{
    return static_cast<KQAccessibility_Timeline*>(const_cast<void*>(window->associatedObject(&kGroupKey)));
}

CGFloat contentWidthOf(NSWindow* window)
{
    NSView* content = NSWindow_contentView(window);
    return content ? content->frame().size.width : 0;
}

// Every instance of every row as a button in screen coordinates, in row and instance order.
void setupKQAccessibilityHierarchyTimeline(NSWindow* window)
{
    Time_Line__* timeline = timelineOf(window);
    KQAccessibility_Timeline* group = groupOf(window);
    if (!KQAccessibility::validForAutomateTesting() || !timeline || !group)
        return;
    const NSRect w = window->frame();
    const CGFloat width = contentWidthOf(window);
    const double duration = timeline->Get_Maximum_Possible_current_Time_value();
    std::vector<CFRef<NSAccessibilityElement*>> made;
    KQTimelineWrapper::wrap(timeline)->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
        const NSRect i = Accessibility_Instance_Frame(instance->startTime(), instance->duration(), duration,
                                                      Accessibility_Row_Frame(instance->rowNum(), width));
        auto button = CFRef<NSAccessibilityElement*>::adopt(
            new NSAccessibilityElement(NSAccessibilityRole::button, instance->rowWrapper()->name()));
        button->setIdentifier(CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
                                  nullptr, nullptr, CFSTR("%ld"), static_cast<long>(instance->instanceNum()))).get());
        button->setFrame(NSMakeRect(w.origin.x + i.origin.x + kInstanceShift,
                                    w.origin.y + w.size.height - kRowHeight - i.origin.y, i.size.width, i.size.height));
        made.push_back(std::move(button));
    });
    std::vector<NSAccessibilityElement*> buttons;
    for (const auto& button : made)
        buttons.push_back(button.get());
    group->setChildrenToGroup(buttons);
}

// Read by assistive tools: the group rebuilt, the time label at the play-head.
void readTimelineElements(NSWindow* window)
{
    KQAccessibility_Timeline* group = groupOf(window);
    Time_Line__* timeline = timelineOf(window);
    if (!group || !timeline)
        return;
    group->reloadAccessibilityHierarchy();
    double start = 0;
    double play = 0;
    double end = 0;
    timeline->Get_Movie_Times(start, play, end);
    group->timeLabel()->setValue(play);
}

}  // namespace

NSRect Accessibility_Row_Frame(SInt32 row, CGFloat contentWidth)
{
    return NSMakeRect(kRowNameColumnWidth, (row - 1) * kRowHeight + kFirstRowTop,
                      contentWidth - kRowNameColumnWidth - kRightMargin, kRowHeight);
}

NSRect Accessibility_Instance_Frame(double start, double duration, double movieDuration, NSRect row)
{
    if (movieDuration <= 0)
        return NSMakeRect(row.origin.x, row.origin.y, 0, row.size.height);
    return NSMakeRect(row.origin.x + start / movieDuration * row.size.width, row.origin.y,
                      duration / movieDuration * row.size.width, row.size.height);
}

KQAccessibility_Timeline::KQAccessibility_Timeline(NSWindow* window, CFStringRef groupName)
    : KQAccessibility(window, groupName),
      time_label_(CFRef<NSAccessibilityElement*>::adopt(
          new NSAccessibilityElement(NSAccessibilityRole::textField, CFSTR("Timeline Time Label"))))
{
    time_label_->setValue(0);
    resetGroupChildren();
    observer_ = NSNotificationCenter::defaultCenter()->addObserver(
        timelineModifiedNoticeName(), nullptr, [this](const NSNotification&) { reloadAccessibilityHierarchy(); });
}

KQAccessibility_Timeline::~KQAccessibility_Timeline()
{
    NSNotificationCenter::defaultCenter()->removeObserver(observer_);
}

void KQAccessibility_Timeline::setChildrenToGroup(const std::vector<NSAccessibilityElement*>& children)
{
    std::vector<NSAccessibilityElement*> all{time_label_.get()};
    all.insert(all.end(), children.begin(), children.end());
    KQAccessibility::setChildrenToGroup(all);
}

void KQAccessibility_Timeline::resetGroupChildren()
{
    setChildrenToGroup({});
}

void Timeline_Accessibility_Schedule(NSWindow* window)
{
    if (!window || !KQAccessibility::validForAutomateTesting())
        return;
    const NSInteger number = window->windowNumber();
    NSTimer::scheduledTimerWithTimeInterval(kDelaySeconds, false, [number](NSTimer*) {
        if (NSWindow* still = NSWindow::windowWithWindowNumber(number))
            initializeAccessibilityTimeline(still);
    });
}

void initializeAccessibilityTimeline(NSWindow* window)
{
    Time_Line__* timeline = timelineOf(window);
    if (!timeline || !KQAccessibility::validForAutomateTesting() || groupOf(window))
        return;
    const auto group = CFRef<KQAccessibility_Timeline*>::adopt(new KQAccessibility_Timeline(window, CFSTR("Timeline Group")));
    window->setAssociatedObject(&kGroupKey, group.get());
    group->setAccessibilityHierarchy([window] { setupKQAccessibilityHierarchyTimeline(window); });
    KQAccessibility::startInitializeAccessibility([timeline] {
        Zoom_Time_Bar(*timeline, 0, std::numeric_limits<SInt32>::max(), 1);
        timeline->set_row_name_column_width_setting(static_cast<SInt32>(kRowNameColumnWidth));
        Update_window(*timeline);
    });
    NSWindow_setAccessibilityElementsReader(window, readTimelineElements);
    group->reloadAccessibilityHierarchy();
}
