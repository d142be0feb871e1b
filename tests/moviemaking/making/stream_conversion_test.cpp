// Convert stream movie... over the test card: killed at every step, the movie and its page are
// whole or absent; a conversion that the user stops leaves the file it would have replaced.
#include "moviemaking/making/stream_conversion.h"

#include "movie/movie_display_state.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "support/environment.h"
#include "support/kill_at_steps.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the file is a whole movie of the test card's length.
bool wholeMovie(const fs::path& path)
{
    Movie movie = nullptr;
    if (NewMovieFromPath(path.string(), &movie) != noErr || !movie)
        return false;
    const double seconds = double(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    DisposeMovie(movie);
    return seconds > 3.9 && seconds < 4.1;
}

// Clicks the button that stops the conversion in its progress window.
void clickStop(NSView* view)
{
    for (NSView* subview : view->subviews()) {
        auto* button = dynamic_cast<NSButton*>(subview);
        const std::string title = button && button->title() ? CFStringToUTF8(button->title()) : "";
        if (title == "Stop" || title == "Cancel")
            button->performClick();
        clickStop(subview);
    }
}

class StreamConversion : public testing::Test {
protected:
    StreamConversion()
    {
        fs::create_directories(folder_);
        // Pages are opened by a stand-in for the desktop's opener, so that no browser starts.
        fs::create_directories(folder_ / "bin");
        std::ofstream(folder_ / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
        fs::permissions(folder_ / "bin" / "xdg-open", fs::perms(0755));
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ((folder_ / "bin").string() + ":" + path_).c_str(), 1);
        const auto card = CFRef<CFStringRef>::adopt(
            CFStringCreateWithUTF8(std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4"));
        window_ = MOVIE_DISPLAY__Open_Movie_File(card.get());
    }
    ~StreamConversion() override
    {
        setenv("PATH", path_.c_str(), 1);
        if (window_)
            delete Movie_Display_Object(window_);
        fs::remove_all(folder_);
    }

    SInt32 convertTo(const fs::path& path)
    {
        platform::SavePanelAnswer answer;
        answer.confirmed = true;
        answer.path = path.string();
        testsupport::scriptedPrompts().queueSavePanelAnswer(answer);
        return Convert_Movie_for_Stream();
    }

    const fs::path folder_ = fs::temp_directory_path() / ("qm_stream_conversion_" + std::to_string(getpid()));
    std::string path_;
    WindowRef window_ = nullptr;
};

TEST_F(StreamConversion, TheMovieAndItsPageAreWholeOrAbsentAfterAKillAtEveryStep)
{
    ASSERT_TRUE(window_);
    const fs::path target = folder_ / "out" / "web.m4v";
    fs::create_directories(target.parent_path());
    unsigned damaged = 0;
    const unsigned steps = testsupport::killAtEveryStep([&] { return convertTo(target) == 0; }, [&](unsigned killedAt) {
        for (const auto& [name, bytes] : testsupport::treeOf(target.parent_path())) {
            if (testsupport::isHiddenName(name) || name.ends_with("/"))
                continue;
            const bool whole = name.ends_with("index.htm") ? bytes.size() > 0 && bytes.find("web.m4v") != std::string::npos
                                                           : wholeMovie(target.parent_path() / name);
            if (!whole) {
                ++damaged;
                ADD_FAILURE() << name << " is damaged after a kill at step " << killedAt;
            }
        }
        if (killedAt == 0) {
            EXPECT_TRUE(wholeMovie(folder_ / "out" / "web" / "web.m4v"));
            EXPECT_TRUE(fs::is_regular_file(folder_ / "out" / "web" / "index.htm"));
        }
        fs::remove_all(target.parent_path());
        fs::create_directories(target.parent_path());
    });
    EXPECT_GE(steps, 3u);
    EXPECT_EQ(damaged, 0u);
    std::printf("%-24s %u steps killed, %u damaged\n", "stream movie and page", steps, damaged);
}

TEST_F(StreamConversion, AStoppedConversionLeavesTheFileItWouldHaveReplaced)
{
    ASSERT_TRUE(window_);
    const fs::path target = folder_ / "web.m4v";
    std::ofstream(target) << "the analyst's earlier movie";
    dispatch_async_main([] {
        for (NSWindow* window : NSWindow::windows())
            if (window->title() && CFStringToUTF8(window->title()).starts_with("Converting"))
                clickStop(NSWindow_contentView(window));
    });
    EXPECT_EQ(convertTo(target), -1);
    EXPECT_EQ(readBytes(target), "the analyst's earlier movie");
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
              "Movie conversion for 'web.m4v' has been stopped.");
    EXPECT_FALSE(fs::exists(folder_ / "web"));
}

// A chosen file that cannot take the movie is told and stays as it was: the movie's own file is
// busy, and a folder in the file's place cannot be replaced.
TEST_F(StreamConversion, AFileThatCannotTakeTheMovieIsToldAndKept)
{
    ASSERT_TRUE(window_);
    delete Movie_Display_Object(window_);
    const fs::path own = folder_ / "own.mp4";
    fs::copy_file(std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4", own);
    const auto ownPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(own.string()));
    window_ = MOVIE_DISPLAY__Open_Movie_File(ownPath.get());
    ASSERT_TRUE(window_);
    const std::string card = readBytes(own);
    const fs::path folderInPlace = folder_ / "web.m4v";
    fs::create_directories(folderInPlace / "inside");
    const struct {
        fs::path target;
        const char* message;
    } cases[] = {
        {own, "The file 'own.mp4' is busy.  Please use a different name."},
        {folderInPlace, "Movie could not be replaced.  Please use a differnt name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.filename().string());
        testsupport::scriptedPrompts().reset();
        EXPECT_EQ(convertTo(c.target), -1);
        ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
        EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, c.message);
    }
    EXPECT_EQ(readBytes(own), card);
    EXPECT_TRUE(fs::is_directory(folderInPlace / "inside"));
    EXPECT_FALSE(fs::exists(folder_ / "own"));
    EXPECT_FALSE(fs::exists(folder_ / "web"));
    testsupport::scriptedPrompts().reset();
}

}  // namespace
