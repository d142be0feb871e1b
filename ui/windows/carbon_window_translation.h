// Translating a Carbon-style window built from a layout description: every text, control title
// and popup item of its view tree and the window title pass through the interface translation,
// and rows of right-aligned controls (ids 999, 998, ... down to 901 of one signature under one
// parent) are widened leftwards so that their translated titles fit, the row keeping its right
// edge. Failures are single lines on standard error. Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/windows/controls.h"
#include "platform/toolbox/windows/window.h"

// A new string (the caller releases it) holding the translation of the text when it differs from
// the text (compared case-sensitively); null when it is the same or there is none. The control is
// not used.
CFStringRef translate_cfStringRef(HIViewRef control, CFStringRef text);

// Translates the view, everything below it and its following siblings: a view with a text has its
// text translated (never its title), one without its title; popup items are translated too. A text
// that cannot be set is reported and ends the walk at that level; the enclosing level goes on with
// its next sibling. The walk is the settings layer's, through uiServices().
void GUI__translate_HIViewRef(HIViewRef view);
// The walk from the window's root view, then the window title (set again when unchanged). A null
// window reports "Cannot translate NULL window"; a title that cannot be read or set reports
// "Cannot get window title err=%d".
void GUI__translate(WindowRef window);
// As GUI__translate, and answers 0 (also for a null window) or the status of reading or setting
// the title; a failure in the view tree is only reported. Nothing moves or resizes.
[[nodiscard]] OSStatus GUI__translate_and_resize(WindowRef window);

// Fits the control's width to its title keeping its right edge: a push button 24 more than the
// title at 14 points and at least 70, any other control 4 more than the title at 10 points. The
// change of width in whole pixels (positive when it grew).
SInt32 resize_Control_left(HIViewRef control);
// Fits every right-aligned row found in the view, below it and among its following siblings: each
// control of a row moves left by the growth of those to its right, then grows leftwards itself. A
// gap in the numbering ends the row.
void GUI__reorganise(HIViewRef view);
// GUI__translate, then GUI__reorganise from the window's root view.
void GUI__translate_and_reorganise(WindowRef window);
