// Chapters of movies: the chapter track made from chapters, written as the file's chapters and
// read back from the file.
#include "platform/media/movie_chapters.h"

#include "platform/media/media_test_folder.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/text_media.h"

#include <gtest/gtest.h>

namespace {

using media_test::MovieHolder;

class MovieChaptersTest : public media_test::MediaFolderTest {};

TEST_F(MovieChaptersTest, ChaptersAreWrittenAsTheFilesChaptersAndReadBackWhenOpened)
{
    MovieHolder movie = media_test::open(pattern("clip.mov", 30));   // 3 s at 600 a second
    EXPECT_TRUE(GetMovieChapters(movie.get()).empty());
    const std::vector<MovieChapter> chapters{{0, 600, "Kick-off"}, {600, 600, ""}, {1200, 600, "Second half \u00e9"}};
    ASSERT_EQ(AddMovieChapterTrack(movie.get(), chapters), noErr);
    EXPECT_EQ(GetMovieChapters(movie.get()), chapters);
    const long tracks = GetMovieTrackCount(movie.get());

    const std::string written = (folder_ / "written.mov").string();
    ASSERT_EQ(platform::media::FlattenMovieToPath(movie.get(), written), noErr);
    MovieHolder reopened = media_test::open(written);
    EXPECT_EQ(GetMovieChapters(reopened.get()), chapters);
    EXPECT_EQ(GetMovieTrackCount(reopened.get()), tracks) << "the file's chapter list is no second text track";
}

TEST_F(MovieChaptersTest, OverlappingAndEmptyChaptersAreCutAndAMovieWithoutChaptersGetsNoTrack)
{
    MovieHolder movie = media_test::open(pattern("clip.mov", 30));
    EXPECT_EQ(AddMovieChapterTrack(movie.get(), {}), noErr);
    EXPECT_EQ(GetMovieTrackCount(movie.get()), 1);
    ASSERT_EQ(AddMovieChapterTrack(movie.get(), {{0, 900, "A"}, {600, 0, "B"}, {600, 600, "C"}}), noErr);
    EXPECT_EQ(GetMovieChapters(movie.get()), (std::vector<MovieChapter>{{0, 600, "A"}, {600, 600, "C"}}));
    EXPECT_EQ(AddMovieChapterTrack(nullptr, {{0, 1, "A"}}), invalidMovie);
    EXPECT_TRUE(GetMovieChapters(nullptr).empty());
}

}  // namespace
