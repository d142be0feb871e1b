#include "legacy_label_texts.h"

#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "time_line.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kBEL = 7;
constexpr size_t kMaximumOlderLabelBytes = 249;

bool isSeparator(unsigned char c) { return c == '/' || c == kBEL; }
bool isBlank(unsigned char c) { return isSeparator(c) || c == ' ' || c == 13 || c == 11 || c == 0; }

// The text without its leading and trailing blanks.
std::string_view trimmed(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && isBlank(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

std::string_view textOf(Handle h)
{
    return h ? std::string_view(*h, static_cast<size_t>(GetHandleSize(h))) : std::string_view();
}

const instance_STRUCT* recordOf(const Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    if (row < 1 || row > timeline.Number_Code_Rows())
        return nullptr;
    return timeline.Get_instance_struct_Handle(row, instance);
}

CFStringRef newStringFromBytes(const std::string& bytes)
{
    return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                   static_cast<CFIndex>(bytes.size()), TRANSLATE_v2__Get_ENCODING(), false);
}

}  // namespace

namespace timeline {

SInt32 olderLabelCount(std::string_view text)
{
    if (text.empty())
        return 0;
    std::string_view inner = trimmed(text);
    auto separators = std::count_if(inner.begin(), inner.end(), [](char c) { return isSeparator(static_cast<unsigned char>(c)); });
    return static_cast<SInt32>(std::min<long>(separators + 1, kMaximumOlderLabels));
}

std::string olderLabel(std::string_view text, SInt32 n, unsigned char& terminator)
{
    terminator = 255;
    if (n < 1 || n > olderLabelCount(text))
        return {};
    size_t start = 0;
    while (start < text.size() && isBlank(static_cast<unsigned char>(text[start])))
        ++start;
    for (SInt32 k = 1; k < n; ++k) {
        while (start < text.size() && !isSeparator(static_cast<unsigned char>(text[start])))
            ++start;
        if (start < text.size())
            ++start;
    }
    size_t end = start;
    while (end < text.size() && !isSeparator(static_cast<unsigned char>(text[end])))
        ++end;
    if (end < text.size())
        terminator = static_cast<unsigned char>(text[end]);
    std::string_view label = trimmed(text.substr(start, end - start));
    return std::string(label.substr(0, kMaximumOlderLabelBytes));
}

}  // namespace timeline

SInt32 Get_Number_of_labels_In_Instance__DEP_but_keep(const Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    const instance_STRUCT* record = recordOf(timeline, row, instance);
    if (!record)
        return 0;
    return timeline::olderLabelCount(textOf(record->note_text));
}

SInt32 UNUSED___Get_Nth_Label_in_instance(const Time_Line__& timeline, SInt32 row, SInt32 instance, SInt32 n,
                                          StringPtr text_out, unsigned char& terminator_out)
{
    text_out[0] = 0;
    terminator_out = 255;
    if (row < 1 || row > timeline.Number_Code_Rows()) {
        Bug(PSTR("Rows too big - Get_Nth_ Label_in_instance."));
        return -1;
    }
    const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(PSTR("Instance number out of range - Get_Nth_ Label_in_instance."));
        return -1;
    }
    std::string_view text = textOf(record->note_text);
    if (n < 0 || n > timeline::olderLabelCount(text))
        return 1;
    std::string label = timeline::olderLabel(text, n, terminator_out);
    text_out[0] = static_cast<unsigned char>(label.size());
    std::memcpy(text_out + 1, label.data(), label.size());
    return 0;
}

SInt32 Do_Any_Instances_Have_Old_Label_Format(const Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct* record = timeline.Get_Handle_to_row_struct(row);
        if (!record) {
            Bug(PSTR("Missing row - Do_Any_Instances_Have_Old_Label_Format"));
            continue;
        }
        for (SInt32 i = 1; i <= record->c_nu_instances(); ++i) {
            const instance_STRUCT* instance = record->instance(i);
            if (instance && instance->note_text && GetHandleSize(instance->note_text) > 0)
                return 1;
        }
    }
    return 0;
}

SInt32 Copy_Old_Instance_Labels_to_new_XLabels_format(Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        const row_struct* record = timeline.Get_Handle_to_row_struct(row);
        if (!record)
            continue;
        for (SInt32 i = 1; i <= record->c_nu_instances(); ++i) {
            const instance_STRUCT* instance = record->instance(i);
            if (!instance || !instance->note_text)
                continue;
            std::string text(textOf(instance->note_text));
            SInt32 count = timeline::olderLabelCount(text);
            for (SInt32 k = 1; k <= count; ++k) {
                unsigned char terminator = 0;
                std::string label = timeline::olderLabel(text, k, terminator);
                if (label.empty())
                    continue;
                CFRef<CFStringRef> cf = CFRef<CFStringRef>::adopt(newStringFromBytes(label));
                if (cf)
                    timeline.XLABEL__Add_CF_Array(row, i, cf.get(), 1, 0, 0, nullptr);
            }
        }
    }
    return 0;
}
