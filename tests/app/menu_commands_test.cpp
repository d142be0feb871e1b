// The main menu and the command dispatcher: the menus as built (titles, key equivalents, actions),
// dispatch by English title under a German interface, and every row of the command table routed
// either to its handler or to the not-available message.
#include "spreadsheet/spread_sheet.h"
#include "app/agreement_window.h"
#include "app/menus/command_dispatcher.h"
#include "app/menus/main_menu.h"
#include "app/menus/menu_titles.h"
#include "capture/older/alternate_capture_window.h"
#include "capture/older/recorder_wx.h"
#include "capture/recorder_window_controller.h"
#include "capture/scheduler_window.h"
#include "core/flags.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "developer/soak_test.h"
#include "objects/info_panel_window.h"
#include "platform/appkit/views/window.h"
#include "support/desktop_openers.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "timeline/scripted_drag.h"
#include "ui/windows/front_windows.h"
#include "ui/dialogs/simple_input_panel.h"
#include "ui/translation_support.h"
#include "ui/windows/window_order.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using translation_test::string;
using translation_test::utf8;

// Built anew for the suite, with a German interface whose table translates a few titles.
class MenuCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        resources_ = new translation_test::ResourceFolder;
        resources_->writeTable("TRANS_MAIN_German.plist", {
            {"File", "Ablage"},
            {"Public IP...", "Öffentliche IP..."},
            {"System information...", "Systeminformation..."},
            {"Check for updates...", "Nach Aktualisierungen suchen..."},
            {"Save as...", "Sichern unter..."},
        });
        bundle_ = new translation_test::BundleScope(resources_->path());
        translation_test::LanguageScope german(kLanguageGerman);
        Rebuild_Menu_Bar();
    }
    static void TearDownTestSuite()
    {
        delete bundle_;
        delete resources_;
    }

    static NSMenu* topLevelMenu(NSInteger index) { return NSMenu::mainMenu()->itemAtIndex(index)->submenu(); }
    static NSMenuItem* itemTitled(NSMenu* menu, const std::string& title)
    {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            if (utf8(menu->itemAtIndex(i)->title()) == title)
                return menu->itemAtIndex(i);
        }
        return nullptr;
    }
    static NSMenu* submenuTitled(NSMenu* menu, const std::string& title)
    {
        NSMenuItem* item = itemTitled(menu, title);
        return item ? item->submenu() : nullptr;
    }
    static const platform::ScriptedPrompts::Shown& onlyAlert()
    {
        static const platform::ScriptedPrompts::Shown none{};
        const auto& shown = testsupport::scriptedPrompts().shown();
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? none : shown.front();
    }

    static inline translation_test::ResourceFolder* resources_ = nullptr;
    static inline translation_test::BundleScope* bundle_ = nullptr;
};

