// Hotkeys: recorded from the layer's key events, matched against key events, shown as symbol and
// word texts, and archived (a damaged archive gives no hotkey).
#include "platform/appkit/event.h"
#include "platform/cf/cf.h"
#include "platform/cf/keyed_archive.h"
#include "platform/toolbox/events.h"
#include "ui/hotkeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr NSEventModifierFlags kShift = NSEventModifierFlagShift;
constexpr NSEventModifierFlags kControl = NSEventModifierFlagControl;
constexpr NSEventModifierFlags kOption = NSEventModifierFlagOption;
constexpr NSEventModifierFlags kCommand = NSEventModifierFlagCommand;
constexpr NSEventModifierFlags kCapsLock = NSEventModifierFlagCapsLock;
constexpr NSEventModifierFlags kNumericPad = NSEventModifierFlagNumericPad;
constexpr NSEventModifierFlags kFunction = 0x800000;

NSEvent* keyEvent(UInt16 code, NSEventModifierFlags flags, const char* characters = "",
                  NSEventType type = NSEventTypeKeyDown)
{
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(characters));
    return NSEvent::keyEventWithType(type, flags, text, text, false, code);
}

CFRef<Hotkey_XB*> hotkey(UInt16 code, NSEventModifierFlags flags)
{
    return CFRef<Hotkey_XB*>::adopt(Hotkey_XB::initWithKeyEvent(keyEvent(code, flags)));
}

std::string utf8(CFStringRef text) { return text ? CFStringToUTF8(text) : "(null)"; }

TEST(Hotkeys, RecordedFromTheLayersKeyEventsAndMatched)
{
    // Option+Command+K pressed: the layer's record of the key press becomes the hotkey.
    OpaqueEventRef press;
    press.eventClass = kEventClassKeyboard;
    press.eventKind = kEventRawKeyDown;
    press.cocoaType = NSEventTypeKeyDown;
    press.keyCode = 40;
    press.character = u'k';
    press.modifierFlags = kOption | kCommand;
    platform::recordInputEvent(press);
    NSEvent* recorded = NSEvent::eventWithEventRef(GetCurrentEvent());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(utf8(recorded->charactersIgnoringModifiers()), "k");
    auto key = CFRef<Hotkey_XB*>::adopt(Hotkey_XB::initWithKeyEvent(recorded));
    ASSERT_TRUE(key);
    EXPECT_EQ(utf8(key->f_displayStringWithStyle(kHotkeyStringStyleSymbols)), "\u2325\u2318K");

    const struct {
        UInt16 code;
        NSEventModifierFlags flags;
        NSEventType type;
        bool matches;
    } cases[] = {
        {40, kOption | kCommand, NSEventTypeKeyDown, true},
        {40, kOption | kCommand, NSEventTypeKeyUp, true},
        {40, kOption | kCommand | kCapsLock | kNumericPad | kFunction, NSEventTypeKeyDown, true},
        {40, kOption | kCommand | kHotkeyHelpModifierFlag, NSEventTypeKeyDown, true},
        {40, kCommand, NSEventTypeKeyDown, false},
        {40, kOption | kCommand | kShift, NSEventTypeKeyDown, false},
        {40, kOption | kCommand | kControl, NSEventTypeKeyDown, false},
        {38, kOption | kCommand, NSEventTypeKeyDown, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key->f_matchesKeyEvent(keyEvent(c.code, c.flags, "", c.type)), c.matches)
            << c.code << " " << std::hex << c.flags << " " << c.type;

    // A nil event and one of another type are refused.
    EXPECT_FALSE(key->f_matchesKeyEvent(nullptr));
    press.eventClass = kEventClassMouse;
    press.cocoaType = NSEventTypeLeftMouseDown;
    EXPECT_FALSE(key->f_matchesKeyEvent(NSEvent::eventWithEventRef(&press)));

    // Equal hotkeys: same key and the four modifiers; the copy is equal and independent.
    EXPECT_TRUE(key->isEqual(hotkey(40, kOption | kCommand | kCapsLock)));
    EXPECT_FALSE(key->isEqual(hotkey(40, kCommand)));
    auto copy = CFRef<Hotkey_XB*>::adopt(key->copyWithZone());
    EXPECT_TRUE(CFEqual(copy, key));
    EXPECT_NE(copy->p_keyEvent(), key->p_keyEvent());
    EXPECT_EQ(Hotkey_XB::initWithKeyEvent(nullptr), nullptr);
    EXPECT_EQ(Hotkey_XB::init(), nullptr);
}

TEST(Hotkeys, DisplayTexts)
{
    const struct {
        UInt16 code;
        NSEventModifierFlags flags;
        const char* characters;
        HotkeyStringStyle_XB style;
        const char* text;
    } cases[] = {
        {0, kCommand, "a", 0, "\u2318A"},
        {122, kCommand, "", 0, "\u2318 F1"},
        {49, kCommand, " ", 0, "\u2318 space"},
        {0, kCommand, "a", 1, "command + A"},
        {122, kCommand, "", 1, "command + F1"},
        {38, kControl | kOption | kCommand | kShift, "j", 0, "\u2303\u2325\u2318\u21E7J"},
        {38, kControl | kOption | kCommand | kShift, "j", 1, "control + option + command + shift + J"},
        {18, kOption, "1", 0, "\u23251"},
        {116, kControl, "", 0, "\u2303 page up"},
        {87, kNumericPad, "5", 0, "5 (keypad)"},
        {0, kHotkeyHelpModifierFlag, "a", 0, "?\u20DDA"},
        {27, 0, "-", 0, "-"},
        {51, 0, "", 0, "\u232B delete"},
        {123, kShift, "", 0, "\u21E7\u2190"},
        {102, 0, "x", 0, "X"},
        {102, kCommand, "\t", 0, "\u2318 {102}"},
        {52, 0, "", 1, "{52}"},
        {0, kCommand, "a", 7, "\u2318A"},   // an unknown style falls back to symbols
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8(StringForKeyEvent_XB(keyEvent(c.code, c.flags, c.characters), c.style)), c.text)
            << c.code << " style " << c.style;

    EXPECT_EQ(StringForKeyEvent_XB(nullptr, 0), nullptr);
    EXPECT_TRUE(IsKeypadKey(65) && IsKeypadKey(92) && IsKeypadKey(71));
    EXPECT_FALSE(IsKeypadKey(64) || IsKeypadKey(66) || IsKeypadKey(90) || IsKeypadKey(93) || IsKeypadKey(0));
    EXPECT_EQ(ManualLookupStringForKeycode_XB(10), nullptr);
    EXPECT_EQ(ManualLookupStringForKeycode_XB(127), nullptr);
}

CFRef<CFDataRef> dataOf(const std::string& text)
{
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
}

std::string uid(int n) { return "<dict><key>CF$UID</key><integer>" + std::to_string(n) + "</integer></dict>"; }

// A hotkey archive in XML: the hotkey (1), its class (2), the event (3), the event's class (4),
// the characters (5).
std::string hotkeyArchive(const std::string& hotkeyValues, int type, const std::string& characters)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>$archiver</key><string>NSKeyedArchiver</string><key>$version</key><integer>100000</integer>"
           "<key>$top</key><dict><key>root</key>" + uid(1) + "</dict><key>$objects</key><array>"
           "<string>$null</string>"
           "<dict><key>$class</key>" + uid(2) + hotkeyValues + "</dict>"
           "<dict><key>$classname</key><string>Hotkey_XB</string></dict>"
           "<dict><key>$class</key>" + uid(4) + "<key>type</key><integer>" + std::to_string(type) +
           "</integer><key>keyCode</key><integer>0</integer><key>modifierFlags</key><integer>1048576</integer>"
           "<key>characters</key>" + uid(5) + "<key>charactersIgnoringModifiers</key>" + uid(5) + "</dict>"
           "<dict><key>$classname</key><string>NSEvent</string></dict>"
           "<string>" + characters + "</string></array></dict></plist>";
}

