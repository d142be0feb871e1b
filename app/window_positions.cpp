#include "app/window_positions.h"

#include "ui/preferences/preference_store.h"
#include "ui/preferences/preferences_folder.h"
#include "core/input_state.h"
#include "core/time.h"
#include "core/window_types.h"
#include "core/text/multibyte_fields.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_type_lookups.h"

#include <array>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr long kPositions = 20;
const CFStringRef kFileName = CFSTR("Window positions");
const CFStringRef kStatesFileName = CFSTR("Window states");
constexpr SInt32 kTab = kFieldTab;
constexpr SInt32 kCR = kFieldCR;
constexpr SInt32 kFindTextWindowType = 131;
constexpr SInt32 kCodeInputWindowType = 119;
constexpr SInt32 kFindTextFolder = 10;

std::optional<std::array<Saved_Window_Position, kPositions + 1>> g_table;
std::map<SInt32, Saved_Window_Document_Source> g_sources;

Saved_Window_Position& at(long position)
{
    return (*g_table)[static_cast<std::size_t>(position)];
}

bool inUse(long position)
{
    return at(position).window_type != 0;
}

bool sameName(const FSSpec& a, const FSSpec& b)
{
    return a.name[0] == b.name[0] && std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

void release(Saved_Window_Position& entry)
{
    entry.window_type = 0;
    entry.date_time = 0;
}

bool autoLoadFiles()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("General"), CFSTR("auto_load_files"));
}

void setName(FSSpec& file, const char* name)
{
    const std::size_t length = std::min<std::size_t>(std::strlen(name), 63);
    file.name[0] = static_cast<unsigned char>(length);
    std::memcpy(file.name + 1, name, length);
}

bool isRemembered(SInt32 type)
{
    switch (type) {
    case TIMELINE_WINDOW:
    case MOVIE_ORGANISER_WINDOW:
    case kCodeInputWindowType:
    case SPREAD_SHEET_WINDOW:
    case kFindTextWindowType:
    case LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER:
    case CODE_WINDOW_2:
        return true;
    default:
        return false;
    }
}

SInt32 typeOf(NSWindow* window)
{
    const SInt32 type = windowType_F(window->windowRef_());
    return type != 0 ? type : windowType_F(window);
}

// A window of a remembered type; of type 142 only a matrix window.
bool isRememberedWindow(NSWindow* window)
{
    const SInt32 type = typeOf(window);
    return isRemembered(type) &&
           (type != LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER || WINDOW__is_a_Matrix_window(window->windowRef_()));
}

// Fills the file fields of the entry by its window type; false when the entry must be released.
bool fillDocument(Saved_Window_Position& entry, NSWindow* window)
{
    if (entry.window_type == kFindTextWindowType) {
        entry.file = {};
        entry.file.vRefNum = kFindTextFolder;
        entry.file.parID = kFindTextFolder;
        setName(entry.file, "fake - find text");
        return true;
    }
    entry.file = {};
    const auto source = g_sources.find(entry.window_type);
    Saved_Window_Document document;
    if (source == g_sources.end() || !source->second(window, document))
        return entry.window_type != CODE_WINDOW_2;
    entry.file = document.file;
    entry.file.name[0] = std::min<unsigned char>(entry.file.name[0], 63);
    if (document.path)
        entry.path = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, document.path.get()));
    if (entry.window_type == TIMELINE_WINDOW)
        entry.rect2 = document.rect2;
    return true;
}

void writeRect(FSIORefNum file, const char* tag, const Rect& r)
{
    std::ignore = FS_Write_Str(tag, file, kTab);
    std::ignore = FS_Write_Num(r.top, 0, file, kTab);
    std::ignore = FS_Write_Num(r.left, 0, file, kTab);
    std::ignore = FS_Write_Num(r.bottom, 0, file, kTab);
    std::ignore = FS_Write_Num(r.right, 0, file, kCR);
}

