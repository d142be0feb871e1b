#include "analysis/matrix/matrix_select.h"

#include <algorithm>

MATRIX__Select::MATRIX__Select(const MATRIX__Select& other)
    : swapped(other.swapped), entries_(other.entries_), matrix_entries_(other.matrix_entries_)
{
}

void MATRIX__Select::flag() const
{
    if (owner_changed_flag)
        *owner_changed_flag = true;
}

MATRIX__Select_Entry MATRIX__Select::shown_column(SInt32 i) const
{
    return swapped ? MATRIX__Select_Entry{-1, i, -1} : MATRIX__Select_Entry{i, -1, -1};
}

MATRIX__Select_Entry MATRIX__Select::shown_row(SInt32 i) const
{
    return swapped ? MATRIX__Select_Entry{i, -1, -1} : MATRIX__Select_Entry{-1, i, -1};
}

MATRIX__Select_Entry MATRIX__Select::shown_cell(SInt32 c, SInt32 r) const
{
    return swapped ? MATRIX__Select_Entry{r, c, -1} : MATRIX__Select_Entry{c, r, -1};
}

SInt32 MATRIX__Select::shown_column_of(const MATRIX__Select_Entry& e) const
{
    if (swapped)
        return e.is_whole_raw_row() ? e.raw_row : -1;
    return e.is_whole_raw_column() ? e.raw_column : -1;
}

SInt32 MATRIX__Select::shown_row_of(const MATRIX__Select_Entry& e) const
{
    if (swapped)
        return e.is_whole_raw_column() ? e.raw_column : -1;
    return e.is_whole_raw_row() ? e.raw_row : -1;
}

bool MATRIX__Select::contains(const MATRIX__Select_Entry& e) const
{
    return std::find(entries_.begin(), entries_.end(), e) != entries_.end();
}

void MATRIX__Select::column(SInt32 i)
{
    if (is_column_selected(i))
        return;
    flag();
    entries_.assign(1, shown_column(i));
}

void MATRIX__Select::row(SInt32 i)
{
    if (is_row_selected(i))
        return;
    flag();
    entries_.assign(1, shown_row(i));
}

void MATRIX__Select::cell(SInt32 c, SInt32 r)
{
    flag();
    entries_.assign(1, shown_cell(c, r));
}

void MATRIX__Select::organiser(SInt32 k)
{
    if (is_organiser_selected(k))
        return;
    const auto first = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.is_organiser(); });
    if (first != entries_.end())
        entries_.erase(first);
    entries_.push_back({-1, -1, k});
}

void MATRIX__Select::add_column(SInt32 i)
{
    if (is_column_selected(i))
        return;
    flag();
    entries_.push_back(shown_column(i));
}

void MATRIX__Select::add_row(SInt32 i)
{
    if (is_row_selected(i))
        return;
    flag();
    entries_.push_back(shown_row(i));
}

void MATRIX__Select::add_cell(SInt32 c, SInt32 r)
{
    if (is_cell_selected(c, r))
        return;
    flag();
    entries_.push_back(shown_cell(c, r));
}

void MATRIX__Select::add_organiser(SInt32 k)
{
    if (!is_organiser_selected(k))
        entries_.push_back({-1, -1, k});
}

namespace {

void eraseFirst(MATRIX__Select_Entries& list, const MATRIX__Select_Entry& e)
{
    const auto found = std::find(list.begin(), list.end(), e);
    if (found != list.end())
        list.erase(found);
}

}  // namespace

void MATRIX__Select::clear_column(SInt32 i)
{
    flag();
    eraseFirst(entries_, shown_column(i));
}

void MATRIX__Select::clear_row(SInt32 i)
{
    flag();
    eraseFirst(entries_, shown_row(i));
}

void MATRIX__Select::clear_organiser(SInt32 k)
{
    eraseFirst(entries_, {-1, -1, k});
}

void MATRIX__Select::clear_organisers()
{
    const auto first = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.is_organiser(); });
    if (first != entries_.end())
        entries_.erase(first);
}

void MATRIX__Select::clear()
{
    flag();
    entries_.clear();
}

bool MATRIX__Select::is_any_instance_selected() const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const auto& e) { return e.raw_column >= 0 || e.raw_row >= 0; });
}

bool MATRIX__Select::is_column_selected(SInt32 i) const { return contains(shown_column(i)); }
bool MATRIX__Select::is_row_selected(SInt32 i) const { return contains(shown_row(i)); }
bool MATRIX__Select::is_organiser_selected(SInt32 k) const { return contains({-1, -1, k}); }

