// Sorting rows by text, frequency and movie time, nested within groups of equal texts, and columns
// by rank. Row sorts move whole rows and behave as passes of neighbour exchanges: rows with equal
// keys keep their order, and a sort ends early after a fixed number of exchanges.
#include "spread_sheet.h"

#include "exchange_passes.h"
#include "platform/cf/compare_keys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

constexpr ExchangeBound kTextExchangeBound{10'000'000, false};
constexpr ExchangeBound kMovieTimeExchangeBound{1'000'000, true};
constexpr SInt32 kLongestRun = 10'000;
constexpr SInt32 kMostGroups = 10'000;
constexpr SInt32 kMostNestedPairs = 9'999;
constexpr CFOptionFlags kTextOrder = kCFCompareCaseInsensitive | kCFCompareNumerically;

struct TextKey {
    CFStringCompareKey order;   // the text folded once for the sort's comparisons
    bool has_object = false;
    bool empty = true;
};

// Puts rows first..last of every column into order (indices from 0 within the range).
void applyRowOrder(SPREAD_SHEET_class__& sheet, SInt32 first, const RowOrder& order)
{
    for (auto& column : sheet.c_Columns) {
        auto& cells = column->c_Cells;
        const auto start = static_cast<std::size_t>(first - 1);
        if (cells.size() < start + order.size())
            continue;
        std::vector<std::unique_ptr<SPREADSHEET_CELL_class__>> moved(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            moved[i] = std::move(cells[start + order[i]]);
        std::move(moved.begin(), moved.end(), cells.begin() + static_cast<std::ptrdiff_t>(start));
    }
}

// first and last kept within the sheet's rows; false when fewer than two rows remain.
bool clampRange(const SPREAD_SHEET_class__& sheet, SInt32& first, SInt32& last)
{
    first = std::max<SInt32>(first, 1);
    last = std::min(last, sheet.c_nu_Rows);
    return last > first;
}

// The keys of the rows, each text made ready for comparisons under the options. Earlier sorts
// leave the cells and their text objects scattered in memory, so the texts are found first with
// each load asked for ahead: a cell two steps ahead, its text object one step ahead.
std::vector<TextKey> textKeys(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 first, SInt32 last, CFOptionFlags options)
{
    constexpr std::size_t kStep = 8;
    constexpr std::size_t kTextsAhead = 4;
    std::vector<const SPREADSHEET_CELL_class__*> cells(static_cast<std::size_t>(last - first + 1));
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = sheet.Get_CELL_Ptr(column, first + static_cast<SInt32>(i));
    const auto objectOf = [&cells](std::size_t i) { return cells[i] ? cells[i]->c_Text : nullptr; };
    std::vector<TextKey> keys(cells.size());
    std::vector<std::u16string_view> texts(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i + 2 * kStep < cells.size() && cells[i + 2 * kStep])
            __builtin_prefetch(&cells[i + 2 * kStep]->c_Text);
        if (i + kStep < cells.size())
            __builtin_prefetch(&TXNText(objectOf(i + kStep)));
        keys[i].has_object = objectOf(i);
        texts[i] = TXNText(objectOf(i));
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i + kTextsAhead < texts.size())
            __builtin_prefetch(texts[i + kTextsAhead].data());
        keys[i].empty = texts[i].empty();
        if (!keys[i].empty)
            keys[i].order = CFStringCompareKeyOf(texts[i], options);
    }
    return keys;
}

bool sameTextExactly(CFStringRef a, CFStringRef b)
{
    const bool a_empty = !a || CFStringGetLength(a) == 0;
    const bool b_empty = !b || CFStringGetLength(b) == 0;
    if (a_empty || b_empty)
        return a_empty == b_empty;
    return CFStringCompare(a, b, 0) == kCFCompareEqualTo;
}

