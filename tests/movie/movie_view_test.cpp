// The movie view of the movie windows: what its movie's notifications, clicks, drags, the wheel and
// drops do to the window's object, and how the layer-based base keeps its movie's delegate role.
#include "movie/services.h"
#include "movie/movie_view.h"

#include "core/window_types.h"
#include "movie/movie_fixture.h"
#include "moviewindow/movie_display.h"
#include "app/movie_services.h"
#include "moviewindow/registration.h"
#include "platform/appkit/event.h"
#include "platform/media/movie_model.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/scoped_window_kind.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The movie view's calls as before start-up; the instance edit calls stay.
void clearMovieViewServices()
{
    MovieServices& services = movieServices();
    services.speedControlValue = nullptr;
    services.trackArrangementMenu = nullptr;
    services.moveTracksAround = nullptr;
    services.zoomAngle = nullptr;
    services.presentAngle = nullptr;
    services.scrollWheel = nullptr;
    services.drawOverPicture = nullptr;
}

// The object of a movie display or instance edit movie window, recording what the view asks.
struct RecordingObject : MovieViewWindowObject {
    QTMovie* qtMovie() const override { return movie; }
    bool synchronising() const override { return false; }
    void setWasPlaying(bool playing) override { wasPlaying = playing; }
    double lastRate() const override { return rate; }
    void setLastRate(double value) override { rate = value; }
    bool fullScreen() const override { return full; }
    bool tabbingToNextInstance() const override { return tabbing; }
    void setTabbingToNextInstance(bool value) override { tabbing = value; }
    UInt32 lastTimeDrawnInMovie() const override { return lastDrawn; }
    void setLastTimeDrawnInMovie(UInt32 ticks) override { lastDrawn = ticks; }
    void drawCurrentTimeInMovie() override
    {
        ++timesDrawn;
        drawnTime = movie ? movie->currentTime().timeValue : -1;
    }
    void insertMovie(QTMovie* inserted) override { insertedDurations.push_back(inserted->duration().timeValue); }
    void dragMovie(const NSEvent*) override { ++drags; }
    void typeTab() override { ++tabs; }

    QTMovie* movie = nullptr;
    bool wasPlaying = false;
    double rate = 0;
    bool full = false;
    bool tabbing = false;
    UInt32 lastDrawn = 0;
    int timesDrawn = 0;
    long long drawnTime = -1;
    std::vector<long long> insertedDurations;
    int drags = 0;
    int tabs = 0;
};

class RecordingContent : public NSView {
public:
    using NSView::NSView;
    void scrollWheel(const NSEvent*) override { ++wheels; }
    int wheels = 0;
};

// Finds the recording objects of movie windows through the test's own map.
class RecordingObjectsKind : public WindowKind {
public:
    explicit RecordingObjectsKind(const std::map<const NSWindow*, RecordingObject*>& objects) : objects_(objects) {}
    MovieViewWindowObject* movieViewObject(NSWindow* window) override
    {
        const auto found = objects_.find(window);
        return found == objects_.end() ? nullptr : found->second;
    }

private:
    const std::map<const NSWindow*, RecordingObject*>& objects_;
};

class MovieViewTest : public moviefixture::ClipTest {
protected:
    void SetUp() override
    {
        window_ = openWindow(MOVIE_DISPLAY_WINDOW, &display_);
        content_ = new RecordingContent(NSZeroRect);
        NSWindow_setContentView(window_, content_);
        content_->release();
        view_ = new QTMovieView__MD_AM_Y(NSMakeRect(0, 0, 96, 80));
        content_->addSubview(view_);
        view_->release();
        movie_ = CFRef<QTMovie*>::adopt(new QTMovie(clip().release(), ""));
        display_.movie = movie_.get();
        view_->setMovie(movie_.get());
        view_->Add_movie_notifications(movie_.get());
        // The recording objects are found through the test's own map: the window list holds no object
        // for these windows, since the program reads a movie window's listed object as its own kind.
        for (SInt32 type : {MOVIE_DISPLAY_WINDOW, INSTANCE_EDIT_POPUP_MOVIE_WINDOW})
            recordingKinds_.push_back(std::make_unique<ScopedWindowKind>(type, std::make_unique<RecordingObjectsKind>(objects_)));
        clearMovieViewServices();
    }
    void TearDown() override
    {
        for (NSWindow* window : windows_)
            if (NSWindow::isLive(window))
                window->close();
        recordingKinds_.clear();
        clearMovieViewServices();
    }

