// The base of every drawable object: a frame in its container's coordinates, a lock, a z-order
// (also its order index), animated visibility, a container link and the identity hash it had when
// it was archived (storedHash), which links it to its managing timeline event.
//
// Setters come in three forms: setUser… and user… register their inverse with the object's undo
// manager (when there is one), name the action and post the change notification; …Changing and
// setFrameResizing are the live forms of a drag (notify, no undo); plain setters only store. A drag
// therefore ends with one user operation carrying the start state (setUserFrame_previousFrame,
// setUserPosition_previousPosition) and undoes in one step.
//
// Frames are kept finite and inside the field: a non-finite origin is taken as 0, a non-finite or
// negative size as the minimal size, a size beyond the field as the field. Archived geometry passes
// through 32-bit floats; reading never fails on a value, it warns and takes 0.
// Notifications go synchronously to the default centre with the object as sender. Main thread only.
#pragma once

#include "drawing/sketchwork/proto_object.h"
#include "platform/cf/keyed_archive.h"

#include <functional>

class ZBStroke;
class ZBFill;

SKETCHWORK_EXPORT extern const CFStringRef ZBFramedObjectPositionDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedObjectPositionIsChangingNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedObjectBoundsDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedObjectBoundsIsChangingNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedObjectLockDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedObjectZPositionDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBAnimatedVisibleDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBStrokeObjectDidChangeNotification;

SKETCHWORK_EXPORT extern const CFStringRef ZBObjectVersionCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectHashCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectFrameOriginXCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectFrameOriginYCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectFrameSizeWidthCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectFrameSizeHeightCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectLockedCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectZetOrderCodingKey;

inline constexpr SInt64 kZBFramedObjectVersionFirst = 3;
inline constexpr SInt64 kZBFramedObjectVersionStyleObjects = 4;
inline constexpr SInt64 kZBFramedObjectVersionCurrent = 5;
inline constexpr double kZBFramedObjectInitialZetOrder = 0;
inline constexpr CGSize ZBFramedObjectMinimalSize{0, 0};

// Decodes a ZBFramedObject (allow-list entry of drawing archives).
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBFramedObjectArchiveClass;

class SKETCHWORK_EXPORT ZBFramedObject : public ZBProtoObject,
                                         public NSCoding,
                                         public ZBHeldObjectInterface,
                                         public ZBNestedObjectInterface,
                                         public ZBFramedObjectInterface,
                                         public ZBAnimatedVisibleInterface,
                                         public ZBSortableItemInterface,
                                         public ZBStrokeObjectInterface,
                                         public ZBFillObjectInterface {
public:
    // Unlocked, z-order 0, version 5, animated-visible, stored hash = own identity hash; the frame
    // is stored as given, without validation.
    explicit ZBFramedObject(CGRect frame = CGRectZero);

    void setUpObjectWithSelf(ZBProtoObject* target) const override;

    // Archiving.
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    virtual void initWithCoder(NSCoder* decoder);
    // The key's value through a 32-bit float; 0 with a warning line when it is not a finite float.
    double decodeCGFloatForKey_decoder(CFStringRef key, NSCoder* decoder) const;

    // Class values. The maximum field size is the largest float in both dimensions; setting it is
    // deprecated (logged) and changes it for the whole process.
    static CGSize maximumFieldSize();
    static void setMaximumFieldSize(CGSize size);

    // Frame and geometry.
    CGRect frame() const override { return frame_; }
    CGPoint position() const override { return frame_.origin; }
    CGRect bounds() const override { return {{0, 0}, frame_.size}; }
    // Store, validate position and size, then tell the container.
    virtual void setFrame(CGRect frame);
    virtual void setPosition(CGPoint position);
    void setBounds(CGRect bounds) override;   // only the size counts
    virtual void validatePosition();
    virtual void validateBounds();
    CGRect validFrameWithFrame(CGRect frame) const;
    CGSize minimalSize() const override { return ZBFramedObjectMinimalSize; }
    bool allowChangeWidth() const override { return true; }
    bool allowChangeHeight() const override { return true; }
    CGPoint positionInContainer(const ZBFramedContainerInterface* container) const override;
    CGRect frameInContainer(const ZBFramedContainerInterface* container) const;
    CGRect frameInContainer() const { return frame_; }

    // Undoable operations.
    void setUserFrame(CGRect frame) override;
    void setUserFrame_previousFrame(CGRect frame, CGRect previous) override;
    void setUserPosition(CGPoint position) override;
    void setUserPosition_previousPosition(CGPoint position, CGPoint previous) override;
    void setUserBounds(CGRect bounds) override;
    void setUserLocked(bool locked) override;
    void setUserZetOrder(double zetOrder);

    // Live operations of drags.
    void setFrameResizing(CGRect frame) override;
    void setPositionChanging(CGPoint position) override;
    void setBoundsAndNotify(CGRect bounds);

    // Plain state.
    bool isLocked() const override { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    double zetOrder() const override { return zetOrder_; }
    void setZetOrder(double zetOrder) override { zetOrder_ = zetOrder; }
    bool isAnimatedVisible() const final { return animatedVisible_; }
    // Posts ZBAnimatedVisibleDidChangeNotification when the visibility changes; inline, as a
    // drawing's timeline sets it on every object at each time.
    void setAnimatedVisible(bool visible) final
    {
        if (visible != animatedVisible_)
            changeAnimatedVisible(visible);
    }
    SInt64 objectVersion() const { return objectVersion_; }
    UInt64 storedHash() const { return storedHash_; }
    void updateStoredHash();
    // Unique among live objects and stable for the object's life.
    UInt64 identityHash() const;

    // Containment.
    ZBFramedContainerInterface* container() const override { return container_; }
    void setContainer(ZBFramedContainerInterface* container) override { container_ = container; }
    bool isNestedIn(const ZBFramedContainerInterface* container) const override;
    ZBFramedContainerInterface* holder() const override { return container_; }
    void removeFromSuperContainer();
    void userRemoveFromSuperContainer();

    // Sorting: the order index is the z-order truncated to a whole number.
    UInt64 orderIndex() const override;
    void setOrderIndex(UInt64 orderIndex) override;
    ZBSortMasterInterface* sortMaster() const override { return sortMaster_; }
    void setSortMaster(ZBSortMasterInterface* sortMaster) { sortMaster_ = sortMaster; }

    // The stroke operations of every framed object, over its stroke: getters answer 0 or null and
    // setters do nothing on an object without one. The user setters act when the value differs
    // (colours by identity), with undo, action name and ZBStrokeObjectDidChangeNotification.
    virtual ZBStroke* stroke() const { return nullptr; }
    ZBColor* strokeColor() const override;
    void setStrokeColor(ZBColor* color) override;
    void setUserStrokeColor(ZBColor* color) override;
    double strokeWidth() const override;
    void setStrokeWidth(double width) override;
    void setUserStrokeWidth(double width) override;
    SInt32 strokePatternType() const override;
    void setStrokePatternType(SInt32 type) override;
    void setUserStrokePatternType(SInt32 type) override;
    bool canHideStroke() const override { return true; }
    bool isStrokeHidden() const override;
    void setStrokeHidden(bool hidden) override;
    void setUserStrokeHidden(bool hidden) override;

    // The fill operations of every framed object, over its fill, in the same way as the stroke's.
    virtual ZBFill* fill() const { return nullptr; }
    SInt32 fillType() const override;
    void setUserFillType(SInt32 type) override;
    ZBColor* color() const override;
    void setColor(ZBColor* color) override;
    void setUserColor(ZBColor* color) override;
    ZBColor* gradientEndcolor() const override;
    void setGradientEndColor(ZBColor* color) override;
    void setUserGradientEndColor(ZBColor* color) override;
    double gradientAngle() const override;
    void setGradientAngle(double degrees) override;
    void setUserGradientAngle(double degrees) override;
    ZBImage* fillImage() const override;
    void setUserFillImage(ZBImage* image) override;
    SInt32 imageFillType() const override;
    void setUserImageFillType(SInt32 type) override;
    // 0 to 3, a new list; 0 to 4, made once.
    CFArrayRef availableFillTypes() const override;
    CFArrayRef availableImageFillTypes() const override;

    bool conformsToInterface(ZBInterfaceRef interface) const override;
    CFTypeID typeID() const override;

protected:
    ZBProtoObject* newObject() const override;
    void post(CFStringRef name);
    // Registers the action with the undo manager, if any, keeping the receiver alive meanwhile.
    void registerUndo(std::function<void(ZBFramedObject* self)> action);
    void setActionName(CFStringRef key);
    // For subclasses whose height follows their content, after validateBounds.
    void storeFrameHeight(double height) { frame_.size.height = height; }
    // For subclasses that validate their frame in their own way, inside validateBounds.
    void storeFrame(CGRect frame) { frame_ = frame; }

private:
    void changeAnimatedVisible(bool visible);

    SInt64 objectVersion_ = kZBFramedObjectVersionCurrent;
    UInt64 storedHash_ = 0;
    CGRect frame_{};
    double zetOrder_ = kZBFramedObjectInitialZetOrder;
    bool locked_ = false;
    bool animatedVisible_ = true;
    ZBFramedContainerInterface* container_ = nullptr;
    ZBSortMasterInterface* sortMaster_ = nullptr;
};
