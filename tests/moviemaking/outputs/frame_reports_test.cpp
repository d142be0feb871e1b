// Movie frames in the output text window: the front movie's frame under its title, and the key
// frames of a timeline's selected instances in order of their middles.
#include "model/timeline/instance.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "tests/movie/movie_windows_fixture.h"
#include "moviemaking/outputs/frame_reports.h"
#include "moviemaking/outputs/output_text.h"
#include "moviemaking/outputs/text_window.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(KeyFrames, DivisorKeepsFramesUnder400PixelsWide)
{
    for (const auto& [width, divisor] : std::vector<std::pair<SInt32, SInt32>>{{32, 1}, {399, 1}, {400, 2}, {799, 2}, {800, 3}, {1920, 5}})
        EXPECT_EQ(Key_Frame_Divisor(width), divisor) << width;
}

TEST(KeyFrames, InstancesComeInOrderOfTheirMiddlesNotOfTheirRows)
{
    Time_Line__ timeline;
    timeline.set_suppress_change_notices(1);
    for (int row = 0; row < 3; ++row)
        timeline.Add_Row();
    const auto add = [&](SInt32 row, double start, double end, bool selected) {
        const SInt32 n = timeline.Add_Instance(row, start, end, 0, 0);
        timeline.Get_instance_struct_Handle(row, n)->selected = selected;
    };
    add(1, 20, 30, true);   // middle 25
    add(2, 1, 3, false);    // not selected
    add(2, 8, 12, true);    // middle 10
    add(3, 14, 16, true);   // middle 15
    add(3, 40, 50, true);   // middle 45, the row's second
    std::vector<std::pair<SInt32, double>> order;
    SInt32 row = 0;
    SInt32 instance = 0;
    for (double middle = 0; Next_Key_Frame_Instance(timeline, row, instance, middle);)
        order.emplace_back(row, middle);
    EXPECT_EQ(order, (std::vector<std::pair<SInt32, double>>{{2, 10}, {3, 15}, {1, 25}, {3, 45}}));
    EXPECT_EQ(row, 0);
}

class FrameReports : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        testsupport::scriptedPrompts().reset();
        closeOutputWindows();
    }
    void TearDown() override
    {
        closeOutputWindows();
        if (timelineWindow_)
            delete Class_TiLi(timelineWindow_);
        MovieWindowsTest::TearDown();
    }
    static void closeOutputWindows()
    {
        while (WindowRef left = output())
            delete MLTE_Base_class__::of(left);
    }
    static WindowRef output() { return Front_Window_Of_Type_with_Name(SIMPLE_TEXT_EDITOR_WINDOW, CFSTR("Output")); }
    static std::string onlyMessage()
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? "" : shown.front().alert.messageText;
    }
    Time_Line__& timeline()
    {
        NSWindow* host = nullptr;
        timelineWindow_ = Create_new_TIMELINE_Window(0, host);
        host->makeKeyAndOrderFront();
        Time_Line__& made = *Class_TiLi(timelineWindow_);
        made.Add_Row();
        made.Add_Row();
        return made;
    }

    WindowRef timelineWindow_ = nullptr;
};

TEST_F(FrameReports, CopyMovieFrameWritesTheTitleThePictureAndTheTime)
{
    EXPECT_EQ(TXN_Copy_movie_Frame_To_Output_v2(), 0);
    EXPECT_EQ(output(), nullptr) << "nothing without a front movie";

    const auto movie = openMovie();
    showInDisplayWindow(movie.get());
    SetMovieTimeValue(movie->quickTimeMovie(), 1200);   // 2 s
    ASSERT_EQ(TXN_Copy_movie_Frame_To_Output_v2(), 0);
    ASSERT_NE(output(), nullptr);
    const std::string text = Output_Text(output());
    EXPECT_TRUE(text.starts_with("Movie: ")) << text;
    EXPECT_NE(text.find("\r\uFFFC\r 00:00:02"), std::string::npos) << text;
    NSTextView* view = MLTE_Base_class__::of(output())->textView();
    ASSERT_EQ(view->pictures().size(), 1u);
    EXPECT_EQ(CGImageGetWidth(view->pictures()[0].image.get()), 32u);
}

TEST_F(FrameReports, KeyFramesSayWhatIsMissing)
{
    EXPECT_EQ(TXN_Do_Key_Frames_V2(), -1);
    EXPECT_EQ(onlyMessage(), "Please open a Timeline window first.");

    Time_Line__& made = timeline();
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(TXN_Do_Key_Frames_V2(), -1);
    EXPECT_EQ(onlyMessage(), "Please open a Timeline Window with a linked movie window, or link a movie to the Timeline window.");

    const auto movie = openMovie();
    made.set_source_movie_window(showInSourceMovieWindow(movie.get(), CFSTR("clip"))->windowRef_());
    made.Add_Instance(1, 1, 2, 0, 0);
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(TXN_Do_Key_Frames_V2(), -1);
    EXPECT_EQ(onlyMessage(), "There are no selected instances in the front Timeline window.");
    EXPECT_EQ(output(), nullptr);
}

TEST_F(FrameReports, KeyFramesAppendOnePicturePerSelectedInstance)
{
    Time_Line__& made = timeline();
    const auto movie = openMovie();
    made.set_source_movie_window(showInSourceMovieWindow(movie.get(), CFSTR("clip"))->windowRef_());
    for (const auto& [row, start] : std::vector<std::pair<SInt32, double>>{{1, 3}, {2, 0.5}, {2, 1.5}}) {
        const SInt32 n = made.Add_Instance(row, start, start + 0.5, 0, 0);
        made.Get_instance_struct_Handle(row, n)->selected = 1;
    }
    ASSERT_EQ(TXN_Do_Key_Frames_V2(), 0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    NSTextView* view = MLTE_Base_class__::of(output())->textView();
    ASSERT_EQ(view->pictures().size(), 3u);
    for (const NSTextView::Picture& picture : view->pictures())
        EXPECT_EQ(CGImageGetHeight(picture.image.get()), 32u);
    EXPECT_EQ(made.Get_instance_struct_Handle(2, 1)->search_highlight, 1) << "the processed instances stay marked";
}

}  // namespace
