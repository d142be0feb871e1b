#include "script_commands.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::u16string_view, 159> kCommandRules{
    u"newline", u"exit", u"decimal", u"convert_string", u"convert_number", u"rangeEquals", u"rangeNotEqualTo",
    u"rangeLessThan", u"rangeLessThanOrEqualTo", u"rangeGreaterThan", u"rangeGreaterThanOrEqualTo",
    u"overlap_length", u"open_timeline", u"notOpenTimeline", u"timeline_join", u"from_all_timelines", u"from",
    u"name_id", u"id_name", u"code", u"id_result", u"cell", u"cell_string", u"sum_cells", u"large", u"small",
    u"ranklargest", u"ranksmallest", u"rankuniquelargest", u"rankuniquesmallest", u"index1", u"index2", u"lookup1",
    u"show", u"send_button_window", u"send_button", u"cell_color", u"row_color", u"send_button_color_window",
    u"send_button_color_window2", u"send_button_color", u"send_button_color2", u"send_color", u"button_color",
    u"button_color2", u"button_opacity", u"button_color3", u"send_text_color_window", u"send_text_color_window2",
    u"send_text_color", u"send_text_color2", u"text_color", u"send_text_color3", u"send_text_color4",
    u"text_color2", u"output_color", u"button_state", u"button_state_window", u"rename", u"rename_group",
    u"add_label", u"send_button_name_window", u"send_button_name", u"move_button_front", u"move_button_back",
    u"push_button_up_window", u"push_button_window", u"push_button", u"push_button_up", u"push_button2",
    u"push_button_up2", u"push_button3", u"push_button_up3", u"where", u"active_instances", u"get_instance",
    u"marker_instances", u"limit", u"clock_time", u"timer", u"timer2", u"seconds", u"minutes",
    u"startTimeLessThan", u"startTimeLessThanOrEqualTo", u"startTimeGreaterThan", u"startTimeGreaterThanOrEqualTo",
    u"startTimeEquals", u"endTimeLessThan", u"endTimeLessThanOrEqualTo", u"endTimeGreaterThan",
    u"endTimeGreaterThanOrEqualTo", u"endTimeEquals", u"timeLessThan", u"timeLessThanOrEqualTo",
    u"timeGreaterThan", u"timeGreaterThanOrEqualTo", u"timeEquals", u"group", u"group2", u"group_equal",
    u"group_notEqual", u"row_name", u"rowLessThan", u"rowLessThanOrEqualTo", u"rowGreaterThan",
    u"rowGreaterThanOrEqualTo", u"row_notequal", u"row_equals", u"label", u"labels", u"label_in", u"labels_in",
    u"label_and", u"label_or", u"label_not", u"label_in_group_equal", u"label_in_group_notEqual",
    u"label_in_group_lessThan", u"label_in_group_lessThanOrEqualTo", u"label_in_group_greaterThan",
    u"label_in_group_greaterThanOrEqualTo", u"label_equal", u"label_notEqual", u"label_lessThan",
    u"label_lessThanOrEqualTo", u"label_greaterThan", u"label_greaterThanOrEqualTo", u"length", u"count",
    u"count_number", u"index_instance", u"unique", u"overlap", u"start", u"end", u"getvar", u"varequal",
    u"if_else", u"if", u"less_than", u"greater_than", u"less_than_equal", u"greater_than_equal", u"equal",
    u"not_equal", u"logic_or", u"logic_and", u"logic_not", u"floor", u"ceiling", u"round", u"abs", u"add",
    u"minus", u"mult", u"div", u"power", u"negative"};

}  // namespace

bool isScriptCommandRule(std::u16string_view name)
{
    return std::find(kCommandRules.begin(), kCommandRules.end(), name) != kCommandRules.end();
}
