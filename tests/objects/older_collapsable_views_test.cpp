// The older folding item list: its overlapping layout, folding and remembered folds.
#include "objects/older_collapsable_views.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CFRef<NSView*> contentOf(CGFloat height)
{
    return CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 120, height)));
}

TEST(OlderItemList, ItemsOverlapByOnePointAndTheGrowingItemTakesTheRest)
{
    auto list = CFRef<CollapsableItemListView_XB*>::adopt(new CollapsableItemListView_XB());
    const auto first = contentOf(50 - 18), second = contentOf(100 - 18);
    list->f_addItemWithTitle_contentView_resizable(CFSTR("One"), first.get(), false);
    auto growing = CFRef<CollapsableItemView_XB*>::adopt(new CollapsableItemView_XB(NSMakeRect(0, 0, 120, 100)));
    growing->setP_contentView(second.get());
    growing->setP_minHeight(40);
    growing->setAutoresizingMask(NSViewHeightSizable);
    list->f_addItem(growing.get());
    const std::vector<CollapsableItemView_XB*> items = list->items();
    EXPECT_EQ(list->frame().size.height, 90);
    EXPECT_EQ(items[0]->frame().origin.y, -1);
    EXPECT_EQ(items[0]->frame().size.height, 50);
    EXPECT_EQ(items[1]->frame().origin.y, 48);
    EXPECT_EQ(items[1]->frame().size.height, 43);

    // Folding the first moves the second up to its new bottom line.
    items[0]->setCollapsed_animate(true, false);
    EXPECT_EQ(items[0]->frame().size.height, CollapsableItemView_XB::kTitleBarHeight);
    EXPECT_EQ(items[1]->frame().origin.y, 16);
}

TEST(OlderItemList, AnItemThatCannotFoldStaysOpenButCanAlwaysUnfold)
{
    auto item = CFRef<CollapsableItemView_XB*>::adopt(new CollapsableItemView_XB());
    const auto content = contentOf(60);
    item->setP_contentView(content.get());
    EXPECT_EQ(item->frame().size.height, 78);
    item->setCollapsed_animate(true, false);
    ASSERT_TRUE(item->isCollapsed());
    item->setCanCollapse(false);
    EXPECT_FALSE(item->isCollapsed()) << "forbidding folds unfolds the item";
    EXPECT_TRUE(item->collapseButton()->isHidden());
    item->setCollapsed_animate(true, false);
    EXPECT_FALSE(item->isCollapsed());
    EXPECT_EQ(item->frame().size.height, content->frame().size.height + CollapsableItemView_XB::kTitleBarHeight);
}

TEST(OlderItemList, TitlesAndViewsMustPairUp)
{
    const auto a = contentOf(10), b = contentOf(20);
    EXPECT_EQ(CollapsableItemListView_XB::f_initWithTitlesAndViews(nullptr, {a.get()}, {}), nullptr);
    EXPECT_EQ(CollapsableItemListView_XB::f_initWithTitlesAndViews(CFSTR("A"), {a.get()}, {CFSTR("B")}), nullptr);
    auto list = CFRef<CollapsableItemListView_XB*>::adopt(
        CollapsableItemListView_XB::f_initWithTitlesAndViews(CFSTR("A"), {a.get(), b.get()}, {CFSTR("B")}));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_EQ(CFStringToUTF8(list->items()[1]->p_title()), "B");
}

TEST(OlderItemList, FoldedItemsAreRememberedByTitle)
{
    const CFStringRef name = CFSTR("older item list test");
    {
        auto list = CFRef<CollapsableItemListView_XB*>::adopt(new CollapsableItemListView_XB());
        const auto a = contentOf(10), b = contentOf(20);
        list->f_addItemWithTitle_contentView_resizable(CFSTR("A"), a.get(), false);
        list->f_addItemWithTitle_contentView_resizable(CFSTR("B"), b.get(), false)->setCollapsed_animate(true, false);
        list->setAutosaveName(name);
    }
    CFArrayRef stored = NSUserDefaults::standardUserDefaults()->arrayForKey(name);
    ASSERT_TRUE(stored);
    ASSERT_EQ(CFArrayGetCount(stored), 1);
    EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(stored, 0), CFSTR("B")));

    auto holder = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 200)));
    auto list = CFRef<CollapsableItemListView_XB*>::adopt(new CollapsableItemListView_XB());
    holder->addSubview(list.get());
    list->setAutosaveName(name);
    const auto a = contentOf(10), b = contentOf(20);
    EXPECT_FALSE(list->f_addItemWithTitle_contentView_resizable(CFSTR("A"), a.get(), false)->isCollapsed());
    EXPECT_TRUE(list->f_addItemWithTitle_contentView_resizable(CFSTR("B"), b.get(), false)->isCollapsed());
    list->setAutosaveName(nullptr);
    NSUserDefaults::standardUserDefaults()->setObject_forKey(nullptr, name);
}

}  // namespace
