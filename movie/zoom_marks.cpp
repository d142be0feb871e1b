#include "movie/zoom_marks.h"

#include "core/event_pump.h"
#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr OSType kZoomMark = 0x5A4F4F4D;      // 'ZOOM'
constexpr OSType kClapperMark = 0x5A4F4F43;   // 'ZOOC'
constexpr OSType kKeptZoomMark = 0x5A4F4D52;      // 'ZOMR'
constexpr OSType kKeptClapperMark = 0x5A4F4352;   // 'ZOCR'
constexpr SInt16 kShownLayer = -1;
constexpr double kSettleSeconds = 0.1;

std::vector<Track> markedVideoTracks(QTMovie* qtMovie)
{
    return SPLICED_TRACKS__Video_Tracks(qtMovie ? qtMovie->quickTimeMovie() : nullptr, false);
}

SInt32 mark(Track track, OSType key)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, key, &value);
    return static_cast<SInt32>(value);
}

void show(Track track, SInt32 zoom)
{
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kZoomMark, zoom);
    SetTrackLayer(track, zoom != 0 ? kShownLayer : 0);
}

// The distinct clapper positions whose first track is shown (with p above 0: shown as p). A clapper
// mark beyond the movie's positions counts as a position of its own.
SInt32 shownClapperPositions(QTMovie* movie, SInt32 p)
{
    std::set<SInt32> seen;
    SInt32 count = 0;
    for (Track track : markedVideoTracks(movie)) {
        const SInt32 clapper = mark(track, kClapperMark);
        if (clapper <= 0 || !seen.insert(clapper).second)
            continue;
        const SInt32 zoom = mark(track, kZoomMark);
        count += p == 0 ? zoom > 0 : (zoom == p && zoom > 0);
    }
    return count;
}

}  // namespace

bool USER_DATA_TEXT__ZOOM_TRACK__DoesMovieContainAZommedInOnTrack(QTMovie* movie)
{
    for (Track track : markedVideoTracks(movie))
        if (mark(track, kZoomMark) != 0)
            return true;
    return false;
}

bool USER_DATA_TEXT__ZOOM_TRACK__KQDoesMovieContrainAZoomOutTrackMadeUsingAClapperClickInTheMovieClapper(QTMovie* movie)
{
    for (Track track : markedVideoTracks(movie))
        if (mark(track, kClapperMark) > 0)
            return true;
    return false;
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__Set_Tracks_with_this_position_as_the_ZOOM_INTO_Track(QTMovie* qtMovie, Movie,
                                                                                      SInt32 target, SInt32 requested)
{
    if (USER_DATA_TEXT__ZOOM_TRACK__KQDoesMovieContrainAZoomOutTrackMadeUsingAClapperClickInTheMovieClapper(qtMovie)) {
        USER_DATA_TEXT__ZOOM_TRACK__KQDoNewZoomInOnThisTrackRespectingPreviouslyHiddenTracksUingTheClappers(qtMovie,
                                                                                                        requested);
        return 0;
    }
    for (Track track : markedVideoTracks(qtMovie))
        show(track, target > 0 && USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) == target ? target : 0);
    return 0;
}

void USER_DATA_TEXT__ZOOM_TRACK__KQDoNewZoomInOnThisTrackRespectingPreviouslyHiddenTracksUingTheClappers(QTMovie* movie,
                                                                                                     SInt32 p)
{
    if (!USER_DATA_TEXT__ZOOM_TRACK_KQIsThisTrackOneOfTheZoomedOutClapperSetTracks(movie, p))
        return;
    if (USER_DATA_TEXT__ZOOM_TRACK__KQIsThereMoreThanOneZoomInOnTrackForClapaperZoomedOutTracks(movie))
        USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomInForThisPosition(movie, p);
    else if (USER_DATA_TEXT__ZOOM_TRACK__KQIsThisTheOnlySplicedPositionVisibleFromTheClapperSubset(movie, p) != 0)
        USER_DATA_TEXT__ZOOM_TRACK__KQZoomOutAllClapperAvailablePositions(movie);
    else
        USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomOutForThisPositionConsideringClapperStates(movie, p);
}

bool USER_DATA_TEXT__ZOOM_TRACK_KQIsThisTrackOneOfTheZoomedOutClapperSetTracks(QTMovie* movie, SInt32 p)
{
    if (p == 0)
        return false;
    for (Track track : markedVideoTracks(movie))
        if (mark(track, kClapperMark) == p)
            return true;
    return false;
}

