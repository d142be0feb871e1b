// The timeline document for the companion application and its colour strings.
#include "objects/timeline_json.h"

#include "objects/timeline_fixture.h"
#include "platform/cf/json.h"
#include "platform/cf/number.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class TimelineJson : public WrappedTimeline {
protected:
    static CFTypeRef value(CFDictionaryRef object, const char* key)
    {
        const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
        return CFDictionaryGetValue(object, name.get());
    }
    static double number(CFDictionaryRef object, const char* key)
    {
        double n = -1;
        CFNumberGetValue(static_cast<CFNumberRef>(value(object, key)), kCFNumberDoubleType, &n);
        return n;
    }
    static std::string text(CFDictionaryRef object, const char* key)
    {
        return CFStringToUTF8(static_cast<CFStringRef>(value(object, key)));
    }
    static CFDictionaryRef at(CFTypeRef array, CFIndex index)
    {
        return static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(array), index));
    }
    static CFIndex count(CFTypeRef array) { return CFArrayGetCount(static_cast<CFArrayRef>(array)); }

    NSAutoreleasePool pool_;
};

TEST_F(TimelineJson, TheDocumentHoldsTheRowsWithTheirLiveInstancesAndVisibleLabels)
{
    row(1)->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    KQTimelineInstanceWrapper* kept = row(1)->addInstanceWithStartTime_endTime_makeRoom(2.5, 4.0, false);
    kept->setEventTime(2.75);
    kept->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Left")));
    kept->appendLabel(KQInstanceLabel::labelWithName_group(CFSTR("Wide"), CFSTR("Zone")));
    row(1)->addInstanceWithStartTime_endTime_makeRoom(10, 36000000, false);   // ends at the deleted mark
    row(2)->addInstanceWithStartTime_endTime_makeRoom(1, 2, false)->makeDeleted();

    const CFRef<CFMutableDictionaryRef> document = wrapper_->jsonDictionary();
    EXPECT_EQ(0.0, number(document.get(), "movieTime")) << "no movie";
    EXPECT_EQ(0.0, number(document.get(), "rate"));
    EXPECT_GT(number(document.get(), "systemUpTime"), 0.0);
    const CFTypeRef rows = value(document.get(), "rows");
    ASSERT_EQ(3, count(rows));
    const CFDictionaryRef goal = at(rows, 0);
    EXPECT_EQ("Goal", text(goal, "name"));
    EXPECT_EQ(1.0, number(goal, "rowNum"));
    EXPECT_EQ("#FF0000", text(goal, "color"));
    ASSERT_EQ(1, count(value(goal, "instances")));
    const CFDictionaryRef instance = at(value(goal, "instances"), 0);
    EXPECT_EQ(2.5, number(instance, "startTime"));
    EXPECT_EQ(4.0, number(instance, "endTime"));
    EXPECT_EQ(2.75, number(instance, "eventTime"));
    EXPECT_EQ(static_cast<double>(kept->instanceNum()), number(instance, "instanceNum"));
    EXPECT_EQ(CFStringToUTF8(kept->uniqueId()), text(instance, "uniqueId"));
    EXPECT_FALSE(text(instance, "uniqueId").empty());
    const CFTypeRef labels = value(instance, "labels");
    ASSERT_EQ(2, count(labels));
    EXPECT_EQ("Left", text(at(labels, 0), "name"));
    EXPECT_EQ("", text(at(labels, 0), "group"));
    EXPECT_EQ("Zone", text(at(labels, 1), "group"));
    EXPECT_EQ(0, count(value(at(rows, 1), "instances"))) << "only a deleted instance";

    const std::string json = CFStringToUTF8(wrapper_->json().get());
    EXPECT_NE(std::string::npos, json.find("\"group\": \"\"")) << json;
    EXPECT_NE(std::string::npos, json.find("\n    \"rows\": [")) << "pretty-printed";
}

TEST_F(TimelineJson, AfterACompanionEditTheRowsAreSortedAndMerged)
{
    for (const auto& [start, end] : {std::pair{5.0, 7.0}, std::pair{1.0, 3.0}, std::pair{2.0, 4.0}})
        row(1)->addInstanceWithStartTime_endTime_makeRoom(start, end, false);
    wrapper_->timelineDidUpdateFrom64();
    std::vector<std::pair<double, double>> times;
    const CFRef<CFMutableDictionaryRef> document = wrapper_->jsonDictionary();
    const CFTypeRef instances = value(at(value(document.get(), "rows"), 0), "instances");
    for (CFIndex i = 0; i < count(instances); ++i)
        times.emplace_back(number(at(instances, i), "startTime"), number(at(instances, i), "endTime"));
    EXPECT_EQ((std::vector<std::pair<double, double>>{{1.0, 4.0}, {5.0, 7.0}}), times);
}

