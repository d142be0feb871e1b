// KQTimelineWrapper: one open timeline.
#include "core/cocoa_support.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "movie/movie_board.h"
#include "movie/movie_controller_additions.h"
#include "movie/source_movie.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/url.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_change.h"
#include "model/timeline/timeline_dictionary.h"
#include "model/timeline/timeline_undo.h"
#include "ui/windows/window_timeline.h"
#include "model/timeline/timeline_xml.h"
#include "ui/windows/window_registry.h"
#include "ui/windows/window_timeline_edits.h"

#include <cmath>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kTimelineWrapperTypeID = 0x4B51544C;   // 'KQTL'
constexpr SInt16 kPresentedTimelineHeight = 400;

// The visible timeline windows with a timeline, front to back.
template <typename Visit>
void eachVisibleTimeline(Visit visit)
{
    for (NSWindow* window : NSWindow::orderedWindows()) {
        if (!WINDOW__IsWindowVisible(window, window->windowRef_()) || windowType_FB(window) != TIMELINE_WINDOW)
            continue;
        if (!visit(static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW))))
            return;
    }
}

// Plays or stops the movie through its live board, which keeps its own rate, else directly.
void driveMovie(QTMovie* movie, bool play)
{
    if (!movie)
        return;
    KQMovieBoard* board = KQMovieBoard::cachedMovieBoardWithQTMovie(movie);
    if (board)
        play ? board->play() : board->pause();
    else
        play ? QTMovie_KQMovieControllerAdditions::kq_play(movie) : QTMovie_KQMovieControllerAdditions::kq_pause(movie);
}

}  // namespace

KQTimelineWrapper* KQTimelineWrapper::initWithTimeline(Time_Line__* timeline)
{
    if (!timeline) {
        assertionFailed("timeline");
        return nullptr;
    }
    return new KQTimelineWrapper(timeline);
}

KQTimelineWrapper* KQTimelineWrapper::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

KQTimelineWrapper* KQTimelineWrapper::wrap(Time_Line__* timeline)
{
    return autoreleased(initWithTimeline(timeline));
}

KQTimelineWrapper* KQTimelineWrapper::wrapWindowRef(WindowRef window)
{
    if (!window) {
        assertionFailed("window");
        return nullptr;
    }
    if (windowType_F(window) != TIMELINE_WINDOW) {
        assertionFailed("windowType_F(window) == TIMELINE_WINDOW");
        return nullptr;
    }
    auto* timeline = static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW));
    if (!timeline) {
        assertionFailed("timeline");
        return nullptr;
    }
    return wrap(timeline);
}

KQTimelineWrapper* KQTimelineWrapper::wrapWindow(NSWindow* window)
{
    return wrapWindowRef(window ? window->windowRef_() : nullptr);
}

KQTimelineWrapper* KQTimelineWrapper::createNewTimeline()
{
    WindowRef window = newTimelineWindow();
    return window ? wrapWindowRef(window) : nullptr;
}

KQTimelineWrapper* KQTimelineWrapper::frontVisibleTimeline()
{
    Time_Line__* front = nullptr;
    eachVisibleTimeline([&front](Time_Line__* timeline) {
        front = timeline;
        return false;
    });
    return front ? wrap(front) : nullptr;
}

NSArray* KQTimelineWrapper::allTimelines()
{
    auto* wrappers = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    eachVisibleTimeline([wrappers](Time_Line__* timeline) {
        if (timeline)
            CFArrayAppendValue(wrappers, wrap(timeline));
        return true;
    });
    return autoreleased(wrappers);
}

NSWindow* KQTimelineWrapper::window() const
{
    return timeline_->ns_window();
}

NSString* KQTimelineWrapper::title() const
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(timeline_->window_ref(), &title);
    std::u16string text = title ? title->characters() : std::u16string();
    if (title)
        CFRelease(title);
    if (const auto slash = text.rfind(u'/'); slash != std::u16string::npos)
        text.erase(0, slash + 1);
    if (const auto dot = text.rfind(u'.'); dot != std::u16string::npos && dot > 0)
        text.erase(dot);
    return autoreleased(new NSString(std::move(text)));
}

UInt32 KQTimelineWrapper::rowCount() const
{
    return static_cast<UInt32>(timeline_->Number_Code_Rows());
}

KQTimelineRowWrapper* KQTimelineWrapper::rowAtIndex(NSUInteger index) const
{
    KQTimelineRowWrapper* row = autoreleased(KQTimelineRowWrapper::init());
    row->bindToRowNum_timeline(static_cast<SInt32>(index + 1), timeline_);
    return row;
}

