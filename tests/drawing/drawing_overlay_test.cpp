// The drawing over a movie: the chapter's drawing follows the movie's time within its chapter,
// the class-wide switch, and the warning about drawings that cannot be kept.
#include "drawing/drawing_overlay.h"
#include "drawing/drawing_toolbar.h"
#include "movie/chapter_drawing_fixtures.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/movie_view.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class DrawingOverlay : public ::testing::Test {
protected:
    NSAutoreleasePool pool;
    std::string file = (std::filesystem::temp_directory_path() / "overlay.mov").string();
    CFRef<KQDrawing*> chapterDrawing = CFRef<KQDrawing*>::adopt(new KQDrawing());
    CFRef<QTMovie*> movie;
    NSWindow* window = new NSWindow(64, 64);   // released when closed
    CFRef<QTMovieView*> movieView = CFRef<QTMovieView*>::adopt(new QTMovieView(NSMakeRect(0, 0, 64, 64)));

    void SetUp() override
    {
        chapterDrawing->setSize(CGSizeMake(0, 0));
        movie = chapterdrawings::greyMovie(file, chapterDrawing.get());
        const auto content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 64, 64)));
        NSWindow_setContentView(window, content.get());
        content->addSubview(movieView.get());
        movieView->setMovie(movie.get());
        NSUserDefaults::standardUserDefaults()->setObject_forKey(nullptr, KQSupressUnsavableDrawingAlertKey);
        testsupport::scriptedPrompts().reset();
    }
    void TearDown() override
    {
        KQDrawingOverlayViewController::setDrawingOverlaysVisible(true);
        window->close();
    }
    CFRef<KQDrawingOverlayViewController*> overlay()
    {
        return CFRef<KQDrawingOverlayViewController*>::adopt(
            KQDrawingOverlayViewController::initWithMovieView_sourceType(movieView.get(), CFSTR("test")));
    }
    void at(double seconds)
    {
        movie->setCurrentTime(QTMakeTime(static_cast<long long>(seconds * 600), 600));
        NSNotificationCenter::defaultCenter()->postNotificationName(QTMovieTimeDidChangeNotification, movie.get());
    }
};

TEST_F(DrawingOverlay, ShowsTheChaptersDrawingAtTheTimeWithinTheChapter)
{
    EXPECT_EQ(KQDrawingOverlayViewController::initWithMovieView_sourceType(nullptr, nullptr), nullptr);
    const auto shown = overlay();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->drawing(), nullptr) << "the first chapter has no drawing";
    EXPECT_EQ(shown->drawingView()->superview(), movieView->superview()) << "beside the movie view";

    at(3.5);
    ASSERT_EQ(shown->drawing(), chapterDrawing.get());
    EXPECT_DOUBLE_EQ(chapterDrawing->currentTime(), 1.5) << "the second chapter starts at 2 s";
    EXPECT_DOUBLE_EQ(chapterDrawing->duration(), 2) << "the chapter's length";
    EXPECT_EQ(chapterDrawing->size().width, 100) << "the movie's 64 raised to the least width";
    EXPECT_EQ(chapterDrawing->size().height, 48) << "a drawing without size takes the movie's";
    EXPECT_FALSE(shown->drawingView()->drawsBackground());
    EXPECT_EQ(chapterDrawing->undoManager(), shown->undoManager());

    at(1);
    EXPECT_EQ(shown->drawing(), nullptr);
    shown->detachFromMovie();
    EXPECT_EQ(shown->drawingView()->superview(), nullptr);
}

