// The Movies preference pane with its 14 multiview hotkey buttons: buttons 1 to 12 record the
// hotkeys of multiview movies 1 to 12, 13 the stack switch "Previous" and 14 "Next", each titled
// with its entry of the Movies pane's "multiview_button_text". Pressing a button arms it (recording
// index 199 + its number) while the pane's "Multiview_hotkeys" is on; the next typed key is
// recorded by the store, after which every button is off again. Pressing the armed button, OK,
// Cancel, Default and a change of pane disarm it. Main thread only.
#pragma once

#include "app/preferences/hotkey_recording.h"
#include "settings/preference_panes.h"

#include <memory>
#include <vector>

class NSButton;

class pref_Movies_hotkeys_controller : public pref_Movies_controller, public KQMoviesHotkeyPane {
public:
    static constexpr SInt32 kButtonCount = 14;
    static constexpr SInt32 kFirstIndex = 200;

    pref_Movies_hotkeys_controller();
    ~pref_Movies_hotkeys_controller() override;

    // Button n from 1; null before the view is loaded or out of range.
    NSButton* hotkey_Button(SInt32 n) const;
    // The action of the 14 buttons, the sender having toggled its state.
    void previousMonth(NSObject* sender);
    void set_Hotkey_For_Button(CFStringRef title) override;
    void Reset_all_Hotkey_Buttons() override;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void ok_button() override;
    void cancel_button() override;
    void default_button() override;
    bool view_will_change() override;

protected:
    void viewDidLoad() override;

private:
    struct Recorder;
    void awakeFromNib();
    void endRecording();

    std::vector<NSButton*> buttons_;
    std::vector<std::unique_ptr<Recorder>> recorders_;
};

// The pane of the Movies slot of the preferences window, new (the caller releases it).
KQPreferencePane* makeMoviesHotkeyPane();
