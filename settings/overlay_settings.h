// The overlay text and drawing values of the older preferences window: the pane "Overlay text" of
// the preference store, Drawing/Pen_size, and the globals below; every change is also written to
// "com.ostrell.preferences.overlay." keys of the application's preferences. The controls are the
// window's `ovec` 1 to 23 (and the Movies tab's `gmov` 3 and `GMOV` 13, read back by the same
// refresh). Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"

// 0 (the font empty) whenever the program starts.
extern long g_PREFERENCE_overlay_enabled;
extern CFStringRef g_PREFERENCE_overlay_font;
extern long g_PREFERENCE_DRAWING__opacity;
extern long g_PREFERENCE_DRAWING__shadows_opacity;
extern long g_PREFERENCE_DRAWING__shadows_individual;
extern long g_PREFERENCE_DRAWING__shadows_group;
extern long g_PREFERENCE_DRAWING__shadow_offset;
extern RGBColor g_PREFERENCE_overlay_instance_note_color;

// Reads the controls back with their range checks (an out-of-range number beeps and the stored
// value comes back); writes what changed and synchronises when anything did. 0; nothing for null.
SInt32 ResetAllOverlayGlobalsFromPreferencesWindow(NSWindow* window);
// Clamps the values and rewrites every overlay key; no synchronising. 0.
SInt32 SetOverlayCFPreferencesFromGlobals();
// The Overlay text defaults into the controls and the store. 0, or -1 at the first missing control.
SInt32 SetDefaultOverlaySettings(NSWindow* window);
// The drawing defaults on the open preferences window. 0, or -1 at the first missing control.
SInt32 preferences_Window__set_default_value__drawing();
// Nothing at start-up: the globals stay 0. 0.
SInt32 SetOverlayGlobalsFromCFPreferences();

// The live slider `ovec` number (17 to 20) moved.
void Preferences_Overlay_Slider_Moved(NSWindow* window, SInt32 number);
// The controls filled at opening (the overlay defaults first when "show_overlay" was never written).
void Preferences_Overlay_Fill_Controls(NSWindow* window);
// OK reads `ovec` 1, 2, 13, 14, 3, 4, 8, 9, 10, 11, 21 and 23.
void Preferences_Overlay_Read_On_OK(NSWindow* window);
