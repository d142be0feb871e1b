#include "package_saving.h"

#include "spreadsheet/services.h"
#include "package_gaps.h"
#include "package_index.h"
#include "package_scripts.h"
#include "package_texts.h"
#include "spread_sheet.h"
#include "core/files/file_extensions.h"
#include "core/files/file_paths.h"
#include "core/time.h"
#include "movie/movie_control.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/developer_log.h"
#include "platform/saving/link_target.h"
#include "platform/saving/replacement_package.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/pasteboard_types.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTempPrefix = "temp_save_";
constexpr std::size_t kMaximumPackageFile = 256L * 1024 * 1024;
std::size_t g_largest_package_file = kMaximumPackageFile;   // read and written
bool g_save_running = false;

// The whole regular file (links not followed), at most the limit; false when missing or larger.
bool readFile(const fs::path& path, std::string& out)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::is_regular_file(status) || fs::file_size(path, error) > g_largest_package_file || error)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out = bytes.str();
    return true;
}

// A file the package may lack: false when it is missing, and a gap as well when it is there but
// cannot be read (no regular file, too large, not readable).
bool readOptionalFile(const fs::path& path, std::string& out, bool& gap)
{
    if (readFile(path, out))
        return true;
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error)))
        gap = true;
    return false;
}

std::string packageName(const std::string& package)
{
    return fs::path(package).filename().string();
}

std::string stem(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A name for a new dated backup folder in the package, free of its entries.
std::string newBackupName(const fs::path& package)
{
    std::error_code error;
    const std::string name = BACKUP__Dated_Name(packageName(package.string()), std::time(nullptr));
    std::string free = name;
    for (int n = 2; fs::exists(fs::symlink_status(package / free, error)); ++n)
        free = stem(name) + "_" + std::to_string(n) + ".MCtxt";
    return free;
}

// Carries the entries of the previous package into the new one: its plain files and links into a
// new dated backup folder; backups, other packages and folders as they are. Temporary files of
// older saves, and entries that are no file, link or folder, are left behind.
bool carryOver(platform::saving::ReplacementPackage& fresh, const fs::path& package)
{
    std::error_code error;
    const std::string backup = newBackupName(package);
    for (const fs::directory_entry& entry : fs::directory_iterator(package, error)) {
        const std::string name = entry.path().filename().string();
        const fs::file_status status = entry.symlink_status(error);
        if (name.rfind(kTempPrefix, 0) == 0 || !(fs::is_regular_file(status) || fs::is_symlink(status) || fs::is_directory(status)))
            continue;
        const bool previous = !SPREADSHEET__Is_Package_Path(name) && (fs::is_regular_file(status) || fs::is_symlink(status));
        if (!fresh.keep(entry.path().string(), previous ? backup + "/" + name : name))
            return false;
    }
    return !error;
}

// Deletes the oldest backup folders of the package name in folder until at most keep remain.
void removeOlderBackups(const fs::path& folder, const std::string& name, long keep)
{
    std::error_code error;
    std::vector<fs::path> backups;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const fs::file_status status = entry.symlink_status(error);
        if (!error && fs::is_directory(status) && BACKUP__Is_Backup_Name(name, entry.path().filename().string()))
            backups.push_back(entry.path());
    }
    std::sort(backups.begin(), backups.end());
    const std::size_t kept = static_cast<std::size_t>(std::max(0L, keep));
    for (std::size_t i = 0; i + kept < backups.size(); ++i)
        fs::remove_all(backups[i], error);
}

void purgeZeroSizes(SPREAD_SHEET_class__& sheet)
{
    sheet.Delete_PERMANENTLY_Zero_Width_Columns();
    if (sheet.c_nu_Columns > 0)
        sheet.Delete_PERMANENTLY_Zero_Height_ROWs();
}

// The version-3 scripts, else the version-2 ones; a version-3 file that is there but not one is a
// gap, and the version-2 file is read in its place.
void readScripts(SPREAD_SHEET_class__& sheet, const fs::path& folder, SpreadsheetPackageGaps& gaps)
{
    std::string bytes;
    if (readOptionalFile(folder / kScripts3Name, bytes, gaps.scripts)) {
        if (Parse_and_Insert_Scripts_into_cells(sheet, bytes, &gaps) == 0)
            return;
        gaps.scripts = true;
    }
    if (readOptionalFile(folder / kScripts2Name, bytes, gaps.scripts))
        Load_MultiCell_Package_SCRIPTS_v2(sheet, bytes, &gaps);
}

