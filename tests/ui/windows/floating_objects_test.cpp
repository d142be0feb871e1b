#include "ui/windows/floating_objects.h"

#include "core/window_types.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"
#include "timeline/scripted_drag.h"
#include "ui/windows/closing_requests.h"
#include "ui/port_accessors.h"
#include "ui/dialogs/simple_input_panel.h"
#include "ui/windows/window_order.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

Point at(SInt16 h, SInt16 v)
{
    return Point{v, h};
}

Rect content(WindowRef window)
{
    Rect r{};
    EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &r), noErr);
    return r;
}

Point onScreen(const Floating_Object_class& object, SInt32 index)
{
    const Rect r = content(object.window);
    return at(static_cast<SInt16>(r.left + object.points[index].h), static_cast<SInt16>(r.top + object.points[index].v));
}

void pressAt(Point where, UInt32 modifiers = 0)
{
    OpaqueEventRef press;
    press.eventClass = kEventClassMouse;
    press.eventKind = kEventMouseDown;
    press.where = where;
    press.carbonModifiers = modifiers;
    platform::recordInputEvent(press);
}

class FloatingObjects : public FakeWindows {
protected:
    FloatingObjects()
    {
        g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects = 1.0;
        g_PREFERENCE_Vertical_Scale_Biomechanical_Objects = 1.0;
        g_old_DELAYED_procedure_type = 0;
    }
    ~FloatingObjects() override
    {
        Close_dispose_ALL_Windows_of_Type(FLOATING_OBJECT_WINDOW);
        platform::setContextMenuPresenter({});
        g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects = 1.0;
        g_PREFERENCE_Vertical_Scale_Biomechanical_Objects = 1.0;
        g_old_DELAYED_procedure_type = 0;
        g_DELAYED_procedure_extra_value_1 = 0;
    }
    // Puts the line's points and fits its window around them.
    static Floating_Object_class* line(Point a, Point b)
    {
        Floating_Object_class* object = New_Floating_Object(kFloatingObjectLine);
        object->points[0] = a;
        object->points[1] = b;
        object->Resize_Window_to_fit_Object_while_dragging();
        return object;
    }
};

TEST(FloatingObjectGeometry, LengthsFollowTheScales)
{
    struct Case {
        Point a, b;
        double across, down;
        const char* shown;
    };
    const Case cases[] = {
        {at(0, 0), at(200, 0), 1.0, 1.0, "200.00"},   // a new line
        {at(0, 0), at(200, 0), 0.5, 1.0, "100.00"},
        {at(0, 0), at(0, 150), 1.0, 0.02, "3.00"},
        {at(0, 0), at(30, 40), 1.0, 1.0, "50.00"},
        {at(10, 10), at(10, 10), 1.0, 1.0, "0.00"},
        {at(0, 0), at(3, 4), 2.0, 3.0, "13.42"},      // √(6² + 12²)
    };
    for (const Case& c : cases)
        EXPECT_EQ(FLOATING_OBJECT__Label(FLOATING_OBJECT__Line_Length(c.a, c.b, c.across, c.down)), c.shown)
            << c.a.h << "," << c.a.v << " to " << c.b.h << "," << c.b.v;
}

