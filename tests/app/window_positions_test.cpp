// Saved window positions: the table of 20 entries as windows are stored, duplicates, lookups, and
// the "Window positions" file written at quit and read back at start (round trip, damaged files).
#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "app/window_positions.h"
#include "core/files_test_folder.h"
#include "core/time.h"
#include "core/window_types.h"
#include "support/environment.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

FSSpec spec(const char* name, SInt32 parent, SInt16 volume = -100)
{
    FSSpec file{};
    file.vRefNum = volume;
    file.parID = parent;
    file.name[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(file.name + 1, name, file.name[0]);
    return file;
}

std::string nameOf(const FSSpec& file)
{
    return std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0]);
}

// Timeline windows tell their file by their title; the source movie window sits beside them.
bool timelineDocument(NSWindow* window, Saved_Window_Document& document)
{
    const std::string title = CFStringToUTF8(window->title());
    document.file = spec(title.c_str(), 77);
    document.path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(("file:///games/" + title).c_str()));
    document.rect2 = Rect{10, 20, 110, 180};
    return true;
}

std::string filePath()
{
    return APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Window positions"));
}

class WindowPositions : public ::testing::Test {
protected:
    void SetUp() override
    {
        Quillmatch_Preferences::sharedQuillmatch_Preferences();
        Saved_Window_Position___Initialise();
        Saved_Window_Position___Set_Document_Source(TIMELINE_WINDOW, timelineDocument);
        setAutoLoad(true);
    }
    void TearDown() override
    {
        for (NSWindow* window : windows_) {
            if (NSWindow::isLive(window))
                window->close();
        }
        Saved_Window_Position___Set_Document_Source(TIMELINE_WINDOW, nullptr);
        APPLICATION_PREFERENCES___Delete_File(CFSTR("Window positions"));
        setAutoLoad(false);
        Saved_Window_Position___FinishUp();
    }
    static void setAutoLoad(bool on)
    {
        Quillmatch_Preferences::setBool_forPane_withKey_withBool(CFSTR("General"), CFSTR("auto_load_files"), on);
    }
    NSWindow* open(const char* title, long type = TIMELINE_WINDOW)
    {
        auto* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        window->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
        window->orderFront();
        windows_.push_back(window);
        return window;
    }
    // Closing a document window stores its entry.
    void closeAndStore(NSWindow* window)
    {
        clock_.advance(1);
        window->close();
    }
    static std::vector<std::string> storedNames()
    {
        std::vector<std::string> names;
        for (long position = 1; position <= 20; ++position) {
            const Saved_Window_Position* entry = Saved_Window_Position___Entry(position);
            names.push_back(entry->window_type ? nameOf(entry->file) : "");
        }
        return names;
    }

    testsupport::ScopedFakeClock clock_;
    std::vector<NSWindow*> windows_;
};

TEST_F(WindowPositions, TheTwentyMostRecentlyClosedStay)
{
    for (int i = 1; i <= 21; ++i)
        closeAndStore(open(("T" + std::to_string(i)).c_str()));
    const std::vector<std::string> names = storedNames();
    EXPECT_EQ(names[0], "T21");   // the first one was the oldest
    EXPECT_EQ(names[1], "T2");
    EXPECT_EQ(names[19], "T20");
}

TEST_F(WindowPositions, DuplicatesKeepTheOpenThenTheNewer)
{
    closeAndStore(open("Same"));
    closeAndStore(open("Same"));
    EXPECT_EQ(storedNames()[0], "");
    EXPECT_EQ(storedNames()[1], "Same");

    Saved_Window_Position___Store_an_Item_in_position(spec("Kept", 77), 500, 5, TIMELINE_WINDOW);
    open("Kept");
    Saved_Window_Position___Store_Info_for_all_open_windows_in_class();   // open at quit beats the older entry
    EXPECT_EQ(Saved_Window_Position___Entry(5)->window_type, 0);
    long found = 0;
    for (long position = 1; position <= 20; ++position) {
        const Saved_Window_Position* entry = Saved_Window_Position___Entry(position);
        if (entry->window_type && nameOf(entry->file) == "Kept") {
            EXPECT_EQ(entry->open_at_quit, 1);
            ++found;
        }
    }
    EXPECT_EQ(found, 1);
}

