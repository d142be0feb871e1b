// Knobs: the handles that a selected visual shows to resize its object or move one of its points.
// A knob's kind is fixed when it is made; the knob lists of the visual classes live for the
// process, so visuals refer to knobs without retaining them. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/graphics.h"
#include "platform/cf/base.h"

SKETCHWORK_EXPORT extern const CGFloat ZBKnobDefaultWidth;              // 8
SKETCHWORK_EXPORT extern const CGFloat ZBKnobDefaultHeight;             // 8
SKETCHWORK_EXPORT extern const CGFloat ZBKnobDefaultHalfWidth;          // 4
SKETCHWORK_EXPORT extern const CGFloat ZBKnobDefaultHalfHeight;         // 4
SKETCHWORK_EXPORT extern const CGFloat ZBActionLinkKnobDefaultWidth;    // 14
SKETCHWORK_EXPORT extern const CGFloat ZBActionLinkKnobDefaultHeight;   // 15
SKETCHWORK_EXPORT extern const CGFloat ZBCounterLinkKnobWidth;          // 14
SKETCHWORK_EXPORT extern const CGFloat ZBCounterLinkKnobHeight;         // 15
SKETCHWORK_EXPORT extern const CGFloat ZBLineKnobWidth;                 // 8
SKETCHWORK_EXPORT extern const CGFloat ZBLineKnobHeight;                // 8
SKETCHWORK_EXPORT extern const CGFloat ZBLineKnobHalfWidth;             // 4
SKETCHWORK_EXPORT extern const CGFloat ZBLineKnobHalfHeight;            // 4

enum ZBKnobType : int {
    ZBKnobLineHead = 0,
    ZBKnobLineTail = 1,
    ZBKnobShapeLeftTop = 2,
    ZBKnobShapeLeftMiddle = 3,
    ZBKnobShapeLeftBottom = 4,
    ZBKnobShapeMiddleBottom = 5,
    ZBKnobShapeRightBottom = 6,
    ZBKnobShapeRightMiddle = 7,
    ZBKnobShapeRightTop = 8,
    ZBKnobShapeMiddleTop = 9,
    ZBKnobShapeCornerRadius = 10,
    ZBKnobPositionIndicator = 11,
    ZBKnobCodeButtonLink = 12,
    ZBKnobAnglePoint = 13,
    ZBKnobCounterOutlet = 14,
    ZBKnobCounterWithLinkOutlet = 15,
    ZBKnobContainerExpandCollapse = 16,
    ZBKnobActivationOutlet = 17,
    ZBKnobActivationWithLinkOutlet = 18,
    ZBKnobDeactivationOutlet = 19,
    ZBKnobDeactivationWithLinkOutlet = 20,
};

class SKETCHWORK_EXPORT ZBKnob : public NSObject {
public:
    // A new knob of the kind (the caller releases it).
    static ZBKnob* knobWithType(int type);

    int type() const { return type_; }
    // Free for the owner's use; not retained.
    NSObject* delegate() const { return delegate_; }
    void setDelegate(NSObject* delegate) { delegate_ = delegate; }
    // Whether a drag on the knob is handled by the visual that shows it: every kind but the code
    // button link (12) and the outlets without link (14, 17, 19).
    bool isTrackableInHostObject() const;
    static CGSize knobSize() { return {8, 8}; }

    // The knob pictures of the resource folder, loaded on first use and kept for the process.
    static CGImageRef resizeKnobImage();
    static CGImageRef cornerRadiusKnobImage();
    static CGImageRef codeButtonLinkKnobImage();
    static CGImageRef codeButtonActivateOutletKnobImage();
    static CGImageRef codeButtonDeactivateOutletKnobImage();
    static CGImageRef codeButtonActivateWithLinkOutletKnobImage();
    static CGImageRef codeButtonDeactivateWithLinkOutletKnobImage();
    static CGImageRef counterKnobImage();
    static CGImageRef counterWithLinkKnobImage();

    // Draws the knob in the rectangle: its picture, or for line and angle points a coloured
    // outline; a locked object's handles show as hollow white and black frames. Nothing for a
    // rectangle without area.
    void drawInRect_locked_inContext(CGRect rect, bool locked, CGContextRef context) const;

    CFTypeID typeID() const override;

private:
    explicit ZBKnob(int type) : type_(type) {}

    int type_;
    NSObject* delegate_ = nullptr;
};
