// The accessory of the shared font panel while a code window's button area has the focus: three
// check boxes choose which text attribute sets of the selected buttons the font panel edits (the
// name, the hotkey, the output text; the name alone when none is on). It shows the buttons' font
// in the panel and applies the panel's font changes to them. Main thread only.
#pragma once

#include "platform/appkit/views/view_controller.h"
#include "platform/cf/array.h"

#include <vector>

class NSButton;
class NSFontManager;

class CodeAreaControlFontPanelAccessoryViewDelegate_XB {
public:
    virtual ~CodeAreaControlFontPanelAccessoryViewDelegate_XB() = default;
    // The choice of attribute sets changed (told after the current event).
    virtual void f_fontPanelAttributeKeysChanged() = 0;
};

class CodeAreaControlFontPanelAccessoryView_XB : public NSViewController {
public:
    CodeAreaControlFontPanelAccessoryView_XB() = default;
    CFTypeID typeID() const override;

    // Not retained.
    CodeAreaControlFontPanelAccessoryViewDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(CodeAreaControlFontPanelAccessoryViewDelegate_XB* delegate) { m_delegate = delegate; }
    // The check boxes, tagged 1 (name), 2 (hotkey) and 3 (output); made with the view.
    const std::vector<NSButton*>& p_matrix();

    // The key paths edited: "p_nameStringAttributes", "p_hotkeyStringAttributes",
    // "p_outputStringAttributes" for the boxes that are on, in that order; the name's when none is
    // on, which then switches its box on.
    std::vector<CFStringRef> f_attributeKeysToEdit();
    // Makes that attribute set the only one edited; a key path of none of the three is reported
    // and changes nothing.
    void f_setAttributeKeyToEdit(CFStringRef keyPath);
    // Gives the panel the buttons' font: the one font of the edited attribute sets when they all
    // have the same (none when they differ), multiple when more than one set was gathered.
    void f_updateFontPanelForButtons(CFArrayRef buttons);
    // Replaces the font of each edited attribute set of each button by the sender's conversion of
    // it, one conversion per set.
    void f_changeFontOfButtons_sender(CFArrayRef buttons, NSFontManager* sender);

    // The view is the panel's accessory (an absent panel is not made).
    bool f_isInstalledInFontPanel();
    void f_installInFontPanel();
    void f_uninstallInFontPanel();

    // The check boxes' action: the delegate hears of the change after the current event.
    void matrixChanged(NSObject* sender);
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    void loadView() override;

private:
    std::vector<NSButton*> m_matrix;
    CodeAreaControlFontPanelAccessoryViewDelegate_XB* m_delegate = nullptr;
};
