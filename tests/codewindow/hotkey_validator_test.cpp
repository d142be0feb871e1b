// Hotkeys refused as reserved or as another button's, and the offer to move a taken hotkey.
#include "codewindow/hotkey_validator.h"

#include "codewindow/code_button.h"
#include "codewindow/legacy/reserved_keys.h"
#include "core/cocoa_extensions.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr NSEventModifierFlags kCmd = NSEventModifierFlagCommand;
constexpr NSEventModifierFlags kShift = NSEventModifierFlagShift;
constexpr NSEventModifierFlags kOpt = NSEventModifierFlagOption;
constexpr NSEventModifierFlags kCtrl = NSEventModifierFlagControl;

Hotkey_XB* hotkeyOf(UInt16 keyCode, NSEventModifierFlags flags)
{
    return Hotkey_XB::f_hotkeyWithKeyEvent(
        NSEvent::keyEventWithType(NSEventTypeKeyDown, flags, CFSTR("x"), CFSTR("x"), false, keyCode));
}

bool reserved(UInt16 keyCode, NSEventModifierFlags flags)
{
    CFStringRef message = nullptr;
    const SInt32 answer = Check_for_RESERVED_keyboard_combinations(flags & kCmd, flags & kShift, flags & kOpt,
                                                                   flags & kCtrl, keyCode, &message);
    EXPECT_EQ(CFStringGetLength(message) > 0, answer == 1);
    return answer == 1;
}

TEST(ReservedKeys, FixedCombinations)
{
    struct Case {
        const char* what;
        UInt16 keyCode;
        NSEventModifierFlags flags;
        bool reserved;
    };
    const Case cases[] = {
        {"Cmd-E", 14, kCmd, true},
        {"Cmd-Opt-E", 14, kCmd | kOpt, true},
        {"Cmd-Shift-E", 14, kCmd | kShift, false},
        {"Cmd-A", 0, kCmd, false},
        {"Cmd-K, first of K to Z", 40, kCmd, true},
        {"Cmd-Z, last of K to Z", 6, kCmd, true},
        {"Cmd-J", 38, kCmd, false},
        {"Cmd-point", 47, kCmd, true},
        {"Cmd-Opt-8", 28, kCmd | kOpt, true},
        {"Cmd-Opt-Shift-8", 28, kCmd | kOpt | kShift, false},
        {"Cmd-Shift-L", 37, kCmd | kShift, true},
        {"Cmd-Shift-comma", 43, kCmd | kShift, true},
        {"Cmd-Shift key code 44", 44, kCmd | kShift, true},
        {"Cmd key code 44", 44, kCmd, false},
        {"left arrow alone", 123, 0, true},
        {"up arrow with Ctrl", 126, kCtrl, true},
        {"E alone", 14, 0, false},
        {"Ctrl-1", 18, kCtrl, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reserved(c.keyCode, c.flags), c.reserved) << c.what;
}

// The remote sends the physical Control key, which the layer maps to Command.
TEST(ReservedKeys, ShiftControlDigitsAreReservedWhileTheRemoteControllerIsOn)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (const int enabled : {0, 1}) {
        const CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberIntType, &enabled));
        defaults->setObject_forKey(number.get(), CFSTR("KQFenwyRemotePreferenceEnabled"));
        EXPECT_EQ(reserved(18, kShift | kCmd), enabled == 1) << "Shift-Ctrl-1, remote " << enabled;
        EXPECT_EQ(reserved(25, kShift | kCmd), enabled == 1) << "Shift-Ctrl-9, remote " << enabled;
        EXPECT_FALSE(reserved(28, kShift | kCmd)) << "Shift-Ctrl-8 is free, remote " << enabled;
        EXPECT_FALSE(reserved(18, kCmd)) << "Ctrl-1 is free, remote " << enabled;
        EXPECT_FALSE(reserved(18, kShift | kCtrl)) << "Shift with the Meta key is not the remote's, remote " << enabled;
    }
    defaults->removeObjectForKey(CFSTR("KQFenwyRemotePreferenceEnabled"));
}

TEST(ReservedKeys, MenuKeyEquivalentsAreReserved)
{
    auto* bar = new NSMenu(CFSTR("Main"));
    auto* file = new NSMenu(CFSTR("File"));
    bar->addItemWithTitle_action_keyEquivalent(CFSTR("File"), nullptr, nullptr)->setSubmenu(file);
    NSMenuItem* item = file->addItemWithTitle_action_keyEquivalent(CFSTR("Go"), CFSTR("go:"), CFSTR("g"));
    item->setKeyEquivalentModifierMask(kCtrl | kOpt);
    NSMenu::setMainMenu(bar);

    EXPECT_TRUE(reserved(5, kCtrl | kOpt));
    EXPECT_FALSE(reserved(5, kCtrl));

    NSMenu::setMainMenu(nullptr);
    EXPECT_FALSE(reserved(5, kCtrl | kOpt));
    file->release();
    bar->release();
}

