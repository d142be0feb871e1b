// Media-player conversions: the handheld box fitted to a movie, the handheld movie written into the
// scratch folder, the Desktop names of television exports, the progress text and the scratch
// folders emptied.
#include "moviemaking/making/conversion_progress.h"
#include "moviemaking/making/media_player_exports.h"
#include "moviemaking/making/stream_conversion.h"

#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/string.h"
#include "support/environment.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie.h"
#include "platform/media/qtmovie.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const char* name)
{
    const fs::path folder = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace

TEST(MediaPlayerExportsTest, HandheldBoxKeepsTheMovieProportions)
{
    struct Case {
        SInt16 width, height;
        Rect expected;
        SInt32 result;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 240, 320}, 0},
        {640, 360, {0, 0, 180, 320}, 0},
        {480, 640, {0, 0, 240, 180}, 0},
        {0, 480, {0, 0, 240, 320}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Movie movie = NewMovie(0);
        const Rect box{0, 0, c.height, c.width};
        SetMovieBox(movie, &box);
        Rect target{0, 0, 240, 320};
        EXPECT_EQ(Convert_Movie__Export_as_iPod_Resize_Movie_Box_given_original_movie_proportions(&target, movie), c.result);
        EXPECT_EQ(std::tie(target.top, target.left, target.bottom, target.right),
                  std::tie(c.expected.top, c.expected.left, c.expected.bottom, c.expected.right));
        DisposeMovie(movie);
    }
}

// The handheld movie is written in the scratch folder and handed over to the documents folder, where
// the analyst finds it: under the title made safe, at its box, and never over a file of that name.
TEST(MediaPlayerExportsTest, HandheldMovieIsWrittenAtItsBoxUnderASafeNameInTheDocumentsFolder)
{
    const fs::path folder = freshFolder("qm_handheld");
    const fs::path documents = fs::path(std::getenv("HOME")) / "Documents";
    Movie source = nullptr;
    ASSERT_EQ(NewMovieFromPath(std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4", &source), noErr);
    std::string handedOver;
    EXPECT_EQ(Convert_Movie__Export_as_iPod_Movie_to_FSRef(source, folder.string(), CFSTR("Attack/Goal"), false, &handedOver), 0);
    const fs::path written = documents / "Attack-Goal.m4v";
    EXPECT_EQ(handedOver, written.string());
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing stays in the scratch folder";
    ASSERT_TRUE(fs::exists(written));
    Movie exported = nullptr;
    ASSERT_EQ(NewMovieFromPath(written.string(), &exported), noErr);
    Rect box{};
    GetMovieBox(exported, &box);
    EXPECT_EQ(box.right - box.left, 320);
    EXPECT_EQ(box.bottom - box.top, 180);
    EXPECT_NEAR(double(GetMovieDuration(exported)) / GetMovieTimeScale(exported), 4.0, 0.1);
    DisposeMovie(exported);

    const auto size = fs::file_size(written);
    std::ofstream(documents / "Attack-Goal [2].m4v") << "the analyst's own";
    EXPECT_EQ(Convert_Movie__Export_as_iPod_Movie_to_FSRef(source, folder.string(), CFSTR("Attack/Goal"), false, &handedOver), 0);
    EXPECT_EQ(handedOver, (documents / "Attack-Goal [3].m4v").string());
    EXPECT_EQ(fs::file_size(written), size);
    std::ifstream own(documents / "Attack-Goal [2].m4v");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(own), {}), "the analyst's own");
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    DisposeMovie(source);
    EXPECT_EQ(Convert_Movie__Export_as_iPod_Movie_to_FSRef(nullptr, folder.string(), nullptr), -1);
    for (const char* name : {"Attack-Goal.m4v", "Attack-Goal [2].m4v", "Attack-Goal [3].m4v"})
        fs::remove(documents / name);
    fs::remove_all(folder);
}

