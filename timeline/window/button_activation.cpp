#include "timeline/window/button_activation.h"

#include "core/event_count.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_toolbar.h"
#include "timeline/window/timeline_window_state.h"

#include <string>

namespace {

constexpr double kUpdateDelaySeconds = 0.010;

constexpr const char* kNeedsInstances = "the timeline needs to contain instances";
constexpr const char* kNeedsMovie = "a movie needs to be linked to the timeline";
constexpr const char* kNeedsBoth =
    "a movie needs to be linked to the timeline and the timeline needs to contain instances";

struct ItemRule {
    const char* identifier;
    bool needsMovie;
    const char* action;
    const char* toolTip;   // when enabled
};

constexpr ItemRule kRules[] = {
    {kTimelineItemDatabase, false, "button_DATABASE:", "export instances to a database"},
    {kTimelineItemSorter, false, "button_SORTER:", "export instances to a sorter"},
    {kTimelineItemReport, false, "exportCodeReport:", "create player report"},
    {kTimelineItemOrganizer, false, "button_ORGANIZER:", "export instances to movie organizer"},
    {kTimelineItemMakeMovie, true, "button_MAKE_MOVIE:", "create a movie from instances"},
    {kTimelineItemEditMovie, true, "buttonMakeEditMovie:", "create an edit movie from instances"},
};

CFRef<CFStringRef> cfString(const char* text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// What is missing for the item, or null when nothing is.
const char* missing(const ItemRule& rule, bool movie, bool instances)
{
    if (!rule.needsMovie)
        return instances ? nullptr : kNeedsInstances;
    if (!movie)
        return instances ? kNeedsMovie : kNeedsBoth;
    return instances ? nullptr : kNeedsInstances;
}

void configure(NSToolbarItem* item, const ItemRule& rule, bool movie, bool instances)
{
    const char* lack = missing(rule, movie, instances);
    item->setEnabled(!lack);
    item->setAction(lack ? nullptr : cfString(rule.action).get());
    item->setToolTip(cfString(lack ? lack : rule.toolTip).get());
}

}  // namespace

void KQTimelineButtonActivation::update_timeline_buttons_if_new_event(Time_Line__* timeline)
{
    if (timeline)
        update_timeline_buttons_if_new_event_event_count(timeline, EVENT__Current_Event_Count());
}

void KQTimelineButtonActivation::update_timeline_buttons_if_new_event_event_count(Time_Line__* timeline, SInt32 count)
{
    if (!timeline || timeline->window_state().c_buttons_updated_event == count)
        return;
    timeline->window_state().c_buttons_updated_event = count;
    const WindowRef window = timeline->window_ref();
    NSTimer::scheduledTimerWithTimeInterval(kUpdateDelaySeconds, false, [window](NSTimer*) {
        if (IsValidWindowPtr(window))
            activateButtonsOnOpen(NSWindow::fromWindowRef(window));
    });
}

void KQTimelineButtonActivation::activateButtonsOnOpen(NSWindow* window)
{
    NSToolbar* toolbar = timelineOfWindow(window) ? window->toolbar() : nullptr;
    if (!toolbar)
        return;
    const bool movie = is_a_movie_linked_to_timeline(window);
    const bool instances = Does_TimeLine_Have_Any_visible_Instance(window);
    for (const CFRef<NSToolbarItem*>& item : toolbar->items()) {
        const std::string identifier = CFStringToUTF8(item->NSToolbarItem::itemIdentifier());
        for (const ItemRule& rule : kRules) {
            if (identifier == rule.identifier)
                configure(item.get(), rule, movie, instances);
        }
    }
}

bool KQTimelineButtonActivation::is_a_movie_linked_to_timeline(NSWindow* window)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    return timeline && timeline->Get_Source_QuickTime_Movie() != nullptr;
}

bool KQTimelineButtonActivation::Does_TimeLine_Have_Any_visible_Instance(NSWindow* window)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    return timeline && timeline->Does_TimeLine_Have_Any_visible_Instance() != 0;
}
