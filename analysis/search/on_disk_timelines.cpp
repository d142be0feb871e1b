#include "analysis/search/on_disk_timelines.h"

#include "analysis/search/instance_search.h"
#include "core/cocoa_support.h"
#include "core/files/file_paths.h"
#include "core/files/package_movie.h"
#include "core/text/translation.h"
#include "model/timeline/dictionary_values.h"
#include "model/timeline/file_openers.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_dictionary.h"
#include "ui/windows/window_timeline.h"
#include "objects/instance_label.h"
#include "objects/older_timeline.h"
#include "platform/appkit/color.h"
#include "platform/appkit/services/main_queue.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

constexpr CFTypeID kOnDiskInstanceTypeID = 0x4F444953;   // 'ODIS'
constexpr CFTypeID kOnDiskGroupTypeID = 0x4F444747;      // 'ODGG'
constexpr auto kChannelWait = std::chrono::milliseconds(500);

std::string pathOf(CFURLRef url)
{
    if (!url)
        return {};
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return path ? CFStringToUTF8(path.get()) : std::string();
}

CFRef<CFURLRef> urlOf(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

NSString* copied(CFStringRef text)
{
    return text ? autoreleased(CFStringCreateCopy(nullptr, text)) : nullptr;
}

// Whether the file's real place lies inside the folder's: a file reached through a link that
// leads out of the folder is never rewritten.
bool liesInside(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    const fs::path real = fs::canonical(file, error);
    const fs::path root = fs::canonical(folder, error);
    if (error || fs::is_symlink(fs::symlink_status(file, error)))
        return false;
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return rootEnd == root.end();
}

// Counts one delivery as pending for as long as the queued work lives, run or dropped.
class PendingDelivery {
public:
    explicit PendingDelivery(std::atomic<int>& count) : count_(&count) { ++*count_; }
    PendingDelivery(PendingDelivery&& other) noexcept : count_(std::exchange(other.count_, nullptr)) {}
    PendingDelivery(const PendingDelivery&) = delete;
    ~PendingDelivery()
    {
        if (count_)
            --*count_;
    }

private:
    std::atomic<int>* count_;
};

}  // namespace

// ---- XBOnDiskTimelineInstance

XBOnDiskTimelineInstance* XBOnDiskTimelineInstance::_initWithTimelineURL(CFURLRef timelineURL)
{
    if (!timelineURL)
        return nullptr;
    auto* instance = new XBOnDiskTimelineInstance;
    instance->setTimelineURL(timelineURL);
    return instance;
}

XBOnDiskTimelineInstance* XBOnDiskTimelineInstance::copy() const
{
    auto* twin = new XBOnDiskTimelineInstance;
    twin->timelineURL_ = timelineURL_;
    twin->movieURL_ = movieURL_;
    twin->instance_ = instance_;
    twin->instanceIdx_ = instanceIdx_;
    twin->row_ = row_;
    twin->labels_ = labels_;
    return twin;
}

void XBOnDiskTimelineInstance::setInstanceDict(CFDictionaryRef instance)
{
    if (instance == instance_.get())
        return;
    instance_ = CFRef<CFDictionaryRef>::retain(instance);
    labels_ = CFRef<CFArrayRef>::retain(timeline::arrayValue(instance, CFSTR("labels")));
}

NSString* XBOnDiskTimelineInstance::p_code() const
{
    return copied(timeline::stringValue(row_.get(), CFSTR("row_name")));
}

NSString* XBOnDiskTimelineInstance::p_instanceNote() const
{
    return copied(timeline::stringValue(instance_.get(), CFSTR("instance_note")));
}

double XBOnDiskTimelineInstance::p_startTime() const
{
    return timeline::realValue(instance_.get(), CFSTR("start_time"));
}

double XBOnDiskTimelineInstance::p_endTime() const
{
    return timeline::realValue(instance_.get(), CFSTR("end_time"));
}

UInt32 XBOnDiskTimelineInstance::p_numLabels() const
{
    return labels_ ? static_cast<UInt32>(CFArrayGetCount(labels_.get())) : 0;
}

