// The panes of the preferences window, each editing one pane of the preference store, and the
// default values of the store panes they own. Main thread only.
#pragma once

#include "platform/cf/dictionary.h"
#include "settings/preference_pane.h"

#include <array>
#include <functional>
#include <memory>

// "Capture": the pane's switches and fields, the quick-capture folder, and two menus of the
// longest and shortest movie segment of a recording, shown by menu index and stored in seconds.
class pref_capture_WX : public KQPreferencePane, public NSKeyValueObserver {
public:
    pref_capture_WX();
    ~pref_capture_WX() override;
    // A new dictionary of the "Capture" defaults (the caller releases it).
    static CFMutableDictionaryRef default_values();

    static NSInteger calc_max_update_time_index(double seconds);
    static NSInteger calc_min_update_time_index(double seconds);
    NSInteger max_update_time_index() const { return max_update_time_index_; }
    NSInteger min_update_time_index() const { return min_update_time_index_; }
    // Keep the index and write its seconds when they differ from the stored value.
    void setMax_update_time_index(NSInteger index);
    void setMin_update_time_index(NSInteger index);
    CFRef<CFStringRef> max_update_time_description() const;
    CFRef<CFStringRef> min_update_time_description() const;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                       void* context) override;

protected:
    void viewDidLoad() override;

private:
    void showUpdateMenus();

    NSInteger max_update_time_index_ = 3;
    NSInteger min_update_time_index_ = 10;
    NSPopUpButton* maxMenu_ = nullptr;
    NSPopUpButton* minMenu_ = nullptr;
    bool observing_ = false;
};

// "Timelines": the store pane "Timeline"; its grouping switch regroups the open windows at once.
class pref_timeline_WX : public KQPreferencePane {
public:
    pref_timeline_WX();
    static CFMutableDictionaryRef default_values();
    void Group_timeline_and_movie_windows_v2_Changed(NSObject* sender);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

protected:
    void viewDidLoad() override;
};

class pref_spreadsheet_WX : public KQPreferencePane {
public:
    pref_spreadsheet_WX();
    static CFMutableDictionaryRef default_values();
};

// "Edit list": the shared XML and Excel edit lists, with capture-package folder pop-ups.
class pref_edit_list_WX : public KQPreferencePane {
public:
    pref_edit_list_WX();
    static CFMutableDictionaryRef default_values();
};

// "Share": the store pane "Web", two folder pop-ups.
class pref_web_WX : public KQPreferencePane {
public:
    pref_web_WX();
    static CFMutableDictionaryRef default_values();
};

// The family of panes whose controls follow their store pane's defaults. Each keeps the user
// default "test_string" as it was when the window was shown, and its Cancel puts it back.
class pref_family_controller : public KQPreferencePane {
public:
    pref_family_controller(const char* storePane, const char* nibName, std::span<const PaneControl> specialControls = {});
    void window_will_show() override;
    void cancel_button() override;

private:
    CFRef<CFDictionaryRef> m_values_for_cancel;
};

// "General": the full-screen output is chosen from the screens.
class pref_general : public pref_family_controller {
public:
    pref_general();
    // "Current screen", then each attached screen with its size in device pixels.
    static std::vector<CFRef<CFStringRef>> full_screen_list();

protected:
    std::vector<CFRef<CFStringRef>> listItems(const char* key) override;
};

class pref_Windows_controller : public pref_family_controller {
public:
    pref_Windows_controller();
};

// "Movies": the single-field and de-interlace switches exclude each other; the movie proportions
// are chosen from a pop-up.
class pref_Movies_controller : public pref_family_controller {
public:
    pref_Movies_controller();
    void change_single_field_Settings(NSObject* sender);
    void changeInterlaceSettings(NSObject* sender);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

protected:
    void viewDidLoad() override;
};

// "Overlay text": every change, Cancel and Default redraw the movies' overlay texts.
class pref_Overlay_text_controller : public pref_family_controller {
public:
    pref_Overlay_text_controller();
    void redisplay_overlay_text_preferences(NSObject* sender);
    void cancel_button() override;
    void default_button() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

protected:
    void viewDidLoad() override;
};

// "Matrix": its six keys follow the pane's defaults; switching "total_labels" recounts every open
// matrix window at once.
class pref_matrix_WX : public KQPreferencePane, public NSKeyValueObserver {
public:
    pref_matrix_WX();
    ~pref_matrix_WX() override;
    // A new dictionary of the "Matrix" defaults (the caller releases it).
    static CFMutableDictionaryRef default_values();
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                       void* context) override;

protected:
    void viewDidLoad() override;

private:
    bool observing_ = false;
};

// A pane that follows its store pane's defaults without a family of its own (Communications,
// Scripts, Matrix), and the slot of a pane built elsewhere (an empty view).
class KQStorePane : public KQPreferencePane {
public:
    KQStorePane(const char* storePane, const char* nibName);
};

class KQPaneSlot : public KQPreferencePane {
public:
    explicit KQPaneSlot(const char* nibName);
};

class pref_Flagging_controller;

// "Flagging": hosts the view of a flag list editor, made with the pane's view. OK, Cancel and
// Default leave the list and the flagging switch alone: the editor stores every edit as it is made.
class KQFlaggingPane : public KQPaneSlot {
public:
    KQFlaggingPane();
    ~KQFlaggingPane() override;
    void loadView() override;
    // The editor, once the view is loaded; null before.
    pref_Flagging_controller* controller() const { return controller_.get(); }

private:
    std::unique_ptr<pref_Flagging_controller> controller_;
};

// The slot's pane built above the preferences window (SettingsServices::panes), new, or an empty
// slot.
KQPreferencePane* makePreferencePane(const char* slotName);
// The slot's pane built above the preferences window, new, or what unregistered makes.
KQPreferencePane* makePreferencePane(const char* slotName, const std::function<KQPreferencePane*()>& unregistered);