bool MATRIX__Select::is_cell_selected(SInt32 c, SInt32 r) const
{
    return contains(shown_cell(c, r)) || is_column_selected(c) || is_row_selected(r);
}

bool MATRIX__Select::is_anything_in_column_selected(SInt32 c) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        const SInt32 part = swapped ? e.raw_row : e.raw_column;
        return part == c || part == -1;
    });
}

bool MATRIX__Select::is_anything_in_row_selected(SInt32 r) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
        const SInt32 part = swapped ? e.raw_column : e.raw_row;
        return part == r || part == -1;
    });
}

bool MATRIX__Select::is_intersection_mode() const
{
    return get_first_selected_column() >= 0 && get_first_selected_row() >= 0;
}

bool MATRIX__Select::is_all_selected_cell(SInt32 c, SInt32 r, bool intersect) const
{
    if (!intersect || !is_intersection_mode())
        return is_cell_selected(c, r);
    return (is_column_selected(c) && is_row_selected(r)) || contains(shown_cell(c, r));
}

void MATRIX__Select::matrix_add_column(SInt32 i) { matrix_entries_.push_back(shown_column(i)); }
void MATRIX__Select::matrix_add_row(SInt32 i) { matrix_entries_.push_back(shown_row(i)); }
void MATRIX__Select::matrix_add_cell(SInt32 c, SInt32 r) { matrix_entries_.push_back(shown_cell(c, r)); }

bool MATRIX__Select::is_matrix_column_selected(SInt32 i) const
{
    return std::find(matrix_entries_.begin(), matrix_entries_.end(), shown_column(i)) != matrix_entries_.end();
}

bool MATRIX__Select::is_matrix_row_selected(SInt32 i) const
{
    return std::find(matrix_entries_.begin(), matrix_entries_.end(), shown_row(i)) != matrix_entries_.end();
}

bool MATRIX__Select::is_matrix_cell_selected(SInt32 c, SInt32 r) const
{
    const MATRIX__Select_Entry cell = shown_cell(c, r);
    return covers_raw_cell(matrix_entries_, cell.raw_column, cell.raw_row);
}

bool MATRIX__Select::covers_raw_cell(const MATRIX__Select_Entries& list, SInt32 raw_column, SInt32 raw_row)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& e) {
        return (e.raw_column == raw_column && e.raw_row == raw_row && e.organiser_item == -1) ||
               (e.is_whole_raw_column() && e.raw_column == raw_column) || (e.is_whole_raw_row() && e.raw_row == raw_row);
    });
}

bool MATRIX__Select::sort_selection(const MATRIX__Select_Entry& a, const MATRIX__Select_Entry& b)
{
    if (a.raw_row != b.raw_row)
        return a.raw_row < b.raw_row;
    if (a.raw_column != b.raw_column)
        return a.raw_column < b.raw_column;
    return a.organiser_item < b.organiser_item;
}

template <typename Index>
SInt32 MATRIX__Select::nth(const MATRIX__Select_Entries& list, SInt32 n, Index index) const
{
    SInt32 seen = 0;
    for (const auto& e : list) {
        const SInt32 i = index(e);
        if (i < 0)
            continue;
        if (seen++ == n)
            return i;
    }
    return -1;
}

namespace {

MATRIX__Select_Entries sortedCopy(const MATRIX__Select_Entries& list)
{
    MATRIX__Select_Entries sorted = list;
    std::stable_sort(sorted.begin(), sorted.end(), MATRIX__Select::sort_selection);
    return sorted;
}

template <typename Index>
SInt32 lastOf(const MATRIX__Select_Entries& list, Index index)
{
    for (auto e = list.rbegin(); e != list.rend(); ++e) {
        if (const SInt32 i = index(*e); i >= 0)
            return i;
    }
    return -1;
}

template <typename Index>
SInt32 countOf(const MATRIX__Select_Entries& list, Index index)
{
    return static_cast<SInt32>(std::count_if(list.begin(), list.end(), [&](const auto& e) { return index(e) >= 0; }));
}

SInt32 organiserOf(const MATRIX__Select_Entry& e) { return e.is_organiser() ? e.organiser_item : -1; }
SInt32 rawColumnOf(const MATRIX__Select_Entry& e) { return e.is_whole_raw_column() ? e.raw_column : -1; }
SInt32 rawRowOf(const MATRIX__Select_Entry& e) { return e.is_whole_raw_row() ? e.raw_row : -1; }

}  // namespace

SInt32 MATRIX__Select::get_first_selected_column() const
{
    return nth(entries_, 0, [this](const auto& e) { return shown_column_of(e); });
}

