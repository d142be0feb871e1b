// Plain functions through which the procedural parts of the program reach code windows (window
// type 163, and the full-screen code window, type 173) without knowing their classes: finding a
// window's document, controller and buttons, reading and pressing buttons by name, and switching
// modes. A missing argument, or a window that does not show a code window document, is a failed
// assertion and gives none, false or 0 without effect. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/url.h"
#include "platform/toolbox/windows/window.h"

class CodeWindowController_XB;
class CodeWindowDocument_XB;
class CWButton;

// The file URL of the document shown in the window; null for an untitled one. Not owned by the
// caller.
CFURLRef CW2__url_for_window_XB(WindowRef codeWindowRef);
// The document's buttons, in list order; null when the window shows none. Changes go to the
// document through its list operations, not through this array. Not owned by the caller.
CFArrayRef CW2__all_buttons_for_window_XB(WindowRef codeWindowRef);
CFArrayRef CW2__all_buttons_for_window_XB(NSWindow* codeWindow);

// The controller of the first window (front to back) showing a code window document whose title,
// without its extension, equals the given title without its extension; null when there is none.
CodeWindowController_XB* CW2__get_window_controller_with_window_title(CFStringRef windowTitle);
// The controller of the front code window, or null.
CodeWindowController_XB* CW2__get_window_controller_at_front();

// The first button, in the document's order, whose primary name (identifier) equals the string
// exactly; null when none does.
CWButton* CW2__get_button_with_name(CFStringRef buttonName, CodeWindowController_XB* windowController);
CWButton* CW2__get_button_with_identifier(CFStringRef identifier, CodeWindowController_XB* windowController);
// Whether the button's cell is lit (not merely flashing).
bool CW2__is_button_activated(CWButton* button, CodeWindowController_XB* windowController);
// Switches the button on or off as a press would in the window's current mode.
void CW2__set_button_activated(CWButton* button, bool activated, CodeWindowController_XB* windowController);

// Switches every open code window into the mode, leaving the front timeline alone.
void KQCodeWindow2PutAllCodeWindowsIntoMode(SInt32 mode);
// Code mode in every code window of both kinds.
void KQCodeModeStartForAllCw1AndCW2();
// Code windows of both kinds: raised to at least the level and brought to the front, or sent back
// to the normal level.
void KQFullScreenCodingSetCodeWindowsToAtLeastTheLevelOfTheFullScreenMovieWindow(NSInteger level);
void KQFullScreenCodingSendAllCodeWindowsBack();

// Gives every button of every open code window its window as the place where its script lives,
// so that the script manager runs it.
void CW2__attach_scripts_to_code_windows();
