// The current event, the input state, the fixed key mapping and the application's event filter.
// The filter records the events that the toolkit delivers to its windows (each input event reaches
// its window once, before the widgets see it), so that no event is recorded twice.
#include "platform/toolbox/events_qt.h"

#include "platform/cf/clock.h"
#include "platform/cf/string.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct InputState {
    std::bitset<128> keysDown;
    UInt32 buttons = 0;
    UInt32 releases = 0;
    Point mouse{0, 0};
    EventTime lastEventTime = 0;
};

InputState gState;
std::optional<OpaqueEventRef> gCurrent;

// The time an input event happened, on the uptime clock. The toolkit stamps events in milliseconds
// of a clock of its own (the window system's, or the toolkit's for events it makes up); the offset
// between such a clock and ours is the smallest difference yet seen between an event's stamp and
// the moment it is handled, since no event is handled before it happens. A difference more than
// kSpreadSeconds away from every offset known is taken for another clock (or one that wrapped or
// restarted): it is remembered, and that event, like one without a stamp, takes the moment it is
// handled.
class EventClock {
public:
    EventTime timeOf(const QInputEvent& event)
    {
        const double now = platform::clock().uptimeSeconds();
        if (event.timestamp() == 0)
            return now;
        const double stamp = static_cast<double>(event.timestamp()) / 1000.0;
        const double difference = now - stamp;
        const auto above = std::upper_bound(offsets_.begin(), offsets_.end(), difference);
        if (above != offsets_.end() && *above - difference <= kSpreadSeconds) {
            *above = difference;   // handled sooner than any event before it
            return now;
        }
        if (above != offsets_.begin() && difference - *std::prev(above) <= kSpreadSeconds)
            return stamp + *std::prev(above);
        offsets_.insert(above, difference);
        if (offsets_.size() > kClocks)
            offsets_.erase(std::ranges::max_element(offsets_, {}, [&](double o) { return std::abs(o - difference); }));
        return now;
    }

private:
    static constexpr double kSpreadSeconds = 10;
    static constexpr std::size_t kClocks = 4;
    std::vector<double> offsets_;   // ascending
};

EventClock gEventClock;

enum : UInt16 {
    kCommandKeyCode = 55,
    kShiftKeyCode = 56,
    kCapsLockKeyCode = 57,
    kOptionKeyCode = 58,
    kControlKeyCode = 59,
    kRightShiftKeyCode = 60,
    kRightOptionKeyCode = 61,
    kRightControlKeyCode = 62,
    kRightCommandKeyCode = 54,
};

struct KeyCode {
    int qtKey;
    UInt16 code;
};

