// The per-timeline appender of captured movie parts.
#include "capture/capture_part_appender.h"

#include "capture/capture_timeline.h"
#include "core/time.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/views/window.h"
#include "timeline/window/timeline_window.h"
#include "ui/application_notifications.h"
#include "ui/windows/window_existence.h"

#include <filesystem>

namespace {

constexpr double kTimerInterval = 1.0;
constexpr double kSecondsAfterTermination = 5.0;
constexpr double kAddedAfter = 0.1;

// Whether the URL names an existing file.
bool partFileExists(CFURLRef url)
{
    const CFRef<CFStringRef> path =
        CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    std::error_code error;
    return path && std::filesystem::is_regular_file(CFStringToUTF8(path.get()), error);
}

}  // namespace

std::unique_ptr<KQCaptureHD5MoviePart> KQCaptureHD5MoviePart::Create_KQCaptureHD5MoviePart()
{
    return std::make_unique<KQCaptureHD5MoviePart>();
}

void KQCaptureHD5MoviePart::set_NSURL(CFURLRef url)
{
    if (!url)
        return;
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    movie_part_url = CFRef<CFURLRef>::adopt(path ? CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false)
                                                 : nullptr);
}

KQCaptureHD5* KQCaptureHD5::get_KQCaptureHD5_for_timeline(WindowRef window)
{
    Time_Line__* timeline = timelineOfWindow(window);
    if (!timeline)
        return nullptr;
    if (!timeline->capture_part_appender())
        timeline->set_capture_part_appender(std::make_shared<KQCaptureHD5>(window));
    return static_cast<KQCaptureHD5*>(timeline->capture_part_appender().get());
}

void KQCaptureHD5::capture_has_terminated(WindowRef window)
{
    if (KQCaptureHD5* appender = get_KQCaptureHD5_for_timeline(window))
        appender->set_capture_has_terminated();
}

SInt32 KQCaptureHD5::add_movie_part_for_timeline(WindowRef window, CFURLRef url, QTTime cut)
{
    if (!Exists(window))
        return -1;
    if (KQIfCapturingWithoutATimeline(NSWindow::fromWindowRef(window)))
        return 1;
    KQCaptureHD5* appender = get_KQCaptureHD5_for_timeline(window);
    return appender ? appender->add_capture_movie_part_item_to_array(url, cut) : -1;
}

double KQCaptureHD5::getTimelineMovieDuration(WindowRef window)
{
    const Time_Line__* timeline = timelineOfWindow(window);
    const auto* appender = timeline ? static_cast<const KQCaptureHD5*>(timeline->capture_part_appender().get()) : nullptr;
    return appender ? appender->getTimelineMovieDuration() : 0;
}

KQCaptureHD5::KQCaptureHD5(WindowRef window) : timeline(window)
{
    Timer_SetUp();
}

KQCaptureHD5::~KQCaptureHD5()
{
    *alive_ = false;
    Timer_end();
}

void KQCaptureHD5::Timer_SetUp()
{
    // The tick ends the timer once the work is done, so that it does not run for the timeline's life.
    timer_ = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
        kTimerInterval, true, [this](NSTimer*) { MAIN_TIMER__do_startup_and_process_movie_parts(); }));
}

void KQCaptureHD5::Timer_end()
{
    if (timer_)
        timer_->invalidate();
    timer_ = {};
}

void KQCaptureHD5::set_capture_has_terminated()
{
    capture_has_terminated_secs = Secs();
}

SInt32 KQCaptureHD5::add_capture_movie_part_item_to_array(CFURLRef url, QTTime cut)
{
    std::unique_ptr<KQCaptureHD5MoviePart> record = KQCaptureHD5MoviePart::Create_KQCaptureHD5MoviePart();
    record->set_NSURL(url);
    record->set_Cut_time(cut);
    movie_parts.push_back(std::move(record));
    return 0;
}

long KQCaptureHD5::get_index_of_next_movie_part_in_array_to_be_added() const
{
    for (size_t n = 0; n < movie_parts.size(); ++n) {
        if (!movie_parts[n]->get_part_has_been_added_to_timeline())
            return static_cast<long>(n);
    }
    return -1;
}

