#include "ui/windows/window_class_base.h"
#include "ui/controls/scroll_bar_factor.h"

#include "ui/controls/ribbon_buttons.h"

#include "platform/appkit/input_injection.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "ui/processes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A window-class object over a fixed port, without a window, recording where clicks went.
class FramedWindow : public BASE_Class_ {
public:
    explicit FramedWindow(Rect port, SInt32 contentHeight = 0, SInt32 contentWidth = 0)
        : port_(port), height_(contentHeight), width_(contentWidth)
    {
        c_has_vertical_bar = true;
        c_has_horizontal_bar = true;
    }

    Rect Get_Port_Rect() const override { return port_; }
    SInt32 Get_Overall_Height_of_Output_Display() const override { return height_; }
    SInt32 Get_Overall_Width_of_Output_Display() const override { return width_; }
    void Get_Rect_Vertical_scroll_bar(Rect& r) const override
    {
        if (noBars)
            r = {};
        else
            BASE_Class_::Get_Rect_Vertical_scroll_bar(r);
    }
    void Get_Rect_Horizontal_scroll_bar(Rect& r) const override
    {
        if (noBars)
            r = {};
        else
            BASE_Class_::Get_Rect_Horizontal_scroll_bar(r);
    }
    void Handle_Click_In_Ribbon(Point) override { clicks.push_back("ribbon"); }
    void Handle_Click_in_Display_Area(Point) override { clicks.push_back("display"); }
    SInt32 Handle_Custom_Click_in_Controls(bool vertical) override
    {
        if (noCustomClicks)
            return 0;
        clicks.push_back(vertical ? "vertical bar" : "horizontal bar");
        return 1;
    }
    void Draw_Content_(long) override { ++draws; }

    bool noBars = false;
    bool noCustomClicks = false;
    std::vector<std::string> clicks;
    int draws = 0;

private:
    Rect port_;
    SInt32 height_;
    SInt32 width_;
};

TEST(WindowClassFrame, TheRibbonPopUpAreaIsTheRibbonsRightEndAboveItsLine)
{
    FramedWindow window({0, 0, 300, 400});
    const Rect popup = window.Get_Rect_Ribbon_PopUp_Menu_at_Right();
    EXPECT_EQ(popup.top, 0);
    EXPECT_EQ(popup.left, 380);
    EXPECT_EQ(popup.bottom, 59);
    EXPECT_EQ(popup.right, 400);
    EXPECT_EQ(window.Draw_Ribbon_PopUp_Menu_at_Right(), 0);
}

TEST(WindowClassFrame, ASelectedWindowFramesItsDisplayAreaAndTheMouseIsFoundInIt)
{
    const Rect bounds{100, 100, 400, 300};
    auto object = std::make_unique<BASE_Class_>();
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &object->c_window), noErr);
    ASSERT_NE(object->c_window, nullptr);
    object->c_has_vertical_bar = true;
    object->c_has_horizontal_bar = true;
    ShowWindow(object->c_window);
    Rect area;
    object->Get_Content_Display_Rect(area);
    const auto colourAt = [&](SInt16 h, SInt16 v) {
        SetPortWindowPort(object->c_window);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        return colour;
    };
    object->Draw_Content_(0);
    object->Draw_Content_Window_Selected();
    EXPECT_NE(colourAt(area.left, area.top).red, g_Theme_Color_Normal.red) << "not selected: no frame";
    object->c_selected = 1;
    object->Draw_Content_Window_Selected();
    for (SInt16 inset : {0, 1, 2}) {
        const RGBColor framed = colourAt(static_cast<SInt16>(area.left + inset), static_cast<SInt16>(area.top + 20));
        // Within one 8-bit step: drawing rounds 16-bit channels to 8 bits.
        EXPECT_NEAR(framed.red, g_Theme_Color_Normal.red, 257) << inset;
        EXPECT_NEAR(framed.green, g_Theme_Color_Normal.green, 257) << inset;
    }
    EXPECT_EQ(colourAt(static_cast<SInt16>(area.left + 3), static_cast<SInt16>(area.top + 20)).green >> 8, 55000 >> 8);

    struct Case {
        Point local;
        SInt32 inside;
    };
    for (const Case c : {Case{{static_cast<SInt16>(area.top + 10), static_cast<SInt16>(area.left + 10)}, 1},
                         Case{{10, 10}, 0}}) {
        platform::injectMouseMove({static_cast<SInt16>(bounds.top + c.local.v), static_cast<SInt16>(bounds.left + c.local.h)}, 0);
        EXPECT_EQ(object->Mouse_Is_In_Content_Rect(), c.inside) << c.local.v;
    }
}

