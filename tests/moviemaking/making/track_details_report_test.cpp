// The per-track section of the movie analysis report.
#include "moviemaking/export/segment_insertion.h"
#include "moviemaking/making/track_details_report.h"
#include "platform/media/movie_editing.h"
#include "platform/media/export/test_pattern_writer.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string reportPlainText(const std::vector<ReportRun>& runs)
{
    std::string text;
    for (const ReportRun& run : runs)
        text += run.text;
    return text;
}

std::size_t reportOccurrences(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(TrackDetailsReport, MegabytesTakeMoreDecimalsTheSmallerTheyAre)
{
    const struct {
        double megabytes;
        const char* shown;
    } cases[] = {{1.5, "1.5"}, {0.05, "0.05"}, {0.005, "0.005"}, {0.1, "0.1"}, {12.34, "12.3"}};
    for (const auto& c : cases)
        EXPECT_EQ(Track_Report_Megabytes(c.megabytes), c.shown) << c.megabytes;
}

TEST(TrackDetailsReport, SoundAndVideoTracksAreNumberedApartAndOtherTracksLeftOut)
{
    const auto folder = std::filesystem::path(testing::TempDir()) / "track_report";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "tone.mov").string();
    platform::media::TestPattern pattern{64, 48, 25, 50};
    pattern.sound = platform::media::TestSound::SineAac;
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(file, pattern));
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath(file, &movie), noErr);
    EXPECT_EQ(InsertMovieSegment_(nullptr, nullptr, movie, movie, 0, GetMovieDuration(movie), 0, kInsertTrackByTrack), noErr);
    for (long index = GetMovieTrackCount(movie); index >= 1; --index)
        if (GetTrackMediaType(GetMovieIndTrack(movie, index)) == VideoMediaType) {
            EXPECT_EQ(RemoveMovieTrack(movie, GetMovieIndTrack(movie, index)), noErr);
            break;
        }
    NewMovieTrackOfType(movie, TextMediaType, 0, 0, 0);

    std::vector<ReportRun> runs;
    TXN_Show_Movie_Image_Description(&runs, nullptr, movie);
    const std::string text = reportPlainText(runs);
    EXPECT_EQ(reportOccurrences(text, "Sound track: "), 2u) << text;
    EXPECT_NE(text.find("Sound track: 1"), std::string::npos);
    EXPECT_NE(text.find("Sound track: 2"), std::string::npos);
    EXPECT_EQ(reportOccurrences(text, "Video track: "), 1u);
    EXPECT_NE(text.find("Video track: 1\rFrames per second: 25.00  (Expected: 25.00"), std::string::npos) << text;
    EXPECT_NE(text.find("Source image: 64 (h)  X  48 (v)."), std::string::npos);
    EXPECT_EQ(text.find("Text"), std::string::npos);
    // The codec name alone is bold blue.
    std::size_t bold = 0;
    for (const ReportRun& run : runs)
        if (run.bold) {
            ++bold;
            EXPECT_EQ(run.colour.blue, 65535);
        }
    EXPECT_EQ(bold, 1u);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    DisposeMovie(movie);
}

TEST(TrackDetailsReport, AMovieOfTextTracksOnlyAddsNothing)
{
    Movie movie = NewMovie(0);
    NewMovieTrackOfType(movie, TextMediaType, 0, 0, 0);
    std::vector<ReportRun> runs;
    TXN_Show_Movie_Image_Description(&runs, nullptr, movie);
    EXPECT_EQ(reportPlainText(runs), "");
    DisposeMovie(movie);
}

}  // namespace
