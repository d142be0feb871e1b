// The labels of one instance by position: lookups, counts, selectors, fields, renaming, copying,
// the older adders and the searches.
#include "instance_labels.h"

#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "core/text/string_conversions.h"
#include "model/services.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/text_utils.h"
#include "instance.h"
#include "labels.h"
#include "time_line.h"
#include "timeline_change.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

namespace {

using Text = CFRef<CFStringRef>;
using MutableText = CFRef<CFMutableStringRef>;

constexpr SInt32 kTextLabel = 1;
constexpr std::size_t kSeriesBytesRead = 20'000;
constexpr Size kSeriesBytesExpected = 10'000;

bool passesTypeFilter(const xLabels_class__& label, SInt32 type)
{
    return type == 0 || (type > 0 && label.label_type == type);
}

std::string_view pascalText(ConstStr255Param text)
{
    return {reinterpret_cast<const char*>(text + 1), text[0]};
}

std::string_view handleText(Handle text)
{
    return {*text, static_cast<std::size_t>(GetHandleSize(text))};
}

void copyToPascal(std::string_view bytes, StringPtr out)
{
    const std::size_t length = std::min<std::size_t>(bytes.size(), 255);
    out[0] = static_cast<unsigned char>(length);
    std::copy_n(bytes.data(), length, out + 1);
}

void setByteText(xLabels_class__& label, std::string_view bytes)
{
    label.c_label_Str.emplace(bytes);
}

MutableText mutableCopy(CFStringRef text)
{
    return MutableText::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
}

// A developer log line: the message followed by the title of the timeline's window.
void bugWithTitle(const Time_Line__& timeline, const char* message)
{
    CFStringRef title = nullptr;
    if (timeline.window_ref())
        std::ignore = CopyWindowTitleAsCFString(timeline.window_ref(), &title);
    const Text owned = Text::adopt(title);
    const Text start = Text::adopt(CFStringCreateWithUTF8(message));
    const MutableText line = mutableCopy(start.get());
    if (owned)
        CFStringAppend(line, owned.get());
    Bug(line.get());
}

// The record for the selectors and searches: null, logged, for an instance that does not exist.
instance_STRUCT* existingRecord(const Time_Line__& timeline, SInt32 row, SInt32 instance, const char* caller)
{
    instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record)
        Bug(Text::adopt(CFStringCreateWithUTF8(std::string(caller) + ": no instance")).get());
    return record;
}

// The absolute position (from 1) of the visible label of rank n among those passing the type
// filter; 0 when there is none.
SInt32 positionOfRank(const xLabels_list& labels, SInt32 n, SInt32 type)
{
    if (n < 1)
        return 0;
    SInt32 rank = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const xLabels_class__* label = labels[i].get();
        if (label && label->visible && passesTypeFilter(*label, type) && ++rank == n)
            return static_cast<SInt32>(i + 1);
    }
    return 0;
}

// The outcome of a selector: its result (0 found, 1 none, -1 no instance) and the label found.
struct Ranked {
    SInt32 result = -1;
    const xLabels_class__* label = nullptr;
    SInt32 position = 0;
};

Ranked findRanked(const Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 n, SInt32 type, const char* caller)
{
    const instance_STRUCT* record = existingRecord(timeline, row, instance, caller);
    if (!record)
        return {};
    const SInt32 position = positionOfRank(record->labels, n, type);
    if (position == 0)
        return {1, nullptr, 0};
    return {0, record->labels[position - 1].get(), position};
}

bool isVisibleText(const xLabels_class__& label)
{
    return label.visible && label.label_type == kTextLabel;
}

bool contains(std::string_view text, std::string_view sought)
{
    return !sought.empty() && text.find(sought) != std::string_view::npos;
}

std::string labelSearchText(const xLabels_class__& label, SInt32 fold)
{
    const std::string_view bytes = timeline::labelByteText(label);
    return fold ? timeline::foldCaseAndMarks(bytes) : std::string(bytes);
}

}  // namespace

x2Labels_class::~x2Labels_class()
{
    Bug(CFSTR("~x2Labels_class"));
}

// ---- Lookup and counting ----

xLabels_class__* Time_Line__::Get_XLabel_class_Ptr_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return nullptr;
    if (position < 1 || position > static_cast<SInt32>(record->labels.size())) {
        Bug(PSTR("Get_XLabel_class_Ptr_AbsPos: no label at"), position);
        return nullptr;
    }
    return record->labels[position - 1].get();
}