TEST(FloatingObjectGeometry, AnglesAreTheSmallerOfTheTwoBetweenTheArms)
{
    struct Case {
        Point a, vertex, b;
        double across, down;
        double shown;   // within 0.3: the arms end on whole pixels
    };
    const Point v = at(100, 200);
    const auto arm = [&](double degrees) {   // 100 pixels out at a compass bearing
        const double r = degrees * M_PI / 180;
        return at(static_cast<SInt16>(std::lround(100 + 100 * std::sin(r))),
                  static_cast<SInt16>(std::lround(200 - 100 * std::cos(r))));
    };
    const Case cases[] = {
        {at(100, 100), v, at(200, 200), 1.0, 1.0, 90},   // a new angle
        {arm(0), v, arm(135), 1.0, 1.0, 135},
        {arm(10), v, arm(210), 1.0, 1.0, 160},           // 200 degrees apart
        {arm(300), v, arm(40), 1.0, 1.0, 100},           // across north
        {arm(90), v, arm(270), 1.0, 1.0, 180},
        {arm(45), v, arm(45), 1.0, 1.0, 0},
        {at(100, 100), v, at(200, 100), 1.0, 1.0, 45},
        {at(100, 100), v, at(200, 100), 1.0, 2.0, 26.565},   // the arms scaled first
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FLOATING_OBJECT__Angle(c.a, c.vertex, c.b, c.across, c.down), c.shown, 0.3) << c.shown;
    EXPECT_EQ(FLOATING_OBJECT__Label(FLOATING_OBJECT__Angle(at(100, 100), v, at(200, 200), 1, 1)), "90.00");
}

TEST(FloatingObjectGeometry, PointOutFromTruncatesAlongTheDirection)
{
    struct Case {
        Point from, to;
        double distance;
        Point out;
    };
    const Case cases[] = {
        {at(100, 200), at(100, 100), 50, at(100, 150)},
        {at(100, 200), at(200, 200), 50, at(150, 200)},
        {at(0, 0), at(30, 40), 10, at(6, 8)},
        {at(0, 0), at(10, 10), 10, at(7, 7)},     // 7.07 truncated
        {at(0, 0), at(-10, -10), 10, at(-7, -7)},
        {at(5, 5), at(5, 5), 50, at(5, 5)},       // no direction: the point itself
    };
    for (const Case& c : cases) {
        Point out{};
        Get_point_out_from(c.from, c.to, c.distance, out);
        EXPECT_EQ(out.h, c.out.h) << c.to.h << "," << c.to.v;
        EXPECT_EQ(out.v, c.out.v) << c.to.h << "," << c.to.v;
    }
}

TEST_F(FloatingObjects, NewObjectsFitTheirWindowsAtTheCentreOfTheMainScreen)
{
    Floating_Object_class* object = New_Floating_Object(kFloatingObjectLine);
    ASSERT_TRUE(object && object->window);
    EXPECT_EQ(windowType_F(object->window), FLOATING_OBJECT_WINDOW);
    EXPECT_TRUE(IsWindowVisible(object->window));
    EXPECT_EQ(g_Number_Floating_Object_Windows, 1);
    const Rect r = content(object->window);
    EXPECT_EQ(r.right - r.left, 220);
    EXPECT_EQ(r.bottom - r.top, 30) << "a 20-pixel-high box is made 30 high";
    EXPECT_EQ(r.left, (1440 - 220) / 2);
    EXPECT_EQ(object->points[0].h, 10);
    EXPECT_EQ(object->points[0].v, 15);
    EXPECT_EQ(object->points[1].h, 210);
    EXPECT_DOUBLE_EQ(object->Measurement(), 200);
    EXPECT_EQ(object->thickness, 3);

    Floating_Object_class* angle = New_Floating_Object(kFloatingObjectAngle);
    ASSERT_TRUE(angle);
    const Rect a = content(angle->window);
    EXPECT_EQ(a.right - a.left, 120);
    EXPECT_EQ(a.bottom - a.top, 120);
    EXPECT_DOUBLE_EQ(angle->Measurement(), 90);
    EXPECT_EQ(g_Number_Floating_Object_Windows, 2);
}

TEST_F(FloatingObjects, AShortLineKeepsTheSmallestWindow)
{
    Floating_Object_class* object = line(at(0, 0), at(5, 3));
    const Rect r = content(object->window);
    EXPECT_EQ(r.right - r.left, 60);
    EXPECT_EQ(r.bottom - r.top, 30);
    EXPECT_EQ(object->points[1].h - object->points[0].h, 5) << "the points keep their distance";
}

