// The spreadsheet window object (window type 130, base 102): a grid of columns and rows whose every
// cell and column title is one styled text object. The sheet owns its columns, each column its
// cells and title objects. Columns and rows count from 1; titles are row 0 with a level from 0.
// Every column holds exactly c_nu_Rows cells. Bad numbers answer null, 0, "" or a negative code.
// The sheet owns its window: closing the window deletes the sheet. Main thread only.
#pragma once

#include "scripting/script_run.h"
#include "core/index_list.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/toolbox/files.h"
#include "platform/appkit/printing.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/appkit/text/styled_text.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KQDrawing;
class NSMenu;
class PortDrawing;
class PREP_ITEM__Super_Class__;
class PREP_Item___ITEM_class;
class Time_Line__;
struct Parsed_Words_class;

// Kinds of sheet (c_Variation).
enum : SInt32 {
    KQSpreadsheetType_Statistical = 0,
    KQSpreadsheetType_LabelsList = 5,
    KQSpreadsheetType_Sorter = 8,
    KQSpreadsheetType_ImportPreferences = 10,
    KQSpreadsheetType_SorterTemplate = 12,
    KQSpreadsheetType_Transcription = 245130,
};

// Parts of a scroll bar.
enum : SInt16 {
    kSheetScrollUpArrow = 20,
    kSheetScrollDownArrow = 21,
    kSheetScrollPageUp = 22,
    kSheetScrollPageDown = 23,
    kSheetScrollThumb = 129,
};

// The ribbon's Execute button and Nest sort toggle.
inline constexpr SInt32 kRibbonExecute = 47;
inline constexpr SInt32 kRibbonNestSort = 48;
inline constexpr SInt32 kRibbonFenwyExport = 53;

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

// Remembered sorts of a column (c_Sort_Kind).
enum : SInt32 {
    kSortKindAlphabetical = 34575,
    kSortKindFrequency = 34576,
    kSortKindMovieTime = 34577,
};

inline constexpr SInt32 kMaximumTitleLevels = 20;
// The undo kind of a paste into several cells.
inline constexpr SInt32 kSheetUndoPaste = 35;
// The undo kind of the find window's replacements in a sheet.
inline constexpr SInt32 kSheetUndoReplace = 41;
// The undo kind of splitting a row at a movie time.
inline constexpr SInt32 kSheetUndoSplit = 42;
// A longer clipboard text is not pasted.
inline constexpr long kSheetMaximumPasteCharacters = 8L * 1024 * 1024;
inline constexpr RGBColor kWhite{65535, 65535, 65535};

// A cell field that the find window replaces in.
enum class Sheet_Cell_Field { text, script, script_title };
// What the undo of a split needs: the first row's movie reference cell and its end before the
// split, and the movie reference cell of the row the split added.
struct Sheet_Split_Undo {
    std::string cell_ID;
    double end = 0;
    std::string duplicate_ID;
};
// A field's value before and after a replacement, for its undo.
struct Replaced_Cell_Field {
    Sheet_Cell_Field field;
    std::u16string before;
    std::u16string after;
};

// What few cells hold: the times of a movie reference, labels master list links, links to a
// timeline, an instance and a sorter, a movie file, a script, movie times, undo records,
// remembered marker times and drawings. A cell makes its details when one of them is first
// written, so that the hundreds of thousands of plain cells of a sorter stay small.
struct SPREADSHEET_CELL_Details {
    SPREADSHEET_CELL_Details() = default;
    ~SPREADSHEET_CELL_Details();
    // A sorter makes them by the hundred thousand, one per row: they come from a pool of their own.
    static void* operator new(std::size_t size);
    static void operator delete(void* details, std::size_t size);
    SPREADSHEET_CELL_Details(const SPREADSHEET_CELL_Details&) = delete;
    SPREADSHEET_CELL_Details& operator=(const SPREADSHEET_CELL_Details&) = delete;

    double c_Movie_Start = 0;
    double c_Movie_End = 0;
    // Labels master lists: link ID, menu ID, link position, menu position.
    std::array<SInt32, 4> c_Menu_Link{};
    std::string c_Linked_Timeline_ID;
    std::string c_Linked_Instance_ID;
    std::string c_Linked_Sorter_ID;
    std::string c_Movie_Path;   // a local path or a file URL
    std::string c_Linked_Timeline_Name;
    std::u16string c_Script_Text;
    std::u16string c_Script_Title;
    CFRef<script_data_cell_WX*> c_Script_Data;   // made from the script text and title when needed
    CFRef<CFMutableArrayRef> c_Movie_Times;   // null until the cell has movie times
    TXNObject c_Paste_Undo_Text = nullptr;   // the text before the last paste into several cells
    std::vector<Replaced_Cell_Field> c_Replace_Undo;   // what the last replace run changed here
    // The loop strip marker times of the cell's instance edit movie, as that window holds them
    // (entry 0 and markers 1 to 5); null until it first remembers them.
    std::unique_ptr<std::array<double, 6>> c_Remembered_Strip_Marker_Times;
    CFRef<KQDrawing*> c_Instance_Drawing;
    CFRef<KQDrawing*> c_Cell_Content_Drawing;
};

// A cell's unique ID. IDs are longer than a string keeps in place, so a cell holds only a pointer
// to its ID: the hundreds of thousands of cells of a sorter stay small. Empty until set.
class Cell_Unique_ID {
public:
    Cell_Unique_ID() = default;
    Cell_Unique_ID& operator=(std::string id);
    const std::string& str() const;
    operator const std::string&() const { return str(); }
    bool empty() const { return !id_; }
    friend bool operator==(const Cell_Unique_ID& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const Cell_Unique_ID& a, const Cell_Unique_ID& b) { return a.str() == b.str(); }

private:
    std::unique_ptr<std::string> id_;
};

class SPREADSHEET_CELL_class__ {
public:
    SPREADSHEET_CELL_class__() = default;
    ~SPREADSHEET_CELL_class__();
    // Cells are made by the hundred thousand: they come from a pool of their own.
    static void* operator new(std::size_t size);
    static void operator delete(void* cell, std::size_t size);
    SPREADSHEET_CELL_class__(const SPREADSHEET_CELL_class__&) = delete;
    SPREADSHEET_CELL_class__& operator=(const SPREADSHEET_CELL_class__&) = delete;

    // Not a movie reference and no text object or an empty one.
    bool cell_Is_Empty() const;
    bool cell_has_Text() const { return !TXNIsEmpty(c_Text); }
    // The cell's unique ID, made from the clock when first asked for: a sorter makes cells by the
    // hundred thousand and most IDs are never asked for. Whoever hands the ID out asks here.
    const std::string& Unique_ID();
    // Whether the cell's ID is the given one; an empty ID is no cell's.
    bool Has_Unique_ID(const std::string& id) const { return !id.empty() && c_Unique_ID == id; }
    // The cell's details to read: empty ones shared by every cell without any.
    const SPREADSHEET_CELL_Details& details() const;
    // The cell's details to change, made when the cell has none yet.
    SPREADSHEET_CELL_Details& editDetails();
    // The cell's details to change when it has any, else null: for clearing them in every cell.
    SPREADSHEET_CELL_Details* existingDetails() { return c_Details.get(); }
    // The drawing of the instance the cell refers to and the drawing shown as its content; null
    // when none. A setter keeps a copy of a drawing that differs from the one held (null removes).
    KQDrawing* instanceDrawing() const { return details().c_Instance_Drawing.get(); }
    void setInstanceDrawing(KQDrawing* drawing);
    KQDrawing* cellContentDrawing() const { return details().c_Cell_Content_Drawing.get(); }
    void setCellContentDrawing(KQDrawing* drawing);

    // What layout, drawing and filling visit in every cell comes first, in one cache line.
    TXNObject c_Text = nullptr;
    SInt32 c_Height = 24;
    SInt32 c_Bottom = 0;
    SInt32 c_Custom_Y_Offset = -1;   // 0 or more: the cell's top, in place of its place in the column
    SInt32 c_Temp_Flag = 0;
    RGBColor c_Private_Colour{50105, 50106, 50107};
    RGBColor c_Background_Colour{65535, 65535, 65535};
    SInt32 c_Remembered_Height = 0;
    SInt32 c_Sort_Count = 0;
    SInt32 c_Remembered_Row = 0;
    SInt8 c_Movie_Reference = 0;
    SInt8 c_Selected = 0;
    SInt8 c_Error_Flag = 0;
    SInt8 c_Marked_For_Play = 0;
    SInt8 c_Movie_Link_Focus = 0;
    SInt8 c_Cache_Valid = 0;
    SInt8 c_Paste_Undo_Flag = 0;   // the last paste into several cells wrote this cell
    UInt8 c_Use_Wildcard = 0;
    Cell_Unique_ID c_Unique_ID;   // empty until made by Unique_ID() or read from a package
    CFRef<CFStringRef> c_Cached_String;

private:
    std::unique_ptr<SPREADSHEET_CELL_Details> c_Details;   // null until a detail is written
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
    SInt32 c_Saved_Lock = 0;   // locked before Temporarily_UNLOCK_all_Columns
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
    SInt32 c_Temp_Value = 0;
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
    // The zoom button places the sheet (Zoom_Window, through Do_Zoom_Window); never maximised.
    bool windowShouldZoom_toFrame(NSWindow* window, NSRect newFrame) override;

