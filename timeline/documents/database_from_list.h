// Appending the clips of a preparation list (from a movie organiser, a spreadsheet or the find
// window) to a database: the clips are cut into one movie in memory, the user confirms, the movie
// becomes the package's next movie part, is appended to its movie reference, and every clip
// becomes an instance of the database timeline over its footage. The database timeline stays open
// in front. Main thread.
#pragma once

#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

class PREP_ITEM__Super_Class__;

// The whole export into the database whose timeline file is target. 0 when done or when there was
// nothing to do; -1 declined; -43 the target or its folder is missing; otherwise the error of the
// movie data folder, of the append ("Error exporting database.") or of opening the database.
SInt32 DATABASE__MASTER__SAVE_Timeline_and_Movie_Data_in_PREP_ITEMs_to_package__1003(PREP_ITEM__Super_Class__& list,
                                                                                    const FSRef* target);

// The question before the export, asked over the list's window (none: 0 without asking). 0 Yes;
// -1 any other answer; -43 the target or its folder is missing.
SInt32 KQDataBaseDisplayUserMessageToProceed(const PREP_ITEM__Super_Class__& list, const FSRef* target, QTMovie* movie);

// The database window after the export: the play head at currentTime (when 0 or more), the view
// over the whole movie, the timeline saved and "The database has been updated." (or the reference
// form) shown. 0; -1 when the timeline file is missing ("Database does not exist.") or the
// timeline has no movie.
SInt32 PREP_ITEM__DB_Tidy_Up_Timeline_after_database_export(WindowRef window, const FSRef* timelineFile,
                                                            double currentTime, double ratio);
