// The menu bar's application and File menus, as tables of items.
#include "app/menus/main_menu.h"

#include "app/application_version.h"
#include "app/menus/carbon_menu_translation.h"
#include "app/delegate_actions.h"
#include "app/menus/menu_tables.h"
#include "app/menus/menu_titles.h"
#include "core/developer_mode.h"
#include "importers/importer_table.h"
#include "platform/toolbox/events.h"
#include "ui/dialogs/messages.h"
#include "ui/translation.h"

#include <span>

SInt32 g_VERSION_OPTION__allow_transcriptions = 0;

namespace {

constexpr const char* kExecutableName = "Quillmatch";

using Kind = MenuTitleKind;
using Entry = MenuEntry;
constexpr const MenuEntry& kSeparator = kMenuSeparator;

CFRef<CFStringRef> utf8(const char* text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The interface resource's part: the application menu with the platform's standard items.
void loadMainMenuResource()
{
    const CFRef<NSMenu*> mainMenu = CFRef<NSMenu*>::adopt(new NSMenu(nullptr));
    const CFRef<NSMenu*> applicationMenu = CFRef<NSMenu*>::adopt(new NSMenu(utf8(kExecutableName)));
    static constexpr Entry kStandardItems[] = {
        {"Hide", Kind::text, "h", "hide:"},
        {"Hide Others", Kind::text, "", "hideOtherApplications:"},
        {"Show All", Kind::text, "", "unhideAllApplications:"},
        kSeparator,
    };
    for (const Entry& entry : kStandardItems) {
        const CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(
            entry.kind == Kind::separator ? NSMenuItem::createSeparatorItem()
                                          : new NSMenuItem(utf8(entry.english), utf8(entry.action), utf8(entry.key)));
        applicationMenu->addItem(item);
    }
    const CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(nullptr, nullptr, nullptr));
    item->setSubmenu(applicationMenu);
    mainMenu->addItem(item);
    NSMenu::setMainMenu(mainMenu);
}

constexpr Entry kApplicationItems[] = {
    {"Check for updates..."},
    {"", Kind::text, "", "toggleIntroWindow:"},
    {"Preferences...", Kind::menu, ","},
    {"Delete all preferences..."},
    kSeparator,
    {"System information..."},
    {"Public IP..."},
    {"Modernize Package"},
    {"Disable all displays except main"},
    {"Test disk speed..."},
};

// Shown in developer mode only.
constexpr Entry kDeveloperApplicationItems[] = {
    {"Test disk speed... old"},
    {"Test graphics speed..."},
    {"Mandelbrot dots"},
    {"MENU_1"},
    {"MENU_2"},
    {"MENU_3"},
    {"MENU_4"},
    {"MENU_5"},
    {"MENU_6"},
    {"MENU_7"},
    {"MENU_8"},
    {"MENU_9"},
    {"Test GetMoviePict_", Kind::text, "", "testGetMoviePict:"},
    {"TIMECODE Profile"},
    {"Test QTKit"},
};

constexpr Entry kApplicationItemsAfterDeveloper[] = {
    {"End user license agreement..."},
    kSeparator,
};

constexpr Entry kImportItems[] = {
    {"Quillmatch XML..."},
    {"SportVU Service...", Kind::text, "", "importSportVU2:", "importer menu item title"},
    {"Transcript text file..."},
    {"Transcription text file..."},
    kSeparator,
};

constexpr Entry kLiveImportItems[] = {
    kSeparator,
    {"Set Folder for Live XML Import..."},
    {"Reload Live XML Import"},
    {"SportVU Data Server...", Kind::text, "", "importSportVU:", "importer menu item title"},
};

constexpr Entry kTranscriberImportItems[] = {
    kSeparator,
    {"Transcriber XML file..."},
    {"Transcription XML file..."},
};

constexpr Entry kExportItems[] = {
    {"Quillmatch XML..."},
    {"Excel Edit List...", Kind::text},
    {"Instance frequency report..."},
    {"Final Cut XML..."},
    {"CSV Timecode Log..."},
    {"Transcript text file..."},
    {"Transcription text file..."},
    {"Statistical window..."},
};

constexpr Entry kClipwrightItems[] = {
    kSeparator,
    {"Convert movie..."},
    {"Convert movie fast...", Kind::menu, "E", "convertMovieFast:"},
    {"Convert iPhone movie into iTunes"},
    {"Convert AppleTV movie to the Desktop"},
    {"Convert selected instances by row to iPhone movie into iTunes"},
    {"Setup iPod synchronization folder..."},
    {"Convert stream movie..."},
    {"Convert movie package..."},
    {"Selected timeline instances..."},
};

constexpr Entry kTranscriberExportItems[] = {
    kSeparator,
    {"Transcriber XML file..."},
    {"Transcription XML file..."},
};

constexpr Entry kNewItems[] = {
    {"Code window", Kind::menu, "", "openUntitledCodeWindowDocument:"},
    {"Database"},
    {"Drawing window", Kind::menu, "", "openUntitledDrawingDocument:"},
    {"Labels tree"},
    {"Movie organizer"},
    {"Reference database"},
    {"Sorter window"},
    {"Sorter template window"},
    {"Statistical window"},
    {"Text window"},
    {"Timeline"},
    {"Transcription window"},
};

constexpr Entry kFileItemsAfterNew[] = {
    {"New movie package...", Kind::text, "t", "createNewMoviePackage:", "File menu item title"},
    kSeparator,
    {"Communication window"},
    kSeparator,
    {"Link movie to timeline window"},
    {"Stack timeline movies"},
    {"Combine timeline movies", Kind::menu, "l"},
    {"Stack timeline shares"},
    {"Share and copy package..."},
    {"Merge timeline windows"},
    {"Place front movie and timeline inside a movie package"},
    kSeparator,
    {"Close window", Kind::menu, "w"},
    {"Save", Kind::menu, "s", "saveDocument:"},
    {"Save as...", Kind::menu, "S", "saveDocumentAs:"},
    {"Revert", Kind::menu, "", "revertDocumentToSaved:"},
    {"Save as standalone package..."},
    {"Save as reference package..."},
    {"Save timeline as version 5.4", Kind::text, "", "saveTimelineAsVersion54:", "File menu item title"},
    kSeparator,
    {"Make movie from folder of movies..."},
    {"Make text movie..."},
    kSeparator,
    {"Print...", Kind::menu, "p", "printDocument:"},
    {"Page setup..."},
};

// The items of the importers of the group that are offered now, in the table's order.
void addImporterItems(NSMenu* menu, ImporterGroup group)
{
    for (const ImporterEntry& importer : importerEntries()) {
        if (importer.group != group || (importer.offered && !importer.offered()))
            continue;
        const Entry entry{importer.title, importer.titleIsText ? Kind::text : Kind::menu};
        MENU_TABLE__Add_Items(menu, {&entry, 1});
    }
}

NSMenu* applicationMenu()
{
    NSMenu* mainMenu = NSMenu::mainMenu();
    NSMenuItem* first = mainMenu ? mainMenu->itemAtIndex(0) : nullptr;
    return first ? first->submenu() : nullptr;
}

}  // namespace

