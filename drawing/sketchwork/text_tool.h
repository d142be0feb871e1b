// The text tool: makes text boxes from its settings (a text box of its own, "T" in yellow Times
// 36, centred, in the palette thumbnail) by a drag, which spans the box, or by a single click,
// which places a box that fits its text with 10 points to spare. Every change of the settings'
// text is stored in the user defaults at once. Main thread only.
#pragma once

#include "drawing/sketchwork/text_box.h"
#include "drawing/sketchwork/tool.h"
#include "platform/appkit/services/notification_center.h"

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBTextToolModelObjectArchiveClass;

// The text tool's settings. Interface lookup hides its geometry and text content (only its text
// attributes are offered to inspectors).
class SKETCHWORK_EXPORT ZBTextToolModelObject : public ZBTextBox {
public:
    ZBTextToolModelObject() = default;
    CFStringRef objectTitle() const override;
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    const char* classNameForKeyedArchiver() const override;

protected:
    ZBProtoObject* newObject() const override;
};

class SKETCHWORK_EXPORT ZBTextTool : public ZBDrawingTool {
public:
    ZBTextTool() = default;
    ~ZBTextTool() override;
    ZBDrawingToolKind kind() const override { return ZBDrawingToolKind::text; }

    ZBFramedObject* newDefaultModelObject() const override;
    ZBTextToolModelObject* textToolModelObject() { return static_cast<ZBTextToolModelObject*>(modelObject()); }
    // Stores the settings object without observing its text.
    void setTextToolModelObject(ZBTextToolModelObject* object) { ZBTool::setModelObject(object); }
    // Also stores the settings on every change of the new object's text.
    void setModelObject(ZBFramedObject* object) override;

    ZBFramedObject* newDrawingObjectWithHitPoint(CGPoint point) override;
    ZBFramedObject* newDefaultDrawingObjectWithHitPoint(CGPoint point) override;
    ZBVisualFramedObject* newVisualObjectWithDrawingObject(ZBFramedObject* object) override;

protected:
    const NSKeyedArchiveClass* modelObjectArchiveClass() const override { return &kZBTextToolModelObjectArchiveClass; }
    ZBVisualFramedObject* newVisualToolThumbnail() const override;

private:
    NSNotificationCenter::Token textObservation_ = 0;
};
