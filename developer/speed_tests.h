// The older speed tests of the developer commands: the disk speed dialog (the write rate of a
// chosen volume in MB per second), the full-screen graphics test (rectangles and lines drawn in 2
// seconds) and the text timing of two ways of drawing text. The graphics speed dialog is in
// diagnostics/graphics_speed_test.h. Main thread only; each keeps control until it ends.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <string>

// Runs the disk speed dialog until Done; it reopens where it was left.
void Test_Disk_Speeds();
// Runs the full-screen graphics test until a click after the result.
void Test_graphics_speed();
// Draws two batches of text ten times each in a new window; the timings go to the console. 0.
SInt32 Cocoa_test____Core_Text__vs___NSString();
// A rectangle with random, ordered corners inside the front window's port rectangle.
Rect Get_random_rect();

struct Disk_Speed_Result {
    OSErr error = noErr;
    double megabytesPerSecond = 0;
};
// The disk test in a folder of the volume: a chunk size is found for which one write and flush takes
// about 20 ticks, then chunks are written for `ticks` ticks; the rate counts the closing steps.
// The test file is removed in every case. `status` is shown as the test goes on (may be null).
Disk_Speed_Result DISK_SPEED__Measure(const std::string& folder, UInt32 ticks, void (*status)(const char*) = nullptr);
// "<volume>' writes at <rate> MB per second.": two decimals below 1, one otherwise.
std::string DISK_SPEED__Result_Text(const std::string& volume, double megabytesPerSecond);
// One drawing pass of the full-screen test over the area of the current port for that long: the
// count of rectangles drawn; nothing when a mouse button is down.
SInt32 GRAPHICS_SPEED__Full_Screen_Run(WindowRef window, const Rect& area, double seconds);
