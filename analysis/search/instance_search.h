// InstanceSearch_XB: finds the instances that satisfy a predicate, in the front timeline, every
// open timeline, the front searchable window, every searchable window (timelines, movie organisers
// and sorter sheets shown, front to back, then timelines opened from their file only), or the
// timeline files under a folder: the open timelines whose file lies there are walked in memory,
// the other files are read by an on-disk searcher (analysis/search/on_disk_timelines.h) on a thread
// of its own, which hands each file's matches over as one more window to walk. The predicate the analyst built (p_filter) is rebuilt
// into the evaluated one (p_realFilter) under the options each time the filter or an option
// changes; the source, the folder and "only selected rows" choose what is walked.
//
// A walk lists its windows on the main thread at its first step. A timeline gives the records of
// its instances a row at a time (analysis/search/instance_records.h), kept with the timeline between
// searches (analysis/search/timeline_records.h), taken on the main thread and matched on the
// caller's thread; a row is asked for again when its records are used up, so instances added
// meanwhile are walked too. Other windows give one instance per step with a dictionary of
// its values (f_copySearchValues), read on the main thread. Each candidate's object is made on the
// main thread; f_nextFoundObject makes objects only for matches. A timeline that closes mid-walk
// ends its part of the walk. Walk from one thread at a time; the asynchronous runner walks a copy().
//
// Keyed archive (class "InstanceSearch_XB"): the source, filter, folder and the five options.
#pragma once

#include "analysis/search/instance_records.h"
#include "analysis/search/on_disk_timelines.h"
#include "analysis/search/search_base.h"
#include "analysis/search/search_options.h"
#include "objects/older_timeline.h"
#include "objects/organiser_wrappers.h"

#include <memory>
#include <string>
#include <vector>

enum InstanceSearchSource_XB : SInt32 {
    InstanceSearchSourceFrontTimeline = 1,
    InstanceSearchSourceAllTimelines = 2,
    InstanceSearchSourceFrontWindow = 3,
    InstanceSearchSourceAllWindows = 4,
    InstanceSearchSourceFolder = 5,
};

// One window's instances, walked once. Main thread only.
class InstanceSearchableWindow_XB {
public:
    virtual ~InstanceSearchableWindow_XB() = default;
    // The next instance (autoreleased), or nil at the end or when the window's model has gone.
    virtual Instance_XB* f_nextInstance() = 0;
    // Whether the instances it yields are matches already.
    virtual bool resultsAlreadyFiltered() const { return false; }
};

// One timeline's instances, rows in order and the instances of a row in order; rows that are
// not selected are skipped when asked.
class TimelineInstanceSearchableWindow_XB final : public InstanceSearchableWindow_XB {
public:
    TimelineInstanceSearchableWindow_XB(Timeline_XB* timeline, bool onlySelectedRows);
    TimelineInstance_XB* f_nextInstance() override;
    Timeline_XB* p_timeline() const { return timeline_.get(); }
    // The records of the current row (the next row with records left), kept with the timeline
    // (analysis/search/timeline_records.h; their notes checked when the search reads notes), and in
    // first the index of the first one not walked yet; the walk moves past the row's records. Null at the end or when the timeline has gone.
    std::shared_ptr<const InstanceRecords_XB> f_nextRecords(size_t& first, bool readsNotes);
    // The instance a record was read from (a new object the caller releases); nil when the
    // timeline has gone.
    TimelineInstance_XB* copyInstanceForRecord(const InstanceRecord_XB& record) const;

private:
    CFRef<Timeline_XB*> timeline_;
    bool onlySelectedRows_;
    UInt32 currentRow_ = 0;
    UInt32 currentInstance_ = 0;
    UInt32 rowCount_ = 0;
};

// One movie organiser's clips, rows in order and the clips of a row in order.
class MovieOrganiserInstanceSearchableWindow_XB final : public InstanceSearchableWindow_XB {
public:
    explicit MovieOrganiserInstanceSearchableWindow_XB(MovieOrganiser_XB* organiser);
    MovieOrganiserInstance_XB* f_nextInstance() override;

private:
    CFRef<MovieOrganiser_XB*> organiser_;
    UInt32 currentRow_ = 0;
    UInt32 currentInstance_ = 0;
};

// The rows of a sorter sheet, in order, each as a new SorterInstance_XB; the walk ends when the
// sheet closes.
class SorterInstanceSearchableWindow_XB final : public InstanceSearchableWindow_XB {
public:
    explicit SorterInstanceSearchableWindow_XB(WindowRef sorter) : sorter_(sorter) {}
    MutableInstance_XB* f_nextInstance() override;

private:
    WindowRef sorter_;
    UInt32 currentRow_ = 0;
};

// The matches found in one timeline file, handed out first to last.
class _XBDummySearchWindow final : public InstanceSearchableWindow_XB {
public:
    // Null (the failed expectation "results && timelineURL") without results or a URL.
    static std::unique_ptr<_XBDummySearchWindow> initWithResults_timelineURL(const OnDiskResults& results, CFURLRef timelineURL);
    XBOnDiskTimelineInstance* f_nextInstance() override;
    bool resultsAlreadyFiltered() const override { return true; }
    CFURLRef p_timelineURL() const { return timelineURL_.get(); }

private:
    _XBDummySearchWindow(OnDiskResults results, CFURLRef url)
        : results_(std::move(results)), timelineURL_(CFRef<CFURLRef>::retain(url))
    {
    }
    OnDiskResults results_;
    size_t next_ = 0;
    CFRef<CFURLRef> timelineURL_;
};

