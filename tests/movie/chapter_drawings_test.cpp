// Drawings of movie chapters: which chapter a time falls in, the infos a movie keeps, the pictures
// a snapshotter renders of a drawing, and the overlays that burn the drawings into a movie.
#include "drawing/drawing_snapshotter.h"
#include "drawing/movie_drawings.h"
#include "platform/appkit/graphics.h"
#include "platform/media/movie_chapters.h"
#include "platform/media/still_frame.h"
#include "platform/media/still_movie.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::media::FrameColour;
using platform::media::StillFrame;

// A movie of one still picture lasting the seconds, with chapters starting at the given seconds.
CFRef<QTMovie*> movieWithChapters(const std::string& file, double seconds, const std::vector<double>& starts)
{
    StillFrame still(32, 24);
    EXPECT_TRUE(platform::media::WriteStillMovie(file, {{&still, 1, static_cast<SInt32>(seconds * 600)}}, 600));
    Movie movie = nullptr;
    EXPECT_EQ(NewMovieFromPath(file, &movie), noErr);
    const double scale = GetMovieTimeScale(movie);
    std::vector<MovieChapter> chapters;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double end = i + 1 < starts.size() ? starts[i + 1] : seconds;
        chapters.push_back({static_cast<TimeValue>(starts[i] * scale), static_cast<TimeValue>((end - starts[i]) * scale),
                            "Chapter " + std::to_string(i + 1)});
    }
    EXPECT_EQ(AddMovieChapterTrack(movie, chapters), noErr);
    return CFRef<QTMovie*>::adopt(new QTMovie(movie, ""));
}

// The picture composited over a frame of the base colour, as an export draws it over a frame.
StillFrame composited(CGImageRef image, SInt32 width, SInt32 height, FrameColour base)
{
    StillFrame frame(width, height);
    frame.fill(base);
    frame.drawWithGraphics([&](NSGraphicsContext* graphics) {
        CGContextDrawImage(graphics->CGContext(), CGRectMake(0, 0, width, height), image);
    });
    return frame;
}

constexpr FrameColour kGreyBase{128, 128, 128};
constexpr UInt32 kGreyARGB = 0xFF808080;
constexpr UInt32 kWhiteARGB = 0xFFFFFFFF;
constexpr UInt32 kRedARGB = 0xFFFF0000;

class ChapterDrawings : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-chapter-drawings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }
    static std::string path(const std::string& name) { return (folder_ / name).string(); }
    static inline fs::path folder_;
};

