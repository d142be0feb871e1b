// Timeline_XB: one open timeline of the older object family.
#include "objects/older_timeline.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "movie/source_movie.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/timer.h"
#include "model/timeline/file_openers.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/front_windows.h"
#include "core/logging.h"

#include <functional>
#include <string>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

const CFStringRef KQTimelineWillCloseNotification = CFSTR("KQTimelineWillCloseNotification");

namespace {

constexpr CFTypeID kTimelineTypeID = 0x5842544C;   // 'XBTL'
constexpr double kRedisplayDelay = 0.01;
constexpr double kNewRowWhite = 0.84;
constexpr CGFloat kLeastVisibleAlpha = 0.01;

CFRef<CFURLRef> fileURL(CFStringRef path)
{
    if (!path)
        return {};
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path, kCFURLPOSIXPathStyle, false));
}

bool pathBegins(CFStringRef path, CFStringRef prefix)
{
    const std::string whole = CFStringToUTF8(path);
    const std::string start = CFStringToUTF8(prefix);
    return !start.empty() && whole.starts_with(start);
}

// The first timeline of f_allOpenTimelines whose file path begins the path, and that passes the test.
Timeline_XB* firstOpenTimelineForPath(CFStringRef path, const std::function<bool(Timeline_XB*)>& accept)
{
    NSArray* all = Timeline_XB::f_allOpenTimelines();
    for (CFIndex i = 0; i < CFArrayGetCount(all); ++i) {
        auto* timeline = static_cast<Timeline_XB*>(const_cast<void*>(CFArrayGetValueAtIndex(all, i)));
        if (pathBegins(path, timeline->p_filePath()) && accept(timeline))
            return timeline;
    }
    return nullptr;
}

}  // namespace

// ---- Creation ----

Timeline_XB::Timeline_XB(Time_Line__* timeline, bool fullyOpen)
    : timeline_(timeline), fullyOpen_(fullyOpen), window_(CarbonWindow_XB::initWithWindowRef_f(timeline->window_ref()))
{
    window_->setP_delegate(this);
}

Timeline_XB::~Timeline_XB()
{
    if (!fullyOpen_ && timeline_) {
        if (core::isMainThread())
            f_destroy();
        else
            dispatch_sync_main([this] { f_destroy(); });
    }
    window_->setP_delegate(nullptr);
    window_->release();
}

Timeline_XB* Timeline_XB::init()
{
    WindowRef window = newTimelineWindow();
    if (!window) {
        XBLogError("couldn't create new timeline");
        return nullptr;
    }
    return initWithWindowRef_f(window);
}

Timeline_XB* Timeline_XB::initWithUnderlyingTimeline_fullyOpen(Time_Line__* timeline, bool fullyOpen)
{
    if (!timeline) {
        assertionFailed("aTimeline");
        return nullptr;
    }
    return new Timeline_XB(timeline, fullyOpen);
}

Timeline_XB* Timeline_XB::initWithUnderlyingTimeline(Time_Line__* timeline)
{
    return initWithUnderlyingTimeline_fullyOpen(timeline, true);
}

Timeline_XB* Timeline_XB::initWithWindowRef_f(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline) {
        assertionFailed("cl_TL");
        return nullptr;
    }
    return initWithUnderlyingTimeline(timeline);
}

Timeline_XB* Timeline_XB::initWithFilePath_lazyLoad_tryFindExisting(CFStringRef path, bool lazyLoad, bool tryFindExisting)
{
    if (tryFindExisting) {
        Timeline_XB* existing = firstOpenTimelineForPath(path, [](Timeline_XB* timeline) {
            return timeline->p_window()->p_exists() && timeline->p_window()->p_visible();
        });
        if (existing) {
            existing->retain();
            return existing;
        }
    }
    Time_Line__* timeline = f_loadUnderlyingTimelineFromFile_lazyLoad(path, lazyLoad);
    if (!timeline) {
        XBLogError("couldn't load timeline from file: \"%@\"", path);
        return nullptr;
    }
    return initWithUnderlyingTimeline_fullyOpen(timeline, !lazyLoad);
}

Timeline_XB* Timeline_XB::f_initWithUniqueId(CFStringRef uniqueId)
{
    if (!uniqueId) {
        XBLogError("uniqueId was nil");
        return nullptr;
    }
    Str255 id{};
    kq_fillPString(uniqueId, id);
    const WindowRef window = Get_Timeline_with_unique_ID(id);
    return window ? initWithWindowRef_f(window) : nullptr;
}

