// The inspector mode of a code window's selected buttons: it names how many buttons are selected
// and lists their names, following the selection of the window's button array controller while
// the inspector shows it. Its windows float one level above the code window (setWindowLevel).
// Main thread only.
#pragma once

#include "objects/inspector_window.h"
#include "platform/appkit/key_value_observing.h"

class CodeAreaControl_XB;
class NSArrayController;
class NSTextView;

class CodeButtonInspectorMode_XB : public KQInspectorMode, private NSKeyValueObserver {
public:
    // The creator holds one reference.
    CodeButtonInspectorMode_XB() = default;
    ~CodeButtonInspectorMode_XB() override;

    // The button area (not retained); told codeButtonInspectorWasHidden when the mode is hidden.
    CodeAreaControl_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(CodeAreaControl_XB* delegate) { m_delegate = delegate; }
    // The controller of the buttons shown (retained). Not owned by the caller.
    NSArrayController* p_buttonArrayController() const { return m_buttonArrayController.get(); }
    void setP_buttonArrayController(NSArrayController* controller);

    NSString* inspectorTitle() const override;
    NSSize minSize() const override { return NSMakeSize(200, 80); }
    NSInteger windowLevel() const override { return m_windowLevel; }
    // Announced as a change of "windowLevel", so that the inspector follows at once.
    void setWindowLevel(NSInteger level);

    void loadView() override;
    void modeWillShow() override;
    void modeWasHidden() override;

    // The text shown: "No button selected", or the count of selected buttons followed by their
    // names, one a line, in the controller's order. A new string, released by the caller.
    CFStringRef copySelectionSummary() const;

private:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject* object, CFDictionaryRef change,
                                                        void* context) override;
    void prv_startObservingSelection();
    void prv_stopObservingSelection();
    void prv_updateText();

    CodeAreaControl_XB* m_delegate = nullptr;
    CFRef<NSArrayController*> m_buttonArrayController;
    NSInteger m_windowLevel = KQInspectorWindow::defaultWindowLevel();
    NSTextView* m_textView = nullptr;
    bool m_observingSelection = false;
};
