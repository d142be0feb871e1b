#include "moviewindow/movie_characteristics.h"

#include "core/text/date_strings.h"
#include "core/input_state.h"
#include "core/text/numbers_text.h"
#include "core/text/translation.h"
#include "movie/media_info.h"
#include "movie/movie_control.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "moviemaking/making/track_details_report.h"
#include "moviemaking/outputs/output_text.h"
#include "platform/appkit/services/file_attributes.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "ui/translation.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr RGBColor kCharacteristicsBlack{0, 0, 0};
constexpr RGBColor kCharacteristicsBlue{0, 0, 65535};
constexpr RGBColor kCharacteristicsCapture{25000, 20000, 0};
constexpr OSType kCaptureSettingsKey = 0x43415053;   // 'CAPS'
constexpr OSType kCaptureTimeKey = 0x43415032;       // 'CAP2'
constexpr OSType kInstanceInfoKey = 0x555F494E;      // 'U_IN'
constexpr long kCharacteristicsLastTrack = 1000;
constexpr std::int64_t kSeconds1904To1970 = 2082844800;
constexpr OSType kEyesMediaType = 0x65796573;        // 'eyes'
constexpr OSType kEarsMediaType = 0x65617273;        // 'ears'
constexpr OSType kTimeCode64MediaType = 0x74633634;  // 'tc64'

