// The Edit, Windows, Rows, Capture, Analysis and Help menus as built, and the window list at the
// end of the Windows menu.
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_window.h"
#include "spreadsheet/spread_sheet.h"
#include "app/menus/command_dispatcher.h"
#include "app/delegate_actions.h"
#include "app/menus/main_menu.h"
#include "app/start_window.h"
#include "app/menus/window_menu_manager.h"
#include "capture/ip/ip_session_manager.h"
#include "capture/older/recorder_wx.h"
#include "capture/recorder_window_controller.h"
#include "capture/scheduler_window.h"
#include "core/developer_mode.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/toolbox/events.h"
#include "objects/info_panel_window.h"
#include "support/desktop_openers.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_window.h"
#include "ui/command_targets.h"
#include "ui/windows/front_windows.h"
#include "ui/translation_support.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

using translation_test::utf8;

constexpr NSUInteger kCmd = NSEventModifierFlagCommand;
constexpr NSUInteger kOpt = NSEventModifierFlagOption;
constexpr NSUInteger kCtl = NSEventModifierFlagControl;
constexpr NSUInteger kShift = NSEventModifierFlagShift;

NSMenu* topLevelMenu(const std::string& title)
{
    NSMenu* main = NSMenu::mainMenu();
    for (NSInteger i = 0; i < main->numberOfItems(); ++i) {
        NSMenu* menu = main->itemAtIndex(i)->submenu();
        if (menu && utf8(menu->title()) == title)
            return menu;
    }
    return nullptr;
}

NSMenuItem* itemTitled(NSMenu* menu, const std::string& title)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        if (utf8(menu->itemAtIndex(i)->title()) == title)
            return menu->itemAtIndex(i);
    }
    return nullptr;
}

std::vector<std::string> titles(NSMenu* menu, NSInteger from = 0)
{
    std::vector<std::string> result;
    for (NSInteger i = from; i < menu->numberOfItems(); ++i)
        result.push_back(menu->itemAtIndex(i)->isSeparatorItem() ? "-" : utf8(menu->itemAtIndex(i)->title()));
    return result;
}

// Built in developer mode, so that the developer menu's items are checked too.
class CommandMenus : public ::testing::Test {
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

TEST_F(CommandMenus, MenuBarOrder)
{
    std::vector<std::string> names;
    for (NSInteger i = 1; i < NSMenu::mainMenu()->numberOfItems(); ++i)
        names.push_back(utf8(NSMenu::mainMenu()->itemAtIndex(i)->submenu()->title()));
    EXPECT_EQ(names, (std::vector<std::string>{"File", "Edit", "Windows", "Rows", "Capture", "Analysis", "D", "Help"}));
}

// Outside developer mode the menu bar has no developer menu and the application menu and File >
// Import none of the developer rows, while their commands still run when chosen by name.
TEST_F(CommandMenus, DeveloperMenusAndRowsAreShownInDeveloperModeOnly)
{
    const std::vector<std::string> developerRows{"Test disk speed... old", "Test graphics speed...", "Mandelbrot dots",
                                                 "MENU_1", "MENU_9", "Test GetMoviePict_", "TIMECODE Profile",
                                                 "Test QTKit"};
    const auto shown = [&] {
        std::vector<std::string> menus;
        for (NSInteger i = 1; i < NSMenu::mainMenu()->numberOfItems(); ++i)
            menus.push_back(utf8(NSMenu::mainMenu()->itemAtIndex(i)->submenu()->title()));
        NSMenu* application = NSMenu::mainMenu()->itemAtIndex(0)->submenu();
        std::size_t rows = 0;
        for (const std::string& row : developerRows)
            rows += itemTitled(application, row) != nullptr;
        NSMenuItem* import = itemTitled(topLevelMenu("File"), "Import");
        rows += import && itemTitled(import->submenu(), "Test Champion Data Import v2") != nullptr;
        return std::pair{menus, rows};
    };
    KQSetDeveloperMode(false);
    Rebuild_Menu_Bar();
    const auto [userMenus, userRows] = shown();
    NSMenu* application = NSMenu::mainMenu()->itemAtIndex(0)->submenu();
    EXPECT_NE(itemTitled(application, "Test disk speed..."), nullptr);
    EXPECT_NE(itemTitled(application, "End user license agreement..."), nullptr);
    const auto english = [](const char* text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); };
    EXPECT_EQ(MENU_MAIN__Process_Command__811(english("Quillmatch").get(), english("MENU_7").get(), 1, 1), 0);
    KQSetDeveloperMode(true);
    Rebuild_Menu_Bar();
    const auto [developerMenus, developerRowsShown] = shown();
    EXPECT_EQ(userMenus, (std::vector<std::string>{"File", "Edit", "Windows", "Rows", "Capture", "Analysis", "Help"}));
    EXPECT_EQ(userRows, 0u);
    EXPECT_EQ(developerMenus,
              (std::vector<std::string>{"File", "Edit", "Windows", "Rows", "Capture", "Analysis", "D", "Help"}));
    EXPECT_EQ(developerRowsShown, developerRows.size() + 1);
}