// Without a documents folder to take it (a file of that name in its place) the failure is told, and
// the movie stays in the scratch folder.
TEST(MediaPlayerExportsTest, AHandOverThatFailsIsTold)
{
    const fs::path folder = freshFolder("qm_handheld_refused");
    const fs::path documents = fs::path(std::getenv("HOME")) / "Documents";
    const fs::path aside = documents.string() + " aside";
    std::error_code error;
    fs::rename(documents, aside, error);
    std::ofstream(documents) << "not a folder";
    Movie source = nullptr;
    ASSERT_EQ(NewMovieFromPath(std::string(QUILL_FIXTURES_DIR) + "/movies/testcard.mp4", &source), noErr);
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    std::string handedOver;
    EXPECT_NE(Convert_Movie__Export_as_iPod_Movie_to_FSRef(source, folder.string(), CFSTR("Refused"), false, &handedOver), 0);
    fs::remove(documents);
    fs::rename(aside, documents, error);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_TRUE(fs::exists(folder / "Refused.m4v"));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.shown()[0].alert.messageText.find("Refused.m4v' could not be saved"), std::string::npos)
        << prompts.shown()[0].alert.messageText;
    prompts.reset();
    DisposeMovie(source);
    fs::remove_all(folder);
}

TEST(MediaPlayerExportsTest, TelevisionDesktopNamesCountPastTakenNames)
{
    const fs::path desktop = freshFolder("qm_desktop");
    EXPECT_EQ(APPLE_TV__Desktop_Name(desktop.string(), "match.mov"), "match .mov");
    std::ofstream(desktop / "match .mov") << "x";
    EXPECT_EQ(APPLE_TV__Desktop_Name(desktop.string(), "match.mov"), "match.mov [2].mov");
    std::ofstream(desktop / "match.mov [2].mov") << "x";
    EXPECT_EQ(APPLE_TV__Desktop_Name(desktop.string(), "match.mov"), "match.mov [3].mov");
    fs::remove_all(desktop);
}

TEST(MediaPlayerExportsTest, ProgressTextShowsPercentAndTimeRemaining)
{
    EXPECT_EQ(DELEGATE__qtMoive_PROGRESS::progressText(0, 5), "");
    const std::string text = DELEGATE__qtMoive_PROGRESS::progressText(0.25, 10);   // 30 s to go
    EXPECT_EQ(text.substr(0, 17), "Percent done: 25 ");
    EXPECT_NE(text.find("Estimated time remaining: 00:00:30"), std::string::npos) << text;
}

// Holding Escape stops a save that reports its progress; released, the save goes on.
TEST(MediaPlayerExportsTest, EscapeHeldDownStopsTheSave)
{
    constexpr UInt16 kEscape = 53;
    auto* window = new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskTitled);
    window->makeKeyAndOrderFront();
    const auto delegate = CFRef<DELEGATE__qtMoive_PROGRESS*>::adopt(new DELEGATE__qtMoive_PROGRESS(nullptr));
    EXPECT_TRUE(delegate->movie_shouldContinueOperation_atPercent(nullptr, 0.5));
    ASSERT_TRUE(platform::injectKey(kEscape, 0, true));
    EXPECT_FALSE(delegate->movie_shouldContinueOperation_atPercent(nullptr, 0.5));
    ASSERT_TRUE(platform::injectKey(kEscape, 0, false));
    EXPECT_TRUE(delegate->movie_shouldContinueOperation_atPercent(nullptr, 0.6));
    window->close();
}

