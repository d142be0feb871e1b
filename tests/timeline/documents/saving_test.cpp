// Saving a timeline window: the panel for a new timeline, the file and its package copy, backups,
// and failures that keep the previous file and the change flags and tell the user.
#include "timeline/documents/saving.h"

#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "core/files_test_folder.h"
#include "core/flags.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "timeline/documents/opening.h"
#include "model/timeline/timeline_dictionary.h"
#include "support/save_failure_log.h"
#include "timeline/timeline_fixture.h"
#include "ui/windows/window_registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

using files_test::contentsOf;
using files_test::namesIn;
using files_test::permissionsOf;
using files_test::ScopedUmask;

bool failingWriter(platform::saving::ReplacementFile&, std::string_view)
{
    return false;
}

// Disk full on the package's copy only.
bool copyFailingWriter(platform::saving::ReplacementFile& file, std::string_view bytes)
{
    return !file.target().ends_with(".plist") && file.write(bytes);
}

class SavingTest : public TimelineTest {
protected:
    SavingTest()
    {
        folder = fs::temp_directory_path() / ("qm_saving_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        window = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled);
        window->setTitle(CFSTR("Match"));
        timeline.set_ns_window(window);
        timeline.set_window_ref(window->windowRef_());
        WINDOW_LIST_PRV__Add_Window(window, TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        rows(1);
        add(1, 1.25, 2.5);
    }

    ~SavingTest() override
    {
        timeline::setFileWriter(nullptr);
        timeline::setLargestTimelineFile(0);
        WINDOW_LIST_PRV__Remove_Window(window);
        timeline.set_ns_window(nullptr);
        timeline.set_window_ref(nullptr);
        window->close();
        fs::remove_all(folder);
    }

    // Saves through the panel, answered with the path.
    void saveAs(const fs::path& path)
    {
        testsupport::scriptedPrompts().queueSavePanelAnswer({true, path.string(), false});
        EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 1), 0);
    }

    CFRef<CFDictionaryRef> read(const fs::path& path)
    {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
        return CFRef<CFDictionaryRef>::adopt(TIMELINE__Get_Full_Timeline_Dictionary_from_NSURL(url.get()));
    }

    SInt32 save() { return TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 0); }

    fs::path backups() const
    {
        return fs::path(std::getenv("XDG_DATA_HOME")) / "Quillmatch" / "Backups" / "BACKUP folder";
    }

    // The one message shown, or "" when none or several were.
    std::string shownMessage() const
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.size() == 1 ? shown[0].alert.messageText : std::string();
    }

    fs::path folder;
    NSWindow* window;
};

TEST_F(SavingTest, NewTimelineGetsThePanelThenSavesWithout)
{
    ASSERT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 0), 0);   // no answer queued: cancelled
    auto& prompts = testsupport::scriptedPrompts();
    ASSERT_EQ(prompts.shownPanels().size(), 1u);
    EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "Match.TLcodes");
    EXPECT_EQ(prompts.shownPanels()[0].request.title, "Save Timeline");
    EXPECT_EQ(timeline.changed_since_save(), 1);

    const fs::path file = folder / "Match.TLcodes";
    saveAs(file);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder / "Match.TLcodes.plist"));
    EXPECT_EQ(timeline.changed_since_save(), 0);
    EXPECT_EQ(timeline.instances_changed(), 0);
    EXPECT_EQ(timeline.save_in_progress(), 0);
    const auto d = read(file);
    ASSERT_TRUE(d);
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(d.get(), CFSTR("rows")))), 1);

    // The file is known now: a plain save needs no panel.
    add(1, 4, 5);
    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 0), 0);
    EXPECT_EQ(prompts.shownPanels().size(), 2u);
    EXPECT_EQ(timeline.changed_since_save(), 0);
    EXPECT_EQ(prompts.shown().size(), 0u);
}

// A name that file names may not hold is refused with a message and asked for again.
TEST_F(SavingTest, ANameWithAnUnwantedCharacterIsAskedForAgain)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({true, (folder / "Half;time.TLcodes").string(), false});
    prompts.queueAnswer(0);
    saveAs(folder / "Half time.TLcodes");
    EXPECT_EQ(shownMessage(), "Please do not use ';' in file names.");
    ASSERT_EQ(prompts.shownPanels().size(), 2u);
    EXPECT_EQ(prompts.shownPanels()[1].request.proposedName, "Half;time.TLcodes");
    EXPECT_FALSE(fs::exists(folder / "Half;time.TLcodes"));
    EXPECT_TRUE(fs::exists(folder / "Half time.TLcodes"));
}

