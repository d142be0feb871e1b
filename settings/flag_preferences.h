// The editor of the flag list: a table of flags (name, colour, hot key and the notes, sorter and
// organiser switches), the flagging switch, and Add and Remove buttons. The list is the store's own
// array (Quillmatch_Preferences::flagging_array), edited in place so that the flag keys see every
// edit at once, and written whole to the user defaults "flag_hotkeys". A flag's hot key is recorded
// by the application's hot-key recorder while the key cell is being edited.
//
// Two forms over the same list: Flagging_Preference, the view that the older preferences window
// hosts (saves after a colour change and a removal only; takes a recorded key without asking
// whether it is free), and pref_Flagging_controller, the pane of the newer preferences window
// (saves after every change; refuses a key that another flag or a multiview button uses).
// Main thread only.
#pragma once

#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

// The flag table: the column being edited and the key last recorded into it.
class my_hotkey_table : public NSTableView {
public:
    using NSTableView::NSTableView;

    NSInteger editing_column() const { return editingColumn_; }
    void setEditing_column(NSInteger column) { editingColumn_ = column; }
    UInt32 key_modifiers() const { return keyModifiers_; }
    void setKey_modifiers(UInt32 modifiers) { keyModifiers_ = modifiers; }
    UInt32 key_keycode() const { return keyKeycode_; }
    void setKey_keycode(UInt32 keyCode) { keyKeycode_ = keyCode; }
    // Null when no key is being recorded. Not owned by the caller.
    CFStringRef key_string() const { return keyString_.get(); }
    void setKey_string(CFStringRef text);

private:
    NSInteger editingColumn_ = -1;
    UInt32 keyModifiers_ = 0;
    UInt32 keyKeycode_ = 0;
    CFRef<CFStringRef> keyString_;
};

class Flagging_Preference;

// The store's hot-key recorder, provided by the application at start-up.
class FlagHotkeyRecorder {
public:
    virtual ~FlagHotkeyRecorder() = default;
    // The pane that receives recorded keys (the last one registered).
    virtual void setC_Flagging_Controller(Flagging_Preference* pane) = 0;
    // The pane goes: it receives nothing more (a pane registered after it stays).
    virtual void forgetFlaggingController(Flagging_Preference* pane) = 0;
    // Raises or lowers the keyboard block that diverts keys to the recorder.
    virtual void setRecording(bool on) = 0;
    // True when no flag and no multiview button uses the combination; otherwise the user is told.
    virtual bool assertKeyCodeAvailable_modifiers(UInt32 keyCode, UInt32 modifiers) = 0;
    // The display text of the last recorded key; null when none.
    virtual CFStringRef c_hotkey_string() = 0;
};
void Flagging_SetHotkeyRecorder(FlagHotkeyRecorder* recorder);

// Flag entry keys and the table's column identifiers.
inline constexpr const char* kFlagColumns[] = {"flag", "color", "key", "notes", "sorter", "organiser"};

class Flagging_Preference : public NSResponder, public NSTableViewDataSource, public NSTableViewDelegate {
public:
    // The view with its table over the store's flag list, registered with the recorder.
    Flagging_Preference();
    ~Flagging_Preference() override;
    CFTypeID typeID() const override { return fourCharFlag; }

    NSView* view() const { return View_.get(); }
    my_hotkey_table* tableView() const { return tableView_; }
    NSButton* checkBox() const { return checkBox_; }
    CFMutableArrayRef data() const { return _data; }
    bool is_flagging_enabled() const { return is_flagging_enabled_; }
    void setIs_flagging_enabled(bool enabled);

    // Actions of the buttons and the switch. Add appends a flag, selects it alone and starts
    // editing its name; Remove removes the selected flags but the one whose cell is being edited.
    void add_row();
    void remove_row();
    void changeHotkeyEnabled();
    // A click in the table: in the colour column, the colour-box chooser opens beside the mouse and
    // the row's swatch follows the box under it until a mouse button goes down; then the list is
    // saved.
    void tableClicked();
    void color_click();
    // The colour of row color_row (components 0 to 1); reloads and saves.
    void color_changed(double red, double green, double blue);
    void setColor_row(NSInteger row) { color_row_ = row; }
    // Writes the whole list to the user defaults "flag_hotkeys" and synchronises them.
    void save_flag_hotkeys();
    // The recorder's display text of a key just recorded into the table.
    void setCurrentlySelectedHotkeyField(CFStringRef text);
    // Whether at least one row is selected (the Remove button's state).
    bool show_remove() const;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    NSInteger numberOfRowsInTableView(NSTableView* tableView) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView* tableView, NSTableColumn* column,
                                                     NSInteger row) override;
    void tableView_setObjectValue_forTableColumn_row(NSTableView* tableView, CFTypeRef value, NSTableColumn* column,
                                                    NSInteger row) override;
    bool tableView_shouldEditTableColumn_row(NSTableView* tableView, NSTableColumn* column, NSInteger row) override;
    void tableViewSelectionDidChange(const NSNotification& notification) override;

    Flagging_Preference(const Flagging_Preference&) = delete;
    Flagging_Preference& operator=(const Flagging_Preference&) = delete;

protected:
    // The form's differences: a new flag's switches, the check of a recorded key, saving after
    // every edit.
    virtual bool newFlagsHaveSwitches() const { return false; }
    virtual bool checksRecordedKeys() const { return false; }
    virtual bool savesEveryEdit() const { return false; }
    CFMutableDictionaryRef entry(NSInteger row) const;

private:
    void build();
    void reload();

    CFRef<NSView*> View_;
    my_hotkey_table* tableView_ = nullptr;
    NSButton* checkBox_ = nullptr;
    NSButton* removeButton_ = nullptr;
    CFMutableArrayRef _data = nullptr;
    NSInteger color_row_ = -1;
    bool is_flagging_enabled_ = false;
    CFRef<CFTypeRef> shownValue_;
    static constexpr CFTypeID fourCharFlag = 0x464C4750;   // 'FLGP'
};

class pref_Flagging_controller : public Flagging_Preference {
protected:
    bool newFlagsHaveSwitches() const override { return true; }
    bool checksRecordedKeys() const override { return true; }
    bool savesEveryEdit() const override { return true; }
};
