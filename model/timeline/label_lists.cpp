#include "label_lists.h"

#include "core/text/bytestrings.h"
#include "platform/cf/string.h"
#include "platform/toolbox/text_utils.h"
#include "labels.h"
#include "time_line.h"
#include "timeline_undo.h"
#include "core/text/menu_list_text.h"
#include "core/text/text_shortening.h"
#include "core/undo_record.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace {

bool isLeadingBlank(char c) { return c == '/' || c == 0 || c == 11 || c == 13 || c == ' '; }

std::span<const UInt8> bytesOf(std::string_view text)
{
    return {reinterpret_cast<const UInt8*>(text.data()), text.size()};
}

CFRef<CFStringRef> decoded(ConstStr255Param text, CFStringEncoding encoding)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithPascalString(kCFAllocatorDefault, text, encoding));
}

}  // namespace

void Strip_Chars_from_Start_of_Label_String(std::string& text)
{
    std::size_t first = 0;
    while (first < text.size() && isLeadingBlank(text[first]))
        ++first;
    text.erase(0, first);
}

SInt32 Time_Line__::Get_Index_of_label_in_label_list(std::string& text) const
{
    Strip_Chars_from_Start_of_Label_String(text);
    for (std::size_t i = 0; i < unique_labels_.size(); ++i)
        if (unique_labels_[i].name == text)
            return static_cast<SInt32>(i + 1);
    return 0;
}

SInt32 Time_Line__::Add_label_to_unique_label_list_if_necessary(std::string text)
{
    SInt32 index = Get_Index_of_label_in_label_list(text);
    if (index == 0) {
        unique_labels_.push_back({text, text, 0});
        index = unique_labels_count();
    }
    ++unique_labels_[static_cast<std::size_t>(index - 1)].occurrences;
    return index;
}

void Time_Line__::Dispose_All_Structs_for_Unique_Labels_List() { unique_labels_.clear(); }

SInt32 Time_Line__::Get_Nth_Unique_Label_from_TiLi_existing_Unique_label_list(SInt32 n, std::string& out) const
{
    out.clear();
    if (n < 1 || n > unique_labels_count())
        return 1;
    out = unique_labels_[static_cast<std::size_t>(n - 1)].output_name;
    return 0;
}

SInt32 Time_Line__::Create_Structure_list_of_UNIQUE_instance_labels()
{
    Dispose_All_Structs_for_Unique_Labels_List();
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const row_struct* record = Get_Handle_to_row_struct(row);
        for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i) {
            const instance_STRUCT* instance = record->instance(i);
            if (!instance || instance->is_deleted())
                continue;
            for (const auto& label : instance->labels)
                if (label && label->visible)
                    Add_label_to_unique_label_list_if_necessary(std::string(timeline::labelByteText(*label)));
        }
    }
    return 0;
}

SInt32 Time_Line__::Search_and_Replace_in_all_XLabels__DEP(ConstStr255Param find, ConstStr255Param replace)
{
    if (find[0] == 0 && replace[0] == 0)
        return 0;
    const auto sought = std::span(find + 1, find[0]);
    const CFRef<CFStringRef> replacement = decoded(replace, kCFStringEncodingMacRoman);
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const row_struct* record = Get_Handle_to_row_struct(row);
        for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i) {
            instance_STRUCT* instance = record->instance(i);
            if (!instance)
                continue;
            const std::size_t count = instance->labels.size();
            for (std::size_t position = 0; position < count && position < instance->labels.size(); ++position) {
                xLabels_class__* label = instance->labels[position].get();
                if (label && platform::text::macRomanEqualIgnoringCaseAndMarks(
                                 bytesOf(timeline::labelByteText(*label)), sought)) {
                    XLABEL__Add_CF_Array(row, i, replacement.get(), 1, 0, 0, nullptr);
                    label->visible = 0;
                }
                Delete_All_Invisible_XLabels(row, i);
            }
        }
    }
    return 0;
}

SInt32 Time_Line__::Search_and_Replace_in_all_Row_Categories__DEP(ConstStr255Param find, ConstStr255Param replace)
{
    const CFRef<CFStringRef> sought = decoded(find, kCFStringEncodingMacRoman);
    const CFRef<CFStringRef> replacement = decoded(replace, TRANSLATE_v2__Get_ENCODING());
    if (!sought || !replacement)
        return 0;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(Get_Row_Name_cfStr(row));
        if (name && CFStringCompare(name.get(), sought.get(), 0) == kCFCompareEqualTo)
            Set_Row_Name_cf(row, replacement.get(), 0);
    }
    return 0;
}

namespace {

// Replaces in place as Replace_Text_in_Labels_and_Row_Names asks: the number of replacements.
CFIndex replaceIn(CFMutableStringRef text, CFStringRef find, CFStringRef replace, bool match_case, bool whole_text)
{
    const CFOptionFlags options = match_case ? CFOptionFlags{0} : CFOptionFlags{kCFCompareCaseInsensitive};
    if (!whole_text)
        return CFStringFindAndReplace(text, find, replace, CFRangeMake(0, CFStringGetLength(text)), options);
    if (CFStringCompare(text, find, options) != kCFCompareEqualTo)
        return 0;
    CFStringReplaceAll(text, replace);
    return 1;
}

}  // namespace

