// The floating movie controls: their texts and rate arithmetic, the rate controls, holding the
// time slider, active segments, frame steps, the panel over every movie display window, chapters,
// the drawing tools toggle and the full-screen buttons.
#include "tests/movie/movie_windows_fixture.h"

#include "drawing/drawing_toolbar.h"
#include "movie/movie_board.h"
#include "movie/movie_controller_additions.h"
#include "moviewindow/floating_controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/number.h"
#include "platform/media/movie_chapters.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

using Controls = KQMovieFloatingControlsViewController;

TEST(FloatingControlsTexts, TimesRatesAndRefreshIntervals)
{
    for (const auto& [seconds, shown] : {std::pair{-75.5, "-00:01:15"}, std::pair{3725.0, "01:02:05"}, std::pair{0.0, "00:00:00"}})
        EXPECT_EQ(Controls::stringWithTimeInterval(seconds), shown) << seconds;
    for (const auto& [rate, shown] : {std::pair{0.5f, "\u00BDx"}, std::pair{1.5f, "1.5x"}, std::pair{1.25f, "1.25x"},
                                      std::pair{-0.75f, "-\u00BEx"}, std::pair{2.0f, "2x"}, std::pair{-8.0f, "-8x"}})
        EXPECT_EQ(Controls::rateDescription(rate), shown) << rate;
    // Fast forward cycles 2, 4, 8, 2 from 1; rewind the same backwards.
    float forward = 1;
    float backward = 1;
    std::vector<float> forwards, backwards;
    for (int i = 0; i < 4; ++i) {
        forwards.push_back(forward = Controls::fastForwardRateFromRate(forward));
        backwards.push_back(backward = -Controls::fastForwardRateFromRate(-backward));
    }
    EXPECT_EQ(forwards, (std::vector<float>{2, 4, 8, 2}));
    EXPECT_EQ(backwards, (std::vector<float>{-2, -4, -8, -2}));
    for (const auto& [rate, index] : {std::pair{2.5f, 5.5}, std::pair{0.25f, 1.0}, std::pair{0.6f, 2.4}, std::pair{6.0f, 9.0}})
        EXPECT_NEAR(Controls::rateSliderIndexForRate(rate), index, 1e-6) << rate;
    struct Interval {
        double duration, width;
        float rate;
        double seconds;
    };
    for (const Interval& c : {Interval{120, 300, 1, 0.4}, Interval{120, 300, 50, 0.02}, Interval{1000, 300, 1, 1.0},
                              Interval{120, 300, -1, 0.02}, Interval{120, 0, 1, 1.0}})
        EXPECT_DOUBLE_EQ(Controls::updateIntervalFor(c.duration, c.width, c.rate), c.seconds) << c.duration << " " << c.rate;
    EXPECT_EQ(Controls::rateOfStep(0), 0);
    EXPECT_EQ(Controls::rateOfStep(10), 0);
    EXPECT_EQ(Controls::rateOfStep(3), 0.75f);
}

class FloatingControls : public MovieWindowsTest {
protected:
    FloatingControls()
    {
        display_ = showInDisplayWindow(movie_.get());
        // A movie view wide enough for the whole panel.
        display_->qt_Movie_View->setFrameSize(NSMakeSize(480, 270));
        controls_ = display_->movieControls();
        if (controls_)
            controls_->showControls();
    }
    float preferred() const
    {
        double rate = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(movie_->attributeForKey(QTMoviePreferredRateAttribute)), kCFNumberDoubleType,
                         &rate);
        return static_cast<float>(rate);
    }
    void setPreferred(float rate)
    {
        const double value = rate;
        const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
        movie_->setAttribute_forKey(number.get(), QTMoviePreferredRateAttribute);
    }
    static NSEvent* mouse(NSEventType type)
    {
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, NSMakePoint(0, 0), 0, 0, 0, nullptr, 0, 1, 1);
    }

    CFRef<QTMovie*> movie_ = openMovie();
    Movie_Display_Class__* display_ = nullptr;
    Controls* controls_ = nullptr;
};

