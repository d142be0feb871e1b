// The spreadsheet window object (window type 130, base 102): a grid of columns and rows whose every
// cell and column title is one styled text object. The sheet owns its columns, each column its
// cells and title objects. Columns and rows count from 1; titles are row 0 with a level from 0.
// Every column holds exactly c_nu_Rows cells. Bad numbers answer null, 0, "" or a negative code.
// The sheet owns its window: closing the window deletes the sheet. Main thread only.
#pragma once

#include "analysis/scripting/script_run.h"
#include "core/index_list.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/window.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/styled_text.h"
#include "platform/toolbox/types.h"
#include "platform/toolbox/window.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Kinds of sheet (c_Variation).
enum : SInt32 {
    KQSpreadsheetType_Statistical = 0,
    KQSpreadsheetType_LabelsList = 5,
    KQSpreadsheetType_Sorter = 8,
    KQSpreadsheetType_ImportPreferences = 10,
    KQSpreadsheetType_SorterTemplate = 12,
    KQSpreadsheetType_Transcription = 245130,
};

// Column types (c_Type).
enum : SInt32 {
    kColumnDefault = 0,
    kColumnTimeReference = 23923,
    kColumnTranscription = 73534,
    kColumnSpeaker = 63245,
    kColumnLabel = 63246,
    kColumnGroup = 63247,
    kColumnCode = 63248,
    kColumnInstanceNumber = 63249,
    kColumnPicture = 63250,
    kColumnInstanceFlag = 63251,
};

inline constexpr SInt32 kMaximumTitleLevels = 20;
inline constexpr RGBColor kWhite{65535, 65535, 65535};

class SPREADSHEET_CELL_class__ {
public:
    SPREADSHEET_CELL_class__();
    ~SPREADSHEET_CELL_class__();
    SPREADSHEET_CELL_class__(const SPREADSHEET_CELL_class__&) = delete;
    SPREADSHEET_CELL_class__& operator=(const SPREADSHEET_CELL_class__&) = delete;

    // Not a movie reference and no text object or an empty one.
    bool cell_Is_Empty() const;
    bool cell_has_Text() const { return !TXNIsEmpty(c_Text); }

    RGBColor c_Private_Colour{50105, 50106, 50107};
    SInt32 c_Height = 24;
    SInt32 c_Remembered_Height = 0;
    SInt32 c_Bottom = 0;
    RGBColor c_Background_Colour{65535, 65535, 65535};
    std::string c_Unique_ID;
    std::string c_Linked_Timeline_ID;
    std::string c_Linked_Instance_ID;
    std::string c_Linked_Sorter_ID;
    SInt32 c_Movie_Reference = 0;
    std::string c_Movie_Path;   // a local path or a file URL
    SInt32 c_Path_Rescanned = 0;
    double c_Movie_Start = 0;
    double c_Movie_End = 0;
    SInt32 c_Marked_For_Play = 0;
    SInt32 c_Movie_Link_Focus = 0;
    SInt32 c_Temp_Flag = 0;
    std::string c_Linked_Timeline_Name;
    SInt32 c_Selected = 0;
    SInt32 c_Error_Flag = 0;
    TXNObject c_Text = nullptr;
    std::u16string c_Script_Text;
    std::u16string c_Script_Title;
    CFRef<script_data_cell_WX*> c_Script_Data;   // made from the script text and title when needed
    SInt32 c_Remembered_Row = 0;
    SInt32 c_Prexisting = 0;
    UInt8 c_Use_Wildcard = 0;
    CFRef<CFMutableArrayRef> c_Movie_Times;
    CFRef<CFStringRef> c_Cached_String;
    SInt32 c_Cache_Valid = 0;
};

class SPREADSHEET_COLUMN_class__ {
public:
    SPREADSHEET_COLUMN_class__() = default;
    ~SPREADSHEET_COLUMN_class__();
    SPREADSHEET_COLUMN_class__(const SPREADSHEET_COLUMN_class__&) = delete;
    SPREADSHEET_COLUMN_class__& operator=(const SPREADSHEET_COLUMN_class__&) = delete;