TEST(WindowClassFrame, SmallestWindowKeepsBarsAndAPositiveDisplayArea)
{
    FramedWindow window({0, 0, 120, 200});   // 200 × (ribbon 60 + 60)
    Rect display;
    window.Get_Content_Display_Rect(display);
    EXPECT_EQ(display.top, 61);
    EXPECT_EQ(display.bottom, 105);
    EXPECT_EQ(window.Get_Height_of_Content_Display_Rect(), 44);
    Rect vertical;
    Rect horizontal;
    window.Get_Rect_Vertical_scroll_bar(vertical);
    window.Get_Rect_Horizontal_scroll_bar(horizontal);
    EXPECT_EQ(vertical.left, 185);
    EXPECT_EQ(vertical.bottom, 106);
    EXPECT_EQ(horizontal.top, 105);
    EXPECT_EQ(horizontal.right, 186);
}

TEST(WindowClassFrame, EmptyBarRectanglesStretchTheDisplayAreaOnePixelBeyondThePort)
{
    FramedWindow window({0, 0, 100, 100});
    window.noBars = true;
    Rect display;
    window.Get_Content_Display_Rect(display);
    EXPECT_EQ(display.bottom, 101);
    EXPECT_EQ(display.right, 101);
}

TEST(WindowClassFrame, ClicksGoToTheBarsTheRibbonOrTheDisplayArea)
{
    struct Case {
        Point where;
        const char* receiver;   // null: nobody
    };
    const std::vector<Case> cases = {
        {{10, 10}, "ribbon"},
        {{100, 50}, "display"},
        {{100, 190}, "vertical bar"},     // on the bar, inside the display area's rows
        {{199, 50}, "horizontal bar"},
        {{60, 50}, nullptr},              // the ribbon's bottom line
    };
    for (const Case& c : cases) {
        FramedWindow window({0, 0, 200, 200});
        window.Handle_Click_In_Content(c.where);
        if (c.receiver)
            EXPECT_EQ(window.clicks, std::vector<std::string>{c.receiver}) << c.where.v << "," << c.where.h;
        else
            EXPECT_TRUE(window.clicks.empty()) << c.where.v << "," << c.where.h;
    }
}

TEST(WindowClassScrolling, APressOnABarPartScrollsItsWay)
{
    // Port 400 wide, 300 high: the vertical bar runs down from 60 to 286 at x 385, the horizontal
    // from 0 to 386 at y 285, the display area is 385 × 224; the content of 2000 × 2000 is
    // scrolled 100 down and 100 right, a step is 5 down and 10 sideways.
    struct Case {
        Point where;
        SInt16 part;
        bool vertical;
        SInt32 verticalOffset, horizontalOffset;
    };
    const Case cases[] = {
        {{65, 390}, kBASE_Part_Up_Arrow, true, -95, -100},
        {{280, 390}, kBASE_Part_Down_Arrow, true, -105, -100},
        {{290, 5}, kBASE_Part_Up_Arrow, false, -100, -90},
        {{290, 380}, kBASE_Part_Down_Arrow, false, -100, -110},
        {{260, 390}, kBASE_Part_Page_Down, true, -100 - (224 - 5), -100},
        {{290, 360}, kBASE_Part_Page_Down, false, -100, -100 - (385 - 10)},
    };
    for (const Case& c : cases) {
        FramedWindow window({0, 0, 300, 400}, 2000, 2000);
        window.c_vertical_scroll_offset = -100;
        window.c_horizontal_scroll_offset = -100;
        window.Update_Vertical_ScrollBar();
        window.Update_Horizontal_ScrollBar();
        bool vertical = !c.vertical;
        EXPECT_EQ(window.Get_Bar_Part_Point_is_in(c.where, vertical), c.part) << c.where.v << "," << c.where.h;
        EXPECT_EQ(vertical, c.vertical);
        window.noCustomClicks = true;
        EXPECT_EQ(window.Handle_Click_In_Controls(c.vertical, c.part, nullptr, c.where), 0);
        EXPECT_EQ(window.c_vertical_scroll_offset, c.verticalOffset) << c.where.v << "," << c.where.h;
        EXPECT_EQ(window.c_horizontal_scroll_offset, c.horizontalOffset) << c.where.v << "," << c.where.h;
        EXPECT_EQ(sg_global_BASE_Class, &window);
    }
    FramedWindow window({0, 0, 300, 400}, 2000, 2000);
    bool vertical = true;
    EXPECT_EQ(window.Get_Bar_Part_Point_is_in({100, 100}, vertical), 0) << "off both bars";
    window.ScrollProc_BLANK(true, kBASE_Part_Thumb);
    EXPECT_EQ(window.c_vertical_scroll_offset, 0) << "only arrows and page areas scroll";
    sg_global_BASE_Class = nullptr;
}

