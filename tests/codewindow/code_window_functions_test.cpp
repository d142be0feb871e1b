// The plain code window functions over two open code windows: finding windows, documents and
// buttons, pressing buttons and switching every window's mode.
#include "codewindow/code_window_functions.h"
#include "codewindow/code_window_keys.h"
#include "codewindow/coding_engine.h"
#include "core/window_types.h"
#include "two_code_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

namespace {

using CodeWindowFunctions = TwoCodeWindows;

TEST_F(CodeWindowFunctions, FindsTheControllerByTitleWithoutExtension)
{
    const struct {
        CFStringRef title;
        CodeWindowController_XB* expected;
    } cases[] = {
        {CFSTR("Match.CWcode2GZ"), match_.controller},
        {CFSTR("Match"), match_.controller},
        {CFSTR("Match copy"), copy_.controller},
        {CFSTR("match"), nullptr},
        {CFSTR("Other"), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CW2__get_window_controller_with_window_title(c.title), c.expected) << CFStringToUTF8(c.title);
    EXPECT_EQ(CW2__get_window_controller_with_window_title(nullptr), nullptr);
}

TEST_F(CodeWindowFunctions, FrontControllerFollowsTheWindowOrder)
{
    EXPECT_EQ(CW2__get_window_controller_at_front(), copy_.controller);
    match_.window->orderFront();
    EXPECT_EQ(CW2__get_window_controller_at_front(), match_.controller);
}

TEST_F(CodeWindowFunctions, ButtonLookupsTakeTheFirstInTheDocumentsOrder)
{
    CWButton* first = addButton(match_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40), CFSTR("g1"));
    CWButton* second = addButton(match_, CFSTR("Goal"), CGRectMake(100, 0, 80, 40), CFSTR("g2"));
    CWButton* other = addButton(copy_, CFSTR("Shot"), CGRectMake(0, 0, 80, 40), CFSTR("g1"));

    EXPECT_EQ(CW2__get_button_with_name(CFSTR("Goal"), match_.controller), first);
    EXPECT_EQ(CW2__get_button_with_name(CFSTR("Goal"), copy_.controller), nullptr);
    EXPECT_EQ(CW2__get_button_with_name(CFSTR("goal"), match_.controller), nullptr);
    EXPECT_EQ(CW2__get_button_with_identifier(CFSTR("g2"), match_.controller), second);
    EXPECT_EQ(CW2__get_button_with_identifier(CFSTR("g1"), copy_.controller), other);
    EXPECT_EQ(CW2__get_button_with_name(nullptr, match_.controller), nullptr);
    EXPECT_EQ(CW2__get_button_with_name(CFSTR("Goal"), nullptr), nullptr);

    CFArrayRef buttons = CW2__all_buttons_for_window_XB(match_.window);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(CFArrayGetCount(buttons), 2);
    EXPECT_EQ(CW2__all_buttons_for_window_XB(match_.window->windowRef_()), buttons);
    EXPECT_EQ(CW2__all_buttons_for_window_XB(NSWindow::fromWindowRef(window_)), nullptr);
    EXPECT_EQ(CW2__url_for_window_XB(match_.window->windowRef_()), nullptr);   // untitled
}

TEST_F(CodeWindowFunctions, PressingAButtonByNameCodesInItsOwnWindowOnly)
{
    CWButton* goal = addButton(match_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40));
    CWButton* copyGoal = addButton(copy_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40));
    ASSERT_TRUE(match_.controller->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    ASSERT_TRUE(copy_.controller->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));

    CW2__set_button_activated(goal, true, match_.controller);
    EXPECT_TRUE(CW2__is_button_activated(goal, match_.controller));
    EXPECT_FALSE(CW2__is_button_activated(copyGoal, copy_.controller));

    timeline_->set_view_start(12);
    clock_.advance(1);
    CW2__set_button_activated(goal, false, match_.controller);
    EXPECT_FALSE(CW2__is_button_activated(goal, match_.controller));
    EXPECT_EQ(liveInstances(), 1);
    EXPECT_FALSE(CW2__is_button_activated(nullptr, match_.controller));
}

TEST_F(CodeWindowFunctions, PutsEveryCodeWindowIntoTheMode)
{
    KQCodeWindow2PutAllCodeWindowsIntoMode(CodeWindowModeReport_XB);
    for (const Shown* shown : {&match_, &copy_}) {
        EXPECT_EQ(shown->controller->p_mode(), CodeWindowModeReport_XB);
        EXPECT_EQ(CW2__coding_mode_for_window(shown->window), 5);
    }
    KQCodeWindow2PutAllCodeWindowsIntoMode(CodeWindowModeCode_XB);
    EXPECT_EQ(CW2__coding_mode_for_window(match_.window), 1);
}

TEST_F(CodeWindowFunctions, FullScreenWindowGivesTheControllerItKeeps)
{
    auto* fullScreen = new NSWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskBorderless);
    WINDOW_LIST_PRV__Add_Window(fullScreen, FULL_SCREEN_CODE_WINDOW, nullptr, FULL_SCREEN_CODE_WINDOW);
    EXPECT_EQ(KQCodeWindow2ControllerForWindow(fullScreen), nullptr);
    fullScreen->setAssociatedObject(KQFullScreenCodeWindowControllerAssociatedObjectKey, match_.controller);
    EXPECT_EQ(KQCodeWindow2ControllerForWindow(fullScreen), match_.controller);
    EXPECT_EQ(KQCodeWindow2ControllerForWindow(NSWindow::fromWindowRef(window_)), nullptr);
    WINDOW_LIST_PRV__Remove_Window(fullScreen);
    fullScreen->close();
}

}  // namespace