    // ---- Columns and rows ----
    SInt32 Add_Column(SInt32 untitled);
    SInt32 Add_Column_of_Type(SInt32 type);
    void Add_Row_to_ALL_columns(SInt32 skip_layout);
    SInt32 Add_Row_to_single_column(SInt32 column, SInt32& new_row);
    void Add_rows_to_column_until_full_quota_is_reached(SInt32 column);
    // Makes room in every column for `more` rows beyond the present ones, so that adding them
    // takes memory once.
    void Reserve_Rows(SInt32 more);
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
    // The n-th column (from 1) whose width is above 0; 0 when there is none.
    SInt32 Get_Nth_Colum_with_Some_Width(SInt32 n) const;
    SInt32 Count_Columns_of_Type(SInt32 type) const;
    SInt32 Get_First_Column_with_Title(CFStringRef title) const;
    // The first row from `from` on whose cells are all empty, or 0.
    SInt32 Get_First_Empty_Row(SInt32 from = 1) const;
    // By unique ID (compared exactly). Get_cell_with_ID searches column by column, the unique-ID
    // form row by row; (0, 0) when none. The linked-sorter form leaves the outputs alone when none.
    // The movie-reference form searches the movie-reference cells from c_Reference_Lookup_Row
    // to the end, then from row 1 to it, and remembers the row found: 0, or 1 when none ((0, 0)).
    SInt32 Get_cell_with_ID(const std::string& id, SInt32& column, SInt32& row) const;
    SInt32 Get_cell_with_ID_Linked_sorter(const std::string& id, SInt32& column, SInt32& row) const;
    void UNIQUE_ID__get_cell_with_unique_ID(const std::string& id, SInt32& column, SInt32& row) const;
    SInt32 UNIQUE_ID__Get_movie_reference_cell_with_unique_ID(const std::string& id, SInt32& column, SInt32& row);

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
    // The title, also in the cell's script record when it has one.
    static void Set_CELL_Script_Title(SPREADSHEET_CELL_class__& cell, std::u16string_view title);
    void Set_Column_Title(SInt32 column, CFStringRef title);
    SInt32 TXN_Set_Object_Background_Colour(SInt32 column, SInt32 row, SInt32 level, RGBColor colour, SInt32 force,
                                            SInt32& changed);

    // ---- Scratch flags and row colours ----
    void Temp_Flags__Set_ALL_Cells_to(SInt32 value);
    void Temp_Flags__Set_All_Cells_Colours_To_Prexisting_Cells__or_Fill_with_new_row_Colours(SInt32 marker);
    void Set_Background_Colour_for_all_CELLS_in_Row(SInt32 row, const RGBColor& colour);
    // The first column of the type whose cell in the row has no scratch flag; failing that the first
    // such column of any type; 0 when none.
    SInt32 Get_First_Unflagged_Column_of_Type_or_Unflagged_blank_column_in_ROW(SInt32 type, SInt32 row) const;
    // White text on dark backgrounds (R + G + B below 60000), black otherwise.
    void Set_Text_Colour_for_Cell(SInt32 column, SInt32 row);

    // ---- Layout (window-local pixels, y down) ----
    Rect Get_Content_Display_Rect() const;
    Rect Get_Cell_Rect(SInt32 column, SInt32 row) const;
    Rect Get_Title_Rect(SInt32 column, SInt32 level) const;
    Rect Get_Column_Number_Rect(SInt32 column) const;
    Rect Get_Row_Number_Rect(SInt32 row) const;
    SInt32 Header_Bottom() const;
    // One scroll step of a row drag whose rows' top is proposed at top with the mouse at where
    // (both local): rows come down into view while the top rises above the titles, and go up, ever
    // faster, while the mouse is at or below the content's bottom. The top the dragged rows then
    // take.
    SInt32 Scroll_for_Row_Drag(SInt32 top, Point where);
    // Whether the point (local) lies on the separator below the titles: 5 px above or below it,
    // across the columns.
    bool Is_on_Title_Separator(Point local) const;
    // The title level boundary nearest y (the level boundary below y when y lies in the lower half
    // of a level, else above it; 20 below the last level), from column 1's titles; -1 above them
    // or without columns.
    SInt32 Title_Level_Boundary(SInt32 y) const;
    // Drags the separator below the titles from the press (local): as many title levels show as
    // it passes; on release the titles end at the nearest level boundary (one level at least).
    // Without Option a sheet of one title level ignores the press.
    void Handle_Click_in_Column_Headers_and_Row_Separator(Point local, UInt32 modifiers);
    // The separator dragged to y (local): the titles end there, showing the level it is in.
    void Move_Title_Separator_to(SInt32 y);
    // The separator let go at y: the titles end at the nearest level boundary, one level at least.
    void Drop_Title_Separator_at(SInt32 y);
    SInt32 Get_Overall_Height_of_Output_Display() const;
    SInt32 Get_Overall_Width_of_Output_Display() const;
    void Set_Row_Number_Width();
    SInt32 Set_ROW_Height_to_FULL_text_height(SInt32 row);
    SInt32 Set_Column_LEVEL_cell_Height_to_MAX_text_height();
    void Update_Destination_and_View_rects_for_all_MLTE_objects(SInt32 row, SInt32 visible_only);
    SInt32 COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();
    void COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(SInt32 force);
    // While and after something is dragged over the sheet: data types the cells do not hold are
    // removed, the cell rectangles are recalculated and, when that changed any, the content and both
    // scroll bars are drawn again and a labels master list's timeline is marked changed. The message
    // is not read.
    void Handle_Drag(SInt16 message);
    // Data types in cell texts: the type of the first run the cells do not hold ('utxt' text and
    // 'PICT' pictures are held), 0 when none or for null.
    OSType Does_Object_contain_unsupported_data_Types(TXNObject object) const;
    // Rebuilds the object from the runs of the types the cells hold. 0.
    SInt32 Remove_unsupported_data_Types(TXNObject object);
    // Rebuilds the object when it holds another type, then recalculates and redraws the sheet: the
    // offending type, or 0 when nothing was done. Without an object, every body cell's text.
    OSType Remove_unsupported_data_TypesIF_NECESSARY(TXNObject object);
    void Remove_unsupported_data_TypesIF_NECESSARY();
    // A labels master list marks the timeline it belongs to as changed. 0.
    SInt32 Dirty_linked_windows_if_menu_list();
    bool Is_Row_Visible(SInt32 row) const;
    void Scroll_UP_DOWN(SInt32 down, SInt32 page);
    void Scroll_LEFT_RIGHT(SInt32 left, SInt32 page);
    // Cell under a local point: column, row (0 for a title) and level; false when none.
    bool Get_Column_and_Row_at(Point where, SInt32& column, SInt32& row, SInt32& level) const;
    // The column whose divider zone (from c_Divider_Tolerance left of its right edge to
    // tolerance + 2 right of it, half-open) holds the point, between the ribbon and the bottom of
    // title level 0; 0 when none.
    SInt32 Get_Column_Divider_Clicked_on(Point where) const;
    // The first row whose column-1 cell holds y, borders included (so the upper row on a shared
    // border); the row count + 1 below the last row; 0 above the first row or without rows.
    SInt32 Get_ROW_bounding_Y(SInt32 y) const;
    // The first column whose span (both edges included) holds the local x; the column count + 1
    // right of the last column, 0 left of the first or without columns.
    SInt32 Get_Column_bounding_X(SInt32 x) const;
    // For a screen point: the sheet window under it (null when none) and its column there, as
    // above. 0.
    static SInt32 Get_Column_bounding_X_Global(Point global, WindowRef& window, SInt32& column);
    // What moves when a column is dragged: from the ribbon's bottom down to the column's last row
    // (the content's bottom at most), across its title; empty without rows or for no column.
    Rect Get_Full_Column_Rect_for_Drag(SInt32 column) const;
    // What moves when a row is dragged: the row's cell in the last column from x 0, ending at the
    // content's right at most; empty for a row out of range or a sheet without columns.
    Rect Get_ROW_Rect_for_Drag(SInt32 row) const;
    // Every cell's c_Custom_Y_Offset back to -1: each lies at its place in its column again.
    void Clear_All_Custom_Y_offsets_for_all_Cells();
    // The sum of the column-1 heights of the first n rows, from the top, that hold a selected cell.
    SInt32 Get_Total_Height_of_SELECTED_ROWs(SInt32 n) const;
    // The height of the row's cell in column 1; 0 for a row out of range.
    SInt32 Get_Row_Height(SInt32 row) const;
    // Every column gets the width; the running right edges follow.
    void Set_All_Column_Widths_to(SInt32 width);
    // A time reference column set to show its total time gets as c_Total_Time the sum of the
    // lengths of its movie reference cells in rows that are not hidden; other columns are left
    // alone. Without a column: every column.
    void Update_Time_Reference_Column_Titles_with_total_movie_reference_time(SInt32 column);
    void Update_Time_Reference_Column_Titles_with_total_movie_reference_time();
    // Turns the showing of its total time in the first title level of a time reference column on
    // or off (that title is then read only), with the totals and the sheet redrawn.
    void Toggle_Header_Shows_Total_Time(SInt32 column);
    // The lock, search and movie-text (column type) icons of a column number box; empty for a
    // column out of range, zero-sized at its place for a type without icon.
    Rect Get_little_Lock_Rect(SInt32 column) const;
    Rect Get_Search_Icon_Rect(SInt32 column) const;
    Rect Get_Column_Type_Icon_Rect(SInt32 column) const;

