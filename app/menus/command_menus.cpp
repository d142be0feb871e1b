// The Edit, Windows, Rows, Capture, Analysis and Help menus, as tables of items.
#include "app/menus/carbon_menu_translation.h"
#include "app/menus/main_menu.h"
#include "app/menus/menu_tables.h"
#include "app/menus/window_menu_manager.h"
#include "core/cocoa_extensions.h"
#include "core/developer_mode.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "ui/translation.h"

#include <span>
#include <utility>

namespace {

using Kind = MenuTitleKind;

constexpr NSMenuItemModifierMask kCmd = kMenuCommand;
constexpr NSMenuItemModifierMask kOpt = kMenuOption;
constexpr NSMenuItemModifierMask kCtl = kMenuControl;
constexpr NSMenuItemModifierMask kShift = kMenuShift;
// The full-screen coding item's mask: Command with bit 0 set.
constexpr NSMenuItemModifierMask kCmdBit0 = kCmd | 1;

// Undo to Select all: named actions of the application delegate, titles not remembered.
constexpr MenuEntry delegateEdit(const char* english, const char* key, const char* action)
{
    return MenuEntry{english, Kind::notRemembered, key, action, nullptr, kCmd, true};
}

// A named action without target, titled with KQTranslate and the comment "main menu item".
constexpr MenuEntry namedAction(const char* english, const char* action, const char* key = "",
                                NSMenuItemModifierMask mask = kCmd)
{
    return MenuEntry{english, Kind::text, key, action, "main menu item", mask};
}

constexpr MenuEntry textThenMenu(const char* english, const char* key, NSMenuItemModifierMask mask, bool alternate = false)
{
    return MenuEntry{english, Kind::textThenMenu, key, nullptr, "", mask, false, alternate};
}

constexpr MenuEntry kAudioItems[] = {
    menuCommand("Nudge sound track left", "l", kCtl | kOpt | kCmd),
    menuCommand("Nudge sound track right", "r", kCtl | kOpt | kCmd),
    menuCommand("Contract sound track", "l", kOpt | kCmd),
    menuCommand("Expand sound track", "r", kOpt | kCmd),
    menuCommand("Equalize track times"),
    menuCommand("Multiply audio"),
    menuCommand("Remove tracks except video and audio"),
};

constexpr MenuEntry kEditItems[] = {
    delegateEdit("Undo", "z", "kqUndo:"),
    delegateEdit("Redo", "Z", "kqRedo:"),
    kMenuSeparator,
    delegateEdit("Cut", "x", "kqCut:"),
    delegateEdit("Copy", "c", "kqCopy:"),
    delegateEdit("Paste", "v", "kqPaste:"),
    delegateEdit("Select all", "a", "kqSelectAll:"),
    kMenuSeparator,
    menuCommand("Copy movie frame", "c", kCmd | kShift),
    menuCommand("Copy movie frame to output"),
    namedAction("Copy movie frame to drawing", "copyMovieFrameToDrawing:"),
    kMenuSeparator,
    menuCommand("Copy movie segment"),
    menuCommand("Cut movie segment"),
    menuCommand("Paste movie segment"),
    menuCommand("Delete movie segment"),
    kMenuSeparator,
    menuCommand("Paste selected instances in Movie Organizer", "v", kCmd | kOpt),
    menuCommand("Paste selected instances in Sorter", "V"),
    // Its key would be the Sorter item's: both paste into the front sorter or transcription sheet.
    textThenMenu("Paste selected instances in Transcription", "", kCmd),
    kMenuSeparator,
    kMenuSeparator,
    menuCommand("Instance adjustments...", "", kCtl),
    menuCommand("Instance trim", "t", kCtl),
    menuCommand("Instance split", "", kCtl),
    kMenuSeparator,
    menuCommand("Instance edit", "e", kCtl),
    textThenMenu("Split instance edit", "s", kOpt | kShift),
    textThenMenu("Split instance edit + new drawing row", "s", kCtl | kShift),
    textThenMenu("Split instance edit + new drawing row + duplicate", "s", kCtl | kOpt | kShift, true),
    menuCommand("Mark start time", "i", kCtl),
    menuCommand("Mark end time", "o", kCtl),
    menuCommand("Extend start time", "I", kCtl),
    menuCommand("Extend end time", "O", kCtl),
    kMenuSeparator,
    menuCommand("Play backwards", "j", kCtl),
    menuCommand("Stop movie", "k", kCtl),
    menuCommand("Play movie", "l", kCtl),
    kMenuSeparator,
    menuCommand("Nudge all instances left", "L"),
    menuCommand("Nudge all instances right", "R"),
    menuCommand("Nudge all instances on the right of the playhead to the right", "R", kCmd | kOpt | kShift),
    menuCommand("Remove unused instance time to the right of playhead", "L", kCmd | kOpt | kShift),
    kMenuSeparator,
    menuCommand("Find", "f"),
    namedAction("Find and replace...", "showFindAndReplace:"),
    namedAction("Find instances...", "showSearchWindow:"),
    kMenuSeparator,
    menuCommand("Instance labels...", "e"),
    menuCommand("Instance note...", "n", kCtl),
    kMenuSeparator,
    menuCommand("Strip instance contents"),
    namedAction("Remove drawings from selected instances", "stripDrawingsFromSelectedInstances:"),
    menuCommand("Remove duplicate labels from selected instances"),
    kMenuSeparator,
    menuCommand("Set playheads to the same timecode"),
    menuCommand("Set playheads to the same minimum timecode"),
};

constexpr MenuEntry kWindowsItems[] = {
    menuCommand("Present movie", "m"),
    namedAction("Enter full screen", "toggleFullScreen:"),
    menuCommand("Make movie", "m", kCmd | kOpt),
    kMenuSeparator,
    menuCommand("Combine instance movies"),
    menuCommand("Stack instance movies", "y"),
    menuCommand("Overlay instance movies", "y", kCmd | kOpt),
    menuCommand("Arrange stacked movies"),
    menuCommand("Flip movie horizontally"),
    menuCommand("Rotate movie 90 degrees"),
    menuCommand("Intercut"),
    kMenuSeparator,
    menuCommand("Reduce movie size", "<"),
    menuCommand("Increase movie size", ">"),
    menuCommand("Natural movie size"),
    menuCommand("Movie proportions 16 x 9"),
    menuCommand("Movie proportions 4 x 3"),
    menuCommand("Movie proportions - native"),
    kMenuSeparator,
    menuCommand("Close all instance movies", "i"),
    kMenuSeparator,
    menuCommand("Reduce transparency", "9", kCtl | kOpt),
    menuCommand("Increase transparency", "0", kCtl | kOpt),
    kMenuSeparator,
    menuCommand("Full screen coding", "F", kCmdBit0),
    namedAction("Convert to code window", "convertLegacyCodeWindow:"),
    menuCommand("Live notes", "=", kCtl),
    namedAction("Show inspector", "showInspector:", "i", kCmd | kOpt),
    namedAction("Script test window", "showScriptTestWindow:"),
    kMenuSeparator,
    menuCommand("Close window"),   // its key is the File menu's row
    menuCommand("Cycle through windows", "`"),
    kMenuSeparator,
    menuCommand("Show labels tree...", "e", kCtl | kOpt),
    menuCommand("Update Movie Organizer labels tree with all labels from Timeline"),
    kMenuSeparator,
    menuCommand("Time range slider..."),
    menuCommand("Timeline note..."),
    kMenuSeparator,
};

constexpr MenuEntry kWindowsDrawingItems[] = {
    namedAction("Hide Drawings", "toggleDrawingOverlayVisibility:"),
    kMenuSeparator,
};

constexpr MenuEntry kRowsItems[] = {
    menuCommand("Add row", "n"),
    menuCommand("New merged row"),
    menuCommand("Create new row"),
    kMenuSeparator,
    menuCommand("Delete selected rows"),
    menuCommand("Duplicate selected rows"),
    kMenuSeparator,
    menuCommand("Sort rows by name"),
    menuCommand("Sort rows by color"),
    menuCommand("Sort rows by color then by name"),
    menuCommand("Sort rows by number of instances"),
    menuCommand("Sort rows in reverse order"),
};

constexpr MenuEntry kCaptureItems[] = {
    menuCommand("Open capture window", "r"),
    menuCommand("Open older capture window"),
    menuCommand("Open grabber capture window"),
    menuCommand("Replay window"),
    menuCommand("Capture preview window"),
    menuCommand("Close capture preview window"),
    menuCommand("Quickstart capture", "r", kCmd | kCtl),
    menuCommand("Capture pause / resume", "k"),
    menuCommand("Capture stop", "/"),
    menuCommand("Full screen capture preview"),
    kMenuSeparator,
    menuCommand("Grabber capture"),
    menuCommand("Grabber picture size..."),
    menuCommand("Grabber video settings..."),
    menuCommand("Grabber sound settings..."),
    menuCommand("Clear grabber settings"),
    menuCommand("Set quickstart folder..."),
    menuCommand("Countdown timer..."),
    kMenuSeparator,
    menuCommand("Mirror codes"),
    menuCommand("iCal Capture..."),
    menuCommand("IP Capture..."),
};

constexpr MenuEntry kAnalysisItems[] = {
    menuCommand("Movie characteristics"),
    menuCommand("Instance monitor"),
    menuCommand("Code matrix organizer"),
    namedAction("Create code matrix", "createCodeMatrixTable:"),
    menuCommand("Find next dark frames"),
    menuCommand("Key frames"),
    menuCommand("Apply codes by labels"),
    menuCommand("Count labels for single code across open timelines"),
    menuCommand("New Linked Output"),
    MenuEntry{"Verify video tracks", Kind::textThenMenu, "", nullptr, ""},
    menuCommand("blank plot"),
    menuCommand("Quick Tips"),
    menuCommand("Video capture device information..."),
};

constexpr MenuEntry kMeasurementItems[] = {
    menuCommand("Line", "1", kCmd | kShift),
    menuCommand("Angle", "2", kCmd | kShift),
};

constexpr MenuEntry kLookoutItems[] = {
    MenuEntry{"New Project", Kind::text, "", "newFenwyLookoutProject:", "sub menu item"},
    MenuEntry{"Open Project...", Kind::text, "", "openFenwyLookoutProject:", "sub menu item"},
};

constexpr MenuEntry kHelpItems[] = {
    menuCommand("Open manual..."),
    menuCommand("Statistical command help..."),
    MenuEntry{"Support", Kind::text, "", nullptr, ""},
    MenuEntry{"Remote Support Session", Kind::text, "", nullptr, ""},
};

// Builds a menu from its table and appends it as the last top-level item, which the Carbon menu
// reference then names.
SInt32 appendMenu(const char* englishName, std::span<const MenuEntry> items, MenuRef& reference, MenuID id)
{
    if (!MENU_TABLE__Main_Menu_Has_Items())
        return -1;
    const CFRef<NSMenu*> menu = MENU_TABLE__Make_Menu(englishName);
    MENU_TABLE__Add_Items(menu, items);
    MENU_TABLE__Append_Top_Level_Menu(menu);
    MENUS__Keep_Carbon_Menu(reference, menu, id);
    return 0;
}

// "Show Drawing Tools" from its property dictionary.
void addDrawingToolsItem(NSMenu* menu)
{
    const NSUInteger optionMask = kOpt;
    const CFRef<CFNumberRef> mask = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongLongType, &optionMask));
    const CFRef<CFMutableDictionaryRef> properties = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(properties, CFSTR("title"), KQTranslate(CFSTR("Show Drawing Tools"), CFSTR("main menu item")));
    CFDictionarySetValue(properties, CFSTR("action"), CFSTR("toggleDrawingToolbar:"));
    CFDictionarySetValue(properties, CFSTR("keyEquivalent"), CFSTR("D"));
    CFDictionarySetValue(properties, CFSTR("keyEquivalentModifierMask"), mask.get());
    kq_addItemWithProperties(menu, properties);
}

}  // namespace

