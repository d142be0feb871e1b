// A drawing made over video: its drawing objects (property-list values: strings, numbers, data,
// arrays and dictionaries with string keys; the shaped objects of drawing_shape.h are
// drawn), its duration in seconds (unlimited at first), its size and the fill painted under the
// objects (a white colour fill until set otherwise). Reference counted like every object of the
// layer; copy() makes an independent deep copy that the caller owns. Keyed coding stores "objects",
// "duration", "width" and "height" (not the background fill); decoding allows only property-list
// classes. Main thread only.
#pragma once

#include "drawing/sketchwork/fill.h"
#include "platform/cf/array.h"
#include "platform/cf/keyed_archive.h"

#include <limits>

// A duration that stands for an unlimited length.
inline constexpr double KQDrawingDurationUnlimited = std::numeric_limits<double>::max();

class KQDrawing : public NSObject, public NSCoding {
public:
    // A new empty drawing (one reference, owned by the caller).
    static KQDrawing* make();
    // The archive class that decoding may make.
    static const NSKeyedArchiveClass kArchiveClass;

    KQDrawing* copy() const;
    bool isEmpty() const;
    void setDuration(double seconds) { duration_ = seconds; }
    double duration() const { return duration_; }
    void setSize(double width, double height);
    double width() const { return width_; }
    double height() const { return height_; }
    // The drawing's own fill, the same object for the drawing's life; callers change it in place.
    ZBFill* backgroundFill() const { return backgroundFill_.get(); }
    // The objects in drawing order; never null.
    CFMutableArrayRef objects() const { return objects_.get(); }
    // Appends a copy of the value.
    void addObject(CFTypeRef object);

    bool isEqual(const NSObject* other) const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "KQDrawing"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    KQDrawing();
    static NSObject* decode(NSCoder* decoder);

    CFRef<CFMutableArrayRef> objects_;
    double duration_ = KQDrawingDurationUnlimited;
    double width_ = 0;
    double height_ = 0;
    CFRef<ZBFill*> backgroundFill_;
};
