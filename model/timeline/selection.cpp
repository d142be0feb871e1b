// Selection of rows and instances: row queries and bulk changes, the remembered selection, the
// temporary marks of search results and of walks in selection order, and the renumbering of the
// selection order that movies made in selection order follow.
#include "core/error_log.h"
#include "time_line.h"

#include <algorithm>

namespace {

// The instances of every row in row and slot order, deleted ones included.
template <typename Visit>
void forEachInstance(const Time_Line__& timeline, Visit visit)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 slot = 1; slot <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++slot)
            visit(row, slot, *timeline.Get_instance_struct_Handle(row, slot));
}

bool rowInRange(const Time_Line__& timeline, SInt32 row)
{
    return row >= 1 && row <= timeline.Number_Code_Rows();
}

}  // namespace

// ---- Rows ----

void Time_Line__::Set_Row_Selection_State(SInt32 row, SInt32 state)
{
    if (row_struct* record = Get_Handle_to_row_struct(row))
        record->selected = state > 0 ? 1 : 0;
}

SInt32 Time_Line__::Get_Row_Selection_Status(SInt32 row) const
{
    if (row < 1) {
        Debug_(CFSTR("Get_Row_Selection_Status - row < 1."), 0);
        return 0;
    }
    if (row > Number_Code_Rows()) {
        Debug_(CFSTR("Get_Row_Selection_Status - row too big."), 0);
        return 0;
    }
    return Get_Handle_to_row_struct(row)->selected ? 1 : 0;
}

SInt32 Time_Line__::Nth_Selected_Row(SInt32 n) const
{
    SInt32 seen = 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        if (Get_Handle_to_row_struct(row)->selected && ++seen == n)
            return row;
    return 0;
}

SInt32 Time_Line__::First_Selected_Row() const
{
    return Nth_Selected_Row(1);
}

SInt32 Time_Line__::Count_Selected_Rows() const
{
    SInt32 count = 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        count += Get_Handle_to_row_struct(row)->selected ? 1 : 0;
    return count;
}

SInt32 Time_Line__::Get_top_and_bottom_SELECTED_ROWS(SInt32& top, SInt32& bottom) const
{
    top = 0;
    bottom = 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        if (Get_Handle_to_row_struct(row)->selected) {
            top = top ? top : row;
            bottom = row;
        }
    }
    return 0;
}

SInt32 Time_Line__::Temp_Flags_Row__Get_First_SELECTED_Row_with_TEMP_Value(SInt32 value) const
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const row_struct* record = Get_Handle_to_row_struct(row);
        if (record->selected && record->temp_flag == value)
            return row;
    }
    return 0;
}

void Time_Line__::Deselect_all_rows()
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        Get_Handle_to_row_struct(row)->selected = 0;
}

void Time_Line__::Deselect_all_rows_and_instances(SInt32 redraw)
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        Set_Selection_State_for_Row_and_All_instances_in_Row(row, 0);
    if (redraw)
        Note_Selection_Changed();
}

void Time_Line__::Deselect_all_instances_except_row(SInt32 except, SInt32 redraw)
{
    const row_struct* kept = except > 0 ? Get_Handle_to_row_struct(except) : nullptr;
    const std::uint64_t marks = SelectionMark::setCount();
    const bool clearAlready = selection_cleared_at_ == marks &&
                              (!selection_cleared_except_ || selection_cleared_except_ == kept);
    const SInt32 rows = clearAlready ? 0 : Number_Code_Rows();
    for (SInt32 row = 1; row <= rows; ++row) {
        const row_struct* record = Get_Handle_to_row_struct(row);
        const SInt32 count = record && record != kept ? record->c_nu_instances() : 0;
        for (SInt32 i = 1; i <= count; ++i)
            if (instance_STRUCT* instance = record->instance(i); instance && instance->selected)
                instance->selected = 0;
    }
    if (!clearAlready) {
        selection_cleared_at_ = marks;
        selection_cleared_except_ = kept;
    }
    if (redraw)
        Note_Selection_Changed();
}

