// The infrared remote through a scripted receiver (held while the application is active and the
// remote enabled, its keys running their buttons' actions on the front movie), the key-code remote
// on the physical Control and Shift keys, and the chooser of a button's action.
#include "movie/movie_windows_fixture.h"
#include "movie/movie_board.h"
#include "platform/appkit/application.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/synthetic_events.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/devices/remote_keys.h"
#include "settings/remotes/apple_remote_actions.h"
#include "settings/remotes/button_chooser.h"
#include "settings/remotes/key_code_remote.h"
#include "settings/remotes/usb_watcher.h"
#include "spreadsheet/spread_sheet.h"
#include "support/environment.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <memory>
#include <vector>

namespace {

// The receiver as the test scripts it: attached or plugged in, its keys sent by the test while held.
struct ScriptedReceiver {
    bool attached = true;
    bool held = false;
    int grabs = 0;
    platform::KeyDevice::PresenceCallback presence;
    platform::KeyDevice::KeyCallback key;

    void plugIn()
    {
        attached = true;
        presence(true);
    }

    void press(std::uint16_t code, std::int32_t value, double time)
    {
        ASSERT_TRUE(held);
        key({code, value, time});
    }
};

class ScriptedDevice final : public platform::KeyDevice {
public:
    explicit ScriptedDevice(ScriptedReceiver& receiver) : receiver_(receiver) {}
    ~ScriptedDevice() override { release(); }
    void watch(PresenceCallback presence, KeyCallback key) override
    {
        receiver_.presence = std::move(presence);
        receiver_.key = std::move(key);
        if (receiver_.attached)
            receiver_.presence(true);
    }
    bool present() const override { return receiver_.attached; }
    bool grab(std::string&) override
    {
        if (!receiver_.attached)
            return false;
        receiver_.grabs += receiver_.held ? 0 : 1;
        receiver_.held = true;
        return true;
    }
    void release() override { receiver_.held = false; }
    bool grabbed() const override { return receiver_.held; }

private:
    ScriptedReceiver& receiver_;
};

void post(CFStringRef name)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(name, NSApplication::sharedApplication());
}

class AppleRemote : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        watcher_->setAppleRemoteDeviceMaker([this] { return std::make_unique<ScriptedDevice>(receiver_); });
        watcher_->watchRemoteSwitch();   // earlier tests may have made the store anew
    }
    void TearDown() override
    {
        post(NSApplicationWillResignActiveNotification);
        Apple_Remote::sharedApple_Remote()->cancelPlayMovie();
        watcher_->setAppleRemoteDeviceMaker(
            [] { return platform::makeUsbKeyDevice(kAppleRemoteUsbVendor, kAppleRemoteUsbProduct); });
        MovieWindowsTest::TearDown();
    }
    USB_controller_WX* watcher_ = USB_controller_WX::sharedManager();
    ScriptedReceiver receiver_;
    ScopedPreference enabled_{CFSTR("Apple_remote"), CFSTR("enabled"), false};
};

}  // namespace

