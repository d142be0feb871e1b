// Sorting rows by text, frequency and movie time, nested within groups of equal texts, and columns
// by rank. Row sorts move whole rows and behave as passes of neighbour exchanges: rows with equal
// keys keep their order, and a sort ends early after a fixed number of exchanges.
#include "spread_sheet.h"

#include "platform/cf/compare_keys.h"


#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>
#include <utility>

namespace {

constexpr long kTextExchangeCap = 10'000'000;
constexpr long kMovieTimeExchangeCap = 1'000'000;
constexpr SInt32 kLongestRun = 10'000;
constexpr SInt32 kMostGroups = 10'000;
constexpr SInt32 kMostNestedPairs = 9'999;
constexpr CFOptionFlags kTextOrder = kCFCompareCaseInsensitive | kCFCompareNumerically;

using Order = std::vector<std::size_t>;

// Stable merge sort of order by `above` (true when its first row belongs above its second); answers
// the number of pairs it found out of order, which is the number of neighbour exchanges that passes
// would make.
template <class Above>
long long mergeSortCountingExchanges(Order& order, Above above)
{
    const std::size_t n = order.size();
    Order buffer(n);
    long long exchanges = 0;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t low = 0; low < n; low += 2 * width) {
            const std::size_t middle = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            std::size_t i = low;
            std::size_t j = middle;
            std::size_t k = low;
            while (i < middle && j < high) {
                if (above(order[j], order[i])) {
                    exchanges += static_cast<long long>(middle - i);
                    buffer[k++] = order[j++];
                } else {
                    buffer[k++] = order[i++];
                }
            }
            k = std::copy(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(middle),
                          buffer.begin() + static_cast<std::ptrdiff_t>(k)) - buffer.begin();
            std::copy(order.begin() + static_cast<std::ptrdiff_t>(j), order.begin() + static_cast<std::ptrdiff_t>(high),
                      buffer.begin() + static_cast<std::ptrdiff_t>(k));
        }
        order.swap(buffer);
    }
    return exchanges;
}

// A row's place in the exchange passes: its rank in the sorted order (equal keys share one) above
// its index. Places compare as their ranks do, since the passes never exchange rows of equal rank,
// which so keep the order of their indices.
using Place = std::uint64_t;
constexpr Place kAboveEveryPlace = std::numeric_limits<Place>::max();
constexpr std::size_t kPassesAtOnce = 8;

std::size_t rankOf(Place place) { return static_cast<std::size_t>(place >> 32); }

// Passes whole passes of neighbour exchanges over places, in one sweep: each pass carries the
// highest place it has met, one step behind the pass before it, whose lower place it takes as its
// next one. The passes thus run side by side.
template <std::size_t Passes>
void passesAtOnce(std::span<Place> places)
{
    std::array<Place, Passes> carried{};   // 0: no place lies below
    const auto step = [&carried](Place place) {
        for (Place& higher : carried) {
            const Place lower = std::min(place, higher);
            higher = std::max(place, higher);
            place = lower;
        }
        return place;
    };
    // The last pass settles the place Passes before the one the first pass reads.
    const std::size_t n = places.size();
    for (std::size_t i = 0; i < std::min(n, Passes); ++i)
        step(places[i]);
    for (std::size_t i = Passes; i < n; ++i)
        places[i - Passes] = step(places[i]);
    for (std::size_t i = n; i < n + Passes; ++i) {
        const Place settled = step(kAboveEveryPlace);
        if (i >= Passes)
            places[i - Passes] = settled;
    }
}

void wholePasses(std::span<Place> places, std::size_t passes)
{
    for (; passes >= kPassesAtOnce; passes -= kPassesAtOnce)
        passesAtOnce<kPassesAtOnce>(places);
    for (; passes > 0; --passes)
        passesAtOnce<1>(places);
}

