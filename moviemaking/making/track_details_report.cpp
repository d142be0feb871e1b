#include "moviemaking/making/track_details_report.h"

#include "platform/cf/string.h"
#include "core/text/bytestrings.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "movie/media_info.h"
#include "movie/user_data_text.h"
#include "platform/media/movie_editing.h"
#include "ui/translation.h"

#include <cstdio>
#include <string>

namespace {

constexpr RGBColor kReportBlack{0, 0, 0};
constexpr RGBColor kReportBlue{0, 0, 65535};
constexpr TimeScale kReportNtscTimeScale = 2997;
constexpr TimeScale kReportPalTimeScale = 2500;

bool sameReportColour(const RGBColor& a, const RGBColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

class TrackReport {
public:
    explicit TrackReport(std::vector<ReportRun>& runs) : runs_(runs) {}

    TrackReport& operator<<(const std::string& text)
    {
        if (!runs_.empty() && sameReportColour(runs_.back().colour, colour_) && runs_.back().bold == bold_)
            runs_.back().text += text;
        else
            runs_.push_back({text, colour_, bold_});
        return *this;
    }
    void style(RGBColor colour, bool bold)
    {
        colour_ = colour;
        bold_ = bold;
    }

private:
    std::vector<ReportRun>& runs_;
    RGBColor colour_ = kReportBlack;
    bool bold_ = false;
};

void trackDataSize(TrackReport& report, Track track)
{
    report << "\r" + Report_Translated("Data size") + ": " + Track_Report_Megabytes(GetTrackSize_MB(track)) + " MB.";
}

void soundTrackBlock(TrackReport& report, Track track, SInt32 number)
{
    report << "\r\r" + Report_Translated("Sound track") + ": " + std::to_string(number);
    report << "\r" + Report_Translated("Media time scale") + ": " + std::to_string(GetTrackMediaTimeScale(track));
    TrackMediaDescription description;
    if (GetTrackMediaDescription(track, &description) != noErr)
        return;
    report << "\r" + Report_Translated("Codec type:") + " '" + Report_Four_Characters(description.codecType) + "'" +
                  Report_Four_Characters(description.vendor) + "'";
    trackDataSize(report, track);
    if (GetTrackDuration(track) == 0)
        report << "\r" + Report_Translated("No track duration");
}

std::string trackFrameRateLine(Track track)
{
    double expected = 0;
    SInt32 number = 0;
    const double rate = Get_FPS_frames_per_second(track, &number, &expected);
    std::string line = "\r" + Report_Translated("Frames per second") + ": " + Report_Decimals(rate, 2);
    if (expected > 10 && expected < 200) {
        line += "  (" + Report_Translated("Expected") + ": " + Report_Decimals(expected, 2);
        const TimeScale scale = GetTrackMediaTimeScale(track);
        if (scale == kReportNtscTimeScale)
            line += ", " + Report_Translated("NTSC time scale");
        else if (scale == kReportPalTimeScale)
            line += ", " + Report_Translated("PAL time scale");
        line += ").";
    }
    return line;
}

void videoTrackBlock(TrackReport& report, Track track, SInt32 number)
{
    report << "\r\r" + Report_Translated("Video track:") + " " + std::to_string(number);
    report << trackFrameRateLine(track);
    report << "\r" + Report_Translated("Media time scale") + ": " + std::to_string(GetTrackMediaTimeScale(track));
    TrackMediaDescription description;
    if (GetTrackMediaDescription(track, &description) != noErr)
        return;
    report << "\r" + Report_Translated("Source image:") + " " + std::to_string(description.width) + " (h)  X  " +
                  std::to_string(description.height) + " (v).";
    report << "\r" + Report_Translated("Codec name:") + " ";
    report.style(kReportBlue, true);
    report << description.codecName;
    report.style(kReportBlack, false);
    report << ",    " + Report_Translated("Codec type:") + " '" + Report_Four_Characters(description.codecType) + "',    " +
                  Report_Translated("Codec vendor:") + " '" + Report_Four_Characters(description.vendor) + "'";
    trackDataSize(report, track);
    if (GetTrackDuration(track) == 0)
        report << "\rNo track duration";
}

void reportTrackUserData(TrackReport& report, Track track)
{
    std::vector<UserDataTextRun> runs;
    USER_DATA_TEXT__Print_Movie_Track_User_Data(&runs, track);
    for (const UserDataTextRun& run : runs) {
        report.style(run.colour, false);
        report << run.text;
    }
    report.style(kReportBlack, false);
}

bool isReportVideo(OSType type) { return type == VideoMediaType || type == MPEGMediaType; }

}  // namespace

std::string Report_Translated(const char* english)
{
    const auto key = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFStringToUTF8(KQTranslate(key.get(), nullptr));
}

std::string Report_Decimals(double value, int places)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string Report_Four_Characters(OSType code)
{
    Str255 text{};
    ENDIAN__Convert_long_to_4_chars(static_cast<SInt32>(code), text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Track_Report_Megabytes(double megabytes)
{
    return Report_Decimals(megabytes, megabytes < 0.01 ? 3 : megabytes < 0.1 ? 2 : 1);
}

void TXN_Show_Movie_Image_Description(std::vector<ReportRun>* text, QTMovie* qtMovie, Movie movie)
{
    if (qtMovie)
        movie = qtMovie->quickTimeMovie();
    if (!text || !movie)
        return;
    TrackReport report(*text);
    SInt32 sounds = 0;
    SInt32 videos = 0;
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        const OSType type = GetTrackMediaType(track);
        if (type != SoundMediaType && !isReportVideo(type))
            continue;
        if (GetTrackMediaTimeScale(track) <= 0) {
            MSG_trans(PSTR("Could not get track media."));
            return;
        }
        if (type == SoundMediaType) {
            soundTrackBlock(report, track, ++sounds);
            continue;
        }
        videoTrackBlock(report, track, ++videos);
        if (Option_Key())
            reportTrackUserData(report, track);
    }
}