// The values a predicate may read of an instance (a new dictionary; the caller releases it).
CFDictionaryRef f_copyInstanceSearchValues(const Instance_XB* instance);

class InstanceSearch_XB : public Search_XB, public XBOnDiskTimelineSeacherDelegate {
public:
    // A new search with the defaults; the caller releases it.
    static InstanceSearch_XB* init();
    static const NSKeyedArchiveClass& archiveClass();
    // ANY p_allLabels.name CONTAINS "" inside an OR; the caller releases it.
    static NSPredicate* f_defaultFilter();

    NSPredicate* p_filter() const { return filter_.get(); }
    // Null stores the default filter.
    void setP_filter(NSPredicate* filter);
    SInt32 p_searchSource() const { return searchSource_; }
    // Only 1 to 5; anything else is ignored with a warning.
    void setP_searchSource(SInt32 source);
    const std::string& p_searchPath() const { return searchPath_; }
    // An empty path, a missing one or a file leaves the path empty (the last two with a warning).
    void setP_searchPath(const std::string& path);
    bool p_ignoreCase() const { return options_.ignoreCase; }
    void setP_ignoreCase(bool value);
    bool p_ignoreWhitespace() const { return options_.ignoreWhitespace; }
    void setP_ignoreWhitespace(bool value);
    bool p_trimWhitespace() const { return options_.trimWhitespace; }
    void setP_trimWhitespace(bool value);
    bool p_useWildcards() const { return options_.useWildcards; }
    void setP_useWildcards(bool value);
    bool p_onlySearchSelectedCategories() const { return onlySelectedRows_; }
    void setP_onlySearchSelectedCategories(bool value) { onlySelectedRows_ = value; }

    NSPredicate* p_realFilter() const { return realFilter_.get(); }
    // The predicate rebuilt under the options (the caller releases it); null for null.
    NSPredicate* copyAndApplySearchOptions(NSPredicate* predicate) const;

    // The timelines of sources 1, 2 and 5, in walk order (main thread).
    std::vector<Timeline_XB*> f_timelinesToSearch() const;
    // A searchable window for a timeline (6), movie organiser (112) or sorter sheet (130) window that
    // shows, or none.
    std::unique_ptr<InstanceSearchableWindow_XB> f_searchableWindowForWindowRef(WindowRef window) const;

    void f_rewind() override;
    NSObject* f_nextObject(bool* found) override;
    NSObject* f_nextFoundObject() override;

    // A copy through the archive, idle; the caller releases it.
    InstanceSearch_XB* copy() const;
    ~InstanceSearch_XB() override;

    // The on-disk searcher's delegate (main thread). An open timeline of the file is walked
    // instead of its file; each file's matches become one more window to walk; older files are
    // converted when the "save_timeline_as_xml" preference is on and the user agrees (or agreed for
    // good, "FindWindow.ConvertTimelinesToXMLWhileSearching").
    bool shouldSearcherConvertOldTimelinesToPlistFormat(XBOnDiskTimelineSeacher* searcher) override;
    bool searcher_shouldSearchTimelineAtURL(XBOnDiskTimelineSeacher* searcher, CFURLRef url) override;
    void searcher_foundResults_inTimelineAtURL(XBOnDiskTimelineSeacher* searcher, const OnDiskResults& results,
                                               CFURLRef url) override;

    bool isEqual(const NSObject* other) const override;
    NSString* copyDescription() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "InstanceSearch_XB"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    InstanceSearch_XB();
    static NSObject* decode(NSCoder* decoder);
    void f_updateRealFilter();
    // The windows of the source, front first (main thread).
    void f_saveAllWindowsToSearch();
    // The next records of the walk, or its next instance and values; false at the end. Main thread.
    bool f_takeNextBatch();
    NSObject* f_next(bool onlyFound, bool* found);
    // Source 5: the searcher of the folder (none searched without a folder).
    void f_startFolderScanningThread();
    void f_stopFolderScan();
    // Whether to take another batch: while the folder scan runs (after waiting a moment for it),
    // and once after it has ended, for the windows it handed over last.
    bool f_waitForFolderScan();

    CFRef<NSPredicate*> filter_;
    CFRef<NSPredicate*> realFilter_;
    SInt32 searchSource_ = InstanceSearchSourceFrontWindow;
    std::string searchPath_;
    SearchOptions_XB options_;
    bool onlySelectedRows_ = false;

    bool listed_ = false;
    std::vector<std::unique_ptr<InstanceSearchableWindow_XB>> windows_;   // front first; the current one first
    CFRef<Instance_XB*> nextInstance_;
    CFRef<CFDictionaryRef> nextValues_;
    std::shared_ptr<const InstanceRecords_XB> records_;   // of the front window
    size_t nextRecord_ = 0;
    InstanceRecordFilter_XB::Sifted sifted_;   // of records_
    std::unique_ptr<InstanceRecordFilter_XB> recordFilter_;
    bool nextIsMatch_ = false;   // the next instance came from a window of matches
    std::shared_ptr<XBOnDiskTimelineSeacher> m_folderScanningThread;
};