KQInstanceLabel* XBOnDiskTimelineInstance::f_labelAtIndex(NSUInteger index) const
{
    if (index >= p_numLabels())
        return nullptr;
    const auto entry = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(labels_.get(), static_cast<CFIndex>(index)));
    if (!entry || CFGetTypeID(entry) != CFArrayGetTypeID() || CFArrayGetCount(entry) == 0)
        return nullptr;
    const auto element = [entry](CFIndex n) {
        const auto value = static_cast<CFStringRef>(CFArrayGetValueAtIndex(entry, n));
        return value && CFGetTypeID(value) == CFStringGetTypeID() ? value : nullptr;
    };
    CFStringRef name = element(0);
    if (!name)
        return nullptr;
    return CFArrayGetCount(entry) == 1 ? KQInstanceLabel::labelWithName(name) : KQInstanceLabel::labelWithName_group(name, element(1));
}

RGBColor XBOnDiskTimelineInstance::rowColor() const
{
    CFDictionaryRef colour = timeline::dictionaryValue(row_.get(), CFSTR("color"));
    const auto component = [colour](CFStringRef key) {
        return static_cast<UInt16>(std::clamp<SInt64>(timeline::integerValue(colour, key), 0, 65535));
    };
    return {component(CFSTR("red")), component(CFSTR("green")), component(CFSTR("blue"))};
}

KQInstanceData* XBOnDiskTimelineInstance::instanceData() const
{
    if (!movieURL_)
        return nullptr;
    KQInstanceData* data = autoreleased(KQInstanceData::init());
    data->setMovieURL(movieURL_.get());
    data->setStartTime(p_startTime());
    data->setEndTime(p_endTime());
    data->setLabels(p_allLabels());
    data->setCode(p_code());
    const RGBColor colour = rowColor();
    data->setCodeColor(NSColor::colorWithDeviceRed_green_blue_alpha(colour.red / 65535.0, colour.green / 65535.0,
                                                                     colour.blue / 65535.0, 1));
    data->setTranscription(p_instanceNote());
    data->setUniqueId(timeline::stringValue(instance_.get(), CFSTR("unique_ID")));
    data->setInstanceNumber(p_instanceNumber());
    return data;
}

CFTypeID XBOnDiskTimelineInstance::typeID() const
{
    return kOnDiskInstanceTypeID;
}

// ---- _XBOnDiskTimelineInstanceGroup

_XBOnDiskTimelineInstanceGroup* _XBOnDiskTimelineInstanceGroup::initWithTimelineURL(CFURLRef timelineURL)
{
    return timelineURL ? new _XBOnDiskTimelineInstanceGroup(timelineURL) : nullptr;
}

NSString* _XBOnDiskTimelineInstanceGroup::copyDescription() const
{
    const auto name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(timelineURL_.get()));
    const std::string text = "\"" + (name ? CFStringToUTF8(name.get()) : std::string()) + "\" (" +
                             CFStringToUTF8(KQTranslate(CFSTR("Unopened Timeline - right click to open"), nullptr)) + ")";
    return const_cast<NSString*>(static_cast<const NSString*>(CFStringCreateWithUTF8(text)));
}

bool _XBOnDiskTimelineInstanceGroup::isEqual(const NSObject* other) const
{
    auto* group = dynamic_cast<const _XBOnDiskTimelineInstanceGroup*>(other);
    return group && CFEqual(group->timelineURL_.get(), timelineURL_.get());
}

CFHashCode _XBOnDiskTimelineInstanceGroup::hash() const
{
    return CFHash(timelineURL_.get());
}

CFTypeID _XBOnDiskTimelineInstanceGroup::typeID() const
{
    return kOnDiskGroupTypeID;
}

std::vector<CFRef<NSObject*>> _XBOnDiskTimelineInstanceGroup::openSubresults(const std::vector<NSObject*>& results)
{
    std::vector<CFRef<NSObject*>> opened;
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pathOf(timelineURL_.get())));
    Timeline_XB* timeline = Timeline_XB::f_timelineWithFilePath_lazyLoad_tryFindExisting(path.get(), false, true);
    if (!timeline)
        return opened;
    for (NSObject* result : results) {
        auto* found = dynamic_cast<const XBOnDiskTimelineInstance*>(result);
        NSString* code = found ? found->p_code() : nullptr;
        TimelineRow_XB* row = code ? timeline->f_rowWithName(code) : nullptr;
        if (row && found->instanceIdx() < row->p_numInstances())
            if (TimelineInstance_XB* instance = row->f_instanceAtIndex(found->instanceIdx()))
                opened.push_back(CFRef<NSObject*>::retain(instance));
    }
    if (opened.size() < results.size())
        assertionFailed("[liveInstances count] == [subresults count]");
    return opened;
}

// ---- _XBTimelineFileSearchCriteria

