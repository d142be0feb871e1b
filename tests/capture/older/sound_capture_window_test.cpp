// The sound capture window: the temporary file's name, the figures shown while recording, a
// recording from the test sound input played and saved, and saves that fail without harming an
// existing file.
#include "capture/older/sound_capture_window.h"

#include "platform/cf/clock.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"
#include "support/environment.h"
#include "ui/preferences/preferences_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

double movieSeconds(const fs::path& file)
{
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string())).get(), kCFURLPOSIXPathStyle, false));
    QTMovie* movie = QTMovie::movieWithURL(url.get());
    if (!movie)
        return -1;
    const QTTime length = movie->duration();
    return length.timeScale > 0 ? static_cast<double>(length.timeValue) / length.timeScale : 0;
}

class SoundCapture : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/sound_capture_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        prompts_.reset();
    }
    void TearDown() override
    {
        for (WindowRef window : opened_)
            if (IsValidWindowPtr(window))
                NSWindow::fromWindowRef(window)->close();
        opened_.clear();
        ::unsetenv("QUILL_CAPTURE_TEST_SOUND");
        fs::remove_all(folder_);
    }
    WindowRef open()
    {
        const WindowRef window = Create_Capture_Sound_Window();
        if (window)
            opened_.push_back(window);
        return window;
    }

    fs::path folder_;
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    std::vector<WindowRef> opened_;
};

TEST_F(SoundCapture, TheTemporaryFileTakesTheFirstNameThatIsFree)
{
    writeText(folder_ / "GZ temp AUDIO", "left by an earlier run");
    EXPECT_EQ(SOUND__Temp_File_Name(folder_.string()), (folder_ / "GZ temp AUDIO").string());
    EXPECT_FALSE(fs::exists(folder_ / "GZ temp AUDIO"));
    // A name that cannot be deleted (here a folder with something in it) is passed over.
    fs::create_directories(folder_ / "GZ temp AUDIO" / "busy");
    writeText(folder_ / "GZ temp AUDIO 1", "old");
    EXPECT_EQ(SOUND__Temp_File_Name(folder_.string()), (folder_ / "GZ temp AUDIO 1").string());
    EXPECT_TRUE(fs::exists(folder_ / "GZ temp AUDIO" / "busy"));
}

TEST_F(SoundCapture, TheRateShowsFromTheEighthChangeOfTheFreeSpace)
{
    SoundRecordingFigures figures;
    figures.start(1000, 10);
    EXPECT_EQ(SOUND__Status_Text(figures), "");
    figures.idle(1000, 11);   // the first figure seen: nothing changed yet
    for (int change = 1; change <= 7; ++change) {
        figures.idle(1000 - change, 10 + 2 * change);
        EXPECT_EQ(figures.data_rate, 0) << change;
    }
    figures.idle(992, 26);
    EXPECT_EQ(figures.rate_update_count, 8);
    EXPECT_DOUBLE_EQ(figures.data_rate, 8.0 / 16 * 1024);
    EXPECT_EQ(SOUND__Status_Text(figures), "Size: 8.00 MB     Time: 16 s     Rate: 512 K/s");
    figures.idle(992, 27);   // no change: the rate stays
    EXPECT_EQ(figures.rate_update_count, 8);
    EXPECT_EQ(SOUND__Status_Text(figures), "Size: 8.00 MB     Time: 17 s     Rate: 512 K/s");
}

TEST_F(SoundCapture, AFailedSaveLeavesTheDestinationAsItWas)
{
    const fs::path destination = folder_ / "Interview.mov";
    writeText(destination, "an earlier interview");
    writeText(folder_ / "not a movie", "text");
    struct Case {
        fs::path source;
        fs::path destination;
    };
    for (const Case& c : {Case{folder_ / "not a movie", destination}, Case{folder_ / "missing", destination},
                          Case{fs::path(QUILL_FIXTURES_DIR) / "movies" / "testcard.mp4", folder_ / "no such folder" / "a.mov"}}) {
        EXPECT_NE(SOUND__Save_Stand_Alone_Movie(c.source.string(), c.destination.string()), noErr) << c.source;
        EXPECT_EQ(readAll(destination), "an earlier interview");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);   // nothing left behind
}

TEST_F(SoundCapture, PlayAndSaveAskForARecordingFirst)
{
    ASSERT_NE(open(), nullptr);
    prompts_.queueAnswer(0);
    prompts_.queueAnswer(0);
    EXPECT_EQ(SOUND__Press_Button(4), -1);
    EXPECT_EQ(SOUND__Press_Button(5), -1);
    ASSERT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(prompts_.shown()[0].alert.messageText, "Please record an audio track.");
    EXPECT_EQ(prompts_.shown()[1].alert.messageText, "Please record an audio track to save.");
    EXPECT_TRUE(prompts_.shownPanels().empty());
}

TEST_F(SoundCapture, ARecordingIsPlayedAndSavedOverAnEarlierFile)
{
    ::setenv("QUILL_CAPTURE_TEST_SOUND", "1", 1);
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(SOUND__Press_Button(1), 0);
    EXPECT_EQ(sg_CAPTURING_AUDIO, 1);
    const fs::path temp = SOUND__Temp_File();
    ASSERT_FALSE(temp.empty());
    const double deadline = platform::clock().uptimeSeconds() + 60;
    std::error_code error;
    while (fs::file_size(temp, error) < 20000 && platform::clock().uptimeSeconds() < deadline) {
        Idle_Sequence_Grabber_AUDIO_Capture();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(SOUND__Press_Button(2), 0);
    EXPECT_EQ(sg_CAPTURING_AUDIO, 0);
    EXPECT_GT(movieSeconds(temp), 0);
    EXPECT_EQ(SOUND__Press_Button(4), 0);

    const fs::path destination = folder_ / "Interview.mov";
    writeText(destination, "an earlier interview");
    prompts_.queueSavePanelAnswer({.confirmed = true, .path = destination.string()});
    EXPECT_EQ(SOUND__Press_Button(5), noErr);
    EXPECT_NEAR(movieSeconds(destination), movieSeconds(temp), 0.1);
    EXPECT_TRUE(fs::exists(temp));   // kept for another save
    EXPECT_TRUE(prompts_.shown().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

    // Closing the window deletes its recording.
    NSWindow::fromWindowRef(opened_.back())->close();
    EXPECT_FALSE(fs::exists(temp));
}

}  // namespace
