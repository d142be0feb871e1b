// The chooser of one remote button's action, as the keypad and remote preference panes show it:
// a type pop-up (Code, Movie, Drawing) and, for the chosen type, the movie pop-up, the drawing
// pop-up or the hot-key button that records the key a Code button sends. The pop-ups are bound to
// the button's keys "Type_", "Movie_" and "Drawing_" + name of its pane in the preference store,
// so a choice is stored at once. The hot-key button's recording is the preference store's: the
// pane that hosts the chooser arms and disarms it (setHotkeyRecording). Main thread only.
#pragma once

#include "platform/appkit/views/view.h"
#include "platform/cf/string.h"
#include "platform/cf/types.h"

#include <functional>

class NSBox;
class NSButton;
class NSPopUpButton;

class remote_Button_Selection_Controller_PV : public NSView {
public:
    // Arms the store's recording for the chooser's hot-key button (on) or ends it (off).
    using HotkeyRecording = std::function<void(remote_Button_Selection_Controller_PV* chooser, bool on)>;

    // The chooser with its controls; the creator holds one reference.
    explicit remote_Button_Selection_Controller_PV(NSRect frame);

    // Binds the pop-ups to the pane's keys of the button named (such as "palisade_3").
    void setup_Bindings_For_Pane_with_Name(CFStringRef pane, CFStringRef name);
    // Shows the values stored under the button's keys of the pane.
    void set_Type_Value_To_with_Name(CFStringRef pane, CFStringRef name);
    void set_Hotkey_Index(SInt32 index) { button_index_ = index; }
    SInt32 hotkey_Index() const { return button_index_; }
    void set_Hotkey_Title(CFStringRef title);
    void setHotkeyRecording(HotkeyRecording recording) { recording_ = std::move(recording); }
    // Shows and enables the controls of the selected type only.
    void adjust_Menu_Buttons();

    CFStringRef preference_Pane() const { return preference_Pane_.get(); }
    CFStringRef button_name() const { return button_name_.get(); }
    NSPopUpButton* button_type_popup_button() const { return type_; }
    NSPopUpButton* button_movie_popup_button() const { return movie_; }
    NSPopUpButton* button_drawing_popup_button() const { return drawing_; }
    NSButton* button_hotkey_button() const { return hotkey_; }

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    void select_Hotkey_Button();

    NSBox* box_ = nullptr;
    NSPopUpButton* type_ = nullptr;
    NSPopUpButton* movie_ = nullptr;
    NSPopUpButton* drawing_ = nullptr;
    NSButton* hotkey_ = nullptr;
    SInt32 button_index_ = -1;
    CFRef<CFStringRef> preference_Pane_;
    CFRef<CFStringRef> button_name_;
    HotkeyRecording recording_;
};
