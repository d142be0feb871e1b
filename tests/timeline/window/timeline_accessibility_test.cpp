// The accessibility group of a timeline window: the fixed layout's frames, and the group's time
// label and instance buttons, rebuilt when the timeline changes.
#include "platform/appkit/services/user_defaults.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/timeline_change.h"
#include "timeline/window/timeline_accessibility.h"

#include <string>
#include <vector>

namespace {

struct Shown {
    std::string title;
    std::string identifier;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> groupChildren(NSWindow* window)
{
    std::vector<Shown> shown;
    for (NSAccessibilityElement* element : NSWindow_accessibilityElements(window)) {
        if (!CFEqual(element->title(), CFSTR("Timeline Group")))
            continue;
        for (const auto& child : element->children())
            shown.push_back({CFStringToUTF8(child->title()), CFStringToUTF8(child->identifier())});
    }
    return shown;
}

bool near(NSRect a, NSRect b)
{
    const auto close = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return close(a.origin.x, b.origin.x) && close(a.origin.y, b.origin.y) && close(a.size.width, b.size.width) &&
           close(a.size.height, b.size.height);
}

}  // namespace

TEST(TimelineAccessibilityFrames, FollowTheFixedLayout)
{
    const struct {
        SInt32 row;
        CGFloat width;
        double start, duration, movie;
        NSRect rowFrame, instance;
    } cases[] = {
        {2, 1000, 50, 10, 100, NSMakeRect(134, 148, 844, 18), NSMakeRect(556, 148, 84.4, 18)},
        {1, 1000, 0, 100, 100, NSMakeRect(134, 130, 844, 18), NSMakeRect(134, 130, 844, 18)},
        {3, 0, 1, 1, 10, NSMakeRect(134, 166, -156, 18), NSMakeRect(134 - 15.6, 166, -15.6, 18)},   // no content view
        {1, 1000, 5, 5, 0, NSMakeRect(134, 130, 844, 18), NSMakeRect(134, 130, 0, 18)},   // no movie: no width
    };
    for (const auto& c : cases) {
        const NSRect row = Accessibility_Row_Frame(c.row, c.width);
        EXPECT_TRUE(near(row, c.rowFrame)) << "row " << c.row;
        EXPECT_TRUE(near(Accessibility_Instance_Frame(c.start, c.duration, c.movie, row), c.instance)) << "start " << c.start;
    }
}

class TimelineAccessibility : public ShownTimelineTest {
protected:
    TimelineAccessibility()
    {
        NSUserDefaults::standardUserDefaults()->setBool_forKey(true, kTestingKey);
    }
    ~TimelineAccessibility() override { NSUserDefaults::standardUserDefaults()->setBool_forKey(false, kTestingKey); }
    const CFStringRef kTestingKey = CFSTR("KQUserDefaultAllowAutomateTestingKey");
};

TEST_F(ShownTimelineTest, NoGroupWhileTheTestingDefaultIsOff)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    initializeAccessibilityTimeline(host_);
    EXPECT_TRUE(groupChildren(host_).empty());
}

TEST_F(TimelineAccessibility, EveryInstanceIsAButtonOfItsRowAndChangesRebuildTheGroup)
{
    ASSERT_TRUE(KQAccessibility::validForAutomateTesting());
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->Add_Instance(1, 30, 40, 0, 0);
    timeline_->Add_Instance(2, 5, 6, 0, 0);
    EXPECT_TRUE(groupChildren(host_).empty()) << "no group before it is made";
    initializeAccessibilityTimeline(host_);
    const std::string row1 = rowName(1);
    const std::string row2 = rowName(2);
    EXPECT_EQ(groupChildren(host_),
              (std::vector<Shown>{{"Timeline Time Label", ""}, {row1, "1"}, {row1, "2"}, {row2, "1"}}));

    timeline_->Add_Instance(3, 1, 2, 0, 0);
    TimelineChange change;
    postTimelineChange(change);
    const std::vector<Shown> after = groupChildren(host_);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after.back(), (Shown{rowName(3), "1"}));

    initializeAccessibilityTimeline(host_);
    SInt32 groups = 0;
    for (NSAccessibilityElement* element : NSWindow_accessibilityElements(host_))
        groups += CFEqual(element->title(), CFSTR("Timeline Group")) ? 1 : 0;
    EXPECT_EQ(groups, 1) << "a window is given its group once";
}
