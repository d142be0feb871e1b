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
#include <future>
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
// (platform/media/movie_flatten.h), the step that every movie made or exported with its drawings
// takes. Made on the main thread from copies of the drawings as they are then; asked from the
// writing thread, in the order of the pictures, for the overlay of a time of the movie, which is
// the chapter's drawing at that time less the chapter's start, as the movie's windows show it. A
// drawing is pictured on the main thread (the writing thread waits for it, so the main thread must
// keep running its queue) once for each stretch of time in which the same objects show; the
// pictures of a stretch are one overlay. Chapters without a drawing, or whose drawing is empty and
// hides its background, give none. While the writer is busy with the pictures of one stretch, the
// next stretch of its chapter is pictured ahead.
class KQChapterDrawingOverlays : public std::enable_shared_from_this<KQChapterDrawingOverlays> {
public:
    // Overlays of width x height pixels; null when no chapter has anything to show.
    static std::shared_ptr<KQChapterDrawingOverlays> overlaysOfMovie(const QTMovie* movie, int width, int height);
    ~KQChapterDrawingOverlays();
    KQChapterDrawingOverlays(const KQChapterDrawingOverlays&) = delete;
    KQChapterDrawingOverlays& operator=(const KQChapterDrawingOverlays&) = delete;

    // The overlay at the time of the movie in seconds; null where nothing shows.
    std::shared_ptr<const platform::media::PictureOverlay> overlayAt(double seconds);

private:
    struct Chapter {
        double start = 0;
        std::unique_ptr<KQDrawingSnapshotter> snapshotter;
        // The times of the drawing at which what shows may change: its spans' starts and ends.
        std::vector<double> changes;
    };
    KQChapterDrawingOverlays(int width, int height) : width_(width), height_(height) {}

    int width_;
    int height_;
    double unit_ = 0;   // one unit of the movie's time scale, in seconds
    std::vector<Chapter> chapters_;
    std::mutex lock_;
    // The stretch last pictured: chapter, index of its last change at or before the time, and
    // whether the time was that change itself; and its overlay.
    struct Stretch {
        std::size_t chapter = 0;
        std::ptrdiff_t change = 0;
        bool atChange = false;
        bool operator==(const Stretch&) const = default;
    };
    using Overlay = std::shared_ptr<const platform::media::PictureOverlay>;
    // The overlay of the chapter's drawing at the time (chapter's own), made on the main thread.
    std::shared_future<Overlay> picture(std::size_t chapter, double time, bool wait);

    std::optional<Stretch> shown_;
    Overlay overlay_;
    std::optional<Stretch> ahead_;
    std::shared_future<Overlay> aheadOverlay_;
};
