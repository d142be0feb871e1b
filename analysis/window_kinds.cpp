#include "analysis/window_kinds.h"

#include "analysis/search/search_highlighting.h"
#include "analysis/search_window.h"
#include "spreadsheet/find_text_window.h"
#include "spreadsheet/movie_reference.h"
#include "spreadsheet/spread_sheet.h"
#include "core/error_log.h"
#include "core/time.h"
#include "core/window_types.h"
#include "platform/cf/developer_log.h"
#include "ui/windows/forwarding_window_kind.h"
#include "ui/windows/window_registry.h"

#include <algorithm>

namespace {

void markChanged(SPREAD_SHEET_class__& sheet)
{
    sheet.c_Dirty = 1;
    sheet.c_Last_Change = Secs();
}

void showOnlyRow(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row)
{
    sheet.Deselect_All_Cells();
    sheet.Select_Row(row, false);
    sheet.Scroll_Cell_into_View_if_Necessary(column, row);
    sheet.Draw_Content_();
    sheet.Draw_Scroll_Bars();
}

// The cell of a trimmed instance edit movie: by its linked sorter id first, then by its own.
SPREADSHEET_CELL_class__* trimmedCell(SPREAD_SHEET_class__& sheet, const MovieReferenceCell& trimmed, SInt32& column,
                                      SInt32& row)
{
    column = 0;
    row = 0;
    if (!trimmed.sorterId.empty())
        sheet.Get_cell_with_ID_Linked_sorter(trimmed.sorterId, column, row);
    if (!row && !trimmed.cellId.empty())
        sheet.UNIQUE_ID__get_cell_with_unique_ID(trimmed.cellId, column, row);
    return row ? sheet.Get_CELL_Ptr(column, row) : nullptr;
}

class SpreadsheetWindowKind : public ForwardingWindowKind<SPREAD_SHEET_class__> {
public:
    void undo(WindowRef window) override
    {
        if (SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window))
            sheet->Do_UNDO();
    }
    INDEX_class* ribbonButtons(WindowRef window) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        return sheet ? &sheet->c_Buttons : nullptr;
    }
    bool ribbonColour(WindowRef window, RGBColor& colour) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        if (sheet)
            colour = sheet->c_Ribbon_Colour;
        return sheet != nullptr;
    }
    bool textHasFocus(WindowRef window) override
    {
        const SPREAD_SHEET_class__* sheet = object(window);
        return sheet && sheet->c_Focused_Text != nullptr;
    }
    SInt32 navigationKey(WindowRef window, UInt8 character, UInt32 modifiers) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        return sheet ? sheet->KEY_DOWN__Handle_special_Keys(character, modifiers, 0) : 0;
    }
    void copySelectionToOrganiser(WindowRef window, WindowRef organiser) override
    {
        if (SPREAD_SHEET_class__* sheet = object(window))
            for (SInt32 row : sheet->Get_Selected_Rows())
                sheet->Copy_row_to_movie_Organizer(row, organiser);
    }
    // The focused reference, else the first of the first selected row, else the first of the row of
    // the text being edited.
    bool instanceEditReference(WindowRef window, SInt32& column, SInt32& row) override
    {
        const SPREAD_SHEET_class__* sheet = object(window);
        if (!sheet)
            return false;
        Get_first_selected_Movie_Reference_Cell(*sheet, column, row);
        if (!column || !row)
            Get_First_Movie_Reference_from_first_selected_row(*sheet, column, row);
        if (!column && !row && sheet->c_Focused_Text && sheet->c_Focused_Row > 0) {
            row = sheet->c_Focused_Row;
            column = Get_Column_of_First_MOVIE_Reference_cell_In_Row(*sheet, row);
        }
        return column > 0 && row > 0;
    }
    bool movieReferenceCell(WindowRef window, SInt32 column, SInt32 row, MovieReferenceCell& cell) override
    {
        const SPREAD_SHEET_class__* sheet = object(window);
        SPREADSHEET_CELL_class__* reference = sheet ? sheet->Get_CELL_Ptr(column, row) : nullptr;
        if (!reference) {
            Bug(CFSTR("Instance edit movie: no such cell"));
            return false;
        }
        if (!reference->c_Movie_Reference || reference->details().c_Movie_Path.empty()) {
            Bug(CFSTR("Instance edit movie: the cell is not a movie reference with a path"));
            return false;
        }
        cell.start = reference->details().c_Movie_Start;
        cell.end = reference->details().c_Movie_End;
        cell.cellId = reference->Unique_ID();
        cell.sorterId = reference->details().c_Linked_Sorter_ID;
        SPREADSHEET_CELL_class__* first = sheet->Get_CELL_Ptr(1, row);
        cell.firstCellId = first ? first->Unique_ID() : std::string();   // given one when it has none
        return true;
    }
    SInt32 movieFileOfCell(WindowRef window, SInt32 column, SInt32 row, FSRef& file) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        return sheet ? sheet->FILE__Get_Movie_FSRef_for_playback_object_710(column, row, &file) : -1;
    }
    bool trimMovieReference(WindowRef window, const MovieReferenceCell& trimmed, SInt32& column, SInt32& row) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        if (!sheet)
            return false;
        SInt32 at = 0, in = 0;
        SPREADSHEET_CELL_class__* cell = trimmedCell(*sheet, trimmed, at, in);
        if (!cell) {
            Bug(CFSTR("Instance edit movie: its cell is no longer in the sheet"));
            return false;
        }
        sheet->Scroll_Cell_into_View_if_Necessary(at, in);
        if (!cell->c_Movie_Reference) {
            Bug(CFSTR("Instance edit movie: its cell is not a movie reference"));
            return false;
        }
        column = at;
        row = in;
        cell->editDetails().c_Movie_Start = trimmed.start;
        cell->editDetails().c_Movie_End = trimmed.end;
        markChanged(*sheet);
        sheet->Draw_Content_();
        return true;
    }
    void rememberStripMarkers(WindowRef window, SInt32 column, SInt32 row, const std::array<double, 6>& times) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        if (!sheet)
            return;
        markChanged(*sheet);
        platform::developerLog(platform::LogLevel::Note, "movie/instance_edit", "strip markers remembered in row %d, column %d",
                               static_cast<int>(row), static_cast<int>(column));
        if (SPREADSHEET_CELL_class__* cell = sheet->Get_CELL_Ptr(column, row))
            cell->editDetails().c_Remembered_Strip_Marker_Times = std::make_unique<std::array<double, 6>>(times);
    }
    void splitAtMovieTime(WindowRef window, SInt32 column, SInt32 row, const std::string& cellId, double seconds) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        if (!sheet)
            return;
        if (!cellId.empty())
            sheet->UNIQUE_ID__get_cell_with_unique_ID(cellId, column, row);
        if (row)
            sheet->splitInstanceAtMovieTime(row, column, seconds);
    }
    bool selectRow(WindowRef window, SInt32 row) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        if (sheet)
            showOnlyRow(*sheet, 0, row);
        return sheet != nullptr;
    }
    void selectRowOfInstance(WindowRef window, const std::string& instanceId) override
    {
        SPREAD_SHEET_class__* sheet = object(window);
        if (!sheet)
            return;
        const SInt32 before = sheet->c_Reference_Lookup_Row;
        SInt32 column = 0, row = 0;
        sheet->UNIQUE_ID__Get_movie_reference_cell_with_unique_ID(instanceId, column, row);
        if (row != before)
            showOnlyRow(*sheet, std::max<SInt32>(column, 1), row);
    }
    std::string_view uniqueId(WindowRef window) override
    {
        const SPREAD_SHEET_class__* sheet = object(window);
        return sheet ? std::string_view(sheet->c_Unique_ID) : std::string_view();
    }
    bool zoom(WindowRef window) override
    {
        if (SPREAD_SHEET_class__* sheet = object(window))
            sheet->Zoom_Window();
        return true;
    }
    bool movieLinkDocument(WindowRef window, CFStringRef& document) override
    {
        document = SPREADSHEET__Movie_Link_Document(window);
        return true;
    }
};

class SearchWindowKind : public ForwardingWindowKind<SEARCH_Class__, windowObjectOfBaseType<SEARCH_Class__, SEARCH_WINDOW>> {
public:
    // "Make movie" makes a movie of each timeline's matches.
    bool makeMovieFromMenu(WindowRef) override
    {
        if (Search_Window__* search = Search_Window__::open())
            SEARCH__Highlight_and_Make_Movies_for_ALL_Timelines(search->Request());
        return true;
    }
};

class FindTextWindowKind : public WindowKind {
public:
    // "Make movie" marks the rows of the text found.
    bool makeMovieFromMenu(WindowRef window) override
    {
        if (auto* find = static_cast<FIND_Text_class__*>(Object_Ptr(window, FIND_TEXT_WINDOW)))
            find->Make_Movie_from_Find();
        return true;
    }
};

}  // namespace

void registerAnalysisWindowKinds()
{
    WINDOW__Register_Kind(SPREAD_SHEET_WINDOW, std::make_unique<SpreadsheetWindowKind>());
    WINDOW__Register_Kind(SEARCH_WINDOW, std::make_unique<SearchWindowKind>());
    WINDOW__Register_Kind(FIND_TEXT_WINDOW, std::make_unique<FindTextWindowKind>());
}
