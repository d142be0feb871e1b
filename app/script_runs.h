// Where the program asks the script manager to run: after coding changes a timeline, while the
// "Scripts" preferences "auto_execute_scripts" is on and "manuallyExecute" is off. It also gives
// the manager the code windows' buttons as the places of their scripts and shows each button's
// result as its output.
#pragma once

// Registers once; later calls do nothing.
void registerScriptRuns();
// Whether a change of data runs the scripts now, by the "Scripts" preferences.
bool scriptsRunAfterCoding();
