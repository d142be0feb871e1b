#pragma once

// Fills CodeWindowServices (codewindow/services.h) from the matrix windows and the captures.
void registerCodeWindowServices();