void setTitleFromPackage(SPREAD_SHEET_class__& sheet, const std::string& package)
{
    if (!sheet.window_ref)
        return;
    const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(stem(packageName(package))));
    std::ignore = SetWindowTitleWithCFString(sheet.window_ref, title.get());
}

}  // namespace

bool SPREADSHEET__Is_Package_Path(const std::string& path)
{
    const std::string extension = fs::path(path).extension().string();
    return extension == ".MCtxt" || extension == ".MStxt";
}

std::string BACKUP__Dated_Name(const std::string& package_name, std::time_t when)
{
    std::tm local{};
    localtime_r(&when, &local);
    char date[40];
    std::strftime(date, sizeof date, "%Y_%m_%d__%H_%M_%S", &local);
    return stem(package_name) + "_" + date + ".MCtxt";
}

bool BACKUP__Is_Backup_Name(const std::string& package_name, const std::string& entry)
{
    const std::string prefix = stem(package_name) + "_";
    constexpr std::string_view kExtension = ".MCtxt";
    if (entry.size() != prefix.size() + 20 + kExtension.size() || entry.compare(0, prefix.size(), prefix) != 0 ||
        entry.compare(entry.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        return false;
    const std::string_view date = std::string_view(entry).substr(prefix.size(), 20);
    return isDigits(date.substr(0, 4)) && date[4] == '_' && isDigits(date.substr(5, 2)) && date[7] == '_' &&
           isDigits(date.substr(8, 2)) && date.substr(10, 2) == "__" && isDigits(date.substr(12, 2)) &&
           date[14] == '_' && isDigits(date.substr(15, 2)) && date[17] == '_' && isDigits(date.substr(18, 2));
}

void FILE__Remove_older_packages_inside_directory(const std::string& package, long keep)
{
    removeOlderBackups(package, packageName(package), keep);
}

namespace {

// The clipboard's text is kept over a package's writing or reading.
struct RememberedClipboard {
    RememberedClipboard() { PASTE_BOARD__simple_Remember(); }
    ~RememberedClipboard() { PASTE_BOARD__simple_Recall(); }
    RememberedClipboard(const RememberedClipboard&) = delete;
    RememberedClipboard& operator=(const RememberedClipboard&) = delete;
};

// The saved package among the recent documents (the start window's recent items), its extension hidden.
void rememberAsRecent(const std::string& package)
{
    FSRef ref{};
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package));
    if (FILE__Copy_NSString_to_FSRef(path.get(), &ref) != 0)
        return;
    std::ignore = OPEN_RECENT__Add_File_Details_To_Open_File_Classes_for_menu(&ref);
    std::ignore = FILE__Extension__Hide(&ref, 1);
}

}  // namespace

SInt32 SPREADSHEET__Write_Package(SPREAD_SHEET_class__& sheet, const std::string& package)
{
    const RememberedClipboard clipboard;
    purgeZeroSizes(sheet);
    std::error_code error;
    fs::create_directories(fs::path(package).parent_path(), error);
    platform::saving::restoreInterruptedPackage(package);
    // Saved through a link: the package that it leads to.
    const fs::path folder(platform::saving::followLinks(package).path);
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::exists(status) ? !fs::is_directory(status) : !fs::is_directory(fs::status(folder.parent_path(), error))) {
        SPREADSHEET__Message("Package could not be found.");
        return -1;
    }
    Rect bounds{0, 0, 0, 0};
    if (sheet.window_ref)
        std::ignore = GetWindowBounds(sheet.window_ref, kWindowContentRgn, &bounds);
    const SpreadsheetTextFiles texts = Save_MultiCell_SINGLE_TXNObjects(sheet);
    long cut = 0;
    std::vector<std::pair<std::string, std::string>> files = {
        {kIndexFileName, Save_MultiCell_Package_INDEX(sheet, bounds)},
        {kTextDocumentName, texts.document},
        {kTextCellsName, texts.cells},
        {kTextLevelsName, texts.levels},
        {kScripts3Name, Save_MultiCell_Package_SCRIPTS_v3(sheet, cut)},
        {kInformationName, Save_plist(sheet)},
        {kCocoaDataName, saveCocoaData(sheet)},
    };
    if (std::string v2 = Save_MultiCell_Package_SCRIPTS_v2(sheet); !v2.empty())
        files.emplace_back(kScripts2Name, std::move(v2));
    for (const auto& [name, bytes] : files) {
        if (bytes.size() > g_largest_package_file) {
            const auto file = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
            SPREADSHEET__Message("The spreadsheet is too large to be saved: its file '**1**' would be larger than can be "
                                 "opened again. Its previous version is unchanged.",
                                 file.get());
            return -1;
        }
    }
    platform::saving::ReplacementPackage fresh(package);
    bool written = fresh.valid();
    for (const auto& [name, bytes] : files)
        written = written && fresh.write(name, bytes);
    written = written && (!fs::exists(status) || carryOver(fresh, folder));
    if (written) {
        const long keep = Quillmatch_Preferences::integer_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups"));
        removeOlderBackups(fresh.path(), packageName(package), keep);
    }
    if (!written || !fresh.commit()) {
        if (!Tell_Link_Not_Followed(package)) {
            platform::logSaveFailure(package, std::strerror(errno));
            const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(package));
            SPREADSHEET__Message("The spreadsheet could not be saved in '**1**'.", path.get());
        }
        return -36;
    }
    if (cut > 0)
        SPREADSHEET__Message("A cell script holds a closing tag (such as \"</script>\") and will not be read back whole.");
    return 0;
}

