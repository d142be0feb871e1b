// Accessibility groups: hung under a window after its elements, their children set, added and
// reset, rebuilt by their block; the spreadsheet's movie button follows its window.
#include "ui/accessibility_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFRef<NSAccessibilityElement*> button(CFStringRef title)
{
    return CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(NSAccessibilityRole::button, title));
}

std::vector<std::string> titles(const std::vector<NSAccessibilityElement*>& elements)
{
    std::vector<std::string> shown;
    for (NSAccessibilityElement* element : elements)
        shown.push_back(CFStringToUTF8(element->title()));
    return shown;
}

std::vector<std::string> childTitles(const NSAccessibilityElement* group)
{
    std::vector<NSAccessibilityElement*> children;
    for (const auto& child : group->children())
        children.push_back(child.get());
    return titles(children);
}

class AccessibilityGroups : public testing::Test {
protected:
    void TearDown() override { window_->close(); }
    NSWindow* window_ = new NSWindow(NSMakeRect(100, 200, 400, 300), NSWindowStyleMaskTitled);
};

TEST_F(AccessibilityGroups, AGroupHangsAfterTheWindowsElements)
{
    const auto first = button(CFSTR("first"));
    NSWindow_setAccessibilityElements(window_, {first.get()});
    const auto group = CFRef<KQAccessibility*>::adopt(new KQAccessibility(window_, CFSTR("Movie Player")));
    EXPECT_EQ(titles(NSWindow_accessibilityElements(window_)), (std::vector<std::string>{"first", "Movie Player"}));
    EXPECT_EQ(group->groupAccessbility()->parent(), window_);
    EXPECT_EQ(group->accessedObject(), window_);

    const auto a = button(CFSTR("a"));
    const auto b = button(CFSTR("b"));
    const auto c = button(CFSTR("c"));
    group->setChildrenToGroup({a.get(), b.get()});
    group->addChildToGroup(c.get());
    EXPECT_EQ(childTitles(group->groupAccessbility()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(c->parent(), group->groupAccessbility());
    group->resetGroupChildren();
    EXPECT_TRUE(group->groupAccessbility()->children().empty());

    int rebuilt = 0;
    group->reloadAccessibilityHierarchy();   // no block yet: nothing
    group->setAccessibilityHierarchy([&] { group->addChildrenToGroup({a.get(), b.get()}), ++rebuilt; });
    group->reloadAccessibilityHierarchy();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(childTitles(group->groupAccessbility()), (std::vector<std::string>{"a", "b"}));
}

TEST_F(AccessibilityGroups, TheSpreadsheetsMovieButtonFollowsItsWindow)
{
    KQSpreadSheetAccessibilityWindow_Show_Movie_Button(window_);
    for (const NSRect frame : {NSMakeRect(100, 200, 400, 300), NSMakeRect(10, 20, 600, 500)}) {
        window_->setFrame_display(frame, false);
        const std::vector<NSAccessibilityElement*> shown = NSWindow_accessibilityElements(window_);
        ASSERT_EQ(titles(shown), std::vector<std::string>{"Movie"});
        EXPECT_EQ(shown[0]->role(), NSAccessibilityRole::button);
        const NSRect f = shown[0]->frame();
        EXPECT_EQ(f.origin.x, frame.origin.x + 60);
        EXPECT_EQ(f.origin.y, frame.origin.y + frame.size.height - 60);
        EXPECT_EQ(f.size.width, 28);
        EXPECT_EQ(f.size.height, 30);
    }
}

TEST_F(AccessibilityGroups, TheOrganisersMovieButtonFollowsItsWindowNearerTheLeft)
{
    KQOrganizerAccessibilityWindow_Show_Movie_Button(window_);
    window_->setFrame_display(NSMakeRect(10, 20, 600, 500), false);
    const std::vector<NSAccessibilityElement*> shown = NSWindow_accessibilityElements(window_);
    ASSERT_EQ(titles(shown), std::vector<std::string>{"Movie"});
    const NSRect f = shown[0]->frame();
    EXPECT_EQ(f.origin.x, 10 + 24);
    EXPECT_EQ(f.origin.y, 20 + 500 - 60);
    EXPECT_EQ(f.size.width, 28);
    EXPECT_EQ(f.size.height, 30);
}

}  // namespace
