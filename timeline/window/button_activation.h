// The states of the timeline window's toolbar items that need instances (and a linked movie):
// each such item is enabled with its action and a tool tip saying what it does, or disabled without
// an action and with a tool tip saying what is missing. The tool tips are English; the items
// translate them when shown. Items of other identifiers are left alone. Main thread only.
#pragma once

#include "platform/cf/types.h"

class NSWindow;
class Time_Line__;

class KQTimelineButtonActivation {
public:
    // With the application's current event count (core/event_count.h); nothing for null.
    static void update_timeline_buttons_if_new_event(Time_Line__* timeline);
    // Once per event count: stores the count in the timeline and sets the items of its window
    // 10 ms later (looking the window up again then). Nothing when the count is the stored one.
    static void update_timeline_buttons_if_new_event_event_count(Time_Line__* timeline, SInt32 count);
    // Sets the items of the window's toolbar; nothing for a window without a timeline or toolbar.
    static void activateButtonsOnOpen(NSWindow* window);
    // Whether the window's timeline has a source movie window that holds a movie.
    static bool is_a_movie_linked_to_timeline(NSWindow* window);
    // Whether the window's timeline has an instance that is not deleted.
    static bool Does_TimeLine_Have_Any_visible_Instance(NSWindow* window);
};
