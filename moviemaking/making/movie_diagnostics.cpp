#include "movie_diagnostics.h"

#include "core/console.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_attributes.h"
#include "movie/front_movie_start.h"
#include "movie/movie_control.h"
#include "movie/timecode.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/clock.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "ui/dialogs/alerts.h"

#include <cstdio>

namespace {

std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

double movieSeconds(Movie movie)
{
    const TimeScale scale = GetMovieTimeScale(movie);
    return scale > 0 ? static_cast<double>(GetMovieDuration(movie)) / scale : 0;
}

// The message and the console line of a report.
void show(const std::string& report)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(report));
    Show(text.get(), 1);
    const auto shown = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text.get()));
    Msg_cf(shown.get());
}

// The front movie window's movie and its window; null and a message when there is none.
Movie frontMovie(WindowRef& window)
{
    window = nullptr;
    Movie movie = Get_next_Movie(nullptr, window);
    if (!movie)
        Msg_cf(KQTranslate(CFSTR("Please open a movie."), CFSTR("Alert")));
    return movie;
}

}  // namespace

std::string TIMECODE_Profile_Report(Movie movie)
{
    if (!movie)
        return "TIMECODE Profile: no movie";
    CFStringRef first = nullptr;
    if (TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(movie, 0, 1, first) != 0 || !first)
        return "TIMECODE Profile: the movie has no timecode";
    std::string report = "TIMECODE Profile: first timecode " + CFStringToUTF8(first);
    CFRelease(first);
    const double length = movieSeconds(movie);
    const double start = platform::clock().uptimeSeconds();
    int read = 0;
    for (int i = 0; i < kTimecodeProfileReads; ++i) {
        CFStringRef timecode = nullptr;
        if (TIMECODE__Get_TimeCode_at_Movie_Seconds_cf(movie, length * i / kTimecodeProfileReads, 1, timecode) == 0)
            ++read;
        if (timecode)
            CFRelease(timecode);
    }
    const double elapsed = platform::clock().uptimeSeconds() - start;
    return report + "; " + std::to_string(read) + " of " + std::to_string(kTimecodeProfileReads) + " reads in " +
           formatted("%.1f", elapsed * 1000) + " ms (" + formatted("%.1f", elapsed * 1e6 / kTimecodeProfileReads) +
           " us each)";
}

std::string QTKit_test_Report(QTMovie* movie)
{
    if (!movie)
        return "Test QTKit: no movie";
    Movie quickTime = movie->quickTimeMovie();
    Rect box{};
    GetMovieBox(quickTime, &box);
    std::string report = "Test QTKit: duration " + formatted("%.2f", movieSeconds(quickTime)) + " s, time scale " +
                         std::to_string(GetMovieTimeScale(quickTime)) + ", box " + std::to_string(box.right - box.left) +
                         " x " + std::to_string(box.bottom - box.top) + ", " +
                         std::to_string(GetMovieTrackCount(quickTime)) + " tracks";
    const KQAnalyticsAttributes attributes = KQAnalyticsAttributes::analyticsFromMovie(movie);
    for (std::size_t i = 0; i < attributes.keys().size(); ++i)
        report += "\n" + attributes.keys()[i] + ": " + attributes.descriptions()[i];
    return report;
}

SInt32 TIMECODE_Profile()
{
    WindowRef window = nullptr;
    if (Movie movie = frontMovie(window))
        show(TIMECODE_Profile_Report(movie));
    return 0;
}

SInt32 QTKit_test()
{
    WindowRef window = nullptr;
    if (!frontMovie(window))
        return 0;
    NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr;
    show(QTKit_test_Report(host ? KQGetQTMovieFromWindow(host) : nullptr));
    return 0;
}
