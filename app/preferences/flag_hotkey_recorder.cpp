#include "app/preferences/flag_hotkey_recorder.h"

#include "app/preferences/hotkey_recording.h"
#include "settings/flag_preferences.h"

namespace {

// The flag editor as the recorder sees it: its table takes the recorded key.
class FlagPane : public KQFlagHotkeysPane {
public:
    Flagging_Preference* pane = nullptr;

    void setKey_modifiers(UInt32 modifiers) override { pane->tableView()->setKey_modifiers(modifiers); }
    void setKey_keycode(UInt32 keyCode) override { pane->tableView()->setKey_keycode(keyCode); }
    void setKey_string(CFStringRef text) override { pane->tableView()->setKey_string(text); }
    void reloadData() override { pane->tableView()->reloadData(); }
    bool tableIsInWindow() const override { return pane->tableView()->window() != nullptr; }
    void setCurrentlySelectedHotkeyField(CFStringRef title) override { pane->setCurrentlySelectedHotkeyField(title); }
};

class Recorder : public FlagHotkeyRecorder {
public:
    void setC_Flagging_Controller(Flagging_Preference* pane) override
    {
        flagPane_.pane = pane;
        Quillmatch_Hotkeys::shared()->setC_Flagging_Controller(pane ? &flagPane_ : nullptr);
    }
    void forgetFlaggingController(Flagging_Preference* pane) override
    {
        if (flagPane_.pane == pane)
            setC_Flagging_Controller(nullptr);
    }
    void setRecording(bool on) override { g_EVENT_Block_all_keyboard_events_from_passing_Application = on ? 1 : 0; }
    bool assertKeyCodeAvailable_modifiers(UInt32 keyCode, UInt32 modifiers) override
    {
        return Quillmatch_Hotkeys::shared()->assertKeyCodeAvailable_modifiers(keyCode, modifiers);
    }
    CFStringRef c_hotkey_string() override { return Quillmatch_Hotkeys::shared()->c_hotkey_string(); }

private:
    FlagPane flagPane_;
};

}  // namespace

void registerFlagHotkeyRecorder()
{
    static Recorder recorder;
    Flagging_SetHotkeyRecorder(&recorder);
}
