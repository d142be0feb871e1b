#include "drawing/movie_drawings.h"

#include "core/cocoa_support.h"

#include <algorithm>

namespace {

constexpr CFTypeID kChapterInfoTypeID = 0x4B514349;    // 'KQCI'
constexpr CFTypeID kChapterTableTypeID = 0x4B514354;   // 'KQCT'

// The key under which a movie holds its table.
constexpr char kChapterTableKey = 0;

struct ChapterTable : NSObject {
    std::map<NSInteger, CFRef<KQMovieChapterInfo*>> infos;
    CFTypeID typeID() const override { return kChapterTableTypeID; }
};

ChapterTable* tableOf(const QTMovie* movie)
{
    return movie ? dynamic_cast<ChapterTable*>(const_cast<NSObject*>(static_cast<const NSObject*>(
                       movie->associatedObject(&kChapterTableKey))))
                 : nullptr;
}

// The time in seconds; 0 when it cannot be converted.
double secondsOf(QTTime time)
{
    double seconds = 0;
    return QTGetTimeInterval(time, &seconds) ? seconds : 0;
}

}  // namespace

KQMovieChapterInfo* KQMovieChapterInfo::make() { return new KQMovieChapterInfo(); }

void KQMovieChapterInfo::setDrawing(KQDrawing* drawing) { drawing_ = CFRef<KQDrawing*>::retain(drawing); }

CFTypeID KQMovieChapterInfo::typeID() const { return kChapterInfoTypeID; }

KQMovieChapterInfo* QTMovie_KQMovieDrawings::kq_infoForChapter(const QTMovie* movie, NSInteger chapter)
{
    const ChapterTable* table = tableOf(movie);
    if (!table)
        return nullptr;
    const auto found = table->infos.find(chapter);
    return found == table->infos.end() ? nullptr : found->second.get();
}

void QTMovie_KQMovieDrawings::kq_setInfo_forChapter(QTMovie* movie, KQMovieChapterInfo* info, NSInteger chapter)
{
    if (!movie || !info)
        return;
    ChapterTable* table = tableOf(movie);
    if (!table) {
        const auto made = CFRef<ChapterTable*>::adopt(new ChapterTable);
        movie->setAssociatedObject(&kChapterTableKey, made.get());
        table = made.get();
    }
    table->infos[chapter] = CFRef<KQMovieChapterInfo*>::retain(info);
}

std::map<NSInteger, CFRef<KQMovieChapterInfo*>> QTMovie_KQMovieDrawings::kq_infoByChapter(const QTMovie* movie)
{
    const ChapterTable* table = tableOf(movie);
    return table ? table->infos : std::map<NSInteger, CFRef<KQMovieChapterInfo*>>{};
}

void QTMovie_KQMovieDrawings::kq_takeChapterInfoFrom(QTMovie* movie, const QTMovie* other)
{
    if (!movie || !other)
        return;
    const ChapterTable* source = tableOf(other);
    if (!source) {
        movie->setAssociatedObject(&kChapterTableKey, nullptr);
        return;
    }
    const auto copy = CFRef<ChapterTable*>::adopt(new ChapterTable);
    copy->infos = source->infos;
    movie->setAssociatedObject(&kChapterTableKey, copy.get());
}

NSUInteger QTMovie_KQMovieDrawings::kq_currentChapter(const QTMovie* movie)
{
    return kq_chapterAtTime(movie, movie ? movie->currentTime() : QTZeroTime);
}

double QTMovie_KQMovieDrawings::kq_startTimeOfChapter(const QTMovie* movie, NSUInteger chapter)
{
    if (chapter == 0 || !movie)
        return 0;
    return secondsOf(movie->startTimeOfChapter(static_cast<NSInteger>(chapter)));
}

double QTMovie_KQMovieDrawings::kq_durationOfChapter(const QTMovie* movie, NSUInteger chapter)
{
    const auto count = static_cast<NSUInteger>(movie ? std::max<NSInteger>(movie->chapterCount(), 0) : 0);
    const double movieDuration = movie ? secondsOf(movie->duration()) : 0;
    if (chapter == 0 && count == 0)
        return movieDuration;
    if (chapter >= count) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return 0;
    }
    const double end = chapter + 1 < count ? kq_startTimeOfChapter(movie, chapter + 1) : movieDuration;
    return end - kq_startTimeOfChapter(movie, chapter);
}

NSUInteger QTMovie_KQMovieDrawings::kq_chapterAtTime(const QTMovie* movie, QTTime time)
{
    const NSInteger count = movie ? movie->chapterCount() : 0;
    if (count < 2)
        return 0;
    if (time.timeScale > 100)
        ++time.timeValue;
    const NSInteger index = movie->chapterIndexForTime(time);
    return static_cast<NSUInteger>(std::clamp<NSInteger>(index, 0, count - 1));
}

void KQDrawChapterDrawing(const QTMovie* movie, QTTime time, CGContextRef context, CGRect rect, NSInteger* chapter,
                          std::unique_ptr<KQDrawingSnapshotter>* snapshotter)
{
    double seconds = 0;
    if (!movie || !QTGetTimeInterval(time, &seconds))
        return;
    const auto current = static_cast<NSInteger>(QTMovie_KQMovieDrawings::kq_chapterAtTime(movie, time));
    if (current != *chapter) {
        *chapter = current;
        snapshotter->reset();
        const KQMovieChapterInfo* info = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, current);
        const KQDrawing* drawing = info ? info->drawing() : nullptr;
        if (drawing && (!drawing->isEmpty() || info->showDrawingBackground()))
            *snapshotter = KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(
                drawing, info->showDrawingBackground(), true);
    }
    if (!*snapshotter)
        return;
    const double chapterStart = QTMovie_KQMovieDrawings::kq_startTimeOfChapter(movie, static_cast<NSUInteger>(current));
    const auto image = CFRef<CGImageRef>::adopt((*snapshotter)->createImageAtTime(seconds - chapterStart));
    if (image)
        CGContextDrawImage(context, rect, image.get());
}
