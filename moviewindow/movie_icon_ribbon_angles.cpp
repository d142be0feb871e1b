// Showing and hiding one angle of a multi-angle movie from its window's icon ribbon.
#include "movie_icon_ribbon.h"

#include "core/event_pump.h"
#include "movie/movie_resize.h"
#include "movie/movie_control.h"
#include "movie/spliced_tracks.h"
#include "movie/user_data_text.h"
#include "angle_zoom.h"
#include "movie/zoom_marks.h"
#include "platform/cf/developer_log.h"
#include "ui/windows/screen_updates.h"

namespace {

constexpr OSType kAngleZoomMark = 0x5A4F4F4D;      // 'ZOOM'
constexpr OSType kAngleClapperMark = 0x5A4F4F43;   // 'ZOOC'

SInt32 angleZoomMark(Track track)
{
    double value = 0;
    USER_DATA_TEXT__Get_Movie_Track_Text(track, kAngleZoomMark, &value);
    return static_cast<SInt32>(value);
}

void angleNote(const char* text)
{
    platform::developerLog(platform::LogLevel::Note, "movie/icon_ribbon", "%s", text);
}

bool togglingAngle = false;

// Clears the re-entry flag and gives the screen back when the toggle returns.
struct AngleToggleGuard {
    explicit AngleToggleGuard(const MovieIconRibbonAngleToggle& steps) : steps_(steps)
    {
        togglingAngle = true;
        Disable_Screen_Updates(steps.nest);
        g_Disable_DisableScreenUpdates__2 = 1000;
    }
    ~AngleToggleGuard()
    {
        if (steps_.settleSeconds > 0)
            core::handleNextEvent(steps_.settleSeconds);
        g_Disable_DisableScreenUpdates__2 = 0;
        Enable_Screen_Updates(-1);
        togglingAngle = false;
    }
    void step() const
    {
        if (steps_.stepNest > 0)
            Disable_Screen_Updates(steps_.stepNest);
    }
    AngleToggleGuard(const AngleToggleGuard&) = delete;
    AngleToggleGuard& operator=(const AngleToggleGuard&) = delete;

private:
    const MovieIconRibbonAngleToggle& steps_;
};

}  // namespace

SInt32 MovieIconRibbon_Toggle_Angle(WindowRef window, QTMovie* qtMovie, SInt32 angle,
                                    const MovieIconRibbonAngleToggle& steps)
{
    if (togglingAngle) {
        angleNote("angle toggle: refused while one runs");
        return -1;
    }
    const Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    Track track = movie ? USER_DATA_TEXT__SPLICED_TRACKS__Get_Movie_Track_with_SPLICED_position(movie, angle) : nullptr;
    if (!track) {
        angleNote("angle toggle: no track at that position");
        return -1;
    }
    const AngleToggleGuard guard(steps);
    SInt32 value = angleZoomMark(track);
    const bool wasPlaying = GetMovieRate(movie) != 0;
    MOVIE__Stop_All_Movies();
    guard.step();
    if (USER_DATA_TEXT__ZOOM_TRACK__Does_Movie_Contain__a_ZOOM_IN_Track(movie) == 0) {
        USER_DATA_TEXT__ZOOM_TRACK__QT_Set_All_tracks_to_ZOOMED_in_on(qtMovie);
        value = angle;
    }
    USER_DATA_TEXT__Set_Movie_Track_Text(track, kAngleZoomMark, value != 0 ? 0 : angle);
    USER_DATA_TEXT__SetStateOfOtherTracksToMatch_ifInSameSplicedposition408(qtMovie, track, kAngleZoomMark);
    USER_DATA_TEXT__ZOOM_TRACK__Set_Track_Layers_According_to_Zoom_State(qtMovie);
    guard.step();
    MOVIE_RESIZE__Zoom_in_on_track__804(movie, wasPlaying, window, angle, true);
    guard.step();
    USER_DATA_TEXT__CopyValuesOfTrackType(qtMovie, kAngleZoomMark, kAngleClapperMark);
    return 0;
}
