// Rows made from two rows: A and B, A or B, not A.
#include "timeline_fixture.h"

using Times = std::vector<std::pair<double, double>>;

class RowCombining : public TimelineTest {
protected:
    // Row 1 holds A, row 2 B, row 3 the result.
    Times combine(const Times& a, const Times& b, SInt32 operation, double movie = 0)
    {
        for (SInt32 row = 1; row <= 3; ++row)
            timeline.Instance__Delete_All_Instances_from_memory_in_Row(row);
        timeline.set_movie_duration(movie);
        for (const auto& [start, end] : a)
            add(1, start, end);
        for (const auto& [start, end] : b)
            add(2, start, end);
        EXPECT_EQ(timeline.Do_Combine_Row_Operation(1, 2, 3, operation), 0);
        return visibleTimes(3);
    }
};

TEST_F(RowCombining, OperationsGiveTheCommonTimeTheUnionOrTheGaps)
{
    rows(3);
    const struct {
        Times a, b;
        SInt32 operation;
        double movie;
        Times result;
    } cases[] = {
        {{{10, 20}}, {{15, 30}}, kRowOperationAAndB, 0, {{15, 20}}},
        {{{10, 20}}, {{15, 30}}, kRowOperationAOrB, 0, {{10, 30}}},
        {{{10, 20}}, {{15, 30}}, kRowOperationNotA, 60, {{0, 10}, {20, 60}}},
        {{{10, 20}}, {{20, 30}}, kRowOperationAAndB, 0, {}},   // touching: nothing in common
        {{{10, 20}}, {{20, 30}}, kRowOperationAOrB, 0, {{10, 20 - 2e-7}, {20 + 2e-7, 30}}},
        {{{0, 10}, {20, 30}}, {}, kRowOperationNotA, 0, {{10, 20}}},   // no leading gap, no movie end
        {{}, {}, kRowOperationNotA, 0, {}},
        {{}, {}, kRowOperationNotA, 60, {{0, 60}}},
        {{{5, 25}}, {{0, 10}, {20, 30}}, kRowOperationAAndB, 0, {{5, 10}, {20, 25}}},
        {{{10, 20}}, {{15, 30}}, 4, 0, {}},   // no such operation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << c.operation << " A " << c.a.size() << " B " << c.b.size());
        const Times result = combine(c.a, c.b, c.operation, c.movie);
        ASSERT_EQ(result.size(), c.result.size());
        for (std::size_t k = 0; k < result.size(); ++k) {
            EXPECT_NEAR(result[k].first, c.result[k].first, 1e-9) << k;
            EXPECT_NEAR(result[k].second, c.result[k].second, 1e-9) << k;
        }
    }
}

TEST_F(RowCombining, CommonTimeCarriesTheLabelsOfBothAndTheUnionTheirFreeTexts)
{
    rows(3);
    add(1, 10, 20);
    label(1, 1, {"Kick"});
    add(2, 15, 30);
    label(2, 1, {"Pass"});
    record(2, 1).free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("wide")));
    timeline.Do_Combine_Row_Operation(1, 2, 3, kRowOperationAAndB);
    EXPECT_EQ(labels(3, 1), (std::vector<std::string>{"Kick", "Pass"}));
    EXPECT_EQ(visibleTimes(1), (Times{{10, 20}})) << "the sources stay";

    rows(4);
    timeline.Do_Combine_Row_Operation(1, 2, 4, kRowOperationAOrB);
    ASSERT_EQ(visibleTimes(4), (Times{{10, 30}}));
    SInt32 merged = 0;
    for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(4); ++n)
        merged = record(4, n).is_visible() ? n : merged;
    const std::vector<std::string> names = labels(4, merged);
    EXPECT_EQ(names.size(), 2u);
    ASSERT_TRUE(record(4, merged).free_text);
    EXPECT_EQ(CFStringToUTF8(record(4, merged).free_text.get()), "wide");
    EXPECT_EQ(timeline.Do_Combine_Row_Operation(1, 9, 4, kRowOperationAAndB), 0) << "a missing row changes nothing";
    EXPECT_EQ(timeline.Combine_Rows_A_AND_B(1, 9, 4), -1);
}