TEST_F(MenuCommands, MenuBarHoldsTheApplicationAndFileMenusInOrder)
{
    ASSERT_EQ(NSMenu::mainMenu()->numberOfItems(), 8);   // no developer menu outside developer mode
    NSMenu* application = topLevelMenu(0);
    EXPECT_EQ(utf8(application->itemAtIndex(0)->title()).rfind("About Quillmatch ", 0), 0u);
    EXPECT_EQ(utf8(application->itemAtIndex(0)->action()), "showAboutWindow:");
    EXPECT_EQ(utf8(application->itemAtIndex(2)->title()), "Show Startup Screen");
    EXPECT_EQ(utf8(application->itemAtIndex(6)->title()), "Systeminformation...");
    EXPECT_EQ(utf8(application->itemAtIndex(application->numberOfItems() - 1)->title()), "Quit");

    NSMenu* file = topLevelMenu(1);
    EXPECT_EQ(utf8(file->title()), "Ablage");
    EXPECT_TRUE(NSMenu::mainMenu()->itemAtIndex(1)->action() == nullptr);
    NSMenu* other = submenuTitled(submenuTitled(file, "Import"), "Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->numberOfItems(), 37);   // the DFL import is off
    EXPECT_EQ(submenuTitled(file, "New")->numberOfItems(), 12);
    EXPECT_EQ(g_VERSION_OPTION__allow_transcriptions, 1);
    EXPECT_EQ(MENU_MAIN__Add__Items_to_Application_menu(), -1);   // a second call adds nothing
}

TEST_F(MenuCommands, ItemsCarryTheirKeyEquivalentsActionsAndCommandMask)
{
    struct Case {
        const char* menu;
        const char* item;
        const char* key;
        const char* action;
    };
    const Case cases[] = {
        {nullptr, "Preferences...", ",", "genericMainMenuItemSelected:"},
        {nullptr, "Quit", "q", "terminate:"},
        {"File", "Open...", "o", "openDocument:"},
        {"File", "Combine timeline movies", "l", "genericMainMenuItemSelected:"},
        {"File", "Close window", "w", "genericMainMenuItemSelected:"},
        {"File", "Sichern unter...", "S", "saveDocumentAs:"},
        {"File", "Print...", "p", "printDocument:"},
        {"Export", "Convert movie fast...", "E", "convertMovieFast:"},
        {"Export", "Final Cut XML...", "", "genericMainMenuItemSelected:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        NSMenu* menu = !c.menu ? topLevelMenu(0)
                     : std::string(c.menu) == "File" ? topLevelMenu(1)
                                                     : submenuTitled(topLevelMenu(1), c.menu);
        NSMenuItem* item = itemTitled(menu, c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(utf8(item->keyEquivalent()), c.key);
        EXPECT_EQ(utf8(item->action()), c.action);
        EXPECT_EQ(item->keyEquivalentModifierMask(), NSUInteger(NSEventModifierFlagCommand));
        EXPECT_EQ(item->menu(), menu);
    }
}

// A key taken by two items would run neither: the shortcut is ambiguous.
TEST_F(MenuCommands, NoTwoItemsOfTheMenuBarShareAKey)
{
    std::map<std::pair<std::string, NSUInteger>, std::string> taken;
    const std::function<void(NSMenu*)> visit = [&](NSMenu* menu) {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            if (item->submenu())
                visit(item->submenu());
            const std::string key = utf8(item->keyEquivalent());
            if (key.empty())
                continue;
            const auto [first, added] = taken.emplace(std::pair(key, item->keyEquivalentModifierMask()), utf8(item->title()));
            EXPECT_TRUE(added) << "\"" << key << "\" of " << utf8(item->title()) << " is also " << first->second << "'s";
        }
    };
    visit(NSMenu::mainMenu());
    EXPECT_EQ(taken.at({"w", NSUInteger(NSEventModifierFlagCommand)}), "Close window");
}

// Both transcription rows of the Export menu run the transcriber export, which asks for a spreadsheet.
TEST_F(MenuCommands, BothTranscriptionExportRowsRunTheExport)
{
    for (const char* title : {"Transcriber XML file...", "Transcription XML file..."}) {
        SCOPED_TRACE(title);
        testsupport::scriptedPrompts().reset();
        NSMenuItem* item = itemTitled(submenuTitled(topLevelMenu(1), "Export"), title);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->performAction());
        EXPECT_NE(onlyAlert().alert.messageText.find("Spreadsheet window"), std::string::npos);
    }
}

TEST_F(MenuCommands, AddItemWithTitleGivesCommandOnlyToAKey)
{
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(nullptr));
    EXPECT_EQ(NSMenu_TR__addItemWithTitle(menu, CFSTR("A"), CFSTR("l"), 0)->keyEquivalentModifierMask(),
              NSUInteger(NSEventModifierFlagCommand));
    EXPECT_EQ(NSMenu_TR__addItemWithTitle(menu, CFSTR("B"), CFSTR(""), 0)->keyEquivalentModifierMask(), 0u);
    EXPECT_EQ(NSMenu_TR__addItemWithTitle(menu, CFSTR("C"), CFSTR("k"), NSEventModifierFlagOption)
                  ->keyEquivalentModifierMask(),
              NSUInteger(NSEventModifierFlagOption));
}

