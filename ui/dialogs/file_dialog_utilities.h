// Small services of the older file dialogs: their custom buttons translated, a warning while a
// typed file name grows too long, and the extension-hidden flag of a file location. Main thread.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/types.h"
#include "platform/toolbox/files.h"

#include <string>

// The length of the name last seen by Check_File_name_is_less_than; one value for the program,
// cleared as an older dialog starts.
extern SInt32 g_Check_File_name_last_length;

// The item number (from 1) of the dialog's first custom control; -1 when it has none. A dialog's
// custom controls are its accessory view; a note is no control.
SInt32 First_Custom_Control_NavServ(const platform::AccessoryView& controls);
// Translates the non-empty titles of the custom controls, items 1 to 99 up to the first that is
// no control; a dialog without custom controls gets a console line only. 0.
SInt32 Translate_Custom_Dialog_Buttons(platform::AccessoryView* controls);
// While long file names are not allowed and the typed name grows to the limit or beyond it: shows
// "File name is too long.  Excess:" with the excess (length - limit + 1) for a second, then 1.
// Otherwise 0. A name that shrinks or keeps its length warns nothing.
SInt32 Check_File_name_is_less_than(const std::string& typedName, SInt32 limit);
// Sets the extension-hidden flag of the item that the location names. 0.
SInt32 Hide_File_Extension(const FSSpec* file, SInt32 hide);

// What the shared event handling of the older file dialogs does as a dialog starts: the custom
// buttons translated, the dialogs' event procedure (ui/dialogs/file_dialog_events.h) given to it
// with its once flag set and, for a save dialog, the typed name watched with the limit 30.
void FILE_DIALOG__Start_Older_Dialog(platform::OpenPanelRequest& request);
void FILE_DIALOG__Start_Older_Dialog(platform::SavePanelRequest& request);
// Runs the request as an older open or folder dialog of the kind (g_special_Nav_Serv_dialog, set
// while it runs and 0 afterwards).
platform::OpenPanelAnswer FILE_DIALOG__Run_Older_Open_Dialog(platform::OpenPanelRequest request, SInt32 kind = 0);
