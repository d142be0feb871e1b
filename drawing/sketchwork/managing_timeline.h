// The timeline of a drawing: each event stands for one drawing object (its managed object) and its
// instances are the spans of movie time in which the object is shown. Each time update sets every
// object's animated visibility from its spans (closed at both ends). Adding and removing events is
// the one way objects enter and leave the drawing, with their undo steps here. An event keeps its
// colour in step with its object's fill or stroke colour and gives its caption black or white
// text against it. Main thread only.
#pragma once

#include "drawing/sketchwork/timeline.h"
#include "platform/appkit/services/notification_center.h"

#include <cstdint>
#include <optional>
#include <vector>

SKETCHWORK_EXPORT extern const double ZBManagingTimelineDefaultInstanceDuration;
SKETCHWORK_EXPORT extern const double ZBManagingTimelineMinimalInstanceDuration;
SKETCHWORK_EXPORT extern const CFStringRef ZBManagingTimelineEventObjectHashCodingKey;

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBManagingTimelineArchiveClass;
SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBManagingTimelineEventArchiveClass;

// What a managing timeline calls of its drawing. Lists hold framed objects.
class SKETCHWORK_EXPORT ZBManagingTimelineDrawing {
public:
    virtual ~ZBManagingTimelineDrawing() = default;
    virtual void addDrawingObjectsAndNotify(CFArrayRef objects) = 0;
    virtual void removeDrawingObjectsAndNotify(CFArrayRef objects) = 0;
    virtual void timingAlteredForManagedObject(ZBFramedObject* object) = 0;
};

class SKETCHWORK_EXPORT ZBManagingTimelineEvent : public ZBTimelineEvent {
public:
    ZBManagingTimelineEvent() = default;
    // Caption = the object's title; no span yet.
    explicit ZBManagingTimelineEvent(ZBFramedObject* managedObject);
    ~ZBManagingTimelineEvent() override;
    // A new event (the caller releases it).
    static ZBManagingTimelineEvent* eventWithManagedObject(ZBFramedObject* managedObject);

    // Retained; observes the object's fill or stroke changes.
    void setManagedObject(ZBFramedObject* managedObject);
    ZBFramedObject* managedObject() const { return managedObject_.get(); }
    // The object's identity hash as archived; 0 for an event that was not read.
    UInt64 managedObjectStoredHash() const { return managedObjectStoredHash_; }
    // Visible when a span holds the time or ends exactly at it; hidden otherwise.
    void manageObjectWithTime(double seconds);

    void setTimeline(ZBTimeline* timeline) override;
    void addInstance(ZBTimelineInstance* instance) override;
    void removeInstance(ZBTimelineInstance* instance) override;
    // The last span cannot be removed.
    bool canObjectBeRemoved(const ZBTimelineInstance* instance) const override;
    // The event's undoable colour change, passed on to the object unless it came from the object.
    void setUserColor(ZBColor* color) override;
    void setFillColor(ZBColor* color) override;
    void managedObjectDidChangeFill();
    void managedObjectDidChangeStroke();
    // Black caption text for a brightness of 0.5 or more, white below.
    void updateCodeNameColorWithColorAndNotify(ZBColor* color);

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    // An event whose spans were all open when written gets one default span at the first open
    // start, so that its object can still be shown.
    void initWithCoder(NSCoder* decoder) override;
    CFTypeID typeID() const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    void stopObserving();
    CFRef<ZBFramedObject*> managedObject_;
    UInt64 managedObjectStoredHash_ = 0;
    bool outsideChange_ = false;
    NSNotificationCenter::Token observer_ = 0;
};

class SKETCHWORK_EXPORT ZBManagingTimeline : public ZBTimeline {
public:
    bool canAddBlankEvent() const override { return false; }
    void addUserBlankEvent() override {}

    // A new event for the object with one default span at the current time (the caller releases it).
    ZBManagingTimelineEvent* managingTimelineEventWithManagableObject(ZBFramedObject* object);
    // One event per object, added as one undo step.
    void addUserNotTimedManagableObjects(CFArrayRef objects);
    void removeUserEventsForManagedObjects(CFArrayRef objects);
    void updateCurrentTime(double seconds);
    void updateSkimmingTime(double seconds) { updateCurrentTime(seconds); }
    // New lists (the caller releases them): the events' objects in the given order; the timeline's
    // events, in its order, whose object is listed.
    CFArrayRef copyManagedObjectsWithEvents(CFArrayRef events) const;
    CFArrayRef copyEventsWithManagedObjects(CFArrayRef objects) const;

    // The timeline's own, then the drawing's objects (added after, removed before).
    void addEvents(CFArrayRef events) override;
    void removeEvents(CFArrayRef events) override;
    void event_didAlterInstance(ZBTimelineEvent* event, ZBTimelineInstance* instance) override;

    ZBManagingTimelineDrawing* drawing() const { return drawing_; }
    void setDrawing(ZBManagingTimelineDrawing* drawing) { drawing_ = drawing; }

    const char* classNameForKeyedArchiver() const override;
    CFTypeID typeID() const override;

private:
    // What a time update reads, worked out from the events in their order: each one's object and
    // spans (start, duration), kept until the timing changes (sketchwork::timingGeneration).
    struct Span {
        double start;
        double duration;
    };
    struct Shown {
        CFIndex index;   // in events()
        ZBFramedObject* object;
        std::size_t firstSpan;
        std::size_t endSpan;
    };
    void updateShown();

    ZBManagingTimelineDrawing* drawing_ = nullptr;
    std::vector<Shown> shown_;
    std::vector<Span> spans_;
    std::optional<std::uint64_t> shownGeneration_;
};
