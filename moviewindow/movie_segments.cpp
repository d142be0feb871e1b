#include "movie_segments.h"

#include "core/error_log.h"
#include "core/window_types.h"
#include "movie_display.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/views/window.h"
#include "platform/media/movie_editing.h"
#include "ui/windows/front_windows.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kUndoMovieControllerOperation = 33;
constexpr double kMarkersMeet = 0.000001;
constexpr double kPasteAtEnd = 0.001;

CFRef<QTMovie*>& scrap()
{
    static CFRef<QTMovie*> movie;
    return movie;
}

// The last cut, paste or insertion and its window, for undo kind 33.
struct LastEdit {
    WindowRef window = nullptr;
    MovieSegmentUndo undo;
};
LastEdit& lastEdit()
{
    static LastEdit edit;
    return edit;
}

double seconds(QTTime time)
{
    return time.timeScale < 1 ? 0.0 : static_cast<double>(time.timeValue) / time.timeScale;
}

QTMovie* newEditableMovie()
{
    auto* movie = new QTMovie(NewMovie(0), "");
    movie->setEditable(true);
    return movie;
}

QTMovie* movieOfSection(const QTMovie& movie, const MovieSection& section)
{
    QTMovie* part = newEditableMovie();
    part->insertSegmentOfMovie_timeRange_atTime(
        &movie, QTMakeTimeRange(QTMakeTime(section.start, section.scale), QTMakeTime(section.length, section.scale)),
        QTZeroTime);
    return part;
}

QTTimeRange rangeOf(const MovieSection& section)
{
    return QTMakeTimeRange(QTMakeTime(section.start, section.scale), QTMakeTime(section.length, section.scale));
}

void insertWhole(QTMovie& movie, const QTMovie& inserted, QTTime at)
{
    movie.setEditable(true);
    movie.insertSegmentOfMovie_timeRange_atTime(&inserted, QTMakeTimeRange(QTZeroTime, inserted.duration()), at);
}

void removeSection(QTMovie& movie, const MovieSection& section)
{
    if (section.length > 0)
        std::ignore = DeleteMovieSegment(movie.quickTimeMovie(), section.start, section.length);
}

void recordUndo(MovieSegmentUndo& undo, QTMovie& movie, const MovieSection& section)
{
    undo = {};
    undo.sourceMovie = CFRef<QTMovie*>::retain(&movie);
    undo.selection = rangeOf(section);
}

// Both markers at the end of the movie (at 0 for a movie without a time scale).
void markersToEnd(const QTMovie& movie, CutMarkers& markers)
{
    const double end = movie.duration().timeScale < 1 ? 0.0 : 1.0;
    markers = {end, end};
}

}  // namespace

void sortCutMarkersAndCheckRange(CutMarkers& markers)
{
    for (double* marker : {&markers.first, &markers.second})
        if (1.0 - *marker <= 0.015)
            *marker = 1.0;
    if (markers.first > markers.second)
        std::swap(markers.first, markers.second);
    markers.first = std::clamp(markers.first, 0.0, 1.0);
    markers.second = std::clamp(markers.second, 0.0, 1.0);
}

MovieSection sectionOfCutMarkers(const QTMovie& movie, const CutMarkers& markers)
{
    const TimeScale scale = GetMovieTimeScale(movie.quickTimeMovie());
    if (scale < 1)
        return {};
    const double duration = seconds(movie.duration());
    return {static_cast<TimeValue>(std::trunc(scale * markers.first * duration)),
            static_cast<TimeValue>(std::trunc(scale * (markers.second - markers.first) * duration)), scale};
}

QTMovie* movieOnScrap()
{
    return scrap().get();
}

void putMovieOnScrap(const QTMovie* movie)
{
    scrap() = movie ? CFRef<QTMovie*>::adopt(movie->copy()) : CFRef<QTMovie*>();
}

bool KQIsThereMovieDataThatCanBePasted()
{
    return movieOnScrap() != nullptr;
}

