// Stacked timeline shares: several capture packages followed as the angles of one timeline, lined
// up by their capture starts, and reopened from the list kept in the stacked package.

#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "documents/documents_from_disk.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/movie.h"
#include "support/environment.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/stacked_share.h"
#include "model/timeline/time_line.h"
#include "timeline/open_timelines.h"
#include "timeline/package_panel_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace files_test;

struct Recording {
    std::string name;
    std::string start;   // capture start as the share file writes it; empty: no start-time block
    int parts;
    std::vector<std::pair<double, double>> instances;   // in the row "Attack"
};

class StackedShare : public PackagePanelTest {
protected:
    static std::string partName(int part)
    {
        char name[64];
        std::snprintf(name, sizeof name, "captured%%20movie%%20part%%20%06d.mov", part);
        return name;
    }
    // A part of 2 s: one 160 x 120 video track playing a media file that is gone.
    static void writePart(const fs::path& path)
    {
        std::ofstream(path) << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600,)"
                            << R"( "box": [0, 0, 120, 160], "userData": [], "tracks": [{"mediaType": 1986618469,)"
                            << R"( "sourceWidth": 160, "sourceHeight": 120, "layer": 0, "userData": [], "edits": [{"duration": 1200,)"
                            << R"( "source": "gone.mp4", "absoluteSource": "/nonexistent/gone.mp4", "stream": 0,)"
                            << R"( "timeBase": [1, 600], "mediaStart": 0, "rate": 1}]}]})";
    }
    // A capture package with its parts (2 s each) and a complete share file listing them.
    fs::path record(const Recording& recording)
    {
        const fs::path package = folder_.path() / (recording.name + ".WQpkg");
        fs::create_directories(package / "MOVIE DATA folder");
        std::string text = "<HEADER>Timeline exchange file</HEADER>\r<version>5</version>\r";
        if (!recording.start.empty())
            text += "<SESSION_INFO>\r<start_time>" + recording.start + "</start_time>\r</SESSION_INFO>\r";
        text += "<PR_H>4.0</PR_H>\r<PR_V>3.0</PR_V>\r<MOVIES>\r";
        for (int part = 1; part <= recording.parts; ++part) {
            std::string plain = partName(part);
            for (std::size_t at; (at = plain.find("%20")) != std::string::npos;)
                plain.replace(at, 3, " ");
            writePart(package / "MOVIE DATA folder" / plain);
            text += "<cut>0</cut>\r<mov_part>" + partName(part) + "</mov_part>\r";
        }
        text += "</MOVIES>\r<TIMELINE>\r<ROW>\r<R>0</R><G>40000</G><B>0</B>\r<name>Attack</name>\r";
        for (const auto& [start, end] : recording.instances)
            text += "<inst>\r<st>" + std::to_string(start) + "</st><end>" + std::to_string(end) + "</end>\r</inst>\r";
        text += "</ROW>\r</TIMELINE>\r<<end_of_file>>\r";
        std::string bytes = "\xFF\xFE";
        for (char c : text)
            bytes += {c, '\0'};
        std::ofstream(package / kCaptureShareFileName, std::ios::binary) << bytes;
        return package;
    }
    // The share panel's answers: each package added in turn, then "Share".
    void choose(const std::vector<fs::path>& packages)
    {
        for (std::size_t n = 0; n < packages.size(); ++n) {
            prompts().queueOpenPanelAnswer({true, packages[n].string(), {}, {}});
            prompts().queueAnswer(n + 1 == packages.size() ? 1 : 0);
            prompts().queueAccessoryValues(platform::AccessoryView(1));
        }
    }
    // Runs whole poll cycles by hand (the timer is stopped), without the rests between them.
    static void cycles(Timeline_Share_Stacked__CLASS__MAIN__Y& controller, int count)
    {
        controller.finish_Up_MAIN();
        const auto steps = static_cast<int>(2 * controller.single_movie_array.size() + 1);
        for (int step = 0; step < count * steps; ++step) {
            controller.return_if_less_than = 0;
            controller.Timer__GET_data_from_next_movie_PACKAGE();
        }
    }
    static Time_Line__* onlyTimeline()
    {
        const std::vector<Time_Line__*> open = Open_Timelines();
        return open.size() == 1 ? open.front() : nullptr;
    }
    static double offsetAt(Time_Line__& timeline, SInt32 position)
    {
        const Movie movie = timeline.Get_Source_QuickTime_Movie();
        return TRACK__get_offset_seconds(movie, USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(movie, position));
    }
    static std::vector<double> starts(Time_Line__& timeline)
    {
        std::vector<double> times;
        const SInt32 row = timeline.Get_or_Add_row_with_Name_cf(CFSTR("Attack"));
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot)
            times.push_back(timeline.Get_instance_struct_Handle(row, slot)->start_time);
        std::sort(times.begin(), times.end());
        return times;
    }

};

