// The drawn popup menu: its items and their lookups, its place with the initial item under the
// mouse (also when the screen cuts it), its drawing, and the tracking loop driven by a scripted
// mouse: a press held and moved chooses on release, a short click needs a second click, separators
// and Escape choose nothing.
#include "ui/controls/drawn_popup_menu.h"

#include "core/drawing_host.h"
#include "core/services.h"
#include "core/window_types.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/cf/data.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

ConstStr255Param pstr(const char* text)
{
    static std::vector<std::string> kept;
    kept.push_back(std::string(1, static_cast<char>(std::strlen(text))) + text);
    return reinterpret_cast<ConstStr255Param>(kept.back().data());
}

std::string textOf(const POPUP_MENU_class__& menu, SInt32 item)
{
    Str255 text;
    menu.GetMenuItemText_pStr(item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void mouse(UInt32 kind, SInt16 h, SInt16 v)
{
    OpaqueEventRef event;
    event.eventClass = kEventClassMouse;
    event.eventKind = kind;
    event.mouseButton = kPrimaryButtonNumber;
    event.where = {v, h};
    platform::recordInputEvent(event);
}

// Plays one step of the script at each dispatch: a mouse move, press or release.
class ScriptedMouse : public platform::EventPump {
public:
    using Step = std::function<void()>;
    explicit ScriptedMouse(std::vector<Step> steps) : steps_(std::move(steps)) { platform::setEventPump(this); }
    ~ScriptedMouse() override { platform::setEventPump(nullptr); }
    void processPendingEvents() override {}
    void dispatchNextEvent(double) override
    {
        if (next_ < steps_.size())
            steps_[next_++]();
        else
            ++idle_;
    }
    bool takeInputEvent(double) override { return false; }
    void runUntilEvent(double) override {}
    UInt32 mouseButtons() override { return GetCurrentButtonState(); }
    void sleep(double) override {}
    size_t idle() const { return idle_; }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    size_t idle_ = 0;
};

class DrawnPopupMenu : public testing::Test {
protected:
    DrawnPopupMenu() { platform::setScreenService(&screens_); }
    ~DrawnPopupMenu() override
    {
        mouse(kEventMouseUp, 0, 0);
        platform::setScreenService(nullptr);
    }

    // A menu of the named items at (400, 300), the initial item under the mouse.
    std::unique_ptr<POPUP_MENU_class__> menuOf(const std::vector<const char*>& names, SInt32 initial = 1)
    {
        auto menu = std::make_unique<POPUP_MENU_class__>();
        for (const char* name : names)
            menu->Add_Menu_Item_Class(pstr(name), 0, 0);
        menu->position = {300, 400};
        menu->initial_item = initial;
        menu->Calculate_menu_Dimensions_and_Set_Up(nullptr);
        return menu;
    }
    // The global point of the middle of an item, h a few pixels into the menu.
    static Point middleOf(const POPUP_MENU_class__& menu, SInt32 item)
    {
        const Rect r = menu.Get_Menu_Item_Rect(item);
        const Rect content = WINDOW__Port_Rect_Global(menu.window(), menu.window()->windowRef_());
        return {static_cast<SInt16>(content.top + (r.top + r.bottom) / 2), static_cast<SInt16>(content.left + 8)};
    }

    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 800)}}};
};

TEST_F(DrawnPopupMenu, ItemsKeepTheirTextWithoutReturnsAndAreFoundByName)
{
    POPUP_MENU_class__ menu;
    EXPECT_EQ(menu.Add_Menu_Item_Class(pstr("Pass\r"), 0, 0), 0);
    EXPECT_EQ(menu.Add_Menu_Item_Class(pstr("\r\r"), 0, 0), -1) << "only returns: no item";
    EXPECT_EQ(menu.Add_Menu_Item_Class(static_cast<CFStringRef>(nullptr), 0, 0), -2);
    EXPECT_EQ(menu.Add_Menu_Item_Class(CFSTR("pass"), 0, 0), 0);
    EXPECT_EQ(menu.Add_Menu_Item_Class(CFSTR("Sh\rot"), 0, 0), 0);
    ASSERT_EQ(menu.Nu_menu_Items(), 3);
    EXPECT_EQ(textOf(menu, 1), "Pass");
    EXPECT_EQ(textOf(menu, 3), "Shot");
    EXPECT_EQ(menu.GetMenuItemText_cfStr(4), nullptr);

    const struct {
        const char* name;
        long caseSensitive;
        SInt32 found;
    } lookups[] = {{"pass", 1, 2}, {"pass", 0, 1}, {"PASS", 1, 0}, {"", 0, 0}};
    for (const auto& l : lookups)
        EXPECT_EQ(menu.Get_Menu_Item_with_Name(pstr(l.name), l.caseSensitive), l.found) << l.name << " " << l.caseSensitive;
    EXPECT_EQ(menu.Set_Item_dim(pstr("PASS"), 1), 0);
    EXPECT_EQ(menu.Is_Item_dimmed(1), 1) << "the first of two equal names";
    EXPECT_EQ(menu.Is_Item_dimmed(2), 0);
    for (const SInt32 outside : {0, 4})
        EXPECT_EQ(menu.Set_Menu_Item_Pic(outside, 3005), -1);
    EXPECT_EQ(windowType_FB(menu.window()), POPUP_MENU_WINDOW);
}

