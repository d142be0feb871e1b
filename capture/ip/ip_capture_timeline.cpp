#include "capture/ip/ip_capture_timeline.h"

#include "movie/window/source_movie_window.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "timeline/documents/empty_package.h"
#include "timeline/documents/saving.h"
#include "timeline/model/time_line.h"
#include "timeline/model/window_timeline.h"

namespace {

CFRef<CFURLRef> fileURL(const std::string& path, bool folder)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, folder));
}

QTMovie* timelineMovie(Time_Line__* timeline)
{
    Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    return source ? source->qt_movie.get() : nullptr;
}

}  // namespace

NSWindow* IPCapture_Prepare_Timeline(const std::string& package)
{
    FSRef reference{};
    if (!CFURLGetFSRef(fileURL(package, true).get(), &reference))
        return nullptr;
    WindowRef window = nullptr;
    NSWindow* cocoaWindow = nullptr;
    if (PACKAGE__Create_EMPTY_Movie_and_Linked_Time_Line_Window_inside_EXISTING_package__904(&reference, window, nullptr, 1,
                                                                                           &cocoaWindow) != 0)
        return nullptr;
    return cocoaWindow;
}

bool IPCapture_Append_Movie_Part(NSWindow* timelineWindow, const std::string& part)
{
    Time_Line__* timeline = timelineWindow ? timelineOfWindow(timelineWindow) : nullptr;
    QTMovie* movie = timelineMovie(timeline);
    QTMovie* source = movie ? QTMovie::movieWithURL(fileURL(part, false).get()) : nullptr;
    if (!source)
        return false;
    const QTTime length = source->duration();
    if (length.timeValue <= 0 || length.timeScale <= 0)
        return false;
    movie->setEditable(true);
    movie->insertSegmentOfMovie_timeRange_atTime(source, QTMakeTimeRange(QTMakeTime(0, length.timeScale), length), movie->duration());
    double start = 0, play = 0, end = 0;
    timeline->Get_Movie_Times(start, play, end);
    const QTTime grown = movie->duration();
    timeline->movie_duration = grown.timeScale > 0 ? static_cast<double>(grown.timeValue) / grown.timeScale : 0;
    end = timeline->movie_duration;
    timeline->Set_Movie_Times(start, play, end, 1);
    ++timeline->movie_parts_in_timeline_count;
    timeline->Update_window();
    NOTIFICATION__Timeline_Instances_have_been_modified(timeline->ns_window);
    return true;
}

void IPCapture_Complete_Timeline(NSWindow* timelineWindow)
{
    Time_Line__* timeline = timelineWindow ? timelineOfWindow(timelineWindow) : nullptr;
    if (!timeline)
        return;
    if (QTMovie* movie = timelineMovie(timeline); movie && movie->canUpdateMovieFile())
        movie->updateMovieFile();
    TIMELINE__SAVE__or__SAVE_AS_dialog_v2_1107(timelineWindow, nullptr, 0);
}
