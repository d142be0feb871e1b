#include "importers/champion/champion_data_import.h"
#include "importers/shared/import_failures.h"
#include "importers/champion/champion_data_exchange.h"
#include "importers/champion/champion_data_v2.h"

#include "importers/champion/champion_options_dialog.h"
#include "importers/shared/imported_items.h"
#include "importers/shared/provider_files.h"

#include "core/text/translation.h"
#include "core/window_calls.h"
#include "diagnostics/analytics_reporter.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/cursor.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/window_existence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace {

constexpr SInt32 kChampionLargestList = 1000000;
constexpr SInt32 kChampionLineLimit = 2005;   // the line reader keeps 2,004 characters
constexpr SInt32 kChampionLinesSearched = 100;
constexpr SInt64 kChampionSmallestFile = 4;
constexpr SInt32 kChampionFirstColour = 2;
constexpr SInt32 kChampionLastColour = 18;
constexpr SInt32 kChampionCodeRowColour = 11;
constexpr std::size_t kChampionTitleLength = 30;
constexpr SInt32 kChampionPlayCodeEntries = 1000;
constexpr const char* kChampionExchangedMark = "CH<2>";

// The short play codes of version 1 with their full descriptions, entry by entry.
struct ChampionPlayCode {
    const char* code;
    const char* description;
};
constexpr ChampionPlayCode kChampionPlayCodes[] = {
    {"K", "Kick"},           {"HB", "Handball"},        {"M", "Mark"},
    {"CM", "Contested mark"}, {"G", "Goal"},            {"B", "Behind"},
    {"RB", "Rushed behind"},  {"T", "Tackle"},          {"HO", "Hitout"},
    {"FF", "Free for"},       {"FA", "Free against"},   {"CL", "Clearance"},
    {"I50", "Inside 50"},     {"R50", "Rebound 50"},    {"SP", "Spoil"},
    {"TO", "Turnover"},       {"SH", "Shot at goal"},   {"BU", "Ball up"},
    {"TI", "Throw in"},       {"CB", "Centre bounce"},
};

void setChampionPascal(Str255 out, const std::string& bytes)
{
    const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::copy_n(bytes.data(), length, out + 1);
}

// One field of at most 255 characters; false on a read failure (the end of the file included).
bool readChampionField(FSIORefNum file, std::string& field)
{
    Str255 text = {0};
    const OSErr error = FS_Read_pStr(text, file);
    field.assign(reinterpret_cast<const char*>(text + 1), text[0]);
    return error == noErr;
}

std::string championFileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The next line of the version test, read again once when it is empty.
std::string championVersionLine(FSIORefNum file)
{
    std::string line;
    for (int attempt = 0; attempt < 2 && line.empty(); ++attempt) {
        char text[kChampionLineLimit] = {0};
        std::ignore = FS_Read_Str(text, kChampionLineLimit, file);
        line = text;
    }
    return line;
}

// The quarter field kept by the quarter setting; ALL keeps the four quarters.
bool championQuarterKept(const std::string& quarter, SInt32 setting)
{
    switch (setting) {
    case 0:
    case kChampionOptionsQ1:
        return quarter == "1";
    case 6:
        return quarter == "2";
    case 7:
        return quarter == "3";
    case 8:
        return quarter == "4";
    case kChampionOptionsALL:
        return quarter == "1" || quarter == "2" || quarter == "3" || quarter == "4";
    default:
        return false;
    }
}

const char* championQuarterTitle(SInt32 setting)
{
    switch (setting) {
    case 6:
        return " Q2";
    case 7:
        return " Q3";
    case 8:
        return " Q4";
    case kChampionOptionsALL:
        return " ALL";
    default:
        return " Q1";
    }
}

}  // namespace

CFRef<CFStringRef> CHAMPION__Timeline_Title(const std::string& path)
{
    const auto name = IMPORT__Text_of_Bytes(championFileName(path) + championQuarterTitle(g_PREFERENCE_champion_data_quarter_selected));
    const CFIndex length = std::min<CFIndex>(CFStringGetLength(name.get()), kChampionTitleLength);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, name.get(), CFRangeMake(0, length)));
}

void CHAMPION__Replace_in_Labels_and_Row_Names(Time_Line__& timeline, const std::string& find, const std::string& replace)
{
    Str255 sought;
    Str255 replacement;
    setChampionPascal(sought, find);
    setChampionPascal(replacement, replace);
    timeline.Search_and_Replace_in_all_XLabels__DEP(sought, replacement);
    timeline.Search_and_Replace_in_all_Row_Categories__DEP(sought, replacement);
}

