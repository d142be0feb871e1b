// The main menu bar, built in code once at start-up: the application menu, then File (with its
// Open recent, Import with Other, Export and New submenus), Edit, Windows, Rows, Capture, Analysis,
// in developer mode the developer menu "D", and Help (app/menus/command_menus.cpp). The application
// menu's and the Import submenu's developer rows are shown in developer mode only (core/developer_mode.h). Every title is
// written in English and shown in the interface language; for most items the pair is remembered
// (app/menus/menu_titles.h) so that the dispatcher maps the chosen title back to English. Most items
// carry the generic menu action that reaches the command dispatcher; a few carry named actions of
// the application delegate. Key equivalents use Command (Ctrl here). Main thread only.
#pragma once

#include "platform/appkit/controls/menu.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

// 1 once the New submenu offers the transcription window.
extern SInt32 g_VERSION_OPTION__allow_transcriptions;

// Builds the whole menu bar and makes it the application's main menu. 0.
SInt32 MENUS__Initialize_COCOA_menus_for_main_menu__1009();
// Puts the program's items into the application menu: 0; -1 (nothing added) when the main menu
// is missing, holds more than one item, or its first item has no submenu.
SInt32 MENU_MAIN__Add__Items_to_Application_menu();
// "About Quillmatch <version> (<build>) ..." with "About" translated; the pair is remembered. New
// string, released by the caller.
CFMutableStringRef MENU_MAIN__Get_Application_Name_and_version_string();
// "Quillmatch <version> (<build>)". New string, released by the caller.
CFMutableStringRef KQ_Get_Application_Name_and_version_string_and_build();
// Appends the File menu: 0; -1 when the main menu is missing or empty.
SInt32 MENU_MAIN__Add__Items_to_FILE_menu();
// Each appends its items or submenu to the menu given. 0.
SInt32 MENU_MAIN__Add__Items_to_OPEN_RECENT_submenu(NSMenu* menu);
SInt32 MENU_MAIN__Add__Items_to_IMPORT_submenu(NSMenu* menu);
SInt32 MENU_MAIN__Add_Other_menu_Items_to_Import_menu(NSMenu* menu);
SInt32 MENU_MAIN__Add__Items_to_EXPORT_submenu(NSMenu* menu);
SInt32 MENU_MAIN__Add__Items_to_CLIPWRIGHTS_submenu(NSMenu* menu);
SInt32 MENU_MAIN__Add__Items_to_NEW_submenu(NSMenu* menu);

// Each appends its menu as the last top-level item: 0; -1 when the main menu is missing or empty
// (nothing added).
SInt32 MENU_MAIN__Add__Items_to_EDIT_menu();
SInt32 MENU_MAIN__Add__Items_to_WINDOWS_menu();
SInt32 MENU_MAIN__Add__Items_to_ROWS_menu();
// The same, without a result.
void MENU_MAIN__Add__Items_to_CAPTURE_menu();
void MENU_MAIN__Add__Items_to_ANALYSIS_menu();
// Adds nothing outside developer mode.
void MENU_MAIN__Add__Items_to_DEVELOPER_menu();
void KQNainMenuAddHelpMenu();
// Appends the "Audio tracks" submenu item and a separator to the menu. 0.
SInt32 MENU_MAIN__Add__Items_to_AUDIO_submenu(NSMenu* menu);
