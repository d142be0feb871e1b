// Keys in a sheet: the navigation keys move the focus or the row selection, other keys type into
// the focused cell, delete selected rows and step the timeline's loop markers.
#include "movie_reference.h"
#include "spread_sheet.h"
#include "spreadsheet/services.h"

#include "core/time.h"
#include "core/window_types.h"
#include "platform/toolbox/events.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

enum : UInt8 {
    kHomeCharacter = 1,
    kEnterCharacter = 3,
    kEndCharacter = 4,
    kBackspaceCharacter = 8,
    kTabCharacter = 9,
    kReturnCharacter = 13,
    kLeftArrow = 28,
    kRightArrow = 29,
    kUpArrow = 30,
    kDownArrow = 31,
};

enum : UInt16 {
    kTabKeyCode = 48,
    kDeleteKeyCode = 51,
    kKeypadEnterKeyCode = 76,
    kF1 = 122,
    kF2 = 120,
    kF3 = 99,
    kF4 = 118,
    kF5 = 96,
    kF6 = 97,
    kF7 = 98,
    kF8 = 100,
};

// The source value of the row steps of the remote controls: they do not step the instance edit movie.
constexpr SInt32 kRemoteControlSource = 123454;

bool g_special_key_running = false;

// Whether the offset falls between the two halves of a surrogate pair.
bool splitsPair(const std::u16string& text, long at)
{
    return at > 0 && at < static_cast<long>(text.size()) && text[at] >= 0xDC00 && text[at] < 0xE000 &&
           text[at - 1] >= 0xD800 && text[at - 1] < 0xDC00;
}

bool isArrow(UInt8 character)
{
    return character >= kLeftArrow && character <= kDownArrow;
}

bool isEnter(UInt8 character, UInt16 key_code)
{
    return character == kEnterCharacter || key_code == kKeypadEnterKeyCode;
}

// The first timeline window, front to back.
Time_Line__* firstTimeline()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    return window ? Class_TiLi(window) : nullptr;
}

// The tab strip's tick of the front timeline is set, so that its movie loops in the markers.
void tick()
{
    if (Time_Line__* timeline = firstTimeline())
        spreadsheetServices().timelineTabStrip.set_tick(*timeline, 1);
}

}  // namespace

SInt32 KEY_DOWN__SPREADSHEET__Is_Key_Handled_specially(UInt8 character, UInt16 key_code, UInt32 modifiers)
{
    if (isEnter(character, key_code) || (character == kTabCharacter && key_code == kTabKeyCode))
        return 1;
    if (character == kUpArrow || character == kDownArrow)
        return 1;
    return isArrow(character) && (modifiers & controlKey) ? 1 : 0;
}

// ---- Navigation ----

