#include "capture/captured_movie.h"

#include "capture/capture_package.h"
#include "capture/capture_timeline.h"
#include "core/files/capture_package.h"
#include "core/files/file_paths.h"
#include "core/files/file_support.h"
#include "core/text/translation.h"
#include "core/text/words_lines.h"
#include "movie/movie_box.h"
#include "movie/movie_handles.h"
#include "movie/movie_info.h"
#include "movie/track_geometry.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "moviewindow/movie_window_sizes.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "model/timeline/time_line.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_updates.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

namespace {

// The file URL texts of the package's ".mov" items in name order; empty when it has none.
std::vector<CFRef<CFStringRef>> partURLTexts(CFURLRef package)
{
    std::vector<CFRef<CFStringRef>> texts;
    FSRef folder{};
    CFArrayRef listed = nullptr;
    if (!CFURLGetFSRef(package, &folder) || PACKAGE__Get_Array_of_movie_parts_from_package(&folder, &listed) != 0 || !listed)
        return texts;
    for (CFIndex i = 0; i < CFArrayGetCount(listed); ++i)
        texts.push_back(CFRef<CFStringRef>::retain(static_cast<CFStringRef>(CFArrayGetValueAtIndex(listed, i))));
    CFRelease_Array_and_contents(listed);
    return texts;
}

// The records of the package's "cut_times.txt"; null when it cannot be read.
CFArrayRef cutRecords(CFURLRef package)
{
    const std::optional<std::string> folder = core::files::utf8Path(package);
    if (!folder)
        return nullptr;
    const auto path = CFRef<CFStringRef>::adopt(
        CFStringCreateWithUTF8(*folder + "/" + CFStringToUTF8(NSString_capture_WX::q_CAPT_cut_times_file_name())));
    return NSArray_cut_times_WX::read_cut_times_from_capture(path.get());
}

// The number of a "captured movie part <digits>.mov" name.
std::optional<UInt32> partNumber(const std::string& name)
{
    constexpr std::string_view kPrefix = "captured movie part ", kSuffix = ".mov";
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix) || name.size() == kPrefix.size() + kSuffix.size())
        return std::nullopt;
    const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<UInt32>(std::stoul(digits));
}

std::vector<UInt32> missingNumbers(const std::set<UInt32>& present)
{
    std::vector<UInt32> missing;
    const UInt32 last = present.empty() ? 0 : *present.rbegin();
    for (UInt32 number = 1; number < last; ++number)
        if (!present.count(number))
            missing.push_back(number);
    return missing;
}

struct Totals {
    double uncut = 0;
    double cut = 0;
};

// Appends the part less its cut time at the end; false when it does not open as a movie.
bool appendPart(QTMovie& movie, CFURLRef url, CFArrayRef cuts, Totals& totals)
{
    NSAutoreleasePool scope;
    QTMovie* part = QTMovie::movieWithURL(url);
    if (!part)
        return false;
    part->setIdling(false);
    part->setEditable(true);
    part->gotoBeginning();
    const QTTime length = captureMoviePartLength(*part);
    const auto name = CFRef<CFStringRef>::adopt(CFURLCopyLastPathComponent(url));
    const QTTime cut = cuts && name ? cut_time_for_movie_file_name(cuts, name.get()) : QTZeroTime;
    const double cutSeconds = cut.timeValue >= 1 ? MOVIE__Get_seconds_from_QTTime(cut) : 0;
    const SInt64 kept = cutSeconds < MOVIE__Get_seconds_from_QTTime(length)
                            ? length.timeValue - std::llround(cutSeconds * static_cast<double>(length.timeScale))
                            : 0;
    totals.uncut += MOVIE__Get_seconds_from_QTTime(length);
    if (kept <= 0)
        return true;
    totals.cut += MOVIE__Get_seconds_from_QTTime(QTMakeTime(kept, length.timeScale));
    movie.insertSegmentOfMovie_timeRange_atTime(
        part, QTMakeTimeRange(QTMakeTime(0, length.timeScale), QTMakeTime(kept, length.timeScale)), movie.duration());
    return true;
}

}  // namespace

CapturedPartsMovie captureMovieFromParts(CFURLRef package)
{
    CapturedPartsMovie built;
    built.movie = CFRef<QTMovie*>::adopt(QTMOVIE__New_Movie(false));
    if (built.movie) {
        built.movie->setIdling(false);
        built.movie->setEditable(true);
        built.movie->gotoBeginning();
    }
    const CFArrayRef cuts = cutRecords(package);
    std::set<UInt32> numbers;
    Totals totals;
    for (const CFRef<CFStringRef>& text : partURLTexts(package)) {
        const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, text.get(), nullptr));
        const auto nameText = CFRef<CFStringRef>::adopt(url ? CFURLCopyLastPathComponent(url.get()) : nullptr);
        const std::string name = nameText ? CFStringToUTF8(nameText.get()) : std::string();
        if (name.empty() || name.starts_with("."))
            continue;
        if (const std::optional<UInt32> number = partNumber(name))
            numbers.insert(*number);
        if (!built.movie)
            continue;
        if (!appendPart(*built.movie, url.get(), cuts, totals)) {
            std::fprintf(stderr, "Movie part does not open as a movie: %s\n", name.c_str());
            built.unreadable.push_back(name);
            continue;
        }
        ++built.partsAdded;
    }
    built.missing = missingNumbers(numbers);
    std::fprintf(stderr, "Movie from %d parts: %.3f s, %.3f s without the cut times\n", static_cast<int>(built.partsAdded),
                 totals.cut, totals.uncut);
    if (built.movie)
        built.movie->gotoBeginning();
    return built;
}