SInt32 Time_Line__::Get_Total_Number_of_Xlabels_In_Instance(SInt32 row, SInt32 instance) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    return record ? static_cast<SInt32>(record->labels.size()) : 0;
}

SInt32 Time_Line__::Get_Number_of_Visible_XLabels_of_Type(SInt32 row, SInt32 instance, SInt32 type) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return 0;
    const auto count = std::ranges::count_if(record->labels, [type](const auto& label) {
        return label && label->visible && passesTypeFilter(*label, type);
    });
    return static_cast<SInt32>(count);
}

// ---- Selecting the n-th visible label ----

SInt32 Time_Line__::Get_real_position_for_Nth_Visible_XLabel_of_type_in_instance(SInt32 row, SInt32 instance, SInt32 n,
                                                                                 SInt32 type, SInt32& type_out,
                                                                                 SInt32& position_out) const
{
    position_out = 0;
    const Ranked found = findRanked(*this, row, instance, n, type, "Get_real_position_for_Nth_Visible_XLabel");
    if (found.label) {
        type_out = found.label->label_type;
        position_out = found.position;
    }
    return found.result;
}

SInt32 Time_Line__::Get_Nth_Visible_XLabel_Array__804(SInt32 row, SInt32 instance, SInt32 n, SInt32 type,
                                                      CFMutableArrayRef& path_out, SInt32& type_out, SInt32& code_out,
                                                      SInt32& position_out) const
{
    if (path_out) {
        Bug(CFSTR("Get_Nth_Visible_XLabel_Array__804: path out was not empty"));
        CFRelease(path_out);
    }
    path_out = nullptr;
    type_out = code_out = position_out = 0;
    const Ranked found = findRanked(*this, row, instance, n, type, "Get_Nth_Visible_XLabel_Array__804");
    if (found.label) {
        path_out = timeline::copyLabelPath(found.label->c_LABELS_mut_array.get());
        type_out = found.label->label_type;
        code_out = found.label->label_code;
        position_out = found.position;
    }
    return found.result;
}

SInt32 Time_Line__::Get_Nth_Visible_XLabel_CF_of_type_in_instance__y611__DEP(SInt32 row, SInt32 instance, SInt32 n,
                                                                             SInt32 type, CFMutableStringRef& text_out,
                                                                             SInt32& type_out, SInt32& code_out,
                                                                             SInt32& position_out) const
{
    static int deprecation_lines = 0;
    if (deprecation_lines < 9) {
        ++deprecation_lines;
        Bug(CFSTR("Get_Nth_Visible_XLabel_CF_of_type_in_instance__y611__DEP is deprecated"));
    }
    if (text_out)
        CFRelease(text_out);
    text_out = nullptr;
    type_out = code_out = position_out = 0;
    const Ranked found = findRanked(*this, row, instance, n, type, "Get_Nth_Visible_XLabel_CF_of_type_in_instance");
    if (found.label) {
        if (const CFStringRef name = timeline::labelName(*found.label))
            text_out = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name);
        type_out = found.label->label_type;
        code_out = found.label->label_code;
        position_out = found.position;
    }
    return found.result;
}

SInt32 Time_Line__::Get_Nth_Visible_XLabel_of_type_in_instance_DEP(SInt32 row, SInt32 instance, SInt32 n, SInt32 type,
                                                                   StringPtr text_out, SInt32& type_out,
                                                                   SInt32& position_out) const
{
    text_out[0] = 0;
    type_out = position_out = 0;
    const Ranked found = findRanked(*this, row, instance, n, type, "Get_Nth_Visible_XLabel_of_type_in_instance_DEP");
    if (found.label) {
        copyToPascal(timeline::labelByteText(*found.label), text_out);
        type_out = found.label->label_type;
        position_out = found.position;
    }
    return found.result;
}

// ---- Fields of one label ----

SInt32 Time_Line__::Is_XLabel_Visible_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const
{
    if (const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position))
        return label->visible;
    bugWithTitle(*this, "0 ptr Is_XLabel_Visible_AbsPos - ");
    return 0;
}

SInt32 Time_Line__::Set_XLabel_Visibility_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32 value)
{
    xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label) {
        bugWithTitle(*this, "0 ptr Set_XLabel_Visibility_AbsPos - ");
        return -1;
    }
    label->visible = value;
    Get_instance_struct_Handle(row, instance)->changed();
    return 0;
}

SInt32 Time_Line__::Get_XLabel_Undo_Value_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32& value_out) const
{
    const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label)
        return -1;
    value_out = label->undo_state;
    return 0;
}

