// The drawing made of the front movie's frame: its size and background, and the drawing window
// that shows the frame's pixels and closes its document with it.
#include "drawing/drawing_document.h"
#include "drawing/drawing_window.h"
#include "movie/movie_frame_pictures.h"
#include "movie/window/instance_edit_movie.h"
#include "platform/appkit/document_controller.h"
#include "platform/appkit/image.h"
#include "platform/cf/data.h"

#include "movie/movie_windows_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class FrameDrawing : public MovieWindowsTest {
protected:
    void TearDown() override
    {
        NSDocumentController* controller = NSDocumentController::sharedDocumentController();
        for (NSDocument* document : std::vector<NSDocument*>(controller->documents()))
            document->close();
        MovieWindowsTest::TearDown();
    }
    static bool documentIsOpen(const NSDocument* document)
    {
        const auto& open = NSDocumentController::sharedDocumentController()->documents();
        return std::find(open.begin(), open.end(), document) != open.end();
    }
};

TEST_F(FrameDrawing, TheDrawingWindowShowsTheFrontMoviesFrame)
{
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(path("frame.mov"), {160, 120, 10, 40}));
    const CFRef<QTMovie*> movie = openMovie("frame.mov");
    showInDisplayWindow(movie.get());
    setSeconds(movie.get(), 2);
    const platform::media::StillFrame frame = GetMoviePict_(movie->quickTimeMovie(), 2.0, 2);
    ASSERT_TRUE(frame.valid());

    KQDrawingDocument* document = KQQuickMovieSplitCopyMovieFrameToDrawing();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(documentIsOpen(document));
    const KQDrawing* drawing = document->drawing();
    EXPECT_EQ(drawing->width(), 160);
    EXPECT_EQ(drawing->height(), 120);
    EXPECT_EQ(drawing->backgroundFill()->fillType(), kZBFillTypeImage);
    EXPECT_EQ(drawing->backgroundFill()->imageFillType(), kZBImageFillScaleToFit);

    NSWindow* window = getFrontDrawingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(document->drawingWindowController()->window(), window);
    const NSRect content = window->contentRectForFrameRect(window->frame());
    EXPECT_EQ(content.size.width, 160);
    EXPECT_EQ(content.size.height, 120);
    ASSERT_TRUE(testsupport::runUntil([window] { return window->isVisible(); }, 5));
    const auto picture = CFRef<CGImageRef>::adopt(CGWindowListCreateImage(window));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(CGImageGetWidth(picture.get()), 160u);
    ASSERT_EQ(CGImageGetHeight(picture.get()), 120u);
    const auto rgba = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(picture.get()));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{80, 5}, std::pair{40, 60}, std::pair{159, 119}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const UInt8* shown = CFDataGetBytePtr(rgba.get()) + (y * 160 + x) * 4;
        const UInt32 argb = frame.pixel(x, y);
        EXPECT_LE(std::abs(shown[0] - static_cast<int>((argb >> 16) & 0xFF)), 2);
        EXPECT_LE(std::abs(shown[1] - static_cast<int>((argb >> 8) & 0xFF)), 2);
        EXPECT_LE(std::abs(shown[2] - static_cast<int>(argb & 0xFF)), 2);
    }

    window->performClose();
    EXPECT_FALSE(NSWindow::isLive(window));
    EXPECT_FALSE(documentIsOpen(document)) << "closing the window closes its document";
    EXPECT_EQ(getFrontDrawingWindow(), nullptr);
}

TEST_F(FrameDrawing, WithoutAFrontMovieNothingIsMade)
{
    EXPECT_EQ(KQQuickMovieSplitCopyMovieFrameToDrawing(), nullptr);
    EXPECT_EQ(getFrontDrawingWindow(), nullptr);
    EXPECT_TRUE(NSDocumentController::sharedDocumentController()->documents().empty());
}

}  // namespace
