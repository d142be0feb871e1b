// The keypad, infrared remote and key-code remote preference panes: their button choosers, the
// hotkey recording they share with the preference store, and the switch that reaches the user
// defaults only on OK.
#include "app/preferences/hotkey_recording.h"
#include "app/preferences/remote_panes.h"
#include "app/settings_services.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "settings/preference_panes.h"
#include "settings/remotes/button_chooser.h"
#include "settings/remotes/key_code_remote.h"
#include "support/scoped_preference.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <typename Pane>
CFRef<Pane*> loaded(CFStringRef name)
{
    auto pane = CFRef<Pane*>::adopt(static_cast<Pane*>(KQRemotePreferencePaneController(name)));
    EXPECT_NE(pane->view(), nullptr);
    return pane;
}

std::string title(const remote_Button_Selection_Controller_PV* chooser)
{
    return CFStringToUTF8(chooser->button_hotkey_button()->title());
}

}  // namespace

TEST(RemotePanes, ChoosersAreTitledAndIndexedAsTheirPanesKeepTheirKeys)
{
    struct Case {
        const char* pane;
        const char* texts;
        SInt32 count;
        SInt32 firstTitle;
        SInt32 firstIndex;
    };
    for (const Case& c : {Case{"Palisade", "palisade_button_text", 9, 1, 1},
                          Case{"Apple_remote", "apple_remote_button_text", 7, 0, 100}}) {
        const auto paneName = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, c.pane, kCFStringEncodingUTF8));
        const auto textsKey = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, c.texts, kCFStringEncodingUTF8));
        const ScopedPreference texts(paneName.get(), textsKey.get());
        for (long i = 0; i < 10; ++i) {
            const auto entry = CFRef<CFStringRef>::adopt(
                CFStringCreateWithCString(nullptr, ("key " + std::to_string(i)).c_str(), kCFStringEncodingUTF8));
            Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(paneName.get(), textsKey.get(), i,
                                                                                         entry.get());
        }
        const auto pane = loaded<RemoteButtonsPane>(paneName.get());
        EXPECT_EQ(pane->button(c.count + 1), nullptr) << c.pane;
        for (SInt32 n = 1; n <= c.count; ++n) {
            const remote_Button_Selection_Controller_PV* chooser = pane->button(n);
            ASSERT_NE(chooser, nullptr);
            EXPECT_EQ(title(chooser), "key " + std::to_string(c.firstTitle + n - 1)) << c.pane << " " << n;
            EXPECT_EQ(chooser->hotkey_Index(), c.firstIndex + n - 1) << c.pane << " " << n;
            EXPECT_EQ(CFStringToUTF8(chooser->button_name()),
                      (std::string(c.pane) == "Palisade" ? "palisade_" : "apple_remote_") + std::to_string(n));
        }
    }
}

TEST(RemotePanes, OneHotkeyButtonRecordsAtATimeAndDefaultEndsTheRecording)
{
    const ScopedPreference type(CFSTR("Apple_remote"), CFSTR("Type_apple_remote_1"));
    const auto keypad = loaded<RemoteButtonsPane>(CFSTR("Palisade"));
    const auto remote = loaded<RemoteButtonsPane>(CFSTR("Apple_remote"));
    Quillmatch_Hotkeys* hotkeys = Quillmatch_Hotkeys::shared();
    NSButton* keypadHotkey = keypad->button(5)->button_hotkey_button();   // a Code button by default
    NSButton* remoteHotkey = remote->button(1)->button_hotkey_button();   // a Code button by default

    ASSERT_TRUE(keypadHotkey->performClick());
    EXPECT_EQ(hotkeys->currently_Selected_Hotkey_Button_Index(), 5);
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 1);
    ASSERT_TRUE(remoteHotkey->performClick());
    EXPECT_EQ(keypadHotkey->state(), NSControlStateValueOff);
    EXPECT_EQ(remoteHotkey->state(), NSControlStateValueOn);
    EXPECT_EQ(hotkeys->currently_Selected_Hotkey_Button_Index(), 100);

    // Default while recording: the recording ends and the choosers show the reset values.
    Quillmatch_Preferences::setInt_forPane_withKey_withInt(CFSTR("Apple_remote"), CFSTR("Type_apple_remote_1"), 2);
    remote->button(1)->button_type_popup_button()->selectItemAtIndex(1);
    Quillmatch_Preferences::setInt_forPane_withKey_withInt(CFSTR("Apple_remote"), CFSTR("Type_apple_remote_1"), 0);
    remote->default_button();
    EXPECT_EQ(hotkeys->currently_Selected_Hotkey_Button_Index(), -1);
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 0);
    EXPECT_EQ(remote->button(1)->button_type_popup_button()->indexOfSelectedItem(), 0);
    EXPECT_FALSE(remoteHotkey->isHidden());
}

TEST(RemotePanes, TheKeyCodeRemoteSwitchIsStoredOnlyOnOk)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(KQFenwyRemotePreferenceEnabledKey);
    const auto pane = loaded<KQFenwyRemotePreferenceViewController>(CFSTR("Fenwy_remote"));
    NSButton* enabled = pane->enabledButton();
    pane->window_will_show();
    EXPECT_EQ(enabled->state(), NSControlStateValueOff);

    enabled->setState(NSControlStateValueOn);
    pane->cancel_button();
    EXPECT_EQ(defaults->objectForKey(KQFenwyRemotePreferenceEnabledKey), nullptr);
    EXPECT_EQ(enabled->state(), NSControlStateValueOff);

    enabled->setState(NSControlStateValueOn);
    pane->ok_button();
    EXPECT_TRUE(KQFenwyRemoteController::remoteEnabled());

    pane->default_button();
    EXPECT_EQ(enabled->state(), NSControlStateValueOff);
    EXPECT_TRUE(KQFenwyRemoteController::remoteEnabled());
    pane->ok_button();
    EXPECT_FALSE(KQFenwyRemoteController::remoteEnabled());
    defaults->removeObjectForKey(KQFenwyRemotePreferenceEnabledKey);
}

// The preferences window's slots hold the panes that the program registered, passed its messages;
// a slot nobody registered stays empty.
TEST(RemotePanes, ThePreferencesWindowHostsThemInTheirSlots)
{
    registerSettingsServices();
    for (const char* slot : {"pref_Apple_Remote", "pref_Palisade", "KQFenwyRemotePreferenceViewController"}) {
        const auto pane = CFRef<KQPreferencePane*>::adopt(makePreferencePane(slot));
        ASSERT_NE(pane->view(), nullptr) << slot;
        EXPECT_FALSE(pane->view()->subviews().empty()) << slot;
    }
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(KQFenwyRemotePreferenceEnabledKey);
    const auto keyCodeRemote = CFRef<KQPreferencePane*>::adopt(makePreferencePane("KQFenwyRemotePreferenceViewController"));
    keyCodeRemote->window_will_show();
    NSButton* enabled = static_cast<NSButton*>(keyCodeRemote->view()->subviews().front());
    enabled->setState(NSControlStateValueOn);
    keyCodeRemote->ok_button();
    EXPECT_TRUE(KQFenwyRemoteController::remoteEnabled());
    defaults->removeObjectForKey(KQFenwyRemotePreferenceEnabledKey);

    const auto empty = CFRef<KQPreferencePane*>::adopt(makePreferencePane("pref_Developer"));
    EXPECT_TRUE(empty->view()->subviews().empty());
}