TEST_F(AppleRemote, TheReceiverIsHeldExactlyWhileTheApplicationIsActiveAndTheRemoteEnabled)
{
    post(NSApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(receiver_.held);
    enabled_.setBool(true);
    EXPECT_TRUE(receiver_.held);
    EXPECT_TRUE(watcher_->apple_remote_available());
    EXPECT_TRUE(watcher_->setup_apple_remote());   // held already: nothing is opened again
    EXPECT_EQ(receiver_.grabs, 1);

    post(NSApplicationWillResignActiveNotification);
    EXPECT_FALSE(receiver_.held);
    EXPECT_FALSE(watcher_->apple_remote_available());
    post(NSApplicationDidBecomeActiveNotification);
    EXPECT_TRUE(receiver_.held);
    enabled_.setBool(false);
    EXPECT_FALSE(receiver_.held);

    // A receiver plugged in while the remote is wanted is held when it arrives.
    receiver_.attached = false;
    enabled_.setBool(true);
    EXPECT_FALSE(receiver_.held);
    EXPECT_TRUE(watcher_->setup_apple_remote());
    receiver_.plugIn();
    EXPECT_TRUE(receiver_.held);
}

// Default buttons: play (button 7) is Play/Pause, left (button 2) is "Option + left arrow",
// 0.5 s a step backwards.
TEST_F(AppleRemote, ScriptedKeysRunTheirButtonsActionsOnTheFrontMovie)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    post(NSApplicationDidBecomeActiveNotification);
    enabled_.setBool(true);
    ASSERT_TRUE(receiver_.held);

    receiver_.press(KEY_PLAYPAUSE, 1, 10.0);
    EXPECT_EQ(movie->rate(), 0.0f);   // a key acts when it is let go
    receiver_.press(KEY_PLAYPAUSE, 0, 10.1);
    EXPECT_EQ(movie->rate(), 1.0f);
    receiver_.press(KEY_PLAYPAUSE, 1, 11.0);
    receiver_.press(KEY_PLAYPAUSE, 0, 11.1);
    EXPECT_EQ(movie->rate(), 0.0f);

    // Holding left plays backwards until the key is let go.
    setSeconds(movie.get(), 3.5);
    receiver_.press(KEY_BACK, 1, 20.0);
    receiver_.press(KEY_BACK, 2, 20.25);
    EXPECT_FALSE(Apple_Remote::sharedApple_Remote()->playing());
    receiver_.press(KEY_BACK, 2, 20.6);
    EXPECT_TRUE(Apple_Remote::sharedApple_Remote()->playing());
    EXPECT_TRUE(testsupport::runUntil([&] { return seconds(movie.get()) <= 2.5; }));
    receiver_.press(KEY_BACK, 0, 21.0);
    EXPECT_FALSE(Apple_Remote::sharedApple_Remote()->playing());

    // While a play runs, a key only stops it.
    receiver_.press(KEY_BACK, 1, 30.0);
    receiver_.press(KEY_BACK, 2, 30.6);
    ASSERT_TRUE(Apple_Remote::sharedApple_Remote()->playing());
    receiver_.press(KEY_PLAYPAUSE, 1, 30.7);
    receiver_.press(KEY_PLAYPAUSE, 0, 30.8);
    EXPECT_FALSE(Apple_Remote::sharedApple_Remote()->playing());
    EXPECT_EQ(movie->rate(), 0.0f);
    receiver_.press(KEY_BACK, 0, 31.0);

    // A move of the movie from elsewhere stops the play; the next play is not stopped by it.
    receiver_.press(KEY_BACK, 1, 40.0);
    receiver_.press(KEY_BACK, 2, 40.6);
    ASSERT_TRUE(Apple_Remote::sharedApple_Remote()->playing());
    setSeconds(movie.get(), 3.5);
    EXPECT_FALSE(Apple_Remote::sharedApple_Remote()->playing());
    receiver_.press(KEY_BACK, 0, 41.0);
    receiver_.press(KEY_BACK, 1, 43.0);
    receiver_.press(KEY_BACK, 2, 43.6);
    EXPECT_TRUE(testsupport::runUntil([&] { return seconds(movie.get()) <= 2.5; }));
    EXPECT_TRUE(Apple_Remote::sharedApple_Remote()->playing());
    receiver_.press(KEY_BACK, 0, 44.0);

    receiver_.press(KEY_PLAYPAUSE, 1, 45.0);
    receiver_.press(KEY_PLAYPAUSE, 0, 45.1);
    EXPECT_EQ(movie->rate(), 1.0f);
}

