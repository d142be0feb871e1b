// The drawing library's own timeline model: an ordered list of events, each holding instances
// (spans of movie time). Events are ordered by the active sort descriptors or, with none, by their
// custom order index; the timeline counts the instance tags in use and is the one place that
// announces changes of its events and instances. Current time and content length come from the
// delegate (0 without one). Lists hold ZBTimelineEvent objects. Main thread only.
//
// Reading an archive keeps the archived event order until the next sorting; it takes only events
// of the library's classes that no other timeline holds, each once, and only allowed descriptors.
// Tags are the host's objects: the archived tag list is read back as the tags in use only when the
// host has named its tag class (read instances carry no tags); otherwise a read timeline starts
// with no tags in use.
#pragma once

#include "drawing/sketchwork/sort_descriptor.h"
#include "drawing/sketchwork/sort_master.h"
#include "drawing/sketchwork/timeline_event.h"

class ZBSelectionController;

SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventsKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstancesKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventOldCodeNameKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineInstanceTagsKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineSortDescriptorsKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineDidAddEventsNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineDidRemoveEventsNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineSortingDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineDidAddInstancesNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineDidRemoveInstancesNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineDidAlterInstancesNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBSubDataModelVersionCodingKey;
inline constexpr UInt64 ZBSubDataModelUndefinedVersion = 0;
// Exported names that neither the library nor the program uses.
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineQuickLookImageDataKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineQuickLookScaledImageDataKey;
SKETCHWORK_EXPORT extern const double ZBTimelineScaledQuickLookImageWidth;

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBTimelineArchiveClass;

// The source of time of a timeline (in the program: the drawing's board).
class SKETCHWORK_EXPORT ZBTimelineDelegate {
public:
    virtual ~ZBTimelineDelegate() = default;
    virtual double timelineContentDuration() const = 0;
    virtual double timelineCurrentTime() const = 0;
    virtual bool isThereFuture() const = 0;
};

// A model that can be stored as a document part: version, undo manager, selection, preview.
class SKETCHWORK_EXPORT ZBSubDataModel : public ZBQueryableObject {
public:
    UInt64 modelVersion() const { return modelVersion_; }
    void setModelVersion(UInt64 version) { modelVersion_ = version; }
    ZBSelectionController* selectionController() const { return selectionController_; }
    void setSelectionController(ZBSelectionController* controller) { selectionController_ = controller; }
    NSUndoManager* undoManager() const { return undoManager_; }
    virtual void setUndoManager(NSUndoManager* undoManager) { undoManager_ = undoManager; }
    // Not owned by the caller; null when none.
    CFDataRef quickLookImageData() const { return quickLookImageData_.get(); }
    void setQuickLookImageData(CFDataRef data) { quickLookImageData_ = CFRef<CFDataRef>::retain(data); }

    // The version under ZBSubDataModelVersionCodingKey (0 when absent).
    void readModelVersion(NSCoder* decoder);
    void writeModelVersion(NSCoder* coder) const;

private:
    UInt64 modelVersion_ = ZBSubDataModelUndefinedVersion;
    ZBSelectionController* selectionController_ = nullptr;
    NSUndoManager* undoManager_ = nullptr;
    CFRef<CFDataRef> quickLookImageData_;
};

class SKETCHWORK_EXPORT ZBTimeline : public ZBSubDataModel, public NSCoding, public ZBSortMasterInterface {
public:
    // Empty, editable, sorted by code name.
    ZBTimeline();
    // Custom order over the events as given; their links, order indexes and tags are not touched.
    explicit ZBTimeline(CFArrayRef events);
    ~ZBTimeline() override;

    // The descriptors "by code", "by color", "by number of instances" (made once; not owned).
    static CFArrayRef availableSortDescriptors();
    // −1 when no available descriptor has the name.
    static CFIndex indexOfAvailableDescriptorWithName(CFStringRef name);
    // A new list with a copy of "by code" (the caller releases it).
    static CFArrayRef copyDefaultSortDescriptors();
    // The archive class of the host's tags, which reading a timeline's tag list may make; none at
    // first. Not owned: it lives for the process.
    static void setInstanceTagArchiveClass(const NSKeyedArchiveClass* tagClass);

