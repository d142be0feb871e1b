// Interfaces of the drawing objects, visual layers and tools: each capability is a named interface
// with one process-wide identity (the address of its descriptor). A class declares the interfaces
// it supports; an object conforms to an interface when its class or a base class declares it or an
// interface that extends it. Conformance is declared, never inferred from the operations a class has.
//
// Code asks an object for an interface with queryInterface and casts the answer to the interface's
// C++ class (below) to call its operations; a group proxy (ZBLayerObject) answers with a proxy.
// Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/geometry.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <array>

struct ZBInterface {
    const char* name;
    std::array<const ZBInterface*, 2> extends;   // null where unused

    // Whether this interface is the other or extends it, directly or through others.
    bool isOrExtends(const ZBInterface* other) const;
};
using ZBInterfaceRef = const ZBInterface*;

// The identities the host program may name. Two calls of one getter answer the same identity.
extern "C" {
SKETCHWORK_EXPORT ZBInterfaceRef ZBFramedObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBMovableObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBAnimatedVisibleInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBHeldObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBDurationalInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBDataContainerRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBFormBackgroundInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBFormCountdownTimerInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBDocumentProtectionInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBGridVisibilityInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBSelectableObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBHighlightableObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBCodingObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBVisualCodingObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBRefreshTimerInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBFillObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBBevelInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBStrokeObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBShapeObjectInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBAutopopulateInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBCodeNameInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBCodeNotesInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBTextInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBTextAttributesInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBPopupTagsHolderInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBMarginHolderInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBAutoCollapsingInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBTimelineInstanceInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBTimelineInstanceNudgeInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBStyleContainerInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBMovieAttributesInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBCopyPasteDuplicateIntefaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBLineEndingsInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBSplineInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBGenericColorInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBGenericFontInterfaceRef(void);
SKETCHWORK_EXPORT ZBInterfaceRef ZBStreamingOutputInterfaceRef(void);
}

// The identities of the interfaces without a getter, for the library's own declarations.
namespace sketchwork {
extern const ZBInterface kZBProtoObjectInterface;
extern const ZBInterface kZBNestedObjectInterface;
extern const ZBInterface kZBHolderInterface;
extern const ZBInterface kZBFramedContainerInterface;
extern const ZBInterface kZBSortableItemInterface;
extern const ZBInterface kZBSortMasterInterface;
extern const ZBInterface kZBLayerObject;
extern const ZBInterface kZBLineVectorInterface;
extern const ZBInterface kZBVisualFramedObjectDelegate;
extern const ZBInterface kZBInPlaceTextEditableObjectInterface;
extern const ZBInterface kZBCursorHandlerInterface;

// Whether the interface is one of the declared ones or extended by one of them.
template <std::size_t N>
bool declares(const std::array<ZBInterfaceRef, N>& declared, ZBInterfaceRef wanted)
{
    for (ZBInterfaceRef interface : declared)
        if (interface->isOrExtends(wanted))
            return true;
    return false;
}
}  // namespace sketchwork

// Base of every object that answers interface lookup. A class that declares interfaces overrides
// conformsToInterface: its own declarations, then its base's answer.
class SKETCHWORK_EXPORT ZBQueryableObject : public NSObject {
public:
    virtual bool conformsToInterface(ZBInterfaceRef interface) const;
    // The receiver when it conforms, else null. A group proxy answers as its class says.
    // Not owned by the caller (a proxy made for the answer is autoreleased).
    virtual ZBQueryableObject* queryInterface(ZBInterfaceRef interface);
    // NO for every object; the group proxy keeps a flag of its own.
    virtual bool didReturnDifferentValues() const { return false; }
};

class ZBFramedObject;
class ZBFramedContainerInterface;
class ZBColor;
class NSColor;
class ZBSortMasterInterface;
class NSUndoManager;

// The operations of the interfaces that library classes implement. A class derives from the
// operation class of each interface it declares.

class SKETCHWORK_EXPORT ZBProtoObjectInterface {
public:
    virtual ~ZBProtoObjectInterface() = default;
    // Not owned by the caller.
    virtual CFStringRef objectTitle() const = 0;
    virtual ZBQueryableObject* visualObject() const = 0;
    virtual void setVisualObject(ZBQueryableObject* visualObject) = 0;
};

