// The file-choosing dialogs of the older windows: a folder, a file or a save location, answered
// with the user's action (1 cancel, 4 choose) and file references; and an open panel for one file
// that starts in, and remembers, the folder of the general file panels. Every dialog is modal and
// goes through the prompt service. Main thread.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"

inline constexpr UInt32 kNavUserActionNone = 0;
inline constexpr UInt32 kNavUserActionCancel = 1;
inline constexpr UInt32 kNavUserActionChoose = 4;
inline constexpr UInt32 kNavUserActionSaveAs = 3;

// *folder = the chosen folder (cleared first), *action the user's action. Packages are chosen as
// single items. 0.
SInt32 FILE__Navigation_Services_Choose_FOLDER_FSRef_utility__y704(CFStringRef title, FSRef* folder, UInt32* action);
// The same for a file, with the watch cursor while the dialog opens.
SInt32 FILE__Navigation_Services_Choose_FILE_FSRef_utility__808(CFStringRef title, FSRef* file, UInt32* action);
// A save location: *name (proposed, "  " when null; replaced by a new string of the name given)
// in *folder; the action is 3 when the user saved. The extension of a proposed name is kept. The
// flags are 0 first; *extensionHidden is 1 when the name was given without the extension the
// file got, *replacing 1 when the user agreed to replace an existing file. The dialog runs with the
// older dialogs' event procedure (its disk area; the proposed name's extension hidden as it
// starts); afterwards the dialog kind is 0 again and the custom area's extra height as on entry. 0.
SInt32 FILE__Navigation_Services_Save_as_FSRef_utility__808(CFStringRef title, CFStringRef* name, FSRef* folder, UInt32* action,
                                                            SInt32* extensionHidden, SInt32* replacing);
// One file (no folders), with the translated texts given (each may be null): its URL
// (autoreleased) or null when cancelled. The panel starts in the remembered folder and remembers
// the one it ended in.
CFURLRef FILE__OPEN_PANEL_single_file__1103(CFStringRef title, CFStringRef message, CFStringRef prompt, bool packagesAsFolders);
