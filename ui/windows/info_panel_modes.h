// The modes of the inspector panel (objects/info_panel_window.h) and the responders that offer
// one. Main thread only.
#pragma once

#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/views/view_controller.h"

class KQInspectorWindow;

// A mode: the view the panel shows and the panel's title, sizing and level while it shows it.
// A mode that changes one of the five values announces it (willChangeValueForKey and
// didChangeValueForKey with the value's name) and the panel follows at once.
class KQInspectorMode : public NSViewController, public NSKeyValueCoding {
public:
    // "Inspector", translated.
    virtual NSString* inspectorTitle() const;
    virtual bool isResizable() const { return true; }
    // A resizable mode reports a minimum above zero in both dimensions and not above the maximum.
    virtual NSSize minSize() const { return NSMakeSize(0, 0); }
    virtual NSSize maxSize() const;
    // The floating-window level.
    virtual NSInteger windowLevel() const;

    // Told while the panel is visible: before the mode is shown, after, before it is hidden and
    // after; modeWillShow and modeWasHidden come in pairs as the panel is ordered in and out.
    virtual void modeWillShow() {}
    virtual void modeDidShow() {}
    virtual void modeWillHide() {}
    virtual void modeWasHidden() {}

    const NSKeyValueKeys& keyValueKeys() const override;
};

// Mixed into responders (window controllers, windows, views) that offer an inspector.
class KQInspectorFocusResponder {
public:
    virtual ~KQInspectorFocusResponder() = default;
    // The object that owns the inspector for this responder's window (a KQInspectorFocusOwner), or
    // null. Not owned by the caller.
    virtual NSObject* inspectorFocusOwner() = 0;
};

// Mixed into the objects that own the inspector's focus.
class KQInspectorFocusOwner {
public:
    virtual ~KQInspectorFocusOwner() = default;
    // The mode to show while this owner has the focus (null: the empty mode). Not owned by the
    // caller; the panel retains it.
    virtual KQInspectorMode* willGainFocusOfInspector(KQInspectorWindow* inspector) = 0;
    virtual void didGainFocusOfInspector(KQInspectorWindow* inspector) {}
    virtual void willLoseFocusOfInspector(KQInspectorWindow* inspector) {}
    virtual void didLoseFocusOfInspector(KQInspectorWindow* inspector) {}
};
