#include "analysis/matrix/matrix_view.h"

#include "analysis/matrix/count_rule.h"
#include "analysis/matrix/plist_values.h"
#include "codewindow/code_button.h"
#include "codewindow/document_data.h"
#include "core/text/id_text.h"
#include "core/main_thread.h"
#include "model/timeline/time_line.h"

#include <algorithm>
#include <vector>

using namespace matrix;

namespace {

CFComparisonResult compareIgnoringCase(CFTypeRef a, CFTypeRef b)
{
    if (!isString(a) || !isString(b)) {
        matrixLog("name are NULL in is_label_in_label_list");
        return isString(a) == isString(b) ? kCFCompareEqualTo : (isString(a) ? kCFCompareLessThan : kCFCompareGreaterThan);
    }
    return CFStringCompare(static_cast<CFStringRef>(a), static_cast<CFStringRef>(b), kCFCompareCaseInsensitive);
}

// Equal paths: the same count and the same strings, exactly.
bool exactlyEqual(CFArrayRef a, CFArrayRef b) { return a && b && CFEqual(a, b); }

void sortByNameIgnoringCase(CFMutableArrayRef names)
{
    std::vector<CFRef<CFTypeRef>> items;
    for (CFIndex i = 0; i < CFArrayGetCount(names); ++i) {
        CFTypeRef item = CFArrayGetValueAtIndex(names, i);
        if (!isString(item))
            matrixLog("Error in array type for sort_names_alphabetically");
        items.push_back(CFRef<CFTypeRef>::retain(item));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return compareIgnoringCase(a.get(), b.get()) < 0; });
    CFArrayRemoveAllValues(names);
    for (const auto& item : items)
        CFArrayAppendValue(names, item.get());
}

bool containsEqual(CFArrayRef list, CFTypeRef value)
{
    return CFArrayContainsValue(list, CFRangeMake(0, CFArrayGetCount(list)), value);
}

CFRef<CFMutableArrayRef> copyOfStrings(CFArrayRef path)
{
    auto copy = newArray();
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        CFStringRef element = stringAt(path, i);
        if (!element) {
            matrixLog("Invalid label in add_label_to_my_label_list_using_sort");
            continue;
        }
        CFArrayAppendValue(copy.get(), CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, element)).get());
    }
    return copy;
}

CFRef<CFArrayRef> pathOf(CFStringRef name)
{
    const void* element = name;
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &element, 1, &kCFTypeArrayCallBacks));
}

}  // namespace

CFComparisonResult MATRIX__View::compare_label_order(CFArrayRef a, CFArrayRef b)
{
    const CFIndex na = CFArrayGetCount(a);
    const CFIndex nb = CFArrayGetCount(b);
    for (CFIndex i = 0; i < std::min(na, nb); ++i) {
        const CFComparisonResult order = compareIgnoringCase(CFArrayGetValueAtIndex(a, na - 1 - i),
                                                             CFArrayGetValueAtIndex(b, nb - 1 - i));
        if (order != kCFCompareEqualTo)
            return order;
    }
    // The path with more elements (the deeper label) comes first.
    return na == nb ? kCFCompareEqualTo : (na > nb ? kCFCompareLessThan : kCFCompareGreaterThan);
}

void MATRIX__View::collect_all_rows_from_timeline() { collect_from_timeline(false); }

void MATRIX__View::collect_all_labels_and_rows_from_timeline() { collect_from_timeline(true); }

void MATRIX__View::collect_from_timeline(bool labels)
{
    Time_Line__* timeline = get_Timeline();
    if (!timeline)
        return;
    column_header_height = 0;
    row_header_width = 0;
    const bool byName = matrixPreference("Ignore_groups_for_new_matrix");
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r) {
        CFStringRef name = timeline->Get_Row_Name_cfStr_Ptr(r);
        Str255 id{};
        timeline->Get_Row_Unique_ID(r, id);
        const auto idString = idText(std::string_view(reinterpret_cast<const char*>(id + 1), id[0]));
        if (row_exists(name, idString.get()))
            matrixLog("Duplicate rows in timeline");
        else
            add_row(name, idString.get());
        if (!labels)
            continue;
        const row_struct* row = timeline->Get_Handle_to_row_struct(r);
        for (SInt32 slot = 1; row && slot <= row->c_nu_instances(); ++slot) {
            const instance_STRUCT* record = row->instance(slot);
            if (!record || !record->is_visible())
                continue;
            for (const auto& label : record->labels) {
                CFArrayRef path = label && label->visible ? label->c_LABELS_mut_array.get() : nullptr;
                if (CFArrayGetCount(path) == 0)
                    continue;
                if (byName) {
                    CFStringRef own = stringAt(path, 0);
                    if (own && !label_group_exists(own))
                        add_column_with_label_group(own);
                } else if (!instance_label_exists(path)) {
                    add_column_with_label(path);
                }
            }
        }
    }
    change_count = 0;
}