// The volume buttons configured as "Up one sorter row" (Movie index 19) and "Down one sorter row"
// (20) move the focus of the front sheet as the keypad's sorter-row commands do.
TEST_F(AppleRemote, SorterRowButtonsMoveTheFrontSheetsFocus)
{
    ScopedPreference upType{CFSTR("Apple_remote"), CFSTR("Type_apple_remote_5")};
    ScopedPreference upIndex{CFSTR("Apple_remote"), CFSTR("Movie_apple_remote_5")};
    ScopedPreference downType{CFSTR("Apple_remote"), CFSTR("Type_apple_remote_3")};
    ScopedPreference downIndex{CFSTR("Apple_remote"), CFSTR("Movie_apple_remote_3")};
    upType.setInteger(1);
    upIndex.setInteger(19);
    downType.setInteger(1);
    downIndex.setInteger(20);
    WindowRef window = Create_New_MULTICELL_Window(3, 4, Rect{0, 0, 0, 0}, 1, 0, KQSpreadsheetType_Statistical, 0);
    ASSERT_NE(window, nullptr);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(window);
    for (SInt32 row = 1; row <= 4; ++row)
        sheet->Set_Cell_To_CFString(1, row, CFSTR("cell"));
    sheet->Set_Focus(1, 2);
    Apple_Remote::sharedApple_Remote();   // observing from here on
    post(CFSTR("apple_remote_volumeMinus_notification"));
    EXPECT_EQ(sheet->c_Focused_Row, 3);
    post(CFSTR("apple_remote_volumePlus_notification"));
    post(CFSTR("apple_remote_volumePlus_notification"));
    EXPECT_EQ(sheet->c_Focused_Row, 1);
    EXPECT_EQ(sheet->c_Focused_Column, 1);
    delete sheet;
}

TEST(RemoteUsages, KeysBecomeTheRemotesUsageValuesByHowLongTheyAreHeld)
{
    using platform::UsageValue;
    struct Case {
        const char* what;
        std::vector<platform::DeviceKey> keys;
        std::vector<UsageValue> usages;
    };
    const Case cases[] = {
        {"a short left", {{KEY_BACK, 1, 0}, {KEY_BACK, 2, 0.3}, {KEY_BACK, 0, 0.4}}, {{139, 0}}},
        {"a held left", {{KEY_BACK, 1, 0}, {KEY_BACK, 2, 0.5}, {KEY_BACK, 2, 0.6}, {KEY_BACK, 0, 0.9}}, {{180, 1}, {180, 0}}},
        {"a held right", {{KEY_FORWARD, 1, 0}, {KEY_FORWARD, 2, 0.7}, {KEY_FORWARD, 0, 0.9}}, {{179, 1}, {179, 0}}},
        {"a held menu", {{KEY_MENU, 1, 0}, {KEY_MENU, 2, 0.7}, {KEY_MENU, 0, 0.9}}, {{64, 1}}},
        {"a held play", {{KEY_PLAYPAUSE, 1, 0}, {KEY_PLAYPAUSE, 2, 0.7}, {KEY_PLAYPAUSE, 0, 0.9}}, {{35, 0}}},
        {"select, then held", {{KEY_ENTER, 1, 0}, {KEY_ENTER, 0, 0.1}, {KEY_ENTER, 1, 1}, {KEY_ENTER, 2, 1.5}}, {{65, 0}, {130, 0}}},
        {"a held volume key has no hold", {{KEY_VOLUMEUP, 1, 0}, {KEY_VOLUMEUP, 2, 0.9}, {KEY_VOLUMEUP, 0, 1}}, {{140, 0}}},
        {"volume down", {{KEY_VOLUMEDOWN, 1, 0}, {KEY_VOLUMEDOWN, 0, 0.1}}, {{141, 0}}},
        {"a release without its press, another key", {{KEY_BACK, 0, 0}, {KEY_A, 1, 0}, {KEY_A, 0, 0.1}}, {}},
    };
    for (const Case& c : cases) {
        platform::RemoteUsages usages;
        std::vector<UsageValue> got;
        for (const platform::DeviceKey& key : c.keys)
            for (const UsageValue& value : usages.translate(key))
                got.push_back(value);
        EXPECT_EQ(got, c.usages) << c.what;
    }
}