class SKETCHWORK_EXPORT ZBNestedObjectInterface {
public:
    virtual ~ZBNestedObjectInterface() = default;
    virtual bool isNestedIn(const ZBFramedContainerInterface* container) const = 0;
    virtual ZBFramedContainerInterface* container() const = 0;
    virtual void setContainer(ZBFramedContainerInterface* container) = 0;
};

class SKETCHWORK_EXPORT ZBFramedObjectInterface {
public:
    virtual ~ZBFramedObjectInterface() = default;
    virtual CGRect frame() const = 0;
    virtual void setUserFrame(CGRect frame) = 0;
    virtual void setFrameResizing(CGRect frame) = 0;
    virtual void setUserFrame_previousFrame(CGRect frame, CGRect previous) = 0;
    virtual CGPoint position() const = 0;
    virtual void setUserPosition(CGPoint position) = 0;
    virtual void setPositionChanging(CGPoint position) = 0;
    virtual void setUserPosition_previousPosition(CGPoint position, CGPoint previous) = 0;
    virtual CGRect bounds() const = 0;
    virtual void setBounds(CGRect bounds) = 0;
    virtual void setUserBounds(CGRect bounds) = 0;
    virtual CGSize minimalSize() const = 0;
    virtual bool allowChangeWidth() const = 0;
    virtual bool allowChangeHeight() const = 0;
    virtual bool isLocked() const = 0;
    virtual void setUserLocked(bool locked) = 0;
    virtual CGPoint positionInContainer(const ZBFramedContainerInterface* container) const = 0;
    virtual double zetOrder() const = 0;
    virtual void setZetOrder(double zetOrder) = 0;
};

class SKETCHWORK_EXPORT ZBHolderInterface {
public:
    virtual ~ZBHolderInterface() = default;
    virtual bool canObjectBeRemoved(const ZBFramedObject* object) const = 0;
    virtual void removeUserObject(ZBFramedObject* object) = 0;
};

class SKETCHWORK_EXPORT ZBFramedContainerInterface {
public:
    virtual ~ZBFramedContainerInterface() = default;
    // Lists of framed objects; the lists belong to the caller.
    virtual void addObjects(CFArrayRef objects) = 0;
    virtual void userAddObjects(CFArrayRef objects) = 0;
    virtual void userAddObject(ZBFramedObject* object) = 0;
    virtual void deleteObjects(CFArrayRef objects) = 0;
    virtual void userDeleteObjects(CFArrayRef objects) = 0;
    virtual void deleteObject(ZBFramedObject* object) = 0;
    virtual void userDeleteObject(ZBFramedObject* object) = 0;
    virtual CGPoint positionInContainer(const ZBFramedContainerInterface* container) const = 0;
    virtual CGPoint validatePosition_forObject(CGPoint position, const ZBFramedObject* object) const = 0;
    virtual CGRect validateFrame_forObject(CGRect frame, const ZBFramedObject* object) const = 0;
    virtual void objectDidChangeFrame(ZBFramedObject* object) = 0;
    // Not owned by the caller.
    virtual CFArrayRef objects() const = 0;
    virtual CGRect objectsFrame() const = 0;
    // Whether the receiver is nested in the container (containers are nested objects too).
    virtual bool isNestedIn(const ZBFramedContainerInterface* container) const = 0;
};

class SKETCHWORK_EXPORT ZBHeldObjectInterface {
public:
    virtual ~ZBHeldObjectInterface() = default;
    virtual ZBFramedContainerInterface* holder() const = 0;
};

class SKETCHWORK_EXPORT ZBAnimatedVisibleInterface {
public:
    virtual ~ZBAnimatedVisibleInterface() = default;
    virtual bool isAnimatedVisible() const = 0;
    virtual void setAnimatedVisible(bool visible) = 0;
};

class SKETCHWORK_EXPORT ZBSortableItemInterface {
public:
    virtual ~ZBSortableItemInterface() = default;
    virtual UInt64 orderIndex() const = 0;
    virtual void setOrderIndex(UInt64 orderIndex) = 0;
    virtual ZBSortMasterInterface* sortMaster() const = 0;
};

class SKETCHWORK_EXPORT ZBDataContainer {
public:
    virtual ~ZBDataContainer() = default;
    virtual ZBQueryableObject* dataObject() = 0;
    virtual void setDataObject(ZBQueryableObject* dataObject) = 0;
};

