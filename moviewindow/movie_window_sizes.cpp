#include "movie_window_sizes.h"

#include "movie/front_movie_start.h"
#include "movie/movie_box.h"
#include "movie/movie_resize.h"
#include "movie/movie_control.h"
#include "movie/remembered_windows.h"
#include "movie/spliced_tracks.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window_manager_frame.h"
#include "platform/cf/developer_log.h"
#include "platform/toolbox/events.h"
#include "moviewindow/toolbar_speed.h"
#include "ui/windows/best_screen.h"
#include "ui/windows/window_placement.h"
#include "ui/port_accessors.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr SInt16 kSmallestNaturalSide = 20;
constexpr SInt16 kDefaultWidth = 320;
constexpr SInt16 kDefaultHeight = 240;
constexpr SInt32 kSmallestHalvedWidth = 450;   // per cell across
constexpr SInt32 kScreenMarginRight = 30;
constexpr SInt32 kScreenMarginBottom = 100;
constexpr SInt32 kHeldScreenUpdates = 50;
constexpr int kMostHalvingsToFitScreen = 9;
constexpr double kSmallestWidthToFit = 200;
constexpr double kSmallestHeightToFit = 100;
constexpr double kOffScreenWidth = -30000;   // a width below this reads as 30000
constexpr SInt32 kSidesClearOfTheScreen = 20;   // beside a movie window fitted to its screen

Rect boxOfSize(const Rect& box, SInt32 width, SInt32 height)
{
    return Rect{box.top, box.left, static_cast<SInt16>(box.top + height), static_cast<SInt16>(box.left + width)};
}

// Cells across the grid, or the zoomed angles when fewer are zoomed in.
SInt32 cellsAcross(Movie movie)
{
    SInt32 across = 0;
    SInt32 down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    const SInt32 zoomed = USER_DATA_TEXT__ZOOM_TRACK__Count_Zoomed_in_Tracks__1108(movie);
    return zoomed != 0 && zoomed < across ? zoomed : std::max<SInt32>(across, 1);
}

// The box shown: a source movie window's content less its controller bar (the analyst may have
// resized the window), else the movie's box.
Rect shownBox(WindowRef window, Movie movie)
{
    Rect box{};
    GetMovieBox_(movie, &box);
    if (!window || windowType_F(window) != SOURCE_MOVIE_WINDOW)
        return box;
    auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW));
    if (!source)
        return box;
    Rect content{};
    std::ignore = GetWindowBounds(window, kWindowContentRgn, &content);
    return boxOfSize(box, content.right - content.left, content.bottom - content.top - source->Bottom_Bar_Height());
}

// The movie box after one size step, from the box shown and the movie's natural bounds.
Rect steppedBox(WindowRef window, Movie movie, SInt32 mode, SInt32 cells, const Rect& available, bool holdSize)
{
    Rect natural{};
    GetMovieNaturalBoundsRect(movie, &natural);
    return MOVIE_RESIZE__Stepped_Movie_Box(shownBox(window, movie), mode, cells, available,
                                           natural.right - natural.left, natural.bottom - natural.top, holdSize);
}

// Halves the window's movie, at most 9 times, while the window is wider (above 200) or taller
// (above 100) than the available area.
void halveMovieUntilWindowFits(NSWindow* nsWindow, WindowRef window, const NSRect& available)
{
    for (int halving = 0; halving < kMostHalvingsToFitScreen; ++halving) {
        const NSSize size = nsWindow->frame().size;
        const double width = size.width < kOffScreenWidth ? -kOffScreenWidth : size.width;
        const bool tooWide = width > kSmallestWidthToFit && width > available.size.width;
        const bool tooTall = size.height > kSmallestHeightToFit && size.height > available.size.height;
        if (!tooWide && !tooTall)
            break;
        MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, -1, 1);
    }
}

}  // namespace

