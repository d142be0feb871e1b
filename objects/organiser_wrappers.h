// The object views of a movie organiser: MovieOrganiser_XB over one organiser window,
// MovieOrganiserRow_XB and MovieOrganiserInstance_XB over one row and one clip by index (from 0;
// hidden clips count). They own nothing of the model: every call first finds the organiser again
// through its window and goes on only when that window still holds the same organiser and the
// indexes are in range; otherwise it gives NO, nil or 0 and changes nothing (reads and writes of a
// clip that has gone log an error). Edits redraw the row.
// Main thread only.
#pragma once

#include "objects/abstract_instance.h"
#include "objects/carbon_window.h"

#include <vector>

class Movie_Organiser_Class__;
class ROW_movie_organiser;
class INSTANCE_class_Movie_Organiser;

class MovieOrganiserRow_XB;
class MovieOrganiserInstance_XB;

class MovieOrganiser_XB : public NSObject {
public:
    // Autoreleased; nil when the window holds no organiser.
    static MovieOrganiser_XB* f_movieOrganiserWithWindowRef(WindowRef window);
    // Autoreleased, through the organiser's window; nil (an error logged) for a null organiser or
    // one without a window.
    static MovieOrganiser_XB* f_movieOrganiserWithUnderlyingOrganiser(Movie_Organiser_Class__* organiser);

    // The model while its window holds it, else null.
    Movie_Organiser_Class__* p_underlyingOrganiser() const;
    CarbonWindow_XB* p_window() const { return window_.get(); }
    UInt32 p_numRows() const;
    // New autoreleased row views, all in order or one; the index is not tested.
    std::vector<MovieOrganiserRow_XB*> p_allRows();
    MovieOrganiserRow_XB* f_rowAtIndex(UInt32 row);

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;

private:
    MovieOrganiser_XB(WindowRef window, Movie_Organiser_Class__* organiser);
    Movie_Organiser_Class__* organiser_;   // compared, dereferenced only once found again
    CFRef<CarbonWindow_XB*> window_;
};

class MovieOrganiserRow_XB : public NSObject {
public:
    // A new view (the caller releases it); null organiser: null.
    static MovieOrganiserRow_XB* initWithRowIndex_ofOrganiser(UInt32 row, MovieOrganiser_XB* organiser);
    MovieOrganiser_XB* p_organiser() const { return organiser_.get(); }
    UInt32 p_rowIndex() const { return row_; }
    // The row's model, or null.
    ROW_movie_organiser* p_underlyingRow() const;

    NSString* p_rowTitle() const;
    void setP_rowTitle(CFStringRef title);
    UInt32 p_numInstances() const;
    // The row's kind (clips, pictures, drawings, ...); 0 when the row is gone.
    SInt32 p_rowType() const;
    // New autoreleased clip views, all in order or one; the index is not tested.
    std::vector<MovieOrganiserInstance_XB*> p_allInstances() const;
    MovieOrganiserInstance_XB* f_instanceAtIndex(UInt32 clip) const;
    bool p_selected() const;
    void setP_selected(bool selected);

    CFTypeID typeID() const override;

private:
    MovieOrganiserRow_XB(UInt32 row, MovieOrganiser_XB* organiser);
    CFRef<MovieOrganiser_XB*> organiser_;
    UInt32 row_;
};

class MovieOrganiserInstance_XB : public MutableInstance_XB {
public:
    // A new view (the caller releases it); null organiser: null.
    static MovieOrganiserInstance_XB* initWithInstanceIndex_ofRow_ofOrganiser(UInt32 clip, UInt32 row,
                                                                             MovieOrganiser_XB* organiser);
    MovieOrganiser_XB* p_organiser() const { return organiser_.get(); }
    UInt32 p_rowIndex() const { return row_; }
    UInt32 p_instanceIndex() const { return clip_; }
    // A new autoreleased view of the clip's row.
    MovieOrganiserRow_XB* p_organiserRow() const;

    bool p_selected() const override;
    void setP_selected(bool selected) override;
    NSString* p_code() const override;
    // A copy of the clip's note; nil when it has none.
    NSString* p_instanceNote() const override;
    // A copy of the text becomes the note (nil: none); no redraw.
    void setP_instanceNote(CFStringRef note) override;
    // The clip's code, cut to 255 bytes; the row is redrawn.
    void setP_code(CFStringRef code) override;
    double p_startTime() const override;
    double p_endTime() const override;
    double p_duration() const override { return p_endTime() - p_startTime(); }
    // The timeline instance number the clip was made from.
    UInt32 p_instanceNumber() const override;
    UInt32 p_numLabels() const override;
    KQInstanceLabel* f_labelAtIndex(NSUInteger index) const override;
    void f_replaceLabelAtIndex_withLabel(NSUInteger index, const KQInstanceLabel* label) override;
    // Labels are not removed or added through a clip object: logged, nothing changes (NSNotFound).
    void f_removeLabelAtIndex(NSUInteger index) override;
    NSUInteger f_addLabel(const KQInstanceLabel* label) override;

    CFTypeID typeID() const override;

private:
    MovieOrganiserInstance_XB(UInt32 clip, UInt32 row, MovieOrganiser_XB* organiser);
    INSTANCE_class_Movie_Organiser* clip() const;
    // The clip record, with an error logged when it has gone.
    INSTANCE_class_Movie_Organiser* clipOrLog() const;
    void redraw() const;

    CFRef<MovieOrganiser_XB*> organiser_;
    UInt32 row_;
    UInt32 clip_;
};
