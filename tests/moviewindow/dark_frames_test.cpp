// Finding dark frames: how dark pictures count, and the command over a still-picture movie with
// runs of black frames between bright ones.
#include "moviewindow/dark_frames.h"

#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/media/qtmovie.h"
#include "platform/media/still_movie.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "timeline/timeline_window_fixture.h"
#include "timeline/window/content_mouse.h"
#include "timeline/window/timeline_view.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::media::FrameColour;
using platform::media::StillFrame;

constexpr UInt16 kEscapeKeyCode = 53;

StillFrame picture(FrameColour colour, SInt32 border = 0)
{
    StillFrame frame(160, 120);
    frame.fill(FrameColour{0, 0, 0});
    const Rect inside{static_cast<SInt16>(border), static_cast<SInt16>(border), static_cast<SInt16>(120 - border),
                      static_cast<SInt16>(160 - border)};
    frame.fill(colour, &inside);
    return frame;
}

const FrameColour kWhite{255, 255, 255};
const FrameColour kBlackColour{0, 0, 0};
const FrameColour kDarkGrey{8, 8, 8};   // mean squared brightness about 0.001

TEST(DarkFrameDarkness, OnlyBlackPicturesCountAsDark)
{
    struct Case {
        const char* name;
        StillFrame frame;
        bool coarsePasses;
        bool dark;
    };
    Case cases[] = {{"black", picture(kBlackColour), true, true},
                    {"dark grey", picture(kDarkGrey), true, false},
                    {"white", picture(kWhite), false, false},
                    {"black border, bright centre", picture(kWhite, 5), false, false}};
    for (const Case& c : cases) {
        const double darkness = Dark_Frame_Darkness(c.frame);
        EXPECT_EQ(darkness < 0.002, c.coarsePasses) << c.name;
        EXPECT_EQ(darkness < 0.000001, c.dark) << c.name << " " << darkness;
    }
    EXPECT_GT(Dark_Frame_Darkness(StillFrame(0, 0)), 0.002);
}

class DarkFramesTest : public TimelineWindowTest {
protected:
    DarkFramesTest() : folder_(std::filesystem::temp_directory_path() / ("qm_dark_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        timeline.set_ns_window(NSWindow::fromWindowRef(timeline.window_ref()));
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        ShowWindow(timeline.window_ref());
        timeline.Add_Row();
        timeline.Add_Row();
    }
    ~DarkFramesTest() override
    {
        hold(kEscapeKeyCode, false);
        if (movie_) {
            StopMovie(movie_->quickTimeMovie());
            DisposeWindow(timeline.source_movie_window());
            CFRelease(movie_);
        }
        WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
        timeline.set_ns_window(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // A movie of 25 pictures a second: each run is (picture, frames).
    void attachMovie(const std::vector<std::pair<const StillFrame*, SInt32>>& runs)
    {
        const std::string path = (folder_ / "stills.mov").string();
        platform::media::StillMovieWriter writer(path, 160, 120, 25);
        for (const auto& [frame, count] : runs)
            ASSERT_TRUE(writer.add(*frame, 1, count));
        ASSERT_TRUE(writer.finish());
        Movie movie = nullptr;
        ASSERT_EQ(NewMovieFromPath(path, &movie), noErr);
        movie_ = new QTMovie(movie, path);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie_);
        timeline.Get_Source_Movie_Class()->timeline_window = timeline.window_ref();
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
    }

    static void hold(UInt16 keyCode, bool down)
    {
        OpaqueEventRef key;
        key.eventClass = kEventClassKeyboard;
        key.eventKind = down ? kEventRawKeyDown : kEventRawKeyUp;
        key.keyCode = keyCode;
        platform::recordInputEvent(key);
    }

    std::vector<std::pair<double, double>> instances(SInt32 row)
    {
        std::vector<std::pair<double, double>> found;
        for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
            double start = 0, end = 0;
            SInt32 selected = 0, visible = 0;
            if (timeline.Get_Instance_Info(0, row, i, start, end, selected, visible) == 0 && visible)
                found.emplace_back(start, end);
        }
        return found;
    }

    std::filesystem::path folder_;
    QTMovie* movie_ = nullptr;
};

TEST_F(DarkFramesTest, CodesEachRunOfBlackFramesAsOneInstanceUntilTheMovieEnds)
{
    const StillFrame white = picture(kWhite);
    const StillFrame black = picture(kBlackColour);
    const StillFrame grey = picture(kDarkGrey);
    const StillFrame framed = picture(kWhite, 5);
    // Black at 0.4 s (five frames) and at 2.2 s (one frame); a dark grey and a black-bordered frame
    // in between are not black.
    attachMovie({{&white, 10}, {&black, 5}, {&white, 20}, {&grey, 1}, {&framed, 1}, {&white, 18}, {&black, 1},
                 {&white, 10}});
    Select_CodeW_Row(timeline, 2, 0, 1);
    ASSERT_EQ(timeline.First_Selected_Row(), 2);

    EXPECT_EQ(Find_Next_Dark_Frames(), 0);
    const auto coded = instances(2);
    ASSERT_EQ(coded.size(), 2u);
    EXPECT_NEAR(coded[0].first, 0.4, 0.001);
    EXPECT_NEAR(coded[0].second, 0.56 + 0.8, 0.001);
    EXPECT_NEAR(coded[1].first, 2.2, 0.001);
    EXPECT_NEAR(coded[1].second, 3.0, 0.001);
    EXPECT_TRUE(instances(1).empty());
}

TEST_F(DarkFramesTest, EscapeHeldAtTheStartCodesNothingButStillMergesTheRow)
{
    const StillFrame black = picture(kBlackColour);
    attachMovie({{&black, 10}});
    Select_CodeW_Row(timeline, 1, 0, 1);
    timeline.Add_Instance(1, 1, 3, 0, 0);
    timeline.Add_Instance(1, 2, 4, 0, 0);
    // What the windows of earlier tests posted as they closed arrives first: the application's
    // going inactive releases every key held.
    platform::eventPump().processPendingEvents();
    hold(kEscapeKeyCode, true);
    EXPECT_EQ(Find_Next_Dark_Frames(), 0);
    const auto coded = instances(1);
    ASSERT_EQ(coded.size(), 1u);
    EXPECT_DOUBLE_EQ(coded[0].first, 1);
    EXPECT_DOUBLE_EQ(coded[0].second, 4);
}

TEST_F(DarkFramesTest, AsksForARowAndNeedsAMovie)
{
    EXPECT_EQ(Find_Next_Dark_Frames(), -1);   // no movie: nothing said
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    const StillFrame black = picture(kBlackColour);
    attachMovie({{&black, 3}});
    timeline.Deselect_all_rows();
    EXPECT_EQ(Find_Next_Dark_Frames(), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().front().alert.messageText, "Please select a row.");
    EXPECT_TRUE(instances(1).empty());
}

}  // namespace
