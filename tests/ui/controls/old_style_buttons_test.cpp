// Old-style buttons of the window-class windows: where they lie, how their states step, hiding,
// and how a press is tracked by kind; the two example window classes on screen.
#include "tests/ui/fake_windows.h"

#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"
#include "ui/controls/drawn_button_pictures.h"
#include "ui/windows/example_window_classes.h"
#include "ui/controls/old_style_buttons.h"
#include "ui/windows/window_class_windows.h"
#include "ui/windows/window_kind.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr SInt32 kDrawnPicture = 9090;

// A set of buttons without a window.
class Loose : public Old_Style_Buttons {
public:
    WindowRef Button_X_Window() const override { return nullptr; }
};

SInt32 stateOf(const Old_Style_Buttons& buttons, SInt32 index)
{
    SInt32 state = -1;
    buttons.Get_Button_State(index, state);
    return state;
}

TEST(OldStyleButtons, DefinitionPlacesTheButtonByItsPictureAndKind)
{
    const Rect picture = Drawn_Button_Picture_Rect(kDrawnPicture);
    ASSERT_GT(picture.right, 0);
    Loose buttons;
    buttons.Define_Button_X(0, kButton_X_Push, kDrawnPicture, 0, 7, 10, 3, PSTR("a"));
    buttons.Define_Button_X(1, kButton_X_Picture, kDrawnPicture, 0, 0, 10, 3, PSTR(""));
    buttons.Define_Button_X(2, kButton_X_Push, 4242, 0, 0, 10, 3, PSTR("lost"));   // no such picture
    buttons.Define_Button_X(40, kButton_X_Push, kDrawnPicture, 0, 0, 0, 0, PSTR(""));

    const Old_Style_Button* framed = buttons.Button_X(0);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->state, 1);
    EXPECT_EQ(framed->value, 7);
    const Rect grown{3, 10, static_cast<SInt16>(3 + picture.bottom + 2), static_cast<SInt16>(10 + picture.right + 2)};
    EXPECT_EQ(framed->rect.bottom, grown.bottom);
    EXPECT_EQ(framed->rect.right, grown.right);
    EXPECT_EQ(buttons.Button_X(1)->rect.right, 10 + picture.right) << "picture-only buttons are not grown";
    EXPECT_EQ(buttons.Button_X(2)->rect.right, 0) << "a missing picture leaves an empty rectangle";
    EXPECT_EQ(buttons.Button_X(2)->text[0], 0);
    EXPECT_EQ(buttons.Button_X(40), nullptr);

    SInt32 kind = -1;
    EXPECT_EQ(buttons.Get_Button_Point_is_in({5, 12}, kind), 0) << "two buttons there: the lower index";
    EXPECT_EQ(kind, kButton_X_Push);
    EXPECT_EQ(buttons.Get_Button_Point_is_in({5, 200}, kind), -1);
    Rect r{1, 1, 1, 1};
    Rect r2{1, 1, 1, 1};
    buttons.Get_Button_Rect(5, r, r2);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r2.bottom, 0);
    EXPECT_EQ(stateOf(buttons, 5), -1) << "an empty slot has no state";
}

TEST(OldStyleButtons, StatesStepWithinZeroToSeven)
{
    struct Case {
        const char* name;
        SInt32 from;
        void (*step)(Old_Style_Buttons&);
        SInt32 to;
    };
    const Case cases[] = {
        {"push at 7 stays", 7, [](Old_Style_Buttons& b) { b.Push_the_Button(0); }, 7},
        {"push at 2", 2, [](Old_Style_Buttons& b) { b.Push_the_Button(0); }, 3},
        {"flat from 5", 5, [](Old_Style_Buttons& b) { b.Set_Button_Status_To_FLAT_v2(0, 0, 1); }, 4},
        {"flat from 3", 3, [](Old_Style_Buttons& b) { b.Set_Button_Status_To_FLAT_v2(0, 0, 1); }, 0},
        {"up from 6", 6, [](Old_Style_Buttons& b) { b.Set_Button_Status_To_UP_v2(0, 0, 0); }, 5},
        {"up from 0", 0, [](Old_Style_Buttons& b) { b.Set_Button_Status_To_UP_v2(0, 0, 0); }, 1},
        {"set above 7", 1, [](Old_Style_Buttons& b) { b.Set_Button_State_v2(0, 12, 0, 0); }, 7},
        {"set below 0", 1, [](Old_Style_Buttons& b) { b.Draw_Button_Down_Up_Down(0, -3); }, 0},
    };
    for (const Case& c : cases) {
        Loose buttons;
        buttons.Define_Button_X(0, kButton_X_Push, kDrawnPicture, 0, 0, 0, 0, PSTR(""));
        buttons.Set_Button_State_v2(0, c.from, 0, 0);
        c.step(buttons);
        EXPECT_EQ(stateOf(buttons, 0), c.to) << c.name;
    }

    Loose buttons;
    for (SInt32 index : {0, 1, 2})
        buttons.Define_Button_X(index, kButton_X_Push, kDrawnPicture, 0, 0, 30 * index, 0, PSTR(""));
    buttons.Set_Button_State_v2(0, 6, 0, 0);
    buttons.Set_Button_State_v2(2, 2, 0, 0);
    EXPECT_EQ(buttons.Set_all_other_buttons_to_FLAT_v2(1, 0, 1), 0);
    EXPECT_EQ(stateOf(buttons, 0), 4);
    EXPECT_EQ(stateOf(buttons, 1), 1) << "the one named keeps its state";
    EXPECT_EQ(stateOf(buttons, 2), 0);
}