TEST_F(FloatingObjects, HotSpotsSegmentsAndRegions)
{
    Floating_Object_class* object = line(at(0, 0), at(200, 0));   // points at (10, 15) and (210, 15)
    struct Case {
        Point where;
        SInt32 hotSpot, segment, region;
    };
    const Case cases[] = {
        {at(10, 15), 0, 0, 7},  {at(1, 6), 0, -1, 7},    {at(19, 24), 0, -1, 7},   // the square's corners
        {at(20, 15), -1, 0, 5}, {at(100, 18), -1, 0, 5}, {at(100, 19), -1, -1, 5},
        {at(205, 12), 1, 0, 7}, {at(100, 25), -1, -1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(object->Get_Hot_Spot(c.where, false), c.hotSpot) << c.where.h << "," << c.where.v;
        EXPECT_EQ(object->Get_Line_point_is_Over(c.where, false), c.segment) << c.where.h << "," << c.where.v;
        EXPECT_EQ(object->Get_Floating_Object_Region(c.where, false), c.region) << c.where.h << "," << c.where.v;
    }
    Rect spot{};
    EXPECT_EQ(object->Get_Hot_Spot_Rect(2, spot), -1);
    EXPECT_EQ(object->Get_Hot_Spot_Rect(1, spot), 0);
    EXPECT_EQ(spot.left, 200);
    EXPECT_EQ(spot.bottom, 25);

    SInt32 hotSpot = 0;
    SInt32 segment = 0;
    EXPECT_EQ(Get_Floating_Object_Window_if_mouse_Over_HOT_SPOT(onScreen(*object, 1), hotSpot, segment), object->window);
    EXPECT_EQ(hotSpot, 1);
    const Rect r = content(object->window);
    EXPECT_EQ(Get_Floating_Object_Window_if_mouse_Over_HOT_SPOT(at(r.left + 100, r.top + 27), hotSpot, segment), nullptr);
    EXPECT_EQ(hotSpot, -1);
    EXPECT_EQ(segment, -1);
}

TEST_F(FloatingObjects, StraighteningKeepsTheMidpointAndTheLength)
{
    struct Case {
        Point a, b;
        bool vertical;
        SInt32 width, height;   // between the points afterwards
    };
    const Case cases[] = {
        {at(0, 0), at(30, 40), true, 0, 50},
        {at(0, 0), at(30, 40), false, 50, 0},
        {at(0, 0), at(200, 0), true, 0, 200},
        {at(0, 0), at(0, 0), false, 0, 0},
    };
    for (const Case& c : cases) {
        Floating_Object_class* object = line(c.a, c.b);
        const Point before = at(static_cast<SInt16>((onScreen(*object, 0).h + onScreen(*object, 1).h) / 2),
                                static_cast<SInt16>((onScreen(*object, 0).v + onScreen(*object, 1).v) / 2));
        c.vertical ? object->Verticalize_Object() : object->Horizontalize_Object();
        EXPECT_EQ(std::abs(object->points[1].h - object->points[0].h), c.width);
        EXPECT_EQ(std::abs(object->points[1].v - object->points[0].v), c.height);
        const Point after = at(static_cast<SInt16>((onScreen(*object, 0).h + onScreen(*object, 1).h) / 2),
                               static_cast<SInt16>((onScreen(*object, 0).v + onScreen(*object, 1).v) / 2));
        EXPECT_LE(std::abs(after.h - before.h), 1);
        EXPECT_LE(std::abs(after.v - before.v), 1);
    }
    Floating_Object_class* angle = New_Floating_Object(kFloatingObjectAngle);
    angle->Verticalize_Object();
    EXPECT_DOUBLE_EQ(angle->Measurement(), 90) << "an angle is not straightened";
}

TEST_F(FloatingObjects, DraggingAPointLeftMovesTheWindowAndKeepsTheOtherPoint)
{
    Floating_Object_class* object = New_Floating_Object(kFloatingObjectLine);
    const Point start = onScreen(*object, 1);
    const Point other = onScreen(*object, 0);
    const Rect before = content(object->window);
    pressAt(start);
    {
        ScriptedDrag drag({at(start.h - 100, start.v), at(start.h - 300, start.v + 40)});
        object->Handle_Click_In_Content_Fl_Obj(start, true, 0);
    }
    EXPECT_EQ(onScreen(*object, 1).h, start.h - 300);
    EXPECT_EQ(onScreen(*object, 1).v, start.v + 40);
    EXPECT_EQ(onScreen(*object, 0).h, other.h) << "the other point stays where it was on the screen";
    EXPECT_EQ(onScreen(*object, 0).v, other.v);
    const Rect after = content(object->window);
    EXPECT_EQ(after.left, start.h - 300 - 10) << "the dragged point is the left-most one now";
    EXPECT_LT(after.left, before.left);
    EXPECT_EQ(object->Drag_Hot_Spot(2, start, true), -1);
}

TEST_F(FloatingObjects, APlainClickOnASegmentMovesTheWindowAControlClickOpensTheMenu)
{
    Floating_Object_class* object = New_Floating_Object(kFloatingObjectLine);
    const Rect before = content(object->window);
    const Point middle = at(static_cast<SInt16>(before.left + 110), static_cast<SInt16>(before.top + 15));
    int menus = 0;
    platform::setContextMenuPresenter([&](NSMenu*) { ++menus; });
    pressAt(middle);
    {
        ScriptedDrag drag({at(middle.h + 30, middle.v - 20)});
        object->Handle_Click_In_Content_Fl_Obj(middle, true, 0);
    }
    const Rect after = content(object->window);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top - 20);
    EXPECT_EQ(menus, 0);
    EXPECT_DOUBLE_EQ(object->Measurement(), 200) << "the object moved whole";

    object->Handle_Click_In_Content_Fl_Obj(at(110, 15), false, controlKey);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(content(object->window).left, after.left);
}