// Keys by the character or function they have on the US layout; shifted characters give the
// code of their key.
constexpr KeyCode kKeys[] = {
    {Qt::Key_A, 0}, {Qt::Key_S, 1}, {Qt::Key_D, 2}, {Qt::Key_F, 3}, {Qt::Key_H, 4}, {Qt::Key_G, 5},
    {Qt::Key_Z, 6}, {Qt::Key_X, 7}, {Qt::Key_C, 8}, {Qt::Key_V, 9}, {Qt::Key_B, 11}, {Qt::Key_Q, 12},
    {Qt::Key_W, 13}, {Qt::Key_E, 14}, {Qt::Key_R, 15}, {Qt::Key_Y, 16}, {Qt::Key_T, 17},
    {Qt::Key_1, 18}, {Qt::Key_Exclam, 18}, {Qt::Key_2, 19}, {Qt::Key_At, 19}, {Qt::Key_3, 20},
    {Qt::Key_NumberSign, 20}, {Qt::Key_4, 21}, {Qt::Key_Dollar, 21}, {Qt::Key_6, 22}, {Qt::Key_AsciiCircum, 22},
    {Qt::Key_5, 23}, {Qt::Key_Percent, 23}, {Qt::Key_Equal, 24}, {Qt::Key_Plus, 24}, {Qt::Key_9, 25},
    {Qt::Key_ParenLeft, 25}, {Qt::Key_7, 26}, {Qt::Key_Ampersand, 26}, {Qt::Key_Minus, 27},
    {Qt::Key_Underscore, 27}, {Qt::Key_8, 28}, {Qt::Key_Asterisk, 28}, {Qt::Key_0, 29}, {Qt::Key_ParenRight, 29},
    {Qt::Key_BracketRight, 30}, {Qt::Key_BraceRight, 30}, {Qt::Key_O, 31}, {Qt::Key_U, 32},
    {Qt::Key_BracketLeft, 33}, {Qt::Key_BraceLeft, 33}, {Qt::Key_I, 34}, {Qt::Key_P, 35}, {Qt::Key_Return, 36},
    {Qt::Key_L, 37}, {Qt::Key_J, 38}, {Qt::Key_Apostrophe, 39}, {Qt::Key_QuoteDbl, 39}, {Qt::Key_K, 40},
    {Qt::Key_Semicolon, 41}, {Qt::Key_Colon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Bar, 42}, {Qt::Key_Comma, 43},
    {Qt::Key_Less, 43}, {Qt::Key_Slash, 44}, {Qt::Key_Question, 44}, {Qt::Key_N, 45}, {Qt::Key_M, 46},
    {Qt::Key_Period, 47}, {Qt::Key_Greater, 47}, {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48}, {Qt::Key_Space, 49},
    {Qt::Key_QuoteLeft, 50}, {Qt::Key_AsciiTilde, 50}, {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53},
    {Qt::Key_Control, kCommandKeyCode}, {Qt::Key_Shift, kShiftKeyCode}, {Qt::Key_CapsLock, kCapsLockKeyCode},
    {Qt::Key_Alt, kOptionKeyCode}, {Qt::Key_Meta, kControlKeyCode}, {Qt::Key_AltGr, kRightOptionKeyCode},
    {Qt::Key_F17, 64}, {Qt::Key_Clear, 71}, {Qt::Key_NumLock, 71}, {Qt::Key_VolumeUp, 72},
    {Qt::Key_VolumeDown, 73}, {Qt::Key_VolumeMute, 74}, {Qt::Key_Enter, 76}, {Qt::Key_F18, 79},
    {Qt::Key_F19, 80}, {Qt::Key_F20, 90}, {Qt::Key_F5, 96}, {Qt::Key_F6, 97}, {Qt::Key_F7, 98}, {Qt::Key_F3, 99},
    {Qt::Key_F8, 100}, {Qt::Key_F9, 101}, {Qt::Key_F11, 103}, {Qt::Key_F13, 105}, {Qt::Key_F16, 106},
    {Qt::Key_F14, 107}, {Qt::Key_F10, 109}, {Qt::Key_F12, 111}, {Qt::Key_F15, 113}, {Qt::Key_Help, 114},
    {Qt::Key_Insert, 114}, {Qt::Key_Home, 115}, {Qt::Key_PageUp, 116}, {Qt::Key_Delete, 117}, {Qt::Key_F4, 118},
    {Qt::Key_End, 119}, {Qt::Key_F2, 120}, {Qt::Key_PageDown, 121}, {Qt::Key_F1, 122}, {Qt::Key_Left, 123},
    {Qt::Key_Right, 124}, {Qt::Key_Down, 125}, {Qt::Key_Up, 126},
};

// Keys of the numeric keypad.
constexpr KeyCode kKeypadKeys[] = {
    {Qt::Key_Period, 65}, {Qt::Key_Comma, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69}, {Qt::Key_Clear, 71},
    {Qt::Key_NumLock, 71}, {Qt::Key_Slash, 75}, {Qt::Key_Enter, 76}, {Qt::Key_Minus, 78}, {Qt::Key_Equal, 81},
    {Qt::Key_0, 82}, {Qt::Key_1, 83}, {Qt::Key_2, 84}, {Qt::Key_3, 85}, {Qt::Key_4, 86}, {Qt::Key_5, 87},
    {Qt::Key_6, 88}, {Qt::Key_7, 89}, {Qt::Key_8, 91}, {Qt::Key_9, 92},
};

template <std::size_t N>
std::optional<UInt16> lookUp(const KeyCode (&table)[N], int qtKey)
{
    for (const KeyCode& entry : table) {
        if (entry.qtKey == qtKey)
            return entry.code;
    }
    return std::nullopt;
}

