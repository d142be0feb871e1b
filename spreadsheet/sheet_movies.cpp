// Movies made from a sheet's rows: each movie-reference row gives a clip of its segment with the
// row's name, colour, count, labels and free text; the movie shows in a new movie display window.
#include "movie_reference.h"
#include "spread_sheet.h"

#include "core/input_state.h"
#include "core/text/string_conversions.h"
#include "core/window_types.h"
#include "moviemaking/export/fenwy_exporter.h"
#include "movie/movie_control.h"
#include "movie/prep_items.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr SInt32 kDefaultTextLines = 3;

// Set while a movie is made from any sheet.
bool g_makingSheetMovie = false;

CFRef<CFStringRef> utf8(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

// The first column of the type; 0 when none.
SInt32 firstColumnOfType(const SPREAD_SHEET_class__& sheet, SInt32 type)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        if (sheet.Get_Column_TYPE(column) == type)
            return column;
    return 0;
}

bool rowHasSelectedCell(const SPREAD_SHEET_class__& sheet, SInt32 row)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
        if (const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row); cell && cell->c_Selected)
            return true;
    return false;
}

bool addsTextToMovies(const SPREAD_SHEET_class__& sheet, SInt32 column)
{
    const SPREADSHEET_COLUMN_class__* record = sheet.Get_COLUMN_Ptr(column);
    return record && record->c_Add_Text_To_Movie;
}

std::string cellText(const SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    const auto text = CFRef<CFStringRef>::adopt(sheet.Get_Cell_as_cfString(column, row));
    return text ? CFStringToUTF8(text.get()) : std::string();
}

// The text's lines, split at returns and line feeds; a last empty line is no line.
std::vector<std::string> linesOf(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', '\r');
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\r', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The first selected cell of the row, in column order, when it lists movie times; 0 otherwise.
SInt32 selectedMovieTimesColumn(const SPREAD_SHEET_class__& sheet, SInt32 row)
{
    for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column) {
        const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
        if (cell && cell->c_Selected)
            return cell->details().c_Movie_Times && CFArrayGetCount(cell->details().c_Movie_Times.get()) > 0 ? column : 0;
    }
    return 0;
}

bool numberFor(CFDictionaryRef entry, CFStringRef key, double& value)
{
    const auto number = static_cast<CFNumberRef>(CFDictionaryGetValue(entry, key));
    return number && CFGetTypeID(number) == CFNumberGetTypeID() && CFNumberGetValue(number, kCFNumberDoubleType, &value);
}

void tellMissingMovie(const SPREADSHEET_CELL_class__& cell, SInt32 row)
{
    const auto path = utf8(cell.details().c_Movie_Path.empty() ? "???" : cell.details().c_Movie_Path);
    const auto readable = CFRef<CFStringRef>::adopt(CFURLCreateStringByReplacingPercentEscapes(nullptr, path.get(), CFSTR("")));
    SPREADSHEET__Message("Could not find the source movie located at '**2**' for row **1**.  Please ensure the movie is "
                         "available or relink by right clicking on the movie reference in the row.",
                         utf8(std::to_string(row)).get(), readable ? readable.get() : path.get());
}

}  // namespace

SInt32 SPREAD_SHEET_class__::Handle_Click_in_Play_Button(SInt32 selectedRows)
{
    if (Front_Window_Of_Type(INSTANCE_EDIT_POPUP_MOVIE_WINDOW))
        return 0;
    MOVIE__Stop_All_Movies();
    return PREP_ITEM__SETUP_Make_Movie_from_spreadsheet_Rows(selectedRows);
}

SInt32 SPREAD_SHEET_class__::PREP_ITEM__SETUP_Make_Movie_from_spreadsheet_Rows(SInt32 selectedRows)
{
    return PREP_ITEM__SETUP_Make_Movie_from_spreadsheet_Rows(selectedRows, 0);
}

SInt32 SPREAD_SHEET_class__::PREP_ITEM__SETUP_Make_Movie_from_spreadsheet_Rows(SInt32 selectedRows, SInt32 forExport)
{
    if (g_makingSheetMovie)
        return 0;
    g_makingSheetMovie = true;
    PREP_ITEM__Super_Class__ list;
    list.c_add_Static_TEXT_movies = 0;
    list.c_instance_note_lines = kDefaultTextLines;
    list.c_source_window_WPtr_of_instances_if_used = window_ref;
    list.c_dont_start_playing = forExport ? 1 : 0;
    PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(list, selectedRows);
    NSWindow* window = nullptr;
    WindowRef made = nullptr;
    const FSRef none{};
    list.PREP_ITEM__Create_Movie_from_Items___v2(&none, window, made, kPrepListOrder, 0, CFSTR("sorter"));
    if (made)
        FenwyExporter::saveCausewayXmlToMovieDisplayClassForWindow(made, list, CFSTR("sorter"), window_ref, true);
    g_makingSheetMovie = false;
    return 0;
}

