#pragma once

// Sets the hooks that the timeline documents implement for the windows below them.
void registerTimelineDocumentHooks();
