#include "drawing/movie_drawings.h"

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
    double chapterStart = 0;
    if (!*snapshotter || !QTGetTimeInterval(movie->startTimeOfChapter(current), &chapterStart))
        return;
    const auto image = CFRef<CGImageRef>::adopt((*snapshotter)->createImageAtTime(seconds - chapterStart));
    if (image)
        CGContextDrawImage(context, rect, image.get());
}
