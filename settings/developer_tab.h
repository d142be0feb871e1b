// The Developer tab of the older preferences window: values for trying things out, kept while the
// program runs and written to the application's preferences: 20 check boxes `DEVC`, 10 choices
// `DEVR`, 10 texts `DEVT`, 3 folders `DEVD` and 20 colours. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/toolbox/quickdraw.h"

extern long g_PREFERENCE_DEVELOPER__Checkbox[20];
extern long g_PREFERENCE_DEVELOPER__Radio[10];
extern RGBColor g_PREFERENCE_DEVELOPER__Color[20];
extern CFMutableArrayRef g_PREFERENCE_DEVELOPER__Text_Array;
extern CFMutableArrayRef g_PREFERENCE_DEVELOPER__Directory_Array;

void Preferences_Developer_Fill_Controls(NSWindow* window);
// A `DEVC` or `DEVR` control changed.
void Preferences_Developer_Changed(NSWindow* window, OSType signature, SInt32 number);
// OK: the texts and folders.
void Preferences_Developer_Read_On_OK(NSWindow* window);
SInt32 preferences_Window__set_default_value__developer();
