// The menu command dispatcher. Every generic item of the main menu reaches
// MENU_MAIN__Process_Command__811 as (menu title, item title) in the interface language. The
// dispatcher maps both back to English (app/menus/menu_titles.h), refuses commands while a message
// window is modal or the instance sequencer is in front, drops auto-repeats of all but the
// repeatable commands, leaves Command-H to the platform, logs the menu access of every command
// that gets past these checks (matched by a row or not), and then runs the command table in its
// order: a row whose English item (and menu title, where the row names one) matches runs its
// handler; a row marked "ends" finishes the command. While movies are shown full screen only the
// first six rows run. Keyboard rules: Command-Z without Shift undoes (row 8); after row 10,
// Command-W closes the front window and Command-Q quits. A row whose handler belongs to a
// subsystem not built yet tells the user so (app/command_not_available.h), once per command.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <span>

// State of the running command, read by handlers (besides the chosen titles of app/menus/menu_titles.h).
extern EventRef last_g_nsmenu_event_ptr;          // the current event when the command came
extern SInt32 g_dont_allow_toolbar_click;         // 1 while a command runs past the full-screen check
extern SInt32 g_last_pixel_depth_Use_offScreen;   // the screens' pixel depths added up at the last command
// The dispatcher also sets the time of the last user action (app/event_sending.h) and reads the
// modal message window (app/key_down_dispatch.h).

// One row of the command table. A null menu title tests the item only; a null item matches every
// item of the menu. A null handler stands for a subsystem not built yet.
struct MenuCommandRow {
    SInt32 number;
    const char* menuTitle;
    const char* item;
    void (*handler)();
    bool ends;
};

// The command table, in test order (325 rows).
std::span<const MenuCommandRow> MENU_MAIN__Command_Table();
inline constexpr SInt32 kLastFullScreenCommandRow = 6;
inline constexpr SInt32 kUndoCommandRow = 8;
inline constexpr SInt32 kCloseAndQuitKeysBeforeRow = 11;

// 0 when handled or ignored, -1 when either title has no English form (nothing remembered yet or
// a null title). The index and origin are carried only.
SInt32 MENU_MAIN__Process_Command__811(CFStringRef menuTitle, CFStringRef itemTitle, SInt32 itemIndex, SInt32 origin);
// The analytics line of a menu command's English item title; for the ten commands of the instance
// edit movie (marks, extends, trim, splits and frame copies) it names the front instance edit
// movie's source type.
void KQLogMenuCommandAccess(CFStringRef englishItem);
// Non-zero when the current event is an auto-repeated key-down and the chosen item is not one of
// the nine repeatable commands.
SInt32 MENU_MAIN__Block_Repeat_menu_Choice();
// The main menu has no Carbon menus, so nothing is installed. 0.
SInt32 MENUS__Set_Up_Handlers();
// Builds the main menu on the first call; later calls do nothing. 0.
SInt32 Initialise_Menu_Bar();
// Drops the main menu and builds it again in the interface language. 0.
SInt32 Rebuild_Menu_Bar();
