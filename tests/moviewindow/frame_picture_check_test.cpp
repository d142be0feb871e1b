// The developer window of frame pictures: four pictures of the front movie's current frame, closed
// by a click.
#include "moviewindow/frame_picture_check.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

#include "movie/movie_windows_fixture.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class FramePictureCheck : public MovieWindowsTest {};

TEST_F(FramePictureCheck, ShowsTheFrontMovieFourTimesAndClosesOnAClick)
{
    const CFRef<QTMovie*> movie = openMovie();
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 1.0);

    NSWindow* window = Test_GetMoviePict_();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());

    const QImage image = NSWindow_contentView(window)->widget_()->grab().toImage();
    const auto white = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF; };
    // 32 x 32 pictures from (3, 3), 3 points apart, on white; the pattern's top rows are its
    // frame-number blocks, so a picture has dark pixels there.
    for (int picture = 0; picture < 4; ++picture) {
        const int left = 3 + picture * 35;
        bool dark = false;
        for (int x = left; x < left + 32; ++x)
            dark = dark || !white(x, 4);
        EXPECT_TRUE(dark) << "picture " << picture;
        EXPECT_TRUE(white(left + 33, 10)) << "gap after picture " << picture;
    }

    NSWindow_contentView(window)->mouseDown(nullptr);
    EXPECT_FALSE(NSWindow::isLive(window));
}

TEST_F(FramePictureCheck, NothingWithoutAFrontMovie)
{
    EXPECT_EQ(Test_GetMoviePict_(), nullptr);
}

}  // namespace
