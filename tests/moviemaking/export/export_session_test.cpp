// Export sessions, their lists and the export controller: pieces of tracks found and cut, movies
// joined and laid out, files written with the durations and tracks asked for, progress, cancel and
// errors reaching the export list.
#include "core/cocoa_extensions.h"
#include "core/durations.h"
#include "moviemaking/export/export_controller.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_presets.h"
#include "moviemaking/export/export_session.h"
#include "moviemaking/export/track_ranges.h"
#include "platform/media/movie_editing.h"
#include "platform/media/qtmovie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"

#include "tests/movie/chapter_drawing_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using chapterdrawings::Seen;
using chapterdrawings::leftHalfDrawing;
using chapterdrawings::seen;

constexpr long kScale = 600;

QTTimeRange secondsRange(double start, double end)
{
    return QTMakeTimeRange(QTMakeTime(std::llround(start * kScale), kScale),
                           QTMakeTime(std::llround((end - start) * kScale), kScale));
}

std::vector<std::pair<double, double>> asSeconds(const KQRangeList& ranges)
{
    std::vector<std::pair<double, double>> seconds;
    for (const auto& range : ranges)
        seconds.emplace_back(static_cast<double>(range.time.timeValue) / kScale,
                             static_cast<double>(KQRangeEnd(range)) / kScale);
    return seconds;
}

std::vector<std::pair<double, double>> asSeconds(const std::vector<KQTrackRangeItem>& items)
{
    KQRangeList ranges;
    for (const auto& item : items)
        ranges.push_back(item.range);
    return asSeconds(ranges);
}

class ExportSessionTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = fs::canonical(pattern);
        platform::media::TestPattern clip{32, 32, 10, 100};
        clip.sound = platform::media::TestSound::SineAac;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("ten.mov"), clip));
        clip.frameCount = 20;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("two.mov"), clip));
        clip.frameCount = 10;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("one.mov"), clip));
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }
    void SetUp() override { list_.reset(); }

    static std::string path(const std::string& name) { return (folder_ / name).string(); }

    static Movie open(const std::string& name)
    {
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path(name), &movie), noErr);
        return movie;
    }

    // A track of the movie playing pieces of the ten-second clip's track of that type, each
    // (start, end) in seconds of the movie, with empty time between them.
    Track addTrack(Movie movie, OSType type, const std::vector<std::pair<double, double>>& pieces)
    {
        Movie source = open("ten.mov");
        sources_.emplace_back(source, &DisposeMovie);
        Track from = nullptr;
        for (long index = 1; index <= GetMovieTrackCount(source); ++index) {
            if (GetTrackMediaType(GetMovieIndTrack(source, index)) == type)
                from = GetMovieIndTrack(source, index);
        }
        SInt32 width = 0;
        SInt32 height = 0;
        GetTrackSourceDimensions(from, &width, &height);
        Track track = NewMovieTrackOfType(movie, type, width, height, 0x0100);
        const long scale = GetMovieTimeScale(source);
        for (const auto& [start, end] : pieces) {
            EXPECT_EQ(InsertTrackSegment(source, from, movie, track, 0, static_cast<TimeValue>((end - start) * scale),
                                         static_cast<TimeValue>(start * kScale)),
                      noErr);
        }
        return track;
    }

    // Runs the session to its end; its success.
    static bool run(KQExportSession& session)
    {
        std::optional<bool> result;
        int calls = 0;
        session.exportAsynchronouslyWithCompletionHandler([&](bool success) {
            result = success;
            ++calls;
        });
        EXPECT_TRUE(testsupport::runUntil([&] { return result.has_value(); }, 60 * testsupport::kSlowdown));
        testsupport::runUntil([] { return false; }, 0.2);
        EXPECT_EQ(calls, 1);
        return result.value_or(false);
    }

    struct Written {
        double seconds = 0;
        double videoSeconds = 0;
        long videoTracks = 0;
        long soundTracks = 0;
        double soundSeconds = 0;
        SInt32 width = 0;
        SInt32 height = 0;
    };
    static Written written(const std::string& file)
    {
        Written facts;
        Movie movie = nullptr;
        if (NewMovieFromPath(file, &movie) != noErr)
            return facts;
        facts.seconds = static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
        for (long index = 1; index <= GetMovieTrackCount(movie); ++index) {
            Track track = GetMovieIndTrack(movie, index);
            if (GetTrackMediaType(track) == VideoMediaType) {
                ++facts.videoTracks;
                facts.videoSeconds = static_cast<double>(GetTrackDuration(track)) / GetMovieTimeScale(movie);
                TrackMediaDescription description;
                if (GetTrackMediaDescription(track, &description) == noErr) {
                    facts.width = description.width;   // the pixels written, whatever their shape
                    facts.height = description.height;
                }
            }
            if (GetTrackMediaType(track) == SoundMediaType) {
                ++facts.soundTracks;
                facts.soundSeconds = static_cast<double>(GetTrackDuration(track)) / GetMovieTimeScale(movie);
            }
        }
        DisposeMovie(movie);
        return facts;
    }

    static inline fs::path folder_;
    std::vector<std::unique_ptr<MovieRecord, void (*)(Movie)>> sources_;
    std::unique_ptr<NSWindowController_mutliple_progress_WX> list_;
};

