// The movie display window: creation, lookup and destruction, the zoom and layout of an attached
// movie, the controller's conversions and marker places, and opening files into such windows.
#include "moviewindow/services.h"
#include "app/delegate_actions.h"
#include "app/menus/edit_commands.h"
#include "app/startup.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "documents/movie_save_as.h"
#include "movie/layer/time_box.h"
#include "movie/movie_box.h"
#include "movie/movie_info.h"
#include "moviewindow/chapter_popup.h"
#include "moviewindow/controller_slider.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/movie_opening.h"
#include "moviewindow/movie_segments.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"
#include "platform/media/frame_number_probe.h"
#include "platform/media/media_file.h"
#include "platform/media/movie_chapters.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/reference_movie.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/capture/video_frame_source.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "ui/port_accessors.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"
#include "tests/movie/window_points.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Holds the frame indexes built in the background until opened; a closing file passes. A gate
// still shut after a minute lets its builder through and says so, so that a wait for an index
// fails the test instead of hanging it.
class IndexGate {
public:
    IndexGate()
    {
        platform::media::MediaFile::setBuildGate(
            [state = state_](const platform::media::MediaFile& file) { state->pass(file); });
    }
    ~IndexGate()
    {
        open();
        platform::media::MediaFile::setBuildGate(nullptr);
    }
    void open()
    {
        std::lock_guard guard(state_->lock);
        state_->open = true;
    }
    bool forcedOpen() const
    {
        std::lock_guard guard(state_->lock);
        return state_->forced;
    }

private:
    struct State {
        std::mutex lock;
        bool open = false;
        bool forced = false;

        void pass(const platform::media::MediaFile& file)
        {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!file.closing()) {
                {
                    std::lock_guard guard(lock);
                    forced = std::chrono::steady_clock::now() > limit;
                    if (open || forced)
                        return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

struct Made {
    NSWindow* window = nullptr;
    WindowRef ref = nullptr;
    Movie_Display_Class__* object = nullptr;
};

class MovieDisplay : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-display-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = fs::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "clip.mov").string(), {320, 240, 25, 10}));
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "sixty.mov").string(), {320, 240, 60, 180}));
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "narrow.mov").string(), {30, 24, 25, 5}));
        const Rect screen = Get_Biggest_Screen_Rect();
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "large.mov").string(),
                                                           {(screen.right - screen.left) & ~1, 120, 25, 2}));
        platform::media::TestPattern withSound{64, 48, 25, 10};
        withSound.sound = platform::media::TestSound::SinePcm;
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "sound.mov").string(), withSound));
        std::ofstream(folder_ / "damaged.mov") << "this is no movie at all";
        std::ofstream(folder_ / "empty.mov");
        std::ifstream whole(folder_ / "clip.mov", std::ios::binary);
        std::string start(1500, '\0');
        whole.read(start.data(), static_cast<std::streamsize>(start.size()));
        std::ofstream(folder_ / "truncated.mov", std::ios::binary) << start;
        writeWithBlankPictures(folder_ / "clip.mov", folder_ / "blank pictures.mov");
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    // A copy of the movie whose media data (the payload of its 'mdat' box) is all zeros.
    static void writeWithBlankPictures(const fs::path& from, const fs::path& to)
    {
        std::ifstream in(from, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t box = bytes.find("mdat");
        ASSERT_NE(box, std::string::npos);
        const auto size = static_cast<std::size_t>(static_cast<unsigned char>(bytes[box - 4])) << 24
                          | static_cast<std::size_t>(static_cast<unsigned char>(bytes[box - 3])) << 16
                          | static_cast<std::size_t>(static_cast<unsigned char>(bytes[box - 2])) << 8
                          | static_cast<std::size_t>(static_cast<unsigned char>(bytes[box - 1]));
        ASSERT_GE(size, 8u);
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(box + 4), size - 8, '\0');
        std::ofstream(to, std::ios::binary) << bytes;
    }

    void TearDown() override
    {
        for (NSWindow* window : NSWindow::windows()) {
            if (Movie_Display_Class__* object = Movie_Display_Object(window->windowRef_()))
                delete object;
        }
    }

    static Made create(SInt32 offset = 0)
    {
        Made made;
        EXPECT_EQ(MOVIE__Create_new_Movie_Display_Class_Window(made.window, made.ref, offset), 0);
        made.object = Movie_Display_Object(made.ref);
        return made;
    }

    static QTMovie* openMovie(const char* name, double activeStart = 0, double activeEnd = 0)
    {
        FSRef ref{};
        const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / name).string()));
        EXPECT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &ref), 0);
        WindowRef window = nullptr;
        QTMovie* movie = nullptr;
        Open_Movie_with_Window_Using_FSRef(&ref, activeStart, activeEnd, &window, 0, &movie);
        return movie;
    }

    static Movie_Display_Class__* displayOf(QTMovie* movie)
    {
        for (NSWindow* w : NSWindow::windows()) {
            Movie_Display_Class__* object = Movie_Display_Object(w->windowRef_());
            if (object && object->qt_Movie_MD.get() == movie)
                return object;
        }
        return nullptr;
    }

    static Rect contentBounds(WindowRef window)
    {
        Rect bounds{};
        EXPECT_EQ(GetWindowBounds(window, kWindowContentRgn, &bounds), noErr);
        return bounds;
    }

    static int movieDisplayWindowCount()
    {
        int count = 0;
        for (NSWindow* window : NSWindow::windows())
            count += Movie_Display_Object(window->windowRef_()) ? 1 : 0;
        return count;
    }

    static inline fs::path folder_;
};

