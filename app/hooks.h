// Start-up registration: each subsystem registers its window kinds (ui/windows/window_kind.h) and what else
// it offers the folders below it through its own registration function; the application calls
// them, fills the services of the lower groups (register<Group>Services) and observes the window
// notifications of ui. The program does this at start-up,
// and so does every test program.
#pragma once

// Registers every subsystem, the application among them. Main thread, before any window opens.
void registerHooks();
