#include "ui/windows/window_placement.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/views/window_manager_frame.h"
#include "tests/ui/fake_windows.h"
#include "ui/windows/front_windows.h"
#include "ui/port_accessors.h"

#include <array>
#include <vector>

TEST(RectOverlap, RectanglesThatShareAnEdgeDoNotOverlapButFramesThatCrossDo)
{
    struct Case {
        Rect a, b;
        bool overlap;
    };
    const Case cases[] = {
        {{0, 0, 100, 100}, {0, 100, 100, 200}, false},   // side by side
        {{0, 0, 100, 100}, {100, 0, 200, 100}, false},   // one above the other
        {{0, 0, 100, 100}, {50, 99, 150, 200}, true},
        {{0, 0, 100, 100}, {10, 10, 20, 20}, true},      // one inside the other
        {{0, 0, 100, 100}, {300, 300, 400, 400}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Do_Rects_Overlap(c.a, c.b), c.overlap) << c.b.left << "," << c.b.top;
        EXPECT_EQ(Do_Rects_Overlap(c.b, c.a), c.overlap);
    }
    EXPECT_FALSE(Do_Rects_Overlap(NSMakeRect(0, 0, 100, 100), NSMakeRect(100, 0, 100, 100)));
    EXPECT_TRUE(Do_Rects_Overlap(NSMakeRect(0, 0, 100, 100), NSMakeRect(99, 99, 100, 100)));
}

TEST(MainScreenPlacement, ShiftsAWindowBackInsideTheAllowedArea)
{
    const Rect allowed{25, 3, 875, 1437};
    struct Case {
        Rect content, placed;
    };
    const Case cases[] = {
        {{100, 100, 300, 400}, {100, 100, 300, 400}},       // inside: unchanged
        {{800, 100, 1000, 400}, {675, 100, 875, 400}},      // below the bottom: bottom on the area's
        {{100, 1300, 300, 1500}, {100, 1233, 300, 1433}},   // past the right edge: 4 pixels inside it
        {{0, -50, 200, 150}, {25, 3, 225, 203}},            // above and left
        {{0, 100, 1000, 300}, {-125, 100, 875, 300}},       // taller than the area: bottom on its bottom
    };
    for (const Case& c : cases) {
        const Rect placed = Main_Screen_Shifted_Rect(c.content, allowed);
        EXPECT_EQ(placed.top, c.placed.top) << c.content.top << "," << c.content.left;
        EXPECT_EQ(placed.left, c.placed.left) << c.content.top << "," << c.content.left;
        EXPECT_EQ(placed.bottom, c.placed.bottom);
        EXPECT_EQ(placed.right, c.placed.right);
    }
}

TEST(ClearPlacement, ARectangleGoesBesideTheKeptOnesAtItsSizeOrShrunkToTheLargestClearStretch)
{
    const Rect area{0, 0, 800, 1280};
    const Rect code{308, 0, 834, 600}, capture{0, 790, 500, 1270};   // a code window low left, a capture window top right
    struct Case {
        const char* what;
        Rect rect;
        std::vector<Rect> kept;
        SInt16 minimumWidth, minimumHeight;
        Rect placed;
    };
    const Case cases[] = {
        {"clear where it is", {0, 0, 300, 700}, {code, capture}, 100, 100, {0, 0, 300, 700}},
        {"touching is clear", {0, 0, 308, 790}, {code, capture}, 100, 100, {0, 0, 308, 790}},
        {"moved the least way off at its own size", {250, 100, 400, 400}, {code, capture}, 100, 100, {158, 100, 308, 400}},
        {"to the only stretch that holds it", {50, 50, 750, 230}, {code, capture}, 100, 100, {50, 600, 750, 780}},
        {"shrunk to the largest clear stretch", {237, 2, 573, 1272}, {code, capture}, 522, 222, {0, 0, 308, 790}},
        {"no stretch of the smallest size: left where it is", {237, 2, 573, 1272}, {code, capture}, 700, 400,
         {237, 2, 573, 1272}},
        {"kept rectangles reaching past the area", {100, 100, 300, 300}, {{-50, -50, 850, 1000}}, 100, 100, {100, 1000, 300, 1200}},
    };
    for (const Case& c : cases) {
        const Rect placed = Rect_Clear_Of(c.rect, c.kept, area, c.minimumWidth, c.minimumHeight);
        EXPECT_EQ((std::array<int, 4>{placed.top, placed.left, placed.bottom, placed.right}),
                  (std::array<int, 4>{c.placed.top, c.placed.left, c.placed.bottom, c.placed.right}))
            << c.what;
    }
}