TEST_F(MovieDisplay, CreatedWindowsAreRegisteredPlacedAndEmpty)
{
    struct Case {
        SInt32 offset;
        SInt16 left;
    };
    for (const Case& c : {Case{0, 30}, Case{40, 70}}) {
        const Made made = create(c.offset);
        ASSERT_NE(made.object, nullptr) << c.offset;
        EXPECT_EQ(windowType_F(made.ref), MOVIE_DISPLAY_WINDOW);
        Movie_Display_Class__* found = nullptr;
        EXPECT_EQ(Get_Window_Object_Ptr(made.ref, &found), 1);
        EXPECT_EQ(found, made.object);
        // Code below the windows reaches the same object through its state.
        EXPECT_EQ(Movie_Display_State_of_Window(made.ref), static_cast<Movie_Display_State*>(made.object));
        const Rect bounds = contentBounds(made.ref);
        EXPECT_EQ(bounds.left, c.left) << c.offset;
        EXPECT_EQ(bounds.top, 23) << c.offset;
        EXPECT_EQ(bounds.right - bounds.left, 370);
        EXPECT_EQ(bounds.bottom - bounds.top, 300);
        EXPECT_FALSE(made.window->isVisible());
        EXPECT_EQ(made.object->c_controller_Overlay_Window->alphaValue(), 0);
        EXPECT_EQ(made.object->cut_Marker_1, 1.0);
        EXPECT_EQ(made.object->tab_Target_Time, -1);
        EXPECT_EQ(made.object->ribbon_Height, 20);
    }
}

TEST_F(MovieDisplay, OnlyMovieDisplayWindowsHaveAState)
{
    auto* plain = new NSWindow(NSMakeRect(0, 0, 50, 50), NSWindowStyleMaskTitled);
    EXPECT_EQ(Movie_Display_State_of_Window(plain->windowRef_()), nullptr);
    EXPECT_EQ(Movie_Display_State_of_Window(nullptr), nullptr);
    DisposeWindow(plain->windowRef_());
}

TEST_F(MovieDisplay, ClosingTheWindowDeletesTheObjectAndDeletingTheObjectClosesTheWindow)
{
    Made closed = create();
    const NSInteger closedNumber = closed.window->windowNumber();
    closed.window->close();
    EXPECT_EQ(NSWindow::windowWithWindowNumber(closedNumber), nullptr);
    EXPECT_EQ(movieDisplayWindowCount(), 0);

    Made deleted = create();
    const NSInteger deletedNumber = deleted.window->windowNumber();
    delete deleted.object;
    EXPECT_EQ(NSWindow::windowWithWindowNumber(deletedNumber), nullptr);
    EXPECT_EQ(movieDisplayWindowCount(), 0);
    // The delayed redraws and timer start find no object and do nothing.
    testsupport::runUntil([] { return false; }, 0.6);
}

TEST_F(MovieDisplay, TemporaryTextMoviesStayOnlyWhenKept)
{
    for (SInt32 keep : {0, 1}) {
        const fs::path file = folder_ / ("strings" + std::to_string(keep) + ".mov");
        std::ofstream(file) << "x";
        Made made = create();
        FSRef ref{};
        const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.string()));
        ASSERT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &ref), 0);
        ASSERT_EQ(FSRef_to_FFSpec(&ref, &made.object->temp_movie_on_disk_for_IN_MOVIE_STRINGS), 0);
        made.object->keep_Temp_Text_Movies = keep;
        delete made.object;
        EXPECT_EQ(fs::exists(file), keep == 1) << keep;
    }
}

TEST_F(MovieDisplay, ZoomWidthHasAMinimum)
{
    struct Case {
        SInt32 movieWidth;
        SInt16 zoomWidth;
    };
    const Made made = create();
    for (const Case& c : {Case{100, 102}, Case{30, 50}, Case{48, 50}, Case{49, 51}}) {
        made.object->movie_Width = c.movieWidth;
        made.object->movie_Height = 100;
        Rect zoom{};
        made.object->Get_Zoom_Rect_for_movie_Display_Window(zoom);
        EXPECT_EQ(zoom.right - zoom.left, c.zoomWidth) << c.movieWidth;
        EXPECT_EQ(zoom.bottom - zoom.top, 100 + 20 + 19);
    }
}

TEST_F(MovieDisplay, StopChecksHappenOncePerTick)
{
    testsupport::ScopedFakeClock clock;
    const Made made = create();
    EXPECT_EQ(made.object->Movie_Not_recently_checked_for_stop(), 1);
    EXPECT_EQ(made.object->Movie_Not_recently_checked_for_stop(), 0);
    clock.advance(1.0 / 60.0);
    EXPECT_EQ(made.object->Movie_Not_recently_checked_for_stop(), 1);
}

TEST_F(MovieDisplay, MovieRectangleHalvesTowardZero)
{
    struct Case {
        SInt16 portWidth, portHeight;
        SInt32 movieWidth, movieHeight, strip;
        Rect expected;   // top, left, bottom, right
    };
    const Made made = create();
    for (const Case& c : {Case{322, 279, 320, 240, 0, {23, 1, 263, 321}}, Case{101, 100, 50, 40, 0, {33, 25, 73, 75}},
                          Case{50, 100, 30, 40, 5, {31, 10, 71, 40}},
                          Case{100, 100, 101, 40, 0, {33, 0, 73, 101}}}) {
        SizeWindow(made.ref, c.portWidth, c.portHeight, false);
        made.object->movie_Width = c.movieWidth;
        made.object->movie_Height = c.movieHeight;
        made.object->strip_Height = c.strip;
        made.object->Set_Movie_Rects();
        const Rect& r = made.object->movie_Rect;
        EXPECT_EQ((std::array<SInt16, 4>{r.top, r.left, r.bottom, r.right}),
                  (std::array<SInt16, 4>{c.expected.top, c.expected.left, c.expected.bottom, c.expected.right}))
            << c.portWidth << " x " << c.portHeight;
    }
}