void writeRecord(FSIORefNum file, const Saved_Window_Position& entry)
{
    std::ignore = FS_Write_Str("<record>", file, kCR);
    std::ignore = FS_Write_Str("<window type>", file, kTab);
    std::ignore = FS_Write_Num(entry.window_type, 0, file, kCR);
    std::ignore = FS_Write_Str("<open at quit>", file, kTab);
    std::ignore = FS_Write_Num(entry.open_at_quit, 0, file, kCR);
    std::ignore = FS_Write_Str("<date time>", file, kTab);
    std::ignore = FS_Write_Num(entry.date_time, 10, file, kCR);
    std::ignore = FS_Write_Str("<fss>", file, kTab);
    std::ignore = FS_Write_pStr(entry.file.name, file, kTab);
    std::ignore = FS_Write_Num(entry.file.parID, 0, file, kTab);
    std::ignore = FS_Write_Num(entry.file.vRefNum, 0, file, kCR);
    writeRect(file, "<Rect>", entry.rect);
    if (entry.window_type == TIMELINE_WINDOW)
        writeRect(file, "<Rect2>", entry.rect2);
    std::ignore = FS_Write_Str("<file path>", file, kTab);
    if (entry.path) {
        std::ignore = FS_Write_Str("1", file, kCR);
        FS_Write_cfStr_MultiByte__MASTER__1007(entry.path.get(), file, kEscapedStringTerminator, kCFStringEncodingUnicode);
        std::ignore = FS_Write_Char(file, static_cast<unsigned char>(kCR));
    } else {
        std::ignore = FS_Write_Str("0", file, kCR);
    }
    std::ignore = FS_Write_Str("</file path>", file, kCR);
    std::ignore = FS_Write_Str("</record>", file, kCR);
    std::ignore = FS_Write_Char(file, static_cast<unsigned char>(kCR));
}

const unsigned char kRecordTag[] = "\x08<record>";
const unsigned char kTypeTag[] = "\x0D<window type>";
const unsigned char kFssTag[] = "\x05<fss>";
const unsigned char kRectTag[] = "\x06<Rect>";
const unsigned char kRect2Tag[] = "\x07<Rect2>";

bool readShort(FSIORefNum file, SInt16& value)
{
    long number = 0;
    const bool full = FS_Read_Num(number, file) == noErr;
    value = static_cast<SInt16>(std::clamp<long>(number, -32768, 32767));
    return full;
}

bool readRect(FSIORefNum file, Rect& r)
{
    return readShort(file, r.top) && readShort(file, r.left) && readShort(file, r.bottom) && readShort(file, r.right);
}

bool readTag(FSIORefNum file, std::string& field)
{
    return FS_Read_Field(field, file) == noErr;
}

// One record into the entry; false at the first field that cannot be read in full (the record is
// then dropped).
bool readRecord(FSIORefNum file, Saved_Window_Position& entry)
{
    long number = 0;
    double time = 0;
    std::string tag;
    if (FS_Read_Until_pStr_found(kRecordTag, file) != noErr || FS_Read_Until_pStr_found(kTypeTag, file) != noErr)
        return false;
    const bool typeRead = FS_Read_Num(number, file) == noErr;
    entry.window_type = static_cast<SInt32>(number);
    if (!typeRead || !readTag(file, tag) || FS_Read_Num(number, file) != noErr)
        return false;
    entry.open_at_quit = static_cast<SInt32>(number);
    if (!readTag(file, tag) || FS_Read_Num(time, file) != noErr)
        return false;
    entry.date_time = time;
    Str255 name = {0};
    if (FS_Read_Until_pStr_found(kFssTag, file) != noErr || FS_Read_pStr(name, file) != noErr)
        return false;
    name[0] = std::min<unsigned char>(name[0], sizeof entry.file.name - 1);   // longer names are cut
    std::memcpy(entry.file.name, name, name[0] + 1u);
    if (FS_Read_Num(number, file) != noErr)
        return false;
    entry.file.parID = static_cast<SInt32>(number);
    if (!readShort(file, entry.file.vRefNum))
        return false;
    if (FS_Read_Until_pStr_found(kRectTag, file) != noErr || !readRect(file, entry.rect))
        return false;
    if (entry.window_type == TIMELINE_WINDOW &&
        (FS_Read_Until_pStr_found(kRect2Tag, file) != noErr || !readRect(file, entry.rect2)))
        return false;
    if (!readTag(file, tag))
        return false;
    if (strcasecmp(tag.c_str(), "<file path>") == 0) {
        if (FS_Read_Num(number, file) != noErr)
            return false;
        if (number != 0) {
            entry.path = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
            FS_Read_Multibyte_cfStr_until(entry.path.get(), file, kEscapedStringTerminator, kCFStringEncodingUnicode);
        }
    }
    return true;
}

