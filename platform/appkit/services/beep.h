// The system alert sound.
#pragma once

// Plays the alert sound; nothing without an application (tests, tools).
void NSBeep();
