// The decorations at the ends of a line: a fixed catalogue of shapes (an arrow, a filled arrow, a
// rhomb, a club and a termination bar) given in stroke widths, and the archivable ending value that
// names one by its id. An ending whose id names no catalogue shape leaves its end undecorated.
// Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/geometry.h"
#include "platform/cf/keyed_archive.h"

#include <vector>

SKETCHWORK_EXPORT extern const CFStringRef ZBLineEndingIdCodingKey;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBLineEndingArchiveClass;

enum ZBLineEndingType : int {
    ZBLineEndingTypePolyline = 1,   // a path through the points, closed and filled when isClosed
    ZBLineEndingTypeCircle = 2,     // a filled circle about the end, radius the x of the one point
};

// A catalogue shape. Points lie in a frame whose origin is the end of the line and whose +x axis
// points outwards along the line, one unit per stroke width.
class SKETCHWORK_EXPORT ZBLineEndingShape : public NSObject {
public:
    // Null for the shape without decoration.
    virtual CFStringRef lineEndingId() const { return nullptr; }
    virtual bool isClosed() const { return false; }
    virtual std::vector<CGPoint> points() const { return {}; }
    // How far the drawn shape may reach from the end, in stroke widths.
    virtual double effectiveRadius() const { return 0; }
    virtual ZBLineEndingType type() const { return ZBLineEndingTypePolyline; }
    // The catalogue's instance for this shape's id; null for the shape without decoration.
    ZBLineEndingShape* shape() const;

    // The catalogue, made on first use and kept for the process: Simple Arrow, Filled Arrow, Romb,
    // Club, Termination.
    static const std::vector<ZBLineEndingShape*>& lineEndingShapes();
    static std::vector<ZBLineEndingType> lineEndingTypes();
    // The first catalogue shape with an equal id; null for none and for null. Not owned.
    static ZBLineEndingShape* lineEndingShapeWithId(CFStringRef lineEndingId);

    CFTypeID typeID() const override;
};

class SKETCHWORK_EXPORT ZBLineEndingSimpleArrowShape : public ZBLineEndingShape {
public:
    CFStringRef lineEndingId() const override { return CFSTR("Simple Arrow"); }
    std::vector<CGPoint> points() const override { return {{-4, 2}, {1, 0}, {-4, -2}}; }
    double effectiveRadius() const override { return 9; }
};

class SKETCHWORK_EXPORT ZBLineEndingFilledArrowShape : public ZBLineEndingSimpleArrowShape {
public:
    CFStringRef lineEndingId() const override { return CFSTR("Filled Arrow"); }
    bool isClosed() const override { return true; }
    std::vector<CGPoint> points() const override { return {{-4, 2}, {2, 0}, {-4, -2}}; }
    double effectiveRadius() const override { return 5; }
};

class SKETCHWORK_EXPORT ZBLineEndingRombShape : public ZBLineEndingShape {
public:
    CFStringRef lineEndingId() const override { return CFSTR("Romb"); }
    bool isClosed() const override { return true; }
    std::vector<CGPoint> points() const override { return {{0, 3}, {3, 0}, {0, -3}, {-3, 0}}; }
    double effectiveRadius() const override { return 6; }
};

class SKETCHWORK_EXPORT ZBLineEndingClubShape : public ZBLineEndingShape {
public:
    CFStringRef lineEndingId() const override { return CFSTR("Club"); }
    bool isClosed() const override { return true; }
    std::vector<CGPoint> points() const override { return {{2.3, 2.3}}; }
    double effectiveRadius() const override { return 5; }
    ZBLineEndingType type() const override { return ZBLineEndingTypeCircle; }
};

class SKETCHWORK_EXPORT ZBLineEndingTerminationShape : public ZBLineEndingShape {
public:
    CFStringRef lineEndingId() const override { return CFSTR("Termination"); }
    std::vector<CGPoint> points() const override { return {{0, 3}, {0, -3}}; }
    double effectiveRadius() const override { return 6; }
};

class SKETCHWORK_EXPORT ZBLineEnding : public NSObject, public NSCoding {
public:
    ZBLineEnding() = default;

    // A new ending with the id (which need not name a catalogue shape); null for a null id. The
    // caller releases it.
    static ZBLineEnding* lineEndingWithId(CFStringRef lineEndingId);
    static const std::vector<ZBLineEndingShape*>& lineEndingShapes() { return ZBLineEndingShape::lineEndingShapes(); }
    static std::vector<ZBLineEndingType> lineEndingTypes() { return ZBLineEndingShape::lineEndingTypes(); }

    // Not owned by the caller; may be null.
    CFStringRef lineEndingId() const { return lineEndingId_.get(); }
    void setLineEndingId(CFStringRef lineEndingId);
    // The catalogue shape of the id, or null. Not owned.
    ZBLineEndingShape* lineEndingShape() const { return ZBLineEndingShape::lineEndingShapeWithId(lineEndingId()); }

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

private:
    CFRef<CFStringRef> lineEndingId_;
};