TEST_F(MovieDisplay, AttachingLaysTheMovieOutAndShowsTheWindow)
{
    struct Case {
        const char* file;
        SInt16 contentWidth, contentHeight;
        Rect movieRect;
    };
    for (const Case& c : {Case{"clip.mov", 322, 279, {23, 1, 263, 321}}, Case{"narrow.mov", 50, 63, {23, 10, 47, 40}}}) {
        QTMovie* movie = openMovie(c.file);
        ASSERT_NE(movie, nullptr) << c.file;
        WindowRef window = nullptr;
        for (NSWindow* w : NSWindow::windows()) {
            Movie_Display_Class__* object = Movie_Display_Object(w->windowRef_());
            if (object && object->qt_Movie_MD.get() == movie)
                window = w->windowRef_();
        }
        ASSERT_NE(window, nullptr);
        Movie_Display_Class__* object = Movie_Display_Object(window);
        const Rect bounds = contentBounds(window);
        EXPECT_EQ(bounds.right - bounds.left, c.contentWidth) << c.file;
        EXPECT_EQ(bounds.bottom - bounds.top, c.contentHeight) << c.file;
        const Rect& r = object->movie_Rect;
        EXPECT_EQ((std::array<SInt16, 4>{r.top, r.left, r.bottom, r.right}),
                  (std::array<SInt16, 4>{c.movieRect.top, c.movieRect.left, c.movieRect.bottom, c.movieRect.right}))
            << c.file;
        ASSERT_NE(object->qt_Movie_View, nullptr);
        EXPECT_EQ(object->qt_Movie_View->frame().origin.x, 1);
        EXPECT_EQ(object->qt_Movie_View->frame().origin.y, 0);
        EXPECT_TRUE(NSWindow::fromWindowRef(window)->isVisible());
        EXPECT_EQ(object->c_controller_Overlay_Window->alphaValue(), 1);
        EXPECT_EQ(object->c_controller_Overlay_Window->movieControllerNSView()->frame().size.width, c.contentWidth);
        CFStringRef title = NSWindow::fromWindowRef(window)->title();
        EXPECT_EQ(CFStringToUTF8(title), c.file);
        EXPECT_TRUE(movie->isEditable());
        MovieViewWindowObject* viewObject = movieViewWindowObject(NSWindow::fromWindowRef(window), MOVIE_DISPLAY_WINDOW);
        ASSERT_NE(viewObject, nullptr);
        EXPECT_EQ(viewObject->qtMovie(), movie);
        EXPECT_EQ(object->qt_Movie_View->movie(), movie);

        // Attached by any other caller, a movie is left not editable.
        const Made other = create();
        other.object->QTMOVIE__Attach_Movie_to_Window(movie, nullptr, 1);
        EXPECT_FALSE(movie->isEditable());
        delete other.object;
        delete object;
    }
}

TEST_F(MovieDisplay, OpeningAndAttachingLeaveTheMovieFileAsItWas)
{
    Movie clip = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder_ / "clip.mov").string(), &clip), noErr);
    const fs::path reference = folder_ / "reference.mov";
    ASSERT_EQ(platform::media::WriteReferenceMovie(clip, reference.string()), noErr);
    DisposeMovie(clip);
    auto contents = [&reference] {
        std::ifstream in(reference, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = contents();
    const auto modified = fs::last_write_time(reference);
    QTMovie* movie = openMovie("reference.mov");
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(movie->canUpdateMovieFile());
    // No window identity goes into the movie, where a save would carry it into a file.
    EXPECT_EQ(CountUserDataType(GetMovieUserData(movie->quickTimeMovie()), 0x51544E53), 0);   // 'QTNS'
    EXPECT_EQ(CountUserDataType(GetMovieUserData(movie->quickTimeMovie()), 0x4A4A3237), 0);   // 'JJ27'
    delete displayOf(movie);
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(fs::last_write_time(reference), modified);
}

TEST_F(MovieDisplay, OpeningShowsTheWindowBeforeTheFrameIndexIsBuiltAndDecodesTheFirstPictureOnce)
{
    using platform::media::VideoFrameSource;
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "one frame.mov").string(), {64, 48, 25, 1}));
    IndexGate gate;
    const long decodedBefore = VideoFrameSource::decodedPictureCount();
    QTMovie* movie = openMovie("one frame.mov");
    ASSERT_NE(movie, nullptr);
    const platform::media::Edit& edit = movie->quickTimeMovie()->tracks.front()->edits.front();
    EXPECT_FALSE(edit.media->frameIndexBuilt(edit.stream));
    Movie_Display_Class__* display = displayOf(movie);
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->c_ns_Window_MD->isVisible());
    EXPECT_EQ(VideoFrameSource::decodedPictureCount() - decodedBefore, 1);

    gate.open();
    ASSERT_TRUE(platform::media::waitForMoviePictures(movie->quickTimeMovie(), 60));
    EXPECT_TRUE(edit.media->frameIndexBuilt(edit.stream));
    ASSERT_EQ(platform::media::moviePictures(movie->quickTimeMovie()).size(), 1u);
    EXPECT_EQ(VideoFrameSource::decodedPictureCount() - decodedBefore, 1);
    EXPECT_FALSE(gate.forcedOpen());
    delete display;
}

TEST_F(MovieDisplay, AMovieWindowClosedBeforeItsFrameIndexIsBuiltClosesWithoutWaitingForIt)
{
    ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "closed early.mov").string(), {64, 48, 25, 50}));
    IndexGate gate;
    Movie_Display_Class__* display = nullptr;
    {
        NSAutoreleasePool pool;   // as around each event: the window alone keeps the movie
        QTMovie* movie = openMovie("closed early.mov");
        ASSERT_NE(movie, nullptr);
        display = displayOf(movie);
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(platform::media::moviePictures(movie->quickTimeMovie()).empty());   // as the view draws
    }
    testsupport::runUntil([] { return false; }, 0.2);
    display->c_ns_Window_MD->close();
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(movieDisplayWindowCount(), 0);
    EXPECT_FALSE(gate.forcedOpen());
}

