#include "timeline/model/menu_list.h"

#include "timeline/model/instance.h"
#include "timeline/model/labels.h"
#include "timeline/model/time_line.h"

#include <algorithm>

namespace {

constexpr std::size_t kLongestLabel = 255;

}  // namespace

namespace timeline {

namespace {

bool endsLine(char c)
{
    return c == '\r' || c == '\v';
}

}  // namespace

bool menuListHasLine(std::string_view list, std::string_view label)
{
    while (!list.empty()) {
        const auto end = std::find_if(list.begin(), list.end(), endsLine);
        if (std::string_view(list.begin(), end) == label)
            return true;
        list.remove_prefix(std::min<std::size_t>(end - list.begin() + 1, list.size()));
    }
    return false;
}

SInt32 addToMenuList(std::string& list, std::string_view label)
{
    std::string line(label);
    std::erase(line, '\r');
    if (line.empty())
        return -1;
    if (!list.empty() && list.back() != '\r')
        list += '\r';
    if (!menuListHasLine(list, line))
        list += line + '\r';
    return 0;
}

}  // namespace timeline

SInt32 Update_Menu_list_To_Include_All_XLabels(Time_Line__& timeline)
{
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
        for (SInt32 index = 1; index <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++index)
            if (const instance_STRUCT* instance = timeline.Get_instance_struct_Handle(row, index))
                for (const auto& label : instance->labels)
                    if (label)
                        timeline::addToMenuList(timeline.menu_list_text,
                                                timeline::labelByteText(*label).substr(0, kLongestLabel));
    return 0;
}
