// Editing the movie of a movie display window between its two cut markers: cut, copy and paste of
// the marked section through a program-wide movie scrap, insertion of a whole movie at the current
// time, and a single-level undo of the last cut, paste or insertion through the undo dispatcher.
// Markers are proportions of the movie's duration. Main thread only.
#pragma once

#include "platform/cf/base.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/windows/window.h"
#include "core/undo_record.h"

class Movie_Display_Class__;

struct CutMarkers {
    double first = 1.0;
    double second = 1.0;
};

// A marker within 0.015 of the end becomes the end; the two come in order and within 0..1.
void sortCutMarkersAndCheckRange(CutMarkers& markers);

// The marked section in units of the movie's time scale; all 0 at scale 1 for a movie without one.
struct MovieSection {
    TimeValue start = 0;
    TimeValue length = 0;
    TimeScale scale = 1;
};
MovieSection sectionOfCutMarkers(const QTMovie& movie, const CutMarkers& markers);

// What puts an edit back: the section it touched and either the segment a cut took out or the
// whole movie as it stood before a paste or insertion.
struct MovieSegmentUndo {
    CFRef<QTMovie*> sourceMovie;
    QTTimeRange selection{};
    CFRef<QTMovie*> cutMovie;
    CFRef<QTMovie*> oldMovie;
};

// The movie on the scrap, or null; the scrap keeps its own copy.
QTMovie* movieOnScrap();
void putMovieOnScrap(const QTMovie* movie);
bool KQIsThereMovieDataThatCanBePasted();

// Takes the section out to the scrap; both markers then stand where it was. -1 for an empty
// section (nothing changes), else 0.
SInt32 cutMovieSegment(QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo);
// Takes the section out without touching the scrap; otherwise as cutMovieSegment.
SInt32 deleteMovieSegment(QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo);
// Puts a copy of the section on the scrap.
void copyMovieSegment(const QTMovie& movie, CutMarkers markers);
// The scrap's movie replaces the section, or goes in at the end when the markers meet; both
// markers then stand at the end. false, with nothing changed, when the scrap is empty.
bool pasteMovieSegment(QTMovie& movie, CutMarkers& markers, MovieSegmentUndo& undo);
// Inserts the whole of inserted at the current time; the markers then enclose it.
void insertMovieSegment(QTMovie& movie, const QTMovie& inserted, CutMarkers& markers, MovieSegmentUndo& undo);
// Puts the movie back as it was before the edit and the markers around the edited section.
void undoMovieSegmentEdit(const MovieSegmentUndo& undo, CutMarkers& markers);

// The same on a movie display window, recording undo kind 33 for cut, paste and insertion. Cut and
// copy do nothing while the markers meet (the drawings' own commands serve then).
SInt32 Do_Cut(Movie_Display_Class__& display);
void doCopy(Movie_Display_Class__& display);
SInt32 Do_Paste(Movie_Display_Class__& display);
void insertMovie(Movie_Display_Class__& display, const QTMovie* inserted);

// The movie segment commands of the Edit menu on the front movie display window, which comes to
// the front (a beep without one): copy, cut, paste and delete of the section between its cut
// markers. An edit that changed the movie becomes the window's undo and leaves it to be saved. 0.
SInt32 DoMenu_Copy_movie_segment();
SInt32 DoMenu_Cut_movie_segment();
SInt32 DoMenu_Paste_movie_segmentt();
SInt32 DoMenu_Delete_movie_segment();

// Edit menu commands on a window; false, with nothing done, when it is no movie display window.
bool Movie_Segment_Cut(WindowRef window);
bool Movie_Segment_Copy(WindowRef window);
bool Movie_Segment_Paste(WindowRef window);

// The undo of a movie window's last segment edit.
Undo_Kinds movieSegmentUndoKinds();