// File > Import lists its importers in their order, each a generic item, and each chosen item runs
// an importer's row rather than telling the user that the command is not available.
TEST_F(CommandMenus, ImportMenusListTheImportersInOrder)
{
    NSMenu* import = itemTitled(topLevelMenu("File"), "Import")->submenu();
    ASSERT_NE(import, nullptr);
    NSMenu* other = itemTitled(import, "Other")->submenu();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(titles(other), (std::vector<std::string>{
        "Champion Data AFL Basic...", "Champion Data AFL Enhanced...", "Champion Data AFL Custom...",
        "Champion Data Netball...", "Champion Data NRL...", "Opta Football...", "Opta Rugby...",
        "Opta Rugby League ...", "NHL XML", "Synergy", "NBA XML Stats Feed...", "NBA entertainment...",
        "Paste ESPN Web Stats...", "Paste NBA Web Stats...", "Sporting Pulse XML...", "Paste Amisco Data...",
        "Paste Playlist Data...", "GPSports XML...", "Fairplay Rugby Data...", "Polar Heartrate Data...",
        "Champion Data AFL rules...", "Champion Data Netball rules...", "Opta Football rules...",
        "Tab delimited data into selected instances...", "Excel Edit List...", "Generic CSV...", "Prozone file",
        "Paste NHL play by play web stats...", "Paste NHL shift web stats...", "Paste METI data...",
        "Paste Laerdal debrief data...", "Paste StatCrew Stats...", "NBA Stats Data...", "Prowess Data",
        "Prowess data 2...", "GPSports data...", "NHL EVS"}));
    EXPECT_EQ(titles(import), (std::vector<std::string>{
        "Quillmatch XML...", "SportVU Service...", "Transcript text file...", "Transcription text file...", "-",
        "Other", "-", "Transcriber XML file...", "Transcription XML file...", "Stats Pack data",
        "Test Champion Data Import v2", "-", "Set Folder for Live XML Import...", "Reload Live XML Import",
        "SportVU Data Server..."}));
    const auto table = MENU_MAIN__Command_Table();
    for (NSMenu* menu : {other, import}) {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            if (!item->action() || utf8(item->action()) != "genericMainMenuItemSelected:")
                continue;
            SCOPED_TRACE(utf8(item->title()));
            std::string title = utf8(item->title());
            const auto lower = [](std::string text) {
                std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
                return text;
            };
            EXPECT_TRUE(std::ranges::any_of(table, [&](const MenuCommandRow& row) {
                return row.item && row.handler && lower(row.item) == lower(title);
            }));
        }
    }
}

