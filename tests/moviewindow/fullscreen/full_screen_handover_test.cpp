#include "drawing/drawing_overlay.h"
#include "drawing/movie_drawings.h"
#include "movie/full_screen_notices.h"
#include "moviewindow/fullscreen/full_screen.h"
#include "moviewindow/fullscreen/full_screen_handover.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "movie/movie_controller_additions.h"
#include "movie/track_offsets.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/media/export/test_pattern_writer.h"

#include "movie/movie_windows_fixture.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

class FullScreenHandover : public MovieWindowsTest {
protected:
    void SetUp() override
    {
        exitToken_ = NSNotificationCenter::defaultCenter()->addObserver(
            KQMovieDidExitFullScreenNotification, nullptr, [this](const NSNotification&) { ++exits_; });
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter()->removeObserver(exitToken_);
        closePresentations();
        for (NSWindow* window : NSWindow::windows())
            if (Quick_Popup_Object(window->windowRef_()) || window->level() == NSScreenSaverWindowLevel)
                window->close();
        MovieWindowsTest::TearDown();
    }

    static Movie_Display_Class__* presentation()
    {
        for (NSWindow* window : NSWindow::windows())
            if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()); display && display->full_Screen)
                return display;
        return nullptr;
    }
    static bool transitionShown()
    {
        for (NSWindow* window : NSWindow::windows())
            if (window->level() == NSScreenSaverWindowLevel && window->isVisible())
                return true;
        return false;
    }

    int exits_ = 0;
    NSNotificationCenter::Token exitToken_ = 0;
};

TEST_F(FullScreenHandover, EndingFromCodeClosesThePresentationAndSaysSo)
{
    EXPECT_EQ(KQExitFullScreenMode(), 0);
    const CFRef<QTMovie*> movie = openMovie();
    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    EXPECT_EQ(KQExitFullScreenMode(), 1);
    EXPECT_EQ(presentation(), nullptr);
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 0);
    EXPECT_EQ(exits_, 1);
}

TEST_F(FullScreenHandover, ANewInstanceEditMovieTakesOverThePresentationWithoutLeavingFullScreen)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* home = showInDisplayWindow(movie.get());
    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    Movie_Display_Class__* first = presentation();
    ASSERT_NE(first, nullptr);

    auto* edit = new Quick_Popup_Movie_class__(movie.get(), 1, 3, home->c_ns_Window_MD, home->window_Ref_MD, Point{60, 60});
    ASSERT_NE(edit->c_ns_Window_QP, nullptr);
    const Movie edited = edit->q_Movie_QP;
    EXPECT_TRUE(testsupport::runUntil(transitionShown, 2.0)) << "a picture covers the switch";
    EXPECT_TRUE(testsupport::runUntil([&] {
        const Movie_Display_Class__* now = presentation();
        return now && now->presented_Movie && now->presented_Movie->quickTimeMovie() == edited;
    }, 3.0));
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 1);
    EXPECT_EQ(presentation()->synchronized_Window, edit->window_Ref_QP) << "the presentation follows the new window";
    EXPECT_TRUE(testsupport::runUntil([] { return !transitionShown(); }, 2.0)) << "the picture goes";
    EXPECT_EQ(exits_, 0) << "full screen was never left";

    closePresentations();
    EXPECT_EQ(exits_, 1);
}

// The presentation plays a copy of its own, from the presented movie's time and with its sound
// tracks' muting; at its end the presented movie takes the time reached.
TEST_F(FullScreenHandover, ThePresentationPlaysACopyAndHandsItsTimeBack)
{
    const std::string path = (folder_ / "tone.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path, {32, 32, 10, 40, platform::media::TestVideoCodec::Mpeg4,
                                                              platform::media::TestContainer::QuickTime, 0,
                                                              platform::media::TestSound::SinePcm}));
    const CFRef<QTMovie*> movie = openMovie("tone.mov");
    const Track sound = Get_Nth_Track_of_Type(movie->quickTimeMovie(), SoundMediaType, 1, 0);
    ASSERT_NE(sound, nullptr);
    SetTrackEnabled(sound, false);
    SetTrackVolume(sound, 64);
    setSeconds(movie.get(), 1.5);
    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    Movie_Display_Class__* shown = presentation();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->qt_Movie_MD.get(), movie.get());
    EXPECT_NE(shown->q_Movie_MD, movie->quickTimeMovie());
    EXPECT_EQ(shown->presented_Movie.get(), movie.get());
    EXPECT_TRUE(QTMovie_KQMovieControllerAdditions::kq_isInFullScreenMode(movie.get())) << "the presented movie is in full screen";
    const Track copied = Get_Nth_Track_of_Type(shown->q_Movie_MD, SoundMediaType, 1, 0);
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(GetTrackEnabled(copied));
    EXPECT_EQ(GetTrackVolume(copied), 64);
    EXPECT_NEAR(double(GetMovieTime(shown->q_Movie_MD, nullptr)) / GetMovieTimeScale(shown->q_Movie_MD), 1.5, 0.01);

    StopMovie(shown->q_Movie_MD);
    SetMovieTimeValue(shown->q_Movie_MD, static_cast<TimeValue>(3.0 * GetMovieTimeScale(shown->q_Movie_MD)));
    closePresentations();
    EXPECT_EQ(presentation(), nullptr);
    EXPECT_NEAR(double(GetMovieTime(movie->quickTimeMovie(), nullptr)) / GetMovieTimeScale(movie->quickTimeMovie()), 3.0, 0.01);
    EXPECT_FALSE(QTMovie_KQMovieControllerAdditions::kq_isInFullScreenMode(movie.get()));
}

