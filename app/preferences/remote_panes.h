// The preference panes of the input devices: the infrared remote ("Apple_remote", seven button
// choosers), the serial keypad ("Palisade", nine button choosers) and the key-code remote
// ("Fenwy_remote", one switch). The preferences window hosts each pane's view and sends it the
// pane messages: window_will_show as the window opens, ok_button, cancel_button and default_button
// for its buttons, view_will_change before another pane is shown (true lets it change).
//
// The choosers store a choice at once (the window's OK, Cancel and Default decide what reaches the
// disk); every message but window_will_show ends a hotkey recording. The key-code remote's switch
// reaches the user default "KQFenwyRemotePreferenceEnabled" only on OK. Main thread only.
#pragma once

#include "platform/appkit/views/view_controller.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "settings/services.h"

#include <memory>
#include <vector>

class NSButton;
class NSTextField;
class remote_Button_Selection_Controller_PV;

// The pane controller of a pane name ("Apple_remote", "Palisade", "Fenwy_remote"), new (the
// caller releases it); null for another name.
NSViewController* KQRemotePreferencePaneController(CFStringRef paneName);

// The three panes, by the names of their slots in the preferences window.
PreferencePaneMakers remotePreferencePanes();

// The panes of button choosers: per button n the chooser bound to the keys of "<prefix>n", titled
// with an element of "<prefix>button_text" and recording at an index of the pane's key arrays.
class RemoteButtonsPane : public NSViewController {
public:
    ~RemoteButtonsPane() override;
    void loadView() override;
    void window_will_show() {}
    void ok_button();
    void cancel_button();
    bool view_will_change();
    // Shows the values the store has just reset.
    void default_button();
    // Button n (from 1); null before the view is loaded or out of range.
    remote_Button_Selection_Controller_PV* button(SInt32 n) const;

protected:
    struct Layout {
        CFStringRef pane;
        const char* prefix;   // "apple_remote_": names apple_remote_1 …, texts "apple_remote_button_text"
        SInt32 count;
        SInt32 firstTitle;    // the text element of button 1
        SInt32 firstIndex;    // the recording index of button 1
    };
    explicit RemoteButtonsPane(const Layout& layout);

private:
    struct Recorder;
    void awakeFromNib();
    Layout layout_;
    std::vector<remote_Button_Selection_Controller_PV*> buttons_;
    std::vector<std::unique_ptr<Recorder>> recorders_;
};

class pref_Apple_Remote_controller : public RemoteButtonsPane {
public:
    pref_Apple_Remote_controller();
    static CFStringRef nibName() { return CFSTR("pref_Apple_remote"); }
};

class pref_Palisade_controller : public RemoteButtonsPane {
public:
    pref_Palisade_controller();
    static CFStringRef nibName() { return CFSTR("pref_Palisade"); }
};

class KQFenwyRemotePreferenceViewController : public NSViewController {
public:
    void loadView() override;
    // The switch shows the user default.
    void updateUI();
    void window_will_show() { updateUI(); }
    void cancel_button() { updateUI(); }
    // Stores the switch's state in the user default.
    void ok_button();
    // The switch shows the default; nothing is stored until OK.
    void default_button();
    bool view_will_change() { return true; }
    // { "KQFenwyRemotePreferenceEnabled": 0 }, autoreleased.
    static CFDictionaryRef default_values();

    NSButton* enabledButton() const { return enabledButton_; }

private:
    NSButton* enabledButton_ = nullptr;
};