SInt32 Time_Line__::Replace_Text_in_Labels_and_Row_Names(CFStringRef find, CFStringRef replace, bool match_case,
                                                         bool whole_text)
{
    if (!find || CFStringGetLength(find) == 0 || !replace)
        return 0;
    const CFIndex entriesBefore = undo_manager_->entryCount();
    Prepare_Undo(kUndoTimelineEdit, window_ref_);
    UNDO__Remember_Whole_Timeline(1);
    CFIndex count = 0;
    for (const auto& row : rows_) {
        for (const auto& instance : row->instances_) {
            bool changed = false;
            for (const auto& label : instance->labels) {
                CFMutableArrayRef path = label && label->visible ? label->c_LABELS_mut_array.get() : nullptr;
                bool ownPath = false;   // a path may be shared with copies of the label
                for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
                    auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
                        kCFAllocatorDefault, 0, static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, i))));
                    const CFIndex replaced = replaceIn(text.get(), find, replace, match_case, whole_text);
                    if (replaced == 0)
                        continue;
                    count += replaced;
                    changed = true;
                    if (!ownPath) {
                        path = timeline::pathForEdit(*label);
                        ownPath = true;
                    }
                    CFArraySetValueAtIndex(path, i, text.get());
                    if (i == 0) {
                        label->c_label_cfMut = std::move(text);
                        label->Copy_Label_CF_to_cStr();
                    }
                }
            }
            if (changed)
                instance->changed();
        }
    }
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        const CFMutableStringRef name = Get_Row_Name_cfStr_Ptr(row);
        if (!name)
            continue;
        auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name));
        const CFIndex replaced = replaceIn(text.get(), find, replace, match_case, whole_text);
        if (replaced > 0 && Set_Row_Name_cf(row, text.get(), 0) == 0)
            count += replaced;
    }
    if (count == 0) {
        if (undo_manager_->entryCount() > entriesBefore)
            undo_manager_->dropNewestEntry();
        return 0;
    }
    changed_since_save_ = 1;
    if (ns_window_)
        Note_Change(kTimelineChangeInstances);
    return static_cast<SInt32>(count);
}

SInt32 Add_string_to_Menu_list_text_if_unique(std::string& list, std::string label)
{
    std::erase(label, '\r');
    if (label.empty())
        return -1;
    if (!list.empty() && list.back() != '\r')
        list += '\r';
    if (Is_string_already_in_Master_Labels_List_TEXT(list, label))
        return 0;
    list += label;
    list += '\r';
    return 0;
}

SInt32 Time_Line__::add_menu_list_label(std::string label)
{
    return Add_string_to_Menu_list_text_if_unique(menu_list_text_, std::move(label));
}

SInt32 Update_Menu_list_To_Include_All_XLabels(Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct* record = timeline.Get_Handle_to_row_struct(row);
        for (SInt32 i = 1; record && i <= record->c_nu_instances(); ++i) {
            const instance_STRUCT* instance = record->instance(i);
            if (!instance)
                continue;
            for (const auto& label : instance->labels) {
                const std::string_view text = label ? timeline::labelByteText(*label) : std::string_view();
                if (!text.empty())
                    timeline.add_menu_list_label(std::string(text.substr(0, 255)));
            }
        }
    }
    return 0;
}

void Limit_Length_of_all_Instances_Output_Unique_Labels_to(Time_Line__& timeline, SInt32 width)
{
    std::vector<timeline::UniqueLabel> labels = timeline.unique_labels();
    for (timeline::UniqueLabel& record : labels) {
        record.output_name = record.name;
        Limit_pString_Length_To(record.output_name, width);
    }
    timeline.set_unique_labels(std::move(labels));
}

SInt32 Time_Line__::Sort_Alphabetically_Structure_list_of_instance_labels()
{
    std::vector<CFRef<CFStringRef>> keys;
    for (const auto& record : unique_labels_) {
        keys.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
            kCFAllocatorDefault, reinterpret_cast<const UInt8*>(record.name.data()),
            static_cast<CFIndex>(record.name.size()), TRANSLATE_v2__Get_ENCODING(), false)));
        if (!keys.back())
            return -1;
    }
    for (std::size_t i = 0; i < unique_labels_.size(); ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < unique_labels_.size(); ++j)
            if (CFStringCompare(keys[j].get(), keys[smallest].get(), kCFCompareLocalized) == kCFCompareLessThan)
                smallest = j;
        std::swap(unique_labels_[i], unique_labels_[smallest]);
        std::swap(keys[i], keys[smallest]);
    }
    return 0;
}

SInt32 Time_Line__::Set_HighLight_Flag_for_instances(SInt32 row, std::string_view label)
{
    const row_struct* record = Get_Handle_to_row_struct(row);
    for (SInt32 n = 1; record && n <= record->c_nu_instances(); ++n) {
        const instance_STRUCT* instance = record->instance(n);
        if (!instance->is_visible())
            continue;
        const bool carries = std::any_of(instance->labels.begin(), instance->labels.end(), [&](const auto& held) {
            return held && held->visible && timeline::labelByteText(*held) == label;
        });
        if (carries)
            Set_Instance_Selection(row, n, 1);
    }
    return 0;
}