Timeline_XB* Timeline_XB::f_timeline() { return autoreleased(init()); }
Timeline_XB* Timeline_XB::f_timelineWithUnderlyingTimeline(Time_Line__* timeline) { return autoreleased(initWithUnderlyingTimeline(timeline)); }
Timeline_XB* Timeline_XB::f_timelineWithWindowRef(WindowRef window) { return autoreleased(initWithWindowRef_f(window)); }
Timeline_XB* Timeline_XB::f_timelineWithUniqueId(CFStringRef uniqueId) { return autoreleased(f_initWithUniqueId(uniqueId)); }

Timeline_XB* Timeline_XB::f_timelineWithFilePath_lazyLoad_tryFindExisting(CFStringRef path, bool lazyLoad, bool tryFindExisting)
{
    return autoreleased(initWithFilePath_lazyLoad_tryFindExisting(path, lazyLoad, tryFindExisting));
}

// ---- Class operations ----

Timeline_XB* Timeline_XB::f_timelineAtFront()
{
    WindowRef window = Front_Window_Of_Type(TIMELINE_WINDOW);
    return timelineOfWindow(window) ? f_timelineWithWindowRef(window) : nullptr;
}

NSArray* Timeline_XB::f_allOpenTimelines()
{
    auto* timelines = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (timelineOfWindow(window))
            CFArrayAppendValue(timelines, f_timelineWithWindowRef(window));
    return autoreleased(timelines);
}

CFURLRef Timeline_XB::packageURLForTimelineURL(CFURLRef timelineURL)
{
    auto path = CFRef<CFStringRef>::adopt(timelineURL ? CFURLCopyFileSystemPath(timelineURL, kCFURLPOSIXPathStyle) : nullptr);
    const std::string file = CFStringToUTF8(path.get());
    const auto slash = file.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return nullptr;
    const std::string folder = file.substr(0, slash);
    const auto dot = folder.rfind('.');
    if (dot == std::string::npos || folder.find('/', dot) != std::string::npos)
        return nullptr;
    const std::string extension = folder.substr(dot + 1);
    if (extension != "GZpkg" && extension != "ZBpkg" && extension != "WQpkg")
        return nullptr;
    auto folderPath = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(kCFAllocatorDefault, folder.c_str(), kCFStringEncodingUTF8));
    return autoreleased(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, folderPath.get(), kCFURLPOSIXPathStyle, true));
}

Time_Line__* Timeline_XB::f_loadUnderlyingTimelineFromFile_lazyLoad(CFStringRef path, bool lazyLoad)
{
    return lazyLoad ? f_loadUnderlyingTimelineFromFileLazily(path) : f_loadUnderlyingTimelineFromFile(path);
}

Time_Line__* Timeline_XB::f_loadUnderlyingTimelineFromFileLazily(CFStringRef path)
{
    const CFRef<CFURLRef> url = fileURL(path);
    FSRef file{};
    if (!url || !kq_fillFSRef(url.get(), &file))
        return nullptr;
    WindowRef window = nullptr;
    return openTimelineFileQuietly(file, window) == 0 ? timelineOfWindow(window) : nullptr;
}

Time_Line__* Timeline_XB::f_loadUnderlyingTimelineFromFile(CFStringRef path)
{
    const CFRef<CFURLRef> url = fileURL(path);
    FSRef file{};
    if (!url || !kq_fillFSRef(url.get(), &file))
        return nullptr;
    WindowRef opened = nullptr;
    if (openTimelineFileCompletely(file, opened) != 0)
        return nullptr;
    if (Time_Line__* timeline = timelineOfWindow(opened))
        return timeline;
    XBLogError("opened timeline successfully, but could not find it in the window list");
    return nullptr;
}

// ---- The timeline ----

Time_Line__* Timeline_XB::p_underlyingTimeline() const
{
    if (!timeline_ || !window_->p_exists())
        return nullptr;
    // The model is touched only once the live window is known to hold it still.
    Time_Line__* registered = timelineOfWindow(window_->p_underlyingWindowRef());
    return registered == timeline_ ? registered : nullptr;
}

CarbonWindow_XB* Timeline_XB::p_window() const
{
    window_->retain();
    return autoreleased(window_);
}

NSString* Timeline_XB::p_uniqueId() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    if (!timeline)
        return nullptr;
    timeline->stamp_unique_ID_if_unset();
    return kq_stringFromPString(timeline->unique_ID());
}

