// The key recorders of the older preferences window: `code` n records the key press of a keypad or
// remote Code button n, `MOVK` n a stacked-movie zoom key. A recorder is a toggle: on arms it (and
// disarms the one armed before), off disarms it. The next key pressed while one is armed is
// stored, unless the program keeps the combination for itself. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"

// The armed recorder; null when none.
extern NSButton* gPalisade_code_button_selected;

// A recorder button: a key pressed while it is armed goes to the capture.
class PreferencesKeyRecorder : public NSButton {
public:
    explicit PreferencesKeyRecorder(NSRect frame);
    void keyDown(const NSEvent* event) override;
};

// The recorder was clicked: armed when it is now on, else nothing is armed.
void Preferences_Key_Recorder_Clicked(NSButton* recorder);
// The key press for the armed recorder of the window: its combination text ("CTR+", "OPT+",
// "SHF+", "CMD+" and the key's name) on the recorder and in the store pane "Palisade" at the
// recorder's number, with their application preferences. False when no recorder is armed.
bool Preferences_Capture_Key(NSWindow* window, const NSEvent* event);
