#pragma once

// Fills SettingsServices (settings/services.h) with the preference panes built in the application:
// the Movies pane with its hotkeys and the panes of the remote controls.
void registerSettingsServices();
