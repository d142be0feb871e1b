// A plain toolbar on an older Carbon-style window: neither configurable nor saved, its items those
// that the handler lists as the default identifiers and makes by identifier. The window keeps the
// toolbar. Failures are single lines on standard error. Main thread only.
#pragma once

#include "platform/appkit/controls/carbon_toolbar.h"

// Creates the toolbar with the identifier, installs the handler on it (its data the user data,
// or the toolbar itself when that is null), attaches it to the window and shows it at once. A
// null window, handler or identifier is reported and the steps go on; a failed step is reported
// and ends the installation.
void GUI__InstallSimpleToolbar(WindowRef window, HIToolbarEventHandler handler, CFStringRef identifier, void* userData);
// The item's label and its help texts, as passed (callers pass translated texts). A null item or
// label is reported and the call is still tried.
void HIToolbarItemSetLabel_translate(HIToolbarItemRef item, CFStringRef label);
void HIToolbarItemSetHelpText_translate(HIToolbarItemRef item, CFStringRef shortText, CFStringRef longText);
