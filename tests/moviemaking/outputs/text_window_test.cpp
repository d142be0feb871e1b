// The text window: made by its command, saved through the save panel, read back with its text,
// title and rectangle; damaged files and texts too long to lay out are refused with a message.
#include "core/files/file_paths.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "documents/document_saving.h"
#include "documents/documents_from_disk.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/view.h"
#include "support/environment.h"
#include "support/save_failure_log.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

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
    EXPECT_EQ(GetWindowBounds(window->window(), kWindowContentRgn, &saved), noErr);
    WINDOW__Close_Dispose_Window(window->window());

    MLTE_Base_class__* reopened = openFile(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(utf8(reopened->textView()->string()), "Pressing high\rwins the ball");
    EXPECT_EQ(utf8(NSWindow::fromWindowRef(reopened->window())->title()), "Notes");
    EXPECT_EQ(reopened->c_last_saved_path, file.string());
    Rect now{};
    EXPECT_EQ(GetWindowBounds(reopened->window(), kWindowContentRgn, &now), noErr);
    EXPECT_EQ((std::array<SInt16, 2>{now.right - now.left, now.bottom - now.top}),
              (std::array<SInt16, 2>{static_cast<SInt16>(saved.right - saved.left), static_cast<SInt16>(saved.bottom - saved.top)}));
}

std::string textFile(const std::string& text)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>text</key><string>" + text +
           "</string><key>2000</key><string>100</string><key>2001</key><string>100</string>"
           "<key>2002</key><string>150</string><key>2003</key><string>120</string></dict></plist>";
}

std::string repeated(std::string_view unit, std::size_t times)
{
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t n = 0; n < times; ++n)
        out += unit;
    return out;
}

TEST_F(TextWindowTest, AReadableFileOpensAndNarrowRectanglesGrow)
{
    std::ofstream(folder / "narrow.GZtxt") << textFile("x");
    MLTE_Base_class__* window = openFile(folder / "narrow.GZtxt");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(utf8(window->textView()->string()), "x");
    Rect r{};
    EXPECT_EQ(GetWindowBounds(window->window(), kWindowContentRgn, &r), noErr);
    EXPECT_EQ(r.right - r.left, 100) << "a saved width under 100 opens 100 wide";
    EXPECT_EQ(r.bottom - r.top, 100);
    EXPECT_EQ(KQTXNObjectLoadFromFsRef(*window, (folder / "missing.GZtxt").string()), 0);
    EXPECT_EQ(window->Save_Content(""), -2345);

    // Paragraphs of 10,000 characters, 30 combining marks on a character, marks on every letter and
    // 50,000 changes of writing direction are within what a window lays out.
    const std::string longest = repeated("abcdefghij", 1000) + "\n" + repeated("abcdefghij", 1000) + "\n" +
                                "a" + repeated("\xcc\x81", 30) + "\n" + repeated("e\xcc\x82", 5000) + "\n" +
                                repeated(repeated("a \xd7\x90 ", 2500) + "\n", 10);
    std::ofstream(folder / "longest.GZtxt") << textFile(longest);
    MLTE_Base_class__* full = openFile(folder / "longest.GZtxt");
    ASSERT_NE(full, nullptr) << "within the bounds";
    EXPECT_EQ(CFStringGetLength(full->textView()->string()), 130045);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

// Saved edges that cannot be read cost the window its place, not its text: it opens at the usual
// place, and the user is told once. Negative edges (a screen left of the main one) are a place,
// brought onto a screen.
TEST_F(TextWindowTest, UnreadableEdgesOpenTheTextAtTheUsualPlaceAndSaySo)
{
    const auto withEdges = [](const std::string& edges) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>text</key><string>x</string>" + edges +
               "</dict></plist>";
    };
    const auto edge = [](const char* key, const char* value) {
        return std::string("<key>") + key + "</key><string>" + value + "</string>";
    };
    const std::string placed = edge("2000", "100") + edge("2001", "-500") + edge("2002", "400") + edge("2003", "-100");
    const struct {
        const char* name;
        std::string content;
        bool told;
    } cases[] = {
        {"placed.GZtxt", withEdges(placed), false},
        {"no edges.GZtxt", withEdges(""), false},
        {"huge.GZtxt", withEdges(edge("2000", "-2147483648") + edge("2001", "100") + edge("2002", "2147483647") + edge("2003", "600")), true},
        {"words.GZtxt", withEdges(edge("2000", "top") + edge("2001", "100") + edge("2002", "400") + edge("2003", "1e309")), true},
        {"one missing.GZtxt", withEdges(edge("2000", "100") + edge("2001", "100") + edge("2002", "400")), true},
    };
    auto& prompts = testsupport::scriptedPrompts();
    for (const auto& c : cases) {
        prompts.reset();
        std::ofstream(folder / c.name) << c.content;
        MLTE_Base_class__* window = openFile(folder / c.name);
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(utf8(window->textView()->string()), "x") << c.name;
        Rect r{};
        EXPECT_EQ(GetWindowBounds(window->window(), kWindowContentRgn, &r), noErr);
        if (std::string(c.name) == "placed.GZtxt")
            EXPECT_EQ((std::array<SInt16, 2>{r.top, SInt16(r.right - r.left)}), (std::array<SInt16, 2>{100, 400}));
        else
            EXPECT_EQ(r.top, 60) << c.name << ": the usual place, below the toolbar";
        ASSERT_EQ(prompts.shown().size(), c.told ? 1u : 0u) << c.name;
        if (c.told)
            EXPECT_EQ(prompts.shown()[0].alert.messageText, std::string("The document \"") + c.name +
                                                                "\" could be opened only in part. Its saved window position could "
                                                                "not be read: it opens at the usual place.");
        WINDOW__Close_Dispose_Window(window->window());
    }
}

