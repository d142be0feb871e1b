#pragma once

// Sets the core hooks that ui implements.
void registerUiHooks();
