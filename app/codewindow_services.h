#pragma once

// Fills CodeWindowServices (codewindow/services.h) from the matrix windows, the captures and the newer code windows.
void registerCodeWindowServices();