// The rows (indices into keys) in the order a stable sort by `above` puts them. Rows of one folded
// text belong neither above nor below each other, so each distinct text is sorted once and every
// row takes its text's place, rows of equal place in their own order.
template <class Above>
RowOrder stableTextOrder(const std::vector<TextKey>& keys, Above above)
{
    static_assert(!(kTextOrder & kCFCompareLocalized), "keys compare by their folded texts alone");
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::unordered_map<std::u16string_view, std::uint32_t> text_of_folding;
    text_of_folding.reserve(keys.size());
    RowOrder first_row;                                  // by distinct text: the first row holding it
    std::vector<std::uint32_t> text_of(keys.size());    // by row
    std::uint32_t empty_text = kNone;
    for (std::size_t row = 0; row < keys.size(); ++row) {
        std::uint32_t& text =
            keys[row].empty ? empty_text : text_of_folding.try_emplace(keys[row].order.folded, kNone).first->second;
        if (text == kNone) {
            text = static_cast<std::uint32_t>(first_row.size());
            first_row.push_back(row);
        }
        text_of[row] = text;
    }
    RowOrder texts(first_row.size());
    std::iota(texts.begin(), texts.end(), std::size_t{0});
    std::stable_sort(texts.begin(), texts.end(), [&](std::size_t a, std::size_t b) { return above(first_row[a], first_row[b]); });
    std::vector<std::size_t> place(texts.size());   // by text
    for (std::size_t i = 1; i < texts.size(); ++i)
        place[texts[i]] = place[texts[i - 1]] + (above(first_row[texts[i - 1]], first_row[texts[i]]) ? 1 : 0);
    std::vector<std::size_t> next(texts.size() + 1);   // by place: where its next row goes
    for (const std::uint32_t text : text_of)
        ++next[place[text] + 1];
    std::partial_sum(next.begin(), next.end(), next.begin());
    RowOrder sorted(keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row)
        sorted[next[place[text_of[row]]]++] = row;
    return sorted;
}

// The text sort of rows first..last (last 0: to the end), the cached texts left as they are.
void sortRowsAlphabetically(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 descending, SInt32 first, SInt32 last)
{
    if (last == 0)
        last = sheet.c_nu_Rows;
    if (!sheet.Get_COLUMN_Ptr(column) || !clampRange(sheet, first, last))
        return;
    const std::vector<TextKey> keys = textKeys(sheet, column, first, last, kTextOrder);
    const auto above = [&keys, descending](std::size_t a, std::size_t b) {
        const TextKey& upper = keys[a];
        const TextKey& lower = keys[b];
        if (upper.empty)
            return false;
        if (lower.empty)
            return true;
        const CFComparisonResult order = CFStringCompareKeys(upper.order, lower.order);
        return descending ? order == kCFCompareGreaterThan : order == kCFCompareLessThan;
    };
    // Rows without a text object are passed over by the exchanges.
    std::vector<bool> fixed(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        fixed[i] = !keys[i].has_object;
    applyRowOrder(sheet, first, exchangeOrderOfSorted(stableTextOrder(keys, above), fixed, kTextExchangeBound));
}

// The frequency sort of rows first..last, the cached texts left as they are.
void sortRowsByFrequency(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 descending, SInt32 first, SInt32 last)
{
    if (!sheet.Get_COLUMN_Ptr(column) || !clampRange(sheet, first, last))
        return;
    // Counts by runs of equal texts (ignoring case) in a sorted copy of the range.
    const std::vector<TextKey> keys = textKeys(sheet, column, first, last, kCFCompareCaseInsensitive);
    RowOrder texts;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, first + static_cast<SInt32>(i)))
            cell->c_Sort_Count = 0;
        if (!keys[i].empty)
            texts.push_back(i);
    }
    const auto ignoringCase = [&keys](std::size_t a, std::size_t b) {
        return CFStringCompareKeys(keys[a].order, keys[b].order);
    };
    std::stable_sort(texts.begin(), texts.end(),
                     [&](std::size_t a, std::size_t b) { return ignoringCase(a, b) == kCFCompareLessThan; });
    for (std::size_t start = 0; start < texts.size();) {
        std::size_t end = start + 1;
        while (end < texts.size() && ignoringCase(texts[start], texts[end]) == kCFCompareEqualTo)
            ++end;
        for (std::size_t i = start; i < end; ++i)
            sheet.Get_CELL_Ptr(column, first + static_cast<SInt32>(texts[i]))->c_Sort_Count = static_cast<SInt32>(end - start);
        start = end;
    }
    sortRowsAlphabetically(sheet, column, 0, first, last);
    sheet.Bubble_sort_all_matching_cell_count_Flag(column, descending, first, last);
}

}  // namespace

