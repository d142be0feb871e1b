// The soak test's instances: 4 s long every 5 s from 6 s, each ending before the movie does, never
// added twice.
#include "developer/soak_test.h"

#include "model/timeline/time_line.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<double, double>> instancesOf(const Time_Line__& timeline, SInt32 row)
{
    std::vector<std::pair<double, double>> found;
    for (SInt32 i = 1; i <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++i) {
        double start = 0, end = 0;
        SInt32 selected = 0, visible = 0;
        if (timeline.Get_Instance_Info(0, row, i, start, end, selected, visible) == 0 && visible)
            found.emplace_back(start, end);
    }
    return found;
}

TEST(SoakTest, InstancesFollowTheMoviesLength)
{
    using Times = std::vector<std::pair<double, double>>;
    struct Case {
        double duration;
        Times expected;
    };
    for (const Case& c : {Case{12, {{6, 10}}}, Case{15.5, {{6, 10}, {11, 15}}}, Case{5, {}}}) {
        Time_Line__ timeline;
        timeline.set_suppress_change_notices(1);
        const SInt32 row = timeline.Get_or_Add_row_with_Name_cf(CFSTR("test c"));
        KQ_Soak_Test_Add_Instances(timeline, row, c.duration);
        KQ_Soak_Test_Add_Instances(timeline, row, c.duration);
        EXPECT_EQ(instancesOf(timeline, row), c.expected) << c.duration;
    }
}

}  // namespace
