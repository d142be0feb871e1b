// The instance edit movie window (window type 114): a small floating window that plays the stretch
// of one timeline instance, organiser clip or spreadsheet movie reference (its start to its end)
// out of its own copy of the source movie or of the movie file, with a
// ribbon of four frame-step buttons and the start, end and duration labels, a strip with the
// current time and a controller line to scrub. Trims change the stretch and are written back to
// the instance, found again by its unique id; the last trim of a window is undone by Edit > Undo.
// At most one such window stays shown: an opening hides the others a second later and closes
// the ones hidden before.
//
// Lifetime: the object is registered with its host window and deleted when the window closes.
// Deferred work finds it again by the window number. Main thread only.
#pragma once

#include "movie/instance_edit_stretch.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/toolbox/windows/window.h"
#include "core/undo_record.h"
#include "core/window_object_type.h"

#include <memory>
#include <string>

class CGContext;
class KQDrawingDocument;
class KQMovieControllerOverlayNSWindow;
class Movie_Organiser_Class__;
class MovieViewWindowObject;
class NSTimer;
class NSView;
class QTMovieView__MD_AM_Y;
class Time_Line__;

// The undo kind of a trim in an instance edit movie.
inline constexpr SInt32 kUndoInstanceEditTrim = 36;

class Quick_Popup_Movie_class__ : public NSWindowDelegate, public InstanceEditStretch {
public:
    // Builds and shows the window over a copy of the source movie, playing start … end, opened
    // with its top-left at openAt (global; ignored when a coordinate is 0) unless a position of
    // such windows is remembered. Nothing is built without a source window or movie; without a
    // copy of the movie the user sees "Could not make movie.". window_Ref_QP stays null then and
    // the caller deletes the object.
    Quick_Popup_Movie_class__(QTMovie* sourceMovie, double start, double end, NSWindow* sourceNSWindow,
                              WindowRef sourceWindowRef, Point openAt);
    // The same over the movie of a file, opened fully loaded. A missing file or a file without a
    // movie builds nothing (a diagnostic line).
    Quick_Popup_Movie_class__(const FSRef& movieFile, double start, double end, NSWindow* sourceNSWindow,
                              WindowRef sourceWindowRef, Point openAt);
    // Takes the window apart; a second call does nothing.
    ~Quick_Popup_Movie_class__() override;
    Quick_Popup_Movie_class__(const Quick_Popup_Movie_class__&) = delete;
    Quick_Popup_Movie_class__& operator=(const Quick_Popup_Movie_class__&) = delete;

    // Closing the host window deletes the object.
    void windowWillClose(NSWindow* window) override;

    // Redraws ribbon, time strip and controller line.
    void Update_window();
    // The 0.025 s tick: keeps playback inside the stretch and redraws when the time moved. 0 when
    // it ran or had nothing to do; -1 when not ready, without movie, or at the same time as the
    // last tick of any instance edit window.
    SInt32 Update_controller_on_Null_QUICK_MOVIE();
    // The movie plays start … end only. -1 without a movie, else 0.
    SInt32 Reset_Movie_Active_Segment();
    void Stop_Movie_this();
    // 1 while the movie plays, else 0.
    SInt32 MOVIE__Is_Movie_Playing() const;

    // Trims. Each records the undo of this window (except the buttons), writes the stretch back
    // and answers 0; -1 without a movie.
    // One frame step of an edge by ribbon button 1 (start earlier) … 4 (end later).
    void Adjust_Start_End_Active_Movie_Segment(SInt32 button);
    SInt32 TRIM_INSTANCE__Adjust__START__Active_Movie_Segment_to_current_time__1011();
    SInt32 TRIM_INSTANCE__Adjust__END__Active_Movie_Segment_to_current_time__1011();
    SInt32 TRIM_INSTANCE__Adjust__START_or_END__Active_Movie_Segment__by_seconds__1011(long moveStart, long moveEnd,
                                                                                      double seconds);
    SInt32 TRIM_INSTANCE__Adjust_Start_End_Active_Movie_Segment_by_ADDING__1011(double seconds);
    SInt32 TRIM_INSTANCE__Adjust_Start_End_Active_Movie_Segment_using_Trim__810();
    // Restores the stretch before the last trim when that trim was this window's. 0; -1 when
    // there is nothing of this window to undo.
    SInt32 Undo();
    // Applies the stretch to the movie, the window and the source instance (kept clear of its
    // neighbours and inside the movie). -1 without a movie, else 0.
    SInt32 Update_Edit_Instance_Window_and_source_instances_after_adjustment_to_start_or_end_movie_times__810();