NSString* Timeline_XB::p_filePath() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    CFStringRef urlString = timeline ? timeline->timeline_file().url_path_cf : nullptr;
    auto url = CFRef<CFURLRef>::adopt(urlString ? CFURLCreateWithString(kCFAllocatorDefault, urlString, nullptr) : nullptr);
    if (!url)
        return nullptr;
    auto scheme = CFRef<CFStringRef>::adopt(CFURLCopyScheme(url.get()));
    if (!scheme || CFStringToUTF8(scheme.get()) != "file") {
        XBLogError("expecting url to point to a file on the local machine");
        return nullptr;
    }
    return autoreleased(const_cast<NSString*>(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle)));
}

CFURLRef Timeline_XB::p_packageURL() const
{
    const CFRef<CFURLRef> url = fileURL(p_filePath());
    return url ? packageURLForTimelineURL(url.get()) : nullptr;
}

CFURLRef Timeline_XB::p_movieURL() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    CFStringRef urlString = timeline ? timeline->c_file_ref__linked_Movie().url_path_cf : nullptr;
    return urlString ? autoreleased(CFURLCreateWithString(kCFAllocatorDefault, urlString, nullptr)) : nullptr;
}

UInt32 Timeline_XB::p_numRows() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    return timeline ? static_cast<UInt32>(timeline->Number_Code_Rows()) : 0;
}

NSArray* Timeline_XB::p_allRows() const
{
    auto* rows = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    const UInt32 count = p_numRows();
    for (UInt32 index = 0; index < count; ++index)
        if (TimelineRow_XB* row = f_rowAtIndex(index))
            CFArrayAppendValue(rows, row);
    return autoreleased(rows);
}

NSArray* Timeline_XB::p_allInstances() const
{
    auto* instances = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    NSArray* rows = p_allRows();
    for (CFIndex r = 0; r < CFArrayGetCount(rows); ++r) {
        NSArray* ofRow = static_cast<const TimelineRow_XB*>(CFArrayGetValueAtIndex(rows, r))->p_allInstances();
        CFArrayAppendArray(instances, ofRow, CFRangeMake(0, CFArrayGetCount(ofRow)));
    }
    return autoreleased(instances);
}

double Timeline_XB::p_timelineSize() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    return timeline ? timeline->Get_Source_Movie_or_Fake_Duration_secs() : 0;
}

double Timeline_XB::p_currentTime() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    return timeline ? KQTimelineWrapper::wrap(timeline)->currentPlayheadTime() : 0;
}

bool Timeline_XB::p_isPlaying() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    return timeline && timeline->Is_Timeline_source_Movie_Playing();
}

bool Timeline_XB::p_hasMovieAttached() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    const Source_Movie* source = timeline ? Source_Movie_of_Window(timeline->source_movie_window()) : nullptr;
    return source && Window_Exists(source->ns_window);
}

QTMovie* Timeline_XB::p_movie() const
{
    Time_Line__* timeline = p_underlyingTimeline();
    return timeline ? KQTimelineWrapper::wrap(timeline)->movie() : nullptr;
}

// ---- Rows ----

TimelineRow_XB* Timeline_XB::f_appendNewRow()
{
    return f_appendNewRowWithName(CFSTR(""));
}

TimelineRow_XB* Timeline_XB::f_appendNewRowWithName(CFStringRef name)
{
    return f_appendNewRowWithName_andColour(name, NSColor::colorWithDeviceRed_green_blue_alpha(kNewRowWhite, kNewRowWhite, kNewRowWhite, 1));
}

TimelineRow_XB* Timeline_XB::f_appendNewRowWithName_andColour(CFStringRef name, const NSColor* colour)
{
    Time_Line__* timeline = p_underlyingTimeline();
    if (!timeline || timeline->Add_Row() <= 0)
        return nullptr;
    TimelineRow_XB* row = f_rowAtIndex(p_numRows() - 1);
    if (!row)
        return nullptr;
    if (name)
        row->setP_rowName(name);
    if (colour && colour->alphaComponent() > kLeastVisibleAlpha)
        row->setP_colour(colour);
    _setNeedsDisplay();
    return row;
}

TimelineRow_XB* Timeline_XB::f_rowWithName(CFStringRef name)
{
    return f_rowWithName_createIfNotFound(name, false);
}

TimelineRow_XB* Timeline_XB::f_rowWithName_createIfNotFound(CFStringRef name, bool create)
{
    Time_Line__* timeline = p_underlyingTimeline();
    if (!timeline || !name)
        return nullptr;
    SInt32 number = timeline->Get_Row_with_category_Name_cf(name);
    if (number <= 0 && create && timeline->Add_Row() > 0) {
        number = timeline->Number_Code_Rows();
        timeline->Set_Row_Name_cf(number, name, 1);
        _setNeedsDisplay();
    }
    return number > 0 ? f_rowAtIndex(static_cast<UInt32>(number - 1)) : nullptr;
}

