// The older preferences window: its toolbar switches and remembers tabs, a flag's hot key is
// recorded into the flag list and kept, OK keeps the values across a restart, Cancel and the close
// box put back what was there at opening, Defaults resets the shown tab, and numbers stay in range.
#include "app/preferences/hotkey_recording.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "settings/carbon_toolbars.h"
#include "settings/developer_tab.h"
#include "settings/flag_preferences.h"
#include "settings/key_recorders.h"
#include "settings/overlay_settings.h"
#include "settings/preferences_controls.h"
#include "settings/preferences_layout.h"
#include "settings/tabbed_preferences_window.h"
#include "settings/preferences_tabs.h"
#include "settings/remote_button_tabs.h"
#include "support/environment.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Prefs = Quillmatch_Preferences;

std::string textOf(CFStringRef value)
{
    return value ? CFStringToUTF8(value) : std::string("(null)");
}

CFRef<CFStringRef> cf(const char* utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8));
}

long storedLong(const char* pane, const char* key)
{
    return Prefs::long_forPane_withKey(cf(pane).get(), cf(key).get());
}

SInt32 number(CFDictionaryRef dictionary, const char* key)
{
    SInt32 value = 0;
    const auto* n = static_cast<CFNumberRef>(CFDictionaryGetValue(dictionary, cf(key).get()));
    if (n)
        CFNumberGetValue(n, kCFNumberSInt32Type, &value);
    return value;
}

CFDictionaryRef flagAt(CFArrayRef list, CFIndex index)
{
    return static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, index));
}

CFDictionaryRef keyOf(CFDictionaryRef flag)
{
    return static_cast<CFDictionaryRef>(CFDictionaryGetValue(flag, CFSTR("key")));
}

OpaqueEventRef keyDown(UInt16 keyCode, UniChar character, UInt32 carbon)
{
    OpaqueEventRef event;
    event.eventClass = kEventClassKeyboard;
    event.eventKind = kEventRawKeyDown;
    event.cocoaType = NSEventTypeKeyDown;
    event.keyCode = keyCode;
    event.character = character;
    event.carbonModifiers = carbon;
    event.modifierFlags = NSEventModifierFlagCommand;
    return event;
}

class TabbedPreferencesWindow : public testing::Test {
protected:
    void SetUp() override
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("flag_hotkeys"));
        Prefs::discardShared();
        g_preferences_window_tab_selected = 1;
    }
    void TearDown() override
    {
        if (pw)
            pw->cancel();
        Prefs::discardShared();
    }

    static NSControl* control(const char* signature, SInt32 number)
    {
        const char code[5] = {signature[0], signature[1], signature[2], signature[3], 0};
        return Preferences_Find_Control(pw->window(), {fourCC(code), number});
    }
    // The user's typing: the field's text, then its edit reported.
    static void type(const char* signature, SInt32 number, const char* typed)
    {
        auto* field = dynamic_cast<PreferencesField*>(control(signature, number));
        ASSERT_NE(field, nullptr) << signature << " " << number;
        field->setStringValue(cf(typed).get());
        field->textDidChange();
    }
    static void click(const char* signature, SInt32 number) { ASSERT_TRUE(control(signature, number)->performClick()); }
    static void clickToolbarItem(const char* name)
    {
        const std::string identifier = std::string("com.ostrell.toolbar.preferences.") + name;
        NSToolbarItem* item = pw->toolbar()->toolbar()->itemWithIdentifier(cf(identifier.c_str()).get());
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->performClick());
    }
};

TEST_F(TabbedPreferencesWindow, ToolbarSwitchesTabsAndTheWindowReopensOnTheLastOne)
{
    g_preferences_window_tab_selected = 11;
    ASSERT_EQ(Show_Preferences_Window(), 0);
    EXPECT_EQ(Show_Preferences_Window(), -1);
    EXPECT_EQ(textOf(pw->toolbar()->selectedItemIdentifier()), "com.ostrell.toolbar.preferences.Flagging");
    EXPECT_EQ(pw->toolbar()->toolbar()->visibleItems().size(), 12u);
    EXPECT_FALSE(pw->pane(11)->isHidden());

    clickToolbarItem("Network");
    EXPECT_EQ(textOf(pw->toolbar()->selectedItemIdentifier()), "com.ostrell.toolbar.preferences.Network");
    EXPECT_EQ(g_preferences_window_tab_selected, 9);
    EXPECT_EQ(textOf(Preferences_Mirror_Text(CFSTR("com.ostrell.preferences.selected_tab"))), "9");
    for (SInt32 tab = 1; tab <= kPreferencesTabCount; ++tab)
        EXPECT_EQ(pw->pane(tab)->isHidden(), tab != 9) << tab;

    click("ok  ", 0);
    ASSERT_EQ(pw, nullptr);
    ASSERT_EQ(Show_Preferences_Window(), 0);
    EXPECT_FALSE(pw->pane(9)->isHidden());
}