    // ---- Scroll bars (window-local pixels) ----
    // The vertical bar right of the content below the ribbon, the horizontal bar under it; each
    // has an arrow at both ends (15 pixels), the page areas and the thumb between them.
    Rect Get_Rect_Vertical_scroll_bar() const;
    Rect Get_Rect_Horizontal_scroll_bar() const;
    // How far the grid can scroll (0 when everything fits) and how far it is scrolled now.
    SInt32 Scroll_Bar_Maximum(bool vertical) const;
    SInt32 Scroll_Bar_Value(bool vertical) const;
    // Scrolls the grid to the value, kept within 0 and the maximum, and redraws.
    void Set_Scroll_Bar_Value(bool vertical, SInt32 value);
    // The part of a bar under the point (kSheetScroll...), 0 when none; vertical tells which bar.
    SInt16 Scroll_Bar_Part_at(Point local, bool& vertical) const;
    // The thumb's first pixel along the bar's track and its length.
    void Scroll_Bar_Thumb(bool vertical, SInt32& start, SInt32& length) const;
    void Draw_Scroll_Bars();
    // A press on a bar: the arrows scroll by lines and the page areas by pages, repeating while
    // the button is held over them; the thumb follows the mouse. False when no bar is there.
    bool Handle_Click_In_Scroll_Bars(Point local);

    // ---- Placement ----
    // A labels master list goes to the left third of the main screen (600 wide at most); any other
    // sheet steps through the arrangements with the movie windows (c_Placement_State).
    void Zoom_Window();

    // ---- Ribbon ----
    // The ribbon buttons of the variation, laid out left to right 10 points apart.
    void Initialise_Buttons(SInt32 variation);
    // The enabled button whose picture or title holds the local point; 0 when none.
    SInt32 Get_Ribbon_Button_at(Point local) const;
    // A popup button acts at once; a push or toggle button when the mouse comes up over it.
    void Handle_Click_In_Ribbon(Point local, UInt32 modifiers);
    // What the button does: Position places the sheet with the movie windows (Zoom_Window);
    // Column and Row add a column (after the focused one) or rows (1, with Option 10, with Control
    // 100; after the last selected row, else the focused one); Bold and Italic toggle the style;
    // Synchronize writes back; Play, Stop and the marker buttons work the front movie and the
    // timeline's markers (the last one after inserting a time reference, moving on to the cell
    // below); Nest sort toggles nested sorting.
    void Do_Ribbon_Button(SInt32 number, UInt32 modifiers);
    // The lines popup of a transcription sheet's ribbon (empty rectangle on other sheets): how many
    // text lines of a row go into movies made from rows, 0 to 20 (c_Movie_Lines).
    Rect Get_Lines_Popup_Rect() const;
    void Do_Lines_Popup();
    // The loop-time entry of a transcription sheet's ribbon (empty rectangle on other sheets): the
    // loop time in seconds (c_Time_Gap), typed after a click on it; each edit sets the loop time (a
    // whole number from 1 to 999; other texts leave it) and fits the front timeline's right red
    // marker to it.
    Rect Get_Time_Gap_Rect() const;
    // The entry takes the keyboard focus when the point lies in it; false otherwise.
    bool Handle_Click_in_Time_Gap(Point local);
    // The front timeline's red markers in order, the right one the loop time after the left one but
    // not past the source movie's end; nothing without a timeline or for a loop time below 1.
    SInt32 Adjust_Right_Red_Marker_to_fit_loop_time();
    // The right edge of the last ribbon button.
    SInt32 Ribbon_Buttons_Right() const;
    // The Size button's menu of point sizes, applied with Set_Text_Size.
    void Do_Text_Size_Popup();
    // The Color button's colour boxes: the box the mouse comes up over colours the text
    // (Set_Text_Colour); elsewhere nothing changes.
    void Do_Text_Colour_Popup();
    // Colour boxes beside the mouse, the one nearest to the cell's (or row's first cell's)
    // background preselected. While the mouse is held, and once after, the box under it (the
    // preselected one outside the boxes) colours the cell, or the row and every row with a
    // selected cell. -1 for a position outside the grid, else 0.
    SInt32 Edit_Cell_Colour_POPup_box(SInt32 column, SInt32 row);
    SInt32 Edit_Row_Colour_POPup_Box(SInt32 row);
    // Styling: of the focused text, else of the whole text of every selected cell; rows fit their
    // new text. Set_Text_Style toggles the style bits over the selection: the first selected cell
    // with text decides whether they are added or removed. The callers redraw and mark the sheet.
    void Set_Text_Size(SInt32 points);
    void Set_Text_Colour(const RGBColor& colour);
    void Set_Text_Style(SInt32 style);
    void setTextColorForCell(SInt32 column, SInt32 row, const RGBColor& colour);
    void Ribbon_Add_Column();
    void Ribbon_Add_Rows(SInt32 count);
    // Rows in the first stage of deletion are deleted for good.
    void Ribbon_Purge_Deleted_Rows();

    // ---- Context menus ----
    // Of a row number: "Edit row color", "Delete row" n and, for a selected row, "Delete selected
    // rows"; then a full relayout. 0.
    SInt32 Do_Menu_in_Row_Number(SInt32 row);
    // Of the area above the row numbers: the kinds of sheet, the current one ticked; the chosen one
    // becomes the sheet's (changed when it differs) and the ribbon is rebuilt. 0.
    SInt32 Do_Menu_Right_Click_Area_Above_Row_Numbers();
    // Of a column number: "delete column" and the column types the kind of sheet offers, the
    // column's own ticked (choosing it again makes the column Default). 0.
    SInt32 Do_Menu_in_Column_Number_v2__1007(SInt32 column);
    // Of a cell: colour, the movie link of a time reference, inserting or updating a time reference
    // from the front timeline's markers, clearing, printing, the script, and on a Speaker column
    // the front timeline's row names. 0.
    SInt32 Do_Menu_Right_Click_in_Cell(SInt32 column, SInt32 row);

    // ---- Labels master lists (rows: outer groups from column 1, the label last) ----
    // Filled form: empty cells left of a row's first text take the text above them; indented
    // form: a group repeated from the row above is left empty.
    void LABELS_TREE__MASTER_LIST___Fill_Empty_Cells_with_values_Above_so_the_master_can_be_sorted();
    void LABELS_TREE__MASTER_LIST___Remove_redundant_groups_from_Labels_Master_List();
    void LABELS_TREE__MASTER_LIST___Remove_Contents_in_ROW_Up_and_including(SInt32 row, SInt32 last_column);
    // The last column of the row with content, 0 when none.
    SInt32 Get_Last_NON_Empty_Cell_in_Row(SInt32 row) const;
    // The menu links of every cell: each group opens a submenu of the cells right of it, from its
    // row down to the next group of its column; column 1 fills the root menu 10001.
    void LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS();
    void LABELS_TREE__MASTER_LIST___Clear_Hierarchical_Menu_setup_Links();
    void MLL___Set_Menu_Item_LINK_ID_and_Position(SInt32 column);
    // The front labels master list as a menu at the mouse; the label chosen is added to the cell,
    // or removed when the cell holds it (Shift adds it again, Command empties the cell first). With
    // the middle button in a Group column only that group stays in the root menu. 0; -1 when no
    // menu was shown (after telling why).
    SInt32 LABELS_TREE__MASTER_LIST___Do_Custom_PopUpMenu_In_Cell_y6(SInt32 column, SInt32 row, SInt32 level,
                                                                     bool middle_button = false);
    SInt32 LABELS_TREE__MASTER_LIST___Add_or_Subtract_xLabel_CF_to_CELL_as_necessary_y6(SInt32 column, SInt32 row,
                                                                                        SInt32 level, CFStringRef label);
    // The lines of the cell equal to the label, case ignored.
    SInt32 LABELS_TREE__MASTER_LIST___Count_xLabel_CF_in_CELL_y6(SInt32 column, SInt32 row, SInt32 level,
                                                                 CFStringRef label);
    // Removes the first line equal to the label (case ignored). 0.
    SInt32 LABELS_TREE__MASTER_LIST___Subtract_first_xLabel_CF_from_CELL_y6(SInt32 column, SInt32 row, SInt32 level,
                                                                            CFStringRef label);
    // The text as a label of the front labels master list (in the group of a Group column's title),
    // added when missing. 0.
    SInt32 LABELS_MASTER_LIST__Add_Text_To_front_Labels_Master_List_from_column(SInt32 column, CFStringRef text);

