#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/plist_values.h"
#include "core/main_thread.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/window.h"

using namespace matrix;

const CFStringRef kMatrixPasteboardType = CFSTR("com.ostrell.matrix");

namespace {

constexpr SInt32 kFocusTable = 1;
constexpr SInt32 kFocusOrganiser = 2;
constexpr SInt32 kFocusNameField = 4;

// Empties the clipboard; with text and data, puts both forms of a selection on it.
void putOnClipboard(CFStringRef text, CFDataRef data)
{
    NSPasteboard* board = NSPasteboard::generalPasteboard();
    if (!text || !data) {
        board->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks)).get(),
                                  nullptr);
        return;
    }
    const void* types[] = {NSPasteboardTypeString, kMatrixPasteboardType};
    board->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 2, &kCFTypeArrayCallBacks)).get(),
                              nullptr);
    board->setString_forType(text, NSPasteboardTypeString);
    board->setData_forType(data, kMatrixPasteboardType);
}

// A property list's bytes read as a dictionary with mutable containers; null otherwise.
CFRef<CFMutableDictionaryRef> create_Data_From_Data(CFDataRef bytes)
{
    if (!bytes)
        return {};
    CFRef<CFTypeRef> plist = CFRef<CFTypeRef>::adopt(
        CFPropertyListCreateWithData(nullptr, bytes, kCFPropertyListMutableContainersAndLeaves, nullptr, nullptr));
    if (!isDictionary(plist.get()))
        return {};
    return CFRef<CFMutableDictionaryRef>::retain(static_cast<CFMutableDictionaryRef>(const_cast<void*>(plist.get())));
}

CFRef<CFMutableDictionaryRef> dataOnClipboard()
{
    return create_Data_From_Pasteboard(NSPasteboard::generalPasteboard(), kMatrixPasteboardType);
}

// The index after the last selected whole shown column (row) in selection order, else the count.
SInt32 insertLineAfterSelection(const MATRIX__Select& select, bool columns, SInt32 count)
{
    const auto& entries = select.entries();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        const bool whole = select.swapped == columns ? e->is_whole_raw_row() : e->is_whole_raw_column();
        if (whole)
            return (select.swapped == columns ? e->raw_row : e->raw_column) + 1;
    }
    return count;
}

SInt32 lastSelectedOrganiserItem(const MATRIX__Select& select)
{
    const auto& entries = select.entries();
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
        if (e->is_organiser())
            return e->organiser_item;
    return -1;
}

void refresh(MATRIX__View& matrix, bool layout)
{
    if (layout)
        matrix.resize_all_Views();
    matrix.full_refresh();
}

// Inserts table data after the last selected whole column and row (else at the ends).
void insertAfterSelection(MATRIX__View& matrix, CFDictionaryRef data)
{
    matrix.column_insert_line = insertLineAfterSelection(matrix.select, true, matrix.num_columns());
    matrix.row_insert_line = insertLineAfterSelection(matrix.select, false, matrix.num_rows());
    matrix.move_dragged_data_into_column(data);
    matrix.move_dragged_data_into_row(data);
    matrix.column_insert_line = -1;
    matrix.row_insert_line = -1;
    matrix.recount_needed = true;
    refresh(matrix, true);
}

// The matrix of a window for an Edit command; null after the console line that says why.
MATRIX__View* editedMatrix(WindowRef window, const char* command)
{
    if (!core::isMainThread()) {
        matrixLog("Function is not thread safe!");
        return nullptr;
    }
    if (!window) {
        matrixLog("Window is NULL in %s", command);
        return nullptr;
    }
    MATRIX__View* matrix = MATRIX__matrix_of(window);
    if (!matrix)
        matrixLog("No WRefCon in %s", command);
    return matrix;
}

}  // namespace

CFRef<CFMutableDictionaryRef> create_Data_From_Pasteboard(const NSPasteboard* board, CFStringRef type)
{
    return create_Data_From_Data(CFRef<CFDataRef>::adopt(board ? board->copyDataForType(type) : nullptr).get());
}

void MATRIX__View::check_keyboard_focus()
{
    if (name_field_has_focus())
        focus_area = kFocusNameField;
}

bool MATRIX__View::check_menu_cut_copy() const
{
    return name_field_has_focus() || (focus_area != kFocusTable && focus_area != kFocusOrganiser) ||
           select.is_anything_selected();
}

