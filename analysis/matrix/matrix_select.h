// The selection of one matrix window: whole columns, whole rows, single cells and items of the
// organiser strip, kept in raw indices so that it keeps its meaning when the matrix is swapped.
// Operations take shown indices and map them through `swapped`. A second list (the matrix list)
// names cells for publishing and for the marks of the synchronous count; a snapshot supports
// rubber-band selection. Indices count from 0; -1 means not set. Main thread, except that a count
// reads its own copy.
#pragma once

#include "platform/cf/types.h"

#include <vector>

struct MATRIX__Select_Entry {
    SInt32 raw_column = -1;
    SInt32 raw_row = -1;
    SInt32 organiser_item = -1;

    bool operator==(const MATRIX__Select_Entry&) const = default;
    bool is_whole_raw_column() const { return raw_column >= 0 && raw_row == -1 && organiser_item == -1; }
    bool is_whole_raw_row() const { return raw_row >= 0 && raw_column == -1 && organiser_item == -1; }
    bool is_cell() const { return raw_column >= 0 && raw_row >= 0; }
    bool is_organiser() const { return organiser_item >= 0 && raw_column == -1 && raw_row == -1; }
};

using MATRIX__Select_Entries = std::vector<MATRIX__Select_Entry>;

class MATRIX__Select {
public:
    MATRIX__Select() = default;
    // Copies swapped, entries and matrix_entries; no snapshot and no owner.
    MATRIX__Select(const MATRIX__Select& other);
    MATRIX__Select& operator=(const MATRIX__Select&) = delete;

    // Raised by every operation said to flag: the view's selection_changed. Null in a copy.
    bool* owner_changed_flag = nullptr;
    bool swapped = false;

    // Setting and clearing (shown indices).
    void column(SInt32 i);
    void row(SInt32 i);
    void cell(SInt32 c, SInt32 r);
    void organiser(SInt32 k);
    void add_column(SInt32 i);
    void add_row(SInt32 i);
    void add_cell(SInt32 c, SInt32 r);
    void add_organiser(SInt32 k);
    void clear_column(SInt32 i);
    void clear_row(SInt32 i);
    void clear_organiser(SInt32 k);
    void clear_organisers();
    void clear();

    // Queries on the entries.
    bool is_anything_selected() const { return !entries_.empty(); }
    bool is_any_instance_selected() const;
    bool is_column_selected(SInt32 i) const;
    bool is_row_selected(SInt32 i) const;
    bool is_organiser_selected(SInt32 k) const;
    bool is_cell_selected(SInt32 c, SInt32 r) const;
    bool is_anything_in_column_selected(SInt32 c) const;
    bool is_anything_in_row_selected(SInt32 r) const;
    bool is_all_selected_cell(SInt32 c, SInt32 r, bool intersect) const;
    bool selection_same(const MATRIX__Select& other) const { return entries_ == other.entries_; }
    // Both whole columns and whole rows are selected: only their crossings count as cells.
    bool is_intersection_mode() const;

    // The matrix list.
    void matrix_add_column(SInt32 i);
    void matrix_add_row(SInt32 i);
    void matrix_add_cell(SInt32 c, SInt32 r);
    bool is_matrix_column_selected(SInt32 i) const;
    bool is_matrix_row_selected(SInt32 i) const;
    bool is_matrix_cell_selected(SInt32 c, SInt32 r) const;
    void matrix_clear() { matrix_entries_.clear(); }

    // Reading back; -1 when there is none.
    SInt32 get_first_selected_column() const;
    SInt32 get_first_selected_row() const;
    SInt32 get_last_selected_column() const;
    SInt32 get_last_selected_row() const;
    SInt32 get_selected_column(SInt32 n) const;
    SInt32 get_selected_row(SInt32 n) const;
    SInt32 get_sorted_selected_column(SInt32 n) const;
    SInt32 get_sorted_selected_row(SInt32 n) const;
    SInt32 get_selected_column_count() const;
    SInt32 get_selected_row_count() const;
    SInt32 get_selected_raw_column(SInt32 n) const;
    SInt32 get_selected_raw_row(SInt32 n) const;
    SInt32 get_last_selected_raw_column() const;
    SInt32 get_last_selected_raw_row() const;
    SInt32 get_last_selected_row_or_column(bool& is_column) const;
    SInt32 get_selected_organiser(SInt32 n) const;
    SInt32 get_sorted_selected_organiser(SInt32 n) const;
    SInt32 get_last_selected_organiser() const;
    SInt32 get_selected_organiser_count() const;
    // The n-th selected cell in raw coordinates: 2, or 1 for a cell of a line crossing no selected
    // line in intersection mode; 0 (outputs unchanged) when there is no n-th cell.
    SInt32 get_all_selected_cell(SInt32 n, SInt32& raw_column, SInt32& raw_row, SInt32 raw_column_count,
                                 SInt32 raw_row_count) const;

    // Snapshot for rubber-band selection; restore flags.
    void save_state() { saved_entries_ = entries_; }
    void restore_state();

    // Whether the raw cell lies in a selected cell, whole raw column or whole raw row of a list.
    static bool covers_raw_cell(const MATRIX__Select_Entries& list, SInt32 raw_column, SInt32 raw_row);
    // The order of the sorted reads: raw row, then raw column, then organiser item, ascending.
    static bool sort_selection(const MATRIX__Select_Entry& a, const MATRIX__Select_Entry& b);

    const MATRIX__Select_Entries& entries() const { return entries_; }
    const MATRIX__Select_Entries& matrix_entries() const { return matrix_entries_; }

private:
    MATRIX__Select_Entry shown_column(SInt32 i) const;
    MATRIX__Select_Entry shown_row(SInt32 i) const;
    MATRIX__Select_Entry shown_cell(SInt32 c, SInt32 r) const;
    // The shown index of an entry that is a whole shown column (row), else -1.
    SInt32 shown_column_of(const MATRIX__Select_Entry& e) const;
    SInt32 shown_row_of(const MATRIX__Select_Entry& e) const;
    bool contains(const MATRIX__Select_Entry& e) const;
    void flag() const;
    template <typename Index>
    SInt32 nth(const MATRIX__Select_Entries& list, SInt32 n, Index index) const;

    MATRIX__Select_Entries entries_;
    MATRIX__Select_Entries saved_entries_;
    MATRIX__Select_Entries matrix_entries_;
};
