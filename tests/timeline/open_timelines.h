// The timelines of the live timeline windows, front to back, hidden ones included.
#pragma once

#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

#include <vector>

inline std::vector<Time_Line__*> Open_Timelines()
{
    std::vector<Time_Line__*> found;
    for (NSWindow* window : NSWindow::windows())
        if (auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)))
            found.push_back(timeline);
    return found;
}
