// The open code windows as scripts reach them: a run's copies of their buttons are made from, and
// written back to, the live buttons; presses, button states, labels and moves act on the live
// windows. Main thread.
#pragma once

// Installs the code windows for scripts (once).
void registerScriptButtonWindows();
