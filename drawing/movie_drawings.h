// The drawings of a movie's chapters: per chapter (numbered from 0; a movie without chapters has
// the single chapter 0) the drawing shown over it, whether changes to it can be kept and whether
// its background is painted. The table lives with the movie object, in memory only: it is never
// written into the movie file. Main thread only.
#pragma once

#include "drawing/drawing_snapshotter.h"
#include "drawing/kq_drawing.h"
#include "platform/media/picture_overlay.h"
#include "platform/media/qtmovie.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class KQMovieChapterInfo : public NSObject {
public:
    // A new info without drawing (one reference, owned by the caller).
    static KQMovieChapterInfo* make();

    // Null when none. Not owned by the caller.
    KQDrawing* drawing() const { return drawing_.get(); }
    // Retained.
    void setDrawing(KQDrawing* drawing);
    bool drawingCanBeSaved() const { return drawingCanBeSaved_; }
    void setDrawingCanBeSaved(bool canBeSaved) { drawingCanBeSaved_ = canBeSaved; }
    bool showDrawingBackground() const { return showDrawingBackground_; }
    void setShowDrawingBackground(bool show) { showDrawingBackground_ = show; }
    // Where the changes of a drawing that is a copy go (a timeline instance's archived drawing);
    // empty when the drawing itself is kept. keepDrawing hands it the drawing after a change.
    void setDrawingKeeper(std::function<void(const KQDrawing*)> keeper) { keeper_ = std::move(keeper); }
    void keepDrawing() const
    {
        if (keeper_ && drawing_)
            keeper_(drawing_.get());
    }

    CFTypeID typeID() const override;

private:
    KQMovieChapterInfo() = default;
    CFRef<KQDrawing*> drawing_;
    bool drawingCanBeSaved_ = false;
    bool showDrawingBackground_ = false;
    std::function<void(const KQDrawing*)> keeper_;
};

struct QTMovie_KQMovieDrawings {
    // The chapter's info; null when none is stored. Not owned by the caller.
    static KQMovieChapterInfo* kq_infoForChapter(const QTMovie* movie, NSInteger chapter);
    // Stores the info (retained) for the chapter, replacing any earlier one; nothing for a null info.
    static void kq_setInfo_forChapter(QTMovie* movie, KQMovieChapterInfo* info, NSInteger chapter);
    // Every stored info by chapter; empty when none.
    static std::map<NSInteger, CFRef<KQMovieChapterInfo*>> kq_infoByChapter(const QTMovie* movie);
    // The movie's table becomes a copy of the other movie's (sharing its info objects); without a
    // table there, the movie's own is removed. A null other movie changes nothing.
    static void kq_takeChapterInfoFrom(QTMovie* movie, const QTMovie* other);
    // The chapter that holds the time, taken one unit later at time scales above 100, so that a
    // frame a unit before a chapter's start shows that chapter; 0 for a movie of fewer than two
    // chapters, never beyond the last chapter.
    static NSUInteger kq_chapterAtTime(const QTMovie* movie, QTTime time);
    // The chapter at the movie's current time (the zero time for a null movie).
    static NSUInteger kq_currentChapter(const QTMovie* movie);
    // Seconds: 0 for chapter 0, else the movie's start of the chapter (0 when not convertible).
    static double kq_startTimeOfChapter(const QTMovie* movie, NSUInteger chapter);
    // Seconds from the chapter's start to the next chapter's start, or to the movie's end for the
    // last chapter (the whole movie for chapter 0 of a movie without chapters); 0, reported, for a
    // chapter beyond the last.
    static double kq_durationOfChapter(const QTMovie* movie, NSUInteger chapter);
};

// Draws the drawing of the movie's chapter at the time over the rectangle, as exports burn it into
// frames: when the chapter differs from *chapter it becomes *chapter and *snapshotter is made anew
// for its drawing (none for a chapter without drawing, or whose drawing is empty and hides its
// background), so that one snapshotter serves all frames of a chapter; the picture is the
// drawing's at the time less the chapter's start.
void KQDrawChapterDrawing(const QTMovie* movie, QTTime time, CGContextRef context, CGRect rect, NSInteger* chapter,
                          std::unique_ptr<KQDrawingSnapshotter>* snapshotter);

// The drawings of a movie's chapters as overlays for burning them into the movie's pictures
// (platform/media/export/movie_flatten.h), the step that every movie made or exported with its drawings
// takes. Made on the main thread from the drawings as they are then: each object is pictured once,
// on its own, where the drawing lays it. Asked from the writing thread for the overlay of a time of
// the movie: the objects that show then in the chapter's drawing (at that time less the chapter's
// start), laid one over another as the movie's windows show them, one overlay for as long as the
// same objects show. Chapters without a drawing, or whose drawing is empty and hides its
// background, give none.
class KQChapterDrawingOverlays {
public:
    // Overlays of width x height pixels; null when no chapter has anything to show.
    static std::shared_ptr<KQChapterDrawingOverlays> overlaysOfMovie(const QTMovie* movie, int width, int height);

    // The overlay at the time of the movie in seconds; null where nothing shows.
    std::shared_ptr<const platform::media::PictureOverlay> overlayAt(double seconds);

private:
    using Overlay = std::shared_ptr<const platform::media::PictureOverlay>;
    struct Part {
        Overlay overlay;
        std::vector<std::pair<double, double>> spans;   // of the drawing's time, both ends included
    };
    struct Chapter {
        double start = 0;
        double duration = 0;   // of the drawing, within which its time is taken
        std::vector<Part> parts;
    };
    KQChapterDrawingOverlays() = default;

    double unit_ = 0;   // one unit of the movie's time scale, in seconds
    std::vector<Chapter> chapters_;
    std::mutex lock_;
    // The chapter and parts that the last overlay shows, and that overlay.
    std::optional<std::pair<std::size_t, std::vector<bool>>> shown_;
    Overlay overlay_;
};