class FloatingControlsShowing : public MovieWindowsTest {};

TEST_F(FloatingControlsShowing, TheyShowOverTheMovieAndHideAfterTheMouseLeft)
{
    const CFRef<QTMovie*> movie = openMovie();
    Movie_Display_Class__* display = showInDisplayWindow(movie.get());
    Controls* controls = display->movieControls();
    ASSERT_NE(controls, nullptr);
    // Hidden, and no board plays the movie, until the mouse comes over the movie.
    EXPECT_TRUE(controls->view()->isHidden());
    EXPECT_EQ(KQMovieBoard::cachedMovieBoardWithQTMovie(movie.get()), nullptr);
    ASSERT_FALSE(display->qt_Movie_View->trackingAreas().empty());
    EXPECT_EQ(display->qt_Movie_View->trackingAreas().back()->owner(), controls);
    controls->mouseEntered(nullptr);
    EXPECT_FALSE(controls->view()->isHidden());
    EXPECT_EQ(KQMovieBoard::cachedMovieBoardWithQTMovie(movie.get()), controls->board());
    // Leaving and coming back within the interval keeps it; leaving for good hides it.
    controls->mouseExited(nullptr);
    controls->mouseMoved(nullptr);
    testsupport::runUntilStopped(0.3);
    controls->mouseExited(nullptr);
    EXPECT_FALSE(controls->view()->isHidden());
    EXPECT_TRUE(testsupport::runUntil([&] { return controls->view()->isHidden(); }, 4));
}

TEST_F(FloatingControls, EveryMovieDisplayShowsThemInFrontOfItsMovie)
{
    ASSERT_NE(controls_, nullptr);
    EXPECT_EQ(controls_->board()->movie(), movie_.get());
    // The panel lies in the overlay window, a child window above the display window.
    NSWindow* overlay = controls_->view()->window();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parentWindow(), display_->c_ns_Window_MD);
    const auto windows = NSWindow::windows();
    EXPECT_LT(std::find(windows.begin(), windows.end(), overlay), std::find(windows.begin(), windows.end(), display_->c_ns_Window_MD))
        << "the panel lies behind the movie";
    EXPECT_EQ(CFStringToUTF8(controls_->movieTimeTotal()->stringValue()), "00:00:04");
    // A second movie in the same window gets a panel that drives the new movie.
    const CFRef<QTMovie*> other = openMovie();
    display_->QTMOVIE__Attach_Movie_to_Window(other.get(), other->quickTimeMovie(), 1);
    Controls* now = display_->movieControls();
    ASSERT_NE(now, nullptr);
    now->showControls();
    EXPECT_EQ(now->board()->movie(), other.get());
}