SInt32 SPREAD_SHEET_class__::KEY_DOWN__Handle_special_Keys(UInt8 character, UInt32 modifiers, SInt32 source)
{
    if (g_special_key_running)
        return 0;
    g_special_key_running = true;
    const bool editMovieOpen = Window_of_type_Exists(INSTANCE_EDIT_POPUP_MOVIE_WINDOW) != 0;
    if (editMovieOpen && source != kRemoteControlSource && !(modifiers & controlKey) &&
        (character == kTabCharacter || isArrow(character))) {
        if (character == kTabCharacter)
            Step_Instance_Edit_movie_to_next_Row((modifiers & shiftKey) != 0);
        g_special_key_running = false;
        return 1;
    }
    const bool focused = c_Focused_Text && c_Focused_Column > 0 && c_Focused_Row > 0;
    SInt32 column = focused ? c_Focused_Column : 0;
    SInt32 row = focused ? c_Focused_Row : 0;
    const bool shift = modifiers & shiftKey;
    if (focused) {
        // Sideways the focus goes from shown column to shown column: a deleted column, of width 0,
        // is passed over.
        const auto shownAt = [this](SInt32 n) { return Get_Nth_Colum_with_Some_Width(n); };
        SInt32 shown = 0;
        while (shownAt(shown + 1) && shownAt(shown + 1) <= column)
            ++shown;
        SInt32 lastShown = shown;
        while (shownAt(lastShown + 1))
            ++lastShown;
        const bool sideways = character == kTabCharacter || character == kLeftArrow || character == kRightArrow;
        if (isEnter(character, 0) || character == kReturnCharacter) {
            row = row < c_nu_Rows ? row + 1 : 1;
        } else if (sideways && lastShown > 0) {
            if (character == kTabCharacter && !shift && ++shown > lastShown) {
                shown = 1;
                row = row < c_nu_Rows ? row + 1 : 1;
            } else if (character == kTabCharacter && shift && --shown < 1) {
                shown = lastShown;
                row = row > 1 ? row - 1 : c_nu_Rows;
            } else if (character == kLeftArrow) {
                shown = std::max<SInt32>(shown - 1, 1);
            } else if (character == kRightArrow) {
                shown = std::min(shown + 1, lastShown);
            }
            column = shownAt(std::max<SInt32>(shown, 1));
        } else if (character == kUpArrow) {
            row = std::max<SInt32>(row - 1, 1);
        } else if (character == kDownArrow) {
            row = std::min(row + 1, c_nu_Rows);
        }
    }
    if (focused && !editMovieOpen) {
        const bool moved = column != c_Focused_Column || row != c_Focused_Row;
        Set_Focus(column, row);
        if (moved) {
            SInt32 reference = Is_cell_a_MOVIE_Reference(*this, column, row) ? column : 0;
            // Else the reference of the row nearest the column, the leftmost on a tie.
            for (SInt32 c = 1; c <= c_nu_Columns && !reference; ++c) {
                for (SInt32 side : {column - c, column + c})
                    if (!reference && Is_cell_a_MOVIE_Reference(*this, side, row))
                        reference = side;
            }
            if (reference)
                Handle_Left_Click_in_MOVIE_REFERENCE_Cell(*this, reference, row, false, 1);
        }
        Scroll_Cell_into_View_if_Necessary(column, row);
    } else {
        if (!focused) {
            row = 0;
            for (SInt32 r = 1; r <= c_nu_Rows && !row; ++r)
                row = Is_Row_Selected(r) ? r : 0;
            if (character == kDownArrow)
                row = std::min(row + 1, c_nu_Rows);
            else if (character == kUpArrow)
                row = std::max<SInt32>(row - 1, 1);
        }
        Deselect_All_Cells();
        if (row >= 1 && row <= c_nu_Rows) {
            Select_Row(row, true);
            Scroll_Cell_into_View_if_Necessary(1, row);
            SInt32 referenceColumn = 0, referenceRow = 0;
            if (Get_First_Movie_Reference_from_first_selected_row(*this, referenceColumn, referenceRow) == 0) {
                Handle_Left_Click_in_MOVIE_REFERENCE_Cell(*this, referenceColumn, referenceRow, false, 1);
                if (editMovieOpen)
                    spreadsheetServices().openSheetCell(window_ref, referenceColumn, referenceRow, 1);
            }
        }
    }
    Draw_Content_();
    g_special_key_running = false;
    return 1;
}

SInt32 SPREAD_SHEET_class__::Step_Instance_Edit_movie_to_next_Row(bool backwards)
{
    SInt32 column = 0;
    std::string shownID;
    if (!spreadsheetServices().shownSheetCell(window_ref, column, shownID) || c_nu_Rows < 1)
        return 0;
    SInt32 foundColumn = 0, shownRow = 0;
    UNIQUE_ID__get_cell_with_unique_ID(shownID, foundColumn, shownRow);
    const SInt32 row = std::clamp<SInt32>(shownRow + (backwards ? -1 : 1), 1, c_nu_Rows);
    if (row == shownRow)
        return 0;
    const SInt32 focusedColumn = c_Focused_Column;
    const bool hadFocus = c_Focused_Text && focusedColumn > 0;
    Deselect_All_Cells();
    Select_Row(row, false);
    spreadsheetServices().openSheetCell(window_ref, column, row, 1);
    if (!IsValidWindowPtr(window_ref))
        return 0;
    Scroll_Cell_into_View_if_Necessary(std::max<SInt32>(focusedColumn, 1), row);
    if (hadFocus)
        Set_Focus(focusedColumn, row);
    Draw_Content_();
    Draw_Scroll_Bars();
    return 1;
}