std::string characteristicsTime(double seconds)
{
    Str255 text{};
    Get_Time_pString_from_seconds(seconds, text, 0);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The report's runs, each in one colour.
class CharacteristicsWriter {
public:
    void operator()(const std::string& text, RGBColor colour = kCharacteristicsBlack) { runs.push_back({text, colour}); }
    std::vector<ReportRun> runs;
};

void averageFrameRateLine(CharacteristicsWriter& out, Movie movie)
{
    SInt32 count = 0;
    double expected = 0;
    const double rate = Get_Average_FPS_for_all_Video_Tracks(movie, &count, &expected);
    out("\r\r" + Report_Translated("Average frames per second:") + " ");
    out(Report_Decimals(rate, Option_Key() ? 5 : 2), kCharacteristicsBlue);
    if (expected > 10 && expected < 200) {
        std::string note = " (" + Report_Translated("Expected") + ": " + Report_Decimals(expected, 2);
        if (expected == 25)
            note += ", " + Report_Translated("PAL time scale");
        else if (expected == 29.97)
            note += ", " + Report_Translated("NTSC time scale");
        out(note + ").");
    }
    if (count > 1)
        out(" (" + std::to_string(count) + " " + Report_Translated("video tracks") + ").");
}

std::string movieText(Movie movie, OSType key)
{
    CFStringRef text = nullptr;
    USER_DATA_TEXT__Get_Movie_Text_cf(movie, key, &text);
    const auto owned = CFRef<CFStringRef>::adopt(text);
    return text ? CFStringToUTF8(text) : std::string();
}

// While Option is held: what the capture stored on the movie (its settings, its capture time and
// its instance information).
void captureLines(CharacteristicsWriter& out, Movie movie)
{
    out("\r" + movieText(movie, kCaptureSettingsKey), kCharacteristicsCapture);
    if (const std::string time = movieText(movie, kCaptureTimeKey); !time.empty())
        out("\rcapture time: " + time, kCharacteristicsCapture);
    if (const std::string instances = movieText(movie, kInstanceInfoKey); !instances.empty())
        out("\r" + instances, kCharacteristicsCapture);
}

// A file time as the reports write dates, in local time.
std::string characteristicsDate(std::int64_t nanoseconds)
{
    const std::time_t unix = static_cast<std::time_t>(nanoseconds / 1000000000);
    std::tm local{};
    localtime_r(&unix, &local);
    Str255 text{};
    Get_Date_String_From_Seconds(static_cast<UInt32>(unix + kSeconds1904To1970 + local.tm_gmtoff), text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The movie's dates are its file's: created when the file system keeps that, else as modified.
void movieSizeLines(CharacteristicsWriter& out, Movie movie, double seconds, const std::optional<platform::FileAttributes>& file)
{
    const double megabytes = GetMovie_Size_MB(movie);
    const int places = Option_Key() ? 5 : 2;
    out("\r" + Report_Translated("Data rate:") + " ");
    out(Report_Decimals(seconds > 0 ? megabytes / seconds : 0, places) + " " + Report_Translated("MB/sec") + ",  " +
            Report_Decimals(seconds > 0 ? 8 * megabytes / seconds : 0, places) + " " + Report_Translated("Mbits/sec"),
        kCharacteristicsBlue);
    out(".");
    if (file)
        out("\r" + Report_Translated("Movie created:") + " " +
            characteristicsDate(file->createdNanoseconds.value_or(file->modifiedNanoseconds)) + ".");
    if (Option_Key())
        captureLines(out, movie);
    if (file)
        out("\r" + Report_Translated("Movie last modified:") + " " + characteristicsDate(file->modifiedNanoseconds) + ".");
    out("\r\r" + Report_Translated("Duration of movie:") + " " + characteristicsTime(seconds));
    out("\r" + Report_Translated("Movie size:") + " " + Report_Decimals(megabytes, 1) + " MB.");
}

void movieDimensionLines(CharacteristicsWriter& out, Movie movie)
{
    Rect box{};
    Rect natural{};
    GetMovieBox(movie, &box);
    GetMovieNaturalBoundsRect(movie, &natural);
    out("\r" + Report_Translated("Movie dimensions:") + " " + std::to_string(box.right - box.left) + " " + Report_Translated("(horz)") +
        "  x " + std::to_string(box.bottom - box.top) + " " + Report_Translated("(vert)") + ".");
    out("\r" + Report_Translated("Natural bounds rectangle:") + " " + std::to_string(natural.left) + ", " +
        std::to_string(natural.right) + " " + Report_Translated("(horz)") + " x " + std::to_string(natural.top) + ", " +
        std::to_string(natural.bottom) + " " + Report_Translated("(vert)") + ".");
    if (!Option_Key())
        return;
    std::vector<UserDataTextRun> userData;
    USER_DATA_TEXT__Print_Movie_User_Data(&userData, movie);
    for (const UserDataTextRun& run : userData)
        out(run.text, run.colour);
}

std::string characteristicsTrackName(OSType type)
{
    switch (type) {
    case VideoMediaType: return Report_Translated("Video track");
    case MPEGMediaType: return Report_Translated("MPEG track");
    case SoundMediaType: return Report_Translated("Sound track");
    case TextMediaType: return Report_Translated("Text track");
    case TimeCodeMediaType: return Report_Translated("Time code track");
    default: break;
    }
    return Report_Translated("Track type:") + "  '" + Report_Four_Characters(type) + "'";
}

// A time string without its last character when it has more than one.
std::string characteristicsShortTime(double seconds)
{
    std::string text = characteristicsTime(seconds);
    if (text.size() > 1)
        text.pop_back();
    return text;
}

void characteristicsTrackLine(CharacteristicsWriter& out, Movie movie, Track track, long number)
{
    const double scale = GetMovieTimeScale(movie);
    out("\r" + Report_Translated("Track") + " " + std::to_string(number) + "     " + characteristicsTrackName(GetTrackMediaType(track)) + ",  " +
        Report_Translated("start time") + ":" + characteristicsShortTime(GetTrackOffset(track) / scale) + ",  " + Report_Translated("end") + ": " +
        characteristicsShortTime(GetTrackDuration(track) / scale) + ".");
}

// The tracks in passes: video, sound, time code, then every other type.
void characteristicsTrackLines(CharacteristicsWriter& out, Movie movie)
{
    const long total = GetMovieTrackCount(movie);
    out("\r\r" + Report_Translated("Number of movie tracks:") + " " + std::to_string(total));
    const std::vector<std::vector<OSType>> passes = {
        {VideoMediaType, MPEGMediaType, kEyesMediaType}, {SoundMediaType, kEarsMediaType}, {TimeCodeMediaType, kTimeCode64MediaType}};
    const auto inPass = [&passes](OSType type) {
        for (const auto& pass : passes)
            if (std::find(pass.begin(), pass.end(), type) != pass.end())
                return true;
        return false;
    };
    long listed = 0;
    for (std::size_t pass = 0; pass <= passes.size(); ++pass)
        for (long index = 1; index <= kCharacteristicsLastTrack && listed < total; ++index) {
            const Track track = GetMovieIndTrack(movie, index);
            if (!track)
                continue;
            const OSType type = GetTrackMediaType(track);
            const bool wanted = pass < passes.size()
                                    ? std::find(passes[pass].begin(), passes[pass].end(), type) != passes[pass].end()
                                    : !inPass(type);
            if (wanted)
                characteristicsTrackLine(out, movie, track, ++listed);
        }
}

std::string characteristicsWindowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    std::ignore = CopyWindowTitleAsCFString(window, &title);
    const std::string text = CFStringToUTF8(title);
    if (title)
        CFRelease(title);
    return text;
}

std::vector<ReportRun> characteristicsReport(const MovieWindowMovies& front)
{
    CharacteristicsWriter out;
    out(Report_Translated("Movie characteristics") + ":", kCharacteristicsBlue);
    out("\r\r" + Report_Translated("Characteristics for movie:") + "  ");
    out(characteristicsWindowTitle(front.window), kCharacteristicsBlue);
    out(".");
    const CFTypeRef file = front.qtMovie ? front.qtMovie->attributeForKey(QTMovieFileNameAttribute) : nullptr;
    std::optional<platform::FileAttributes> fileDates;
    if (file && CFGetTypeID(file) == CFStringGetTypeID()) {
        const std::string path = CFStringToUTF8(static_cast<CFStringRef>(file));
        out("\r" + Report_Translated("Directory") + ":   " + path);
        fileDates = platform::fileAttributes(path);
    }
    const Movie movie = front.movie;
    const double seconds = double(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    const bool video = TRACK__get_Number_of_Video_Tracks_in_Movie(movie) > 0;
    if (video)
        averageFrameRateLine(out, movie);
    movieSizeLines(out, movie, seconds, fileDates);
    if (video)
        movieDimensionLines(out, movie);
    characteristicsTrackLines(out, movie);
    TXN_Show_Movie_Image_Description(&out.runs, nullptr, movie);
    return out.runs;
}

}  // namespace

SInt32 DoMenu_Output_Movie_Analysis()
{
    NSWindow* window = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef ref = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(window, qtMovie, ref, movie);
    const MovieWindowMovies front = MOVIE__Movies_of_Window(ref);
    if (!front.movie) {
        MSG_trans(PSTR("Open a movie window first."));
        return -1;
    }
    const WindowRef output = Get_OUTPUT_WPtr_v2();
    if (!output)
        return -1;
    TXN_Append_Output(output, characteristicsReport(front));
    TXN_FinishUp_OUTPUT(output);
    return 0;
}
