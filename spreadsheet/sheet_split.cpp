// Splitting a row at a movie time, from the instance edit movie, and duplicating a row.
#include "movie_reference.h"
#include "spreadsheet/services.h"
#include "spread_sheet.h"
#include "core/error_log.h"
#include "core/time.h"
#include "movie/instance_edit_auto_play.h"
#include "ui/undo_dispatcher.h"

SInt32 SPREAD_SHEET_class__::duplicateRow(SInt32 row)
{
    if (row < 1 || row > c_nu_Rows)
        return 0;
    Add_Row_to_ALL_columns(1);
    const SInt32 added = c_nu_Rows;
    for (SInt32 column = 1; column <= c_nu_Columns; ++column) {
        const SInt8 text = Get_Column_TYPE(column) == kColumnPicture ? 0 : 1;
        SPREADSHEET__Copy_Cell(Get_CELL_Ptr(column, row), Get_CELL_Ptr(column, added), text);
    }
    Move_Row_to(added, row + 1);
    COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    return added;
}

SInt32 SPREAD_SHEET_class__::splitInstanceAtMovieTime(SInt32 row, SInt32 column, double t)
{
    if (!Is_cell_a_MOVIE_Reference(*this, column, row))
        column = Get_Column_of_First_MOVIE_Reference_cell_In_Row(*this, row);
    SPREADSHEET_CELL_class__* cell = Get_CELL_Ptr(column, row);
    if (!cell || !cell->c_Movie_Reference) {
        Bug(CFSTR("splitInstanceAtMovieTime: the row has no movie reference"));
        return 0;
    }
    if (t < cell->details().c_Movie_Start || t > cell->details().c_Movie_End) {
        Bug(CFSTR("splitInstanceAtMovieTime: the time lies outside the movie reference"));
        return 0;
    }
    const double end = cell->details().c_Movie_End;
    duplicateRow(row);
    Deselect_All_Cells();
    SPREADSHEET_CELL_class__* first = Get_CELL_Ptr(column, row);
    SPREADSHEET_CELL_class__* second = Get_CELL_Ptr(column, row + 1);
    first->editDetails().c_Movie_End = t;
    second->editDetails().c_Movie_Start = t;
    c_Split_Undo = {first->Unique_ID(), end, second->Unique_ID()};
    Prepare_Undo(kSheetUndoSplit, window_ref);
    Set_Focus(column, row + 1);
    c_Dirty = 1;
    c_Last_Change = Secs();
    {
        const Instance_Edit_Auto_Play_Off quiet;
        spreadsheetServices().openSheetCell(window_ref, column, row + 1, 1);
    }
    if (const SInt32 picture = Get_First_Column_of_Type(kColumnPicture))
        Set_Focus(picture, row + 1);
    Draw_Content_();
    return 0;
}

SInt32 SPREAD_SHEET_class__::UNDO_split_row()
{
    SInt32 column = 0, row = 0, duplicateColumn = 0, duplicateRow = 0;
    UNIQUE_ID__get_cell_with_unique_ID(c_Split_Undo.cell_ID, column, row);
    UNIQUE_ID__get_cell_with_unique_ID(c_Split_Undo.duplicate_ID, duplicateColumn, duplicateRow);
    if (!row || !duplicateRow)
        return -1;
    Get_CELL_Ptr(column, row)->editDetails().c_Movie_End = c_Split_Undo.end;
    Delete_Row_PERMANENTLY(duplicateRow);
    c_Split_Undo = {};
    c_Dirty = 1;
    c_Last_Change = Secs();
    return 0;
}