TEST(RemoteReceiver, WithoutTheReceiverNothingIsPresentOrOpened)
{
    const std::unique_ptr<platform::KeyDevice> device = platform::makeUsbKeyDevice(kAppleRemoteUsbVendor, kAppleRemoteUsbProduct);
    bool present = false;
    device->watch([&](bool now) { present = now; }, [](const platform::DeviceKey&) {});
    std::string error;
    EXPECT_FALSE(present);
    EXPECT_FALSE(device->grab(error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(device->grabbed());
    device->release();
}

namespace {

class KeyCodeRemote : public MovieWindowsTest {
protected:
    void SetUp() override { setEnabled(1); }
    void TearDown() override
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQFenwyRemotePreferenceEnabledKey);
        MovieWindowsTest::TearDown();
    }
    static void setEnabled(int value)
    {
        const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &value));
        NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), KQFenwyRemotePreferenceEnabledKey);
    }
    // A key-down of the physical keys as the layer records it (Control held maps to Command); true
    // when the remote consumed it.
    static bool press(UInt16 keyCode, UInt32 physical, bool repeat = false, NSEventType type = NSEventTypeKeyDown)
    {
        OpaqueEventRef record;
        record.eventClass = kEventClassKeyboard;
        record.eventKind = type == NSEventTypeKeyDown ? kEventRawKeyDown : kEventRawKeyUp;
        record.keyCode = keyCode;
        record.physicalModifiers = physical;
        record.modifierFlags = ((physical & kPhysicalControlKey) ? NSEventModifierFlagCommand : 0) |
                               ((physical & kPhysicalShiftKey) ? NSEventModifierFlagShift : 0) |
                               ((physical & kPhysicalMetaKey) ? NSEventModifierFlagControl : 0);
        platform::recordInputEvent(record);
        NSEvent* event = NSEvent::keyEventWithType(type, record.modifierFlags, CFSTR("1"), CFSTR("1"), repeat, keyCode);
        return KQFenwyRemoteController::sharedRemoteController()->handleEvent(event);
    }
};

constexpr UInt32 kCtrl = kPhysicalControlKey;
constexpr UInt32 kShift = kPhysicalShiftKey;
constexpr UInt32 kMeta = kPhysicalMetaKey;
constexpr UInt32 kAlt = kPhysicalAltKey;

}  // namespace

TEST_F(KeyCodeRemote, OnlyEnabledControlShiftDigitKeyDownsAreConsumed)
{
    struct Case {
        const char* what;
        UInt16 keyCode;
        UInt32 physical;
        bool consumed;
    };
    const Case cases[] = {
        {"Control-Shift-1", 18, kCtrl | kShift, true},
        {"Control-Shift-Alt-Meta-9", 25, kCtrl | kShift | kAlt | kMeta, true},
        {"Control-Shift-7", 26, kCtrl | kShift, true},
        {"Control-1", 18, kCtrl, false},
        {"Shift-1", 18, kShift, false},
        {"Meta-Shift-1 (the layer's Control)", 18, kMeta | kShift, false},
        {"Control-Shift-8, the tag key", 28, kCtrl | kShift, false},
        {"Control-Shift-0", 29, kCtrl | kShift, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(press(c.keyCode, c.physical), c.consumed) << c.what;
    EXPECT_FALSE(press(18, kCtrl | kShift, false, NSEventTypeKeyUp)) << "a key up";
    EXPECT_TRUE(press(18, kCtrl | kShift, true)) << "a repeat is consumed";
    for (const int value : {0, 2}) {
        setEnabled(value);
        EXPECT_FALSE(press(18, kCtrl | kShift)) << "enabled " << value;
    }
}

TEST_F(KeyCodeRemote, ButtonsDriveTheFrontMovieAndRepeatsDoNothing)
{
    auto movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 2.0);   // room to play backwards
    const auto rate = [&] { return KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie.get())->rate(); };
    struct Step {
        UInt16 keyCode;
        bool repeat;
        float rate;
    };
    const Step steps[] = {
        {23, false, 0.5f},   // Slow
        {23, true, 0.5f},    // held: nothing more
        {23, false, 1.0f},   // Slow again: normal speed
        {23, false, 0.5f}, {26, false, 2.0f},   // Slow, then FF
        {21, false, -0.5f},  // Rev
        {25, false, 0.0f},   // Play while playing backwards stops
        {25, false, 1.0f},   // Play while stopped plays forwards
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(press(step.keyCode, kCtrl | kShift, step.repeat));
        EXPECT_EQ(rate(), step.rate) << "key " << step.keyCode;
    }

    int posted = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        KQFenwyRemoteButtonFullPressedNotification, KQFenwyRemoteManager::sharedManager(),
        [&](const NSNotification& notification) {
            ++posted;
            EXPECT_NE(CFDictionaryGetValue(notification.userInfo(), KQFenwyRemoteEventKey), nullptr);
        });
    press(18, kCtrl | kShift, true);
    EXPECT_EQ(posted, 0);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

