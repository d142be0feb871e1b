#pragma once

// Fills CoreServices (core/services.h): the window registry and messages of ui, the event pumping,
// program switch and window closing of the application, and the sheets' page format.
void registerCoreServices();
