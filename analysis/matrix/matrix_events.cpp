#include "analysis/matrix/matrix_events.h"

#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix/matrix_printing.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/plist_values.h"
#include "spreadsheet/sheet_fill.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "movie/organiser_services.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_kind.h"

#include <algorithm>
#include <string>

using namespace matrix;

namespace {

constexpr UInt16 kDeleteKey = 51;

std::string translated(const char* english)
{
    return CFStringToUTF8(KQTranslate(__CFStringMakeConstantString(english), nullptr));
}

// The linked timeline's window, or null after "Timeline required" when the timeline is not open.
WindowRef requireTimeline(MATRIX__View& matrix)
{
    if (WindowRef window = matrix.get_Timeline_window())
        return window;
    platform::Alert alert;
    alert.messageText = translated("Timeline required");
    alert.informativeText = translated("You need to have the timeline for this matrix loaded");
    platform::prompts().runAlert(alert);
    return nullptr;
}

bool anyLineSelected(const MATRIX__View& matrix)
{
    const auto& entries = matrix.select.entries();
    return std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.raw_row >= 0 || e.raw_column >= 0; });
}

void recountAndRefresh(MATRIX__View& matrix)
{
    matrix.recount_needed = true;
    matrix.full_refresh();
}

bool removeSelection(MATRIX__View& matrix)
{
    if (matrix.focus_area == 1) {
        matrix.remember_for_undo();
        matrix.remove_selected_columns_and_rows();
        matrix.recount_needed = true;
        matrix.resize_all_Views();
        matrix.full_refresh();
    } else if (matrix.focus_area == 2) {
        matrix.remember_for_undo();
        matrix.remove_selected_organiser();
        recountAndRefresh(matrix);
    }
    return true;
}

bool swapAxes(MATRIX__View& matrix)
{
    matrix.remember_for_undo();
    matrix.first_visible_column = 0;
    matrix.first_visible_row = 0;
    matrix.swap = !matrix.swap;
    matrix.select.swapped = matrix.swap;
    matrix.swap_header_dimensions();
    matrix.sort_menu = matrix.create_sort_menu();
    matrix.resize_all_Views();
    matrix.full_refresh();
    return true;
}

void setOperation(MATRIX__View& matrix, SInt32 operation)
{
    matrix.remember_for_undo();
    matrix.set_operation_in_organiser(matrix.organiser_item_edited, operation);
    recountAndRefresh(matrix);
}

void sortBy(MATRIX__View& matrix, SInt32 sort_type)
{
    matrix.remember_for_undo();
    matrix.sort_matrix(sort_type);
    recountAndRefresh(matrix);
}

struct SortCommand {
    UInt32 code;
    SInt32 sort_type;
};
constexpr SortCommand kSortCommands[] = {
    {fourCharCode("MALa"), 1}, {fourCharCode("MALd"), 2}, {fourCharCode("MAGa"), 3}, {fourCharCode("MAGd"), 4},
    {fourCharCode("MARa"), 5}, {fourCharCode("MARd"), 6}, {fourCharCode("MRCa"), 7}, {fourCharCode("MRCd"), 8},
};

class MatrixWindowKind : public WindowKind {
public:
    bool printsPages() override { return true; }
    void printPage(WindowRef window, UInt32 page, CGContext* context, const PMRect& printRect, const PMRect& paper) override
    {
        MATRIX__Print_Window_Page(window, page, context, printRect, paper);
    }
    SInt32 pageCount(WindowRef window, const PMRect& printRect) override
    {
        return MATRIX__Count_Window_Pages(window, printRect);
    }
    void undo(WindowRef window) override
    {
        if (MATRIX__matrix_of(window))
            MATRIX__Undo(window);
    }
    // Each matrix keeps its own undo snapshots, so undo in a key matrix window goes there.
    bool undoInKeyWindow(NSWindow* window, SInt32 redo) override
    {
        WindowRef ref = window ? window->windowRef_() : nullptr;
        if (redo || !MATRIX__matrix_of(ref))
            return false;
        MATRIX__Undo(ref);
        return true;
    }
    void selectAll(WindowRef window) override { MATRIX__Select_All(window); }
};

// The last accepted text of the name field (one for all matrix windows).
CFRef<CFStringRef>& oldString()
{
    static CFRef<CFStringRef> text;
    return text;
}

}  // namespace