TEST(WindowClassScrolling, BarValuesFollowTheOffset)
{
    struct Case {
        SInt32 total, extent, offset;
        BASE_Scroll_Bar bar;
    };
    const std::vector<Case> cases = {
        {30, 100, 0, {1, 1, 1, 0}},        // content fits
        {200, 100, 0, {1, 1000, 0, 0}},    // at the top
        {200, 100, -50, {1, 1000, 500, 0}},
        {200, 100, -100, {1, 1000, 1000, 0}},
        {200, 100, 20, {1, 1000, 0, 0}},   // a positive offset counts as none scrolled
    };
    for (const Case& c : cases) {
        const BASE_Scroll_Bar bar = BASE_CLASS__Scroll_Bar_Values(c.total, c.extent, c.offset);
        EXPECT_EQ(bar.minimum, c.bar.minimum) << c.offset;
        EXPECT_EQ(bar.maximum, c.bar.maximum) << c.offset;
        EXPECT_EQ(bar.value, c.bar.value) << c.offset;
    }
    EXPECT_EQ(BASE_CLASS__Offset_from_Bar_Value(200, 100, 500, 1), 0);
    EXPECT_EQ(BASE_CLASS__Offset_from_Bar_Value(200, 100, 1000, 1000), -100);
    EXPECT_EQ(BASE_CLASS__Offset_from_Bar_Value(200, 100, 1, 1000), 0);
}

TEST(WindowClassScrolling, VerticalStepsStopAtBothEnds)
{
    struct Case {
        const char* what;
        SInt32 offset, gap, extent, row;
        bool down, page;
        SInt32 expected;
    };
    const std::vector<Case> cases = {
        {"nothing hidden", 0, 10, 100, 5, true, false, 0},
        {"3 hidden, step 5", 0, -3, 100, 5, true, false, -3},
        {"none hidden after that", -3, 0, 100, 5, true, false, -3},
        {"page never below 2", 0, -500, 10, 12, true, true, -2},
        {"up from -4 stops at the top", -4, 0, 100, 5, false, false, 0},
        {"page up", -300, 0, 100, 5, false, true, -205},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BASE_CLASS__Scrolled_Vertical_Offset(c.offset, c.gap, c.extent, c.row, 1.0, c.down, c.page), c.expected)
            << c.what;
}

TEST(WindowClassScrolling, HorizontalStepsStopAtBothEnds)
{
    EXPECT_EQ(BASE_CLASS__Scrolled_Horizontal_Offset(0, 4, 100, 1.0, false, false), -4);     // 4 hidden
    EXPECT_EQ(BASE_CLASS__Scrolled_Horizontal_Offset(-4, 0, 100, 1.0, false, false), -4);    // none hidden
    EXPECT_EQ(BASE_CLASS__Scrolled_Horizontal_Offset(0, 500, 100, 1.0, false, true), -90);   // a page
    EXPECT_EQ(BASE_CLASS__Scrolled_Horizontal_Offset(-5, 0, 100, 1.0, true, false), 0);
    EXPECT_EQ(BASE_CLASS__Scrolled_Horizontal_Offset(0, 500, 100, 3.0, false, false), -10);  // the line step stays 10
}

TEST(WindowClassScrolling, ADraggedThumbMovesByTheBarsUnitsPerPixelWithinItsRange)
{
    const BASE_Scroll_Bar bar{1, 955, 100, 0};
    EXPECT_EQ(BASE_CLASS__Thumb_Dragged_Value(bar, 100, 100, 1), 109);   // 9 per pixel
    EXPECT_EQ(BASE_CLASS__Thumb_Dragged_Value(bar, 100, 100, -20), 1);
    EXPECT_EQ(BASE_CLASS__Thumb_Dragged_Value(bar, 100, 100, 200), 955);
    EXPECT_EQ(BASE_CLASS__Thumb_Dragged_Value(bar, 100, 0, 5), 100);      // a bar without length
}

TEST(WindowClassScrolling, TheWheelScrollsSeveralStepsAtOnceThenResetsTheFactor)
{
    FramedWindow window({0, 0, 300, 300}, 2000, 2000);
    window.Handle_Mouse_Wheel_Scroll(-3);
    EXPECT_EQ(window.c_vertical_scroll_offset, -15);
    EXPECT_EQ(window.c_scroll_step_factor, 1.0);
    window.Handle_Mouse_Wheel_Scroll(1, true);   // a positive delta scrolls right
    EXPECT_EQ(window.c_horizontal_scroll_offset, -10);
    EXPECT_GT(window.c_vertical_bar.value, 1);
    EXPECT_EQ(window.draws, 2);
}