// The full-screen button presents the movie; meanwhile the panel keeps the board it had and shows
// the leave button, and the leave button of the presentation's own panel ends it.
TEST_F(FloatingControls, TheFullScreenButtonsPresentTheMovieAndEndThePresentation)
{
    ASSERT_NE(controls_, nullptr);
    using Additions = QTMovie_KQMovieControllerAdditions;
    KQMovieBoard* board = controls_->board();
    EXPECT_FALSE(controls_->enterFullScreenButton()->isHidden());
    EXPECT_TRUE(controls_->exitFullScreenButton()->isHidden());
    EXPECT_EQ(Additions::kq_fullScreenMovie(), nullptr);
    EXPECT_FALSE(Additions::kq_isFullScreenSourceMovie(movie_.get()));

    ASSERT_TRUE(controls_->enterFullScreenButton()->performClick());
    ASSERT_EQ(g_FULL_SCREEN__MOVIES_ON, 1);
    ASSERT_NE(Additions::kq_fullScreenMovie(), nullptr);
    EXPECT_NE(Additions::kq_fullScreenMovie(), movie_.get()) << "the presentation plays a copy";
    EXPECT_TRUE(Additions::kq_isFullScreenSourceMovie(movie_.get()));
    EXPECT_FALSE(Additions::kq_isFullScreenSourceMovie(Additions::kq_fullScreenMovie()));
    EXPECT_TRUE(controls_->fullScreenMode());
    EXPECT_TRUE(controls_->enterFullScreenButton()->isHidden());
    EXPECT_FALSE(controls_->exitFullScreenButton()->isHidden());
    EXPECT_EQ(controls_->originalBoard(), board);
    EXPECT_EQ(controls_->board()->movie(), Additions::kq_fullScreenMovie());
    // Asking for full screen again changes nothing.
    controls_->setFullScreenMode(true);
    EXPECT_EQ(g_FULL_SCREEN__MOVIES_ON, 1);

    Controls* presented = nullptr;
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()); display && display->full_Screen)
            presented = display->movieControls();
    ASSERT_NE(presented, nullptr);
    presented->showControls();
    EXPECT_TRUE(presented->enterFullScreenButton()->isHidden());
    ASSERT_TRUE(presented->exitFullScreenButton()->performClick());
    EXPECT_TRUE(testsupport::runUntil([] { return g_FULL_SCREEN__MOVIES_ON == 0; }, 5));
    EXPECT_EQ(controls_->originalBoard(), nullptr);
    EXPECT_EQ(controls_->board(), board);
    EXPECT_FALSE(controls_->enterFullScreenButton()->isHidden());
    EXPECT_TRUE(controls_->exitFullScreenButton()->isHidden());
}

TEST_F(FloatingControls, TheDrawingToolsButtonTogglesThePaletteAndFollowsItsVisibility)
{
    ASSERT_NE(controls_, nullptr);
    KQDrawingToolbarWindowController* palette = KQDrawingToolbarWindowController::sharedDrawingToolbarController();
    palette->setVisible(false);
    NSButton* button = controls_->toogleDrawingToolsButton();
    EXPECT_EQ(button->state(), NSControlStateValueOff);
    button->performClick();
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(button->state(), NSControlStateValueOn);
    palette->setVisible(false);   // as from the menu
    EXPECT_EQ(button->state(), NSControlStateValueOff);
}

TEST_F(FloatingControls, TheMovieDisplaySwitchesItsOverlayTextOnceForEachChange)
{
    using Additions = QTMovie_KQMovieControllerAdditions;
    EXPECT_EQ(Additions::kq_movieDisplay(movie_.get()), display_);
    EXPECT_TRUE(Additions::kq_canOverlayText(movie_.get()));
    const bool before = Additions::kq_overlayText(movie_.get());
    EXPECT_EQ(before, !display_->overlay_Text_Off);
    Additions::setKq_overlayText(movie_.get(), !before);
    EXPECT_EQ(Additions::kq_overlayText(movie_.get()), !before);
    Additions::setKq_overlayText(movie_.get(), !before);   // the same request changes nothing
    EXPECT_EQ(Additions::kq_overlayText(movie_.get()), !before);
    const CFRef<QTMovie*> elsewhere = openMovie();
    EXPECT_FALSE(Additions::kq_canOverlayText(elsewhere.get()));
    Additions::setKq_overlayText(elsewhere.get(), true);
    EXPECT_FALSE(Additions::kq_overlayText(elsewhere.get()));
}

TEST_F(FloatingControls, TheBoardStepsUntilTheBlockStops)
{
    KQMovieBoard* board = controls_->board();
    ASSERT_NE(board, nullptr);
    std::vector<double> measured;
    board->stepMovieAtRate_simulatingPlaySpeed_withBlock(100, 5, [&](double rate, bool& stop) {
        measured.push_back(rate);
        stop = measured.size() == 3;
    });
    EXPECT_EQ(board->rate(), 5) << "the simulated speed while stepping";
    EXPECT_EQ(movie_->rate(), 0);
    ASSERT_TRUE(testsupport::runUntil([&] { return measured.size() == 3; }, 4));
    testsupport::runUntilStopped(0.1);
    EXPECT_EQ(measured.size(), 3U);
    EXPECT_EQ(measured[0], 0) << "the first step comes at once";
    EXPECT_FALSE(board->cancelStepMovie()) << "the stop flag ended the stepping";
    board->stepMovieAtRate_simulatingPlaySpeed_withBlock(0, 5, [](double, bool&) {});
    EXPECT_FALSE(board->cancelStepMovie()) << "no stepping at 0 steps a second";
}