TEST_F(FakeWindows, AWindowMovedClearOfOthersTakesItsChildAlongAndGoesBehindThem)
{
    NSWindow* code = shown(CODE_WINDOW_2);
    code->setFrame_display(NSMakeRect(0, 0, 600, 520), false);   // the bottom left of the screen
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    timeline->setFrame_display(NSMakeRect(100, 200, 700, 400), false);
    NSWindow* movie = shown(SOURCE_MOVIE_WINDOW);
    movie->setFrame_display(NSMakeRect(100, 650, 200, 150), false);
    timeline->addChildWindow_ordered(movie, NSWindowAbove);
    const std::vector<WindowRef> kept{code->windowRef_()};

    WINDOW__Move_Clear_Of_Windows(timeline->windowRef_(), kept, true);
    EXPECT_FALSE(Do_Rects_Overlap(WINDOW__Get_Screen_Rect(timeline->windowRef_()), WINDOW__Get_Screen_Rect(code->windowRef_())));
    EXPECT_EQ(timeline->frame().size.width, 700) << "room enough beside it at its own size";
    EXPECT_EQ(movie->frame().origin.x - timeline->frame().origin.x, 0) << "the child moved along";
    EXPECT_EQ(movie->frame().origin.y - timeline->frame().origin.y, 450);

    ASSERT_LT(KQGetWindowOrder(timeline), KQGetWindowOrder(code));
    WINDOW__Order_Behind_Windows(timeline->windowRef_(), kept);
    EXPECT_GT(KQGetWindowOrder(timeline), KQGetWindowOrder(code));
    EXPECT_GT(KQGetWindowOrder(movie), KQGetWindowOrder(code)) << "the child follows its parent behind";
    EXPECT_EQ(KQGetWindowOrder(movie) + 1, KQGetWindowOrder(timeline));

    // With no room at the smallest size a timeline window may have, it stays where it is, behind.
    code->setFrame_display(NSMakeRect(0, 0, 1440, 720), false);
    const NSRect before = timeline->frame();
    WINDOW__Move_Clear_Of_Windows(timeline->windowRef_(), kept, true);
    EXPECT_EQ(timeline->frame(), before);
}

TEST_F(FakeWindows, WindowsMovedClearOfOthersKeepTheWindowManagersFramesApart)
{
    // Content edges that meet still overlap on screen by the window manager's borders and title bar.
    NSWindow* code = shown(CODE_WINDOW_2);
    code->setFrame_display(NSMakeRect(0, 0, 600, 500), false);
    const NSRect codeContent = code->contentRectForFrameRect(code->frame());
    struct Case {
        const char* what;
        long type;
        NSRect content;
    };
    const Case cases[] = {
        {"a movie window beside it", SOURCE_MOVIE_WINDOW, NSMakeRect(NSMaxX(codeContent), 100, 300, 200)},
        {"a timeline window above it", TIMELINE_WINDOW, NSMakeRect(0, NSMaxY(codeContent), 700, 200)},
    };
    for (const Case& c : cases) {
        NSWindow* window = shown(c.type);
        window->setFrame_display(window->frameRectForContentRect(c.content), false);
        const NSWindowManagerFrame around = NSWindow_windowManagerFrame(window);
        ASSERT_GT(around.left, 0) << "the frame learned from the shown windows";
        WINDOW__Move_Clear_Of_Windows(window->windowRef_(), {code->windowRef_()}, false);
        const NSRect content = window->contentRectForFrameRect(window->frame());
        const bool beside = content.origin.x >= NSMaxX(codeContent) + around.right + around.left;
        const bool above = content.origin.y >= NSMaxY(codeContent) + code->barsAboveContentHeight() + around.top + around.bottom;
        EXPECT_TRUE(beside || above) << c.what << " at " << content.origin.x << "," << content.origin.y;
        EXPECT_EQ(content.size, c.content.size) << c.what;
    }
}

