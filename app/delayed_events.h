// Delayed events: work done a short time after the event that asked for it, kept in a fixed table
// of 100 slots (1 to 100; slot 0 is never used) and served on the main thread after every event
// and from the null-event timer. Serving looks only at the oldest filled entry: an entry not yet
// due blocks the ones added after it. The same serving carries out one pending window-closing
// request. A window is held by its window number and looked up before use. Times are seconds of
// the clock service (Secs_). Main thread only; serving does nothing elsewhere.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/types.h"
#include "ui/windows/closing_requests.h"

enum : UInt32 {
    kDELAYED_EVENT_blank = 0,
    kDELAYED_EVENT_test = 9,
    kDELAYED_EVENT_remove_lock_icons = 10,   // the window is the legacy code window
    kDELAYED_EVENT_hilite_dim_menus = 11,
    kDELAYED_EVENT_show_message = 12,        // the text is shown as a message
};

enum : SInt32 {
    kDELAYED_EVENT_slots = 100,
};

struct DELAYED_EVENT__class_v2 {
    UInt32 type = kDELAYED_EVENT_blank;
    NSInteger window = 0;   // window number of the window acted on; 0 for none
    double added = 0;
    double due = 0;
    UInt32 reserved[3] = {0, 0, 0};
    Str255 text = {0};
};

// Set when some slot may be filled.
extern SInt32 g_DEVLAYED_EVENT__check_for_an_event;

// Creates the table (once; again clears it) and schedules the first menu refresh.
void DELAYED_EVENT__Initialise();
// The slot entry, for senders that fill a slot themselves; null for 0, above 100 or no table.
DELAYED_EVENT__class_v2* DELAYED_EVENT__Slot(SInt32 slot);
// Lowest blank slot; 0 when all are in use or there is no table.
SInt32 DELAYED_EVENT__Get_First_Blank_Event_Slot();
// Lowest slot holding this type, else the lowest blank slot, else 0.
SInt32 DELAYED_EVENT__Get_First_BLANK_or_MATCHING_Event_Slot(UInt32 type);
// Oldest filled slot (smallest added time, of equal times the lowest slot), 0 when none; count =
// the filled slots.
SInt32 DELAYED_EVENT__Get_First_Event_to_Process(SInt32* count);
// Schedules the menu refresh 0.02 s from now; at most one waits at a time.
void DELAYED_EVENT__SEND__Hilite_Dim_Menus();
// Fills the lowest blank slot with the type, due `delay` seconds from now; the slot or 0 when full.
SInt32 DELAYED_EVENT__Send(UInt32 type, double delay, NSInteger window = 0, ConstStr255Param text = nullptr);
// Serves the table once.
void Process_DELAYED_event();
