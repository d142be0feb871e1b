// The validator of the button inspector's hotkey control: it refuses a key combination that the
// program reserves and a hotkey that another button already has, and offers to move a taken
// hotkey over to the button being edited. Failed expectations are reported through
// KQAssertionFailed and let the hotkey pass. Main thread only.
#pragma once

#include "ui/controls/hotkey_control.h"

class CWButton;

// The user-info keys of the hotkey-taken error: the button being edited and the one holding the
// hotkey.
extern const CFStringRef BUTTON_BEING_EDITED_KEY_XB;   // "BUTTON_BEING_EDITED_KEY_XB"
extern const CFStringRef OTHER_BUTTON_KEY_XB;          // "OTHER_BUTTON_KEY_XB"
// The code of the hotkey-taken error (domain KQErrorDomain).
inline constexpr CFIndex kHotkeyTakenErrorCode_XB = 1001;

class CodeWindowHotkeyValidatorDelegate_XB {
public:
    virtual ~CodeWindowHotkeyValidatorDelegate_XB() = default;
    // The button whose hotkey is being chosen; null when none.
    virtual CWButton* f_codeButtonBeingEdited() = 0;
    // The buttons whose hotkeys a new hotkey may not repeat; null or empty when none.
    virtual CFRef<CFArrayRef> f_allOtherCodeButtons() = 0;
};

class CodeWindowHotkeyValidator_XB : public HotkeyValidator_XB {
public:
    CodeWindowHotkeyValidator_XB() = default;
    CFTypeID typeID() const override;

    // Not retained.
    CodeWindowHotkeyValidatorDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(CodeWindowHotkeyValidatorDelegate_XB* delegate) { m_delegate = delegate; }
    // A new validator with the same delegate; the caller releases it.
    CodeWindowHotkeyValidator_XB* copyWithZone() const;

    // No hotkey is always valid. A reserved combination gives an error of KQErrorDomain, code 0,
    // with the reserved-key message; a hotkey equal to that of another button (other than the one
    // being edited; the first in the delegate's order) gives the hotkey-taken error, code 1001,
    // whose recovery options are "Reassign hotkey" and "Cancel".
    bool f_validateHotkey_forControl_invalidReason(Hotkey_XB* hotkey, HotkeyControl_XB* control,
                                                  NSError** invalidReason) override;
    // Option 0 of the hotkey-taken error gives the edited button the other button's hotkey and
    // leaves the other without one: true. Any other option changes nothing: false.
    bool attemptRecoveryFromError_optionIndex(NSError* error, NSUInteger optionIndex) override;

private:
    CodeWindowHotkeyValidatorDelegate_XB* m_delegate = nullptr;
};