void MATRIX__View::collect_all_buttons_from_code2(const CWDocument* document)
{
    CFArrayRef buttons = document ? document->buttons() : nullptr;
    const bool byName = matrixPreference("Ignore_groups_for_new_matrix");
    for (CFIndex i = 0; i < CFArrayGetCount(buttons); ++i) {
        const auto* button = static_cast<const CWButton*>(CFArrayGetValueAtIndex(buttons, i));
        CFStringRef name = button ? button->p_primaryName() : nullptr;
        if (!name)
            continue;
        if (button->p_codeButtonType() == CWButtonType_Code) {
            add_row(name, nullptr);
        } else if (button->p_codeButtonType() == CWButtonType_Label) {
            if (byName) {
                if (!label_group_exists(name))
                    add_column_with_label_group(name);
            } else if (auto path = pathOf(name); !instance_label_exists(path.get())) {
                add_column_with_label(path.get());
            }
        }
    }
}

CFIndex MATRIX__View::find_label_in_label_list_using_sort(CFArrayRef list, CFArrayRef path, bool& found)
{
    found = false;
    if (!list || !path) {
        matrixLog("Invalid input parameters in is_label_in_label_list");
        return 0;
    }
    CFIndex low = 0;
    CFIndex high = CFArrayGetCount(list);
    while (low < high) {
        const CFIndex middle = low + (high - low) / 2;
        if (compare_label_order(arrayAt(list, middle), path) == kCFCompareLessThan)
            low = middle + 1;
        else
            high = middle;
    }
    // Paths equal in the order (differing in case only) keep the order in which they came.
    CFIndex i = low;
    for (; i < CFArrayGetCount(list) && compare_label_order(arrayAt(list, i), path) == kCFCompareEqualTo; ++i) {
        if (exactlyEqual(arrayAt(list, i), path)) {
            found = true;
            return i;
        }
    }
    return i;
}

void MATRIX__View::add_label_to_my_label_list_using_sort(CFArrayRef path)
{
    if (!path) {
        matrixLog("Invalid input parameters in add_label_to_my_label_list_using_sort");
        return;
    }
    bool found = false;
    const CFIndex index = find_label_in_label_list_using_sort(label_list.get(), path, found);
    if (!found)
        CFArrayInsertValueAtIndex(label_list.get(), std::clamp<CFIndex>(index, 0, CFArrayGetCount(label_list.get())),
                                  copyOfStrings(path).get());
}

void MATRIX__View::add_label_to_my_label_list(CFArrayRef path)
{
    if (!path) {
        matrixLog("Invalid input parameters in add_label_to_my_label_list");
        return;
    }
    if (find_label_in_label_list(label_list.get(), path) < 0)
        CFArrayAppendValue(label_list.get(), copyOfStrings(path).get());
}

CFIndex MATRIX__View::find_label_in_label_list(CFArrayRef list, CFArrayRef path)
{
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        if (exactlyEqual(arrayAt(list, i), path))
            return i;
    }
    return -1;
}

void MATRIX__View::add_row_to_my_row_list(CFStringRef name)
{
    if (!name) {
        matrixLog("Invalid input parameters in add_row_to_my_row_list");
        return;
    }
    if (!is_row_in_row_list(row_list.get(), name))
        CFArrayAppendValue(row_list.get(), CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name)).get());
}

bool MATRIX__View::is_row_in_row_list(CFArrayRef list, CFStringRef name)
{
    if (!list || !name) {
        matrixLog("Invalid input parameters in is_row_in_row_list");
        return false;
    }
    return containsEqual(list, name);
}

CFMutableArrayRef MATRIX__View::create_grouped_array_from_list(CFArrayRef label_list)
{
    if (!label_list) {
        matrixLog("Invalid label_list in create_grouped_array_from_list");
        return nullptr;
    }
    CFMutableArrayRef top = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; i < CFArrayGetCount(label_list); ++i) {
        CFArrayRef path = arrayAt(label_list, i);
        add_label_to_grouped_array(path, top, CFArrayGetCount(path) - 1);
    }
    return top;
}

