#include "analysis/matrix/matrix_organiser.h"

#include "analysis/matrix/plist_values.h"
#include "model/timeline/time_line.h"
#include "ui/dialogs/messages.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

using matrix::matrixLog;

SInt32 g_Time_Line_Window_has_been_edited_for_codes = 0;

namespace {

std::vector<Code_Matrix_Organiser_V3_class__*>& organisers()
{
    static std::vector<Code_Matrix_Organiser_V3_class__*> all;
    return all;
}

// The text cut to 255 bytes, at a character boundary.
std::string cutName(std::string_view name)
{
    if (name.size() <= kOrganiserNameBytes)
        return std::string(name);
    std::size_t end = kOrganiserNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return std::string(name.substr(0, end));
}

SInt32 clampType(SInt32 type) { return type < 1 ? 0 : 1; }

UInt32 now() { return static_cast<UInt32>(std::time(nullptr)); }

template <typename T>
void moveToEnd(std::vector<T>& list, std::size_t from)
{
    std::rotate(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                list.end());
}

template <typename T>
void moveLastTo(std::vector<T>& list, std::size_t to)
{
    std::rotate(list.begin() + static_cast<std::ptrdiff_t>(to), list.end() - 1, list.end());
}

}  // namespace

// ---- Row ----

Organized_DATA_Class_Row_QUALIFIER* Organized_DATA_Class_Row_V3::Get_POINTER_to_Organized_DATA_Class_QUALIFIER(
    SInt32 qualifier) const
{
    if (qualifier < 1) {
        matrixLog("qualifier too small");
        return nullptr;
    }
    if (qualifier > qualifier_count()) {
        matrixLog("qualifier too big");
        return nullptr;
    }
    return qualifiers[static_cast<std::size_t>(qualifier - 1)].get();
}

SInt32 Organized_DATA_Class_Row_V3::Get_Qualifier_Type(SInt32 qualifier) const
{
    if (qualifier < 1 || qualifier > qualifier_count())
        return 0;
    return clampType(qualifiers[static_cast<std::size_t>(qualifier - 1)]->type);
}

SInt32 Organized_DATA_Class_Row_V3::Get_Qualifier_Name(SInt32 qualifier, std::string& out) const
{
    if (qualifier < 1) {
        matrixLog("Get_Qualifier_Name 1");
        return -1;
    }
    if (qualifier > qualifier_count()) {
        matrixLog("Get_Qualifier_Name 2");
        return -1;
    }
    out = qualifiers[static_cast<std::size_t>(qualifier - 1)]->name;
    return 0;
}

SInt32 Organized_DATA_Class_Row_V3::Set_Qualifier_Name(SInt32 qualifier, std::string_view name)
{
    if (qualifier < 1 || qualifier > qualifier_count())
        return -1;
    qualifiers[static_cast<std::size_t>(qualifier - 1)]->name = cutName(name);
    return 0;
}

SInt32 Organized_DATA_Class_Row_V3::Set_Qualifier_Type(SInt32 qualifier, SInt32 type)
{
    if (qualifier < 1 || qualifier > qualifier_count())
        return -1;
    qualifiers[static_cast<std::size_t>(qualifier - 1)]->type = clampType(type);
    return 0;
}

SInt32 Organized_DATA_Class_Row_V3::Set_Qualifier_Selection(SInt32 qualifier, SInt32 value)
{
    if (qualifier < 1 || qualifier > qualifier_count())
        return -1;
    qualifiers[static_cast<std::size_t>(qualifier - 1)]->selected = value;
    return 0;
}

SInt32 Organized_DATA_Class_Row_V3::Add_Qualifier_to_organized_data_row()
{
    qualifiers.push_back(std::make_unique<Organized_DATA_Class_Row_QUALIFIER>());
    return 0;
}

SInt32 Organized_DATA_Class_Row_V3::Move_last_qualifier_to(SInt32 position)
{
    if (position < 1) {
        matrixLog("move last qualifier < 1 ");
        return -1;
    }
    if (position > qualifier_count()) {
        matrixLog("move last qualifier - too big ");
        return -1;
    }
    moveLastTo(qualifiers, static_cast<std::size_t>(position - 1));
    return 0;
}

