// What presses, drags and drops in the headers, totals strips, cell area, time range bar and
// organiser strip of a matrix window do to the matrix. The views (matrix_views.cpp) turn their
// events into these calls.
#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "analysis/matrix/plist_values.h"
#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/view.h"
#include "model/timeline/time_line.h"

#include <algorithm>
#include <cmath>

using namespace matrix;

namespace {

constexpr SInt32 kFocusTable = 1;
constexpr SInt32 kFocusOrganiser = 2;
constexpr SInt32 kFocusTimeRange = 3;

bool commandHeld(NSEventModifierFlags flags) { return flags & NSEventModifierFlagCommand; }
bool shiftHeld(NSEventModifierFlags flags) { return flags & NSEventModifierFlagShift; }

SInt32 truncated(double value) { return static_cast<SInt32>(std::trunc(value)); }

CFStringRef translatedTitle(const char* english) { return KQTranslate(__CFStringMakeConstantString(english), nullptr); }

// A menu item carrying a four-character command of the matrix window.
NSMenuItem* addCommand(NSMenu* menu, MatrixId id, const char* english, const char (&code)[5], bool enabled)
{
    NSMenuItem* item = MATRIX__add_command_item(menu, id, translatedTitle(english), fourCharCode(code));
    item->setEnabled(enabled);
    return item;
}

void addSubmenu(NSMenu* menu, const char* english, NSMenu* submenu)
{
    NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(translatedTitle(english), nullptr, nullptr);
    if (submenu)
        item->setSubmenu(submenu);
}

CFRef<NSMenu*> newMenu() { return CFRef<NSMenu*>::adopt(new NSMenu(CFSTR(""))); }

void declareTypes(NSPasteboard* board, CFStringRef type)
{
    const void* types[] = {NSPasteboardTypeString, type};
    board->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 2, &kCFTypeArrayCallBacks)).get(),
                              nullptr);
}

void putDrag(NSPasteboard* board, CFStringRef type, CFRef<CFStringRef> text, CFRef<CFDataRef> data)
{
    declareTypes(board, type);
    if (text)
        board->setString_forType(text.get(), NSPasteboardTypeString);
    if (data)
        board->setData_forType(data.get(), type);
}

void selectLine(MATRIX__Select& select, bool columns, SInt32 i, bool add)
{
    if (columns)
        add ? select.add_column(i) : select.clear_column(i);
    else
        add ? select.add_row(i) : select.clear_row(i);
}

bool lineSelected(const MATRIX__Select& select, bool columns, SInt32 i)
{
    return columns ? select.is_column_selected(i) : select.is_row_selected(i);
}

// The time of a pixel position along the track of the time range bar.
double timeAt(const MATRIX__View::TimeDragState& state, CGFloat x, double movie_end)
{
    const CGFloat width = state.track.size.width;
    return width > 0 ? (x - state.track.origin.x) * movie_end / width : 0;
}

}  // namespace

const CFStringRef kMatrixColumnsDragType = CFSTR("ZRmc");
const CFStringRef kMatrixRowsDragType = CFSTR("ZRmr");
const CFStringRef kMatrixTermsDragType = CFSTR("ZRml");

// ---- Headers ----

SInt32 MATRIX__View::header_index_at(bool columns, NSPoint p) const
{
    return columns ? truncated((p.x - 2) / column_width) + first_visible_column
                   : truncated(p.y / row_height) + first_visible_row;
}

SInt32 MATRIX__View::header_group_level_at(bool columns, NSPoint p, CGFloat extent)
{
    if (columns == swap)
        return -1;
    const CGFloat along = columns ? p.y : p.x;
    SInt32 edge = static_cast<SInt32>(extent);
    SInt32 level = -1;
    while (edge >= 0 && edge > along)
        edge -= get_label_size(++level);
    return level - 1;
}

