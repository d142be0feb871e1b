// Appending selected instances, with the footage they cover, to a database: a movie package whose
// movie reference plays its numbered movie parts one after another and whose timeline holds the
// instances over them. The export cuts a hidden copy of the timeline down to its instances, writes
// the copy's movie as the next part, appends it to the package's movie reference, copies the
// instances into the database timeline at the old end of its movie, saves it and reopens the
// database in front. Also the database chooser with its export kinds. Main thread.
#pragma once

#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

class NSWindow;
class Time_Line__;

// The database open panel with the export kinds and the creation of a new database as its
// accessory: the URL chosen (the caller releases it); when the panel is cancelled, the database
// made last by the new-database commands since the panel opened, else null. The kind chosen is
// remembered. Choosing a new standalone (reference) database makes one, with the kind 2 unless it
// was 2 or 4 (with the kind 3), and returns it; when none was made the panel is shown again.
CFURLRef FILE__OPEN_PANEL__Database(CFStringRef title, CFStringRef message, CFStringRef prompt, bool browsePackages);

// Asks for the database and puts its first timeline file (or the chosen file, when it is a
// timeline) in *out; *out keeps what it held when the choice holds no timeline. 0; -1 cancelled.
SInt32 DATABASE__User_Get_Timeline_FSRef_to_export_to_v2_1105(FSRef* out);
SInt32 DATABASE__User_Get_Timeline_FSRef_to_export_to(FSRef* out);

// Why the remembered export kind does not suit the target (a reference database takes references
// only, any other database no references); null when it does.
CFStringRef DATABASE__Export_Kind_Refusal(const FSRef* target, SInt32 kind);

// Asks whether to append the selected instances of the source window's document to the target
// (named by name, else by the target window's title), worded by the export kind; mb is the size of
// the footage. 1 for Yes.
SInt32 DATABASE__show_users_messages_to_check_if_they_want_to_proceed_with_export(WindowRef source, WindowRef target,
                                                                                 CFStringRef name, double mb);

// Opens the database after an export, shows it with the play head just inside the first appended
// instance (zoomed to fit when the database was empty), saves it and tells the user, 0.3 s later,
// that it was updated. The result of opening the file. The option and the frame are not used; the
// movie window, when it still shows a movie, gives the database movie its proportions.
SInt32 KQDataBaseOpenFileFromDiskAfterDataBasing(const FSRef* target, long option, double oldDuration, const Rect& frame,
                                                 WindowRef sourceMovieWindow);

// The second stage with the database's timeline file and the hidden copy: 0 when it ran to its
// end (also when the user declined); -1 refused.
SInt32 Export_from_Timeline_To_DATABASE_with_Cancel_stage_2__v2_905(Time_Line__& timeline, const FSRef* target,
                                                                   WindowRef duplicate);

// The window's side of the Time_Line__ members of the same names (time_line.h), which reach it
// through the timeline window calls.
SInt32 DATABASE_Export_To(Time_Line__& timeline);