SInt32 SPREAD_SHEET_class__::Shift_FOCUS_to_cell_below_current_focus()
{
    if (c_Focused_Text && c_Focused_Row > 0 && c_Focused_Row < c_nu_Rows) {
        const SInt32 column = c_Focused_Column;
        Set_Focus(column, c_Focused_Row + 1);
        Scroll_Cell_into_View_if_Necessary(column, c_Focused_Row);
    }
    return 0;
}

// ---- Loop markers ----

SInt32 SPREAD_SHEET_class__::Do_TAB_BLACK_Markers_forward(SInt32 step)
{
    if (Time_Line__* timeline = firstTimeline())
        spreadsheetServices().timelineTabStrip.tab_black_markers(*timeline, step);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_TAB_BLACK_Markers_forward_and_expand_RED_MARKERS(SInt32 step)
{
    if (Time_Line__* timeline = firstTimeline())
        spreadsheetServices().timelineTabStrip.tab_black_markers_widening_red(*timeline, step);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_TAB_RED_Markers(SInt32 step)
{
    if (Time_Line__* timeline = firstTimeline())
        spreadsheetServices().timelineTabStrip.tab_red_markers(*timeline, step);
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_TAB_RED_Markers__using_Default_LOOP_Time()
{
    if (Time_Line__* timeline = firstTimeline())
        spreadsheetServices().timelineTabStrip.red_markers_for_loop_time(*timeline, std::clamp<SInt32>(c_Time_Gap, 1, 999));
    return 0;
}

SInt32 SPREAD_SHEET_class__::Do_TAB_Nudge_RED_Markers(SInt32 step)
{
    if (Time_Line__* timeline = firstTimeline())
        spreadsheetServices().timelineTabStrip.nudge_red_markers(*timeline, step);
    return 0;
}

// ---- Other keys ----

void SPREAD_SHEET_class__::Do_Key_Down(UInt8 character, UInt16 key_code, UInt32 modifiers)
{
    if (KEY_DOWN__SPREADSHEET__Is_Key_Handled_specially(character, key_code, modifiers))
        return;
    const bool command = modifiers & cmdKey;
    const char letter = static_cast<char>(std::tolower(character));
    if ((modifiers & controlKey) || (command && (letter == 'c' || letter == 'q' || letter == 's' || letter == 'z')))
        return;
    // Command keys.
    const bool insert = command && (key_code == kF5 || key_code == kF6 || key_code == kF7 || key_code == kF8);
    switch (key_code) {
    case kF1: tick(); Do_TAB_BLACK_Markers_forward(-1); return;
    case kF2: tick(); Do_TAB_BLACK_Markers_forward_and_expand_RED_MARKERS(1); return;
    case kF3: tick(); Do_TAB_RED_Markers(-1); return;
    case kF4: tick(); Do_TAB_RED_Markers(1); return;
    case kF5:
    case kF6:
        if (!insert) {
            tick();
            Do_TAB_Nudge_RED_Markers(key_code == kF5 ? -1 : 1);
            return;
        }
        break;
    case kF7:
    case kF8:
        if (!insert)
            return;
        break;
    default:
        break;
    }
    if (insert) {
        tick();
        Insert_Movie_reference(*this);
        if (key_code == kF6 || key_code == kF8) {
            Do_TAB_RED_Markers(1);
            Shift_FOCUS_to_cell_below_current_focus();
        }
        COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        return;
    }
    const bool erase = character == kBackspaceCharacter || key_code == kDeleteKeyCode;
    if (!c_Focused_Text) {
        if (erase)
            for (SInt32 row = 1; row <= c_nu_Rows; ++row) {
                bool whole = c_nu_Columns > 0;
                for (SInt32 column = 1; column <= c_nu_Columns && whole; ++column)
                    whole = Get_CELL_Ptr(column, row)->c_Selected;
                if (whole) {
                    Delete__ROW_SELECTED__Rows();
                    break;
                }
            }
        return;
    }
    if (command)
        return;
    if (Move_Focused_Caret(character))
        return;
    // A movie reference is emptied by Delete; locked and read-only cells take no typing.
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(c_Focused_Column, c_Focused_Row);
    if (cell && cell->c_Movie_Reference) {
        if (character == kBackspaceCharacter) {
            Clear_Cell(c_Focused_Column, c_Focused_Row);
            c_Dirty = 1;
            COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
        }
        return;
    }
    const SPREADSHEET_COLUMN_class__* col = Get_COLUMN_Ptr(c_Focused_Column);
    if ((c_Focused_Row > 0 && col && col->c_Locked) || TXNIsReadOnly(c_Focused_Text))
        return;
    long start = 0, end = 0;
    TXNGetSelection(c_Focused_Text, &start, &end);
    if (erase) {
        // Backspace removes the selection, or the character before the caret.
        if (start == end && start > 0)
            start -= splitsPair(TXNText(c_Focused_Text), start - 1) ? 2 : 1;
        if (start == end)
            return;
        Replace_Focused_Range(start, end, {});
    } else if (character == kReturnCharacter) {
        if (c_Single_Line_Cells || c_Focused_Row == 0)
            return;
        Replace_Focused_Range(start, end, u"\n");
    } else if (character >= 32) {
        const EventRef event = GetCurrentEvent();
        const UniChar typed = event && event->eventClass == kEventClassKeyboard ? event->character : 0;
        const char16_t unit = static_cast<char16_t>(typed >= 32 ? typed : character);
        Replace_Focused_Range(start, end, std::u16string_view(&unit, 1));
    }
}

// The focused text's own caret keys: left and right move by a character (or to the selection's
// edge), Home and End to the text's ends.
bool SPREAD_SHEET_class__::Move_Focused_Caret(UInt8 character)
{
    if (!c_Focused_Text || (character != kLeftArrow && character != kRightArrow && character != kHomeCharacter &&
                            character != kEndCharacter))
        return false;
    long start = 0, end = 0;
    TXNGetSelection(c_Focused_Text, &start, &end);
    const std::u16string& text = TXNText(c_Focused_Text);
    const long length = static_cast<long>(text.size());
    long caret = 0;
    switch (character) {
    case kLeftArrow:
        caret = start != end ? start : std::max(0L, start - 1);
        caret -= splitsPair(text, caret) ? 1 : 0;
        break;
    case kRightArrow:
        caret = start != end ? end : std::min(length, end + 1);
        caret += splitsPair(text, caret) ? 1 : 0;
        break;
    case kEndCharacter: caret = length; break;
    default: break;
    }
    TXNSetSelection(c_Focused_Text, caret, caret);
    Draw_Content_();
    return true;
}

void SPREAD_SHEET_class__::Replace_Focused_Selection(std::u16string_view text)
{
    long start = 0, end = 0;
    TXNGetSelection(c_Focused_Text, &start, &end);
    Replace_Focused_Range(start, end, text);
}

void SPREAD_SHEET_class__::Replace_Focused_Range(long start, long end, std::u16string_view text)
{
    TXNReplaceRange(c_Focused_Text, start, end, text);
    if (c_Focused_Text && c_Focused_Text == c_Time_Gap_Text) {
        // The loop-time entry: a whole number of seconds sets the loop time.
        const std::u16string& entered = TXNText(c_Time_Gap_Text);
        const std::string typed(entered.begin(), entered.end());
        if (!typed.empty() && typed.size() <= 3 && std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            std::stoi(typed) >= 1) {
            c_Time_Gap = std::stoi(typed);
            c_Dirty = 1;
            Adjust_Right_Red_Marker_to_fit_loop_time();
        }
        Draw_Ribbon();
        return;
    }
    Focused_Cell_Text_Changed();
}

void SPREAD_SHEET_class__::Focused_Cell_Text_Changed()
{
    c_Editing_Now = 1;
    c_Dirty = 1;
    c_Last_Change = Secs();
    Dirty_linked_windows_if_menu_list();
    if (c_Focused_Row > 0)
        Set_ROW_Height_to_FULL_text_height(c_Focused_Row);
    Update_Destination_and_View_rects_for_all_MLTE_objects(0, 1);
    Scroll_Cell_into_View_if_Necessary(c_Focused_Column, c_Focused_Row);
    Draw_Content_();
    c_Editing_Now = 0;
}

SInt32 SPREADSHEET__Up_Down_one_row(long direction, long source)
{
    if (direction != 0 && direction != 1)
        return 0;
    if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(Front_Window_Of_Type(SPREAD_SHEET_WINDOW)))
        sheet->KEY_DOWN__Handle_special_Keys(direction == 1 ? kDownArrow : kUpArrow, 0, static_cast<SInt32>(source));
    return 0;
}
