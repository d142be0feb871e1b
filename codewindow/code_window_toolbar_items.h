// The code window's toolbar items that have state and views of their own, and the highlighters
// that decide which buttons and links the button area draws, in which order.
//
// - Keys: while its button is held, the area shows only the buttons with a hotkey, hotkeys shown;
//   on release the highlighter in force before comes back.
// - Modes: one segment per mode (capture, code, label, report, edit); a click asks the delegate to
//   switch and shows the mode in force after. The edit segment is refused for a read-only
//   document; the code segment follows the recorders and the "Capture"/"allow_coding" preference.
// - Links: hidden, below or above the buttons; the choice goes back to the document.
// - Opacity: the window's opacity, 0.2 to 1.0 in steps of 0.05; the value goes back to the
//   document.
// - Matrix: a click sends the item's action; its menu chooses the matrix source.
// The items' views are not retained by their window controller but by the items. Main thread only.
#pragma once

#include "codewindow/code_area_control.h"
#include "codewindow/segmented_control.h"
#include "ui/controls/hold_down_menu_button.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/toolbar.h"

#include <array>
#include <functional>

class CodeWindowController_XB;
class NSMenu;

// ---- Highlighters ----

// The buttons only.
class LinksHiddenMode_XB : public CodeAreaControlHighlighter_XB {
public:
    CFRef<CFMutableArrayRef> f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons, CFArrayRef links,
                                                                              CFStringRef marker) const override;
    CodeAreaControlHighlighter_XB* copyWithZone() const override { return new LinksHiddenMode_XB; }
    CFTypeID typeID() const override;
};

// The links, then the buttons.
class LinksBelowMode_XB : public CodeAreaControlHighlighter_XB {
public:
    CFRef<CFMutableArrayRef> f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons, CFArrayRef links,
                                                                              CFStringRef marker) const override;
    CodeAreaControlHighlighter_XB* copyWithZone() const override { return new LinksBelowMode_XB; }
    CFTypeID typeID() const override;
};

// The buttons, then the links.
class LinksAboveMode_XB : public CodeAreaControlHighlighter_XB {
public:
    CFRef<CFMutableArrayRef> f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons, CFArrayRef links,
                                                                              CFStringRef marker) const override;
    CodeAreaControlHighlighter_XB* copyWithZone() const override { return new LinksAboveMode_XB; }
    CFTypeID typeID() const override;
};

// Only the buttons that have a hotkey, in their order; every button cell shows its hotkey.
class CodeWindowHotkeyHighlighter_XB : public CodeAreaControlHighlighter_XB {
public:
    CFRef<CFMutableArrayRef> f_orderCodeButtons_andButtonLinks_highlightMarker(CFArrayRef buttons, CFArrayRef links,
                                                                              CFStringRef marker) const override;
    bool f_forceShowHotkeys() const override { return true; }
    CodeAreaControlHighlighter_XB* copyWithZone() const override { return new CodeWindowHotkeyHighlighter_XB; }
    CFTypeID typeID() const override;
};

// ---- Keys ----

class CodeWindowKeysToolbarItem_XB;

// An image-only button that tells its item when it is pressed and when released; nothing while
// disabled.
class CodeWindowKeysButton_XB : public NSView {
public:
    explicit CodeWindowKeysButton_XB(CodeWindowKeysToolbarItem_XB* target);
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    void mouseUp(const NSEvent* event) override;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }

private:
    CodeWindowKeysToolbarItem_XB* target_;
    bool enabled_ = true;
    bool held_ = false;
};

class CodeWindowKeysToolbarItem_XB : public NSToolbarItem {
public:
    // The creator holds one reference. Label "Hotkeys", image "icon-hotkeys".
    explicit CodeWindowKeysToolbarItem_XB(CFStringRef identifier);
    ~CodeWindowKeysToolbarItem_XB() override;
    NSView* view() const { return m_view; }
    CodeAreaControl_XB* p_codeArea() const { return m_codeArea.get(); }
    void setP_codeArea(CodeAreaControl_XB* area);
    // The button's press and release.
    void prv_keysDown();
    void prv_keysUp();

private:
    CFRef<CodeAreaControlHighlighter_XB*> m_oldHighlighter;
    CFRef<CodeAreaControl_XB*> m_codeArea;
    CodeWindowKeysButton_XB* m_view;
    bool m_keysHeld = false;
};

// ---- Modes ----

// Whether the preference "Capture"/"allow_coding" lets code mode run during an HD capture.
bool XBCodingAllowedDuringCapture();

