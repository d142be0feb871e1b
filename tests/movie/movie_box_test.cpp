// The logical and stored box of a movie, and metadata items by key.
#include "movie/movie_box.h"

#include "movie/layer_based_movie_view.h"
#include "movie/user_data_text.h"

#include "movie/movie_fixture.h"
#include "tests/movie/track_movies.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;

using moviefixture::code;
using moviefixture::MovieHolder;

void setItem(Movie movie, OSType key, std::vector<UInt8> bytes)
{
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes.data(), CFIndex(bytes.size())));
    OSErr result = -1;
    QuickTimeMovieHelper::setDataWithMetaDataKey(movie, key, kQTMetaDataStorageFormatUserData,
                                                 kQTMetaDataKeyFormatUserData, data, &result);
    ASSERT_EQ(result, noErr);
}

std::vector<UInt8> factorBytes(float factor)
{
    UInt32 bits = std::bit_cast<UInt32>(factor);
    return {UInt8(bits), UInt8(bits >> 8), UInt8(bits >> 16), UInt8(bits >> 24)};
}

float storedFactor(Movie movie)
{
    OSErr result = -1;
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(QuickTimeMovieHelper::getDataWithMetaDataKey(
        movie, code("Bofc"), kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, &result));
    EXPECT_EQ(result, noErr);
    if (!data || data->bytes().size() != 4)
        return -1;
    UInt32 bits = 0;
    for (int i = 3; i >= 0; --i)
        bits = bits << 8 | data->bytes()[std::size_t(i)];
    return std::bit_cast<float>(bits);
}

using MovieBoxTest = moviefixture::ClipTest;

TEST_F(MovieBoxTest, MovieWithoutVideoStoresTwiceTheBox)
{
    MovieHolder movie(NewMovie(0));
    const Rect logical{10, 20, 110, 220};
    SetMovieBox_(movie.get(), &logical);
    EXPECT_FLOAT_EQ(storedFactor(movie.get()), 2);
    Rect stored;
    GetMovieBox(movie.get(), &stored);
    EXPECT_EQ(stored.bottom, 10 + 200);
    EXPECT_EQ(stored.right, 20 + 400);
    Rect back;
    GetMovieBox_(movie.get(), &back);
    EXPECT_EQ(back.bottom, logical.bottom);
    EXPECT_EQ(back.right, logical.right);
}

TEST_F(MovieBoxTest, NativeHeightBelowTheBoxGivesAFactorBelowOne)
{
    MovieHolder movie = clip();
    const Rect logical{0, 0, 64, 64};
    SetMovieBox_(movie.get(), &logical);
    EXPECT_FLOAT_EQ(storedFactor(movie.get()), 0.5f);
    Rect stored;
    GetMovieBox(movie.get(), &stored);
    EXPECT_EQ(stored.bottom, 32);
    Rect back;
    GetMovieBox_(movie.get(), &back);
    EXPECT_EQ(back.bottom, 64);
    EXPECT_EQ(back.right, 64);
}

TEST_F(MovieBoxTest, GridRowsRaiseTheFactorUpToTwo)
{
    MovieHolder movie = clip();
    ASSERT_EQ(USER_DATA_TEXT__SPLICED_TRACKS__Set_Maximum_Horizontal_spliced_tracks(movie.get(), 3, 3), 0);
    USER_DATA_TEXT__Set_Movie_Track_Text(GetMovieIndTrack(movie.get(), 1), code("SP_P"), 9);
    const Rect logical{0, 0, 40, 40};   // one row: 32 / 40 = 0.8; three rows: 2.4
    SetMovieBox_(movie.get(), &logical);
    EXPECT_FLOAT_EQ(storedFactor(movie.get()), 2);
}

TEST_F(MovieBoxTest, LogicalBoxFromTheStoredItems)
{
    struct Case {
        const char* name;
        std::optional<std::vector<UInt8>> factor;
        bool mark;
        SInt16 storedHeight;
        SInt16 logicalHeight;
    };
    const std::vector<Case> cases = {
        {"truncated both ways", factorBytes(1.7f), true, 171, 100},
        {"mark without factor", std::nullopt, true, 200, 100},
        {"factor without mark", factorBytes(1.7f), false, 171, 171},
        {"zero factor", factorBytes(0.0f), true, 171, 171},
        {"not a number", factorBytes(std::nanf("")), true, 171, 171},
    };
    for (const Case& c : cases) {
        MovieHolder movie(NewMovie(0));
        const Rect stored{0, 0, c.storedHeight, c.storedHeight};
        SetMovieBox(movie.get(), &stored);
        if (c.factor)
            setItem(movie.get(), code("Bofc"), *c.factor);
        if (c.mark)
            setItem(movie.get(), code("Box2"), {'x'});
        Rect box;
        GetMovieBox_(movie.get(), &box);
        EXPECT_EQ(box.bottom, c.logicalHeight) << c.name;
        EXPECT_EQ(box.right, c.logicalHeight) << c.name;
    }
}