bool MATRIX__View::get_selected_group_information(SInt32 index, SInt32 level, SInt32& first, SInt32& count,
                                                  bool& group_selected) const
{
    if (level < 0 || index < 0 || index >= SInt32(group_indexes.size()))
        return false;
    const auto& levels = group_indexes[index];
    if (level >= SInt32(levels.size())) {
        matrixLog("group_index is NULL in group_indexes");
        return false;
    }
    SInt32 start = index;
    SInt32 element = levels[level];
    if (element < 0) {
        start = index + element;
        if (start < 0) {
            matrixLog("Group start index is below 0 in MyMatrixColumnEventHandler");
            return false;
        }
        element = level < SInt32(group_indexes[start].size()) ? group_indexes[start][level] : 0;
    }
    if (element <= 1)
        return false;
    first = start;
    count = element;
    group_selected = lineSelected(select, !swap, first);
    return true;
}

void MATRIX__View::header_press(bool columns, SInt32 i, SInt32 level, NSEventModifierFlags flags)
{
    set_drag_empty();
    SInt32 first = 0, count = 0;
    bool group_selected = false;
    const bool group = get_selected_group_information(i, level, first, count, group_selected);
    const SInt32 shown = columns ? num_columns() : num_rows();
    if (i < 0 || i >= shown) {
        if (!shiftHeld(flags) && !commandHeld(flags))
            select.clear();
        focus_area = kFocusTable;
        return;
    }
    if (commandHeld(flags)) {
        focus_area = kFocusTable;
        if (group) {
            for (SInt32 k = first; k < first + count; ++k)
                selectLine(select, columns, k, !group_selected);
        } else {
            selectLine(select, columns, i, !lineSelected(select, columns, i));
        }
    } else if (shiftHeld(flags)) {
        focus_area = kFocusTable;
        const SInt32 anchor = columns ? select.get_last_selected_column() : select.get_last_selected_row();
        SInt32 start = anchor >= 0 ? anchor : (group ? first : i);
        SInt32 end = i;
        if (group)
            end = i >= start ? first + count - 1 : first;
        for (SInt32 k = std::min(start, end); k <= std::max(start, end); ++k)
            if (!lineSelected(select, columns, k))
                selectLine(select, columns, k, true);
    } else if (lineSelected(select, columns, i)) {
        focus_area = kFocusTable;
    } else if (group) {
        for (SInt32 k = first; k < first + count; ++k)
            add_drag(k);
    } else {
        add_drag(i);
    }
}

void MATRIX__View::header_release(bool columns)
{
    if (!drag_exists())
        return;
    focus_area = kFocusTable;
    if (get_drag(1) >= 0) {
        select.clear();
        for (SInt32 n = 0, k; (k = get_drag(n)) >= 0; ++n)
            selectLine(select, columns, k, true);
    } else {
        columns ? select.column(get_drag(0)) : select.row(get_drag(0));
    }
}

void MATRIX__View::mouse_press_end()
{
    column_drag_active = false;
    row_drag_active = false;
    organiser_pressed = false;
    organiser_drop_active = false;
    pressed_cell_column = -1;
    pressed_cell_row = -1;
    set_drag_empty();
    recount_needed = true;
    full_refresh();
}

void MATRIX__View::put_header_drag(bool columns, SInt32 level, NSPasteboard* board)
{
    const bool columns_kind = columns != swap;   // raw columns are dragged
    const CFStringRef type = columns_kind ? kMatrixColumnsDragType : kMatrixRowsDragType;
    auto text = CFRef<CFStringRef>::adopt(create_selections_as_cfString(!columns));
    auto data = CFRef<CFDataRef>::adopt(columns ? create_selected_columns_as_data(level + 1)
                                                : create_selected_rows_as_data(0));
    putDrag(board, type, std::move(text), std::move(data));
    (columns_kind ? column_drag_active : row_drag_active) = true;
}

bool MATRIX__View::is_own_header_drag(bool columns) const
{
    return columns != swap ? column_drag_active : row_drag_active;
}

