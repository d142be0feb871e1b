#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"
#include "platform/appkit/services/beep.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace matrix;

namespace {

// The n-th values of a selection read, from the highest down.
std::vector<SInt32> descending(const std::function<SInt32(SInt32)>& nth)
{
    std::vector<SInt32> indices;
    for (SInt32 n = 0, i = nth(0); i != -1; i = nth(++n))
        indices.push_back(i);
    std::sort(indices.rbegin(), indices.rend());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

void removeLines(CFMutableArrayRef lines, const std::vector<SInt32>& indices, const char* message)
{
    for (SInt32 i : indices) {
        if (i < 0 || i >= CFArrayGetCount(lines)) {
            matrixLog(message, i);
            continue;
        }
        CFArrayRemoveValueAtIndex(lines, i);
    }
}

// Whether term k of the column exists (its operation is element 2k + 2).
bool hasTerm(CFArrayRef column, SInt32 k) { return k >= 0 && 2 * k + 2 < CFArrayGetCount(column); }

}  // namespace

void MATRIX__View::remove_selected_columns_and_rows()
{
    const auto shown_columns = descending([this](SInt32 n) { return select.get_selected_column(n); });
    const auto shown_rows = descending([this](SInt32 n) { return select.get_selected_row(n); });
    removeLines(swap ? rows.get() : columns.get(), shown_columns,
                "Invalid column_select in remove_selected_columns_and_rows. select=%d");
    removeLines(swap ? columns.get() : rows.get(), shown_rows,
                "Invalid row_select in remove_selected_columns_and_rows. select=%d");
    select.clear();
}

void MATRIX__View::remove_selected_organiser()
{
    CFMutableArrayRef column = get_Organiser_column();
    if (!column) {
        matrixLog("No organiser in remove_selected_organiser");
        return;
    }
    selection_changed = true;
    for (SInt32 k : descending([this](SInt32 n) { return select.get_selected_organiser(n); })) {
        if (k <= 0)
            continue;
        select.clear_organiser(k);
        if (!hasTerm(column, k)) {
            matrixLog("Invalid index in remove_selected_organiser. index=%d", 2 * k + 1);
            continue;
        }
        CFArrayRemoveValueAtIndex(column, 2 * k + 2);
        CFArrayRemoveValueAtIndex(column, 2 * k + 1);
    }
    update_Column_name(column);
}

void MATRIX__View::set_operation_in_organiser(SInt32 k, SInt32 operation)
{
    CFMutableArrayRef column = get_Organiser_column();
    if (!column)
        return;
    selection_changed = true;
    if (hasTerm(column, k)) {
        const SInt32 word = (get_operation(column, k) & ~kMatrixOpMask) | (operation & kMatrixOpMask);
        CFArraySetValueAtIndex(column, 2 * k + 2, int32Number(word).get());
    } else {
        matrixLog("set_operation_in_organiser out of range %d", k);
    }
    update_Column_name(column);
}

void MATRIX__View::swap_header_dimensions()
{
    std::swap(column_header_height, row_header_width);
    column_header_height = std::max(column_header_height, g_MATRIX_Minimum_column_and_row_size);
    row_header_width = std::max(row_header_width, g_MATRIX_Minimum_column_and_row_size);
}

namespace {

bool insertLine(CFMutableArrayRef lines, CFArrayRef line, SInt32 position, const char* refusal)
{
    if (position < 0) {
        matrixLog("%s", refusal);
        return false;
    }
    const CFIndex at = std::min<CFIndex>(position, CFArrayGetCount(lines));
    CFArrayInsertValueAtIndex(lines, at, deepCopy(line).get());
    return true;
}

// The arrays of a line list of pasted or dropped data, in order; other elements are left out.
std::vector<CFArrayRef> linesOf(CFDictionaryRef data, const char* key)
{
    std::vector<CFArrayRef> lines;
    CFTypeRef list = valueFor(data, key);
    for (CFIndex i = 0; isArray(list) && i < CFArrayGetCount(static_cast<CFArrayRef>(list)); ++i)
        if (CFArrayRef line = arrayAt(static_cast<CFArrayRef>(list), i))
            lines.push_back(line);
    return lines;
}

}  // namespace

void MATRIX__View::add_raw_column(CFArrayRef column, SInt32 position)
{
    if (insertLine(columns.get(), column, position, "Invalid pos in add_raw_column"))
        recount_needed = true;
}

void MATRIX__View::add_raw_row(CFArrayRef row, SInt32 position)
{
    if (insertLine(rows.get(), row, position, "Invalid pos in add_raw_row"))
        recount_needed = true;
}

SInt32 MATRIX__View::move_dragged_data_into_column(CFDictionaryRef data)
{
    SInt32 position = swap ? row_insert_line : column_insert_line;
    if (position == -1 || !isArray(valueFor(data, "columns")))
        return 0;
    position = std::min(position, num_raw_columns());
    const auto lines = linesOf(data, "columns");
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        add_raw_column(*line, position);
    select.clear();
    for (SInt32 i = 0; i < SInt32(lines.size()); ++i)
        swap ? select.add_row(position + i) : select.add_column(position + i);
    return SInt32(lines.size());
}

void MATRIX__View::move_dragged_data_into_row(CFDictionaryRef data)
{
    SInt32 position = swap ? column_insert_line : row_insert_line;
    if (position == -1 || !isArray(valueFor(data, "rows")))
        return;
    position = std::min(position, num_raw_rows());
    const auto lines = linesOf(data, "rows");
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        add_raw_row(*line, position);
    select.clear();
    for (SInt32 i = 0; i < SInt32(lines.size()); ++i)
        swap ? select.add_column(position + i) : select.add_row(position + i);
}

bool MATRIX__View::move_dragged_data_in_organiser(CFDictionaryRef data, SInt32 position)
{
    position = std::max(position, 1);
    CFMutableArrayRef column = get_Organiser_column();
    if (!column) {
        matrixLog("No organiser");
        return false;
    }
    CFTypeRef labels = valueFor(data, "labels");
    if (!isArray(labels)) {
        matrixLog("Unknown key in drag");
        return false;
    }
    if (organiser_drop_active)
        position = remove_selected_organiser_items_except_main_label_and_realign_move_position(position);
    for (const MATRIX__Select_Entry& e : select.entries()) {
        if (e.is_organiser()) {
            select.clear_organiser(e.organiser_item);
            break;
        }
    }
    auto pairs = static_cast<CFArrayRef>(labels);
    SInt32 inserted = 0;
    for (CFIndex i = CFArrayGetCount(pairs) / 2 * 2 - 2; i >= 0; i -= 2) {
        CFArrayRef path = arrayAt(pairs, i);
        CFTypeRef word = elementAt(pairs, i + 1);
        SInt32 operation = 0;
        if (!path || !isNumber(word) || !CFNumberGetValue(static_cast<CFNumberRef>(word), kCFNumberSInt32Type, &operation))
            continue;
        if (is_label_in_column(path, column)) {
            NSBeep();
            continue;
        }
        const CFIndex before = CFArrayGetCount(column);
        add_label_to_organiser(path, operation, position);
        if (CFArrayGetCount(column) == before)
            continue;
        select.add_organiser(position + inserted++);
    }
    update_Column_name(column);
    return inserted > 0;
}

// ---- Drag list, highlights and insert lines ----

void MATRIX__View::set_drag_empty() { drag_list = newArray(); }

void MATRIX__View::add_drag(SInt32 i)
{
    if (!drag_list)
        set_drag_empty();
    CFArrayAppendValue(drag_list.get(), int32Number(i).get());
}

bool MATRIX__View::drag_exists(SInt32 i) const
{
    for (SInt32 n = 0, d; (d = get_drag(n)) >= 0; ++n)
        if (d == i)
            return true;
    return false;
}

bool MATRIX__View::is_drag_intersecting_position(SInt32 p) const
{
    for (SInt32 n = 0, d; (d = get_drag(n)) >= 0; ++n)
        if (p == d || p == d + 1)
            return true;
    return false;
}

void MATRIX__View::set_column_highlight(SInt32 i) { column_highlight = i >= 0 && i < num_columns() ? i : -1; }

void MATRIX__View::set_row_highlight(SInt32 i) { row_highlight = i >= 0 && i < num_rows() ? i : -1; }

namespace {

// The insert line for p: -1 where it would touch a line that is dragged or, without a drag, a
// selected whole line (the n-th of which `selected` reads).
SInt32 insertLineAt(const MATRIX__View& m, SInt32 p, bool force, SInt32 count, const std::function<SInt32(SInt32)>& selected)
{
    if (p < 0)
        return -1;
    p = std::min(p, count);
    if (force)
        return p;
    if (m.drag_exists())
        return m.is_drag_intersecting_position(p) ? -1 : p;
    for (SInt32 n = 0, a; (a = selected(n)) >= 0; ++n)
        if (p == a || p == a + 1)
            return -1;
    return p;
}

// Moves the lines at the ascending shown indices to the line L as one block (the exchanges of the
// neighbours in one step each); answers the block's first and last index, or {-1, -1}.
std::pair<SInt32, SInt32> moveBlock(CFMutableArrayRef lines, const std::vector<SInt32>& s, SInt32 L)
{
    const auto moveTo = [lines](SInt32 from, SInt32 to) {
        if (from == to)
            return;
        CFRef<CFTypeRef> line = CFRef<CFTypeRef>::retain(CFArrayGetValueAtIndex(lines, from));
        CFArrayRemoveValueAtIndex(lines, from);
        CFArrayInsertValueAtIndex(lines, to, line.get());
    };
    SInt32 first = -1, last = -1;
    const auto used = [&](SInt32 target) {
        first = first < 0 ? target : std::min(first, target);
        last = std::max(last, target);
    };
    SInt32 d = 1;
    for (auto k = s.rbegin(); k != s.rend(); ++k) {
        if (*k >= L)
            continue;
        moveTo(*k, L - d);
        used(L - d++);
    }
    SInt32 m = 0;
    for (SInt32 k : s) {
        if (k < L)
            continue;
        moveTo(k, L + m);
        used(L + m++);
    }
    return {first, last};
}

std::vector<SInt32> ascending(const std::function<SInt32(SInt32)>& nth, SInt32 count)
{
    std::vector<SInt32> indices;
    for (SInt32 n = 0, i; (i = nth(n)) >= 0; ++n)
        if (i < count)
            indices.push_back(i);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

}  // namespace

void MATRIX__View::set_column_line(SInt32 p, bool force)
{
    column_insert_line = insertLineAt(*this, p, force, num_columns(), [this](SInt32 n) { return select.get_selected_column(n); });
}

void MATRIX__View::set_row_line(SInt32 p, bool force)
{
    row_insert_line = insertLineAt(*this, p, force, num_rows(), [this](SInt32 n) { return select.get_selected_row(n); });
}

namespace {

// Moves the selected whole shown columns (rows) to the shown line as one block and selects it.
void moveSelectedLines(MATRIX__View& m, bool columns, SInt32& insert_line)
{
    const SInt32 last = columns ? m.select.get_last_selected_column() : m.select.get_last_selected_row();
    if (last < 0 || insert_line == -1)
        return;
    const SInt32 shown = columns ? m.num_columns() : m.num_rows();
    const auto nth = [&m, columns](SInt32 n) {
        return columns ? m.select.get_sorted_selected_column(n) : m.select.get_sorted_selected_row(n);
    };
    const bool raw_rows = columns == m.swap;
    const auto [first, end] = moveBlock(raw_rows ? m.rows.get() : m.columns.get(), ascending(nth, shown),
                                        std::min(insert_line, shown));
    m.select.clear();
    for (SInt32 i = first; first >= 0 && i <= end; ++i)
        columns ? m.select.add_column(i) : m.select.add_row(i);
    insert_line = -1;
}

}  // namespace

void MATRIX__View::move_selected_columns() { moveSelectedLines(*this, true, column_insert_line); }

void MATRIX__View::move_selected_rows() { moveSelectedLines(*this, false, row_insert_line); }

namespace {

// Inserts copies of the selected whole shown columns (rows) at the shown line, in their order, and
// selects the copies.
void copySelectedLines(MATRIX__View& m, bool columns, SInt32& insert_line)
{
    if (insert_line < 0)
        return;
    const SInt32 shown = columns ? m.num_columns() : m.num_rows();
    const SInt32 line = std::min(insert_line, shown);
    std::vector<CFRef<CFTypeRef>> copies;
    const auto nth = [&m, columns](SInt32 n) {
        return columns ? m.select.get_sorted_selected_column(n) : m.select.get_sorted_selected_row(n);
    };
    for (SInt32 i : ascending(nth, shown))
        copies.push_back(matrix::deepCopy(columns ? m.get_Column(i) : m.get_Row(i)));
    const bool raw_rows = columns == m.swap;
    for (auto copy = copies.rbegin(); copy != copies.rend(); ++copy)
        raw_rows ? m.add_raw_row(static_cast<CFArrayRef>(copy->get()), line)
                 : m.add_raw_column(static_cast<CFArrayRef>(copy->get()), line);
    m.select.clear();
    for (SInt32 i = 0; i < SInt32(copies.size()); ++i)
        columns ? m.select.add_column(line + i) : m.select.add_row(line + i);
    insert_line = -1;
}

}  // namespace

void MATRIX__View::copy_selected_columns() { copySelectedLines(*this, true, column_insert_line); }

void MATRIX__View::copy_selected_rows() { copySelectedLines(*this, false, row_insert_line); }

// ---- Terms from drops ----

bool MATRIX__View::copy_dragged_column_data_into_organiser(CFDictionaryRef data, SInt32 position)
{
    position = std::max(position, 1);
    CFMutableArrayRef column = get_Organiser_column();
    if (!column)
        return false;
    if (CFTypeRef group = valueFor(data, "group"); isArray(group)) {
        add_group_to_organiser(static_cast<CFArrayRef>(deepCopy(group).get()), position);
        return true;
    }
    if (!isArray(valueFor(data, "columns"))) {
        matrixLog("Unknown key in drag");
        return false;
    }
    bool added = false;
    for (CFArrayRef dragged : linesOf(data, "columns")) {
        if (CFArrayGetCount(dragged) < 3) {
            matrixLog("Array to short in copy_dragged_column_data_into_organiser");
            continue;
        }
        CFArrayRef path = get_label(dragged, 0);
        if (!path || is_label_in_column(path, column))
            continue;
        const CFIndex before = CFArrayGetCount(column);
        add_label_to_organiser(static_cast<CFArrayRef>(deepCopy(path).get()), kMatrixOpAnd, position);
        added = added || CFArrayGetCount(column) > before;
    }
    return added;
}

bool MATRIX__View::add_organiser_label_to_column(CFArrayRef label, SInt32 operation, SInt32 raw_column)
{
    if (raw_column < 0 || raw_column >= num_raw_columns() || !isArray(label))
        return false;
    selection_changed = true;
    CFMutableArrayRef column = get_raw_Column(raw_column);
    if (!column || is_label_in_column(label, column))
        return false;
    CFArrayAppendValue(column, deepCopy(label).get());
    CFArrayAppendValue(column, int32Number(operation).get());
    update_Column_name(column);
    return true;
}

bool MATRIX__View::move_dragged_organiser_data_into_column(CFDictionaryRef data)
{
    SInt32 target = swap ? row_highlight : column_highlight;
    if (target == -1)
        return false;
    target = std::min(target, num_raw_columns());
    CFTypeRef labels = valueFor(data, "labels");
    if (!isArray(labels)) {
        matrixLog("Unknown key in drag");
        return false;
    }
    auto pairs = static_cast<CFArrayRef>(labels);
    bool added = false;
    for (CFIndex i = 0; i + 1 < CFArrayGetCount(pairs); i += 2) {
        SInt32 operation = 0;
        CFTypeRef word = elementAt(pairs, i + 1);
        if (!isNumber(word) || !CFNumberGetValue(static_cast<CFNumberRef>(word), kCFNumberSInt32Type, &operation))
            continue;
        added = add_organiser_label_to_column(arrayAt(pairs, i), operation, target) || added;
    }
    column_highlight = -1;
    row_highlight = -1;
    return added;
}

void MATRIX__View::remove_label_from_organiser(SInt32 k)
{
    select.clear_organiser(k);
    selection_changed = true;
    CFMutableArrayRef column = get_Organiser_column();
    if (!column)
        return;
    if (!hasTerm(column, k)) {
        matrixLog("Array to small in remove_selected_organiser_items_except_main_label_and_realign_move_position");
        return;
    }
    CFArrayRemoveValueAtIndex(column, 2 * k + 2);
    CFArrayRemoveValueAtIndex(column, 2 * k + 1);
}

SInt32 MATRIX__View::remove_selected_organiser_items_except_main_label_and_realign_move_position(SInt32 position)
{
    const std::vector<SInt32> items = drag_exists()
                                          ? std::vector<SInt32>{get_drag(0)}
                                          : descending([this](SInt32 n) { return select.get_selected_organiser(n); });
    for (SInt32 k : items) {
        if (k <= 0)
            continue;
        remove_label_from_organiser(k);
        if (k < position)
            --position;
    }
    return position;
}