    // ---- Finding (the sheet's side of the find text window) ----
    // Every occurrence of the word in the cell (kCFCompareCaseInsensitive in options, or exact;
    // whole words only when asked) coloured, and underlined and made bold when asked; each adds 1
    // to the cell's c_Marked_For_Play. A cell excluded (-1) gets no marks. 0.
    SInt32 Mark_Word_in_Cell(SInt32 column, SInt32 row, CFStringRef word, CFOptionFlags options, SInt32 whole_word,
                             const RGBColor& colour, SInt32 underline, SInt32 bold);
    // 1 when the cell holds the word (as a whole word when asked), else 0.
    SInt32 Does_Cell_contain(SInt32 column, SInt32 row, CFStringRef word, CFOptionFlags options, SInt32 whole_word);
    // Applies a parsed query to the searchable cells (not movie references): words joined by the
    // "<AND>" keyword mark only cells holding all of them, a word after "<NOT>" keeps the cells
    // holding it unmarked, other words mark the cells holding any. The words' states and groups
    // are set here. 0.
    SInt32 Find_and_Colour_Parsed_Text_and_mark_CELL_for_PLAY(long n, Parsed_Words_class* words, const RGBColor& colour,
                                                               SInt32 ignore_case, SInt32 whole_word, SInt32 underline,
                                                               SInt32 bold);
    // Every row within `before` rows above and `after` rows below a marked row becomes marked in its
    // first column (from the marks present before). 0.
    SInt32 Expand_Rows_Marked_for_PLAYING(SInt32 before, SInt32 after);
    // Focuses and shows the first marked cell after the focused one, row by row, else the first. 0.
    SInt32 Scroll_into_view_next_Marked_for_play_cell_flagged_by_Find();
    // The marks' colours back to the text's own, and their underline and bold off when asked, in
    // the searchable columns. 0.
    SInt32 Clear_Colour_Underline_etc_from_all_Cells(SInt32 remove_underline, SInt32 remove_bold);

    // ---- Printing (rectangles in points: page is the printable area, paper the sheet) ----
    // Pages run across the column bands first, then down the row bands; each repeats the column
    // titles and the row numbers and carries its number. 0 for an empty sheet or once a column
    // proved too wide ("Column **1** is too wide. ( **2** pixels )", c_Print_Error 34523).
    SInt32 Get_Number_Of_Pages_To_Print(const PMRect& page);
    SInt32 Get_Number_Of_Pages_To_Print_DOWN(const PMRect& page);
    SInt32 Get_Number_Of_Pages_To_Print_ACROSS(const PMRect& page);
    // The rows (columns) of band n: 0, or -1 with both 0 when there is no such band.
    SInt32 Get_Top_and_Bottom_Rows_for_Nth_page_Down(const PMRect& page, long n, long& first_row, long& last_row);
    SInt32 Get_Left_and_Right_for_Nth_page_ACROSS(const PMRect& page, long n, long& first_column, long& last_column);
    void PRINTING__Get_Cells_for_Nth_Page(long n, const PMRect& page, long& first_column, long& last_column,
                                          long& first_row, long& last_row, long& across, long& down);
    // Draws page n into c_Print_Context (nothing without one). 0.
    SInt32 PRINTING__Draw_page_for_Printer(long n, const PMRect& page, const PMRect& paper);
    SInt32 PRINTING__Draw_Cells_for_Printing(const PMRect& page, const PMRect& paper, long first_column,
                                             long last_column, long first_row, long last_row, long n);
    // The cell's text through the text engine's own printing, when it is not a movie reference and
    // has text. 0; -1 for a missing cell.
    SInt32 Print_Cell(SInt32 column, SInt32 row);

    // ---- Drawing ----
    void Draw_Content_();
    void Draw_Ribbon();
    // The loop-time entry with its frame and its "loop" and "secs" labels either side.
    void Draw_RED_LOOP_marker_default_Time(const PortDrawing& drawing, const Rect& gap);
    void Draw_Cell(CGContextRef context, CGFloat height, SInt32 column, SInt32 row);
    // The small green triangle in the top-left corner of a text cell that has a script.
    void Draw_Cell_SCRIPT_Marker(CGContextRef context, CGFloat height, SInt32 column, SInt32 row);
    // The corner box above the row numbers with the picture of the sheet's kind.
    void Draw_Rect_Above_Row_Numbers(const PortDrawing& drawing);
    // The row's number box: the selection's colour when a cell of the row is selected, the link
    // colour when one has the movie link's focus.
    void Draw_Row_Number(const PortDrawing& drawing, SInt32 row);
    // A movie reference cell: its times (or, with movie times, their count) and the title of its
    // timeline, on its own background; the full form adds the movie icon and a line per item.
    // -1 when the cell is no movie reference.
    SInt32 Draw_Cell__as_Movie_Reference(CGContextRef context, CGFloat height, SInt32 column, SInt32 row);
    // A cell whose script has errors: the caution sign centred in it, at most 16 pixels square.
    // -1 when the script reports none.
    SInt32 Draw_Cell__as_Error(CGContextRef context, CGFloat height, SInt32 column, SInt32 row);
    // The frame just inside the cell: blue for the focused text, grey for the framed one.
    void Draw_Cell_HIGHLIGHT_Frame_if_necessary(CGContextRef context, CGFloat height, SInt32 column, SInt32 row);
    // Two frames inside the title cell: green for the focused title, grey for the framed one.
    void Draw_Column_Header_HIGHLIGHT_if_necessary(const PortDrawing& drawing, SInt32 column, SInt32 level);
    // The lock, search and type icons of a column number box, crossed out where switched off, and
    // the column number when it fits between them.
    void Draw_Column_Icons(const PortDrawing& drawing, SInt32 column);
    // The column's total time (0 when negative) as hh:mm:ss.cc in the title cell, in place of the
    // title text.
    void Draw_Total_Time_Title(const PortDrawing& drawing, const SPREADSHEET_COLUMN_class__& column, const Rect& title);

    // ---- Selection and focus ----
    void Deselect_All_Cells();
    // c_Selected and c_Error_Flag cleared in every cell.
    void Clear_Selection_and_Error_Flags();
    // Every cell in the box from the first to the last column and row that hold a selected cell
    // becomes selected; nothing when none is.
    void CELL_SELECTION__Select_all_cells_boundded_by_min_and_max_selected_cells();
    void Select_Cell(SInt32 column, SInt32 row, bool add);
    void Select_Row(SInt32 row, bool add);
    std::vector<SInt32> Get_Selected_Rows() const;
    // The cell's (row 0: the column title's) text takes the focus with the caret at its end.
    void Set_Focus(SInt32 column, SInt32 row);
    void Focus_Off();
    // Edit > Select All: the focused text whole, unless it is already; then every cell of the
    // sheet, the focus removed.
    void Select_All();
    // The focus leaves c_Focused_Text for the object (none for null), which becomes the focused and
    // framed text; with setUserFocus the sheet's window becomes the user focus window. 0.
    SInt32 Switch_tnx_FOCUS_to(TXNObject object, SInt32 setUserFocus);
    // Every title, cell and time-gap text loses the focus; c_Focused_Text is cleared, and
    // c_Framed_Text too unless keepFramed. 0.
    SInt32 Defocus_Every_TXN_Object(SInt32 keepFramed);

