// A small test-pattern movie file shared by the tests of a suite, opened afresh for each test.
#pragma once

#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace moviefixture {

constexpr OSType code(const char (&text)[5])
{
    return (OSType(UInt8(text[0])) << 24) | (OSType(UInt8(text[1])) << 16) | (OSType(UInt8(text[2])) << 8)
           | OSType(UInt8(text[3]));
}

struct MovieDeleter {
    void operator()(Movie movie) const { DisposeMovie(movie); }
};
using MovieHolder = std::unique_ptr<MovieRecord, MovieDeleter>;

// One 32 x 32 video track of two frames.
class ClipTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-movie-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "clip.mov").string(), {32, 32, 10, 2}));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    static MovieHolder clip()
    {
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath((folder_ / "clip.mov").string(), &movie), noErr);
        return MovieHolder(movie);
    }

    static inline std::filesystem::path folder_;
};

}  // namespace moviefixture