TEST_F(ChapterDrawings, ATimeBelongsToTheChapterItFallsInOrOneUnitLaterAboveScale100)
{
    const CFRef<QTMovie*> three = movieWithChapters(path("three.mov"), 40, {0, 10, 25});
    const CFRef<QTMovie*> one = movieWithChapters(path("one.mov"), 40, {0});
    StillFrame still(32, 24);
    ASSERT_TRUE(platform::media::WriteStillMovie(path("none.mov"), {{&still, 1, 6000}}, 600));
    Movie plain = nullptr;
    ASSERT_EQ(NewMovieFromPath(path("none.mov"), &plain), noErr);
    const CFRef<QTMovie*> none = CFRef<QTMovie*>::adopt(new QTMovie(plain, ""));
    struct Case {
        const QTMovie* movie;
        QTTime time;
        NSUInteger chapter;
    } cases[] = {
        {three.get(), QTMakeTime(6000, 600), 1},
        {three.get(), QTMakeTime(5999, 600), 1},   // one unit before the start
        {three.get(), QTMakeTime(5998, 600), 0},
        {three.get(), QTMakeTime(999, 100), 0},    // scale 100: the time itself
        {three.get(), QTMakeTime(250000, 10000), 2},
        {three.get(), QTMakeTime(60, 1), 2},       // beyond the end: the last chapter
        {one.get(), QTMakeTime(30, 1), 0},
        {none.get(), QTMakeTime(3, 1), 0},
        {nullptr, QTMakeTime(3, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QTMovie_KQMovieDrawings::kq_chapterAtTime(c.movie, c.time), c.chapter)
            << c.time.timeValue << "/" << c.time.timeScale;
    double seconds = -1;
    EXPECT_TRUE(QTGetTimeInterval(three->startTimeOfChapter(2), &seconds));
    EXPECT_DOUBLE_EQ(seconds, 25);
    EXPECT_TRUE(QTGetTimeInterval(none->startTimeOfChapter(0), &seconds)) << "the single chapter of a movie without";
    EXPECT_DOUBLE_EQ(seconds, 0);
    EXPECT_FALSE(QTGetTimeInterval(three->startTimeOfChapter(3), &seconds));
}

TEST_F(ChapterDrawings, ChaptersLastFromTheirStartToTheNextOrToTheMovieEnd)
{
    const CFRef<QTMovie*> three = movieWithChapters(path("lengths.mov"), 40, {0, 10, 25});
    StillFrame still(32, 24);
    ASSERT_TRUE(platform::media::WriteStillMovie(path("plain.mov"), {{&still, 1, 6000}}, 600));
    Movie plain = nullptr;
    ASSERT_EQ(NewMovieFromPath(path("plain.mov"), &plain), noErr);
    const CFRef<QTMovie*> none = CFRef<QTMovie*>::adopt(new QTMovie(plain, ""));
    struct Case {
        const QTMovie* movie;
        NSUInteger chapter;
        double start;
        double duration;
    } cases[] = {
        {three.get(), 0, 0, 10}, {three.get(), 1, 10, 15}, {three.get(), 2, 25, 15},
        {three.get(), 3, 0, 0},    // beyond the last: reported, nothing
        {none.get(), 0, 0, 10},    // no chapters: the whole movie
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(QTMovie_KQMovieDrawings::kq_durationOfChapter(c.movie, c.chapter), c.duration) << c.chapter;
        if (c.duration > 0)
            EXPECT_DOUBLE_EQ(QTMovie_KQMovieDrawings::kq_startTimeOfChapter(c.movie, c.chapter), c.start) << c.chapter;
    }
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_currentChapter(three.get()), 0u);
}

TEST_F(ChapterDrawings, ACopiedMovieSharesTheInfosAndTakingFromATablelessMovieRemovesTheTable)
{
    const CFRef<QTMovie*> source = movieWithChapters(path("source.mov"), 4, {0, 2});
    const CFRef<QTMovie*> copy = movieWithChapters(path("copy.mov"), 4, {0, 2});
    const CFRef<QTMovie*> bare = movieWithChapters(path("bare.mov"), 4, {0, 2});
    const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(source.get(), info.get(), 1);
    QTMovie_KQMovieDrawings::kq_takeChapterInfoFrom(copy.get(), source.get());
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoForChapter(copy.get(), 1), info.get()) << "the same info, not a copy";
    const auto other = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(copy.get(), other.get(), 0);
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoForChapter(source.get(), 0), nullptr) << "the table itself is copied";
    QTMovie_KQMovieDrawings::kq_takeChapterInfoFrom(copy.get(), nullptr);
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoByChapter(copy.get()).size(), 2u) << "a null movie changes nothing";
    QTMovie_KQMovieDrawings::kq_takeChapterInfoFrom(copy.get(), bare.get());
    EXPECT_TRUE(QTMovie_KQMovieDrawings::kq_infoByChapter(copy.get()).empty());
}

TEST_F(ChapterDrawings, AMovieKeepsOneInfoPerChapterForItsLife)
{
    const CFRef<QTMovie*> movie = movieWithChapters(path("infos.mov"), 4, {0, 2});
    EXPECT_TRUE(QTMovie_KQMovieDrawings::kq_infoByChapter(movie.get()).empty());
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoForChapter(movie.get(), 1), nullptr);
    const auto first = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    const auto second = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), first.get(), 1);
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), second.get(), 1);
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), nullptr, 0);
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoForChapter(movie.get(), 1), second.get()) << "replaced";
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoForChapter(movie.get(), 0), nullptr);
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoByChapter(movie.get()).size(), 1u);
}

