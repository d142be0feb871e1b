// The older preferences window: twelve tabs switched by its toolbar, editing the preference store,
// the application's own preference keys and the overlay and drawing globals. Check boxes and
// pop-ups store at once; OK reads the text fields, stores the rest and closes; Cancel (also the
// close box) puts back what was recorded at opening and closes; Defaults resets the shown tab. One
// window at a time. Main thread only.
#pragma once

#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/types.h"

#include <memory>
#include <vector>

class Flagging_Preference;
class Preferences_Toolbar_Class;

class Preferences_Window : public NSResponder, public NSWindowDelegate {
public:
    Preferences_Window();
    ~Preferences_Window() override;
    CFTypeID typeID() const override { return 0x50524657; }   // 'PRFW'

    NSWindow* window() const { return window_; }
    Flagging_Preference* flagging() const { return flagging_.get(); }
    Preferences_Toolbar_Class* toolbar() const { return toolbar_.get(); }
    // Pane n (1 to 12); null out of range.
    NSView* pane(SInt32 n) const { return n >= 1 && n <= static_cast<SInt32>(panes_.size()) ? panes_[static_cast<std::size_t>(n - 1)] : nullptr; }

    SInt32 recordPreferenceValues();
    SInt32 resetPreferenceValues();
    SInt32 redraw_prefereces_window() { return 0; }

    // Shows pane n alone.
    void showPane(SInt32 tab);
    void ok();
    void cancel();
    // Every edit of a text field: the overlay, drawing and movie values are read back while
    // their tab is shown.
    void fieldEdited();

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    bool windowShouldClose(NSWindow* sender) override;

    Preferences_Window(const Preferences_Window&) = delete;
    Preferences_Window& operator=(const Preferences_Window&) = delete;

private:
    void build();
    void command(OSType signature, SInt32 number);
    void close();

    NSWindow* window_ = nullptr;
    std::unique_ptr<Flagging_Preference> flagging_;
    std::unique_ptr<Preferences_Toolbar_Class> toolbar_;
    std::vector<NSView*> panes_;
    CFRef<CFArrayRef> flagListAtOpening_;
    bool flaggingAtOpening_ = false;
};

extern Preferences_Window* pw;
extern NSWindow* gPalisade_assign_button_window;
extern SInt32 g_preferences_window_tab_selected;
extern std::vector<double> g_init_pref_values;

// 0 when the window was made, -1 when one was open (brought to the front).
SInt32 Show_Preferences_Window();
// Shows tab n (1 to 12), remembers it and stores it under "com.ostrell.preferences.selected_tab".
// 0, or -1 without a window or for a tab out of range.
SInt32 select_preferences_tab(SInt32 tab);
// Shows pane n of the window and hides the others.
SInt32 SelectTab(NSWindow* window, SInt32 tab);
// The defaults of tab n: 0, or 1 for a tab without defaults.
SInt32 preferences_Window__set_default_values(SInt32 tab);
