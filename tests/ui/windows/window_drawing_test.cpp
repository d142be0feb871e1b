#include "ui/windows/window_drawing.h"

#include "core/window_services.h"
#include "tests/ui/fake_windows.h"
#include "platform/appkit/application.h"
#include "platform/toolbox/windows/controls.h"
#include "platform/toolbox/windows/window_hilite.h"
#include "ui/command_targets.h"
#include "ui/port_accessors.h"
#include "ui/windows/window_bases.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_class_base.h"
#include "ui/windows/window_kind.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using WindowDrawing = FakeWindows;

RGBColor pixel(WindowRef window, SInt16 h, SInt16 v)
{
    SetPortWindowPort(window);
    RGBColor colour{};
    GetCPixel(h, v, &colour);
    return colour;
}

// Ports keep 8 bits a channel.
bool near(UInt16 channel, UInt16 expected)
{
    return std::abs(channel - expected) < 257;
}

SInt16 centre(SInt16 a, SInt16 b)
{
    return static_cast<SInt16>((a + b) / 2);
}

TEST_F(WindowDrawing, RibbonBackgroundFillsOnlyItsRectangle)
{
    NSWindow* window = shown(SEARCH_WINDOW);
    const WindowRef ref = window->windowRef_();
    const Rect ribbon{0, 0, 20, 100};
    EXPECT_EQ(RIBBON__Draw_Ribbon_Background(window, nullptr, ribbon, 3), 0);
    EXPECT_TRUE(near(pixel(ref, 50, 10).red, 60000));
    EXPECT_TRUE(near(pixel(ref, 50, 10).blue, 60000));
    EXPECT_FALSE(near(pixel(ref, 50, 30).red, 60000)) << "below the rectangle";
    EXPECT_FALSE(near(pixel(ref, 150, 10).red, 60000)) << "right of the rectangle";
    EXPECT_EQ(RIBBON__Draw_Ribbon_Background(nullptr, nullptr, ribbon, 0), 0) << "no window: nothing";
}

TEST_F(WindowDrawing, MessageWindowIsCentredOnItsWindowOrTheMainScreen)
{
    NSWindow* window = shown(TIMELINE_WINDOW);
    const Rect over = Port_Rect_Global(window->windowRef_());
    WindowRef message = Auto_dispose_message(PSTR("Saved"), window->windowRef_());
    ASSERT_TRUE(message);
    Rect bounds = Port_Rect_Global(message);
    EXPECT_EQ(bounds.bottom - bounds.top, 40);
    EXPECT_LE(std::abs(centre(bounds.left, bounds.right) - centre(over.left, over.right)), 1);
    EXPECT_LE(std::abs(centre(bounds.top, bounds.bottom) - centre(over.top, over.bottom)), 1);
    EXPECT_TRUE(IsWindowVisible(message));
    EXPECT_EQ(Get_Window_Class(message), kOverlayWindowClass);
    const RGBColor frame = pixel(message, 0, 0);
    const RGBColor inside = pixel(message, 5, 5);
    EXPECT_EQ(frame.red, 0);
    EXPECT_TRUE(near(inside.red, 60000));
    DisposeWindow_Safely(message);

    const WindowRef closed = window->windowRef_();
    DisposeWindow(closed);
    message = Auto_dispose_message(PSTR("Saved"), closed);
    ASSERT_TRUE(message);
    bounds = Port_Rect_Global(message);
    const Rect screen = Get_Available_Window_Position_Rect_Main_Screen();
    EXPECT_LE(std::abs(centre(bounds.left, bounds.right) - screen.right / 2), 1) << "a closed window is ignored";
    EXPECT_LE(std::abs(centre(bounds.top, bounds.bottom) - screen.bottom / 2), 1);

    Draw_on_Message_window(message, PSTR("Done"));
    EXPECT_EQ(pixel(message, 5, 5).red, 65535) << "repainted white";
    EXPECT_EQ(pixel(message, 0, 0).red, 0) << "framed in black";
    DisposeWindow_Safely(message);
}

