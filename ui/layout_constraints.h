// Layout constraints applied once, for controls placed in code after their texts were translated:
// built by chaining, e.g. XBConstrain().leftOf(field).toRightOf(label).plus(8).apply(). Positions
// are read from and given to the visible extent of each view (its frame less the margins its kind
// draws inside, XBInsets), unless ignoreInsets() is set. A list of views is read as the union of
// their rectangles and set one by one; null entries of a list are skipped. Errors are logged
// (core/logging.h) and the constraint then does nothing. Main thread.
#pragma once

#include "platform/appkit/geometry.h"
#include "platform/cf/types.h"

#include <optional>
#include <vector>

class NSButton;
class NSView;

// The visual margins of a view.
struct XBInsets {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;
};

// An attribute of a rectangle; kXBConstraintAttrNotSet until chosen.
enum XBConstraintAttr : UInt32 {
    kXBConstraintAttrLeft = 0,
    kXBConstraintAttrCenterX = 1,
    kXBConstraintAttrRight = 2,
    kXBConstraintAttrWidth = 3,
    kXBConstraintAttrBottom = 4,
    kXBConstraintAttrCenterY = 5,
    kXBConstraintAttrTop = 6,
    kXBConstraintAttrHeight = 7,
    kXBConstraintAttrNotSet = 8,
};

class XBConstrain {
public:
    // The constrained view or views and their attribute.
    XBConstrain& leftOf(NSView* view) { return constrain({view}, false, kXBConstraintAttrLeft); }
    XBConstrain& leftOf(std::vector<NSView*> views) { return constrain(std::move(views), true, kXBConstraintAttrLeft); }
    XBConstrain& rightOf(NSView* view) { return constrain({view}, false, kXBConstraintAttrRight); }
    XBConstrain& rightOf(std::vector<NSView*> views) { return constrain(std::move(views), true, kXBConstraintAttrRight); }
    XBConstrain& widthOf(NSView* view) { return constrain({view}, false, kXBConstraintAttrWidth); }
    XBConstrain& widthOf(std::vector<NSView*> views) { return constrain(std::move(views), true, kXBConstraintAttrWidth); }
    // The anchor view or views and their attribute, or a fixed value.
    XBConstrain& toLeftOf(NSView* view) { return anchor({view}, false, kXBConstraintAttrLeft); }
    XBConstrain& toLeftOf(std::vector<NSView*> views) { return anchor(std::move(views), true, kXBConstraintAttrLeft); }
    XBConstrain& toRightOf(NSView* view) { return anchor({view}, false, kXBConstraintAttrRight); }
    XBConstrain& toRightOf(std::vector<NSView*> views) { return anchor(std::move(views), true, kXBConstraintAttrRight); }
    XBConstrain& toWidthOf(NSView* view) { return anchor({view}, false, kXBConstraintAttrWidth); }
    XBConstrain& toWidthOf(std::vector<NSView*> views) { return anchor(std::move(views), true, kXBConstraintAttrWidth); }
    XBConstrain& toValue(float value);
    XBConstrain& plus(float amount);
    XBConstrain& minus(float amount);
    XBConstrain& times(float factor);
    // Resize the constrained views instead of moving them.
    XBConstrain& byAdjustingSize();
    XBConstrain& ignoreInsets();
    XBConstrain& debugLog();

    // Target = anchor value × factor + offset, set on each constrained view. May be applied again.
    void apply() const;

private:
    XBConstrain& constrain(std::vector<NSView*> views, bool isArray, XBConstraintAttr attr);
    XBConstrain& anchor(std::vector<NSView*> views, bool isArray, XBConstraintAttr attr);
    std::optional<float> anchorValue() const;
    NSRect visibleRect(const NSView* view) const;
    void setAttributeOfView(NSView* view, float value) const;

    bool debug_ = false;
    bool adjustSize_ = false;
    bool ignoreInsets_ = false;
    std::optional<std::vector<NSView*>> object_;   // missing until set; a single null view is missing
    bool objectIsArray_ = false;
    std::optional<std::vector<NSView*>> anchorViews_;
    bool anchorIsArray_ = false;
    std::optional<float> anchorNumber_;
    XBConstraintAttr attr_ = kXBConstraintAttrNotSet;
    XBConstraintAttr anchorAttr_ = kXBConstraintAttrNotSet;
    float offset_ = 0;
    float factor_ = 1.0f;
};

// The rectangle less the margins, or with them added.
NSRect XBInset(NSRect rect, XBInsets insets);
NSRect XBOutset(NSRect rect, XBInsets insets);
// The margins the view's kind draws inside its frame.
XBInsets __XBGetInsetsForView(const NSView* view);
// 3 for a button that shows its state as it highlights (check box, radio button), 7 for a push
// button, 57005 for any other.
UInt32 __XBConstrainGetButtonType(const NSButton* button);
// An attribute of the rectangle; nothing, with an error line, for a number above 7.
std::optional<float> XBConstraintAttrOfRect(NSRect rect, UInt32 attr);