namespace {

SInt32 takeOutSection(QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo, bool toScrap)
{
    sortCutMarkersAndCheckRange(markers);
    const MovieSection section = sectionOfCutMarkers(movie, markers);
    if (section.length <= 0)
        return -1;
    const double before = seconds(movie.duration());
    recordUndo(undo, movie, section);
    undo.cutMovie = CFRef<QTMovie*>::adopt(movieOfSection(movie, section));
    if (toScrap)
        putMovieOnScrap(undo.cutMovie.get());
    movie.setEditable(true);
    removeSection(movie, section);
    const double cut = static_cast<double>(section.length) / section.scale;
    if (before - cut > 0)
        markers.first = markers.second = markers.first * before / (before - cut);
    sortCutMarkersAndCheckRange(markers);
    return 0;
}

}  // namespace

SInt32 cutMovieSegment(QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo)
{
    return takeOutSection(movie, markers, undo, true);
}

SInt32 deleteMovieSegment(QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo)
{
    return takeOutSection(movie, markers, undo, false);
}

void copyMovieSegment(const QTMovie& movie, CutMarkers markers)
{
    sortCutMarkersAndCheckRange(markers);
    const MovieSection section = sectionOfCutMarkers(movie, markers);
    CFRef<QTMovie*> part = CFRef<QTMovie*>::adopt(movieOfSection(movie, section));
    putMovieOnScrap(part.get());
}

bool pasteMovieSegment(QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo)
{
    const CFRef<QTMovie*> pasted = CFRef<QTMovie*>::retain(movieOnScrap());
    if (!pasted)
        return false;
    sortCutMarkersAndCheckRange(markers);
    if (markers.second - markers.first < kPasteAtEnd)
        markersToEnd(movie, markers);
    const MovieSection section = sectionOfCutMarkers(movie, markers);
    recordUndo(undo, movie, section);
    undo.oldMovie = CFRef<QTMovie*>::adopt(movie.copy());
    movie.setEditable(true);
    removeSection(movie, section);
    insertWhole(movie, *pasted, QTMakeTime(section.start, section.scale));
    markersToEnd(movie, markers);
    return true;
}

void insertMovieSegment(QTMovie& movie, const QTMovie& inserted, CutMarkers& markers, MovieSegmentUndo& undo)
{
    recordUndo(undo, movie, sectionOfCutMarkers(movie, markers));
    undo.oldMovie = CFRef<QTMovie*>::adopt(movie.copy());
    const double before = seconds(movie.duration());
    insertWhole(movie, inserted, movie.currentTime());
    const double after = seconds(movie.duration());
    markers.first = after > 0 ? seconds(movie.currentTime()) / after : 0.0;
    markers.second = after > 0 ? markers.first + (after - before) / after : markers.first;
}

void undoMovieSegmentEdit(const MovieSegmentUndo& undo, CutMarkers& markers)
{
    QTMovie* movie = undo.sourceMovie.get();
    if (!movie)
        return;
    movie->setEditable(true);
    if (undo.cutMovie) {
        insertWhole(*movie, *undo.cutMovie, undo.selection.time);
    } else if (undo.oldMovie) {
        std::ignore = DeleteMovieSegment(movie->quickTimeMovie(), 0, GetMovieDuration(movie->quickTimeMovie()));
        insertWhole(*movie, *undo.oldMovie, QTZeroTime);
    }
    movie->setSelection(undo.selection);
    const double duration = seconds(movie->duration());
    if (duration > 0) {
        const double start = seconds(undo.selection.time);
        markers = {start / duration, (start + seconds(undo.selection.duration)) / duration};
    }
    sortCutMarkersAndCheckRange(markers);
}

