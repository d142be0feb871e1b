#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"
#include "platform/appkit/beep.h"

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