    NSWindow* openWindow(SInt32 type, RecordingObject* object)
    {
        auto* window = new NSWindow(NSMakeRect(100, 100, 200, 150), NSWindowStyleMaskTitled);
        window->makeKeyAndOrderFront();
        WINDOW_LIST_PRV__Add_Window(window, type, nullptr, type);
        objects_[window] = object;
        windows_.push_back(window);
        return window;
    }

    void send(NSEventType type, NSPoint local, NSEventModifierFlags flags = 0, NSInteger clicks = 1)
    {
        const NSPoint location = view_->convertPoint_toView(local, nullptr);
        window_->sendEvent(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, location, flags, 0, window_->windowNumber(), nullptr, 0, clicks, 1));
    }
    static constexpr NSPoint kPicture{48, 50};

    testsupport::ScopedFakeClock clock_;
    RecordingObject display_;
    NSWindow* window_ = nullptr;
    RecordingContent* content_ = nullptr;
    QTMovieView__MD_AM_Y* view_ = nullptr;
    CFRef<QTMovie*> movie_;
    std::vector<NSWindow*> windows_;
    std::map<const NSWindow*, RecordingObject*> objects_;
    std::vector<std::unique_ptr<ScopedWindowKind>> recordingKinds_;
};

TEST_F(MovieViewTest, SingleClickPausesDoubleClickAtTheEndPlaysFromTheStartAtTheToolbarSpeed)
{
    movieServices().speedControlValue = [] { return 2.0; };
    movie_.get()->play();
    EXPECT_TRUE(display_.wasPlaying);
    send(NSEventTypeLeftMouseDown, kPicture);
    EXPECT_EQ(movie_.get()->rate(), 0);
    EXPECT_FALSE(display_.wasPlaying);

    movie_.get()->gotoEnd();
    send(NSEventTypeLeftMouseDown, kPicture, 0, 2);
    EXPECT_EQ(movie_.get()->rate(), 2);
    EXPECT_LT(movie_.get()->currentTime().timeValue, movie_.get()->duration().timeValue);
    EXPECT_TRUE(display_.wasPlaying);
}

TEST_F(MovieViewTest, ClickInTheControllerBarReachesTheController)
{
    send(NSEventTypeLeftMouseDown, {8, 8});
    EXPECT_EQ(movie_.get()->rate(), 1);
    send(NSEventTypeLeftMouseDown, {8, 8});
    EXPECT_EQ(movie_.get()->rate(), 0);
    // Scrubbing: a drag that began in the bar moves the time and drags no movie.
    send(NSEventTypeLeftMouseDown, {30, 8});
    send(NSEventTypeLeftMouseDragged, {200, 8});
    send(NSEventTypeLeftMouseUp, {200, 8});
    EXPECT_EQ(movie_.get()->currentTime().timeValue, movie_.get()->duration().timeValue);
    EXPECT_EQ(display_.drags, 0);
}

TEST_F(MovieViewTest, MenuClicksDragsAndTheWheel)
{
    int menus = 0;
    movieServices().trackArrangementMenu = [&](NSView*, const NSEvent*) { ++menus; };
    struct Case {
        NSEventType type;
        NSEventModifierFlags flags;
        int menus;
        int drags;
    };
    const Case cases[] = {
        {NSEventTypeLeftMouseDown, NSEventModifierFlagControl, 1, 0},
        {NSEventTypeLeftMouseDown, NSEventModifierFlagControl | NSEventModifierFlagShift, 0, 0},
        {NSEventTypeRightMouseDown, NSEventModifierFlagCommand, 1, 0},
        {NSEventTypeRightMouseDown, 0, 0, 0},
        {NSEventTypeRightMouseDown, NSEventModifierFlagCommand | NSEventModifierFlagOption, 0, 0},
        {NSEventTypeLeftMouseDragged, 0, 0, 1},
        {NSEventTypeLeftMouseDragged, NSEventModifierFlagCommand, 0, 0},
    };
    for (const Case& c : cases) {
        menus = 0;
        display_.drags = 0;
        send(c.type, kPicture, c.flags);
        EXPECT_EQ(menus, c.menus) << c.type << " " << c.flags;
        EXPECT_EQ(display_.drags, c.drags) << c.type << " " << c.flags;
    }
    const QTTime before = movie_.get()->currentTime();
    window_->sendEvent(NSEvent::scrollWheelEventWithLocation(view_->convertPoint_toView(kPicture, nullptr), 0, 0,
                                                             window_->windowNumber(), 0, 3));
    EXPECT_EQ(content_->wheels, 0);
    EXPECT_EQ(movie_.get()->currentTime().timeValue, before.timeValue);
}

