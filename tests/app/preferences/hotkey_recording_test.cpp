// Hotkey capture: titles of keys, entries stored at the armed index, cleared entries, refusals of
// menu shortcuts and of combinations already used, and the availability test.
#include "app/menus/command_dispatcher.h"
#include "app/preferences/hotkey_recording.h"
#include "ui/preferences/preference_store.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Prefs = Quillmatch_Preferences;

constexpr UInt16 kF5 = 96;
constexpr UInt16 kSpace = 49;
constexpr UInt16 kReturn = 36;
constexpr UInt16 kDelete = 51;
constexpr UInt16 kEscape = 53;
constexpr UInt16 kKeyM = 46;
constexpr UInt16 kKeyG = 5;

OpaqueEventRef keyDown(UInt16 keyCode, UniChar character, UInt32 carbon = 0, unsigned long cocoa = 0)
{
    OpaqueEventRef event;
    event.eventClass = kEventClassKeyboard;
    event.eventKind = kEventRawKeyDown;
    event.cocoaType = NSEventTypeKeyDown;
    event.keyCode = keyCode;
    event.character = character;
    event.carbonModifiers = carbon;
    event.modifierFlags = cocoa;
    return event;
}

std::string text(CFStringRef value)
{
    return value ? CFStringToUTF8(value) : std::string("(null)");
}

std::string stored(const char* pane, const char* key, long position)
{
    const CFRef<CFStringRef> p = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pane));
    const CFRef<CFStringRef> k = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    return text(Prefs::string_forPane_withKey_atArrayPosition(p.get(), k.get(), position));
}

struct Button : KQHotkeyButton {
    void setHotkeyTitle(CFStringRef value) override { title = text(value); }
    void switchOff() override { ++switchedOff; }
    std::string title;
    int switchedOff = 0;
};

struct MoviesPane : KQMoviesHotkeyPane {
    void set_Hotkey_For_Button(CFStringRef value) override { titles.push_back(text(value)); }
    void Reset_all_Hotkey_Buttons() override { ++resets; }
    std::vector<std::string> titles;
    int resets = 0;
};

class HotkeyRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prefs::sharedQuillmatch_Preferences();
        Initialise_Menu_Bar();
        hotkeys_->hotkey_Recording_Buttons() = {&button_, &other_};
        hotkeys_->setMovies_Pane(&movies_);
    }
    void TearDown() override
    {
        hotkeys_->armButton(nullptr, -1);
        hotkeys_->hotkey_Recording_Buttons().clear();
        hotkeys_->setMovies_Pane(nullptr);
        Prefs::sharedQuillmatch_Preferences()->set_defaults_preferences_dictionaries();
    }
    bool record(OpaqueEventRef event, SInt32 index)
    {
        hotkeys_->armButton(&button_, index);
        return hotkeys_->Set_Hotkey_Field_Value(&event);
    }

    Quillmatch_Hotkeys* hotkeys_ = Quillmatch_Hotkeys::shared();
    Button button_;
    Button other_;
    MoviesPane movies_;
    testsupport::ScopedFakeClock clock_;
};

TEST_F(HotkeyRecording, TitlesOfKeys)
{
    struct Case {
        OpaqueEventRef event;
        const char* title;
    };
    const Case cases[] = {
        {keyDown(kF5, 0, cmdKey, NSEventModifierFlagCommand), "⌘F5"},
        {keyDown(kSpace, ' '), "Space"},
        {keyDown(kReturn, '\r'), "Return"},
        {keyDown(kKeyG, 'G', shiftKey | optionKey, NSEventModifierFlagShift | NSEventModifierFlagOption), "⇧⌥g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        OpaqueEventRef event = c.event;
        EXPECT_EQ(text(hotkeys_->getEventDetails(NSEvent::eventWithEventRef(&event))), c.title);
    }
    const NSEvent* function = NSEvent::keyEventWithType(NSEventTypeKeyDown, NSEventModifierFlagCommand | (1ul << 23),
                                                        CFSTR("\uF708"), CFSTR("\uF708"), false, kF5);
    EXPECT_EQ(text(hotkeys_->getEventDetails(function)), "⌘F5");
    EXPECT_EQ(text(Quillmatch_Hotkeys::get_function_string(0xF72C)), "⇞");
    EXPECT_EQ(text(Quillmatch_Hotkeys::get_function_string(0xF726)), "F35");
    EXPECT_EQ(text(Quillmatch_Hotkeys::get_function_string(0xF748)), "");
    EXPECT_EQ(text(Quillmatch_Hotkeys::get_characters_from_string(CFSTR("\x1B"))), "⎋");
    EXPECT_EQ(text(Quillmatch_Hotkeys::get_characters_from_string(CFSTR("ab"))), "ab");
}

TEST_F(HotkeyRecording, MultiviewHotkeyStoresItsEntryAndXmlForm)
{
    EXPECT_TRUE(record(keyDown(kF5, 0x10, cmdKey, NSEventModifierFlagCommand), 202));
    EXPECT_EQ(stored("Movies", "multiview_keycodes", 2), "96");
    EXPECT_EQ(stored("Movies", "multiview_modifiers", 2), "256");
    EXPECT_EQ(stored("Movies", "multiview_keys", 2), "16");
    EXPECT_EQ(stored("Movies", "multiview_button_text", 2), "⌘F5");
    EXPECT_EQ(stored("Movies", "multiview_xml_buttons", 2), "<MODIFIERS>256</MODIFIERS><CHAR>16</CHAR><KEY>96</KEY>");
    EXPECT_EQ(button_.title, "⌘F5");
    EXPECT_EQ(other_.switchedOff, 1);
    EXPECT_EQ(movies_.titles, (std::vector<std::string>{"⌘F5"}));
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 0);
}