TEST_F(MenuCommands, GermanTitleDispatchesItsEnglishCommand)
{
    NSMenuItem* item = itemTitled(topLevelMenu(0), "Nach Aktualisierungen suchen...");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->performAction());
    EXPECT_EQ(utf8(MENU__g_last_menu_item_chosen), "Check for updates...");
    EXPECT_EQ(Menu_Item(PSTR("Check for updates...")), 1);
    EXPECT_EQ(Menu_Item(PSTR("System information...")), 0);
    // The update check's answer: its address is unknown, or known from an answer earlier in the run.
    const std::string told = onlyAlert().alert.messageText;
    EXPECT_TRUE(told.find("No update information address is set.") != std::string::npos ||
                told.find("Updates of this version are listed at") != std::string::npos)
        << told;
}

TEST_F(MenuCommands, FirstRememberedPairWinsTheReverseLookup)
{
    TRANSLATE__Remember_translation(CFSTR("Twin one"), CFSTR("Zwilling"));
    TRANSLATE__Remember_translation(CFSTR("Twin two"), CFSTR("Zwilling"));
    EXPECT_EQ(utf8(TRANSLATE__get_English(CFSTR("Zwilling"))), "Twin one");
    EXPECT_EQ(utf8(TRANSLATE__get_English(CFSTR("Never remembered"))), "Never remembered");
}

TEST_F(MenuCommands, ItemComparisonIgnoresCaseAtFirst)
{
    EXPECT_EQ(MENU_MAIN__Process_Command__811(CFSTR("Other"), CFSTR("Paste ESPN Web Stats..."), 1, 1), 0);
    EXPECT_EQ(Menu_Item(PSTR("Paste ESPN web stats...")), 1);
    EXPECT_EQ(Menu_Item(PSTR("Paste ESPN web stats")), 0);
}

