// The group index of the column header: which adjacent label columns share a group box.
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"

using namespace matrix;

namespace {

bool in_drag_list(const MATRIX__View& m, SInt32 i)
{
    for (SInt32 k = 0; m.get_drag(k) >= 0; ++k)
        if (m.get_drag(k) == i)
            return true;
    return false;
}

// Path elements from j to the end are equal, element by element (exact comparison).
bool same_groups(CFArrayRef a, CFArrayRef b, CFIndex j)
{
    for (CFIndex k = j; k < CFArrayGetCount(a); ++k) {
        CFStringRef x = stringAt(a, k), y = stringAt(b, k);
        if (!x || !y || CFStringCompare(x, y, 0) != kCFCompareEqualTo)
            return false;
    }
    return true;
}

}  // namespace

void MATRIX__View::create_group_index(bool dragged_only, bool printing)
{
    group_indexes.clear();
    struct Previous {
        CFArrayRef path = nullptr;
        SInt32 kind = 0;
        SInt32 column = -1;
        std::size_t entry = 0;
    };
    std::optional<Previous> previous;
    for (SInt32 i = 0; i < num_raw_columns(); ++i) {
        CFArrayRef column = get_raw_Column(i);
        bool taken = !dragged_only || in_drag_list(*this, i);
        if (printing && !(swap ? is_row_printable(column) : is_column_printable(column)))
            taken = false;
        const SInt32 op = get_operation(column, 0);
        const bool plain_not = (op & (kMatrixOpMask | kMatrixGroup | kMatrixLabelGroup)) == kMatrixOpNot;
        if (!taken || num_labels(column) != 1 || plain_not) {
            previous.reset();
            if (taken || !printing)
                group_indexes.emplace_back();
            continue;
        }
        CFArrayRef path = get_label(column, 0);
        const bool group = op & kMatrixGroup;
        const SInt32 kind = op & (kMatrixGroup | kMatrixLabelGroup);
        std::vector<SInt32> entry;
        const CFIndex count = path ? CFArrayGetCount(path) : 0;
        if (count < 2 && !group) {
            entry.push_back(0);
        } else {
            const bool selected = select.is_column_selected(i);
            for (CFIndex j = group ? 0 : 1; j < count; ++j) {
                const std::size_t e = group ? j : j - 1;
                const bool continues = previous && CFArrayGetCount(previous->path) == count && previous->kind == kind &&
                                       same_groups(path, previous->path, j) &&
                                       (printing || select.is_column_selected(previous->column) == selected);
                if (!continues || e >= group_indexes[previous->entry].size()) {
                    entry.push_back(1);
                    continue;
                }
                std::vector<SInt32>& before = group_indexes[previous->entry];
                if (before[e] >= 1) {
                    before[e] = 2;
                    entry.push_back(-1);
                } else {
                    const SInt32 k = -before[e];
                    group_indexes[previous->entry - k][e] = k + 2;
                    entry.push_back(-(k + 1));
                }
            }
        }
        group_indexes.push_back(std::move(entry));
        previous = Previous{path, kind, i, group_indexes.size() - 1};
    }
}