// The modifier that a modifier key stands for, so that a record tells the state after its key.
Qt::KeyboardModifier modifierOfKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

void setModifierKeysFrom(UInt32 physical)
{
    gState.keysDown.set(kCommandKeyCode, (physical & kPhysicalControlKey) != 0);
    gState.keysDown.set(kShiftKeyCode, (physical & kPhysicalShiftKey) != 0);
    gState.keysDown.set(kOptionKeyCode, (physical & kPhysicalAltKey) != 0);
    gState.keysDown.set(kControlKeyCode, (physical & kPhysicalMetaKey) != 0);
}

UInt32 buttonBit(UInt16 button)
{
    return button == 0 ? 0 : 1u << (button - 1);
}

Point globalPoint(QPointF global)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const QPointF origin = primary ? QPointF(primary->geometry().topLeft()) : QPointF();
    const QPoint p = (global - origin).toPoint();
    return {static_cast<SInt16>(p.y()), static_cast<SInt16>(p.x())};
}

UInt16 buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return kPrimaryButtonNumber;
    case Qt::RightButton: return kSecondaryButtonNumber;
    case Qt::NoButton: return 0;
    default: return kMiddleButtonNumber;
    }
}

unsigned long cocoaMouseType(QEvent::Type type, UInt16 button, Qt::MouseButtons held)
{
    if (type == QEvent::MouseMove) {
        if (held & Qt::LeftButton)
            return NSEventTypeLeftMouseDragged;
        if (held & Qt::RightButton)
            return NSEventTypeRightMouseDragged;
        return held ? NSEventTypeOtherMouseDragged : NSEventTypeMouseMoved;
    }
    const bool down = type == QEvent::MouseButtonPress;
    if (button == kPrimaryButtonNumber)
        return down ? NSEventTypeLeftMouseDown : NSEventTypeLeftMouseUp;
    if (button == kSecondaryButtonNumber)
        return down ? NSEventTypeRightMouseDown : NSEventTypeRightMouseUp;
    return down ? NSEventTypeOtherMouseDown : NSEventTypeOtherMouseUp;
}

// Counts clicks of one button that follow each other closely in time and place.
class ClickCounter {
public:
    UInt32 press(UInt16 button, EventTime time, QPointF where)
    {
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool paired = button == button_ && time >= time_ && time - time_ <= hints->mouseDoubleClickInterval() / 1000.0 &&
                            (where - where_).manhattanLength() <= hints->mouseDoubleClickDistance();
        count_ = paired ? count_ + 1 : 1;
        button_ = button;
        time_ = time;
        where_ = where;
        return count_;
    }
    UInt32 count() const { return count_; }
    void forget() { *this = ClickCounter(); }

private:
    UInt16 button_ = 0;
    EventTime time_ = 0;
    QPointF where_;
    UInt32 count_ = 0;
};

std::optional<OpaqueEventRef> mouseEventRecord(const QMouseEvent& event, ClickCounter& clicks)
{
    OpaqueEventRef record;
    record.eventClass = kEventClassMouse;
    record.time = gEventClock.timeOf(event);
    record.mouseButton = buttonNumber(event.button());
    record.where = globalPoint(event.globalPosition());
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    record.carbonModifiers = platform::carbonModifiersOf(modifiers);
    record.modifierFlags = platform::cocoaModifierFlagsOf(modifiers);
    record.physicalModifiers = platform::physicalModifiersOf(modifiers);
    record.cocoaType = cocoaMouseType(event.type(), record.mouseButton, event.buttons());
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        record.eventKind = kEventMouseDown;
        record.clickCount = clicks.press(record.mouseButton, record.time, event.globalPosition());
        break;
    case QEvent::MouseButtonRelease:
        record.eventKind = kEventMouseUp;
        record.clickCount = clicks.count();
        break;
    default:
        record.eventKind = event.buttons() ? kEventMouseDragged : kEventMouseMoved;
        break;
    }
    return record;
}

ClickCounter gClicks;
// The event that the application recorded ahead of the filter, while it is being delivered.
const QEvent* gRecordedAhead = nullptr;

