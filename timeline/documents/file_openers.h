// The documents side's ways of opening timeline files for the callers below it
// (model/timeline/file_openers.h, through ModelServices). Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

// Opens the file and gives the timeline window it opened in opened: 0, or the opening's error.
// Quietly: a hidden timeline window without its movie, kept out of auto-save and the remembered
// window positions, as searches over files open them. Completely: as File > Open does, with the
// movie.
SInt32 openTimelineDocumentQuietly(const FSRef& file, WindowRef& opened);
SInt32 openTimelineDocumentCompletely(const FSRef& file, WindowRef& opened);