SInt32 Time_Line__::Set_XLabel_Undo_Value_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32 value)
{
    xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label)
        return -1;
    label->undo_state = value;
    return 0;
}

SInt32 Time_Line__::Get_XLabel_Special_marker_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const
{
    if (const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position))
        return label->special_marker;
    Bug(CFSTR("0 ptr Get_XLabel_Special_marker_AbsPos"));
    return 0;
}

SInt32 Time_Line__::Set_XLabel_Special_marker_AbsPos(SInt32 row, SInt32 instance, SInt32 position, SInt32 value)
{
    xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label) {
        Bug(CFSTR("0 ptr Set_XLabel_Special_marker_AbsPos"));
        return -1;
    }
    label->special_marker = value;
    return 0;
}

SInt32 Time_Line__::Is_XLabel_row_selected_in_edit_window_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const
{
    if (const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position))
        return label->edit_selected;
    Bug(CFSTR("0 ptr Is_XLabel_row_selected_in_edit_window_AbsPos"));
    return 0;
}

SInt32 Time_Line__::Set_XLabel_row_selection_value_in_edit_window_AbsPos(SInt32 row, SInt32 instance,
                                                                         SInt32 position, SInt32 value)
{
    if (row < 1 || instance < 1 || position < 1)
        return -1;
    xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label) {
        Bug(CFSTR("0 ptr Set_XLabel_row_selection_value_in_edit_window_AbsPos"));
        return -1;
    }
    label->edit_selected = static_cast<UInt8>(value);
    return 0;
}

SInt32 Time_Line__::Set_ALL_XLabel_row_selection_values_in_edit_window_AbsPos(SInt32 row, SInt32 instance,
                                                                              SInt32 value)
{
    instance_STRUCT* record =
        existingRecord(*this, row, instance, "Set_ALL_XLabel_row_selection_values_in_edit_window");
    if (!record)
        return -1;
    for (const auto& label : record->labels) {
        if (label)
            label->edit_selected = static_cast<UInt8>(value);
    }
    return 0;
}

SInt32 Time_Line__::Is_XLabel_Empty_AbsPos(SInt32 row, SInt32 instance, SInt32 position) const
{
    const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label) {
        bugWithTitle(*this, "0 ptr Is_XLabel_Empty_AbsPos - ");
        return 0;
    }
    const CFArrayRef path = label->c_LABELS_mut_array.get();
    if (CFArrayGetCount(path) == 0)
        return 1;
    const auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 0));
    return !name || CFStringGetLength(name) == 0 ? 1 : 0;
}

SInt32 Time_Line__::Get_XLabel_AbsPos__pStr___DEP(SInt32 row, SInt32 instance, SInt32 position, StringPtr text_out,
                                                  SInt32& type_out) const
{
    text_out[0] = 0;
    type_out = 0;
    const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label)
        return -1;
    type_out = label->label_type;
    if (label->label_type == kTextLabel)
        copyToPascal(timeline::labelByteText(*label), text_out);
    return 0;
}

SInt32 Time_Line__::Get_XLabel_AbsPos__CF(SInt32 row, SInt32 instance, SInt32 position, CFMutableStringRef& text_out,
                                          SInt32& type_out, SInt32& code_out) const
{
    if (text_out)
        Bug(CFSTR("Get_XLabel_AbsPos__CF: text out was not empty"));
    const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label)
        return -1;
    type_out = label->label_type;
    code_out = label->label_code;
    if (label->label_type != kTextLabel)
        return 0;
    CFStringRef name = timeline::labelName(*label);
    if (!name || CFStringGetLength(name) == 0)
        name = label->c_label_cfMut.get();
    if (!name) {
        Bug(CFSTR("c_label_cfMut - is zero"));
        return -1;
    }
    text_out = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, name);
    return 0;
}

SInt32 Time_Line__::XLABEL__Copy_Mutable_Array_AbsPos__805(SInt32 row, SInt32 instance, SInt32 position,
                                                           CFMutableArrayRef& path_out) const
{
    if (path_out)
        Bug(CFSTR("XLABEL__Copy_Mutable_Array_AbsPos__805: path out was not empty"));
    path_out = nullptr;
    const xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label)
        return 0;
    if (label->c_LABELS_mut_array) {
        path_out = timeline::copyLabelPath(label->c_LABELS_mut_array.get());
    } else if (label->c_label_cfMut) {
        path_out = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
        CFArrayAppendValue(path_out, mutableCopy(label->c_label_cfMut.get()).get());
    }
    return 0;
}