TEST_F(SavingTest, InsideAPackageTheCopyIsWrittenToo)
{
    const fs::path package = folder / "Match.GZpkg";
    fs::create_directories(package);
    saveAs(package / "Match.TLcodes");
    ASSERT_TRUE(fs::exists(package / "Match.TLcodes"));
    ASSERT_TRUE(fs::exists(package / "Match.TLcodes.plist"));
    EXPECT_EQ(contentsOf(package / "Match.TLcodes"), contentsOf(package / "Match.TLcodes.plist"));
    EXPECT_EQ(CFStringToUTF8(window->title()), "Match");
}

TEST_F(SavingTest, AFailedWriteKeepsTheOldFileAndTheFlagsAndTellsTheUser)
{
    const fs::path file = folder / "Match.TLcodes";
    saveAs(file);
    const std::string saved = contentsOf(file);
    add(1, 7, 8);
    ASSERT_EQ(timeline.changed_since_save(), 1);

    timeline::setFileWriter(failingWriter);
    const testsupport::SaveFailureLog log;
    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 0), 0);
    EXPECT_EQ(contentsOf(file), saved);
    EXPECT_EQ(timeline.changed_since_save(), 1);
    EXPECT_EQ(timeline.instances_changed(), 1);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].alert.messageText.find("could not be saved"), std::string::npos);
    EXPECT_NE(shown[0].alert.messageText.find("Match.TLcodes"), std::string::npos);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].rfind(file.string() + " could not be saved: ", 0), 0u) << log.errors()[0];
}

TEST_F(SavingTest, InsideAPackageAFailedCopyChangesNeitherFile)
{
    const fs::path package = folder / "Match.GZpkg";
    fs::create_directories(package);
    const fs::path file = package / "Match.TLcodes";
    saveAs(file);
    const std::string saved = contentsOf(file);
    add(1, 7, 8);

    timeline::setFileWriter(copyFailingWriter);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(contentsOf(file), saved);
    EXPECT_EQ(contentsOf(package / "Match.TLcodes.plist"), saved);
    EXPECT_EQ(namesIn(package), (std::vector<std::string>{"Match.TLcodes", "Match.TLcodes.plist"}));
    EXPECT_EQ(timeline.changed_since_save(), 1);
    EXPECT_NE(shownMessage().find("could not be saved. The previous version of its file is unchanged."),
              std::string::npos);
}

TEST_F(SavingTest, AReplacedFileKeepsItsPermissionsANewOneFollowsTheUmask)
{
    ScopedUmask mask(022);
    const fs::path file = folder / "Match.TLcodes";
    saveAs(file);
    EXPECT_EQ(permissionsOf(file), 0644u);

    chmod(file.c_str(), 0600);
    add(1, 7, 8);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(timeline.changed_since_save(), 0);
    EXPECT_EQ(permissionsOf(file), 0600u);

    // Save As over an existing file.
    const fs::path other = folder / "Other.TLcodes";
    std::ofstream(other) << "old";
    chmod(other.c_str(), 0640);
    saveAs(other);
    EXPECT_EQ(timeline.changed_since_save(), 0);
    EXPECT_EQ(permissionsOf(other), 0640u);
}

// The largest file a save writes is the largest the reader opens: at the limit the timeline saves,
// one byte beyond it the save is refused, nothing on disk changes and the changes stay unsaved.
TEST_F(SavingTest, ATimelineBeyondWhatOpensAgainIsNotSaved)
{
    const fs::path file = folder / "Match.TLcodes";
    saveAs(file);
    const auto size = static_cast<CFIndex>(fs::file_size(file));

    timeline.set_changed_since_save(1);
    timeline::setLargestTimelineFile(size);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(timeline.changed_since_save(), 0);
    EXPECT_EQ(shownMessage(), "");

    const std::string saved = contentsOf(file);
    add(1, 7, 8);
    timeline::setLargestTimelineFile(static_cast<CFIndex>(saved.size()));
    fs::remove_all(backups());
    g_Done_so_QUIT = 1;
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(contentsOf(file), saved);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Match.TLcodes"});
    EXPECT_FALSE(fs::exists(backups()));
    EXPECT_EQ(timeline.changed_since_save(), 1);
    EXPECT_EQ(timeline.instances_changed(), 1);
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_NE(shownMessage().find("too large to be saved"), std::string::npos);
    EXPECT_NE(shownMessage().find("Match.TLcodes"), std::string::npos);
}