class SKETCHWORK_EXPORT ZBStrokeObjectInterface {
public:
    virtual ~ZBStrokeObjectInterface() = default;
    // Not owned by the caller.
    virtual ZBColor* strokeColor() const = 0;
    virtual void setStrokeColor(ZBColor* color) = 0;
    virtual void setUserStrokeColor(ZBColor* color) = 0;
    virtual double strokeWidth() const = 0;
    virtual void setStrokeWidth(double width) = 0;
    virtual void setUserStrokeWidth(double width) = 0;
    virtual SInt32 strokePatternType() const = 0;
    virtual void setStrokePatternType(SInt32 type) = 0;
    virtual void setUserStrokePatternType(SInt32 type) = 0;
    virtual bool canHideStroke() const = 0;
    virtual bool isStrokeHidden() const = 0;
    virtual void setStrokeHidden(bool hidden) = 0;
    virtual void setUserStrokeHidden(bool hidden) = 0;
};

class SKETCHWORK_EXPORT ZBGenericColorInterface {
public:
    virtual ~ZBGenericColorInterface() = default;
    // Not owned by the caller.
    virtual NSColor* genericColor() const = 0;
    virtual void setGenericColor(NSColor* color) = 0;
};

class ZBImage;

// Posted by an object whose fill changed (sender: the object; no user information).
SKETCHWORK_EXPORT extern const CFStringRef ZBFillObjectDidChangeNotification;

class SKETCHWORK_EXPORT ZBFillObjectInterface {
public:
    virtual ~ZBFillObjectInterface() = default;
    virtual SInt32 fillType() const = 0;
    virtual void setUserFillType(SInt32 type) = 0;
    // Not owned by the caller.
    virtual ZBColor* color() const = 0;
    virtual void setColor(ZBColor* color) = 0;
    virtual void setUserColor(ZBColor* color) = 0;
    virtual ZBColor* gradientEndcolor() const = 0;
    virtual void setGradientEndColor(ZBColor* color) = 0;
    virtual void setUserGradientEndColor(ZBColor* color) = 0;
    virtual double gradientAngle() const = 0;
    virtual void setGradientAngle(double degrees) = 0;
    virtual void setUserGradientAngle(double degrees) = 0;
    virtual ZBImage* fillImage() const = 0;
    virtual void setUserFillImage(ZBImage* image) = 0;
    virtual SInt32 imageFillType() const = 0;
    virtual void setUserImageFillType(SInt32 type) = 0;
    // Lists of numbers: the first a new one (the caller releases it), the second not owned.
    virtual CFArrayRef availableFillTypes() const = 0;
    virtual CFArrayRef availableImageFillTypes() const = 0;
};

class SKETCHWORK_EXPORT ZBShapeObjectInterface {
public:
    virtual ~ZBShapeObjectInterface() = default;
    virtual SInt32 shape() const = 0;
    virtual void setUserShape(SInt32 shape) = 0;
    virtual bool isShapeOfImageAvailable() const = 0;
    virtual double cornerRadius() const = 0;
    virtual void setUserCornerRadius(double radius) = 0;
};

class SKETCHWORK_EXPORT ZBStyleContainerInterface {
public:
    virtual ~ZBStyleContainerInterface() = default;
    virtual void applyUserStyleWithObject(ZBQueryableObject* object) = 0;
};

class SKETCHWORK_EXPORT ZBTextInterface {
public:
    virtual ~ZBTextInterface() = default;
    // Not owned by the caller.
    virtual CFStringRef text() const = 0;
    virtual void setUserText(CFStringRef text) = 0;
};

class SKETCHWORK_EXPORT ZBTextAttributesInterface {
public:
    virtual ~ZBTextAttributesInterface() = default;
    // Not owned by the caller.
    virtual CFStringRef textFontName() const = 0;
    virtual void setUserTextFontName(CFStringRef name) = 0;
    virtual double textFontSize() const = 0;
    virtual void setUserTextFontSize(double size) = 0;
    virtual ZBColor* textColor() const = 0;
    virtual void setUserTextColor(ZBColor* color) = 0;
    virtual UInt64 textAlignment() const = 0;
    virtual void setUserTextAlignment(UInt64 alignment) = 0;
    virtual CFDictionaryRef otherTextAttributes() const = 0;
    virtual void setUserOtherTextAttributes(CFDictionaryRef attributes) = 0;
};

class SKETCHWORK_EXPORT ZBSelectableObjectInterface {
public:
    virtual ~ZBSelectableObjectInterface() = default;
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool selected) = 0;
};
