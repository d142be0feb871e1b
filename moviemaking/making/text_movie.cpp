// Text movies before the clips of a movie made from a row's instances.
#include "text_movie.h"

#include "movie/track_geometry.h"
#include "platform/media/still_movie.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using platform::media::FrameColour;
using platform::media::FrameText;
using platform::media::StillFrame;

namespace {

constexpr int kMaxNumberedNames = 5000;
constexpr std::size_t kTitleBytes = 24;
constexpr SInt32 kSamplesPerInstance = 4;
constexpr SInt32 kMaxCopies = 1000;
constexpr int kLeftMargin = 6;
constexpr SInt32 kMostLinesKept = 288;
constexpr SInt16 kSplicedTextLayer = -15133;
constexpr FrameColour kDarkBlue{0, 0, 4};
constexpr FrameColour kHeadingColour{195, 195, 234};   // (50000, 50000, 60000)
constexpr FrameColour kYellow{255, 255, 0};
constexpr FrameColour kBlack{0, 0, 0};

// "<title cut to 24 bytes> i" for the first free i, in the folder; i = 5000 when none is.
std::string numberedFallbackPath(const std::string& folder, const std::string& title)
{
    const std::string stem = title.substr(0, kTitleBytes) + " ";
    for (int i = 1; i < kMaxNumberedNames; ++i) {
        const fs::path candidate = fs::path(folder) / (stem + std::to_string(i));
        std::error_code error;
        if (!fs::exists(candidate, error))
            return candidate.string();
    }
    return (fs::path(folder) / (stem + std::to_string(kMaxNumberedNames))).string();
}

// The text with a black shadow one pixel down and right, its top at y.
void drawShadowed(StillFrame& still, int y, const std::string& text, const FrameText& style, FrameColour colour)
{
    const auto box = [&](int dx, int dy) {
        return Rect{static_cast<SInt16>(y + dy), static_cast<SInt16>(kLeftMargin + dx), static_cast<SInt16>(still.height()),
                    static_cast<SInt16>(still.width())};
    };
    still.drawText(text, box(1, 1), style, kBlack);
    still.drawText(text, box(0, 0), style, colour);
}

double stretchOf(Movie movie)
{
    SInt32 width = 0, height = 0;
    Get_Source_Width_Height_nth_VIDEO_track(movie, 1, &width, &height);
    return height > 0 && double(width) / height > 2 ? 2.0 : 1.0;
}

// Inserts the second half of each instance's stills before its clip, last instance first.
bool insertStills(const TextMovieRequest& request, Movie textMovie, TextMovieResult* result)
{
    const auto count = static_cast<SInt64>(request.instances.size());
    const SInt64 perInstance = GetMovieDuration(textMovie) / count;
    const SInt64 half = perInstance / 2;
    const TimeScale madeScale = GetMovieTimeScale(request.madeMovie);
    if (half <= 0)
        return true;
    const auto copies = std::min<SInt64>(kMaxCopies, std::trunc((madeScale / half) * request.stillSeconds));
    for (SInt64 k = count; k >= 1; --k) {
        if (request.progress && !request.progress(50.0 + 50.0 * double(count - k) / count)) {
            result->cancelled = true;
            return false;
        }
        const auto& instance = request.instances[static_cast<std::size_t>(k - 1)];
        const SInt64 at = std::max<SInt64>(
            0, std::min<SInt64>(GetMovieDuration(request.madeMovie), std::trunc(instance.startSeconds * madeScale)));
        for (SInt64 copy = 0; copy < copies; ++copy)
            std::ignore = InsertMovieSegment(textMovie, request.madeMovie, static_cast<TimeValue>(perInstance * (k - 1) + half),
                               static_cast<TimeValue>(half), static_cast<TimeValue>(at));
    }
    return true;
}

void tidyMadeMovie(Movie movie)
{
    MOVIE_RESIZE__Set_All_Video_Tracks_with_this_LAYER_to_Identity(movie, kSplicedTextLayer);
    Scale_Vertical_Tracks_by_2_for_small_and_wide_TRACKS(movie);
    MOVIE_RESIZE__Reset_all_video_tracks_NON_SPLICED_TRACKS_to_maximum_natural_bounds(movie);
}

}  // namespace

SInt32 Deinterlace_image(StillFrame& image, const Rect& area)
{
    if (area.bottom - area.top > kMostLinesKept)
        image.doubleLines(area.top, area.bottom);
    return 0;
}

TimeValue TextMovie_Sample_Duration(TimeScale mediaScale)
{
    return std::max<TimeValue>(1, mediaScale > 2499 ? 100 : mediaScale / 25);
}