// The file is written straight from the timeline, byte for byte what the whole timeline
// dictionary is written as, for rows and instances of every kind: names with markup characters or
// none, colours, ids of UTF-8 or older single bytes, notes (empty ones too), drawings, labels
// hidden, empty, with elements that are no strings, reals of every form, deleted instances.
TEST_F(SavingTest, TheFileIsByteForByteTheWholeDictionarysXML)
{
    rows(4);
    timeline.Set_Row_Name_cf(1, CFSTR("Service & <return>"), 1);
    timeline.Set_Row_Name_cf(2, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Aufschlag \u00fc \u20ac \U0001F3BE")).get(), 1);
    timeline.Set_Row_Colour_v2(2, RGBColor{65535, 1234, 0});
    add(1, 0.1, 0.30000000000000004);
    add(1, 1e-7, 5400.123456789012);
    add(1, -0.0, 123456789012345.0);
    add(2, 2, 3);
    add(2, 4, 5);
    add(2, 6, 7);
    timeline.Remove_Instance(2, 2);
    label(1, 1, {"Won", "Outcome"});
    label(1, 1, {"a & b", "<c>", "\u20ac"});
    label(1, 2, {"Net"});
    record(1, 2).labels.back()->visible = false;
    label(2, 1, {"Kept"});
    CFArrayAppendValue(record(2, 1).labels.back()->c_LABELS_mut_array.get(), kCFBooleanTrue);
    label(2, 3, {"Empty"});
    CFArrayRemoveAllValues(record(2, 3).labels.back()->c_LABELS_mut_array.get());
    record(1, 1).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("long & <rally>")));
    record(1, 3).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    const UInt8 drawing[] = {1, 2, 3, 250, 251, 252, 0, 7};
    record(2, 1).setDrawing(CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, drawing, sizeof drawing)).get());
    const unsigned char utf8ID[] = "\x0bid-\xe2\x82\xac-0001";
    const unsigned char olderID[] = "\x06id-\x8a\xa7&";
    Time_Line__::storeInstanceIDUnindexed(record(1, 2), utf8ID);
    Time_Line__::storeInstanceIDUnindexed(record(2, 3), olderID);
    std::memcpy(timeline.Get_Handle_to_row_struct(3)->unique_ID, olderID, sizeof olderID);

    const fs::path file = folder / "Match.TLcodes";
    saveAs(file);
    const auto whole = CFRef<CFMutableDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&timeline));
    const auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, whole.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    const std::string expected(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
    const std::string saved = contentsOf(file);
    ASSERT_NE(saved.find("<data>"), std::string::npos);
    EXPECT_EQ(saved, expected);

    // A label path longer than an opened file may hold is not saved.
    label(1, 3, {"x"});
    for (CFIndex n = 0; n < kMaximumDictionaryLabelPathStrings; ++n)
        CFArrayAppendValue(record(1, 3).labels.back()->c_LABELS_mut_array.get(), CFSTR("y"));
    timeline.set_changed_since_save(1);
    EXPECT_EQ(save(), 0);
    EXPECT_EQ(contentsOf(file), saved);
    EXPECT_NE(shownMessage().find("too large to be saved"), std::string::npos);
}

// What the rows hold is counted as they are written: beyond the bounds, the fresh file is dropped
// before the backup is made or anything is put in place.
TEST_F(SavingTest, ATimelineWithMoreRowsThanOpenIsNotSaved)
{
    const fs::path file = folder / "Match.TLcodes";
    saveAs(file);
    const std::string saved = contentsOf(file);
    fs::remove_all(backups());
    rows(kMaximumDictionaryTimelineRows + 1);
    EXPECT_EQ(save(), 0);
    EXPECT_TRUE(contentsOf(file) == saved);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Match.TLcodes"});
    EXPECT_FALSE(fs::exists(backups()));
    EXPECT_EQ(timeline.changed_since_save(), 1);
    EXPECT_NE(shownMessage().find("too large to be saved"), std::string::npos);
}