    // ---- Input ----
    // Control (the secondary button) on a column title opens its sort menu. Option on the row
    // numbers adds the row to the selection and, on release over a sheet, copies the rows selected
    // whole there; a column number drags its column (Option: a copy of it) to where it comes up.
    void Handle_Click_In_Content(Point local, UInt32 modifiers, UInt32 clicks);
    // A plain press on a title or a cell: it clears the selection of cells, gives the pressed text
    // the focus and, unless the column is locked or its title shows the total time, puts the caret
    // and the selection where the mouse goes.
    void Handle_Click_in_Title_or_Cell(Point local, SInt32 column, SInt32 row, UInt32 modifiers, UInt32 clicks);
    // A Shift or Command press: the focus goes; on a cell, the cell is selected and the selection
    // filled out to the box it spans. -1 on a title, else 0.
    SInt32 Handle_Click_in_Content_with_Shift_or_Command_Key(SInt32 column, SInt32 row);
    // The press handed to the text: the caret at the character under it, then the selection
    // following the mouse, redrawn, until the button comes up.
    void Track_Click_in_Text(TXNObject object, Point local, UInt32 modifiers, UInt32 clicks);
    // The end of an Option-drag of rows: the selected rows go into the sheet under the mouse at
    // the row there; nothing outside every sheet.
    void Drop_Rows_on_Sheet_under_Mouse();
    // A press on a column divider: the column follows the mouse until the button comes up.
    void Handle_Click_in_Column_divider(SInt32 column);
    // One step of that drag to the local x: the column's left edge stays, its width becomes at
    // least 2; with equalise, columns of width 0 are deleted for good and every column gets the
    // dragged column's right edge divided by its number. -1 when the column is (then) gone.
    SInt32 Drag_Column_Divider_to(SInt32 column, SInt32 mouse_h, bool equalise);
    // A press on a row number: Command toggles the row, Shift extends the selection of rows to it,
    // else the row alone is selected (Option keeps the selection). Then, once the mouse moves more
    // than 5 pixels up or down, the rows follow it and are dropped where the button comes up.
    void Handle_Click_in_Row_Number(SInt32 row, Point local, UInt32 modifiers, UInt32 clicks);
    void Select_Rows_for_Press(SInt32 row, UInt32 modifiers);
    // The drop of a row drag whose pressed row's top is now at the local y: with the pressed row
    // selected every selected row moves after the row under y, else the pressed row alone moves
    // there. The number of rows moved; the sheet is changed when any moved.
    SInt32 Drop_Dragged_Rows(SInt32 row, SInt32 top);
    // The image of a row drag: a window of the selected rows (the first c_Drag_Image_Max_Rows of
    // them, the others counted as "+ n" in a band below) drawn as they look, from the pressed row's
    // top at x 0 and made global in out. The move is made undoable first. Null when no window can
    // be made; the caller moves it into view and disposes of it.
    WindowRef Prepare_and_Drag_Drag_Window__v2(SInt32 row, Rect& out);
    // Draws the row's cells and its row number with the context's height for flipping.
    void Draw_Row_into(const PortDrawing& drawing, SInt32 row);
    // The image of a column drag: a window over the column's drag rectangle (made global in out)
    // with the column drawn into it as the sheet shows it, number box, titles and cells, from x 0.
    // The sheet's layout is as it was afterwards. Null when no window can be made; the caller moves
    // it into view and disposes of it.
    WindowRef Prepare_Column_Drag_Window(SInt32 column, Rect& out);
    // A press in a column number box away from its icons: Control opens the column's menu;
    // otherwise, while the button is held, the column's image follows the mouse, sideways (moving
    // the column to where it comes up) or, with Option at the press, anywhere (copying it to the
    // sheet and column under the image's top-left corner). A nested press does nothing.
    void Handle_Click_in_Column_Number(SInt32 column, Point local, UInt32 modifiers);
    // The drop of a moved column whose image's left edge is now at the local x: the column goes to
    // the place of the column there (after it when that lies left of the pressed column). The new
    // place; the order is unchanged when it is the old one.
    SInt32 Drop_Dragged_Column(SInt32 column, SInt32 x);
    // One scroll step of a column drag at the local mouse x: left of the row numbers the columns
    // scroll right, near or past the content's right edge they scroll left.
    void Scroll_for_Column_Drag(SInt32 mouse_h);
    // The icons of a column number box: the lock toggles the column's lock, the search icon its
    // searching, the type icon whether its text goes into movies. -1 for a column out of range.
    SInt32 Handle_click_in_Lock(SInt32 column);
    SInt32 Handle_click_in_Search_Icon(SInt32 column);
    SInt32 Handle_Click_in_Column_Type_Icon(SInt32 column);
    // The type icon's menu (right or Control press): "all on" or "all off" sets whether the text
    // of every Label, Group and Code column goes into movies.
    void Handle_Right_Click_in_Column_Type_Icon();
    // The number of such columns changed; the sheet is changed when any was.
    SInt32 Set_Movie_Text_of_Label_Columns(bool on);
    // The icon of the column number box under the point, as the handler above it runs (the type
    // icon's menu with Control); false when the point is on none.
    bool Handle_Click_in_Column_Icons(Point local, UInt32 modifiers);

    // ---- Keys ----
    // Enter, Tab and Shift-Tab, and the arrows move the focus between cells (wrapping at the ends of
    // rows and of the sheet for Enter and Tab), or without a focused cell the row selection; a cell
    // reached that is a movie reference, or else the nearest one in its row, takes the timeline to
    // its stretch. 1 when handled; 0 from inside a call already running.
    // While an instance edit movie is open (and the key comes neither from the remote controls
    // nor with Control), Tab steps it to the next row (Shift: the previous) and the arrows do
    // nothing; the row selection then moves with the other keys and the movie follows it.
    SInt32 KEY_DOWN__Handle_special_Keys(UInt8 character, UInt32 modifiers, SInt32 source);
    // Every other key: typing into the focused cell (not into a locked or movie-reference cell;
    // Delete empties a movie-reference cell), Delete without a focused cell deletes the selected
    // rows, F1 to F6 step and nudge the timeline's loop markers, Command-F5 to F8 insert a movie
    // reference. Control keys and Command-C, Q, S and Z are left to the menus.
    void Do_Key_Down(UInt8 character, UInt16 key_code, UInt32 modifiers);
    SInt32 Scroll_Cell_into_View_if_Necessary(SInt32 column, SInt32 row);
    SInt32 Shift_FOCUS_to_cell_below_current_focus();
    // The loop markers of the first timeline window.
    SInt32 Do_TAB_BLACK_Markers_forward(SInt32 step);
    SInt32 Do_TAB_BLACK_Markers_forward_and_expand_RED_MARKERS(SInt32 step);
    SInt32 Do_TAB_RED_Markers(SInt32 step);
    SInt32 Do_TAB_Nudge_RED_Markers(SInt32 step);
    // The red markers of the first timeline window stepped on by the sheet's loop time (c_Time_Gap
    // seconds, 1 to 999).
    SInt32 Do_TAB_RED_Markers__using_Default_LOOP_Time();

    // ---- Row and column editing ----
    // First stage of deletion: height (width) to 0, moved to the end; undoable.
    SInt32 Delete_ROW(SInt32 row);
    SInt32 Delete_COLUMN(SInt32 column);
    // Rows whose cell in column 1 is 0 high or less are deleted for good: 0, -3 for a sheet
    // without rows.
    SInt32 Delete_PERMANENTLY_Zero_Height_ROWs();
    // The columns that are deleted for good, each time the first that matches: the number of the
    // last column deleted, 0 when none.
    SInt32 Delete_PERMANENTLY_all_Columns();
    SInt32 Delete_PERMANENTLY_Zero_Width_Columns();
    SInt32 Delete_PERMANENTLY_Columns_of_Type(SInt32 type);
    SInt32 Delete_PERMANENTLY_Columns_Matching(const std::function<bool(const SPREADSHEET_COLUMN_class__&)>& matches);
    // Rows (columns) in which no cell is a movie reference or holds text are deleted for good.
    void Delete_Rows_with_no_content();
    void Delete_Columns_with_no_content();
    SInt32 Delete_Column_PERMANENTLY(SInt32 column);
    SInt32 Delete_Row_PERMANENTLY(SInt32 row);
    void Move_Row_to(SInt32 from, SInt32 to);
    void Move_Column_to(SInt32 from, SInt32 to);
    SInt32 Do_UNDO();
    bool Is_Row_Selected(SInt32 row) const;   // any cell of the row selected
    // The labels of a row: one per line of its label and group cells (not movie references), each
    // a path of the line and, in a group column, the column's title.
    std::vector<std::vector<std::u16string>> Get_Row_Label_Paths(SInt32 row) const;
    // Moves the selected rows, in their order, behind the first unselected row at or above target
    // (0: the top). The number of rows moved.
    SInt32 Move_All_SELECTED_ROWs_after_Row(SInt32 target);
    // After a Yes, the rows with a selected cell are deleted (first stage), undoably. 0.
    SInt32 Delete__ROW_SELECTED__Rows();
    // Every cell remembers its row; the undo state becomes "rows moved or sorted" (28).
    void Prepare_Undo_MULTICEL_Shift_or_Sort_Rows();
    // Puts the rows back in their remembered order; rows without one stay below.
    void Undo_Rows_Moved_or_Sorted();

    // ---- Splitting a row at a movie time (sheet_split.cpp) ----
    // Splits the row's movie reference (the cell at column, else the row's first reference) at t:
    // the row ends at t and a copy of the row right after it starts at t. The copy's reference
    // takes the focus, the front instance edit movie moves on to it (without playing) and a
    // picture column's cell of the copy then takes the focus. One undoable step (kSheetUndoSplit).
    // A row without reference or a t outside the reference changes nothing (a diagnostic line). 0.
    SInt32 splitInstanceAtMovieTime(SInt32 row, SInt32 column, double t);
    // Inserts a copy of the row (texts, references, colours and scripts; a picture column's cell
    // without its text) right after it. The number the new row had before it was moved; 0 for a
    // bad row.
    SInt32 duplicateRow(SInt32 row);
    // The undo of the last split, by the cells' unique IDs: the first row gets its end back and the
    // row the split added is removed. 0; -1 when those cells are gone.
    SInt32 UNDO_split_row();

