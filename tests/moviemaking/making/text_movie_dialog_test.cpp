// "Make text movie...": the dialog's limits and kept values, and the simple text movie it makes
// from the front movie's format.
#include "moviemaking/making/text_movie_dialog.h"

#include "moviemaking/making/simple_text_movie.h"
#include "movie/movie_box.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_opening.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace {

namespace fs = std::filesystem;

platform::AccessoryView typed(const std::string& text, const std::string& seconds)
{
    platform::AccessoryView values(2);
    values[0].text = text;
    values[1].text = seconds;
    return values;
}

const platform::AccessoryView& shownValues(size_t alert)
{
    return testsupport::scriptedPrompts().shown().at(alert).alert.accessory;
}

TEST(TextMovieDialog, TextIsCutTo250BytesAndBothValuesAreKept)
{
    TextMovieDialogSettings settings;
    auto& prompts = testsupport::scriptedPrompts();
    std::string longText = "a";
    for (int i = 0; i < 150; ++i)
        longText += "\xC3\xA9";   // é: the 250th byte is the first half of one
    prompts.queueAnswer(0);
    prompts.queueAccessoryValues(typed(longText, "2.5"));
    const auto chosen = Ask_Text_Movie_Settings(settings);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->text.size(), 249u) << "cut on a character boundary";
    EXPECT_EQ(chosen->text, longText.substr(0, 249));
    EXPECT_DOUBLE_EQ(chosen->seconds, 2.5);
    EXPECT_EQ(shownValues(0)[1].text, "1.500") << "1.5 s at start";

    prompts.queueAnswer(1);   // Cancel
    EXPECT_FALSE(Ask_Text_Movie_Settings(settings));
    EXPECT_EQ(shownValues(1)[0].text, longText.substr(0, 249));
    EXPECT_EQ(shownValues(1)[1].text, "2.500");
    EXPECT_DOUBLE_EQ(settings.seconds, 2.5);
}

TEST(TextMovieDialog, LengthsAbove600SecondsAreRefused)
{
    TextMovieDialogSettings settings;
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    prompts.queueAccessoryValues(typed("Goal", "600.001"));
    prompts.queueAnswer(0);   // the message
    prompts.queueAnswer(0);
    prompts.queueAccessoryValues(typed("Goal", "600"));
    const auto chosen = Ask_Text_Movie_Settings(settings);
    ASSERT_TRUE(chosen);
    EXPECT_DOUBLE_EQ(chosen->seconds, 600);
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_NE(prompts.shown()[1].alert.messageText.find("The movie time is too big."), std::string::npos);
    EXPECT_EQ(shownValues(2)[1].text, "1.500") << "the last valid length is offered again";
    EXPECT_EQ(shownValues(2)[0].text, "Goal");
}

TEST(SimpleTextMovie, SamplesOf100UnitsLastTheLength)
{
    const struct {
        TimeScale scale;
        double seconds;
        SInt32 samples;
    } cases[] = {{2500, 3, 75}, {2997, 1.5, 43}, {2500, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(SimpleTextMovie_Sample_Count(c.scale, c.seconds), c.samples) << c.scale << " " << c.seconds;
}

TEST(SimpleTextMovie, MadeInTheFrontMovieFormatAndOpenedInAWindow)
{
    std::string pattern = (fs::temp_directory_path() / "quillmatch-textmovie-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder / "clip.mov").string(), {320, 240, 25, 10}));
    auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder / "clip.mov").string()));
    WindowRef front = MOVIE_DISPLAY__Open_Movie_File(path.get());
    ASSERT_TRUE(front);
    const Rect frontBox{0, 0, 120, 160};
    SetMovieBox_(Movie_Display_Object(front)->q_Movie_MD, &frontBox);

    testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder / "Goal.mov").string()});
    EXPECT_EQ(Create_SIMPLE_Text_Movie("Goal", 2), 0);
    ASSERT_TRUE(fs::exists(folder / "Goal.mov"));
    Movie made = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder / "Goal.mov").string(), &made), noErr);
    // The test movie's media scale is taken as 2997: 58 samples of 100 units.
    EXPECT_NEAR(double(GetMovieDuration(made)) / GetMovieTimeScale(made), 5800.0 / 2997, 0.01);
    Rect box{};
    GetMovieNaturalBoundsRect(made, &box);
    EXPECT_EQ(box.right - box.left, 320);
    EXPECT_EQ(box.bottom - box.top, 240);
    DisposeMovie(made);

    WindowRef shown = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_Object(window->windowRef_()) && window->windowRef_() != front)
            shown = window->windowRef_();
    ASSERT_TRUE(shown) << "the text movie opens in a window of its own";
    Rect shownBox{};
    GetMovieBox_(Movie_Display_Object(shown)->q_Movie_MD, &shownBox);
    EXPECT_EQ(shownBox.right - shownBox.left, 160) << "the front movie's box";
    EXPECT_EQ(shownBox.bottom - shownBox.top, 120);
    Rect frontBounds{}, shownBounds{};
    EXPECT_EQ(GetWindowBounds(front, kWindowContentRgn, &frontBounds), noErr);
    EXPECT_EQ(GetWindowBounds(shown, kWindowContentRgn, &shownBounds), noErr);
    EXPECT_NE(std::pair(shownBounds.left, shownBounds.top), std::pair(frontBounds.left, frontBounds.top))
        << "not right over the front window";

    int windows = 0;
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_Class__* object = Movie_Display_Object(window->windowRef_())) {
            ++windows;
            delete object;
        }
    EXPECT_EQ(windows, 2);
    fs::remove_all(folder);
}

TEST(SimpleTextMovie, AFileThatCannotBeCreatedIsToldAndNothingOpens)
{
    std::string pattern = (fs::temp_directory_path() / "quillmatch-textmovie-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder / "clip.mov").string(), {320, 240, 25, 10}));
    auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder / "clip.mov").string()));
    WindowRef front = MOVIE_DISPLAY__Open_Movie_File(path.get());
    ASSERT_TRUE(front);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({true, (folder / "missing" / "Goal.mov").string()});

    EXPECT_EQ(Create_SIMPLE_Text_Movie("Goal", 2), -1);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_NE(prompts.shown().back().alert.messageText.find("Cannot create movie file."), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "missing"));
    int windows = 0;
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_Class__* object = Movie_Display_Object(window->windowRef_())) {
            ++windows;
            delete object;
        }
    EXPECT_EQ(windows, 1) << "no text movie window";
    fs::remove_all(folder);
}

}  // namespace
