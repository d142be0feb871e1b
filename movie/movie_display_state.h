// What a movie display window (window type 5) holds of its movie, as the code below the movie
// windows reads and changes it: the host window, the movie and its view, the display kind, the cut
// and instance markers, the temporary movie files, and the few window operations that code asks
// for. The movie display windows derive their object from it and give, at start, the lookup from a
// window to its state and the makers of new windows (MovieServices::displayWindows); before that no
// state is found and no window is made. Main thread only.
#pragma once

#include "movie/movie_view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"

#include <memory>
#include <vector>

// Kinds of movie display window (variation).
enum : SInt32 {
    MOVIE_DISPLAY_FROM_FILE = 0,
    MOVIE_DISPLAY_INSTANCE_MOVIE = 1,
    MOVIE_DISPLAY_FULL_SCREEN = 3,
    MOVIE_DISPLAY_SPLICED = 4,
    MOVIE_DISPLAY_OVERLAID = 5,
    MOVIE_DISPLAY_FULL_SCREEN_SPLICED = 6,
    MOVIE_DISPLAY_FULL_SCREEN_OVERLAID = 7,
    MOVIE_DISPLAY_FULL_SCREEN_ALL_FRAMES = 8,
};

class Movie_Display_State {
public:
    Movie_Display_State() = default;
    virtual ~Movie_Display_State() = default;

    Movie_Display_State(const Movie_Display_State&) = delete;
    Movie_Display_State& operator=(const Movie_Display_State&) = delete;

    // Attaching: 0 also when the window is missing, -1 when both movies are null. keepHidden leaves
    // the window hidden. A plain movie (no QTMovie) is taken over: the window disposes of it.
    virtual SInt32 QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, Movie movie, long keepHidden,
                                                   signed char makeOverlay, CFStringRef overlayText) = 0;
    SInt32 QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, Movie movie, long keepHidden);
    virtual void Force_Zoom_to_Movie_Size() = 0;
    virtual void drawCustomMovieControllerWithChapterMarkersAndThumb() = 0;
    // Starts the custom playback-rate timer: -1 while terminating, without host window or companion.
    virtual SInt32 Timer_custom_playback_rate_start() = 0;
    // A click on the overlay text icon: switches the overlay text on or off and redraws it.
    virtual void MOVIE_ICON_RIBBON___Handle_Click_in___OVERLAY_TEXT__icon() = 0;

    // 1 when the tick count differs from the last check (stored), 0 within the same tick.
    SInt32 Movie_Not_recently_checked_for_stop();
    // Tab: the movie moves to the next chapter start (backwards: Shift+Tab, the one before) and a
    // playing movie plays on from there unless that is within a tenth of a second of the end.
    // Without chapters the movie goes, a tenth of a second later, to its end (backwards: to 10 s).
    void Tab_To_Next_Marker_Time_In_Movie_Display_Window(bool backwards);
    // The instance markers as proportions of the movie (entries 1 … marker_Count).
    void setMarkerProportions(std::vector<double> proportions);
    const std::vector<double>& markerProportions() const { return c_TAB_marker_strip___instance_PROPORTION_markers_Handle_MDW; }

    // Fields.
    bool terminating = false;
    WindowRef window_Ref_MD = nullptr;
    NSWindow* c_ns_Window_MD = nullptr;
    Movie q_Movie_MD = nullptr;       // the QTMovie's movie, or a plain movie owned by the window
    CFRef<QTMovie*> qt_Movie_MD;
    double last_Rate = 0;
    QTMovieView__MD_AM_Y* qt_Movie_View = nullptr;   // a subview of the host window's content view
    bool no_Slider_Knob = false;
    SInt32 hide_Old_Controllers_Count = 0;
    double cut_Marker_1 = 1.0;
    double cut_Marker_2 = 1.0;
    bool dont_Drag_Movie = false;
    bool synchronising = false;
    bool full_Screen = false;
    // A full-screen presentation: the movie of the window it came from, whose private copy it shows.
    CFRef<QTMovie*> presented_Movie;
    bool tabbing_To_Next_Instance = false;
    SInt32 source_Window_Type = 0;
    NSWindow* c_source_Window = nullptr;
    SInt32 variation = MOVIE_DISPLAY_FROM_FILE;
    SInt32 arrange_Order = 0;
    Rect arrange_Rect{};
    FSSpec movie_FSSpec{};
    RGBColor fore_Colour{45000, 45000, 45000};
    SInt32 duration_Text_X = 95;
    double ribbon_Time_Right = 0;
    SInt32 sound_Icon_Left = 215;
    SInt32 sound_Icon_Picture = 655;
    SInt32 sound_Icon_Gap = 7;
    WindowRef synchronized_Window = nullptr;
    double label_Mode_Time_Offset = 0;
    SInt32 rotation_Count = 0;
    bool needs_Save = false;
    bool dont_Auto_Play = false;
    SInt32 overlay_Draw_State = 0;
    SInt32 overlay_Text_Off = 1;
    SInt32 overlay_Text_Blocked = 0;
    SInt32 overlay_Initialised = 0;
    double last_Scroll_Time = 0;
    WindowRef speed_Window_Ref = nullptr;   // fades out from last_Scroll_Time (fading_windows.h)
    double overlay_Last_Time_1 = -997.0;
    double overlay_Last_Time_2 = -998.0;
    NSWindow* c_overlay_Child_Window = nullptr;   // closed at destruction
    double overlay_Scale = 1.0;
    std::shared_ptr<struct OVERLAY_Multi__TEXT_and_DRAWNG__MAIN_class__> c_linked_OVERLAY_TEXT_MAIN_object;
    bool was_Playing = false;
    bool restarting_Flag = false;   // while set, a stopped movie is started again before its end
    SInt64 tab_Target_Time = -1;
    double time_Display_Offset = 0;
    SInt32 last_Stop_Check_Tick = 0;
    SInt32 movie_Height = 150;
    SInt32 movie_Width = 200;
    Rect movie_Rect{};
    double last_Time_Drawn = 0;
    double last_Time_Drawn_In_Movie = 0;
    double last_Seen_Time = 0;
    SInt32 strip_Height = 0;
    SInt32 marker_Count = 0;
    SInt32 temp_Movie_File_Exists = 0;
    SInt32 keep_Temp_Movie_File = 0;
    SInt32 keep_Temp_Text_Movies = 0;
    FSSpec temp_Movie_FSSpec{};
    FSSpec temp_movie_on_disk_for_IN_MOVIE_STRINGS{};
    FSSpec c_FSSpec_temp_movie_on_disk_for_TEXT_TRACKS{};
    FSSpec c_FSSpec_temp_movie_on_disk_for_STATIC_TEXT_v2_Movie{};
    SInt32 labels_Menu_State_1 = 0;
    SInt32 labels_Menu_State_2 = 0;
    SInt16 ribbon_Height = 0;
    SInt32 minimum_Width = 50;
    SInt16 ribbon_Divider_X = 0;
    Str255 source_Instance_Unique_ID{};   // the instance and timeline the movie was made from
    Str255 source_Timeline_Unique_ID{};
    // What a movie made from clips keeps for a later export to the owner's online service: the
    // export session id, the timeline XML of its clips and the window the clips came from.
    CFRef<CFStringRef> fenwy_Export_Session_Id;
    CFRef<CFDataRef> fenwy_Export_XML;
    WindowRef fenwy_Export_Source_Window = nullptr;

