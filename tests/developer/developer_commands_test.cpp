// Each developer command of the main menu reaches its tool: the window, dialog or test it opens is
// seen, and the looping commands end on their key or click.
#include "app/menus/command_dispatcher.h"
#include "platform/appkit/controls/menu.h"
#include "core/developer_mode.h"
#include "core/window_types.h"
#include "developer/soak_test.h"
#include "developer/test_windows.h"
#include "platform/appkit/event.h"
#include "platform/appkit/event_pump.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string titleOf(NSWindow* window)
{
    return window->title() ? CFStringToUTF8(window->title()) : "";
}

// Notes the titles of the windows shown while a command waits, ends modal dialogs with Escape,
// and holds the mouse button and Option down, so that every wait of a command ends.
class WatchingPump : public platform::EventPump {
public:
    WatchingPump() { platform::setEventPump(this); }
    ~WatchingPump() override
    {
        platform::setEventPump(nullptr);
        platform::releaseAllInput();
    }
    void processPendingEvents() override { look(); }
    void dispatchNextEvent(double) override { look(); }
    bool takeInputEvent(double) override
    {
        look();
        return false;
    }
    void runUntilEvent(double) override { look(); }
    UInt32 mouseButtons() override { return platform::kPrimaryMouseButton; }
    void sleep(double) override {}

    void holdOption()
    {
        OpaqueEventRef option;
        option.eventClass = kEventClassKeyboard;
        option.eventKind = kEventRawKeyDown;
        option.keyCode = 58;
        platform::recordInputEvent(option);
    }
    void look()
    {
        for (NSWindow* window : NSWindow::windows())
            if (window->isVisible())
                seen.insert(titleOf(window));
        if (NSWindow* dialog = Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW))
            dialog->sendEvent(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("\x1b"), CFSTR("\x1b"), false, 0));
    }

    std::set<std::string> seen;
};

// The title of the menu holding the item, searched through the menu bar and its submenus; empty
// when no menu holds it.
std::string menuHolding(NSMenu* menu, const std::string& item)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        NSMenuItem* entry = menu->itemAtIndex(i);
        if (entry->title() && CFStringToUTF8(entry->title()) == item)
            return menu->title() ? CFStringToUTF8(menu->title()) : "";
        const std::string inside = menuHolding(entry->submenu(), item);
        if (!inside.empty())
            return inside;
    }
    return "";
}

void choose(const char* menu, const char* item)
{
    const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(menu));
    const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(item));
    EXPECT_EQ(MENU_MAIN__Process_Command__811(title.get(), english.get(), 1, 1), 0);
}

void closeTestWindows(const std::set<std::string>& before)
{
    for (NSWindow* window : NSWindow::windows())
        if (window->isVisible() && !before.count(titleOf(window)))
            window->close();
}

class DeveloperCommands : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KQSetDeveloperMode(true);
        Rebuild_Menu_Bar();
    }
    static void TearDownTestSuite()
    {
        KQSetDeveloperMode(false);
        Rebuild_Menu_Bar();
    }
};

TEST_F(DeveloperCommands, EachCommandIsInItsMenuAndOpensItsTool)
{
    struct Case {
        const char* menu;
        const char* item;
        const char* window;   // a window shown while the command ran or after it
        bool numbered = false;   // its title ends in the count of test windows 1 made so far
    };
    const Case cases[] = {
        {"Quillmatch", "Test disk speed... old", "Test disk speed"},
        {"Quillmatch", "MENU_1", nullptr},
        {"Quillmatch", "Mandelbrot dots", "M Dots"},
        {"D", "Test copy dekstop", nullptr},
        {"D", "Cocoa test Core Text vs NSString", "Text timing"},
        {"D", "Test graphics speed", "Untitled"},
        {"WINDOWS", "Cocoa test window", "Cocoa test window  ", true},
        {"WINDOWS", "Cocoa test window", "Cocoa test window  ", true},
        {"WINDOWS", "Cocoa test window 2", "Cocoa window 2"},
        {"WINDOWS", "Cocoa test window 3", "Cocoa window test #3 - controller & nib and some more"},
        {"WINDOWS", "Cocoa slider", "Cocoa slider"},
        {"WINDOWS", "Base window", "BASE CLASS "},
        {"WINDOWS", "Derived blank", "Derived blank "},
        {"WINDOWS", "BASE text edit", "Base text window"},
        {"WINDOWS", "BASE list organiser", "BASE list organizer"},
        {"Movies", "Cocoa QTMovieView window", "simple_test_window_YL"},
        {"Movies", "Cocoa QTMovie NSWindow", "QTMovie no nib"},
        {"D", "Leak memory", nullptr},
        {"D", "Cycle potential memory leak", nullptr},
        {"D", "debug - small leak", nullptr},
        {"D", "debug - redraw front timeline", nullptr},
        {"WINDOWS", "test NSImage from NSWindow", nullptr},
    };
    std::set<std::string> before;
    for (NSWindow* window : NSWindow::windows())
        before.insert(titleOf(window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(menuHolding(NSMenu::mainMenu(), c.item), c.menu);
        testsupport::scriptedPrompts().reset();
        WatchingPump pump;
        pump.holdOption();   // ends the window cycle at once
        const std::string number = c.numbered ? std::to_string(Cocoa_test_window_1_Count() + 1) : std::string();
        choose(c.menu, c.item);
        pump.look();
        if (c.window) {
            EXPECT_TRUE(pump.seen.count(c.window + number));
        }
        EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    }
    closeTestWindows(before);

    // The save panel shows the accessory's check box ticked and enabled.
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(menuHolding(NSMenu::mainMenu(), "NSOpenPanel_"), "WINDOWS");
    choose("WINDOWS", "NSOpenPanel_");
    ASSERT_EQ(testsupport::scriptedPrompts().shownPanels().size(), 1u);
    const platform::SavePanelRequest& panel = testsupport::scriptedPrompts().shownPanels().front().request;
    EXPECT_TRUE(panel.checkboxState);
    EXPECT_TRUE(panel.checkboxEnabled);
}

TEST_F(DeveloperCommands, TheSoakTestStartsOnceAndEndsOnEscape)
{
    choose("Movies", "Test edit instance movies during capture");
    KQTestInstanceEditDuringCapture* test = KQTestInstanceEditDuringCapture::running();
    ASSERT_NE(test, nullptr);
    choose("Movies", "Test edit instance movies during capture");
    EXPECT_EQ(KQTestInstanceEditDuringCapture::running(), test);
    OpaqueEventRef escape;
    escape.eventClass = kEventClassKeyboard;
    escape.eventKind = kEventRawKeyDown;
    escape.keyCode = 53;
    platform::recordInputEvent(escape);
    EXPECT_TRUE(testsupport::runUntil([] { return KQTestInstanceEditDuringCapture::running() == nullptr; }, 20));
    platform::releaseAllInput();
}

}  // namespace
