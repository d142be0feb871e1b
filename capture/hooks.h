#pragma once

// Sets the core hooks that the recorders implement.
void registerCaptureHooks();