TEST_F(FloatingControls, RateControls)
{
    // Paused: the continuous slider at 0.1 (rate 1.07) snaps to 1.
    setPreferred(2);
    controls_->rateSlider()->setDoubleValue(0.1);
    controls_->rateSliderAction();
    EXPECT_EQ(preferred(), 1);
    EXPECT_EQ(controls_->rateDescriptionShown(), "1x");
    EXPECT_EQ(movie_->rate(), 0) << "a paused movie only gets its preferred rate";
    // The step slider released at 3.4 takes step 3.
    controls_->rateSliderIndex()->setDoubleValue(3.4);
    controls_->rateSliderIndexAction();
    EXPECT_EQ(preferred(), 0.75f);
    EXPECT_NEAR(controls_->rateSliderIndex()->doubleValue(), 3, 1e-6);
    // Outside 1 to 9 nothing changes.
    controls_->rateSliderIndex()->setDoubleValue(0.2);
    controls_->rateSliderIndexAction();
    EXPECT_EQ(preferred(), 0.75f);
    // A preferred rate of 0 becomes 1 at the next refresh.
    setPreferred(0);
    controls_->updateRate();
    EXPECT_EQ(preferred(), 1);
    // Fast forward from 1 plays at 2 and shows it; the play button gives way to pause.
    controls_->fastForward();
    EXPECT_EQ(preferred(), 2);
    EXPECT_EQ(controls_->board()->rate(), 2);
    EXPECT_EQ(controls_->rateDescriptionShown(), "2x");
    EXPECT_TRUE(controls_->moviePlayButton()->isHidden());
    EXPECT_FALSE(controls_->moviePauseButton()->isHidden());
    EXPECT_FALSE(controls_->stepForwardButton()->isEnabled());
    EXPECT_GT(controls_->refreshInterval(), 0);
    controls_->pauseAction();
    EXPECT_FALSE(controls_->moviePlayButton()->isHidden());
}

TEST_F(FloatingControls, TheWheelShuttlesAndReturnsToThePausedMovie)
{
    KQJogShuttleView* wheel = controls_->jogShuttleView();
    const NSRect frame = wheel->frame();
    const auto at = [&](NSEventType type, CGFloat x) {
        const NSPoint inWindow = wheel->convertPoint_toView(NSMakePoint(x, frame.size.height / 2), nullptr);
        return NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            type, inWindow, 0, 0, 0, nullptr, 0, 1, 1);
    };
    wheel->mouseDown(at(NSEventTypeLeftMouseDown, frame.size.width - 1));
    EXPECT_EQ(controls_->board()->rate(), 8);
    EXPECT_EQ(CFStringToUTF8(controls_->rateButton()->title()), "8x");
    wheel->mouseUp(at(NSEventTypeLeftMouseUp, frame.size.width - 1));
    EXPECT_EQ(controls_->board()->rate(), 0) << "a fast shuttle (played without sound) went on after the release";
    EXPECT_FALSE(controls_->moviePlayButton()->isHidden());
}

TEST_F(FloatingControls, HoldingTheTimeSliderPausesAndReleasingResumes)
{
    controls_->board()->setRate(1);
    KQSlider* slider = controls_->movieTimeSlider();
    controls_->slider_mouseDown(slider, mouse(NSEventTypeLeftMouseDown));
    EXPECT_EQ(movie_->rate(), 0);
    EXPECT_FALSE(controls_->moviePauseButton()->isHidden()) << "the panel stays in the playing state while held";
    slider->setDoubleValue(2);
    controls_->movieTimeSliderAction();
    EXPECT_NEAR(seconds(movie_.get()), 2, 0.01);
    controls_->slider_mouseUp(slider, mouse(NSEventTypeLeftMouseUp));
    EXPECT_EQ(controls_->board()->rate(), 1);
    // A release without a rate to return to leaves the movie paused.
    controls_->pauseAction();
    controls_->slider_mouseDown(slider, mouse(NSEventTypeLeftMouseDown));
    controls_->slider_mouseUp(slider, mouse(NSEventTypeLeftMouseUp));
    EXPECT_EQ(movie_->rate(), 0);
}