SInt32 SPREAD_SHEET_class__::PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(PREP_ITEM__Super_Class__& list,
                                                                                 SInt32 selectedRows)
{
    if (c_nu_Rows == 0)
        return -1;
    Ribbon_Purge_Deleted_Rows();
    const bool bySelection = selectedRows != 0 || Option_Key() || Command_Key();
    SInt32 names = firstColumnOfType(*this, kColumnCode);
    if (!names)
        names = firstColumnOfType(*this, kColumnSpeaker);
    bool toldMissing = false;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        if (bySelection && !rowHasSelectedCell(*this, row))
            continue;
        if (const SInt32 times = selectedMovieTimesColumn(*this, row)) {
            addMovieTimesClips(list, times, row);
            continue;
        }
        const SInt32 column = Get_Column_of_First_MOVIE_Reference_cell_In_Row(*this, row);
        SPREADSHEET_CELL_class__* cell = column ? Get_CELL_Ptr(column, row) : nullptr;
        if (!cell)
            continue;
        FSRef movie{};
        if (FILE__Get_Movie_FSRef_for_playback_object_710(column, row, &movie) != 0
            || FSGetCatalogInfo(&movie, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) != noErr) {
            if (!toldMissing)
                tellMissingMovie(*cell, row);
            toldMissing = true;
            continue;
        }
        PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
        item.c_start_secs = cell->details().c_Movie_Start;
        item.c_end_secs = cell->details().c_Movie_End;
        item.c_movie_FSRef = movie;
        Copy_CFString_to_pStr(utf8(cell->Unique_ID()).get(), item.c_unique_instance_ID);
        if (const SPREADSHEET_CELL_class__* nameCell = names ? Get_CELL_Ptr(names, row) : nullptr) {
            item.c_row_colour = nameCell->c_Private_Colour;
            const auto name = CFRef<CFStringRef>::adopt(Get_Cell_as_cfString(names, row));
            if (addsTextToMovies(*this, names) && name && CFStringGetLength(name.get()) > 0) {
                item.c_row_Name_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, name.get()));
                item.c_instance_number = Count_Cells_in_Column_with_Matching_Content(names, name.get(), 1, row);
            }
        }
        PREP_ITEM__Add_Labels_to_preparation_Item(row, item);
        PREP_ITEM__Add_Free_Text_to_preparation_Item(row, item);
    }
    return 0;
}

void SPREAD_SHEET_class__::addMovieTimesClips(PREP_ITEM__Super_Class__& list, SInt32 column, SInt32 row)
{
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    CFArrayRef entries = cell->details().c_Movie_Times.get();
    for (CFIndex i = 0; i < CFArrayGetCount(entries); ++i) {
        const auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(entries, i));
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
            continue;
        double start = 0, end = 0;
        const auto path = static_cast<CFStringRef>(CFDictionaryGetValue(entry, CFSTR("movie_path")));
        if (!numberFor(entry, CFSTR("start_time"), start) || !numberFor(entry, CFSTR("end_time"), end) || !path
            || CFGetTypeID(path) != CFStringGetTypeID() || CFStringGetLength(path) == 0 || cell->details().c_Movie_Path.empty())
            continue;
        cell->editDetails().c_Movie_Path = CFStringToUTF8(path);
        FSRef movie{};
        if (FILE__Get_Movie_FSRef_for_playback_object_710(column, row, &movie) != 0
            || FSGetCatalogInfo(&movie, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) != noErr)
            continue;
        PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
        item.c_start_secs = start;
        item.c_end_secs = end;
        item.c_movie_FSRef = movie;
    }
}

SInt32 SPREAD_SHEET_class__::PREP_ITEM__Add_Labels_to_preparation_Item(SInt32 row, PREP_Item___ITEM_class& item) const
{
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SInt32 type = Get_Column_TYPE(column);
        if ((type != kColumnLabel && type != kColumnGroup && type != kColumnInstanceFlag)
            || !addsTextToMovies(*this, column))
            continue;
        const auto title = CFRef<CFStringRef>::adopt(Get_Column_Title(column));
        std::string group = title ? CFStringToUTF8(title.get()) : std::string();
        std::erase_if(group, [](char c) { return c == '\r' || c == '\n'; });
        for (const std::string& line : linesOf(cellText(*this, column, row))) {
            const auto path = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
            CFArrayAppendValue(path.get(), utf8(type == kColumnInstanceFlag ? "<flag>" + line : line).get());
            if (type == kColumnGroup)
                CFArrayAppendValue(path.get(), utf8(group).get());
            item.c_label_groups.GArray_Append_Item(path.get());
            item.c_labels.GArray_Append_Item(utf8(line).get());
        }
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::PREP_ITEM__Add_Free_Text_to_preparation_Item(SInt32 row, PREP_Item___ITEM_class& item) const
{
    std::string joined;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        if (Get_Column_TYPE(column) != kColumnTranscription || !addsTextToMovies(*this, column))
            continue;
        const std::string text = cellText(*this, column, row);
        if (!text.empty())
            joined += (joined.empty() ? "" : "\r") + text;
    }
    item.c_free_texts.GArray_Append_Item(utf8(joined).get());
    return 0;
}
