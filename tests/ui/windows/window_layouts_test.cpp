#include "ui/windows/window_layouts.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "ui/windows/window_titles.h"

namespace {

SInt16 topOf(WindowRef window)
{
    return Port_Rect_Global(window).top;
}

}  // namespace

TEST(StaggerTargets, RiseByTheStepFromTheFrontWindowsTop)
{
    struct Case {
        long count;
        long step;
        std::vector<SInt16> targets;
    };
    const Case cases[] = {
        {1, 225, {500}},
        {3, 225, {500, 275, 50}},
        {3, 0, {500, 500, 500}},
        {2, -10, {500, 510}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stagger_Targets(500, c.count, c.step), c.targets) << c.count << " windows, step " << c.step;
}

TEST_F(FakeWindows, StaggeringKeepsTheFrontTimelineAndLiftsTheOthers)
{
    WindowRef back = carbon(TIMELINE_WINDOW);
    WindowRef middle = carbon(TIMELINE_WINDOW);
    WindowRef front = carbon(TIMELINE_WINDOW);
    WindowRef other = carbon(SPREAD_SHEET_WINDOW);
    for (WindowRef window : {back, middle, front, other})
        MoveWindow(window, 40, 600, false);
    SelectWindow(back);
    SelectWindow(middle);
    SelectWindow(front);

    EXPECT_EQ(Stagger_Windows_of_Type(TIMELINE_WINDOW, 225), 0);
    EXPECT_EQ(topOf(front), 600);
    EXPECT_EQ(topOf(middle), 375);
    EXPECT_EQ(topOf(back), 150);
    EXPECT_EQ(Port_Rect_Global(back).left, 40);
    EXPECT_EQ(topOf(other), 600);   // another type stays

    EXPECT_EQ(Stagger_Windows_of_Type(LIVE_CODE_MATRIX_WINDOW, 225), 0);   // none of the type: nothing
}

TEST_F(FakeWindows, RecallingReturnsRememberedWindowsOnly)
{
    WindowRef remembered = carbon(TIMELINE_WINDOW);
    WindowRef never = carbon(SPREAD_SHEET_WINDOW);
    WindowRef unregistered = carbon(0);
    MoveWindow(remembered, 200, 150, false);
    EXPECT_EQ(Memorize_window_layout(nullptr, remembered), 0);
    EXPECT_EQ(Memorize_window_layout(nullptr, unregistered), 0);
    Rect rect{};
    EXPECT_FALSE(Remembered_window_layout(unregistered, rect));
    EXPECT_FALSE(Remembered_window_layout(never, rect));

    MoveWindow(remembered, 500, 400, false);
    SizeWindow(remembered, 50, 60, true);
    MoveWindow(never, 300, 300, false);
    EXPECT_EQ(Recall_window_layout(), 0);

    EXPECT_EQ(Port_Rect_Global(remembered).left, 200);
    EXPECT_EQ(Port_Rect_Global(remembered).top, 150);
    EXPECT_EQ(Port_Rect_Global(remembered).right - Port_Rect_Global(remembered).left, 200);
    EXPECT_EQ(Port_Rect_Global(never).left, 300);
}

TEST_F(FakeWindows, ARememberedWindowOffTheScreenIsRecalledOntoIt)
{
    WindowRef window = carbon(TIMELINE_WINDOW);
    MoveWindow(window, 1400, 880, false);
    Memorize_window_layout(nullptr, window);
    EXPECT_EQ(Recall_window_layout(), 0);
    const Rect rect = Port_Rect_Global(window);
    EXPECT_LE(rect.right, 1440 - 15);
    EXPECT_LE(rect.bottom, 900 - 15);
    EXPECT_EQ(rect.right - rect.left, 200);   // moved, not resized
}

TEST_F(FakeWindows, AWindowIsFoundByItsExactTitleAmongTheProgramsWindows)
{
    WindowRef court = carbon(TIMELINE_WINDOW);
    std::ignore = SetWindowTitleWithCFString(court, CFSTR("Court"));
    WindowRef foreign = carbon(0);
    std::ignore = SetWindowTitleWithCFString(foreign, CFSTR("Pitch"));
    EXPECT_EQ(Window_With_Title(CFSTR("Court")), court);
    EXPECT_EQ(Window_With_Title(CFSTR("court")), nullptr);   // case counts
    EXPECT_EQ(Window_With_Title(CFSTR("Pitch")), nullptr);   // not a program window
}
