// How an import asks the user to link a movie to one of its new timelines: the timeline documents
// set the asker at start-up; until then nothing is asked. The window is selected first. Main thread.
#pragma once

#include "platform/toolbox/window_ref.h"

#include <functional>

std::function<void(WindowRef timelineWindow)>& IMPORT__Ask_To_Link_Movie();
