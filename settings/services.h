// Calls from the preferences window into the application above it: the panes built there. Set
// once at start-up by registerSettingsServices (app/settings_services.h). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

class KQPreferencePane;

// What makes the pane of each slot, by the slot's name: a new pane, which the caller releases.
using PreferencePaneMakers = std::map<std::string, std::function<KQPreferencePane*()>, std::less<>>;

struct SettingsServices {
    // The panes of the preferences window's slots built above it; a slot without one shows an
    // empty pane.
    PreferencePaneMakers panes;
};

// The services of this process.
SettingsServices& settingsServices();
