#include "app/settings_services.h"

#include "app/preferences/movies_hotkey_pane.h"
#include "app/preferences/remote_panes.h"
#include "settings/services.h"

void registerSettingsServices()
{
    SettingsServices& settings = settingsServices();
    settings.panes = remotePreferencePanes();
    settings.panes["pref_Movies"] = makeMoviesHotkeyPane;
}