// The frame number that the window's movie view shows; -1 when unclear.
int shownFrameNumber(Movie_Display_Class__& display)
{
    QTMovieView* view = display.qt_Movie_View;
    const NSRect picture = view->topDownRectFromLocal_(view->pictureRect());
    const QImage image = view->widget_()->grab().toImage().copy(
        static_cast<int>(picture.origin.x), static_cast<int>(picture.origin.y), static_cast<int>(picture.size.width),
        static_cast<int>(picture.size.height));
    return media_test::readFrameNumber(image);
}

// Whether the two windows' ports hold the same pixels in the rectangle.
bool samePixels(WindowRef a, WindowRef b, const Rect& r)
{
    const auto pixel = [](WindowRef window, SInt16 h, SInt16 v) {
        SetPortWindowPort(window);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        return colour;
    };
    for (SInt16 v = r.top; v < r.bottom; ++v)
        for (SInt16 h = r.left; h < r.right; ++h) {
            const RGBColor one = pixel(a, h, v);
            const RGBColor other = pixel(b, h, v);
            if (one.red != other.red || one.green != other.green || one.blue != other.blue)
                return false;
        }
    return true;
}

// Plays the window's movie from its start on the fake clock in steps of the seconds given; after each
// step, once the picture of the movie's time is on screen, check is given that time.
void playInSteps(QTMovie* movie, Movie_Display_Class__& display, testsupport::ScopedFakeClock& clock, double seconds,
                 int steps, const std::function<void(double)>& check)
{
    bool newPictures = false;
    // Removed however the steps end: a failed step returns early, and the observer holds this frame.
    struct Observing {
        MovieRecord& movie;
        UInt64 token;
        ~Observing() { platform::media::removeMovieObserver(movie, token); }
    } observing{*display.q_Movie_MD, platform::media::addMovieObserver(*display.q_Movie_MD, [&](platform::media::MovieChange change) {
                    newPictures = newPictures || change == platform::media::MovieChange::pictures;
                })};
    movie->play();
    for (int step = 1; step <= steps; ++step) {
        newPictures = false;
        clock.advance(seconds);
        const double time = GetMovieTime_Seconds(display.q_Movie_MD);
        const int frame = static_cast<int>(time * 60);
        ASSERT_TRUE(testsupport::runUntil([&] { return newPictures && shownFrameNumber(display) == frame; }, 20))
            << "the picture of " << time << " s";
        check(time);
    }
    movie->stop();
}

TEST_F(MovieDisplay, WhilePlayingTheTimeBoxShowsTheTimeOfThePictureOnScreen)
{
    testsupport::ScopedFakeClock clock;
    QTMovie* movie = openMovie("sixty.mov");
    ASSERT_NE(movie, nullptr);
    Movie_Display_Class__* display = displayOf(movie);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(testsupport::runUntil([display] { return display->c_ns_Window_MD->isVisible(); }, 3));
    // Where the time box would show a time: drawn for the expected time into a window of its own.
    NSWindow* reference = new NSWindow(NSMakeRect(50, 50, 300, 60), NSWindowStyleMaskTitled);
    reference->orderFront();
    playInSteps(movie, *display, clock, 0.37, 4, [&](double seconds) {
        Rect box{};
        Draw_Time(reference, {3, 6}, seconds, box, 0, 3, 0);
        EXPECT_TRUE(samePixels(display->window_Ref_MD, reference->windowRef_(), box)) << "the time box at " << seconds << " s";
    });
    reference->close();
}

// The thumb is placed for the time of each new picture, not only by the half-second time display.
TEST_F(MovieDisplay, WhilePlayingTheThumbStandsAtTheTimeOfThePictureOnScreen)
{
    testsupport::ScopedFakeClock clock;
    QTMovie* movie = openMovie("sixty.mov");
    ASSERT_NE(movie, nullptr);
    Movie_Display_Class__* display = displayOf(movie);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(testsupport::runUntil([display] { return display->c_ns_Window_MD->isVisible(); }, 3));
    KQMovieControllerThumbNSWindow* thumb = display->c_controller_Overlay_Window->getKQMovieControllerThumbNSWindow();
    ASSERT_NE(thumb, nullptr);
    ASSERT_TRUE(testsupport::runUntil([thumb] { return thumb->isVisible(); }, 3));
    const CGFloat startX = thumb->frame().origin.x;
    playInSteps(movie, *display, clock, 0.1, 4, [thumb](double seconds) {
        const NSRect shown = thumb->frame();
        thumb->positionWindowThumb();
        EXPECT_EQ(shown.origin.x, thumb->frame().origin.x) << "the thumb at " << seconds << " s";
    });
    EXPECT_GT(thumb->frame().origin.x, startX);
}

TEST_F(MovieDisplay, OpeningWithActiveTimesPlaysOnlyThatStretch)
{
    struct Case {
        double start, end;
        TimeValue segmentStart, segmentLength;   // -1 and 0: the whole movie
    };
    for (const Case& c : {Case{0, 0, -1, 0}, Case{0.125, 0.375, 75, 150}, Case{0, 0.25, 0, 150}}) {
        QTMovie* movie = openMovie("clip.mov", c.start, c.end);
        ASSERT_NE(movie, nullptr);
        TimeValue start = 0;
        TimeValue length = 0;
        GetMovieActiveSegment(movie->quickTimeMovie(), &start, &length);
        EXPECT_EQ(start, c.segmentStart) << c.start << " " << c.end;
        EXPECT_EQ(length, c.segmentLength) << c.start << " " << c.end;
        EXPECT_TRUE(GetMovieActive(movie->quickTimeMovie()));
        delete displayOf(movie);
    }
}