TEST(MediaPlayerExportsTest, ScratchFolderLosesAtMostAHundredEntriesAndTreesGoWhole)
{
    const fs::path scratch = CONVERSION__iTunes_temporary_Folder();
    ASSERT_FALSE(scratch.empty());
    for (int i = 0; i < 150; ++i)
        std::ofstream(scratch / ("part " + std::to_string(i) + ".m4v")) << "x";
    EXPECT_EQ(Delete_All__files_in_iTunes_temporary_Folder(), 0);
    ASSERT_TRUE(fs::exists(scratch));
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()), 50);
    EXPECT_EQ(Delete_All__files_in_iTunes_temporary_Folder(), 0);
    EXPECT_FALSE(fs::exists(scratch));

    const fs::path tree = freshFolder("qm_tree");
    const fs::path outside = freshFolder("qm_tree_outside");
    fs::create_directories(tree / "a" / "b" / "c");
    std::ofstream(tree / "a" / "b" / "c" / "file") << "x";
    std::ofstream(outside / "kept") << "x";
    fs::create_directory_symlink(outside, tree / "a" / "link");
    EXPECT_EQ(KQ_Delete_Folder_and_contents_403(tree.string()), 0);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(outside / "kept")) << "a link is removed, not followed";
    EXPECT_EQ(KQ_Delete_Folder_and_contents_403((outside / "kept").string()), -1);
    fs::remove_all(outside);
}

// The synchronisation folder is kept as its file URL; a folder that is not there is refused with
// the message and a cancel keeps the folder stored before.
TEST(MediaPlayerExportsTest, TheSynchronisationFolderIsStoredAsItsFileURL)
{
    const fs::path folder = freshFolder("sync_folder");
    const CFStringRef key = __CFStringMakeConstantString(kIPodSynchronizationFolderKey);
    const auto stored = [key] {
        const auto* value = static_cast<CFStringRef>(NSUserDefaults::standardUserDefaults()->objectForKey(key));
        return value ? CFStringToUTF8(value) : std::string();
    };
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueOpenPanelAnswer({true, folder.string()});
    EXPECT_EQ(Setup_iPod_synchronization_folder(), 0);
    EXPECT_EQ(stored(), "file://" + folder.string() + "/");
    ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
    EXPECT_TRUE(prompts.shownOpenPanels()[0].request.chooseFolder);

    prompts.queueOpenPanelAnswer({true, (folder / "gone").string()});
    EXPECT_EQ(Setup_iPod_synchronization_folder(), -1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Folder does not exist!");
    prompts.queueOpenPanelAnswer({});
    EXPECT_EQ(Setup_iPod_synchronization_folder(), 0);
    EXPECT_EQ(stored(), "file://" + folder.string() + "/");
    fs::remove_all(folder);
    prompts.reset();
}

// The stream conversion's page: its five lines, sized from the movie with its minimum, the file
// name kept from ending the markup; its folder beside the file takes the next free name.
TEST(MediaPlayerExportsTest, TheStreamPageAndItsFolder)
{
    SInt32 width = 0, height = 0;
    Stream_Page_Size(80, 60, width, height);
    EXPECT_EQ(width, 140);
    EXPECT_EQ(height, 115);
    Stream_Page_Size(320, 240, width, height);
    EXPECT_EQ(width, 360);

    std::ostringstream page;
    Write_html_file_for_QT_Movie("match \"1\".m4v", page, 360, 280);
    const std::string text = page.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 5);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("<object classid=\"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\" codebase=", 0), 0u);
    EXPECT_NE(text.find("height=\"280\" width=\"360\">\r<param name=\"src\" value=\"match &quot;1&quot;.m4v\">\r"),
              std::string::npos);
    EXPECT_NE(text.find("src=\"match &quot;1&quot;.m4v\"pluginspage=\""), std::string::npos);
    EXPECT_NE(text.find("type=\"video/quicktime\" controller=\"true\" autoplay=\"true\">\r"), std::string::npos);

    const fs::path folder = freshFolder("stream_folder");
    const std::string file = (folder / "a very long movie name for the web.m4v").string();
    EXPECT_EQ(Stream_Web_Folder_For(file), (folder / "a very long movie name for the web").string());
    fs::create_directory(folder / "a very long movie name for the web");
    EXPECT_EQ(Stream_Web_Folder_For(file), (folder / "a very long movie name fo1").string());
    fs::create_directory(folder / "a very long movie name fo1");
    EXPECT_EQ(Stream_Web_Folder_For(file), (folder / "a very long movie name fo2").string());
    fs::remove_all(folder);
}
