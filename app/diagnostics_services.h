#pragma once

// Fills DiagnosticsServices (diagnostics/services.h) from the captures, the code windows, the hotkey
// preferences and the instance edit movie window.
void registerDiagnosticsServices();
