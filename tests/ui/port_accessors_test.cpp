#include "ui/port_accessors.h"

#include "fake_windows.h"
#include "support/environment.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with no throttled flush on record.
class PortAccessors : public FakeWindows {
protected:
    PortAccessors() { Reset_Throttled_Flush(); }
};

bool sameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST_F(PortAccessors, ScreenAreasInGlobalCoordinates)
{
    EXPECT_TRUE(sameRect(Get_Screen_Bits_Bounds_Rect_CB(), {0, 0, 900, 1440}));
    EXPECT_TRUE(sameRect(Get_Available_Window_Position_Rect_Main_Screen(), {22, 0, 900, 1440}));
    EXPECT_TRUE(sameRect(Get_Available_Window_Position_Rect_2_screens(), {22, 0, 900, 1440}));

    platform::FixedScreens two{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)},
                                {NSMakeRect(1440, 100.5, 800, 600), NSMakeRect(1440.7, 100.5, 799.6, 577.9)}}};
    platform::setScreenService(&two);
    EXPECT_TRUE(sameRect(Get_Available_Window_Position_Rect_2_screens(), {22, 0, 900, 2240}));
    // y = 900 - 100.5 - 577.9 = 221.6: every coordinate is cut towards zero.
    EXPECT_TRUE(sameRect(Get_Available_Window_Position_Rect_For_DisplayID(1), {221, 1440, 799, 2240}));
    EXPECT_TRUE(sameRect(Get_Available_Window_Position_Rect_For_DisplayID(2), {0, 0, 0, 0}));
    platform::setScreenService(&screens_);
}

TEST_F(PortAccessors, ThrottledFlushesCountTimeNotTheSwitch)
{
    testsupport::ScopedFakeClock clock;
    const WindowRef window = carbon(OUTPUT_WINDOW);
    g_dont_flush_port = 1;
    EXPECT_EQ(Flush_Window_Port_Secs(window, 0.5), 1);
    EXPECT_EQ(Flush_Window_Port_Secs(window, 0.5), 0);
    clock.advance(0.5);
    EXPECT_EQ(Flush_Window_Port_Secs(window, 0.5), 1);
    g_dont_flush_port = 0;
}

TEST_F(PortAccessors, ClippingToThePortOfAWindow)
{
    const WindowRef window = carbon(OUTPUT_WINDOW);
    const WindowRef other = carbon(SEARCH_WINDOW);
    SetPortWindowPort(other);
    EXPECT_EQ(Get_Port_Window(), other);
    ClipRect_portRect(window);
    RgnHandle clip = NewRgn();
    GetClip(clip);
    Rect bounds{};
    GetRegionBounds(clip, &bounds);
    DisposeRgn(clip);
    EXPECT_TRUE(sameRect(bounds, {0, 0, 100, 200}));
    EXPECT_TRUE(sameRect(Get_Visible_Region_Box_Rect(window), {0, 0, 100, 200}));
    EXPECT_TRUE(sameRect(Get_Visible_Region_Box_Rect(nullptr), {0, 0, 0, 0}));
    SetPort(nullptr);
}

TEST_F(PortAccessors, ShowingTheCursorUndoesEveryHide)
{
    for (int i = 0; i < 3; ++i)
        NSCursor__HideCocoaCursor();
    EXPECT_EQ(NSCursor__ShowCocoaCursor(), 3);
    EXPECT_EQ(NSCursor__ShowCocoaCursor(), 0);
}

}  // namespace
