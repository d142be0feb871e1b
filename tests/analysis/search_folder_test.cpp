// Searching the timeline files of a folder tree with the search window's rows: which files are
// searched, which are opened, and the counts.
#include "analysis/search_folder.h"
#include "analysis/search_window.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace searchfolder {

namespace fs = std::filesystem;

std::vector<Time_Line__*> openTimelines()
{
    std::vector<Time_Line__*> timelines;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == TIMELINE_WINDOW)
            if (Time_Line__* timeline = Class_TiLi(window))
                timelines.push_back(timeline);
    return timelines;
}

class SearchFolder : public testing::Test {
protected:
    SearchFolder()
    {
        testsupport::scriptedPrompts().reset();
        root_ = fs::temp_directory_path() / ("search_folder_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        const fs::path fixture = fs::path(QUILL_FIXTURES_DIR) / "legacy_timelines" / "version_10_full.txt";
        for (const char* place : {"a/game.TLcodes", "b/c/other.tlcodes", "BACKUP folder/old.TLcodes"}) {
            fs::create_directories((root_ / place).parent_path());
            fs::copy_file(fixture, root_ / place);
        }
        std::ofstream(root_ / "notes.txt") << "Defence";
        fs::create_directory_symlink(root_ / "a", root_ / "link");
        Create_new_SEARCH_Class_Window();
    }
    ~SearchFolder() override
    {
        for (Time_Line__* timeline : openTimelines()) {
            timeline->set_changed_since_save(0);
            delete timeline;
        }
        Dispose_SEARCH_Window();
        fs::remove_all(root_);
        testsupport::scriptedPrompts().reset();
    }
    void search(const char* text)
    {
        Search_Window__* window = Search_Window__::open();
        ASSERT_NE(window, nullptr);
        window->Clear();
        window->rows[0]->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
        testsupport::scriptedPrompts().queueOpenPanelAnswer({true, root_.string()});
        Search_and_Open_all_Timelines_in_Folder();
    }

    fs::path root_;
};

TEST_F(SearchFolder, OpensTheTimelinesWithMatchesAndSelectsThem)
{
    search("no such label");
    EXPECT_TRUE(openTimelines().empty());
    EXPECT_EQ(g_folder_search_counts.timelines, 2) << "not in a backup folder, nor through a link";
    EXPECT_EQ(g_folder_search_counts.timelines_with_matches, 0);
    EXPECT_EQ(g_folder_search_counts.files, 3);

    search("Defence");
    EXPECT_EQ(g_folder_search_counts.timelines_with_matches, 2);
    const std::vector<Time_Line__*> opened = openTimelines();
    ASSERT_EQ(opened.size(), 2u);
    for (Time_Line__* timeline : opened)
        EXPECT_EQ(timeline->Get_Number_Of_Selected_Instances(), timeline->Get_Number_of_VISIBLE_Instances_In_row(2));

    search("Defence");
    EXPECT_EQ(openTimelines().size(), 2u) << "timelines open already are not opened again";

    search("no such label");
    for (Time_Line__* timeline : openTimelines())
        EXPECT_EQ(timeline->Get_Number_Of_Selected_Instances(), 0) << "a search clears the selections of the open timelines first";
}

TEST_F(SearchFolder, RowsThatFailTheirCheckAskForNoFolder)
{
    Search_Window__* window = Search_Window__::open();
    ASSERT_NE(window, nullptr);
    window->Clear();
    window->rows[1]->setStringValue(CFSTR("goal"));
    Search_and_Open_all_Timelines_in_Folder();
    EXPECT_TRUE(testsupport::scriptedPrompts().shownOpenPanels().empty());
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().front().alert.messageText,
              "There is no text in the first row of the Find window.");
}

}  // namespace searchfolder