TEST_F(SavingTest, AChangedTimelineIsBackedUpBeforeItIsReplaced)
{
    const fs::path file = folder / "Match.TLcodes";
    saveAs(file);
    const fs::path backups = fs::path(std::getenv("XDG_DATA_HOME")) / "Quillmatch" / "Backups" / "BACKUP folder";
    fs::remove_all(backups);

    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 0), 0);   // unchanged: no backup
    EXPECT_FALSE(fs::exists(backups));
    const std::string before = contentsOf(file);
    add(1, 9, 10);
    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 0), 0);
    ASSERT_TRUE(fs::exists(backups));
    ASSERT_EQ(std::distance(fs::directory_iterator(backups), fs::directory_iterator()), 1);
    EXPECT_EQ(contentsOf(fs::directory_iterator(backups)->path()), before);
    EXPECT_NE(contentsOf(file), before);
}

TEST_F(SavingTest, RefusalsAndSkips)
{
    g_Done_so_QUIT = 1;
    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 1), 0);   // panel cancelled
    EXPECT_EQ(g_Done_so_QUIT, 0);

    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(nullptr, nullptr, 0), -1);
    timeline.set_save_in_progress(1);
    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 1), 0);
    timeline.set_save_in_progress(0);
    g_SKIP_WHEN_COMBINING_TIMELINES = 1;
    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window, nullptr, 1), 0);
    g_SKIP_WHEN_COMBINING_TIMELINES = 0;
    EXPECT_EQ(testsupport::scriptedPrompts().shownPanels().size(), 1u);

    NSWindow* other = new NSWindow(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskTitled);
    EXPECT_EQ(TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(other, nullptr, 0), 0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Not a timeline window.");
    other->close();
}

}  // namespace

// The timeline's note and its window's rectangle ride in the saved file; a file without them opens
// with no note.
TEST_F(SavingTest, TheTimelineNoteSurvivesASaveAndReopening)
{
    const fs::path path = folder / "Noted.TLcodes";
    saveAs(path);
    Time_Line__ plain;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(plain, read(path)), 1);
    EXPECT_EQ(plain.c_note_text().get(), nullptr);
    EXPECT_EQ(plain.c_note_window_rect().left, plain.c_note_window_rect().right);

    timeline.set_c_note_text(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("Wind from the north\nsecond half")));
    timeline.set_c_note_window_rect(Rect{100, 40, 130, 440});
    timeline.set_changed_since_save(1);
    ASSERT_EQ(save(), 0);
    Time_Line__ reopened;
    ASSERT_EQ(timeline::Apply_Timeline_Dictionary(reopened, read(path)), 1);
    ASSERT_NE(reopened.c_note_text().get(), nullptr);
    EXPECT_EQ(CFStringToUTF8(reopened.c_note_text().get()), "Wind from the north\nsecond half");
    EXPECT_EQ(reopened.c_note_window_rect().top, 100);
    EXPECT_EQ(reopened.c_note_window_rect().bottom, 130);
    EXPECT_EQ(reopened.c_note_window_rect().right, 440);
}

namespace {

// After Save As the timeline's matrices name it anew: one named after the timeline takes its new
// name; one saved under a file of its own keeps its name.
TEST_F(SavingTest, SaveAsRenamesTheMatricesNamedAfterTheTimeline)
{
    const auto matrixNamed = [](WindowRef w) { return CFStringToUTF8(MATRIX__matrix_of(w)->get_Title()); };
    WindowRef following = MATRIX__create2(window->windowRef_());
    WindowRef saved = MATRIX__create2(window->windowRef_());
    ASSERT_NE(following, nullptr);
    ASSERT_NE(saved, nullptr);
    MATRIX__matrix_of(saved)->file_url = CFRef<CFURLRef>::adopt(
        CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp/Match.GZmatx"), kCFURLPOSIXPathStyle, false));
    ASSERT_EQ(matrixNamed(following), "Match");
    saveAs(folder / "Final.TLcodes");
    EXPECT_EQ(CFStringToUTF8(window->title()), "Final");
    EXPECT_EQ(matrixNamed(following), "Final");
    EXPECT_EQ(CFStringToUTF8(NSWindow::fromWindowRef(following)->title()), "Final");
    EXPECT_EQ(matrixNamed(saved), "Match");
    for (WindowRef w : {following, saved}) {
        MATRIX__matrix_of(w)->change_count = 0;
        MATRIX__quit(w);
    }
}

}  // namespace
