// The hooks through which lower folders reach the subsystems above them (core/hooks.h,
// ui/hooks.h). The program sets them all at start-up, and so does every test program.
#pragma once

// Sets every hook, those of the application among them. Main thread, before any window opens.
void registerHooks();
