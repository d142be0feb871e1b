// Searching the timeline files under a folder without opening them. XBOnDiskTimelineSeacher runs
// on a thread of its own, fed by a folder walk (objects/directory_searcher.h) of the ".TLcodes"
// files (exact case; "BACKUP folder" folders, hidden items and unreadable files passed over,
// package insides searched). It reads each file's timeline dictionary (an XML property list read on
// its thread; a file in the older text format opened hidden on the main thread, and rewritten in
// the XML form when the delegate says so), evaluates the predicate on every instance of every row
// and hands each file's matches to its delegate on the main queue, file by file, in the order
// searched. A searcher counts as finished only once every batch it queued has been delivered; the
// main thread never waits for it.
//
// A match is an XBOnDiskTimelineInstance: a read-only instance over the file's row and instance
// dictionaries. Its group, _XBOnDiskTimelineInstanceGroup, heads the file's results in the results
// list and can open the timeline, turning the results into live timeline instances.
#pragma once

#include "analysis/search/result_groups.h"
#include "objects/abstract_instance.h"
#include "objects/directory_searcher.h"
#include "platform/cf/predicate.h"
#include "platform/cf/url.h"
#include "platform/toolbox/quickdraw.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class XBOnDiskTimelineInstance final : public Instance_XB {
public:
    // A new instance of the file (the caller releases it); nil without a URL.
    static XBOnDiskTimelineInstance* _initWithTimelineURL(CFURLRef timelineURL);
    // A new instance sharing the six values (the caller releases it).
    XBOnDiskTimelineInstance* copy() const;

    CFURLRef timelineURL() const { return timelineURL_.get(); }
    void setTimelineURL(CFURLRef url) { timelineURL_ = CFRef<CFURLRef>::retain(url); }
    CFURLRef movieURL() const { return movieURL_.get(); }
    void setMovieURL(CFURLRef url) { movieURL_ = CFRef<CFURLRef>::retain(url); }
    CFDictionaryRef instanceDict() const { return instance_.get(); }
    // Takes the instance's "labels" again.
    void setInstanceDict(CFDictionaryRef instance);
    UInt32 instanceIdx() const { return instanceIdx_; }
    void setInstanceIdx(UInt32 index) { instanceIdx_ = index; }
    CFDictionaryRef rowDict() const { return row_.get(); }
    void setRowDict(CFDictionaryRef row) { row_ = CFRef<CFDictionaryRef>::retain(row); }

    bool p_selected() const override { return false; }
    NSString* p_code() const override;
    NSString* p_instanceNote() const override;
    double p_startTime() const override;
    double p_endTime() const override;
    double p_duration() const override { return p_endTime() - p_startTime(); }
    UInt32 p_instanceNumber() const override { return instanceIdx_ + 1; }
    UInt32 p_numLabels() const override;
    // One element: a label without group; two or more: name and group; none: nil.
    KQInstanceLabel* f_labelAtIndex(NSUInteger index) const override;
    // The row's "color" (16-bit "red", "green" and "blue").
    RGBColor rowColor() const;
    // The plain values (autoreleased); nil without a movie URL.
    KQInstanceData* instanceData() const;

    CFTypeID typeID() const override;

private:
    XBOnDiskTimelineInstance() = default;

    CFRef<CFURLRef> timelineURL_;
    CFRef<CFURLRef> movieURL_;
    CFRef<CFDictionaryRef> instance_;
    UInt32 instanceIdx_ = 0;
    CFRef<CFDictionaryRef> row_;
    CFRef<CFArrayRef> labels_;
};

// The heading of one file's results: the file's name and "(Unopened Timeline - right click to
// open)". Equal to another such group of an equal URL.
class _XBOnDiskTimelineInstanceGroup final : public SearchResultGroup_XB, public XBOpenableSearchResultGroup {
public:
    // A new group (the caller releases it); nil without a URL.
    static _XBOnDiskTimelineInstanceGroup* initWithTimelineURL(CFURLRef timelineURL);
    SearchResultGroup_XB* copyWithZone() const override { return initWithTimelineURL(timelineURL_.get()); }
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