TEST(OldStyleButtons, AHiddenButtonCannotBeHitUntilShown)
{
    Loose buttons;
    buttons.Define_Button_X(3, kButton_X_Push, kDrawnPicture, 0, 0, 40, 5, PSTR(""));
    const Rect shown = buttons.Button_X(3)->rect;
    buttons.Hide_Button(3);
    buttons.Hide_Button(3);   // already hidden: stays where it is
    EXPECT_EQ(buttons.Button_X(3)->rect.left, shown.left - kButton_X_Hide_Shift);
    SInt32 kind = 0;
    EXPECT_EQ(buttons.Get_Button_Point_is_in({10, 45}, kind), -1);
    buttons.Show_Button(3);
    buttons.Show_Button(3);
    EXPECT_EQ(buttons.Button_X(3)->rect.left, shown.left);
    EXPECT_EQ(buttons.Get_Button_Point_is_in({10, 45}, kind), 3);

    buttons.Set_Button_Text_To(3, PSTR("go"));
    Str255 text;
    buttons.Get_Button_Text(3, text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "go");
    buttons.Set_Button_Focus(3, 9, 1);
    EXPECT_EQ(buttons.Button_X(3)->focus, 9);
}

// The mouse follows a script of local points with the button down; once the script is done the
// button is up. Each step is one look at the mouse button.
class ScriptedMouse : public platform::EventPump {
public:
    ScriptedMouse(WindowRef window, std::deque<Point> script) : window_(window), script_(std::move(script))
    {
        platform::setEventPump(this);
    }
    ~ScriptedMouse() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override {}
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    void sleep(double) override {}
    // Runs once, at the next look at the mouse button; eachLook at every look.
    std::function<void()> atNextLook;
    std::function<void()> eachLook;
    UInt32 mouseButtons() override
    {
        if (atNextLook)
            std::exchange(atNextLook, nullptr)();
        if (eachLook)
            eachLook();
        if (script_.empty())
            return 0;
        moveTo(script_.front());
        script_.pop_front();
        return platform::kPrimaryMouseButton;
    }
    void moveTo(Point local)
    {
        const Rect global = Port_Rect_Global(window_);
        OpaqueEventRef event;
        event.eventClass = kEventClassMouse;
        event.eventKind = kEventMouseMoved;
        event.where = {static_cast<SInt16>(global.top + local.v), static_cast<SInt16>(global.left + local.h)};
        platform::recordInputEvent(event);
    }

private:
    WindowRef window_;
    std::deque<Point> script_;
};

class ExampleWindows : public FakeWindows {};

