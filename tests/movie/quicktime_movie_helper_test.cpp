// Text forms of four-character codes and rectangles.
#include "movie/quicktime_movie_helper.h"

#include "core/window_types.h"
#include "movie/player/movie_fixing_tool.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/base.h"
#include "tests/movie/track_movies.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

namespace {

std::string utf8(CFStringRef text)
{
    return CFStringToUTF8(text);
}

TEST(QuickTimeMovieHelper, FourCharCodesReadLowestByteFirstUpToAZero)
{
    NSAutoreleasePool pool;
    EXPECT_EQ(utf8(QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(0x65646976)), "vide");
    EXPECT_EQ(utf8(QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(0x00626100)), "");
    EXPECT_EQ(utf8(QuickTimeMovieHelper_Cocoa::stringFromFourCharCode(0x00006261)), "ab");
}

TEST(QuickTimeMovieHelper, RectanglesRoundTripThroughText)
{
    NSAutoreleasePool pool;
    const Rect rect{10, 20, 110, 220};
    CFStringRef text = NSString_QuickTimeMovieHelper::stringWithRect(rect);
    EXPECT_EQ(utf8(text), "10::20::110::220");
    const Rect back = NSString_QuickTimeMovieHelper::rectValue(text);
    EXPECT_EQ(back.top, 10);
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.bottom, 110);
    EXPECT_EQ(back.right, 220);
    EXPECT_EQ(utf8(NSString_QuickTimeMovieHelper::stringWithRect(Rect{-5, 0, 32767, -32768})), "-5::0::32767::-32768");
}

TEST(QuickTimeMovieHelper, TextsWithoutFourPartsGiveTheEmptyRectangle)
{
    for (const char* text : {"10::20::110", "1::2::3::4::5", "", "10,20,110,220"}) {
        CFStringRef string = CFStringCreateWithUTF8(text);
        const Rect rect = NSString_QuickTimeMovieHelper::rectValue(string);
        CFRelease(string);
        EXPECT_TRUE(rect.top == 0 && rect.left == 0 && rect.bottom == 0 && rect.right == 0) << text;
    }
    const Rect wide = NSString_QuickTimeMovieHelper::rectValue(CFSTR("65537::-1::2::3"));
    EXPECT_EQ(wide.top, 1);
    EXPECT_EQ(wide.left, -1);
    EXPECT_EQ(NSString_QuickTimeMovieHelper::rectValue(nullptr).bottom, 0);
}

using ReferringMovieListTest = TrackMoviesTest;

std::vector<std::string> pathsOf(CFArrayRef paths)
{
    std::vector<std::string> texts;
    for (CFIndex i = 0; i < CFArrayGetCount(paths); ++i)
        texts.push_back(utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(paths, i))));
    return texts;
}

TEST_F(ReferringMovieListTest, ListsTheFilesOfVideoTracksUntilOneWithoutData)
{
    NSAutoreleasePool pool;
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "second.mov").string(), {}));
    const std::string pattern = fs::canonical(folder_ / "pattern.mov").string();
    const std::string second = fs::canonical(folder_ / "second.mov").string();

    QTMovie* movie = movieOf({{VideoMediaType, 0, 600}, {SoundMediaType, 0, 600, 600, "second.mov"},
                              {VideoMediaType, 0, 600, 600, "missing.mov"}, {MPEGMediaType, 0, 600, 600, "second.mov"},
                              {VideoMediaType, 600, 0, 600, ""}, {VideoMediaType, 0, 600}});
    EXPECT_EQ(pathsOf(QuickTimeMovieHelper_Cocoa::referringMovieList(movie)), (std::vector<std::string>{pattern, second}));

    QTMovie* firstPlaysNothing = movieOf({{VideoMediaType, 600, 0, 600, ""}, {VideoMediaType, 0, 600}});
    EXPECT_TRUE(pathsOf(QuickTimeMovieHelper_Cocoa::referringMovieList(firstPlaysNothing)).empty());
    EXPECT_TRUE(pathsOf(QuickTimeMovieHelper_Cocoa::referringMovieList(nullptr)).empty());
}

}  // namespace

namespace {

using MovieFixingTool = TrackMoviesTest;

TEST_F(MovieFixingTool, GivesTheFrontSourceMovieItsNaturalSize)
{
    NSAutoreleasePool pool;
    QTMovie* movie = movieOf({{VideoMediaType, 0, 600}});   // tracks 160 x 120
    movie->setCurrentSize(NSMakeSize(40, 30));
    Source_Movie_Class__ source;
    source.qt_movie = CFRef<QTMovie*>::retain(movie);
    auto* window = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(window, SOURCE_MOVIE_WINDOW, &source, SOURCE_MOVIE_WINDOW);

    GZTMovieFixingTool::fixMoviePixelationCausedByCurrentSize();
    EXPECT_EQ(movie->currentSize().width, 160);
    EXPECT_EQ(movie->currentSize().height, 120);

    WINDOW_LIST_PRV__Remove_Window(window);
    window->close();
    GZTMovieFixingTool::fixMoviePixelationCausedByCurrentSize();   // no source movie window: nothing
}

}  // namespace
