// "Movie characteristics": the report on the front movie in the output text window.
#include "tests/movie/movie_windows_fixture.h"
#include "movie/user_data_text.h"
#include "platform/appkit/input_injection.h"
#include "platform/toolbox/events.h"
#include "moviemaking/outputs/text_window.h"
#include "moviewindow/movie_characteristics.h"
#include "ui/windows/window_titles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MovieCharacteristicsTest : public MovieWindowsTest {
protected:
    void SetUp() override { testsupport::scriptedPrompts().reset(); }
    void TearDown() override
    {
        for (NSWindow* window : NSWindow::windows())
            if (windowType_FB(window) == SIMPLE_TEXT_EDITOR_WINDOW)   // registered by reference alone
                windows_.push_back(window);
        MovieWindowsTest::TearDown();
    }

    static MLTE_Base_class__* output()
    {
        return MLTE_Base_class__::of(Window_With_Title(CFSTR("Output")));
    }
};

TEST_F(MovieCharacteristicsTest, NeedsAMovieWindow)
{
    EXPECT_EQ(DoMenu_Output_Movie_Analysis(), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Open a movie window first.");
    EXPECT_EQ(output(), nullptr);
}

TEST_F(MovieCharacteristicsTest, ReportsTheFrontMovieAndAppendsEachReport)
{
    const auto movie = openMovie();
    showInDisplayWindow(movie.get());
    ASSERT_EQ(DoMenu_Output_Movie_Analysis(), 0);
    ASSERT_NE(output(), nullptr);
    const std::string text = CFStringToUTF8(output()->textView()->string());
    for (const char* line : {"Movie characteristics:", "Average frames per second: 10.00", "Movie created: ",
                             "Movie last modified: ", "Duration of movie:",
                             "Movie dimensions: ", "Number of movie tracks: 1",
                             "Track 1     Video track", "Video track: 1", "Source image: 32 (h)  X  32 (v)."})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_FALSE(output()->textView()->colouredRanges().empty());

    ASSERT_EQ(DoMenu_Output_Movie_Analysis(), 0);
    const std::string twice = CFStringToUTF8(output()->textView()->string());
    EXPECT_EQ(twice, text + text);
}

// With Option held, the capture's lines and every user-data entry of the movie are added (in a new
// output window).
TEST_F(MovieCharacteristicsTest, OptionAddsTheCaptureLinesAndTheMovieUserData)
{
    constexpr UInt16 kOptionKeyCode = 58;
    const auto movie = openMovie();
    USER_DATA_TEXT__Set_Movie_Text(movie->quickTimeMovie(), 0x43415053 /* 'CAPS' */, CFSTR("DV 720 x 576"));
    USER_DATA_TEXT__Set_Movie_Text(movie->quickTimeMovie(), 0x43415032 /* 'CAP2' */, CFSTR("12:30:05"));
    showInDisplayWindow(movie.get());
    ASSERT_EQ(DoMenu_Output_Movie_Analysis(), 0);
    const std::string plain = CFStringToUTF8(output()->textView()->string());
    EXPECT_EQ(plain.find("DV 720 x 576"), std::string::npos) << plain;

    platform::injectKey(kOptionKeyCode, optionKey, true);
    ASSERT_EQ(DoMenu_Output_Movie_Analysis(), 0);
    platform::injectKey(kOptionKeyCode, 0, false);
    std::string held;   // Option also makes the report go into a new output window
    for (NSWindow* window : NSWindow::windows())
        if (MLTE_Base_class__* text = MLTE_Base_class__::of(window->windowRef_()))
            held += CFStringToUTF8(text->textView()->string());
    for (const char* line : {"\rDV 720 x 576\rcapture time: 12:30:05\r", "\rCAPS ", ",  CAP2 "})
        EXPECT_NE(held.find(line), std::string::npos) << line << " in\n" << held;
}

}  // namespace
