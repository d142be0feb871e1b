#pragma once

// Sets the ui hooks that the drawing windows implement.
void registerDrawingHooks();