TEST_F(MenuCommands, MissingTitleIsRefused)
{
    EXPECT_EQ(MENU_MAIN__Process_Command__811(nullptr, CFSTR("Save"), 1, 1), -1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(MenuCommands, FullScreenMoviesLetOnlyTheFirstRowsRun)
{
    g_FULL_SCREEN__MOVIES_ON = 1;
    MENU_MAIN__Process_Command__811(CFSTR("File"), CFSTR("Save"), 1, 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    MENU_MAIN__Process_Command__811(CFSTR("Analysis"), CFSTR("Line"), 1, 1);
    EXPECT_NE(Front_Window_Of_Type(FLOATING_OBJECT_WINDOW), nullptr) << "the first rows run";
    Close_dispose_ALL_Windows_of_Type(FLOATING_OBJECT_WINDOW);
    MENU_MAIN__Process_Command__811(CFSTR("Edit"), CFSTR("Live notes"), 1, 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << "live notes is one of them; without a code window it beeps";
    g_FULL_SCREEN__MOVIES_ON = 0;
    EXPECT_EQ(g_dont_allow_toolbar_click, 0);
}

TEST_F(MenuCommands, AutoRepeatRunsOnlyRepeatableCommands)
{
    OpaqueEventRef repeat;
    repeat.eventClass = kEventClassKeyboard;
    repeat.eventKind = kEventRawKeyRepeat;
    repeat.cocoaType = NSEventTypeKeyDown;
    platform::recordInputEvent(repeat);
    MENU_MAIN__Process_Command__811(CFSTR("File"), CFSTR("Save"), 1, 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(MENU_MAIN__Block_Repeat_menu_Choice(), 1);
    MENU_MAIN__Process_Command__811(CFSTR("Edit"), CFSTR("Nudge sound track left"), 1, 1);
    EXPECT_EQ(MENU_MAIN__Block_Repeat_menu_Choice(), 0);
    platform::recordInputEvent(OpaqueEventRef{});
}

TEST_F(MenuCommands, WindowsMenuBringsTheWindowOfThatTitleForward)
{
    const auto first = CFRef<NSWindow*>::retain(new NSWindow(100, 100));
    const auto second = CFRef<NSWindow*>::retain(new NSWindow(100, 100));
    const auto foreign = CFRef<NSWindow*>::retain(new NSWindow(100, 100));
    WINDOW_LIST_PRV__Add_Window(first.get(), MOVIE_ORGANISER_WINDOW, nullptr, MOVIE_ORGANISER_WINDOW);
    WINDOW_LIST_PRV__Add_Window(second.get(), MOVIE_ORGANISER_WINDOW, nullptr, MOVIE_ORGANISER_WINDOW);
    first->setTitle(CFSTR("Match one"));
    second->setTitle(CFSTR("Match two"));
    foreign->setTitle(CFSTR("Match three"));
    first->makeKeyAndOrderFront();
    foreign->makeKeyAndOrderFront();
    second->makeKeyAndOrderFront();
    MENU_MAIN__Process_Command__811(CFSTR("Windows"), CFSTR("Match one"), 3, 1);
    EXPECT_EQ(NSWindow::keyWindow(), first.get());
    MENU_MAIN__Process_Command__811(CFSTR("Windows"), CFSTR("Match three"), 3, 1);
    EXPECT_EQ(NSWindow::keyWindow(), first.get());   // not a window of the program
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    first->close();
    second->close();
    foreign->close();
}

std::string string_of(const char* text)
{
    return text ? text : "";
}

// Shown once the queued work has run; accepted, so that it closes. Null when none showed.
bool acceptShownAgreement()
{
    testsupport::runUntil([] { return CL__End_User_Agreement_Controller_Y_::currentManager() != nullptr; }, 2);
    CL__End_User_Agreement_Controller_Y_* agreement = CL__End_User_Agreement_Controller_Y_::currentManager();
    if (agreement)
        agreement->acceptButton()->performClick();
    return agreement != nullptr;
}

// Cancels the simple input panel that a row asks with.
class CancelInputPanel : public ScriptedDrag {
public:
    void dispatchNextEvent(double) override
    {
        if (Simple_Dialog_Input_Y_1010* panel = Simple_Dialog_Input_Y_1010::current())
            panel->cancel_button->performClick();
    }
};

// Answers the lead time dialog through its close box (OK).
class AnswerLeadTime : public ScriptedDrag {
public:
    void dispatchNextEvent(double) override
    {
        if (NSWindow* dialog = Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW))
            dialog->performClose();
    }
};

// Ends a modal dialog with Escape, its item 2.
class EscapeDialog : public ScriptedDrag {
public:
    void dispatchNextEvent(double) override
    {
        if (NSWindow* dialog = Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW))
            dialog->sendEvent(NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("\x1b"), CFSTR("\x1b"), false, 0));
    }
};

// Holds the mouse button and Option down, which end the developer commands that wait for a click
// or loop until Option or a click.
class HoldMouseAndOption : public ScriptedDrag {
public:
    HoldMouseAndOption()
    {
        OpaqueEventRef option;
        option.eventClass = kEventClassKeyboard;
        option.eventKind = kEventRawKeyDown;
        option.keyCode = 58;
        platform::recordInputEvent(option);
    }
    ~HoldMouseAndOption() override { platform::releaseAllInput(); }
    UInt32 mouseButtons() override { return platform::kPrimaryMouseButton; }
};

// Holds Escape down, which ends the developer commands that loop over the front timeline until it is
// pressed (a row before may leave a timeline open).
class HoldEscape : public ScriptedDrag {
public:
    HoldEscape()
    {
        OpaqueEventRef escape;
        escape.eventClass = kEventClassKeyboard;
        escape.eventKind = kEventRawKeyDown;
        escape.keyCode = 53;
        platform::recordInputEvent(escape);
    }
    ~HoldEscape() override { platform::releaseAllInput(); }
};

// Ends the full-screen capture window with Escape once it is open.
class EscapeFullScreen : public ScriptedDrag {
public:
    ~EscapeFullScreen() override { platform::releaseAllInput(); }
    void dispatchNextEvent(double) override
    {
        if (!Front_Window_Of_Type(CAPTURE_VX2_WINDOW))
            return;
        OpaqueEventRef escape;
        escape.eventClass = kEventClassKeyboard;
        escape.eventKind = kEventRawKeyDown;
        escape.keyCode = 53;
        platform::recordInputEvent(escape);
    }
};

// Every row: the first row to match its own texts is itself, and dispatching them runs its handler
// or tells the user, once, that the command is not available yet.
TEST_F(MenuCommands, EveryRowOfTheTableRoutes)
{
    ScopedPreference captureType{CFSTR("Capture"), CFSTR("Capture_type")};   // the grabber window sets it
    std::set<SInt32> numbers;
    for (const MenuCommandRow& row : MENU_MAIN__Command_Table()) {
        SCOPED_TRACE(row.number);
        EXPECT_TRUE(numbers.insert(row.number).second);
        testsupport::scriptedPrompts().reset();
        const auto menu = string(row.menuTitle ? row.menuTitle : "Edit");
        const auto item = string(row.item ? row.item : "No window of this title");
        std::optional<CancelInputPanel> answer;
        if (string_of(row.item) == "Multiply audio")
            answer.emplace();
        std::optional<AnswerLeadTime> leadTime;
        if (string_of(row.item) == "Lead time...")
            leadTime.emplace();
        std::optional<EscapeDialog> done;
        if (string_of(row.item) == "Test graphics speed..." || string_of(row.item) == "Test disk speed... old")
            done.emplace();
        std::optional<HoldMouseAndOption> held;
        if (string_of(row.item) == "Test graphics speed" || string_of(row.item) == "Cycle potential memory leak" ||
            string_of(row.item) == "Test magnify")
            held.emplace();
        std::optional<HoldEscape> escapeHeld;
        if (string_of(row.item) == "debug - redraw front timeline")
            escapeHeld.emplace();
        std::optional<EscapeFullScreen> escape;
        if (string_of(row.item) == "Open capture window full screen")
            escape.emplace();
        if (string_of(row.item) == "Delete all preferences...")
            testsupport::scriptedPrompts().queueAnswer(1);   // No: Yes would delete and quit
        EXPECT_EQ(MENU_MAIN__Process_Command__811(menu, item, 1, 1), 0);
        EXPECT_TRUE(testsupport::waitForDesktopOpeners());
        // A row that makes a timeline (an import into a new one) leaves it to the user: the next rows
        // and tests start without it.
        while (WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW))
            delete Class_TiLi(window);
        if (row.handler) {
            // A built command may tell the user why it cannot run, never that it is not available.
            for (const auto& shown : testsupport::scriptedPrompts().shown())
                EXPECT_EQ(shown.alert.messageText.find("\"" + string_of(row.item) + "\""), std::string::npos);
        } else {
            const std::string expected = "\"" + std::string(row.item) + "\"";
            EXPECT_NE(onlyAlert().alert.messageText.find(expected), std::string::npos);
        }
    }
    EXPECT_EQ(numbers.size(), 348u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 348);
    // The soak test started by its row runs until stopped.
    ASSERT_NE(KQTestInstanceEditDuringCapture::running(), nullptr);
    KQTestInstanceEditDuringCapture::running()->finishUp();
    // New > Movie organizer and pasting instances open movie organisers.
    while (WindowRef organiser = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW))
        WINDOW__Close_Dispose_Window(organiser);
    // Open capture window opens the capture window.
    ASSERT_NE(KQRecorderWindowController::current(), nullptr);
    KQRecorderWindowController::current()->window()->close();
    // Open older capture window opens the older recorder window.
    ASSERT_NE(Recorder_WX::shownRecorder(), nullptr);
    Recorder_WX::shownRecorder()->window()->close();
    // Open ALTERNATE capture window opens the alternate capture window.
    ASSERT_NE(Front_Window_Of_Type(SEQUENCE_GRABBER_WINDOW), nullptr);
    Close_ALTERNATIE_Capture_Window();
    // iCal Capture... opens the scheduled-capture window.
    ASSERT_NE(scheduler_window_controller::defaultScheduler()->window(), nullptr);
    scheduler_window_controller::defaultScheduler()->window()->close();
    // Countdown timer... opens its window (the grabber window stays shut while a recorder window is open).
    EXPECT_EQ(Front_NSWindow_Of_Type(CAPTURE_VX2_WINDOW), nullptr);
    ASSERT_NE(Front_NSWindow_Of_Type(COUNT_DOWN_TIMER_WINDOW), nullptr);
    Front_NSWindow_Of_Type(COUNT_DOWN_TIMER_WINDOW)->close();
    // Instance monitor opens an instance monitor.
    ASSERT_NE(Front_Window_Of_Type(INSTANCE_MONITOR_WINDOW), nullptr);
    while (WindowRef monitor = Front_Window_Of_Type(INSTANCE_MONITOR_WINDOW))
        WINDOW__Close_Dispose_Window(monitor);
    // Code matrix organizer opens an organiser for a timeline window, or says there is none.
    while (WindowRef organiser = Front_Window_Of_Type(MATRIX_ORGANISER_V3_WINDOW))
        WINDOW__Close_Dispose_Window(organiser);
    // Find opens the find window.
    while (WindowRef find = Front_Window_Of_Type(FIND_WINDOW))
        NSWindow::fromWindowRef(find)->close();
    // Arrange stacked movies opens the one stack arrangement panel.
    ASSERT_NE(Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW), nullptr);
    Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW)->close();
    // The inspector that a row opened after the File menu's Close window row had run.
    if (KQInspectorWindow::sharedInspectorWindow()->isVisible())
        KQInspectorWindow::sharedInspectorWindow()->performClose();
    // New > Statistical window, Transcription window, Sorter window, Sorter template window and
    // Labels tree open sheets of their kinds with the rows the menu asks for.
    for (const auto& [variation, rows] : {std::pair{KQSpreadsheetType_Statistical, 8},
                                          std::pair{KQSpreadsheetType_Transcription, 10},
                                          std::pair{KQSpreadsheetType_Sorter, 0},
                                          std::pair{KQSpreadsheetType_SorterTemplate, 0},
                                          std::pair{KQSpreadsheetType_LabelsList, 10}}) {
        WindowRef sheet = SPREADSHEET__Get_front_Window_of_Variation(variation);
        ASSERT_NE(sheet, nullptr) << variation;
        EXPECT_EQ(SPREAD_SHEET_class__::of(sheet)->c_nu_Rows, rows) << variation;
        WINDOW__Close_Dispose_Window(sheet);
    }
    // New > Text window opens a text window.
    while (WindowRef text = Front_Window_Of_Type(SIMPLE_TEXT_EDITOR_WINDOW))
        WINDOW__Close_Dispose_Window(text);
    // Test dialog items and Test button edit dialog show their dialogs until one of their buttons
    // ends them: the close box answers OK.
    for (int shown = 0; shown < 2; ++shown) {
        NSWindow* dialog = Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW);
        ASSERT_NE(dialog, nullptr);
        dialog->performClose();
        EXPECT_TRUE(testsupport::runUntil([dialog] { return Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW) != dialog; }));
    }
    EXPECT_EQ(Front_NSWindow_Of_Type(MODAL_DIALOG_WINDOW), nullptr);
    // The license agreement shows its window.
    EXPECT_TRUE(acceptShownAgreement());
}

