// KQMovieOrganiserWrapper: one movie organiser window seen as an object: its rows and their
// counts, rows appended by type, and a clip from an instance's plain values, sharing a row with
// the other clips of the same code that one user action sends. KQMovieOrganiserRowWrapper: one
// row by number (from 1); KQMovieOrganiserInstanceWrapper: one clip by row and clip number (from
// 1), with its values and their plain form. Wrappers own nothing, are made on demand (autoreleased) and used at
// once. Failed expectations are reported through KQAssertionFailed and the call gives nil, 0 or
// nothing. Main thread only.
#pragma once

#include "objects/instance_data.h"
#include "platform/appkit/color.h"
#include "platform/appkit/image.h"
#include "platform/cf/dictionary.h"
#include "platform/toolbox/windows/window.h"

class Movie_Organiser_Class__;
class ROW_movie_organiser;
class INSTANCE_class_Movie_Organiser;
class KQMovieOrganiserRowWrapper;
class KQDrawing;
class KQMovieOrganiserInstanceWrapper;

class KQMovieOrganiserWrapper : public NSObject {
public:
    // Autoreleased; nil for a window that is no movie organiser. wrap reports a null organiser
    // and one without a window.
    static KQMovieOrganiserWrapper* wrapWindowRef(WindowRef window);
    static KQMovieOrganiserWrapper* wrap(Movie_Organiser_Class__* organiser);
    // The first visible organiser window, front to back; nil when none.
    static KQMovieOrganiserWrapper* frontVisibleMovieOrganiser();
    // A new organiser window, shown when makeVisible; nil, reported, when none could be made.
    static KQMovieOrganiserWrapper* createNewMovieOrganiserAndMakeVisible(bool makeVisible);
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

    // The row of the type titled name and made within 1e-6 s of the time (after purging hidden
    // rows; none for an empty name or time 0), else a new row of the type; nothing is titled or redrawn.
    KQMovieOrganiserRowWrapper* appendRowOfType_or_find_with_same_event_time(SInt32 type, CFStringRef name,
                                                                            double creationTime);
    // A new clip at the end of the clips row named by the data's code that was made during the
    // current event (a new row otherwise), coloured with the data's code colour, with the data's
    // movie, times, labels, code, note, unique id and instance number; nil without data or organiser.
    KQMovieOrganiserInstanceWrapper* appendRowWithInstanceData(const KQInstanceData* data);
    // Sends the organiser to the owner's online service: its movie (made from the clips when no
    // movie display window was made from them) and the XML of the movie's clips, packed into an
    // archive (objects/fenwy_window_export.cpp).
    void exportOrganiserAsZipToFenwy();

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
    // The row's picture becomes the image (null: none), and the organiser is redrawn.
    void setImage(CGImageRef image);
    // The row keeps a copy of the drawing.
    void setDrawing(KQDrawing* drawing);
    // The clip at the index (from 0); a new empty clip at the end, the row redrawn.
    KQMovieOrganiserInstanceWrapper* instanceAtIndex(NSUInteger index) const;
    KQMovieOrganiserInstanceWrapper* appendInstance();

private:
    KQMovieOrganiserRowWrapper(Movie_Organiser_Class__* organiser, SInt32 rowNum) : organiser_(organiser), rowNum_(rowNum) {}
    Movie_Organiser_Class__* organiser_;
    SInt32 rowNum_;
};

class KQMovieOrganiserInstanceWrapper : public NSObject {
public:
    // Autoreleased; nil, reported, without an organiser or for numbers outside the rows or clips.
    static KQMovieOrganiserInstanceWrapper* bindToRowNum_instanceNum_organiser(SInt32 rowNum, SInt32 instanceNum,
                                                                            Movie_Organiser_Class__* organiser);
    CFTypeID typeID() const override;

    SInt32 rowNum() const { return rowNum_; }
    SInt32 instanceNum() const { return instanceNum_; }
    INSTANCE_class_Movie_Organiser* instance() const;

    // Setters redraw the organiser unless noted. Strings are autoreleased.
    CFStringRef timelineCode() const;
    void setTimelineCode(CFStringRef code);
    SInt32 timelineInstanceNumber() const;
    void setTimelineInstanceNumber(SInt32 number);
    // Every label of the clip, hidden ones included (KQInstanceLabel); setting replaces them all.
    CFArrayRef labels() const;
    void setLabels(CFArrayRef labels);
    // The note; nil: none, as a clip without a note has.
    CFStringRef transcription() const;
    void setTranscription(CFStringRef transcription);
    double startTime() const;
    double endTime() const;
    // Times of 0 or less are reported and change nothing.
    void setStartTime(double startTime);
    void setEndTime(double endTime);
    // The unique id, given one first when it has none; setting it does not redraw.
    CFStringRef uniqueId() const;
    void setUniqueId(CFStringRef uniqueId);
    // The stored movie URL, else a file URL of the clip's movie file; nil when neither.
    CFURLRef movieURL() const;
    // nil is reported and changes nothing; the movie file follows the URL where it names a file.
    void setMovieURL(CFURLRef url);
    // The clip's values (autoreleased): code colour from its row unless the row keeps the default
    // grey, source window id the organiser's.
    KQInstanceData* instanceData() const;

private:
    KQMovieOrganiserInstanceWrapper(Movie_Organiser_Class__* organiser, SInt32 rowNum, SInt32 instanceNum)
        : organiser_(organiser), rowNum_(rowNum), instanceNum_(instanceNum) {}
    void redraw() const;
    Movie_Organiser_Class__* organiser_;
    SInt32 rowNum_;
    SInt32 instanceNum_;
};