TEST_F(WindowDrawing, OnlyTheFrontDocumentWindowIsHighlighted)
{
    NSWindow* back = shown(TIMELINE_WINDOW);
    NSWindow* front = shown(TIMELINE_WINDOW);
    EXPECT_FALSE(Use_window_highlighting(back->windowRef_()));
    EXPECT_FALSE(Use_window_highlighting(nullptr));
    ASSERT_TRUE(NSApp);
    NSApp->activateIgnoringOtherApps(true);
    EXPECT_TRUE(Use_window_highlighting(front->windowRef_()));
}

TEST_F(WindowDrawing, OnlyTheGivenVisibleRegisteredWindowStaysHilited)
{
    WindowRef first = shown(TIMELINE_WINDOW)->windowRef_();
    WindowRef second = shown(SOURCE_MOVIE_WINDOW)->windowRef_();
    WindowRef hidden = cocoa(TIMELINE_WINDOW)->windowRef_();
    WindowRef unregistered = shown(0)->windowRef_();
    for (WindowRef w : {first, second, hidden, unregistered})
        HiliteWindow(w, true);

    Set_Window_Hilites_for_WPt_to_on_others_off(second);
    EXPECT_FALSE(IsWindowHilited(first));
    EXPECT_TRUE(IsWindowHilited(second));
    EXPECT_TRUE(IsWindowHilited(hidden));          // hidden windows are left alone
    EXPECT_TRUE(IsWindowHilited(unregistered));    // so are windows without a type

    Set_Window_Hilites_for_WPt_to_on_others_off(nullptr);
    EXPECT_FALSE(IsWindowHilited(second));
    EXPECT_FALSE(IsWindowHilited(nullptr));
}

}  // namespace

TEST_F(WindowDrawing, PicturesAreDrawnAtTheirCornerAndAMissingOneIsRefused)
{
    NSWindow* window = shown(SEARCH_WINDOW);
    SetPortWindowPort(window->windowRef_());
    Rect covered{};
    ASSERT_EQ(Draw_Picture_OffScreen(5, 7, 3005, covered), 0);   // the 12 x 12 label mark
    EXPECT_EQ(covered.top, 7);
    EXPECT_EQ(covered.left, 5);
    EXPECT_EQ(covered.bottom, 19);
    EXPECT_EQ(covered.right, 17);
    const RGBColor mark = pixel(window->windowRef_(), 5 + 5, 7 + 9);   // on the check's stroke
    EXPECT_FALSE(near(mark.red, 65535) && near(mark.green, 65535) && near(mark.blue, 65535));
    const RGBColor clear = pixel(window->windowRef_(), 5 + 11, 7 + 11);   // a transparent corner
    EXPECT_TRUE(near(clear.red, 65535) && near(clear.green, 65535) && near(clear.blue, 65535));
    SetPortWindowPort(window->windowRef_());
    EXPECT_EQ(Draw_Picture_OffScreen(5, 7, 31999, covered), -1);
}

// A kind that counts its updates.
class CountingKind : public WindowKind {
public:
    explicit CountingKind(SInt32& updates) : updates_(updates) {}
    void updateWindow(WindowRef) override { ++updates_; }

private:
    SInt32& updates_;
};

// The class name that marks a drawing overlay window, which draws itself.
class KQDrawingOverlayWindow : public KQWindow {
    using KQWindow::KQWindow;
};