TEST_F(DrawnPopupMenu, TheInitialItemLiesUnderThePositionAndSeparatorsAreDimmed)
{
    auto menu = menuOf({"Edit master list", "---", "Pass", "Shot"}, 3);
    EXPECT_EQ(menu->Is_Item_dimmed(2), 1);
    EXPECT_EQ(menu->scroll_offset, 0);
    const Point middle = middleOf(*menu, 3);
    EXPECT_LE(std::abs(middle.v - 300), 1) << "the initial item's middle is on the position";
    const Rect content = WINDOW__Port_Rect_Global(menu->window(), menu->window()->windowRef_());
    EXPECT_EQ(content.left, 400 - 10) << "10 pixels left of the position";
    EXPECT_EQ(content.bottom - content.top, menu->total_height + 1);
}

TEST_F(DrawnPopupMenu, AMenuTallerThanTheScreenKeepsTheInitialItemUnderTheMouseAndScrolls)
{
    std::vector<const char*> names(120, "Label");
    auto menu = menuOf(names, 60);
    const Rect content = WINDOW__Port_Rect_Global(menu->window(), menu->window()->windowRef_());
    EXPECT_GE(content.top, 15);
    EXPECT_LE(content.bottom, 800 - 15);
    EXPECT_LE(std::abs(middleOf(*menu, 60).v - 300), 1);
    EXPECT_LT(menu->scroll_offset, 0) << "items hidden above";
    EXPECT_GT(menu->Get_Scroll_Gap_at_menu_Bottom(), 0) << "items hidden below";
}

TEST_F(DrawnPopupMenu, TheHoveredItemIsDrawnInTheHighlightAndSeparatorsAsADoubleLine)
{
    auto menu = menuOf({"Pass", "---", "Shot"});
    menu->hovered_item = 3;
    const Rect window = {0, 0, static_cast<SInt16>(menu->total_height + 1), static_cast<SInt16>(menu->total_width)};
    CGContextRef bitmap = CGBitmapContextCreate(window.right, window.bottom);
    menu->drawMenu(bitmap, window.bottom);
    CGImageRef image = CGBitmapContextCreateImage(bitmap);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    CGImageRelease(image);
    CGContextRelease(bitmap);
    const Rect shot = menu->Get_Menu_Item_Rect(3);
    const Rect separator = menu->Get_Menu_Item_Rect(2);
    const SInt16 lineV = static_cast<SInt16>((separator.top + separator.bottom) / 2 + 1);
    const struct {
        const char* what;
        SInt16 h, v;
        UInt8 red, green, blue;
    } expected[] = {
        {"hovered item", static_cast<SInt16>(window.right - 4), static_cast<SInt16>(shot.top + 2), 0x2B, 0x51, 0xF4},
        {"background", static_cast<SInt16>(window.right - 4), static_cast<SInt16>(menu->Get_Menu_Item_Rect(1).top + 2), 245, 245, 245},
        {"separator line", 5, lineV, 196, 196, 196},
        {"separator's white line", 5, static_cast<SInt16>(lineV + 1), 255, 255, 255},
    };
    for (const auto& p : expected) {
        const UInt8* c = CFDataGetBytePtr(pixels.get()) + (p.v * window.right + p.h) * 4;
        EXPECT_NEAR(c[0], p.red, 2) << p.what;
        EXPECT_NEAR(c[1], p.green, 2) << p.what;
        EXPECT_NEAR(c[2], p.blue, 2) << p.what;
    }
}

