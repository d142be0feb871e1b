// Translating a Carbon-style window in German: the walk over its view tree (popup items, texts,
// titles), the stop at a text that cannot be set, and the window title with its status.
#include "settings/control_layout.h"
#include "tests/ui/translation_support.h"
#include "ui/windows/carbon_window_translation.h"

#include <gtest/gtest.h>

namespace {

using translation_test::BundleScope;
using translation_test::LanguageScope;
using translation_test::ResourceFolder;

constexpr OSType kTreeSignature = 0x74726565;   // 'tree'


class ViewTreeTranslation : public testing::Test {
protected:
    ViewTreeTranslation()
    {
        resources_.writeTable("TRANS_MAIN_German.plist", {{"Small", "Klein"},
                                                           {"Large", "Groß"},
                                                           {"OK", "OK"},
                                                           {"Name", "Name des Spielers"},
                                                           {"Apply", "Anwenden"},
                                                           {"Show groups", "Gruppen zeigen"},
                                                           {"Later", "Später"},
                                                           {"Preferences", "Einstellungen"}});
        const Rect bounds{0, 0, 300, 400};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window_), noErr);
        std::ignore = SetWindowTitleWithCFString(window_, CFSTR("Preferences"));
        root_ = HIViewGetRoot(window_);
    }
    ~ViewTreeTranslation() override
    {
        HIViewDisposeRoot(window_);
        DisposeWindow(window_);
    }
    HIViewRef add(HIViewRef parent, HIViewKind kind, SInt32 id, CFStringRef text = nullptr, CFStringRef title = nullptr)
    {
        HIViewRef view = parent->addSubview(kind, ControlID{kTreeSignature, id}, {10, 10.0 * id, 60, 20});
        if (text)
            std::ignore = view->setText(text);
        if (title)
            view->setTitle(title);
        return view;
    }
    // An edit text holding "Name" that refuses its longer translation.
    HIViewRef addNarrow(HIViewRef parent, SInt32 id)
    {
        HIViewRef narrow = add(parent, HIViewKind::editText, id, CFSTR("Name"));
        narrow->setMaximumTextLength(6);
        return narrow;
    }
    std::string windowTitle()
    {
        CFStringRef title = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(window_, &title), noErr);
        return translation_test::utf8(CFRef<CFStringRef>::adopt(title).get());
    }

    ResourceFolder resources_;
    BundleScope bundle_{resources_.path()};
    LanguageScope language_{kLanguageGerman};
    WindowRef window_ = nullptr;
    HIViewRef root_ = nullptr;
};

}  // namespace

TEST_F(ViewTreeTranslation, ItemsTextsTitlesAndTheWindowTitleTranslateAndNothingMoves)
{
    HIViewRef popup = add(root_, HIViewKind::popupButton, 1);
    const CFStringRef same = CFSTR("OK");
    popup->setMenuItems({CFSTR("Small"), same, CFSTR("Medium"), CFSTR("Large")});
    HIViewRef label = add(root_, HIViewKind::staticText, 2, CFSTR("Name"), CFSTR("Apply"));
    HIViewRef group = add(root_, HIViewKind::userPane, 3);
    HIViewRef box = add(group, HIViewKind::checkBox, 4, nullptr, CFSTR("Show groups"));
    HIViewRef untranslated = add(group, HIViewKind::pushButton, 5, nullptr, CFSTR("Remove"));
    HIViewRef button = add(root_, HIViewKind::pushButton, 6, nullptr, CFSTR("Apply"));

    testing::internal::CaptureStderr();
    EXPECT_EQ(GUI__translate_and_resize(window_), noErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(translation_test::utf8(popup->menuItem(1)), "Klein");
    EXPECT_EQ(popup->menuItem(2), same);   // its translation equals it: not set again
    EXPECT_EQ(translation_test::utf8(popup->menuItem(3)), "Medium");
    EXPECT_EQ(translation_test::utf8(popup->menuItem(4)), "Groß");
    EXPECT_EQ(translation_test::utf8(label->text()), "Name des Spielers");
    EXPECT_EQ(translation_test::utf8(label->title()), "Apply");   // a view with a text keeps its title
    EXPECT_EQ(translation_test::utf8(box->title()), "Gruppen zeigen");
    EXPECT_EQ(translation_test::utf8(untranslated->title()), "Remove");
    EXPECT_EQ(translation_test::utf8(button->title()), "Anwenden");
    EXPECT_EQ(windowTitle(), "Einstellungen");
    for (HIViewRef view : {popup, label, box, button}) {
        const HIRect frame = view->frame();
        EXPECT_EQ(frame.width, 60);
        EXPECT_EQ(frame.height, 20);
        EXPECT_EQ(frame.x, 10);
    }
}

TEST_F(ViewTreeTranslation, ATextThatCannotBeSetStopsItsLevelWithItsErrorAndABranchFailureIsNotPassedUp)
{
    HIViewRef first = add(root_, HIViewKind::pushButton, 1, nullptr, CFSTR("Apply"));
    HIViewRef group = add(root_, HIViewKind::userPane, 2);
    addNarrow(group, 3);
    HIViewRef skippedInGroup = add(group, HIViewKind::staticText, 4, CFSTR("Later"));
    HIViewRef afterGroup = add(root_, HIViewKind::staticText, 5, CFSTR("Later"));
    HIViewRef narrow = addNarrow(root_, 6);
    HIViewRef last = add(root_, HIViewKind::checkBox, 7, nullptr, CFSTR("Show groups"));

    testing::internal::CaptureStderr();
    EXPECT_EQ(translate_and_resize_HIViewRef(first), errDataSizeMismatch);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot translate as unable to set control data err=-30583\n"
              "Cannot translate as unable to set control data err=-30583\n");
    EXPECT_EQ(translation_test::utf8(first->title()), "Anwenden");
    EXPECT_EQ(translation_test::utf8(skippedInGroup->text()), "Later");   // after the failure in its own level
    EXPECT_EQ(translation_test::utf8(afterGroup->text()), "Später");      // the group's failure ended the group only
    EXPECT_EQ(translation_test::utf8(narrow->text()), "Name");
    EXPECT_EQ(translation_test::utf8(last->title()), "Show groups");      // after the failure at the top level

    // From the window the failure is only reported: the title is translated and the answer is 0.
    EXPECT_EQ(GUI__translate_and_resize(window_), noErr);
    EXPECT_EQ(windowTitle(), "Einstellungen");
}

TEST_F(ViewTreeTranslation, ANullWindowIsReportedAndAWindowThatIsGoneAnswersTheTitlesError)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(GUI__translate_and_resize(nullptr), noErr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot translate NULL window\n");

    WindowRef gone = nullptr;
    const Rect bounds{0, 0, 100, 100};
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &gone), noErr);
    DisposeWindow(gone);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GUI__translate_and_resize(gone), errInvalidWindowPtr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Cannot get window title err=-5600\n");
}
