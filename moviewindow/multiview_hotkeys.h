// The multiview zoom hotkeys: with the Movies preference "Multiview_hotkeys" on, the fourteen keys
// of "multiview_xml_buttons" switch the angle of the front multi-angle movie: twelve zoom into the
// angles 1 to 12 (or back out of the angle zoomed in), one steps to the previous angle and one to
// the next. The application offers every key-down to them first. Main thread.
#pragma once

#include "platform/cf/types.h"

// Set while the preferences record a hotkey: the next key passes once.
extern bool g_dont_Handle_Key_Down_for_stacked_Movie_Zoom_Keys;

// The angle a hotkey asks for: index 0 ... 11 the angle index + 1; 12 the previous and 13 the next
// of a movie of n angles with angle z zoomed in (0 none). 0 when there is nothing to step through.
SInt32 MULTIVIEW__Angle_for_Hotkey(SInt32 index, SInt32 n, SInt32 z);
// Offers the key-down being dispatched: 1 the front movie was zoomed; -1 the key is consumed without
// a zoom; 0 the key was no hotkey or no zoom followed (it goes on to the other key handling).
long Handle_Key_Down_for_stacked_Movie_Zoom_Keys();
