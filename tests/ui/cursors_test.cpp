#include "ui/cursors.h"

#include "platform/appkit/cursor.h"
#include "ui/port_accessors.h"

#include <gtest/gtest.h>

namespace {

class Cursors : public ::testing::Test {
protected:
    void SetUp() override { Set_Arrow_Cursor(1); }
    void TearDown() override { Set_Arrow_Cursor(1); }
    static NSCursor::Shape shown() { return NSCursor::currentCursor()->shape(); }
};

TEST_F(Cursors, TheCountbackSkipsRequestsAndTheResetEndsEveryBlock)
{
    g_CURSOR__countback__dont_change_cursor = 2;
    Set_Watch_Cursor();
    Set_Watch_Cursor();
    EXPECT_EQ(g_CURSOR__countback__dont_change_cursor, 0);
    EXPECT_EQ(g_current_cursor_shape, 0);
    Set_Watch_Cursor();
    EXPECT_EQ(g_current_cursor_shape, 7);
    EXPECT_EQ(shown(), NSCursor::Shape::wait);
    EXPECT_EQ(g_Watch_Cursor_ON, 1);

    g_CURSOR__STOP_changes = 1;
    Set_Hand_Pointing_Cursor();
    Set_Cursor_by_Theme_Number(4);
    Set_Arrow_Cursor(0);
    EXPECT_EQ(g_current_cursor_shape, 7);
    Set_Arrow_Cursor(1);
    EXPECT_EQ(g_CURSOR__STOP_changes, 0);
    EXPECT_EQ(g_current_cursor_shape, 0);
    EXPECT_EQ(shown(), NSCursor::Shape::arrow);
}

TEST_F(Cursors, ThemeNumbersAndTheArrowAlreadyShown)
{
    const struct {
        SInt32 theme;
        NSCursor::Shape shape;
    } cases[] = {{4, NSCursor::Shape::iBeam},       {10, NSCursor::Shape::pointingHand}, {17, NSCursor::Shape::resizeLeftRight},
                 {21, NSCursor::Shape::resizeUpDown}, {99, NSCursor::Shape::arrow},      {-3, NSCursor::Shape::arrow}};
    for (const auto& c : cases) {
        Set_Cursor_by_Theme_Number(c.theme);
        EXPECT_EQ(g_current_cursor_shape, c.theme);
        EXPECT_EQ(shown(), c.shape) << c.theme;
    }
    Set_Arrow_Cursor(1);
    NSCursor__HideCocoaCursor();
    Set_Arrow_Cursor(0);   // the arrow is recorded: not even made visible
    EXPECT_EQ(NSCursor__ShowCocoaCursor(), 1);
    NSCursor__HideCocoaCursor();
    g_CURSOR__countback__dont_change_cursor = 1;
    InitCursor_();         // skipped as a request, yet the cursor is made visible
    EXPECT_EQ(g_CURSOR__countback__dont_change_cursor, 0);
    EXPECT_EQ(NSCursor__ShowCocoaCursor(), 0);
}

}  // namespace