class Buttons : public testing::Test, public CodeWindowHotkeyValidatorDelegate_XB {
protected:
    Buttons()
    {
        for (const char* name : {"Edited", "Pass", "Shot"}) {
            CWButton* button = CWButton::init();
            const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
            button->setP_primaryName(text.get());
            buttons_.push_back(CFRef<CWButton*>::adopt(button));
        }
        validator_->setP_delegate(this);
    }

    CWButton* f_codeButtonBeingEdited() override { return edited_; }
    CFRef<CFArrayRef> f_allOtherCodeButtons() override
    {
        std::vector<const void*> values;
        for (CWButton* button : others_)
            values.push_back(button);
        return CFRef<CFArrayRef>::adopt(
            CFArrayCreate(nullptr, values.data(), CFIndex(values.size()), &kCFTypeArrayCallBacks));
    }

    CWButton* button(int i) { return buttons_[std::size_t(i)].get(); }
    bool validate(Hotkey_XB* hotkey, NSError** error = nullptr)
    {
        return validator_->f_validateHotkey_forControl_invalidReason(hotkey, nullptr, error);
    }

    std::vector<CFRef<CWButton*>> buttons_;
    CWButton* edited_ = nullptr;
    std::vector<CWButton*> others_;
    CFRef<CodeWindowHotkeyValidator_XB*> validator_ =
        CFRef<CodeWindowHotkeyValidator_XB*>::adopt(new CodeWindowHotkeyValidator_XB);
};

std::string text(CFDictionaryRef info, CFStringRef key)
{
    return CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(info, key)));
}

TEST_F(Buttons, TakenHotkeysAreRefusedAgainstOtherButtonsOnly)
{
    edited_ = button(0);
    others_ = {button(0), button(1), button(2)};
    button(0)->setP_hotkey(hotkeyOf(0, kCtrl));
    button(2)->setP_hotkey(hotkeyOf(1, kCtrl));

    EXPECT_TRUE(validate(nullptr)) << "no hotkey";
    EXPECT_TRUE(validate(hotkeyOf(0, kCtrl))) << "the edited button's own hotkey";
    EXPECT_TRUE(validate(hotkeyOf(1, kOpt))) << "other modifiers";

    NSError* error = nullptr;
    EXPECT_FALSE(validate(hotkeyOf(1, kCtrl | NSEventModifierFlagCapsLock), &error)) << "caps lock does not count";
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(CFEqual(error->domain(), KQErrorDomain));
    EXPECT_EQ(error->code(), 1001);
    EXPECT_EQ(text(error->userInfo(), kCFErrorLocalizedDescriptionKey), "Hotkey already in use.");
    EXPECT_EQ(text(error->userInfo(), kCFErrorLocalizedRecoverySuggestionKey),
              "The specified hotkey is currently being used by: Shot.\n\n"
              "Do you wish to reassign the hotkey to button: Edited?");
    EXPECT_EQ(CFDictionaryGetValue(error->userInfo(), OTHER_BUTTON_KEY_XB), button(2));
    EXPECT_EQ(CFDictionaryGetValue(error->userInfo(), BUTTON_BEING_EDITED_KEY_XB), button(0));

    others_.clear();
    EXPECT_TRUE(validate(hotkeyOf(1, kCtrl))) << "no other buttons";
}

TEST_F(Buttons, ReservedCombinationsGiveTheirMessage)
{
    edited_ = button(0);
    NSError* error = nullptr;
    EXPECT_FALSE(validate(hotkeyOf(14, kCmd), &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), 0);
    EXPECT_EQ(text(error->userInfo(), kCFErrorLocalizedDescriptionKey),
              "That keyboard combination is reserved.  Please use another combination.");
}

TEST_F(Buttons, ReassigningMovesTheHotkeyAndCancelKeepsBoth)
{
    edited_ = button(0);
    others_ = {button(1)};
    button(0)->setP_hotkey(hotkeyOf(2, kCtrl));
    button(1)->setP_hotkey(hotkeyOf(3, kCtrl));
    NSError* error = nullptr;
    ASSERT_FALSE(validate(hotkeyOf(3, kCtrl), &error));

    EXPECT_FALSE(validator_->attemptRecoveryFromError_optionIndex(error, 1));
    EXPECT_TRUE(button(0)->p_hotkey()->isEqual(hotkeyOf(2, kCtrl)));
    EXPECT_TRUE(button(1)->p_hotkey()->isEqual(hotkeyOf(3, kCtrl)));

    EXPECT_TRUE(validator_->attemptRecoveryFromError_optionIndex(error, 0));
    EXPECT_TRUE(button(0)->p_hotkey()->isEqual(hotkeyOf(3, kCtrl)));
    EXPECT_EQ(button(1)->p_hotkey(), nullptr);
}

}  // namespace
