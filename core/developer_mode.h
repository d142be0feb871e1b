// Developer mode: the developer menu ("D"), the developer rows of the application menu and the
// Developer preference pane are shown only in it; the commands themselves and their dispatch do not
// depend on it. Off unless the program is started with the --developer option (kDeveloperOption).
// Set at start-up before the menus are built. Main thread only.
#pragma once

#include <string_view>

inline constexpr std::string_view kDeveloperOption = "--developer";

bool KQDeveloperMode();
void KQSetDeveloperMode(bool on);
