// The timed drawing shown over video: a drawing of the drawing library whose objects show during
// the spans of their timeline events, with a canvas size (zero: the host takes the movie's size), a
// duration (KQDrawingDurationUnlimited for an unlimited length), a background fill (one object for
// the drawing's life), a current time within 0 and the duration, and temporary objects that any
// change of the time wipes. A drawing is its own board and the delegate of its managing timeline.
//
// Keyed coding writes the base keys plus "backgroundFill", "size" (the "{w, h}" text of a size),
// "duration", "maintainAspectRatio" and "temporaryDrawingObjects" (a list, empty unless a copy is
// being made); every key of the drawing itself is optional on reading, and an archive holding
// "drawing" is refused. Copies go through an archive. Observable keys: "size", "duration",
// "effectiveDuration", "maintainAspectRatio", "backgroundFill", "currentTime", "isEmpty".
// Main thread only.
#pragma once

#include "drawing/sketchwork/drawing.h"
#include "drawing/sketchwork/fill.h"
#include "platform/appkit/services/key_value_coding.h"

#include <limits>
#include <vector>

// A duration that stands for an unlimited length: the largest finite double.
inline constexpr double KQDrawingDurationUnlimited = std::numeric_limits<double>::max();

class ZBTimelineInstance;

class KQDrawing : public ZBDrawing, public ZBDrawingHolder, public NSKeyValueCoding {
public:
    // An empty drawing of the class values (one reference, owned by the caller).
    KQDrawing();
    ~KQDrawing() override;
    static KQDrawing* make() { return new KQDrawing(); }
    // The archive class that decoding may make.
    static const NSKeyedArchiveClass kArchiveClass;

    // Class values.
    static CGSize minimumSize() { return CGSizeMake(100, 20); }
    static CGSize defaultSize() { return CGSizeMake(600, 480); }
    static double defaultDuration() { return KQDrawingDurationUnlimited; }
    static bool defaultMaintainAspectRatio() { return true; }
    // A new white colour fill (the caller releases it).
    static ZBFill* newDefaultBackgroundFill();

    // A new drawing (the caller releases it) read back from an archive of the receiver with its
    // temporary objects: every object, event, instance and the fill are new; its time is 0.
    KQDrawing* copyWithZone() const;
    KQDrawing* copy() const { return copyWithZone(); }

    CGSize size() const { return size_; }
    // Zero is kept; any other size is raised per dimension to minimumSize.
    void setSize(CGSize size);
    double duration() const { return duration_; }
    void setDuration(double seconds);
    // The duration, or for an unlimited drawing the latest end of any span (0 without one).
    double effectiveDuration() const;
    bool maintainAspectRatio() const { return maintainAspectRatio_; }
    void setMaintainAspectRatio(bool maintain);
    // The drawing's own fill; callers may change it in place. Not owned by the caller.
    ZBFill* backgroundFill() const { return backgroundFill_.get(); }
    // Copies the fill's attributes (the default fill's for null) into the drawing's own fill.
    void setBackgroundFill(const ZBFill* fill);
    double currentTime() const { return currentTime_; }
    // Taken within 0 and the duration; a new time wipes the temporary objects and updates the
    // objects' visibility.
    void setCurrentTime(double seconds);
    // No object that is not temporary.
    bool isEmpty() const;

    // The only span of the event that manages the object; null when none manages it.
    ZBTimelineInstance* instanceForDrawingObject(const ZBFramedObject* drawingObject) const;
    // Added as a user object from the current time for 3 s (within the duration), and temporary.
    void addTemporaryUserNotTimedDrawingObject(ZBFramedObject* drawingObject);
    void removeTemporaryDrawingObjects();
    bool isDrawingObjectTemporary(const ZBFramedObject* drawingObject) const;
    // The base removal, after which the objects are no longer temporary.
    void removeDrawingObjectsAndNotify(CFArrayRef objects) override;
    // Copies of the other drawing's objects, their spans moved by the offset and cut to this
    // drawing's duration; objects whose span falls outside are skipped. No undo.
    void combineWithDrawing_timeOffset(const KQDrawing* drawing, double offset);
    // The same for the objects of the other drawing that show for a while between from and to
    // (seconds of the other drawing; one that only touches either end is left out), their spans
    // first cut to that time. The copies, in order; none for a null drawing.
    std::vector<CFRef<ZBFramedObject*>> combineWithDrawing_from_to_timeOffset(const KQDrawing* drawing, double from,
                                                                             double to, double offset);

    // Board and timeline delegate.
    double currentTimeInterval() const override { return currentTime_; }
    void drawingObjectsDidChange(CFArrayRef) override {}
    double timelineContentDuration() const override { return duration_; }
    double timelineCurrentTime() const override { return currentTime_; }
    bool isThereFuture() const override { return true; }

    const char* classNameForKeyedArchiver() const override { return "KQDrawing"; }
    // Without the temporary objects; the drawing itself is left unchanged.
    void encodeWithCoder(NSCoder* coder) const override { encodeWithCoder_excludeTemporaries(coder, true); }
    void encodeWithCoder_excludeTemporaries(NSCoder* coder, bool excludeTemporaries) const;
    const NSKeyValueKeys& keyValueKeys() const override;
    CFTypeID typeID() const override;

private:
    static NSObject* decode(NSCoder* decoder);
    void readOwnKeys(NSCoder* decoder);
    void commonSetUp();
    void timelineInstancesChanged();
    void stopObservingTimeline();
    // Adds a copy of the object shown from start to end, both cut to the duration; null when the
    // object cannot be copied.
    CFRef<ZBFramedObject*> addCopyShown(const ZBFramedObject* object, double start, double end);

    CGSize size_ = defaultSize();
    double duration_ = defaultDuration();
    bool maintainAspectRatio_ = defaultMaintainAspectRatio();
    CFRef<ZBFill*> backgroundFill_;
    double currentTime_ = 0;
    std::vector<CFRef<ZBFramedObject*>> temporaryDrawingObjects_;
    std::vector<NSNotificationCenter::Token> timelineObservers_;
    // Set while a copy archives the drawing with its temporary objects.
    mutable bool archivingTemporaries_ = false;
};
