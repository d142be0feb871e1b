// Opening and saving timeline files for callers below the documents (the object wrappers, the
// searches): the documents side registers how it opens and saves them; before that nothing opens
// and nothing is saved. Main thread.
#pragma once

#include "platform/toolbox/files.h"
#include "platform/toolbox/windows/window.h"

// Opens the file and gives the timeline window it opened in opened (null when none was made): 0,
// or the opening's error.
using TimelineFileOpener = SInt32 (*)(const FSRef& file, WindowRef& opened);

// quietly: a hidden timeline window without its movie, kept out of auto-save and the remembered
// window positions, as searches over files open them. completely: as File > Open does, with the
// movie.
void registerTimelineFileOpeners(TimelineFileOpener quietly, TimelineFileOpener completely);

// -1 (opened null) while no opener is registered.
SInt32 openTimelineFileQuietly(const FSRef& file, WindowRef& opened);
SInt32 openTimelineFileCompletely(const FSRef& file, WindowRef& opened);

// Saves the timeline of the window to its file, in the XML property-list form, without the save
// panel. 0, or the save's error.
using TimelineWindowSaver = SInt32 (*)(WindowRef window);
void registerTimelineWindowSaver(TimelineWindowSaver saver);
// -1 while no saver is registered.
SInt32 saveTimelineWindowInPlistFormat(WindowRef window);