SInt32 MENU_MAIN__Add__Items_to_AUDIO_submenu(NSMenu* menu)
{
    const CFRef<NSMenu*> audio = MENU_TABLE__Make_Menu("Audio tracks");
    MENU_TABLE__Add_Items(audio, kAudioItems);
    MENU_TABLE__Add_Submenu_Item(menu, audio);
    MENU_TABLE__Add_Items(menu, std::span(&kMenuSeparator, 1));
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_EDIT_menu()
{
    if (!MENU_TABLE__Main_Menu_Has_Items())
        return -1;
    const CFRef<NSMenu*> edit = MENU_TABLE__Make_Menu("Edit");
    MENU_MAIN__Add__Items_to_AUDIO_submenu(edit);
    MENU_TABLE__Add_Items(edit, kEditItems);
    MENU_TABLE__Append_Top_Level_Menu(edit);
    MENUS__Keep_Carbon_Menu(g_EditMenu, edit, kEditMenuID);
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_WINDOWS_menu()
{
    if (!MENU_TABLE__Main_Menu_Has_Items())
        return -1;
    const CFRef<NSMenu*> windows = MENU_TABLE__Make_Menu("Windows");
    MENU_TABLE__Add_Items(windows, kWindowsItems);
    addDrawingToolsItem(windows);
    MENU_TABLE__Add_Items(windows, kWindowsDrawingItems);
    KQMenuWindowManager::createForMenu(windows);
    MENU_TABLE__Append_Top_Level_Menu(windows);
    MENUS__Keep_Carbon_Menu(g_WindowsMenu, windows, kWindowsMenuID);
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_ROWS_menu()
{
    return appendMenu("Rows", kRowsItems, g_RowMenu, kRowsMenuID);
}

void MENU_MAIN__Add__Items_to_CAPTURE_menu()
{
    appendMenu("Capture", kCaptureItems, g_CaptureMenu, kCaptureMenuID);
}

// The developer menu, in developer mode only.
void MENU_MAIN__Add__Items_to_DEVELOPER_menu()
{
    static constexpr MenuEntry kDeveloperItems[] = {
        menuCommand("Dev - Preferences 2..."),
        menuCommand("random labels"),
        menuCommand("random label on selected instances"),
        menuCommand("random instances"),
        menuCommand("Rating consistency index"),
        menuCommand("Unique labels"),
        menuCommand("Select instances by labels..."),
        menuCommand("Highlight instances with label..."),
        menuCommand("test best screen"),
        menuCommand("timeline data copy"),
        menuCommand("Show stack arrangement"),
        menuCommand("Fill in blank stacks"),
        menuCommand("Show views for Front Window"),
        menuCommand("Test choose file"),
        menuCommand("Test custom dialog"),
        menuCommand("Test dialog items"),
        menuCommand("Test button edit dialog"),
        menuCommand("Lead time..."),
        menuCommand("Test graphics speed..."),
        menuCommand("Test ruler"),
        menuCommand("Show controls of front window"),
        menuCommand("timeline row 2 undo dictionary"),
        menuCommand("timeline undo"),
        menuCommand("timeline redo"),
        menuCommand("timeline dictionary write and read"),
        menuCommand("Copy instances with label..."),
        menuCommand("Split rushed behinds..."),
        menuCommand("Code window - Rename objects according to layer"),
        menuCommand("Add dummy outputs to code buttons"),
        menuCommand("Profile code input objects"),
        menuCommand("Show or hide code window ribbon"),
        menuCommand("Copy selected sheet rows to new sheet"),
        menuCommand("Front sheet and organiser counts"),
        menuCommand("Toggle timecode"),
        menuCommand("Add timecode to front movie"),
        menuCommand("Export movie as HD 720..."),
        menuCommand("Cycle preview window"),
        menuCommand("Close capturing window"),
        menuCommand("Open ALTERNATE capture window"),
        menuCommand("Record ALTERNATE capture window"),
        menuCommand("Open capture window full screen"),
        menuCommand("Reduce source movie size"),
        menuCommand("Increase source movie size"),
        menuCommand("Place timeline beside its movie"),
        menuCommand("Place timeline at screen bottom"),
        menuCommand("Order timeline and its movie"),
        menuCommand("Fit row name column"),
        menuCommand("Redraw all timelines"),
        menuCommand("Export progress window"),
        menuCommand("Free text file of selected instance"),
        menuCommand("Copy timeline without its movie"),
        menuCommand("Test generic open"),
        menuCommand("Front timeline movie time"),
        menuCommand("Open package to everyone..."),
        menuCommand("Make folder writable by everyone..."),
        menuCommand("Create support folder..."),
        menuCommand("Create movie package folder..."),
        menuCommand("Create folder..."),
        menuCommand("Set file type and creator..."),
        menuCommand("Look for marker file..."),
        menuCommand("Show toolbar window"),
        menuCommand("Full-screen movies at 800 x 600"),
        menuCommand("Find timeline files in folder..."),
        menuCommand("Mirror folder..."),
        menuCommand("Older item list"),
        kMenuSeparator,
        menuCommand("debug - cycle application forwards and backwards"),
        menuCommand("debug - small leak"),
        menuCommand("debug - redraw front timeline"),
        menuCommand("Cos Sine"),
        menuCommand("Cos Sine 2"),
        menuCommand("Cycle potential memory leak"),
        menuCommand("Leak memory"),
        menuCommand("Test fade"),
        menuCommand("Test magnify"),
        menuCommand("Test copy dekstop"),
        menuCommand("Test graphics speed"),
        menuCommand("test motion"),
        menuCommand("test speed of time bar redraw"),
        menuCommand("test wormees"),
        menuCommand("Test Get_values_from_colour_box"),
        menuCommand("Cocoa test Core Text vs NSString"),
    };
    static constexpr MenuEntry kDeveloperWindowItems[] = {
        menuCommand("test NSImage from NSWindow"),
        menuCommand("Draw NSImage in NSWindow (from WindowRef)"),
        menuCommand("Cocoa test window"),
        menuCommand("Cocoa test window 2"),
        menuCommand("Cocoa test window 3"),
        menuCommand("Cocoa slider"),
        menuCommand("NSOpenPanel_"),
        menuCommand("Base window"),
        menuCommand("Derived blank"),
        menuCommand("BASE text edit"),
        menuCommand("BASE list organiser"),
    };
    static constexpr MenuEntry kDeveloperMovieItems[] = {
        menuCommand("Test edit instance movies during capture"),
        menuCommand("Cocoa QTMovieView window"),
        menuCommand("Cocoa QTMovie NSWindow"),
    };
    if (!KQDeveloperMode() || !MENU_TABLE__Main_Menu_Has_Items())
        return;
    const CFRef<NSMenu*> developer = MENU_TABLE__Make_Menu("D");
    MENU_TABLE__Add_Items(developer, kDeveloperItems);
    for (const auto& [title, items] : {std::pair{"WINDOWS", std::span<const MenuEntry>(kDeveloperWindowItems)},
                                       std::pair{"Movies", std::span<const MenuEntry>(kDeveloperMovieItems)}}) {
        const CFRef<NSMenu*> submenu = MENU_TABLE__Make_Menu(title);
        MENU_TABLE__Add_Items(submenu, items);
        MENU_TABLE__Add_Submenu_Item(developer, submenu);
    }
    // After the submenus, so that every earlier line keeps its place.
    static constexpr MenuEntry kDeveloperFolderItems[] = {menuCommand("Combine all files in directory"),
                                                          menuCommand("Export translations for language"),
                                                          menuCommand("Clipboard texts between quotes"),
                                                          menuCommand("Count old translations by table..."),
                                                          menuCommand("Check translation file for quotes..."),
                                                          menuCommand("Check all string lists..."),
                                                          menuCommand("Pad short string lists..."),
                                                          menuCommand("Delete a language from string lists..."),
                                                          menuCommand("Test translations"),
                                                          menuCommand("Make translation tables from string lists"),
                                                          menuCommand("Find and replace in string lists..."),
                                                          menuCommand("Write string list to translation file..."),
                                                          menuCommand("Import translations to file"),
                                                          menuCommand("Export translations to file"),
                                                          menuCommand("Test write picture resource...")};
    MENU_TABLE__Add_Items(developer, kDeveloperFolderItems);
    MENU_TABLE__Append_Top_Level_Menu(developer);
}

void MENU_MAIN__Add__Items_to_ANALYSIS_menu()
{
    if (!MENU_TABLE__Main_Menu_Has_Items())
        return;
    const CFRef<NSMenu*> analysis = MENU_TABLE__Make_Menu("Analysis");
    MENU_TABLE__Add_Items(analysis, kAnalysisItems);
    const CFRef<NSMenu*> measurement = MENU_TABLE__Make_Menu("Measurement");
    MENU_TABLE__Add_Items(measurement, kMeasurementItems);
    MENU_TABLE__Add_Submenu_Item(analysis, measurement);
    MENUS__Keep_Carbon_Menu(g_Measurement_menu_H, measurement, kMeasurementMenuID);
    if (NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("AllowFenwyLookout"))) {
        MENU_TABLE__Add_Items(analysis, std::span(&kMenuSeparator, 1));
        const CFRef<NSMenu*> lookout =
            CFRef<NSMenu*>::adopt(new NSMenu(KQTranslate(CFSTR("Lookout"), CFSTR("main menu item"))));
        MENU_TABLE__Add_Items(lookout, kLookoutItems);
        MENU_TABLE__Add_Submenu_Item(analysis, lookout);
    }
    MENU_TABLE__Append_Top_Level_Menu(analysis);
    MENUS__Keep_Carbon_Menu(g_AnalysisMenu, analysis, kAnalysisMenuID);
}

void KQNainMenuAddHelpMenu()
{
    appendMenu("Help", kHelpItems, gHelpMenu, kHelpMenuID);
}
