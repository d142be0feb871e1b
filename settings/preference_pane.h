// Panes of the preferences window: view controllers whose controls are bound to the keys of one
// pane of the preference store. A control writes into the store as soon as the user changes it;
// the window's OK, Cancel and Default decide what reaches the disk. Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/views/view_controller.h"

#include <span>
#include <string>
#include <vector>

// The messages the preferences window sends its panes; the defaults do nothing and allow a change
// of pane.
class PreferencesProtocol_WX {
public:
    virtual ~PreferencesProtocol_WX() = default;
    virtual void window_will_show() {}
    // False keeps this pane shown.
    virtual bool view_will_change() { return true; }
    virtual void ok_button() {}
    virtual void cancel_button() {}
    virtual void default_button() {}
};

// How a key is edited: a switch, a number field, a text field (hiding what is typed), a folder pop-up (with the
// capture-package choice), a pop-up of fixed choices, or a pop-up of the pane's own list whose
// position is stored.
enum class PaneControlKind { toggle, integer, real, text, secret, folder, folderOrCapturePackage, choice, listPosition };

struct PaneChoice {
    const char* label;   // English; translated when shown
    long value;
};

struct PaneControl {
    const char* key;
    const char* label;   // English; translated when shown
    PaneControlKind kind;
    std::span<const PaneChoice> choices = {};
};

// "self.group.<pane>.<key>", the key path of a store value.
CFRef<CFStringRef> preferenceKeyPath(CFStringRef pane, CFStringRef key);

class KQPreferencePane : public NSViewController, public PreferencesProtocol_WX {
public:
    // The store pane, the interface description's name and the controls in order from the top.
    KQPreferencePane(const char* storePane, const char* nibName, std::span<const PaneControl> controls);
    // One control per key of the store pane's defaults, by the default's type (switches, number and
    // text fields; passwords hidden; other types have no control), in key order; a key listed among
    // the special controls takes that control instead.
    KQPreferencePane(const char* storePane, const char* nibName, std::span<const PaneControl> specialControls,
                     bool fromDefaults);
    ~KQPreferencePane() override;

    CFStringRef storePane() const { return storePane_.get(); }
    CFStringRef nibName() const { return nibName_.get(); }
    // The control that edits the key, once the view is loaded; null otherwise.
    NSControl* controlForKey(const char* key) const;

    // Builds the controls (one row each, label on the left), binds them and translates the view.
    void loadView() override;

protected:
    // Told once the controls are made and bound; nothing by default.
    virtual void viewDidLoad() {}
    // The items of the list-position pop-up of the key; none by default.
    virtual std::vector<CFRef<CFStringRef>> listItems(const char* key) { return {}; }
    // Appends a row for a control that the pane makes itself; answers the control.
    NSControl* addRow(const char* label, NSControl* control);

private:
    NSControl* makeControl(const PaneControl& control);

    CFRef<CFStringRef> storePane_;
    CFRef<CFStringRef> nibName_;
    std::span<const PaneControl> controls_;
    std::vector<std::pair<std::string, std::string>> derivedTexts_;   // key, label
    std::vector<PaneControl> derived_;
    std::vector<std::pair<const char*, NSControl*>> made_;
    CGFloat nextRowTop_ = 0;
};