bool MATRIX__View::header_drag_over(bool columns, NSPoint p, NSPasteboard* board, bool copy)
{
    const bool own = is_own_header_drag(columns);
    CFRef<CFMutableDictionaryRef> lines, terms;
    if (!own) {
        if (columns == swap)
            return false;
        lines = create_Data_From_Pasteboard(board, kMatrixColumnsDragType);
        if (!lines)
            terms = create_Data_From_Pasteboard(board, kMatrixTermsDragType);
        if (!lines && !terms)
            return false;
    }
    const SInt32 size = columns ? column_width : row_height;
    const CGFloat along = columns ? p.x : p.y;
    const SInt32 first = columns ? first_visible_column : first_visible_row;
    const SInt32 shown = columns ? num_columns() : num_rows();
    SInt32 border = truncated((along + size / 2) / size) + first;
    if (border < 0)
        border = -1;
    SInt32& line = columns ? column_insert_line : row_insert_line;
    if (lines) {
        line = border;
    } else if (terms) {
        const SInt32 under = truncated(along / size) + first;
        (columns ? column_highlight : row_highlight) = under >= 0 && under < shown ? under : -1;
    } else if (copy) {
        line = border < 0 ? -1 : std::min(border, shown);
    } else {
        columns ? set_column_line(border, false) : set_row_line(border, false);
    }
    scroll_near_edge(columns, along, columns ? (column_view ? column_view->bounds().size.width : 0)
                                             : (row_view ? row_view->bounds().size.height : 0));
    full_refresh();
    return true;
}

void MATRIX__View::scroll_near_edge(bool columns, CGFloat along, CGFloat length)
{
    const SInt32 E = g_MATRIX_pixels_to_edge_before_scroll;
    const bool forward = along > length - E;
    if (!forward && !(along < E))
        return;
    // From the edge inwards: 30 pages within 2 points, a page within E / 2, else a line.
    const CGFloat inside = forward ? length - along : along;
    const bool far = forward ? inside <= 2 : inside < 2;
    const SInt32 steps = far ? 30 : 1;
    const bool page = far || inside < E / 2;
    const SInt16 part = static_cast<SInt16>(forward ? (page ? kMatrixScrollPageDown : kMatrixScrollDownArrow)
                                                    : (page ? kMatrixScrollPageUp : kMatrixScrollUpArrow));
    for (SInt32 n = 0; n < steps; ++n)
        columns ? column_ScrollBar32BitActionProc(*this, part) : row_ScrollBar32BitActionProc(*this, part);
}

void MATRIX__View::header_drag_leave(bool columns)
{
    (columns ? column_insert_line : row_insert_line) = -1;
    (columns ? column_highlight : row_highlight) = -1;
    full_refresh();
}

bool MATRIX__View::header_drop(bool columns, NSPasteboard* board, bool copy)
{
    const SInt32 line = columns ? column_insert_line : row_insert_line;
    const SInt32 highlight = columns ? column_highlight : row_highlight;
    bool done = false;
    if (line >= 0) {
        if (is_own_header_drag(columns)) {
            if (drag_exists()) {
                select.clear();
                for (SInt32 n = 0, k; (k = get_drag(n)) >= 0; ++n)
                    selectLine(select, columns, k, true);
            }
            remember_for_undo();
            if (columns)
                copy ? copy_selected_columns() : move_selected_columns();
            else
                copy ? copy_selected_rows() : move_selected_rows();
            done = true;
        } else if (columns != swap) {
            if (auto data = create_Data_From_Pasteboard(board, kMatrixColumnsDragType)) {
                remember_for_undo();
                move_dragged_data_into_column(data.get());
                done = true;
            }
        }
    } else if (highlight >= 0 && columns != swap) {
        if (auto data = create_Data_From_Pasteboard(board, kMatrixTermsDragType)) {
            remember_for_undo();
            done = move_dragged_organiser_data_into_column(data.get());
        }
    }
    if (!done)
        NSBeep();
    column_insert_line = row_insert_line = -1;
    column_highlight = row_highlight = -1;
    recount_needed = true;
    resize_all_Views();
    full_refresh();
    return done;
}