TEST_F(CommandMenus, KeyEquivalentsAndActions)
{
    struct Case {
        const char* menu;
        const char* item;
        const char* key;
        NSUInteger mask;
        const char* action;
    };
    const Case cases[] = {
        {"Edit", "Undo", "z", kCmd, "kqUndo:"},
        {"Edit", "Redo", "Z", kCmd, "kqRedo:"},
        {"Edit", "Select all", "a", kCmd, "kqSelectAll:"},
        {"Edit", "Copy movie frame", "c", kCmd | kShift, "genericMainMenuItemSelected:"},
        {"Edit", "Copy movie frame to drawing", "", kCmd, "copyMovieFrameToDrawing:"},
        {"Edit", "Paste selected instances in Movie Organizer", "v", kCmd | kOpt, "genericMainMenuItemSelected:"},
        {"Edit", "Paste selected instances in Sorter", "V", kCmd, "genericMainMenuItemSelected:"},
        {"Edit", "Paste selected instances in Transcription", "", kCmd, "genericMainMenuItemSelected:"},
        {"Edit", "Instance adjustments...", "", kCtl, "genericMainMenuItemSelected:"},
        {"Edit", "Split instance edit", "s", kOpt | kShift, "genericMainMenuItemSelected:"},
        {"Edit", "Split instance edit + new drawing row + duplicate", "s", kCtl | kOpt | kShift, "genericMainMenuItemSelected:"},
        {"Edit", "Extend end time", "O", kCtl, "genericMainMenuItemSelected:"},
        {"Edit", "Remove unused instance time to the right of playhead", "L", kCmd | kOpt | kShift, "genericMainMenuItemSelected:"},
        {"Edit", "Remove drawings from selected instances", "", kCmd, "stripDrawingsFromSelectedInstances:"},
        {"Audio tracks", "Nudge sound track left", "l", kCtl | kOpt | kCmd, "genericMainMenuItemSelected:"},
        {"Windows", "Make movie", "m", kCmd | kOpt, "genericMainMenuItemSelected:"},
        {"Windows", "Enter full screen", "", kCmd, "toggleFullScreen:"},
        {"Windows", "Full screen coding", "F", kCmd | 1, "genericMainMenuItemSelected:"},
        {"Windows", "Reduce transparency", "9", kCtl | kOpt, "genericMainMenuItemSelected:"},
        {"Windows", "Cycle through windows", "`", kCmd, "genericMainMenuItemSelected:"},
        {"Windows", "Show inspector", "i", kCmd | kOpt, "showInspector:"},
        {"Edit", "Find and replace...", "", kCmd, "showFindAndReplace:"},
        {"Edit", "Find instances...", "", kCmd, "showSearchWindow:"},
        {"Windows", "Script test window", "", kCmd, "showScriptTestWindow:"},
        {"Windows", "Show Drawing Tools", "D", kOpt, "toggleDrawingToolbar:"},
        {"Windows", "Hide Drawings", "", kCmd, "toggleDrawingOverlayVisibility:"},
        {"File", "Revert", "", kCmd, "revertDocumentToSaved:"},
        {"Rows", "Add row", "n", kCmd, "genericMainMenuItemSelected:"},
        {"Capture", "Quickstart capture", "r", kCmd | kCtl, "genericMainMenuItemSelected:"},
        {"Capture", "Capture stop", "/", kCmd, "genericMainMenuItemSelected:"},
        {"Measurement", "Angle", "2", kCmd | kShift, "genericMainMenuItemSelected:"},
        {"Help", "Remote Support Session", "", kCmd, "genericMainMenuItemSelected:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const std::string name = c.menu;
        NSMenu* menu = name == "Audio tracks"  ? itemTitled(topLevelMenu("Edit"), name)->submenu()
                     : name == "Measurement" ? itemTitled(topLevelMenu("Analysis"), name)->submenu()
                                               : topLevelMenu(name);
        NSMenuItem* item = itemTitled(menu, c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(utf8(item->keyEquivalent()), c.key);
        EXPECT_EQ(item->keyEquivalentModifierMask(), c.mask);
        EXPECT_EQ(utf8(item->action()), c.action);
    }
}

// A key that two items share would trigger neither.
TEST_F(CommandMenus, NoTwoItemsShareAKey)
{
    std::map<std::pair<std::string, NSUInteger>, std::string> owners;
    std::vector<NSMenu*> menus{NSMenu::mainMenu()};
    while (!menus.empty()) {
        NSMenu* menu = menus.back();
        menus.pop_back();
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            if (item->submenu())
                menus.push_back(item->submenu());
            std::string key = utf8(item->keyEquivalent());
            if (key.empty())
                continue;
            NSUInteger mask = item->keyEquivalentModifierMask() & (kCmd | kOpt | kCtl | kShift);
            if (key.size() == 1 && std::isupper(static_cast<unsigned char>(key[0])))
                mask |= kShift;
            key = std::string(1, char(std::tolower(static_cast<unsigned char>(key[0])))) + key.substr(1);
            const auto [owner, first] = owners.emplace(std::pair{key, mask}, utf8(item->title()));
            EXPECT_TRUE(first) << utf8(item->title()) << " and " << owner->second;
        }
    }
}

TEST_F(CommandMenus, EditMenuStructure)
{
    NSMenu* edit = topLevelMenu("Edit");
    const std::vector<std::string> shown = titles(edit);
    ASSERT_GE(shown.size(), 20u);
    EXPECT_EQ(shown[0], "Audio tracks");
    EXPECT_EQ(shown[1], "-");
    EXPECT_EQ(shown[2], "Undo");
    EXPECT_EQ(shown[14], "Copy movie segment");
    EXPECT_EQ(shown[17], "Delete movie segment");
    EXPECT_EQ(shown[22], "-");
    EXPECT_EQ(shown[23], "-");
    EXPECT_EQ(shown[24], "Instance adjustments...");
    EXPECT_EQ(shown.back(), "Set playheads to the same minimum timecode");
    EXPECT_TRUE(itemTitled(edit, "Split instance edit + new drawing row + duplicate")->isAlternate());
    EXPECT_FALSE(itemTitled(edit, "Split instance edit + new drawing row")->isAlternate());
    EXPECT_EQ(itemTitled(edit, "Undo")->target(), NSMenu::actionResponder());
    EXPECT_EQ(itemTitled(edit, "Audio tracks")->submenu()->numberOfItems(), 7);
}

TEST_F(CommandMenus, AnalysisEndsWithMeasurementUnlessLookoutIsAllowed)
{
    EXPECT_EQ(titles(topLevelMenu("Analysis")).back(), "Measurement");
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("AllowFenwyLookout"));
    Rebuild_Menu_Bar();
    const std::vector<std::string> shown = titles(topLevelMenu("Analysis"));
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("AllowFenwyLookout"));
    Rebuild_Menu_Bar();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2], "-");
    EXPECT_EQ(shown.back(), "Lookout");
}

