// The serial keypad's line and its key queue. The keypad sends each key as two bytes, a row byte
// (1, 2 or 3) and a state byte; the pairs decode to key codes 1 to 11 (11: all keys released). The
// codes wait in a queue of 50, newest in slot 0, oldest taken first; the null-event timer takes one
// per tick and runs its keypad button's action. Main thread only; the queue and the marker are
// used re-entrantly by the stepping actions.
#pragma once

#include "platform/cf/types.h"

// 0: never opened or closed; -1: the last open failed; else the line's descriptor.
extern SInt32 sg_PALISADE_XL__fileDescriptor;
// The last non-zero byte read, carried from one read to the next.
extern UInt8 sg_previous_buffer_value;
// The marker of the key whose action is current; a stepping action runs while it keeps its value.
extern SInt32 g_apple_remote_button_pressed;

inline constexpr SInt32 kPalisadeQueueSize = 50;
inline constexpr SInt32 kPalisadeReleaseKey = 11;

// Empties the queue, opens and configures the line (57,600 baud, 8E1, CTS/RTS, exclusive use);
// true when it is open. A failed open is logged and leaves the descriptor at -1.
bool KQPalisadeInitialize(const char* path);
// Closes an open line (descriptor 0 after); nothing when none is open. The queue stays. 0.
SInt32 PALISADE_XL__Close_connection();
void PALISADE_XL__CloseSerialPort();
// Reads what waits on the line (at most 256 bytes) and queues the keys it decodes; 1 when a key
// was queued. Nothing while the descriptor is 0.
SInt32 PALISADE_XL__Search_XL_Buffer_for_keys_and_add_to_XL_EVENT_QUE();
// Takes the oldest key, sets the marker and runs its button's action; the key code, or 0 when
// none was waiting or the descriptor is 0.
SInt32 PALISADE_XL__Process_Next_event_from_QUE();
// Queues a key code (the oldest drops out of a full queue); 0, or -1 for code 0.
SInt32 PALISADE_XL__Add_Key_to__Event_QUE(SInt32 key);
// The oldest key code, removed; 0 when the queue is empty.
SInt32 PALISADE_XL__Get_Next_Key_from_EVENT_QUE();
SInt32 PALISADE_XL__QUE_is_empty();
SInt32 PALISADE_XL__Clear_XL_EVENT_QUE();
// Kept for the menu command and start-up; they do nothing. 0.
SInt32 PALISADE_XL__Reconnect();
SInt32 PALISADE_XL__Initialise();

// The key code of a byte after the previous non-zero byte; 0 when the pair is no key.
SInt32 PALISADE_XL__Decode_Key(UInt8 previous, UInt8 byte);