_XBTimelineFileSearchCriteria::_XBTimelineFileSearchCriteria()
{
    fileExtensionsToFind = {"TLcodes"};
    findFiles = true;
    findDirectories = false;
    searchHiddenURLs = false;
    searchPackageDirectories = true;
}

bool _XBTimelineFileSearchCriteria::shouldSearchDirectory(const fs::path& folder) const
{
    return folder.filename() != "BACKUP folder" && XBDirectorySearcherCriteria::shouldSearchDirectory(folder);
}

bool _XBTimelineFileSearchCriteria::doesURLMeetCriteria(const fs::path& item) const
{
    std::error_code error;
    return XBDirectorySearcherCriteria::doesURLMeetCriteria(item) && fs::is_regular_file(item, error) &&
           std::ifstream(item, std::ios::binary).is_open();
}

std::unique_ptr<XBDirectorySearcherCriteriaProtocol> _XBTimelineFileSearchCriteria::copy() const
{
    return std::make_unique<_XBTimelineFileSearchCriteria>(*this);
}

// ---- XBOnDiskTimelineSeacher

XBOnDiskTimelineSeacher::XBOnDiskTimelineSeacher(std::string folder, NSPredicate* predicate,
                                                 XBOnDiskTimelineSeacherDelegate* delegate)
    : m_searchDir(std::move(folder)), m_searchPred(CFRef<NSPredicate*>::retain(predicate)), m_delegate(delegate)
{
}

XBOnDiskTimelineSeacher::~XBOnDiskTimelineSeacher() = default;

std::shared_ptr<XBOnDiskTimelineSeacher> XBOnDiskTimelineSeacher::initWithSearchDirectory_searchPredicate_delegate(
    const std::string& folder, NSPredicate* predicate, XBOnDiskTimelineSeacherDelegate* delegate)
{
    if (folder.empty()) {
        assertionFailed("searchDirectoryPath");
        return nullptr;
    }
    auto searcher = std::shared_ptr<XBOnDiskTimelineSeacher>(new XBOnDiskTimelineSeacher(folder, predicate, delegate));
    searcher->m_inst = CFRef<XBOnDiskTimelineInstance*>::adopt(XBOnDiskTimelineInstance::_initWithTimelineURL(urlOf(folder).get()));
    return searcher;
}

void XBOnDiskTimelineSeacher::setDelegate(XBOnDiskTimelineSeacherDelegate* delegate)
{
    std::lock_guard lock(delegateLock_);
    m_delegate = delegate;
}

void XBOnDiskTimelineSeacher::start()
{
    std::thread([self = shared_from_this()] {
        self->main();
        self->finished_ = true;
    }).detach();
}

void XBOnDiskTimelineSeacher::main()
{
    if (cancelled_)
        return;
    auto channel = std::make_shared<SearchChannel>(true);
    const _XBTimelineFileSearchCriteria criteria;
    XBDirectorySearcher walk(channel, m_searchDir, &criteria);
    walk.start();
    while (!cancelled_) {
        const auto next = channel->tryReceiveUntil(SearchChannel::Clock::now() + kChannelWait);
        if (!next)
            continue;
        if (next->empty())
            break;
        NSAutoreleasePool pool;
        const CFRef<CFURLRef> url = urlOf(next->string());
        if (!_shouldSearchTimelineAtURL(url.get()))
            continue;
        const auto dictionary = CFRef<CFDictionaryRef>::adopt(_dictForTimelineAtURL(url.get()));
        if (!dictionary) {
            assertionFailed("tlDict");
            continue;
        }
        OnDiskResults results = _searchResultsForTimelineDict_fromURL(dictionary.get(), url.get());
        if (!results.empty())
            _sendSearchResults_foundAtURL(std::move(results), url.get());
    }
    walk.cancel();
    while (pendingDeliveries_ > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

bool XBOnDiskTimelineSeacher::_shouldSearchTimelineAtURL(CFURLRef url)
{
    bool search = true;
    dispatch_sync_main([&] {
        std::lock_guard lock(delegateLock_);
        search = m_delegate && m_delegate->searcher_shouldSearchTimelineAtURL(this, url);
    });
    return search;
}

bool XBOnDiskTimelineSeacher::_shouldConvertOldFormatTimelines()
{
    if (m_convertOldFormatTimelines < 0) {
        bool convert = false;
        dispatch_sync_main([&] {
            std::lock_guard lock(delegateLock_);
            convert = m_delegate && m_delegate->shouldSearcherConvertOldTimelinesToPlistFormat(this);
        });
        m_convertOldFormatTimelines = convert ? 1 : 0;
    }
    return m_convertOldFormatTimelines == 1;
}

CFDictionaryRef XBOnDiskTimelineSeacher::_dictionaryForOldFormatTimelineAtURL(CFURLRef url)
{
    const bool convert = _shouldConvertOldFormatTimelines() && liesInside(pathOf(url), m_searchDir);
    CFDictionaryRef dictionary = nullptr;
    dispatch_sync_main([&] {
        FSRef file{};
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(pathOf(url)));
        WindowRef window = nullptr;
        if (FILE__Copy_NSString_to_FSRef(path.get(), &file) != 0 || openTimelineFileQuietly(file, window) != 0 || !window)
            return;
        Time_Line__* timeline = Class_TiLi(window);
        if (!timeline)
            return;
        dictionary = TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timeline);
        // Only a file read whole is rewritten.
        if (convert && dictionary && !timeline->opened_in_part())
            saveTimelineWindowInPlistFormat(window);
        delete timeline;
    });
    return dictionary;
}