    SInt32 c_Type = kColumnDefault;
    std::string c_Unique_ID;
    SInt32 c_Width = 50;
    SInt32 c_Remembered_Width = 0;
    SInt32 c_Right = 0;
    SInt32 c_Locked = 0;
    SInt32 c_Can_Search = 1;
    SInt32 c_Add_Text_To_Movie = 1;
    std::array<TXNObject, kMaximumTitleLevels> c_Title_Text{};
    std::vector<std::unique_ptr<SPREADSHEET_CELL_class__>> c_Cells;   // row 1 first
    RGBColor c_Movie_Text_Colour{65000, 65000, 65000};
    RGBColor c_Movie_Text_Background{5000, 5000, 5000};
    RGBColor c_Title_Background{41728, 41728, 41728};
    SInt32 c_Sort_Kind = 0;
    SInt32 c_Sort_Descending = 0;
    double c_Sort_Time = 0;
    SInt32 c_Prexisting = 0;
    SInt32 c_Header_Shows_Total_Time = 0;
    double c_Total_Time = -1.0;

    // The three colours of the column's type.
    void Reset_Colours_to_Type_Defaults();
};

class SPREAD_SHEET_class__ : public NSWindowDelegate {
public:
    SPREAD_SHEET_class__();
    ~SPREAD_SHEET_class__() override;
    SPREAD_SHEET_class__(const SPREAD_SHEET_class__&) = delete;
    SPREAD_SHEET_class__& operator=(const SPREAD_SHEET_class__&) = delete;

    // The sheet of a live spreadsheet window, or null.
    static SPREAD_SHEET_class__* of(WindowRef window);

    // Makes the window at bounds, registers it and sets the variation. False when no window.
    bool Initialise(const Rect& bounds, SInt32 window_type, SInt32 variation);
    // Closing asks to save a changed sheet (after an auto-save); false keeps the window.
    bool windowShouldClose(NSWindow* sender) override;
    void windowWillClose(NSWindow* window) override;

    // ---- Columns and rows ----
    SInt32 Add_Column(SInt32 untitled);
    SInt32 Add_Column_of_Type(SInt32 type);
    void Add_Row_to_ALL_columns(SInt32 skip_layout);
    SInt32 Add_Row_to_single_column(SInt32 column, SInt32& new_row);
    void Add_rows_to_column_until_full_quota_is_reached(SInt32 column);
    void Add_Columns_for_window_Variation_Type();
    TXNObject Add_TXNObject_Level(SInt32 column, SInt32 level);
    SInt32 Set_Column_Width_to(SInt32 column, SInt32 width);
    void Set_Column_Type(SInt32 column, SInt32 type);
    void Set_Can_search_flag(SInt32 column, SInt32 value);
    SInt32 Get_Column_TYPE(SInt32 column) const;
    void Recalculate_Running_Sums();

    // ---- Lookups ----
    SPREADSHEET_COLUMN_class__* Get_COLUMN_Ptr(SInt32 column) const;
    SPREADSHEET_CELL_class__* Get_CELL_Ptr(SInt32 column, SInt32 row) const;
    SInt32 Get_First_Column_of_Type(SInt32 type) const;
    SInt32 Get_Nth_Column_of_Type(SInt32 n, SInt32 type) const;
    SInt32 Count_Columns_of_Type(SInt32 type) const;
    SInt32 Get_First_Column_with_Title(CFStringRef title) const;
    // The first row whose cells are all empty, or 0.
    SInt32 Get_First_Empty_Row() const;