    // Strip markers: strip_Marker_Times 1 to 5 sorted and clamped into the stretch (0); each set
    // marker clamped only; the movie time moved into marker 1 … marker 2 when both are set (1
    // when it moved, else 0); the marker among 1 to 4 nearest the time at x on the controller line.
    SInt32 Strip_Marker_Times__SORT();
    void Strip_Marker_Times__Reset_to_Valid_Range();
    SInt32 Strip_Marker_Times__Set_Movie_Time_to_between();
    SInt32 Get_Closest_Strip_Marker(SInt32 x) const;
    // The movie to start + (end - start) x proportion; nothing without a movie or a positive scale.
    void setPlayHeadToProportionThroughMovie(double proportion);
    // Copies the six strip marker times into the linked spreadsheet cell, while its window is a
    // live spreadsheet.
    void Update_linked_SPREADSHEET___remembered_strip_marker_times();
    // After a step of the movie in direction (0 backwards): a second backward step that did not move
    // the movie (the stretch's start was reached) opens the previous row of the spreadsheet, later,
    // at its end and without playing. 0.
    SInt32 KEY_DOWN_MOVIE_CONTROL__Edit_Instance_Movie___Step_Back_SpreadSheet_Row_if_necessary(long direction);

    // Tab steps the marker pair (forwards; backwards when direction < 0 or Shift is held): with
    // Control marker 2 alone by a tenth of the pair's span, else the pair by its span (a tenth
    // with Option), kept in the stretch; the movie time is kept between the markers, and going
    // backwards moves it to marker 1. Nothing without a movie. 0.
    SInt32 Do_Key_Down__TAB(SInt32 direction, UInt32 modifiers);
    // Keys typed in the window: Tab steps the markers; others are ignored. 0.
    SInt32 Do_Key_Down(UInt8 character, UInt32 modifiers);
    // Navigation keys while the window is open: Tab first stops the movies; the front timeline
    // takes Tab to open its next instance here, a movie organiser takes Tab (1 for both, other keys
    // dropped), a spreadsheet any key (its answer), whichever is nearest the front; 0 with none.
    static SInt32 Do_Key_Down__SPECIAL_KEYS_and_circumstances__1101(UInt8 character, UInt32 modifiers);

    // Clicks, window coordinates: the time strip and controller line (20 pixels wider on each
    // side) scrub, the ribbon's buttons step while held.
    void HandleClick_in_PopUp_Movie_Content(Point local);
    void Handle_Click_In_Ribbon(Point local);
    SInt32 Handle_Click_in_Controller_with_Drag();
    // Drags the marker nearest the mouse along the loop strip while the button is down. 0.
    SInt32 Handle_Click_in_Marker_Strip_with_Drag();
    double Get_Movie_Time_Seconds_for_Pt_in_Controller_Rect(SInt32 x) const;
    SInt32 Get_X_position_in_controller_from_secs(double seconds) const;
    // The ribbon button (1 to 4) under the point, 0 for none.
    SInt32 Get_Button_Point_is_in(Point local) const;
    Rect Get_Button_Rect(SInt32 button) const;

    // What the movie view reads of the window: its movie; Tab typed for it.
    MovieViewWindowObject* movieViewObject() const { return movieViewObject_.get(); }

    // Redraws: the loop strip (only while loop_Strip_Height is at least 2); the line above the
    // controller and the thumb window when the thumb moved or force is set (0 when destroyed or
    // off the main thread, 1 without a movie or controller, else 0); the current time under the
    // movie (0; 1 without a movie). Nothing once destroyed.
    void Draw_Loop_Strip();
    SInt32 Draw_movie_controller_thumb(SInt32 force);
    SInt32 Draw_current_movie_time_display();

    // Draws the window's own parts into the content view's context (y up, height of the view).
    void drawContent(CGContext* context, CGFloat height);