TEST_F(CommandMenus, OpeningAMenuValidatesItsItems)
{
    NSMenu* application = NSMenu::mainMenu()->itemAtIndex(0)->submenu();
    NSMenuItem* toggle = application->itemAtIndex(2);
    application->beginTracking();
    EXPECT_EQ(utf8(toggle->title()), "Show Startup Screen");
    KQIntroWindow::show_intro_window(true);
    application->beginTracking();
    EXPECT_EQ(utf8(toggle->title()), "Hide Startup Screen");
    KQIntroWindow::window()->close();
    application->beginTracking();
    EXPECT_EQ(utf8(toggle->title()), "Show Startup Screen");
}

TEST_F(CommandMenus, TheFramePictureCheckRowReachesTheDelegate)
{
    NSMenuItem* item = itemTitled(NSMenu::mainMenu()->itemAtIndex(0)->submenu(), "Test GetMoviePict_");
    ASSERT_NE(item, nullptr);
    const std::size_t before = NSWindow::windows().size();
    EXPECT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(item->action(), item));
    EXPECT_EQ(NSWindow::windows().size(), before) << "no window without a front movie";
}

TEST_F(CommandMenus, BuildersAddNothingWithoutAMainMenu)
{
    const auto saved = CFRef<NSMenu*>::retain(NSMenu::mainMenu());
    NSMenu::setMainMenu(nullptr);
    EXPECT_EQ(MENU_MAIN__Add__Items_to_EDIT_menu(), -1);
    EXPECT_EQ(MENU_MAIN__Add__Items_to_WINDOWS_menu(), -1);
    EXPECT_EQ(MENU_MAIN__Add__Items_to_ROWS_menu(), -1);
    MENU_MAIN__Add__Items_to_CAPTURE_menu();
    EXPECT_EQ(NSMenu::mainMenu(), nullptr);
    NSMenu::setMainMenu(saved.get());
}

