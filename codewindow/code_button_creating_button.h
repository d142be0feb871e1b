// The view of the code window toolbar's new-button tools. A drag from it carries a new button of
// its tag's type (0 code, 1 label) to a button area; holding it still for 1.5 s instead asks the
// delegate to show the area's buttons of that type until it is released. A click without either is
// told to the delegate. Main thread.
#pragma once

#include "platform/appkit/image.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/views/view.h"

class CodeButtonCreatingButton_XB;
class CWButton;

class CodeButtonCreatingButtonDelegate_XB {
public:
    virtual ~CodeButtonCreatingButtonDelegate_XB() = default;
    // The button a drag carries (the caller releases it); null for the default new button.
    virtual CWButton* makeCodeButton(CodeButtonCreatingButton_XB*) { return nullptr; }
    virtual void codeButtonCreatingButtonBeganClickAndHoldMode(CodeButtonCreatingButton_XB*) {}
    virtual void codeButtonCreatingButtonEndedClickAndHoldMode(CodeButtonCreatingButton_XB*) {}
    virtual void codeButtonCreatingButtonClicked(CodeButtonCreatingButton_XB*) {}
};

class CodeButtonCreatingButton_XB : public NSView, public NSDraggingSource {
public:
    static constexpr double kHoldModeDelay = 1.5;

    CodeButtonCreatingButton_XB(NSRect frame, NSImage* image, NSInteger tag);
    ~CodeButtonCreatingButton_XB() override;
    CFTypeID typeID() const override;

    NSInteger tag() const { return m_tag; }
    CodeButtonCreatingButtonDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(CodeButtonCreatingButtonDelegate_XB* delegate) { m_delegate = delegate; }
    bool isInHoldMode() const { return m_isInHoldMode; }

    // Down schedules hold mode; a drag before it cancels it and carries the new button; up ends
    // hold mode or, after a click, cancels the pending one and tells the delegate.
    void mouseDown(const NSEvent* event) override;
    void mouseDragged(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    void drawRect(NSRect dirty) override;
    NSDragOperation draggingSourceOperationMaskForLocal(bool isLocal) const override;

    // The button a drag carries: the delegate's, else a grey "New Button" code button (the caller
    // releases it).
    CWButton* prv_buttonToDrag();

private:
    void cancelHoldMode();
    void beginHoldMode();
    void dragNewButton(const NSEvent* event);

    CFRef<NSImage*> m_image;
    NSInteger m_tag;
    CodeButtonCreatingButtonDelegate_XB* m_delegate = nullptr;
    CFRef<NSTimer*> m_holdTimer;
    bool m_isInHoldMode = false;
    bool m_pressed = false;
};
