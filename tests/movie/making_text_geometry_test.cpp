// Video track geometry of made movies, and the chapter title and custom text records.
#include "moviemaking/making/chapter_records.h"
#include "movie/track_geometry.h"
#include "platform/media/reference_movie.h"
#include "platform/media/text_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct TrackOf {
    int width, height;
    SInt64 offset = 0;
    SInt64 duration = 600;
    const char* type = "1986618469";   // 'vide'
};

// A movie of video tracks whose media file is missing: sizes and times without pictures.
Movie movieOf(const std::vector<TrackOf>& tracks)
{
    std::ostringstream json;
    json << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600, "box": [0, 0, 480, 640],)"
         << R"( "userData": [], "tracks": [)";
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TrackOf& t = tracks[i];
        json << (i ? ", " : "") << R"({"mediaType": )" << t.type << R"(, "sourceWidth": )" << t.width
             << R"(, "sourceHeight": )" << t.height << R"(, "layer": 0, "userData": [], "edits": [{"duration": )"
             << t.offset << R"(}, {"duration": )" << t.duration
             << R"(, "source": "missing.mov", "absoluteSource": "/nonexistent/missing.mov", "stream": 0,)"
             << R"( "timeBase": [1, 600], "mediaStart": 0}]})";
    }
    json << "]}";
    const fs::path path = fs::temp_directory_path() / ("quillmatch-geometry-" + std::to_string(getpid()) + ".mov");
    std::ofstream(path) << json.str();
    Movie movie = nullptr;
    EXPECT_EQ(platform::media::ReadReferenceMovie(path.string(), &movie), noErr);
    fs::remove(path);
    return movie;
}

MatrixRecord matrixOf(Movie movie, long index)
{
    MatrixRecord matrix;
    GetTrackMatrix(GetMovieIndTrack(movie, index), &matrix);
    return matrix;
}

