// The generic file chooser of importers and movie linking: a modal older open dialog (with the
// older dialogs' event procedure) that stops every movie first and offers every item. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"
#include "ui/dialogs/file_dialog_events.h"

#include <string>

// The chooser clears the name of the format picked in the dialogs' format menu
// (g_format_menuName_Nav_Serv, ui/dialogs/file_dialog_events.h) each time it runs.

// The options value of linking a movie: package folders can be entered and hidden files are shown
// (as they are while Option is held when the panel is set up).
inline constexpr long kChooseMovieToLinkOptions = 26;

// Runs the chooser titled title (length-prefixed) and gives the chosen item in both forms; both
// stay cleared when the user cancels. The FSSpec stays cleared too when the item's name does not
// fit one (over 63 bytes), so callers test the reference. Pending events are handled afterwards.
// The kind is carried only. 0.
SInt32 NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(FSSpec* fss, FSRef* ref, ConstStr255Param title, long kind,
                                                          long options);
// The same with a UTF-8 title, for translated titles that a length-prefixed string cannot hold.
SInt32 NAVIGATION_SERVICES__Get_FSSpec_and_FSRef_utility(FSSpec* fss, FSRef* ref, const std::string& title, long kind,
                                                          long options);
// The chooser above with a UTF-8 title; the POSIX path of the chosen item, empty when cancelled.
std::string NAVIGATION_SERVICES__Choose_File_Path(const std::string& title, long options);