namespace {

CutMarkers markersOf(const Movie_Display_Class__& display)
{
    return {display.cut_Marker_1, display.cut_Marker_2};
}

// New markers, and the controller and window drawn again around the edited movie.
void setMarkers(Movie_Display_Class__& display, const CutMarkers& markers)
{
    display.cut_Marker_1 = markers.first;
    display.cut_Marker_2 = markers.second;
    display.drawCustomMovieControllerWithChapterMarkersAndThumb();
    display.Update_window();
}

bool markersMeet(const Movie_Display_Class__& display)
{
    return std::abs(display.cut_Marker_2 - display.cut_Marker_1) < kMarkersMeet;
}

// Runs an edit on the window's movie and its markers; an edit that answers true becomes the
// window's undo.
template <typename Edit>
void editMovie(Movie_Display_Class__& display, Edit edit)
{
    QTMovie* movie = display.qt_Movie_MD.get();
    if (!movie)
        return;
    CutMarkers markers = markersOf(display);
    MovieSegmentUndo undo;
    const bool undoable = edit(*movie, markers, undo);
    setMarkers(display, markers);
    if (!undoable)
        return;
    lastEdit() = {display.window_Ref_MD, std::move(undo)};
    display.needs_Save = true;
    Prepare_Undo(kUndoMovieControllerOperation, display.window_Ref_MD);
}

SInt32 undoLastEdit(WindowRef window)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    LastEdit& edit = lastEdit();
    if (!display || edit.window != window || edit.undo.sourceMovie.get() != display->qt_Movie_MD.get())
        return -1;
    CutMarkers markers = markersOf(*display);
    undoMovieSegmentEdit(edit.undo, markers);
    setMarkers(*display, markers);
    edit = {};
    return 0;
}

}  // namespace

SInt32 Do_Cut(Movie_Display_Class__& display)
{
    if (markersMeet(display))
        return 0;
    SInt32 result = 0;
    editMovie(display, [&result](QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo) {
        result = cutMovieSegment(movie, markers, undo);
        return result == 0;
    });
    return result;
}

void doCopy(Movie_Display_Class__& display)
{
    if (!markersMeet(display) && display.qt_Movie_MD)
        copyMovieSegment(*display.qt_Movie_MD, markersOf(display));
}

SInt32 Do_Paste(Movie_Display_Class__& display)
{
    editMovie(display, pasteMovieSegment);
    return 0;
}

void insertMovie(Movie_Display_Class__& display, const QTMovie* inserted)
{
    if (!inserted)
        return;
    editMovie(display, [inserted](QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo) {
        insertMovieSegment(movie, *inserted, markers, undo);
        return true;
    });
}

namespace {

// Runs the command on the front movie display window, brought to the front; a beep without one.
SInt32 onFrontMovieDisplay(void (*command)(Movie_Display_Class__&))
{
    NSWindow* front = Front_NSWindow_Of_Type(MOVIE_DISPLAY_WINDOW);
    Movie_Display_Class__* display = front ? Movie_Display_Object(front->windowRef_()) : nullptr;
    if (!display) {
        NSBeep();
        return 0;
    }
    front->makeKeyAndOrderFront();
    if (display->qt_Movie_MD)
        command(*display);
    return 0;
}

}  // namespace

SInt32 DoMenu_Copy_movie_segment()
{
    return onFrontMovieDisplay([](Movie_Display_Class__& display) { doCopy(display); });
}

SInt32 DoMenu_Cut_movie_segment()
{
    return onFrontMovieDisplay([](Movie_Display_Class__& display) { Do_Cut(display); });
}

SInt32 DoMenu_Paste_movie_segmentt()
{
    return onFrontMovieDisplay([](Movie_Display_Class__& display) { Do_Paste(display); });
}

SInt32 DoMenu_Delete_movie_segment()
{
    return onFrontMovieDisplay([](Movie_Display_Class__& display) {
        if (!markersMeet(display))
            editMovie(display, [](QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo) {
                return deleteMovieSegment(movie, markers, undo) == 0;
            });
    });
}

bool Movie_Segment_Cut(WindowRef window)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (display)
        Do_Cut(*display);
    return display != nullptr;
}

bool Movie_Segment_Copy(WindowRef window)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (display)
        doCopy(*display);
    return display != nullptr;
}

bool Movie_Segment_Paste(WindowRef window)
{
    Movie_Display_Class__* display = Movie_Display_Object(window);
    if (display)
        Do_Paste(*display);
    return display != nullptr;
}

Undo_Kinds movieSegmentUndoKinds()
{
    return {{kUndoMovieControllerOperation, {nullptr, undoLastEdit}}};
}
