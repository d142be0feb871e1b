// Notices of a window's live resize and full-screen state, posted on the default notification
// centre with the NSWindow* as object.
// - A live resize is a run of resizes by the user or the window manager: it starts with the first
//   and ends once the window has kept its size for a moment (the window system tells no more).
// - Full screen is entered and left when the window manager puts the window in that state.
// - The occlusion state changes when the window is shown (ordered in) or hidden (ordered out,
//   closed or not); isVisible() tells which.
#pragma once

#include "platform/cf/string.h"

extern const CFStringRef NSWindowWillStartLiveResizeNotification;
extern const CFStringRef NSWindowDidEndLiveResizeNotification;
extern const CFStringRef NSWindowDidEnterFullScreenNotification;
extern const CFStringRef NSWindowDidExitFullScreenNotification;
extern const CFStringRef NSWindowDidChangeOcclusionStateNotification;