CFRef<NSMenu*> MATRIX__View::header_context_menu(bool columns, SInt32 i, SInt32 level)
{
    SInt32 first = 0, count = 0;
    bool group_selected = false;
    const SInt32 shown = columns ? num_columns() : num_rows();
    if (i >= 0 && i < shown) {
        if (get_selected_group_information(i, level, first, count, group_selected)) {
            select.clear();
            for (SInt32 k = first; k < first + count; ++k)
                selectLine(select, columns, k, true);
        } else {
            columns ? select.column(i) : select.row(i);
        }
    } else {
        select.clear();
    }
    focus_area = kFocusTable;
    recount_needed = true;
    full_refresh();

    const bool whole = (columns ? select.get_last_selected_column() : select.get_last_selected_row()) >= 0;
    auto menu = newMenu();
    addCommand(menu.get(), id(), "Remove", "REMO", whole);
    addSubmenu(menu.get(), "Add", add_menu.get());
    addSubmenu(menu.get(), "Info", info_menu.get());
    addCommand(menu.get(), id(), "Duplicate", "DUPL", whole);
    addCommand(menu.get(), id(), "Cut", "CUT ", whole);
    addCommand(menu.get(), id(), "Copy", "COPY", whole);
    addCommand(menu.get(), id(), "Paste", "PAST", true);
    if (columns != swap)
        addCommand(menu.get(), id(), "Make timeline row from selected cells", "MTSC", whole);
    return menu;
}

// ---- Cell area ----

void MATRIX__View::cell_press(NSPoint p, NSEventModifierFlags flags)
{
    focus_area = kFocusTable;
    const SInt32 i = header_index_at(true, p), j = header_index_at(false, p);
    const bool modified = shiftHeld(flags) || commandHeld(flags);
    pressed_cell_column = pressed_cell_row = -1;
    if (i < 0 || j < 0 || i >= num_columns() || j >= num_rows()) {
        if (!modified)
            select.clear();
        return;
    }
    if (!modified)
        select.cell(i, j);
    else if (!select.is_cell_selected(i, j))
        select.add_cell(i, j);
    select.save_state();
    pressed_cell_column = i;
    pressed_cell_row = j;
    recount_needed = true;
    full_refresh();
}

void MATRIX__View::cell_drag(NSPoint p, CGSize area)
{
    if (pressed_cell_column < 0 || pressed_cell_row < 0)
        return;
    if (p.x - 2 >= area.width)
        column_ScrollBar32BitActionProc(*this, kMatrixScrollDownArrow);
    else if (p.x - 2 <= 0)
        column_ScrollBar32BitActionProc(*this, kMatrixScrollUpArrow);
    if (p.y >= area.height)
        row_ScrollBar32BitActionProc(*this, kMatrixScrollDownArrow);
    else if (p.y <= 0)
        row_ScrollBar32BitActionProc(*this, kMatrixScrollUpArrow);
    const SInt32 i = std::min(header_index_at(true, p), num_columns() - 1);
    const SInt32 j = std::min(header_index_at(false, p), num_rows() - 1);
    if (i >= 0 && j >= 0) {
        select.restore_state();
        for (SInt32 c = std::min(i, pressed_cell_column); c <= std::max(i, pressed_cell_column); ++c)
            for (SInt32 r = std::min(j, pressed_cell_row); r <= std::max(j, pressed_cell_row); ++r)
                if (!select.is_cell_selected(c, r))
                    select.add_cell(c, r);
    }
    recount_needed = true;
    full_refresh();
}

// ---- Time range bar ----

bool MATRIX__View::time_press(NSPoint p)
{
    TimeDragState& state = time_drag_state;
    state.chosen = 0;
    state.offset = 0;
    if (!state.drawn)
        return false;
    const CGFloat start = state.start_pixel + state.track.origin.x;
    const CGFloat end = state.end_pixel + state.track.origin.x;
    const bool on_start = NSPointInRect(p, state.start_handle);
    if (on_start) {
        state.chosen = 1;
        state.offset = start - p.x;
    } else if (NSPointInRect(p, state.end_handle)) {
        state.chosen = 2;
        state.offset = end - p.x;
    }
    if (NSPointInRect(p, state.track))
        state.chosen = std::abs(end - p.x) < std::abs(start - p.x) && !on_start ? 2 : 1;
    if (!state.chosen)
        return false;
    focus_area = kFocusTimeRange;
    dragging_time_range = true;
    return true;
}

namespace {

// The mark of a time in the timeline's instance range and loop: far before or after the movie
// at its ends.
double rangeMark(double t, double movie_end)
{
    if (t <= 0)
        return -100000.0;
    return t >= movie_end ? 1000000.0 : t;
}

}  // namespace

