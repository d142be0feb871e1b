// Every kind of document saved and killed after each step of its save in turn: it is always the
// previous document or the new one, whole, and the next save clears what the killed one left.
#include "analysis/matrix/matrix_organiser.h"
#include "analysis/matrix/matrix_view.h"
#include "spreadsheet/package_saving.h"
#include "spreadsheet/spread_sheet.h"
#include "capture/timeline_share_writer.h"
#include "codewindow/code_window_file.h"
#include "core/files/file_paths.h"
#include "core/text/text_file_primitives.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/export/export_information.h"
#include "moviemaking/organiser/organiser_file.h"
#include "moviemaking/organiser/organiser_model.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/zip_archive.h"
#include "platform/saving/replacement_package.h"
#include "support/kill_at_steps.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "timeline/documents/capture_share_file.h"
#include "timeline/documents/saving.h"
#include "timeline/documents/timeline_file.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

CFRef<CFURLRef> url(const fs::path& path)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(path.string()).get(), kCFURLPOSIXPathStyle, false));
}

CFRef<CFDataRef> data(const std::string& bytes)
{
    return CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size())));
}

// A timeline in a timeline window, saved at its path with the first instance's end at 2 +
// version: a row of one instance, and a row of labelled instances with notes, written straight
// from the model.
class WindowTimeline {
public:
    explicit WindowTimeline(const fs::path& path)
    {
        timeline_.AddNRows(2);
        timeline_.Add_Instance(1, 1, 2, 0, 0);
        for (int n = 0; n < 200; ++n) {
            const SInt32 slot = timeline_.Add_Instance(2, n * 3.25, n * 3.25 + 2.5, 0, 0);
            const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
            CFArrayAppendValue(path.get(), cfText(n % 2 ? "Won & kept" : "Lost <net>").get());
            CFArrayAppendValue(path.get(), cfText("Player " + std::to_string(n % 7)).get());
            timeline_.XLABEL__Add_CF_Array(2, slot, nullptr, 1, 14, 1, path.get(), false);
            timeline_.Get_instance_struct_Handle(2, slot)->free_text =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cfText("rally " + std::to_string(n)).get()));
        }
        window_->setTitle(CFSTR("Match"));
        timeline_.set_ns_window(window_);
        timeline_.set_window_ref(window_->windowRef_());
        WINDOW_LIST_PRV__Add_Window(window_, TIMELINE_WINDOW, &timeline_, TIMELINE_WINDOW);
        TIMELINE__Set_File_Path(timeline_, path.string());
    }
    ~WindowTimeline()
    {
        WINDOW_LIST_PRV__Remove_Window(window_);
        timeline_.set_ns_window(nullptr);
        timeline_.set_window_ref(nullptr);
        window_->close();
    }

    bool save(int version)
    {
        timeline_.Get_instance_struct_Handle(1, 1)->end_time = 2 + version;
        timeline_.set_changed_since_save(1);
        return TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(window_, nullptr, 0) == 0;
    }

private:
    Time_Line__ timeline_;
    NSWindow* window_ = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskTitled);
};

// Whether the timeline file opens.
bool opensAsTimeline(const fs::path& path)
{
    FSRef file{};
    return FILE__Copy_NSString_to_FSRef(cfText(path.string()).get(), &file) == 0 && timeline::Open_Timeline_File(&file) != nullptr;
}

// Whether the sheet package opens in a window (closed again).
bool opensAsSheet(const fs::path& package)
{
    WindowRef window = nullptr;
    const SInt32 opened = Open_MULTI_CELL_Package(package.string(), &window);
    if (window)
        WINDOW__Close_Dispose_Window(window);
    return opened == 0;
}

