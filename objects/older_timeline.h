// The older timeline objects: Timeline_XB over one open timeline and its window, TimelineRow_XB
// and TimelineInstance_XB over one row and one instance by index (from 0), and
// PersistentTimelineInstance_XB, which finds an instance again after edits by its unique id.
//
// They own nothing of the model, which belongs to its window. A timeline object keeps the model's
// address only to compare it: every call first finds the model again through the window registry
// (the window known by its number, which no later window takes) and goes on only when that window
// still holds the same model and the model is not closing; otherwise it quietly gives NO, nil, 0
// or an empty array. The one exception to "owns nothing": a timeline that the object opened
// lazily (hidden, without its movie) closes when the object is released.
//
// Row and instance objects hold only their indexes and their timeline object, check the place on
// every call (a failed check logs a warning) and never notice edits: after a sort or a row move
// an instance object may address another instance; a persistent instance is made for that case.
// Main thread only.
#pragma once

#include "objects/abstract_instance.h"
#include "objects/carbon_window.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"

class Time_Line__;
class TimelineRow_XB;
class TimelineInstance_XB;
class PersistentTimelineInstance_XB;

// Posted by a timeline as it closes; its user information holds the timeline's number (a
// CFNumber of Time_Line__::window_unique_number) under "KQTimeline".
extern const CFStringRef KQTimelineWillCloseNotification;

class Timeline_XB : public NSObject {
public:
    // New objects (the caller releases them), nil on failure.
    // A new empty timeline window.
    static Timeline_XB* init();
    static Timeline_XB* initWithUnderlyingTimeline_fullyOpen(Time_Line__* timeline, bool fullyOpen);
    static Timeline_XB* initWithUnderlyingTimeline(Time_Line__* timeline);
    static Timeline_XB* initWithWindowRef_f(WindowRef window);
    // With tryFindExisting, a visible timeline whose file path begins the path is taken instead.
    static Timeline_XB* initWithFilePath_lazyLoad_tryFindExisting(CFStringRef path, bool lazyLoad, bool tryFindExisting);
    static Timeline_XB* f_initWithUniqueId(CFStringRef uniqueId);

    // Autoreleased forms.
    static Timeline_XB* f_timeline();
    static Timeline_XB* f_timelineWithUnderlyingTimeline(Time_Line__* timeline);
    static Timeline_XB* f_timelineWithWindowRef(WindowRef window);
    static Timeline_XB* f_timelineWithFilePath_lazyLoad_tryFindExisting(CFStringRef path, bool lazyLoad, bool tryFindExisting);
    static Timeline_XB* f_timelineWithUniqueId(CFStringRef uniqueId);

    static Timeline_XB* f_timelineAtFront();
    // Every timeline window, hidden ones included, front to back (autoreleased array).
    static NSArray* f_allOpenTimelines();
    // The package folder ("GZpkg", "ZBpkg" or "WQpkg", exactly) holding the timeline file, or nil.
    static CFURLRef packageURLForTimelineURL(CFURLRef timelineURL);
    // A timeline read from the file: hidden and without its movie when lazy, else opened whole.
    static Time_Line__* f_loadUnderlyingTimelineFromFile_lazyLoad(CFStringRef path, bool lazyLoad);
    static Time_Line__* f_loadUnderlyingTimelineFromFileLazily(CFStringRef path);
    static Time_Line__* f_loadUnderlyingTimelineFromFile(CFStringRef path);

    // The model when the timeline is alive, else null.
    Time_Line__* p_underlyingTimeline() const;
    // Whether the window object wraps the timeline window, and whether it is alive.
    bool p_isAlive() const { return p_underlyingTimeline() != nullptr; }
    CarbonWindow_XB* p_window() const;
    bool p_isFullyOpen() const { return fullyOpen_; }

    // Reading the id gives the timeline one first when it has none (autoreleased).
    NSString* p_uniqueId() const;
    NSString* p_filePath() const;
    CFURLRef p_packageURL() const;
    CFURLRef p_movieURL() const;
    UInt32 p_numRows() const;
    NSArray* p_allRows() const;
    NSArray* p_allInstances() const;
    double p_timelineSize() const;
    double p_currentTime() const;
    bool p_isPlaying() const;
    bool p_hasMovieAttached() const;
    QTMovie* p_movie() const;

    TimelineRow_XB* f_appendNewRow();
    TimelineRow_XB* f_appendNewRowWithName(CFStringRef name);
    TimelineRow_XB* f_appendNewRowWithName_andColour(CFStringRef name, const NSColor* colour);
    TimelineRow_XB* f_rowWithName(CFStringRef name);
    TimelineRow_XB* f_rowWithName_createIfNotFound(CFStringRef name, bool create);
    // Autoreleased; nil (reported) for an index at or beyond the row count.
    TimelineRow_XB* f_rowAtIndex(UInt32 index) const;
    bool f_anyInstanceIsSelected() const;
    void f_moveRow_to(UInt32 from, UInt32 to);

    // Closes the timeline (a lazily opened one without a save question).
    void f_destroy();
    void f_play();
    void f_pause();
    // The view keeps its span and moves to the beginning; the play-head goes to 0.
    void f_rewind();
    // Replaces a lazily opened timeline by the same file opened whole.
    void f_openFully();
    void f_dirtyTimelineModel();
    void f_dirtyRowInWindow(UInt32 rowIndex);
    // One whole-timeline redraw shortly, however many requests come meanwhile.
    void _setNeedsDisplay();

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    Timeline_XB(Time_Line__* timeline, bool fullyOpen);
    ~Timeline_XB() override;
    void redisplayWholeTimeline();