namespace {

class ButtonChooser : public testing::Test {
protected:
    ButtonChooser()
    {
        chooser_->setup_Bindings_For_Pane_with_Name(CFSTR("Palisade"), CFSTR("palisade_3"));
        chooser_->set_Hotkey_Index(3);
    }
    ~ButtonChooser() override { chooser_->release(); }
    static void choose(NSPopUpButton* popUp, NSInteger index)
    {
        popUp->selectItemAtIndex(index);
        popUp->performClick();   // false for a pop-up without an action, whose choice is stored all the same
    }
    static bool shown(NSControl* control) { return !control->isHidden() && control->isEnabled(); }

    ScopedPreference type_{CFSTR("Palisade"), CFSTR("Type_palisade_3")};
    ScopedPreference movie_{CFSTR("Palisade"), CFSTR("Movie_palisade_3")};
    ScopedPreference drawing_{CFSTR("Palisade"), CFSTR("Drawing_palisade_3")};
    remote_Button_Selection_Controller_PV* chooser_ = new remote_Button_Selection_Controller_PV(NSMakeRect(0, 0, 136, 50));
};

}  // namespace

TEST_F(ButtonChooser, ShowsTheStoredActionAndStoresAChoiceAtOnce)
{
    // Keypad button 3 is "5x REW" by default: a Movie button with movie index 7.
    EXPECT_EQ(chooser_->button_type_popup_button()->indexOfSelectedItem(), 1);
    EXPECT_EQ(chooser_->button_movie_popup_button()->indexOfSelectedItem(), 7);
    EXPECT_TRUE(shown(chooser_->button_movie_popup_button()));
    EXPECT_FALSE(shown(chooser_->button_drawing_popup_button()));
    EXPECT_FALSE(shown(chooser_->button_hotkey_button()));

    choose(chooser_->button_type_popup_button(), 2);
    EXPECT_EQ(Quillmatch_Preferences::int_forPane_withKey(CFSTR("Palisade"), CFSTR("Type_palisade_3")), 2);
    EXPECT_TRUE(shown(chooser_->button_drawing_popup_button()));
    EXPECT_FALSE(shown(chooser_->button_movie_popup_button()));
    choose(chooser_->button_drawing_popup_button(), 4);
    EXPECT_EQ(Quillmatch_Preferences::int_forPane_withKey(CFSTR("Palisade"), CFSTR("Drawing_palisade_3")), 4);

    choose(chooser_->button_type_popup_button(), 0);
    EXPECT_TRUE(shown(chooser_->button_hotkey_button()));
    EXPECT_FALSE(shown(chooser_->button_drawing_popup_button()));
}

TEST_F(ButtonChooser, ItsHotkeyButtonArmsAndDisarmsTheRecording)
{
    std::vector<bool> calls;
    chooser_->setHotkeyRecording([&](remote_Button_Selection_Controller_PV* chooser, bool on) {
        EXPECT_EQ(chooser, chooser_);
        calls.push_back(on);
    });
    choose(chooser_->button_type_popup_button(), 0);
    ASSERT_TRUE(chooser_->button_hotkey_button()->performClick());
    EXPECT_EQ(chooser_->button_hotkey_button()->state(), NSControlStateValueOn);
    ASSERT_TRUE(chooser_->button_hotkey_button()->performClick());
    EXPECT_EQ(chooser_->button_hotkey_button()->state(), NSControlStateValueOff);
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}