bool USER_DATA_TEXT__ZOOM_TRACK__KQIsThereMoreThanOneZoomInOnTrackForClapaperZoomedOutTracks(QTMovie* movie)
{
    return shownClapperPositions(movie, 0) > 1;
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__KQIsThisTheOnlySplicedPositionVisibleFromTheClapperSubset(QTMovie* movie, SInt32 p)
{
    return p > 0 ? shownClapperPositions(movie, p) : 0;
}

void USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomInForThisPosition(QTMovie* movie, SInt32 p)
{
    if (p == 0)
        return;
    for (Track track : markedVideoTracks(movie))
        if (const SInt32 zoom = mark(track, kZoomMark); zoom > 0 && zoom != p)
            show(track, 0);
}

void USER_DATA_TEXT__ZOOM_TRACK__KQSetKeyboardZoomOutForThisPositionConsideringClapperStates(QTMovie* movie, SInt32 p)
{
    if (p == 0)
        return;
    for (Track track : markedVideoTracks(movie))
        if (mark(track, kClapperMark) > 0)
            show(track, USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track) == p ? p : 0);
}

void USER_DATA_TEXT__ZOOM_TRACK__KQZoomOutAllClapperAvailablePositions(QTMovie* movie)
{
    for (Track track : markedVideoTracks(movie)) {
        if (const SInt32 clapper = mark(track, kClapperMark); clapper > 0)
            show(track, clapper);
        else
            SetTrackLayer(track, 0);
    }
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__IfAllTracksAreInAZoomedInStateThenSetZoomsToZero(QTMovie* movie)
{
    const std::vector<Track> tracks = markedVideoTracks(movie);
    for (Track track : tracks)
        if (mark(track, kZoomMark) == 0)
            return 0;
    for (Track track : tracks)
        show(track, 0);
    return 0;
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__Set_Track_Layers_According_to_Zoom_State(QTMovie* movie)
{
    const std::vector<Track> tracks = markedVideoTracks(movie);
    std::set<SInt16> layers;
    for (Track track : tracks) {
        SetTrackLayer(track, mark(track, kZoomMark) != 0 ? kShownLayer : 0);
        layers.insert(GetTrackLayer(track));
    }
    if (layers.size() == 1)
        for (Track track : tracks)
            SetTrackLayer(track, 0);
    return USER_DATA_TEXT__ZOOM_TRACK__IfAllTracksAreInAZoomedInStateThenSetZoomsToZero(movie);
}

SInt32 USER_DATA_TEXT__ZOOM_TRACK__KQ_Only_zoomed_in_on_this_stack_for_normal_keyboard_zooming_41001(QTMovie* movie,
                                                                                                    SInt32)
{
    if (!USER_DATA_TEXT__ZOOM_TRACK__KQDoesMovieContrainAZoomOutTrackMadeUsingAClapperClickInTheMovieClapper(movie))
        return 0;
    for (Track track : markedVideoTracks(movie)) {
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kZoomMark, 0);
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kClapperMark, 0);
    }
    core::handleNextEvent(kSettleSeconds);
    return 0;
}

SInt32 USER_DATA_TEXT__SetStateOfOtherTracksToMatch_ifInSameSplicedposition408(QTMovie* movie, Track track, OSType key)
{
    const SInt32 position = USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(track);
    if (position < 1) {
        platform::developerLog(platform::LogLevel::Note, "movie/zoom_marks", "matching tracks: the track has no position");
        return 0;
    }
    const SInt32 value = mark(track, key);
    for (Track other : markedVideoTracks(movie))
        if (other != track && USER_DATA_TEXT__SPLICED_TRACKS__Is_Track_a_Spliced_Track(other) == position)
            USER_DATA_TEXT__Set_Movie_Track_Text(other, key, value);
    return 0;
}

void USER_DATA_TEXT__ZOOM_TRACK__KQRememberThenClearAllZoomedData(QTMovie* movie)
{
    for (Track track : markedVideoTracks(movie)) {
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kKeptClapperMark, mark(track, kClapperMark));
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kClapperMark, 0);
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kKeptZoomMark, mark(track, kZoomMark));
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kZoomMark, 0);
    }
}

void USER_DATA_TEXT__ZOOM_TRACK__KQRestoreAllRememberedZoomedData(QTMovie* movie)
{
    for (Track track : markedVideoTracks(movie)) {
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kClapperMark, mark(track, kKeptClapperMark));
        USER_DATA_TEXT__Set_Movie_Track_Text(track, kZoomMark, mark(track, kKeptZoomMark));
    }
}

SInt32 TRACK__Remove_Video_and_Audio_tracks_if_they_are_ZOOMED_to_zero_and_hidden(QTMovie* qtMovie)
{
    Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    const std::vector<Track> tracks = SPLICED_TRACKS__Video_Tracks(movie, false);
    const bool zoomed = std::any_of(tracks.begin(), tracks.end(), [](Track track) { return mark(track, kZoomMark) != 0; });
    if (!zoomed)
        return 0;
    for (Track track : tracks)
        if (mark(track, kZoomMark) == 0)
            std::ignore = RemoveMovieTrack(movie, track);
    UpdateMovie(movie);
    return 0;
}
