#include "movie/track_editing.h"

#include "movie/track_offsets.h"

#include "core/cocoa_extensions.h"
#include "core/console.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/media/qtmovie.h"
#include "platform/saving/replacement_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

constexpr double kFineNudge = 0.01;
constexpr double kCoarseNudge = 0.05;
constexpr SInt32 kFineNudges = 4;
constexpr SInt32 kShortestSound = 10;

bool isSound(Track track)
{
    return GetTrackMediaType(track) == SoundMediaType;
}

bool tracksOfEqualLength(Movie movie)
{
    const long count = GetMovieTrackCount(movie);
    for (long index = 2; index <= count; ++index)
        if (GetTrackDuration(GetMovieIndTrack(movie, index)) != GetTrackDuration(GetMovieIndTrack(movie, 1)))
            return false;
    return true;
}

}  // namespace

SInt32 TRACKS__Adjust_Offset_so_smallest_offset_is_Zero(Movie movie)
{
    const long count = GetMovieTrackCount(movie);
    if (count < 1)
        return 0;
    TimeValue smallest = std::numeric_limits<TimeValue>::max();
    for (long index = 1; index <= count; ++index)
        smallest = std::min(smallest, GetTrackOffset(GetMovieIndTrack(movie, index)));
    if (smallest > 0)
        for (long index = 1; index <= count; ++index) {
            Track track = GetMovieIndTrack(movie, index);
            SetTrackOffset(track, GetTrackOffset(track) - smallest);
        }
    return 0;
}

TimeValue TRACK__Nudge_Step(Movie movie, SInt32 n)
{
    const double seconds = n <= kFineNudges ? kFineNudge : kCoarseNudge;
    return static_cast<TimeValue>(GetMovieTimeScale(movie) * seconds);
}

void TRACK__Nudge_Sound(Movie movie, TimeValue shift)
{
    const long count = GetMovieTrackCount(movie);
    bool soundFits = true;
    for (long index = 1; index <= count; ++index)
        if (Track track = GetMovieIndTrack(movie, index); isSound(track) && GetTrackOffset(track) + shift < 0)
            soundFits = false;
    for (long index = 1; index <= count; ++index) {
        Track track = GetMovieIndTrack(movie, index);
        if (isSound(track) == soundFits)
            SetTrackOffset(track, std::max<TimeValue>(0, GetTrackOffset(track) + (soundFits ? shift : -shift)));
    }
    TRACKS__Adjust_Offset_so_smallest_offset_is_Zero(movie);
}

SoundStretch TRACK__Stretch_Sound_Step(Movie movie, double factor, double multiplier)
{
    if (Count_Number_of_Tracks_of_type_in_Movie(movie, VideoMediaType, 1) + Count_Number_of_Tracks_of_type_in_Movie(movie, MPEGMediaType, 1) > 1)
        return SoundStretch::manyVideoTracks;
    const SInt32 sounds = Count_Number_of_Tracks_of_type_in_Movie(movie, SoundMediaType, 1);
    if (sounds > 1)
        return SoundStretch::manySoundTracks;
    Track sound = sounds == 1 ? Get_Nth_Track_of_Type(movie, SoundMediaType, 1, 1) : nullptr;
    if (!sound)
        return SoundStretch::noSoundTrack;
    const auto step = static_cast<TimeValue>(static_cast<TimeValue>(GetMovieTimeScale(movie) / 20) * multiplier);
    const TimeValue duration = GetTrackDuration(sound);
    const TimeValue change = factor < 1 ? -step : factor > 1 ? step : 0;
    std::ignore = ScaleTrackSegment(sound, 0, duration, std::max<TimeValue>(kShortestSound, duration + change));
    return SoundStretch::stretched;
}

SInt32 Equalise_all_movie_track_durations(Movie movie)
{
    if (!movie)
        return 1;
    const long count = GetMovieTrackCount(movie);
    if (count < 2)
        return -1;
    for (long index = 1; index <= count; ++index)
        SetTrackOffset(GetMovieIndTrack(movie, index), 0);
    const SInt32 reference = std::max<SInt32>(1, TRACK__get_First_Video_Track_Number(movie));
    const TimeValue target = GetTrackDuration(GetMovieIndTrack(movie, reference));
    SInt32 result = 0;
    for (long index = 1; index <= count; ++index) {
        if (index == reference)
            continue;
        Track track = GetMovieIndTrack(movie, index);
        if (const OSErr error = ScaleTrackSegment(track, 0, GetTrackDuration(track), target); error != noErr)
            result = error;
    }
    return result;
}

SInt32 Equalize_track_times_for_a_movie_on_disk(const std::string& path)
{
    if (path.empty())
        return -1;
    Movie movie = nullptr;
    if (const OSErr error = NewMovieFromPath(path, &movie); error != noErr || !movie) {
        Show_cStr(("Equalize_track_times_for_a_movie_on_disk: cannot open " + path).c_str(), 1);
        return error != noErr ? error : -1;
    }
    const auto made = CFRef<QTMovie*>::adopt(new QTMovie(movie, path));
    if (tracksOfEqualLength(movie))
        return 0;
    Equalise_all_movie_track_durations(movie);
    const std::string extension = std::filesystem::path(path).extension().string();
    const std::string written = KQTemporaryFilePath(
        CFSTR("equalised"), extension.size() > 1 ? CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(extension.substr(1))).get() : nullptr);
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    const auto attributes = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const bool saved = !written.empty() &&
                       made->writeToFile_withAttributes(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(written)).get(), attributes.get()) &&
                       platform::saving::moveFileReplacing(written, path);
    if (saved)
        return 0;
    std::error_code ignored;
    if (!written.empty())
        std::filesystem::remove(written, ignored);
    Show_cStr(("Equalize_track_times_for_a_movie_on_disk: cannot save " + path).c_str(), 1);
    return ioErr;
}

SInt32 Boost_Movie_Audio_Tracks(Movie movie, double percentage)
{
    if (!movie)
        return -1;
    const auto volume = static_cast<SInt16>(std::clamp(percentage * 256 / 100, 0.0, 32767.0));
    for (long index = 1; index <= GetMovieTrackCount(movie); ++index)
        if (Track track = GetMovieIndTrack(movie, index); isSound(track))
            SetTrackVolume(track, volume);
    return 0;
}

bool q_remove_empty_tracks(Movie movie)
{
    std::vector<Track> empty;
    for (long i = 1; movie && i <= GetMovieTrackCount(movie); ++i) {
        Track track = GetMovieIndTrack(movie, i);
        TrackMediaDescription media;
        if (GetTrackMediaDescription(track, &media) == noErr && media.duration == 0)
            empty.push_back(track);
    }
    for (Track track : empty)
        std::ignore = RemoveMovieTrack(movie, track);
    return !empty.empty();
}

SInt32 Delete_all_Text_Tracks_from_movie(Movie movie)
{
    SInt32 removed = 0;
    for (long index = GetMovieTrackCount(movie); index >= 1; --index) {
        const Track track = GetMovieIndTrack(movie, index);
        if (track && GetTrackMediaType(track) == TextMediaType && RemoveMovieTrack(movie, track) == noErr)
            ++removed;
    }
    return removed;
}