    // ---- Clipboard ----
    // With selected cells, the block of them as text: rows top to bottom, each row's selected cells
    // left to right separated by tabs and ended by a return, their own tabs, returns and line feeds
    // made spaces. Otherwise the focused cell's text. The selection does not change.
    void Do_Copy();
    SInt32 Do_Copy_Multiple_Cells();
    // The focused cell's text to the clipboard, emptied when the cell takes typing.
    void Do_Cut();
    // With selected cells, Do_Paste_into_multiple_cells; otherwise the clipboard's text replaces the
    // focused cell's selection (at the caret) when it takes typing (a title takes one line).
    void Do_Paste();
    // The clipboard's lines (ended by returns) from the first selected cell's row down, their fields
    // (ended by tabs) from its column right, one undoable step (kSheetUndoPaste). Fields outside the
    // sheet, in locked columns or on movie references are dropped; no row or column is added. 0.
    SInt32 Do_Paste_into_multiple_cells();
    // The cells the last paste into several cells wrote get their texts back. 0.
    SInt32 UNDO_paste_into_multiple_cells();
    SInt32 UNDO_prepare_cells_for_paste_into_multiple_cells();
    // The find window's replacement of a field, undoable: the first change of a replace run in this
    // sheet makes the run the sheet's undo step (kSheetUndoReplace) and forgets the copies of an
    // earlier run. A movie reference keeps its text (it would lose its link), as does a cell of a
    // locked column. Marks the sheet changed when the field changes.
    void Replace_Cell_Field(SInt32 column, SInt32 row, Sheet_Cell_Field field, std::u16string_view value, UInt64 run);
    // Each field the last replace run changed gets its old value back, unless it has changed since. 0.
    SInt32 UNDO_replace_in_cells();
    // The first selected cell, columns from the left, rows from the top; 0 and 0 when none. 0.
    SInt32 Get_Origin_cell_for_pasting(SInt32& column, SInt32& row) const;
    bool Any_Cell_Selected() const;
    // A focused cell that is not read-only, not locked and not a movie reference.
    bool Focused_Text_Takes_Typing() const;
    // The focused text's selected characters; empty without a focus or a selection.
    std::u16string Focused_Selection_Text() const;

    // ---- Copying between sheets ----
    // Every locked column unlocked, remembered in c_Saved_Lock; and locked again. 0.
    SInt32 Temporarily_UNLOCK_all_Columns();
    SInt32 Restore_Temporarily_UNLOCKed_all_Columns();
    // A title repeating an earlier one gets the duplicate marker, a running number and "<junk>+";
    // the removal cuts every title from the marker (case ignored) to its end. 0.
    SInt32 DUPLICATE_COLUMN_TITLES__Temporarily_Rename_Duplicate_Column_TITLEs_with_unique_names();
    SInt32 DUPLICATE_COLUMN_TITLES__Remove_Duplicate_name_extension_from_column_title();
    // The row as one new clips row of the organiser window: a clip from the row's first movie
    // reference, named by its code or speaker cell, labelled by its label and group cells. 0 (also
    // for a row without a movie reference); -1 when the window holds no organiser.
    SInt32 Copy_row_to_movie_Organizer(SInt32 row, WindowRef organiser_window);

    // ---- Synchronising with timelines ----
    // The first Code column, else the first Speaker column; 0 when none.
    SInt32 Get_Code_or_Speaker_Column() const;
    // The ribbon's Synchronize.
    SInt32 Populate_Timeline();
    // The selected rows written back into their timelines ("Please select at least one row."
    // without a selection): each open timeline is sorted, remembered as one undo step, changed and
    // announced once. 0; -1 when a linked timeline is not open (nothing changes).
    SInt32 SYNCHRONIZE__all_Timeline_instances_with_Movie_Reference_Cells_in_Spreadsheet();
    // -1, after telling the user, at the first time reference of a selected row whose timeline is
    // not open; else 0.
    SInt32 SYNCHRONIZE__Check_All_Movie_Reference_Cells_to_see_if_linked_Timeline_is_open();
    // Every time reference of the selected rows (not in rows of 3 pixels or less) to its instance:
    // found by its ID, or by the code cell's row and times within 0.1 s; moved between its
    // neighbours, or made anew in the row of the code or speaker (fitted into the free space) when
    // missing or when the code changed. Cells whose times had to be cut are flagged and selected. 0.
    SInt32 SYNCHRONIZE__Update_linked_Instances_with_new_data();
    // One instance for the sheet row in the timeline row named by its code or speaker cell (made
    // when missing), limited to the free space: its row, number and unique ID; limited 1 when a
    // time changed. 0 (also when nothing was added); -1 when the window is not a timeline.
    SInt32 SYNCHRONIZE__Add_instance_to_Timeline_by_fitting_into_available_space(WindowRef timeline_window, SInt32 row,
                                                                                  double start, double end,
                                                                                  SInt32& limited, std::string& id,
                                                                                  SInt32& timeline_row,
                                                                                  SInt32& instance);
    // The row's flag, label and group cells as labels of the instance (a group's path ends in its
    // column's titles, lowest level first); with replace the instance's labels are hidden first. 0.
    SInt32 SYNCHRONIZE__Add_Labels_in_Spreadsheet_row_to_Timeline_instance_y706(SInt32 row, Time_Line__& timeline,
                                                                             SInt32 timeline_row, SInt32 instance,
                                                                             SInt32 replace);
    // The row's note cell as the instance's note, the old one kept as its undo copy; an empty cell
    // removes the note. 0.
    SInt32 SYNCHRONIZE__Add_FREE_TEXT_in_Spreadsheet_row_to_Timeline_instance_y706(SInt32 row, Time_Line__& timeline,
                                                                                SInt32 timeline_row, SInt32 instance);

    // ---- Sorting rows and columns ----
    // Rows first..last (0: 1, respectively the last row) by the column's text, ignoring case, digit
    // runs by value, empty texts last. Equal keys keep their order. 0.
    SInt32 Bubble_sort_all_rows_alphabetically(SInt32 column, SInt32 descending, SInt32 first, SInt32 last);
    // Rows by how often their text occurs (ignoring case) in first..last, or in all rows unless both
    // are nonzero; equal counts stay alphabetical, empty cells count 0. 0.
    SInt32 Bubble_sort_all_rows_by_Frequency(SInt32 column, SInt32 descending, SInt32 first, SInt32 last);
    // Rows by c_Sort_Count of the column's cells. 0.
    SInt32 Bubble_sort_all_matching_cell_count_Flag(SInt32 column, SInt32 descending, SInt32 first, SInt32 last);
    // Movie references first, by start time; other rows keep their order below. Purges first. 0.
    SInt32 Bubble_sort_all_rows_by_movie_time(SInt32 column);
    // Cells of first..last (0: 1, respectively the last row) holding text equal ignoring case.
    SInt32 Count_Cells_in_Column_with_Matching_Content(SInt32 column, CFStringRef text, SInt32 first, SInt32 last);

