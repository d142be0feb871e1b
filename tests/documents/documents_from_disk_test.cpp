// What a file from disk opens as: its type and creator codes first where they say, then its
// extension, compared exactly or in any letter case as each kind asks.
#include "documents/documents_from_disk.h"

#include "core/files/file_paths.h"
#include "spreadsheet/spread_sheet.h"
#include "diagnostics/activity_log.h"
#include "documents/file_dialog_area.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/track_editing_commands.h"
#include "platform/appkit/services/document_controller.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr OSType code(const char (&t)[5])
{
    return static_cast<OSType>(static_cast<UInt8>(t[0])) << 24 | static_cast<OSType>(static_cast<UInt8>(t[1])) << 16 |
           static_cast<OSType>(static_cast<UInt8>(t[2])) << 8 | static_cast<OSType>(static_cast<UInt8>(t[3]));
}

TEST(DocumentsFromDisk, FilesAreToldApartByTheirCodesAndExtensions)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_disk_kinds_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Sheet.MCtxt");
    struct Case {
        const char* name;
        OSType creator;
        OSType type;
        DiskDocumentKind kind;
        bool folder = false;
    };
    using K = DiskDocumentKind;
    for (const Case& c :
         {Case{"Match.TLCODES", 0, 0, K::timeline}, Case{"Notes", code("ZARE"), code("TEXT"), K::timeline},
          Case{"Match.cd", 0, 0, K::timeline}, Case{"Counts.gzmatx", 0, 0, K::matrix},
          Case{"Sheet.MCtxt/index.txt", 0, 0, K::multiCell}, Case{"Capture.tlshare", 0, 0, K::share},
          Case{"Match.WQrf", 0, 0, K::moviePackage, true}, Case{"Match.ZBpkg", 0, 0, K::moviePackage, true},
          Case{"Match.gzpkg", 0, 0, K::movie, true}, Case{"List.XML", 0, 0, K::xmlEditList},
          Case{"Buttons.CWcodeWQ", 0, 0, K::codeInput}, Case{"Buttons", code("YLWQ"), code("INP5"), K::codeInput},
          Case{"Buttons", code("ABCD"), code("INP5"), K::movie}, Case{"Clips.GZmOrg", 0, 0, K::organiser},
          Case{"Clips", code("ZARE"), code("mOrg"), K::organiser}, Case{"Notes.gztxt", 0, 0, K::text},
          Case{"Notes", code("YLZB"), code("Stxt"), K::text}, Case{"Match.mov", 0, 0, K::movie},
          Case{"Run.ActivityLogger2", 0, 0, K::activityLog}, Case{"Run.activitylog", 0, 0, K::activityLog}}) {
        const fs::path path = folder / c.name;
        fs::remove_all(path);
        if (c.folder)
            fs::create_directories(path);
        else
            std::ofstream(path) << "x";
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        ASSERT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0) << c.name;
        if (c.creator) {
            FSCatalogInfo info{};
            info.finderInfo.fileCreator = c.creator;
            info.finderInfo.fileType = c.type;
            ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info), noErr) << c.name;
        }
        EXPECT_EQ(Disk_Document_Kind(&ref), c.kind) << c.name;
    }
    fs::remove_all(folder);
}

// A scrambled activity log opened from disk is written again beside itself as readable text; a
// line cut off before its end marker is kept as it stands.
TEST(DocumentsFromDisk, AnActivityLogOpensAsItsReadableText)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_activity_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path log = folder / "Run.ActivityLogger2";
    std::string written;
    for (const char* line : {"Open file: /films/Match.TLcodes", "x", "Close window: Match  frame: 1,2,3,4  "}) {
        std::string scrambled = std::string(line) + std::string(16, ' ');
        KQLogActivity::Encode_decode_v2(scrambled, true, "0003001100070000001400020009000500150001001200060004001300100008");
        written += scrambled + "<E>\n";
    }
    std::ofstream(log, std::ios::binary) << written << "cut off";

    FSRef ref{};
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(log.string()));
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0);
    SInt32 alreadyOpen = -1;
    EXPECT_EQ(Open_File_From_Disk(&ref, alreadyOpen), 0);
    std::ifstream readable(log.string() + ".txt", std::ios::binary);
    const std::string decoded{std::istreambuf_iterator<char>(readable), std::istreambuf_iterator<char>()};
    EXPECT_EQ(decoded, "Open file: /films/Match.TLcodes\nx\nClose window: Match  frame: 1,2,3,4\ncut off\n");
    fs::remove_all(folder);
}

// "Test choose file" opens the chosen file as from disk (an activity log: its readable text appears
// beside it); a cancelled chooser opens nothing.
TEST(DocumentsFromDisk, TestChooseFileOpensTheChosenFile)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_test_choose_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path log = folder / "Run.ActivityLog";
    std::ofstream(log) << "plain";
    for (const bool confirmed : {false, true}) {
        auto& prompts = testsupport::scriptedPrompts();
        prompts.reset();
        platform::OpenPanelAnswer answer;
        answer.confirmed = confirmed;
        answer.path = log.string();
        prompts.queueOpenPanelAnswer(answer);
        EXPECT_EQ(Test_Choose_File_NavSer(), 0);
        ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
        EXPECT_EQ(prompts.shownOpenPanels().front().request.title, "Test choose file");
        EXPECT_EQ(fs::exists(log.string() + ".txt"), confirmed);
    }
    fs::remove_all(folder);
}

