// The framed object that owns a stroke: the base of shapes, lines, angles, rulers and splines.
// Archives of version 4 on hold the stroke as one value; older ones as separate keys.
// Main thread only.
#pragma once

#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/stroke.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBStrokedObjectCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectStrokeWidthCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectStrokePatternTypeCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectStrokeIsHiddenCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectStrokeZBColorCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBStrokedObjectArchiveClass;

class SKETCHWORK_EXPORT ZBStrokedObject : public ZBFramedObject, public ZBGenericColorInterface {
public:
    // A default stroke: black, width 0, solid, shown.
    explicit ZBStrokedObject(CGRect frame = CGRectZero);

    // Never null. Not owned by the caller.
    ZBStroke* stroke() const override { return stroke_.get(); }
    // Retained; null is refused.
    void setStroke(ZBStroke* stroke);

    NSColor* genericColor() const override;
    // setUserStrokeColor with a colour over the platform colour.
    void setGenericColor(NSColor* color) override;

    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    CFRef<ZBStroke*> stroke_;
};
