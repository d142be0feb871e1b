// Sets the calls of drawing documents and windows into the folders above them (drawing/drawing_hooks.h).
#pragma once

// Main thread, at start-up.
void registerDrawingHooks();
