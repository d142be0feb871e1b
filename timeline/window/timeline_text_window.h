// What the text windows of a timeline share (its note window and its labels master list editor):
// closing such a window as its timeline window closes. Main thread only.
#pragma once

#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

// Closes the window when the timeline window of that unique number closes; answers the observer,
// for NSNotificationCenter::removeObserver.
UInt64 Close_Window_With_Timeline(const WindowRef* window, SInt32 timelineNumber);