void Time_Line__::Deselect_all_instances(SInt32 redraw)
{
    Deselect_all_instances_except_row(0, redraw);
}

SInt32 Time_Line__::Set_Selection_State_for_Row_and_All_instances_in_Row(SInt32 row, SInt32 state)
{
    row_struct* record = Get_Handle_to_row_struct(row);
    if (!record)
        return 0;
    record->selected = static_cast<UInt8>(state);
    for (SInt32 slot = 1; slot <= record->c_nu_instances(); ++slot)
        record->instance(slot)->selected = state;
    return 0;
}

SInt32 Time_Line__::Select_all_rows_and_instances_bewtween_rows_deselect_others(SInt32 first, SInt32 last)
{
    if (!rowInRange(*this, first) || !rowInRange(*this, last))
        return 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        Set_Selection_State_for_Row_and_All_instances_in_Row(row, row >= first && row <= last ? 1 : 0);
    return 0;
}

SInt32 Time_Line__::Everything_in_Row_is_of_selection(SInt32 row, SInt32 state) const
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    if (!record || record->selected != state)
        return 0;
    const SInt32 visible = Get_Number_of_VISIBLE_Instances_In_row(row);
    for (SInt32 slot = 1; slot <= visible; ++slot)
        if ((record->instance(slot)->selected > 0 ? 1 : 0) != state)
            return 0;
    return 1;
}

// ---- Instances ----

void Time_Line__::Set_Instance_Selection(SInt32 row, SInt32 instance, SInt32 value)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return;
    record->selected = value;
    if (value)
        record->selection_sequence = ++selection_sequence_counter_;
}

SInt32 Time_Line__::Get_Instance_Selection(SInt32 row, SInt32 instance) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(CFSTR("Get_Instance_Selection: no instance"), instance);
        return 0;
    }
    return record->selected;
}

SInt32 Time_Line__::Deselect_all_instances_in_Row(SInt32 row, SInt32 redraw)
{
    if (!rowInRange(*this, row))
        return -1;
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot)
        Set_Instance_Selection(row, slot, 0);
    if (redraw)
        Note_Selection_Changed(row);
    return 0;
}

void Time_Line__::Set_Instance_Selection_for_all_Instances_In_Row(SInt32 row, SInt32 state, SInt32 redraw)
{
    if (!rowInRange(*this, row))
        return;
    const SInt32 visible = Get_Number_of_VISIBLE_Instances_In_row(row);
    for (SInt32 slot = 1; slot <= visible; ++slot)
        Set_Instance_Selection(row, slot, state);
    if (redraw)
        Note_Selection_Changed(row);
}

SInt32 Time_Line__::INSTANCES__remember_then_clear_all_instance_selections(SInt32 row)
{
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        instance_STRUCT* record = Get_instance_struct_Handle(row, slot);
        record->remembered_selection = record->selected;
        record->selected = 0;
    }
    return 0;
}

SInt32 Time_Line__::INSTANCES__remember_then_clear_all_instance_selections()
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        INSTANCES__remember_then_clear_all_instance_selections(row);
    return 0;
}

SInt32 Time_Line__::INSTANCES__restore_instance_selection_to_remembered_state(SInt32 row)
{
    for (SInt32 slot = 1; slot <= Get_Number_Of_Instances_In_row_Abs(row); ++slot) {
        instance_STRUCT* record = Get_instance_struct_Handle(row, slot);
        record->selected = record->remembered_selection;
    }
    return 0;
}

SInt32 Time_Line__::INSTANCES__restore_instance_selection_to_remembered_state()
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row)
        INSTANCES__restore_instance_selection_to_remembered_state(row);
    return 0;
}

SInt32 Time_Line__::Instances_Zero_ALL_selection_SEQUENCE_counts()
{
    forEachInstance(*this, [](SInt32, SInt32, instance_STRUCT& record) { record.selection_sequence = 0; });
    return 0;
}

void Time_Line__::Instances_Zero_All_temp_search_highlight_flags()
{
    forEachInstance(*this, [](SInt32, SInt32, instance_STRUCT& record) { record.search_highlight = 0; });
}