TEST_F(ChapterDrawings, SnapshotsShowTheBackgroundAndTheObjectsAskedFor)
{
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(100, 30));   // the least width a drawing takes
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 20, 10), 1, 0, 0).get());
    const auto blue = CFRef<ZBColor*>::adopt(ZBColor::blueColor());
    const auto blueBackground = CFRef<KQDrawing*>::adopt(drawing->copy());
    blueBackground->backgroundFill()->setFillColor(blue.get());
    struct Case {
        const KQDrawing* drawing;
        bool background;
        bool foreground;
        UInt32 topLeft;       // inside the rectangle, 20 × 10 at the top left
        UInt32 bottomRight;
    } cases[] = {
        {drawing.get(), true, false, kWhiteARGB, kWhiteARGB},
        {drawing.get(), false, false, kGreyARGB, kGreyARGB},   // fully transparent
        {drawing.get(), false, true, kRedARGB, kGreyARGB},
        {drawing.get(), true, true, kRedARGB, kWhiteARGB},
        {blueBackground.get(), true, true, kRedARGB, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        const auto snapshotter =
            KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(c.drawing, c.background, c.foreground);
        ASSERT_NE(snapshotter, nullptr);
        const auto image = CFRef<CGImageRef>::adopt(snapshotter->createImageAtTime(0));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(CGImageGetWidth(image.get()), 100u);
        EXPECT_EQ(CGImageGetHeight(image.get()), 30u);
        const StillFrame frame = composited(image.get(), 100, 30, kGreyBase);
        EXPECT_EQ(frame.pixel(5, 3), c.topLeft) << c.background << c.foreground;
        EXPECT_EQ(frame.pixel(95, 25), c.bottomRight) << c.background << c.foreground;
    }
}

TEST_F(ChapterDrawings, ASnapshotShowsTheObjectsOfItsTimeWithinTheDrawing)
{
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(100, 30));
    drawing->setDuration(10);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 50, 30), 1, 0, 0, ZBShapeEllipse).get(), 0, 1);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(50, 0, 50, 30), 1, 0, 0).get(), 9.5, 0.5);
    const auto snapshotter = KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(drawing.get(), false, true);
    drawing->setDuration(1);   // the snapshotter renders its own copy
    struct Case {
        double seconds;
        bool left;
        bool right;
    } cases[] = {{-1, true, false}, {1, true, false}, {5, false, false}, {10, false, true}, {100, false, true}};
    for (const Case& c : cases) {
        const auto image = CFRef<CGImageRef>::adopt(snapshotter->createImageAtTime(c.seconds));
        const StillFrame frame = composited(image.get(), 100, 30, kGreyBase);
        EXPECT_EQ(frame.pixel(25, 15) == kRedARGB, c.left) << c.seconds;
        EXPECT_EQ(frame.pixel(75, 15) == kRedARGB, c.right) << c.seconds;
        EXPECT_EQ(frame.pixel(1, 1), kGreyARGB) << "outside the ellipse";
    }
    const auto sizeless = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    sizeless->setSize(CGSizeMake(0, 0));
    const auto nothing = KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(sizeless.get(), true, true);
    EXPECT_EQ(nothing->createImageAtTime(0), nullptr);
}

// Whether the overlay shows red at the point of a grey picture.
bool redAt(const platform::media::PictureOverlay* overlay, int x, int y)
{
    if (!overlay)
        return false;
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = overlay->width();
    frame->height = overlay->height();
    EXPECT_EQ(av_frame_get_buffer(frame, 0), 0);
    for (int row = 0; row < frame->height; ++row)
        std::fill_n(frame->data[0] + row * frame->linesize[0], 3 * frame->width, UInt8{128});
    EXPECT_TRUE(overlay->blendInto(frame));
    const UInt8* p = frame->data[0] + y * frame->linesize[0] + 3 * x;
    const bool red = p[0] > 200 && p[1] < 60 && p[2] < 60;
    av_frame_free(&frame);
    return red;
}

