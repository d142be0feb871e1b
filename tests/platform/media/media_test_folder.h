// A fixture with a private temporary folder for the media tests, and test-pattern movies written
// into it.
#pragma once

#include "core/files_test_folder.h"
#include "platform/media/media_file.h"
#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace media_test {

namespace fs = std::filesystem;

struct MovieDeleter {
    void operator()(Movie movie) const { DisposeMovie(movie); }
};
using MovieHolder = std::unique_ptr<MovieRecord, MovieDeleter>;

// The movie of the file at path; null (a failed expectation) when it does not open.
inline MovieHolder open(const fs::path& path)
{
    Movie movie = nullptr;
    EXPECT_EQ(NewMovieFromPath(path.string(), &movie), noErr) << path;
    return MovieHolder(movie);
}

class MediaFolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // A movie of `frames` frames at 10 per second (60 units of the movie time scale each).
    fs::path pattern(const std::string& name, int frames = 10)
    {
        fs::path path = folder_ / name;
        fs::create_directories(path.parent_path());
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path.string(), {96, 64, 10, frames}));
        return path;
    }

    // The shared record of a movie of the pattern written under name; null when it fails.
    std::shared_ptr<platform::media::MediaFile> movie(const std::string& name, const platform::media::TestPattern& pattern)
    {
        fs::path path = folder_ / name;
        EXPECT_TRUE(platform::media::WriteTestPatternMovie(path.string(), pattern)) << name;
        return platform::media::MediaFile::open(path.string());
    }

    files_test::TemporaryFolder temporary_;
    const fs::path folder_ = temporary_.path();
};

}  // namespace media_test