namespace {

void addChampionPlayerRows(Time_Line__& timeline, const Champion_players_list& players)
{
    for (const Champion_players_index_class& player : players.records) {
        const auto name = IMPORT__Text_of_Bytes(std::to_string(player.number));
        const SInt32 row = timeline.Get_or_Add_row_with_Name_cf(name.get());
        if (row > 0)
            timeline.Set_Row_Colour_Number(row, player.colour);
    }
}

void addChampionEvent(Time_Line__& timeline, const Champion_V1_Event& event)
{
    const double start = std::max(0.0, event.time - g_PREFERENCE_champion_data_import_lead_time);
    const double end = event.time + g_PREFERENCE_champion_data_import_lag_time;
    const auto player = IMPORT__Text_of_Bytes(event.player);
    if (SInt32 row = player ? timeline.Get_Row_with_category_Name_cf(player.get()) : 0) {
        const SInt32 instance = timeline.Add_Instance(row, start, end, 0, 0);
        const auto code = IMPORT__Text_of_Bytes(event.code);
        if (instance > 0 && code && CFStringGetLength(code.get()) > 0)
            timeline.XLABEL__Add_CF_Array(row, instance, code.get(), 1, 14, 0, nullptr);
        return;
    }
    if (event.player != "0")
        return;
    const auto code = IMPORT__Text_of_Bytes(event.code);
    if (!code || CFStringGetLength(code.get()) == 0)
        return;
    SInt32 row = timeline.Get_Row_with_category_Name_cf(code.get());
    if (!row) {
        row = timeline.Get_or_Add_row_with_Name_cf(code.get());
        if (row > 0)
            timeline.Set_Row_Colour_Number(row, kChampionCodeRowColour);
    }
    if (row > 0)
        timeline.Add_Instance(row, start, end, 0, 0);
}

void nameChampionPlayerRows(Time_Line__& timeline, const Champion_players_list& players)
{
    for (const Champion_players_index_class& player : players.records) {
        const auto number = IMPORT__Text_of_Bytes(std::to_string(player.number));
        const auto name = IMPORT__Text_of_Bytes(player.name);
        if (SInt32 row = timeline.Get_Row_with_category_Name_cf(number.get()); row > 0 && name)
            timeline.Set_Row_Name_cf(row, name.get(), 1);
    }
}

// Past the header line of version 1; false when the import stops (a read failure, or a file the
// user chose not to read).
bool readChampionHeader(FSIORefNum file)
{
    SInt64 size = 0;
    if (FS_Set_Position(file, 0) != noErr || FS_Get_Size(file, size) != noErr)
        return false;
    if (size <= kChampionSmallestFile) {
        Msg_cf(KQTranslate(CFSTR("File does not contain any data."), nullptr));
        return false;
    }
    std::string first;
    if (!readChampionField(file, first))
        return false;
    if (first != "M" &&
        Msg_cf(kMsgKindYesNo,
               KQTranslate(CFSTR("This does not look like a Champion Data file.  Do you wish to continue?"), nullptr)) != 1)
        return false;
    std::ignore = FS_Read_to_next_LINE_END(file);
    return true;
}

}  // namespace

SInt32 Set_Class_Size(Champion_players_list& list, SInt32 n)
{
    if (n < 0 || n > kChampionLargestList)
        return -1;
    list.records.resize(static_cast<std::size_t>(n));
    return 0;
}

Champion_V1_Records CHAMPION_V1__Read_Players(FSIORefNum file)
{
    Champion_V1_Records records;
    std::string& tag = records.tag;
    if (!readChampionField(file, tag))
        return records;
    SInt32 colour = kChampionFirstColour;
    std::string previousGroup;
    while (tag == "P") {
        std::string group, number, name;
        if (!readChampionField(file, group) || !readChampionField(file, number) || !readChampionField(file, name))
            return records;
        if (group != previousGroup) {
            previousGroup = group;
            colour = colour >= kChampionLastColour ? 1 : colour + 1;
        }
        if (Set_Class_Size(records.players, records.players.count() + 1) != 0)
            return records;
        records.players.records.back() = {static_cast<SInt32>(std::strtol(number.c_str(), nullptr, 10)), name, colour};
        if (!readChampionField(file, tag))
            return records;
    }
    records.players_read = true;
    return records;
}

bool CHAMPION_V1__Read_Event(FSIORefNum file, Champion_V1_Records& records, Champion_V1_Event& event)
{
    std::string time, ignored;
    while (records.players_read && !records.events_failed && records.tag == "S") {
        if (!readChampionField(file, event.code) || !readChampionField(file, event.quarter) || !readChampionField(file, time) ||
            !readChampionField(file, ignored) || !readChampionField(file, event.player) || !readChampionField(file, records.tag)) {
            records.events_failed = true;
            return false;
        }
        event.time = std::strtod(time.c_str(), nullptr);
        if (std::isfinite(event.time))
            return true;
    }
    records.events_ended = records.players_read && !records.events_failed;
    return false;
}