KQTimelineRowWrapper* KQTimelineWrapper::rowWithName(CFStringRef name) const
{
    KQTimelineRowWrapper* found = nullptr;
    eachRow([&](KQTimelineRowWrapper* row, bool& stop) {
        if (name && row->name() && CFEqual(row->name(), name)) {
            found = row;
            stop = true;
        }
    });
    return found;
}

KQTimelineRowWrapper* KQTimelineWrapper::appendRow()
{
    const SInt32 count = timeline_->Add_Row();
    if (count <= 0)
        return nullptr;
    timeline_->Note_Change(kTimelineChangeRows, count);
    return rowAtIndex(static_cast<NSUInteger>(count - 1));
}

void KQTimelineWrapper::eachRow(const KQTimelineRowBlock& block) const
{
    KQTimelineRowWrapper* row = autoreleased(KQTimelineRowWrapper::init());
    bool stop = false;
    for (SInt32 n = 1; !stop && n <= timeline_->Number_Code_Rows(); ++n) {
        row->bindToRowNum_timeline(n, timeline_);
        block(row, stop);
    }
}

void KQTimelineWrapper::eachInstance(const KQTimelineInstanceBlock& block) const
{
    eachRow([&block](KQTimelineRowWrapper* row, bool& stopRows) {
        row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool& stop) {
            block(instance, stop);
            stopRows = stop;
        });
    });
}

double KQTimelineWrapper::currentPlayheadTime() const
{
    double start = 0;
    double play = 0;
    double end = 0;
    timeline_->Get_Movie_Times(start, play, end);
    return play;
}

bool KQTimelineWrapper::isPlaying() const
{
    return timeline_->Is_Timeline_source_Movie_Playing();
}

QTMovie* KQTimelineWrapper::movie() const
{
    const Source_Movie* source = Source_Movie_of_Window(timeline_->source_movie_window());
    return source ? source->qt_movie.get() : nullptr;
}

KQMovieBoard* KQTimelineWrapper::movieBoard() const
{
    return KQMovieBoard::nonCachedMovieBoardWithQTMovie(movie());
}

KQMovieBoard* KQTimelineWrapper::controllingMovieBoard() const
{
    return movieBoard();
}

void KQTimelineWrapper::play()
{
    driveMovie(movie(), true);
}

void KQTimelineWrapper::pause()
{
    driveMovie(movie(), false);
}

NSDictionary* KQTimelineWrapper::timelineDictionary() const
{
    return autoreleased(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timeline_->ns_window(), timeline_->window_ref()));
}

void KQTimelineWrapper::rememberUndo()
{
    timeline_->UNDO__Remember_Whole_Timeline(0);
}

CFRef<CFMutableStringRef> KQTimelineWrapper::timelineXMLWithExportSource(CFStringRef exportSource) const
{
    return ::timelineXMLWithExportSource(timeline_, exportSource);
}

void KQTimelineWrapper::presentTimelineWithTitle(CFStringRef title)
{
    WindowRef window = timeline_->window_ref();
    if (WINDOW__IsWindowVisible(timeline_->ns_window(), window))
        return;
    std::ignore = SetWindowTitleWithCFString(window, title);
    const auto screens = platform::screens().screens();
    const CGFloat width = screens.empty() ? 0 : std::trunc(screens.front().visibleFrame.size.width / 2);
    WINDOW__SizeWindow(timeline_->ns_window(), window, static_cast<SInt16>(width), kPresentedTimelineHeight, true);
    WINDOW__ShowWindow(timeline_->ns_window(), window);
}

void KQTimelineWrapper::updateTimelineWindowWithNewTimeline(bool isNew)
{
    timeline_->set_c_loading(1);
    if (isNew)
        timeline_->Set_Fake_Movie_Time_to_lastest_end_time_instance();
    double start = 0;
    double play = 0;
    double end = timeline_->c_FAKE_Source_Movie_DURATION_secs();
    timeline_->Set_Movie_Times(start, play, end, 0);
    if (NSWindow* window = timeline_->ns_window()) {
        const auto screens = platform::screens().screens();
        if (isNew && !screens.empty()) {
            const NSRect visible = screens.front().visibleFrame;
            const NSRect frame = window->frame();
            window->setFrameOrigin(NSMakePoint(visible.origin.x + (visible.size.width - frame.size.width) / 2,
                                               visible.origin.y + (visible.size.height - frame.size.height) / 2));
        }
        window->makeKeyAndOrderFront();
    }
    timeline_->set_c_loading(0);
    timeline_->Note_Change(kTimelineChangeRows);
    postTimelineListChange();
}

CFTypeID KQTimelineWrapper::typeID() const
{
    return kTimelineWrapperTypeID;
}