// The runs of rows that are not fixed, as spans of places.
std::vector<std::span<Place>> movableRuns(std::vector<Place>& places, const std::vector<bool>& fixed)
{
    std::vector<std::span<Place>> runs;
    for (std::size_t begin = 0; begin < places.size();) {
        std::size_t end = begin;
        while (end < places.size() && (fixed.empty() || !fixed[end]))
            ++end;
        if (end - begin > 1)
            runs.emplace_back(places.data() + begin, end - begin);
        begin = end + 1;
    }
    return runs;
}

// Counts of the ranks met, by rank (a Fenwick tree).
class RankCounts {
public:
    explicit RankCounts(std::size_t ranks) : tree_(ranks + 1) {}
    void add(std::size_t rank, long count)
    {
        for (++rank; rank < tree_.size(); rank += rank & (0 - rank))
            tree_[rank] += count;
    }
    long atMost(std::size_t rank) const
    {
        long count = 0;
        for (++rank; rank > 0; rank -= rank & (0 - rank))
            count += tree_[rank];
        return count;
    }

private:
    std::vector<long> tree_;
};

// The exchanges each pass makes (the first pass first) until the runs are in order. A pass moves
// every place that has higher places before it in its run one step up, so pass j exchanges once
// for each place with at least j of them.
std::vector<long> exchangesByPass(std::size_t ranks, const std::vector<std::span<Place>>& runs)
{
    std::vector<long> with_higher_before;   // places by their count of higher places before
    RankCounts met(ranks);
    for (const std::span<Place> run : runs) {
        for (std::size_t k = 0; k < run.size(); ++k) {
            const auto higher = static_cast<std::size_t>(static_cast<long>(k) - met.atMost(rankOf(run[k])));
            if (higher >= with_higher_before.size())
                with_higher_before.resize(higher + 1);
            ++with_higher_before[higher];
            met.add(rankOf(run[k]), 1);
        }
        for (const Place place : run)
            met.add(rankOf(place), -1);
    }
    std::vector<long> by_pass(with_higher_before.empty() ? 0 : with_higher_before.size() - 1);
    for (std::size_t j = by_pass.size(); j > 0; --j)
        by_pass[j - 1] = with_higher_before[j] + (j < by_pass.size() ? by_pass[j] : 0);
    return by_pass;
}

// One pass of neighbour exchanges, pairs with a fixed row passed over; it ends at `cap` exchanges
// unless finish_pass.
void onePass(std::vector<Place>& places, const std::vector<bool>& fixed, long exchanges, long cap, bool finish_pass)
{
    for (std::size_t r = 0; r + 1 < places.size(); ++r) {
        if ((!fixed.empty() && (fixed[r] || fixed[r + 1])) || !(places[r + 1] < places[r]))
            continue;
        std::swap(places[r], places[r + 1]);
        if (++exchanges >= cap && !finish_pass)
            return;
    }
}

// Passes of neighbour exchanges over places: a pair is exchanged when the lower row belongs above
// the upper one, unless either row is fixed. The passes end when one exchanges nothing, or at
// `cap` exchanges (after the pass in progress when finish_pass). The passes that end below the cap
// run whole over each run of rows that are not fixed; the one that reaches it runs pair by pair.
void exchangeNeighbours(std::vector<Place>& places, const std::vector<bool>& fixed, long cap, bool finish_pass)
{
    const std::vector<std::span<Place>> runs = movableRuns(places, fixed);
    const std::vector<long> by_pass = exchangesByPass(places.size(), runs);
    std::size_t whole = 0;
    long exchanges = 0;
    while (whole < by_pass.size() && exchanges + by_pass[whole] < cap)
        exchanges += by_pass[whole++];
    for (const std::span<Place> run : runs)
        wholePasses(run, whole);
    if (whole < by_pass.size())
        onePass(places, fixed, exchanges, cap, finish_pass);
}

