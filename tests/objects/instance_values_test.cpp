#include "objects/instance_data.h"
#include "objects/instance_label.h"
#include "platform/appkit/services/key_value_coding.h"
#include "model/timeline/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

CFArrayRef arrayOf(const std::vector<CFStringRef>& strings)
{
    std::vector<const void*> values(strings.begin(), strings.end());
    return static_cast<CFArrayRef>(CFAutorelease(CFArrayCreate(kCFAllocatorDefault, values.data(),
                                                               static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks)));
}

TEST(InstanceLabel, ArrayFormsBothWays)
{
    struct Case {
        std::vector<CFStringRef> array;
        const char* name;    // null: no label
        const char* group;
    };
    const Case cases[] = {
        {{CFSTR("Goal")}, "Goal", "(nil)"},
        {{CFSTR("Goal"), CFSTR("Team A"), CFSTR("x")}, "Goal", "Team A"},
        {{CFSTR("Go\tal\n"), CFSTR("Te\u200Bam A")}, "Goal", "Team A"},
        {{}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        KQInstanceLabel* label = KQInstanceLabel::labelFromArray(arrayOf(c.array));
        if (!c.name) {
            EXPECT_EQ(label, nullptr);
            continue;
        }
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(text(label->name()), c.name);
        EXPECT_EQ(text(label->group()), c.group);
        KQInstanceLabel* back = KQInstanceLabel::labelFromArray(label->asArray());
        EXPECT_TRUE(back->isEqual(label)) << c.name;
        EXPECT_EQ(CFArrayGetCount(label->asArray()), label->group() ? 2 : 1);
    }
}

TEST(InstanceLabel, EqualityIgnoresTheEventTimeAndCountsAMissingGroupAsEmpty)
{
    struct Case {
        KQInstanceLabel* a;
        KQInstanceLabel* b;
        bool equal;
    };
    const Case cases[] = {
        {KQInstanceLabel::labelWithName(CFSTR("Goal")), KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("")), true},
        {KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("A")),
         KQInstanceLabel::labelWithName_group(CFSTR("goal"), CFSTR("A")), false},
        {KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("A")),
         KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("B")), false},
        {static_cast<KQInstanceLabel*>(const_cast<void*>(CFAutorelease(KQInstanceLabel::initWithName_group_eventTime(CFSTR("Goal"), nullptr, 3)))),
         KQInstanceLabel::labelWithName(CFSTR("Goal")), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a->isEqual(c.b), c.equal) << text(c.a->name()) << " / " << text(c.b->name());
        EXPECT_EQ(c.b->isEqual(c.a), c.equal);
    }
}

TEST(InstanceLabel, SettersCopiesAndTheModelsLabel)
{
    KQInstanceLabel* label = KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("Team A"));
    label->setEventTime(12.5);
    KQInstanceLabel* copy = label->copyWithZone();
    EXPECT_EQ(copy->eventTime(), 0);
    EXPECT_TRUE(copy->isEqual(label));
    CFRelease(copy);

    label->setName(nullptr);
    EXPECT_EQ(text(label->name()), "");
    EXPECT_TRUE(setValue_forKey(label, CFSTR("Shot"), CFSTR("p_labelName")));
    EXPECT_EQ(text(label->name()), "Shot");

    xLabels_class__ model;
    model.visible = 0;
    label->populateXlabelsClass(&model);
    EXPECT_EQ(model.label_type, 1);
    EXPECT_EQ(model.label_code, 1);
    EXPECT_EQ(model.visible, 0);
    EXPECT_EQ(model.event_time, 12.5);
    EXPECT_EQ(text(timeline::labelName(model)), "Shot");
    EXPECT_TRUE(KQInstanceLabel::labelFromXlabelsClass(&model)->isEqual(label));
    EXPECT_EQ(KQInstanceLabel::labelFromXlabelsClass(nullptr), nullptr);
    EXPECT_EQ(KQInstanceLabel::init(), nullptr);

    EXPECT_TRUE(KQInstanceLabel::labelWithName(CFSTR("<flag>Review"))->isFlag());
    EXPECT_FALSE(KQInstanceLabel::labelWithName(CFSTR("Review <flag>"))->isFlag());
}

TEST(InstanceData, TheDurationIsStoredAndTheEndComputed)
{
    KQInstanceData* data = KQInstanceData::init();
    data->setStartTime(10);
    data->setEndTime(8);
    EXPECT_EQ(data->duration(), -2);
    EXPECT_EQ(data->endTime(), 8);
    data->setEndTime(15);
    data->setStartTime(20);
    EXPECT_EQ(data->endTime(), 25);
    CFRelease(data);
}

}  // namespace
