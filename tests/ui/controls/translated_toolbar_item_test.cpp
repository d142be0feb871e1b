#include "ui/controls/translated_toolbar_item.h"

#include "core/text/translation.h"
#include "platform/appkit/image.h"
#include "platform/cf/string.h"
#include "tests/ui/translation_support.h"

#include <gtest/gtest.h>

using namespace translation_test;

TEST(TranslatedToolbarItem, TheTestItemReportsAnotherIdentifierAndShowsTheAdvancedImage)
{
    const auto test = CFRef<NSToolbarItem_WX*>::adopt(new NSToolbarItem_WX(CFSTR("com.ostrell.my_test_id")));
    EXPECT_EQ(CFStringCompare(test->itemIdentifier(), CFSTR("com.ostrell.garbage"), 0), kCFCompareEqualTo);
    test->setImage(nullptr);
    EXPECT_EQ(test->image(), NSImage::imageNamed(CFSTR("NSAdvanced")));

    const auto plain = CFRef<NSToolbarItem_WX*>::adopt(new NSToolbarItem_WX(CFSTR("toolbar1")));
    EXPECT_EQ(CFStringCompare(plain->itemIdentifier(), CFSTR("toolbar1"), 0), kCFCompareEqualTo);
    plain->setImage(nullptr);
    EXPECT_EQ(plain->image(), nullptr);
}

TEST(TranslatedToolbarItem, TextsFollowTheInterfaceLanguageAtTheTimeTheyAreAskedFor)
{
    BundleScope bundle(sourceResources());
    const auto item = CFRef<NSToolbarItem_WX*>::adopt(new NSToolbarItem_WX(CFSTR("notes")));
    item->setLabel(CFSTR("Notes"));
    item->setPaletteLabel(CFSTR("Movie"));
    item->setToolTip(CFSTR("Notes"));
    EXPECT_EQ(utf8(item->label()), "Notes");
    {
        LanguageScope german(kLanguageGerman);
        EXPECT_EQ(utf8(item->label()), "Notizen");
        EXPECT_EQ(utf8(item->paletteLabel()), "Film");
        EXPECT_EQ(utf8(item->toolTip()), "Notizen");
    }
    EXPECT_EQ(utf8(item->paletteLabel()), "Movie");
}