TEST_F(StackedShare, AnglesLineUpByCaptureStartAndReopenFromTheStoredList)
{
    const fs::path early = record({"Early", "2026-03-01 12:00:00.00 +0000", 3, {{1, 2}}});
    const fs::path late = record({"Late", "2026-03-01 12:00:03.50 +0000", 1, {{1, 2}}});
    choose({early / kCaptureShareFileName, late});   // a file inside a package stands for it
    answerPanel("timeline share.WQpkg");
    ASSERT_EQ(TIMELINE_SHARE_STACKED__Initialise__1009(), 0);
    EXPECT_EQ(prompts().shownPanels().at(0).request.proposedName, "timeline share.WQpkg");
    Time_Line__* stacked = onlyTimeline();
    ASSERT_NE(stacked, nullptr);
    Timeline_Share_Stacked__CLASS__MAIN__Y* controller = TIMELINE_SHARE_STACKED__Controller_of(*stacked);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(fs::is_regular_file(folder_.path() / "timeline share.WQpkg" / kStackedShareListFileName));

    // One new part of a package per cycle.
    for (long cycle = 1; cycle <= 3; ++cycle) {
        cycles(*controller, 1);
        EXPECT_EQ(controller->get_ptr_to_PACKAGE_number(0)->c_last_QTmovie_DATA_PART_successfully_opened_from_capture_package_and_added_to_QTmovie_inside_part,
                  cycle);
        EXPECT_EQ(controller->get_ptr_to_PACKAGE_number(1)->c_last_QTmovie_DATA_PART_successfully_opened_from_capture_package_and_added_to_QTmovie_inside_part,
                  1);
    }
    cycles(*controller, 1);
    EXPECT_NEAR(offsetAt(*stacked, 1), 0, 1e-3);
    EXPECT_NEAR(offsetAt(*stacked, 2), 3.5, 1e-3);
    EXPECT_NEAR(stacked->movie_duration(), 6, 1e-3);
    EXPECT_EQ(starts(*stacked), (std::vector<double>{1, 4.5}));

    // Closed and opened again from its file, the share is rebuilt from the packages.
    const std::string timelineFile = CFStringToUTF8(
        CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(
                                      CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, stacked->timeline_file().url_path_cf, nullptr)).get(),
                                      kCFURLPOSIXPathStyle))
            .get());
    delete stacked;
    testsupport::runUntil([] { return false; }, 0.1);
    FSRef file{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(cf(timelineFile).get(), &file), 0);
    SInt32 alreadyOpen = 0;
    Open_File_From_Disk(&file, alreadyOpen);
    Time_Line__* reopened = onlyTimeline();
    ASSERT_NE(reopened, nullptr);
    Timeline_Share_Stacked__CLASS__MAIN__Y* again = TIMELINE_SHARE_STACKED__Controller_of(*reopened);
    ASSERT_NE(again, nullptr);
    cycles(*again, 4);
    EXPECT_NEAR(offsetAt(*reopened, 2), 3.5, 1e-3);
    EXPECT_NEAR(reopened->movie_duration(), 6, 1e-3);
    EXPECT_EQ(starts(*reopened), (std::vector<double>{1, 4.5}));
}

TEST_F(StackedShare, MissingOrPlainEntriesKeepTheOthersPlacesAndUnknownStartsStayAtZero)
{
    const fs::path first = record({"First", "", 1, {{2, 3}}});
    const fs::path plain = folder_.path() / "Plain folder";
    fs::create_directories(plain);
    const fs::path last = record({"Last", "2026-03-01 12:00:10.00 +0000", 1, {}});
    Timeline_Share_Stacked__CLASS__MAIN__Y controller;
    controller.setup_by_adding_files_timeline({first.string(), (folder_.path() / "Gone.WQpkg").string(), plain.string(), last.string()},
                                              nullptr);
    ASSERT_EQ(controller.single_movie_array.size(), 2u);
    EXPECT_EQ(controller.get_ptr_to_PACKAGE_number(0)->c_stack_position, 1);
    EXPECT_EQ(controller.get_ptr_to_PACKAGE_number(1)->c_stack_position, 4);
    EXPECT_EQ(controller.get_ptr_to_PACKAGE_number(2), nullptr);

    // Without a timeline nothing is added, but the starts are read: the one without a start-time
    // block is never shifted, and the only known start is its own reference.
    cycles(controller, 1);
    EXPECT_EQ(controller.get_ptr_to_PACKAGE_number(0)->c_PACKAGE_capture_start_secs_since_1970, -1);
    EXPECT_GT(controller.get_ptr_to_PACKAGE_number(1)->c_PACKAGE_capture_start_secs_since_1970, 0);
    EXPECT_EQ(controller.get_ptr_to_PACKAGE_number(0)->get_track_offset_for_this_PACKAGE_given_CAPTURE_start_time(), 0);
    EXPECT_EQ(controller.get_ptr_to_PACKAGE_number(1)->get_track_offset_for_this_PACKAGE_given_CAPTURE_start_time(), 0);
}

TEST_F(StackedShare, CancellingThePanelMakesNothing)
{
    prompts().queueOpenPanelAnswer({});
    EXPECT_EQ(TIMELINE_SHARE_STACKED__Initialise__1009(), 0);
    EXPECT_TRUE(Open_Timelines().empty());
    EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST(StackedShareList, StartUpVolumePathsNameTheirVolume)
{
    struct Case {
        std::string given, stored;
    };
    for (const Case& c : {Case{"file://localhost/Users/ana/Match.WQpkg/", "file://localhost/Volumes/Main%20Disk/Users/ana/Match.WQpkg/"},
                          Case{"file://localhost/Volumes/Other/Match.WQpkg/", "file://localhost/Volumes/Other/Match.WQpkg/"},
                          Case{"file:///home/ana/Match.WQpkg/", "file:///home/ana/Match.WQpkg/"}}) {
        std::string text = c.given;
        KQFileUpdateFilePathToContainLocalVolumneName(text, "Main Disk");
        EXPECT_EQ(text, c.stored) << c.given;
    }
}

}  // namespace
