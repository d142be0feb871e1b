// The Window Manager: the Carbon face of the layer's windows. A WindowRef and the Cocoa window
// (NSWindow, platform/appkit/views/window.h) are one object seen from two sides; every call here acts
// on that object. Every call first looks the reference up among the live windows (created and
// not yet closed or disposed), without touching it: a reference that is not live is refused with
// errInvalidWindowPtr, a null result or no effect, never dereferenced.
// Positions are global QuickDraw coordinates of the top-left corner of the content area.
// Main thread only.
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window_ref.h"

#include <cstddef>
#include <cstdint>

// Creation and disposal. A new window is hidden, in front of the other windows of its level, with
// a white content colour; floating, utility, help and toolbar windows float above the others.
// The caller disposes of it.
[[nodiscard]] OSStatus CreateNewWindow(WindowClass windowClass, WindowAttributes attributes, const Rect* contentBounds,
                         WindowRef* outWindow);
// Changes the attributes that a made window can change: kWindowOpaqueForEventsAttribute, which an
// overlay window needs to take the mouse; without it the mouse passes through the window to the
// one below. Other attributes and other classes are left as they are. errInvalidWindowPtr for a
// window that is not live, else noErr.
[[nodiscard]] OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setThese, WindowAttributes clearThese);
// Closes the window and gives back the creator's reference, unless the window has been made
// released when closed (its owner then gave the reference to the closing).
void DisposeWindow(WindowRef window);
// True while the window is live.
Boolean IsValidWindowPtr(WindowRef window);

// The window list, front to back, hidden windows included.
WindowRef GetWindowList();
WindowRef GetNextWindow(WindowRef window);
// The first visible window; FrontNonFloatingWindow skips the floating ones.
WindowRef FrontWindow();
WindowRef FrontNonFloatingWindow();

// Visibility and order. ShowWindow keeps the window's place in the list; a shown window becomes
// the active one (key, main and user focus, as far as it can take each) when no visible window
// holds that role. SelectWindow brings the window to the front and makes it active. Hiding or
// sending the active window behind hands its roles to the frontmost visible window that can take
// them. SendBehind with a null behind-window sends the window behind all others.
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
Boolean IsWindowVisible(WindowRef window);
void SelectWindow(WindowRef window);
void BringToFront(WindowRef window);
void SendBehind(WindowRef window, WindowRef behindWindow);
// The window that receives keyboard input; SetUserFocusWindow accepts only live windows or null.
WindowRef GetUserFocusWindow();
[[nodiscard]] OSStatus SetUserFocusWindow(WindowRef window);

// Geometry: the content's top-left corner goes to the global point (h, v); the content becomes
// width × height. The front and update flags have no effect.
void MoveWindow(WindowRef window, SInt16 h, SInt16 v, Boolean front);
void SizeWindow(WindowRef window, SInt16 width, SInt16 height, Boolean update);
// Global bounds of the content, of the whole window (title bar included), of the title bar; the
// global port region is the content.
[[nodiscard]] OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* bounds);
// The port rectangle of the window's port in its local coordinates.
Rect* GetWindowPortBounds(WindowRef window, Rect* bounds);

// Titles. The copy is a new string that the caller releases.
[[nodiscard]] OSStatus SetWindowTitleWithCFString(WindowRef window, CFStringRef title);
[[nodiscard]] OSStatus CopyWindowTitleAsCFString(WindowRef window, CFStringRef* title);

// Transparency from 0 (invisible) to 1 (opaque); values outside are taken to the nearest end.
[[nodiscard]] OSStatus SetWindowAlpha(WindowRef window, float alpha);
[[nodiscard]] OSStatus GetWindowAlpha(WindowRef window, float* alpha);

// Properties: bytes kept with the window under a creator and a tag, copied in and out.
// GetWindowProperty copies at most bufferSize bytes and reports the stored size in actualSize.
[[nodiscard]] OSStatus SetWindowProperty(WindowRef window, PropertyCreator creator, PropertyTag tag, ByteCount size,
                           const void* data);
[[nodiscard]] OSStatus GetWindowProperty(WindowRef window, PropertyCreator creator, PropertyTag tag, ByteCount bufferSize,
                           ByteCount* actualSize, void* buffer);

// The content colour: the colour of content pixels that nothing has drawn yet.
[[nodiscard]] OSStatus SetWindowContentColor(WindowRef window, const RGBColor* color);

// The window's drawing port over its backing image; drawing into it shows when the window paints.
CGrafPtr GetWindowPort(WindowRef window);
void SetPortWindowPort(WindowRef window);
// The live window whose port this is, or null.
WindowRef GetWindowFromPort(CGrafPtr port);

namespace platform {

// The live window whose Carbon or Cocoa face has this address, or null: how window addresses
// that travel as numbers in texts are turned back into windows.
WindowRef liveWindowAtAddress(std::uintptr_t address);

}  // namespace platform
