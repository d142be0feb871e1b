// One span of movie time on a timeline event: a start and a duration in seconds (0: open, still
// running, ending at the current time), an identifier, notes and tags. Every change of the times,
// and every user change of tags or notes, reaches the event (instanceDidChange), which re-sorts
// and notifies. The frame, lock and z-order inherited from the framed object are archived but not
// used. Durations set through the validating forms are never below ZBMinimalInstanceInterval.
// Reading an archive takes a time that is not finite, or a negative duration, as 0 with a warning.
// Main thread only.
#pragma once

#include "drawing/sketchwork/framed_object.h"

#include <cstdint>
#include <vector>

class ZBTimelineEvent;
class ZBTimeline;

SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceStartTimeDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceDurationDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceDidChangeTagsNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceDidChangeNotesNotification;

SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceIDKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceStartTimeKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceDurationKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceTagHashesKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceNotesKey;

// The least duration that validatedDuration accepts, in seconds.
SKETCHWORK_EXPORT extern const double ZBMinimalInstanceInterval;

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBTimelineInstanceArchiveClass;

namespace sketchwork {

// Steps at every change of an instance's times, of an event's instances or of a timeline's events,
// so that what was worked out from them can tell that it is out of date.
extern std::uint64_t gTimingGeneration;
inline std::uint64_t timingGeneration() { return gTimingGeneration; }
inline void timingChanged() { ++gTimingGeneration; }

}  // namespace sketchwork

// A tag of the host's choosing: compared by identity, counted by the timelines that use it.
class SKETCHWORK_EXPORT ZBTimelineInstanceTag : public NSObject {
public:
    virtual bool isReferred() const = 0;
    virtual void increaseReferenceCount() = 0;
    virtual void decreaseReferenceCount() = 0;
};

class SKETCHWORK_EXPORT ZBTimelineInstanceInterface {
public:
    virtual ~ZBTimelineInstanceInterface() = default;
    virtual void setStartTimeAndNotify(double seconds) = 0;
    virtual void setEndTimeAndNotify(double seconds) = 0;
    virtual void setDurationAndNotify(double seconds) = 0;
};

class SKETCHWORK_EXPORT ZBTimelineInstance : public ZBFramedObject, public ZBTimelineInstanceInterface {
public:
    // Values stored unchanged, without validation.
    explicit ZBTimelineInstance(SInt64 instanceID = 0, double startTime = 0, double duration = 0);
    ~ZBTimelineInstance() override;
    // A new instance (the caller releases it).
    static ZBTimelineInstance* timelineInstanceWithID_startTime_duration(SInt64 instanceID, double startTime,
                                                                        double duration);

    // The target receives start, duration and the tag list itself; not the identifier, notes or event.
    void setUpObjectWithSelf(ZBProtoObject* target) const override;
    // A new copy cut to end by the content's end (linked to this instance's event, not in its list),
    // or null when nothing of the span lies before the end. The caller releases it.
    ZBTimelineInstance* validInstanceWithContentDuration(double contentDuration) const;
    // A new list of the non-null fitted copies, in order. The caller releases it.
    static CFArrayRef validInstancesWithInstances_contentDuration(CFArrayRef instances, double contentDuration);

    // Plain times: stored, then the event's instanceDidChange.
    void setStartTime(double seconds);
    void setDuration(double seconds);
    void setEndTime(double seconds);
    void setReopen();
    // Start + duration; for an open instance the timeline's current time (0 without one).
    double endTime() const;
    // 0 for a negative or non-finite start.
    double validatedStartTime(double seconds) const;
    // Not below ZBMinimalInstanceInterval; cut to end at the content's end when there is one.
    double validatedDuration(double seconds) const;

    // Validating, notifying times.
    void setStartTimeAndNotify(double seconds) override;
    void setEndTimeAndNotify(double seconds) override;
    void setDurationAndNotify(double seconds) override;

    // Undoable times; they act only while the instance is editable.
    void setUserStartTime(double seconds);
    void setUserStartTime_previousStartTime(double seconds, double previous);
    void setUserEndTime(double seconds);
    void setUserEndTime_previousEndTime(double seconds, double previous);
    void setUserDuration(double seconds);
    void userMoveInstance(double offset);

    bool isOpen() const { return startTime_ >= 0 && duration_ == 0; }
    bool containsTime(double seconds) const { return startTime_ <= seconds && seconds < startTime_ + duration_; }
    bool isOverlappingInstance(const ZBTimelineInstance* other) const;
    bool isEqualToInstance(const ZBTimelineInstance* other) const;
    bool isEditable() const;
    // Position in the event's list; 0 without an event; INT64_MAX when the event does not hold it.
    SInt64 instanceIndex() const;
    ZBTimeline* timeline() const;
    // The event's code name; null without an event. Not owned by the caller.
    CFStringRef code() const;

    // Tags (ZBTimelineInstanceTag objects; duplicates allowed).
    void addTag(ZBTimelineInstanceTag* tag);
    void addTags(CFArrayRef tags);
    void removeTag(ZBTimelineInstanceTag* tag);
    void removeTags(CFArrayRef tags);
    CFIndex countOfTags() const { return CFArrayGetCount(tags_); }
    void addUserTags(CFArrayRef tags);
    void removeUserTags(CFArrayRef tags);
    void addUserTag(ZBTimelineInstanceTag* tag);
    void removeUserTag(ZBTimelineInstanceTag* tag);
    // Not owned by the caller.
    CFArrayRef timelineInstanceTags() const { return tags_; }
    void setTimelineInstanceTags(CFArrayRef tags);
    // The identity hashes of the tags as last written or read, for a host that links tags again.
    const std::vector<UInt64>& timelineInstanceTagHashes() const { return tagHashes_; }

    // Not owned by the caller; null when none.
    CFStringRef notes() const { return notes_.get(); }
    void setNotes(CFStringRef notes);
    // Nothing for a null text or the current notes. Undoing restores the former notes, also none.
    void setUserNotes(CFStringRef notes);

    // "mm:ss", "h:mm:ss" or "hh:mm:ss" of the seconds rounded to whole ones; empty for a negative
    // or non-finite value.
    static CFRef<CFStringRef> formatValueShort(double seconds);
    CFRef<CFStringRef> formattedStartTimeShort() const { return formatValueShort(startTime_); }
    CFRef<CFStringRef> formattedEndTimeShort() const { return formatValueShort(startTime_ + duration_); }

    SInt64 instanceID() const { return instanceID_; }
    void setInstanceID(SInt64 instanceID) { instanceID_ = instanceID; }
    double startTime() const { return startTime_; }
    double duration() const { return duration_; }
    ZBTimelineEvent* timelineEvent() const { return event_; }
    void setTimelineEvent(ZBTimelineEvent* event) { event_ = event; }

    CFStringRef objectTitle() const override;
    NSString* copyDescription() const override;
    // The fill interface answers the event; the framed-object interface answers nothing.
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    CFTypeID typeID() const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    void reportChange();
    // The undoable change of the notes to any text, null included.
    void changeNotes(CFStringRef notes);
    double decodeTime(NSCoder* decoder, CFStringRef key) const;

    SInt64 instanceID_;
    double startTime_;
    double duration_;
    ZBTimelineEvent* event_ = nullptr;
    CFMutableArrayRef tags_;
    mutable std::vector<UInt64> tagHashes_;
    // The hashes were read and no tag has been given since: they are written back as read.
    bool tagHashesFromArchive_ = false;
    CFRef<CFStringRef> notes_;
};