TEST_F(TabbedPreferencesWindow, ToolbarFactoryKnowsItsItemsAndLeavesStandardOnesToThePlatform)
{
    const CFRef<CarbonToolbarItem*> unknown = CFRef<CarbonToolbarItem*>::adopt(CreateToolbarItem(CFSTR("com.ostrell.toolbar.x")));
    EXPECT_EQ(textOf(unknown->label()), "None");
    EXPECT_EQ(textOf(unknown->toolTip()), "None");
    EXPECT_EQ(unknown->command, fourCC("sctb"));
    const CFRef<CarbonToolbarItem*> pencil =
        CFRef<CarbonToolbarItem*>::adopt(CreateToolbarItem(CFSTR("com.ostrell.toolbar.drawing.pencil")));
    EXPECT_EQ(textOf(pencil->label()), "Pencil");
    EXPECT_EQ(pencil->command, fourCC("tbdd"));
    EXPECT_EQ(CreateToolbarItem(CFSTR("com.apple.hitoolbox.toolbar.separator")), nullptr);
}

TEST_F(TabbedPreferencesWindow, FlagsAreNumberedByCountWithTheirDefaults)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    Flagging_Preference* flags = pw->flagging();
    flags->add_row();
    flags->add_row();
    CFArrayRef list = Prefs::sharedQuillmatch_Preferences()->flagging_array();
    ASSERT_EQ(CFArrayGetCount(list), 2);
    EXPECT_EQ(textOf(static_cast<CFStringRef>(CFDictionaryGetValue(flagAt(list, 1), CFSTR("flag")))), "flag2");
    EXPECT_EQ(textOf(static_cast<CFStringRef>(CFDictionaryGetValue(keyOf(flagAt(list, 0)), CFSTR("description")))), "NONE");
    EXPECT_EQ(number(keyOf(flagAt(list, 0)), "key_keycode"), -1);
    EXPECT_EQ(number(keyOf(flagAt(list, 0)), "key_modifiers"), -1);

    flags->tableView()->selectRow(0);
    flags->remove_row();
    flags->add_row();
    ASSERT_EQ(CFArrayGetCount(list), 2);
    EXPECT_EQ(textOf(static_cast<CFStringRef>(CFDictionaryGetValue(flagAt(list, 1), CFSTR("flag")))), "flag2");
}

TEST_F(TabbedPreferencesWindow, RecordedHotKeyReachesTheFlagAndIsKeptByOk)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(11);
    Flagging_Preference* flags = pw->flagging();
    flags->add_row();
    my_hotkey_table* table = flags->tableView();
    ASSERT_TRUE(flags->tableView_shouldEditTableColumn_row(table, table->tableColumns()[2].get(), 0));
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 1);

    OpaqueEventRef commandG = keyDown(5, 'g', cmdKey);
    EXPECT_EQ(EVENT_Block_all_keyboard_events_from_passing_Application(&commandG), 1);
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 0);
    CFArrayRef list = Prefs::sharedQuillmatch_Preferences()->flagging_array();
    EXPECT_EQ(number(keyOf(flagAt(list, 0)), "key_keycode"), 5);
    EXPECT_EQ(number(keyOf(flagAt(list, 0)), "key_modifiers"), 256);
    EXPECT_NE(textOf(static_cast<CFStringRef>(CFDictionaryGetValue(keyOf(flagAt(list, 0)), CFSTR("description")))), "NONE");

    click("ok  ", 0);
    Prefs::discardShared();
    CFArrayRef restarted = Prefs::sharedQuillmatch_Preferences()->flagging_array();
    ASSERT_EQ(CFArrayGetCount(restarted), 1);
    EXPECT_EQ(number(keyOf(flagAt(restarted, 0)), "key_keycode"), 5);
}