const Hotkey_XB* unarchive(CFDataRef data, CFErrorRef* error = nullptr)
{
    return static_cast<const Hotkey_XB*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&Hotkey_XB::archiveClass()}, data, error));
}

TEST(Hotkeys, ArchiveRoundTripAndDamagedArchives)
{
    auto key = hotkey(122, kShift | kCommand);
    auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(key, nullptr));
    ASSERT_TRUE(data);
    const Hotkey_XB* back = unarchive(data);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isEqual(key));
    EXPECT_EQ(utf8(back->f_displayStringWithStyle(1)), "command + shift + F1");

    const std::string event = "<key>m_keyEvent</key>" + uid(3);
    ASSERT_NE(unarchive(dataOf(hotkeyArchive(event, 10, "a"))), nullptr);
    const struct {
        const char* name;
        std::string xml;
        bool corrupt;
    } cases[] = {
        {"no m_keyEvent", hotkeyArchive("", 10, "a"), false},
        {"event of another type", hotkeyArchive(event, 1, "a"), false},
        {"characters too long", hotkeyArchive(event, 10, std::string(kNSEventMaxCharacters + 1, 'a')), false},
        {"event is the hotkey itself", hotkeyArchive("<key>m_keyEvent</key>" + uid(1), 10, "a"), true},
        {"event refers outside", hotkeyArchive("<key>m_keyEvent</key>" + uid(40), 10, "a"), true},
        {"truncated", hotkeyArchive(event, 10, "a").substr(0, 300), true},
    };
    for (const auto& c : cases) {
        CFErrorRef error = nullptr;
        EXPECT_EQ(unarchive(dataOf(c.xml), &error), nullptr) << c.name;
        EXPECT_EQ(error != nullptr, c.corrupt) << c.name;
        if (error)
            CFRelease(error);
    }
    // Only the allowed classes are made.
    EXPECT_EQ(NSKeyedUnarchiver::unarchivedObjectOfClasses({&NSEvent::archiveClass()}, data, nullptr), nullptr);
}

}  // namespace