std::optional<OpaqueEventRef> recordOf(const QObject* receiver, QEvent* event)
{
    if (!receiver->isWindowType())
        return std::nullopt;
    switch (event->type()) {
    case QEvent::KeyPress:
        return platform::keyEventRecord(*static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return std::nullopt;
        return platform::keyEventRecord(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        return mouseEventRecord(*static_cast<QMouseEvent*>(event), gClicks);
    default:
        return std::nullopt;
    }
}

class InputFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationStateChange) {
            if (static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
                platform::releaseAllInput();
            return false;
        }
        if (event == gRecordedAhead)
            return false;
        if (const std::optional<OpaqueEventRef> record = recordOf(receiver, event))
            platform::recordInputEvent(*record);
        return false;
    }
};

constexpr UInt16 kTabKeyCode = 48;

// The character codes that the platform gives the keys without text.
UniChar functionKeyCharacter(UInt16 keyCode)
{
    switch (keyCode) {
    case kTabKeyCode: return 9;   // also with Shift or Control, which give it no text or another one
    case 51: return 8;      // backspace
    case 117: return 127;   // forward delete
    case 115: return 1;     // Home
    case 119: return 4;     // End
    case 116: return 11;    // Page Up
    case 121: return 12;    // Page Down
    case 123: return 28;    // left arrow
    case 124: return 29;    // right arrow
    case 126: return 30;    // up arrow
    case 125: return 31;    // down arrow
    default: return 0;
    }
}

}  // namespace