TEST_F(FloatingControls, ActiveSegmentAndFrameSteps)
{
    const TimeScale scale = GetMovieTimeScale(movie_->quickTimeMovie());
    SetMovieActiveSegment(movie_->quickTimeMovie(), 1 * scale, 2 * scale);
    setSeconds(movie_.get(), 1.5);
    controls_->updateTime();
    EXPECT_DOUBLE_EQ(controls_->movieTimeSlider()->maxValue(), 2);
    EXPECT_NEAR(controls_->movieTimeSlider()->doubleValue(), 0.5, 1e-6);
    EXPECT_EQ(CFStringToUTF8(controls_->movieTimeTotal()->stringValue()), "00:00:02");
    controls_->movieTimeSlider()->setDoubleValue(0);
    controls_->movieTimeSliderAction();
    EXPECT_NEAR(seconds(movie_.get()), 1, 1e-6) << "the slider counts from the segment's start";

    SetMovieActiveSegment(movie_->quickTimeMovie(), -1, 0);
    setSeconds(movie_.get(), 0);
    controls_->stepForward(true);
    EXPECT_NEAR(seconds(movie_.get()), 1.0, 1e-6) << "Option steps ten frames";
    controls_->stepBack(false);
    EXPECT_NEAR(seconds(movie_.get()), 0.9, 1e-6);
}

TEST_F(FloatingControls, PopoversOpenAboveTheirButtonsAndCloseAgain)
{
    controls_->showRate(false);
    ASSERT_NE(controls_->ratePopover(), nullptr);
    EXPECT_TRUE(controls_->ratePopover()->isShown());
    // Another control of the panel closes it.
    controls_->tryToPerform_with(CFSTR("playAction:"), controls_->moviePlayButton());
    EXPECT_EQ(controls_->ratePopover(), nullptr);
    controls_->showVolume();
    ASSERT_NE(controls_->volumePopover(), nullptr);
    controls_->volumeSlider()->setDoubleValue(25);
    controls_->volumeSliderAction();
    EXPECT_NEAR(movie_->volume(), 0.25, 1e-6);
    controls_->showVolume();
    EXPECT_EQ(controls_->volumePopover(), nullptr);
}

TEST_F(FloatingControls, PanelIsDrawnWithItsWheel)
{
    QApplication::processEvents();
    QWidget* wheel = controls_->jogShuttleView()->widget_();
    ASSERT_NE(wheel, nullptr);
    const QImage image = wheel->grab().toImage();
    // The blue play sign at the wheel's front centre; dark ends of the cylinder.
    const QColor centre = image.pixelColor(image.width() / 2 - 1, image.height() / 2);
    EXPECT_LT(centre.red(), 60);
    EXPECT_GT(centre.blue(), 120);
    EXPECT_LT(image.pixelColor(2, image.height() / 2).lightness(), 100);
}

