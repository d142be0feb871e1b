// The panes of the preference store, in registration order (also the order of loading and
// saving), and each pane's built-in defaults: every key with a value of its own type (booleans,
// integers and reals kept apart; colours archived as data; arrays of strings).
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <array>
#include <string>

inline constexpr std::array<const char*, 19> kPreferencePaneNames = {
    "General", "Capture", "Communication", "Labels",   "Edit_list", "Overlay text", "Palisade",
    "Apple_remote", "Fenwy_remote", "Drawing", "Windows", "Movies", "Flagging", "Timeline",
    "Spreadsheet", "Matrix", "Web", "Imports", "Scripts"};

// A new mutable dictionary of the pane's defaults (the caller releases it): empty for "Flagging"
// and "Imports", null for a name that is no pane. A few defaults are taken at the call: the
// desktop folder's path, the computer's name, the home folder's "sites" folder and the software
// updater's automatic-check setting.
CFMutableDictionaryRef PREFERENCES__Create_pane_defaults(CFStringRef pane);

// The user-defaults key of the software updater's automatic-check setting (absent: off).
CFStringRef PREFERENCES__Updater_automatic_checks_key();

// The user's desktop folder (the home folder's "Desktop" when the desktop has none of its own).
std::string q_PATH_get_desktop();
