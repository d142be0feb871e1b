// Input events and the input state. The layer records every keyboard and mouse event that the
// toolkit delivers to a window, before the window handles it: the record of the latest one is the
// current event (GetCurrentEvent, in both its Carbon and its Cocoa terms), and the live state of
// the keys and mouse buttons follows every event.
//
// Keys are the platform's virtual key codes (0 to 127, positions of the US layout). The mapping
// from the toolkit's keys is fixed: Command = Ctrl, Option = Alt, Control = Meta, Shift = Shift;
// the record also keeps which physical modifier keys were held. Event times are seconds of the
// clock service's uptime (platform/cf/clock.h). Main thread only.
#pragma once

#include "platform/toolbox/quickdraw.h"
#include "platform/cf/base.h"
#include "platform/cf/types.h"

#include <vector>

using EventTime = double;
using EventParamName = OSType;
using EventParamType = OSType;
using ByteCount = unsigned long;
using CGKeyCode = UInt16;
using CGEventSourceStateID = SInt32;

// Classic modifier bits (Carbon events and GetCurrentKeyModifiers).
enum : UInt32 {
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    alphaLock = 0x0400,
    optionKey = 0x0800,
    controlKey = 0x1000,
};

// Cocoa modifier flags.
enum : unsigned long {
    NSEventModifierFlagCapsLock = 1ul << 16,
    NSEventModifierFlagShift = 1ul << 17,
    NSEventModifierFlagControl = 1ul << 18,
    NSEventModifierFlagOption = 1ul << 19,
    NSEventModifierFlagCommand = 1ul << 20,
    NSEventModifierFlagNumericPad = 1ul << 21,
};

// Cocoa event types.
enum : unsigned long {
    NSEventTypeLeftMouseDown = 1,
    NSEventTypeLeftMouseUp = 2,
    NSEventTypeRightMouseDown = 3,
    NSEventTypeRightMouseUp = 4,
    NSEventTypeMouseMoved = 5,
    NSEventTypeLeftMouseDragged = 6,
    NSEventTypeRightMouseDragged = 7,
    NSEventTypeMouseEntered = 8,
    NSEventTypeMouseExited = 9,
    NSEventTypeKeyDown = 10,
    NSEventTypeKeyUp = 11,
    NSEventTypeFlagsChanged = 12,
    NSEventTypeScrollWheel = 22,
    NSEventTypeOtherMouseDown = 25,
    NSEventTypeOtherMouseUp = 26,
    NSEventTypeOtherMouseDragged = 27,
    NSEventTypeMagnify = 30,
};

// Carbon event classes and kinds.
enum : UInt32 {
    kEventClassKeyboard = 0x6B657962,   // 'keyb'
    kEventClassMouse = 0x6D6F7573,      // 'mous'
    kEventRawKeyDown = 1,
    kEventRawKeyRepeat = 2,
    kEventRawKeyUp = 3,
    kEventRawKeyModifiersChanged = 4,
    kEventMouseDown = 1,
    kEventMouseUp = 2,
    kEventMouseMoved = 5,
    kEventMouseDragged = 6,
};

enum : EventParamName {
    kEventParamKeyModifiers = 0x6B6D6F64,   // 'kmod': UInt32, classic modifier bits
    kEventParamClickCount = 0x63636E74,     // 'ccnt': UInt32, mouse-down events only
};
enum : EventParamType {
    typeUInt32 = 0x6D61676E,        // 'magn'
    typeCFStringRef = 0x63667374,   // 'cfst': a CFStringRef, which the event retains
    typeVoidPtr = 0x766F6964,       // 'void': an address, kept as given
};
enum : OSStatus {
    eventParameterNotFoundErr = -9870,
    eventNotHandledErr = -9874,
};
enum : UInt32 {
    kEventAttributeNone = 0,
    kEventAttributeUserEvent = 1,
};

// A parameter of an event that the program made.
struct EventParameter {
    EventParamName name = 0;
    EventParamType type = 0;
    std::vector<unsigned char> bytes;   // the value as given
    CFRef<CFTypeRef> object;            // typeCFStringRef: the event's own reference to the string
};

// The physical modifier keys held (the toolkit's own keys, before the mapping).
enum : UInt32 {
    kPhysicalControlKey = 1,
    kPhysicalAltKey = 2,
    kPhysicalMetaKey = 4,
    kPhysicalShiftKey = 8,
};