bool MATRIX__View::name_field_has_focus() const
{
    NSWindow* w = NSWindow::fromWindowRef(window);
    return w && name_field && name_field->isEditable() && w->firstResponder() == name_field;
}

void MATRIX__View::cut()
{
    check_keyboard_focus();
    if (focus_area == kFocusNameField) {
        name_field->cut(nullptr);
    } else if (focus_area == kFocusTable) {
        putOnClipboard(CFRef<CFStringRef>::adopt(create_selections_as_cfString(false)).get(),
                       CFRef<CFDataRef>::adopt(create_selections_as_data()).get());
        remember_for_undo();
        remove_selected_columns_and_rows();
        recount_needed = true;
        refresh(*this, true);
    } else if (focus_area == kFocusOrganiser) {
        putOnClipboard(CFRef<CFStringRef>::adopt(create_organisers_as_cfString()).get(),
                       CFRef<CFDataRef>::adopt(create_selected_organisers_as_data()).get());
        remember_for_undo();
        remove_selected_organiser();
        refresh(*this, false);
    }
}

void MATRIX__View::copy()
{
    check_keyboard_focus();
    if (focus_area == kFocusNameField)
        name_field->copy(nullptr);
    else if (focus_area == kFocusTable)
        putOnClipboard(CFRef<CFStringRef>::adopt(create_selections_as_cfString(false)).get(),
                       CFRef<CFDataRef>::adopt(create_selections_as_data()).get());
    else if (focus_area == kFocusOrganiser)
        putOnClipboard(CFRef<CFStringRef>::adopt(create_organisers_as_cfString()).get(),
                       CFRef<CFDataRef>::adopt(create_selected_organisers_as_data()).get());
    else
        putOnClipboard(nullptr, nullptr);
}

void MATRIX__View::paste()
{
    check_keyboard_focus();
    if (focus_area == kFocusNameField) {
        name_field->paste(nullptr);
        return;
    }
    if (focus_area != kFocusTable && focus_area != kFocusOrganiser)
        return;
    auto data = dataOnClipboard();
    if (!data)
        return;
    remember_for_undo();
    if (focus_area == kFocusTable) {
        insertAfterSelection(*this, data.get());
    } else {
        move_dragged_data_in_organiser(data.get(), lastSelectedOrganiserItem(select));
        refresh(*this, false);
    }
}

void MATRIX__View::duplicate()
{
    if (focus_area == kFocusTable) {
        remember_for_undo();
        insertAfterSelection(*this, create_Data_From_Data(CFRef<CFDataRef>::adopt(create_selections_as_data()).get()).get());
    } else if (focus_area == kFocusOrganiser) {
        remember_for_undo();
        auto data = create_Data_From_Data(CFRef<CFDataRef>::adopt(create_selected_organisers_as_data()).get());
        move_dragged_data_in_organiser(data.get(), lastSelectedOrganiserItem(select));
        refresh(*this, false);
    }
}

void MATRIX__View::select_all()
{
    check_keyboard_focus();
    if (focus_area == kFocusNameField) {
        name_field->selectAll(nullptr);
        return;
    }
    if (focus_area == kFocusOrganiser) {
        if (CFArrayRef column = get_Organiser_column())
            for (SInt32 k = 0; k < CFArrayGetCount(column) / 2; ++k)
                select.add_organiser(k);
    } else if (focus_area == kFocusTable) {
        for (SInt32 c = 0; c < num_columns(); ++c)
            select.add_column(c);
        for (SInt32 r = 0; r < num_rows(); ++r)
            select.add_row(r);
    } else {
        return;
    }
    recount_needed = true;
    refresh(*this, false);
}

void MATRIX__Cut(WindowRef window)
{
    if (MATRIX__View* matrix = editedMatrix(window, "MATRIX__Cut"))
        matrix->cut();
}

void MATRIX__Copy(WindowRef window)
{
    if (MATRIX__View* matrix = editedMatrix(window, "MATRIX__Copy"))
        matrix->copy();
}

void MATRIX__Paste(WindowRef window)
{
    if (MATRIX__View* matrix = editedMatrix(window, "MATRIX__Paste"))
        matrix->paste();
}

void MATRIX__Select_All(WindowRef window)
{
    if (MATRIX__View* matrix = editedMatrix(window, "MATRIX__Select_All"))
        matrix->select_all();
}

void MATRIX__Undo(WindowRef window)
{
    if (MATRIX__View* matrix = editedMatrix(window, "MATRIX__Undo")) {
        matrix->undo();
        refresh(*matrix, true);
    }
}