MovieSize fittedMovieSize(MovieSize movie, MovieSize room)
{
    if (movie.width <= 0 || movie.height <= 0)
        return movie;
    const SInt64 width = std::max(0, room.width);
    const SInt64 height = std::max(0, room.height);
    if (width * movie.height <= height * movie.width)
        return {static_cast<SInt32>(width), static_cast<SInt32>(width * movie.height / movie.width)};
    return {static_cast<SInt32>(height * movie.width / movie.height), static_cast<SInt32>(height)};
}

MovieSize movieSizeFittingScreen(const NSWindow* window, MovieSize movie, MovieSize around)
{
    if (!window)
        return movie;
    // Also inside the margins that a window moved onto the main screen keeps, and across as far
    // inside as a timeline's movie window must be when the timeline opens.
    const NSSize room = NSWindow_largestContentSizeOnScreen(window);
    const SInt32 across = std::max<SInt32>(2 * kMainScreenInset + kRightEdgeSlack, kSidesClearOfTheScreen);
    const MovieSize inside{static_cast<SInt32>(room.width) - across - around.width,
                           static_cast<SInt32>(room.height) - 2 * kMainScreenInset - around.height};
    if (movie.width <= inside.width && movie.height <= inside.height)
        return movie;
    return fittedMovieSize(movie, inside);
}

void followUserResizesOfMovieWindows()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("NSWindowDidResizeNotification"), nullptr, [](const NSNotification& notice) {
            const WindowRef window = static_cast<NSWindow*>(const_cast<void*>(notice.object()))->windowRef_();
            if (Movie_Display_Class__* display = Movie_Display_Object(window)) {
                if (!display->full_Screen)   // a presentation places its movie itself
                    display->layOutForWindowSize();
                return;
            }
            if (windowType_F(window) != SOURCE_MOVIE_WINDOW)
                return;
            if (auto* source = static_cast<Source_Movie_Class__*>(Object_Ptr(window, SOURCE_MOVIE_WINDOW)))
                source->layOutForWindowSize();
        });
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

void MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(WindowRef window, Movie movie, const Rect& box)
{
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
        source->c_movie_width = box.right - box.left;
        source->c_movie_height = box.bottom - box.top;
        source->Force_Zoom_to_Movie_Size();
    }
}

SInt32 MOVIE_RESIZE__to_Natural_Bounds(WindowRef window)
{
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    if (!qtMovie)
        return -1;
    const Movie movie = qtMovie->quickTimeMovie();
    MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(window, movie, steppedBox(window, movie, 0, 1, Rect{}, true));
    return 0;
}

Rect MOVIE_RESIZE__Stepped_Movie_Box(const Rect& box, SInt32 mode, SInt32 cells, const Rect& available,
                                     SInt32 naturalWidth, SInt32 naturalHeight, bool holdSize)
{
    const SInt32 width = box.right - box.left;
    const SInt32 height = box.bottom - box.top;
    const SInt32 widest = available.right - kScreenMarginRight;
    const SInt32 tallest = available.bottom - kScreenMarginBottom;
    switch (mode) {
    case -1:
        return width > kSmallestHalvedWidth * cells ? boxOfSize(box, width / 2, height / 2) : box;
    case 1:
        return 2 * width <= widest && 2 * height <= tallest ? boxOfSize(box, 2 * width, 2 * height) : box;
    case 0: {
        SInt32 w = naturalWidth;
        SInt32 h = naturalHeight;
        while (!holdSize && (w > widest || h > tallest) && w > 0 && h > 0) {
            w /= 2;
            h /= 2;
        }
        if (w < kSmallestNaturalSide || h < kSmallestNaturalSide) {
            w = kDefaultWidth;
            h = kDefaultHeight;
        }
        Rect natural = boxOfSize(box, w, h);
        Adjust_Rect_so_it_is_closest_Height(natural, height);
        return natural;
    }
    default:
        return box;
    }
}

