// The button area as the inspector's focus owner, the level of its floating windows and what
// automated tests see of it.
#include "codewindow/code_button_info_mode.h"
#include "two_code_windows.h"
#include "platform/appkit/event_pump.h"

#include <gtest/gtest.h>

namespace {

class CodeAreaOutward : public TwoCodeWindows {
protected:
    CodeAreaControl_XB* area() const { return match_.controller->p_codeArea(); }
};

TEST_F(CodeAreaOutward, InspectorShowsTheAreasModeWhileTheCodeWindowIsKey)
{
    CodeButtonInspectorMode_XB* mode = area()->inspectorMode();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(area()->inspectorMode(), mode);

    KQInspectorWindow* inspector = KQInspectorWindow::sharedInspectorWindow();
    inspector->orderFront();
    match_.window->makeKeyAndOrderFront();
    EXPECT_EQ(inspector->mode(), mode);
    EXPECT_EQ(inspector->focusOwner(), area());

    copy_.window->makeKeyAndOrderFront();
    EXPECT_EQ(inspector->mode(), copy_.controller->p_codeArea()->inspectorMode());
    inspector->orderOut();
    // A window hidden before it was mapped is hidden at the run loop's next turn: this test's,
    // not the next test's, where the focus it hands on would close an open menu.
    platform::eventPump().processPendingEvents();
}

TEST_F(CodeAreaOutward, ModeFloatsAboveTheCodeWindowAndFollowsItsLevel)
{
    CodeButtonInspectorMode_XB* mode = area()->inspectorMode();
    EXPECT_EQ(mode->windowLevel(), match_.window->level() + 1);
    auto* codeWindow = dynamic_cast<CodeWindow_XB*>(match_.window);
    ASSERT_NE(codeWindow, nullptr);
    codeWindow->setLevel(NSFloatingWindowLevel);
    EXPECT_EQ(mode->windowLevel(), NSFloatingWindowLevel + 1);

    // The other window's level is not this view's concern.
    dynamic_cast<CodeWindow_XB*>(copy_.window)->setLevel(NSFloatingWindowLevel + 5);
    EXPECT_EQ(mode->windowLevel(), NSFloatingWindowLevel + 1);
}

TEST_F(CodeAreaOutward, HidingTheInspectorWhileCodingDeselectsEveryButton)
{
    CWButton* goal = addButton(match_, CFSTR("Goal"), CGRectMake(0, 0, 80, 40));
    CodeButtonInspectorMode_XB* mode = area()->inspectorMode();
    CodeButtonCell_XB* cell = area()->f_cellForButton(goal);
    ASSERT_NE(cell, nullptr);
    area()->prv_selectSingleCell(cell);
    area()->codeButtonInspectorWasHidden(mode);
    EXPECT_TRUE(cell->isHighlighted());   // editing: kept

    ASSERT_TRUE(match_.controller->switchToMode_affectFrontTimeline(CodeWindowModeCode_XB, false));
    area()->prv_selectSingleCell(cell);
    area()->codeButtonInspectorWasHidden(mode);
    EXPECT_FALSE(cell->isHighlighted());
}

TEST_F(CodeAreaOutward, AccessibilityNamesEveryButtonInDrawingOrder)
{
    addButton(match_, CFSTR("Goal"), CGRectMake(10, 20, 80, 40));
    addButton(match_, CFSTR("Shot"), CGRectMake(100, 20, 80, 40));
    const auto elements = area()->accessibilityChildren();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_TRUE(CFEqual(elements[0].title.get(), CFSTR("Goal")));
    EXPECT_TRUE(CFEqual(elements[1].title.get(), CFSTR("Shot")));
    EXPECT_TRUE(CFEqual(elements[0].role.get(), CFSTR("button")));
    EXPECT_DOUBLE_EQ(elements[1].frame.size.width, elements[0].frame.size.width);
}

TEST_F(CodeAreaOutward, AnAreaWithoutBoundButtonsOffersNoMode)
{
    const auto lone = CFRef<CodeAreaControl_XB*>::adopt(new CodeAreaControl_XB);
    EXPECT_EQ(lone->inspectorMode(), nullptr);
}

}  // namespace