    Time_Line__* timeline_;   // compared, dereferenced only once found alive again
    bool fullyOpen_;
    CarbonWindow_XB* window_;   // owned
    bool willRedisplay_ = false;
};

class TimelineRow_XB : public NSObject {
public:
    // Nil (reported) without a timeline or for an index at or beyond its row count.
    static TimelineRow_XB* initWithRowIndex_ofTimeline(UInt32 rowIndex, Timeline_XB* timeline);
    static TimelineRow_XB* init();

    Timeline_XB* p_timeline() const { return timeline_.get(); }
    UInt32 p_rowIndex() const { return row_; }

    // The instances that are not deleted.
    UInt32 p_numInstances() const;
    NSArray* p_allInstances() const;
    TimelineInstance_XB* f_instanceAtIndex(UInt32 index) const;
    NSString* p_rowName() const;
    void setP_rowName(CFStringRef name);
    bool p_selected() const;
    void setP_selected(bool selected);
    NSColor* p_colour() const;
    void setP_colour(const NSColor* colour);

    TimelineInstance_XB* f_addInstanceWithStartTime_andEndTime(double start, double end);
    TimelineInstance_XB* f_addInstanceWithStartTime_andEndTime_makeRoom(double start, double end, bool makeRoom);
    // Marks the given instance deleted, at its own place.
    void f_removeInstance(const TimelineInstance_XB* instance);
    void f_scrollIntoView();
    void f_dirtySelfInWindow();
    void f_setNeedsDisplay() { f_dirtySelfInWindow(); }

    bool isEqual(const NSObject* other) const override;
    CFTypeID typeID() const override;

private:
    TimelineRow_XB(UInt32 row, Timeline_XB* timeline);
    // The model when the row still exists; warns otherwise.
    Time_Line__* checkedTimeline() const;
    void edited();

    UInt32 row_;
    CFRef<Timeline_XB*> timeline_;
};

class TimelineInstance_XB : public MutableInstance_XB {
public:
    static TimelineInstance_XB* initWithInstanceIndex_ofRow_ofTimeline(UInt32 instanceIndex, UInt32 rowIndex,
                                                                       Timeline_XB* timeline);
    static TimelineInstance_XB* init();

    Timeline_XB* p_timeline() const { return timeline_.get(); }
    UInt32 p_rowIndex() const { return row_; }
    UInt32 p_instanceIndex() const { return instance_; }
    TimelineRow_XB* p_row() const;

    bool p_selected() const override;
    void setP_selected(bool selected) override;
    NSString* p_instanceNote() const override;
    void setP_instanceNote(CFStringRef note) override;
    // The row's name; the code of a timeline instance cannot be changed.
    NSString* p_code() const override;
    void setP_code(CFStringRef code) override;
    double p_startTime() const override;
    double p_endTime() const override;
    double p_duration() const override;
    UInt32 p_instanceNumber() const override { return instance_ + 1; }
    UInt32 p_numLabels() const override;
    KQInstanceLabel* f_labelAtIndex(NSUInteger index) const override;
    void f_removeLabelAtIndex(NSUInteger index) override;
    NSUInteger f_addLabel(const KQInstanceLabel* label) override;
    void f_replaceLabelAtIndex_withLabel(NSUInteger index, const KQInstanceLabel* label) override;

    // The time of the button press that made the instance, by which the legacy code window's
    // undo finds it.
    double p_creationTimeFlag() const;
    void setP_creationTimeFlag(double time);

    void f_scrollIntoViewAndFocus();
    void f_dirtySelfInWindow();
    // Autoreleased; nil when the instance is not there.
    PersistentTimelineInstance_XB* f_persistentInstance() const;

    bool isEqual(const NSObject* other) const override;
    CFTypeID typeID() const override;

private:
    TimelineInstance_XB(UInt32 instance, UInt32 row, Timeline_XB* timeline);
    // The model when the instance slot still exists; warns otherwise.
    Time_Line__* checkedTimeline() const;
    void edited();

    UInt32 instance_;
    UInt32 row_;
    CFRef<Timeline_XB*> timeline_;
};

class PersistentTimelineInstance_XB : public NSObject {
public:
    // Nil (reported) without a live timeline or without an instance at the place.
    static PersistentTimelineInstance_XB* prv_initWithTimeline_row_instance(Timeline_XB* timeline, UInt32 row,
                                                                           UInt32 instance);
    static PersistentTimelineInstance_XB* init();

    // The instance where it lies now (autoreleased); nil when it was deleted, cannot be found, or
    // its timeline has closed.
    TimelineInstance_XB* f_timelineInstance() const;
    CFStringRef p_uniqueId() const { return uniqueId_.get(); }

    CFTypeID typeID() const override;

private:
    PersistentTimelineInstance_XB(Timeline_XB* timeline, SInt32 row, SInt32 instance, CFStringRef uniqueId);
    ~PersistentTimelineInstance_XB() override;

    CFRef<CFStringRef> uniqueId_;
    SInt32 rowLastSeen_;
    SInt32 instanceLastSeen_;
    CFRef<Timeline_XB*> timeline_;   // null once the timeline has closed
    NSNotificationCenter::Token closeObserver_ = 0;
};
