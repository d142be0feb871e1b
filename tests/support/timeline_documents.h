// Helpers for tests of timeline documents: a small timeline file on disk, the open timelines,
// closing them, and running a main-menu command by its number.
#pragma once

#include "app/menus/command_dispatcher.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/plist.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "timeline/documents/window_closing.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace testsupport {

// A timeline file of one row with one instance (1 s to 2 s), linked to no movie; its folders are
// made.
inline void writeOneInstanceTimeline(const std::filesystem::path& path)
{
    Time_Line__ made;
    made.AddNRows(1);
    made.Add_Instance(1, 1, 2, 0, 0);
    const auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&made));
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
}

// The timelines of the open timeline windows, in window order.
inline std::vector<Time_Line__*> openTimelines()
{
    std::vector<Time_Line__*> found;
    for (NSWindow* window : NSWindow::windows()) {
        if (auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)))
            found.push_back(timeline);
    }
    return found;
}

// Closes every timeline window through its close check, which deletes the timeline with its movie
// window and player; a test failure when one stays open.
inline void closeTimelines()
{
    while (WindowRef timeline = Front_Window_Of_Type(TIMELINE_WINDOW)) {
        if (TIMELINE__Close_Window_with_Save_Check(timeline) != 1) {
            ADD_FAILURE() << "a timeline stays open";
            return;
        }
    }
}

// Runs the main-menu command of that number; a test failure when there is none.
inline void runMenuCommand(SInt32 number)
{
    for (const MenuCommandRow& row : MENU_MAIN__Command_Table()) {
        if (row.number == number) {
            ASSERT_NE(row.handler, nullptr);
            row.handler();
            return;
        }
    }
    FAIL() << "no command " << number;
}

}  // namespace testsupport
