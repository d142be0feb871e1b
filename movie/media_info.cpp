// Media information of movies and tracks.
#include "movie/media_info.h"

#include "movie/movie_box.h"
#include "movie/movie_info.h"
#include "movie/movie_wrappers.h"
#include "platform/media/movie_editing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool isVideo(Track track)
{
    const OSType type = GetTrackMediaType(track);
    return type == VideoMediaType || type == MPEGMediaType;
}

void setPString(StringPtr text, const std::string& value)
{
    if (!text)
        return;
    const std::size_t length = std::min<std::size_t>(value.size(), 255);
    text[0] = static_cast<unsigned char>(length);
    std::memcpy(text + 1, value.data(), length);
}

// The nominal rates, tested in order: a measured rate inside [low, high] (or (low, high) when open)
// is the nominal one.
struct NominalRate {
    double low;
    double high;
    bool open;
    double rate;
};
constexpr NominalRate kNominalRates[] = {
    {29.96, 29.98, false, 29.97}, {59.92, 59.96, false, 59.94}, {24.99, 25.01, false, 25},
    {49.98, 50.02, false, 50},    {24.5, 25.5, true, 25},       {29.5, 30.5, true, 30},
    {30.5, 31.5, true, 31},
};

std::vector<Track> tracksOfType(Movie movie, OSType type)
{
    std::vector<Track> tracks;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (Track track = GetMovieIndTrack(movie, i); GetTrackMediaType(track) == type)
            tracks.push_back(track);
    return tracks;
}

}  // namespace

double Get_FPS_frames_per_second(Track track, SInt32* number, double* expected)
{
    if (number)
        *number = 1;
    if (expected)
        *expected = Get_expected_FPS(track);
    TrackMediaDescription media;
    if (GetTrackMediaDescription(track, &media) != noErr || media.duration <= 0 || media.durationScale <= 0)
        return 0;
    return media.sampleCount / (static_cast<double>(media.duration) / media.durationScale);
}

double Get_expected_FPS(Track track)
{
    TrackMediaDescription media;
    if (GetTrackMediaDescription(track, &media) != noErr || media.duration <= 0 || media.durationScale <= 0)
        return 0;
    return Nominal_FPS_of_measured_rate(media.sampleCount / (static_cast<double>(media.duration) / media.durationScale));
}

double Nominal_FPS_of_measured_rate(double measured)
{
    for (const NominalRate& nominal : kNominalRates) {
        const bool inside = nominal.open ? measured > nominal.low && measured < nominal.high
                                         : measured >= nominal.low && measured <= nominal.high;
        if (inside)
            return nominal.rate;
    }
    return measured;
}

double Get_Average_FPS_for_all_Video_Tracks(Movie movie, SInt32* count, double* averageExpected)
{
    std::vector<Track> tracks = tracksOfType(movie, VideoMediaType);
    if (tracks.empty())
        tracks = tracksOfType(movie, MPEGMediaType);
    if (count)
        *count = static_cast<SInt32>(tracks.size());
    if (averageExpected)
        *averageExpected = 0;
    if (tracks.empty())
        return 0;
    double rates = 0, expectedRates = 0;
    for (Track track : tracks) {
        double expected = 0;
        rates += Get_FPS_frames_per_second(track, nullptr, &expected);
        expectedRates += expected;
    }
    if (averageExpected)
        *averageExpected = expectedRates / tracks.size();
    return rates / tracks.size();
}

OSErr Get_Total_frames_for_Track(Track track, SInt32* frames)
{
    TrackMediaDescription media;
    std::ignore = GetTrackMediaDescription(track, &media);
    if (frames)
        *frames = static_cast<SInt32>(std::min<SInt64>(media.sampleCount, INT32_MAX));
    return noErr;
}

double GetMovie_Size_MB(Movie movie)
{
    SInt64 bytes = 0;
    if (!movie || GetMovieDataSize64(movie, 0, GetMovieDuration(movie), &bytes) != noErr)
        return 0;
    return static_cast<double>(bytes / 1024) / 1024.0;
}

double GetTrackSize_MB(Track track)
{
    SInt64 bytes = 0;
    if (!track || GetTrackDataSize64(track, 0, GetTrackDuration(track), &bytes) != noErr)
        return 0;
    return static_cast<double>(bytes / 1024) / 1024.0;
}

void GetMovie_Size_Formatted(Movie movie, StringPtr text)
{
    const double megabytes = GetMovie_Size_MB(movie);
    char formatted[64];
    if (megabytes >= 1)
        std::snprintf(formatted, sizeof formatted, megabytes < 10 ? "%.1f MB" : "%.0f MB", megabytes);
    else
        std::snprintf(formatted, sizeof formatted, "%.0f k", megabytes * 1000);
    setPString(text, formatted);
}

