// The developer commands over timeline windows.
#include "tests/timeline/blank_movie.h"
#include "tests/timeline/shown_timeline_fixture.h"

#include "moviewindow/source/source_movie_window.h"
#include "core/numeric.h"
#include "model/timeline/instance.h"
#include "timeline/window/timeline_diagnostics.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>

class TimelineDiagnostics : public ShownTimelineTest {};

TEST_F(TimelineDiagnostics, RandomLabelsAddThreeTwoCharacterLabelsPerVisibleInstance)
{
    ASSERT_EQ(timeline_->Number_Code_Rows(), 3);
    for (SInt32 i = 0; i < 10; ++i)
        timeline_->Add_Instance(i % 3 + 1, 10.0 * i, 10.0 * i + 5, 0, 0);
    EXPECT_EQ(Create_random_labels(), 30);
    SInt32 labels = 0;
    const std::regex form("[a-z][0-3]");
    for (SInt32 row = 1; row <= 3; ++row)
        for (SInt32 i = 1; i <= timeline_->Get_Number_Of_Instances_In_row_Abs(row); ++i)
            for (const auto& label : timeline_->Get_instance_struct_Handle(row, i)->labels) {
                ++labels;
                EXPECT_TRUE(std::regex_match(std::string(timeline::labelByteText(*label)), form))
                    << timeline::labelByteText(*label);
            }
    EXPECT_EQ(labels, 30);
}

TEST_F(TimelineDiagnostics, RandomLabelOfFiveLettersGoesOnEverySelectedVisibleInstanceOnly)
{
    for (SInt32 i = 0; i < 4; ++i)
        timeline_->Add_Instance(1, 10.0 * i, 10.0 * i + 5, 0, 0);
    timeline_->Get_instance_struct_Handle(1, 2)->selected = 1;
    timeline_->Get_instance_struct_Handle(1, 3)->selected = 1;
    timeline_->Get_instance_struct_Handle(1, 4)->selected = 1;
    timeline_->Remove_Instance(1, 4);
    EXPECT_EQ(Add_Random_label_to_Selected_Instances(), 2);
    const std::regex form("[a-zA-Z]{5}");
    for (const auto& [instance, expected] : {std::pair{1, 0u}, {2, 1u}, {3, 1u}, {4, 0u}}) {
        const auto& labels = timeline_->Get_instance_struct_Handle(1, instance)->labels;
        ASSERT_EQ(labels.size(), expected) << instance;
        for (const auto& label : labels)
            EXPECT_TRUE(std::regex_match(std::string(timeline::labelByteText(*label)), form));
    }
}

// Without a movie the instances fall in 0 to 100 s and last at most a ten-millionth of that; the
// rows come out sorted and the time axis ends at the latest instance.
TEST_F(TimelineDiagnostics, RandomInstancesFillEveryRowOfTheViewAndSortThem)
{
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(0);
    // A fixed sequence in which no two instances of a row overlap (sorting would merge those).
    Random_01();
    srandom(7);
    const SInt32 added = DoMenu_Random_Instances();
    EXPECT_GT(added, 0);
    EXPECT_LE(added, 3 * 300);
    EXPECT_EQ(timeline_->Get_Number_Of_Visible_Instances_in_all_rows(), added);
    double latest = 0;
    for (SInt32 row = 1; row <= 3; ++row) {
        EXPECT_GT(timeline_->Get_Number_of_VISIBLE_Instances_In_row(row), 0);
        EXPECT_TRUE(timeline_->Is_Row_Sorted_Out(row));
        for (SInt32 i = 1; i <= timeline_->Get_Number_Of_Instances_In_row_Abs(row); ++i) {
            const instance_STRUCT* record = timeline_->Get_instance_struct_Handle(row, i);
            EXPECT_GE(record->start_time, 0);
            EXPECT_LE(record->end_time, 100 + 1e-5);
            EXPECT_LE(record->end_time - record->start_time, 1e-5 + 1e-12);
            latest = std::max(latest, record->end_time);
        }
    }
    EXPECT_EQ(timeline_->view_end(), latest);
}

TEST_F(TimelineDiagnostics, StackReportsNeedAMovieWindowAndChangeNoMovie)
{
    EXPECT_EQ(Show_stack_arrangement(CFSTR("menu")), -1);
    EXPECT_EQ(KQ_Fill_in_blank_tracks_for_stacks(), -1);
    EXPECT_EQ(KQ_Show_views_for_Front_Window(), -1);

    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("qm_stack_" + std::to_string(getpid()) + ".mov");
    QTMovie* movie = Make_Blank_Movie(path, 600 * 30);
    NSWindow* host = nullptr;
    WindowRef movieWindow = nullptr;
    Create_new_Source_Movie_Class_Window(movieWindow, host);
    timeline_->set_source_movie_window(movieWindow);
    timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie);
    host->orderFront();
    Movie inside = movie->quickTimeMovie();
    const TimeValue duration = GetMovieDuration(inside);

    testing::internal::CaptureStderr();
    EXPECT_EQ(Show_stack_arrangement(CFSTR("menu")), 1);
    EXPECT_EQ(KQ_Fill_in_blank_tracks_for_stacks(), 0);
    EXPECT_GE(KQ_Show_views_for_Front_Window(), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("SP_P=- ZOOM=- ZOOC=- SP_H=- SP_V=- layer=0"), std::string::npos) << printed;
    EXPECT_NE(printed.find("size=160x120"), std::string::npos) << printed;
    EXPECT_EQ(GetMovieTrackCount(inside), 1);
    EXPECT_EQ(GetMovieDuration(inside), duration);

    DisposeWindow(timeline_->source_movie_window());
    CFRelease(movie);
    std::filesystem::remove(path);
}
