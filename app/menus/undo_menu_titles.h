// The Edit menu's Undo and Redo items carry the name of the action they would undo or redo, from
// the undo manager of the key window, or of the drawing over its movie when that has steps ("Undo
// Move Instance"; plain "Undo" when it has none), in the interface language. Each title shown is
// remembered as a translation of "Undo" or "Redo", so that the dispatcher still knows the item.
// Main thread only.
#pragma once

#include "platform/cf/types.h"

// Retitles the items whose actions are "kqUndo:" and "kqRedo:" anywhere in the main menu. 0.
SInt32 MENU_EDIT__Update_Undo_Redo_Titles();
// From the first call on, every undo manager's changes retitle the items. 0.
SInt32 MENU_EDIT__Follow_Undo_Managers();
