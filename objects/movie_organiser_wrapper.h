// KQMovieOrganiserWrapper: one movie organiser window seen as an object: its rows and their
// counts, rows appended by type, and a clip from an instance's plain values, sharing a row with
// the other clips of the same code that one user action sends. KQMovieOrganiserRowWrapper: one
// row by number (from 1). Wrappers own nothing, are made on demand (autoreleased) and used at
// once. Failed expectations are reported through KQAssertionFailed and the call gives nil, 0 or
// nothing. Main thread only.
#pragma once

#include "objects/instance_data.h"
#include "platform/appkit/color.h"
#include "platform/cf/dictionary.h"
#include "platform/toolbox/window.h"

class Movie_Organiser_Class__;
class ROW_movie_organiser;
class INSTANCE_class_Movie_Organiser;
class KQMovieOrganiserRowWrapper;

class KQMovieOrganiserWrapper : public NSObject {
public:
    // Autoreleased; nil for a window that is no movie organiser. wrap reports a null organiser
    // and one without a window.
    static KQMovieOrganiserWrapper* wrapWindowRef(WindowRef window);
    static KQMovieOrganiserWrapper* wrap(Movie_Organiser_Class__* organiser);
    // The first visible organiser window, front to back; nil when none.
    static KQMovieOrganiserWrapper* frontVisibleMovieOrganiser();
    CFTypeID typeID() const override;

    WindowRef windowRef() const { return window_; }
    // The model while its window holds it, else null.
    Movie_Organiser_Class__* organiser() const;
    // The window title's last path component without extension (autoreleased).
    CFStringRef title() const;

    // Rows, hidden ones included.
    UInt32 rowCount() const;
    // Nil for an index not below rowCount.
    KQMovieOrganiserRowWrapper* rowAtIndex(NSUInteger index) const;
    // A new last row of the type, titled and sized for it, the window redrawn; an unknown type is
    // reported and its row kept as made.
    KQMovieOrganiserRowWrapper* appendRowOfType(SInt32 type);
    SInt32 numberOfRowsOfType(SInt32 type) const;
    // Over the visible ticked rows of the type: their clips for clip rows, else the rows.
    SInt32 numberOfInstancesInTickedRowsOfType(SInt32 type) const;
    // "numOfInstances", "numOfPictures", "numOfDrawings": the ticked counts as decimal strings (autoreleased).
    CFDictionaryRef numbersOfTickedInstancseByType() const;
    // Rows whose tick box is ticked, hidden ones included.
    SInt32 numberOfCheckedRows() const;

    // A new clip at the end of the clips row named by the data's code that was made during the
    // current event (a new row otherwise), with the data's movie, times, labels, code, note,
    // unique id and instance number; null without data or organiser.
    INSTANCE_class_Movie_Organiser* appendRowWithInstanceData(const KQInstanceData* data);

private:
    explicit KQMovieOrganiserWrapper(WindowRef window) : window_(window) {}
    WindowRef window_;
};

class KQMovieOrganiserRowWrapper : public NSObject {
public:
    // Autoreleased; nil, reported, without an organiser or for a number outside 1 ... row count.
    static KQMovieOrganiserRowWrapper* bindToRowNum_ofOrganiser(SInt32 rowNum, Movie_Organiser_Class__* organiser);
    CFTypeID typeID() const override;

    SInt32 rowNum() const { return rowNum_; }
    ROW_movie_organiser* row() const;
    SInt32 type() const;
    void setType(SInt32 type);
    UInt32 instanceCount() const;
    // The row's title (autoreleased); setting it (nil: empty) does not redraw.
    CFStringRef title() const;
    void setTitle(CFStringRef title);
    // The row colour as a device colour (autoreleased); setting it redraws the row, nil is reported.
    NSColor* backgroundColor() const;
    void setBackgroundColor(const NSColor* colour);

private:
    KQMovieOrganiserRowWrapper(Movie_Organiser_Class__* organiser, SInt32 rowNum) : organiser_(organiser), rowNum_(rowNum) {}
    Movie_Organiser_Class__* organiser_;
    SInt32 rowNum_;
};
