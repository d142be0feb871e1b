// The text window: made by its command, saved through the save panel, read back with its text,
// title and rectangle; files that are no text files open empty.
#include "core/file_paths.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/outputs/text_window.h"
#include "platform/appkit/prompt.h"
#include "platform/appkit/view.h"
#include "support/environment.h"
#include "timeline/saving.h"
#include "ui/front_windows.h"
#include "ui/window_registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : std::string("<none>"); }

class TextWindowTest : public testing::Test {
protected:
    TextWindowTest() { fs::create_directories(folder); }
    ~TextWindowTest() override
    {
        while (WindowRef w = Front_Window_Of_Type(SIMPLE_TEXT_EDITOR_WINDOW))
            WINDOW__Close_Dispose_Window(w);
        fs::remove_all(folder);
    }

    static MLTE_Base_class__* openFile(const fs::path& path)
    {
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        if (FILE__Copy_NSString_to_FSRef(text.get(), &ref) != 0)
            return nullptr;
        return MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(&ref, 0, 0, nullptr));
    }

    fs::path folder = fs::temp_directory_path() / ("qm_text_window_" + std::to_string(getpid()));
};

TEST_F(TextWindowTest, ANewWindowIsAnEditableTextUnderItsTitle)
{
    MLTE_Base_class__* window = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("New text window")));
    ASSERT_NE(window, nullptr);
    NSWindow* host = NSWindow::fromWindowRef(window->window());
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(utf8(host->title()), "New text window");
    EXPECT_EQ(NSWindow_contentView(host), window->textView());
    EXPECT_TRUE(window->textView()->isEditable());
    EXPECT_EQ(utf8(window->textView()->string()), "");
    MLTE_Base_class__* second = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 300, 200, CFSTR("New text window")));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(utf8(NSWindow::fromWindowRef(second->window())->title()), "New text window [2]");
}

TEST_F(TextWindowTest, SaveAsWritesTheTextThatReopensWithItsTitleAndPlace)
{
    MLTE_Base_class__* window = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("Notes")));
    ASSERT_NE(window, nullptr);
    window->textView()->setString(CFSTR("Pressing high\rwins the ball"));
    const fs::path file = folder / "Notes.GZtxt";
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({false, ""});
    EXPECT_EQ(window->Save_As(1), 1) << "cancelled";
    EXPECT_FALSE(fs::exists(file));

    prompts.queueSavePanelAnswer({true, file.string()});
    SelectWindow(window->window());
    ASSERT_EQ(Do_Save_and_Save_As(1, true), 0);
    ASSERT_EQ(prompts.shownPanels().size(), 2u);
    EXPECT_EQ(prompts.shownPanels()[1].request.proposedName, "Notes.GZtxt");
    ASSERT_TRUE(fs::exists(file));
    Rect saved{};
    GetWindowBounds(window->window(), kWindowContentRgn, &saved);
    WINDOW__Close_Dispose_Window(window->window());

    MLTE_Base_class__* reopened = openFile(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(utf8(reopened->textView()->string()), "Pressing high\rwins the ball");
    EXPECT_EQ(utf8(NSWindow::fromWindowRef(reopened->window())->title()), "Notes");
    EXPECT_EQ(reopened->c_last_saved_path, file.string());
    Rect now{};
    GetWindowBounds(reopened->window(), kWindowContentRgn, &now);
    EXPECT_EQ((std::array<SInt16, 2>{now.right - now.left, now.bottom - now.top}),
              (std::array<SInt16, 2>{static_cast<SInt16>(saved.right - saved.left), static_cast<SInt16>(saved.bottom - saved.top)}));
}

TEST_F(TextWindowTest, FilesThatAreNoTextFilesOpenEmptyAndNarrowRectanglesGrow)
{
    struct Case {
        const char* name;
        std::string content;
        SInt32 loaded;
    };
    const std::string narrow =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>text</key><string>x</string>"
        "<key>2000</key><string>100</string><key>2001</key><string>100</string>"
        "<key>2002</key><string>150</string><key>2003</key><string>120</string></dict></plist>";
    const Case cases[] = {
        {"garbage.GZtxt", "not a property list", -1},
        {"array.GZtxt", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", -1},
        {"number text.GZtxt", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>text</key><integer>3</integer></dict></plist>", -1},
        {"narrow.GZtxt", narrow, 0},
    };
    for (const Case& c : cases) {
        std::ofstream(folder / c.name) << c.content;
        MLTE_Base_class__* window = openFile(folder / c.name);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(KQTXNObjectLoadFromFsRef(*window, (folder / c.name).string()), c.loaded) << c.name;
        EXPECT_EQ(utf8(window->textView()->string()), c.loaded == 0 ? "x" : "") << c.name;
        if (c.loaded == 0) {
            Rect r{};
            GetWindowBounds(window->window(), kWindowContentRgn, &r);
            EXPECT_EQ(r.right - r.left, 100) << "a saved width under 100 opens 100 wide";
            EXPECT_EQ(r.bottom - r.top, 100);
        }
    }
    MLTE_Base_class__* window = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("T")));
    EXPECT_EQ(KQTXNObjectLoadFromFsRef(*window, (folder / "missing.GZtxt").string()), 0);
    EXPECT_EQ(window->Save_Content(""), -2345);
}

}  // namespace