TEST_F(MovieDisplay, AMovieWiderThanTheScreenOpensAtHalfSizeWithoutChangingItsFile)
{
    const Rect screen = Get_Biggest_Screen_Rect();
    const auto before = fs::last_write_time(folder_ / "large.mov");
    QTMovie* movie = openMovie("large.mov");
    ASSERT_NE(movie, nullptr);
    Rect box{};
    GetMovieBox_(movie->quickTimeMovie(), &box);
    EXPECT_EQ(box.right - box.left, ((screen.right - screen.left) & ~1) / 2);
    EXPECT_EQ(box.bottom - box.top, 60);
    EXPECT_EQ(fs::last_write_time(folder_ / "large.mov"), before);
}

TEST_F(MovieDisplay, RibbonAndIconRectangles)
{
    QTMovie* movie = openMovie("sound.mov");
    ASSERT_NE(movie, nullptr);
    Movie_Display_Class__* display = displayOf(movie);
    ASSERT_NE(display, nullptr);
    Rect ribbon{};
    display->Get_Rect_Ribbon(ribbon);
    EXPECT_EQ((std::array<SInt16, 4>{ribbon.top, ribbon.left, ribbon.bottom, ribbon.right}),
              (std::array<SInt16, 4>{0, 0, 20, 66}));
    struct Case {
        SInt16 n, left, right;
    };
    for (const Case& c : {Case{1, 215, 231}, Case{2, 238, 254}, Case{3, 261, 277}}) {
        const Rect icon = display->Get_Nth_Rect_for_Sound_Track_Icon(c.n);
        EXPECT_EQ(icon.left, c.left) << c.n;
        EXPECT_EQ(icon.right, c.right) << c.n;
        EXPECT_EQ(icon.top, 2) << c.n;   // centred on half the ribbon
    }
    const Rect all = display->Get_Rect_for_All_Sound_Track_Icons();
    EXPECT_EQ(all.left, 215);
    EXPECT_EQ(all.right, 231);   // one sound track
    const Rect zoomOut = display->Get_Rect_Icon_for_Zoom_out_Pic();
    EXPECT_EQ(zoomOut.right, 205);
    EXPECT_EQ(zoomOut.left, 189);
}

TEST_F(MovieDisplay, AMovieWithoutVideoIsZoomedTo300AndNoMovieIsRefused)
{
    const Made made = create();
    EXPECT_EQ(made.object->QTMOVIE__Attach_Movie_to_Window(nullptr, nullptr, 1), -1);
    Movie empty = NewMovie(0);
    const Rect box{0, 0, 50, 100};
    SetMovieBox(empty, &box);
    EXPECT_EQ(made.object->QTMOVIE__Attach_Movie_to_Window(nullptr, empty, 1), 0);
    const Rect bounds = contentBounds(made.ref);
    EXPECT_EQ(bounds.right - bounds.left, 300);
    EXPECT_EQ(bounds.bottom - bounds.top, 50 + 20 + 19);
    EXPECT_FALSE(made.window->isVisible());
    delete made.object;   // disposes of the movie
}

TEST_F(MovieDisplay, OldControllersAreHiddenAtMost51Times)
{
    const Made made = create();
    const auto view = CFRef<QTMovieView__MD_AM_Y*>::adopt(new QTMovieView__MD_AM_Y(NSMakeRect(0, 0, 10, 10)));
    made.object->qt_Movie_View = view.get();
    for (int i = 0; i < 60; ++i)
        made.object->hideOldControllers();
    EXPECT_EQ(made.object->hide_Old_Controllers_Count, 51);
    made.object->qt_Movie_View = nullptr;
}

using movietest::globalPoint;

TEST_F(MovieDisplay, ClicksOnTheControllerPlayStopAndMoveTheMovie)
{
    testsupport::ScopedFakeClock clock;
    QTMovie* movie = openMovie("clip.mov");
    ASSERT_NE(movie, nullptr);
    NSWindow* window = nullptr;
    for (NSWindow* w : NSWindow::windows()) {
        if (Movie_Display_Class__* object = Movie_Display_Object(w->windowRef_()); object && object->qt_Movie_MD.get() == movie)
            window = w;
    }
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testsupport::runUntil([window] { return window->isVisible(); }, 3));
    KQMovieControllerOverlayNSWindow* bar = Movie_Display_Object(window->windowRef_())->c_controller_Overlay_Window;
    ASSERT_TRUE(bar->isVisible()) << "the bar shows with its movie window";
    const NSRect track = bar->getInsideControllerRect();

    ASSERT_TRUE(platform::injectMouseClick(globalPoint(window, {10, 7}), 0));
    EXPECT_EQ(movie->rate(), 1.0f);
    ASSERT_TRUE(platform::injectMouseClick(globalPoint(window, {10, 7}), 0));
    EXPECT_EQ(movie->rate(), 0.0f);

    ASSERT_TRUE(platform::injectMouseClick(globalPoint(window, {track.origin.x + 0.75 * track.size.width, 7}), 0));
    EXPECT_NEAR(KQCurrentProportionThroughMovieV2(movie), 0.75, 0.02);

    // A Shift-press anchors the section, the drag (here to the left, past the track's start) moves its
    // second marker (clamped at the track's start); a plain press stops the movie and clears the section.
    Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
    const auto at = [&](double proportion) { return globalPoint(window, {track.origin.x + proportion * track.size.width, 7}); };
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::press, at(0.3), shiftKey));
    EXPECT_NEAR(display->cut_Marker_1, 0.3, 0.02);
    EXPECT_NEAR(display->cut_Marker_2, 0.3, 0.02);
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::drag, at(0.1), shiftKey));
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::drag, at(-0.05), shiftKey));
    ASSERT_TRUE(platform::injectMouse(platform::MouseStep::release, at(-0.05), shiftKey));
    EXPECT_NEAR(display->cut_Marker_1, 0.3, 0.02);
    EXPECT_EQ(display->cut_Marker_2, 0.0);
    EXPECT_EQ(KQCurrentProportionThroughMovieV2(movie), 0.0);

    movie->play();
    ASSERT_TRUE(platform::injectMouseClick(at(0.5), 0));
    EXPECT_EQ(movie->rate(), 0.0f);
    EXPECT_EQ(display->cut_Marker_1, 0.0);
    EXPECT_EQ(display->cut_Marker_2, 0.0);
}

