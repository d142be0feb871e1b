#include "analysis/matrix/organised_matrix_table.h"

#include "analysis/matrix/live_code_signals.h"
#include "analysis/matrix/matrix_organiser_window.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "movie/playing.h"
#include "moviemaking/making/movies_from_rows.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/messages.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr SInt16 kMargin = 6;
constexpr SInt16 kCellWidthLeast = 48;
constexpr SInt16 kCellWidthMost = 140;
constexpr SInt16 kCellHeight = 18;
constexpr SInt16 kNameColumnMost = 200;
const RGBColor kBlack{0, 0, 0};
const RGBColor kGrid{40000, 40000, 40000};

CFRef<CFStringRef> tableCf(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

std::string tableTranslated(const char* english) { return CFStringToUTF8(KQTranslate(tableCf(english).get(), nullptr)); }

std::string tableWindowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (!window || CopyWindowTitleAsCFString_(window, &title) != noErr || !title)
        return {};
    std::string text = CFStringToUTF8(title);
    CFRelease(title);
    return text;
}

// The organiser row that is the n-th row switched on; 0 when there are fewer.
SInt32 nthActiveRow(const Code_Matrix_Organiser_V3_class__& organiser, SInt32 n)
{
    for (SInt32 row = 1; row <= organiser.row_count(); ++row)
        if (organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row)->on && --n == 0)
            return row;
    return 0;
}

std::string columnTitle(const Organized_DATA_Class_Row_V3& row)
{
    std::string title;
    for (const auto& qualifier : row.qualifiers)
        title += (title.empty() ? "" : " ") + qualifier->name;
    return title;
}

std::string tableRowName(const Time_Line__& timeline, SInt32 row)
{
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
    return name ? CFStringToUTF8(name.get()) : std::string{};
}

struct TableContent {
    std::vector<std::string> columns;
    std::vector<std::string> rows;
    std::vector<std::vector<SInt32>> counts;   // by row, then column
};

TableContent tableContent(const Code_Matrix_Organiser_V3_class__& organiser, const Time_Line__& timeline)
{
    TableContent content;
    const timeline::OrganisedRows organised = organiser.Organised_Rows();
    std::vector<SInt32> active;
    for (SInt32 n = 1; const SInt32 row = nthActiveRow(organiser, n); ++n) {
        active.push_back(row);
        content.columns.push_back(columnTitle(*organiser.Get_POINTER_to_Organized_DATA_Class_ROW(row)));
    }
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        content.rows.push_back(tableRowName(timeline, row));
        std::vector<SInt32>& counts = content.counts.emplace_back();
        for (const SInt32 organised_row : active)
            counts.push_back(timeline.Count_Instances_by_Organised_Row(row, organised[static_cast<std::size_t>(organised_row - 1)]));
    }
    return content;
}

// The text of the section: tab-separated, CR-ended lines, a header line of the column titles.
std::string tableText(const TableContent& content)
{
    std::string text;
    for (const std::string& column : content.columns)
        text += "\t" + column;
    text += "\r";
    for (std::size_t row = 0; row < content.rows.size(); ++row) {
        text += content.rows[row];
        for (const SInt32 count : content.counts[row])
            text += "\t" + std::to_string(count);
        text += "\r";
    }
    return text;
}

// The table's cells are equally wide: as wide as the widest column title in bold, within bounds.
SInt16 cellWidth(OutputPen& pen, const TableContent& content)
{
    pen.setBold(true);
    SInt16 widest = 0;
    for (const std::string& column : content.columns)
        widest = std::max(widest, pen.textWidth(tableCf(column).get()));
    pen.setBold(false);
    return std::clamp<SInt16>(static_cast<SInt16>(widest + 10), kCellWidthLeast, kCellWidthMost);
}

void drawGrid(OutputPen& pen, const Rect& table, SInt16 header_top, SInt32 columns, SInt32 rows, SInt16 cell_width)
{
    pen.setColour(kGrid);
    for (SInt32 row = 0; row <= rows; ++row) {
        const auto v = static_cast<SInt16>(table.top + row * kCellHeight);
        pen.moveTo(kMargin, v);
        pen.lineTo(table.right, v);
    }
    for (SInt32 column = 0; column <= columns; ++column) {
        const auto h = static_cast<SInt16>(table.left + column * cell_width);
        pen.moveTo(h, header_top);
        pen.lineTo(h, table.bottom);
    }
    pen.setColour(kBlack);
}

