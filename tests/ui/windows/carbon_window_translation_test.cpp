// Translating a Carbon-style window's view tree and title, and fitting right-aligned rows of
// controls to their translated titles.
#include "ui/windows/carbon_window_translation.h"

#include "platform/appkit/views/window.h"
#include "tests/ui/translation_support.h"

#include <gtest/gtest.h>

using namespace translation_test;

namespace {

constexpr OSType kSig = 0x74657374;   // 'test'

class CarbonWindowTranslation : public testing::Test {
protected:
    CarbonWindowTranslation()
    {
        resources_.writeTable("TRANS_MAIN_Aus_English.plist", {{"Cancel", "Cancel, mate"},
                                                                {"Name", "Your name, mate"},
                                                                {"Apply", "Apply it"},
                                                                {"Large", "Big"},
                                                                {"Later", "Arvo"},
                                                                {"Start", "Start the whole recording now"}});
        window_->setTitle(CFSTR("Cancel"));
        root_ = HIViewGetRoot(window_->windowRef_());
    }
    ~CarbonWindowTranslation() override
    {
        HIViewDisposeRoot(window_->windowRef_());
        window_->close();
    }
    HIViewRef add(HIViewRef parent, HIViewKind kind, SInt32 id, HIRect frame = {300, 10, 50, 20})
    {
        return parent->addSubview(kind, ControlID{kSig, id}, frame);
    }

    ResourceFolder resources_;
    BundleScope bundle_{resources_.path()};
    LanguageScope language_{kLanguageAustralian};
    NSWindow* window_ = new NSWindow(400, 200);
    HIViewRef root_ = nullptr;
};

}  // namespace

TEST_F(CarbonWindowTranslation, TextsTitlesAndItemsAreTranslatedAndAFailedTextEndsItsLevelOnly)
{
    HIViewRef popup = add(root_, HIViewKind::popupButton, 1);
    popup->setMenuItems({CFSTR("Small"), CFSTR("Large")});
    HIViewRef label = add(root_, HIViewKind::staticText, 2);
    std::ignore = label->setText(CFSTR("Name"));
    label->setTitle(CFSTR("Apply"));   // a view with a text keeps its title
    HIViewRef group = add(root_, HIViewKind::userPane, 3);
    HIViewRef narrow = add(group, HIViewKind::editText, 4);
    std::ignore = narrow->setText(CFSTR("Name"));
    narrow->setMaximumTextLength(6);   // the translation does not fit: this level ends here
    HIViewRef skipped = add(group, HIViewKind::staticText, 5);
    std::ignore = skipped->setText(CFSTR("Later"));
    HIViewRef after = add(root_, HIViewKind::pushButton, 6);
    after->setTitle(CFSTR("Apply"));

    GUI__translate(window_->windowRef_());
    EXPECT_EQ(utf8(popup->menuItem(2)), "Big");
    EXPECT_EQ(utf8(label->text()), "Your name, mate");
    EXPECT_EQ(utf8(label->title()), "Apply");
    EXPECT_EQ(utf8(narrow->text()), "Name");
    EXPECT_EQ(utf8(skipped->text()), "Later");
    EXPECT_EQ(utf8(after->title()), "Apply it");
    EXPECT_EQ(utf8(window_->title()), "Cancel, mate");

    LanguageScope english(kLanguageEnglish);
    EXPECT_EQ(CFRef<CFStringRef>::adopt(translate_cfStringRef(nullptr, CFSTR("Small"))).get(), nullptr);
    GUI__translate(nullptr);   // reported, nothing else
}

TEST_F(CarbonWindowTranslation, AControlGrowsLeftwardsToItsTitleAndPushButtonsAreAtLeast70Wide)
{
    HIViewRef shortButton = add(root_, HIViewKind::pushButton, 1, {300, 0, 50, 20});
    shortButton->setTitle(CFSTR("OK"));
    EXPECT_EQ(resize_Control_left(shortButton), 20);
    EXPECT_EQ(shortButton->frame().width, 70);
    EXPECT_EQ(shortButton->frame().x + shortButton->frame().width, 350);

    HIViewRef longButton = add(root_, HIViewKind::pushButton, 2, {300, 0, 50, 20});
    longButton->setTitle(CFSTR("Start the whole recording now"));
    const SInt32 growth = resize_Control_left(longButton);
    EXPECT_GT(longButton->frame().width, 124);   // wider than 100 pixels of title at 14 points
    EXPECT_EQ(growth, static_cast<SInt32>(longButton->frame().width - 50));
    EXPECT_EQ(longButton->frame().x + longButton->frame().width, 350);

    HIViewRef box = add(root_, HIViewKind::checkBox, 3, {300, 0, 50, 20});
    HIViewRef smaller = add(root_, HIViewKind::checkBox, 4, {300, 0, 50, 20});
    box->setTitle(CFSTR("Start the whole recording now"));
    EXPECT_EQ(resize_Control_left(smaller), -46);   // no title: 4 wide
    resize_Control_left(box);
    EXPECT_LT(box->frame().width, longButton->frame().width - 20);   // 10 points, 4 more
}

TEST_F(CarbonWindowTranslation, ARightAlignedRowShiftsEachControlByTheGrowthToItsRightAndAGapEndsIt)
{
    HIViewRef group = add(root_, HIViewKind::userPane, 1, {0, 0, 400, 100});
    const SInt32 ids[] = {999, 998, 996};
    HIViewRef row[3];
    HIViewRef twin[3];   // the same controls outside any row, to measure the growth alone
    for (int i = 0; i < 3; ++i) {
        row[i] = add(group, HIViewKind::checkBox, ids[i], {300.0 - 60 * i, 0, 50, 20});
        twin[i] = add(root_, HIViewKind::checkBox, 500 + i, {0, 0, 50, 20});
        for (HIViewRef control : {row[i], twin[i]})
            control->setTitle(CFSTR("Start"));
    }
    GUI__translate_and_reorganise(window_->windowRef_());
    const SInt32 grows = resize_Control_left(twin[0]);
    ASSERT_GT(grows, 0);
    EXPECT_EQ(row[0]->frame().x + row[0]->frame().width, 350);
    EXPECT_EQ(static_cast<SInt32>(row[1]->frame().x + row[1]->frame().width), 290 - grows);
    EXPECT_EQ(row[2]->frame().x, 180);   // after the gap: not moved, not fitted
    EXPECT_EQ(row[2]->frame().width, 50);
}