TEST_F(TabbedPreferencesWindow, OkKeepsTheValuesAcrossARestart)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(4);
    type("ovec", 3, "18");
    select_preferences_tab(1);
    click("genc", 4);
    const bool autoLoad = Prefs::bool_forPane_withKey(CFSTR("General"), CFSTR("auto_load_files"));
    type("genc", 8, "42");
    click("ok  ", 0);
    EXPECT_EQ(pw, nullptr);

    Prefs::discardShared();
    EXPECT_EQ(storedLong("Overlay text", "Font_size"), 18);
    EXPECT_EQ(storedLong("Windows", "maximum_number_of_instance_movies"), 42);
    EXPECT_EQ(Prefs::bool_forPane_withKey(CFSTR("General"), CFSTR("auto_load_files")), autoLoad);
    EXPECT_EQ(textOf(Preferences_Mirror_Text(CFSTR("com.ostrell.preferences.overlay.font_size"))), "18");
}

TEST_F(TabbedPreferencesWindow, CancelAndTheCloseBoxPutBackWhatWasThereAtOpening)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        ASSERT_EQ(Show_Preferences_Window(), 0);
        const long overlay = g_PREFERENCE_overlay_enabled;
        const bool shadows = Prefs::bool_forPane_withKey(CFSTR("Overlay text"), CFSTR("Use_shadows"));
        const long background = storedLong("Overlay text", "Background_opacity");
        const bool autoSave = Prefs::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data"));
        const CFIndex flags = CFArrayGetCount(Prefs::sharedQuillmatch_Preferences()->flagging_array());

        click("ovec", 1);
        click("ovec", 2);
        control("ovec", 19)->setIntValue(background == 80 ? 20 : 80);
        click("ovec", 19);
        click("genc", 1);
        pw->flagging()->add_row();
        ASSERT_NE(storedLong("Overlay text", "Background_opacity"), background);
        ASSERT_NE(Prefs::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")), autoSave);

        if (closeBox)
            pw->window()->performClose();
        else
            click("not!", 0);
        EXPECT_EQ(pw, nullptr);
        EXPECT_EQ(g_PREFERENCE_overlay_enabled, overlay);
        EXPECT_EQ(Prefs::bool_forPane_withKey(CFSTR("Overlay text"), CFSTR("Use_shadows")), shadows);
        EXPECT_EQ(storedLong("Overlay text", "Background_opacity"), background);
        EXPECT_EQ(Prefs::bool_forPane_withKey(CFSTR("Timeline"), CFSTR("auto_save_timeline_data")), autoSave);
        EXPECT_EQ(CFArrayGetCount(Prefs::sharedQuillmatch_Preferences()->flagging_array()), flags);
    }
}

TEST_F(TabbedPreferencesWindow, DefaultsResetTheShownTabOnly)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(5);
    type("ovec", 23, "500");
    type("ovec", 15, "40");
    click("defl", 0);
    EXPECT_EQ(storedLong("Drawing", "Pen_size"), 20);
    EXPECT_EQ(g_PREFERENCE_DRAWING__opacity, 100);
    EXPECT_EQ(g_PREFERENCE_DRAWING__shadow_offset, 3);
    EXPECT_EQ(Preferences_Control_Value(control("WDRA", 1)), 1);

    select_preferences_tab(4);
    type("ovec", 3, "9");
    Preferences_Set_Control_Value(control("ovec", 11), 3);
    click("ovec", 11);
    EXPECT_EQ(storedLong("Overlay text", "Text_position"), 2);
    click("defl", 0);
    EXPECT_EQ(storedLong("Overlay text", "Font_size"), 14);
    EXPECT_EQ(storedLong("Overlay text", "Background_opacity"), 50);
    EXPECT_EQ(storedLong("Overlay text", "Text_position"), 1);
    EXPECT_EQ(storedLong("Drawing", "Pen_size"), 20);

    select_preferences_tab(11);
    pw->flagging()->add_row();
    EXPECT_EQ(preferences_Window__set_default_values(11), 1);
    EXPECT_EQ(CFArrayGetCount(Prefs::sharedQuillmatch_Preferences()->flagging_array()), 1);
}