void drawTable(OutputPen& pen, const TableContent& content, const Rect& table, SInt16 header_top)
{
    const auto columns = static_cast<SInt32>(content.columns.size());
    const auto rows = static_cast<SInt32>(content.rows.size());
    const SInt16 cell_width = static_cast<SInt16>((table.right - table.left) / columns);
    drawGrid(pen, table, header_top, columns, rows, cell_width);
    pen.setBold(true);
    for (SInt32 column = 0; column < columns; ++column) {
        pen.moveTo(static_cast<SInt16>(table.left + column * cell_width + 3), static_cast<SInt16>(table.top - 5));
        pen.drawTextClipped(tableCf(content.columns[static_cast<std::size_t>(column)]).get(), cell_width - 6);
    }
    pen.setBold(false);
    for (SInt32 row = 0; row < rows; ++row) {
        const auto baseline = static_cast<SInt16>(table.top + (row + 1) * kCellHeight - 5);
        pen.moveTo(kMargin + 3, baseline);
        pen.drawTextClipped(tableCf(content.rows[static_cast<std::size_t>(row)]).get(), static_cast<SInt16>(table.left - kMargin - 6));
        for (SInt32 column = 0; column < columns; ++column) {
            const SInt32 count = content.counts[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const CFRef<CFStringRef> number = tableCf(std::to_string(count));
            pen.setColour(count ? kBlack : kGrid);
            pen.moveTo(static_cast<SInt16>(table.left + column * cell_width + (cell_width - pen.textWidth(number.get())) / 2),
                       baseline);
            pen.drawText(number.get());
        }
        pen.setColour(kBlack);
    }
}

Code_Matrix_Organiser_V3_Window* organiserWindowOf(const Time_Line__& timeline)
{
    for (const Code_Matrix_Organiser_V3_class__* organiser : Code_Matrix_Organiser_V3_class__::All())
        if (organiser->linked_timeline == &timeline && organiser->window_ref)
            if (Code_Matrix_Organiser_V3_Window* window = Code_Matrix_Organiser_V3_Window::of(organiser->window_ref))
                return window;
    return nullptr;
}

// What a clicked cell stands for.
struct CellTarget {
    Time_Line__* timeline = nullptr;
    Code_Matrix_Organiser_V3_Window* organiser = nullptr;
    SInt32 organised_row = 0;   // the organiser row of the cell's column; 0 beyond the active rows
    bool row_exists = false;
};

// The timeline and organiser of the cell; false when the click ends there (after the message when
// the table's timeline window has gone).
bool targetOf(const OutputSection& section, const OutputTableCell& cell, CellTarget& target)
{
    WindowRef window = nullptr;
    Get_CODE_Window_Ptr_from_window_creation_number(section.creating_window, window);
    if (!window) {
        Msg(PSTR("The Timeline window used to create this table is no longer available.  Please create this table again."));
        return false;
    }
    target.timeline = Class_TiLi(window);
    target.organiser = target.timeline ? organiserWindowOf(*target.timeline) : nullptr;
    if (!target.organiser)
        return false;
    target.organised_row = nthActiveRow(target.organiser->organiser, cell.column);
    target.row_exists = cell.row <= target.timeline->Number_Code_Rows();
    return true;
}

void recreateMessage()
{
    Msg(PSTR("Please recreate the code matrix output by choosing 'Create code matrix' from the code matrix organizer."));
}

// The organiser comes forward for a table made before its timeline or its labels changed: true
// after the message that says which.
bool isStale(const OutputSection& section, const CellTarget& target)
{
    const bool timeline_changed = section.timeline_stamp != target.timeline->Get_Time_Line_Window_last_Modificiation_Time();
    const bool labels_changed = section.labels_stamp != target.organiser->organiser.Get_Data_Group_last_modification_Time();
    if (timeline_changed)
        Msg(PSTR("Please recaluate the code matrix table using the code matrix button in the organiser.  The Timeline "
                 "window has been modified."));
    else if (labels_changed)
        Msg(PSTR("Please recaluate the code matrix table using the code matrix button in the organiser.  The labels "
                 "window has been modified."));
    if (!timeline_changed && !labels_changed)
        return false;
    if (NSWindow* host = NSWindow::fromWindowRef(target.organiser->window_ref))
        host->makeKeyAndOrderFront();
    return true;
}

// The timeline row selected (Shift: besides the others), in view, and its instances that the
// organiser row describes selected.
void selectCell(const CellTarget& target, SInt32 row, NSEventModifierFlags modifiers)
{
    Time_Line__& timeline = *target.timeline;
    if (!(modifiers & NSEventModifierFlagShift))
        timeline.Deselect_all_rows();
    timeline.Set_Row_Selection_State(row, 1);
    timeline.Scroll_Row_into_View_as_required(row);
    SInt32 count = 0;
    timeline.Select_and_Get_Number_Of_Instances_for_TiLi_ROW_and_Organized_Data_ROW_V3(row, target.organised_row, count);
    timeline.Note_Selection_Changed();
}

// A movie of the timeline's selected instances, presented full screen with Command, else played
// when movies made are to play.
void playSelection(Time_Line__& timeline, NSEventModifierFlags modifiers)
{
    const SInt32 mode = timeline.movie_making_mode();
    timeline.set_movie_making_mode(1);
    const Movie movie = MAKE_MOVIE_from_TL_row_Instances_STAGE_1(timeline, 0, 0, 1);
    timeline.set_movie_making_mode(mode);
    if (!movie || GetMovieDuration(movie) <= 0)
        return;
    if (modifiers & NSEventModifierFlagCommand)
        Present_Front_Movie(1, 0);
    else if (Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Movies"), CFSTR("auto_play_movies_created")))
        StartMovie_with_PreRoll(movie);
}

}  // namespace

SInt32 Do_ORGANISED_Code_Matrix_Plot(OUTPUT_Class__& output, WindowRef organiser_window)
{
    WindowRef timeline_window = nullptr;
    if (!Organiser_Can_Make_Code_Matrix(organiser_window, timeline_window))
        return -1;
    const Code_Matrix_Organiser_V3_class__& organiser = Code_Matrix_Organiser_V3_Window::of(organiser_window)->organiser;
    const Time_Line__& timeline = *organiser.linked_timeline;
    const TableContent content = tableContent(organiser, timeline);

    OutputSection& section = output.Create_New_Output_Section(kOutputSectionOrganisedCodeMatrixTable);
    const std::string name = tableWindowTitle(organiser_window);
    section.table_name = name;
    section.creating_window = timeline.window_unique_number();
    section.timeline_stamp = timeline.Get_Time_Line_Window_last_Modificiation_Time();
    section.labels_stamp = organiser.Get_Data_Group_last_modification_Time();
    section.columns = static_cast<SInt32>(content.columns.size());
    section.rows = static_cast<SInt32>(content.rows.size());
    section.text = tableText(content);

    OutputPen pen(section);
    pen.setSize(10);
    pen.moveLines(1.5, kMargin);
    pen.setBold(true);
    pen.drawText(tableCf(tableTranslated("Code matrix") + ":  " + name).get());
    pen.setBold(false);
    pen.drawText(tableCf("   (" + tableWindowTitle(timeline_window) + ")").get());

    SInt16 name_width = 0;
    for (const std::string& row : content.rows)
        name_width = std::max(name_width, pen.textWidth(tableCf(row).get()));
    const auto left = static_cast<SInt16>(kMargin + std::clamp<SInt16>(static_cast<SInt16>(name_width + 12), 60, kNameColumnMost));
    const auto header_top = static_cast<SInt16>(pen.pen().v + 10);
    const auto top = static_cast<SInt16>(header_top + kCellHeight);
    section.table_rect = {top, left, static_cast<SInt16>(top + section.rows * kCellHeight),
                          static_cast<SInt16>(left + section.columns * cellWidth(pen, content))};
    drawTable(pen, content, section.table_rect, header_top);

    pen.moveTo(0, section.table_rect.bottom);
    pen.moveLines(1, 0);
    pen.updateExtent();
    output.FinishUp_Picture_in_last_section(pen);
    return 0;
}

SInt32 DoMenu_Create_Code_Matrix_Table()
{
    const WindowRef organiser_window = Front_Window_Of_Type(MATRIX_ORGANISER_V3_WINDOW);
    if (!organiser_window) {
        Msg(PSTR("Please open a code matrix organizer first."));
        return -1;
    }
    WindowRef timeline_window = nullptr;
    if (!Organiser_Can_Make_Code_Matrix(organiser_window, timeline_window))
        return -1;
    OUTPUT_Class__* output = Initialise_Output_Window();
    if (!output)
        return -1;
    const SInt32 result = Do_ORGANISED_Code_Matrix_Plot(*output, organiser_window);
    FinishUp_Procedure_to_Output_Window(*output);
    return result;
}

void Handle_SINGLE_Click_in_CODE_ORGANISED_MATRIX_TABLE_V3(const OutputSection& section, const OutputTableCell& cell,
                                                           NSEventModifierFlags modifiers)
{
    if (cell.column < 1 || cell.row < 1) {
        Time_Line__* front = Front_Timeline();
        if (front && !(modifiers & NSEventModifierFlagShift)) {
            front->Deselect_all_instances(0);
            front->Note_Selection_Changed();
        }
        return;
    }
    CellTarget target;
    if (!targetOf(section, cell, target))
        return;
    if (target.organised_row && isStale(section, target))
        return;
    if (!target.organised_row || !target.row_exists) {
        recreateMessage();
        return;
    }
    target.timeline->Deselect_all_instances(0);
    selectCell(target, cell.row, modifiers);
}

void Handle_DOUBLE_Click_in_CODE_ORGANISED_MATRIX_TABLE_V3(const OutputSection& section, const OutputTableCell& cell,
                                                           NSEventModifierFlags modifiers)
{
    if (cell.column < 1 || cell.row < 1)
        return;
    CellTarget target;
    if (!targetOf(section, cell, target))
        return;
    if (!target.organised_row || !target.row_exists) {
        recreateMessage();
        return;
    }
    Time_Line__& timeline = *target.timeline;
    const SInt32 unsaved = timeline.changed_since_save();
    selectCell(target, cell.row, modifiers);
    if (timeline.Get_Number_Of_Selected_Instances_in_row(cell.row) > 0)
        playSelection(timeline, modifiers);
    timeline.set_changed_since_save(unsaved);
}