// The order of n rows (indices from 0) that the exchange passes reach; `fixed` rows (none when
// empty) keep their places. Without fixed rows and within the cap a stable sort gives that same
// order at n log n. Otherwise the passes run, on the rows' ranks in that sorted order, so that each
// comparison is cheap.
template <class Above>
Order sortedOrder(std::size_t n, Above above, const std::vector<bool>& fixed, long cap, bool finish_pass)
{
    Order merged(n);
    std::iota(merged.begin(), merged.end(), 0);
    const bool any_fixed = std::find(fixed.begin(), fixed.end(), true) != fixed.end();
    if (mergeSortCountingExchanges(merged, above) <= cap && !any_fixed)
        return merged;
    std::vector<Place> rank(n);
    for (std::size_t i = 1; i < n; ++i)
        rank[merged[i]] = rank[merged[i - 1]] + (above(merged[i - 1], merged[i]) ? 1 : 0);
    std::vector<Place> places(n);
    for (std::size_t i = 0; i < n; ++i)
        places[i] = rank[i] << 32 | i;
    exchangeNeighbours(places, fixed, cap, finish_pass);
    Order order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<std::size_t>(places[i] & 0xFFFF'FFFF);
    return order;
}

struct TextKey {
    CFStringCompareKey order;   // the text folded once for the sort's comparisons
    bool has_object = false;
    bool empty = true;
};

// Puts rows first..last of every column into order (indices from 0 within the range).
void applyRowOrder(SPREAD_SHEET_class__& sheet, SInt32 first, const Order& order)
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

// The keys of the rows, each text made ready for comparisons under the options. The texts are
// found first, in a loop of loads that do not wait for one another, as earlier sorts leave the
// cells and their text objects scattered in memory.
std::vector<TextKey> textKeys(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 first, SInt32 last, CFOptionFlags options)
{
    constexpr std::size_t kTextsAhead = 4;
    std::vector<TextKey> keys(static_cast<std::size_t>(last - first + 1));
    std::vector<std::u16string_view> texts(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, first + static_cast<SInt32>(i));
        const TXNObject object = cell ? cell->c_Text : nullptr;
        keys[i].has_object = object;
        texts[i] = TXNText(object);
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

}  // namespace

SInt32 SPREAD_SHEET_class__::Bubble_sort_all_rows_alphabetically(SInt32 column, SInt32 descending, SInt32 first,
                                                                 SInt32 last)
{
    Clear_All_cached_TXN_as_cfStr();
    if (last == 0)
        last = c_nu_Rows;
    if (!Get_COLUMN_Ptr(column) || !clampRange(*this, first, last))
        return 0;
    const std::vector<TextKey> keys = textKeys(*this, column, first, last, kTextOrder);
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
    applyRowOrder(*this, first, sortedOrder(keys.size(), above, fixed, kTextExchangeCap, false));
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
    if (!Get_COLUMN_Ptr(column) || !clampRange(*this, first, last))
        return 0;
    // Counts by runs of equal texts (ignoring case) in a sorted copy of the range.
    const std::vector<TextKey> keys = textKeys(*this, column, first, last, kCFCompareCaseInsensitive);
    Order texts;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, first + static_cast<SInt32>(i)))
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
            Get_CELL_Ptr(column, first + static_cast<SInt32>(texts[i]))->c_Sort_Count = static_cast<SInt32>(end - start);
        start = end;
    }
    Bubble_sort_all_rows_alphabetically(column, 0, first, last);
    return Bubble_sort_all_matching_cell_count_Flag(column, descending, first, last);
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
    applyRowOrder(*this, first, sortedOrder(counts.size(), above, {}, kTextExchangeCap, false));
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
    applyRowOrder(*this, first, sortedOrder(keys.size(), above, {}, kMovieTimeExchangeCap, true));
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
            Bubble_sort_all_rows_by_Frequency(column_b, b->c_Sort_Descending, row, last);
        else if (b->c_Sort_Kind == kSortKindAlphabetical)
            Bubble_sort_all_rows_alphabetically(column_b, b->c_Sort_Descending, row, last);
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