    // Events. The plain forms neither undo nor post.
    virtual void addEvents(CFArrayRef events);
    virtual void removeEvents(CFArrayRef events);
    void addEvent(ZBTimelineEvent* event);
    void removeEvent(ZBTimelineEvent* event);
    void addUserEvents(CFArrayRef events);
    void removeUserEvents(CFArrayRef events);
    void addUserEvent(ZBTimelineEvent* event);
    void removeUserEvent(ZBTimelineEvent* event);
    virtual bool canAddBlankEvent() const { return true; }
    virtual void addUserBlankEvent();
    void removeAllEvents();
    bool canObjectBeRemoved(const ZBTimelineEvent*) const { return editable_; }
    void removeUserObject(ZBTimelineEvent* event) { removeUserEvent(event); }
    // Ends every open instance at the current time, each as its own undo step.
    void userCloseAllOpenInstances();

    // Sorting.
    // Sorts by the descriptors (then renumbers the custom order) or by order index; posts
    // ZBTimelineSortingDidChangeNotification.
    void updateSorting() override;
    void updateCustomSortOrderIndexes();
    // A new copy of the active descriptors (the caller releases it).
    CFArrayRef copySortDescriptors() const;
    void insertSortDescriptor_atIndex(ZBSortDescriptor* descriptor, CFIndex index);
    void addSortDescriptor(ZBSortDescriptor* descriptor);
    void removeSortDescriptor(ZBSortDescriptor* descriptor);
    void insertUserSortDescriptor_atIndex(ZBSortDescriptor* descriptor, CFIndex index);
    void addUserSortDescriptor(ZBSortDescriptor* descriptor);
    void removeUserSortDescriptor(ZBSortDescriptor* descriptor);
    void replaceUserDescriptorAtIndex_withDescriptor(CFIndex index, ZBSortDescriptor* descriptor);
    void setUserDirection_forSortDescriptor(bool ascending, ZBSortDescriptor* descriptor);
    void removeDuplicatesOfDescriptor(ZBSortDescriptor* descriptor);
    // Drops every descriptor (one undo step each), then moves the events behind the event.
    void placeUserEvents_afterEvent(CFArrayRef events, ZBTimelineEvent* event);
    void setNextOrderIndexIfNecessaryForEvent(ZBTimelineEvent* event);

    // Reports of events and instances.
    void event_didAddInstance(ZBTimelineEvent* event, ZBTimelineInstance* instance);
    void event_didRemoveInstance(ZBTimelineEvent* event, ZBTimelineInstance* instance);
    virtual void event_didAlterInstance(ZBTimelineEvent* event, ZBTimelineInstance* instance);
    void instance_didAddTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag);
    void instance_didRemoveTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag);
    void increaseReferenceCountOfTimelineInstanceTag(ZBTimelineInstanceTag* tag);
    void decreaseReferenceCountOfTimelineInstanceTag(ZBTimelineInstanceTag* tag);
    void eventDidChangeCodeName_withOldCodeName(ZBTimelineEvent* event, CFStringRef oldCodeName);

    ZBTimelineDelegate* delegate() const { return delegate_; }
    void setDelegate(ZBTimelineDelegate* delegate) { delegate_ = delegate; }
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }
    double startCodingTimeInterval() const { return startCodingTimeInterval_; }
    void setStartCodingTimeInterval(double seconds) { startCodingTimeInterval_ = seconds; }
    // Not owned by the caller.
    CFArrayRef events() const { return events_; }
    CFArrayRef timelineInstanceTags() const { return tags_; }
    double contentDuration() const { return delegate_ ? delegate_->timelineContentDuration() : 0; }
    double currentTime() const { return delegate_ ? delegate_->timelineCurrentTime() : 0; }
    bool isThereFuture() const { return delegate_ && delegate_->isThereFuture(); }

    void setUndoManager(NSUndoManager* undoManager) override;
    CFMutableArrayRef sortedItems() const override { return events_; }
    NSUndoManager* sortMasterUndoManager() const override { return undoManager(); }
    // The instance interface answers a proxy over every instance (or one instance, or nothing).
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    virtual void initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

protected:
    void post(CFStringRef name, CFStringRef key = nullptr, CFTypeRef value = nullptr);
    void registerUndo(std::function<void(ZBTimeline* self)> action);

private:
    void countTagsOfEvents(CFArrayRef events, bool up);
    void sortByDescriptors();
    void readTags(NSCoder* decoder);

    ZBTimelineDelegate* delegate_ = nullptr;
    bool editable_ = true;
    double startCodingTimeInterval_ = 0;
    CFMutableArrayRef events_;
    CFMutableArrayRef tags_;
    CFMutableArrayRef sortDescriptors_;
};