SInt32 Organized_DATA_Class_Row_V3::Move_Qualifier_to_last_position(SInt32 qualifier)
{
    if (qualifier < 1 || qualifier > qualifier_count()) {
        matrixLog("Move_Qualifier_to_last_position");
        return -1;
    }
    moveToEnd(qualifiers, static_cast<std::size_t>(qualifier - 1));
    return 0;
}

SInt32 Organized_DATA_Class_Row_V3::Insert_Qualifier(SInt32 position, std::string_view name, SInt32 type)
{
    if (position < 1 || position > qualifier_count() + 1)
        return -1;
    Add_Qualifier_to_organized_data_row();
    Set_Qualifier_Name(qualifier_count(), name);
    Set_Qualifier_Type(qualifier_count(), type);
    return Move_last_qualifier_to(position);
}

SInt32 Organized_DATA_Class_Row_V3::Delete_Qualifier(SInt32 qualifier)
{
    if (Move_Qualifier_to_last_position(qualifier) != 0)
        return -1;
    qualifiers.pop_back();
    return 0;
}

const std::string& Organized_DATA_Class_Row_V3::Head_Label() const
{
    static const std::string none;
    return qualifiers.empty() ? none : qualifiers.front()->name;
}

// ---- Organiser: life, link and accessors ----

Code_Matrix_Organiser_V3_class__::Code_Matrix_Organiser_V3_class__()
{
    organisers().insert(organisers().begin(), this);
}

Code_Matrix_Organiser_V3_class__::~Code_Matrix_Organiser_V3_class__()
{
    Delete_Data_V3();
    if (linked_timeline)
        linked_timeline->set_linked_organiser_rows(nullptr);
    std::erase(organisers(), this);
    matrixLog("Delete Code_Matrix_Organiser_V3_class__");
}

const std::vector<Code_Matrix_Organiser_V3_class__*>& Code_Matrix_Organiser_V3_class__::All() { return organisers(); }

void Code_Matrix_Organiser_V3_class__::Link_Timeline(Time_Line__* timeline)
{
    if (linked_timeline)
        linked_timeline->set_linked_organiser_rows(nullptr);
    linked_timeline = timeline;
    Rows_Changed();
}

void Code_Matrix_Organiser_V3_class__::Rows_Changed()
{
    if (linked_timeline)
        linked_timeline->set_linked_organiser_rows(std::make_shared<const timeline::OrganisedRows>(Organised_Rows()));
    if (on_change)
        on_change();
}

timeline::OrganisedRows Code_Matrix_Organiser_V3_class__::Organised_Rows() const
{
    timeline::OrganisedRows out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        timeline::OrganisedRow& terms = out.emplace_back();
        for (const auto& q : row->qualifiers)
            terms.push_back({q->name, clampType(q->type)});
    }
    return out;
}

Organized_DATA_Class_Row_V3* Code_Matrix_Organiser_V3_class__::Get_POINTER_to_Organized_DATA_Class_ROW(SInt32 row) const
{
    if (row < 1 || row > row_count())
        return nullptr;
    return rows[static_cast<std::size_t>(row - 1)].get();
}

Organized_DATA_Class_Row_QUALIFIER* Code_Matrix_Organiser_V3_class__::Get_POINTER_to_Organized_DATA_Class_QUALIFIER(
    SInt32 row, SInt32 qualifier) const
{
    Organized_DATA_Class_Row_V3* r = Get_POINTER_to_Organized_DATA_Class_ROW(row);
    Organized_DATA_Class_Row_QUALIFIER* q = r ? r->Get_POINTER_to_Organized_DATA_Class_QUALIFIER(qualifier) : nullptr;
    if (!q)
        matrixLog("get nu qual in row 4");
    return q;
}

SInt32 Code_Matrix_Organiser_V3_class__::Get_Qualifier_Type(SInt32 row, SInt32 qualifier) const
{
    const Organized_DATA_Class_Row_QUALIFIER* q = Get_POINTER_to_Organized_DATA_Class_QUALIFIER(row, qualifier);
    if (!q) {
        matrixLog(" Get_Qualifier_Name");
        return 0;
    }
    return q->type;
}