std::string TextMovie_Free_Path(const std::string& folder)
{
    for (int n = 1;; ++n) {
        const fs::path candidate = fs::path(folder) / ("TMov " + std::to_string(n));
        std::error_code error;
        if (!fs::exists(candidate, error))
            return candidate.string();
    }
}

StillFrame TextMovie_Draw_Still(const StillFrame& firstPicture, const std::vector<TextMovieLabel>& labels, double stretch)
{
    StillFrame still(firstPicture.width(), firstPicture.height());
    still.fill(kDarkBlue);
    still.draw(firstPicture, still.bounds());
    Deinterlace_image(still, still.bounds());
    FrameText style;
    style.pixelSize = std::max(1, still.height() / 15);
    style.stretch = stretch;
    const auto lineHeight = static_cast<int>(platform::media::ShippedFontTextHeight("Ag", style, still.width()));
    int y = 0;
    for (const TextMovieLabel& label : labels) {
        if (!label.heading && label.text.empty())
            continue;
        style.bold = style.bold || label.heading;
        y += lineHeight;
        drawShadowed(still, y, label.heading ? "    " + label.text : "     - " + label.text, style,
                     label.heading ? kHeadingColour : kYellow);
    }
    return still;
}

std::vector<double> TextMovie_Strip_Markers(const std::vector<double>& durations, double stillSeconds)
{
    std::vector<double> markers;
    double total = 0;
    for (double duration : durations)
        markers.push_back(total += duration + stillSeconds);
    for (double& marker : markers)
        marker = total > 0 ? std::clamp(marker / total, 0.0, 1.0) : 0.0;
    return markers;
}

OSErr Does__GetMaxCompressionSize__produce_an_error_for_this_codec(OSType codecType)
{
    return platform::media::StillCodecAvailable(codecType) ? noErr : paramErr;
}

OSErr Make_Text_Movie_From_Instances(const TextMovieRequest& request, TextMovieResult* result)
{
    if (!result)
        return paramErr;
    *result = TextMovieResult{};
    Track video = Get_Nth_Track_of_Type(request.madeMovie, 0, 1);
    if (request.instances.empty() || !request.madeMovie || !video)
        return -1;
    TrackMediaDescription description;
    std::ignore = GetTrackMediaDescription(video, &description);
    if (OSErr error = Does__GetMaxCompressionSize__produce_an_error_for_this_codec(description.codecType); error != noErr)
        return error;
    SInt32 width = 0, height = 0;
    GetTrackSourceDimensions(video, &width, &height);
    width = width / 2 * 2;
    height = height / 2 * 2;
    const TimeScale mediaScale = std::max<TimeScale>(1, GetTrackMediaTimeScale(video));
    const TimeValue sampleDuration = TextMovie_Sample_Duration(mediaScale);
    const double stretch = stretchOf(request.madeMovie);
    std::vector<StillFrame> pictures;
    std::vector<double> durations;
    for (std::size_t i = 0; i < request.instances.size(); ++i) {
        if (request.progress && !request.progress(50.0 * double(i) / request.instances.size())) {
            result->cancelled = true;
            return noErr;
        }
        const TextMovieInstance& instance = request.instances[i];
        const auto at = static_cast<TimeValue>(instance.startSeconds * GetMovieTimeScale(request.madeMovie));
        const StillFrame picture = platform::media::MoviePictureAtTime(request.madeMovie, at, width, height);
        pictures.push_back(TextMovie_Draw_Still(picture, instance.labels, stretch));
        durations.push_back(instance.endSeconds - instance.startSeconds);
    }
    std::vector<platform::media::StillPicture> stills;
    for (const StillFrame& picture : pictures)
        stills.push_back({&picture, kSamplesPerInstance, sampleDuration});
    result->path = TextMovie_Free_Path(request.sourceFolder);
    if (!platform::media::WriteStillMovie(result->path, stills, mediaScale)) {
        result->path = numberedFallbackPath(request.userDataFolder, request.sourceTitle);
        if (request.userDataFolder.empty() || !platform::media::WriteStillMovie(result->path, stills, mediaScale))
            return -1;
    }
    Movie textMovie = nullptr;
    if (NewMovieFromPath(result->path, &textMovie) != noErr)
        return -1;
    Set_All_Video_Track_Tranlations_to_Identity(textMovie);
    SetMovieBox(textMovie, &request.sourceBox);
    insertStills(request, textMovie, result);
    DisposeMovie(textMovie);
    tidyMadeMovie(request.madeMovie);
    result->stripMarkers = TextMovie_Strip_Markers(durations, request.stillSeconds);
    return noErr;
}