TEST_F(WindowPositions, UnknownTypesTakeNoEntryAndUnknownDocumentsOneWithoutFile)
{
    for (int i = 1; i <= 20; ++i)
        closeAndStore(open(("T" + std::to_string(i)).c_str()));
    closeAndStore(open("Console", NS_CONSOLE_WINDOW));
    EXPECT_EQ(storedNames()[0], "T1");   // a full table loses nothing to a window of another type
    Saved_Window_Position___FinishUp();
    Saved_Window_Position___Initialise();
    closeAndStore(open("Organiser", MOVIE_ORGANISER_WINDOW));   // no owner tells its file yet
    EXPECT_EQ(Saved_Window_Position___Entry(1)->window_type, MOVIE_ORGANISER_WINDOW);
    EXPECT_EQ(Saved_Window_Position___Entry(1)->file.parID, 0);
}

TEST_F(WindowPositions, LookupsByFileAndForTheSourceMovieWindow)
{
    NSWindow* window = open("Match");
    Rect expected{};
    EXPECT_EQ(GetWindowBounds(window->windowRef_(), kWindowGlobalPortRgn, &expected), noErr);
    closeAndStore(window);
    Rect rect{};
    EXPECT_EQ(Saved_Window_Position___Get_Rect_from_matching_specs(TIMELINE_WINDOW, spec("Match", 77, 5), rect), 1);
    EXPECT_EQ(rect.top, expected.top);
    EXPECT_EQ(rect.right, expected.right);
    EXPECT_EQ(Saved_Window_Position___Get_Rect_from_matching_specs(SOURCE_MOVIE_WINDOW, spec("Match", 77), rect), 1);
    EXPECT_EQ(rect.bottom, 110);
    EXPECT_EQ(Saved_Window_Position___Get_Rect_from_matching_specs(TIMELINE_WINDOW, CFSTR("file:///games/Match"), rect), 1);
    EXPECT_EQ(Saved_Window_Position___Get_Rect_from_matching_specs(TIMELINE_WINDOW, spec("match", 77), rect), 0);
    EXPECT_EQ(rect.right, 0);
}

TEST_F(WindowPositions, FileRoundTrip)
{
    closeAndStore(open("Game one"));
    Saved_Window_Position___Store_an_Item_in_position(spec("Sheet", 12, -3), 42.25, 7, SPREAD_SHEET_WINDOW);
    Saved_Window_Position___Store_an_Item_in_position(spec("No file", 0), 43, 8, SPREAD_SHEET_WINDOW);
    ASSERT_EQ(Saved_Window_Position___Save_class_info_in_File(), 0);
    const Saved_Window_Position before = *Saved_Window_Position___Entry(1);

    const std::string text = files_test::contentsOf(filePath());
    EXPECT_EQ(text.rfind("<WINDOW POSITIONS>\r<record>\r<window type>\t6\r<open at quit>\t1\r", 0), 0u);
    EXPECT_EQ(text.find("<Rect2>"), text.rfind("<Rect2>"));   // only the timeline has one
    EXPECT_EQ(text.find("No file"), std::string::npos);

    Saved_Window_Position___FinishUp();
    Saved_Window_Position___Initialise();
    EXPECT_EQ(Saved_Window_Position___Load_into_class_from_File(), 0);
    const Saved_Window_Position* timeline = Saved_Window_Position___Entry(1);
    EXPECT_EQ(timeline->window_type, TIMELINE_WINDOW);
    EXPECT_EQ(nameOf(timeline->file), "Game one");
    EXPECT_EQ(timeline->file.parID, 77);
    EXPECT_EQ(timeline->file.vRefNum, -100);
    EXPECT_NEAR(timeline->date_time, before.date_time, 1e-9);
    EXPECT_EQ(timeline->rect.left, before.rect.left);
    EXPECT_EQ(timeline->rect.bottom, before.rect.bottom);
    EXPECT_EQ(timeline->rect2.right, 180);
    ASSERT_TRUE(timeline->path);
    EXPECT_EQ(CFStringToUTF8(timeline->path.get()), "file:///games/Game one");
    const Saved_Window_Position* sheet = Saved_Window_Position___Entry(2);
    EXPECT_EQ(nameOf(sheet->file), "Sheet");
    EXPECT_EQ(sheet->file.vRefNum, -3);
    EXPECT_DOUBLE_EQ(sheet->date_time, 42.25);
    EXPECT_FALSE(sheet->path);
    EXPECT_EQ(Saved_Window_Position___Entry(3)->window_type, 0);
}

