// The drawing made of the front movie's frame: its size and background, the drawing window that
// shows the frame's pixels and closes its document with it, and the Edit menu's command that makes
// it and logs its use.
#include "app/delegate_actions.h"
#include "diagnostics/analytics_reporter.h"
#include "drawing/drawing_document.h"
#include "drawing/drawing_window.h"
#include "movie/movie_frame_pictures.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/image.h"
#include "platform/appkit/controls/menu.h"
#include "platform/cf/data.h"

#include "movie/movie_windows_fixture.h"
#include "support/environment.h"
#include "support/menu_access_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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
    EXPECT_EQ(drawing->size().width, 160);
    EXPECT_EQ(drawing->size().height, 120);
    EXPECT_EQ(drawing->backgroundFill()->fillType(), ZBFillTypeImage);
    EXPECT_EQ(drawing->backgroundFill()->imageFillType(), ZBImageFillTypeScaleToFit);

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

TEST_F(FrameDrawing, TheEditCommandMakesTheDrawingOrBeepsAndLogsTheMenuAccess)
{
    ASSERT_NE(KQAnalyticsReporter::sharedReporter(), nullptr);
    const auto item = CFRef<NSMenuItem*>::adopt(
        new NSMenuItem(CFSTR("Copy movie frame to drawing"), CFSTR("copyMovieFrameToDrawing:"), CFSTR("")));
    for (const bool withMovie : {true, false}) {
        SCOPED_TRACE(withMovie ? "with a front movie" : "without one");
        CFRef<QTMovie*> movie;
        if (withMovie) {
            movie = openMovie();
            showInDisplayWindow(movie.get());
        }
        testsupport::scriptedPrompts().reset();
        const size_t logged = testsupport::menuAccessLines().size();
        EXPECT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(item->action(), item.get()));
        EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty()) << "a beep, no message";
        const auto& documents = NSDocumentController::sharedDocumentController()->documents();
        ASSERT_EQ(documents.size(), withMovie ? 1u : 0u);
        if (withMovie) {
            const auto* document = dynamic_cast<KQDrawingDocument*>(documents.front());
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(document->drawing()->backgroundFill()->fillType(), ZBFillTypeImage);
            EXPECT_EQ(document->drawingWindowController()->window(), getFrontDrawingWindow());
            documents.front()->close();
            for (NSWindow* window : windows_)
                window->close();
            windows_.clear();
        }
        const std::vector<std::string> lines = testsupport::menuAccessLines();
        ASSERT_EQ(lines.size(), logged + 1) << "logged once";
        const std::string& line = lines.back();
        EXPECT_NE(line.find("MenuAccess=Copy_movie_frame_to_drawing"), std::string::npos) << line;
        EXPECT_EQ(line.find("sourceType"), std::string::npos) << "no instance edit movie: " << line;
    }
}

}  // namespace