TEST_F(MovieViewTest, RateChangesAreRemembered)
{
    movie_.get()->setRate(2);
    EXPECT_EQ(display_.rate, 2);
    EXPECT_TRUE(display_.wasPlaying);
    movie_.get()->stop();
    EXPECT_EQ(display_.rate, 0);
}

TEST_F(MovieViewTest, FullScreenInstanceMovieTabsOnWhenItStopsByItself)
{
    RecordingObject popup;
    openWindow(INSTANCE_EDIT_POPUP_MOVIE_WINDOW, &popup);
    display_.full = true;
    const ScopedPreference sorter(CFSTR("Windows"), CFSTR("EDIT_INSTANCE_MOVIE_SORTER__behaviour"));
    sorter.setInteger(1);
    // Stopping a stopped movie does not tab, and leaves later tabs possible.
    movie_.get()->stop();
    EXPECT_FALSE(display_.tabbing);
    movie_.get()->play();
    clock_.advance(10);
    movie_.get()->currentTime();
    EXPECT_EQ(movie_.get()->rate(), 0);
    EXPECT_TRUE(display_.tabbing);
    EXPECT_TRUE(testsupport::runUntil([&] { return !display_.tabbing; }, 2));
    EXPECT_EQ(popup.tabs, 1);
}

TEST_F(MovieViewTest, EditSelectsTheWholeMovieLaterUnlessTheWindowClosed)
{
    movie_.get()->setEditable(true);
    movie_.get()->insertSegmentOfMovie_timeRange_atTime(movie_.get(), QTMakeTimeRange(QTMakeTime(0, 600), QTMakeTime(60, 600)),
                                                         QTMakeTime(0, 600));
    EXPECT_EQ(movie_.get()->selection().duration.timeValue, 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return movie_.get()->selection().duration.timeValue != 0; }, 2));
    EXPECT_EQ(movie_.get()->selection().duration.timeValue, movie_.get()->duration().timeValue);

    movie_.get()->setSelection(QTMakeTimeRange(QTZeroTime, QTZeroTime));
    movie_.get()->insertSegmentOfMovie_timeRange_atTime(movie_.get(), QTMakeTimeRange(QTMakeTime(0, 600), QTMakeTime(60, 600)),
                                                         QTMakeTime(0, 600));
    window_->close();
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_EQ(movie_.get()->selection().duration.timeValue, 0);
}

TEST_F(MovieViewTest, CurrentTimeIsDrawnAtMostEveryEightTicks)
{
    movie_.get()->setCurrentTime(QTMakeTime(10, 600));
    EXPECT_EQ(display_.timesDrawn, 1);
    clock_.advance(4.0 / 60);
    movie_.get()->setCurrentTime(QTMakeTime(20, 600));
    EXPECT_EQ(display_.timesDrawn, 1);
    clock_.advance(5.0 / 60);
    movie_.get()->setCurrentTime(QTMakeTime(30, 600));
    EXPECT_EQ(display_.timesDrawn, 2);
}

// A change too soon after the last drawing is drawn once its ticks are over: the time shown is the
// movie's last one, also when the picture stays the same (both times lie in the first frame).
TEST_F(MovieViewTest, ATimeChangedTooSoonIsDrawnWhenItsTicksAreOver)
{
    // The first picture shows (and draws the time) before the time changes.
    ASSERT_TRUE(testsupport::runUntil([this] { return display_.timesDrawn == 1; }, 5));
    movie_.get()->setCurrentTime(QTMakeTime(20, 600));
    movie_.get()->setCurrentTime(QTMakeTime(10, 600));
    EXPECT_EQ(display_.drawnTime, 20);
    EXPECT_TRUE(testsupport::runUntil([this] { return display_.drawnTime == 10; }, 5));
}