class CodeWindowModeToolbarItemDelegate_XB {
public:
    virtual ~CodeWindowModeToolbarItemDelegate_XB() = default;
    // True when the window now shows the mode.
    virtual bool f_switchToCodeWindowMode(SInt32 mode) = 0;
    // Whether the delegate exports the label tree (f_exportLabels); the label segment offers its
    // menu only then.
    virtual bool f_answersExportLabels() const { return false; }
    virtual void f_exportLabels() {}
};

class CodeWindowModeToolbarItem_XB : public NSToolbarItem, public KQSegmentedControlDelegate {
public:
    // The creator holds one reference. Shows edit mode.
    explicit CodeWindowModeToolbarItem_XB(CFStringRef identifier);
    ~CodeWindowModeToolbarItem_XB() override;

    KQSegmentedControl* view() const { return m_view; }
    SInt32 p_codeWindowMode() const { return m_codeWindowMode; }
    // Shows the mode: the label becomes its name and its segment is selected.
    void setP_codeWindowMode(SInt32 mode);
    bool p_canEnterEditMode() const { return m_canEnterEditMode; }
    void setP_canEnterEditMode(bool canEnter);
    // Whether cycling may land on the mode now.
    bool canCycleToMode(SInt32 mode) const;
    void cycleToNextMode();
    void cycleToPreviousMode();
    // Pops up the segment's context menu for the event; false when it has none.
    bool f_handleRightClick(const NSEvent* event);
    CodeWindowModeToolbarItemDelegate_XB* p_delegate() const { return m_delegate; }
    void setP_delegate(CodeWindowModeToolbarItemDelegate_XB* delegate) { m_delegate = delegate; }
    // Enables the code segment or not.
    void setCodingModeEnabled(bool enabled);

    void segmentedControl_didSelectSegment(KQSegmentedControl* control, KQSegment* segment) override;
    NSMenu* segmentedControl_contextMenuForSegment(KQSegmentedControl* control, KQSegment* segment) override;
    // The "Label Tree" row of the label segment's menu: the delegate's f_exportLabels.
    void prv_editLabels(NSObject* sender);

private:
    bool prv_switchToModeViaDelegate(SInt32 mode);
    void prv_cycleMode(int direction);
    void prv_codingDuringCaptureEnabledChanged(CFStringRef reason);
    void prv_showMode(SInt32 mode);

    CodeWindowModeToolbarItemDelegate_XB* m_delegate = nullptr;
    SInt32 m_codeWindowMode = -1;
    bool m_canEnterEditMode = true;
    bool showingMode_ = false;
    KQSegmentedControl* m_view = nullptr;
    std::array<NSNotificationCenter::Token, 3> tokens_{};
};

// ---- Links ----

class CodeWindowLinkVisibilityToolbarItem_XB : public NSToolbarItem, public KQSegmentedControlDelegate {
public:
    // The creator holds one reference. "Links Below" selected and applied.
    explicit CodeWindowLinkVisibilityToolbarItem_XB(CFStringRef identifier);
    ~CodeWindowLinkVisibilityToolbarItem_XB() override;

    KQSegmentedControl* view() const { return m_view; }
    SInt32 p_linkVisibilityMode() const { return mode_; }
    // Selects the segment of the mode and applies it when it differs.
    void setP_linkVisibilityMode(SInt32 mode);
    // The highlighter of the mode in force. Not owned by the caller.
    CodeAreaControlHighlighter_XB* p_highlighter() const { return m_highlighter.get(); }
    // Told after every change of mode, with the new mode and highlighter (the binding back to the
    // document and the area).
    void setModeChangedHandler(std::function<void(SInt32, CodeAreaControlHighlighter_XB*)> handler);

    void segmentedControl_didSelectSegment(KQSegmentedControl* control, KQSegment* segment) override;

private:
    void prv_modeChanged();

    KQSegmentedControl* m_view = nullptr;
    CFRef<CodeAreaControlHighlighter_XB*> m_highlighter;
    SInt32 mode_ = -1;
    std::function<void(SInt32, CodeAreaControlHighlighter_XB*)> changed_;
};

// The title of a link mode; null for another number. Not owned by the caller.
CFStringRef XBTitleForLinkVisibilityMode(SInt32 mode);

// ---- Opacity ----

class CodeWindowOpacityToolbarItem_XB;

// The opacity stepper: a click on its upper half steps up, on its lower half down.
class CodeWindowOpacityStepper_XB : public NSView {
public:
    explicit CodeWindowOpacityStepper_XB(CodeWindowOpacityToolbarItem_XB* target);
    void drawRect(NSRect dirtyRect) override;
    void mouseDown(const NSEvent* event) override;
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }

private:
    CodeWindowOpacityToolbarItem_XB* target_;
};

class CodeWindowOpacityToolbarItem_XB : public NSToolbarItem {
public:
    // The creator holds one reference. Opacity 1.
    explicit CodeWindowOpacityToolbarItem_XB(CFStringRef identifier);
    ~CodeWindowOpacityToolbarItem_XB() override;
    NSView* view() const { return m_view; }
    float p_windowOpacity() const { return m_windowOpacity; }
    // Clamped to 0 to 1; the window that holds the item's view takes it.
    void setP_windowOpacity(float opacity);
    // The stepper: its value is 1 − opacity, from 0 to 0.8 by 0.05.
    double stepperValue() const { return 1.0 - m_windowOpacity; }
    // One step up (more transparent) or down, as the stepper's arrows; the new opacity goes back
    // through the handler.
    void prv_changeWindowOpacity(int steps);
    void setOpacityChangedHandler(std::function<void(float)> handler) { changed_ = std::move(handler); }
    void setWindow(NSWindow* window) { window_ = window; }

private:
    float m_windowOpacity = 1.0f;
    CodeWindowOpacityStepper_XB* m_view;
    NSWindow* window_ = nullptr;
    std::function<void(float)> changed_;
};

// ---- Matrix ----

class CodeWindowMatrixToolbarItem_XB;

// The matrix button: the "icon-matrix" image with the hold-down arrow beside it. A quick click sends
// the item's action; holding the button, or a right click, shows the item's menu.
class CodeWindowMatrixButton_XB : public KQHoldDownMenuButton {
public:
    static constexpr CGFloat kTriangleWidth = KQHoldDownTriangleWidth;
    explicit CodeWindowMatrixButton_XB(CodeWindowMatrixToolbarItem_XB* item);
    void rightMouseDown(const NSEvent* event) override;
    bool acceptsFirstMouse(const NSEvent*) const override { return true; }

private:
    CodeWindowMatrixToolbarItem_XB* item_;
};

class CodeWindowMatrixToolbarItem_XB : public NSToolbarItem {
public:
    // The creator holds one reference. Label "Matrix"; the timeline is the source.
    explicit CodeWindowMatrixToolbarItem_XB(CFStringRef identifier);
    ~CodeWindowMatrixToolbarItem_XB() override;
    NSView* view() const { return m_view; }
    bool p_useCodeWindowInsteadOfTimeline() const { return m_useCodeWindowInsteadOfTimeline; }
    void setP_useCodeWindowInsteadOfTimeline(bool use);
    // "Use Timeline codes and labels" (tag 1) and "Use Code Input codes and labels" (tag 2), the
    // present choice marked. Not owned by the caller.
    NSMenu* menu();
    // A click on the button: the item's action to its target, the item as sender.
    void prv_buttonClicked();

private:
    void prv_updateMenuItemStates();

    bool m_useCodeWindowInsteadOfTimeline = false;
    CodeWindowMatrixButton_XB* m_view;
    CFRef<NSMenu*> menu_;
    CFRef<NSResponder*> menuTarget_;
};

// ---- Actions ----

// A toolbar item with a view, validated by its validator (not retained) on request.
class _KQViewValidatingToolbarItem : public NSToolbarItem {
public:
    class Validator {
    public:
        virtual ~Validator() = default;
        virtual bool validateToolbarItem(NSToolbarItem* item) = 0;
    };
    // The creator holds one reference; the view is retained.
    _KQViewValidatingToolbarItem(CFStringRef identifier, NSView* view);
    ~_KQViewValidatingToolbarItem() override;
    NSView* view() const { return view_.get(); }
    Validator* validator() const { return validator_; }
    void setValidator(Validator* validator) { validator_ = validator; }
    // Asks the validator; enabled when there is none.
    void validate();

private:
    CFRef<NSView*> view_;
    Validator* validator_ = nullptr;
};

// Tags of the actions control's segments, in their order: de-activate all, clear, reset.
enum : SInt32 {
    CodeWindowActionEnterAll_XB = 0,
    CodeWindowActionReset_XB = 1,
    CodeWindowActionClear_XB = 2,
};
// The actions item: a momentary segmented control ("icon-enter" "De-activate all", "icon-clear"
// "Clear", "icon-reset" "Reset") with the delegate and validator given.
_KQViewValidatingToolbarItem* XBMakeCodeWindowActionsItem(CFStringRef identifier, KQSegmentedControlDelegate* delegate,
                                                          _KQViewValidatingToolbarItem::Validator* validator);
