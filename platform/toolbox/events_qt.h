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

// The record of a key press or release, stamped with the time it happened on the uptime clock (the
// moment it is handled when the toolkit gave it no time); nothing for a key without
// a virtual key code.
std::optional<OpaqueEventRef> keyEventRecord(const QKeyEvent& event);

// Records an input event that a toolkit window receives, ahead of the recording filter, which
// then leaves that event alone until endToolkitInputEvent. False when the event gives no record
// (a key without a virtual key code, an auto-repeated release, another kind of event).
bool recordToolkitInputEvent(QObject* receiver, QEvent* event);
void endToolkitInputEvent(QEvent* event);
// Records an input event that a filter ahead of the recording filter takes from the queue, unless
// the application recorded it ahead already; nothing for an event that gives no record.
void recordTakenInputEvent(QObject* receiver, QEvent* event);
// Makes an event recorded earlier the current event again; the live state stays as it is.
void restoreCurrentEvent(const OpaqueEventRef& event);

}  // namespace platform