TEST_F(FloatingObjects, MenuChoicesColourThickenAndAskToClose)
{
    Floating_Object_class* object = New_Floating_Object(kFloatingObjectLine);
    std::vector<std::string> titles;
    std::string choose = "Red";
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        titles.clear();
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            const std::string title = item->isSeparatorItem() ? "-" : CFStringToUTF8(item->title());
            titles.push_back(title);
            if (title == choose)
                item->performAction();
        }
    });
    EXPECT_EQ(object->Handle_Popup_Menu_Fl_Obj(), 5);
    EXPECT_EQ(titles, (std::vector<std::string>{"Delete", "Delete all", "-", "Black", "Red", "Green", "Blue", "Yellow",
                                                "White", "-", "Thickness 1", "Thickness 2", "Thickness 3",
                                                "Thickness 4", "Thickness 8", "-", "Vertical scale",
                                                "Horizontal scale", "Make vertical", "Make horizontal"}));
    EXPECT_EQ(object->colour.red, 60000);
    EXPECT_EQ(object->colour.green, 20000);
    EXPECT_EQ(g_Floating_object_last_color.red, 60000) << "new objects take the last colour";
    EXPECT_EQ(New_Floating_Object(kFloatingObjectAngle)->colour.red, 60000);

    choose = "Thickness 8";
    EXPECT_EQ(object->Handle_Popup_Menu_Fl_Obj(), 15);
    EXPECT_EQ(object->thickness, 8);

    Floating_Object_class* angle = New_Floating_Object(kFloatingObjectAngle);
    choose = "Delete";
    EXPECT_EQ(angle->Handle_Popup_Menu_Fl_Obj(), 1);
    EXPECT_EQ(titles.size(), 15u) << "an angle has no scale items";
    EXPECT_EQ(g_old_DELAYED_procedure_type, kDELAYED_procedure_close_window);
    EXPECT_EQ(g_DELAYED_procedure_extra_value_1, NSWindow::fromWindowRef(angle->window)->windowNumber());
    choose = "Delete all";
    EXPECT_EQ(angle->Handle_Popup_Menu_Fl_Obj(), 2);
    EXPECT_EQ(g_old_DELAYED_procedure_type, kDELAYED_procedure_close_floating_object_windows);
    g_Floating_object_last_color = RGBColor{65000, 64000, 10000};
}