SInt32 Save_As(SPREAD_SHEET_class__& sheet, SInt32 ask)
{
    if (g_save_running)
        return kSaveAlreadyRunning;
    g_save_running = true;
    std::error_code error;
    std::string target = sheet.c_File_Path;
    if (!ask && sheet.c_Opened_In_Part && !target.empty() && !Ask_Replace_File_Opened_In_Part(target))
        ask = 1;
    if (ask || target.empty() || !fs::is_directory(target, error)) {
        CFStringRef title = nullptr;
        if (sheet.window_ref)
            std::ignore = CopyWindowTitleAsCFString(sheet.window_ref, &title);
        const auto proposed = CFRef<CFStringRef>::adopt(title);
        const auto& panel = spreadsheetServices().packageSavePanel;
        target = panel ? panel(proposed.get()) : std::string();
        if (target.empty()) {
            g_save_running = false;
            return kSaveCancelled;
        }
        if (!SPREADSHEET__Is_Package_Path(target))
            target += ".MCtxt";
    }
    const SInt32 result = SPREADSHEET__Write_Package(sheet, target);
    if (result == 0) {
        sheet.c_File_Path = target;
        sheet.c_Dirty = 0;
        sheet.c_Opened_In_Part = 0;
        setTitleFromPackage(sheet, target);
        rememberAsRecent(target);
    }
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    g_save_running = false;
    return result;
}

SInt32 Auto_save(SPREAD_SHEET_class__& sheet)
{
    const bool allowed = Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Spreadsheet"), CFSTR("auto_save_spreadsheet"));
    if (allowed && sheet.c_Dirty && !sheet.c_File_Path.empty() && !sheet.c_Opened_In_Part)
        Save_As(sheet, 0);
    return 0;
}

namespace {

// The windows of the sheets, taken before any is saved: a save runs events.
std::vector<WindowRef> sheetWindows()
{
    std::vector<WindowRef> sheets;
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (SPREAD_SHEET_class__::of(window))
            sheets.push_back(window);
    return sheets;
}

}  // namespace

void SPREADSHEET__Auto_Save_Tick(double now, double lastUserEvent, bool presenting)
{
    constexpr double kSecondsBetweenLooks = 60;
    constexpr double kQuietSeconds = 10;
    if (now - lastUserEvent < kQuietSeconds)
        return;
    for (WindowRef window : sheetWindows()) {
        SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
        if (!sheet || now - sheet->c_Last_Save_Check < kSecondsBetweenLooks)
            continue;
        sheet->c_Last_Save_Check = now;
        if (!presenting && sheet->c_Dirty)
            Auto_save(*sheet);
    }
}

bool SPREADSHEET__Presentation_Running()
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (IsWindowVisible(window) && MOVIE__Is_Full_Screen_Display(window))
            return true;
    return false;
}

void SPREADSHEET__Auto_Save_Every_Sheet()
{
    for (WindowRef window : sheetWindows())
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            Auto_save(*sheet);
}

void SPREADSHEET__Start_Auto_Save_Timer()
{
    static NSTimer* timer = nullptr;
    std::function<double()> lastUserEvent = spreadsheetServices().lastUserEvent;
    if (timer || !lastUserEvent)
        return;
    timer = NSTimer::scheduledTimerWithTimeInterval(2.0, true, [lastUserEvent = std::move(lastUserEvent)](NSTimer*) {
        SPREADSHEET__Auto_Save_Tick(Secs(), lastUserEvent(), SPREADSHEET__Presentation_Running());
    });
    if (timer)
        timer->retain();
}

