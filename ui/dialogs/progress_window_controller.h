// The small progress window of the newer code: a line of text, a bar and an optional Cancel
// button. Its window registers with the controllers' window type (147) and the controller releases
// itself when the window closes. The window is built on first use (every setter loads it first);
// only its title is translated. The bar's range is 0 to 1. Cancel sends the cancel action to the
// cancel target (not retained) with the button as sender. Made in two steps: construct, then
// initWithWindow(nullptr). Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "ui/windows/window_bases.h"

class ProgressWindowController_XB : public KQWindowController {
public:
    CFStringRef windowNibName() const override { return CFSTR("ProgressWindow_XB"); }
    void loadWindow() override;
    // Empties the text line, starts the bar's animation and connects the Cancel button.
    void windowDidLoad() override;
    // Replaces the window's title by its translation.
    void translate() override;

    // A null text shows as empty; the field is redrawn at once.
    void setCustomText(CFStringRef text);
    // A fraction, clamped to 0..1.
    void setPercentDone(double fraction);
    void setIndeterminate(bool indeterminate);
    // Shows or hides the Cancel button; the bar then ends 5 points left of the button, or at the
    // button's right edge when the button is hidden.
    void setCancellable(bool cancellable);
    void setCancelTarget(NSResponder* target) { cancelTarget = target; }
    void setCancelAction(CFStringRef action);
    // Sends the cancel action to the cancel target with the sender; nothing without a target.
    void cancel(NSObject* sender);

    // Answers "cancel:".
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The outlets; null until the window is loaded. Not owned by the caller.
    NSTextField* customTextField() const { return m_customTextField; }
    NSProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    NSButton* cancelButton() const { return m_cancelButton; }

private:
    NSTextField* m_customTextField = nullptr;
    NSProgressIndicator* m_progressIndicator = nullptr;
    NSButton* m_cancelButton = nullptr;
    NSResponder* cancelTarget = nullptr;
    CFRef<CFStringRef> cancelAction;
};
