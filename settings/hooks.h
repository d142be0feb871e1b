#pragma once

// Sets the interface kit's hooks that the settings layer implements.
void registerSettingsHooks();