SInt32 MOVIE_RESIZE__Double_or_Halve_Movie_Size(WindowRef window, SInt32 mode, SInt32 keepScreen)
{
    static bool running = false;
    if (running)
        return kMovieResizeBusy;
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    if (!qtMovie || !qtMovie->quickTimeMovie()) {
        platform::developerLog(platform::LogLevel::Note, "movie/window_sizes", "size step: no movie window with a movie");
        return -1;
    }
    running = true;
    Disable_Screen_Updates(kHeldScreenUpdates);
    const Movie movie = qtMovie->quickTimeMovie();
    const bool holdSize = (GetCurrentKeyModifiers() & optionKey) != 0;
    const Rect resized =
        steppedBox(window, movie, mode, cellsAcross(movie), Get_Available_Window_Position_Rect_2_screens(), holdSize);
    MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(window, movie, resized);
    if (keepScreen == 0)
        WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(nullptr, window);
    Enable_Screen_Updates(kHeldScreenUpdates);
    running = false;
    return 0;
}

namespace {

// The height and width of the window's movie box as shown; 0 x 0 without a movie.
std::pair<SInt32, SInt32> movieBoxSize(WindowRef window, Movie* movie = nullptr)
{
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    const Movie found = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    if (movie)
        *movie = found;
    const Rect box = found ? shownBox(window, found) : Rect{};
    return {box.bottom - box.top, box.right - box.left};
}

// Steps the movie (mode 1 doubles, -1 halves) while more is asked, at most steps times and only
// while a step changes its box.
void stepMovieWhile(WindowRef window, SInt32 mode, SInt32 steps, const std::function<bool(SInt32 height, SInt32 width)>& more)
{
    for (SInt32 step = 0; step < steps; ++step) {
        const auto [height, width] = movieBoxSize(window);
        if (!more(height, width) || MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, mode, 1) != 0 ||
            movieBoxSize(window) == std::make_pair(height, width))
            return;
    }
}

}  // namespace

SInt32 MOVIE_RESIZE__Zoom_Movie_to_fraction_of_full_Height(WindowRef window, double fraction)
{
    Movie movie = nullptr;
    const auto [height, width] = movieBoxSize(window, &movie);
    if (!movie)
        return -1;
    if (height <= 0 || width <= 0)
        return 0;
    Rect natural{};
    GetMovieNaturalBoundsRect(movie, &natural);
    const double target = (natural.bottom - natural.top) * fraction;
    if (target < 40)
        return -1;
    stepMovieWhile(window, 1, 4, [target](SInt32 h, SInt32) { return h < target; });
    stepMovieWhile(window, -1, 4, [target](SInt32 h, SInt32) { return h > target; });
    PREFERENCE__save_HEIGHT_of_last_Movie(movie, window);
    return 0;
}

SInt32 MOVIE_RESIZE__Zoom_Movie_to_until_at_least_HEIGHT(WindowRef window, SInt32 height)
{
    if (!MOVIE_RESIZE__QTMovie_of_Arranged_Window(window))
        return -1;
    stepMovieWhile(window, 1, 5, [height](SInt32 h, SInt32) { return h < height; });
    return 0;
}

SInt32 KQReduceMovieSizeUntilASmallerProportionOfScreenRect(WindowRef window, const Rect& area, double proportion)
{
    const double limit = (area.right - area.left) * proportion;
    stepMovieWhile(window, -1, 16, [limit](SInt32, SInt32 w) { return w > limit; });
    return movieBoxSize(window).second;
}

void MOVIE_RESIZE__Size_Movie_for_Sheet_Placement(WindowRef window, SInt32 state, const Rect& area)
{
    constexpr SInt32 kFullHeightAtLeast = 460;
    constexpr SInt32 kHalfHeightAtLeast = 230;
    constexpr double kHalfHeightWidestShare = 0.6;
    if (state == 2 || state == 4) {
        MOVIE_RESIZE__Zoom_Movie_to_fraction_of_full_Height(window, 1.0);
        MOVIE_RESIZE__Zoom_Movie_to_until_at_least_HEIGHT(window, kFullHeightAtLeast);
    } else if (state == 3 || state == 5) {
        MOVIE_RESIZE__Zoom_Movie_to_fraction_of_full_Height(window, 0.5);
        MOVIE_RESIZE__Zoom_Movie_to_until_at_least_HEIGHT(window, kHalfHeightAtLeast);
        KQReduceMovieSizeUntilASmallerProportionOfScreenRect(window, area, kHalfHeightWidestShare);
    }
}

