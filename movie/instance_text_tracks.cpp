// Readers of the instance text tracks of made movies.
#include "movie/instance_text_tracks.h"

#include "movie/text_track_layers.h"
#include "movie/text_track_reading.h"
#include "core/xml_elements.h"
#include "platform/cf/string.h"

#include <cmath>

double TEXT_TRACK__Get_Custom_Playback_Rate_at_time__1002(double movieSeconds, Movie movie)
{
    const Track track = movie ? Find_TEXT_Track_with_LAYER(movie, kTextLayerPlaybackRate) : nullptr;
    if (!track)
        return -1;
    CFStringRef text = nullptr;
    const OSErr error = TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(movie, track, movieSeconds, &text,
                                                                                      nullptr);
    const auto owned = CFRef<CFStringRef>::adopt(text);
    if (error != noErr)
        return error < 0 ? error : -1;
    if (!owned)
        return -1;
    // A number too large to hold is no rate.
    const double rate = CFStringGetDoubleValue(owned.get());
    return std::isfinite(rate) ? rate : 0;
}

double TEXT_TRACK__Get_Original_Instance_Start_Time_given_Movie_Time(double movieSeconds, Movie movie)
{
    const Track track = movie ? Find_TEXT_Track_with_LAYER(movie, kTextLayerInstanceStart) : nullptr;
    const TimeScale scale = track ? GetTrackMediaTimeScale(track) : 0;
    if (scale <= 0)
        return -1;
    CFStringRef text = nullptr;
    TimeValue sampleStart = 0;
    const OSErr error =
        TEXT_TRACK__Get_Text_Track__as_CFSTRING__from_TRACK_time__908(movie, track, movieSeconds, &text, &sampleStart);
    const auto owned = CFRef<CFStringRef>::adopt(text);
    if (error != noErr)
        return error < 0 ? error : -1;
    const auto start = CFRef<CFStringRef>::adopt(owned ? XML__Get_data(CFSTR("instance_start"), owned.get()) : nullptr);
    const double value = start ? CFStringGetDoubleValue(start.get()) : -1;
    return value - static_cast<double>(sampleStart) / scale;
}

unsigned long MOVIE_TRACK___Count_Interesting_Times_in_Track(Track track)
{
    if (!track || GetTrackDuration(track) == 0 || GetTrackMediaTimeScale(track) <= 0)
        return 0;
    return static_cast<unsigned long>(Count_Interesting_Times_for_Track(track));
}