TEST(MakingTextGeometryTest, SmallWideTracksAreScaledTwiceVertically)
{
    struct Case {
        int width, height;
        bool scaled;
    };
    for (Case c : {Case{720, 240, true}, Case{640, 320, true}, Case{640, 480, false}, Case{640, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Movie movie = movieOf({{c.width, c.height}});
        EXPECT_EQ(Scale_Vertial_Video_Tracks_by_2_for_small_and_wide_movies(movie), 0);
        EXPECT_EQ(matrixOf(movie, 1).matrix[1][1], c.scaled ? 2 * fixed1 : fixed1);
        EXPECT_EQ(matrixOf(movie, 1).matrix[0][0], fixed1);
        DisposeMovie(movie);
    }
    EXPECT_EQ(Scale_Vertial_Video_Tracks_by_2_for_small_and_wide_movies(nullptr), -1);
}

TEST(MakingTextGeometryTest, CorrectBoundsWidenNarrowBoxesAndStretchTracks)
{
    struct Case {
        Rect box, expected;
    };
    for (Case c : {Case{{0, 0, 480, 40}, {0, 0, 480, 320}}, Case{{10, 0, 59, 640}, {0, 0, 240, 640}},
                   Case{{0, 0, 480, 640}, {0, 0, 480, 640}}}) {
        Movie movie = movieOf({{320, 240}});
        EXPECT_EQ(Reset_all_movie_tracks_in_movie_to_correct_bounds(movie, c.box), noErr);
        Rect box{};
        GetMovieBox(movie, &box);
        EXPECT_EQ(box.right, c.expected.right);
        EXPECT_EQ(box.bottom, c.expected.bottom);
        EXPECT_EQ(box.top, c.expected.top);
        DisposeMovie(movie);
    }
    Movie movie = movieOf({{320, 240}, {640, 480}});
    Reset_all_video_tracks_to_maximum_natural_bounds(movie);
    EXPECT_EQ(matrixOf(movie, 1).matrix[0][0], 2 * fixed1);
    EXPECT_EQ(matrixOf(movie, 1).matrix[1][1], 2 * fixed1);
    EXPECT_EQ(matrixOf(movie, 2).matrix[0][0], fixed1);
    DisposeMovie(movie);
}

TEST(MakingTextGeometryTest, OverlapInTimeAndDisposalByType)
{
    Movie movie = movieOf({{320, 240, 0, 600}, {320, 240, 600, 600}, {320, 240, 300, 600}});
    EXPECT_EQ(MOVIE_RESIZE__Does_This_Video_Track_Overlap_in_time_with_any_other_Video_Track__06_05_18(
                  movie, GetMovieIndTrack(movie, 1)), 1);   // the third starts at 300
    Track second = GetMovieIndTrack(movie, 2);
    EXPECT_EQ(RemoveMovieTrack(movie, GetMovieIndTrack(movie, 3)), noErr);
    EXPECT_EQ(MOVIE_RESIZE__Does_This_Video_Track_Overlap_in_time_with_any_other_Video_Track__06_05_18(movie, second), 0);
    EXPECT_DOUBLE_EQ(Get_Ratio_of_Source_Width_Height_for_1st_Video_Track(movie), 320.0 / 240.0);
    EXPECT_EQ(Dispose_all_tracks_of_Type__Except_Nth_track(movie, VideoMediaType, 2), 0);
    EXPECT_EQ(GetMovieTrackCount(movie), 1);
    EXPECT_EQ(GetMovieIndTrack(movie, 1), second);
    EXPECT_EQ(Dispose_all_tracks(movie), 0);
    EXPECT_EQ(Does_movie_contain_Track_Type(movie, VideoMediaType), 0);
    EXPECT_DOUBLE_EQ(Get_Ratio_of_Source_Width_Height_for_1st_Video_Track(movie), 1.0);
    DisposeMovie(movie);
}

TEST(MakingTextGeometryTest, ClonedTextTrackKeepsDimensionsAndMatrix)
{
    Movie movie = movieOf({{320, 240}});
    Track source = GetMovieIndTrack(movie, 1);
    MatrixRecord moved;
    moved.matrix[2][1] = 240 * fixed1;
    SetTrackMatrix(source, &moved);
    Track clone = CLONE_Movie_Track_basics(movie, source, TextMediaType);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(GetTrackMediaType(clone), TextMediaType);
    EXPECT_EQ(GetTextMediaSampleCount(clone), 0);
    EXPECT_EQ(matrixOf(movie, 2).matrix[2][1], 240 * fixed1);
    Fixed width = 0, height = 0;
    GetTrackDimensions(clone, &width, &height);
    EXPECT_EQ(width, 320 * fixed1);
    DisposeMovie(movie);
}

std::string titleOf(std::initializer_list<std::pair<SInt32, const ChapterClip*>> clips)
{
    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    for (auto [chapter, clip] : clips)
        PREP_ITEM__Append_Codes_and_Labels_to_Chapter_info(chapter, clip, text.get());
    return CFStringToUTF8(text.get());
}

std::string recordOf(SInt32 chapter, const ChapterClip* clip)
{
    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    PREP_ITEM__Append___Codes_and_Labels_and_Free_Text___for_CUSTOM_TEXT_DATA(chapter, clip, text.get());
    return CFStringToUTF8(text.get());
}

TEST(MakingTextChapterRecordsTest, ChapterTitlesJoinTheRowsOfAChapter)
{
    const ChapterClip attack{"", "Attack", false, 3, {}, {}};
    const ChapterClip shot{"Shot", "", false, 4, {}, {}};
    const ChapterClip titled{"", "Corner", true, 5, {}, {}};
    EXPECT_EQ(titleOf({{3, &attack}, {3, &shot}}), "3. Attack.   3. Shot");
    EXPECT_EQ(titleOf({{2, &titled}}), "2. ");
    CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    EXPECT_EQ(PREP_ITEM__Append_Codes_and_Labels_to_Chapter_info(7, nullptr, text.get()), -1);
    EXPECT_EQ(CFStringToUTF8(text.get()), "7. ");
    EXPECT_EQ(PREP_ITEM__Append_Codes_and_Labels_to_Chapter_info(7, &attack, nullptr), 0);
}

TEST(MakingTextChapterRecordsTest, CustomTextRecordsListCodesLabelsAndNotes)
{
    struct Case {
        const char* name;
        ChapterClip clip;
        std::string expected;
    };
    const Case cases[] = {
        {"labels without notes", {"", "Attack", false, 3, {"Left", "Fast"}, {}},
         "<ITEM><n>2</n> <inst>3</inst> <row_Name>Attack</row_Name> <LABELS><la>Left</la> <la>Fast</la> </LABELS></ITEM>"},
        {"two notes joined by a blank", {"Shot", "", false, -1, {}, {"on target", "saved"}},
         "<ITEM><n>2</n> <inst>-1</inst> <row_Name>Shot</row_Name> <LABELS></LABELS><FREE_TEXT>on target saved</FREE_TEXT></ITEM>"},
        {"titled with a CF row name", {"", "Corner", true, 5, {"<&>"}, {}},
         "<ITEM><n>2</n> <inst>5</inst> <LABELS><la><&></la> </LABELS></ITEM>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordOf(2, &c.clip), c.expected);
    }
    EXPECT_EQ(recordOf(9, nullptr), "<ITEM><n>9</n> </ITEM>");
}

}  // namespace
