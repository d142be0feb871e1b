#include "settings/services.h"

SettingsServices& settingsServices()
{
    static SettingsServices services;
    return services;
}