TEST_F(WindowDrawing, ContentIsDrawnByTypeAndWindowsThatDrawThemselvesAreLeftAlone)
{
    struct Case {
        long base;
        long full;
        bool overlay;
        SInt32 updates;
    } cases[] = {
        {BASE_CLASS_WINDOW, MATRIX_ORGANISER_V3_WINDOW, false, 1},   // by its full type
        {SEARCH_WINDOW, SEARCH_WINDOW, false, 1},
        {BASE_TEXT_WINDOW, BASE_TEXT_WINDOW, false, 1},
        {FLOATING_DIALOG_WINDOW, FLOATING_DIALOG_WINDOW, false, 1},
        {BASE_CLASS_WINDOW, CODE_INPUT_WINDOW, false, 0},   // hosted: draws itself
        {TIMELINE_WINDOW, TIMELINE_WINDOW, false, 0},
        {MOVIE_DISPLAY_WINDOW, MOVIE_DISPLAY_WINDOW, false, 0},
        {FLOATING_OBJECT_WINDOW, FLOATING_OBJECT_WINDOW, false, 0},
        {SEARCH_WINDOW, SEARCH_WINDOW, true, 0},   // an overlay window
    };
    for (const Case& c : cases) {
        SInt32 updates = 0;
        auto previous = WINDOW__Register_Kind(static_cast<SInt32>(c.full), std::make_unique<CountingKind>(updates));
        NSWindow* window = c.overlay ? cocoa<KQDrawingOverlayWindow>(c.base, c.full) : cocoa(c.base, c.full);
        EXPECT_EQ(WINDOW__Draw_Content(window->windowRef_()), 0);
        EXPECT_EQ(updates, c.updates) << "base " << c.base << ", full " << c.full << (c.overlay ? ", overlay" : "");
        DisposeWindow(window->windowRef_());
        WINDOW__Register_Kind(static_cast<SInt32>(c.full), std::move(previous));
    }
    EXPECT_EQ(WINDOW__Draw_Content(nullptr), 0);
}

TEST(WindowControlDimming, ControlsFromReference100000DimAndLightInEveryWindow)
{
    const Rect bounds{100, 100, 200, 300};
    WindowRef first = nullptr;
    WindowRef second = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &first), noErr);
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &second), noErr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto add = [](WindowRef window, SInt32 reference) {
        HIViewRef control = HIViewGetRoot(window)->addSubview(HIViewKind::pushButton, {}, {0, 0, 20, 20});
        control->setReference(reference);
        control->setVisible(false);
        return control;
    };
    HIViewRef bar = add(first, 100000);
    HIViewRef other = add(second, 250000);
    HIViewRef plain = add(first, 99999);

    Dim_Hilite_Controls_for_Window(first, 1);
    for (HIViewRef dimmed : {bar, other}) {
        EXPECT_TRUE(dimmed->isVisible());
        EXPECT_FALSE(dimmed->isEnabled());
    }
    EXPECT_TRUE(plain->isEnabled()) << "a smaller reference is left alone";
    EXPECT_FALSE(plain->isVisible());

    Dim_Hilite_Controls_for_Window(first, 0);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(other->isEnabled());

    Dim_Hilite_Controls_for_Window(nullptr, 1);
    EXPECT_TRUE(bar->isEnabled()) << "nothing without a window";
    HIViewDisposeRoot(first);
    HIViewDisposeRoot(second);
    DisposeWindow(first);
    DisposeWindow(second);
}

namespace {

// Window-class objects on registered document windows, for the passes over all windows.
class WindowPasses : public FakeWindows {
protected:
    ~WindowPasses() override { NSApp->activateIgnoringOtherApps(true); }

    // A hidden document window of the full type with a window-class object and one root control of
    // each reference.
    // The object is its window's delegate, as window-class windows have it, and goes with it.
    BASE_Class_& hiddenObject(long fullType)
    {
        auto* object = new BASE_Class_();
        object->c_window = carbon(0);
        NSWindow::fromWindowRef(object->c_window)->setDelegate(object);
        WINDOW_LIST_PRV__Add_Window(object->c_window, BASE_CLASS_WINDOW, object, fullType);
        for (SInt32 reference : {100000, 99999})
            HIViewGetRoot(object->c_window)->addSubview(HIViewKind::pushButton, {}, {0, 0, 20, 20})->setReference(reference);
        windows_.push_back(object->c_window);
        return *object;
    }
    // The same, shown in front of the others.
    BASE_Class_& shownObject(long fullType)
    {
        BASE_Class_& object = hiddenObject(fullType);
        ShowWindow(object.c_window);
        SelectWindow(object.c_window);
        return object;
    }
    void TearDown() override
    {
        for (WindowRef window : windows_) {
            HIViewDisposeRoot(window);
            DisposeWindow(window);
        }
        windows_.clear();
    }

    static bool barControlEnabled(const BASE_Class_& object)
    {
        return HIViewExistingRoot(object.c_window)->subviews()[0]->isEnabled();
    }
    static bool plainControlEnabled(const BASE_Class_& object)
    {
        return HIViewExistingRoot(object.c_window)->subviews()[1]->isEnabled();
    }

