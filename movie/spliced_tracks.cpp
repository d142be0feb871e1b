#include "movie/spliced_tracks.h"

#include "movie/track_offsets.h"
#include "movie/user_data_text.h"

namespace {

constexpr OSType kPosition = 0x53505F50;   // 'SP_P'
constexpr OSType kAcross = 0x53505F48;     // 'SP_H'
constexpr OSType kDown = 0x53505F56;       // 'SP_V'
constexpr OSType kUniqueId = 0x555F4944;   // 'U_ID'

}  // namespace

SInt32 USER_DATA_TEXT__SPLICED_TRACKS__Set_SPLICED_TRACK_position_INFO(Track track, SInt32 position, SInt32 across,
                                                                       SInt32 down, ConstStr255Param uniqueId)
{
    if (!track)
        return -1;
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kPosition, position);
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kAcross, across);
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kDown, down);
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kUniqueId, uniqueId);
    return 0;
}

Track USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position_with_longest_END_Time(Movie movie,
                                                                                                  SInt32 position,
                                                                                                  OSType type1,
                                                                                                  OSType type2)
{
    if (position == 0 || static_cast<SInt32>(type1) <= 0)
        return nullptr;
    Track latest = nullptr;
    double latestEnd = 0;
    const long count = GetMovieTrackCount(movie);
    for (long index = 1; index <= count; ++index) {
        const Track track = GetMovieIndTrack(movie, index);
        const OSType type = GetTrackMediaType(track);
        if ((type != type1 && type != type2) || USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) != position)
            continue;
        if (const double end = TRACK__get_end_time(movie, track); end > latestEnd) {
            latest = track;
            latestEnd = end;
        }
    }
    return latest;
}
