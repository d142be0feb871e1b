#include "capture/capture_date.h"

#include "capture/capture_package.h"
#include "capture/recorder_entry.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "movie/user_data_text.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "timeline/documents/edit_list_xml.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

constexpr OSType kCaptureStampKey = 0x43415053;   // 'CAPS'
constexpr OSType kCaptureDateKey = 0x43415032;    // 'CAP2'

}  // namespace

std::string captureStartStampText(double secondsSince1970)
{
    const auto whole = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm local{};
    localtime_r(&whole, &local);
    return "<START_CAPTURE> " + std::to_string(local.tm_year + 1900) + ", " + std::to_string(local.tm_mon + 1) + ", " +
           std::to_string(local.tm_mday) + ", " + std::to_string(local.tm_hour) + ", " + std::to_string(local.tm_min) +
           ", " + std::to_string(local.tm_sec);
}

SInt32 MOVIE__Set_capture_date_in_movie(Movie movie, double secondsSince1970)
{
    const std::string stamp = captureStartStampText(secondsSince1970);
    Str255 stampText{};
    stampText[0] = static_cast<unsigned char>(std::min<size_t>(stamp.size(), 255));
    std::memcpy(stampText + 1, stamp.data(), stampText[0]);
    if (const SInt32 error = USER_DATA_TEXT__Set_Movie_Text(movie, kCaptureStampKey, stampText))
        return error;
    const auto date = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(captureDateText(secondsSince1970)));
    return USER_DATA_TEXT__Set_Movie_Text(movie, kCaptureDateKey, date.get());
}

SInt32 MOVIE__Get_capture_NSDate_from_movie(Movie movie, std::optional<double>& date)
{
    date.reset();
    if (!movie)
        return -1;
    CFStringRef text = nullptr;
    const SInt32 result = USER_DATA_TEXT__Get_Movie_Text_cf(movie, kCaptureDateKey, &text);
    const auto owned = CFRef<CFStringRef>::adopt(text);
    if (result != 0)
        return result;
    if (const double seconds = Capture_Date_Seconds_since_1970(owned.get()); seconds != 0)
        date = seconds;
    return result;
}

SInt32 CAPTURE_HD___inset_track_with___START_CAPTURE_DATE___(WindowRef timelineWindow)
{
    Time_Line__* timeline = timelineOfWindow(timelineWindow);
    const Source_Movie_Class__* source = timeline ? timeline->Get_Source_Movie_Class() : nullptr;
    if (!source || !source->qt_movie)
        return -1;
    const std::optional<std::string> file =
        core::files::utf8Path(static_cast<CFStringRef>(FILE__Copy_FSRef_to_NSString(&timeline->file_ref())));
    if (!file || file->empty())
        return -1;
    const std::filesystem::path package = std::filesystem::path(*file).parent_path();
    if (package.empty())
        return -1;
    const std::optional<double> start = RECORDER__date((package / "movie_information.plist").string());
    if (!start) {
        std::fprintf(stderr, "Error - FILE__Get_FSRef_using_Parent_and_file_Name - %d\n", fnfErr);
        return fnfErr;
    }
    return MOVIE__Set_capture_date_in_movie(source->qt_movie->quickTimeMovie(), *start);
}