    // ---- Cell texts ----
    CFStringRef Get_Cell_as_cfString(SInt32 column, SInt32 row) const;   // new, or null
    std::u16string Get_Cell_Text(SInt32 column, SInt32 row) const;
    CFStringRef Get_Cell_as_cfString_CACHED_ptr(SInt32 column, SInt32 row);
    void Clear_All_cached_TXN_as_cfStr();
    CFStringRef Get_Cell_as_cfString___but_if_EMPTY_then_search_upwards_in_column_until_a_cell_with_text_is_found(
        SInt32 column, SInt32 row);
    void Set_Cell_To_CFString(SInt32 column, SInt32 row, CFStringRef text);
    void Append_to_Cell(SInt32 column, SInt32 row, CFStringRef text);
    SInt32 Clear_Cell(SInt32 column, SInt32 row);
    CFArrayRef labelsInCell(SInt32 column, SInt32 row) const;   // new array of the lines
    CFStringRef Get_Column_Title(SInt32 column, SInt32 level = 0) const;   // new, or null

    // ---- Cell scripts ----
    // The cell's script record, made from its script text and title when first asked for and
    // placed at the cell; null when there is no such cell.
    script_data_cell_WX* Get_CELL_Script_Data(SInt32 column, SInt32 row);
    // Sets the cell's script text (smart quotes made plain), also in its record when it has one.
    void Set_CELL_Script(SInt32 column, SInt32 row, std::u16string_view script);
    void Set_Column_Title(SInt32 column, CFStringRef title);
    SInt32 TXN_Set_Object_Background_Colour(SInt32 column, SInt32 row, SInt32 level, RGBColor colour, SInt32 force,
                                            SInt32& changed);

    // ---- Scratch flags and row colours ----
    void Temp_Flags__Set_ALL_Cells_to(SInt32 value);
    void Temp_Flags__Set_All_Cells_Colours_To_Prexisting_Cells__or_Fill_with_new_row_Colours(SInt32 marker);
    void Set_Background_Colour_for_all_CELLS_in_Row(SInt32 row, const RGBColor& colour);
    // White text on dark backgrounds (R + G + B below 60000), black otherwise.
    void Set_Text_Colour_for_Cell(SInt32 column, SInt32 row);

    // ---- Layout (window-local pixels, y down) ----
    Rect Get_Content_Display_Rect() const;
    Rect Get_Cell_Rect(SInt32 column, SInt32 row) const;
    Rect Get_Title_Rect(SInt32 column, SInt32 level) const;
    Rect Get_Column_Number_Rect(SInt32 column) const;
    Rect Get_Row_Number_Rect(SInt32 row) const;
    SInt32 Header_Bottom() const;
    SInt32 Get_Overall_Height_of_Output_Display() const;
    SInt32 Get_Overall_Width_of_Output_Display() const;
    void Set_Row_Number_Width();
    SInt32 Set_ROW_Height_to_FULL_text_height(SInt32 row);
    SInt32 Set_Column_LEVEL_cell_Height_to_MAX_text_height();
    void Update_Destination_and_View_rects_for_all_MLTE_objects(SInt32 row, SInt32 visible_only);
    SInt32 COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    void COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(SInt32 force);
    bool Is_Row_Visible(SInt32 row) const;
    void Scroll_UP_DOWN(SInt32 down, SInt32 page);
    void Scroll_LEFT_RIGHT(SInt32 left, SInt32 page);
    // Cell under a local point: column, row (0 for a title) and level; false when none.
    bool Get_Column_and_Row_at(Point where, SInt32& column, SInt32& row, SInt32& level) const;

    // ---- Drawing ----
    void Draw_Content_();
    void Draw_Ribbon();
    void Draw_Cell(CGContextRef context, CGFloat height, SInt32 column, SInt32 row);

    // ---- Selection and focus ----
    void Deselect_All_Cells();
    void Select_Cell(SInt32 column, SInt32 row, bool add);
    void Select_Row(SInt32 row, bool add);
    std::vector<SInt32> Get_Selected_Rows() const;
    void Set_Focus(SInt32 column, SInt32 row);
    void Focus_Off();

    // ---- Input ----
    void Handle_Click_In_Content(Point local, UInt32 modifiers, UInt32 clicks);
    void Do_Key_Down(UInt8 character, UInt16 key_code, UInt32 modifiers);

