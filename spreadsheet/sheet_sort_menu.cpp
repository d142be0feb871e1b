// The sort menu of a column title: the chosen sort is remembered by the column and every remembered
// sort is applied again, nested within groups when the "Nest sort" button is on.
#include "spread_sheet.h"

#include "core/time.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "ui/translation.h"

#include <algorithm>

namespace {

constexpr SInt32 kMostRemembered = 10'000;

enum MenuItem : SInt32 {
    kAscending = 1,
    kDescending,
    kFrequencyAscending,
    kFrequencyDescending,
    kMovieTime,
    kUsingTemplate,
    kTotalDurationSeparator,
    kTotalDuration,
};

CFRef<CFStringRef> sortItemTitle(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(text.get()));
}

// A time reference column's menu ends with a separator and "display as total duration", ticked
// while the column shows its total.
SInt32 chooseSort(const SPREADSHEET_COLUMN_class__& column)
{
    const CFRef<CFStringRef> titles[] = {
        sortItemTitle("sort ascending"),           sortItemTitle("sort descending"),
        sortItemTitle("sort frequency ascending"), sortItemTitle("sort frequency descending"),
        sortItemTitle("sort all rows by movie time"), sortItemTitle("sort using template"),
    };
    std::vector<Organiser_Popup_Item> items;
    for (const auto& title : titles)
        items.push_back({title.get(), true, false});
    items.back().enabled = false;
    const CFRef<CFStringRef> total = sortItemTitle("display as total duration");
    if (column.c_Type == kColumnTimeReference) {
        items.push_back({CFSTR("--"), true, false});
        items.push_back({total.get(), true, column.c_Header_Shows_Total_Time != 0});
    }
    return Organiser_Popup_Choice(items);
}

// Whether a cell of the column refers to a movie: a movie-time sort has something to order by.
bool holdsMovieReferences(SPREAD_SHEET_class__& sheet, SInt32 column)
{
    for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row)
        if (const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row); cell && cell->c_Movie_Reference)
            return true;
    return false;
}

}  // namespace

void SPREAD_SHEET_class__::Toggle_Header_Shows_Total_Time(SInt32 column)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || col->c_Type != kColumnTimeReference)
        return;
    col->c_Header_Shows_Total_Time = col->c_Header_Shows_Total_Time ? 0 : 1;
    TXNObject title = col->c_Title_Text[0];
    if (col->c_Header_Shows_Total_Time && title == c_Focused_Text)
        Focus_Off();
    TXNSetReadOnly(title, col->c_Header_Shows_Total_Time || col->c_Locked);
    Update_Time_Reference_Column_Titles_with_total_movie_reference_time(column);
    c_Dirty = 1;
    Draw_Content_();
}

SInt32 SPREAD_SHEET_class__::Handle_Right_Click_in_Column_Level(Point, SInt32 column)
{
    SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    if (!col || col->c_Width == 0)
        return -1;
    const double before = get_simple_check_sum_for_column_cell_IDs_to_check_for_change(column);
    c_Menu_Open = 1;
    const SInt32 choice = chooseSort(*col);
    c_Menu_Open = 0;
    if (choice == kTotalDuration) {
        Toggle_Header_Shows_Total_Time(column);
        return 0;
    }
    if (choice == kMovieTime && !holdsMovieReferences(*this, column)) {
        SPREADSHEET__Message("The column holds no movie references: its rows have no movie time to be sorted by.");
        return 0;
    }
    if (choice && !Is_Nested_sort_ON())
        Clear_All_remembered_Column_Searches();
    col->c_Sort_Time = Secs();
    switch (choice) {
    case kAscending:
    case kDescending:
        col->c_Sort_Kind = kSortKindAlphabetical;
        col->c_Sort_Descending = choice == kDescending;
        break;
    case kFrequencyAscending:
    case kFrequencyDescending:
        col->c_Sort_Kind = kSortKindFrequency;
        col->c_Sort_Descending = choice == kFrequencyDescending;
        break;
    case kMovieTime:
        col->c_Sort_Kind = kSortKindMovieTime;
        col->c_Sort_Descending = 0;
        Bubble_sort_all_rows_by_movie_time(column);
        break;
    default:
        break;
    }
    Delete_PERMANENTLY_Zero_Height_ROWs();
    Prepare_Undo_MULTICEL_Shift_or_Sort_Rows();
    // The latest choice first, so that the earliest one orders the rows last and leads.
    double time = 0;
    for (SInt32 applied = 0; applied < kMostRemembered; ++applied) {
        const SInt32 sorted = Get_column_with_biggest_sort_time_but_less_than(time);
        if (!sorted)
            break;
        const SPREADSHEET_COLUMN_class__* remembered = Get_COLUMN_Ptr(sorted);
        if (remembered->c_Sort_Kind == kSortKindFrequency)
            Bubble_sort_all_rows_by_Frequency(sorted, remembered->c_Sort_Descending, 1, c_nu_Rows);
        else if (remembered->c_Sort_Kind == kSortKindAlphabetical)
            Bubble_sort_all_rows_alphabetically(sorted, remembered->c_Sort_Descending, 1, c_nu_Rows);
    }
    if (Is_Nested_sort_ON())
        Resort_Nested_Frequency_sorts_within_groups();
    Delete_PERMANENTLY_Zero_Width_Columns();
    Recalculate_Running_Sums();
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    // Columns of width 0 before it have gone.
    const auto at = std::find_if(c_Columns.begin(), c_Columns.end(), [col](const auto& c) { return c.get() == col; });
    const SInt32 now = static_cast<SInt32>(at - c_Columns.begin()) + 1;
    if (get_simple_check_sum_for_column_cell_IDs_to_check_for_change(now) != before)
        c_Dirty = 1;
    return 0;
}
