// The importers' timeline model: row lookup by name, the minimum duration, and the order kept.
#include "importers/sportsdata/model_timeline.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ModelTimeline, RowWithNameFindsTheFirstOfEqualNames)
{
    KQModelTimeline timeline;
    auto first = std::make_shared<KQModelTimelineRow>();
    first->setName("Shots");
    auto second = std::make_shared<KQModelTimelineRow>();
    second->setName("Shots");
    auto unnamed = std::make_shared<KQModelTimelineRow>();
    timeline.addRow(unnamed);
    timeline.addRow(first);
    timeline.addRow(second);
    timeline.addRow(nullptr);
    EXPECT_EQ(timeline.rowWithName("Shots"), first);
    EXPECT_EQ(timeline.rowWithName("Passes"), nullptr);
    EXPECT_EQ(timeline.rows().size(), 3u);
    EXPECT_FALSE(unnamed->color().has_value());
}

TEST(ModelTimeline, DurationNeverFallsBelowTheMinimum)
{
    struct Case {
        double requested;
        double kept;
    } const cases[] = {{0.005, 0.01}, {0.01, 0.01}, {2.5, 2.5}, {-1, 0.01}, {std::nan(""), 0.01}};
    for (const Case& c : cases) {
        KQModelTimelineInstance instance;
        instance.setStartTime(10);
        EXPECT_DOUBLE_EQ(instance.endTime(), 10.01);
        instance.setDuration(c.requested);
        EXPECT_DOUBLE_EQ(instance.duration(), c.kept) << c.requested;
        EXPECT_DOUBLE_EQ(instance.endTime(), 10 + c.kept);
    }
}

TEST(ModelTimeline, InstancesAndLabelsKeepTheirOrder)
{
    KQModelTimelineRow row;
    auto late = std::make_shared<KQModelTimelineInstance>();
    late->setStartTime(50);
    auto early = std::make_shared<KQModelTimelineInstance>();
    early->setStartTime(5);
    early->addLabel({"Made", "Result"});
    early->addLabel({"Smith", std::nullopt});
    row.addInstance(late);
    row.addInstance(early);
    row.addInstance(nullptr);
    ASSERT_EQ(row.instances().size(), 2u);
    EXPECT_EQ(row.instances()[0], late);
    EXPECT_EQ(early->labels(), (std::vector<KQModelLabel>{{"Made", "Result"}, {"Smith", std::nullopt}}));
    row.setInstances({early});
    EXPECT_EQ(row.instances().size(), 1u);
}
