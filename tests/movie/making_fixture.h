// Small generated movies for the tests of movie making: test patterns of known size, frame rate and
// length (opened at time scale 600), in a private folder made per test suite.
#pragma once

#include "core/files/file_paths.h"
#include "moviemaking/making/movie_from_list.h"
#include "moviemaking/making/title_frames.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/media/export/test_pattern_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

struct MovieDeleter {
    void operator()(MovieRecord* movie) const { DisposeMovie(movie); }
};
using OwnedMovie = std::unique_ptr<MovieRecord, MovieDeleter>;

class MakingTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-making-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern);
        using platform::media::TestPattern;
        using platform::media::TestSound;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("small.mov"), TestPattern{160, 120, 10, 100}));
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("large.mov"), TestPattern{320, 240, 10, 20}));
        TestPattern sound{160, 120, 10, 30};
        sound.sound = TestSound::SineAac;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("sound.mov"), sound));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    static std::string path(const char* name) { return (folder_ / name).string(); }

    static OwnedMovie open(const char* name)
    {
        Movie movie = nullptr;
        EXPECT_EQ(NewMovieFromPath(path(name), &movie), noErr) << name;
        return OwnedMovie(movie);
    }

    static FSRef fileRef(const char* name)
    {
        FSRef ref{};
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path(name)));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0) << name;
        return ref;
    }

    // Where made movies go: the program's data folder in the tests' private XDG folders.
    static std::filesystem::path madeMovieFolder()
    {
        return std::filesystem::path(PREP_ITEM__Program_Data_Folder()) / kMadeMovieFolderName;
    }

    static double seconds(Movie movie) { return double(GetMovieDuration(movie)) / GetMovieTimeScale(movie); }

    static inline std::filesystem::path folder_;
};