TEST_F(MovieDisplay, TheChapterPopUpListsFollowsAndPicksTheChaptersOfTheMovieFileAndTabMovesBetweenThem)
{
    Movie clip = nullptr;
    ASSERT_EQ(NewMovieFromPath((folder_ / "clip.mov").string(), &clip), noErr);   // 240 units
    ASSERT_EQ(AddMovieChapterTrack(clip, {{0, 80, "One"}, {80, 80, "Two"}, {160, 80, "Three"}}), noErr);
    ASSERT_EQ(platform::media::FlattenMovieToPath(clip, (folder_ / "chapters.mov").string()), noErr);
    DisposeMovie(clip);
    QTMovie* movie = openMovie("chapters.mov");
    ASSERT_NE(movie, nullptr);
    Movie_Display_Class__* object = displayOf(movie);
    ASSERT_NE(object, nullptr);
    KQMovieControllerOverlayNSWindow* bar = object->c_controller_Overlay_Window;
    KQChapterPopUpButton* popUp = bar->chapterPopUpButton();
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->numberOfItems(), 3);
    EXPECT_EQ(CFStringToUTF8(popUp->menu()->itemAtIndex(2)->title()), "Three");
    const NSRect track = bar->getInsideControllerRect();
    EXPECT_LE(track.origin.x + track.size.width, popUp->frame().origin.x) << "the track ends before it";

    SetMovieTimeValue(object->q_Movie_MD, 200);
    object->c_controller_Overlay_Window->positionThumb();
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
    popUp->selectItemAtIndex(1);
    ASSERT_TRUE(popUp->performClick());
    EXPECT_EQ(GetMovieTime(object->q_Movie_MD, nullptr), 80);

    object->Tab_To_Next_Marker_Time_In_Movie_Display_Window(false);
    EXPECT_EQ(GetMovieTime(object->q_Movie_MD, nullptr), 160);
    EXPECT_EQ(object->tab_Target_Time, 160);
    object->Tab_To_Next_Marker_Time_In_Movie_Display_Window(true);
    EXPECT_EQ(GetMovieTime(object->q_Movie_MD, nullptr), 80);
    EXPECT_EQ(KQChapterPopUpButton::initWithFrame_movie(NSMakeRect(0, 0, 1, 1), nullptr), nullptr);

    const Made plain = create();
    EXPECT_EQ(plain.object->c_controller_Overlay_Window->chapterPopUpButton(), nullptr);
    delete plain.object;
    delete object;
}

TEST(MovieTimes, SecondsAndMovieTimes)
{
    struct Case {
        QTTime time;
        double seconds;
    };
    for (const Case& c : {Case{{900, 600, 0}, 1.5}, Case{{900, 0, 0}, 0}, Case{{900, -600, 0}, 0}, Case{{-300, 600, 0}, -0.5}})
        EXPECT_DOUBLE_EQ(KQGetSecondsFromQTTime(c.time), c.seconds) << c.time.timeValue << "/" << c.time.timeScale;

    const QTTime none = KQGetQTTimeFromSeconds(nullptr, 1.5);
    EXPECT_EQ(none.timeValue, 0);
    EXPECT_EQ(none.timeScale, 1);
    EXPECT_EQ(KQCurrentProportionThroughMovieV2(nullptr), 0);

    QTMovie movie(NewMovie(0), "");
    EXPECT_EQ(KQCurrentProportionThroughMovieV2(&movie), 0);   // no duration: no division by zero
    struct SecondsCase {
        double seconds;
        long long value;
    };
    for (const SecondsCase& c : {SecondsCase{1.5, 900}, SecondsCase{0.00999, 5}, SecondsCase{0, 0}, SecondsCase{-0.5, -300}}) {
        const QTTime time = KQGetQTTimeFromSeconds(&movie, c.seconds);
        EXPECT_EQ(time.timeValue, c.value) << c.seconds;
        EXPECT_EQ(time.timeScale, 600);
    }
}

TEST(MovieControllerSlider, FoundTwoLevelsBelowTheMovieViewAndWidenedToTheRoomLeft)
{
    auto view = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 300, 16)));
    auto bar = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 300, 16)));
    auto button = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 20, 16)));
    auto slider = CFRef<NSSlider*>::adopt(new NSSlider(NSMakeRect(20, 0, 100, 16)));
    view->addSubview(bar.get());
    EXPECT_EQ(KQMovieViewGetSlider(view.get()), nullptr);
    bar->addSubview(button.get());
    bar->addSubview(slider.get());
    EXPECT_EQ(KQMovieViewGetSlider(view.get()), slider.get());
    EXPECT_EQ(KQMovieViewGetSlider(nullptr), nullptr);

    QTMovie movie(NewMovie(0), "");
    EXPECT_EQ(KQMovieGetAdjustSliderRectForSystem(view.get(), &movie), NSMakeRect(29, 0, 84, 16));
    EXPECT_EQ(KQMovieGetAdjustSliderRectForSystem(view.get(), nullptr), NSZeroRect);
    // The view (300) is wider than the adjusted track (84): left alone.
    KQMovieResizeSliderRectForSystem(view.get(), &movie);
    EXPECT_EQ(slider->frame().size.width, 100);
    // A view narrower than the track: the slider takes what the button leaves.
    view->setFrameSize({80, 16});
    KQMovieResizeSliderRectForSystem(view.get(), &movie);
    EXPECT_EQ(slider->frame().size.width, 60);

    KQSetHiddenForController(view.get(), true);
    EXPECT_TRUE(slider->isHidden());
    EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(bar->isHidden());
}

