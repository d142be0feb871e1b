// The older put-file dialog: the user names a file to be written. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

#include <string>

// Runs the save panel with the proposed file name, title and message (length-prefixed). On a
// confirmation: *chosen 1, *file the chosen file (left cleared when its name does not fit a file
// location) and *path (may be null) its POSIX path; 0. Cancelled or failed: -1, the outs cleared.
SInt32 NAVIGATION_SERVICES__Generic_Save_As_File__DEP(ConstStr255Param name, ConstStr255Param title,
                                                      ConstStr255Param message, FSSpec* file, SInt32* chosen,
                                                      std::string* path = nullptr);
