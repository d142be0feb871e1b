// Opening and saving timeline files for callers below the documents (the object wrappers, the
// searches), through the documents' openers and saver in ModelServices (model/services.h);
// before they are set nothing opens and nothing is saved. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

// Opens the file and gives the timeline window it opened in opened (null when none was made): 0,
// or the opening's error; -1 (opened null) while no opener is set. Quietly: a hidden timeline
// window without its movie, kept out of auto-save and the remembered window positions, as searches
// over files open them. Completely: as File > Open does, with the movie.
SInt32 openTimelineFileQuietly(const FSRef& file, WindowRef& opened);
SInt32 openTimelineFileCompletely(const FSRef& file, WindowRef& opened);

// Saves the timeline of the window to its file, in the XML property-list form, without the save
// panel. 0, or the save's error; -1 while no saver is set.
SInt32 saveTimelineWindowInPlistFormat(WindowRef window);
