// The CSV timecode log: timecodes read from the fixture movie's timecode track (first frame
// 01:00:10:12 at 25 frames a second), records in start order across rows, both separators with
// their quoting, and the menu command through scripted panels.
#include "core/files_test_folder.h"
#include "core/text/string_files.h"
#include "core/window_types.h"
#include "movie/timecode.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie_timecode.h"
#include "platform/media/qtmovie.h"
#include "timeline/blank_movie.h"
#include "timeline/documents/csv_timecode_log.h"
#include "timeline/timeline_fixture.h"
#include "timeline/window/timeline_view.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <filesystem>

using testsupport::cfText;

namespace {

namespace fs = std::filesystem;

const fs::path kTimecodeMovie = fs::path(QUILL_FIXTURES_DIR) / "movies" / "timecode.mov";

std::string utf8(CFStringRef text)
{
    return CFStringToUTF8(text);
}

std::string timecodeAt(Movie movie, double seconds)
{
    CFStringRef text = nullptr;
    if (TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(movie, seconds, 1, text) != 0)
        return "none";
    const std::string result = utf8(text);
    CFRelease(text);
    return result;
}

TEST(MovieTimecode, CountsOnFromTheTrackFirstTimecode)
{
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath(kTimecodeMovie.string(), &movie), noErr);
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "01:00:10.48"}, {2.5, "01:00:12.96"}, {3.0, "01:00:13.48"}, {3.99, "01:00:14.44"}};
    for (const auto& c : cases)
        EXPECT_EQ(timecodeAt(movie, c.seconds), c.text) << c.seconds;
    EXPECT_EQ(timecodeAt(movie, 60), "none");   // past the track

    SetMovieTimeValue(movie, 1500);   // 2.5 s
    CFStringRef frames = nullptr;
    EXPECT_EQ(TIMECODE__Get_Current_TimeCode_for_Movie_cf__805(movie, 0, frames), 0);
    EXPECT_EQ(utf8(frames), "01:00:12:24");
    CFRelease(frames);
    DisposeMovie(movie);

    Movie blank = NewMovie(0);
    CFStringRef none = nullptr;
    EXPECT_EQ(TIMECODE__Get_Current_TimeCode_for_Movie_cf__805(blank, 1, none), -1);
    EXPECT_EQ(none, nullptr);
    DisposeMovie(blank);
}

class CsvTimecodeLogTest : public TimelineTest {
protected:
    CsvTimecodeLogTest()
    {
        window = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled);
        timeline.set_ns_window(window);
        timeline.set_window_ref(window->windowRef_());
        WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        testsupport::scriptedPrompts().reset();
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CSV_import_TAB_delimited"));
    }
    ~CsvTimecodeLogTest() override
    {
        if (movie) {
            StopMovie(movie->quickTimeMovie());
            DisposeWindow(timeline.source_movie_window());
            CFRelease(movie);
        }
        WINDOW_LIST_PRV__Remove_Window(window);
        timeline.set_ns_window(nullptr);
        timeline.set_window_ref(nullptr);
        window->close();
    }

    void attachMovie(const fs::path& path)
    {
        Movie opened = nullptr;
        ASSERT_EQ(NewMovieFromPath(path.string(), &opened), noErr);
        movie = new QTMovie(opened, path.string());
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::retain(movie);
        timeline.Get_Source_Movie_Class()->timeline_window = timeline.window_ref();
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
    }

    // Row Goal: 2.5-3.0 with the label Shot in group Type and a free text; row "Say "hi"": 0-1
    // with a text over two lines; an unselected instance between them.
    void fill()
    {
        rows(2);
        timeline.Set_Row_Name_cf(1, cfText("Goal").get(), 1);
        timeline.Set_Row_Name_cf(2, cfText("Say \"hi\"").get(), 1);
        const SInt32 goal = add(1, 2.5, 3.0);
        label(1, goal, {"Shot", "Type"});
        label(1, goal, {"Gone"});
        record(1, goal).labels.back()->visible = 0;
        record(1, goal).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("Left foot")));
        const SInt32 talk = add(2, 0, 1.0);
        record(2, talk).free_text =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("one\r\ntwo, \"three\"")));
        add(2, 1.5, 2.0);
        record(1, goal).selected = 1;
        record(2, talk).selected = 1;
    }

    std::string log(bool tab)
    {
        CFMutableStringRef text =
            CSV_Timecode_Log__make_string_of_TimeCodes_codes_Labels_and_freetext(timeline.window_ref(), tab);
        if (!text)
            return "null";
        const std::string result = utf8(text);
        CFRelease(text);
        return result;
    }

    files_test::TemporaryFolder folder;
    NSWindow* window = nullptr;
    QTMovie* movie = nullptr;
};