SInt32 SPREAD_SHEET_class__::Bubble_sort_all_rows_alphabetically(SInt32 column, SInt32 descending, SInt32 first,
                                                                 SInt32 last)
{
    Clear_All_cached_TXN_as_cfStr();
    sortRowsAlphabetically(*this, column, descending, first, last);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Bubble_sort_all_rows_by_Frequency(SInt32 column, SInt32 descending, SInt32 first,
                                                               SInt32 last)
{
    if (!first || !last) {
        first = 1;
        last = c_nu_Rows;
    }
    Clear_All_cached_TXN_as_cfStr();
    sortRowsByFrequency(*this, column, descending, first, last);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Bubble_sort_all_matching_cell_count_Flag(SInt32 column, SInt32 descending, SInt32 first,
                                                                      SInt32 last)
{
    if (last == 0)
        last = c_nu_Rows;
    if (!Get_COLUMN_Ptr(column) || !clampRange(*this, first, last))
        return 0;
    std::vector<SInt32> counts;
    for (SInt32 row = first; row <= last; ++row)
        counts.push_back(Get_CELL_Ptr(column, row)->c_Sort_Count);
    const auto above = [&counts, descending](std::size_t a, std::size_t b) {
        return descending ? counts[a] > counts[b] : counts[a] < counts[b];
    };
    applyRowOrder(*this, first, exchangeOrder(counts.size(), above, {}, kTextExchangeBound));
    return 0;
}

SInt32 SPREAD_SHEET_class__::Bubble_sort_all_rows_by_movie_time(SInt32 column)
{
    Delete_PERMANENTLY_Zero_Height_ROWs();
    Delete_PERMANENTLY_Zero_Width_Columns();
    SInt32 first = 1;
    SInt32 last = c_nu_Rows;
    if (!Get_COLUMN_Ptr(column) || !clampRange(*this, first, last))
        return 0;
    struct TimeKey {
        bool reference;
        double start;
    };
    std::vector<TimeKey> keys;
    for (SInt32 row = first; row <= last; ++row) {
        const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
        keys.push_back({cell->c_Movie_Reference != 0, cell->details().c_Movie_Start});
    }
    const auto above = [&keys](std::size_t a, std::size_t b) {
        return keys[a].reference && (!keys[b].reference || keys[a].start < keys[b].start);
    };
    applyRowOrder(*this, first, exchangeOrder(keys.size(), above, {}, kMovieTimeExchangeBound));
    return 0;
}

SInt32 SPREAD_SHEET_class__::Count_Cells_in_Column_with_Matching_Content(SInt32 column, CFStringRef text, SInt32 first,
                                                                         SInt32 last)
{
    if (!text || CFStringGetLength(text) == 0)
        return 0;
    first = std::max<SInt32>(first, 1);
    if (last == 0 || last > c_nu_Rows)
        last = c_nu_Rows;
    SInt32 count = 0;
    for (SInt32 row = first; row <= last; ++row) {
        const auto cell = CFRef<CFStringRef>::adopt(Get_Cell_as_cfString(column, row));
        count += cell && CFStringCompare(cell.get(), text, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
    }
    return count;
}

// ---- Groups and nested sorts ----

SInt32 SPREAD_SHEET_class__::Get_Last_row_with_Same_content_as_first_row__unbroken(SInt32 column, SInt32 row,
                                                                                   SInt32& last)
{
    last = 0;
    const SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !cell->c_Text)
        return 0;
    last = row;
    CFStringRef text = Get_Cell_as_cfString_CACHED_ptr(column, row);
    while (last < c_nu_Rows && last - row < kLongestRun &&
           sameTextExactly(text, Get_Cell_as_cfString_CACHED_ptr(column, last + 1)))
        ++last;
    return 0;
}

SInt32 SPREAD_SHEET_class__::Bubble_sort_column_B_within_Column_A_grouping(SInt32 column_a, SInt32 column_b)
{
    const SPREADSHEET_COLUMN_class__* b = Get_COLUMN_Ptr(column_b);
    if (!Get_COLUMN_Ptr(column_a) || !b)
        return 0;
    Clear_All_cached_TXN_as_cfStr();
    SInt32 groups = 0;
    for (SInt32 row = 1; row <= c_nu_Rows && groups < kMostGroups; ++groups) {
        SInt32 last = 0;
        Get_Last_row_with_Same_content_as_first_row__unbroken(column_a, row, last);
        if (last == 0)
            break;
        if (b->c_Sort_Kind == kSortKindFrequency)
            sortRowsByFrequency(*this, column_b, b->c_Sort_Descending, row, last);
        else if (b->c_Sort_Kind == kSortKindAlphabetical)
            sortRowsAlphabetically(*this, column_b, b->c_Sort_Descending, row, last);
        row = last + 1;
    }
    return 0;
}

SInt32 SPREAD_SHEET_class__::Resort_Nested_Frequency_sorts_within_groups()
{
    double time = 0;
    for (SInt32 pairs = 0; pairs < kMostNestedPairs; ++pairs) {
        SInt32 outer = 0;
        SInt32 inner = 0;
        if (!Get_Next_2_columns_frequncy_sorted_after_this_time(time, outer, inner) || !outer || !inner)
            break;
        Bubble_sort_column_B_within_Column_A_grouping(outer, inner);
        time = Get_COLUMN_Ptr(outer)->c_Sort_Time;
    }
    return 0;
}

void SPREAD_SHEET_class__::Clear_All_remembered_Column_Searches()
{
    for (auto& column : c_Columns) {
        column->c_Sort_Kind = 0;
        column->c_Sort_Descending = 0;
        column->c_Sort_Time = 0;
    }
}

SInt32 SPREAD_SHEET_class__::Get_column_with_SMALLEST_sort_time_but_MORE_than(double time, double& found) const
{
    SInt32 best = 0;
    found = 0;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const double sorted = Get_COLUMN_Ptr(column)->c_Sort_Time;
        if (sorted > 0 && sorted > time && (!best || sorted < found)) {
            best = column;
            found = sorted;
        }
    }
    return best;
}

SInt32 SPREAD_SHEET_class__::Get_Next_2_columns_frequncy_sorted_after_this_time(double time, SInt32& first,
                                                                                 SInt32& second) const
{
    double found = 0;
    first = Get_column_with_SMALLEST_sort_time_but_MORE_than(time, found);
    second = first ? Get_column_with_SMALLEST_sort_time_but_MORE_than(found, found) : 0;
    return first && second;
}

SInt32 SPREAD_SHEET_class__::Get_column_with_biggest_sort_time_but_less_than(double& time) const
{
    SInt32 best = 0;
    double found = 0;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const double sorted = Get_COLUMN_Ptr(column)->c_Sort_Time;
        if (sorted > 0 && (time == 0 || sorted < time) && (!best || sorted > found)) {
            best = column;
            found = sorted;
        }
    }
    time = found;
    return best;
}