TEST_F(MovieDisplay, CentreStripLiesBetweenTheRibbonAndTheMarkerStrip)
{
    const Made made = create();
    made.object->strip_Height = 10;
    Rect strip{};
    EXPECT_EQ(made.object->Get_Centre_Strip_of_Movie_Display(strip), 0);
    EXPECT_EQ((std::array<SInt16, 4>{strip.top, strip.left, strip.bottom, strip.right}),
              (std::array<SInt16, 4>{22, 0, 300 - 10 - 15, 370}));
}

TEST(MovieControllerMarkers, PlacesOnTheTrack)
{
    struct Case {
        std::vector<double> proportions;
        double x, w;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{0.25}, 0, 200, {50.5}},
        {{0.25}, 22, 200, {72.5}},
        {{0.0, 0.5}, 0, 100, {50.5}},              // a marker at 0 is never drawn
        {{0.5, 0.501, 0.6}, 0, 100, {50.5, 60.5}},  // one pixel is drawn once
        {{0.6, 0.5}, 0, 100, {60.5}},               // left of the previous one: skipped
        {{}, 0, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KQMarkerPositions(c.proportions, c.x, c.w), c.expected);
}

TEST_F(MovieDisplay, FileOpenShowsTheChosenMovieInAMovieDisplayWindow)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.queueOpenPanelAnswer({true, (folder_ / "clip.mov").string()});
    ASSERT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("openDocument:"), nullptr));
    ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
    ASSERT_EQ(movieDisplayWindowCount(), 1);
    EXPECT_TRUE(prompts.shown().empty());
    for (NSWindow* window : NSWindow::windows()) {
        if (Movie_Display_Class__* object = Movie_Display_Object(window->windowRef_())) {
            EXPECT_EQ(CFStringToUTF8(window->title()), "clip.mov");
            ASSERT_NE(object->qt_Movie_MD.get(), nullptr);
            EXPECT_GT(object->qt_Movie_MD->duration().timeValue, 0);
            EXPECT_TRUE(window->isVisible());
        }
    }
}

// The threads of the process now, but for the toolkit's shared pool (as many as the processors at
// most, each ending when idle for a while).
std::ptrdiff_t threadCount()
{
    std::ptrdiff_t count = 0;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name != "Thread (pooled)";
    }
    return count;
}

// Opens the movie file from File > Open and closes its window once its pictures show, each in an
// event of its own as the analyst's clicks are.
void openShowAndClose(const fs::path& file)
{
    NSWindow* window = nullptr;
    dispatch_async_main([&window, file] {
        testsupport::scriptedPrompts().queueOpenPanelAnswer({true, file.string()});
        ASSERT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("openDocument:"), nullptr));
        for (NSWindow* shown : NSWindow::windows())
            if (Movie_Display_Object(shown->windowRef_()))
                window = shown;
    });
    ASSERT_TRUE(testsupport::runUntil([&window] { return window != nullptr; })) << file;
    Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_());
    ASSERT_TRUE(platform::media::waitForMoviePictures(display->q_Movie_MD, 60 * testsupport::kSlowdown)) << file;
    ASSERT_FALSE(platform::media::moviePictures(display->q_Movie_MD).empty()) << file;
    bool closed = false;
    dispatch_async_main([window, &closed] {
        window->close();
        closed = true;
    });
    ASSERT_TRUE(testsupport::runUntil([&closed] { return closed; }));
}

// Movie after movie opened and its window closed: the threads a shown movie needs (its player,
// its conversions, the decoder's own threads for each codec) end with its window.
TEST_F(MovieDisplay, MoviesOpenedAndClosedOneAfterAnotherLeaveNoThreadsBehind)
{
    using platform::media::TestContainer;
    using platform::media::TestVideoCodec;
    std::vector<fs::path> files{folder_ / "clip.mov"};
    if (platform::media::TestPatternH264Available()) {
        files.push_back(folder_ / "threads h264.mp4");
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(files.back().string(),
                                                           {320, 240, 25, 50, TestVideoCodec::H264, TestContainer::Mpeg4}));
    }
    if (platform::media::TestPatternVp9Available()) {
        files.push_back(folder_ / "threads vp9.webm");
        ASSERT_TRUE(platform::media::WriteTestPatternMovie(files.back().string(),
                                                           {320, 240, 25, 50, TestVideoCodec::Vp9, TestContainer::WebM}));
    }
    constexpr int kMovies = 8;
    for (const fs::path& file : files) {
        openShowAndClose(file);   // the threads that stay for the process: the toolkit's, a codec's first use
        const std::ptrdiff_t before = threadCount();
        for (int movie = 0; movie < kMovies; ++movie)
            openShowAndClose(file);
        EXPECT_EQ(movieDisplayWindowCount(), 0);
        // A thread may still be ending; a movie that kept its own leaves several.
        EXPECT_LT(threadCount() - before, kMovies / 2) << file << ", threads before: " << before;
    }
}

TEST_F(MovieDisplay, FilesNamedAtLaunchOpenOnceLaunchingIsDone)
{
    const UInt8 launching = g_application_is_still_launching;
    KQSetApplicationIsStillLaunching(1);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "clip.mov").string()));
    KQRememberFilesFromApplicationEvent({path.get()});
    EXPECT_EQ(movieDisplayWindowCount(), 0);
    KQSetApplicationIsStillLaunching(0);
    KQOpenFilesRememberedFromApplicationCarbonEvent();
    EXPECT_EQ(movieDisplayWindowCount(), 1);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    KQSetApplicationIsStillLaunching(launching);
}

TEST_F(MovieDisplay, FilesThatAreNoMoviesAreToldAndOpenNoWindow)
{
    for (const char* name : {"damaged.mov", "missing.mov", "empty.mov", "truncated.mov", "blank pictures.mov"}) {
        auto& prompts = testsupport::scriptedPrompts();
        const std::size_t before = prompts.shown().size();
        prompts.queueOpenPanelAnswer({true, (folder_ / name).string()});
        ASSERT_TRUE(KQApplicationDelegateActions::shared()->tryToPerform_with(CFSTR("openDocument:"), nullptr));
        EXPECT_EQ(movieDisplayWindowCount(), 0) << name;
        ASSERT_EQ(prompts.shown().size(), before + 1) << name;
        EXPECT_NE(prompts.shown().back().alert.messageText.find(name), std::string::npos)
            << prompts.shown().back().alert.messageText;
    }
}

