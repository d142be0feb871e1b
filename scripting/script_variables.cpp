#include "script_variables.h"

#include "platform/cf/string.h"

#include <algorithm>

STATS__Variables STATS__Variables::forCell(std::int32_t row, std::int32_t column)
{
    STATS__Variables variables;
    variables.row_ = row;
    variables.column_ = column;
    variables.set_variable(u"row", row);
    variables.set_variable(u"column", column);
    return variables;
}

STATS__Variables STATS__Variables::forButton(std::u16string_view name, std::u16string_view identifier)
{
    STATS__Variables variables;
    if (!name.empty())
        variables.set_variable(u"this_button", name);
    if (!identifier.empty())
        variables.set_variable(u"button_id", identifier);
    return variables;
}

STATS__Variable& STATS__Variables::slot(std::u16string_view name)
{
    if (const STATS__Variable* known = get_variable(name))
        return variables_[known - variables_.data()];
    STATS__Variable& added = variables_.emplace_back();
    added.name = name;
    return added;
}

void STATS__Variables::set_variable(std::u16string_view name, double number)
{
    STATS__Variable& variable = slot(name);
    variable.kind = STATS__Variable::number;
    variable.number_value = number;
}

void STATS__Variables::set_variable(std::u16string_view name, std::u16string_view text)
{
    STATS__Variable& variable = slot(name);
    variable.kind = STATS__Variable::string;
    variable.string_value = text;
}

void STATS__Variables::set_instances(std::u16string_view name, std::int32_t set)
{
    STATS__Variable& variable = slot(name);
    variable.kind = STATS__Variable::instances;
    variable.instances_value = set;
}

const STATS__Variable* STATS__Variables::get_variable(std::u16string_view name) const
{
    const std::u16string folded = CFStringFoldCase(name);
    const auto found = std::find_if(variables_.begin(), variables_.end(),
                                    [&](const STATS__Variable& variable) { return CFStringFoldCase(variable.name) == folded; });
    return found == variables_.end() ? nullptr : &*found;
}
