// Sets the calls of drawing documents and windows into the folders above them (drawing/services.h).
#pragma once

// Main thread, at start-up.
void registerDrawingServices();
