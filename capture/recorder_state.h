// What the recorders tell the rest of the program about themselves: whether an HD capture is
// recording, and the hook that brings a collapsed capture window back. Nothing records at start.
#pragma once

#include "platform/toolbox/types.h"

#include <atomic>

// Non-zero while an HD capture records: the HD capture sets it when it starts and clears it when
// it completes; others only read it. Safe to read and write from any thread.
extern std::atomic<SInt32> g_CAPTURING_HD;

// Brings back a collapsed capture window; there is none to bring back, so it does nothing. 0.
SInt32 Uncollapse_Capture_Window();