// Commands whose functions are built answer through them: the agreement window, and the link and
// duplicate-label commands with their own messages while no timeline is open.
TEST_F(MenuCommands, AgreementLinkMovieAndDuplicateLabelsAnswerThroughTheirFunctions)
{
    struct Case {
        const char* item;
        const char* told;
    };
    for (const Case& c : {Case{"Link movie to timeline window", "Please create a new Timeline or open an existing Timeline."},
                          Case{"Remove duplicate labels from selected instances", "Please select an instance."}}) {
        testsupport::scriptedPrompts().reset();
        MENU_MAIN__Process_Command__811(CFSTR("Edit"), string(c.item), 1, 1);
        EXPECT_EQ(onlyAlert().alert.messageText, c.told);
    }
    testsupport::scriptedPrompts().reset();
    MENU_MAIN__Process_Command__811(CFSTR("Quillmatch"), CFSTR("End user license agreement..."), 1, 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_TRUE(acceptShownAgreement());
}

TEST_F(MenuCommands, InstanceMovieExportWithoutTimelineSaysSo)
{
    MENU_MAIN__Process_Command__811(CFSTR("Export"), CFSTR("Selected timeline instances..."), 1, 1);
    EXPECT_NE(onlyAlert().alert.messageText.find("No timelines are open."), std::string::npos);
    EXPECT_TRUE(testsupport::scriptedPrompts().shownOpenPanels().empty());
}

}  // namespace