bool Dispose_Window_with_Save_Dialog_Check(SPREAD_SHEET_class__& sheet)
{
    if (!sheet.window_ref || !IsWindowVisible(sheet.window_ref))
        return true;
    Auto_save(sheet);
    if (!sheet.c_Dirty)
        return true;
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(sheet.window_ref, &title);
    const SInt32 answer = Do_Save_Changes_yes_no_cancel_Dialog(title);
    if (title)
        CFRelease(title);
    if (answer == kSaveChangesCancel)
        return false;
    if (answer == kSaveChangesYes)
        return Save_As(sheet, 0) != kSaveCancelled;
    return true;
}

SInt32 Open_MULTI_CELL_Package(const std::string& package, WindowRef* window_out)
{
    const RememberedClipboard clipboard;
    if (window_out)
        *window_out = nullptr;
    const std::string path = fs::path(package).lexically_normal().string();
    const std::string folder = path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w)) {
        if (SPREAD_SHEET_class__* open = SPREAD_SHEET_class__::of(w); open && open->c_File_Path == folder) {
            const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder));
            SPREADSHEET__Message("**1** is already open.", name.get());
            return 1;
        }
    }
    WindowRef window = Create_New_MULTICELL_Window(0, 0, Rect{0, 0, 0, 0}, 20000, 0, 0, 1);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    if (!window)
        return -234;
    if (!sheet)
        return -1;
    platform::saving::restoreInterruptedPackage(folder);
    std::string index;
    Rect rect{0, 0, 0, 0};
    SInt32 result = -1;
    SpreadsheetPackageGaps gaps;
    if (readFile(fs::path(folder) / kIndexFileName, index))
        result = Load_MultiCell_Package_INDEX(*sheet, index, rect, &gaps);
    else
        SPREADSHEET__Message("The index file '**1**' could not be found.", CFSTR("MC index.txt"));
    SpreadsheetTextFiles texts;
    const bool haveTexts = readFile(fs::path(folder) / kTextDocumentName, texts.document) &&
                           (readFile(fs::path(folder) / kTextCellsName, texts.cells) ||
                            readFile(fs::path(folder) / (std::string(kTextCellsName) + " "), texts.cells));
    if (haveTexts && !readOptionalFile(fs::path(folder) / kTextLevelsName, texts.levels, gaps.texts))
        readOptionalFile(fs::path(folder) / (std::string(kTextLevelsName) + " "), texts.levels, gaps.texts);
    if (result == -1 || !haveTexts || Load_SINGLE_TNXObject(*sheet, texts, &gaps) != 0) {
        SPREADSHEET__Message("Error loading file.");
        delete sheet;
        return -1;
    }
    std::string bytes;
    if (readOptionalFile(fs::path(folder) / kInformationName, bytes, gaps.settings))
        gaps.settings = Load_plist(*sheet, bytes) != 0;
    readScripts(*sheet, folder, gaps);
    if (readOptionalFile(fs::path(folder) / kCocoaDataName, bytes, gaps.drawings))
        gaps.drawings = loadCocoaData(*sheet, bytes) != 0;
    sheet->c_File_Path = folder;
    sheet->c_Opened_In_Part = gaps.any();
    SPREADSHEET__Tell_Opened_In_Part(folder, gaps);
    setTitleFromPackage(*sheet, folder);
    if (rect.right - rect.left > 100 && rect.bottom - rect.top > 100) {
        MoveWindow(window, rect.left, rect.top, false);
        SizeWindow(window, static_cast<SInt16>(rect.right - rect.left), static_cast<SInt16>(rect.bottom - rect.top), true);
    }
    for (SInt32 c = 1; c <= sheet->c_nu_Columns; ++c)
        for (SInt32 r = 1; r <= sheet->c_nu_Rows; ++r)
            sheet->Set_Text_Colour_for_Cell(c, r);
    sheet->Update_Time_Reference_Column_Titles_with_total_movie_reference_time();
    for (SInt32 c = 1; c <= sheet->c_nu_Columns; ++c) {
        if (const SPREADSHEET_COLUMN_class__* col = sheet->Get_COLUMN_Ptr(c); col->c_Header_Shows_Total_Time)
            TXNSetReadOnly(col->c_Title_Text[0], true);
    }
    ShowWindow(window);
    sheet->COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    if (window_out)
        *window_out = window;
    return result;
}

void SPREADSHEET__Set_Largest_Package_File(std::size_t bytes)
{
    g_largest_package_file = bytes ? bytes : kMaximumPackageFile;
}