// The document's text keeps each instance's text written for an earlier request until the instance
// changes: every answer must read as the whole document written afresh.
TEST_F(TimelineJson, TheKeptRowsTextFollowsEveryChange)
{
    const testsupport::ScopedFakeClock clock;
    const auto fresh = [this] { return *dataWithJSONObject(wrapper_->jsonDictionary().get(), true); };
    const auto answered = [this] { return CFStringToUTF8(wrapper_->json().get()); };
    row(1)->addInstanceWithStartTime_endTime_makeRoom(1, 2, false);
    EXPECT_EQ(answered(), fresh());
    EXPECT_EQ(answered(), fresh()) << "kept";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"instance added", [this] { row(2)->addInstanceWithStartTime_endTime_makeRoom(5, 6, false); }},
        {"times moved", [this] { row(1)->instanceAtIndex(0)->setEventTime(1.5); wrapper_->timelineDidUpdateFrom64(); }},
        {"row renamed", [this] { row(3)->setName(CFSTR("Corner")); }},
        {"row added", [this] { wrapper_->appendRow()->setName(CFSTR("Pass")); }},
        {"unannounced instance", [this] {
             timeline_->set_suppress_change_notices(1);
             row(1)->addInstanceWithStartTime_endTime_makeRoom(8, 9, false);
             timeline_->set_suppress_change_notices(0);
         }},
        {"label added", [this] { row(1)->instanceAtIndex(0)->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Left"))); }},
        {"colour changed", [this] { row(2)->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(0, 1, 0, 1)); }},
        {"event time alone", [this] { row(2)->instanceAtIndex(0)->setEventTime(5.25); }},
        {"slots reordered", [this] {
             row(1)->instanceAtIndex(1)->setStartTime(0.25);
             wrapper_->timelineDidUpdateFrom64();
         }},
        {"instance deleted", [this] { row(1)->instanceAtIndex(0)->makeDeleted(); }},
        {"label removed", [this] { row(1)->instanceAtIndex(0)->removeLabelWithIndex(0); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(answered(), fresh()) << name;
    }
}

// A long row's text is kept in runs of slots: a change rewrites the runs it reaches, and a run
// left without live instances, or with none before it, is joined as a fresh one would be.
TEST_F(TimelineJson, ALongRowsKeptTextFollowsChangesInAnyOfItsRuns)
{
    const testsupport::ScopedFakeClock clock;
    const auto fresh = [this] { return *dataWithJSONObject(wrapper_->jsonDictionary().get(), true); };
    const auto answered = [this] { return CFStringToUTF8(wrapper_->json().get()); };
    for (int i = 0; i < 150; ++i)
        row(1)->addInstanceWithStartTime_endTime_makeRoom(10.0 * i, 10.0 * i + 5, false);
    row(2)->addInstanceWithStartTime_endTime_makeRoom(3, 4, false);
    EXPECT_EQ(answered(), fresh());

    const auto deleteSlots = [this](int from, int to) {
        for (int n = from; n < to; ++n)
            row(1)->instanceAtIndex(static_cast<NSUInteger>(n))->makeDeleted();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"appended at the end", [this] { row(1)->addInstanceWithStartTime_endTime_makeRoom(2000, 2001, false); }},
        {"event time in a middle run", [this] { row(1)->instanceAtIndex(70)->setEventTime(702.5); }},
        {"label in the first run", [this] { row(1)->instanceAtIndex(3)->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Left"))); }},
        {"inserted at the start", [this] {
             row(1)->addInstanceWithStartTime_endTime_makeRoom(-5, -4, false);
             wrapper_->timelineDidUpdateFrom64();
         }},
        {"first run emptied", [&] { deleteSlots(0, 64); }},
        {"a middle run emptied", [&] { deleteSlots(64, 128); }},
        {"the first live one in the last run", [this] { row(1)->instanceAtIndex(140)->setEventTime(1400.25); }},
        {"renamed", [this] { row(1)->setName(CFSTR("Corner")); }},
        {"first run lives again", [this] {
             row(1)->addInstanceWithStartTime_endTime_makeRoom(-10, -9, false);
             wrapper_->timelineDidUpdateFrom64();
         }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(answered(), fresh()) << name;
    }
}

TEST_F(TimelineJson, ColourStringsTruncateEachComponent)
{
    const struct {
        CGFloat red, green, blue;
        const char* hex;
    } cases[] = {
        {1, 0, 0, "#FF0000"},
        {0.5, 0.25, 1.0, "#7F3FFF"},
        {57000 / 65535.0, 57000 / 65535.0, 57000 / 65535.0, "#DDDDDD"},
        {0, 0, 0, "#000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hex, CFStringToUTF8(hexString(NSColor::colorWithDeviceRed_green_blue_alpha(c.red, c.green, c.blue, 1)).get()));
}

}  // namespace