namespace platform {

std::optional<UInt16> macKeyCode(int qtKey, bool keypad)
{
    if (keypad) {
        if (std::optional<UInt16> code = lookUp(kKeypadKeys, qtKey))
            return code;
    }
    return lookUp(kKeys, qtKey);
}

UInt32 carbonModifiersOf(Qt::KeyboardModifiers modifiers)
{
    UInt32 bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= cmdKey;
    if (modifiers & Qt::ShiftModifier)
        bits |= shiftKey;
    if (modifiers & Qt::AltModifier)
        bits |= optionKey;
    if (modifiers & Qt::MetaModifier)
        bits |= controlKey;
    return bits;
}

unsigned long cocoaModifierFlagsOf(Qt::KeyboardModifiers modifiers)
{
    unsigned long flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= NSEventModifierFlagCommand;
    if (modifiers & Qt::ShiftModifier)
        flags |= NSEventModifierFlagShift;
    if (modifiers & Qt::AltModifier)
        flags |= NSEventModifierFlagOption;
    if (modifiers & Qt::MetaModifier)
        flags |= NSEventModifierFlagControl;
    if (modifiers & Qt::KeypadModifier)
        flags |= NSEventModifierFlagNumericPad;
    return flags;
}

UInt32 physicalModifiersOf(Qt::KeyboardModifiers modifiers)
{
    UInt32 bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= kPhysicalControlKey;
    if (modifiers & Qt::AltModifier)
        bits |= kPhysicalAltKey;
    if (modifiers & Qt::MetaModifier)
        bits |= kPhysicalMetaKey;
    if (modifiers & Qt::ShiftModifier)
        bits |= kPhysicalShiftKey;
    return bits;
}

namespace {

// Command (Ctrl) with a letter types the letter, as on the Mac, where the window system gives
// Ctrl's control character instead.
std::optional<UniChar> commandLetter(const QKeyEvent& event)
{
    const int key = event.key();
    if (!event.modifiers().testFlag(Qt::ControlModifier) || key < Qt::Key_A || key > Qt::Key_Z ||
        event.text().at(0).unicode() >= 0x20)
        return std::nullopt;
    const char base = event.modifiers().testFlag(Qt::ShiftModifier) ? 'A' : 'a';
    return static_cast<UniChar>(base + (key - Qt::Key_A));
}

}  // namespace

std::optional<OpaqueEventRef> keyEventRecord(const QKeyEvent& event)
{
    Qt::KeyboardModifiers modifiers = event.modifiers();
    const std::optional<UInt16> code = macKeyCode(event.key(), modifiers.testFlag(Qt::KeypadModifier));
    if (!code)
        return std::nullopt;
    const bool down = event.type() == QEvent::KeyPress;
    OpaqueEventRef record;
    record.eventClass = kEventClassKeyboard;
    record.time = gEventClock.timeOf(event);
    record.keyCode = *code;
    if (!event.text().isEmpty() && *code != kTabKeyCode)
        record.character = commandLetter(event).value_or(event.text().at(0).unicode());
    else
        record.character = functionKeyCharacter(*code);
    if (const Qt::KeyboardModifier own = modifierOfKey(event.key()); own != Qt::NoModifier) {
        modifiers.setFlag(own, down);
        record.eventKind = kEventRawKeyModifiersChanged;
        record.cocoaType = NSEventTypeFlagsChanged;
    } else {
        record.eventKind = !down ? kEventRawKeyUp : event.isAutoRepeat() ? kEventRawKeyRepeat : kEventRawKeyDown;
        record.cocoaType = down ? NSEventTypeKeyDown : NSEventTypeKeyUp;
    }
    record.carbonModifiers = carbonModifiersOf(modifiers);
    record.modifierFlags = cocoaModifierFlagsOf(modifiers);
    record.physicalModifiers = physicalModifiersOf(modifiers);
    return record;
}

void recordInputEvent(const OpaqueEventRef& event)
{
    gCurrent = event;
    gState.lastEventTime = event.time;
    setModifierKeysFrom(event.physicalModifiers);
    if (event.eventClass == kEventClassKeyboard && event.keyCode < gState.keysDown.size()) {
        if (event.eventKind == kEventRawKeyDown || event.eventKind == kEventRawKeyRepeat)
            gState.keysDown.set(event.keyCode);
        else if (event.eventKind == kEventRawKeyUp)
            gState.keysDown.reset(event.keyCode);
    }
    if (event.eventClass == kEventClassMouse) {
        gState.mouse = event.where;
        if (event.eventKind == kEventMouseDown)
            gState.buttons |= buttonBit(event.mouseButton);
        else if (event.eventKind == kEventMouseUp) {
            gState.buttons &= ~buttonBit(event.mouseButton);
            ++gState.releases;
        }
    }
}

bool recordToolkitInputEvent(QObject* receiver, QEvent* event)
{
    const std::optional<OpaqueEventRef> record = recordOf(receiver, event);
    if (!record)
        return false;
    recordInputEvent(*record);
    gRecordedAhead = event;
    return true;
}

void endToolkitInputEvent(QEvent* event)
{
    if (gRecordedAhead == event)
        gRecordedAhead = nullptr;
}

void recordTakenInputEvent(QObject* receiver, QEvent* event)
{
    if (event == gRecordedAhead)
        return;
    if (const std::optional<OpaqueEventRef> record = recordOf(receiver, event))
        recordInputEvent(*record);
}

void restoreCurrentEvent(const OpaqueEventRef& event)
{
    gCurrent = event;
}

void releaseAllInput()
{
    gState.keysDown.reset();
    gState.buttons = 0;
    gClicks.forget();
}

void installInputRecording()
{
    static bool installed = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (installed || !qobject_cast<QApplication*>(application))
        return;
    installed = true;
    application->installEventFilter(new InputFilter(application));
}

}  // namespace platform

EventRef GetCurrentEvent()
{
    return gCurrent ? &*gCurrent : nullptr;
}

EventTime GetEventTime(EventRef event)
{
    return event ? event->time : 0;
}

UInt32 GetEventClass(EventRef event)
{
    return event ? event->eventClass : 0;
}

UInt32 GetEventKind(EventRef event)
{
    return event ? event->eventKind : 0;
}

namespace {

// Marks the events that CreateEvent made, among the attributes.
constexpr UInt32 kMadeEvent = 1u << 31;

// A made event with its count of references.
struct MadeEvent : OpaqueEventRef {
    std::atomic<int> references{1};
};

MadeEvent* madeEvent(EventRef event)
{
    return event && (event->attributes & kMadeEvent) ? static_cast<MadeEvent*>(event) : nullptr;
}

const EventParameter* findParameter(EventRef event, EventParamName name)
{
    const auto found = std::find_if(event->parameters.begin(), event->parameters.end(),
                                    [name](const EventParameter& parameter) { return parameter.name == name; });
    return found == event->parameters.end() ? nullptr : &*found;
}

}  // namespace

