// The stand-in handler of menu commands and toolbar items whose subsystem is not built yet: it
// tells the user, in the interface language, that the command is not available yet (through the
// prompt service).
// Main thread only.
#pragma once

#include "platform/cf/string.h"

// Shows the message naming the item and its menu (either may be null: shown empty).
void Command_Not_Available_Yet(CFStringRef menu, CFStringRef item);