SInt32 MOVIE_RESIZE__Double_or_Halve_Front_Movie_Size(SInt32 mode)
{
    WindowRef window = nullptr;
    Movie movie = nullptr;
    Get_Front_Movie_Window_and_Movie(window, movie);
    return MOVIE_RESIZE__Double_or_Halve_Movie_Size(window, mode, 0);
}


SInt32 MOVIE_RESIZE__resize_movie_to_be_smaller_than_best_screen(NSWindow* nsWindow, WindowRef window)
{
    if (!nsWindow)
        nsWindow = NSWindow::fromWindowRef(window);
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(nsWindow);
    if (screen < 0)
        return 0;
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(nsWindow, window);
    halveMovieUntilWindowFits(nsWindow, window ? window : nsWindow->windowRef_(), q_SCREEN__Get_Available_Screen_NSRect(screen));
    return 0;
}

SInt32 SCREEN__MOVIE_RESIZE__SHRINK_movie_until_it_fits_on_best_screen(WindowRef window)
{
    NSWindow* nsWindow = NSWindow::fromWindowRef(window);
    if (!nsWindow)
        return -1;
    const SInt32 screen = SCREEN___Get_Best_Screen_to_fit_NSWindow_on__1109(nsWindow);
    if (screen < 0)
        return 0;
    halveMovieUntilWindowFits(nsWindow, window, q_SCREEN__Get_Available_Screen_NSRect(screen));
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(nsWindow, window);
    PREFERENCE__save_Position_of_last_Window_TYPE(nsWindow, window);
    return 0;
}

SInt32 MOVIE_RESIZE__to_Natural_Movie_Size(WindowRef window)
{
    if (!window)
        return -3;
    if (windowType_F(window) != MOVIE_DISPLAY_WINDOW) {
        platform::developerLog(platform::LogLevel::Note, "movie/window_sizes", "natural movie size: not a movie display window");
        return 0;
    }
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (!display || !display->q_Movie_MD)
        return -1;
    Rect box{};
    Rect natural{};
    GetMovieBox_(display->q_Movie_MD, &box);
    GetMovieNaturalBoundsRect(display->q_Movie_MD, &natural);
    MOVIE_RESIZE__Set_Movie_Box_and_Fit_Window(window, display->q_Movie_MD,
                                               boxOfSize(box, natural.right - natural.left, natural.bottom - natural.top));
    return 0;
}

SInt32 MOVIE_RESIZE__Set_the_NATURAL_BOUNDS_to_max_size_given_movieBox_proportions_y510(WindowRef window)
{
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    const Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    if (!movie) {
        platform::developerLog(platform::LogLevel::Note, "movie/window_sizes", "natural bounds: no movie window with a movie");
        return -1;
    }
    Rect box{};
    GetMovieBox_(movie, &box);
    if (MOVIE_RESIZE__VGetMaximunSplicedPosition(qtMovie, movie) <= 1 && box.bottom > box.top) {
        SInt32 width = 0, height = 0;
        MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(movie, &width, &height);
        MOVIE_RESIZE__set_all_Track_Dimensions(qtMovie, movie, width, height);
        Scale_All_Video_Tracks_to_maximum_Source_Width_and_Height(movie,
                                                                  static_cast<double>(box.right - box.left) / (box.bottom - box.top));
    }
    MOVIE_RESIZE__to_Natural_Bounds(window);
    SetMovieActive(movie, true);
    MOVIE__Set_Play_Hints__(movie);
    Set_Movie_Speed_to_Toolbar_speed_Control_Value(movie, 1.0);
    return 0;
}