SInt32 MATRIX__Select::get_first_selected_row() const
{
    return nth(entries_, 0, [this](const auto& e) { return shown_row_of(e); });
}

SInt32 MATRIX__Select::get_last_selected_column() const
{
    return lastOf(entries_, [this](const auto& e) { return shown_column_of(e); });
}

SInt32 MATRIX__Select::get_last_selected_row() const
{
    return lastOf(entries_, [this](const auto& e) { return shown_row_of(e); });
}

SInt32 MATRIX__Select::get_selected_column(SInt32 n) const
{
    return nth(entries_, n, [this](const auto& e) { return shown_column_of(e); });
}

SInt32 MATRIX__Select::get_selected_row(SInt32 n) const
{
    return nth(entries_, n, [this](const auto& e) { return shown_row_of(e); });
}

SInt32 MATRIX__Select::get_sorted_selected_column(SInt32 n) const
{
    return nth(sortedCopy(entries_), n, [this](const auto& e) { return shown_column_of(e); });
}

SInt32 MATRIX__Select::get_sorted_selected_row(SInt32 n) const
{
    return nth(sortedCopy(entries_), n, [this](const auto& e) { return shown_row_of(e); });
}

SInt32 MATRIX__Select::get_selected_column_count() const
{
    return countOf(entries_, [this](const auto& e) { return shown_column_of(e); });
}

SInt32 MATRIX__Select::get_selected_row_count() const
{
    return countOf(entries_, [this](const auto& e) { return shown_row_of(e); });
}

SInt32 MATRIX__Select::get_selected_raw_column(SInt32 n) const { return nth(entries_, n, rawColumnOf); }
SInt32 MATRIX__Select::get_selected_raw_row(SInt32 n) const { return nth(entries_, n, rawRowOf); }

SInt32 MATRIX__Select::get_last_selected_raw_column() const
{
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        if (e->is_whole_raw_column())
            return e->raw_column;
        if (e->is_whole_raw_row())
            return -1;
    }
    return -1;
}

SInt32 MATRIX__Select::get_last_selected_raw_row() const
{
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        if (e->is_whole_raw_row())
            return e->raw_row;
        if (e->is_whole_raw_column())
            return -1;
    }
    return -1;
}

SInt32 MATRIX__Select::get_last_selected_row_or_column(bool& is_column) const
{
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
        if (e->is_whole_raw_column() || e->is_whole_raw_row()) {
            is_column = e->is_whole_raw_column();
            return is_column ? e->raw_column : e->raw_row;
        }
    }
    return -1;
}

SInt32 MATRIX__Select::get_selected_organiser(SInt32 n) const { return nth(entries_, n, organiserOf); }
SInt32 MATRIX__Select::get_sorted_selected_organiser(SInt32 n) const { return nth(sortedCopy(entries_), n, organiserOf); }
SInt32 MATRIX__Select::get_last_selected_organiser() const { return lastOf(entries_, organiserOf); }
SInt32 MATRIX__Select::get_selected_organiser_count() const { return countOf(entries_, organiserOf); }

SInt32 MATRIX__Select::get_all_selected_cell(SInt32 n, SInt32& raw_column, SInt32& raw_row, SInt32 raw_column_count,
                                             SInt32 raw_row_count) const
{
    auto hasColumn = [&](SInt32 c) { return contains({c, -1, -1}); };
    auto hasRow = [&](SInt32 r) { return contains({-1, r, -1}); };
    const bool intersect = is_intersection_mode();
    SInt32 position = 0;
    auto take = [&](SInt32 c, SInt32 r, SInt32 code) -> SInt32 {
        if (position++ != n)
            return 0;
        raw_column = c;
        raw_row = r;
        return code;
    };
    for (const auto& e : entries_) {
        if (e.is_cell()) {
            if (hasColumn(e.raw_column) || hasRow(e.raw_row))
                continue;
            if (const SInt32 code = take(e.raw_column, e.raw_row, 2))
                return code;
        } else if (e.is_whole_raw_column()) {
            for (SInt32 r = 0; r < raw_row_count; ++r) {
                if (const SInt32 code = take(e.raw_column, r, !intersect || hasRow(r) ? 2 : 1))
                    return code;
            }
        } else if (e.is_whole_raw_row()) {
            for (SInt32 c = 0; c < raw_column_count; ++c) {
                if (intersect && hasColumn(c))
                    continue;
                if (const SInt32 code = take(c, e.raw_row, intersect ? 1 : 2))
                    return code;
            }
        }
    }
    return 0;
}

void MATRIX__Select::restore_state()
{
    flag();
    entries_ = saved_entries_;
}
