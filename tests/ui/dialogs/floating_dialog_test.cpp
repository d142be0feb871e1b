#include "ui/dialogs/floating_dialog.h"

#include "core/window_types.h"
#include "tests/ui/fake_windows.h"

#include <gtest/gtest.h>

namespace {

class FloatingDialogs : public FakeWindows {
protected:
    ~FloatingDialogs() override { Show_ALL_FloatingWindows(); }

    static Floating_Dialog_Class dialog(SInt32 variation)
    {
        Floating_Dialog_Class made;
        made.variation = variation;
        return made;
    }
};

TEST_F(FloatingDialogs, TheFrontDialogOfAVariation)
{
    Floating_Dialog_Class back = dialog(FLOATING_DIALOG_FIND_AND_REPLACE);
    Floating_Dialog_Class preferences = dialog(FLOATING_DIALOG_PREFERENCES);
    Floating_Dialog_Class front = dialog(FLOATING_DIALOG_FIND_AND_REPLACE);
    NSWindow* backWindow = shown(FLOATING_DIALOG_WINDOW, 0, &back);
    shown(FLOATING_DIALOG_WINDOW, 0, &preferences);
    NSWindow* frontWindow = shown(FLOATING_DIALOG_WINDOW, 0, &front);
    shown(FLOATING_DIALOG_WINDOW);   // no object: skipped

    struct Case {
        const char* name;
        SInt32 variation;
        WindowRef window;
        Floating_Dialog_Class* object;
    };
    const Case cases[] = {
        {"front of two", FLOATING_DIALOG_FIND_AND_REPLACE, frontWindow->windowRef_(), &front},
        {"variation nobody has", FLOATING_DIALOG_INSTANCE_ADJUSTMENTS, nullptr, nullptr},
        {"variation 0 of the objectless window", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_Front_Floating_Dialog_of_Variation(c.variation), c.window) << c.name;
        EXPECT_EQ(Floating_Dialog_of_Variation(c.variation), c.object) << c.name;
    }
    frontWindow->close();
    EXPECT_EQ(Get_Front_Floating_Dialog_of_Variation(FLOATING_DIALOG_FIND_AND_REPLACE), backWindow->windowRef_());
}

TEST_F(FloatingDialogs, AFullScreenPresentationHidesTheFloatingWindowsItFindsShown)
{
    Floating_Dialog_Class preferences = dialog(FLOATING_DIALOG_PREFERENCES);
    Floating_Dialog_Class adjustments = dialog(FLOATING_DIALOG_INSTANCE_ADJUSTMENTS);
    Floating_Dialog_Class find = dialog(FLOATING_DIALOG_FIND_AND_REPLACE);
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    NSWindow* shownDialog = shown(FLOATING_DIALOG_WINDOW, 0, &preferences);
    NSWindow* hiddenDialog = cocoa(FLOATING_DIALOG_WINDOW, 0, &adjustments);
    NSWindow* closedMeanwhile = shown(FLOATING_DIALOG_WINDOW, 0, &find);
    WindowRef floatingClass = carbon(0, kFloatingWindowClass);
    ShowWindow(floatingClass);

    HideFloatingWindows_for_FULL_SCREEN_Movies();
    EXPECT_TRUE(timeline->isVisible());
    EXPECT_FALSE(shownDialog->isVisible());
    EXPECT_FALSE(closedMeanwhile->isVisible());
    EXPECT_FALSE(IsWindowVisible(floatingClass));

    closedMeanwhile->close();
    Show_ALL_FloatingWindows();
    EXPECT_TRUE(shownDialog->isVisible());
    EXPECT_TRUE(IsWindowVisible(floatingClass));
    EXPECT_FALSE(hiddenDialog->isVisible()) << "hidden before the presentation";
    EXPECT_TRUE(timeline->isVisible());

    // A second end of presentation shows nothing again.
    HideWindow(floatingClass);
    Show_ALL_FloatingWindows();
    EXPECT_FALSE(IsWindowVisible(floatingClass));
}

}  // namespace