TEST_F(TabbedPreferencesWindow, RemoteButtonsKeepTheirChosenCommandsAndDefaultsPutThemBack)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(2);
    const auto stored = [](int button) {
        return textOf(Preferences_Mirror_Text(cf(("Palisade_Button_" + std::to_string(button)).c_str()).get()));
    };
    const auto title = [](int button) { return textOf(dynamic_cast<NSButton*>(control("BUTN", button))->title()); };

    Preferences_Set_Control_Value(control("SEL1", 1), 3);
    click("SEL1", 1);
    EXPECT_EQ(stored(1), "201");
    EXPECT_EQ(title(1), "Clear");
    EXPECT_FALSE(control("DRAW", 1)->isHidden());
    EXPECT_TRUE(control("MOVI", 1)->isHidden());
    Preferences_Set_Control_Value(control("SEL1", 2), 2);
    click("SEL1", 2);
    Preferences_Set_Control_Value(control("MOVI", 2), 13);
    click("MOVI", 2);
    EXPECT_EQ(stored(2), "113");
    EXPECT_EQ(title(2), "FULL");

    click("defo", 0);
    EXPECT_EQ(stored(1), "105");
    EXPECT_EQ(title(1), "RSLOW");
    EXPECT_EQ(stored(2), "103");

    select_preferences_tab(3);
    click("disa", 0);
    EXPECT_FALSE(control("SEL1", 12)->isEnabled());
    click("disa", 0);
    EXPECT_TRUE(control("SEL1", 12)->isEnabled());
    EXPECT_EQ(textOf(Preferences_Mirror_Text(CFSTR("apple_remote_enabled"))), "1");
}

TEST_F(TabbedPreferencesWindow, AChosenFolderIsShownAndKeptACancelledChooserChangesNothing)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(6);
    platform::OpenPanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = "/tmp/share lists";
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    click("LABE", 1);
    const std::string url = textOf(g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list);
    EXPECT_NE(url.find("share%20lists"), std::string::npos) << url;
    EXPECT_EQ(textOf(Preferences_Control_Text(control("LABE", 2))), url);
    EXPECT_EQ(textOf(Preferences_Mirror_Text(CFSTR("g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list"))), url);

    testsupport::scriptedPrompts().queueOpenPanelAnswer({});
    click("LABE", 1);
    EXPECT_EQ(textOf(g_PREFERENCE_LABELS__Directory_for_timeline_share_edit_list), url);
}

TEST_F(TabbedPreferencesWindow, AnArmedKeyRecorderStoresTheNextKeyUnlessItIsReserved)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(2);
    const auto storedAt = [](const char* key, long position) {
        return textOf(Prefs::string_forPane_withKey_atArrayPosition(CFSTR("Palisade"), cf(key).get(), position));
    };
    auto* recorder = dynamic_cast<PreferencesKeyRecorder*>(control("code", 5));
    ASSERT_NE(recorder, nullptr);
    click("code", 5);
    ASSERT_EQ(gPalisade_code_button_selected, recorder);
    const NSEvent* commandShiftA = NSEvent::keyEventWithType(NSEventTypeKeyDown, NSEventModifierFlagCommand | NSEventModifierFlagShift,
                                                             CFSTR("A"), CFSTR("a"), false, 0);
    recorder->keyDown(commandShiftA);
    EXPECT_EQ(gPalisade_code_button_selected, nullptr);
    EXPECT_EQ(storedAt("palisade_modifiers", 5), "768");
    EXPECT_EQ(storedAt("palisade_keycodes", 5), "0");
    EXPECT_EQ(storedAt("palisade_keys", 5), "65");
    EXPECT_EQ(storedAt("palisade_button_text", 5), "SHF+CMD+A");
    EXPECT_EQ(textOf(recorder->title()), "SHF+CMD+A");
    EXPECT_EQ(textOf(Preferences_Mirror_Text(CFSTR("Palisade_Button_Code_Key_5"))), "0");
    EXPECT_EQ(textOf(Preferences_Mirror_Text(CFSTR("Palisade_Button_Code_KeyCode_5"))), "65");

    // The arrow keys are the program's own: nothing is stored, the recorder disarms.
    Preferences_Set_Control_Value(control("SEL1", 6), 1);
    click("SEL1", 6);
    click("code", 6);
    testsupport::scriptedPrompts().queueAnswer(0);
    const NSEvent* left = NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, CFSTR("\uF702"), CFSTR("\uF702"), false, 123);
    dynamic_cast<PreferencesKeyRecorder*>(control("code", 6))->keyDown(left);
    EXPECT_EQ(gPalisade_code_button_selected, nullptr);
    EXPECT_NE(storedAt("palisade_keycodes", 6), "123");
}

