// Hotkey capture for the preference panes and the availability of key combinations. While a
// hotkey button is armed (g_EVENT_Block_all_keyboard_events_from_passing_Application set and a
// preferences window open), the next key press is recorded instead of reaching the program: its
// title (such as "⌘F5", "Space" or "NONE") goes to the armed button and the pane, and its
// character, key code and modifiers, as decimal text, into the pane's arrays at the armed index
// (below 100: "Palisade"; 100 to 199: "Apple_remote"; 200 and up: "Movies" with its XML button
// form). For the Movies hotkeys, menu shortcuts are refused (the "reserved" alert at most once per
// 0.5 s) and combinations already used by a flag hotkey or another multiview hotkey are refused
// with the "already used" alert. Backspace and forward delete clear the entry; Escape records
// nothing and leaves the button armed. Function keys (the layout's function-key character) count as
// carrying the function flag and, without function characters, are named by their key code. The panes (not built yet) take part through the interfaces
// below. The hotkey part of the preference store; main thread only.
#pragma once

#include "core/input_state.h"
#include "platform/appkit/event.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/events.h"
#include "platform/cf/types.h"

#include <vector>

// A hotkey button of a pane.
class KQHotkeyButton {
public:
    virtual ~KQHotkeyButton() = default;
    virtual void setHotkeyTitle(CFStringRef title) = 0;
    virtual void switchOff() = 0;
};

// A pane's hotkey button that is among the store's recording buttons while it lives; going, it
// leaves the list and disarms the recording when it was armed.
class KQListedHotkeyButton : public KQHotkeyButton {
public:
    KQListedHotkeyButton();
    ~KQListedHotkeyButton() override;
    KQListedHotkeyButton(const KQListedHotkeyButton&) = delete;
    KQListedHotkeyButton& operator=(const KQListedHotkeyButton&) = delete;
};

// The flag hotkeys pane: its table and its window.
class KQFlagHotkeysPane {
public:
    virtual ~KQFlagHotkeysPane() = default;
    virtual void setKey_modifiers(UInt32 modifiers) = 0;
    virtual void setKey_keycode(UInt32 keyCode) = 0;
    virtual void setKey_string(CFStringRef text) = 0;
    virtual void reloadData() = 0;
    virtual bool tableIsInWindow() const = 0;
    virtual void setCurrentlySelectedHotkeyField(CFStringRef title) = 0;
};

// The Movies pane's hotkey buttons.
class KQMoviesHotkeyPane {
public:
    virtual ~KQMoviesHotkeyPane() = default;
    virtual void set_Hotkey_For_Button(CFStringRef title) = 0;
    virtual void Reset_all_Hotkey_Buttons() = 0;
};

class Quillmatch_Hotkeys {
public:
    static Quillmatch_Hotkeys* shared();

    // Records the raw key-down event for the armed button: true when taken (also a refused menu
    // shortcut), false for other events, a used combination or Escape.
    bool Set_Hotkey_Field_Value(EventRef event);
    // The key's title; empty unless the event is a key-down. Not owned by the caller.
    CFStringRef getEventDetails(const NSEvent* event);
    static CFStringRef get_characters_from_event(const NSEvent* event);
    // The name of a control character, space or delete for a one-character string; else the string.
    static CFStringRef get_characters_from_string(CFStringRef text);
    // The name of a function key's character (0xF700 to 0xF747); "" for any other.
    static CFStringRef get_function_string(UniChar character);
    // True when no flag hotkey and no multiview hotkey uses the combination; otherwise false, with
    // the user described when description is given (a new string the caller releases).
    bool isKeyCodeAvailable_modifiers_existingDescription(UInt32 keyCode, UInt32 modifiers, CFStringRef* description) const;
    // As isKeyCodeAvailable, showing the "already used" alert when it is not.
    bool assertKeyCodeAvailable_modifiers(UInt32 keyCode, UInt32 modifiers) const;
    // True when the key event is the key equivalent of an item of the main menu (any depth).
    static bool isMenuShortcut(const OpaqueEventRef& event);

    CFStringRef c_hotkey_string() const { return c_hotkey_string_.get(); }
    UInt32 last_key_modifier() const { return last_key_modifier_; }
    UInt32 last_key_keycode() const { return last_key_keycode_; }
    void setC_Flagging_Controller(KQFlagHotkeysPane* pane) { flagPane_ = pane; }
    KQFlagHotkeysPane* get_c_flagging_Controller() const { return flagPane_; }
    void setMovies_Pane(KQMoviesHotkeyPane* pane) { moviesPane_ = pane; }
    std::vector<KQHotkeyButton*>& hotkey_Recording_Buttons() { return buttons_; }
    KQHotkeyButton* currently_Selected_Hotkey_Button() const { return selected_; }
    SInt32 currently_Selected_Hotkey_Button_Index() const { return selectedIndex_; }
    // Arms the button for the index (sets the capture flag); null disarms (index -1, flag cleared).
    void armButton(KQHotkeyButton* button, SInt32 index);

private:
    Quillmatch_Hotkeys() = default;
    void reloadFlagTable();
    void storeEntry(CFStringRef character, CFStringRef keyCode, CFStringRef modifiers, CFStringRef title);

    CFRef<CFStringRef> c_hotkey_string_;
    CFRef<CFStringRef> title_;
    UInt32 last_key_modifier_ = 0;
    UInt32 last_key_keycode_ = 0;
    KQFlagHotkeysPane* flagPane_ = nullptr;
    KQMoviesHotkeyPane* moviesPane_ = nullptr;
    std::vector<KQHotkeyButton*> buttons_;
    KQHotkeyButton* selected_ = nullptr;
    SInt32 selectedIndex_ = -1;
    double lastReservedAlert_ = -1e9;
};

// The event filter of custom event processing: a keyboard event while the capture flag is set and
// a preferences window is open goes to the recording and is consumed (1); else 0.
SInt32 EVENT_Block_all_keyboard_events_from_passing_Application(EventRef event);
