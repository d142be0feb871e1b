// The tab-separated edit list.
#include "timeline/documents/edit_list_tsv.h"

#include "core/text/numbers_text.h"
#include "timeline/documents/edit_list_xml.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"

namespace {

void field(std::string& out, std::string_view text)
{
    out += text;
    out += '\t';
}

std::string timeText(double seconds)
{
    Str255 text{};
    Get_Time_pString_from_seconds(seconds, text, 1);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

}  // namespace

std::string EDIT_LIST__Edit_List_Bytes(const Time_Line__& timeline)
{
    std::string out;
    for (const char* heading : {"start time", "end time", "category", "Nth instance", "# descriptors", "descriptors..."})
        field(out, heading);
    out += '\r';
    for (const auto& [row, slot] : Instances_in_Start_Order(timeline)) {
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, slot);
        char name[256] = {};
        timeline.Get_Row_Name_cStr_DEP(row, name);
        field(out, timeText(record->start_time));
        field(out, timeText(record->end_time));
        field(out, name);
        field(out, std::to_string(slot));
        const SInt32 count = timeline.Get_Number_of_Visible_XLabels_of_Type(row, slot, 0);
        field(out, std::to_string(count));
        int written = 0;
        for (const auto& label : record->labels) {
            if (!label || !label->visible)
                continue;
            if (written > 0 && written % kEditListLabelsPerLine == 0)
                out += "\r\t\t\t\t\t";
            field(out, timeline::labelByteText(*label));
            ++written;
        }
        out += '\r';
    }
    return out;
}