// ---- Naming and copying ----

SInt32 Time_Line__::XLABEL__Set_Name_AbsPos__CF(SInt32 row, SInt32 instance, SInt32 position, CFStringRef text)
{
    if (!text)
        return -1;
    xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label) {
        Bug(CFSTR("XLABEL__Set_Name_AbsPos__CF: no label"));
        return -1;
    }
    if (const CFMutableArrayRef path = timeline::pathForEdit(*label)) {
        if (CFArrayGetCount(path) > 0)
            CFArraySetValueAtIndex(path, 0, Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, text)).get());
        else
            Bug(CFSTR("XLABEL__Set_Name_AbsPos__CF: empty path"));
    }
    label->c_label_cfMut = mutableCopy(text);
    label->Copy_Label_CF_to_cStr();
    Get_instance_struct_Handle(row, instance)->changed();
    return 0;
}

SInt32 Time_Line__::Set_XLabel_Name_AbsPos(SInt32 row, SInt32 instance, SInt32 position, ConstStr255Param text)
{
    xLabels_class__* label = Get_XLabel_class_Ptr_AbsPos(row, instance, position);
    if (!label) {
        Bug(CFSTR("Set_XLabel_Name_AbsPos: no label"));
        return -1;
    }
    setByteText(*label, pascalText(text));
    label->Copy_Label_cStr_to_CF();
    if (const CFMutableArrayRef path = timeline::pathForEdit(*label)) {
        if (CFArrayGetCount(path) == 0)
            Bug(CFSTR("Set_XLabel_Name_AbsPos: empty path"));
        else if (label->c_label_cfMut)
            CFArraySetValueAtIndex(path, 0, mutableCopy(label->c_label_cfMut.get()).get());
    }
    Get_instance_struct_Handle(row, instance)->changed();
    return 0;
}

SInt32 Time_Line__::Copy_XLabel_Values_from_label1_to_label2_AbsPos(SInt32 row1, SInt32 instance1, SInt32 position1,
                                                                    SInt32 row2, SInt32 instance2, SInt32 position2)
{
    const xLabels_class__* source = Get_XLabel_class_Ptr_AbsPos(row1, instance1, position1);
    xLabels_class__* target = Get_XLabel_class_Ptr_AbsPos(row2, instance2, position2);
    if (!source || !target)
        return -1;
    Get_instance_struct_Handle(row2, instance2)->changed();
    return XLABEL__Copy_SPECIFIC_values_from_label_to_label(source, target);
}

// ---- Adding ----

SInt32 Time_Line__::Add_XLabel__DEP(SInt32 row, SInt32 instance, ConstStr255Param text, SInt32 type,
                                    SInt32 undo_value)
{
    if (text[0] == 0)
        return 0;
    CFStringRef converted = nullptr;
    Copy_pStr_to_cfString(text, &converted);
    if (const Text string = Text::adopt(converted)) {
        XLABEL__Add_CF_Array(row, instance, string.get(), type, 1, undo_value, nullptr);
        return 0;
    }
    if (row < 1 || instance < 1)
        return -1;
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return -1;
    auto label = std::make_unique<xLabels_class__>();
    label->label_type = type;
    label->undo_state = undo_value;
    if (type == kTextLabel) {
        setByteText(*label, pascalText(text));
        label->Copy_Label_cStr_to_CF();
    }
    record->labels.push_back(std::move(label));
    record->changed();
    return static_cast<SInt32>(record->labels.size());
}

SInt32 Time_Line__::Add_XLabel_if_not_already_in_instance__DEP(SInt32 row, SInt32 instance, ConstStr255Param text,
                                                               SInt32 type, SInt32 undo_value)
{
    if (text[0] > 0 && Get_First_Visible_Position_Of_String_Label_In_Instance__DEP(row, instance, text) > 0)
        return -1;
    Add_XLabel__DEP(row, instance, text, type, undo_value);
    return 0;
}