bool MATRIX__handle_command(MATRIX__View& matrix, UInt32 command)
{
    for (const SortCommand& sort : kSortCommands) {
        if (command == sort.code) {
            sortBy(matrix, sort.sort_type);
            return false;
        }
    }
    switch (command) {
    case fourCharCode("AND "):
        setOperation(matrix, kMatrixOpAnd);
        return false;
    case fourCharCode("NOT "):
        setOperation(matrix, kMatrixOpNot);
        return false;
    case fourCharCode("OR  "):
        setOperation(matrix, kMatrixOpOr);
        return false;
    case fourCharCode("NOOP"):
        setOperation(matrix, kMatrixOpNone);
        return false;
    case fourCharCode("REMO"):
        return removeSelection(matrix);
    case fourCharCode("CUT "):
        matrix.cut();
        return false;
    case fourCharCode("COPY"):
        matrix.copy();
        return false;
    case fourCharCode("PAST"):
        matrix.paste();
        return false;
    case fourCharCode("DUPL"):
        matrix.duplicate();
        return false;
    case fourCharCode("SWAP"):
        return swapAxes(matrix);
    case fourCharCode("MTSC"):
        matrix.remember_for_undo();
        matrix.make_timeline_row_from_selected_cells();
        return false;
    case fourCharCode("MOVI"):
        if (matrix.get_Timeline() && anyLineSelected(matrix))
            matrix.show_movies();
        return false;
    case fourCharCode("MOrg"):
        if (WindowRef timeline_window = matrix.get_Timeline_window())
            Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(timeline_window);
        return false;
    case fourCharCode("MSor"):
        if (WindowRef timeline_window = matrix.get_Timeline_window())
            SORTER_or_TRANSCRIPTION___Copy_all_selected_instances_from_Timelines_to_Spreadsheet_Window(timeline_window,
                                                                                                      0, Option_Key() != 0);
        return false;
    case fourCharCode("MTim"):
        if (Time_Line__* timeline = matrix.get_Timeline_window() ? Class_TiLi(matrix.get_Timeline_window()) : nullptr)
            timeline->createADuplicateTimelineFromSelectedInstances();
        return false;
    case fourCharCode("MDat"):
        if (Time_Line__* timeline = matrix.get_Timeline_window() ? Class_TiLi(matrix.get_Timeline_window()) : nullptr)
            timeline->Export_from_Timeline_To_DATABASE_with_Cancel();
        return false;
    case fourCharCode("MXhi"):
        if (requireTimeline(matrix))
            matrix.save_as_iphone_and_movies();
        return false;
    case fourCharCode("MXhm"):
        if (requireTimeline(matrix))
            matrix.save_as_html_and_movies();
        return false;
    case fourCharCode("MXci"):
        if (requireTimeline(matrix))
            matrix.save_as_iphone_continuous();
        return false;
    case fourCharCode("MXch"):
        if (requireTimeline(matrix))
            matrix.save_as_html_continuous();
        return false;
    case fourCharCode("MXcS"):
        matrix.stop_web_page_timer();
        return false;
    case fourCharCode("MAXe"):
        matrix.save_as_excel();
        return false;
    case fourCharCode("MAXt"):
        matrix.save_as_text();
        return false;
    case fourCharCode("MAXx"):
        matrix.save_as_xml_and_movies();
        return false;
    case fourCharCode("MXcx"):
        matrix.save_as_xml_continuous();
        return false;
    case fourCharCode("PREF"):
        matrix.show_settings_sheet();
        return false;
    case fourCharCode("prnt"):
        MATRIX__print(matrix);
        return false;
    default:
        return false;
    }
}

bool MATRIX__handle_key(MATRIX__View& matrix, UInt16 key_code)
{
    if (key_code == kDeleteKey)
        removeSelection(matrix);
    return true;
}

void MATRIX__window_activated(MATRIX__View& matrix, bool active)
{
    matrix.window_active = active;
    if (active) {
        matrix.selection_changed = true;
        return;
    }
    matrix.full_refresh();
}

void MATRIX__name_edited(MATRIX__View& matrix, CFStringRef text)
{
    matrix.remember_for_undo();
    if (text && CFStringGetLength(text) > 0) {
        oldString() = CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text));
        matrix.set_Organiser_name(text);
        matrix.full_refresh();
    } else if (matrix.name_field && oldString()) {
        matrix.name_field->setStringValue(oldString().get());
    }
}

void MATRIX__register_window_kind()
{
    WINDOW__Register_Kind(kMatrixWindowType, std::make_unique<MatrixWindowKind>());
}