TEST_F(DrawnPopupMenu, APressMovedElevenPixelsChoosesOnReleaseAndAShortOneWaitsForASecondClick)
{
    struct Case {
        const char* what;
        SInt32 target;
        bool dragged;   // pressed at the start and moved onto the target before the release
        SInt32 chosen;
    };
    const Case cases[] = {
        {"a press dragged onto the third item", 3, true, 3},
        {"a click, then a click on the second item", 2, false, 2},
        {"a press dragged onto the separator", 4, true, 0},
    };
    for (const Case& c : cases) {
        auto menu = menuOf({"Pass", "Shot", "Goal", "---", "Foul"});
        const Point start = middleOf(*menu, 1);
        const Point target = middleOf(*menu, c.target);
        mouse(kEventMouseDown, start.h, start.v);
        std::vector<ScriptedMouse::Step> steps;
        if (c.dragged) {
            steps = {[=] { mouse(kEventMouseDragged, target.h, target.v); },
                     [=] { mouse(kEventMouseUp, target.h, target.v); }};
        } else {
            steps = {[=] { mouse(kEventMouseUp, start.h, static_cast<SInt16>(start.v + 2)); },
                     [=] { mouse(kEventMouseMoved, target.h, target.v); },
                     [=] { mouse(kEventMouseDown, target.h, target.v); },
                     [=] { mouse(kEventMouseUp, target.h, target.v); }};
        }
        ScriptedMouse pump(steps);
        menu->Show_Menu();
        static int idleTurns;
        idleTurns = 0;
        const auto saved = coreServices().Idle_;
        coreServices().Idle_ = [] { ++idleTurns; };
        EXPECT_EQ(menu->Handle_Menu_Choice(), c.chosen) << c.what;
        coreServices().Idle_ = saved;
        EXPECT_LT(pump.idle(), 10u) << c.what << ": the loop ended with the script";
        EXPECT_GT(idleTurns, 0) << c.what << ": the captures idle while the menu is open";
    }
}

TEST_F(DrawnPopupMenu, EscapeHeldEndsTheMenuWithoutAChoice)
{
    auto menu = menuOf({"Pass", "Shot"});
    const Point over = middleOf(*menu, 2);
    mouse(kEventMouseMoved, over.h, over.v);
    OpaqueEventRef escape;
    escape.eventClass = kEventClassKeyboard;
    escape.eventKind = kEventRawKeyDown;
    escape.keyCode = 53;
    platform::recordInputEvent(escape);
    ScriptedMouse pump({});
    EXPECT_EQ(menu->Handle_Menu_Choice(), 0);
    escape.eventKind = kEventRawKeyUp;
    platform::recordInputEvent(escape);
}

}  // namespace

TEST_F(DrawnPopupMenu, APlainItemListIsShownAsADrawnMenuAndNotOverAnother)
{
    const std::vector<Drawn_Popup_Item> items{
        {CFSTR("Pass"), true, true}, {CFSTR("--")}, {CFSTR("Shot"), false}, {CFSTR("Goal")}};
    struct Case {
        SInt32 answered;
        SInt32 chosen;
    };
    for (const Case c : {Case{4, 4}, Case{3, 0}, Case{2, 0}}) {
        int shown = 0;
        setDrawnPopupMenuChooser([&](POPUP_MENU_class__& menu) {
            ++shown;
            EXPECT_EQ(menu.Nu_menu_Items(), 4);
            EXPECT_EQ(menu.item(1)->picture, kPopupTickPicture);
            EXPECT_EQ(menu.item(4)->picture, 0);
            EXPECT_TRUE(menu.item(2)->isSeparator());
            EXPECT_EQ(menu.Is_Item_dimmed(3), 1);
            EXPECT_EQ(menu.initial_item, 3);
            EXPECT_EQ(menu.horizontal_offset, -10);
            EXPECT_EQ(windowType_FB(menu.window()), POPUP_MENU_WINDOW);
            return c.answered;
        });
        EXPECT_EQ(Drawn_Popup_Choice(items, 3, -10), c.chosen) << "answered " << c.answered;
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(Window_of_type_Exists(POPUP_MENU_WINDOW)) << "the menu window goes with the menu";
    }

    auto open = menuOf({"Pass"});
    int shown = 0;
    setDrawnPopupMenuChooser([&](POPUP_MENU_class__&) { return ++shown; });
    EXPECT_EQ(Drawn_Popup_Choice(items), 0);
    EXPECT_EQ(shown, 0) << "no menu opens while another is shown";
    setDrawnPopupMenuChooser({});
}