TEST_F(FloatingObjects, DeleteAllClosesEveryFloatingObjectWindowButNoOther)
{
    NSWindow* timeline = shown(TIMELINE_WINDOW);
    New_Floating_Object(kFloatingObjectLine);
    New_Floating_Object(kFloatingObjectAngle);
    EXPECT_EQ(g_Number_Floating_Object_Windows, 2);
    Close_dispose_ALL_Windows_of_Type(FLOATING_OBJECT_WINDOW);
    EXPECT_EQ(g_Number_Floating_Object_Windows, 0);
    EXPECT_EQ(Count_Windows_of_Type(FLOATING_OBJECT_WINDOW), 0);
    EXPECT_TRUE(NSWindow::isLive(timeline));
}

TEST_F(FloatingObjects, TheRulerTestSpreadsTenLinesAndTenAnglesOverTheMainScreen)
{
    Test_Ruler();
    EXPECT_EQ(g_Number_Floating_Object_Windows, 20);
    const Rect screen = Get_Available_Window_Position_Rect_Main_Screen();
    int lines = 0;
    std::set<std::pair<int, int>> corners;
    for (NSWindow* window : NSWindow::orderedWindows()) {
        const Floating_Object_class* object = FLOATING_OBJECT__of(window->windowRef_());
        if (!object)
            continue;
        lines += object->kind == kFloatingObjectLine;
        const Rect r = content(object->window);
        EXPECT_GE(r.left, screen.left);
        EXPECT_GE(r.top, screen.top);
        EXPECT_LE(r.right, screen.right);
        EXPECT_LE(r.bottom, screen.bottom);
        corners.insert({r.left, r.top});
    }
    EXPECT_EQ(lines, 10);
    EXPECT_GT(corners.size(), 2u) << "not all at one place";
}

// Answers the simple input panel: types the text and presses the button (true: OK).
class PanelAnswer : public ScriptedDrag {
public:
    PanelAnswer(std::string text, bool ok) : text_(std::move(text)), ok_(ok) {}
    void dispatchNextEvent(double) override
    {
        Simple_Dialog_Input_Y_1010* panel = Simple_Dialog_Input_Y_1010::current();
        if (!panel)
            return;
        offered = CFStringToUTF8(panel->nstextField_input->stringValue());
        title = CFStringToUTF8(panel->nsWindow_nib->title());
        const CFRef<CFStringRef> typed = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text_));
        panel->nstextField_input->setStringValue(typed.get());
        (ok_ ? panel->ok_button : panel->cancel_button)->performClick();
    }
    std::string offered;
    std::string title;

private:
    std::string text_;
    bool ok_;
};

TEST_F(FloatingObjects, CalibratingAScaleAsksForTheRealLength)
{
    Floating_Object_class* object = line(at(0, 0), at(0, 150));
    Floating_Object_class* other = line(at(0, 0), at(0, 30));
    struct Case {
        const char* answer;
        bool ok;
        double scale;
    };
    const Case cases[] = {
        {"3", true, 0.02},
        {"6", false, 0.02},     // Cancel keeps the scale
        {"abc", true, 0.02},    // not a number: kept
        {"-1", true, 0.02},
        {"0", true, 0.02},
        {"1.5", true, 0.01},
    };
    for (const Case& c : cases) {
        PanelAnswer answer(c.answer, c.ok);
        object->Carry_Out_Menu_Item(17);
        EXPECT_EQ(answer.title, "Vertical scale");
        EXPECT_NEAR(g_PREFERENCE_Vertical_Scale_Biomechanical_Objects, c.scale, 1e-12) << c.answer;
    }
    EXPECT_DOUBLE_EQ(g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects, 1.0);
    EXPECT_EQ(FLOATING_OBJECT__Label(other->Measurement()), "0.30") << "every line measures with the new scale";

    PanelAnswer answer("300", true);
    object->Carry_Out_Menu_Item(18);
    EXPECT_EQ(answer.offered, "150.000") << "the line was made horizontal first and offers its length";
    EXPECT_DOUBLE_EQ(g_PREFERENCE_Horizontal_Scale_Biomechanical_Objects, 2.0);
    EXPECT_EQ(object->points[0].v, object->points[1].v);
}

