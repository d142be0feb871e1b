// Window frames remembered by name: the frame is kept in the user defaults under
// "NSWindow Frame <name>" as the text "x y width height" (screen coordinates, bottom-left system).
// Restoring refuses texts that do not hold four finite numbers with a positive size, and frames
// that would leave no part of the window on any screen. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"

#include <optional>

// Stores the window's frame under the name; nothing for a null window or an empty name.
void NSWindow_saveFrameUsingName(const NSWindow* window, CFStringRef name);
// The frame stored under the name, when there is a usable one.
std::optional<NSRect> NSWindow_frameStoredUnderName(CFStringRef name);
// Moves the window to the origin stored under the name (its size stays): false when nothing usable
// is stored.
bool NSWindow_setFrameOriginUsingName(NSWindow* window, CFStringRef name);
// Centres the window on screen 0's visible frame (nothing without screens).
void NSWindow_center(NSWindow* window);
