// The Movies preference pane's multiview hotkey buttons: titled from the store, armed one at a time
// with their recording index while multiview hotkeys are on, disarmed by a second press, by the
// pane messages and once a key was recorded.
#include "app/preferences/hotkey_recording.h"
#include "app/preferences/movies_hotkey_pane.h"
#include "platform/appkit/controls/controls.h"
#include "platform/toolbox/events.h"
#include "support/scoped_preference.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const CFStringRef kMovies = CFSTR("Movies");

class MoviesHotkeyPane : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(pane_->view(), nullptr); }
    void TearDown() override { Quillmatch_Hotkeys::shared()->armButton(nullptr, -1); }

    NSButton* button(SInt32 n) const { return pane_->hotkey_Button(n); }
    SInt32 armedIndex() const { return Quillmatch_Hotkeys::shared()->currently_Selected_Hotkey_Button_Index(); }

    const ScopedPreference multiview_{kMovies, CFSTR("Multiview_hotkeys"), true};
    const ScopedPreference texts_{kMovies, CFSTR("multiview_button_text")};
    const ScopedPreference keys_{kMovies, CFSTR("multiview_keycodes")};
    CFRef<pref_Movies_hotkeys_controller*> pane_ = CFRef<pref_Movies_hotkeys_controller*>::adopt(new pref_Movies_hotkeys_controller);
};

TEST_F(MoviesHotkeyPane, FourteenButtonsTitledFromTheStore)
{
    EXPECT_EQ(button(15), nullptr);
    Quillmatch_Preferences::setString_forPane_withKey_atArrayPosition_withString(kMovies, CFSTR("multiview_button_text"), 13,
                                                                                 CFSTR("F5"));
    pane_->default_button();   // shows the stored titles again
    for (SInt32 n = 1; n <= 14; ++n) {
        ASSERT_NE(button(n), nullptr);
        EXPECT_EQ(button(n)->state(), NSControlStateValueOff);
    }
    EXPECT_EQ(CFStringToUTF8(button(14)->title()), "F5");
}

TEST_F(MoviesHotkeyPane, APressArmsItsIndexAndEveryWayOutDisarms)
{
    struct Case {
        const char* name;
        void (*disarm)(pref_Movies_hotkeys_controller& pane, NSButton* armed);
    };
    const Case cases[] = {
        {"second press", [](pref_Movies_hotkeys_controller&, NSButton* armed) { armed->performClick(); }},
        {"pane change", [](pref_Movies_hotkeys_controller& pane, NSButton*) { EXPECT_TRUE(pane.view_will_change()); }},
        {"cancel", [](pref_Movies_hotkeys_controller& pane, NSButton*) { pane.cancel_button(); }},
        {"ok", [](pref_Movies_hotkeys_controller& pane, NSButton*) { pane.ok_button(); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(button(3)->performClick()) << c.name;
        ASSERT_TRUE(button(13)->performClick()) << c.name;
        EXPECT_EQ(armedIndex(), 212) << c.name;
        EXPECT_EQ(button(3)->state(), NSControlStateValueOff) << c.name;
        EXPECT_EQ(button(13)->state(), NSControlStateValueOn) << c.name;
        EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 1) << c.name;
        c.disarm(*pane_, button(13));
        EXPECT_EQ(armedIndex(), -1) << c.name;
        EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 0) << c.name;
    }
}

TEST_F(MoviesHotkeyPane, WithMultiviewHotkeysOffAPressArmsNothing)
{
    multiview_.setBool(false);
    ASSERT_TRUE(button(1)->performClick());
    EXPECT_EQ(button(1)->state(), NSControlStateValueOff);
    EXPECT_EQ(armedIndex(), -1);
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 0);
}

TEST_F(MoviesHotkeyPane, ARecordedKeyTitlesTheArmedButtonAndStoresItsEntry)
{
    ASSERT_TRUE(button(2)->performClick());
    OpaqueEventRef key;
    key.eventClass = kEventClassKeyboard;
    key.eventKind = kEventRawKeyDown;
    key.cocoaType = NSEventTypeKeyDown;
    key.keyCode = 49;   // space
    key.character = ' ';
    EXPECT_TRUE(Quillmatch_Hotkeys::shared()->Set_Hotkey_Field_Value(&key));
    EXPECT_EQ(CFStringToUTF8(button(2)->title()), "Space");
    EXPECT_EQ(button(2)->state(), NSControlStateValueOff);
    EXPECT_EQ(CFStringToUTF8(Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(kMovies, CFSTR("multiview_keycodes"), 1)),
              "49");
    EXPECT_EQ(g_EVENT_Block_all_keyboard_events_from_passing_Application, 0);
}

}  // namespace
