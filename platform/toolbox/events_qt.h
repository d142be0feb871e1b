// Inside the platform layer only: the toolkit's input events turned into the layer's records.
#pragma once

#include "platform/toolbox/events.h"

#include <QKeyEvent>

#include <optional>

namespace platform {

// The virtual key code of a toolkit key (Qt::Key); keypad keys are told apart by the flag.
std::optional<UInt16> macKeyCode(int qtKey, bool keypad);

UInt32 carbonModifiersOf(Qt::KeyboardModifiers modifiers);
unsigned long cocoaModifierFlagsOf(Qt::KeyboardModifiers modifiers);
UInt32 physicalModifiersOf(Qt::KeyboardModifiers modifiers);

// The record of a key press or release, stamped with the clock's time; nothing for a key without
// a virtual key code.
std::optional<OpaqueEventRef> keyEventRecord(const QKeyEvent& event);

}  // namespace platform
