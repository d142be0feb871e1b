#include "capture/older/recorder_status.h"

#include "capture/older/recorder_wx.h"
#include "core/text/translation.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

constexpr double kMaximumHours = 10000;

std::string translated(CFStringRef text, CFStringRef comment)
{
    return CFStringToUTF8(KQTranslate(text, comment));
}

// The translated format with one text in place of %@.
std::string labelled(CFStringRef format, CFStringRef comment, const std::string& value)
{
    std::string text = translated(format, comment);
    if (const size_t at = text.find("%@"); at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

}  // namespace

double RecorderTimeLeft::estimate(double t, UInt64 recorded, UInt64 freeSpace)
{
    if (t <= 0)
        return 0;
    double rate = static_cast<double>(recorded) / t;
    if (t > prev_time_) {
        // Unsigned: a free space that grew gives a huge fall, which the bounds refuse.
        const double measured = static_cast<double>(time_left_prev_free_space_ - freeSpace) / (t - prev_time_);
        if (measured > 1 && measured < 1.5 * prev_rate_ && measured > 0.5 * prev_rate_)
            rate = measured;
    }
    const double fresh = rate > 0 ? static_cast<double>(freeSpace) / rate : 0;
    const double countedDown = prev_left_ - t + prev_time_;
    const double answer = fresh > 0.9 * countedDown && fresh < 1.1 * countedDown ? countedDown : fresh;
    prev_left_ = answer;
    prev_time_ = t;
    time_left_prev_free_space_ = freeSpace;
    prev_rate_ = rate;
    return answer;
}

std::string recorderDurationText(double seconds)
{
    const auto total = static_cast<long long>(std::clamp(seconds, 0.0, kMaximumHours * 3600));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string recorderDataRateText(double bytesPerSecond)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1lf KBytes/s", bytesPerSecond / 1000);
    return text;
}

std::string recorderMegabytesText(UInt64 bytes)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.0lf MBytes", static_cast<double>(bytes) / 1000000);
    return text;
}

std::string recorderFramesPerSecondText(double framesPerSecond)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f fps", framesPerSecond);
    return text;
}

std::string recorderTimeCodeText(const RecorderSMPTETime& code)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", code.hours, code.minutes, code.seconds);
    return text;
}

std::string recorderTimeCodeDescription(const RecorderSMPTETime& code, bool timerMoving)
{
    if (!timerMoving && code.hours <= 0 && code.minutes <= 0 && code.seconds <= 0)
        return {};
    return labelled(CFSTR("Time Code: %@"), CFSTR("Time code from camera"), recorderTimeCodeText(code));
}

std::string recorderViewRatioText(SInt32 proportions)
{
    static const CFStringRef kTexts[] = {CFSTR("From camera"),       CFSTR("From window"),         CFSTR("4 x 3"),
                                         CFSTR("16 x 9"),            CFSTR("Camera dimensions"),   CFSTR("¼ Camera dimensions"),
                                         CFSTR("½ Camera dimensions"), CFSTR("2x Camera dimensions")};
    if (proportions < 1 || proportions > 8)
        return translated(CFSTR("Unknown"), CFSTR("Describing capture view ratio"));
    return translated(kTexts[proportions - 1], CFSTR("Describing capture view ratio"));
}

// The recorder's values.

NSSize Recorder_WX::movie_dimensions() const
{
    return NSMakeSize(videoWidth_, videoHeight_);
}

double Recorder_WX::movie_time()
{
    return movieList_.capture_time();
}

double Recorder_WX::time_left()
{
    if (!movie_started_) {
        timeLeft_.reset();
        return 0;
    }
    return timeLeft_.estimate(movie_time(), movie_size(), free_space());
}

double Recorder_WX::total_maximum_movie_time()
{
    return std::max(0.0, movie_time() + time_left());
}

UInt64 Recorder_WX::movie_size() const
{
    UInt64 size = movie_size_;
    if (session_) {
        std::error_code error;
        const std::string writing = session_->movieFileOutput().outputFile();
        if (!writing.empty())
            if (const auto bytes = std::filesystem::file_size(writing, error); !error)
                size += bytes;
    }
    return size;
}

double Recorder_WX::data_rate()
{
    const double t = movie_time();
    return t > 0 ? static_cast<double>(movie_size()) / t : 0;
}

double Recorder_WX::fps()
{
    const double t = movie_time();
    return t > 0 ? movie_frames_ / t : 0;
}

std::string Recorder_WX::file_name()
{
    if (!saveURL_.empty())
        return std::filesystem::path(saveURL_).filename().string();
    return window() ? CFStringToUTF8(window()->title()) : std::string();
}

std::string Recorder_WX::movie_time_description()
{
    return recorderDurationText(movie_time());
}

std::string Recorder_WX::movie_update_time_description() const
{
    return recorderDurationText(record_time_movie_);
}

std::string Recorder_WX::movie_time_left_description()
{
    return recorderDurationText(movie_started_ ? time_left() : 0);
}

std::string Recorder_WX::total_maximum_movie_time_description()
{
    return recorderDurationText(movie_started_ ? total_maximum_movie_time() : 0);
}

std::string Recorder_WX::movie_path_description() const
{
    if (!timeline_path_.empty())
        return timeline_path_;
    return translated(CFSTR("Available during and after recording"), CFSTR("Request for a file path before it has been created"));
}

std::string Recorder_WX::data_rate_description()
{
    return labelled(CFSTR("Data Rate: %@"), CFSTR("data rate of captured file"), data_rate_small_description());
}

std::string Recorder_WX::data_rate_small_description()
{
    return recorderDataRateText(data_rate());
}

std::string Recorder_WX::movie_size_description() const
{
    return labelled(CFSTR("Movie size: %@"), CFSTR("Size of movie file while capturing"), movie_size_small_description());
}

std::string Recorder_WX::movie_size_small_description() const
{
    return recorderMegabytesText(movie_size());
}

std::string Recorder_WX::free_space_description() const
{
    return labelled(CFSTR("Space available: %@"), CFSTR("Available space left on hard drive"), free_space_small_description());
}

std::string Recorder_WX::free_space_small_description() const
{
    return recorderMegabytesText(free_space());
}

std::string Recorder_WX::time_code_small_description() const
{
    return recorderTimeCodeText(SMPTE_Time_);
}

std::string Recorder_WX::time_code_description() const
{
    return recorderTimeCodeDescription(SMPTE_Time_, isTimer_Moving());
}

std::string Recorder_WX::current_fps_description() const
{
    return recorderFramesPerSecondText(current_frames_per_second_);
}

std::string Recorder_WX::view_ratio_description() const
{
    return recorderViewRatioText(view_proportions_);
}

// The status lines of the window: times, sizes and rates, and a deck's time code while it says something.
void Recorder_WX::showStatusValues()
{
    const std::string gap = "     ";
    std::string text = translated(CFSTR("Recorded"), CFSTR("capture window")) + " " + movie_time_description() + gap
                             + translated(CFSTR("Time left"), CFSTR("capture window")) + " " + movie_time_left_description() + gap
                             + translated(CFSTR("Total"), CFSTR("capture window")) + " " + total_maximum_movie_time_description()
                             + "\n" + movie_size_description() + gap + free_space_description() + "\n" + data_rate_description()
                             + gap + current_fps_description() + gap + view_ratio_description();
    if (const std::string timeCode = time_code_description(); !timeCode.empty())
        text += gap + timeCode;
    status_label_->setStringValue(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}