bool matches(const Saved_Window_Position& entry, long type, const FSSpec& file, bool sameVolume)
{
    return entry.window_type == type && entry.file.parID == file.parID && sameName(entry.file, file) &&
           (!sameVolume || entry.file.vRefNum == file.vRefNum);
}

long answer(long position, long type, Rect& rect)
{
    rect = type == SOURCE_MOVIE_WINDOW ? at(position).rect2 : at(position).rect;
    return position;
}

}  // namespace

void Saved_Window_Position___Set_Document_Source(SInt32 windowType, Saved_Window_Document_Source source)
{
    if (source)
        g_sources[windowType] = source;
    else
        g_sources.erase(windowType);
}

SInt32 Saved_Window_Position___Initialise()
{
    g_table.emplace();
    return 0;
}

SInt32 Saved_Window_Position___FinishUp()
{
    g_table.reset();
    return 0;
}

long Saved_Window_Position___Get_First_Free_Position()
{
    if (!g_table)
        return 0;
    long oldest = 1;
    for (long position = 1; position <= kPositions; ++position) {
        if (!inUse(position))
            return position;
        if (at(position).date_time < at(oldest).date_time)
            oldest = position;
    }
    return oldest;
}

const Saved_Window_Position* Saved_Window_Position___Entry(long position)
{
    if (!g_table || position < 1 || position > kPositions)
        return nullptr;
    return &at(position);
}

void Saved_Window_Position___Store_Info_for_A_window_in_class(NSWindow* window, WindowRef windowRef)
{
    NSWindow* target = windowRef ? NSWindow::fromWindowRef(windowRef) : window;
    if (!g_table || !target || !NSWindow::isLive(target) || !isRememberedWindow(target))
        return;
    const long position = Saved_Window_Position___Get_First_Free_Position();
    if (position == 0)
        return;
    Saved_Window_Position& entry = at(position);
    entry.window_type = typeOf(target);
    entry.date_time = Unique_ID_Time();
    std::ignore = GetWindowBounds(target->windowRef_(), kWindowGlobalPortRgn, &entry.rect);
    entry.open_at_quit = 1;
    entry.path = {};
    if (!fillDocument(entry, target))
        release(entry);
    Saved_Window_Position___Remove_Duplicates();
}

void Saved_Window_Position___Store_Info_for_all_open_windows_in_class()
{
    if (!g_table)
        return;
    Saved_Window_Position___Clear_All_OPEN_AT_QUIT_flags();
    const std::vector<NSWindow*> frontToBack = NSWindow::windows();
    for (auto it = frontToBack.rbegin(); it != frontToBack.rend(); ++it) {
        if (NSWindow::isLive(*it))
            Saved_Window_Position___Store_Info_for_A_window_in_class(*it, nullptr);
    }
    Saved_Window_Position___Remove_Duplicates();
}

void Saved_Window_Position___Clear_All_OPEN_AT_QUIT_flags()
{
    if (!g_table)
        return;
    for (long position = 1; position <= kPositions; ++position)
        at(position).open_at_quit = 0;
}

SInt32 Saved_Window_Position___Store_an_Item_in_position(const FSSpec& file, double time, long position, long type)
{
    if (!g_table)
        return 0;
    if (position == 0)
        position = Saved_Window_Position___Get_First_Free_Position();
    if (position < 1 || position > kPositions)
        return 0;
    Saved_Window_Position& entry = at(position);
    entry.window_type = static_cast<SInt32>(type);
    entry.file = file;
    entry.file.name[0] = std::min<unsigned char>(entry.file.name[0], 63);
    entry.date_time = time;
    return 0;
}