void MATRIX__View::add_label_to_grouped_array(CFArrayRef path, CFMutableArrayRef array, CFIndex depth)
{
    if (!path || !array || depth < 0 || depth >= CFArrayGetCount(path) || !stringAt(path, depth)) {
        matrixLog("Invalid input in add_label_to_grouped_array. label_pos=%ld, label=%p, label_array=%p",
                  static_cast<long>(depth), static_cast<const void*>(path), static_cast<const void*>(array));
        return;
    }
    CFStringRef name = stringAt(path, depth);
    if (depth == 0) {
        CFArrayAppendValue(array, CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name)).get());
        return;
    }
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        CFArrayRef node = arrayAt(array, i);
        if (!node)
            continue;
        CFStringRef group = stringAt(node, 0);
        if (!group) {
            matrixLog("Group is NULL in add_label_to_grouped_array");
            continue;
        }
        if (CFEqual(group, name)) {
            add_label_to_grouped_array(path, const_cast<NSMutableArray*>(static_cast<const NSMutableArray*>(node)), depth - 1);
            return;
        }
    }
    auto node = newArray();
    CFArrayAppendValue(node.get(), CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, name)).get());
    CFArrayAppendValue(array, node.get());
    add_label_to_grouped_array(path, node.get(), depth - 1);
}

void MATRIX__View::update_label_list_and_row_list()
{
    Time_Line__* timeline = core::isMainThread() ? get_Timeline() : nullptr;
    if (!timeline)
        return;
    CFArrayRemoveAllValues(label_list.get());
    CFArrayRemoveAllValues(row_list.get());
    add_labels_tree();
    for (SInt32 r = 1; r <= timeline->Number_Code_Rows(); ++r) {
        if (CFStringRef name = timeline->Get_Row_Name_cfStr_Ptr(r))
            add_row_to_my_row_list(name);
    }
    sortByNameIgnoringCase(row_list.get());
    set_timeline_cf({});
    flat_ = snapshot_of(timeline, true);
    // The snapshot holds each distinct label path of the visible instances once.
    for (std::uint32_t label : flat_->labels_in_order)
        add_label_to_my_label_list_using_sort(createPath(flat_->labels()[label]).get());
}

void MATRIX__View::add_labels_tree()
{
    // The labels tree is a spreadsheet window; until spreadsheets exist no timeline has one.
    matrixLog("add_labels_tree: Unable to find labels tree");
}

void MATRIX__View::add_labels_tree_cells(SInt32 row_count, SInt32 label_columns,
                                         const std::function<CFStringRef(SInt32 column, SInt32 row)>& text)
{
    if (label_columns < 1) {
        matrixLog("add_labels_tree: No columns to make a labels tree");
        return;
    }
    std::vector<std::uint8_t> used(std::size_t(row_count + 1) * std::size_t(label_columns + 1), 0);
    auto mark = [&](SInt32 column, SInt32 row) -> std::uint8_t& { return used[std::size_t(row) * (label_columns + 1) + column]; };
    auto hasText = [&](SInt32 column, SInt32 row) {
        CFStringRef t = text(column, row);
        return t && CFStringGetLength(t) > 0;
    };
    for (SInt32 row = row_count; row >= 1; --row) {
        for (SInt32 column = label_columns; column >= 1; --column) {
            if (!hasText(column, row) || mark(column, row))
                continue;
            mark(column, row) = 1;
            auto path = newArray();
            CFArrayAppendValue(path.get(), text(column, row));
            SInt32 from = row;
            for (SInt32 left = column - 1; left >= 1; --left) {
                SInt32 found = 0;
                for (SInt32 up = from; up >= 1 && !found; --up) {
                    if (hasText(left, up))
                        found = up;
                }
                if (!found) {
                    from = row;
                    continue;
                }
                CFArrayAppendValue(path.get(), text(left, found));
                mark(left, found) = 1;
                from = found;
            }
            add_label_to_my_label_list_using_sort(path.get());
        }
    }
}

void MATRIX__View::add_labels_to_label_group_list(CFArrayRef list)
{
    if (!list) {
        matrixLog("Label list is null in add_labels_to_label_group_list");
        return;
    }
    if (!label_group_list) {
        matrixLog("label group list is NULL in add_labels_to_label_group_list");
        return;
    }
    for (CFIndex i = 0; i < CFArrayGetCount(list); ++i) {
        CFStringRef name = stringAt(arrayAt(list, i), 0);
        if (!name) {
            matrixLog("No element in label list in add_labels_to_label_group_list");
            continue;
        }
        if (!containsEqual(label_group_list.get(), name))
            CFArrayAppendValue(label_group_list.get(), name);
    }
    sortByNameIgnoringCase(label_group_list.get());
}