// Overlays follow the chapter of the time and what its drawing shows then, one overlay for each
// stretch in which the same objects show, from a copy of the drawing made at the start.
TEST_F(ChapterDrawings, OverlaysShowEachChaptersDrawingAtItsTime)
{
    const auto movie = movieWithChapters(path("overlays.mov"), 4, {0, 2});
    EXPECT_FALSE(KQChapterDrawingOverlays::overlaysOfMovie(movie.get(), 100, 30)) << "no chapter has a drawing";
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(100, 30));
    drawing->setDuration(2);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 50, 30), 1, 0, 0).get(), 0.5, 0.5);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(50, 0, 50, 30), 1, 0, 0).get(), 1.0, 0.5);
    const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    info->setDrawing(drawing.get());
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), info.get(), 1);

    const auto overlays = KQChapterDrawingOverlays::overlaysOfMovie(movie.get(), 100, 30);
    ASSERT_TRUE(overlays);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 100, 30), 1, 0, 0).get(), 0, 2);
    EXPECT_FALSE(overlays->overlayAt(1.0)) << "the first chapter has no drawing";
    EXPECT_FALSE(overlays->overlayAt(2.2)) << "nothing shows yet in the second chapter, whose copy lacks the later box";
    const auto left = overlays->overlayAt(2.6);
    ASSERT_TRUE(left);
    EXPECT_TRUE(redAt(left.get(), 25, 15));
    EXPECT_FALSE(redAt(left.get(), 75, 15));
    EXPECT_EQ(overlays->overlayAt(2.9), left) << "one overlay for the stretch";
    const auto both = overlays->overlayAt(3.0);
    EXPECT_TRUE(redAt(both.get(), 25, 15) && redAt(both.get(), 75, 15)) << "a span's end shows its object still";
    const auto right = overlays->overlayAt(3.2);
    EXPECT_FALSE(redAt(right.get(), 25, 15));
    EXPECT_TRUE(redAt(right.get(), 75, 15));
    EXPECT_FALSE(overlays->overlayAt(3.8));
    EXPECT_FALSE(overlays->overlayAt(-1)) << "before the movie";
}

// The overlays show what the drawing's own picture shows over a picture: objects that overlap in
// the drawing's order, strokes reaching past an object's frame, and the background when shown.
TEST_F(ChapterDrawings, OverlaysShowWhatTheDrawingsPictureShows)
{
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(120, 60));
    drawing->setDuration(2);
    const auto stroked = timeddrawing::filledShape(CGRectMake(10.5, 5.25, 50, 30), 1, 0, 0);
    stroked->setStrokeHidden(false);
    stroked->setStrokeWidth(9);
    timeddrawing::addTimed(drawing.get(), stroked.get(), 0, 2);
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(40, 20, 60, 35), 0, 1, 0, ZBShapeEllipse).get(), 0.5, 1.5);
    const auto blue = CFRef<ZBColor*>::adopt(ZBColor::colorWithRed_green_blue_alpha(0, 0, 1, 0.5));
    const auto movie = movieWithChapters(path("pictures.mov"), 2, {0});
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "with the background" : "without the background");
        drawing->backgroundFill()->setFillColor(blue.get());
        const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
        info->setDrawing(drawing.get());
        info->setShowDrawingBackground(background);
        QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), info.get(), 0);
        const auto overlays = KQChapterDrawingOverlays::overlaysOfMovie(movie.get(), 120, 60);
        ASSERT_TRUE(overlays);
        const auto snapshotter =
            KQDrawingSnapshotter::initWithDrawing_includeBackground_includeForeground(drawing.get(), background, true);
        for (const double seconds : {0.2, 1.0}) {
            const auto overlay = overlays->overlayAt(seconds);
            ASSERT_TRUE(overlay);
            AVFrame* frame = av_frame_alloc();
            frame->format = AV_PIX_FMT_RGB24;
            frame->width = 120;
            frame->height = 60;
            ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
            for (int row = 0; row < 60; ++row)
                std::fill_n(frame->data[0] + row * frame->linesize[0], 3 * 120, UInt8{128});
            ASSERT_TRUE(overlay->blendInto(frame));
            const auto image = CFRef<CGImageRef>::adopt(snapshotter->createImageAtTime(seconds));
            const StillFrame wanted = composited(image.get(), 120, 60, kGreyBase);
            int differing = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 120; ++x) {
                    const UInt8* p = frame->data[0] + y * frame->linesize[0] + 3 * x;
                    const UInt32 argb = wanted.pixel(x, y);
                    const int seen[3] = {p[0], p[1], p[2]};
                    const int want[3] = {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(seen[c] - want[c]) > 2) {
                            if (differing++ < 5)
                                ADD_FAILURE() << seconds << " s at " << x << ", " << y << ": " << seen[c] << " for " << want[c];
                            break;
                        }
                }
            EXPECT_EQ(differing, 0) << seconds << " s";
            av_frame_free(&frame);
        }
    }
}

}  // namespace