TEST_F(FakeWindows, AWindowReachingBelowTheScreenIsMovedUpOntoIt)
{
    WindowRef window = carbon(SPREAD_SHEET_WINDOW);
    MoveWindow(window, 200, 800, false);
    EXPECT_EQ(Move_Window_On_MAIN_Screen_If_Necessary(window), 1);
    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    EXPECT_EQ(Port_Rect_Global(window).bottom, available.bottom - 3);
    EXPECT_EQ(Port_Rect_Global(window).left, 200);
    EXPECT_EQ(Move_Window_On_MAIN_Screen_If_Necessary(window), 0);   // now inside
    EXPECT_EQ(Move_Window_On_MAIN_Screen_If_Necessary(nullptr), 0);
}

TEST_F(FakeWindows, ANewWindowOverAnotherMovesOffIt)
{
    NSWindow* first = cocoa(SPREAD_SHEET_WINDOW);
    NSWindow* second = cocoa(SPREAD_SHEET_WINDOW);
    NSWindow* fresh = cocoa(SPREAD_SHEET_WINDOW);
    const NSRect start = fresh->frame();
    second->setFrame_display(NSOffsetRect(start, 20, -20), false);   // where the first move lands

    EXPECT_EQ(WINDOW__OffSet_Window_if_in_the_same_position_as_another_window__1101(fresh, nullptr, 20, 20, 3), 0);
    EXPECT_EQ(fresh->frame(), NSOffsetRect(start, 40, -40));   // off the first, then off the second
    EXPECT_EQ(first->frame(), start);

    NSWindow* capped = cocoa(SPREAD_SHEET_WINDOW);
    EXPECT_EQ(WINDOW__OffSet_Window_if_in_the_same_position_as_another_window__1101(capped, nullptr, 20, 20, 1), 0);
    EXPECT_EQ(capped->frame(), NSOffsetRect(start, 20, -20));   // one move at most
    EXPECT_EQ(WINDOW__OffSet_Window_if_in_the_same_position_as_another_window__1101(nullptr, nullptr, 20, 20, 3), -1);
}

TEST_F(FakeWindows, PositioningShiftingCentringAndShortening)
{
    NSWindow* window = shown(TIMELINE_WINDOW);
    const WindowRef ref = window->windowRef_();
    const auto content = [ref] { return Port_Rect_Global(ref); };

    EXPECT_EQ(Position_Window(ref, Rect{100, 50, 300, 450}), 0);
    EXPECT_EQ(content().top, 100);
    EXPECT_EQ(content().left, 50);
    EXPECT_EQ(content().bottom, 300);
    EXPECT_EQ(content().right, 450);
    EXPECT_EQ(Position_Window(static_cast<WindowRef>(nullptr), Rect{}), -1);
    EXPECT_EQ(WINDOW__Position_Window(window, nullptr, Rect{120, 60, 220, 260}), 0);
    EXPECT_EQ(content().left, 60);
    EXPECT_EQ(content().right, 260);

    Shift_Window(ref, 15, -20);
    EXPECT_EQ(content().left, 75);
    EXPECT_EQ(content().top, 100) << "negative dy moves up";
    EXPECT_EQ(WINDOW__Shift_Window(window, nullptr, 5, 10), 0);
    EXPECT_EQ(content().left, 80);
    EXPECT_EQ(content().top, 110);

    const Rect available = Get_Available_Window_Position_Rect_Main_Screen();
    Centre_Window_on_Screen(ref);
    EXPECT_EQ(content().left, (available.right - 200) / 2);
    EXPECT_EQ(content().top, (available.bottom - 100) / 2);

    const int tallest = available.bottom - WINDOW__Get_Title_Bar_Height(ref) - available.top - 10;
    Position_Window(ref, Rect{30, 30, static_cast<SInt16>(30 + tallest + 50), 330});
    Reduce_Window_Height_if_too_big_to_fit_on_main_screen(ref);
    EXPECT_EQ(content().bottom - content().top, tallest);
    EXPECT_EQ(content().right - content().left, 300) << "width unchanged";
    Position_Window(ref, Rect{30, 30, 130, 330});
    Reduce_Window_Height_if_too_big_to_fit_on_main_screen(ref);
    EXPECT_EQ(content().bottom - content().top, 100) << "a window that fits keeps its height";
}