SInt32 Time_Line__::Instances_Zero_All_TEMP_flag_SORT_selection_SEQUENCE_count_flags()
{
    forEachInstance(*this, [](SInt32, SInt32, instance_STRUCT& record) { record.sort_flag = 0; });
    return 0;
}

SInt32 Time_Line__::Set_Temp_search_highlight_flag(SInt32 row, SInt32 instance, SInt32 value)
{
    if (!rowInRange(*this, row))
        return -1;
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return -2;
    record->search_highlight = value ? 1 : 0;
    if (value && record->selection_sequence == 0)
        record->selection_sequence = ++selection_sequence_counter_;
    return 0;
}

SInt32 Time_Line__::Get_Earliest_Selected_unflagged_instance_and_flag_it(SInt32& row, SInt32& instance)
{
    row = 0;
    instance = 0;
    instance_STRUCT* best = nullptr;
    forEachInstance(*this, [&](SInt32 r, SInt32 slot, instance_STRUCT& record) {
        if (!record.selected || record.is_deleted() || record.sort_flag)
            return;
        if (!best || record.selection_sequence < best->selection_sequence) {
            best = &record;
            row = r;
            instance = slot;
        }
    });
    if (!best)
        return 0;
    best->sort_flag = 1;
    return 1;
}

SInt32 Time_Line__::Get_First_Valid_Instance_without_temp_search_highlight_flag_set(SInt32 row, SInt32& instance,
                                                                                   SInt32 only_selected) const
{
    instance = 0;
    if (!rowInRange(*this, row))
        return -1;
    const SInt32 visible = Get_Number_of_VISIBLE_Instances_In_row(row);
    for (SInt32 slot = 1; slot <= visible; ++slot) {
        const instance_STRUCT* record = Get_instance_struct_Handle(row, slot);
        if (!record->search_highlight && (!only_selected || record->selected)) {
            instance = slot;
            return 0;
        }
    }
    return 0;
}

void Time_Line__::Select_All_Valid_Temporarily_Selected_Instances(SInt32 mode)
{
    const auto selectFirstHighlighted = [this](SInt32 afterRow, SInt32 afterSlot) {
        SInt32 foundRow = 0, foundSlot = 0;
        forEachInstance(*this, [&](SInt32 row, SInt32 slot, instance_STRUCT& record) {
            const bool after = row > afterRow || (row == afterRow && slot > afterSlot);
            if (!foundRow && after && record.search_highlight) {
                foundRow = row;
                foundSlot = slot;
            }
        });
        if (!foundRow)
            return false;
        Deselect_all_instances(0);
        Get_instance_struct_Handle(foundRow, foundSlot)->selected = 1;
        return true;
    };
    switch (mode) {
    case 1:
        selectFirstHighlighted(0, 0);
        break;
    case 2: {
        SInt32 anchorRow = 0, anchorSlot = 0;
        forEachInstance(*this, [&](SInt32 row, SInt32 slot, instance_STRUCT& record) {
            if (!anchorRow && record.selected) {
                anchorRow = row;
                anchorSlot = slot;
            }
        });
        if (!selectFirstHighlighted(anchorRow, anchorSlot)) {
            Deselect_all_instances(1);
            selectFirstHighlighted(0, 0);
        }
        break;
    }
    case 3:
        forEachInstance(*this, [](SInt32, SInt32, instance_STRUCT& record) {
            if (record.search_highlight)
                record.selected = 1;
        });
        break;
    default:
        break;
    }
}

SInt32 Time_Line__::Reset_selection_order_for_selected_instances()
{
    if (movie_making_mode_ != 3 && movie_making_mode_ != 4)
        return 0;
    Instances_Zero_All_TEMP_flag_SORT_selection_SEQUENCE_count_flags();
    SInt32 rank = 0;
    SInt32 row = 0, instance = 0;
    while (Get_Earliest_Selected_unflagged_instance_and_flag_it(row, instance)) {
        instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
        if (record->is_visible())
            record->selection_order = ++rank;
    }
    return 0;
}
