// The progress window of one long export step: a bar with its range and value (or an
// indeterminate bar), an action message, an explanation message and a Cancel button with its
// tooltip. The caller sets values and the window shows them. The window registers with the
// controllers' window type (147) and becomes the focus window; closing it releases the controller.
// Main thread only.
#pragma once

#include "platform/appkit/controls/controls.h"
#include "platform/cf/string.h"
#include "ui/windows/window_bases.h"

class NSWindowController_Progress_WX : public KQWindowController {
public:
    // A new controller with the bar from 0 to 100 at 0, the Cancel button shown with the tooltip
    // "Cancel export" (translated); the caller keeps it until it closes the window.
    static NSWindowController_Progress_WX* progress_window();

    CFStringRef windowNibName() const override { return CFSTR("Export_WX"); }
    void loadWindow() override;
    // Shows the values set so far, connects the Cancel button and takes the keyboard focus.
    void windowDidLoad() override;

    double doubleValue() const { return doubleValue_; }
    void setDoubleValue(double value);
    double minValue() const { return minValue_; }
    void setMinValue(double value);
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value);
    bool indeterminate() const { return indeterminate_; }
    void setIndeterminate(bool indeterminate);
    CFStringRef action_message() const { return action_message_.get(); }
    void setAction_message(CFStringRef message);
    CFStringRef explanation_message() const { return explanation_message_.get(); }
    void setExplanation_message(CFStringRef message);
    CFStringRef cancel_tooltip() const { return cancel_tooltip_.get(); }
    void setCancel_tooltip(CFStringRef tooltip);
    bool show_cancel_button() const { return show_cancel_button_; }
    void setShow_cancel_button(bool show);
    bool cancel_progress() const { return cancel_progress_; }
    // Told of a cancel through the action "cancel_button" when it answers it; not retained.
    NSResponder* delegate() const { return delegate_; }
    void setDelegate(NSResponder* delegate) { delegate_ = delegate; }

    // The Cancel button's action: cancel_progress is set and the delegate is told.
    void cancel_progress(NSObject* sender);
    // The Cancel button's frame; all zero before the window is loaded.
    NSRect cancel_button_frame() const;
    NSButton* cancel_button() const { return cancel_button_; }
    NSProgressIndicator* progressIndicator() const { return bar_; }
    NSTextField* actionField() const { return actionField_; }
    NSTextField* explanationField() const { return explanationField_; }

    // Answers "cancel_progress:".
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

private:
    NSWindowController_Progress_WX();
    void showValues();

    NSButton* cancel_button_ = nullptr;
    NSProgressIndicator* bar_ = nullptr;
    NSTextField* actionField_ = nullptr;
    NSTextField* explanationField_ = nullptr;
    double doubleValue_ = 0;
    double minValue_ = 0;
    double maxValue_ = 100;
    bool indeterminate_ = false;
    CFRef<CFStringRef> action_message_;
    CFRef<CFStringRef> explanation_message_;
    CFRef<CFStringRef> cancel_tooltip_;
    bool cancel_progress_ = false;
    NSResponder* delegate_ = nullptr;
    bool show_cancel_button_ = true;
};
