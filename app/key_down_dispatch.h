// Key-down dispatch: every raw key-down and key-repeat that reaches the Carbon-style pass of event
// sending. It picks the target window (the front window for keystrokes, the only window allowed
// while a modal dialog is simulated), applies the program-wide keys first (Command-Delete is left
// to the menus, Command keys in styled-text windows too, key codes 102 and 104 do nothing), then
// routes the key to the window kind of the target's type (ui/windows/window_kind.h) when its registered
// base type has a key-down operation. A movie key (moviewindow/keyboard_control.h) goes to the
// movie for keyboard control first, and that movie's window becomes the target. Windows whose
// objects are not built yet receive nothing. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "ui/command_targets.h"

class NSWindow;

// The routes of the dispatch: the base type of the window reached, or one of these.
enum : SInt32 {
    kKEY_DOWN_not_routed = 0,
    kKEY_DOWN_copied_to_movie_organiser = -100,   // F8
    kKEY_DOWN_tabbed_to_selected_instance = -101,  // Control-Tab moved the play-head
};

// Dispatches the key of the current event; the character argument matters only for the Tab test.
// Answers the route taken (for the callers that log it): the base type of the window whose
// handler got the key, or kKEY_DOWN_….
SInt32 DO_KEY_DOWN__with_bail(SInt8 character, SInt16 keyCode);