TEST_F(MovieBoxTest, WritingAnItemLeavesOneItemOfItsKey)
{
    MovieHolder movie(NewMovie(0));
    UserData userData = GetMovieUserData(movie.get());
    for (long index = 1; index <= 3; ++index) {
        Handle data = NewHandle(1);
        **data = 'a';
        ASSERT_EQ(AddUserDataText(userData, data, code("Trth"), index, 0), noErr);
        DisposeHandle(data);
    }
    setItem(movie.get(), code("Trth"), {1, 0});
    EXPECT_EQ(CountUserDataType(userData, code("Trth")), 1);
    OSErr result = noErr;
    CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(QuickTimeMovieHelper::getDataWithMetaDataKey(
        movie.get(), code("Trth"), kQTMetaDataStorageFormatUserData, kQTMetaDataKeyFormatUserData, &result));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bytes(), (std::vector<UInt8>{1, 0}));
    EXPECT_EQ(QuickTimeMovieHelper::getDataWithMetaDataKey(movie.get(), code("none"), kQTMetaDataStorageFormatUserData,
                                                           kQTMetaDataKeyFormatUserData, &result),
              nullptr);
    EXPECT_NE(result, noErr);
}

}  // namespace

namespace {

using MovieBoxTextTest = TrackMoviesTest;

TEST_F(MovieBoxTextTest, InstanceNotesTextLeavesLessHeightForTheVideo)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 600}, {TextMediaType, 0, 600, 600, ""}});
    Movie toolbox = movie->quickTimeMovie();
    Track text = GetMovieIndTrack(toolbox, 2);
    SetTrackDimensions(text, X2Fix(160), X2Fix(30));   // a quarter of the natural height of 120
    const Rect logical{0, 0, 100, 100};
    struct Case {
        bool enabled;
        SInt16 layer;
        SInt16 textHeight;
        SInt16 storedHeight;   // 100 x 120 / (100 - 25) with the text, 100 x 120 / 100 without
    };
    for (const Case& c : {Case{true, 0, 30, 160}, Case{false, 0, 0, 120}, Case{true, 1, 0, 120}}) {
        SetTrackEnabled(text, c.enabled);
        SetTrackLayer(text, c.layer);
        SInt16 textHeight = -1;
        EXPECT_EQ(GetMinimumMovieTrackHeightOfAngleAndSaveTextTrackHeight(toolbox, 0, &textHeight), 120);
        EXPECT_EQ(textHeight, c.textHeight);
        SetMovieBox_(toolbox, &logical);
        Rect stored{};
        GetMovieBox(toolbox, &stored);
        EXPECT_EQ(stored.bottom, c.storedHeight) << c.enabled << " " << c.layer;
    }
}

}  // namespace

namespace {

using MovieViewBoxTest = TrackMoviesTest;

TEST_F(MovieViewBoxTest, AViewPlacedAtABoxGivesTheBoxBack)
{
    QTMovie* movie = movieOf({{VideoMediaType, 0, 600}});
    auto* window = new NSWindow(NSMakeRect(0, 0, 400, 300), NSWindowStyleMaskTitled);
    auto* view = new KQMovieView(NSMakeRect(0, 0, 10, 10));
    const Rect box{10, 20, 110, 220};
    for (bool controllerVisible : {true, false}) {
        view->setControllerVisible(controllerVisible);
        MOVIE__SetMovieBox(window, view, movie, nullptr, box);
        const CGFloat bar = controllerVisible ? 16 : 0;
        EXPECT_EQ(view->frame().size.width, 200);
        EXPECT_EQ(view->frame().size.height, 100 + bar);
        EXPECT_EQ(view->frame().origin.x, 20);
        EXPECT_EQ(view->frame().origin.y, 300 - 110 - bar);
        Rect shown{};
        EXPECT_EQ(MOVIE__GetMovieBox_SIZE(window, view, nullptr, nullptr, &shown), 0);
        EXPECT_EQ(shown.top, 10) << controllerVisible;
        EXPECT_EQ(shown.left, 20);
        EXPECT_EQ(shown.bottom, 110) << controllerVisible;
        EXPECT_EQ(shown.right, 220);
        Rect logical{};
        GetMovieBox_(movie->quickTimeMovie(), &logical);   // set on the QTMovie's movie
        EXPECT_NEAR(logical.right - logical.left, 200, 1);   // the factor truncates both ways
    }
    Rect size{};
    MOVIE__GetMovieBox_SIZE(nullptr, nullptr, movie, nullptr, &size);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.right, movie->currentSize().width);
    CFRelease(view);
    window->close();
}

}  // namespace