    // ---- Movies of the rows (sheet_movies.cpp) ----
    // The play button: nothing while an instance edit movie window is open; otherwise every movie
    // stops and a movie is made from the rows. 0.
    SInt32 Handle_Click_in_Play_Button(SInt32 selectedRows);
    // Makes the movie of the rows (every row, or with selectedRows, Option or Command only the rows
    // with a selected cell) in a new movie display window, and keeps the XML of its clips there for
    // the owner-service export; forExport keeps the new movie from playing. A second call while
    // one runs does nothing. 0.
    SInt32 PREP_ITEM__SETUP_Make_Movie_from_spreadsheet_Rows(SInt32 selectedRows);
    SInt32 PREP_ITEM__SETUP_Make_Movie_from_spreadsheet_Rows(SInt32 selectedRows, SInt32 forExport);
    // The ribbon's database export (sheet_database_export.cpp): the rows with a selected cell, as
    // clips, appended to a database the user chooses. 0 when done or when the user stopped at the
    // question of columns left out; -1 nothing selected, a movie missing or the database open with
    // unsaved changes; -2 no database chosen.
    SInt32 DATABASE_Export_To();
    // One clip per movie-reference row whose movie is found: its segment and movie, the reference's
    // unique ID, the row's name (Code column, else Speaker) with its colour and running count, its
    // labels and free text. The first row whose movie is missing is told to the user. A row whose
    // first selected cell lists movie times gives a clip per listed time whose movie is found
    // instead. 0; -1 for a sheet without rows.
    SInt32 PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(PREP_ITEM__Super_Class__& list, SInt32 selectedRows);
    // The clips of the cell's movie times: each entry with "start_time", "end_time" and a
    // "movie_path" (which becomes the cell's movie path) whose movie file is found.
    void addMovieTimesClips(PREP_ITEM__Super_Class__& list, SInt32 column, SInt32 row);
    // The lines of the row's Label, Group and Instance flag cells (columns adding text to movies)
    // as label names and paths (a group column's title second, a flag's line led by "<flag>"). 0.
    SInt32 PREP_ITEM__Add_Labels_to_preparation_Item(SInt32 row, PREP_Item___ITEM_class& item) const;
    // The row's non-empty Transcription texts (columns adding text to movies) joined by returns, as
    // one free text. 0.
    SInt32 PREP_ITEM__Add_Free_Text_to_preparation_Item(SInt32 row, PREP_Item___ITEM_class& item) const;
    // last: the end of the run of rows whose text equals row's exactly; 0 when row has no text. 0.
    SInt32 Get_Last_row_with_Same_content_as_first_row__unbroken(SInt32 column, SInt32 row, SInt32& last);
    // Column B's remembered sort within each run of equal texts of column A. 0.
    SInt32 Bubble_sort_column_B_within_Column_A_grouping(SInt32 column_a, SInt32 column_b);
    // Each remembered sort within the groups of the one chosen before it. 0.
    SInt32 Resort_Nested_Frequency_sorts_within_groups();
    void Clear_All_remembered_Column_Searches();
    SInt32 Is_Nested_sort_ON() const { return c_Nest_Sort_Stage == 2; }
    // Lookups by remembered sort time; a time of 0 is never chosen, ties go to the lower column.
    SInt32 Get_column_with_SMALLEST_sort_time_but_MORE_than(double time, double& found) const;
    SInt32 Get_Next_2_columns_frequncy_sorted_after_this_time(double time, SInt32& first, SInt32& second) const;
    SInt32 Get_column_with_biggest_sort_time_but_less_than(double& time) const;
    // A number that changes when the order of the column's cells changes.
    double get_simple_check_sum_for_column_cell_IDs_to_check_for_change(SInt32 column);
    void TEMP__Set_All_temp_column_flags_to(SInt32 value);
    void TEMP__Set_Temp_value_of_All_columns_of_Type_to(SInt32 type, SInt32 value);
    SInt32 TEMP__Get_Column_Temp_Value(SInt32 column) const;
    // Stable sort of the columns by c_Temp_Value, smallest first. 0.
    SInt32 SORT__columns_by_temp_flag_value();
    // Time reference, picture, code, instance number, group, label, transcription and plain columns,
    // then the others. 0.
    SInt32 Sort_Columns_to_default_SORTER_or_TRANSCRIPTION_column_order(SInt32 redraw);
    // The sort menu of a column title at the local point: sets the column's remembered sort and
    // applies every remembered sort. -1 for a missing column.
    SInt32 Handle_Right_Click_in_Column_Level(Point local, SInt32 column);

    // ---- The movies of movie-reference cells (cell_movies.cpp) ----
    // Every movie-reference cell whose path is oldPath gets the found file's, as a path or a file
    // URL string as the old one was. 0; -1 null oldPath; -2 empty; -3 the found file does not exist.
    SInt32 FILE__RELINK__all_instances_with_URL_to_FSRef_found__711(const char* oldPath, const FSRef* found);
    // The movie file of the cell's reference: where the path says, else beside the sheet's package
    // (all cells of the old path are then repointed and the sheet counts as changed). 0 found; -1
    // not found or no path; 0 with *found cleared outside the sheet or once the search was stopped.
    // Whole volumes are not searched, so noSearch changes nothing.
    SInt32 FILE__Get_Movie_FSRef_for_playback_object_710(SInt32 column, SInt32 row, FSRef* found,
                                                         SInt32 noSearch = 0);
    // The movie of the cell: its open timeline's source movie, else the movie file opened from disk
    // (opened = 1: the caller disposes of it), else, for a cell without timeline id, the front
    // timeline's source movie; null when none.
    Movie Get_Movie_for_Cell(SInt32 column, SInt32 row, SInt32& opened);

    WindowRef window_ref = nullptr;
    SInt32 c_Ribbon_Height = 58;
    SInt32 c_Editing_Now = 0;
    SInt32 c_Compact_Movie_References = 1;
    SInt32 c_nu_Title_Levels = 1;
    SInt32 c_nu_Columns = 0;
    SInt32 c_nu_Rows = 0;
    std::string c_File_Path;   // the package last opened or saved; empty until then
    SInt32 c_Opened_In_Part = 0;   // read only in part from c_File_Path: never saved over it unasked
    SInt32 c_Drawing_Suspended = 0;
    SInt32 c_Running_Sums_Deferred = 0;   // Recalculate_Running_Sums waits for the end of a batch
    // Cells made without a text object since the sheet was made (no memory for one): such a cell
    // stays empty.
    long c_Cells_Without_Text = 0;
    SInt32 c_Variation = 0;
    std::string c_Unique_ID;
    SInt32 c_Time_Gap = 2;
    TXNObject c_Time_Gap_Text = nullptr;   // the ribbon's loop-time entry, made when first shown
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
    SInt32 c_Divider_Tolerance = 3;
    SInt32 c_Placement_State = 0;   // the arrangement the last placement chose, 0 before any
    SInt32 c_Row_Click_In_Progress = 0;   // 1 while rows are dragged by their numbers
    double c_Last_Row_Number_Click = 0;   // clock time of the last scroll step of a row drag
    SInt32 c_Dragged_Header_Level = 0;    // y of the separator below the titles while dragged, else 0
    double c_Row_Drag_Scroll_Speed = 1;   // the speed factor of a row drag's scrolling down
    SInt32 c_Drag_Image_Max_Rows = 20;    // most rows drawn into a row drag image
    WindowRef c_Offscreen_Drawing = nullptr;   // the drag image while rows or a column are drawn into it
    TXNObject c_Focused_Text = nullptr;
    TXNObject c_Framed_Text = nullptr;   // drawn with the focus frame; set and cleared with the focus
    SInt32 c_Focused_Column = 0;
    SInt32 c_Focused_Row = 0;
    SInt32 c_Undo_Deleted_Column = 0;
    SInt32 c_Undo_Deleted_Row = 0;
    UInt64 c_Replace_Undo_Run = 0;   // the replace run the cells' undo copies belong to
    Sheet_Split_Undo c_Split_Undo;     // the last split of a row
    SInt32 c_Dirty = 0;
    SInt32 c_Nest_Sort_Stage = 1;     // the "Nest sort" button: 2 when on
    SInt32 c_Row_Colour_Popup_Open = 0;   // 1 while the row colour boxes track: selections are not drawn
    SInt32 c_Reference_Lookup_Row = 0;   // the row of the last movie reference found by unique ID
    SInt32 c_Menu_Open = 0;           // 1 while a menu of the sheet is shown: presses are ignored
    SInt32 c_Vertical_Offset = 0;     // 0 or negative
    SInt32 c_Horizontal_Offset = 0;   // 0 or negative
    double c_Last_Save_Check = 0;     // clock of the last auto-save look
    double c_Last_Change = 0;         // clock of the last change
    CGContextRef c_Print_Context = nullptr;
    SInt32 c_Next_Link_ID = 10001;                   // the next menu ID of a labels master list
    SInt32 c_Print_Error = 0;                        // 34523 once a column was too wide for the page
    INDEX_class c_Buttons;                           // the ribbon buttons, owned
    RGBColor c_Ribbon_Colour{59367, 59367, 59367};

private:
    // Moves the front instance edit movie showing a cell of this sheet on to the next row (previous
    // when backwards), selecting that row. 1 when moved, else 0.
    SInt32 Step_Instance_Edit_movie_to_next_Row(bool backwards);
    void Paste_Field(SInt32 column, SInt32 row, std::u16string field);
    void Synchronise_Cell(SPREADSHEET_CELL_class__& cell, SInt32 row, SInt32 name_column);
    // The focused text's selection (or the units start..end) replaced by the text, the caret after
    // it, as typing and pasting do; a changed loop-time entry sets the loop time.
    // Left, right, Home and End move the focused text's caret; false for other keys.
    bool Move_Focused_Caret(UInt8 character);
    void Replace_Focused_Selection(std::u16string_view text);
    void Replace_Focused_Range(long start, long end, std::u16string_view text);
    // After the focused cell's text changed: the sheet and a labels tree's timeline marked changed,
    // the row's height and the cells laid out again, the focused cell scrolled into view.
    void Focused_Cell_Text_Changed();
    // Pastes the clipboard's picture over the focused text's selection; false when there is none.
    bool Paste_Picture_into_Focused_Text();

    // Takes the scroll wheel of the sheet's window.
    class WheelResponder : public NSResponder {
    public:
        explicit WheelResponder(SPREAD_SHEET_class__& sheet) : sheet_(sheet) {}
        void scrollWheel(const NSEvent* event) override;
        CFTypeID typeID() const override { return 0x53535748; }   // 'SSWH'

    private:
        SPREAD_SHEET_class__& sheet_;
    };

