// Document windows remembered at quit and opened again at start, and opening every timeline of a
// folder tree.
#include "app/windows_at_quit.h"
#include "documents/folder_timelines.h"

#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "core/window_types.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "support/environment.h"
#include "support/timeline_documents.h"
#include "timeline/documents/complete_opening.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "timeline/open_timelines.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class DocumentWindowsTest : public testing::Test {
protected:
    DocumentWindowsTest()
    {
        platform::setScreenService(&screens_);
        testsupport::scriptedPrompts().reset();
    }
    ~DocumentWindowsTest() override
    {
        for (Time_Line__* timeline : Open_Timelines())
            delete timeline;
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("NSQuitAlwaysKeepsWindows"));
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("windows open at quit"));
        platform::setScreenService(nullptr);
    }

    Time_Line__* open(const fs::path& path)
    {
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0);
        NSWindow* window = nullptr;
        Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&ref, 0, &window);
        return window ? static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)) : nullptr;
    }

    // The recorded windows as (URL, type); "-" for an entry without a URL.
    std::vector<std::pair<std::string, SInt32>> recorded()
    {
        std::vector<std::pair<std::string, SInt32>> entries;
        CFTypeRef record = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("windows open at quit"));
        EXPECT_NE(record, nullptr);
        if (!record)
            return entries;
        auto windows = static_cast<CFArrayRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(record), CFSTR("windows")));
        for (CFIndex n = 0; n < CFArrayGetCount(windows); ++n) {
            auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(windows, n));
            auto url = static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("URL")));
            SInt32 type = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(entry, CFSTR("type"))), kCFNumberSInt32Type, &type);
            entries.emplace_back(url ? CFStringToUTF8(url) : "-", type);
        }
        return entries;
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 778)}}};
    files_test::TemporaryFolder folder_;
};

TEST_F(DocumentWindowsTest, VisibleTimelinesAreRememberedAndOpenAgainAtStart)
{
    const fs::path first = folder_.path() / "Game one.TLcodes", second = folder_.path() / "Ré two.TLcodes";
    testsupport::writeOneInstanceTimeline(first);
    testsupport::writeOneInstanceTimeline(second);
    Time_Line__* a = open(first);
    Time_Line__* b = open(second);
    ASSERT_TRUE(a && b);
    NSWindow::fromWindowRef(a->window_ref())->orderOut();   // hidden: not remembered

    USER_DEFAULTS__Save_Open_Windows_details_on_QUIT();
    EXPECT_TRUE(recorded().empty());   // windows close at quit

    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("NSQuitAlwaysKeepsWindows"));
    USER_DEFAULTS__Save_Open_Windows_details_on_QUIT();
    const std::vector<std::pair<std::string, SInt32>> expected{{second.string(), TIMELINE_WINDOW}};
    EXPECT_EQ(recorded(), expected);

    for (Time_Line__* timeline : Open_Timelines())
        delete timeline;
    fs::remove(first);
    USER_DEFAULTS__Open_remembered_windows_on_START();
    const std::vector<Time_Line__*> reopened = Open_Timelines();
    ASSERT_EQ(reopened.size(), 1u);
    EXPECT_NE(CFStringToUTF8(reopened[0]->timeline_file().url_path_cf).find("two.TLcodes"), std::string::npos);
    EXPECT_EQ(recorded(), expected);   // the record stays
}

TEST_F(DocumentWindowsTest, LegacyCodeWindowsAreRememberedByTheirFile)
{
    const fs::path file = folder_.path() / "Match buttons.CWcode";
    std::ofstream(file) << "kept";
    Code_Input_class__* saved = Create_New_Code_Input_Window(false);
    Code_Input_class__* unsaved = Create_New_Code_Input_Window(false);
    ASSERT_TRUE(saved && unsaved);
    saved->c_file_path = file.string();
    NSWindow::fromWindowRef(saved->c_window)->orderFront();   // front-most first

    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("NSQuitAlwaysKeepsWindows"));
    USER_DEFAULTS__Save_Open_Windows_details_on_QUIT();
    const std::vector<std::pair<std::string, SInt32>> expected{{file.string(), CODE_INPUT_WINDOW},
                                                               {"-", CODE_INPUT_WINDOW}};
    EXPECT_EQ(recorded(), expected);
    for (Code_Input_class__* window : {saved, unsaved})
        NSWindow::fromWindowRef(window->c_window)->close();
}

TEST_F(DocumentWindowsTest, OpenAllTimelinesSkipsBackupsAndLinks)
{
    const fs::path root = folder_.path() / "Season";
    testsupport::writeOneInstanceTimeline(root / "a.TLcodes");
    testsupport::writeOneInstanceTimeline(root / "Round 2" / "game.tlcodes");
    testsupport::writeOneInstanceTimeline(root / "BACKUP folder" / "old.TLcodes");
    testsupport::writeOneInstanceTimeline(folder_.path() / "Elsewhere" / "far.TLcodes");
    fs::create_directory_symlink(folder_.path() / "Elsewhere", root / "linked");
    fs::create_directory_symlink(root, root / "Round 2" / "loop");
    std::ofstream(root / "notes.txt") << "not a timeline";

    g_count_items_found_doing_directory_search = 0;
    EXPECT_EQ(Open_all_Timelines_in_Folder(root.string()), 2);
    EXPECT_EQ(g_count_items_found_doing_directory_search, 2);
    EXPECT_EQ(Open_Timelines().size(), 2u);
    std::string shown;
    for (const auto& prompt : testsupport::scriptedPrompts().shown())
        shown += prompt.alert.messageText + " / " + prompt.alert.informativeText + "\n";
    EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0) << shown;
}

}  // namespace
