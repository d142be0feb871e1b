// Readers of the instance text tracks of made movies.
#include "movie/instance_text_tracks.h"

#include "movie/text_track_layers.h"
#include "movie/text_track_reading.h"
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