// Over a movie of 25 pictures a second, the drawing's time is the start of the picture shown, so
// that a shape drawn at 1.02 s starts with the picture from 1.00 s it was drawn on (the one an
// export shows at 1.00 s); the 4 s still of the other movie keeps the time itself.
TEST_F(DrawingOverlay, ADrawingStartsAtTheStartOfThePictureItWasDrawnOn)
{
    const std::string video = (std::filesystem::temp_directory_path() / "overlay-25.mov").string();
    ASSERT_TRUE(platform::media::WriteTestPatternMovie(video, {64, 48, 25, 50}));
    Movie opened = nullptr;
    ASSERT_EQ(NewMovieFromPath(video, &opened), noErr);
    movie = CFRef<QTMovie*>::adopt(new QTMovie(opened, video));
    KQGiveChaptersWithoutInfoADrawing(movie.get());
    movieView->setMovie(movie.get());
    ASSERT_TRUE(platform::media::waitForMoviePictures(opened, 10)) << "the frames indexed";
    const auto shown = overlay();
    ASSERT_NE(shown->drawing(), nullptr);
    struct Case {
        double movieTime;
        double drawingTime;
    };
    for (const Case c : {Case{1.02, 1.0}, Case{1.0, 1.0}, Case{1.039, 1.0}, Case{1.04, 1.04}, Case{0.01, 0}}) {
        at(c.movieTime);
        EXPECT_NEAR(shown->drawing()->currentTime(), c.drawingTime, 1e-9) << c.movieTime;
    }
    at(1.02);
    const auto box = timeddrawing::filledShape(CGRectMake(1, 1, 5, 5), 0, 0, 1);
    shown->drawing()->addUserNotTimedDrawingObjects(sketchwork::listOf(box.get()).get());
    const ZBTimelineInstance* span = shown->drawing()->instanceForDrawingObject(box.get());
    ASSERT_NE(span, nullptr);
    EXPECT_NEAR(span->startTime(), 1.0, 1e-9) << "the shape starts with its picture";
    std::filesystem::remove(video);
}

TEST_F(DrawingOverlay, AMovieWindowGivesEveryChapterWithoutInfoAnUnsavableDrawing)
{
    KQGiveChaptersWithoutInfoADrawing(movie.get());
    const KQMovieChapterInfo* first = QTMovie_KQMovieDrawings::kq_infoForChapter(movie.get(), 0);
    ASSERT_TRUE(first && first->drawing());
    EXPECT_FALSE(first->drawingCanBeSaved());
    EXPECT_DOUBLE_EQ(first->drawing()->duration(), 4) << "the movie's duration";
    EXPECT_EQ(first->drawing()->size().width, 0);
    EXPECT_EQ(QTMovie_KQMovieDrawings::kq_infoForChapter(movie.get(), 1)->drawing(), chapterDrawing.get()) << "kept";
    KQGiveChaptersWithoutInfoADrawing(nullptr);
}

// Each change made over the movie (one undo group, an undo, a redo) hands the shown chapter's
// drawing to that chapter's keeper, and only the shown chapter's.
TEST_F(DrawingOverlay, ChangesToTheShownDrawingGoToItsChaptersKeeper)
{
    int kept = 0;
    KQMovieChapterInfo* info = QTMovie_KQMovieDrawings::kq_infoForChapter(movie.get(), 1);
    info->setDrawingKeeper([&](const KQDrawing* drawing) {
        EXPECT_EQ(drawing, chapterDrawing.get());
        ++kept;
    });
    const auto shown = overlay();
    at(3);
    ASSERT_EQ(shown->drawing(), chapterDrawing.get());
    NSUndoManager* undo = shown->undoManager();
    const auto box = timeddrawing::filledShape(CGRectMake(1, 1, 5, 5), 0, 0, 1);
    chapterDrawing->addUserNotTimedDrawingObjects(sketchwork::listOf(box.get()).get());
    ASSERT_TRUE(testsupport::runUntil([&] { return kept == 1; })) << "the change's undo group closed";
    undo->undo();
    EXPECT_EQ(kept, 2);
    undo->redo();
    EXPECT_EQ(kept, 3);

    at(1);   // the first chapter, without a drawing
    chapterDrawing->setUndoManager(undo);
    chapterDrawing->addUserNotTimedDrawingObjects(sketchwork::listOf(timeddrawing::filledShape(CGRectMake(9, 9, 5, 5), 0, 0, 1).get()).get());
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_EQ(kept, 3) << "a drawing not shown is not kept";
    info->setDrawingKeeper(nullptr);
}

