// The keys of code windows that work from anywhere in the application: a button's hotkey codes
// while the movie, the timeline or the code window itself is key, and Edit > Undo in a code window
// undoes its last coding step while coding, the document's last edit while editing. Main thread
// only.
#pragma once

#include "platform/cf/types.h"

class CodeWindowController_XB;
class NSEvent;
class NSWindow;

// The key under which a full-screen code window (type 173) keeps the controller of the code window
// it shows, as an associated object.
extern const void* const KQFullScreenCodeWindowControllerAssociatedObjectKey;

// The controller of a window of type 163, or the one kept by a full-screen code window; none for
// any other window.
CodeWindowController_XB* KQCodeWindow2ControllerForWindow(NSWindow* window);

// Gives the key event to the hotkeys of the window's button area: true when a button used it.
// No event: false at once; a window that is not a code window is reported and gives false.
bool CW2__handle_hotkey_event(const NSEvent* event, NSWindow* window);

// The key-down of the current event for the code windows: the frontmost visible code window gets
// it, unless a modal panel or the row-name panel is key, a movie display window lies in front of
// every code window, or, with another window key, a text window has the keyboard (two of Command,
// Option and Control excepted) or no timeline window is open. 1 when a code window used the key,
// else 0.
SInt32 Handle_Key_Down_for_CODE_INPUT_Window();
// "Live notes": the first code window in the window order shows a notes window; a code window's
// is the transcription window of its code pressed last, a legacy window's a new free-text entry
// window linked to its button pressed last. Beeps when a code window opens none (no code is lit
// or not coding). 1 when a window opened, else 0.
SInt32 Create_Code_Note_Entry_Window();

// Registers the window kind of the code windows (ui/windows/window_kind.h): Edit > Undo with a code window
// key goes to its button area; and hands the players the front code window's coding mode.
void registerCodeWindowKeys();