OSStatus CreateEvent(CFAllocatorRef, UInt32 eventClass, UInt32 kind, EventTime when, UInt32 attributes, EventRef* outEvent)
{
    if (!outEvent)
        return paramErr;
    auto* event = new MadeEvent;
    event->eventClass = eventClass;
    event->eventKind = kind;
    event->time = when;
    event->attributes = attributes | kMadeEvent;
    *outEvent = event;
    return noErr;
}

OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, ByteCount size, const void* data)
{
    if (!event || !name || !data || (type == typeCFStringRef && size != sizeof(CFStringRef)))
        return paramErr;
    EventParameter parameter;
    parameter.name = name;
    parameter.type = type;
    const auto* bytes = static_cast<const unsigned char*>(data);
    parameter.bytes.assign(bytes, bytes + size);
    if (type == typeCFStringRef)
        parameter.object = CFRef<CFTypeRef>::retain(*static_cast<const CFStringRef*>(data));
    auto& parameters = event->parameters;
    std::erase_if(parameters, [name](const EventParameter& kept) { return kept.name == name; });
    parameters.push_back(std::move(parameter));
    return noErr;
}

EventRef RetainEvent(EventRef event)
{
    if (MadeEvent* made = madeEvent(event))
        made->references.fetch_add(1);
    return event;
}

void ReleaseEvent(EventRef event)
{
    if (MadeEvent* made = madeEvent(event); made && made->references.fetch_sub(1) == 1)
        delete made;
}

OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType, EventParamType* actualType,
                           ByteCount bufferSize, ByteCount* actualSize, void* data)
{
    if (!event)
        return paramErr;
    if (const EventParameter* parameter = findParameter(event, name)) {
        if (desiredType != parameter->type || !data || bufferSize < parameter->bytes.size())
            return paramErr;
        std::memcpy(data, parameter->bytes.data(), parameter->bytes.size());
        if (actualType)
            *actualType = parameter->type;
        if (actualSize)
            *actualSize = parameter->bytes.size();
        return noErr;
    }
    UInt32 value = 0;
    if (name == kEventParamKeyModifiers)
        value = event->carbonModifiers;
    else if (name == kEventParamClickCount && event->eventClass == kEventClassMouse &&
             (event->eventKind == kEventMouseDown || event->eventKind == kEventMouseUp))
        value = event->clickCount;
    else
        return eventParameterNotFoundErr;
    if (desiredType != typeUInt32 || !data || bufferSize < sizeof value)
        return paramErr;
    std::memcpy(data, &value, sizeof value);
    if (actualType)
        *actualType = typeUInt32;
    if (actualSize)
        *actualSize = sizeof value;
    return noErr;
}

UInt32 GetCurrentKeyModifiers()
{
    const auto held = [](UInt16 left, UInt16 right) { return gState.keysDown[left] || gState.keysDown[right]; };
    UInt32 bits = 0;
    if (held(kCommandKeyCode, kRightCommandKeyCode))
        bits |= cmdKey;
    if (held(kShiftKeyCode, kRightShiftKeyCode))
        bits |= shiftKey;
    if (held(kOptionKeyCode, kRightOptionKeyCode))
        bits |= optionKey;
    if (held(kControlKeyCode, kRightControlKeyCode))
        bits |= controlKey;
    if (gState.keysDown[kCapsLockKeyCode])
        bits |= alphaLock;
    return bits;
}

EventTime GetLastUserEventTime()
{
    return gState.lastEventTime;
}

EventTime GetCurrentEventTime()
{
    return platform::clock().uptimeSeconds();
}

UInt32 GetCurrentButtonState()
{
    return gState.buttons;
}

UInt32 GetButtonReleaseCount()
{
    return gState.releases;
}

void GetGlobalMouse(Point* where)
{
    if (where)
        *where = gState.mouse;
}

bool CGEventSourceKeyState(CGEventSourceStateID, CGKeyCode key)
{
    return key < gState.keysDown.size() && gState.keysDown[key];
}
