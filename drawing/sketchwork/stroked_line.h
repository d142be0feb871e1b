// The straight line drawing object: a stroked object defined by an origin and a destination point,
// with a line ending at each end. Its frame is always the bounding box of the two points; the frame
// the framed object stores follows only the changing and user setters and moves. A line is never
// resized as a frame, clamped to the field or raised to a minimal size. The base of angles,
// rulers and splines. Main thread only.
#pragma once

#include "drawing/sketchwork/line_ending.h"
#include "drawing/sketchwork/stroked_object.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBLineEndingOriginChangedNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBLineEndingDestinationChangedNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBLineOriginLineEndingCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBLineDestinationLineEndingCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBLineOriginPointCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBLineDestinationPointCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBStrokedLineArchiveClass;

// The operations of the line vector interface: the two points and their setters.
class SKETCHWORK_EXPORT ZBLineVectorInterface {
public:
    virtual ~ZBLineVectorInterface() = default;
    virtual CGPoint originPoint() const = 0;
    virtual CGPoint destinationPoint() const = 0;
    virtual void setOrigin_destination(CGPoint origin, CGPoint destination) = 0;
    virtual void setOriginChanging(CGPoint origin) = 0;
    virtual void setDestinationChanging(CGPoint destination) = 0;
    virtual void setUserOrigin(CGPoint origin) = 0;
    virtual void setUserDestination(CGPoint destination) = 0;
};

// The operations of the line endings interface.
class SKETCHWORK_EXPORT ZBLineEndingsInterface {
public:
    virtual ~ZBLineEndingsInterface() = default;
    virtual const std::vector<ZBLineEndingShape*>& lineEndingShapes() const = 0;
    virtual std::vector<ZBLineEndingType> lineEndingTypes() const = 0;
    // Not owned by the caller; may be null.
    virtual ZBLineEnding* originLineEnding() const = 0;
    virtual ZBLineEnding* destinationLineEnding() const = 0;
    virtual CGPoint lineEndingOriginPoint() const = 0;
    virtual CGPoint lineEndingDestinationPoint() const = 0;
    virtual double lineEndingOriginAngle() const = 0;
    virtual double lineEndingDestinationAngle() const = 0;
    virtual void setOriginLineEnding(ZBLineEnding* ending) = 0;
    virtual void setDestinationLineEnding(ZBLineEnding* ending) = 0;
    virtual void setUserOriginLineEndingId(CFStringRef lineEndingId) = 0;
    virtual void setUserDestinationLineEndingId(CFStringRef lineEndingId) = 0;
};

class SKETCHWORK_EXPORT ZBStrokedLine : public ZBStrokedObject, public ZBLineVectorInterface, public ZBLineEndingsInterface {
public:
    // Both points at (0, 0), two endings without id.
    ZBStrokedLine();

    // New lines; the caller releases them. The endings are kept as given (null allowed); a null
    // id gives no ending.
    static ZBStrokedLine* lineWithOriginPoint_destinationPoint_originLineEnding_destinationLineEnding(
        CGPoint origin, CGPoint destination, ZBLineEnding* originEnding, ZBLineEnding* destinationEnding);
    static ZBStrokedLine* lineWithOriginPoint_destinationPoint_originLineEndingId_destinationLineEndingId(
        CGPoint origin, CGPoint destination, CFStringRef originId, CFStringRef destinationId);

    CFStringRef objectTitle() const override;

    // Points. The plain setters only store; the changing setters store a moved point and pass the
    // new box to setFrameResizing; the user setters register their inverse first.
    CGPoint originPoint() const override { return origin_; }
    CGPoint destinationPoint() const override { return destination_; }
    void setOrigin(CGPoint origin);
    void setDestination(CGPoint destination);
    void setOrigin_destination(CGPoint origin, CGPoint destination) override;
    void setOriginChanging(CGPoint origin) override;
    void setDestinationChanging(CGPoint destination) override;
    void setUserOrigin(CGPoint origin) override;
    void setUserDestination(CGPoint destination) override;
    // Undoable; posts ZBFramedObjectPositionDidChangeNotification.
    void setUserOrigin_destination(CGPoint origin, CGPoint destination);
    // The slope angle in [−π/2, π/2]; 0 for a horizontal line.
    double angleRadians() const;

    // Framed object overrides.
    CGRect frame() const override;
    // Moves both points by the change of the bounding box's corner, then stores the position.
    void setPosition(CGPoint position) override;
    // Undoable as a move from the bounding box's corner (the stored frame may lag behind the points).
    void setUserPosition(CGPoint position) override;
    void setBounds(CGRect) override {}
    void validatePosition() override {}
    void validateBounds() override {}
    bool allowChangeWidth() const override { return false; }
    bool allowChangeHeight() const override { return false; }
    bool canHideStroke() const override { return false; }

    // Line endings.
    const std::vector<ZBLineEndingShape*>& lineEndingShapes() const override;
    std::vector<ZBLineEndingType> lineEndingTypes() const override;
    ZBLineEnding* originLineEnding() const override { return originEnding_.get(); }
    ZBLineEnding* destinationLineEnding() const override { return destinationEnding_.get(); }
    CGPoint lineEndingOriginPoint() const override { return origin_; }
    CGPoint lineEndingDestinationPoint() const override { return destination_; }
    // The outward directions at the two ends.
    double lineEndingOriginAngle() const override;
    double lineEndingDestinationAngle() const override;
    void setOriginLineEnding(ZBLineEnding* ending) override;
    void setDestinationLineEnding(ZBLineEnding* ending) override;
    // A new id is written into the existing ending (one is made when there is none); null removes it.
    void setOriginLineEndingId(CFStringRef lineEndingId);
    void setDestinationLineEndingId(CFStringRef lineEndingId);
    // Undoable; post their notification every time, also for an unchanged id.
    void setUserOriginLineEndingId(CFStringRef lineEndingId) override;
    void setUserDestinationLineEndingId(CFStringRef lineEndingId) override;

    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    CGPoint origin_{};
    CGPoint destination_{};
    CFRef<ZBLineEnding*> originEnding_;
    CFRef<ZBLineEnding*> destinationEnding_;
};