TEST(TrackRanges, CuttingRangesOutOfARange)
{
    struct Case {
        KQRangeList cuts;
        std::vector<std::pair<double, double>> left;
    } cases[] = {
        {{secondsRange(10, 20), secondsRange(50, 60)}, {{0, 10}, {20, 50}, {60, 100}}},
        {{}, {{0, 100}}},
        {{secondsRange(0, 100)}, {}},
        {{secondsRange(90, 120)}, {{0, 90}}},
        {{secondsRange(100, 120)}, {{0, 100}}},   // touching only: nothing cut
        // Unsorted: only the last piece is cut, so the earlier stretch stays.
        {{secondsRange(50, 60), secondsRange(10, 20)}, {{0, 50}, {60, 100}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asSeconds(QTTrack_KQExport::removeFromRange_withRanges(secondsRange(0, 100), c.cuts)), c.left);
}

TEST(TrackRanges, TransportStreamsAreKnownByTheEndOfTheirExtension)
{
    const std::pair<const char*, bool> cases[] = {{"a.ts", true},   {"b.MTS", true}, {"c.m2ts", true},
                                                  {"d.mov", false}, {"ts", false},   {"e.tsv", false}};
    for (const auto& [path, ts] : cases)
        EXPECT_EQ(KQIsTSMovie(path), ts) << path;
}

TEST_F(ExportSessionTest, EmptyEditsAndUpperLayersGiveNoPieces)
{
    Movie movie = NewMovie(0);
    Track gaps = addTrack(movie, VideoMediaType, {{0, 2}, {5, 7}});
    Track above = addTrack(movie, VideoMediaType, {{0, 3}});
    Track below = addTrack(movie, VideoMediaType, {{1, 4}});
    Track soundGaps = addTrack(movie, SoundMediaType, {{0, 1}, {2, 3}});
    SetTrackLayer(above, 1);
    SetTrackLayer(below, -1);
    const auto lists = QTTrack_KQExport::tracksRangesNotOverlapping({gaps, above, below, soundGaps});
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(asSeconds(lists[3]), (std::vector<std::pair<double, double>>{{0, 1}, {2, 3}})) << "sound";
    EXPECT_EQ(asSeconds(lists[0]), (std::vector<std::pair<double, double>>{{0, 2}, {5, 7}}));
    EXPECT_TRUE(lists[1].empty()) << "layer 1";
    EXPECT_EQ(asSeconds(lists[2]), (std::vector<std::pair<double, double>>{{1, 4}})) << "layer -1";
    EXPECT_EQ(asSeconds(QTTrack_KQExport::sortedTracksNotOverlapping({gaps, below})),
              (std::vector<std::pair<double, double>>{{0, 2}, {1, 4}, {5, 7}}));
    EXPECT_TRUE(QTTrack_KQExport::sortedTracksNotOverlapping({}).empty());
    DisposeMovie(movie);
}

TEST_F(ExportSessionTest, SoundIsCutToWhereTheVideoPlays)
{
    struct Case {
        std::vector<std::vector<std::pair<double, double>>> video;
        std::vector<std::pair<double, double>> collected;
        std::vector<std::pair<double, double>> sound;
    } cases[] = {
        // Video apart is collected into one range; video over the same time stays two.
        {{{{0, 6}}, {{8, 9}}}, {{0, 9}}, {{0, 9}}},
        {{{{0, 6}}, {{0, 6}}}, {{0, 6}, {0, 6}}, {{0, 6}}},
        {{{{0, 6}}}, {{0, 6}}, {{0, 6}}},
        {{{{2, 4}}}, {{2, 4}}, {{2, 4}}},
        {{{{10, 10.5}}}, {{10, 10.5}}, {}},
    };
    for (const Case& c : cases) {
        Movie movie = NewMovie(0);
        std::vector<Track> video;
        for (const auto& pieces : c.video)
            video.push_back(addTrack(movie, VideoMediaType, pieces));
        Track sound = addTrack(movie, SoundMediaType, {{0, 9}});
        EXPECT_EQ(asSeconds(QTTrack_KQExport::trackRangeUnionWithTracks(video)), c.collected);
        EXPECT_EQ(asSeconds(QTTrack_KQExport::sortedTracks_withTrackRangesFrom({sound}, video)), c.sound);
        DisposeMovie(movie);
    }
}

TEST_F(ExportSessionTest, JoinedFilesFollowEachOtherAndStayInPlace)
{
    auto session = KQExportSession::initWithURLs({path("two.mov"), path("one.mov")});
    session->outputURL = path("joined.mov");
    ASSERT_TRUE(run(*session));
    EXPECT_TRUE(session->isFinished());
    const Written out = written(path("joined.mov"));
    EXPECT_NEAR(out.seconds, 3.0, 0.1) << "pictures " << out.videoSeconds << " s, sound " << out.soundSeconds << " s";
    EXPECT_EQ(out.videoTracks, 1);
    EXPECT_EQ(out.soundTracks, 1);
    EXPECT_TRUE(fs::exists(path("two.mov")) && fs::exists(path("one.mov"))) << "sources are never deleted";
    EXPECT_EQ(KQExportSession::currentExportCount(), 0);
}

TEST_F(ExportSessionTest, AMovieIsWrittenAsItsAngleLaysItOut)
{
    Movie model = NewMovie(0);
    addTrack(model, VideoMediaType, {{0, 2}, {3, 4}});
    addTrack(model, SoundMediaType, {{0, 4}});
    auto movie = CFRef<QTMovie*>::adopt(new QTMovie(model, ""));
    auto session = KQExportSession::initWithMovie(movie.get());
    session->outputURL = path("laid out.mov");
    session->videoCompression = KQVideoCompression{64, 48, "main", "", 12, 200000};
    session->audioCompression = AVAsset_KQExport::compressionAAC128kbStereoAudioSettings();
    session->frameDuration = QTMakeTime(1001, 30000);
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    ASSERT_TRUE(run(*session));
    const Written out = written(path("laid out.mov"));
    EXPECT_NEAR(out.videoSeconds, 4.0, 0.1) << "the gap between the pieces is kept";
    EXPECT_EQ(out.videoTracks, 1);
    EXPECT_EQ(out.soundTracks, 1);
    EXPECT_EQ(out.width, 64);
    EXPECT_EQ(out.height, 48);
    EXPECT_FLOAT_EQ(session->progress(), 1.0f);
}

// Each sound piece gets a composition track of its own, and the tracks are heard mixed: overlapping
// pieces make one sound stream of the whole length.
TEST_F(ExportSessionTest, WhereVideoPiecesOverlapTheEarlierShowsAndTheSoundPiecesAreMixed)
{
    Movie asset = NewMovie(0);
    addTrack(asset, VideoMediaType, {{0, 3}});
    addTrack(asset, VideoMediaType, {{1, 4}});
    addTrack(asset, SoundMediaType, {{0, 3}});
    addTrack(asset, SoundMediaType, {{1, 4}});
    auto session = KQExportSession::initWithAsset(asset);
    session->outputURL = path("overlapping.mov");
    session->frameDuration = QTZeroTime;
    ASSERT_TRUE(run(*session));
    const Written out = written(path("overlapping.mov"));
    EXPECT_NEAR(out.videoSeconds, 4.0, 0.1);
    EXPECT_EQ(out.videoTracks, 1);
    EXPECT_EQ(out.soundTracks, 1) << "the overlapping sound pieces are mixed into one stream";
    EXPECT_NEAR(out.soundSeconds, 4.0, 0.1);
}

// Movies whose pixels are not square: the export finds their shape, completes settings that give no
// size from it, keeps it in pictures encoded again, and shows a composition at the displayed size.
TEST_F(ExportSessionTest, PixelsThatAreNotSquareKeepTheShapeTheyAreShownAt)
{
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    for (const char* sar : {"2/1", "1/1"})
        testsupport::commandOutput(std::string("ffmpeg -nostdin -v error -f lavfi -i testsrc2=size=64x48:rate=10:duration=1 "
                                               "-vf setsar=") + sar + " -c:v mpeg4 -y '" +
                                   path(sar[0] == '2' ? "wide pixels.mov" : "square pixels.mov") + "'");
    Movie wide = open("wide pixels.mov");
    Movie square = open("square pixels.mov");
    ASSERT_TRUE(wide && square);
    Track wideTrack = GetMovieIndTrack(wide, 1);
    EXPECT_EQ(AVAssetTrack_KQExport::trackPresentationDimensions(wideTrack), std::make_pair(128.0f, 48.0f));
    EXPECT_EQ(AVAssetTrack_KQExport::trackPresentationDimensions(GetMovieIndTrack(square, 1)), std::make_pair(64.0f, 48.0f));
    Movie ten = open("ten.mov");
    for (long index = 1; index <= GetMovieTrackCount(ten); ++index) {
        Track track = GetMovieIndTrack(ten, index);
        if (GetTrackMediaType(track) != SoundMediaType)
            continue;
        EXPECT_EQ(AVAssetTrack_KQExport::trackPresentationDimensions(track), std::make_pair(0.0f, 0.0f));
        EXPECT_EQ(AVAssetTrack_KQExport::fixVideoSettings(track, std::nullopt).width, 0) << "a track without a size adds none";
    }
    DisposeMovie(ten);

    const KQVideoCompression preset = AVAsset_KQExport::compression720HDVideoSettings();
    const KQVideoCompression kept = AVAssetTrack_KQExport::fixVideoSettings(wideTrack, preset);
    EXPECT_EQ(std::tie(kept.width, kept.height, kept.pixelAspectHorizontalSpacing), std::tie(preset.width, preset.height, preset.pixelAspectHorizontalSpacing));
    const KQVideoCompression unsized{0, 0, "main", "", 12, 200000};
    const KQVideoCompression fixed = AVAssetTrack_KQExport::fixVideoSettings(wideTrack, unsized);
    EXPECT_EQ(std::tie(fixed.width, fixed.height, fixed.bitRate), std::make_tuple(64, 48, 200000));
    EXPECT_EQ(std::make_pair(fixed.pixelAspectHorizontalSpacing, fixed.pixelAspectVerticalSpacing), std::make_pair(2, 1));
    DisposeMovie(square);

    struct Case {
        const char* output;
        std::optional<KQVideoCompression> video;
        QTTime frameDuration;
        bool drawings;   // every picture is encoded again to be drawn on
        std::pair<float, float> shown;
        SInt32 width;
    } cases[] = {
        {"unsized settings.mov", unsized, QTZeroTime, false, {128, 48}, 64},
        {"drawn on.mov", std::nullopt, QTZeroTime, true, {128, 48}, 64},
        {"composition.mov", std::nullopt, QTMakeTime(1, 10), false, {128, 48}, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        Movie asset = nullptr;
        ASSERT_EQ(NewMovieFromPath(path("wide pixels.mov"), &asset), noErr);
        auto session = KQExportSession::initWithAsset(asset);
        session->outputURL = path(c.output);
        session->videoCompression = c.video;
        session->frameDuration = c.frameDuration;
        session->allowDrawings = c.drawings;
        ASSERT_TRUE(run(*session));
        Movie out = open(c.output);
        ASSERT_NE(out, nullptr);
        Track track = GetMovieIndTrack(out, 1);
        EXPECT_EQ(AVAssetTrack_KQExport::trackPresentationDimensions(track), c.shown);
        EXPECT_EQ(written(path(c.output)).width, c.width);
        DisposeMovie(out);
    }
    DisposeMovie(wide);
}

TEST_F(ExportSessionTest, ACancelEndsTheSessionOnceAndAtOnce)
{
    auto session = KQExportSession::initWithURL(path("ten.mov"));
    session->outputURL = path("cancelled.mov");
    int calls = 0;
    bool success = true;
    session->exportAsynchronouslyWithCompletionHandler([&](bool result) {
        success = result;
        ++calls;
    });
    session->cancelExport();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    session->cancelExport();
    EXPECT_EQ(calls, 1) << "a second cancel does nothing";
    EXPECT_TRUE(session->isCancelled());
    EXPECT_FALSE(session->isFinished());
    EXPECT_FALSE(session->error());

    auto early = KQExportSession::initWithURL(path("one.mov"));
    early->outputURL = path("never.mov");
    early->cancelExport();
    EXPECT_FALSE(run(*early)) << "cancelled before its start, it ends at once";
    testsupport::runUntil([] { return false; }, 0.5);
    EXPECT_FALSE(fs::exists(path("never.mov")));

    auto done = KQExportSession::initWithURL(path("one.mov"));
    done->outputURL = path("done.mov");
    ASSERT_TRUE(run(*done));
    done->cancelExport();
    EXPECT_TRUE(done->isFinished()) << "a cancel after the end does nothing";
    EXPECT_FALSE(done->isCancelled());
}

TEST_F(ExportSessionTest, APausedListHoldsItsSessionUntilResumed)
{
    auto session = KQExportSession::initWithURL(path("ten.mov"));
    session->outputURL = path("paused.mov");
    auto list = std::make_shared<KQExportSessionList>(session);
    std::optional<bool> done;
    list->completionHandler = [&](bool ok) { done = ok; };
    list->pauseExports(true);
    list->startExports();
    testsupport::runUntil([] { return false; }, 0.5);
    EXPECT_FALSE(done) << "held while paused";
    EXPECT_FALSE(fs::exists(path("paused.mov")));
    list->pauseExports(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return done.has_value(); }, 60 * testsupport::kSlowdown));
    EXPECT_EQ(done, true);
    EXPECT_NEAR(written(path("paused.mov")).seconds, 10.0, 0.1);
    EXPECT_FLOAT_EQ(list->progress(), 1.0f);
}

TEST_F(ExportSessionTest, ErrorsReachTheUserWithTheirOwnOrTheConversionText)
{
    KQExportError diskFull{KQMediaErrorDomain, dskFulErr, "The disk is full.", "", "", nullptr};
    KQExportError other{KQMediaErrorDomain, ioErr, "The movie could not be written.", "", "", nullptr};
    KQExportError inner{"Elsewhere", 3, "Inner", "Inner reason", "", nullptr};
    KQExportError wrapped{CFStringToUTF8(KQErrorDomain), 0, "Outer", "", "", std::make_shared<KQExportError>(inner)};
    KQExportError plain = AVAsset_KQExport::errorExportUnknown();
    struct Case {
        KQExportError error;
        std::string shown;
    } cases[] = {
        {diskFull, "The disk is full."},
        {other, "Quillmatch is unable to convert this file"},
        {wrapped, "Inner reason"},
        {plain, "Export error"},
    };
    for (const Case& c : cases) {
        auto session = KQExportSession::initWithURL(path("one.mov"));
        std::optional<bool> result;
        session->completionHandler = [&](bool success) { result = success; };
        session->processError(c.error);
        ASSERT_TRUE(session->error());
        EXPECT_EQ(session->error()->message(), c.shown);
        EXPECT_EQ(result, false);
        EXPECT_TRUE(session->isCancelled()) << "a failure leaves the session cancelled";
    }

    auto unwritable = KQExportSession::initWithURL(path("one.mov"));
    unwritable->outputURL = path("missing folder/out.mov");
    EXPECT_FALSE(run(*unwritable));
    ASSERT_TRUE(unwritable->error());
    EXPECT_EQ(unwritable->error()->message(), "Quillmatch is unable to convert this file");

    auto unreadable = KQExportSession::initWithURLs({path("one.mov"), path("absent.mov")});
    unreadable->outputURL = path("unread.mov");
    EXPECT_FALSE(run(*unreadable));
    ASSERT_TRUE(unreadable->error());
    EXPECT_EQ(unreadable->error()->recoverySuggestion, "Unable to export movie");
}

// The drawing of the frame's chapter goes over the frame only when drawings are allowed; the first
// chapter, without drawing, and an empty drawing that hides its background leave frames as they are.
TEST_F(ExportSessionTest, ChapterDrawingsAreBurntIntoTheFramesOfTheirChapterWhenAllowed)
{
    if (!platform::media::TestPatternH264Available())
        GTEST_SKIP() << "no H.264 encoder";
    struct Case {
        const char* name;
        bool allowDrawings;
        bool emptyDrawing;
        bool showBackground;
        Seen secondLeft;
        Seen secondRight;
    } cases[] = {
        {"drawn", true, false, false, Seen::red, Seen::grey},
        {"not allowed", false, false, false, Seen::grey, Seen::grey},
        {"empty", true, true, false, Seen::grey, Seen::grey},
        {"empty with background", true, true, true, Seen::white, Seen::white},
        {"drawn over background", true, false, true, Seen::red, Seen::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawing = leftHalfDrawing(c.emptyDrawing);
        const auto movie = chapterdrawings::greyMovie(path(std::string(c.name) + " source.mov"), drawing.get(), c.showBackground);
        auto session = KQExportSession::initWithMovie(movie.get());
        session->outputURL = path(std::string(c.name) + ".mov");
        session->videoCompression = KQVideoCompression{64, 48, "main", "", 12, 400000};
        session->frameDuration = QTMakeTime(1001, 30000);
        session->allowDrawings = c.allowDrawings;
        ASSERT_TRUE(run(*session));
        Movie out = open(std::string(c.name) + ".mov");
        ASSERT_NE(out, nullptr);
        const auto at = [&](double seconds) {
            return platform::media::MoviePictureAtTime(out, static_cast<TimeValue>(seconds * GetMovieTimeScale(out)), 64, 48);
        };
        const platform::media::StillFrame first = at(1.0);
        const platform::media::StillFrame second = at(3.0);
        EXPECT_EQ(seen(first.pixel(16, 24)), Seen::grey);
        EXPECT_EQ(seen(first.pixel(48, 24)), Seen::grey);
        EXPECT_EQ(seen(second.pixel(16, 24)), c.secondLeft);
        EXPECT_EQ(seen(second.pixel(48, 24)), c.secondRight);
        DisposeMovie(out);
    }
}

// The drawing time is two units after the frame's: a frame that starts at the chapter's start, or
// a little before, already shows its drawing. The snapshotter is made once for the chapter and drops at the next.
TEST_F(ExportSessionTest, AFrameAtAChaptersStartShowsItsDrawingFromOneSnapshotter)
{
    const auto drawing = leftHalfDrawing(false);
    const auto movie = chapterdrawings::greyMovie(path("boundary.mov"), drawing.get(), false);
    auto session = KQExportSession::initWithMovie(movie.get());
    session->allowDrawings = true;
    NSInteger chapter = -1;
    std::unique_ptr<KQDrawingSnapshotter> snapshotter;
    const KQDrawingSnapshotter* made = nullptr;
    constexpr long kScale = 90000;
    struct Case {
        long long value;
        NSInteger chapter;
        bool drawn;
    } cases[] = {
        {2 * kScale - 4, 0, false},
        {2 * kScale - 3, 1, true},   // two units for the drawing time, one more for the chapter lookup
        {2 * kScale, 1, true},
        {3 * kScale, 1, true},
        {kScale, 0, false},
    };
    for (const Case& c : cases) {
        platform::media::StillFrame frame(64, 48);
        frame.fill({128, 128, 128});
        session->processFrame(frame, QTMakeTime(c.value, kScale), nullptr, &chapter, &snapshotter);
        EXPECT_EQ(chapter, c.chapter) << c.value;
        EXPECT_EQ(seen(frame.pixel(16, 24)), c.drawn ? Seen::red : Seen::grey) << c.value;
        EXPECT_EQ(seen(frame.pixel(48, 24)), Seen::grey) << c.value;
        EXPECT_EQ(snapshotter != nullptr, c.chapter == 1) << c.value;
        if (snapshotter && made) {
            EXPECT_EQ(snapshotter.get(), made) << "one snapshotter for the chapter";
        }
        if (snapshotter)
            made = snapshotter.get();
    }
}

TEST_F(ExportSessionTest, AnAssetGoesThroughACompositionOnlyWhenItMust)
{
    struct Case {
        int videoTracks;
        int soundTracks;
        QTTime frameDuration;
        bool composed;
    } cases[] = {
        {1, 1, QTZeroTime, false},
        {1, 1, QTMakeTime(1001, 60000), true},
        {1, 1, {0, 0, 0}, true},   // an invalid frame duration is not zero time
        {2, 1, QTZeroTime, true},
        {1, 2, QTZeroTime, true},
    };
    for (const Case& c : cases) {
        Movie asset = NewMovie(0);
        for (int index = 0; index < c.videoTracks; ++index)
            addTrack(asset, VideoMediaType, {{0, 1}});
        for (int index = 0; index < c.soundTracks; ++index)
            addTrack(asset, SoundMediaType, {{0, 1}});
        auto session = KQExportSession::initWithAsset(asset);
        session->frameDuration = c.frameDuration;
        EXPECT_EQ(session->needsComposition(asset), c.composed);
    }
}

TEST_F(ExportSessionTest, ListsRunOneAtATimeAndTheirRowsTellHowTheyEnded)
{
    list_ = std::make_unique<NSWindowController_mutliple_progress_WX>();
    KQExportController controller(list_.get());
    auto first = KQExportSession::initWithURL(path("ten.mov"));
    first->outputURL = path("first.mov");
    auto second = KQExportSession::initWithURL(path("one.mov"));
    second->outputURL = path("second.mov");
    auto firstList = std::make_shared<KQExportSessionList>(first);
    auto secondList = std::make_shared<KQExportSessionList>(second);
    std::optional<bool> firstDone;
    std::optional<bool> secondDone;
    firstList->completionHandler = [&](bool ok) { firstDone = ok; };
    secondList->completionHandler = [&](bool ok) {
        secondDone = ok;
        EXPECT_TRUE(firstDone.has_value()) << "the second waits for the first";
    };
    const UInt32 firstId =
        controller.addExportSessionList_withDescription_exportURL_allowPause(firstList, "First", path("first.mov"), true);
    const UInt32 secondId =
        controller.addExportSessionList_withDescription_exportURL_allowPause(secondList, "Second", path("second.mov"), false);
    ASSERT_NE(list_->row(secondId), nullptr) << "a waiting list has its row at once";
    EXPECT_EQ(list_->row(secondId)->name, "Second");
    EXPECT_TRUE(first->isExporting());
    EXPECT_FALSE(second->isExporting());
    ASSERT_TRUE(testsupport::runUntil([&] { return secondDone.has_value(); }, 60 * testsupport::kSlowdown));
    EXPECT_EQ(firstDone, true);
    EXPECT_EQ(secondDone, true);
    EXPECT_EQ(list_->row(firstId)->text, "Export completed");
    EXPECT_EQ(list_->row(firstId)->totalMovies, 1);
    EXPECT_TRUE(controller.exportProgressControllers().empty());

    // A failing list shows its error in its row; a cancel from the row completes it.
    auto failing = KQExportSession::initWithURL(path("one.mov"));
    failing->outputURL = path("missing folder/x.mov");
    const UInt32 failingId = controller.addExportSessionList_withDescription_exportURL_allowPause(
        std::make_shared<KQExportSessionList>(failing), "", path("missing folder/x.mov"), true);
    ASSERT_TRUE(testsupport::runUntil([&] { return list_->row(failingId)->complete; }, 60 * testsupport::kSlowdown));
    EXPECT_TRUE(list_->row(failingId)->failed);
    EXPECT_EQ(list_->row(failingId)->text, "Quillmatch is unable to convert this file");

    auto cancelled = KQExportSession::initWithURL(path("ten.mov"));
    cancelled->outputURL = path("cancelled row.mov");
    const UInt32 cancelledId = controller.addExportSessionList_withDescription_exportURL_allowPause(
        std::make_shared<KQExportSessionList>(cancelled), "", path("cancelled row.mov"), true);
    list_->cancel_progress(cancelledId);
    EXPECT_TRUE(cancelled->isCancelled());
    EXPECT_TRUE(list_->row(cancelledId)->complete) << "not left cancelling";
    EXPECT_TRUE(controller.exportProgressControllers().empty());
    testsupport::runUntil([] { return false; }, 0.5);
}

TEST_F(ExportSessionTest, SessionsAddedToAnIdAreCountedInItsRow)
{
    list_ = std::make_unique<NSWindowController_mutliple_progress_WX>();
    KQExportController controller(list_.get());
    const UInt32 id = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        path("many.mov"), "", "", false, true);
    auto list = std::make_shared<KQExportSessionList>(nullptr);
    for (int index = 0; index < 3; ++index) {
        auto session = KQExportSession::initWithURL(path("one.mov"));
        session->outputURL = path("many " + std::to_string(index) + ".mov");
        list->addExportSession(session);
    }
    list->pauseExports(true);
    controller.addExportSessionList_withExportId(list, id);
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(list_->row(id)->totalMovies, 3);
    auto fourth = KQExportSession::initWithURL(path("one.mov"));
    fourth->outputURL = path("many 3.mov");
    controller.addExportSession_withExportId(fourth, id);
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(list_->row(id)->totalMovies, 4);
    EXPECT_EQ(controller.exportSessionListWithExportId(id), list);
    controller.allExportsAddedWithExportId(id);
    EXPECT_FALSE(list_->row(id)->complete) << "a row with sessions is not ended by allExportsAdded";
    list->pauseExports(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return list_->row(id)->complete; }, 60 * testsupport::kSlowdown));
    for (int index = 0; index < 4; ++index)
        EXPECT_NEAR(written(path("many " + std::to_string(index) + ".mov")).seconds, 1.0, 0.1);

    const UInt32 empty = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        path("none.mov"), "", "", false, true);
    controller.allExportsAddedWithExportId(empty);
    EXPECT_TRUE(list_->row(empty)->complete);
}

TEST_F(ExportSessionTest, TheTimeRemainingFollowsTheProgressSinceTheFirstReport)
{
    testsupport::ScopedFakeClock clock;
    list_ = std::make_unique<NSWindowController_mutliple_progress_WX>();
    const UInt32 id = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        path("timed.mov"), "", "", false, true);
    list_->add_export(id);
    auto list = std::make_shared<KQExportSessionList>(KQExportSession::initWithURL(path("one.mov")));
    auto progress = std::make_shared<KQExportProgressController>(id, list, list_.get());
    progress->exportSessionList_progress(list.get(), 0.0f);
    clock.advance(60);
    progress->exportSessionList_progress(list.get(), 0.25f);
    EXPECT_EQ(list_->row(id)->text, localised_describe_time_remaining_show_seconds_below(180, 60));
    EXPECT_DOUBLE_EQ(list_->row(id)->bar, 25);
}

}  // namespace
