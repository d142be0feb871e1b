#include "movie/window/movie_resizing.h"

#include "movie/track_offsets.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/player/movie_control.h"
#include "movie/player/movie_display.h"
#include "movie/window/source_movie_storing.h"
#include "movie/remembered_windows.h"
#include "movie/user_data_text.h"
#include "movie/player/source_movie_window.h"
#include "ui/window_registry.h"

namespace {

constexpr SInt16 kSmallestNaturalSide = 20;
constexpr SInt16 kDefaultWidth = 320;
constexpr SInt16 kDefaultHeight = 240;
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

QTMovie* MOVIE_RESIZE__QTMovie_of_Arranged_Window(WindowRef window)
{
    if (Movie_Display_Class__* display = Movie_Display_Object(window))
        return display->qt_Movie_MD.get();
    if (window && windowType_F(window) == SOURCE_MOVIE_WINDOW)
        if (auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW)))
            return source->qt_movie.get();
    return nullptr;
}

SInt32 MOVIE_RESIZE__to_Natural_Bounds(WindowRef window)
{
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    if (!qtMovie)
        return -1;
    const Movie movie = qtMovie->quickTimeMovie();
    Rect old{};
    GetMovieBox_(movie, &old);
    Rect natural{};
    GetMovieNaturalBoundsRect(movie, &natural);
    SInt16 width = static_cast<SInt16>(natural.right - natural.left);
    SInt16 height = static_cast<SInt16>(natural.bottom - natural.top);
    if (width < kSmallestNaturalSide || height < kSmallestNaturalSide) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    Rect box{old.top, old.left, static_cast<SInt16>(old.top + height), static_cast<SInt16>(old.left + width)};
    Adjust_Rect_so_it_is_closest_Height(box, old.bottom - old.top);
    const bool deactivate = Movie_has_MPEG_1(movie) == 0;
    if (deactivate)
        SetMovieActive(movie, false);
    SetMovieBox_(movie, &box);
    if (deactivate)
        SetMovieActive(movie, true);
    if (Movie_Display_Class__* display = Movie_Display_Object(window)) {
        display->movie_Width = box.right - box.left;
        display->movie_Height = box.bottom - box.top;
        display->movie_Rect = box;
        display->Force_Zoom_to_Movie_Size();
    } else if (auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW))) {
        const double bar = source->movie_view ? source->movie_view->controllerBarHeight() : 0;
        SizeWindow(window, static_cast<SInt16>(box.right - box.left),
                   static_cast<SInt16>(box.bottom - box.top + static_cast<SInt16>(bar)), true);
    }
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
