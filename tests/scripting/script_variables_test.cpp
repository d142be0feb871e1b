#include "scripting/script_variables.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptVariables, RunsStartWithTheVariablesOfTheirCellOrButton)
{
    const auto cell = STATS__Variables::forCell(3, 2);
    ASSERT_NE(cell.get_variable(u"ROW"), nullptr);
    EXPECT_EQ(cell.get_variable(u"row")->number_value, 3);
    EXPECT_EQ(cell.get_variable(u"Column")->number_value, 2);
    EXPECT_EQ(cell.get_variable(u"this_button"), nullptr);

    const auto button = STATS__Variables::forButton(u"Goal", u"");
    EXPECT_EQ(button.get_variable(u"this_button")->string_value, u"Goal");
    EXPECT_EQ(button.get_variable(u"button_id"), nullptr);
    EXPECT_EQ(button.row(), -1);
    EXPECT_EQ(STATS__Variables::forButton(u"Goal", u"g1").get_variable(u"button_id")->string_value, u"g1");
}

TEST(ScriptVariables, AnAssignmentReplacesValueAndKindUnderAnyCaseOfTheName)
{
    auto variables = STATS__Variables::forButton(u"", u"");
    variables.set_variable(u"Goals", 2);
    variables.set_variable(u"\u00C9t\u00E9", u"summer");
    variables.set_instances(u"GOALS", 5);
    ASSERT_EQ(variables.variables().size(), 2u);
    EXPECT_EQ(variables.variables()[0].name, u"Goals");
    EXPECT_EQ(variables.get_variable(u"goals")->kind, STATS__Variable::instances);
    EXPECT_EQ(variables.get_variable(u"goals")->instances_value, 5);
    EXPECT_EQ(variables.get_variable(u"\u00E9T\u00C9")->string_value, u"summer");
    EXPECT_EQ(variables.get_variable(u"other"), nullptr);
}

}  // namespace
