#include "video_track_verifying.h"

#include "core/text/translation.h"
#include "movie/movie_box.h"
#include "movie/overlapping_tracks.h"
#include "movie_window_sizes.h"
#include "moviewindow/source/source_movie_storing.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"

namespace {

constexpr Rect kStartingBox{0, 0, 240, 320};

CFRef<CFStringRef> formatted(CFStringRef format, CFStringRef title, long count)
{
    return CFRef<CFStringRef>::adopt(count < 0 ? CFStringCreateWithFormat(nullptr, nullptr, format, title)
                                               : CFStringCreateWithFormat(nullptr, nullptr, format, static_cast<int>(count), title));
}

}  // namespace

void KQVerifyVideoTracks()
{
    WindowRef timelineWindow = nullptr, movieWindow = nullptr;
    if (!Get_Front_Timeline_and_Source_movie_Pair(timelineWindow, movieWindow)) {
        Msg(KQTranslate(CFSTR("Could not find a Timeline."), CFSTR("message")));
        return;
    }
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(movieWindow);
    if (!qtMovie)
        return;
    CFStringRef rawTitle = nullptr;
    std::ignore = CopyWindowTitleAsCFString(movieWindow, &rawTitle);
    const auto title = CFRef<CFStringRef>::adopt(rawTitle);
    const long pairs = KQCountOverlappingSplicedTracks(qtMovie);
    if (pairs == 0) {
        if (title && CFStringGetLength(title.get()) > 0)
            Msg(formatted(KQTranslate(CFSTR("There are no overlapping tracks in %@."), CFSTR("message")), title.get(), -1).get());
        else
            Msg(KQTranslate(CFSTR("There are no overlapping tracks."), CFSTR("message")));
        return;
    }
    const auto question = formatted(
        KQTranslate(CFSTR("There are %d tracks that will be repositioned in movie %@ and these changes cannot be undone. "
                          "Do you wish to proceed?"),
                    CFSTR("message")),
        title ? title.get() : CFSTR(""), pairs);
    if (Msg_cf(kMsgKindYesNo, question.get()) != 1)
        return;
    const Movie movie = qtMovie->quickTimeMovie();
    MOVIE_RESIZE__KQUnpackStackIfOverlappingStacks(qtMovie, movie);
    Rect box = kStartingBox;
    MOVIE_RESIZE__Calculate_Movie_Box_from_USER_DATA_tracks_closest_to_existing_box_height__y702(qtMovie, movie, &box);
    SetMovieBox_(movie, &box);
    MOVIE_RESIZE__to_Natural_Bounds(movieWindow);
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(movieWindow, true);
}