void CHAMPION_V1__Fill_Timeline(Time_Line__& timeline, Champion_V1_Records& records, FSIORefNum file)
{
    addChampionPlayerRows(timeline, records.players);
    for (Champion_V1_Event event; CHAMPION_V1__Read_Event(file, records, event);)
        if (championQuarterKept(event.quarter, g_PREFERENCE_champion_data_quarter_selected))
            addChampionEvent(timeline, event);
    if (!records.events_ended)
        return;
    if (records.players.count() > 0 && g_SUBSTITUTE_PLAYER_IDs_button_state == 0)
        nameChampionPlayerRows(timeline, records.players);
    if (g_SUBSTITUTE_PLAY_CODES_button_state == 0)
        Replace_Champion_PLAY_CODES_with_full_descriptors(timeline);
}

SInt32 Replace_Champion_PLAY_CODES_with_full_descriptors(Time_Line__& timeline)
{
    const SInt32 entries = std::min<SInt32>(static_cast<SInt32>(std::size(kChampionPlayCodes)), kChampionPlayCodeEntries);
    for (SInt32 i = 0; i < entries; ++i) {
        const std::string code = kChampionPlayCodes[i].code;
        const std::string description = kChampionPlayCodes[i].description;
        if (code.empty() || description.empty())
            break;
        CHAMPION__Replace_in_Labels_and_Row_Names(timeline, code, description);
    }
    return 0;
}

SInt32 IMPORT___Champion_Data()
{
    const std::string path = IMPORT__Choose_File(CFSTR("Import Champion data"));
    if (!path.empty())
        Open_and_Import_CHAMPION_DATA(path);
    return 0;
}

namespace {

// The import of the file's version, or "Unknown file format.".
void importChampionVersion(const std::string& path)
{
    switch (Get_Champion_Data_Version(path)) {
    case 1:
        Open_and_Import_CHAMPION_Data_VERSION_1(path);
        break;
    case 2:
        Open_and_Import_CHAMPION_Data_VERSION_2(path);
        break;
    default:
        IMPORT__Tell_Failure(CFSTR("Unknown file format."));
        break;
    }
}

}  // namespace

void Test_Chamption_Data_Import_V2()
{
    const std::string path = IMPORT__Choose_File(CFSTR("Test Import Champion Data"));
    if (!path.empty())
        importChampionVersion(path);
}

SInt32 Open_and_Import_CHAMPION_DATA(const std::string& chosen)
{
    std::string path = chosen;
    const SInt32 exchanged = exchange_for_decrypted_file_50303(path);
    importChampionVersion(path);
    if (exchanged == 1 && path.find(kChampionExchangedMark) != std::string::npos) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return 0;
}

// The chosen file, exchanged for its plain XML when the provider-file service finds it protected
// (1, path then names the copy); 0 with the path unchanged otherwise.
SInt32 exchange_for_decrypted_file_50303(std::string& path)
{
    const std::optional<std::string> plain = KQChampionData_XML::exchange_for_decrypted_file(path);
    if (!plain)
        return 0;
    path = *plain;
    return 1;
}

SInt32 Get_Champion_Data_Version(const std::string& path)
{
    ChampionFile open(path);
    if (open.error() != noErr) {
        IMPORT__Show_Cannot_Open(path, open.error());
        return 0;
    }
    if (FS_Set_Position(open.file(), 0) != noErr)
        return 0;
    const bool headed = championVersionLine(open.file()) == "M";
    for (SInt32 n = 0; n < kChampionLinesSearched; ++n)
        if (championVersionLine(open.file()).find("<MATCH>") != std::string::npos)
            return 2;
    return headed ? 1 : 0;
}

SInt32 Open_and_Import_CHAMPION_Data_VERSION_1(const std::string& path)
{
    if (CHAMPTION_DATA_Import_Options_Dialog(kChampionOptionsDialog) != 1)
        return 0;
    ChampionFile open(path);
    if (open.error() != noErr) {
        IMPORT__Show_Cannot_Open(path, open.error());
        return -1;
    }
    if (!readChampionHeader(open.file()))
        return open.close();
    Champion_V1_Records records = CHAMPION_V1__Read_Players(open.file());
    if (!records.players_read)
        return open.close();
    WindowRef window = newTimelineWindow();
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return open.close();
    std::ignore = SetWindowTitleWithCFString_(window, CHAMPION__Timeline_Title(path).get());
    ShowWindow_(window);
    SelectWindow_manual(window);
    CHAMPION_V1__Fill_Timeline(*timeline, records, open.file());
    if (records.events_ended) {
        Tidy_up_Timeline_after_import_TL_no_sort(window, 0);
        KQAnalyticsReporter::logInfoWithOp_func("import", "ChampionDataAFLBasic_v1");
    }
    NSCursor::arrowCursor()->set();
    return open.close();
}