SInt32 GetMovie_Codec_Name_Number_Type(Movie movie, StringPtr name, OSType* vendor, OSType* type,
                                       bool onlyWithDuration)
{
    setPString(name, "");
    if (vendor)
        *vendor = 0;
    if (type)
        *type = 0;
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        if ((onlyWithDuration && GetTrackDuration(track) == 0) || !isVideo(track))
            continue;
        TrackMediaDescription media;
        if (GetTrackMediaDescription(track, &media) != noErr)
            return 1;
        setPString(name, media.codecName.substr(0, 31));
        if (vendor)
            *vendor = media.vendor;
        if (type)
            *type = media.codecType;
        return 0;
    }
    return 1;
}

SInt32 GetMovie_Codec_Type_and_Vendor_Numbers(Movie movie, OSType* type, OSType* vendor)
{
    return GetMovie_Codec_Name_Number_Type(movie, nullptr, vendor, type, false);
}

OSType GetMovie_Vendor_Number(Movie movie)
{
    OSType vendor = 0, type = 0;
    return movie && GetMovie_Codec_Name_Number_Type(movie, nullptr, &vendor, &type, true) == 0 ? vendor : 0;
}

SInt32 Clear_Movie_sticky_Error(OSErr code)
{
    if (GetMoviesStickyError() != code)
        return 0;
    ClearMoviesStickyError();
    return 1;
}

OSErr Get_Info_about_Movie_File(const FSSpec* file, SInt32* width, SInt32* height, Rect* box, double* seconds)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (box)
        *box = Rect{};
    SInt16 number = 0;
    OSErr result = OpenMovieFile_(file, &number, fsRdPerm);
    if (result != noErr)
        return result;
    Movie movie = nullptr;
    if (NewMovieFromFile(&movie, number, nullptr, nullptr, 0, nullptr) == noErr && movie) {
        if (seconds)
            *seconds = MOVIE__Get_Movie_Duration_Seconds(movie);
        for (long i = 1; i <= GetMovieTrackCount(movie); ++i) {
            Track track = GetMovieIndTrack(movie, i);
            if (!isVideo(track) || GetTrackDuration(track) == 0)
                continue;
            SInt32 sourceWidth = 0, sourceHeight = 0;
            GetTrackSourceDimensions(track, &sourceWidth, &sourceHeight);
            if (width)
                *width = sourceWidth;
            if (height)
                *height = sourceHeight;
            if (box)
                GetMovieBox_(movie, box);
            break;
        }
        DisposeMovie(movie);
    }
    return CloseMovieFile(number);
}

namespace {

SInt16 coordinate(double value)
{
    return static_cast<SInt16>(std::clamp(std::lround(value), -32768L, 32767L));
}

// The track's picture, at the origin or placed by its matrix; false without a picture.
bool trackPicture(Track track, bool placed, Rect* rect)
{
    if (rect)
        *rect = Rect{};
    Fixed width = 0, height = 0;
    GetTrackDimensions(track, &width, &height);
    const bool visual = isVideo(track) || GetTrackMediaType(track) == TextMediaType;
    if (!visual || !rect || width <= 0 || height <= 0)
        return false;
    double corners[2][2] = {{0, 0}, {Fix2X(width), Fix2X(height)}};
    if (placed) {
        MatrixRecord m;
        GetTrackMatrix(track, &m);
        for (auto& corner : corners) {
            const double x = corner[0], y = corner[1];
            corner[0] = x * Fix2X(m.matrix[0][0]) + y * Fix2X(m.matrix[1][0]) + Fix2X(m.matrix[2][0]);
            corner[1] = x * Fix2X(m.matrix[0][1]) + y * Fix2X(m.matrix[1][1]) + Fix2X(m.matrix[2][1]);
        }
    }
    *rect = Rect{coordinate(std::min(corners[0][1], corners[1][1])), coordinate(std::min(corners[0][0], corners[1][0])),
                 coordinate(std::max(corners[0][1], corners[1][1])), coordinate(std::max(corners[0][0], corners[1][0]))};
    return true;
}

}  // namespace

SInt32 Get_Track_Clip_Region_Rect(Track track, Rect* rect)
{
    return trackPicture(track, false, rect) ? 0 : -1;
}

SInt32 Get_Track_Bounds_Rect(Track track, Rect* rect)
{
    return trackPicture(track, true, rect) ? 0 : -1;
}

SInt32 Get_Track_Display_Bounding_Rect(Track track, Rect* rect)
{
    return Get_Track_Bounds_Rect(track, rect);
}
