// The save panel option of a code window: a check box "Save as read-only". It starts as the
// document is; for a document that is read-only already it stays on and cannot be changed, as
// such a document only ever writes read-only files. Main thread only.
#pragma once

#include "platform/appkit/controls/prompt.h"
#include "platform/cf/base.h"

class CodeWindowSavePanelAccessoryViewController_XB : public NSObject {
public:
    // The choice off; the creator holds one reference.
    CodeWindowSavePanelAccessoryViewController_XB() = default;
    CFTypeID typeID() const override;

    bool p_saveAsReadOnly() const { return m_saveAsReadOnly; }
    void setP_saveAsReadOnly(bool readOnly) { m_saveAsReadOnly = readOnly; }
    bool p_isAlreadyReadOnly() const { return m_isAlreadyReadOnly; }
    void setP_isAlreadyReadOnly(bool readOnly) { m_isAlreadyReadOnly = readOnly; }

    // Puts the option into the panel.
    void addToSavePanel(platform::SavePanelRequest& request) const;
    // Takes the user's choice from the panel's answer.
    void takeAnswer(const platform::SavePanelAnswer& answer);

private:
    bool m_saveAsReadOnly = false;
    bool m_isAlreadyReadOnly = false;
};
