// The timeline of a window: the one lookup that every caller uses. Main thread.
#pragma once

#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/windows/window.h"
#include "ui/windows/window_registry.h"

class Time_Line__;

// Which windows stand for a timeline, and whose:
//
//   window kind           TimelineReach::own       TimelineReach::partners
//   timeline window       its own timeline         its own timeline
//   source movie window   null                     the timeline of its timeline window
//   label edit window     null                     the timeline whose labels it edits
//   any other kind        null                     null
//
// Null as well for a null window, a window that is not (or no longer) registered and a timeline
// that is closing. own answers a window's timeline object, for callers that go through the
// windows; partners answers the timeline that a command given in the window acts on, which a
// partner window's kind tells from the window's object (WindowKind::partnerTimeline).
enum class TimelineReach { own, partners };

// The Cocoa form takes any pointer, also one to a window that has gone, and looks the Cocoa window
// up first, then its Carbon reference.
Time_Line__* timelineOfWindow(WindowRef window, TimelineReach reach = TimelineReach::own);
Time_Line__* timelineOfWindow(NSWindow* window, TimelineReach reach = TimelineReach::own);
// The Cocoa window's when one is given, else the reference's.
Time_Line__* timelineOfWindow(NSWindow* window, WindowRef windowRef, TimelineReach reach = TimelineReach::own);

// The first timeline window, in window-list order, whose timeline's unique id equals id exactly;
// null when none does and for ids of 9 characters or fewer.
WindowRef Get_Timeline_with_unique_ID(ConstStr255Param id);

// A new empty timeline window, made by the timeline windows (UiServices::newTimelineWindow); null
// before they are set or when the window cannot be made.
WindowRef newTimelineWindow();

// The timeline object of a timeline window, closing or not; a null window is logged and answers
// null, a window of another type is reported (Do_Death_Message) and answers null.
Time_Line__* Class_TiLi(WindowRef window);

// Releases path, then, when the window's timeline has a source-movie file reference with a file URL
// string, sets it to a copy of that string (as the reference was last resolved, not as the document
// names it); logs "source movie file reference is zero" when it has none. 0; -1 when the window has
// no timeline.
SInt32 FILE__Get_CFURLString_path_for_Source_Movie_from_Timeline(WindowRef window, CFRef<CFMutableStringRef>& path);

// The timeline of the front timeline window, or null when no timeline window is open.
Time_Line__* Front_Timeline();
// The front timeline window and the source movie window linked to it; false (both null) when
// there is no such pair.
bool Get_Front_Timeline_and_Source_movie_Pair(WindowRef& timelineWindow, WindowRef& movieWindow);

// window receives the first timeline window whose timeline was made with that creation number;
// null for the number 0, when none matches or when no window is in front.
void Get_CODE_Window_Ptr_from_window_creation_number(SInt32 number, WindowRef& window);

// Calls each with the timeline of every timeline window of the window list, front to back, hidden
// ones included; windows without a timeline are skipped.
template <typename Each>
void For_Each_Timeline(Each each)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window)) {
        if (windowType_F(window) != TIMELINE_WINDOW)
            continue;
        if (Time_Line__* timeline = Class_TiLi(window))
            each(*timeline);
    }
}