TEST_F(TabbedPreferencesWindow, DeveloperValuesAreKeptAndTheirDefaultsPutBack)
{
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(10);
    click("defl", 0);
    EXPECT_EQ(g_PREFERENCE_DEVELOPER__Checkbox[3], 1);
    click("DEVC", 3);
    EXPECT_EQ(g_PREFERENCE_DEVELOPER__Checkbox[3], 0);
    EXPECT_EQ(textOf(Preferences_Mirror_Text(CFSTR("g_PREFERENCE_DEVELOPER__Checkbox3"))), "0");
    type("DEVT", 2, "abc");
    click("ok  ", 0);
    ASSERT_EQ(CFArrayGetCount(g_PREFERENCE_DEVELOPER__Text_Array), 10);
    EXPECT_EQ(textOf(static_cast<CFStringRef>(CFArrayGetValueAtIndex(g_PREFERENCE_DEVELOPER__Text_Array, 2))), "abc");

    ASSERT_EQ(Show_Preferences_Window(), 0);
    EXPECT_EQ(textOf(Preferences_Control_Text(control("DEVT", 2))), "abc");
    EXPECT_EQ(Preferences_Control_Value(control("DEVC", 3)), 0);
    select_preferences_tab(10);
    click("defl", 0);
    EXPECT_EQ(textOf(Preferences_Control_Text(control("DEVT", 2))), "");
    EXPECT_EQ(Preferences_Control_Value(control("DEVC", 3)), 1);
}

TEST_F(TabbedPreferencesWindow, TypedNumbersStayInTheirRanges)
{
    struct Case {
        int tab;
        const char* signature;
        SInt32 control;
        const char* typed;
        const char* pane;
        const char* key;
        long expected;   // -1: the value before typing
    };
    const Case cases[] = {
        {4, "ovec", 3, "25", "Overlay text", "Font_size", -1},
        {4, "ovec", 3, "20", "Overlay text", "Font_size", 20},
        {4, "ovec", 8, "101", "Overlay text", "Background_opacity", -1},
        {5, "ovec", 23, "5000", "Drawing", "Pen_size", 1000},
        {5, "ovec", 23, "0", "Drawing", "Pen_size", 1},
        {8, "gmov", 3, "2000", "Movies", "Limit_chapter_track_text_to_amount", -1},
        {8, "GMOV", 13, "50", "Movies", "Dont_play_sound_if_movie_playback_speed_is_greater_than_percent", 200},
        {8, "GMOV", 13, "20000", "Movies", "Dont_play_sound_if_movie_playback_speed_is_greater_than_percent", 10000},
    };
    ASSERT_EQ(Show_Preferences_Window(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " " + c.typed);
        select_preferences_tab(c.tab);
        const long before = storedLong(c.pane, c.key);
        type(c.signature, c.control, c.typed);
        EXPECT_EQ(storedLong(c.pane, c.key), c.expected < 0 ? before : c.expected);
    }
    type("ovec", 3, "25");
    EXPECT_EQ(textOf(Preferences_Control_Text(control("ovec", 3))), "20");

    select_preferences_tab(1);
    type("genc", 7, "0.05");
    type("genc", 8, "abc");
    click("ok  ", 0);
    EXPECT_DOUBLE_EQ(Prefs::double_forPane_withKey(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")), 0.2);
    EXPECT_EQ(storedLong("Windows", "maximum_number_of_instance_movies"), 1);
}

// Keys typed into a digits field go through the numbers-only filter: digits, backspace and the
// arrows pass, anything else is blocked; Command keys are not the field's to filter.
TEST_F(TabbedPreferencesWindow, ADigitsFieldTakesOnlyTheKeysOfNumbers)
{
    constexpr UInt16 k1 = 18, k2 = 19, k5 = 23, k9 = 25, kA = 0, kMinus = 27, kBackspace = 51, kForwardDelete = 117,
                     kLeft = 123;
    const struct {
        UInt16 key;
        UInt32 modifiers;
        const char* text;   // the field's text after the key
    } typed[] = {
        {k1, 0, "1"}, {kA, 0, "1"}, {k2, 0, "12"}, {kMinus, 0, "12"}, {kLeft, 0, "12"}, {k5, 0, "152"},
        {kBackspace, 0, "12"}, {kForwardDelete, 0, "12"}, {kA, cmdKey, "12"}, {k9, 0, "9"},
    };
    ASSERT_EQ(Show_Preferences_Window(), 0);
    select_preferences_tab(1);
    NSControl* field = control("genc", 8);
    ASSERT_NE(field, nullptr);
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_TRUE(NSWindow_makeFirstResponder(pw->window(), field));
    field->setStringValue(CFSTR(""));
    for (const auto& t : typed) {
        ASSERT_TRUE(platform::injectKeyStroke(t.key, t.modifiers)) << t.key;
        EXPECT_EQ(textOf(field->stringValue()), t.text) << "after key " << t.key << " with modifiers " << t.modifiers;
    }
}

}  // namespace
