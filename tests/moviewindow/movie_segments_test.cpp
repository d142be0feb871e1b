// Cut, copy, paste and insertion of movie segments between the cut markers, and their undo.
#include "moviewindow/movie_segments.h"

#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class MovieSegmentsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-segments-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
    void TearDown() override { putMovieOnScrap(nullptr); }

    // A movie of frames frames at 10 per second.
    static CFRef<QTMovie*> movieOf(SInt32 frames)
    {
        const std::string path = (folder_ / ("clip" + std::to_string(frames) + ".mov")).string();
        if (!std::filesystem::exists(path))
            EXPECT_TRUE(platform::media::WriteTestPatternMovie(path, {32, 32, 10, frames}));
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path, &movie), noErr);
        return CFRef<QTMovie*>::adopt(new QTMovie(movie, ""));
    }
    static double seconds(const QTMovie* movie)
    {
        return static_cast<double>(movie->duration().timeValue) / movie->duration().timeScale;
    }

    static inline std::filesystem::path folder_;
};

TEST(CutMarkers, NormalisingSnapsToTheEndOrdersAndClamps)
{
    struct Case {
        CutMarkers given;
        CutMarkers expected;
    };
    const Case cases[] = {
        {{0.995, 0.3}, {0.3, 1.0}},
        {{0.6, 0.2}, {0.2, 0.6}},
        {{-0.1, 1.2}, {0.0, 1.0}},
        {{0.5, 0.98}, {0.5, 0.98}},
    };
    for (const Case& c : cases) {
        CutMarkers markers = c.given;
        sortCutMarkersAndCheckRange(markers);
        EXPECT_DOUBLE_EQ(markers.first, c.expected.first) << c.given.first << ", " << c.given.second;
        EXPECT_DOUBLE_EQ(markers.second, c.expected.second) << c.given.first << ", " << c.given.second;
    }
}

TEST_F(MovieSegmentsTest, CutTakesTheSectionToTheScrapAndUndoPutsItBack)
{
    CFRef<QTMovie*> movie = movieOf(100);
    CutMarkers markers{0.2, 0.6};
    MovieSegmentUndo undo;
    ASSERT_EQ(cutMovieSegment(*movie, markers, undo), 0);
    EXPECT_NEAR(seconds(movie.get()), 6.0, 0.01);
    ASSERT_TRUE(KQIsThereMovieDataThatCanBePasted());
    EXPECT_NEAR(seconds(movieOnScrap()), 4.0, 0.01);
    EXPECT_NEAR(markers.first, 2.0 / 6.0, 0.001);
    EXPECT_DOUBLE_EQ(markers.first, markers.second);

    undoMovieSegmentEdit(undo, markers);
    EXPECT_NEAR(seconds(movie.get()), 10.0, 0.01);
    EXPECT_NEAR(markers.first, 0.2, 0.001);
    EXPECT_NEAR(markers.second, 0.6, 0.001);
}

TEST_F(MovieSegmentsTest, AnEmptySectionCutsNothing)
{
    CFRef<QTMovie*> movie = movieOf(100);
    CutMarkers markers{0.4, 0.4};
    MovieSegmentUndo undo;
    EXPECT_EQ(cutMovieSegment(*movie, markers, undo), -1);
    EXPECT_NEAR(seconds(movie.get()), 10.0, 0.01);
    EXPECT_FALSE(KQIsThereMovieDataThatCanBePasted());
}

TEST_F(MovieSegmentsTest, PasteWithMeetingMarkersGoesInAtTheEndAndUndoRestoresTheMovie)
{
    CFRef<QTMovie*> movie = movieOf(50);
    CutMarkers markers{0.3, 0.3};
    MovieSegmentUndo undo;
    EXPECT_FALSE(pasteMovieSegment(*movie, markers, undo));

    copyMovieSegment(*movieOf(100), {0.0, 0.2});
    ASSERT_TRUE(pasteMovieSegment(*movie, markers, undo));
    EXPECT_NEAR(seconds(movie.get()), 7.0, 0.01);
    EXPECT_DOUBLE_EQ(markers.first, 1.0);
    EXPECT_DOUBLE_EQ(markers.second, 1.0);

    undoMovieSegmentEdit(undo, markers);
    EXPECT_NEAR(seconds(movie.get()), 5.0, 0.01);
    EXPECT_EQ(GetMovieTrackCount(movie->quickTimeMovie()), GetMovieTrackCount(movieOf(50)->quickTimeMovie()));
}

TEST_F(MovieSegmentsTest, PasteReplacesTheMarkedSection)
{
    CFRef<QTMovie*> movie = movieOf(100);
    copyMovieSegment(*movieOf(50), {0.0, 0.2});
    CutMarkers markers{0.1, 0.5};
    MovieSegmentUndo undo;
    ASSERT_TRUE(pasteMovieSegment(*movie, markers, undo));
    EXPECT_NEAR(seconds(movie.get()), 10.0 - 4.0 + 1.0, 0.01);
}

TEST_F(MovieSegmentsTest, InsertionAtTheCurrentTimeIsEnclosedByTheMarkers)
{
    CFRef<QTMovie*> movie = movieOf(50);
    movie->setCurrentTime(QTMakeTime(movie->duration().timeScale * 5 / 2, movie->duration().timeScale));
    CutMarkers markers;
    MovieSegmentUndo undo;
    insertMovieSegment(*movie, *movieOf(10), markers, undo);
    EXPECT_NEAR(seconds(movie.get()), 6.0, 0.01);
    EXPECT_NEAR(markers.first, 25.0 / 60.0, 0.001);
    EXPECT_NEAR(markers.second, 35.0 / 60.0, 0.001);

    undoMovieSegmentEdit(undo, markers);
    EXPECT_NEAR(seconds(movie.get()), 5.0, 0.01);
}

}  // namespace