TEST_F(HotkeyRecording, BackspaceClearsAndEscapeRecordsNothing)
{
    EXPECT_TRUE(record(keyDown(kDelete, 8), 3));
    EXPECT_EQ(stored("Palisade", "palisade_keys", 3), "-1");
    EXPECT_EQ(stored("Palisade", "palisade_keycodes", 3), "255");
    EXPECT_EQ(stored("Palisade", "palisade_modifiers", 3), "0");
    EXPECT_EQ(stored("Palisade", "palisade_button_text", 3), "NONE");
    EXPECT_EQ(button_.title, "NONE");

    button_.title.clear();
    EXPECT_FALSE(record(keyDown(kEscape, 27), 101));
    EXPECT_EQ(button_.title, "");
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 1);   // still armed
}

TEST_F(HotkeyRecording, MenuShortcutIsRefusedWithOneAlertPerHalfSecond)
{
    const OpaqueEventRef addRow = keyDown(45, 'n', cmdKey, NSEventModifierFlagCommand);   // Rows > Add row
    static double later = 0;   // past any alert of an earlier run of this test
    later += 1e4;
    clock_.advance(later);
    EXPECT_TRUE(record(addRow, 200));
    EXPECT_TRUE(record(addRow, 200));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    clock_.advance(0.6);
    EXPECT_TRUE(record(addRow, 200));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 1);
    EXPECT_EQ(stored("Movies", "multiview_keycodes", 0), "-1");
}

TEST_F(HotkeyRecording, UsedCombinationIsRefusedAndDescribed)
{
    EXPECT_TRUE(record(keyDown(kKeyM, 'm', optionKey, NSEventModifierFlagOption), 213));   // "Next"
    EXPECT_FALSE(record(keyDown(kKeyM, 'm', optionKey, NSEventModifierFlagOption), 204));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Keyboard combination already used for: Next");
    EXPECT_EQ(movies_.resets, 1);
    EXPECT_EQ(stored("Movies", "multiview_keycodes", 4), "-1");

    CFStringRef description = nullptr;
    Prefs::setString_forPane_withKey_atArrayPosition_withString(CFSTR("Movies"), CFSTR("multiview_keycodes"), 2, CFSTR("7"));
    Prefs::setString_forPane_withKey_atArrayPosition_withString(CFSTR("Movies"), CFSTR("multiview_modifiers"), 2, CFSTR("512"));
    EXPECT_FALSE(hotkeys_->isKeyCodeAvailable_modifiers_existingDescription(7, 512, &description));
    EXPECT_EQ(text(description), "Multiview movie 3");
    CFRelease(description);
    EXPECT_TRUE(hotkeys_->isKeyCodeAvailable_modifiers_existingDescription(7, 0, nullptr));
}

TEST_F(HotkeyRecording, FlagHotkeyHoldsItsCombination)
{
    CFMutableArrayRef flags = Prefs::sharedQuillmatch_Preferences()->flagging_array();
    ASSERT_NE(flags, nullptr);
    const CFIndex before = CFArrayGetCount(flags);
    long modifiers = 4096;
    long keyCode = 31;
    const auto number = [](long value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &value)); };
    const auto key = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(key.get(), CFSTR("key_modifiers"), number(modifiers).get());
    CFDictionarySetValue(key.get(), CFSTR("key_keycode"), number(keyCode).get());
    const auto flag = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(flag.get(), CFSTR("flag"), CFSTR("Goal"));
    CFDictionarySetValue(flag.get(), CFSTR("key"), key.get());
    CFArrayAppendValue(flags, flag.get());
    CFStringRef description = nullptr;
    EXPECT_FALSE(hotkeys_->isKeyCodeAvailable_modifiers_existingDescription(31, 4096, &description));
    EXPECT_EQ(text(description), "Flag \"Goal\"");
    CFRelease(description);
    CFArrayRemoveValueAtIndex(flags, before);
}

TEST_F(HotkeyRecording, FilterTakesKeysOnlyWhileArmedWithAPreferencesWindowOpen)
{
    OpaqueEventRef event = keyDown(kSpace, ' ');
    hotkeys_->armButton(&button_, 5);
    EXPECT_EQ(EVENT_Block_all_keyboard_events_from_passing_Application(&event), 0);   // no preferences window
    auto* window = new NSWindow(100, 100);
    WINDOW_LIST_PRV__Add_Window(window, PREFERENCES_WINDOW, nullptr, PREFERENCES_WINDOW);
    window->orderFront();
    EXPECT_EQ(EVENT_Block_all_keyboard_events_from_passing_Application(&event), 1);
    EXPECT_EQ(button_.title, "Space");
    EXPECT_EQ(EVENT_Block_all_keyboard_events_from_passing_Application(&event), 0);   // no longer armed
    window->close();
}

}  // namespace