TEST_F(MovieViewTest, DropsAreRefusedOverInstanceNotesAndInsertedIntoTheDisplayedMovie)
{
    const std::string url = "file://" + (folder_ / "clip.mov").string();
    CFRef<CFStringRef> texts[] = {CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url)),
                                  CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(url + ".missing"))};
    const void* values[] = {texts[0].get(), texts[1].get()};
    CFRef<CFArrayRef> drop = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));

    // Instance notes: a text track with a height.
    Movie model = movie_.get()->quickTimeMovie();
    auto notes = std::make_unique<TrackRecord>();
    notes->mediaType = TextMediaType;
    SetTrackDimensions(notes.get(), X2Fix(96), X2Fix(20));
    model->tracks.push_back(std::move(notes));
    EXPECT_FALSE(view_->performDragOperation(drop.get()));
    model->tracks.pop_back();
    EXPECT_TRUE(display_.insertedDurations.empty());

    // The missing file is skipped; the other is inserted.
    EXPECT_TRUE(view_->performDragOperation(drop.get()));
    ASSERT_EQ(display_.insertedDurations.size(), 1u);
    EXPECT_EQ(display_.insertedDurations[0], movie_.get()->duration().timeValue);

    EXPECT_FALSE(QTMovieView__MD_AM_Y::Handle_drag_movie_to_window_402(drop.get(), window_));
    EXPECT_EQ(display_.insertedDurations.size(), 2u);

    view_->setMovie(nullptr);
    EXPECT_FALSE(view_->performDragOperation(drop.get()));
    EXPECT_EQ(display_.insertedDurations.size(), 2u);
}

TEST_F(MovieViewTest, LayerBasedViewKeepsTheDelegateRoleAndRedrawsItsWindow)
{
    EXPECT_EQ(movie_.get()->delegate(), view_);
    CFRef<NSView*> other = CFRef<NSView*>::adopt(new NSView(NSZeroRect));
    movie_.get()->setDelegate(other.get());
    EXPECT_EQ(movie_.get()->delegate(), view_);

    view_->setEditableAlways(false);
    EXPECT_TRUE(view_->isEditable());

    std::vector<int> redraws;
    for (int call = 1; call <= 28; ++call) {
        content_->setNeedsDisplay(false);
        view_->movieShouldTask(movie_.get());
        if (content_->needsDisplay())
            redraws.push_back(call);
    }
    EXPECT_EQ(redraws, (std::vector<int>{10, 19, 28}));

    view_->setMovie(nullptr);
    EXPECT_EQ(movie_.get()->delegate(), nullptr);
    movie_.get()->setDelegate(other.get());
    EXPECT_EQ(movie_.get()->delegate(), other.get());
    movie_.get()->setDelegate(nullptr);
}

}  // namespace

namespace {

// A movie display window opened on a movie file shows it in the movie view, whose notifications
// reach the window's object.
TEST(MovieDisplayMovieView, OpenedMovieDisplayWindowShowsItsMovieInTheMovieView)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-display-view-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder / "clip.mov").string(), {64, 48, 25, 10}));
    registerMovieHooks();
    registerMovieServices();
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    ASSERT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(window, ref, 0), 0);
    Movie_Display_Class__* display = Movie_Display_Object(ref);
    ASSERT_NE(display, nullptr);
    Movie movie = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder / "clip.mov").string(), &movie), noErr);
    CFRef<QTMovie*> qtMovie = CFRef<QTMovie*>::adopt(new QTMovie(movie, ""));
    ASSERT_EQ(display->QTMOVIE__Attach_Movie_to_Window(qtMovie.get(), nullptr, 1), 0);

    auto* view = dynamic_cast<QTMovieView__MD_AM_Y*>(display->qt_Movie_View);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->movie(), qtMovie.get());
    EXPECT_TRUE(view->isControllerVisible());
    EXPECT_TRUE(view->c_notifications_added());
    EXPECT_EQ(view->frame().size.height, 48 + view->controllerBarHeight());
    qtMovie.get()->setRate(2);
    EXPECT_EQ(display->last_Rate, 2);
    EXPECT_TRUE(display->was_Playing);
    qtMovie.get()->stop();
    EXPECT_EQ(display->last_Rate, 0);
    delete display;
    EXPECT_EQ(qtMovie.get()->delegate(), nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