TEST_F(MovieDisplay, EditMenuCutsTheMarkedSectionOfTheKeyMovieWindowAndUndoPutsItBack)
{
    QTMovie* movie = openMovie("clip.mov");
    Movie_Display_Class__* display = displayOf(movie);
    ASSERT_NE(display, nullptr);
    display->c_ns_Window_MD->makeKeyAndOrderFront();
    const TimeValue whole = movie->duration().timeValue;
    display->cut_Marker_1 = 0.6;
    display->cut_Marker_2 = 0.2;

    EXPECT_EQ(DoMenu_Cut(), 0);
    EXPECT_LT(movie->duration().timeValue, whole);
    EXPECT_EQ(g_last_undo_action, 33);
    EXPECT_EQ(g_last_undo_Window, display->window_Ref_MD);
    EXPECT_DOUBLE_EQ(display->cut_Marker_1, display->cut_Marker_2);

    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(movie->duration().timeValue, whole);
    EXPECT_NEAR(display->cut_Marker_1, 0.2, 0.01);
    EXPECT_NEAR(display->cut_Marker_2, 0.6, 0.01);
    putMovieOnScrap(nullptr);
}

// Closing a window whose movie was edited asks whether to save it: Cancel keeps the window and
// stops a quit, Yes keeps it too when the save does not happen, No or a done save closes it. An
// unedited window closes without a question, and so does any window that no longer needs saving.
TEST_F(MovieDisplay, ClosingAnEditedMovieAsksWhetherToSaveIt)
{
    constexpr int kYes = 0, kNo = 1, kCancel = 2;
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    struct Case {
        bool edited;
        int answer;
        bool saves;
        bool closes;
    };
    const Case cases[] = {
        {false, -1, false, true}, {true, kCancel, false, false}, {true, kYes, false, false},
        {true, kYes, true, true}, {true, kNo, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edited " << c.edited << ", answer " << c.answer << ", saves " << c.saves);
        prompts.reset();
        movieWindowServices().saveMovieDisplayAs = c.saves ? [](NSWindow*, WindowRef window) -> SInt32 {
            Movie_Display_Object(window)->needs_Save = false;
            return 0;
        } : [](NSWindow*, WindowRef) -> SInt32 { return 0; };
        Movie_Display_Class__* display = displayOf(openMovie("clip.mov"));
        ASSERT_NE(display, nullptr);
        NSWindow* window = display->c_ns_Window_MD;
        display->needs_Save = c.edited;
        if (c.answer >= 0)
            prompts.queueAnswer(c.answer);
        g_Done_so_QUIT = 1;
        WINDOW__Close_Dispose_Window(window);
        EXPECT_EQ(prompts.shown().size(), c.edited ? 1u : 0u);
        EXPECT_EQ(!NSWindow::isLive(window), c.closes);
        EXPECT_EQ(g_Done_so_QUIT, c.closes ? 1 : 0) << "a kept window stops a quit";
        if (NSWindow::isLive(window)) {
            // The close box asks the same question.
            prompts.queueAnswer(kNo);
            window->performClose();
            EXPECT_FALSE(NSWindow::isLive(window));
        }
    }
    g_Done_so_QUIT = 0;
    movieWindowServices().saveMovieDisplayAs = Save_As_MOVIE_Dialog__v3__1107;
}

// The movie segment rows act on the front movie display window: Copy fills the scrap, Delete takes
// the section out without touching the scrap, Paste puts the scrap in at the end while the markers
// meet; every change is undoable and leaves the window to be saved, and an empty section changes
// nothing and keeps the earlier undo.
TEST_F(MovieDisplay, MovieSegmentRowsEditTheFrontMovieDisplayWindow)
{
    QTMovie* movie = openMovie("clip.mov");
    Movie_Display_Class__* display = displayOf(movie);
    ASSERT_NE(display, nullptr);
    const TimeValue whole = movie->duration().timeValue;
    display->cut_Marker_1 = 0.25;
    display->cut_Marker_2 = 0.75;

    EXPECT_EQ(DoMenu_Copy_movie_segment(), 0);
    ASSERT_NE(movieOnScrap(), nullptr);
    const TimeValue copied = movieOnScrap()->duration().timeValue;
    EXPECT_NEAR(copied, whole / 2, 2);
    EXPECT_FALSE(display->needs_Save);

    EXPECT_EQ(DoMenu_Delete_movie_segment(), 0);
    EXPECT_NEAR(movie->duration().timeValue, whole - copied, 2);
    EXPECT_EQ(movieOnScrap()->duration().timeValue, copied) << "the scrap keeps the copy";
    EXPECT_EQ(g_last_undo_action, 33);
    EXPECT_TRUE(display->needs_Save);
    EXPECT_DOUBLE_EQ(display->cut_Marker_1, display->cut_Marker_2);

    EXPECT_EQ(DoMenu_Cut_movie_segment(), 0);   // the markers meet: nothing changes
    EXPECT_NEAR(movie->duration().timeValue, whole - copied, 2);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(movie->duration().timeValue, whole) << "undo takes back the delete";

    display->cut_Marker_1 = display->cut_Marker_2 = 0.5;
    EXPECT_EQ(DoMenu_Paste_movie_segmentt(), 0);
    EXPECT_NEAR(movie->duration().timeValue, whole + copied, 2);
    EXPECT_EQ(display->cut_Marker_1, 1.0);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(movie->duration().timeValue, whole);
    putMovieOnScrap(nullptr);
    display->needs_Save = false;
    delete display;
}

}  // namespace