TEST_F(DrawingOverlay, TheMovieWindowsUndoReachesTheShownDrawing)
{
    EXPECT_EQ(KQDrawingOverlayUndoManagerInWindow(window), nullptr) << "no overlay yet";
    const auto shown = overlay();
    EXPECT_EQ(KQDrawingOverlayUndoManagerInWindow(window), shown->undoManager());
    EXPECT_EQ(KQDrawingOverlayUndoManagerInWindow(nullptr), nullptr);
    at(3);
    ASSERT_EQ(shown->drawing(), chapterDrawing.get());
    EXPECT_FALSE(KQDrawingOverlayUndoInWindow(window, false)) << "nothing to undo yet";

    const auto box = timeddrawing::filledShape(CGRectMake(1, 1, 5, 5), 0, 0, 1);
    chapterDrawing->addUserNotTimedDrawingObjects(sketchwork::listOf(box.get()).get());
    testsupport::runUntil([] { return false; }, 0.05);
    chapterDrawing->removeUserDrawingObjects(sketchwork::listOf(box.get()).get());
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_EQ(CFArrayGetCount(chapterDrawing->drawingObjects()), 0);

    EXPECT_TRUE(KQDrawingOverlayUndoInWindow(window, false));
    EXPECT_EQ(CFArrayGetCount(chapterDrawing->drawingObjects()), 1) << "the deletion undone";
    EXPECT_TRUE(KQDrawingOverlayUndoInWindow(window, false));
    EXPECT_EQ(CFArrayGetCount(chapterDrawing->drawingObjects()), 0) << "the addition undone";
    EXPECT_FALSE(KQDrawingOverlayUndoInWindow(window, false));
    EXPECT_TRUE(KQDrawingOverlayUndoInWindow(window, true));
    EXPECT_EQ(CFArrayGetCount(chapterDrawing->drawingObjects()), 1) << "the addition redone";

    shown->detachFromMovie();
    EXPECT_EQ(KQDrawingOverlayUndoManagerInWindow(window), nullptr) << "a detached overlay answers for no window";
}

TEST_F(DrawingOverlay, TheSwitchHidesEveryOverlayAndThoseMadeLater)
{
    const auto first = overlay();
    EXPECT_FALSE(first->drawingView()->isDrawingHidden());
    KQDrawingOverlayViewController::setDrawingOverlaysVisible(false);
    EXPECT_TRUE(first->drawingView()->isDrawingHidden());
    const auto later = overlay();
    EXPECT_TRUE(later->drawingView()->isDrawingHidden());
    KQDrawingOverlayViewController::setDrawingOverlaysVisible(true);
    EXPECT_FALSE(first->drawingView()->isDrawingHidden());
    EXPECT_FALSE(later->drawingView()->isDrawingHidden());
}

TEST_F(DrawingOverlay, WarnsOncePerChapterOfADrawingThatCannotBeKept)
{
    const auto shown = overlay();
    KQDrawingView* view = shown->drawingView();
    ZBDrawingTool* line = KQDrawingToolbarWindowController::sharedDrawingToolbarController()->toolkit()->lineTool();
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    at(3);
    shown->drawingView_didUseTool(view, nullptr);
    EXPECT_TRUE(prompts.shown().empty()) << "the selector settles the chapter";
    shown->drawingView_didUseTool(view, line);
    EXPECT_TRUE(prompts.shown().empty());

    at(1);
    prompts.queueAnswer(0);
    shown->drawingView_didUseTool(view, line);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown().front().alert.messageText, "Drawing can not be saved");
    shown->drawingView_didUseTool(view, line);
    EXPECT_EQ(prompts.shown().size(), 1u) << "once per chapter";

    at(3);
    prompts.queueAnswer(0);
    platform::AccessoryView ticked(1);
    ticked.front().choice = 1;
    prompts.queueAccessoryValues(ticked);
    shown->drawingView_didUseTool(view, line);
    EXPECT_EQ(prompts.shown().size(), 2u) << "asked again after another chapter";
    at(1);
    shown->drawingView_didUseTool(view, line);
    EXPECT_EQ(prompts.shown().size(), 2u) << "not after the box was ticked";
}

}  // namespace