TEST_F(CommandMenus, EveryGenericItemReachesTheDispatcherTable)
{
    ScopedPreference captureType{CFSTR("Capture"), CFSTR("Capture_type")};   // the grabber window sets it
    for (const char* name : {"Edit", "Windows", "Rows", "Capture", "Analysis", "Help"}) {
        NSMenu* menu = topLevelMenu(name);
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            if (item->isSeparatorItem() || !item->action() || utf8(item->action()) != "genericMainMenuItemSelected:")
                continue;
            SCOPED_TRACE(utf8(item->title()));
            testsupport::scriptedPrompts().reset();
            EXPECT_TRUE(item->performAction());
            EXPECT_TRUE(testsupport::waitForDesktopOpeners());
            const auto table = MENU_MAIN__Command_Table();
            const bool built = std::any_of(table.begin(), table.end(), [&](const MenuCommandRow& row) {
                return row.item && row.handler && utf8(item->title()) == row.item;
            });
            // A built command may tell the user what it lacks (no timeline window), never that it
            // is not available.
            const auto& shown = testsupport::scriptedPrompts().shown();
            const bool notAvailable = std::any_of(shown.begin(), shown.end(), [](const auto& alert) {
                return alert.alert.messageText.find("is not available yet") != std::string::npos;
            });
            EXPECT_EQ(notAvailable, !built);
            if (!built)
                EXPECT_EQ(shown.size(), 1u);
        }
    }
    // Pasting instances opens a movie organiser when none is open.
    while (WindowRef organiser = Front_Window_Of_Type(MOVIE_ORGANISER_WINDOW))
        WINDOW__Close_Dispose_Window(organiser);
    // Show labels tree... shows that organiser's labels tree.
    while (WindowRef tree = SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_LabelsList))
        delete SPREAD_SHEET_class__::of(tree);
    // Find opens the find window.
    while (WindowRef find = Front_Window_Of_Type(FIND_WINDOW))
        NSWindow::fromWindowRef(find)->close();
    // Instance monitor opens an instance monitor.
    ASSERT_NE(Front_Window_Of_Type(INSTANCE_MONITOR_WINDOW), nullptr);
    while (WindowRef monitor = Front_Window_Of_Type(INSTANCE_MONITOR_WINDOW))
        WINDOW__Close_Dispose_Window(monitor);
    // Arrange stacked movies opens the one stack arrangement panel.
    ASSERT_NE(Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW), nullptr);
    Front_NSWindow_Of_Type(STACK_ARRANGEMENT_WINDOW)->close();
    // Open capture window opens the capture window.
    ASSERT_NE(KQRecorderWindowController::current(), nullptr);
    KQRecorderWindowController::current()->window()->close();
    // Open older capture window opens the older recorder window.
    ASSERT_NE(Recorder_WX::shownRecorder(), nullptr);
    Recorder_WX::shownRecorder()->window()->close();
    // IP Capture opens the IP capture window.
    KQIPRecorderWindowController* ipWindow = KQIPSessionManager::sharedManager().currentIPRecordingWindowController();
    ASSERT_NE(ipWindow, nullptr);
    ipWindow->window()->close();
    // iCal Capture... opens the scheduled-capture window.
    ASSERT_NE(scheduler_window_controller::defaultScheduler()->window(), nullptr);
    scheduler_window_controller::defaultScheduler()->window()->close();
    // Countdown timer... opens its window (the grabber window stays shut while a recorder window is open).
    EXPECT_EQ(Front_NSWindow_Of_Type(CAPTURE_VX2_WINDOW), nullptr);
    ASSERT_NE(Front_NSWindow_Of_Type(COUNT_DOWN_TIMER_WINDOW), nullptr);
    Front_NSWindow_Of_Type(COUNT_DOWN_TIMER_WINDOW)->close();
    // New Linked Output opens a linked output window.
    ASSERT_NE(Front_NSWindow_Of_Type(OUTPUT_LINKED_WINDOW), nullptr);
    Front_NSWindow_Of_Type(OUTPUT_LINKED_WINDOW)->close();
    // Quick Tips opens an output window of tips.
    ASSERT_NE(Front_NSWindow_Of_Type(OUTPUT_WINDOW), nullptr);
    while (NSWindow* output = Front_NSWindow_Of_Type(OUTPUT_WINDOW))
        output->close();
    // The inspector that an item opened: it shows itself once the run loop runs.
    if (KQInspectorWindow::sharedInspectorWindow()->isVisible())
        KQInspectorWindow::sharedInspectorWindow()->performClose();
    EXPECT_EQ(WINDOW__Count_Open_Visible_Windows(), 0);
}