double SPREAD_SHEET_class__::get_simple_check_sum_for_column_cell_IDs_to_check_for_change(SInt32 column)
{
    double sum = 0;
    for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
        sum += std::cos(1.234 * row + 20) + std::sin(3.56376 * row + 10);
        SPREADSHEET_CELL_class__* cell = column >= 1 ? Get_CELL_Ptr(column, row) : nullptr;
        if (!cell)
            continue;
        const std::string& id = cell->Unique_ID();
        for (std::size_t k = 1; k < id.size(); ++k) {
            const double g = static_cast<double>(k) * static_cast<unsigned char>(id[k - 1]);
            sum += std::cos(12.3434 * g) + std::sin(3245.4856 * g);
        }
        sum = std::fabs(sum);
        while (sum > 1e12)
            sum *= 0.928374;
        while (sum > 0 && sum < 1e8)
            sum *= 1.43534534;
    }
    return sum;
}

// ---- Columns by rank ----

void SPREAD_SHEET_class__::TEMP__Set_All_temp_column_flags_to(SInt32 value)
{
    for (auto& column : c_Columns)
        column->c_Temp_Value = value;
}

void SPREAD_SHEET_class__::TEMP__Set_Temp_value_of_All_columns_of_Type_to(SInt32 type, SInt32 value)
{
    for (auto& column : c_Columns)
        if (column->c_Type == type)
            column->c_Temp_Value = value;
}

SInt32 SPREAD_SHEET_class__::TEMP__Get_Column_Temp_Value(SInt32 column) const
{
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(column);
    return col ? col->c_Temp_Value : 0;
}

SInt32 SPREAD_SHEET_class__::SORT__columns_by_temp_flag_value()
{
    std::stable_sort(c_Columns.begin(), c_Columns.end(),
                     [](const auto& a, const auto& b) { return a->c_Temp_Value < b->c_Temp_Value; });
    Recalculate_Running_Sums();
    return 0;
}

SInt32 SPREAD_SHEET_class__::Sort_Columns_to_default_SORTER_or_TRANSCRIPTION_column_order(SInt32 redraw)
{
    static const SInt32 kRanked[] = {kColumnTimeReference, kColumnPicture, kColumnCode,          kColumnInstanceNumber,
                                     kColumnGroup,         kColumnLabel,   kColumnTranscription, kColumnDefault};
    TEMP__Set_All_temp_column_flags_to(1000);
    SInt32 rank = 0;
    for (SInt32 type : kRanked)
        TEMP__Set_Temp_value_of_All_columns_of_Type_to(type, ++rank);
    SORT__columns_by_temp_flag_value();
    TEMP__Set_All_temp_column_flags_to(0);
    if (redraw)
        COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return 0;
}