    double time_Created = 0;
    double time_Hidden = 0;
    bool ready = false;
    bool closing = false;   // while set the idle tick does nothing
    bool destroyed = false;
    bool dragging_Controller = false;
    bool busy = false;
    KQMovieControllerOverlayNSWindow* c_controller_Overlay_Window = nullptr;   // closed at destruction
    WindowRef window_Ref_QP = nullptr;
    NSWindow* c_ns_Window_QP = nullptr;
    Movie q_Movie_QP = nullptr;
    CFRef<QTMovie*> qt_Movie_QP;
    QTMovieView__MD_AM_Y* qt_Movie_View_QP = nullptr;
    CFRef<NSTimer*> playback_timer;
    SInt32 ribbon_Height = 20;
    SInt32 time_Strip_Height = 12;
    SInt32 controller_Height = 16;
    SInt32 loop_Strip_Height = 0;
    double previous_Start = 0;
    double previous_End = 0;
    Rect controller_Rect{};
    Rect movie_Box{};
    Rect ribbon_Rect{};
    Rect time_Strip_Rect{};
    Rect loop_Strip_Rect{};
    double last_Thumb_X = 0;
    WindowRef linked_Sheet_Window = nullptr;
    SInt32 linked_Cell_Column = 0;
    SInt32 linked_Cell_Row = 0;
    double repeat_Delay = 0;
    WindowRef source_Window_Ref = nullptr;
    NSWindow* source_NSWindow = nullptr;
    SInt32 instance_Number = 0;
    SInt32 row_Number = 0;
    Str255 instance_Unique_ID{};   // the source instance, found again by it
    CFRef<CFStringRef> analytics_Source_Type;
    // Spreadsheet openings: the sheet window, the movie reference cell and its row's first cell.
    WindowRef linked_Sheet_Window_Ref = nullptr;
    NSWindow* linked_Source_NSWindow = nullptr;   // timeline openings: the timeline's host window
    SInt32 column_Number = 0;
    std::string first_Cell_ID;
    std::string movie_Cell_ID;
    std::string sorter_Cell_ID;   // the linked sorter cell; empty when none
    // The last movie step: its direction (-1 none) and the movie time after it.
    long last_Key = -1;
    double last_Key_Movie_Time = -1.0;

private:
    // What both forms share: the source windows, the movie view's object, every movie stopped.
    Quick_Popup_Movie_class__(NSWindow* sourceNSWindow, WindowRef sourceWindowRef);
    std::unique_ptr<MovieViewWindowObject> movieViewObject_;

    void build(double start, double end, Point openAt);
    void layOut();
    void recordUndo();
    // The new start and end reach the source, found by its unique ID: the timeline instance, the
    // sheet's movie reference cell or the organiser clip.
    void writeBackToSource();
    void writeBackToTimeline();
    void writeBackToSheet();
    void writeBackToOrganiser();
    void startTimer();
    double currentSeconds() const;
    double durationSeconds() const;
    void setSeconds(double seconds);
    // What drawContent paints: the ribbon's three labels, the time strip, the line above the
    // controller, the loop strip and one of its markers.
    void Draw_Start_Active_Movie_Time(CGContext* context, CGFloat height) const;
    void Draw_End_Active_Movie_Time(CGContext* context, CGFloat height) const;
    void Draw_Duration_Active_Movie_Time(CGContext* context, CGFloat height) const;
    void drawTimeStrip(CGContext* context, CGFloat height);
    void drawLineAboveController(CGContext* context, CGFloat height) const;
    void drawLoopStrip(CGContext* context, CGFloat height) const;
    void Draw_Loop_Strip_Marker(CGContext* context, CGFloat height, double seconds) const;
    // Marks that part of the content for redrawing.
    void redrawPart(const Rect& part);
    // The next frame edge from the search point, or the point itself when there is none.
    double nextFrameEdge(const StretchButtonSearch& search) const;
};

template <>
struct WindowObjectType<Quick_Popup_Movie_class__> : BaseWindowType<INSTANCE_EDIT_POPUP_MOVIE_WINDOW, true> {};