TEST_F(WindowPositions, AutoLoadOffDeletesTheFile)
{
    closeAndStore(open("Any"));
    Saved_Window_Position___Save_class_info_in_File();
    ASSERT_TRUE(APPLICATION_PREFERENCES___Does_File_Exist__DEP(CFSTR("Window positions")));
    setAutoLoad(false);
    Saved_Window_Position___Save_class_info_in_File();
    EXPECT_FALSE(APPLICATION_PREFERENCES___Does_File_Exist__DEP(CFSTR("Window positions")));
}

TEST_F(WindowPositions, TwentyFiveRecordsReplaceTheOldest)
{
    std::string text = "<WINDOW POSITIONS>\r";
    for (int i = 1; i <= 25; ++i) {
        const double time = i <= 20 ? 100 + i : 1;   // the last five are older than every other
        text += "<record>\r<window type>\t130\r<open at quit>\t0\r<date time>\t" + std::to_string(time) +
                "\r<fss>\tS" + std::to_string(i) + "\t5\t-1\r<Rect>\t1\t2\t3\t4\r<file path>\t0\r</file path>\r</record>\r\r";
    }
    text += "</WINDOW POSITIONS>\r";
    std::ofstream(filePath(), std::ios::binary) << text;
    Saved_Window_Position___Load_into_class_from_File();
    const std::vector<std::string> names = storedNames();
    EXPECT_EQ(names[0], "S25");   // each older record replaced the oldest entry in turn
    EXPECT_EQ(names[1], "S2");
    EXPECT_EQ(names[19], "S20");
}

TEST_F(WindowPositions, DamagedFilesAreReadSafely)
{
    const std::string longName(150, 'n');
    struct Case {
        const char* what;
        std::string text;
        long entries;
    };
    const std::string good = "<record>\r<window type>\t130\r<open at quit>\t0\r<date time>\t5\r<fss>\tGood\t5\t-1\r<Rect>\t1\t2\t3\t4\r<file path>\t0\r</file path>\r</record>\r";
    const Case cases[] = {
        {"cut in a record", good + "<record>\r<window type>\t130\r<open at quit>\t0\r<date", 1},
        {"name over 63", "<record>\r<window type>\t130\r<open at quit>\t0\r<date time>\t5\r<fss>\t" + longName +
                             "\t5\t-1\r<Rect>\t1\t2\t3\t4\r<file path>\t0\r</file path>\r</record>\r", 1},
        {"path without its end", good + "<record>\r<window type>\t6\r<open at quit>\t0\r<date time>\t6\r<fss>\tT\t5\t-1\r<Rect>\t1\t2\t3\t4\r<Rect2>\t1\t2\t3\t4\r<file path>\t1\r\xff\xfe" "a\x00", 2},
        {"no records", "garbage\tgarbage\r", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Saved_Window_Position___FinishUp();
        Saved_Window_Position___Initialise();
        std::ofstream(filePath(), std::ios::binary | std::ios::trunc) << c.text;
        EXPECT_EQ(Saved_Window_Position___Load_into_class_from_File(), 0);
        long entries = 0;
        for (long position = 1; position <= 20; ++position) {
            const Saved_Window_Position* entry = Saved_Window_Position___Entry(position);
            if (entry->window_type) {
                ++entries;
                EXPECT_LE(entry->file.name[0], 63);
            }
        }
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(WindowPositions, WindowStatesFile)
{
    EXPECT_EQ(DRAWING__Save_Preferences_WINDOW_STATES(), 1);
    const std::string text = files_test::contentsOf(APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Window states")));
    EXPECT_NE(text.find("\r<window states>\r"), std::string::npos);
}

}  // namespace