private:
    std::vector<double> c_TAB_marker_strip___instance_PROPORTION_markers_Handle_MDW{0.0};   // from index 1
};

// The state of a movie display window; null for any other window.
Movie_Display_State* Movie_Display_State_of_Window(WindowRef window);


// A new, empty movie display window with its object, registered as type 5, at left 30 + offset,
// 23 pixels below the toolbar, 370 x 300 pixels, black, hidden. 0, or -1 with both outputs null.
SInt32 MOVIE__Create_new_Movie_Display_Class_Window(NSWindow*& window, WindowRef& windowRef, SInt32 offset);
// The file at the POSIX path in a new movie display window; a file that cannot be opened as a
// movie is told to the user with its name. The window, or null.
WindowRef MOVIE_DISPLAY__Open_Movie_File(CFStringRef posixPath);
// Presents the movie (its QTMovie when it has one) full screen in a movie display window; the
// option is the presentation kind (0 normal). The presentation window, or null when none could be
// made.
WindowRef FULL_SCREEN__Present_Movie(QTMovie* qtMovie, Movie movie, SInt32 option);
// Ends the running presentation: 1, or 0 when none runs.
SInt32 FULL_SCREEN__Exit_Presentation();
// Cascades the movie display windows numbered 1, 2, 3 … in arrange_Order down the screen: the
// first stays, the last ends min(70 × count, the height free below the lowest) pixels lower, the
// others in between. Nothing with fewer than two. 0.
SInt32 Arrange_all_temp_FLAGged_Movie_Display_Windows_Down_RHS_of_screen();