void MATRIX__View::time_drag(NSPoint p, NSEventModifierFlags flags)
{
    TimeDragState& state = time_drag_state;
    if (!state.chosen)
        return;
    const bool option = flags & NSEventModifierFlagOption;
    if (!option)
        selection_changed = true;
    const double movie_end = get_end_time();
    const double t = timeAt(state, p.x + state.offset, movie_end);
    state.chosen == 1 ? set_start_selected_time(t) : set_end_selected_time(t);
    recount_needed = true;
    full_refresh();
    Time_Line__* timeline = get_Timeline();
    if (!timeline)
        return;
    const double mark = rangeMark(t, movie_end);
    if (state.chosen == 1) {
        timeline->set_c_loop_marker_a_secs(mark);
        timeline->set_c_instance_marker_a_secs(timeline->c_loop_marker_a_secs());
        timeline->set_c_instance_marker_b_secs(std::max(timeline->c_instance_marker_b_secs(), mark));
        timeline->set_c_loop_marker_b_secs(std::max(timeline->c_loop_marker_b_secs(), mark));
    } else {
        timeline->set_c_loop_marker_b_secs(mark);
        timeline->set_c_instance_marker_b_secs(timeline->c_loop_marker_b_secs());
        timeline->set_c_instance_marker_a_secs(std::min(timeline->c_instance_marker_a_secs(), mark));
        timeline->set_c_loop_marker_a_secs(std::min(timeline->c_loop_marker_a_secs(), mark));
    }
    const double range_start = std::max(0.0, start_selected_time);
    const double range_end = end_selected_time < 0 ? movie_end : end_selected_time;
    if (flags & NSEventModifierFlagCommand) {
        double view_start = 0, play = 0, view_end = 0;
        timeline->Get_Movie_Times(view_start, play, view_end);
        play = state.chosen == 1 ? range_start : range_end;
        timeline->Set_Movie_Times(view_start, play, view_end, 0);
    } else if (option) {
        for (SInt32 row = 1; row <= timeline->Get_Number_of_rows(); ++row) {
            for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n) {
                const instance_STRUCT* instance = timeline->Get_instance_struct_Handle(row, n);
                if (instance)
                    timeline->Set_Instance_Selection(
                        row, n, instance->end_time >= range_start && instance->start_time < range_end ? 1 : 0);
            }
        }
    }
    timeline->Note_Selection_Changed();
}

void MATRIX__View::time_release(NSPoint p)
{
    TimeDragState& state = time_drag_state;
    if (state.chosen) {
        const double t = timeAt(state, p.x + state.offset, get_end_time());
        state.chosen == 1 ? set_start_selected_time(t) : set_end_selected_time(t);
    }
    state.chosen = 0;
    dragging_time_range = false;
    recount_needed = true;
    full_refresh();
}

// ---- Organiser strip ----

SInt32 MATRIX__View::organiser_item_at(NSPoint p, bool& on_operation) const
{
    on_operation = false;
    for (SInt32 k = 0; k < organiser_positions.count; ++k) {
        if (NSPointInRect(p, organiser_positions.labels[k]))
            return k;
        if (NSPointInRect(p, organiser_positions.operations[k])) {
            on_operation = true;
            return k;
        }
    }
    return -1;
}

CFRef<NSMenu*> MATRIX__View::operation_menu(SInt32 k, const char* none_title)
{
    auto menu = newMenu();
    if (k == 0) {
        addCommand(menu.get(), id(), none_title, "NOOP", true);
    } else {
        addCommand(menu.get(), id(), "AND", "AND ", true);
        addCommand(menu.get(), id(), "OR", "OR  ", true);
        addCommand(menu.get(), id(), "NOT", "NOT ", true);
    }
    return menu;
}