TEST_F(CsvTimecodeLogTest, RecordsInStartOrderWithBothSeparators)
{
    attachMovie(kTimecodeMovie);
    fill();
    const double current = GetMovieTime(movie->quickTimeMovie(), nullptr);
    EXPECT_EQ(log(true), "01:00:10.48\t01:00:11.48\tSay \"hi\"\tone  two, \"three\"\t \r"
                         "01:00:12.96\t01:00:13.48\tGoal\t(Type) Shot\tLeft foot\t \r");
    EXPECT_EQ(log(false), "\"01:00:10.48\",\"01:00:11.48\",\"Say \"\"hi\"\"\",\"one  two, \"\"three\"\"\"\t \r"
                          "\"01:00:12.96\",\"01:00:13.48\",\"Goal\",\"(Type) Shot\",\"Left foot\"\t \r");
    EXPECT_EQ(GetMovieTime(movie->quickTimeMovie(), nullptr), current);
}

TEST_F(CsvTimecodeLogTest, WithoutTimecodesOrMovie)
{
    EXPECT_EQ(log(true), "null");
    rows(1);
    timeline.Set_Row_Name_cf(1, cfText("Goal").get(), 1);
    const SInt32 only = add(1, 1, 2);
    record(1, only).selected = 1;
    CFRelease(Make_Blank_Movie(folder.path() / "blank.mov", 600 * 10));
    attachMovie(folder.path() / "blank.mov");
    EXPECT_EQ(log(true), "Goal\t \r");
    EXPECT_EQ(log(false), "\"Goal\"\t \r");
}

TEST_F(CsvTimecodeLogTest, MenuCommandAsksSavesAndReportsAFailedWrite)
{
    auto& prompts = testsupport::scriptedPrompts();
    attachMovie(kTimecodeMovie);
    prompts.queueAnswer(0);
    CSV_Timecode_Log__DoMenu();   // nothing selected
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Please select an instance.");

    fill();
    platform::SavePanelAnswer comma{true, (folder.path() / "Log.txt").string(), false};
    comma.accessory = {{}};
    comma.accessory[0].kind = platform::AccessoryControl::Kind::radioGroup;
    comma.accessory[0].items = {"tab delimited", "comma delimited"};
    comma.accessory[0].choice = 1;
    prompts.queueSavePanelAnswer(comma);
    CSV_Timecode_Log__DoMenu();
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.requiredExtension, "txt");
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("CSV_import_TAB_delimited")));
    const fs::path written = folder.path() / "Log.csv";
    const std::string bytes = files_test::contentsOf(written);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");   // UTF-16 with its byte-order mark
    EXPECT_EQ(prompts.shown().size(), 1u);

    prompts.queueSavePanelAnswer({true, (folder.path() / "missing" / "Log.csv").string(), false});
    prompts.queueAnswer(0);
    CSV_Timecode_Log__DoMenu();
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[1].alert.messageText, "An error occurred while saving this file.");
    EXPECT_EQ(prompts.unexpectedCount(), 0);
}

}  // namespace