TEST_F(CommandMenus, RemoveDrawingsRemovesThoseOfTheSelectedInstancesOfATimeline)
{
    NSMenuItem* item = itemTitled(topLevelMenu("Edit"), "Remove drawings from selected instances");
    ASSERT_NE(item, nullptr);
    KQApplicationDelegateActions* actions = KQApplicationDelegateActions::shared();
    EXPECT_FALSE(actions->validateMenuItem(item));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_TRUE(actions->tryToPerform_with(item->action(), item)) << "a beep outside a timeline";

    NSWindow* host = nullptr;
    Time_Line__* timeline = Class_TiLi(Create_new_TIMELINE_Window(0, host));
    ASSERT_NE(timeline, nullptr);
    timeline->Add_Row();
    timeline->Add_Instance(1, 1, 2, 0, 0);
    timeline->Add_Instance(1, 3, 4, 0, 0);
    const UInt8 bytes[] = {1, 2};
    const auto drawing = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, sizeof bytes));
    for (SInt32 n : {1, 2})
        timeline->Get_instance_struct_Handle(1, n)->setDrawing(drawing.get());
    host->makeKeyAndOrderFront();
    EXPECT_FALSE(actions->validateMenuItem(item)) << "nothing selected";
    timeline->Get_instance_struct_Handle(1, 1)->selected = 1;
    EXPECT_TRUE(actions->validateMenuItem(item));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(actions->tryToPerform_with(item->action(), item));
    EXPECT_FALSE(timeline->Get_instance_struct_Handle(1, 1)->hasDrawing());
    EXPECT_TRUE(timeline->Get_instance_struct_Handle(1, 2)->hasDrawing()) << "not selected";
    delete timeline;
}