SInt32 Code_Matrix_Organiser_V3_class__::Get_Qualifier_Name(SInt32 row, SInt32 qualifier, std::string& out) const
{
    const Organized_DATA_Class_Row_QUALIFIER* q = Get_POINTER_to_Organized_DATA_Class_QUALIFIER(row, qualifier);
    if (!q) {
        matrixLog(" Get_Qualifier_Name");
        return -1;
    }
    out = q->name;
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Get_Number_of_Qualfiers_In_Row(SInt32 row) const
{
    const Organized_DATA_Class_Row_V3* r = Get_POINTER_to_Organized_DATA_Class_ROW(row);
    if (!r) {
        matrixLog("get nu qual in row 3");
        return 0;
    }
    return r->qualifier_count();
}

SInt32 Code_Matrix_Organiser_V3_class__::Get_Row_On_Off_flag(SInt32 row) const
{
    if (row < 1) {
        matrixLog("Get_Row_On_Off_flag < 1 V3");
        return 0;
    }
    if (row > row_count()) {
        matrixLog("Get_Row_On_Off_flag > max V3");
        return 0;
    }
    return rows[static_cast<std::size_t>(row - 1)]->on;
}

SInt32 Code_Matrix_Organiser_V3_class__::Get_Number_of_Active_Rows() const
{
    return static_cast<SInt32>(std::ranges::count_if(rows, [](const auto& r) { return r->on != 0; }));
}

SInt32 Code_Matrix_Organiser_V3_class__::Get_First_Selected_Row() const
{
    for (SInt32 n = 1; n <= row_count(); ++n)
        if (rows[static_cast<std::size_t>(n - 1)]->selected)
            return n;
    return 0;
}

void Code_Matrix_Organiser_V3_class__::Set_Data_Group_last_modification_Time() { modification_time = now(); }

// ---- List operations ----

SInt32 Code_Matrix_Organiser_V3_class__::Add_an_organized_Data_ROW()
{
    auto row = std::make_unique<Organized_DATA_Class_Row_V3>();
    row->font = font;
    row->row_number = row_count() + 1;
    rows.push_back(std::move(row));
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Add_Row_With_Head_Label(std::string_view label, SInt32 on)
{
    Add_an_organized_Data_ROW();
    Organized_DATA_Class_Row_V3& row = *rows.back();
    row.Insert_Qualifier(1, label, 0);
    row.on = on;
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Remove_Qualifier_data_from_row(SInt32 row, SInt32 qualifier)
{
    Organized_DATA_Class_Row_V3* r = Get_POINTER_to_Organized_DATA_Class_ROW(row);
    if (!r || r->Delete_Qualifier(qualifier) != 0) {
        matrixLog("Remove_Qualifier_data_from_row");
        return -1;
    }
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Remove_Row_Data(SInt32 row)
{
    if (row < 1 || row > row_count())
        return -1;
    moveToEnd(rows, static_cast<std::size_t>(row - 1));
    rows.pop_back();
    Reset_Current_Row_Numbers_for_all_Rows();
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Move_Row_to_last_row(SInt32 row)
{
    if (row < 1 || row > row_count()) {
        matrixLog("Move_Row_to_last_row");
        return -1;
    }
    moveToEnd(rows, static_cast<std::size_t>(row - 1));
    Reset_Current_Row_Numbers_for_all_Rows();
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Move_last_Row_To(SInt32 position)
{
    if (rows.empty()) {
        matrixLog("Move_last_Row_To");
        return -1;
    }
    moveLastTo(rows, static_cast<std::size_t>(std::clamp(position, 1, row_count()) - 1));
    Reset_Current_Row_Numbers_for_all_Rows();
    return 0;
}

void Code_Matrix_Organiser_V3_class__::Reset_Current_Row_Numbers_for_all_Rows()
{
    for (SInt32 n = 1; n <= row_count(); ++n)
        rows[static_cast<std::size_t>(n - 1)]->row_number = n;
}

void Code_Matrix_Organiser_V3_class__::Set_All_Row_Selections_to_off()
{
    for (auto& row : rows)
        row->selected = 0;
}

void Code_Matrix_Organiser_V3_class__::Set_All_Qualifier_Selections_to_off()
{
    for (auto& row : rows)
        for (auto& q : row->qualifiers)
            q->selected = 0;
}

void Code_Matrix_Organiser_V3_class__::Delete_Data_V3() { rows.clear(); }

// ---- Filling ----

std::vector<std::string> Code_Matrix_Organiser_V3_class__::Timeline_Labels() const
{
    linked_timeline->Create_Structure_list_of_UNIQUE_instance_labels();
    linked_timeline->Sort_Alphabetically_Structure_list_of_instance_labels();
    std::vector<std::string> labels;
    std::string label;
    for (SInt32 n = 1; n <= linked_timeline->unique_labels_count(); ++n)
        if (linked_timeline->Get_Nth_Unique_Label_from_TiLi_existing_Unique_label_list(n, label) == 0)
            labels.push_back(label);
    return labels;
}

SInt32 Code_Matrix_Organiser_V3_class__::Copy_default_organized_data_into_DATA_group()
{
    if (!linked_timeline) {
        matrixLog("No Timeline window linked.");
        return 0;
    }
    for (const std::string& label : Timeline_Labels())
        Add_Row_With_Head_Label(label, 1);
    Rows_Changed();
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Reset_Default_Labels()
{
    Delete_Data_V3();
    if (!linked_timeline) {
        matrixLog("no CW Reset_Default_Labels");
        Rows_Changed();
        return -1;
    }
    Copy_default_organized_data_into_DATA_group();
    scroll_offset = 0;
    Rows_Changed();
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Update_Organized_Display_for_new_and_Missing_Labels_V3()
{
    if (!linked_timeline) {
        matrixLog("No Timeline window Update_Organized_Display...3");
        return -1;
    }
    for (const std::string& label : Timeline_Labels()) {
        const bool present = std::ranges::any_of(rows, [&](const auto& r) {
            return !r->qualifiers.empty() && r->Head_Label() == label;
        });
        if (!present)
            Add_Row_With_Head_Label(label, 0);
    }
    Rows_Changed();
    return 0;
}

void Set_Flag_for_Updating_Matrix_Organisers()
{
    if (!Code_Matrix_Organiser_V3_class__::All().empty())
        g_Time_Line_Window_has_been_edited_for_codes = 1;
}

void Update_Organized_Display_for_new_and_Missing_Labels_V3_If_Necessary()
{
    if (!g_Time_Line_Window_has_been_edited_for_codes)
        return;
    const std::vector<Code_Matrix_Organiser_V3_class__*> all = Code_Matrix_Organiser_V3_class__::All();
    for (Code_Matrix_Organiser_V3_class__* organiser : all)
        organiser->Update_Organized_Display_for_new_and_Missing_Labels_V3();
    g_Time_Line_Window_has_been_edited_for_codes = 0;
}

// ---- Editing ----

void Code_Matrix_Organiser_V3_class__::Append_Qualifier_Pair(Organized_DATA_Class_Row_V3& row, SInt32 position,
                                                              const std::string& op, const std::string& label)
{
    row.Insert_Qualifier(position, op, 1);
    row.Insert_Qualifier(position + 1, label, 0);
}

SInt32 Code_Matrix_Organiser_V3_class__::MOVE_Qualifier_i_from_Row_x_into_Row_y_after_qualifier_t(SInt32 qualifier,
                                                                                                   SInt32 source_row,
                                                                                                   SInt32 target_row,
                                                                                                   SInt32 after)
{
    if (after < 1)
        return -1;
    if (source_row == target_row && (qualifier == 1 || std::abs(qualifier - after) <= 1))
        return -1;
    Organized_DATA_Class_Row_V3* target = Get_POINTER_to_Organized_DATA_Class_ROW(target_row);
    Organized_DATA_Class_Row_V3* source = Get_POINTER_to_Organized_DATA_Class_ROW(source_row);
    if (!target || !source) {
        matrixLog("no row - Insert_Qualifier_i_from_Row_x...");
        return -1;
    }
    const SInt32 m = source->Get_Qualifier_Type(qualifier) == 1 ? qualifier + 1 : qualifier;
    std::string moved;
    if (source->Get_Qualifier_Name(m, moved) != 0 || target->qualifiers.empty() || after > target->qualifier_count())
        return -1;
    std::string op = "AND";
    if (m > 1)
        source->Get_Qualifier_Name(m - 1, op);
    if (moved == target->Head_Label())
        return -1;
    if (source_row != target_row
        && std::ranges::any_of(target->qualifiers, [&](const auto& q) { return q->name == moved; }))
        return -1;
    const SInt32 p = target->Get_Qualifier_Type(after) == 1 ? std::min(after + 1, target->qualifier_count()) : after;
    Append_Qualifier_Pair(*target, p + 1, op, moved);
    Set_All_Qualifier_Selections_to_off();
    target->Set_Qualifier_Selection(p + 1, 1);
    target->Set_Qualifier_Selection(p + 2, 1);
    if (m > 1) {
        const SInt32 gone = source_row == target_row && p < m ? m + 2 : m;
        source->Delete_Qualifier(gone);
        if (source->Get_Qualifier_Type(gone - 1) == 1 && gone - 1 >= 1)
            source->Delete_Qualifier(gone - 1);
    }
    Rows_Changed();
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Remove_Rows_if_not_in_TiLi_indexed_labels_List()
{
    if (!linked_timeline)
        return -1;
    Timeline_Labels();
    for (SInt32 n = 1; n <= row_count();) {
        Organized_DATA_Class_Row_V3& row = *rows[static_cast<std::size_t>(n - 1)];
        std::string head = row.Head_Label();
        if (row.selected && linked_timeline->Get_Index_of_label_in_label_list(head) == 0) {
            Remove_Row_Data(n);
            Set_Data_Group_last_modification_Time();
            n = 1;
        } else {
            ++n;
        }
    }
    Rows_Changed();
    return 0;
}

bool Code_Matrix_Organiser_V3_class__::Does_Another_Row_Have_the_same_first_Qualifier(SInt32 row) const
{
    const Organized_DATA_Class_Row_V3* r = Get_POINTER_to_Organized_DATA_Class_ROW(row);
    if (!r || r->qualifiers.empty())
        return false;
    for (SInt32 n = 1; n <= row_count(); ++n) {
        const Organized_DATA_Class_Row_V3& other = *rows[static_cast<std::size_t>(n - 1)];
        if (n != row && !other.qualifiers.empty() && other.Head_Label() == r->Head_Label())
            return true;
    }
    return false;
}

SInt32 Code_Matrix_Organiser_V3_class__::Remove_Rows_if_duplicated()
{
    for (SInt32 n = 1; n <= row_count();) {
        Organized_DATA_Class_Row_V3& row = *rows[static_cast<std::size_t>(n - 1)];
        if (!row.selected) {
            ++n;
        } else if (Does_Another_Row_Have_the_same_first_Qualifier(n)) {
            Remove_Row_Data(n);
            Set_Data_Group_last_modification_Time();
            n = 1;
        } else {
            row.on = 0;
            Remove_Qualifiers_except_first_Qualifier(n);
            Set_Data_Group_last_modification_Time();
            ++n;
        }
    }
    Rows_Changed();
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Remove_Qualifiers_except_first_Qualifier(SInt32 row)
{
    Organized_DATA_Class_Row_V3* r = Get_POINTER_to_Organized_DATA_Class_ROW(row);
    if (!r) {
        matrixLog("Remove_Qualifiers_except_first_Qualifier 2");
        return -1;
    }
    while (r->qualifier_count() > 1) {
        r->Delete_Qualifier(r->qualifier_count());
        Set_Data_Group_last_modification_Time();
    }
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Remove_selected_Qualifiers_except_first_Qualifier()
{
    for (auto& row : rows)
        for (SInt32 q = 2; q <= row->qualifier_count();) {
            if (row->qualifiers[static_cast<std::size_t>(q - 1)]->selected) {
                row->Delete_Qualifier(q);
                q = 2;
            } else {
                ++q;
            }
        }
    Rows_Changed();
    return 0;
}

SInt32 Code_Matrix_Organiser_V3_class__::Duplicated_selected_rows(bool* none_selected)
{
    if (rows.empty())
        return -1;
    bool any = false;
    const SInt32 original = row_count();
    for (SInt32 n = 1, visited = 0; visited < original && n <= row_count(); ++n, ++visited) {
        Organized_DATA_Class_Row_V3& row = *rows[static_cast<std::size_t>(n - 1)];
        if (!row.selected)
            continue;
        any = true;
        Add_Row_With_Head_Label(row.Head_Label(), 1);
        Move_last_Row_To(n + 1);
        ++n;
    }
    if (none_selected)
        *none_selected = !any;
    if (!any)
        Msg(PSTR("Select a row to duplicate by clicking on the gray part of the row."));
    Rows_Changed();
    return 0;
}
