// The rules of label paths: special markers, tag values, order and description.
#include "core/files/label_paths.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

TEST(LabelPaths, MarkersAndTagValues)
{
    EXPECT_EQ(q_remove_special_markers(u"<a>"), u"a");
    EXPECT_EQ(q_remove_special_markers(u"<>"), u"<>");
    EXPECT_EQ(q_remove_special_markers(u"a>"), u"a>");
    EXPECT_TRUE(special_tag({u"12.5", u"<Goals>"}));
    EXPECT_FALSE(special_tag({u"<Goals>"}));
    EXPECT_EQ(tag_value({u"12.5", u"<Goals>"}), 12.5);
    EXPECT_EQ(tag_value({u"Goals"}), std::numeric_limits<double>::max());
    EXPECT_EQ(get_label_or_special_tag({u"3", u"<Score>", u"Team"}), (LabelTexts{u"<Score>", u"Team"}));
    EXPECT_EQ(get_label_or_special_tag({u"Left", u"Side"}), (LabelTexts{u"Left", u"Side"}));
}

TEST(LabelPaths, OrderIgnoresMarkersAndTagValues)
{
    struct Case {
        LabelTexts a;
        LabelTexts b;
        int order;
    };
    const std::vector<Case> cases = {
        {{u"A", u"B"}, {u"A", u"B", u"C"}, -1},
        {{u"A", u"B", u"C"}, {u"A", u"B"}, 1},
        {{u"<x>"}, {u"x"}, 0},
        {{u"A"}, {u"a"}, -1},
        {{u"9", u"<Score>"}, {u"1", u"<Score>"}, 0},
        {{}, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compare_label_list(c.a, c.b), c.order);
}

TEST(LabelPaths, DescriptionRunsFromTheLastText)
{
    EXPECT_EQ(q_label_description({u"Team", u"Shot", u"Goal"}), u"Goal \u25B6 Shot \u25B6 Team");
    EXPECT_EQ(q_label_description({u"<Goal>"}), u"Goal");
    EXPECT_EQ(q_label_description({}), u"");
}

}  // namespace
