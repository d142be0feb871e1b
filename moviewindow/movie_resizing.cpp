#include "movie_resizing.h"

#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/movie_control.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "movie_window_sizes.h"
#include "moviewindow/source/source_movie_storing.h"
#include "ui/translation.h"

namespace {

constexpr double kLargestRatio = 30;

}  // namespace

SInt32 MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(QTMovie* qtMovie, Movie movie)
{
    if (MOVIE_RESIZE__Lay_out_Tracks_using_USER_DATA_TEXT_information(qtMovie, movie) != 0)
        return -1;
    WindowRef window = nullptr;
    if (MOVIE__Get_Window_from_Movie(movie ? movie : qtMovie->quickTimeMovie(), window) == 0 && window)
        MOVIE_RESIZE__to_Natural_Bounds(window);
    return 0;
}

SInt32 MOVIE_RESIZE__front_Movie_to_NATIVE_Source_Dimensions()
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    if (!window || !movie)
        return 0;
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    if (!qtMovie)
        return -1;
    if (MOVIE_RESIZE__VGetMaximunSplicedPosition(qtMovie, movie) > 1) {
        Msg_cf2(CFSTR("That procedure is not available for this movie."));
        return 0;
    }
    SInt32 width = 0;
    SInt32 height = 0;
    MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(movie, &width, &height);
    if (width <= 0 || height <= 0)
        return 0;
    Scale_All_Video_Tracks_to_maximum_Source_Width_and_Height(movie, 0);
    Rect box{};
    GetMovieBox_(movie, &box);
    box = Rect{box.top, box.left, static_cast<SInt16>(box.top + height), static_cast<SInt16>(box.left + width)};
    MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(window, movie, box);
    MOVIE_RESIZE__to_proportions(qtMovie, window, movie, width, height);
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(window, true);
    return 0;
}

SInt32 MOVIE_RESIZE__to_proportions(QTMovie* qtMovie, WindowRef window, Movie movie, double width, double height)
{
    if (!movie || width == 0 || height == 0 || width / height > kLargestRatio || width / height < 0)
        return 0;
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text_info_for_movie_PROPORTIONS(qtMovie, movie, width, height);
    if (USER_DATA__Movie_Contains_User_Data_info(movie) != 0) {
        MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(qtMovie, movie);
    } else {
        Scale_All_Video_Tracks_to_maximum_Source_Width_and_Height(movie, width / height);
        MOVIE_RESIZE__to_Natural_Bounds(window);
    }
    return 0;
}

SInt32 MOVIE_RESIZE__to_proportions(double width, double height)
{
    NSWindow* host = nullptr;
    QTMovie* qtMovie = nullptr;
    WindowRef window = nullptr;
    Movie movie = nullptr;
    QTMOVIE__Get_Front_Movie_Window_and_Movie(host, qtMovie, window, movie);
    if (!movie)
        return 0;
    MOVIE_RESIZE__to_proportions(qtMovie, window, movie, width, height);
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie__v2_911(window, true);
    return 0;
}