    // ---- Row and column editing ----
    // First stage of deletion: height (width) to 0, moved to the end; undoable.
    SInt32 Delete_ROW(SInt32 row);
    SInt32 Delete_COLUMN(SInt32 column);
    SInt32 Delete_PERMANENTLY_Zero_Height_ROWs();
    SInt32 Delete_PERMANENTLY_Zero_Width_COLUMNs();
    SInt32 Delete_Column_PERMANENTLY(SInt32 column);
    SInt32 Delete_Row_PERMANENTLY(SInt32 row);
    void Move_Row_to(SInt32 from, SInt32 to);
    void Move_Column_to(SInt32 from, SInt32 to);
    SInt32 Do_UNDO();

    WindowRef window_ref = nullptr;
    SInt32 c_Ribbon_Height = 58;
    SInt32 c_Editing_Now = 0;
    SInt32 c_Compact_Movie_References = 1;
    SInt32 c_nu_Title_Levels = 1;
    SInt32 c_nu_Columns = 0;
    SInt32 c_nu_Rows = 0;
    std::string c_File_Path;   // the package last opened or saved; empty until then
    SInt32 c_Drawing_Suspended = 0;
    SInt32 c_Variation = 0;
    std::string c_Unique_ID;
    SInt32 c_Time_Gap = 2;
    SInt32 c_Movie_Lines = 3;
    SInt32 c_Movie_Reference_Row_Height = 15;
    SInt32 c_Single_Line_Cells = 0;
    std::array<SInt32, kMaximumTitleLevels> c_Title_Level_Heights;
    SInt32 c_Header_Height = 70;
    SInt32 c_Column_Number_Height = 23;
    SInt32 c_Row_Number_Width = 30;
    RGBColor c_Link_Row_Number_Colour{54000, 54000, 65535};
    RGBColor c_Grid_Colour{35000, 35000, 35000};
    std::vector<std::unique_ptr<SPREADSHEET_COLUMN_class__>> c_Columns;   // column 1 first
    SInt32 c_Text_Inset_V = 3;
    SInt32 c_Text_Inset_H = 6;
    SInt32 c_Content_Margin = 20;
    TXNObject c_Focused_Text = nullptr;
    SInt32 c_Focused_Column = 0;
    SInt32 c_Focused_Row = 0;
    SInt32 c_Undo_Deleted_Column = 0;
    SInt32 c_Undo_Deleted_Row = 0;
    SInt32 c_Dirty = 0;
    SInt32 c_Vertical_Offset = 0;     // 0 or negative
    SInt32 c_Horizontal_Offset = 0;   // 0 or negative
    double c_Last_Save_Check = 0;     // clock of the last auto-save look
    double c_Last_Change = 0;         // clock of the last change
    CGContextRef c_Print_Context = nullptr;

private:
    // Takes the scroll wheel of the sheet's window.
    class WheelResponder : public NSResponder {
    public:
        explicit WheelResponder(SPREAD_SHEET_class__& sheet) : sheet_(sheet) {}
        void scrollWheel(const NSEvent* event) override;
        CFTypeID typeID() const override { return 0x53535748; }   // 'SSWH'

    private:
        SPREAD_SHEET_class__& sheet_;
    };

    void makeCellText(SPREADSHEET_CELL_class__& cell) const;

    WheelResponder wheel_{*this};
};

// Makes a sheet window; see the window's kinds above. columns and rows: plain columns and rows added
// after the default ones; bounds with left == right: the default placement. Null when no window.
WindowRef Create_New_MULTICELL_Window(SInt32 columns, SInt32 rows, Rect bounds, SInt32 keep_hidden, SInt32 show,
                                      SInt32 variation, SInt32 no_default_columns);
// The front-most sheet window of the variation, or null.
WindowRef SPREADSHEET__Get_front_Window_of_Variation(SInt32 variation);
// The window title of a variation (English).
CFStringRef SPREADSHEET__Variation_Title(SInt32 variation);
// Shows the English message translated, with insert 1 (may be null) in place of "**1**".
void SPREADSHEET__Message(const char* english, CFStringRef insert = nullptr);
