// Test-pattern movies of chosen picture sizes for the text-track tests, written once per suite into
// a private folder and opened afresh by each test; helpers to read a text track back.
#pragma once

#include "movie/text_tracks.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/text_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace textfixture {

struct MovieDeleter {
    void operator()(Movie movie) const { DisposeMovie(movie); }
};
using MovieHolder = std::unique_ptr<MovieRecord, MovieDeleter>;

class TextMovieTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-text-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern);
        for (auto [width, height] : {std::pair{640, 480}, std::pair{720, 240}, std::pair{160, 120}})
            ASSERT_TRUE(platform::media::WriteTestPatternMovie(path(width, height), {width, height, 25, 50}));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    // The movie error of a failed call stays pending until cleared, and the text-track calls
    // return a pending one: each test starts without one and leaves none behind.
    void SetUp() override { ClearMoviesStickyError(); }
    void TearDown() override { ClearMoviesStickyError(); }

    static std::string path(int width, int height)
    {
        return (folder_ / ("pattern" + std::to_string(width) + "x" + std::to_string(height) + ".mov")).string();
    }
    // A two-second movie of one video track of the size.
    static MovieHolder movieOf(int width = 640, int height = 480)
    {
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path(width, height), &movie), noErr);
        return MovieHolder(movie);
    }

    static inline std::filesystem::path folder_;
};

inline CFRef<CFStringRef> cf(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

// The decoded text of the sample that the track plays at the track time ("<none>" without one).
inline std::string textAt(Track track, TimeValue time)
{
    TextSample sample;
    if (GetTextMediaSample(track, TrackTimeToMediaTime(time, track), &sample) != noErr)
        return "<none>";
    auto text = platform::media::decodeTextSample(sample.data.data(), sample.data.size());
    if (!text || sample.description.encoding != kTextEncodingUnicode)
        return std::string(platform::media::textSampleBytes(sample.data.data(), sample.data.size()));
    CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text->data()), CFIndex(text->size())));
    return CFStringToUTF8(string.get());
}

inline TextSample sampleAt(Track track, TimeValue time)
{
    TextSample sample;
    std::ignore = GetTextMediaSample(track, TrackTimeToMediaTime(time, track), &sample);
    return sample;
}

}  // namespace textfixture