TEST_F(CommandMenus, CutAndCopyAreDimmedInAMatrixWithNothingSelected)
{
    NSMenuItem* cut = itemTitled(topLevelMenu("Edit"), "Cut");
    NSMenuItem* copy = itemTitled(topLevelMenu("Edit"), "Copy");
    ASSERT_NE(cut, nullptr);
    ASSERT_NE(copy, nullptr);
    KQApplicationDelegateActions* actions = KQApplicationDelegateActions::shared();
    auto made = std::make_unique<MATRIX__View>();
    const void* shot = CFSTR("Shot");
    made->add_column_with_label(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &shot, 1, &kCFTypeArrayCallBacks)).get());
    MATRIX__View& matrix = *made;
    WindowRef window = MATRIX__window(std::move(made), CFSTR("Menus"), nullptr, -1, -1, false);
    ASSERT_NE(window, nullptr);
    NSWindow::fromWindowRef(window)->makeKeyAndOrderFront();
    struct Case {
        SInt32 focus;
        bool selected;
        bool enabled;
    };
    for (const Case& c : {Case{1, false, false}, Case{1, true, true}, Case{2, false, false}, Case{3, false, true}}) {
        matrix.focus_area = c.focus;
        c.selected ? matrix.select.column(0) : matrix.select.clear();
        EXPECT_EQ(actions->validateMenuItem(cut), c.enabled) << c.focus;
        EXPECT_EQ(actions->validateMenuItem(copy), c.enabled) << c.focus;
        EXPECT_EQ(cut->isEnabled(), c.enabled) << c.focus;
    }
    MATRIX__quit(window);
    EXPECT_TRUE(actions->validateMenuItem(cut)) << "outside a matrix";
}

TEST_F(CommandMenus, OpenRecentListsTheRecentDocumentsToldApartByTheirFolders)
{
    NSMenu* recent = nullptr;
    NSMenu* file = topLevelMenu("File");
    for (NSInteger i = 0; file && i < file->numberOfItems(); ++i) {
        if (utf8(file->itemAtIndex(i)->title()) == "Open recent")
            recent = file->itemAtIndex(i)->submenu();
    }
    ASSERT_NE(recent, nullptr);
    NSDocumentController* documents = NSDocumentController::sharedDocumentController();
    documents->clearRecentDocuments();
    EXPECT_EQ(recent->numberOfItems(), 0);
    for (const char* path : {"/missing/a/Match.TLcodes", "/missing/b/Match.TLcodes", "/missing/Other.TLcodes"}) {
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path)).get(), kCFURLPOSIXPathStyle, false));
        documents->noteNewRecentDocumentURL(url.get());
    }
    EXPECT_EQ(titles(recent), (std::vector<std::string>{"Other.TLcodes", "Match.TLcodes \u2014 b",
                                                        "Match.TLcodes \u2014 a"}));
    testsupport::scriptedPrompts().reset();
    EXPECT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(recent->itemAtIndex(1)->action(),
                                                                         recent->itemAtIndex(1)));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "The document \"Match.TLcodes\" could not be opened: the file is missing.");
    documents->clearRecentDocuments();
    EXPECT_EQ(recent->numberOfItems(), 0);
}

// Windows of several kinds, registered under their types.
class WindowList : public CommandMenus {
protected:
    NSWindow* open(const char* title, long type, bool carbon = false, void* object = nullptr)
    {
        auto* window = new NSWindow(200, 100);
        if (carbon) {
            window->setCarbonClass(kDocumentWindowClass);
            WINDOW_LIST_PRV__Add_Window(window->windowRef_(), type, object, type);
        } else if (type) {
            WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        }
        window->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get());
        window->orderFront();
        windows_.push_back(window);
        return window;
    }
    void TearDown() override
    {
        for (NSWindow* window : windows_) {
            if (NSWindow::isLive(window))
                window->close();
        }
    }
    std::vector<std::string> listed()
    {
        NSMenu* menu = topLevelMenu("Windows");
        menu->beginTracking();
        NSInteger first = menu->numberOfItems();
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            if (menu->itemAtIndex(i)->target() == KQMenuWindowManager::shared()) {
                first = i;
                break;
            }
        }
        std::vector<std::string> result;
        for (NSInteger i = first; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            result.push_back(std::string(static_cast<std::size_t>(item->indentationLevel()), '>') + utf8(item->title()) +
                             (item->action() ? "" : " (header)"));
        }
        return result;
    }
    std::vector<NSWindow*> windows_;
};

TEST_F(WindowList, NoListedWindowLeavesTheSeparatorLast)
{
    open("Console", NS_CONSOLE_WINDOW);
    EXPECT_TRUE(listed().empty()) << testing::PrintToString(listed());
    EXPECT_TRUE(topLevelMenu("Windows")->itemAtIndex(topLevelMenu("Windows")->numberOfItems() - 1)->isSeparatorItem());
}

