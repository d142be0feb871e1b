#include "ui/controls/collapsable_views.h"

#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CFRef<KQCollapsableView*> section(CFStringRef title, CGFloat contentHeight, bool collapsable, bool resizable)
{
    const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, contentHeight)));
    return CFRef<KQCollapsableView*>::adopt(new KQCollapsableView(title, content.get(), collapsable, resizable));
}

class ListOwner : public KQCollapsableListViewDelegate {
public:
    void collapsableListView_willAnimateFromHeight_toHeight_animations(KQCollapsableListView*, CGFloat from, CGFloat to,
                                                                      KQViewAnimations&) override
    {
        heights.push_back({from, to});
    }
    std::vector<std::pair<CGFloat, CGFloat>> heights;
};

// Three sections of 50, 60 and 70 points of content; the middle one may grow.
class Sections : public testing::Test {
protected:
    Sections()
    {
        list_ = CFRef<KQCollapsableListView*>::adopt(new KQCollapsableListView);
        for (auto& s : {section(CFSTR("A"), 50, true, false), section(CFSTR("B"), 60, true, true), section(CFSTR("C"), 70, true, true)}) {
            sections_.push_back(s);
            list_->addCollapsableView(s.get());
        }
        // Adding squeezes the resizable sections to the list's height; give them their content's.
        sections_[1]->setFrameSize(NSMakeSize(200, 78));
        sections_[2]->setFrameSize(NSMakeSize(200, 88));
        list_->setFrame(NSMakeRect(0, 0, 200, 68 + 78 + 88));
        list_->setDelegate(&owner_);
    }

    std::vector<CGFloat> tops() const
    {
        std::vector<CGFloat> y;
        for (const auto& s : sections_)
            y.push_back(s->frame().origin.y);
        return y;
    }
    std::vector<CGFloat> heights() const
    {
        std::vector<CGFloat> h;
        for (const auto& s : sections_)
            h.push_back(s->frame().size.height);
        return h;
    }

    CFRef<KQCollapsableListView*> list_;
    std::vector<CFRef<KQCollapsableView*>> sections_;
    ListOwner owner_;
};

TEST_F(Sections, StackFromTopWithTopLinesBelowTheFirst)
{
    EXPECT_EQ(tops(), (std::vector<CGFloat>{0, 68, 146}));
    EXPECT_EQ(heights(), (std::vector<CGFloat>{68, 78, 88}));
    EXPECT_FALSE(sections_[0]->drawTopLine());
    EXPECT_TRUE(sections_[1]->drawTopLine());
    EXPECT_EQ(sections_[1]->contentView()->frame(), NSMakeRect(0, 18, 200, 60));
}

TEST_F(Sections, FoldingMovesTheSectionsBelowUpAndTellsTheOwner)
{
    sections_[0]->setCollapsed_animate(true, false);
    EXPECT_EQ(heights(), (std::vector<CGFloat>{18, 78, 88}));
    EXPECT_EQ(tops(), (std::vector<CGFloat>{0, 18, 96}));
    EXPECT_EQ(list_->frame().size.height, 18 + 78 + 88);
    ASSERT_EQ(owner_.heights.size(), 1u);
    EXPECT_EQ(owner_.heights[0], (std::pair<CGFloat, CGFloat>{234, 184}));
    EXPECT_EQ(sections_[0]->collapseButton()->state(), NSControlStateValueOff);

    sections_[0]->setCollapsed_animate(false, false);
    EXPECT_EQ(tops(), (std::vector<CGFloat>{0, 68, 146}));
    EXPECT_EQ(sections_[0]->collapseButton()->state(), NSControlStateValueOn);
}

TEST_F(Sections, AnimatedFoldingTakesTwoTenthsOfASecond)
{
    testsupport::ScopedFakeClock clock;
    sections_[2]->toggleCollapsed(nullptr);
    EXPECT_TRUE(sections_[2]->isAnimating());
    clock.advance(0.1);
    ASSERT_TRUE(testsupport::runUntil([&] { return sections_[2]->frame().size.height < 88; }));
    EXPECT_TRUE(sections_[2]->isAnimating());
    clock.advance(0.1);
    ASSERT_TRUE(testsupport::runUntil([&] { return !sections_[2]->isAnimating(); }));
    EXPECT_EQ(sections_[2]->frame().size.height, 18);
    EXPECT_TRUE(sections_[2]->isCollapsed());
}

TEST_F(Sections, SpareHeightGoesToTheFirstResizableExpandedSection)
{
    struct Case {
        CGFloat listHeight;
        std::vector<CGFloat> heights;
    };
    const Case cases[] = {
        {300, {68, 144, 88}},   // the surplus to B
        {200, {68, 44, 88}},    // taken back from B
        {150, {68, 18, 64}},    // B down to 18, then C
    };
    for (const Case& c : cases) {
        list_->setFrame(NSMakeRect(0, 0, 200, c.listHeight));
        EXPECT_EQ(heights(), c.heights) << c.listHeight;
    }
    // Not below the sum of the minimums.
    list_->setFrame(NSMakeRect(0, 0, 200, 10));
    EXPECT_EQ(list_->frame().size.height, 68 + 18 + 18);
}

TEST_F(Sections, HiddenSectionLeavesTheLimitsAndTheLayout)
{
    list_->setHidden_forCollapsableView(true, sections_[0].get());
    CGFloat low = 0;
    list_->getMinHeight_maxHeight(&low, nullptr);
    EXPECT_EQ(low, 36);
    EXPECT_EQ(sections_[1]->frame().origin.y, 0);
    EXPECT_FALSE(sections_[1]->drawTopLine());
}

TEST_F(Sections, FoldedTitlesAreRememberedUnderTheAutosaveName)
{
    const CFStringRef name = CFSTR("inspector.sections.test");
    const CFStringRef stored[] = {CFSTR("B")};
    const auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, reinterpret_cast<const void**>(const_cast<CFStringRef*>(stored)), 1, &kCFTypeArrayCallBacks));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(array.get(), name);

    list_->setAutosaveName(name);
    EXPECT_TRUE(sections_[1]->isCollapsed());
    EXPECT_FALSE(sections_[0]->isAnimating());
    EXPECT_FALSE(sections_[0]->isCollapsed());

    sections_[2]->setCollapsed_animate(true, false);
    list_ = {};
    CFArrayRef saved = NSUserDefaults::standardUserDefaults()->arrayForKey(name);
    ASSERT_EQ(CFArrayGetCount(saved), 2);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(saved, 0), CFSTR("B")));
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(saved, 1), CFSTR("C")));
}

TEST(CollapsableView, WithoutCollapsingHasNoButtonAndRefusesToFold)
{
    const auto fixed = section(CFSTR("Fixed"), 40, false, false);
    EXPECT_TRUE(fixed->collapseButton()->isHidden());
    EXPECT_EQ(fixed->frame().size, NSMakeSize(200, 58));
    fixed->setCollapsed_animate(true, false);
    EXPECT_FALSE(fixed->isCollapsed());
    EXPECT_EQ(fixed->frame().size.height, 58);

    const auto untitled = section(nullptr, 40, true, false);
    EXPECT_EQ(untitled->title(), nullptr);
    EXPECT_EQ(untitled->frame().size, NSMakeSize(200, 40));
    EXPECT_EQ(untitled->contentView()->frame().origin.y, 0);
}

}  // namespace