bool KQCaptureHD5::are_there_any_movie_parts_still_to_be_added() const
{
    return get_index_of_next_movie_part_in_array_to_be_added() >= 0;
}

KQCaptureHD5MoviePart* KQCaptureHD5::part(long index) const
{
    return index >= 0 && index < static_cast<long>(movie_parts.size()) ? movie_parts[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

void KQCaptureHD5::MAIN_TIMER__do_startup_and_process_movie_parts()
{
    ADD_next_MOVIE_PART_to_timeline();
    do_Staged_procedures_other_than_add_movie_parts();
    stop_timer_if_capture_and_timeline_is_fully_updated();
}

SInt32 KQCaptureHD5::ADD_next_MOVIE_PART_to_timeline()
{
    if (adding_a_movie_part_now_so_try_later)
        return 0;
    KQCaptureHD5MoviePart* record = part(get_index_of_next_movie_part_in_array_to_be_added());
    return record ? APPEND_this_movie_file_TO_TIMELINE(*record) : 0;
}

SInt32 KQCaptureHD5::APPEND_this_movie_file_TO_TIMELINE(KQCaptureHD5MoviePart& record)
{
    Time_Line__* timeline = timelineOfWindow(this->timeline);
    if (!timeline || !Exists(this->timeline))
        return -1;
    if (!partFileExists(record.get_set_NSURL()))
        return -1;
    NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFSTR("<CAPTURE_HD>update_movie_part__START"));
    adding_a_movie_part_now_so_try_later = true;
    if (QTMovie* movie = QTMovie::movieWithURL(record.get_set_NSURL())) {
        movie->setIdling(false);
        first_part_added();
        Source_Movie_Class__* source = timeline->Get_Source_Movie_Class();
        if (QTMovie* timelineMovie = source ? source->qt_movie.get() : nullptr) {
            const QTTime length = captureMoviePartLength(*movie);
            timelineMovie->setEditable(true);
            timelineMovie->insertSegmentOfMovie_timeRange_atTime(movie, QTTimeRange{QTTime{0, length.timeScale, 0}, length},
                                                                 timelineMovie->duration());
            const QTTime duration = timelineMovie->duration();
            timeline->set_movie_duration(duration.timeScale > 0 ? double(duration.timeValue) / duration.timeScale : 0);
            Update_window(*timeline);
        }
    }
    NOTIFICATION_DISTRIBUTED_Send_Generic_message_YL(CFSTR("<CAPTURE_HD>update_movie_part__END"));
    KQCaptureHD5MoviePart* added = &record;
    NSTimer::scheduledTimerWithTimeInterval(kAddedAfter, false, [this, added, alive = alive_](NSTimer*) {
        if (!*alive)
            return;
        added->set_part_has_been_added_to_timeline(1);
        adding_a_movie_part_now_so_try_later = false;
    });
    return 0;
}

void KQCaptureHD5::first_part_added()
{
    if (preparation_first_movie_part_has_already_been_added)
        return;
    preparation_first_movie_part_has_already_been_added = 1;
    preparation_first_movie_part_LAST_cycle = 1;
}

SInt32 KQCaptureHD5::do_Staged_procedures_other_than_add_movie_parts()
{
    if (preparation_first_movie_part_LAST_cycle) {
        preparation_first_movie_part_LAST_cycle = 0;
        preparation_movie_has_been_resized_so_show_timeline_next = 1;
        return 1;
    }
    if (preparation_movie_has_been_resized_so_show_timeline_next) {
        if (timeline)
            show_TIMELINE_during_capture();
        preparation_movie_has_been_resized_so_show_timeline_next = 0;
        return 1;
    }
    return 0;
}

void KQCaptureHD5::show_TIMELINE_during_capture()
{
    if (!Exists(timeline) || KQIfCapturingWithoutATimeline(NSWindow::fromWindowRef(timeline)))
        return;
    ShowWindow(timeline);
    CAPTURE_HD__Set_Movie_Visibility_for_Show_Timeline_Movie_During_Capture();
}

void KQCaptureHD5::stop_timer_if_capture_and_timeline_is_fully_updated()
{
    if (!are_there_any_movie_parts_still_to_be_added() && capture_has_terminated_secs > 0
        && Secs() - capture_has_terminated_secs > kSecondsAfterTermination)
        Timer_end();
}
