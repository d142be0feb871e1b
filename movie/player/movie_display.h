// The movie display window (window type 5): one movie that is not a timeline's source movie, shown
// between a ribbon along the top of the content and a custom controller along the bottom. Each
// window is owned by one Movie_Display_Class__, registered with its host window and found again
// through the window registry (Get_Window_Object_Ptr). The object holds the host window, its
// controller and child windows, the movie and its view, the cut markers, the instance markers and
// the temporary movie files it deletes when it goes.
//
// Lifetime: from MOVIE__Create_new_Movie_Display_Class_Window until the host window closes (the
// object deletes itself then) or until it is deleted, which closes the window. Deferred work finds
// the object again from its host window through the registry. Main thread only.
#pragma once

#include "movie/movie_view.h"
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/window.h"
#include "ui/window_object_type.h"

#include <memory>
#include <vector>

class KQMovieControllerOverlayNSWindow;
class NSTimer;
class Movie_Display_Class__;

// Height of the time ribbon at the top of a movie display window's content.
extern SInt16 g_MOVIE_DISPLAY_RIBBON_HEIGHT;
// Set once a movie display window exists: movie display windows show QTMovies.
extern bool g_MOVIE_DISPLAY_uses_QTMovies;
// While 1, the overlay text of every window stays undrawn (set while a window is taken apart).
extern SInt32 g_OVERLAY_TEXT_block_access;

// The timer companion of a movie display window: its repeating timers, each retained or null.
class Movie_Display_Cocoa_Class : public NSObject {
public:
    ~Movie_Display_Cocoa_Class() override;
    CFTypeID typeID() const override;

    void stopLinkTimer();
    void stopPlaybackTimer();
    void stopTimeDisplayTimer();
    // Starts (again) the custom playback timer for the window of the object: every 0.2 s its tick,
    // while the window's object exists. 0.
    SInt32 Timer__SETUP_custom_playback(Movie_Display_Class__& display);
    // The tick's work: a movie playing forwards takes the rate stored for the stretch at its time (0
    // meaning 1.0) when its rate is off by more than 0.01; stopped or reversed movies are left
    // alone. 0.
    static SInt32 Timer_custom_playback_rate(Movie_Display_Class__& display);

    CFRef<NSTimer*> playback_timer;
    CFRef<NSTimer*> c_nsTimer__linked_to_source_instances;
    CFRef<NSTimer*> timer_update_movie_time_403;
    double lastTimeLinkToInstancesWasChecked = 0;
};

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

class Movie_Display_Class__ : public NSWindowDelegate {
public:
    Movie_Display_Class__();
    // Takes the window apart (see the .cpp for the order); a second call does nothing.
    ~Movie_Display_Class__() override;

    Movie_Display_Class__(const Movie_Display_Class__&) = delete;
    Movie_Display_Class__& operator=(const Movie_Display_Class__&) = delete;

    // Closing the host window deletes the object.
    void windowWillClose(NSWindow* window) override;

    // What the movie view of the window reads and changes of it.
    MovieViewWindowObject* movieViewObject() const { return movieViewObject_.get(); }

    // Small members.
    // 1 when the tick count differs from the last check (stored), 0 within the same tick.
    SInt32 Movie_Not_recently_checked_for_stop();
    // The content band between the ribbon and the marker strip; answers its left edge.
    SInt32 Get_Centre_Strip_of_Movie_Display(Rect& r);
    // The window's zoomed rectangle, global coordinates.
    void Get_Zoom_Rect_for_movie_Display_Window(Rect& r);
    // Starts the time-display timer: -1 while terminating, without host window or companion.
    SInt32 Timer_Start_timer_update_movie_time_403();
    SInt32 Timer_Finish_timer_update_movie_time_403();
    // Starts the custom playback-rate timer: -1 while terminating, without host window or companion.
    SInt32 Timer_custom_playback_rate_start();

    // Controller slider and markers.
    // Hides the standard controller's parts (at most 51 times per window).
    void hideOldControllers();

    // Attaching and layout. Attach: 0 also when the window is missing, -1 when both movies are
    // null. keepHidden leaves the window hidden. A plain movie (no QTMovie) is taken over: the
    // window disposes of it.
    SInt32 QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, Movie movie, long keepHidden, signed char makeOverlay,
                                           CFStringRef overlayText);
    SInt32 QTMOVIE__Attach_Movie_to_Window(QTMovie* qtMovie, Movie movie, long keepHidden);
    void Set_Movie_Rects();
    void QTMOVIE__Reposition_Movie_and_Controller();
    void Force_Zoom_to_Movie_Size();
    void Get_Rect_Ribbon(Rect& r);
    Rect Get_Nth_Rect_for_Sound_Track_Icon(SInt16 n);
    Rect Get_Rect_for_All_Sound_Track_Icons();
    Rect Get_Rect_Icon_for_Zoom_out_Pic();
    void Update_window();
    void drawCustomMovieControllerWithChapterMarkersAndThumb();
    // Tab: the movie moves to the next chapter start (backwards: Shift+Tab, the one before) and a
    // playing movie plays on from there unless that is within a tenth of a second of the end.
    // Without chapters the movie goes, a tenth of a second later, to its end (backwards: to 10 s).
    void Tab_To_Next_Marker_Time_In_Movie_Display_Window(bool backwards);
    // The instance markers as proportions of the movie (entries 1 … marker_Count).
    void setMarkerProportions(std::vector<double> proportions);
    const std::vector<double>& markerProportions() const { return c_TAB_marker_strip___instance_PROPORTION_markers_Handle_MDW; }

    // Fields (Part names kept).
    bool terminating = false;
    CFRef<Movie_Display_Cocoa_Class*> c_Cocoa_MD;
    KQMovieControllerOverlayNSWindow* c_controller_Overlay_Window = nullptr;   // closed at destruction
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
    SInt16 ribbon_Height;
    SInt32 minimum_Width = 50;
    SInt16 ribbon_Divider_X = 0;
    Str255 source_Instance_Unique_ID{};   // the instance and timeline the movie was made from
    Str255 source_Timeline_Unique_ID{};

private:
    std::unique_ptr<MovieViewWindowObject> movieViewObject_;
    std::vector<double> c_TAB_marker_strip___instance_PROPORTION_markers_Handle_MDW{0.0};   // from index 1
};

template <>
struct WindowObjectType<Movie_Display_Class__> : BaseWindowType<MOVIE_DISPLAY_WINDOW, true> {};

// A new, empty movie display window with its object, registered as type 5, at left 30 + offset,
// 23 pixels below the toolbar, 370 x 300 pixels, black, hidden. 0, or -1 with both outputs null.
SInt32 MOVIE__Create_new_Movie_Display_Class_Window(NSWindow*& window, WindowRef& windowRef, SInt32 offset);

// The number of the movie's tracks of the media type whose duration is not 0; 0 for a null movie.
SInt32 MOVIE_DISPLAY___Get_Number_of_Valid_Track_of_Type(Movie movie, OSType mediaType);

// The movie display object of a window; null for any other window.
Movie_Display_Class__* Movie_Display_Object(WindowRef window);
