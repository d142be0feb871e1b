// The documents side's ways of opening timeline files for the callers below it
// (model/timeline/file_openers.h). Main thread.
#pragma once

// Registers them; part of the timeline's registration.
void registerTimelineDocumentOpeners();
