#include "track_arrangement.h"

#include "movie/services.h"
#include "movie/movie_resize.h"
#include "movie/movie_view.h"
#include "moviemaking/organiser/organiser_popup.h"
#include "movie/movie_control.h"
#include "movie/track_offsets.h"
#include "movie/user_data_text.h"
#include "movie_display.h"
#include "movie_resizing.h"
#include "movie_window_sizes.h"
#include "moviewindow/source/source_movie_storing.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "window_groups.h"
#include "core/window_types.h"
#include "ui/windows/window_registry.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr SInt32 kLargestArrangedCount = 12;
constexpr OSType kArrangedAcrossKey = 0x53505F48;   // 'SP_H'
constexpr OSType kArrangedDownKey = 0x53505F56;     // 'SP_V'

bool isFullScreenVariation(SInt32 variation)
{
    return variation == MOVIE_DISPLAY_FULL_SCREEN || variation == MOVIE_DISPLAY_FULL_SCREEN_SPLICED
           || variation == MOVIE_DISPLAY_FULL_SCREEN_OVERLAID || variation == MOVIE_DISPLAY_FULL_SCREEN_ALL_FRAMES;
}

// The number read from the start of the text (after blanks); 0 when it is no number.
long numberIn(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

void storeGridNumber(Movie movie, OSType key, long value)
{
    Str255 text{};
    const std::string digits = std::to_string(value);
    text[0] = static_cast<UInt8>(digits.size());
    std::copy(digits.begin(), digits.end(), text + 1);
    USER_DATA_TEXT__Set_MOVIE_and_TRACK_Text(movie, key, text);
}

// A source movie window goes back into the group of its timeline window.
void regroupWithTimeline(WindowRef window)
{
    if (windowType_F(window) == SOURCE_MOVIE_WINDOW)
        WINDOW_GROUP__Group_Timeline_and_Source_Window__1012(NSWindow::fromWindowRef(window), 1, 0);
}

}  // namespace

std::vector<std::string> TRACK_ARRANGEMENT__Menu_Items_for_Number_of_SPLICED_Tracks(SInt32 n)
{
    static const std::vector<std::vector<std::string>> kItems = {
        {"1 x 2", "2 x 1"},
        {"1 x 3", "3 x 1"},
        {"1 x 4", "2 x 2", "4 x 1"},
        {"1 x 5", "2 x 3", "3 x 2", "5 x 1"},
        {"1 x 6", "2 x 3", "3 x 2", "6 x 1"},
        {"1 x 7", "2 x 4", "4 x 2", "7 x 1"},
        {"1 x 8", "2 x 4", "4 x 2", "8 x 1"},
        {"1 x 9", "2 x 5", "3 x 3", "5 x 2", "9 x 1"},
        {"1 x 10", "2 x 5", "3 x 4", "4 x 3", "5 x 2", "10 x 1"},
        {"1 x 11", "2 x 6", "3 x 4", "4 x 3", "6 x 2", "11 x 1"},
        {"1 x 12", "2 x 6", "3 x 4", "4 x 3", "6 x 2", "12 x 1"},
    };
    if (n < 2)
        return {};
    if (n > kLargestArrangedCount)
        return {"menu choices not defined"};
    return kItems[static_cast<std::size_t>(n - 2)];
}

SInt32 TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement(const std::string& title, QTMovie* qtMovie,
                                                                      bool fullScreen, WindowRef window)
{
    const Movie movie = qtMovie ? qtMovie->quickTimeMovie() : nullptr;
    const std::size_t split = title.find('x');
    if (!movie || split == std::string::npos)
        return 0;
    const long across = numberIn(title.substr(0, split));
    const long down = numberIn(title.substr(split + 1));
    if (down <= 0)
        return 0;
    USER_DATA_TEXT__ZOOM_TRACK__Turn_OFF_Zooming_for_all_tracks(movie);
    storeGridNumber(movie, kArrangedAcrossKey, across);
    storeGridNumber(movie, kArrangedDownKey, down);
    if (fullScreen) {
        MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_fit_SPLICED_Tracks(qtMovie, movie);
        MOVIE_RESIZE__Rescale_all_Track_Dimensions_to_largest_SOURCE_Dimensions_and_USER_PROPORTION_info(qtMovie, movie);
        FULL_SCREEN__Position_Movie_in_centre_of_Window_using_Movie_Presentation_Options(window, movie, nullptr);
    } else {
        MOVIE_RESIZE__MASTER__Resize_Movie_using_USER_DATA_TEXT_information(qtMovie, movie);
    }
    MOVIE_REFERENCE__Update_Movie_Resource_if_Timeline_Source_Movie(window);
    regroupWithTimeline(window);
    return 0;
}

SInt32 NSMenu__Handle_right_command_Click_in_QTMovieView(NSView* view, const NSEvent*)
{
    NSWindow* host = view ? view->window() : nullptr;
    const WindowRef window = host ? host->windowRef_() : nullptr;
    QTMovie* qtMovie = MOVIE_RESIZE__QTMovie_of_Arranged_Window(window);
    if (!qtMovie) {
        platform::developerLog(platform::LogLevel::Note, "movie/track_arrangement",
                               "no movie display or source movie window with a movie");
        return -1;
    }
    const Movie_Display_Class__* display = Movie_Display_Object(window);
    const bool fullScreen = display && isFullScreenVariation(display->variation);
    const Movie movie = qtMovie->quickTimeMovie();
    if (!movie)
        return -2;
    const CFRef<QTMovie*> keep = CFRef<QTMovie*>::retain(qtMovie);
    MOVIE__Stop_All_Movies();

    SInt32 across = 0, down = 0;
    USER_DATA_TEXT__Get_MAXIUMUM_Horizontal_and_Vertical_Spliced_Tracks_Layout(movie, &across, &down);
    SInt32 tracks = Count_Number_of_Tracks_of_type_in_Movie(movie, VideoMediaType, 1);
    if (tracks == 0)
        tracks = Count_Number_of_Tracks_of_type_in_Movie(movie, MPEGMediaType, 1);
    const std::vector<std::string> titles =
        TRACK_ARRANGEMENT__Menu_Items_for_Number_of_SPLICED_Tracks(std::min(across * down, tracks));
    std::vector<CFRef<CFStringRef>> texts;
    std::vector<Organiser_Popup_Item> items;
    for (const std::string& title : titles) {
        texts.push_back(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, title.c_str(), kCFStringEncodingUTF8)));
        items.push_back({texts.back().get(), true, items.empty()});
    }
    if (const SInt32 chosen = Organiser_Popup_Choice(items); chosen > 0)
        TRACK_ARRANGEMENT__Process_menu_response_for_track_Arrangement(titles[static_cast<std::size_t>(chosen - 1)],
                                                                       keep.get(), fullScreen, window);
    regroupWithTimeline(window);
    return 0;
}

void registerTrackArrangementMenu()
{
    movieServices().trackArrangementMenu = [](NSView* view, const NSEvent* event) {
        NSMenu__Handle_right_command_Click_in_QTMovieView(view, event);
    };
}
