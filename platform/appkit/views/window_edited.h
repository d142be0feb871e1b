// A window's edited state: whether the document it shows has unsaved changes. While it has, the
// title bar marks the window as the desktop marks edited documents; title() itself is unchanged.
// A window without a toolkit window (no application) is never edited.
#pragma once

class NSWindow;

bool NSWindow_isDocumentEdited(const NSWindow* window);
void NSWindow_setDocumentEdited(NSWindow* window, bool edited);
