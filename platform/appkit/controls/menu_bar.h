// Inside the platform layer only: the menu bars that show the main menu (NSMenu::mainMenu).
// Linux has no global menu bar, so every titled document window (titled, not a utility window,
// normal level, not a sheet nor a window that asked for none) carries its own menu bar above its
// content; all of them show the same menus, so a change to the main menu shows in every window at
// once.
#pragma once

#include <QKeyCombination>

class QMenuBar;
class QWidget;

namespace platform {

// menu.cpp: refills the bar with the submenus of the main menu's items, by their titles; empties
// it while there is no main menu.
void fillMainMenuBar(QMenuBar* bar);

// menu.cpp: performs the enabled item of the application menu (the main menu's first submenu)
// whose key equivalent is the key; false when none. A window that carries no menu bar (the start
// window, a panel) reaches the application's commands by their keys this way.
bool performApplicationMenuKey(QKeyCombination key);

// window.cpp: refills the menu bar of every window that carries one (after the main menu or its
// top-level items changed).
void refreshMainMenuBars();

}  // namespace platform