CFMutableStringRef KQ_Get_Application_Name_and_version_string_and_build()
{
    CFMutableStringRef text = CFStringCreateMutable(kCFAllocatorDefault, 0);
    CFStringAppend(text, utf8(kExecutableName));
    CFStringAppend(text, CFSTR(" "));
    CFStringAppend(text, utf8(kApplicationShortVersion));
    CFStringAppend(text, CFSTR(" ("));
    CFStringAppend(text, utf8(kApplicationBuildVersion));
    CFStringAppend(text, CFSTR(")"));
    return text;
}

CFMutableStringRef MENU_MAIN__Get_Application_Name_and_version_string()
{
    CFMutableStringRef text = TRANSLATE_v2__MESSAGE_mut(CFSTR("About"));
    const CFRef<CFMutableStringRef> nameAndVersion =
        CFRef<CFMutableStringRef>::adopt(KQ_Get_Application_Name_and_version_string_and_build());
    CFStringAppend(text, CFSTR(" "));
    CFStringAppend(text, nameAndVersion);
    CFStringAppend(text, CFSTR(" ..."));
    TRANSLATE__Remember_translation(CFSTR("About"), text);
    return text;
}

SInt32 MENU_MAIN__Add__Items_to_Application_menu()
{
    NSMenu* mainMenu = NSMenu::mainMenu();
    NSMenu* menu = applicationMenu();
    if (!menu || mainMenu->numberOfItems() > 1)
        return -1;
    const CFRef<CFMutableStringRef> about =
        CFRef<CFMutableStringRef>::adopt(MENU_MAIN__Get_Application_Name_and_version_string());
    NSInteger index = 0;
    const CFRef<NSMenuItem*> aboutItem =
        CFRef<NSMenuItem*>::adopt(new NSMenuItem(TRANSLATE_NSString_MENU(about), CFSTR("showAboutWindow:"), nullptr));
    menu->insertItem_atIndex(aboutItem, index++);
    const std::span<const Entry> developerItems =
        KQDeveloperMode() ? std::span<const Entry>(kDeveloperApplicationItems) : std::span<const Entry>();
    for (const std::span<const Entry> items :
         {std::span<const Entry>(kApplicationItems), developerItems, std::span<const Entry>(kApplicationItemsAfterDeveloper)}) {
        for (const Entry& entry : items) {
            const CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(MENU_TABLE__Make_Item(entry));
            menu->insertItem_atIndex(item, index++);
        }
    }
    menu->addItemWithTitle_action_keyEquivalent(CFSTR("Quit"), CFSTR("terminate:"), CFSTR("q"));
    for (const char* title : {"Hide", "Hide Others", "Show All", "Quit"})
        KQ_Translate_Existing_Menu_Item_403(menu, utf8(title));
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_OPEN_RECENT_submenu(NSMenu* menu)
{
    static constexpr Entry kOpenAll[] = {{"Open all timelines in folder..."}};
    MENU_TABLE__Add_Items(menu, kOpenAll);
    const CFRef<CFStringRef> english = utf8("Open recent");
    const CFRef<NSMenu*> recent = CFRef<NSMenu*>::adopt(
        new NSMenu(KQTranslate(english, CFSTR("main menu item in 'File' submenu"))));
    recent->setMenuName(CFSTR("NSRecentDocumentsMenu"));
    MENUS__Keep_Carbon_Menu(g_Open_Recent_MenuRef, recent, kOpenRecentMenuID);
    MENU_TABLE__Add_Submenu_Item(menu, recent);
    return 0;
}

SInt32 MENU_MAIN__Add_Other_menu_Items_to_Import_menu(NSMenu* menu)
{
    const CFRef<NSMenu*> other = MENU_TABLE__Make_Menu(importerGroupMenu(ImporterGroup::other));
    addImporterItems(other, ImporterGroup::other);
    MENU_TABLE__Add_Submenu_Item(menu, other);
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_IMPORT_submenu(NSMenu* menu)
{
    const CFRef<NSMenu*> import = MENU_TABLE__Make_Menu("Import");
    MENU_TABLE__Add_Items(import, kImportItems);
    MENU_MAIN__Add_Other_menu_Items_to_Import_menu(import);
    MENU_TABLE__Add_Items(import, kTranscriberImportItems);
    addImporterItems(import, ImporterGroup::import);
    MENU_TABLE__Add_Items(import, kLiveImportItems);
    MENUS__Keep_Carbon_Menu(g_popUp_IMPORT, import, kImportMenuID);
    MENU_TABLE__Add_Submenu_Item(menu, import);
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_CLIPWRIGHTS_submenu(NSMenu* menu)
{
    MENU_TABLE__Add_Items(menu, kClipwrightItems);
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_EXPORT_submenu(NSMenu* menu)
{
    const CFRef<NSMenu*> exportMenu = MENU_TABLE__Make_Menu("Export");
    MENU_TABLE__Add_Items(exportMenu, kExportItems);
    MENU_MAIN__Add__Items_to_CLIPWRIGHTS_submenu(exportMenu);
    MENU_TABLE__Add_Items(exportMenu, kTranscriberExportItems);
    MENUS__Keep_Carbon_Menu(g_popUp_EXPORT, exportMenu, kExportMenuID);
    MENU_TABLE__Add_Submenu_Item(menu, exportMenu);
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_NEW_submenu(NSMenu* menu)
{
    const CFRef<NSMenu*> newMenu = MENU_TABLE__Make_Menu("New");
    MENU_TABLE__Add_Items(newMenu, kNewItems);
    MENU_TABLE__Add_Submenu_Item(menu, newMenu);
    g_VERSION_OPTION__allow_transcriptions = 1;
    return 0;
}

SInt32 MENU_MAIN__Add__Items_to_FILE_menu()
{
    if (!MENU_TABLE__Main_Menu_Has_Items())
        return -1;
    const CFRef<NSMenu*> file = MENU_TABLE__Make_Menu("File");
    static constexpr Entry kOpen[] = {{"Open...", Kind::menu, "o", "openDocument:"}};
    static constexpr Entry kSeparatorOnly[] = {kSeparator};
    MENU_TABLE__Add_Items(file, kOpen);
    MENU_MAIN__Add__Items_to_OPEN_RECENT_submenu(file);
    MENU_MAIN__Add__Items_to_IMPORT_submenu(file);
    MENU_MAIN__Add__Items_to_EXPORT_submenu(file);
    MENU_TABLE__Add_Items(file, kSeparatorOnly);
    MENU_MAIN__Add__Items_to_NEW_submenu(file);
    MENU_TABLE__Add_Items(file, kFileItemsAfterNew);
    MENUS__Keep_Carbon_Menu(g_FileMenu, file, kFileMenuID);
    MENU_TABLE__Append_Top_Level_Menu(file);
    return 0;
}

SInt32 MENUS__Initialize_COCOA_menus_for_main_menu__1009()
{
    if (!NSMenu::mainMenu())
        loadMainMenuResource();
    if (NSMenu::mainMenu()->numberOfItems() == 0)
        Msg(PSTR("Error. No main menu"));
    KQApplicationDelegateActions* delegate = KQApplicationDelegateActions::install();
    MENU_MAIN__Add__Items_to_Application_menu();
    if (NSMenu* menu = applicationMenu()) {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            delegate->validateMenuItem(menu->itemAtIndex(i));
    }
    MENU_MAIN__Add__Items_to_FILE_menu();
    MENU_MAIN__Add__Items_to_EDIT_menu();
    MENU_MAIN__Add__Items_to_WINDOWS_menu();
    MENU_MAIN__Add__Items_to_ROWS_menu();
    MENU_MAIN__Add__Items_to_CAPTURE_menu();
    MENU_MAIN__Add__Items_to_ANALYSIS_menu();
    MENU_MAIN__Add__Items_to_DEVELOPER_menu();
    KQNainMenuAddHelpMenu();
    return 0;
}