TEST(WindowClassScrolling, ContentThatFitsCannotScroll)
{
    FramedWindow window({0, 0, 300, 300}, 50, 50);
    window.Update_Vertical_ScrollBar();
    window.Scroll_UP_DOWN(1, 0);
    EXPECT_EQ(window.c_vertical_scroll_offset, 0);
    EXPECT_EQ(window.c_vertical_bar.maximum, 1);
    EXPECT_EQ(window.c_vertical_bar.value, 1);
}

TEST(WindowClassScrolling, ABarValueMovesTheContent)
{
    FramedWindow window({0, 0, 300, 300}, 1000, 0);
    window.Update_Vertical_ScrollBar();
    window.c_vertical_bar.value = window.c_vertical_bar.maximum;
    window.Update_after_Vertical_scrollBar_adjustment();
    EXPECT_EQ(window.c_vertical_scroll_offset, -(1000 - window.Get_Height_of_Content_Display_Rect()));
}

TEST(WindowClassButtons, PictureStagesAdvanceToTheNextSetPicture)
{
    struct Case {
        std::vector<SInt32> stagesWithPictures;
        std::vector<SInt32> expected;   // the stage after each advance
    };
    const std::vector<Case> cases = {
        {{}, {1, 1}},
        {{1}, {1, 1}},
        {{1, 3}, {3, 1, 3}},
    };
    for (const Case& c : cases) {
        FramedWindow window({0, 0, 200, 200});
        auto* button = new BUTTONv4_Class;
        for (SInt32 stage : c.stagesWithPictures)
            button->pict_ids[stage] = 1000 + stage;
        window.c_buttons_v4.Add_INDEX_item(reinterpret_cast<SInt64>(button));
        std::vector<SInt32> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            window.Increment_ButtonV4_pic(1);
            seen.push_back(window.Get_ButtonV4_pic_state(1));
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(WindowClassButtons, BadNumbersAreRefused)
{
    FramedWindow window({0, 0, 200, 200});
    auto* button = new BUTTONv4_Class;
    button->rect = {20, 20, 40, 50};
    button->kind = 3;
    window.c_buttons_v4.Add_INDEX_item(reinterpret_cast<SInt64>(button));
    SInt32 kind = -1;
    EXPECT_EQ(window.Get_Buttonv4_Point_is_in({30, 30}, kind), 1);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(window.Get_Buttonv4_Point_is_in({5, 5}, kind), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(window.Get_Right_Most_Button_Side(), 50);
    for (SInt32 bad : {0, 2, -1}) {
        EXPECT_EQ(window.Handle_Click_in_ButtonV4_on_mouse_Down(bad), -1) << bad;
        EXPECT_EQ(window.Increment_ButtonV4_pic(bad), -1) << bad;
        EXPECT_EQ(window.Get_ButtonV4_pic_state(bad), 0) << bad;
    }
    EXPECT_EQ(window.Handle_Click_in_ButtonV4_on_mouse_Down(1), 0);
}

// The knob of a bar 200 long: a quarter of it for a quarter of the content in view, at the top
// unscrolled and at the bottom scrolled to the end; none while everything is in view.
TEST(WindowClassFrame, AScrollBarsKnobShowsThePartInViewWhereItIs)
{
    const Rect bounds{100, 100, 400, 300};
    WindowRef window = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    ASSERT_NE(window, nullptr);
    const Rect bar{20, 100, 220, 116};
    const auto isKnob = [&](SInt16 v) {
        SetPortWindowPort(window);
        RGBColor colour{};
        GetCPixel(108, v, &colour);
        return colour.red < 45000;
    };
    struct Case {
        SInt32 shown, total, offset;
        SInt16 knobAt, trackAt;
    } cases[] = {{100, 400, 0, 25, 75}, {100, 400, -300, 215, 165}, {100, 400, -900, 215, 165}, {300, 200, 0, -1, 215}};
    for (const Case& c : cases) {
        BASE_CLASS__Draw_Scroll_Bar(window, bar, true, c.shown, c.total, c.offset);
        if (c.knobAt >= 0)
            EXPECT_TRUE(isKnob(c.knobAt)) << c.offset;
        EXPECT_FALSE(isKnob(c.trackAt)) << c.offset;
    }
    DisposeWindow(window);
}

}  // namespace

TEST(ScrollBarFactor, TheVisibleProportionGivesABoundedFactor)
{
    const struct {
        double proportion, factor;
    } cases[] = {{0.5, 1}, {0.2, 0.25}, {0, 0.0001 / 0.9999}, {-3, 0.0001 / 0.9999}, {1, 1000}, {0.9999, 1000}};
    for (const auto& c : cases)
        EXPECT_NEAR(Get_ControlViewSize_factor_from_proportion(c.proportion), c.factor, 1e-9) << c.proportion;
}