TEST_F(WindowList, CategoriesAndTitlesSorted)
{
    open("/data/games/Final.TLcodes", TIMELINE_WINDOW);
    open("Alpha.TLcodes", TIMELINE_WINDOW);
    open("alpha.TLcodes", TIMELINE_WINDOW);
    open("/x/Final.TLcodes", TIMELINE_WINDOW);   // same shown title: listed once
    open("Codes", CODE_WINDOW_2);
    open("Sheet", SPREAD_SHEET_WINDOW, true);
    int matrix = 0;
    open("Matrix one", LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER, true, &matrix);
    open("Capture", LIVE_CODE_MATRIX_WINDOW_and_ORGANIZER, true);   // the replay window: same type, no object
    open("Helper", TIMELINE_WINDOW, true);       // a Carbon window of an unlisted type
    open("Source", SOURCE_MOVIE_WINDOW);
    open("Drawing", MOVIE_ORGANISER_WINDOW);
    const std::vector<std::string> expected = {
        "Code (header)", ">Codes", "Matrix (header)", ">Matrix one", "Timeline (header)", ">alpha", ">Alpha", ">Final",
        "Drawing", "Sheet",
    };
    std::vector<std::string> got = listed();
    // Titles equal but for case keep the order they were added in (front to back).
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(got, expected);
}

TEST_F(WindowList, ChoosingAnEntryBringsItsWindowForwardAndAClosedOneIsIgnored)
{
    NSWindow* back = open("Back sheet", SPREAD_SHEET_WINDOW, true);
    NSWindow* front = open("Front", MOVIE_ORGANISER_WINDOW);
    front->makeKeyAndOrderFront();
    NSMenu* menu = topLevelMenu("Windows");
    menu->beginTracking();
    NSMenuItem* entry = itemTitled(menu, "Back sheet");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->performAction());
    EXPECT_EQ(NSWindow::orderedWindows().front(), back);
    const auto kept = CFRef<NSMenuItem*>::retain(entry);
    back->close();
    EXPECT_TRUE(kept->performAction());   // nothing happens
    EXPECT_EQ(NSWindow::orderedWindows().front(), front);
}

TEST_F(WindowList, AChosenWindowWithoutWidthIsGivenASizeAndPutOnTheScreen)
{
    NSWindow* empty = open("Empty", MOVIE_ORGANISER_WINDOW);
    open("Front", MOVIE_ORGANISER_WINDOW);
    SizeWindow(empty->windowRef_(), 0, 0, true);
    MoveWindow(empty->windowRef_(), 5000, 5000, false);
    NSMenu* menu = topLevelMenu("Windows");
    menu->beginTracking();
    NSMenuItem* entry = itemTitled(menu, "Empty");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->performAction());
    const Rect content = Port_Rect_Global(empty->windowRef_());
    EXPECT_EQ(content.right - content.left, 150);
    EXPECT_EQ(content.bottom - content.top, 100);
    EXPECT_LT(content.left, 5000);   // back on a screen
    EXPECT_EQ(NSWindow::orderedWindows().front(), empty);
}

TEST_F(WindowList, ListFollowsWindowsOpeningClosingAndRetitling)
{
    NSWindow* first = open("First", MOVIE_ORGANISER_WINDOW);
    EXPECT_EQ(listed(), (std::vector<std::string>{"First"}));
    first->setTitle(CFSTR("Renamed"));
    open("Second", MOVIE_ORGANISER_WINDOW);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Renamed", "Second"}));
    first->close();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Second"}));
}

TEST_F(WindowList, NoWindowIsReportedAndAddsNothing)
{
    KQMenuWindowList list;
    list.addWindow_category(nullptr, KQMenuWindowCategoryOther);
    list.addWindowRef_category(nullptr, KQMenuWindowCategoryOther);
    EXPECT_TRUE(list.categories().empty());
}

}  // namespace
