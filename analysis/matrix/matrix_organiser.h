// The code matrix organiser: an ordered list of rows tied to one timeline, each row one column of a
// code matrix. A row is a head label followed by pairs of an operator ("AND", "OR", "NOT") and a
// further label. Rows that are on become, in order, the columns of the organiser's counts. The
// organiser is filled from its timeline's labels, edited by the window's drags and Delete key, and
// kept in the tab- and return-separated organiser file. Rows and qualifiers count from 1. The
// linked timeline always holds a copy of the current rows, which it selects instances by.
// Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"
#include "model/timeline/organised_selection.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Time_Line__;

inline constexpr std::size_t kOrganiserNameBytes = 255;

class Organized_DATA_Class_Row_QUALIFIER {
public:
    std::string name;      // a label text (type 0) or an operator word (type 1)
    SInt32 type = 0;       // 0 label, 1 operator
    SInt32 selected = 0;
    SInt32 drag_dx = 0;    // drawing offsets while dragged
    SInt32 drag_dy = 0;
};

class Organized_DATA_Class_Row_V3 {
public:
    SInt32 qualifier_count() const { return static_cast<SInt32>(qualifiers.size()); }

    // The qualifier at the position; null (with a console line) out of range.
    Organized_DATA_Class_Row_QUALIFIER* Get_POINTER_to_Organized_DATA_Class_QUALIFIER(SInt32 qualifier) const;
    // The type clamped to 0 or 1; 0 out of range.
    SInt32 Get_Qualifier_Type(SInt32 qualifier) const;
    // 0 with the name in out; -1 out of range, out unchanged.
    SInt32 Get_Qualifier_Name(SInt32 qualifier, std::string& out) const;
    // 0; -1 out of range. Names are cut to 255 bytes, types clamped to 0 or 1.
    SInt32 Set_Qualifier_Name(SInt32 qualifier, std::string_view name);
    SInt32 Set_Qualifier_Type(SInt32 qualifier, SInt32 type);
    SInt32 Set_Qualifier_Selection(SInt32 qualifier, SInt32 value);

    // Appends an empty label qualifier. 0.
    SInt32 Add_Qualifier_to_organized_data_row();
    // Moves the last qualifier to the position, shifting those from there back. 0; -1 out of range.
    SInt32 Move_last_qualifier_to(SInt32 position);
    // Moves the qualifier to the end. 0; -1 out of range.
    SInt32 Move_Qualifier_to_last_position(SInt32 qualifier);
    // Inserts a qualifier at the position (1 .. count + 1). 0; -1 out of range.
    SInt32 Insert_Qualifier(SInt32 position, std::string_view name, SInt32 type);
    // Deletes the qualifier. 0; -1 out of range.
    SInt32 Delete_Qualifier(SInt32 qualifier);
    // The head label's text; empty for a row without qualifiers.
    const std::string& Head_Label() const;

    std::vector<std::unique_ptr<Organized_DATA_Class_Row_QUALIFIER>> qualifiers;   // element n - 1: qualifier n
    SInt32 row_number = 0;
    SInt32 on = 1;
    SInt32 font = 0;
    SInt32 font_size = 10;
    SInt32 selected = 0;
};

class Code_Matrix_Organiser_V3_class__ {
public:
    Code_Matrix_Organiser_V3_class__();
    ~Code_Matrix_Organiser_V3_class__();
    Code_Matrix_Organiser_V3_class__(const Code_Matrix_Organiser_V3_class__&) = delete;
    Code_Matrix_Organiser_V3_class__& operator=(const Code_Matrix_Organiser_V3_class__&) = delete;

    // Links the organiser to the timeline (null unlinks) and gives the timeline the current rows.
    void Link_Timeline(Time_Line__* timeline);

    SInt32 row_count() const { return static_cast<SInt32>(rows.size()); }

    // ---- Accessors (out of range: null, 0 or -1 with the console lines of each) ----
    Organized_DATA_Class_Row_V3* Get_POINTER_to_Organized_DATA_Class_ROW(SInt32 row) const;
    Organized_DATA_Class_Row_QUALIFIER* Get_POINTER_to_Organized_DATA_Class_QUALIFIER(SInt32 row, SInt32 qualifier) const;
    SInt32 Get_Qualifier_Type(SInt32 row, SInt32 qualifier) const;
    SInt32 Get_Qualifier_Name(SInt32 row, SInt32 qualifier, std::string& out) const;
    SInt32 Get_Number_of_Qualfiers_In_Row(SInt32 row) const;
    SInt32 Get_Row_On_Off_flag(SInt32 row) const;
    SInt32 Get_Number_of_Active_Rows() const;
    SInt32 Get_First_Selected_Row() const;
    UInt32 Get_Data_Group_last_modification_Time() const { return modification_time; }
    void Set_Data_Group_last_modification_Time();

    // ---- List operations: 0, or -1 for a position out of range ----
    // Appends a row without qualifiers, on.
    SInt32 Add_an_organized_Data_ROW();
    // Appends a row holding one label qualifier with the text; on.
    SInt32 Add_Row_With_Head_Label(std::string_view label, SInt32 on);
    SInt32 Remove_Qualifier_data_from_row(SInt32 row, SInt32 qualifier);
    SInt32 Remove_Row_Data(SInt32 row);
    SInt32 Move_Row_to_last_row(SInt32 row);
    // Moves the last row to the position, clamped to 1 .. row count.
    SInt32 Move_last_Row_To(SInt32 position);
    void Reset_Current_Row_Numbers_for_all_Rows();
    void Set_All_Row_Selections_to_off();
    void Set_All_Qualifier_Selections_to_off();
    void Delete_Data_V3();