void Saved_Window_Position___Remove_Duplicates()
{
    if (!g_table)
        return;
    for (long i = 1; i <= kPositions; ++i) {
        for (long j = 1; j <= kPositions && inUse(i); ++j) {
            if (j == i || !inUse(j) || !matches(at(j), at(i).window_type, at(i).file, false))
                continue;
            Saved_Window_Position& a = at(i);
            Saved_Window_Position& b = at(j);
            if (a.open_at_quit) {
                if (!(b.open_at_quit && a.date_time < b.date_time))
                    b.window_type = 0;
            } else if (b.open_at_quit) {
                a.window_type = 0;
            } else if (!(a.date_time < b.date_time)) {
                b.window_type = 0;
            }
        }
    }
}

long Saved_Window_Position___Get_Rect_from_matching_specs(long type, const FSSpec& file, Rect& rect)
{
    rect = {};
    if (!g_table || type == 0)
        return 0;
    const long searched = type == SOURCE_MOVIE_WINDOW ? static_cast<long>(TIMELINE_WINDOW) : type;
    for (bool sameVolume : {true, false}) {
        for (long position = 1; position <= kPositions; ++position) {
            if (matches(at(position), searched, file, sameVolume))
                return answer(position, type, rect);
        }
    }
    return 0;
}

long Saved_Window_Position___Get_Rect_from_matching_specs(long type, CFStringRef url, Rect& rect)
{
    rect = {};
    if (!g_table || type == 0 || !url)
        return 0;
    const long searched = type == SOURCE_MOVIE_WINDOW ? static_cast<long>(TIMELINE_WINDOW) : type;
    for (long position = 1; position <= kPositions; ++position) {
        const Saved_Window_Position& entry = at(position);
        if (entry.window_type == searched && entry.path && CFEqual(entry.path.get(), url))
            return answer(position, type, rect);
    }
    return 0;
}

SInt32 Saved_Window_Position___Save_class_info_in_File()
{
    if (!g_table)
        return 0;
    Saved_Window_Position___Remove_Duplicates();
    if (!autoLoadFiles()) {
        APPLICATION_PREFERENCES___Delete_File(kFileName);
        return 0;
    }
    const bool written = APPLICATION_PREFERENCES___Write_File_Whole(kFileName, [](FSIORefNum file) {
        std::ignore = FS_Write_Str("<WINDOW POSITIONS>", file, kCR);
        for (long position = 1; position <= kPositions; ++position) {
            if (inUse(position) && at(position).file.parID != 0)
                writeRecord(file, at(position));
        }
        std::ignore = FS_Write_Str("</WINDOW POSITIONS>", file, kCR);
    });
    return written ? 0 : -1;
}

SInt32 Saved_Window_Position___Load_into_class_from_File()
{
    if (!g_table)
        return -1;
    FSIORefNum file = 0;
    const OSErr opened = APPLICATION_PREFERENCES___Open_File(kFileName, file);
    if (opened == fnfErr)
        return -1;
    if (opened != noErr)
        return 0;
    SInt64 length = 0;
    SInt64 position = 0;
    std::ignore = FS_Get_Size(file, length);
    while (position < length) {
        Saved_Window_Position entry;
        if (!readRecord(file, entry) || FS_Get_Position(file, position) != noErr)
            break;
        at(Saved_Window_Position___Get_First_Free_Position()) = std::move(entry);
    }
    std::ignore = FS_Close_File(file);
    return 0;
}

void Save_List_of_Open_Windows()
{
    Saved_Window_Position___Store_Info_for_all_open_windows_in_class();
    Saved_Window_Position___Save_class_info_in_File();
}

void Saved_Window_Position___Open_Window_List_at_start()
{
    if (!autoLoadFiles())
        return;
    if (Escape_Key() || Shift_Key_Real_Time())
        return;
    Saved_Window_Position___Load_into_class_from_File();
}

SInt32 DRAWING__Save_Preferences_WINDOW_STATES()
{
    const bool written = APPLICATION_PREFERENCES___Write_File_Whole(kStatesFileName, [](FSIORefNum file) {
        const std::time_t now = std::time(nullptr);
        char text[64] = {0};
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
        std::ignore = FS_Write_Str(text, file, kCR);
        std::ignore = FS_Write_Str("<window states>", file, kCR);
    });
    return written ? 1 : 0;
}