// Damaged files and texts too long to lay out open no window: the user is told the file's name and
// why, and the file stays as it was.
TEST_F(TextWindowTest, DamagedAndOverlongFilesAreRefusedWithTheirNameAndReason)
{
    const std::string whole = textFile("Pressing high\rwins the ball");
    std::string flippedTag = whole;
    flippedTag[whole.find("<dict>") + 2] ^= 0x20;
    std::string flippedKey = whole;
    flippedKey[whole.find("<key>text") + 5] ^= 0x01;
    const std::string gzipHeader("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.GZtxt", "", "damaged: the file is empty"},
        {"garbage.GZtxt", "not a property list", "damaged: it is not a text file of this program"},
        {"truncated head.GZtxt", whole.substr(0, 40), "damaged: it is not a text file of this program"},
        {"truncated middle.GZtxt", whole.substr(0, whole.size() / 2), "damaged: it is not a text file of this program"},
        {"truncated tail.GZtxt", whole.substr(0, whole.size() - 3), "damaged: it is not a text file of this program"},
        {"flipped tag.GZtxt", flippedTag, "damaged: it is not a text file of this program"},
        {"flipped key.GZtxt", flippedKey, "damaged: it holds no text"},
        {"gzip.GZtxt", gzipHeader + whole, "damaged: it is not a text file of this program"},
        {"bad gzip.GZtxt", gzipHeader + "\xff\xfe\x00garbage", "damaged: it is not a text file of this program"},
        {"array.GZtxt", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
         "damaged: it is not a text file of this program"},
        {"number text.GZtxt", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>text</key><integer>3</integer></dict></plist>",
         "damaged: it holds no text"},
        {"one line.GZtxt", textFile(std::string(20 * 1024 * 1024, 'a')), "the file is too large"},
        {"long text.GZtxt", textFile(repeated(std::string(99, 'x') + "\n", 20001)), "the text is longer than 2,000,000 characters"},
        {"long line.GZtxt", textFile(std::string(10001, 'a')), "a paragraph is longer than 10,000 characters"},
        {"marks.GZtxt", textFile("a" + repeated("\xcc\x81", 200000)), "a character carries more than 30 combining marks"},
        {"marks apart.GZtxt", textFile(repeated("a" + repeated("\xcc\x81", 9999) + "\n", 20)),
         "a character carries more than 30 combining marks"},
        {"bidi runs.GZtxt", textFile(repeated("a\xd7\x90", 50000)), "a paragraph is longer than 10,000 characters"},
        {"bidi paragraphs.GZtxt", textFile(repeated(repeated("a\xd7\x90", 1000) + "\n", 60)),
         "the text changes writing direction more than 50,000 times"},
        {"direction marks.GZtxt", textFile(repeated("\xe2\x80\xae" "a\n", 50001)),
         "the text changes writing direction more than 50,000 times"},
    };
    auto& prompts = testsupport::scriptedPrompts();
    NSDocumentController* documents = NSDocumentController::sharedDocumentController();
    documents->clearRecentDocuments();
    for (const Case& c : cases) {
        prompts.reset();
        std::ofstream(folder / c.name, std::ios::binary) << c.content;
        FSRef ref{};
        ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder / c.name).string())).get(), &ref), 0);
        SInt32 alreadyOpen = 0;
        EXPECT_EQ(Open_File_From_Disk(&ref, alreadyOpen), 0) << c.name;
        EXPECT_EQ(Front_Window_Of_Type(SIMPLE_TEXT_EDITOR_WINDOW), nullptr) << c.name;
        EXPECT_EQ(CFArrayGetCount(CFRef<CFArrayRef>::adopt(documents->recentDocumentURLs()).get()), 0) << "not a recent item";
        ASSERT_EQ(prompts.shown().size(), 1u) << c.name;
        const std::string message = prompts.shown()[0].alert.messageText;
        EXPECT_NE(message.find(std::string("'") + c.name + "' could not be opened: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_EQ(fs::file_size(folder / c.name), c.content.size()) << c.name;
        MLTE_Base_class__* window = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("T")));
        window->textView()->setString(CFSTR("kept"));
        EXPECT_EQ(KQTXNObjectLoadFromFsRef(*window, (folder / c.name).string()), -1) << c.name;
        EXPECT_EQ(utf8(window->textView()->string()), "kept") << c.name;
        window->noteTextSaved();
        WINDOW__Close_Dispose_Window(window->window());
    }
}

// A failed save names the file and the reason, keeps the window's text unsaved and the old file whole.
TEST_F(TextWindowTest, AFailedSaveNamesTheFileAndTheReason)
{
    MLTE_Base_class__* window = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("Notes")));
    ASSERT_NE(window, nullptr);
    window->textView()->setString(CFSTR("Pressing high"));
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueSavePanelAnswer({true, (folder / "no such folder" / "Notes.GZtxt").string()});
    const testsupport::SaveFailureLog log;
    EXPECT_EQ(window->Save_As(1), ioErr);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText,
              "The file 'Notes.GZtxt' could not be saved: the file or its folder does not exist. Its previous version is unchanged.");
    EXPECT_EQ(log.errors(), std::vector<std::string>{(folder / "no such folder" / "Notes.GZtxt").string() +
                                                     " could not be saved: the file or its folder does not exist"});
    EXPECT_TRUE(window->hasUnsavedText());
    EXPECT_TRUE(window->c_last_saved_path.empty());
    window->noteTextSaved();
}

}  // namespace