// The object of an instance edit movie window; null for any other window.
Quick_Popup_Movie_class__* Quick_Popup_Object(WindowRef window);
// The object of the front instance edit movie window, or null.
Quick_Popup_Movie_class__* Front_Quick_Popup_Object();

// The window pool: closes the windows hidden before, then hides the shown ones 1 s later.
void KQEditInstanceWindowsHideAndPatriallyCloseDownAll();
// Closes every hidden instance edit movie window.
void KQEditInstanceMoviesDeleteAllExistingHiddenWindows312();

// While set, the next window opens with its movie at the end of the stretch and does not play;
// every construction clears it.
extern bool EDIT_INSTANCE_MOVIE__g_set_movie_to_end_active_time_when_creating;

// Where a new window opens: 50 pixels right of the mouse (global); over the front instance edit
// window when there is one.
Point Instance_Edit_Open_At_Point();

// "Instance edit": from the front visible timeline, movie organiser or spreadsheet, its first
// selected instance, clip or movie reference; otherwise the message "Please select an instance
// first." (timeline, organiser) or "Please select a movie reference." (spreadsheet).
void QUICK_MOVIE__Create_Instance_Edit_movie();
// Opens the instance edit movie of an instance of the timeline. 0, or -1 when nothing was opened
// (the message "A source movie is not linked to this Timeline window." without a source movie).
SInt32 Open_Timeline_Instance_Edit_movie(Time_Line__& timeline, SInt32 row, SInt32 instance);
// Opens the movie reference cell (column, row) of the sheet window; with reuse, a row already shown in the
// front instance edit movie stays as it is. 0, -1 (a missing cell, not a movie reference, no
// movie path), or the error of the movie file lookup.
SInt32 Open_Sheet_Instance_Edit_movie(WindowRef sheet, SInt32 column, SInt32 row, SInt32 reuse);
// Opens a clip of the organiser. 0, or -1 for a missing row or clip or a clip without movie file.
SInt32 Open_Organiser_Instance_Edit_movie(Movie_Organiser_Class__& organiser, SInt32 row, SInt32 clip);
// Opens a spreadsheet row from an event string ("<EVENT>" with SPREADSHEET_WPTR, PLAY,
// MOVIE_TO_END, COLUMN and ROW): selects the row, opens its cell with the reuse check, at the
// stretch's end when asked, playing only when asked. 0; -1 for a null or empty string.
SInt32 QUICK_MOVIE__Create_from_cfString_Data(CFStringRef data);
// Lets the spreadsheets and organisers reach these openers.
void registerInstanceEditOpeners();

// After a click in the timeline: while an instance edit movie is shown, a single selected instance
// other than the one it shows opens in its place. 1 when one was opened, else 0.
SInt32 Switch_Instance_Edit_movie_to_Timeline_Selection(Time_Line__& timeline);

// "Split instance edit" (instance_edit_split.cpp): splits the timeline instance, organiser clip or
// spreadsheet row of the front instance edit movie at its movie time and moves the window on to the
// second part (an organiser's only without noNewEditMovie); without such a window the message
// "Please open an instance edit movie to split an instance.". 0.
SInt32 KQQuickMovieSplitInstnceEditMovie(SInt32 noNewEditMovie);
// "Split instance edit + new drawing row": the split with noNewEditMovie set, a drawing of the
// front movie's frame, and for an organiser clip a drawing row after the clip's row that the
// later clips leave for a row of their own. The message as above without a window. 0.
SInt32 KQQuickMovieSplitInstnceEditMoviePlusNewDrawingRow();
// A drawing document of the front movie's current frame (its size, the frame scaled to fit as its
// background), added to the open documents and shown in its window; null without a front movie or
// its picture. Not owned by the caller.
KQDrawingDocument* KQQuickMovieSplitCopyMovieFrameToDrawing();

// "Mark start time", "Mark end time", "Extend start time", "Extend end time": the trims of the
// front instance edit movie; nothing without one. 0.
SInt32 MENU__Mark_In();
SInt32 MENU__Mark_Out();
SInt32 MENU__Mark_In_Extend();
SInt32 MENU__Mark_Out_Extend();

// The undo of instance edit movies' trims.
Undo_Kinds instanceEditMovieUndoKinds();