    void makeCellText(SPREADSHEET_CELL_class__& cell);
    // The cell rectangles' column edges, as Get_Cell_Rect gives them.
    using Column_Edges = std::vector<std::pair<Rect, const SPREADSHEET_COLUMN_class__*>>;
    // A cell or title rectangle less the text insets.
    Rect Inset_Text_Rect(Rect r) const;
    // Sets the title objects' view rectangles and the header height; the edges of every column.
    Column_Edges Place_Title_Texts();
    // Sets the view rectangles of a row's cell objects from its cells' places, below `top`.
    void Place_Row_Texts(SInt32 row, const Column_Edges& columns, SInt32 top);
    // Fits every row to its text, sums the rows and places every text object in one pass over the
    // rows, as the separate passes do; false (nothing done) where they may not run together.
    bool Fit_Sum_and_Place_All_Rows(SInt32& changed);
    // Asks the processor to fetch the first line of every cell of the row a pass over all rows
    // will reach a few rows on: the cells lie apart in memory, so waiting for each costs most of
    // such a pass. A row past the end is ignored.
    void Prefetch_Row_Ahead(SInt32 row) const;
    void Track_Scroll_Bar(bool vertical, SInt16 part, Point local);
    // The column numbers, titles, cells and row numbers in view.
    void Draw_Grid();
    // The first row in view between the local ys and the one after the last (equal when none is).
    std::pair<SInt32, SInt32> Rows_in_View(SInt32 top, SInt32 bottom) const;
    // A column's number box with its icons, and its title cells.
    void Draw_Column_HEADER_and_Number(const PortDrawing& drawing, SInt32 column);
    void Draw_Column_name_with_background___MuTitle(const PortDrawing& drawing, SInt32 column);
    // A column's number box, titles and cells in view; off screen (c_Offscreen_Drawing) whatever
    // its place and with every cell below the titles. -1 for a column above the count, -2 for 0
    // or less.
    SInt32 Draw_Visible_Column(const PortDrawing& drawing, SInt32 column);

    UInt64 c_Resize_Observer = 0;

    WheelResponder wheel_{*this};
};

// Rows and columns added in a batch: the running sums are taken once, when the batch ends, instead
// of after each column added, widened or moved.
class Running_Sums_Batch {
public:
    explicit Running_Sums_Batch(SPREAD_SHEET_class__& sheet) : sheet_(sheet), outer_(sheet.c_Running_Sums_Deferred)
    {
        sheet.c_Running_Sums_Deferred = 1;
    }
    ~Running_Sums_Batch()
    {
        sheet_.c_Running_Sums_Deferred = outer_;
        sheet_.Recalculate_Running_Sums();
    }
    Running_Sums_Batch(const Running_Sums_Batch&) = delete;
    Running_Sums_Batch& operator=(const Running_Sums_Batch&) = delete;

private:
    SPREAD_SHEET_class__& sheet_;
    SInt32 outer_;
};

// 1 for the keys that move the focus (KEY_DOWN__Handle_special_Keys): Enter, Tab, the up and down
// arrows, and any arrow with Control.
SInt32 KEY_DOWN__SPREADSHEET__Is_Key_Handled_specially(UInt8 character, UInt16 key_code, UInt32 modifiers);
// Moves the focus of the front sheet window one row: down for direction 1, up for 0, as the up and
// down arrows do; other directions do nothing. The remote controls pass the source 123454, which
// leaves an open instance edit movie alone. Returns 0.
SInt32 SPREADSHEET__Up_Down_one_row(long direction, long source);

// Makes a sheet window; see the window's kinds above. columns and rows: plain columns and rows added
// after the default ones; bounds with left == right: the default placement. Null when no window.
// With show set, spreadsheetCreatedNoticeName() is posted, the new window its object.
WindowRef Create_New_MULTICELL_Window(SInt32 columns, SInt32 rows, Rect bounds, SInt32 keep_hidden, SInt32 show,
                                      SInt32 variation, SInt32 no_default_columns);
CFStringRef spreadsheetCreatedNoticeName();
// The front-most sheet window of the variation, or null.
WindowRef SPREADSHEET__Get_front_Window_of_Variation(SInt32 variation);
// The window title of a variation (English).
CFStringRef SPREADSHEET__Variation_Title(SInt32 variation);
// Gives the whole text of the cell the preferred font (FONT__g_PREFERENCE_Font_Type), and the
// text added to it later; nothing when the window holds no sheet or the cell has no text object.
void TXN_Set_Text_Font_for_Spreadsheet_Cell(WindowRef window, SInt32 column, SInt32 row);
// Shows the English message translated, with inserts 1 and 2 (may be null) in place of "**1**"
// and "**2**".
void SPREADSHEET__Message(const char* english, CFStringRef insert = nullptr, CFStringRef insert2 = nullptr);
// The front visible spreadsheet window, or null.
WindowRef SPREADSHEET__Front_Visible_Window();
// A string of the characters.
CFRef<CFStringRef> SPREADSHEET__String(const std::u16string& text);
// The lines of a text, split at returns and line feeds, empty ones left out.
std::vector<std::u16string> SPREADSHEET__Lines(const std::u16string& text);

// Copies the cell's movie reference, links, times, colours and script into the target, and with
// text 1 appends its text; a movie reference target becomes read-only. 0.
SInt32 SPREADSHEET__Copy_Cell(SPREADSHEET_CELL_class__* source, SPREADSHEET_CELL_class__* target, SInt8 text = 1);
// The first target column whose title (level 0, case counted) equals the source column's, of the
// same type, respectively of any type; 0 when none or a window holds no sheet.
SInt32 SPREADSHEET__Get_first_column_matching_Name_and_Type(WindowRef source, SInt32 column, WindowRef target);
SInt32 SPREADSHEET__Get_first_column_matching_Name(WindowRef source, SInt32 column, WindowRef target);
// Adds to the target a column of each source column's type, title and width that has no
// counterpart there. 0.
SInt32 SPREADSHEET__Add_columns_from_window_to_window_if_necessary(WindowRef source, WindowRef target);
// Appends a copy of the row to the target, into the columns matching by title and type, else by
// title (made when missing, unless the target is a sorter template). 0.
SInt32 SPREADSHEET__Copy_Row_from_and_append_to(WindowRef source, SInt32 row, WindowRef target);
// Copies the column with its cells and titles into the target at the position. 0; -1 when a
// window does not exist.
SInt32 SPREADSHEET__Copy_Column_from_to__810(WindowRef source, SInt32 column, WindowRef target, SInt32 position);
// The end of an Option-drag of row numbers onto a sheet at a local y: the source rows selected
// whole are appended to the target (an empty target first loses its columns), selected there and
// moved after the row under y (the end when below the last row, the top when above the first). 0.
SInt32 SPREADSHEET__Drop_Selected_Rows_on_Sheet(WindowRef source, WindowRef target, SInt16 local_v);
// The word separators: tab, line feed, vertical tab, return, space and comma. 1 or 0.
SInt32 Is_Char_a_Valid_Word_Separator(UInt8 character);
// Whether text[start, end) stands as a whole word (a full stop ends a word unless a digit follows).
SInt32 Does_this_look_like_a_whole_word(long start, long end, const std::u16string& text);
// Appends every row of the sheet with a marked cell to the output sheet. 0.
SInt32 SPREADSHEET__Copy_Rows_with_any_cell_marked_for_PLAYing_to_find_output(WindowRef sheet, WindowRef output);

// 1 when the labels array (label first, then its groups) has a label that is not only digits and
// ":-+." (so not a number or a time), else 0.
SInt32 LABELS_TREE__MASTER_LIST___isThisAValidLabelsArrayToAddToTheLabelsTree(CFArrayRef labels);
// The frontmost labels master list, a shown one only when visibleOnly is set (a timeline keeps its
// labels master list hidden); null when none.
WindowRef LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(SInt32 visibleOnly);
// -2 without a sheet, -3 for a sheet that is not a labels master list; else 0 with the links made.
SInt32 LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(WindowRef window);
// The root menu (new; the caller releases it) built from the links of the window's labels master
// list, with every group's submenu; null when there is none. out is set to 0.
NSMenu* LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_Items_from_LINKs_in_labels_list_window(WindowRef window,
                                                                                                   SInt32& out);

// The sheet window that is the front window under the global point, overlays passed over; null
// when that window is not a sheet or there is none.
WindowRef SPREADSHEET__Window_at_Global_Point(Point where);

// What the placement of a sheet beside the movie windows goes by (global frames; empty when the
// window is missing).
struct Sheet_Placement {
    SInt32 state = 1;   // 1 and 4, 5 below the movies; 2 and 3 right of them
    Rect area{};        // the screen's available area
    SInt32 title_bar = 0;
    SInt32 toolbar_bottom = 0;
    Rect source_movie{};
    std::vector<Rect> movies;   // the movie display and instance edit movie windows, moved
};
// The arrangement after state (1 to 5, cycling): always 1 without movie display and instance edit
// windows; 1 is passed over without a source movie window or while an instance edit movie is open.
SInt32 SPREADSHEET__Next_Placement_State(SInt32 state, bool source_movie, bool movie_display, bool instance_edit);
// The sheet's frame: from the area's left under the title bar (and toolbar), below the source
// movie in state 1, below or right of the movie windows by the state; at least 200 x 100.
Rect SPREADSHEET__Placement_Rect(const Sheet_Placement& placement);
