// The control with which the user records a hotkey, and its cell.
//
// - The cell's value is a hotkey, nothing, or the multiple-values marker (NSMultipleValuesMarker).
//   A click on the control or the space key (while the control is its window's first responder)
//   starts recording: the cell then waits, taking events off the queue, for the next key press or
//   mouse press. Escape cancels and a mouse press ends without a key; any other key becomes the
//   hotkey unless the delegate refuses it. Delete and forward delete clear the value; other keys
//   beep. Recording keeps the main thread inside the call until the key or click arrives.
// - The control is its cell's delegate: it asks its validator (retained), beeps and shows the
//   validator's reason when the hotkey is refused (its recovery options as the alert's buttons,
//   the choice handed back to the validator), and pushes each accepted change through its
//   binding "p_hotkey". For that binding it shows the multiple-values marker as "Multiple Values".
// - Drawing goes into the current graphics context: a white field (red while recording; none when
//   disabled), the label centred, a grey 1-point border, and the focus ring when focused.
//
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/cf/error.h"
#include "ui/hotkeys.h"

class HotkeyCell_XB;
class HotkeyControl_XB;

// The user-info key of an error's recovery options: an array of button titles.
extern const CFStringRef NSLocalizedRecoveryOptionsErrorKey;   // "NSLocalizedRecoveryOptions"

class HotkeyCellDelegate_XB {
public:
    virtual ~HotkeyCellDelegate_XB() = default;
    // True accepts the recorded hotkey as the cell's value.
    virtual bool f_hotkeyCell_shouldAcceptHotkey(HotkeyCell_XB* cell, Hotkey_XB* hotkey) { return true; }
    // Told after the user changed the cell's value.
    virtual void f_hotkeyCellHotkeyChanged(HotkeyCell_XB* cell) {}
};

class HotkeyValidator_XB : public NSObject {
public:
    // True when the hotkey may be the control's; on false the validator may set the reason (when
    // not null) to an autoreleased error that explains why. Its recovery options
    // (NSLocalizedRecoveryOptionsErrorKey) become the buttons of the alert that shows it.
    virtual bool f_validateHotkey_forControl_invalidReason(Hotkey_XB* hotkey, HotkeyControl_XB* control,
                                                          NSError** invalidReason) = 0;
    // The user chose the recovery option (an index into the error's options): true when the
    // validator recovered. Nothing by default.
    virtual bool attemptRecoveryFromError_optionIndex(NSError* error, NSUInteger optionIndex) { return false; }
};

class HotkeyCell_XB : public NSCell {
public:
    HotkeyCell_XB() = default;

    // A hotkey, null or the multiple-values marker (retained); any other value is reported and
    // changes nothing. Not owned by the caller.
    const NSObject* objectValue() const { return m_objectValue.get(); }
    void setObjectValue(const NSObject* value);

    // The keyboard handling of the control; always true except for a null event, or a space that
    // starts a recording which takes no key.
    bool f_keyPressed(const NSEvent* theEvent);
    // Records the next key; true once a key other than Escape was taken (accepted or not). False
    // at once when recording is not allowed.
    bool record();
    void showNow();

    bool startTrackingAt_inView(NSPoint startPoint, NSView* controlView) { return true; }
    bool continueTracking_at_inView(NSPoint lastPoint, NSPoint currentPoint, NSView* controlView) { return true; }
    // Records when the mouse went up.
    void stopTracking_at_inView_mouseIsUp(NSPoint lastPoint, NSPoint stopPoint, NSView* controlView, bool mouseIsUp);

    // Draws into the current graphics context; the label is centred on the frame's size alone.
    void drawWithFrame_inView(NSRect cellFrame, NSView* controlView);
    // The text that the cell shows now (translated where it is not a hotkey); null when none can
    // be made. Autoreleased.
    CFStringRef labelString() const;

    HotkeyCellDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(HotkeyCellDelegate_XB* delegate) { m_delegate = delegate; }
    bool p_allowsRecording() const { return m_allowsRecording; }
    void setP_allowsRecording(bool allows) { m_allowsRecording = allows; }
    bool isRecording() const { return m_isRecording; }

    // The control that shows the cell; not retained.
    NSControl* controlView() const { return m_controlView; }
    void setControlView(NSControl* view) { m_controlView = view; }

private:
    // True while the control view is its window's first responder.
    bool isFocused() const;
    void tellChanged();

    bool m_allowsRecording = true;
    bool m_isRecording = false;
    HotkeyCellDelegate_XB* m_delegate = nullptr;
    CFRef<const NSObject*> m_objectValue;
    NSControl* m_controlView = nullptr;
};

class HotkeyControl_XB : public NSControl, public HotkeyCellDelegate_XB, public NSKeyValueCoding {
public:
    explicit HotkeyControl_XB(NSRect frame);
    ~HotkeyControl_XB() override;
    // The key "p_hotkey", which bindings set.
    const NSKeyValueKeys& keyValueKeys() const override;

    // The cell's value: a hotkey, null or the multiple-values marker. Not owned by the caller.
    const NSObject* p_hotkey() const { return m_cell->objectValue(); }
    // Shows the value at once: the field is drawn again.
    void setP_hotkey(const NSObject* hotkey);
    bool p_allowsRecording() const { return m_cell->p_allowsRecording(); }
    void setP_allowsRecording(bool allows) { m_cell->setP_allowsRecording(allows); }
    // Not owned by the caller; null when none.
    HotkeyValidator_XB* p_validator() const { return m_validator.get(); }
    void setP_validator(HotkeyValidator_XB* validator) { m_validator = CFRef<HotkeyValidator_XB*>::retain(validator); }

    // Not owned by the caller; never null.
    HotkeyCell_XB* cell() const { return m_cell.get(); }
    // The old cell loses its delegate and control; the new one (retained; null is ignored) takes
    // the control as both.
    void setCell(HotkeyCell_XB* cell);

    bool acceptsFirstResponder() const override { return isEnabled(); }
    bool acceptsFirstMouse(const NSEvent* event) const override { return isEnabled(); }
    void keyDown(const NSEvent* theEvent) override { m_cell->f_keyPressed(theEvent); }
    void drawRect(NSRect dirtyRect) override { m_cell->drawWithFrame_inView(bounds(), this); }
    // When enabled: the window comes to the front as key window, the control becomes its first
    // responder, and a click (the mouse going up) starts recording.
    void mouseDown(const NSEvent* theEvent) override;

    // The multiple-values marker for the binding "p_hotkey"; null for other markers and bindings.
    const NSObject* defaultPlaceholderForMarker_withBinding(const NSObject* marker, CFStringRef binding) const;

    bool f_hotkeyCell_shouldAcceptHotkey(HotkeyCell_XB* cell, Hotkey_XB* hotkey) override;
    void f_hotkeyCellHotkeyChanged(HotkeyCell_XB* cell) override;

private:
    CFRef<HotkeyCell_XB*> m_cell;
    CFRef<HotkeyValidator_XB*> m_validator;
};
