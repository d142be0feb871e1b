#include "analysis/matrix/matrix_settings.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"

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