TEST(FloatingControlsChapters, TheChapterAtATime)
{
    const auto chapters = [](std::initializer_list<std::pair<double, std::optional<double>>> spans) {
        std::vector<KQMovieChapter> made;
        for (const auto& [start, end] : spans)
            made.push_back({start, end, "c"});
        return made;
    };
    const std::vector<KQMovieChapter> open = chapters({{0, {}}, {10, {}}, {20, {}}});
    const std::vector<KQMovieChapter> closed = chapters({{0, 5}, {10, 15}, {20, 25}});
    const std::vector<KQMovieChapter> late = chapters({{5, 8}, {10, 12}});
    const std::vector<KQMovieChapter> overlapping = chapters({{0, 30}, {10, 20}});
    const struct {
        const char* what;
        const std::vector<KQMovieChapter>& chapters;
        double seconds;
        long index;
    } cases[] = {
        {"inside the second", open, 15, 1},
        {"after the last start", open, 25, 2},
        {"in the gap after the first", closed, 7, 0},
        {"in the gap after the second", closed, 17, 1},
        {"after every end", closed, 30, 2},
        {"before the first start", late, 2, 0},
        {"the last containing chapter wins", overlapping, 15, 1},
        {"the outer one after the inner ends", overlapping, 25, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Controls::chapterIndexForTime(c.chapters, c.seconds), c.index) << c.what;
    EXPECT_EQ(Controls::chapterIndexForTime({}, 3), -1);
    // A chapter without a start starts at 0.
    EXPECT_EQ(Controls::chapterIndexForTime({KQMovieChapter{{}, {}, "a"}, KQMovieChapter{2, {}, "b"}}, 1), 0);
}

TEST(FloatingControlsChapters, TheSelectedInstancesChapterWinsOverTime)
{
    const std::vector<KQMovieChapter> chapters = {
        {0, 10, "1 Kick-off", "a"}, {5, 15, "2 Pass", "b"}, {20, {}, "own", ""}, {30, 40, "1 Kick-off", "c"}};
    const struct {
        const char* what;
        double seconds;
        const char* selected;
        long index;
    } cases[] = {
        {"the selected id, wherever the time", 35, "b", 1},
        {"no id: by time", 7, "", 1},
        {"an id no chapter has: chapters without id by time", 25, "x", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Controls::chapterIndexForTime(chapters, c.seconds, c.selected), c.index) << c.what;
}

class FloatingControlsChaptered : public FloatingControls {
protected:
    FloatingControlsChaptered()
    {
        const Movie clip = movie_->quickTimeMovie();   // 4 s
        const TimeValue second = GetMovieTimeScale(clip);
        EXPECT_EQ(AddMovieChapterTrack(clip, {{0, second, "Kick-off"}, {second, second, "Goal"}, {3 * second, second, "End"}}),
                  noErr);
        if (controls_)
            controls_->updateChapters();
    }
    double now() const
    {
        double value = 0;
        QTGetTimeInterval(movie_->currentTime(), &value);
        return value;
    }
    void goTo(double seconds) { movie_->setCurrentTime(QTMakeTime(std::llround(seconds * 600), 600)); }
};

TEST_F(FloatingControlsChaptered, NextAndPreviousGoToChapterStarts)
{
    ASSERT_NE(controls_, nullptr);
    ASSERT_EQ(controls_->chapterCount(), 3);
    EXPECT_FALSE(controls_->chaptersButton()->isHidden());
    const NSRect slider = controls_->movieTimeSlider()->frame();
    EXPECT_LE(slider.origin.x + slider.size.width, controls_->movieTimeTotal()->frame().origin.x);
    EXPECT_LE(controls_->movieTimeTotal()->frame().origin.x + controls_->movieTimeTotal()->frame().size.width,
              controls_->chaptersButton()->frame().origin.x - 30) << "the total time lies clear of the chapter buttons";
    EXPECT_LE(controls_->chaptersButton()->frame().origin.x + 62, controls_->view()->frame().size.width);
    goTo(1.5);
    EXPECT_EQ(controls_->currentChapterIndex(), 1);
    controls_->nextChapter();
    EXPECT_NEAR(now(), 3, 1e-3);
    controls_->previousChapter();
    EXPECT_NEAR(now(), 1, 1e-3);
    controls_->previousChapter();
    controls_->previousChapter();
    EXPECT_NEAR(now(), 0, 1e-3) << "the first chapter goes to its own start";

    // The last chapter has no end: next stops a movie that does not loop at the movie's end.
    goTo(3.2);
    controls_->board()->setRate(1);
    controls_->nextChapter();
    EXPECT_EQ(controls_->board()->rate(), 0);
    EXPECT_NEAR(now(), 4, 1e-3);
}

TEST_F(FloatingControlsChaptered, TheBoardsPreviousRequestGoesBackWithinTwoSecondsOfAStart)
{
    ASSERT_NE(controls_, nullptr);
    const struct {
        double from;
        double to;
    } cases[] = {{3.5, 1}, {2.9, 0}, {0.5, 0}};
    for (const auto& c : cases) {
        goTo(c.from);
        controls_->board()->goToPreviousChapter();
        EXPECT_NEAR(now(), c.to, 1e-3) << c.from;
    }
}

TEST_F(FloatingControlsChaptered, ThePopoverListsTheChaptersAndAClickGoesThere)
{
    ASSERT_NE(controls_, nullptr);
    goTo(1.2);
    controls_->showChapters();
    ASSERT_NE(controls_->chaptersPopover(), nullptr);
    EXPECT_TRUE(controls_->chaptersPopover()->isShown());
    NSTableView* table = controls_->chapterTable();
    ASSERT_EQ(table->numberOfRows(), 3);
    EXPECT_EQ(table->selectedRow(), 1);
    EXPECT_NEAR(now(), 1.2, 1e-3) << "showing the list leaves the movie where it is";
    const auto& columns = table->tableColumns();
    const auto cell = [&](NSTableColumn* column, NSInteger row) {
        return CFStringToUTF8(static_cast<CFStringRef>(controls_->tableView_objectValueForTableColumn_row(table, column, row)));
    };
    EXPECT_EQ(cell(columns[0].get(), 2), "00:00:03");
    EXPECT_EQ(cell(columns[1].get(), 1), "Goal");

    table->userClickedRow_(2, false);
    EXPECT_NEAR(now(), 3, 1e-3);
    EXPECT_EQ(controls_->chaptersPopover(), nullptr);
}

TEST_F(FloatingControls, WithoutChaptersNothingMovesAndNoListShows)
{
    ASSERT_NE(controls_, nullptr);
    EXPECT_FALSE(controls_->hasChapters());
    EXPECT_TRUE(controls_->chaptersButton()->isHidden());
    movie_->setCurrentTime(QTMakeTime(600, 600));
    controls_->nextChapter();
    controls_->previousChapter();
    controls_->showChapters();
    EXPECT_EQ(controls_->chaptersPopover(), nullptr);
    double value = 0;
    QTGetTimeInterval(movie_->currentTime(), &value);
    EXPECT_NEAR(value, 1, 1e-3);
}

TEST_F(FloatingControls, AHundredChaptersScrollInAListOfMostHeight)
{
    ASSERT_NE(controls_, nullptr);
    std::vector<MovieChapter> chapters;
    const TimeValue scale = GetMovieTimeScale(movie_->quickTimeMovie());
    for (TimeValue n = 0; n < 100; ++n)
        chapters.push_back({n * scale / 25, scale / 25, "Chapter " + std::to_string(n)});
    ASSERT_EQ(AddMovieChapterTrack(movie_->quickTimeMovie(), chapters), noErr);
    controls_->showChapters();
    ASSERT_NE(controls_->chaptersPopover(), nullptr);
    EXPECT_EQ(controls_->chapterTable()->numberOfRows(), 100);
    EXPECT_EQ(controls_->chaptersPopover()->contentView()->frame().size.height, Controls::KQMovieFloatingChapterListMaxHeight);
}

TEST_F(FloatingControlsChaptered, AMovieTooNarrowForTheChapterButtonsHidesThemAndKeepsItsTimes)
{
    ASSERT_NE(controls_, nullptr);
    display_->qt_Movie_View->setFrameSize(NSMakeSize(250, 180));
    EXPECT_TRUE(controls_->chaptersButton()->isHidden());
    const NSRect total = controls_->movieTimeTotal()->frame();
    EXPECT_LE(total.origin.x + total.size.width, controls_->view()->frame().size.width);
    EXPECT_LE(controls_->view()->frame().size.width, 250);
    display_->qt_Movie_View->setFrameSize(NSMakeSize(480, 180));
    EXPECT_FALSE(controls_->chaptersButton()->isHidden());
}