TEST_F(FloatingObjects, TheLineAndItsLabelAreDrawnInTheWindow)
{
    Floating_Object_class* object = New_Floating_Object(kFloatingObjectLine);
    object->colour = RGBColor{0, 0, 65535};
    object->Draw_Content_();
    SetPortWindowPort(object->window);
    RGBColor colour{};
    GetCPixel(60, 16, &colour);   // on the segment, left of the label
    EXPECT_LT(colour.red, 1000);
    EXPECT_GT(colour.blue, 64000);
    bool black = false;
    for (SInt16 h = 95; h < 125; ++h)
        for (SInt16 v = 8; v < 24; ++v) {
            GetCPixel(h, v, &colour);
            black = black || (colour.red < 3000 && colour.green < 3000 && colour.blue < 3000);
        }
    EXPECT_TRUE(black) << "the label \"200.00\" in black around the middle";
}

TEST_F(FloatingObjects, TheSimpleInputPanelHandsBackTheTextAndTheButton)
{
    Str255 value = "\x04" "abcd";
    {
        PanelAnswer answer("edited", false);
        EXPECT_EQ(Get_Simple_Dialog_Input(PSTR("Title"), 0, value, nullptr, 0, Point{}), kSimpleInputCancel);
        EXPECT_EQ(answer.offered, "abcd");
        EXPECT_EQ(answer.title, "Title");
    }
    EXPECT_EQ(std::string(reinterpret_cast<char*>(value + 1), value[0]), "edited") << "the text is kept on Cancel";

    class CloseBox : public ScriptedDrag {
        void dispatchNextEvent(double) override
        {
            if (Simple_Dialog_Input_Y_1010* panel = Simple_Dialog_Input_Y_1010::current())
                panel->nsWindow_nib->performClose();
        }
    } closeBox;
    EXPECT_EQ(Get_Simple_Dialog_Input(PSTR("T"), 0, value, nullptr, 0, Point{}), kSimpleInputClosed);
    EXPECT_EQ(Simple_Dialog_Input_Y_1010::current(), nullptr);

    class ReturnKey : public ScriptedDrag {
        void dispatchNextEvent(double) override
        {
            Simple_Dialog_Input_Y_1010* panel = Simple_Dialog_Input_Y_1010::current();
            if (!panel)
                return;
            OpaqueEventRef key;
            key.eventClass = kEventClassKeyboard;
            key.eventKind = kEventRawKeyDown;
            key.keyCode = keyCode;
            platform::recordInputEvent(key);
            panel->tryToPerform_with(CFSTR("inputEntered:"), panel->nstextField_input);
            if (keyCode == 48)   // leaving the field with Tab answers nothing: close instead
                panel->nsWindow_nib->performClose();
        }

    public:
        UInt16 keyCode = 36;
    } returnKey;
    EXPECT_EQ(Get_Simple_Dialog_Input(PSTR("T"), 0, value, nullptr, 0, Point{}), kSimpleInputOK) << "Return is OK";
    returnKey.keyCode = 48;
    EXPECT_EQ(Get_Simple_Dialog_Input(PSTR("T"), 0, value, nullptr, 0, Point{}), kSimpleInputClosed);
}

}  // namespace
