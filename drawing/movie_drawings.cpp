#include "drawing/movie_drawings.h"

#include "core/cocoa_support.h"
#include "core/main_thread.h"

#include <algorithm>
#include <cmath>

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

std::shared_ptr<KQChapterDrawingOverlays> KQChapterDrawingOverlays::overlaysOfMovie(const QTMovie* movie, int width,
                                                                                   int height)
{
    if (!movie || width < 1 || height < 1)
        return nullptr;
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return nullptr;
    }
    std::shared_ptr<KQChapterDrawingOverlays> overlays(new KQChapterDrawingOverlays());
    const long scale = movie->duration().timeScale;
    overlays->unit_ = scale > 100 ? 1.0 / static_cast<double>(scale) : 0;
    bool any = false;
    const NSInteger count = std::max<NSInteger>(1, movie->chapterCount());
    for (NSInteger number = 0; number < count; ++number) {
        Chapter chapter;
        chapter.start = QTMovie_KQMovieDrawings::kq_startTimeOfChapter(movie, static_cast<NSUInteger>(number));
        const KQMovieChapterInfo* info = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, number);
        const KQDrawing* drawing = info ? info->drawing() : nullptr;
        if (drawing && (!drawing->isEmpty() || info->showDrawingBackground()) && drawing->size().width >= 1 &&
            drawing->size().height >= 1) {
            chapter.duration = drawing->duration();
            const double sx = width / std::round(drawing->size().width);
            const double sy = height / std::round(drawing->size().height);
            const auto snapshotter = KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(
                drawing, info->showDrawingBackground(), true);
            for (const KQDrawingSnapshotter::ObjectPicture& picture : snapshotter->objectPictures()) {
                const CGRect placed = CGRectMake(picture.placed.origin.x * sx, picture.placed.origin.y * sy,
                                                 picture.placed.size.width * sx, picture.placed.size.height * sy);
                if (Overlay overlay = platform::media::PictureOverlay::fromImage(picture.image.get(), placed, width, height))
                    chapter.parts.push_back({std::move(overlay), picture.spans});
            }
            any = any || !chapter.parts.empty();
        }
        overlays->chapters_.push_back(std::move(chapter));
    }
    return any ? overlays : nullptr;
}

std::shared_ptr<const platform::media::PictureOverlay> KQChapterDrawingOverlays::overlayAt(double seconds)
{
    std::lock_guard<std::mutex> guard(lock_);
    // As the movie's windows do, a frame a unit before a chapter's start shows that chapter.
    const auto after = std::upper_bound(chapters_.begin(), chapters_.end(), seconds + unit_,
                                        [](double time, const Chapter& chapter) { return time < chapter.start; });
    if (after == chapters_.begin())
        return nullptr;
    const Chapter& chapter = *std::prev(after);
    // The drawing's time is kept within 0 and its duration.
    const double time = std::clamp(seconds - chapter.start, 0.0, std::max(0.0, chapter.duration));
    std::vector<bool> showing(chapter.parts.size());
    for (std::size_t i = 0; i < chapter.parts.size(); ++i)
        showing[i] = std::any_of(chapter.parts[i].spans.begin(), chapter.parts[i].spans.end(),
                                 [time](const auto& span) { return span.first <= time && time <= span.second; });
    const std::pair<std::size_t, std::vector<bool>> state{static_cast<std::size_t>(std::prev(after) - chapters_.begin()),
                                                          showing};
    if (shown_ == state)
        return overlay_;
    std::vector<Overlay> parts;
    for (std::size_t i = 0; i < chapter.parts.size(); ++i)
        if (showing[i])
            parts.push_back(chapter.parts[i].overlay);
    shown_ = state;
    overlay_ = platform::media::PictureOverlay::layered(std::move(parts));
    return overlay_;
}