TEST_F(ExampleWindows, TheDerivedBlankWindowsButtonsShowPressesByKind)
{
    const WindowRef window = Create_new_Derived_BLANK_Class_Window();
    ASSERT_NE(window, nullptr);
    auto* blank = static_cast<Derived_BLANK_Class*>(BASE_Class_::of(window));
    ASSERT_NE(blank, nullptr);
    Rect display{};
    blank->Get_Content_Display_Rect(display);
    EXPECT_EQ(display.top, 51) << "a ribbon of 50";
    EXPECT_EQ(blank->Get_Number_of_ButtonsV4(), 1);
    const Rect first = blank->Button_X(1)->rect;
    const Rect second = blank->Button_X(2)->rect;
    EXPECT_EQ(second.left, first.right + 3);
    const Point onFirst{static_cast<SInt16>(first.top + 2), static_cast<SInt16>(first.left + 2)};
    const Point away{200, 300};

    // Pressed while the mouse stays on it, back to 1 after a release elsewhere.
    {
        ScriptedMouse mouse(window, {onFirst, away, onFirst, away});
        EXPECT_EQ(blank->Get_Button_RELEASED_in(onFirst), -1) << "released away from every button";
        EXPECT_EQ(stateOf(*blank, 1), 1);
    }
    // A toggle released on itself goes from 1 to 3, and back to 1 the next time.
    blank->Define_Button_X(1, kButton_X_Toggle, kDrawnPicture, 0, 0, first.left, first.top, PSTR(""));
    for (const SInt32 expected : {3, 1}) {
        ScriptedMouse mouse(window, {onFirst});
        mouse.moveTo(onFirst);
        EXPECT_EQ(blank->Handle_Click_in_Button_X(onFirst), 1);
        EXPECT_EQ(stateOf(*blank, 1), expected);
    }
    // A dimmed button takes no click.
    blank->Set_Button_State_v2(1, 1, 0, 0);
    const_cast<Old_Style_Button*>(blank->Button_X(1))->dimmed = 1;
    EXPECT_EQ(blank->Handle_Click_in_Button_X(onFirst), -1);
    EXPECT_EQ(stateOf(*blank, 1), 1);

    EXPECT_EQ(WINDOW__Close_Dispose_Window(window), 0);
    EXPECT_EQ(BASE_Class_::of(window), nullptr) << "the object went with its window";
}

TEST_F(ExampleWindows, AClickInTheRibbonReachesTheButtonThroughTheWindowType)
{
    const WindowRef window = Create_new_Derived_BLANK_Class_Window();
    ASSERT_NE(window, nullptr);
    BASE_Class_* blank = BASE_Class_::of(window);
    const Rect second = blank->Button_X(2)->rect;
    const Point local{static_cast<SInt16>(second.top + 2), static_cast<SInt16>(second.left + 2)};
    const Rect port = Port_Rect_Global(window);
    const Point global{static_cast<SInt16>(port.top + local.v), static_cast<SInt16>(port.left + local.h)};

    std::vector<SInt32> states;
    ScriptedMouse mouse(window, {local, {300, 300}, local});
    mouse.moveTo(local);
    mouse.eachLook = [&] { states.push_back(blank->Button_X(2)->state); };
    EXPECT_TRUE(WINDOW__Kind(BASE_CLASS_WINDOW).contentClick(window, global, 0));
    EXPECT_EQ(states, (std::vector<SInt32>{2, 2, 1, 2})) << "pressed on it, up off it";
    EXPECT_EQ(blank->Button_X(2)->state, 1) << "restored after the release";
    EXPECT_EQ(blank->Button_X(1)->state, 1) << "the other button is left alone";
    DisposeWindow(window);
}

TEST_F(ExampleWindows, AWindowClosedDuringAPressEndsItsTracking)
{
    const WindowRef window = Create_new_Derived_BLANK_Class_Window();
    ASSERT_NE(window, nullptr);
    BASE_Class_* blank = BASE_Class_::of(window);
    const Rect first = blank->Button_X(1)->rect;
    const Point onFirst{static_cast<SInt16>(first.top + 2), static_cast<SInt16>(first.left + 2)};
    ScriptedMouse mouse(window, {onFirst, onFirst, onFirst});
    mouse.atNextLook = [window] { DisposeWindow(window); };
    EXPECT_EQ(blank->Handle_Click_in_Button_X(onFirst), 1);
    EXPECT_EQ(BASE_Class_::of(window), nullptr);
}

TEST_F(ExampleWindows, AClickInTheBiomechanicalWindowLeavesAnEightPixelFrame)
{
    const WindowRef window = BASE_CLASS__Create_Window(std::make_unique<Biomechanical_Class>(), CFSTR("Biomechanical"), 102);
    ASSERT_NE(window, nullptr);
    BASE_Class_* object = BASE_Class_::of(window);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->c_ribbon_height, 90);
    const Point where{150, 120};
    object->Handle_Click_in_Display_Area(where);
    object->Update_window();   // the redraw leaves the mark
    SetPortWindowPort(window);
    RGBColor corner{};
    RGBColor centre{};
    GetCPixel(static_cast<SInt16>(where.h - 4), static_cast<SInt16>(where.v - 4), &corner);
    GetCPixel(where.h, where.v, &centre);
    EXPECT_EQ(corner.red, 0);
    EXPECT_EQ(corner.green, 0);
    EXPECT_NE(centre.red, 0);
    DisposeWindow(window);
}

}  // namespace