    std::vector<WindowRef> windows_;
};

TEST_F(WindowPasses, ScrollBarsAreActiveOnlyWhereTheApplicationAndTheFrontWindowAllow)
{
    BASE_Class_& back = shownObject(LIST_ORGANISER_WINDOW);
    BASE_Class_& front = shownObject(MOVIE_ORGANISER_WINDOW);
    ASSERT_EQ(FrontWindow_NF(), front.c_window);
    struct Case {
        bool active;
        SInt32 flag;
        bool frontLit, backLit;
    } const cases[] = {{true, 0, true, false}, {true, 1, false, false}, {false, 0, false, false}};
    for (const Case& c : cases) {
        if (c.active)
            NSApp->activateIgnoringOtherApps(true);
        else
            NSApp->deactivate();
        Dim_Hilite_scroll_bars_grow_icons_as_required(c.flag);
        EXPECT_EQ(front.c_bars_active, c.frontLit) << c.active << c.flag;
        EXPECT_EQ(barControlEnabled(front), c.frontLit) << c.active << c.flag;
        EXPECT_EQ(back.c_bars_active, c.backLit) << c.active << c.flag;
        EXPECT_EQ(barControlEnabled(back), c.backLit) << c.active << c.flag;
        EXPECT_TRUE(plainControlEnabled(front)) << "a reference below 100000 is never touched";
    }

    // With the within-row sorter in front, only the front window is lit, whatever its class.
    NSApp->activateIgnoringOtherApps(true);
    BASE_Class_& sorter = shownObject(INSTANCE_SEQUENCER_WINDOW);
    Dim_Hilite_scroll_bars_grow_icons_as_required(1);
    EXPECT_TRUE(sorter.c_bars_active);
    EXPECT_FALSE(front.c_bars_active);
    EXPECT_FALSE(back.c_bars_active);
}

TEST_F(WindowPasses, AnInactiveBarIsDrawnWithoutItsKnob)
{
    BASE_Class_& object = shownObject(LIST_ORGANISER_WINDOW);
    const Rect bar{20, 100, 220, 116};
    const auto knobShown = [&] {
        SetPortWindowPort(object.c_window);
        RGBColor colour{};
        GetCPixel(108, 25, &colour);
        return colour.red < 45000;
    };
    BASE_CLASS__Draw_Scroll_Bar(object.c_window, bar, true, 100, 400, 0, true);
    EXPECT_TRUE(knobShown());
    BASE_CLASS__Draw_Scroll_Bar(object.c_window, bar, true, 100, 400, 0, false);
    EXPECT_FALSE(knobShown());
}

TEST_F(WindowPasses, OnlyLabelsEditWindowsWithAnObjectAreDrawnAgain)
{
    class CountingKind : public WindowKind {
    public:
        void updateWindow(WindowRef window) override { drawn.push_back(window); }
        std::vector<WindowRef> drawn;
    };
    auto kind = std::make_unique<CountingKind>();
    CountingKind* counting = kind.get();
    std::unique_ptr<WindowKind> former = WINDOW__Register_Kind(BW_XLABELS_EDIT_WINDOW, std::move(kind));
    // Hidden, so that no change of window reaches the program's own labels editors meanwhile.
    BASE_Class_& labels = hiddenObject(BW_XLABELS_EDIT_WINDOW);
    hiddenObject(LIST_ORGANISER_WINDOW);
    const WindowRef objectless = carbon(0);
    WINDOW_LIST_PRV__Add_Window(objectless, BASE_CLASS_WINDOW, nullptr, BW_XLABELS_EDIT_WINDOW);
    EXPECT_EQ(Invalidate_the_content_of_all_XLABELS_EDIT_WINDOWS(), 0);
    ASSERT_EQ(counting->drawn.size(), 1u);
    EXPECT_EQ(counting->drawn[0], labels.c_window);
    DisposeWindow(objectless);
    TearDown();
    WINDOW__Register_Kind(BW_XLABELS_EDIT_WINDOW, std::move(former));
}

}  // namespace
