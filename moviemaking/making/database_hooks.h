// Calls from the fillers of preparation lists (spreadsheets, movie organisers) into the database
// export of timeline documents (timeline/documents/database_from_list.h, database_export.h), which
// lies above them. The timeline documents set the hooks once at start-up (registerTimelineHooks);
// until then no database is chosen and nothing is exported. Main thread only.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/cf/types.h"

class PREP_ITEM__Super_Class__;

struct DatabaseHooks {
    // The user's choice of the database timeline to export to: 0, nonzero when none was chosen.
    SInt32 (*chooseTarget)(FSRef* target) = [](FSRef*) -> SInt32 { return -1; };
    // The export of the filled list into the database whose timeline file is target: as
    // DATABASE__MASTER__SAVE_Timeline_and_Movie_Data_in_PREP_ITEMs_to_package__1003.
    SInt32 (*exportList)(PREP_ITEM__Super_Class__& list, const FSRef* target) =
        [](PREP_ITEM__Super_Class__&, const FSRef*) -> SInt32 { return 0; };
};

// The hooks of this process.
DatabaseHooks& databaseHooks();