// The mouse buttons of an event: 1 primary, 2 secondary, 3 middle.
enum : UInt16 {
    kPrimaryButtonNumber = 1,
    kSecondaryButtonNumber = 2,
    kMiddleButtonNumber = 3,
};

// One input event, in Carbon and Cocoa terms.
struct OpaqueEventRef {
    UInt32 eventClass = 0;             // kEventClassKeyboard or kEventClassMouse
    UInt32 eventKind = 0;
    unsigned long cocoaType = 0;       // NSEventType
    EventTime time = 0;
    UInt16 keyCode = 0;                // keyboard events: the virtual key code
    UniChar character = 0;             // keyboard events: the character typed (arrows 28 to 31, Home 1,
                                       // End 4, Page Up 11, Page Down 12), 0 for none
    UInt32 carbonModifiers = 0;        // cmdKey, shiftKey, optionKey, controlKey
    unsigned long modifierFlags = 0;   // NSEventModifierFlag…
    UInt32 physicalModifiers = 0;      // kPhysical…Key
    UInt32 clickCount = 0;             // mouse-down and mouse-up events: 1, 2 for a double click…
    UInt16 mouseButton = 0;            // mouse events: the button number
    Point where{0, 0};                 // global position of the mouse
    UInt32 attributes = 0;             // made events: kEventAttribute…
    std::vector<EventParameter> parameters;   // made events: set by SetEventParameter
};
using EventRef = OpaqueEventRef*;

// The latest recorded event; null before the first one. The record is the same for every event:
// recording the next event overwrites it.
EventRef GetCurrentEvent();
EventTime GetEventTime(EventRef event);
UInt32 GetEventClass(EventRef event);
UInt32 GetEventKind(EventRef event);
// Copies a parameter of the event (kEventParamKeyModifiers, kEventParamClickCount, both of type
// typeUInt32, or one that SetEventParameter gave a made event, of its own type) into data;
// eventParameterNotFoundErr when the event has no such parameter, paramErr for another type or a
// buffer too small. A typeCFStringRef parameter copies out the event's string, not retained.
[[nodiscard]] OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType, EventParamType* actualType,
                           ByteCount bufferSize, ByteCount* actualSize, void* data);

// Events that the program makes, of its own classes. CreateEvent hands the caller one reference;
// RetainEvent adds one and ReleaseEvent gives one back, freeing the event at the last. An event is
// made, filled and released on any thread, by one thread at a time; once posted (event_queue.h)
// it is read on the main thread. Retaining or releasing an event that was not made does nothing.
[[nodiscard]] OSStatus CreateEvent(CFAllocatorRef allocator, UInt32 eventClass, UInt32 kind, EventTime when, UInt32 attributes,
                     EventRef* outEvent);
// Sets (or replaces) the parameter; paramErr without an event, a name or data, or for a
// typeCFStringRef value whose size is not that of a string reference.
[[nodiscard]] OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, ByteCount size, const void* data);
EventRef RetainEvent(EventRef event);
void ReleaseEvent(EventRef event);

// The live state: modifier keys held now (classic bits), the time of the latest recorded event,
// the buttons held (bit 0 primary, bit 1 secondary, bit 2 middle), the mouse position (global).
UInt32 GetCurrentKeyModifiers();
EventTime GetLastUserEventTime();
// Now, on the clock of event times (the clock service's uptime).
EventTime GetCurrentEventTime();
UInt32 GetCurrentButtonState();
// How many mouse-button releases have been recorded: loops that poll the buttons between passes
// count a quick click from it, whose press and release came within one pass.
UInt32 GetButtonReleaseCount();
void GetGlobalMouse(Point* where);

// True while the key with that virtual key code is held. Only the combined state (0) is kept.
enum : CGEventSourceStateID { kCGEventSourceStateCombinedSessionState = 0 };
bool CGEventSourceKeyState(CGEventSourceStateID state, CGKeyCode key);

namespace platform {

// Records an event: it becomes the current event and the live state follows it. The toolkit's
// events arrive here through the filter; tests script input with it.
void recordInputEvent(const OpaqueEventRef& event);
// Releases every key and button and forgets the clicks counted, as when the application loses
// the keyboard: the next press is a first click.
void releaseAllInput();
// Installs the filter on the widget application once it exists (windows do so when they are
// made); does nothing before.
void installInputRecording();

}  // namespace platform