TimelineRow_XB* Timeline_XB::f_rowAtIndex(UInt32 index) const
{
    return autoreleased(TimelineRow_XB::initWithRowIndex_ofTimeline(index, const_cast<Timeline_XB*>(this)));
}

bool Timeline_XB::f_anyInstanceIsSelected() const
{
    NSArray* instances = p_allInstances();
    for (CFIndex i = 0; i < CFArrayGetCount(instances); ++i)
        if (static_cast<const TimelineInstance_XB*>(CFArrayGetValueAtIndex(instances, i))->p_selected())
            return true;
    return false;
}

void Timeline_XB::f_moveRow_to(UInt32 from, UInt32 to)
{
    Time_Line__* timeline = p_underlyingTimeline();
    if (!timeline)
        return;
    timeline->Move_Row_To(static_cast<SInt32>(from + 1), static_cast<SInt32>(to + 1));
    _setNeedsDisplay();
    f_dirtyTimelineModel();
}

// ---- Closing, playing, redrawing ----

void Timeline_XB::f_destroy()
{
    Time_Line__* timeline = p_underlyingTimeline();
    if (timeline) {
        // A timeline opened only for this object closes without a save question.
        if (!fullyOpen_)
            timeline->set_changed_since_save(0);
        delete timeline;
    }
    timeline_ = nullptr;
}

void Timeline_XB::f_play()
{
    if (Time_Line__* timeline = p_underlyingTimeline(); timeline && !timeline->Is_Timeline_source_Movie_Playing())
        timeline->Start_Attached_Movie();
}

void Timeline_XB::f_pause()
{
    if (Time_Line__* timeline = p_underlyingTimeline(); timeline && timeline->Is_Timeline_source_Movie_Playing())
        timeline->Stop_Attached_Movie();
}

void Timeline_XB::f_rewind()
{
    Time_Line__* timeline = p_underlyingTimeline();
    if (!timeline)
        return;
    double start = 0;
    double play = 0;
    double end = 0;
    timeline->Get_Movie_Times(start, play, end);
    double newStart = 0;
    double newPlay = 0;
    double newEnd = end - start;
    timeline->Set_Movie_Times(newStart, newPlay, newEnd, 0);
}

void Timeline_XB::f_openFully()
{
    if (!p_underlyingTimeline())
        return;
    if (!core::isMainThread()) {
        XBLogWarning("f_openFully only works on the main thread. The file will not be fully opened \"%@\"", p_filePath());
        return;
    }
    if (fullyOpen_) {
        XBLogWarning("attempted to f_openFully a timeline that is already fully open");
        return;
    }
    Time_Line__* full = f_loadUnderlyingTimelineFromFile_lazyLoad(p_filePath(), false);
    if (!full) {
        XBLogError("couldn't load file properly");
        return;
    }
    f_destroy();
    timeline_ = full;
    window_->setP_delegate(nullptr);
    window_->release();
    window_ = CarbonWindow_XB::initWithWindowRef_f(full->window_ref());
    fullyOpen_ = true;
}

void Timeline_XB::f_dirtyTimelineModel()
{
    if (Time_Line__* timeline = p_underlyingTimeline())
        timeline->set_changed_since_save(1);
}

void Timeline_XB::f_dirtyRowInWindow(UInt32)
{
    _setNeedsDisplay();
}

void Timeline_XB::_setNeedsDisplay()
{
    if (willRedisplay_)
        return;
    willRedisplay_ = true;
    retain();
    if (!NSTimer::scheduledTimerWithTimeInterval(kRedisplayDelay, false, [this](NSTimer*) {
            redisplayWholeTimeline();
            release();
        })) {
        willRedisplay_ = false;
        release();
    }
}

void Timeline_XB::redisplayWholeTimeline()
{
    willRedisplay_ = false;
    if (Time_Line__* timeline = p_underlyingTimeline())
        timeline->Ask_Window(kTimelineChangeRedraw | kTimelineChangePlayHeadLine);
}

bool Timeline_XB::isEqual(const NSObject* other) const
{
    const auto* timeline = dynamic_cast<const Timeline_XB*>(other);
    return timeline && timeline->timeline_ == timeline_;
}

CFHashCode Timeline_XB::hash() const
{
    return std::hash<const void*>()(timeline_);
}

CFTypeID Timeline_XB::typeID() const
{
    return kTimelineTypeID;
}
