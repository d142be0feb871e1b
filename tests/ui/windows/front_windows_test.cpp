#include "ui/windows/front_windows.h"

#include "tests/ui/fake_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using FrontWindows = FakeWindows;

TEST_F(FrontWindows, FrontNextAndBottomOfAType)
{
    // Front to back: timeline B (hidden), sheet, timeline A, search (Carbon), timeline C (hidden).
    NSWindow* timelineC = cocoa(TIMELINE_WINDOW);
    const WindowRef search = carbon(SEARCH_WINDOW);
    ShowWindow(search);
    NSWindow* timelineA = shown(TIMELINE_WINDOW);
    NSWindow* sheet = shown(BASE_CLASS_WINDOW, SPREAD_SHEET_WINDOW);
    NSWindow* timelineB = cocoa(TIMELINE_WINDOW);

    struct Case {
        const char* query;
        const void* answer;
        const void* expected;
    };
    const Case cases[] = {
        {"front Cocoa timeline prefers a visible one", Front_NSWindow_Of_Type(TIMELINE_WINDOW), timelineA},
        {"front timeline", Front_Window_Of_Type(TIMELINE_WINDOW), timelineA->windowRef_()},
        {"front Cocoa face of a Carbon window", Front_NSWindow_Of_Type(SEARCH_WINDOW), NSWindow::fromWindowRef(search)},
        {"front visible Cocoa sheet", Front_Visible_NSWindow_Of_Type(SPREAD_SHEET_WINDOW), sheet},
        {"front visible timeline", Front_Visible_Window_Of_Type(TIMELINE_WINDOW), timelineA->windowRef_()},
        {"next timeline behind A", Get_Next_Window_Of_Type(timelineA->windowRef_(), TIMELINE_WINDOW), timelineC->windowRef_()},
        {"next timeline behind the last", Get_Next_Window_Of_Type(timelineC->windowRef_(), TIMELINE_WINDOW), nullptr},
        {"next of a null window", Get_Next_Window_Of_Type(nullptr, TIMELINE_WINDOW), nullptr},
        {"bottom timeline", Bottom_Window_Of_Type(TIMELINE_WINDOW), timelineC->windowRef_()},
        {"front of a type with no window", Front_Window_Of_Type(OUTPUT_WINDOW), nullptr},
        {"front visible non-floating of any type", FrontVisibleNonFloatingWindowOfAnyType(), sheet},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.query;
    EXPECT_EQ(Window_of_type_Exists(SEARCH_WINDOW), 1);
    EXPECT_EQ(Window_of_type_Exists(OUTPUT_WINDOW), 0);
    (void)timelineB;

    timelineA->orderOut();   // only hidden timelines are left: the front one of the window list wins
    EXPECT_EQ(Front_NSWindow_Of_Type(TIMELINE_WINDOW), timelineB);
    EXPECT_EQ(Front_Visible_Window_Of_Type(TIMELINE_WINDOW), nullptr);

    NSWindow* nswindow = sheet;
    WindowRef window = search;
    EXPECT_EQ(WINDOW__front_window_of_Type(OUTPUT_WINDOW, nswindow, window), 0);
    EXPECT_EQ(nswindow, nullptr);
    EXPECT_EQ(window, nullptr);
}

TEST_F(FrontWindows, EitherOfTwoTypes)
{
    shown(TIMELINE_WINDOW);
    NSWindow* sheet = shown(BASE_CLASS_WINDOW, SPREAD_SHEET_WINDOW);   // in front of the timeline
    cocoa(OUTPUT_WINDOW);

    struct Case {
        SInt32 a, b;
        const void* window;
        SInt32 keptA, keptB;
    };
    const Case byReference[] = {
        {TIMELINE_WINDOW, SPREAD_SHEET_WINDOW, sheet->windowRef_(), 0, SPREAD_SHEET_WINDOW},
        {SPREAD_SHEET_WINDOW, TIMELINE_WINDOW, sheet->windowRef_(), SPREAD_SHEET_WINDOW, 0},
        {SPREAD_SHEET_WINDOW, SPREAD_SHEET_WINDOW, sheet->windowRef_(), 0, SPREAD_SHEET_WINDOW},
        {SEARCH_WINDOW, CAPTURE_WINDOW, nullptr, 0, 0},
    };
    for (const Case& c : byReference) {
        SInt32 a = c.a;
        SInt32 b = c.b;
        EXPECT_EQ(Front_Window_Of_Type(a, b), c.window) << c.a << " " << c.b;
        EXPECT_EQ(a, c.keptA);
        EXPECT_EQ(b, c.keptB);
    }

    SInt32 which = -1;
    EXPECT_EQ(Front_Window_Of_Type(TIMELINE_WINDOW, SPREAD_SHEET_WINDOW, which), sheet->windowRef_());
    EXPECT_EQ(which, 2);
    SInt32 matched = -1;
    EXPECT_EQ(Front_Window_Of_Type_Visible(OUTPUT_WINDOW, SEARCH_WINDOW, matched), nullptr);   // the output is hidden
    EXPECT_EQ(matched, 0);
    EXPECT_NE(Front_Window_Of_Type_Visible(OUTPUT_WINDOW, TIMELINE_WINDOW, matched), nullptr);
    EXPECT_EQ(matched, TIMELINE_WINDOW);
}

TEST_F(FrontWindows, ByName)
{
    NSWindow* back = shown(OUTPUT_WINDOW);
    back->setTitle(CFSTR("Goals"));
    NSWindow* front = shown(OUTPUT_WINDOW);
    front->setTitle(CFSTR("goals"));
    NSWindow* other = shown(SEARCH_WINDOW);
    other->setTitle(CFSTR("Goals"));

    EXPECT_EQ(Front_Window_Of_Type_with_Name(OUTPUT_WINDOW, CFSTR("Goals")), back->windowRef_());
    EXPECT_EQ(Front_Window_Of_Type_with_Name(OUTPUT_WINDOW, PSTR("goals")), front->windowRef_());
    EXPECT_EQ(Front_Window_Of_Type_with_Name(OUTPUT_WINDOW, CFSTR("")), nullptr);
    EXPECT_EQ(Front_Window_Of_Type_with_Name(OUTPUT_WINDOW, PSTR("")), nullptr);
    EXPECT_EQ(Front_Window_Of_Type_with_Name(OUTPUT_WINDOW, static_cast<CFStringRef>(nullptr)), nullptr);
}

TEST_F(FrontWindows, PlacesInTheWindowList)
{
    NSWindow* hidden = cocoa(0);
    NSWindow* back = shown(0);
    NSWindow* front = shown(0);   // front to back: front, back, hidden
    NSWindow* closed = cocoa(0);
    closed->retain();
    closed->close();

    EXPECT_EQ(Window_Layer(front->windowRef_()), 1);
    EXPECT_EQ(Window_Layer(hidden->windowRef_()), 3);
    EXPECT_EQ(Window_Layer(closed->windowRef_()), 0);
    EXPECT_EQ(KQGetWindowOrder(back), 2);
    EXPECT_EQ(KQGetWindowOrder(hidden), 0);
    EXPECT_EQ(NS_Count_Windows(), 3);

    WindowRef inFront = hidden->windowRef_();
    EXPECT_EQ(Get_Window_in_Front_of_this(front->windowRef_(), inFront), 0);
    EXPECT_EQ(inFront, nullptr);
    Get_Window_in_Front_of_this(hidden->windowRef_(), inFront);
    EXPECT_EQ(inFront, back->windowRef_());
    Get_Window_in_Front_of_this(closed->windowRef_(), inFront);
    EXPECT_EQ(inFront, hidden->windowRef_());   // not in the list: the last window
    closed->release();

    Rect frame{1, 1, 1, 1};
    WINDOW__Get_window_outside_frame_Global_Rect(front->windowRef_(), frame);
    EXPECT_EQ(frame.bottom - frame.top, 222);
    WINDOW__Get_window_outside_frame_Global_Rect(nullptr, frame);
    EXPECT_EQ(frame.right, 0);
    EXPECT_EQ(WINDOW__Get_Title_Bar_Height(front->windowRef_()), 22);
    EXPECT_EQ(WINDOW__Get_Title_Bar_Height_v2_909(nullptr), 0);
}

TEST_F(FrontWindows, TheNewWindowOfATypeIsTheOneNotListed)
{
    NSWindow* older = shown(TIMELINE_WINDOW);
    shown(SEARCH_WINDOW);
    const auto listed = [](std::initializer_list<std::string> texts) {
        std::vector<CFRef<CFStringRef>> strings;
        std::vector<const void*> values;
        for (const std::string& text : texts) {
            strings.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)));
            values.push_back(strings.back().get());
        }
        return CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
    };
    const auto number = [](NSWindow* window, const char* format) {
        char text[40];
        std::snprintf(text, sizeof text, format, static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window->windowRef_())));
        return std::string(text);
    };
    const CFRef<CFArrayRef> before = listed({number(older, "%llu")});
    NSWindow* opened = shown(TIMELINE_WINDOW);
    EXPECT_EQ(WINDOW_LIST__Get_First_WindowRef_not_in_array__806(before.get(), TIMELINE_WINDOW), opened->windowRef_());
    EXPECT_EQ(WINDOW_LIST__Get_First_WindowRef_not_in_array__806(
                  listed({number(older, "%llu"), number(opened, "0x%llx")}).get(), TIMELINE_WINDOW),
              nullptr);
    EXPECT_EQ(WINDOW_LIST__Get_First_WindowRef_not_in_array__806(listed({}).get(), TIMELINE_WINDOW), opened->windowRef_());
    EXPECT_EQ(WINDOW_LIST__Get_First_WindowRef_not_in_array__806(before.get(), OUTPUT_WINDOW), nullptr);
}

TEST_F(FrontWindows, RectanglesJoinAndLeaveRegions)
{
    RgnHandle region = NewRgn();
    Add_Rect_to_region(region, {0, 0, 10, 10});
    Add_Rect_to_region(region, {0, 10, 10, 20});
    Subtract_Rect_from_region(region, {0, 0, 10, 5});
    Rect bounds{};
    GetRegionBounds(region, &bounds);
    EXPECT_EQ(bounds.left, 5);
    EXPECT_EQ(bounds.right, 20);
    EXPECT_TRUE(PtInRgn({5, 15}, region));
    EXPECT_FALSE(PtInRgn({5, 2}, region));
    DisposeRgn(region);

    RgnHandle none = nullptr;
    Add_Rect_to_region(none, {0, 0, 10, 10});
    EXPECT_EQ(none, nullptr);
}

}  // namespace
