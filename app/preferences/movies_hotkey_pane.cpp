#include "app/preferences/movies_hotkey_pane.h"

#include "platform/appkit/controls/controls.h"
#include "ui/preferences/preference_store.h"

#include <algorithm>
#include <string>

namespace {

const CFStringRef kMovies = CFSTR("Movies");
const CFStringRef kHotkeyAction = CFSTR("previousMonth:");
constexpr CGFloat kHotkeyButtonWidth = 160;
constexpr CGFloat kHotkeyButtonHeight = 22;

std::string rowLabel(SInt32 n)
{
    if (n == 13)
        return "Previous";
    if (n == 14)
        return "Next";
    return "Multiview movie " + std::to_string(n);
}

}  // namespace

// A button as the store's recording knows it.
struct pref_Movies_hotkeys_controller::Recorder final : KQListedHotkeyButton {
    explicit Recorder(NSButton* button) : button(button) {}
    void setHotkeyTitle(CFStringRef title) override { button->setTitle(title); }
    void switchOff() override { button->setState(NSControlStateValueOff); }

    NSButton* button;
};

pref_Movies_hotkeys_controller::pref_Movies_hotkeys_controller() = default;

pref_Movies_hotkeys_controller::~pref_Movies_hotkeys_controller()
{
    recorders_.clear();
    Quillmatch_Hotkeys::shared()->setMovies_Pane(nullptr);
}

void pref_Movies_hotkeys_controller::viewDidLoad()
{
    pref_Movies_controller::viewDidLoad();
    for (SInt32 n = 1; n <= kButtonCount; ++n) {
        auto* button = new NSButton(NSMakeRect(0, 0, kHotkeyButtonWidth, kHotkeyButtonHeight));
        button->setButtonType(NSButtonTypePushOnPushOff);
        button->setTarget(this);
        button->setAction(kHotkeyAction);
        addRow(rowLabel(n).c_str(), button);
        buttons_.push_back(button);
        recorders_.push_back(std::make_unique<Recorder>(button));
    }
    awakeFromNib();
}

void pref_Movies_hotkeys_controller::awakeFromNib()
{
    Quillmatch_Hotkeys::shared()->setMovies_Pane(this);
    Reset_all_Hotkey_Buttons();
    for (SInt32 n = 1; n <= kButtonCount; ++n)
        buttons_[n - 1]->setTitle(
            Quillmatch_Preferences::string_forPane_withKey_atArrayPosition(kMovies, CFSTR("multiview_button_text"), n - 1));
}

NSButton* pref_Movies_hotkeys_controller::hotkey_Button(SInt32 n) const
{
    return n >= 1 && n <= static_cast<SInt32>(buttons_.size()) ? buttons_[n - 1] : nullptr;
}

void pref_Movies_hotkeys_controller::previousMonth(NSObject* sender)
{
    auto* pressed = dynamic_cast<NSButton*>(sender);
    if (!Quillmatch_Preferences::bool_forPane_withKey(kMovies, CFSTR("Multiview_hotkeys"))) {
        if (pressed)
            pressed->setState(NSControlStateValueOff);
        return;
    }
    const bool on = pressed && pressed->state() == NSControlStateValueOn;
    Reset_all_Hotkey_Buttons();
    if (!on) {
        endRecording();
        return;
    }
    const auto found = std::find(buttons_.begin(), buttons_.end(), pressed);
    const SInt32 number = found == buttons_.end() ? 0 : static_cast<SInt32>(found - buttons_.begin()) + 1;
    KQHotkeyButton* recorder = number ? recorders_[number - 1].get() : nullptr;
    Quillmatch_Hotkeys::shared()->armButton(recorder, kFirstIndex - 1 + number);
    pressed->setState(NSControlStateValueOn);
}

void pref_Movies_hotkeys_controller::set_Hotkey_For_Button(CFStringRef)
{
    Reset_all_Hotkey_Buttons();
}

void pref_Movies_hotkeys_controller::Reset_all_Hotkey_Buttons()
{
    for (NSButton* button : buttons_)
        button->setState(NSControlStateValueOff);
}

bool pref_Movies_hotkeys_controller::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!CFEqual(action, kHotkeyAction))
        return pref_Movies_controller::tryToPerform_with(action, sender);
    previousMonth(sender);
    return true;
}

void pref_Movies_hotkeys_controller::endRecording()
{
    Quillmatch_Hotkeys::shared()->armButton(nullptr, -1);
}

void pref_Movies_hotkeys_controller::ok_button()
{
    endRecording();
}

void pref_Movies_hotkeys_controller::cancel_button()
{
    endRecording();
}

void pref_Movies_hotkeys_controller::default_button()
{
    endRecording();
    if (!buttons_.empty())
        awakeFromNib();
}

bool pref_Movies_hotkeys_controller::view_will_change()
{
    endRecording();
    return true;
}

KQPreferencePane* makeMoviesHotkeyPane()
{
    return new pref_Movies_hotkeys_controller;
}
