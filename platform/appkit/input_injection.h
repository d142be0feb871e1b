// Synthetic input: key presses and releases by virtual key code, and mouse clicks at a global
// point, delivered to a window through the toolkit's application as input from the window system
// would be, so that the application's pass over input events (NSApplication::setSendEventHook)
// handles each event exactly once and the layer records it (GetCurrentEvent, the input state).
// Delivery is synchronous: the call returns after the event has been handled. Keys go to the
// window with the keyboard focus, else to the key window; clicks to the top window under the
// point. Modifiers are classic bits (cmdKey = Ctrl, optionKey = Alt, controlKey = Meta, shiftKey).
// Main thread only.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"

namespace platform {

// False when the key code has no toolkit key or no window takes keys.
bool injectKey(UInt16 macKeyCode, UInt32 carbonModifiers, bool down);
// A press and a release of the key.
bool injectKeyStroke(UInt16 macKeyCode, UInt32 carbonModifiers);
// A press and a release of the key that take the toolkit's whole way for keys from the window
// system: the menus' key equivalents are offered the combination before any window sees it.
bool injectKeyStrokeThroughShortcuts(UInt16 macKeyCode, UInt32 carbonModifiers);
// A press and a release of the primary button at the global point (y down from the top of the
// main screen); false when no window is there.
bool injectMouseClick(Point where, UInt32 carbonModifiers);

// One step of a mouse gesture with the primary or the secondary button at the global point: the
// press, a move with the button held, or the release; false when no window is there.
enum class MouseStep { press, drag, release };
bool injectMouse(MouseStep step, Point where, UInt32 carbonModifiers, bool secondary = false);
// A move without buttons; false when no window is there.
bool injectMouseMove(Point where, UInt32 carbonModifiers);

// A press or a release of the primary button at the global point as the X window system reports
// it, without modifiers: the application's native event filters see it first, then the toolkit,
// which drops it in a window that a modal window blocks. False when no window is there.
bool injectWindowSystemClick(MouseStep step, Point where);

}  // namespace platform