CFDictionaryRef XBOnDiskTimelineSeacher::_dictForTimelineAtURL(CFURLRef url)
{
    if (CFDictionaryRef dictionary = timeline::Read_Timeline_Dictionary_File(pathOf(url)))
        return dictionary;
    return _dictionaryForOldFormatTimelineAtURL(url);
}

OnDiskResults XBOnDiskTimelineSeacher::_searchResultsForTimelineDict_fromURL(CFDictionaryRef timelineDict, CFURLRef url)
{
    OnDiskResults results;
    const CFRef<CFURLRef> movie = CFRef<CFURLRef>::retain(_movieURLForTimelineURL_withTimelineDict(url, timelineDict));
    CFArrayRef rows = timeline::arrayValue(timelineDict, CFSTR("rows"));
    for (CFIndex r = 0; rows && r < CFArrayGetCount(rows) && !cancelled_; ++r) {
        CFDictionaryRef row = timeline::dictionaryAt(rows, r);
        CFArrayRef instances = timeline::arrayValue(row, CFSTR("instances"));
        for (CFIndex i = 0; instances && i < CFArrayGetCount(instances); ++i) {
            CFDictionaryRef instance = timeline::dictionaryAt(instances, i);
            if (!instance)
                continue;
            NSAutoreleasePool pool;
            m_inst->setInstanceDict(instance);
            m_inst->setInstanceIdx(static_cast<UInt32>(i));
            m_inst->setRowDict(row);
            m_inst->setTimelineURL(url);
            m_inst->setMovieURL(movie.get());
            const auto values = CFRef<CFDictionaryRef>::adopt(f_copyInstanceSearchValues(m_inst.get()));
            if (m_searchPred->evaluateWithObject(values.get()))
                results.push_back(CFRef<XBOnDiskTimelineInstance*>::adopt(m_inst->copy()));
        }
    }
    return results;
}

void XBOnDiskTimelineSeacher::_sendSearchResults_foundAtURL(OnDiskResults results, CFURLRef url)
{
    dispatch_async_main([self = shared_from_this(), pending = std::make_shared<PendingDelivery>(pendingDeliveries_),
                         results = std::move(results), url = CFRef<CFURLRef>::retain(url)] {
        std::lock_guard lock(self->delegateLock_);
        if (self->m_delegate)
            self->m_delegate->searcher_foundResults_inTimelineAtURL(self.get(), results, url.get());
    });
}

CFURLRef XBOnDiskTimelineSeacher::_movieURLForTimelineURL_withTimelineDict(CFURLRef url, CFDictionaryRef timelineDict) const
{
    if (CFStringRef linked = timeline::stringValue(timelineDict, CFSTR("path__linked_movie_path"))) {
        auto movie = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, linked, nullptr));
        std::error_code error;
        if (movie && fs::is_regular_file(pathOf(movie.get()), error))
            return autoreleased(movie.release());
    }
    if (CFURLRef package = Timeline_XB::packageURLForTimelineURL(url)) {
        FSRef folder{};
        FSRef movie{};
        if (FILE__Copy_NSURL_to_FSRef(package, &folder) == 0) {
            PACKAGE__Get_Movie_Reference_Inside_Package__806(&folder, &movie);
            if (NSURL* found = FILE__Copy_FSRef_to_NSURL(&movie))
                return found;
        }
    }
    assertionFailed("movieURL");
    return nullptr;
}