QTMovie* PACKAGE__Create_movie_from_all_movie_parts_and_capture_CUT_times_in_package(CFURLRef package)
{
    return captureMovieFromParts(package).movie.release();
}

namespace {

constexpr double kMinimumCaptureFrameWidth = 100;
constexpr SInt32 kProportionScreenNest = 10;
constexpr double kProportionEventWait = 0.1;

// Tells the analyst which parts the movie lacks; their files stay in the package.
void tellPartsLeftOut(const CapturedPartsMovie& built)
{
    if (built.unreadable.empty() && built.missing.empty())
        return;
    std::string names;
    for (const std::string& name : built.unreadable)
        names += "\n" + name;
    for (UInt32 number : built.missing)
        names += "\n" + captureMoviePartFilename(number) + " (" +
                 CFStringToUTF8(KQTranslate(CFSTR("missing"), CFSTR("capture"))) + ")";
    const std::string text =
        CFStringToUTF8(KQTranslate(CFSTR("These movie parts could not be read and are not in the timeline's movie. "
                                         "Every file of the capture package is kept."),
                                   CFSTR("capture"))) +
        names;
    Msg(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
}

// The source movie takes the proportions of the capture frame: its width follows the frame's
// ratio at the height of its pictures. Nothing for a frame 100 wide or less, a movie without
// pictures, or a size a movie box cannot hold.
void applyCaptureFrameProportions(Source_Movie_Class__& source, const std::string& package)
{
    const CaptureSize frame = MOVIE_INFO__load_capture_size(package + "/movie_information.plist");
    if (!(frame.width > kMinimumCaptureFrameWidth) || !source.qt_movie)
        return;
    const Movie movie = source.qt_movie->quickTimeMovie();
    const double ratio = MOVIE__Get_Ideal_movie_ratio(10 * frame.width, 10 * frame.height);
    SInt32 sourceWidth = 0, sourceHeight = 0;
    Get_Source_Width_Height_of_video_track(TRACK__get_First_Video_Track(movie, 1), &sourceWidth, &sourceHeight);
    const double width = std::floor(ratio * sourceHeight);
    if (sourceHeight <= 0 || sourceHeight > SHRT_MAX || !(width >= 1 && width <= SHRT_MAX))
        return;
    const auto newWidth = static_cast<SInt32>(width);
    Disable_Screen_Updates(kProportionScreenNest);
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(source.qt_movie.get(), movie, newWidth, sourceHeight);
    USER_DATA_TEXT__Set_STANDARD_Rescaled_PIXEL_Size_for_Single_Track(movie, newWidth, sourceHeight);
    Rect box{};
    GetMovieBox_(movie, &box);
    box.right = static_cast<SInt16>(box.left + newWidth);
    box.bottom = static_cast<SInt16>(box.top + sourceHeight);
    MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(source.window_ref, movie, box);
    source.QTMOVIE__Reposition_Movie_and_Controller();
    source.Force_Zoom_to_Movie_Size();
    MOVIE_RESIZE__Double_or_Halve_Movie_Size(source.window_ref, -1, 0);
    platform::eventPump().runUntilEvent(kProportionEventWait);
    Enable_Screen_Updates(kProportionScreenNest);
}

}  // namespace

SInt32 CAPTURE_HD___if__capturing_without_timeline_updates___Create_Movie_from___MOVIE_DATA_FOLDER__and_insert_in_source_movie__1101(
    Time_Line__& timeline, const FSRef* package)
{
    if (!timeline.window_ref() || !package || !KQIfCapturingWithoutATimeline(NSWindow::fromWindowRef(timeline.window_ref())))
        return 0;
    const CFURLRef packageURL = FILE__Copy_FSRef_to_NSURL(package);
    const std::optional<std::string> packagePath = packageURL ? core::files::utf8Path(packageURL) : std::nullopt;
    if (!packagePath)
        return 0;
    const CapturedPartsMovie built = captureMovieFromParts(packageURL);
    tellPartsLeftOut(built);
    Source_Movie_Class__* source = timeline.Get_Source_Movie_Class();
    if (!built.movie || built.movie->duration().timeValue <= 0 || !source || !source->qt_movie)
        return 0;
    QTMovie& movie = *source->qt_movie;
    movie.setEditable(true);
    movie.gotoBeginning();
    const QTTime whole = built.movie->duration();
    movie.insertSegmentOfMovie_timeRange_atTime(built.movie.get(), QTMakeTimeRange(QTMakeTime(0, whole.timeScale), whole),
                                                movie.duration());
    timeline.set_movie_duration(MOVIE__Get_seconds_from_QTTime(movie.duration()));
    timeline.set_movie_parts_in_timeline_count(built.partsAdded);
    applyCaptureFrameProportions(*source, *packagePath);
    return 0;
}