    // ---- Filling from the timeline's labels ----
    // Appends one row per distinct label of the timeline, alphabetically. 0 (also unlinked).
    SInt32 Copy_default_organized_data_into_DATA_group();
    // Deletes every row, then the default rows. 0; -1 unlinked (left empty).
    SInt32 Reset_Default_Labels();
    // Appends, switched off, a row for each label of the timeline that no row starts with. 0; -1
    // unlinked.
    SInt32 Update_Organized_Display_for_new_and_Missing_Labels_V3();

    // ---- Editing ----
    // Moves (or, for a head label, copies) a label with its operator into the target row behind
    // the qualifier after. 0 when changed; -1 when refused, nothing changed.
    SInt32 MOVE_Qualifier_i_from_Row_x_into_Row_y_after_qualifier_t(SInt32 qualifier, SInt32 source_row,
                                                                     SInt32 target_row, SInt32 after);
    // The Delete key's three steps. Each 0; the first -1 unlinked.
    SInt32 Remove_Rows_if_not_in_TiLi_indexed_labels_List();
    SInt32 Remove_Rows_if_duplicated();
    SInt32 Remove_selected_Qualifiers_except_first_Qualifier();
    bool Does_Another_Row_Have_the_same_first_Qualifier(SInt32 row) const;
    // Reduces the row to its head label. 0; -1 for a missing row.
    SInt32 Remove_Qualifiers_except_first_Qualifier(SInt32 row);
    // Puts a copy of each selected row's head label, as a new row, behind it. 0; -1 without rows.
    // *none_selected (when given) tells whether no row was selected.
    SInt32 Duplicated_selected_rows(bool* none_selected = nullptr);

    // ---- The organiser file ----
    // The file's text, named as given on its third line.
    std::string File_Text(std::string_view file_name) const;
    // Writes the file at the path; the title becomes its name. 0; -1 after the message that it
    // could not be created or written.
    SInt32 Save_To_File(const std::string& path);
    // Replaces the rows by those of the file at the path (rows without qualifiers are dropped),
    // then runs the new-label update; the title becomes the file's name. 0; 1 when the file was of
    // the wrong type (after a message); -1 unlinked, or after a message when it cannot be read.
    SInt32 Load_Data_Into_Code_Matrix_Organizer_Window(const std::string& path);
    // Replaces the rows by those of the text; false (rows left empty) when it is not an organiser file.
    bool Read_File_Text(std::string_view text);

    // The rows as the timeline evaluates them.
    timeline::OrganisedRows Organised_Rows() const;

    Time_Line__* linked_timeline = nullptr;
    WindowRef window_ref = nullptr;   // the window showing the organiser; null for one without
    std::string file_path;          // the organiser file last saved or read
    std::string title;              // the window title: the file's name once saved or read
    SInt32 needs_update = 0;
    SInt32 row_drag_offset = 0;
    SInt32 title_bar_height = 16;
    std::vector<std::unique_ptr<Organized_DATA_Class_Row_V3>> rows;   // element n - 1: row n
    SInt32 scroll_offset = 0;
    SInt32 font = 0;
    SInt32 font_size = 10;
    UInt32 modification_time = 0;
    SInt32 modified = 0;
    // Called after the rows changed, for the window to redraw.
    std::function<void()> on_change;

    // Every organiser alive, newest first.
    static const std::vector<Code_Matrix_Organiser_V3_class__*>& All();

    // Hands the current rows to the linked timeline and tells the window.
    void Rows_Changed();

private:
    std::vector<std::string> Timeline_Labels() const;
    void Append_Qualifier_Pair(Organized_DATA_Class_Row_V3& row, SInt32 position, const std::string& op,
                               const std::string& label);
};

// The timeline changed its labels: flags the organisers for the new-label update (only when one exists).
extern SInt32 g_Time_Line_Window_has_been_edited_for_codes;
void Set_Flag_for_Updating_Matrix_Organisers();
// When flagged, runs the new-label update on every organiser and clears the flag.
void Update_Organized_Display_for_new_and_Missing_Labels_V3_If_Necessary();

// ---- Export and search (matrix_organiser_export.cpp) ----

// The organiser's code matrix of its timeline as tab-separated text for spreadsheet programs:
// heading lines of the qualifiers of the rows that are on, then per timeline row its name, the
// count of each row that is on, an empty cell and its visible instances. Counting leaves its
// selections in the timeline. Empty without a linked timeline.
std::string Organiser_Export_Text(Code_Matrix_Organiser_V3_class__& organiser);
// Writes the text as the whole file, through a fresh file renamed over it: 0, or -1 after telling
// the user that it could not be made or written (the old file then untouched).
SInt32 Write_Organiser_File(const std::string& path, const std::string& text);
// Replaces the find text in the labels (never the operators) of every row: the whole label when
// whole_word, else its first occurrence, cut to 255 bytes; letter case (and, for whole labels,
// diacritics) ignored unless case_sensitive. Marks the organiser modified when something changed
// and tells the number of replacements, or that none matched. The number of labels changed.
SInt32 Organiser_Find_and_Replace(Code_Matrix_Organiser_V3_class__& organiser, std::string_view find,
                                  std::string_view replacement, bool case_sensitive, bool whole_word);