    CFURLRef timelineURL() const { return timelineURL_.get(); }
    // Opens the timeline (or takes its open window) and gives the live instance of each result,
    // found by its row's name and its number; what is not found is left out (with a failed
    // expectation). Empty when the file cannot be opened. Main thread.
    std::vector<CFRef<NSObject*>> openSubresults(const std::vector<NSObject*>& results) override;

private:
    explicit _XBOnDiskTimelineInstanceGroup(CFURLRef url) : timelineURL_(CFRef<CFURLRef>::retain(url)) {}
    CFRef<CFURLRef> timelineURL_;
};

// The walk's criteria: ".TLcodes" files only, package insides searched, "BACKUP folder" folders
// and files the process cannot read (or that are no regular files) passed over.
class _XBTimelineFileSearchCriteria final : public XBDirectorySearcherCriteria {
public:
    _XBTimelineFileSearchCriteria();
    bool shouldSearchDirectory(const std::filesystem::path& folder) const override;
    bool doesURLMeetCriteria(const std::filesystem::path& item) const override;
    std::unique_ptr<XBDirectorySearcherCriteriaProtocol> copy() const override;
};

class XBOnDiskTimelineSeacher;
using OnDiskResults = std::vector<CFRef<XBOnDiskTimelineInstance*>>;

// Every call on the main thread.
class XBOnDiskTimelineSeacherDelegate {
public:
    virtual ~XBOnDiskTimelineSeacherDelegate() = default;
    // Asked once, when the first older file is met.
    virtual bool shouldSearcherConvertOldTimelinesToPlistFormat(XBOnDiskTimelineSeacher* searcher) = 0;
    // Asked before each file.
    virtual bool searcher_shouldSearchTimelineAtURL(XBOnDiskTimelineSeacher* searcher, CFURLRef url) { return true; }
    virtual void searcher_foundResults_inTimelineAtURL(XBOnDiskTimelineSeacher* searcher, const OnDiskResults& results,
                                                       CFURLRef url) = 0;
};

class XBOnDiskTimelineSeacher : public std::enable_shared_from_this<XBOnDiskTimelineSeacher> {
public:
    // Null without a path (the failed expectation "searchDirectoryPath"). The delegate is not
    // retained: its owner clears it (setDelegate(nullptr)) before it goes.
    static std::shared_ptr<XBOnDiskTimelineSeacher> initWithSearchDirectory_searchPredicate_delegate(
        const std::string& folder, NSPredicate* predicate, XBOnDiskTimelineSeacherDelegate* delegate);
    ~XBOnDiskTimelineSeacher();
    XBOnDiskTimelineSeacher(const XBOnDiskTimelineSeacher&) = delete;
    XBOnDiskTimelineSeacher& operator=(const XBOnDiskTimelineSeacher&) = delete;

    // Starts the search once; a searcher cancelled before it starts finishes at once.
    void start();
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    // Set once the walk is over and every batch has been delivered.
    bool isFinished() const { return finished_; }
    // Deliveries and questions after this go nowhere (questions answer no). Any thread.
    void setDelegate(XBOnDiskTimelineSeacherDelegate* delegate);

private:
    XBOnDiskTimelineSeacher(std::string folder, NSPredicate* predicate, XBOnDiskTimelineSeacherDelegate* delegate);
    void main();
    bool _shouldConvertOldFormatTimelines();
    bool _shouldSearchTimelineAtURL(CFURLRef url);
    CFDictionaryRef _dictionaryForOldFormatTimelineAtURL(CFURLRef url);
    CFDictionaryRef _dictForTimelineAtURL(CFURLRef url);
    OnDiskResults _searchResultsForTimelineDict_fromURL(CFDictionaryRef timeline, CFURLRef url);
    void _sendSearchResults_foundAtURL(OnDiskResults results, CFURLRef url);
    CFURLRef _movieURLForTimelineURL_withTimelineDict(CFURLRef url, CFDictionaryRef timeline) const;

    std::string m_searchDir;
    CFRef<NSPredicate*> m_searchPred;
    std::mutex delegateLock_;   // held while a delegate call runs, so that clearing it waits
    XBOnDiskTimelineSeacherDelegate* m_delegate;
    CFRef<XBOnDiskTimelineInstance*> m_inst;
    int m_convertOldFormatTimelines = -1;   // -1 not asked yet
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> pendingDeliveries_{0};
};
