// The menu list text of a timeline: labels added once each as carriage-return-ended lines.
#include "timeline_fixture.h"

#include "timeline/model/instance.h"
#include "timeline/model/menu_list.h"

#include <string>

namespace {

TEST(MenuList, LabelsAreAddedOnceAsLines)
{
    const struct {
        const char* what;
        std::string list, label, after;
        SInt32 result;
    } cases[] = {
        {"to an empty list", "", "Goal", "Goal\r", 0},
        {"already a line", "Shot\rGoal\r", "Goal", "Shot\rGoal\r", 0},
        {"last line without its return", "Shot", "Goal", "Shot\rGoal\r", 0},
        {"a line ended by a vertical tab counts", "Goal\vShot\r", "Goal", "Goal\vShot\r", 0},
        {"carriage returns removed", "", "Go\ral", "Goal\r", 0},
        {"only the start of a line is no match", "Goals\r", "Goal", "Goals\rGoal\r", 0},
        {"empty once returns are removed", "Shot\r", "\r", "Shot\r", -1},
    };
    for (const auto& c : cases) {
        std::string list = c.list;
        EXPECT_EQ(timeline::addToMenuList(list, c.label), c.result) << c.what;
        EXPECT_EQ(list, c.after) << c.what;
    }
}

class MenuListTimeline : public TimelineTest {};

TEST_F(MenuListTimeline, EveryLabelOfEveryInstanceJoinsTheList)
{
    rows(2);
    add(1, 0, 10);
    add(2, 20, 30);
    add(2, 40, 50);
    auto label = [&](SInt32 row, SInt32 instance, const char* text) {
        const auto cf = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
        timeline.XLABEL__Add_CF_Array(row, instance, cf.get(), 1, 0, 0, nullptr);
    };
    label(1, 1, "Goal");
    label(2, 1, "Shot");
    label(2, 2, "Goal");
    label(2, 2, "Miss");
    timeline.Get_instance_struct_Handle(2, 2)->labels.back()->visible = 0;   // hidden labels count
    timeline.menu_list_text = "Shot";
    EXPECT_EQ(Update_Menu_list_To_Include_All_XLabels(timeline), 0);
    EXPECT_EQ(timeline.menu_list_text, "Shot\rGoal\rMiss\r");
}

}  // namespace
