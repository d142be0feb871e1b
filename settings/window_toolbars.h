// Toolbars of the older windows made from a fixed delegate: Create_Window_Toolbar and qmchToolbar
// attach a configurable toolbar that saves its layout, shown with small icons and no labels. The
// drawing delegate lists the drawing tool palette ("com.ostrell.toolbar.drawing.<name>": show,
// move, delete, colour, text, text size and twelve drawing tools) and makes its items with their
// untranslated labels, help texts, icons and command codes; a click on a tool item makes that tool
// the drawing tool kit's current one (move: no tool). Main thread only.
#pragma once

#include "platform/appkit/controls/carbon_toolbar.h"
#include "platform/toolbox/window_ref.h"

// The drawing delegate; Toolbar_Delegate is the same handler.
[[nodiscard]] OSStatus Drawing_Toolbar_Delegate(void* handlerCall, HIToolbarEvent* event, void* context);
[[nodiscard]] OSStatus Toolbar_Delegate(void* handlerCall, HIToolbarEvent* event, void* context);

// Creates the toolbar under the identifier with the drawing delegate and attaches it to the
// window, shown at once: 0, or the error of the step that failed (after a message).
[[nodiscard]] OSStatus Create_Window_Toolbar(WindowRef window, CFStringRef identifier);

// The item of a drawing identifier (out, the caller releases it): 0; eventNotHandledErr for an
// identifier outside the palette; a creation error. The second argument is not used.
[[nodiscard]] OSStatus Create_Toolbar_Item_Drawing(CFStringRef identifier, CFTypeRef unused, HIToolbarItemRef* item);

// The item of the identifier in the toolbar of the control's window (not retained for the
// caller): 0 found, 1 not found, 0 with the item untouched without a window, else the error.
[[nodiscard]] OSStatus GetToolbarItem(CFStringRef identifier, WindowRef control, HIToolbarItemRef* item);
// The first item of the list with the identifier: 0 (item set), or 1 (item null).
[[nodiscard]] OSStatus GetToolbarItemFromArray(CFStringRef identifier, CFArrayRef items, HIToolbarItemRef* item);

// A click of a drawing palette item: the tool items choose the drawing tool kit's tool.
void Drawing_Toolbar_Command(MenuCommand command);

class qmchToolbar {
public:
    // The same steps as Create_Window_Toolbar with the object's delegate, shown as the show flags
    // say; a failure is reported (message and developer log) and leaves the window without it.
    qmchToolbar(CFStringRef identifier, WindowRef window);

    HIToolbarRef toolbar = nullptr;
    HIToolbarEventHandler delegate = Drawing_Toolbar_Delegate;
    UInt8 showFlags[2] = {1, 0};   // show, animate
};