// The generic open gives the chosen file's spec and opens it unless asked not to; a chosen file that
// is gone is told.
TEST(DocumentsFromDisk, TheGenericOpenGivesTheChosenFileAndOpensItUnlessAskedNot)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_generic_open_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const struct {
        const char* name;
        bool exists;
        SInt32 dontOpen;
        bool opened;
        bool told;
    } cases[] = {
        {"Opened.ActivityLog", true, 0, true, false},
        {"Kept.ActivityLog", true, 1, false, false},
        {"Gone.ActivityLog", false, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path log = folder / c.name;
        if (c.exists)
            std::ofstream(log) << "plain";
        auto& prompts = testsupport::scriptedPrompts();
        prompts.reset();
        platform::OpenPanelAnswer answer;
        answer.confirmed = true;
        answer.path = log.string();
        prompts.queueOpenPanelAnswer(answer);
        FSSpec spec{};
        EXPECT_EQ(NAVIGATION_SERVICES__Open_Get_FSSpec(&spec, 0, PSTR("Test open"), c.dontOpen), 0);
        ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
        EXPECT_EQ(prompts.shownOpenPanels().front().request.title, "Test open");
        EXPECT_EQ(fs::exists(log.string() + ".txt"), c.opened);
        EXPECT_EQ(!prompts.shown().empty() && prompts.shown().back().alert.messageText == "Error opening file.", c.told);
        if (c.exists)
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), c.name);
    }
    fs::remove_all(folder);
}

// A movie opened from disk takes the audio-multiply setting like the movies already open.
TEST(DocumentsFromDisk, AMovieOpenedFromDiskTakesTheAudioMultiplySetting)
{
    const std::string movie = QUILL_FIXTURES_DIR "/movies/testcard.mp4";
    FSRef ref{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movie)).get(), &ref), 0);
    g_PREFERENCE_audio_multiply = 200;
    SInt32 alreadyOpen = 0;
    EXPECT_EQ(Open_File_From_Disk(&ref, alreadyOpen), 0);
    g_PREFERENCE_audio_multiply = 100;
    Movie_Display_Class__* shown = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
            shown = display;
    ASSERT_TRUE(shown);
    long sounds = 0;
    for (long index = 1; index <= GetMovieTrackCount(shown->q_Movie_MD); ++index) {
        const Track track = GetMovieIndTrack(shown->q_Movie_MD, index);
        if (GetTrackMediaType(track) == SoundMediaType) {
            ++sounds;
            EXPECT_EQ(GetTrackVolume(track), 512);
        }
    }
    EXPECT_EQ(sounds, 1);
    shown->c_ns_Window_MD->close();
}

// A file of no kind of its own goes to the import picked in the open dialog's format menu; without
// one it is offered to the movie display, which tells that it is no movie.
TEST(DocumentsFromDisk, APickedImportFormatTakesAFileOfNoOtherKind)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_import_format_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path talk = folder / "talk.txt";
    std::ofstream(talk) << "00:00:01\tAna\tHello\r00:00:04\tBen\tGood morning\r";
    FSRef ref{};
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(talk.string()));
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0);
    const auto sheets = [] {
        int count = 0;
        for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
            count += SPREAD_SHEET_class__::of(window) != nullptr;
        return count;
    };
    const std::vector<std::string> formats = Open_Dialog_Formats();
    ASSERT_EQ(formats.size(), 7u);
    SInt32 alreadyOpen = 0;
    for (const std::string& picked : {std::string(), formats[4], std::string("IMPORT: TRANSCRIPTION")}) {
        SCOPED_TRACE(picked);
        testsupport::scriptedPrompts().reset();
        const int before = sheets();
        g_format_menuName_Nav_Serv = picked;
        EXPECT_EQ(Open_File_From_Disk(&ref, alreadyOpen), 0);
        EXPECT_EQ(sheets(), before + (picked.empty() ? 0 : 1));
    }
    g_format_menuName_Nav_Serv.clear();
    for (WindowRef window = GetWindowList(); window;) {
        WindowRef next = GetNextWindow(window);
        delete SPREAD_SHEET_class__::of(window);
        window = next;
    }
    fs::remove_all(folder);
}

}  // namespace

namespace {

// Only files that opened are entered among the recent items: a damaged file of each kind is refused
// (and told) without entering them; a movie that opens enters them.
TEST(DocumentsFromDisk, OnlyFilesThatOpenEnterTheRecentItems)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_recent_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    NSDocumentController* documents = NSDocumentController::sharedDocumentController();
    struct Case {
        std::string path;
        bool opens;
    };
    const std::vector<Case> cases = {
        {(folder / "Damaged.TLcodes").string(), false},
        {(folder / "Damaged.mov").string(), false},
        {(folder / "Damaged.GZmOrg").string(), false},
        {(folder / "Damaged.CWcodeWQ").string(), false},
        {QUILL_FIXTURES_DIR "/movies/testcard.mp4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (!c.opens)
            std::ofstream(c.path) << "not what it claims to be";
        documents->clearRecentDocuments();
        testsupport::scriptedPrompts().reset();
        FSRef ref{};
        ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.path)).get(), &ref), 0);
        SInt32 alreadyOpen = 0;
        Open_File_From_Disk(&ref, alreadyOpen);
        const auto urls = CFRef<CFArrayRef>::adopt(documents->recentDocumentURLs());
        EXPECT_EQ(CFArrayGetCount(urls.get()), c.opens ? 1 : 0);
    }
    for (NSWindow* window : std::vector<NSWindow*>(NSWindow::windows()))
        if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
            display->c_ns_Window_MD->close();
    documents->clearRecentDocuments();
    fs::remove_all(folder);
}

}  // namespace