// The presentation shows the drawings of the movie it presents, the same drawings as its home
// window's: a red shape over the whole picture paints the full-screen picture red. Once it ends, the
// home window's changes to the drawing are its own undo steps again.
TEST_F(FullScreenHandover, ThePresentationShowsTheDrawingsOfTheMovie)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* home = showInDisplayWindow(movie.get());
    KQMovieChapterInfo* info = QTMovie_KQMovieDrawings::kq_infoForChapter(movie.get(), 0);
    ASSERT_TRUE(info && info->drawing()) << "a movie window gives its chapter a drawing";
    KQDrawing* drawing = info->drawing();
    drawing->setSize(CGSizeMake(100, 100));   // square as the movie, of the least width
    timeddrawing::addTimed(drawing, timeddrawing::filledShape(CGRectMake(0, 0, 100, 100), 1, 0, 0).get());
    setSeconds(movie.get(), 1.5);

    ASSERT_NE(FULL_SCREEN__Present_Movie(movie.get(), nullptr, 0), nullptr);
    Movie_Display_Class__* shown = presentation();
    ASSERT_NE(shown, nullptr);
    shown->qt_Movie_MD->stop();
    const KQMovieChapterInfo* shownInfo = QTMovie_KQMovieDrawings::kq_infoForChapter(shown->qt_Movie_MD.get(), 0);
    ASSERT_NE(shownInfo, nullptr);
    EXPECT_EQ(shownInfo->drawing(), drawing);
    ASSERT_NE(shown->qt_Movie_View, nullptr);
    const NSRect picture = shown->qt_Movie_View->convertRect_toView(shown->qt_Movie_View->movieBounds(), nullptr);
    // The middle of the full-screen picture, once the black cover over it has faded away.
    const auto middle = [&] {
        const auto image = CFRef<CGImageRef>::adopt(CGWindowListCreateImage(shown->c_ns_Window_MD));
        if (!image)
            return std::array<int, 3>{};
        const auto rgba = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image.get()));
        const auto width = static_cast<long>(CGImageGetWidth(image.get()));
        const auto height = static_cast<long>(CGImageGetHeight(image.get()));
        const long x = std::clamp(std::lround(picture.origin.x + picture.size.width / 2), 0L, width - 1);
        const long y = std::clamp(height - std::lround(picture.origin.y + picture.size.height / 2), 0L, height - 1);
        const UInt8* pixel = CFDataGetBytePtr(rgba.get()) + (y * width + x) * 4;
        return std::array<int, 3>{pixel[0], pixel[1], pixel[2]};
    };
    testsupport::runUntil([&] { return middle()[0] > 200; }, 3);
    const std::array<int, 3> shownPixel = middle();
    EXPECT_GT(shownPixel[0], 200) << "the middle of the full-screen picture is the drawing's red";
    EXPECT_LT(shownPixel[1], 40);
    EXPECT_LT(shownPixel[2], 40);

    closePresentations();
    NSNotificationCenter::defaultCenter()->postNotificationName(QTMovieTimeDidChangeNotification, movie.get());
    EXPECT_EQ(drawing->undoManager(), KQDrawingOverlayUndoManagerInWindow(home->c_ns_Window_MD));
}

TEST_F(FullScreenHandover, WithoutAPresentationAnInstanceEditMovieOpensAlone)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* home = showInDisplayWindow(movie.get());
    new Quick_Popup_Movie_class__(movie.get(), 1, 3, home->c_ns_Window_MD, home->window_Ref_MD, Point{60, 60});
    testsupport::runUntil([] { return false; }, 0.5);
    EXPECT_EQ(presentation(), nullptr);
    EXPECT_FALSE(transitionShown());
}

}  // namespace