CFRef<NSMenu*> MATRIX__View::organiser_press(NSPoint p, NSEventModifierFlags flags)
{
    organiser_item_edited = -1;
    bool on_operation = false;
    const SInt32 k = organiser_item_at(p, on_operation);
    set_drag_empty();
    focus_area = kFocusOrganiser;
    if (k >= 0 && on_operation) {
        organiser_item_edited = k;
        return operation_menu(k, "No Operation");
    }
    if (k < 0) {
        if (!shiftHeld(flags) && !commandHeld(flags))
            select.clear_organisers();
        return {};
    }
    if (commandHeld(flags)) {
        select.is_organiser_selected(k) ? select.clear_organiser(k) : select.add_organiser(k);
    } else if (shiftHeld(flags)) {
        const SInt32 last = select.get_last_selected_organiser();
        const SInt32 anchor = last >= 0 ? last : k;
        for (SInt32 item = std::min(anchor, k); item <= std::max(anchor, k); ++item)
            if (!select.is_organiser_selected(item))
                select.add_organiser(item);
    } else if (!select.is_organiser_selected(k)) {
        add_drag(k);
    }
    organiser_pressed = true;
    full_refresh();
    return {};
}

void MATRIX__View::organiser_release()
{
    if (!drag_exists())
        return;
    focus_area = kFocusOrganiser;
    select.organiser(get_drag(0));
}

void MATRIX__View::put_organiser_drag(NSPasteboard* board)
{
    putDrag(board, kMatrixTermsDragType, CFRef<CFStringRef>::adopt(create_organisers_as_cfString()),
            CFRef<CFDataRef>::adopt(create_selected_organisers_as_data()));
    organiser_drop_active = true;
}

CFRef<NSMenu*> MATRIX__View::organiser_context_menu(NSPoint p)
{
    organiser_item_edited = -1;
    bool on_operation = false;
    const SInt32 k = organiser_item_at(p, on_operation);
    focus_area = kFocusOrganiser;
    full_refresh();
    if (k >= 0 && on_operation) {
        organiser_item_edited = k;
        return operation_menu(k, "No operation");
    }
    if (k < 0) {
        select.clear_organisers();
        return {};
    }
    select.organiser(k);
    organiser_item_edited = k;
    CFArrayRef column = get_Organiser_column();
    const bool first_is_not = k == 0 && column && (get_operation(column, 0) & kMatrixOpMask) == kMatrixOpNot;
    auto menu = newMenu();
    if (first_is_not)
        addCommand(menu.get(), id(), "No operation", "NOOP", true);
    else
        addCommand(menu.get(), id(), "NOT", "NOT ", true);
    menu->addItem(CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem()).get());
    addCommand(menu.get(), id(), "Remove", "REMO", k != 0);
    addSubmenu(menu.get(), "Add", add_menu.get());
    addSubmenu(menu.get(), "Info", info_menu.get());
    addCommand(menu.get(), id(), "Cut", "CUT ", k != 0);
    addCommand(menu.get(), id(), "Copy", "COPY", true);
    addCommand(menu.get(), id(), "Paste", "PAST", true);
    return menu;
}

bool MATRIX__View::organiser_drag_over(NSPasteboard* board)
{
    const void* types[] = {kMatrixColumnsDragType, kMatrixTermsDragType};
    auto accepted = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 2, &kCFTypeArrayCallBacks));
    if (!board || !board->availableTypeFromArray(accepted.get()))
        return false;
    organiser_drag_active = get_Organiser_column() != nullptr;
    if (organiser_view)
        organiser_view->setNeedsDisplay(true);
    return true;
}

void MATRIX__View::organiser_drag_leave()
{
    organiser_drag_active = false;
    if (organiser_view)
        organiser_view->setNeedsDisplay(true);
}

bool MATRIX__View::organiser_drop(NSPoint p, NSPasteboard* board)
{
    organiser_drag_active = false;
    const SInt32 position = find_position_in_organiser(std::trunc(p.x));
    bool done = false;
    if (auto columns = create_Data_From_Pasteboard(board, kMatrixColumnsDragType)) {
        remember_for_undo();
        done = copy_dragged_column_data_into_organiser(columns.get(), position);
        if (!done)
            NSBeep();
    } else if (auto terms = create_Data_From_Pasteboard(board, kMatrixTermsDragType)) {
        remember_for_undo();
        done = move_dragged_data_in_organiser(terms.get(), position);
    }
    recount_needed = true;
    full_refresh();
    return done;
}
