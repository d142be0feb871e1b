// Reference movies written by each method, and copying movie settings.
#include "movie/qtmovie_files.h"

#include "core/files/file_paths.h"
#include "movie/movie_box.h"
#include "movie/user_data_text.h"
#include "platform/appkit/services/screen_service.h"
#include "tests/movie/track_movies.h"

#include <gtest/gtest.h>

namespace {

constexpr OSType kProportionWidth = 0x50525F48;    // 'PR_H'
constexpr OSType kProportionHeight = 0x50525F56;   // 'PR_V'

class QTMovieFilesTest : public TrackMoviesTest {
protected:
    FSRef folderRef()
    {
        FSRef ref{};
        CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(path, &ref), 0);
        return ref;
    }
    // The movie written at the file, or null.
    Movie readBack(const char* name)
    {
        Movie movie = nullptr;
        EXPECT_EQ(platform::media::ReadReferenceMovie((folder_ / name).string(), &movie), noErr);
        return movie;
    }
};

TEST_F(QTMovieFilesTest, EachMethodWritesTheMovieAndOnlyTheCopyEnablesNotesTracks)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 1200}, {TextMediaType, 300, 0, 600, ""}});
    SetTrackEnabled(GetMovieIndTrack(movie->quickTimeMovie(), 2), false);
    const FSRef folder = folderRef();
    struct Case {
        SInt32 method;
        const char* name;
        bool notesEnabled;
    };
    for (const Case& c : {Case{0, "zero.mov", false}, Case{100, "insert.mov", false}, Case{110, "write.mov", false},
                          Case{120, "copy.mov", true}}) {
        FSRef out{};
        CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.name));
        EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, name, &out, c.method), 0) << c.method;
        Movie written = readBack(c.name);
        ASSERT_NE(written, nullptr) << c.method;
        EXPECT_EQ(GetMovieDuration(written), 1200) << c.method;
        ASSERT_EQ(GetMovieTrackCount(written), 2) << c.method;
        EXPECT_EQ(bool(GetTrackEnabled(GetMovieIndTrack(written, 2))), c.notesEnabled) << c.method;
        DisposeMovie(written);
    }
    EXPECT_FALSE(GetTrackEnabled(GetMovieIndTrack(movie->quickTimeMovie(), 2)));   // the source is left alone

    FSRef out{};
    EXPECT_EQ(QTMOVIE__Save_as_Reference_Movie(movie, &folder, CFSTR("other.mov"), &out, 105), fnfErr);
    EXPECT_FALSE(fs::exists(folder_ / "other.mov"));
}

TEST_F(QTMovieFilesTest, CopiesProportionsAndTheBoxFittedToTheLargestScreen)
{
    platform::FixedScreens screens({{NSMakeRect(0, 0, 1280, 800), NSMakeRect(0, 0, 1280, 800)}});
    platform::setScreenService(&screens);
    QTMovie* source = movieOf({{VideoMediaType, 0, 600}});
    QTMovie* destination = movieOf({{VideoMediaType, 0, 600}});
    USER_DATA_TEXT__Set_Movie_Double(source->quickTimeMovie(), kProportionWidth, 16, 10);
    USER_DATA_TEXT__Set_Movie_Double(source->quickTimeMovie(), kProportionHeight, 9, 10);
    const Rect big{10, 20, 1090, 1940};   // 1920 x 1080
    SetMovieBox_(source->quickTimeMovie(), &big);

    EXPECT_EQ(QTMOVIE__CopyMovieSettings_(source, destination), 0);
    double width = 0, height = 0;
    USER_DATA_TEXT__Get_Movie_Double(destination->quickTimeMovie(), kProportionWidth, &width);
    USER_DATA_TEXT__Get_Movie_Double(destination->quickTimeMovie(), kProportionHeight, &height);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 9);
    Rect box{};
    GetMovieBox_(destination->quickTimeMovie(), &box);
    // Halved once to fit 1280 x 800; the box factor's truncations may cost a few pixels.
    EXPECT_NEAR(box.right - box.left, 960, 8);
    EXPECT_NEAR(box.bottom - box.top, 540, 8);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.left, 20);

    // Proportions are copied only when both are above 0.
    QTMovie* plain = movieOf({{VideoMediaType, 0, 600}});
    USER_DATA_TEXT__Set_Movie_Double(source->quickTimeMovie(), kProportionHeight, 0, 10);
    EXPECT_EQ(QTMOVIE__CopyMovieSettings_(source, plain), 0);
    USER_DATA_TEXT__Get_Movie_Double(plain->quickTimeMovie(), kProportionWidth, &width);
    EXPECT_EQ(width, 0);

    EXPECT_EQ(QTMOVIE__CopyMovieSettings_(nullptr, plain), -1);
    EXPECT_EQ(QTMOVIE__CopyMovieSettings_(source, nullptr), -1);
    platform::setScreenService(nullptr);
}

}  // namespace