SInt32 Time_Line__::Add_XLabels_from_Series(SInt32 row, SInt32 instance, Handle text)
{
    if (!text)
        return 0;
    if (GetHandleSize(text) > kSeriesBytesExpected)
        Bug(CFSTR("Add_XLabels_from_Series: long series"));
    const std::string_view series = handleText(text).substr(0, kSeriesBytesRead);
    std::size_t start = 0;
    for (std::size_t slash = series.find('/'); slash != std::string_view::npos; slash = series.find('/', start)) {
        const std::string_view piece = series.substr(start, slash - start);
        start = slash + 1;
        if (piece.size() > 255) {
            Bug(CFSTR("Add_XLabels_from_Series: label longer than 255 bytes left out"));
            continue;
        }
        Str255 label;
        copyToPascal(piece, label);
        Add_XLabel__DEP(row, instance, label, kTextLabel, 1);
    }
    return 0;
}

SInt32 Time_Line__::Append_XLabels_from_Instance_to_Instance_cf(SInt32 source_row, SInt32 source_instance,
                                                                SInt32 target_row, SInt32 target_instance,
                                                                SInt32 skip_duplicates)
{
    const instance_STRUCT* source = Get_instance_struct_Handle(source_row, source_instance);
    instance_STRUCT* target = Get_instance_struct_Handle(target_row, target_instance);
    if (!source || !target)
        return 0;
    const std::size_t before = target->labels.size();
    timeline::appendVisibleLabels(*source, *target, skip_duplicates != 0);
    if (target->labels.size() == before)
        return 0;
    resetLastCodingCaptureOLabelModeIfNewEvent();
    if (label_mode_state_ == kCodingModeLabels && !is_importing_xml_)
        markAllInstancesOverlappingThisInstanceAsBeingManuallyEdited(target_row, target_instance);
    modelServices().timelineWindow.update_linked_label_windows(*this, target_row, target_instance);
    return 0;
}

// ---- Searching ----

SInt32 Time_Line__::Is_Str_In_any_label_in_instance(SInt32 row, SInt32 instance, Handle text, SInt32 fold) const
{
    const instance_STRUCT* record = existingRecord(*this, row, instance, "Is_Str_In_any_label_in_instance");
    if (!record)
        return -1;
    if (!text)
        return 0;
    const std::string_view sought = handleText(text);
    const bool found = std::ranges::any_of(record->labels, [&](const auto& label) {
        return label && isVisibleText(*label) && contains(labelSearchText(*label, fold), sought);
    });
    return found ? 1 : 0;
}

SInt32 Time_Line__::Count_cStr_visible_XLabels_in_Instance(SInt32 row, SInt32 instance, Handle text,
                                                           SInt32 fold) const
{
    const instance_STRUCT* record = existingRecord(*this, row, instance, "Count_cStr_visible_XLabels_in_Instance");
    if (!record)
        return -1;
    if (!text)
        return 0;
    const std::string sought = fold ? timeline::foldCaseAndMarks(handleText(text)) : std::string(handleText(text));
    const auto count = std::ranges::count_if(record->labels, [&](const auto& label) {
        return label && isVisibleText(*label) && contains(labelSearchText(*label, fold), sought);
    });
    return static_cast<SInt32>(count);
}

SInt32 Time_Line__::Is_Label_Str_In_Instance(SInt32 row, SInt32 instance, ConstStr255Param text) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return 0;
    const auto sought = std::span(reinterpret_cast<const UInt8*>(text + 1), text[0]);
    const SInt32 rank = timeline::firstVisibleLabel(record->labels, nullptr, [sought](const xLabels_class__& label) {
        const std::string_view bytes = timeline::labelByteText(label);
        return platform::text::macRomanEqualIgnoringCaseAndMarks(
            std::span(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size()), sought);
    });
    return rank > 0 ? 1 : 0;
}

SInt32 Time_Line__::Get_First_Visible_Position_Of_String_Label_In_Instance__DEP(SInt32 row, SInt32 instance,
                                                                                ConstStr255Param text,
                                                                                SInt32* absolute_position) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record || text[0] == 0)
        return 0;
    const std::string_view sought = pascalText(text);
    return timeline::firstVisibleLabel(record->labels, absolute_position, [sought](const xLabels_class__& label) {
        return timeline::labelByteText(label) == sought;
    });
}

SInt32 Time_Line__::Get_First_Visible_Position_Of_String_Label_CF_In_Instance_2006(SInt32 row, SInt32 instance,
                                                                                   CFStringRef text,
                                                                                   SInt32* absolute_position) const
{
    const instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record || !text || CFStringGetLength(text) == 0)
        return 0;
    return timeline::firstVisibleLabel(record->labels, absolute_position, [text](const xLabels_class__& label) {
        const CFStringRef name = timeline::labelName(label);
        return name && CFStringCompare(name, text, 0) == kCFCompareEqualTo;
    });
}