class SavingKilledTest : public testing::Test {
protected:
    SavingKilledTest()
    {
        platform::setScreenService(&screens_);
        testsupport::scriptedPrompts().reset();
        folder_ = fs::temp_directory_path() / ("saving_killed_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~SavingKilledTest() override
    {
        fs::remove_all(folder_);
        platform::setScreenService(nullptr);
    }

    using Kind = testsupport::SavedDocument;

    fs::path place(const std::string& kind, const std::string& name) const
    {
        fs::create_directories(folder_ / kind);
        return folder_ / kind / name;
    }

    NSAutoreleasePool pool_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    fs::path folder_;
};

TEST_F(SavingKilledTest, EveryKindOfDocumentIsWholeAfterAKillAtEveryStepOfItsSave)
{
    WindowRef sheetWindow = Create_New_MULTICELL_Window(0, 2, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Sorter, 0);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(sheetWindow);
    ASSERT_NE(sheet, nullptr);
    const ScopedPreference backups(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups"));
    backups.setInteger(0);
    Movie_Organiser_Class__ organiser;
    WindowTimeline timeline(place("timeline", "Match.TLcodes"));
    const fs::path package = place("timeline package", "Match.GZpkg");
    fs::create_directories(package);
    WindowTimeline packaged(package / "Match.TLcodes");
    const fs::path archived = place("archived", "Export");
    MATRIX__View matrix;
    MLTE_Base_class__* notes = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 0, 0, CFSTR("Notes")));
    ASSERT_NE(notes, nullptr);

    Code_Matrix_Organiser_V3_class__ codeOrganiser;
    const auto saveCodeOrganiser = [&](int version) {
        codeOrganiser.Delete_Data_V3();
        for (int row = 1; row <= 900 * version; ++row)
            codeOrganiser.Add_Row_With_Head_Label("Label " + std::to_string(row), row % 2);
        return codeOrganiser.Save_To_File((folder_ / "code matrix organiser" / "Plan").string()) == 0;
    };
    const auto saveFieldText = [&](int version) {
        FSIORefNum file = 0;
        const std::string path = (folder_ / "field text" / "Match.txt").string();
        if (FS_Open_File(path.c_str(), true, file) != noErr)
            return false;
        for (int field = 0; field < 100 * version; ++field)
            EXPECT_EQ(FS_Write_Num(field, 0, file, 9), noErr);
        return FS_Close_File(file) == noErr;
    };
    const auto saveSheet = [&](int version, const char* folder) {
        sheet->Set_Cell_To_CFString(2, 1, cfText("version " + std::to_string(version)).get());
        return SPREADSHEET__Write_Package(*sheet, (folder_ / folder / "Match.MCtxt").string()) == 0;
    };
    const std::vector<Kind> kinds = {
        {"timeline", place("timeline", "Match.TLcodes"), [&](int version) { return timeline.save(version); }},
        {"timeline package", package, [&](int version) { return packaged.save(version); }, {},
         [&] { return opensAsTimeline(package / "Match.TLcodes"); }},
        {"sheet package", place("sheet", "Match.MCtxt"), [&](int version) { return saveSheet(version, "sheet"); },
         {kIndexFileName}},
        {"sheet package aside", place("sheet aside", "Match.MCtxt"),
         [&](int version) {
             platform::saving::refuseNameExchange(true);
             const bool saved = saveSheet(version, "sheet aside");
             platform::saving::refuseNameExchange(false);
             return saved;
         },
         {kIndexFileName}, [&] { return opensAsSheet(folder_ / "sheet aside" / "Match.MCtxt"); }},
        {"code window", place("code window", "Match.cwnd"),
         [&](int version) {
             return CWCodeWindowFileWriteContents(data("buttons " + std::to_string(version)).get(),
                                                  (folder_ / "code window" / "Match.cwnd").string());
         }},
        {"matrix", place("matrix", "Match.GZmatx"),
         [&](int version) {
             matrix.set_Title(cfText("half " + std::to_string(version)).get());
             return matrix.save(url(folder_ / "matrix" / "Match.GZmatx").get());
         }},
        {"text window", place("text window", "Notes.GZtxt"),
         [&](int version) {
             notes->textView()->setString(cfText("notes " + std::to_string(version)).get());
             return notes->Save_Content((folder_ / "text window" / "Notes.GZtxt").string()) == 0;
         }},
        {"organiser", place("organiser", "Clips.MOrg"),
         [&](int version) {
             const Rect frame{0, 0, static_cast<short>(200 + version), 300};
             return Write_Movie_Organiser_File(organiser, frame, (folder_ / "organiser" / "Clips.MOrg").string()) == 0;
         }},
        {"export information", fs::path(exportInformationFile(place("export information", "Game.WQpkg").string())),
         [&](int version) {
             const fs::path package = folder_ / "export information" / "Game.WQpkg";
             fs::create_directories(package);
             const auto records = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
             for (int n = 1; n <= version; ++n)
                 CFArrayAppendValue(records.get(), exportInformationRecord(UInt32(n), "clip " + std::to_string(n)).get());
             return writeExportInformation(package.string(), records.get());
         }},
        {"capture share file", place("capture share", "share") / kCaptureShareFileName,
         [&](int version) {
             const fs::path share = folder_ / "capture share" / "share";
             fs::create_directories(share);
             return TIMELINE_SHARE__save_string_in_folder(share.string(), cfText("rows " + std::to_string(version)).get());
         }},
        {"settings", place("settings", "settings.plist"),
         [&](int version) {
             const auto settings = CFRef<CFMutableDictionaryRef>::adopt(
                 CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
             CFDictionarySetValue(settings.get(), CFSTR("version"), cfText(std::to_string(version)).get());
             return platform::writeSettingsFile((folder_ / "settings" / "settings.plist").string(), settings.get());
         }},
        {"code matrix organiser", place("code matrix organiser", "Plan"), saveCodeOrganiser, {},
         [&] {
             Code_Matrix_Organiser_V3_class__ read;
             return read.Read_File_Text(testsupport::treeOf(folder_ / "code matrix organiser" / "Plan")[""]) &&
                    (read.row_count() == 900 || read.row_count() == 1800);
         }},
        {"code matrix export", place("code matrix export", "Code matrix"),
         [&](int version) {
             return Write_Organiser_File((folder_ / "code matrix export" / "Code matrix").string(),
                                         std::string(size_t(5000 * version), 'x')) == 0;
         }},
        {"field text file", place("field text", "Match.txt"), saveFieldText},
        {"export archive", place("export archive", "Export.zip"),
         [&](int version) {
             // The archive holds its files' times: fixed, so that each save of a version gives the same bytes.
             std::ofstream(archived / "clip.txt") << "clip " << version;
             const auto time = fs::file_time_type(std::chrono::hours(24 * 365 * 50 + version));
             fs::last_write_time(archived / "clip.txt", time);
             fs::last_write_time(archived, time);
             return platform::writeStoredZipOfFolder(archived.parent_path().string(), "Export",
                                                     (folder_ / "export archive" / "Export.zip").string())
                 .empty();
         }},
    };
    fs::create_directories(archived);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_GE(testsupport::expectWholeAfterEveryKill(kind), 3u);
    }
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(std::string(kind.name) + " through a link");
        EXPECT_GE(testsupport::expectWholeThroughLinkAfterEveryKill(kind), 3u);
    }
    // Saved through a link that leads to nothing: the save fails and, where the save tells its own
    // failures, the analyst is told why; the link stays and nothing is made where it leads.
    const std::set<std::string> telling = {"timeline", "sheet package", "sheet package aside", "matrix",
                                           "capture share file", "code matrix organiser", "code matrix export"};
    for (const Kind& kind : kinds) {
        if (kind.target.extension() == ".GZpkg")
            continue;   // a folder on the path of the file saved: told as a missing folder
        SCOPED_TRACE(std::string(kind.name) + " through a link to nothing");
        fs::remove_all(kind.target);
        fs::create_directories(kind.target.parent_path());
        fs::create_symlink("Gone", kind.target);
        testsupport::scriptedPrompts().reset();
        const bool saved = kind.save(2);
        std::vector<std::string> told;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            told.push_back(shown.alert.messageText + " " + shown.alert.informativeText);
        for (const auto& notice : testsupport::scriptedPrompts().notices())
            told.push_back(notice.messageText);
        if (telling.contains(kind.name)) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told.front().find("symbolic link leads to"), std::string::npos) << told.front();
        } else {
            EXPECT_FALSE(saved) << "a failure reported as done";
        }
        EXPECT_TRUE(fs::is_symlink(kind.target));
        EXPECT_FALSE(fs::exists(kind.target.parent_path() / "Gone"));
        fs::remove(kind.target);
    }
    delete sheet;
    WINDOW__Close_Dispose_Window(notes->window());
}

}  // namespace
