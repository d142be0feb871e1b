// The movie view shows the frame of its movie's current time, placed and scaled into the view,
// through the image path of the offscreen platform; its controller bar plays and scrubs.
#include "platform/media/movie_view.h"

#include "platform/appkit/event.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/media/frame_number_probe.h"
#include "platform/media/media_test_folder.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/video_frame_qt.h"
#include "platform/media/capture/video_frame_source.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace platform::media;

constexpr SInt32 kWidth = 160;
constexpr SInt32 kHeight = 120;

class MovieViewTest : public media_test::MediaFolderTest {
protected:
    void SetUp() override
    {
        MediaFolderTest::SetUp();
        window_ = new NSWindow(NSMakeRect(100, 100, 400, 300), NSWindowStyleMaskTitled);
        content_ = new NSView(NSZeroRect);
        NSWindow_setContentView(window_, content_);
        content_->release();
    }
    void TearDown() override { window_->close(); }

    // A retained movie of 50 frames at 25 per second, frame numbers drawn in.
    CFRef<QTMovie*> openMovie()
    {
        const std::filesystem::path path = folder_ / "pattern.mov";
        EXPECT_TRUE(WriteTestPatternMovie(path.string(), {kWidth, kHeight, 25, 50}));
        CFRef<CFURLRef> url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
            nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string())).get(), kCFURLPOSIXPathStyle, false));
        return CFRef<QTMovie*>::retain(QTMovie::movieWithURL(url.get()));
    }

    // A shown view of the size, in the window's content.
    QTMovieView* addView(NSSize size)
    {
        auto* view = new QTMovieView(NSMakeRect(0, 0, size.width, size.height));
        content_->addSubview(view);
        view->release();
        window_->makeKeyAndOrderFront();
        QApplication::processEvents();
        return view;
    }

    // The view's pixels once the pictures of the movie's current time are decoded and shown.
    static QImage grab(QTMovieView* view)
    {
        if (QTMovie* movie = view->movie()) {
            EXPECT_TRUE(waitForMoviePictures(movie->quickTimeMovie(), 20));
        }
        QApplication::processEvents();
        return view->widget_() ? view->widget_()->grab().toImage() : QImage();
    }

    // The frame number shown by the view's picture, read back at the movie's size.
    static int shownNumber(QTMovieView* view)
    {
        const NSRect picture = view->topDownRectFromLocal_(view->pictureRect());
        const QImage image = grab(view).copy(QRectF(picture.origin.x, picture.origin.y, picture.size.width,
                                                    picture.size.height).toAlignedRect());
        return media_test::readFrameNumber(image.scaled(kWidth, kHeight));
    }

    static void setFrame(QTMovie* movie, int frame) { movie->setCurrentTime(QTMakeTime(frame * 24, 600)); }

    void click(QTMovieView* view, NSPoint local, NSEventType type = NSEventTypeLeftMouseDown)
    {
        const NSPoint location = view->convertPoint_toView(local, nullptr);
        window_->sendEvent(
            NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
                type, location, 0, 0, window_->windowNumber(), nullptr, 0, 1, 1));
    }

    NSWindow* window_ = nullptr;
    NSView* content_ = nullptr;
};

TEST_F(MovieViewTest, ShowsTheFrameOfTheCurrentTime)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    QTMovieView* view = addView({kWidth, kHeight + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());
    // The image path offscreen; OpenGL where the test run says a context can be made.
    EXPECT_EQ(view->drawsWithOpenGL_(), std::getenv("QUILL_EXPECT_OPENGL") != nullptr);
    for (int frame : {0, 1, 17, 30, 49}) {
        setFrame(movie.get(), frame);
        EXPECT_EQ(shownNumber(view), frame);
    }
    movie.get()->gotoEnd();
    EXPECT_EQ(shownNumber(view), 49);
}

TEST_F(MovieViewTest, FollowsAPlayingMovieUnderTheClock)
{
    testsupport::ScopedFakeClock clock;
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    QTMovieView* view = addView({kWidth, kHeight + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());
    movie.get()->play();
    clock.advance(0.5);
    EXPECT_EQ(shownNumber(view), 12);
    clock.advance(0.98);
    EXPECT_EQ(shownNumber(view), 37);
    clock.advance(10);
    EXPECT_EQ(shownNumber(view), 49);
    EXPECT_EQ(movie.get()->rate(), 0);
}

TEST_F(MovieViewTest, ScalesThePictureIntoAViewOfAnotherShape)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    // Movie area 320 x 120: the 4:3 picture is 160 x 120 in the middle, black bars either side.
    QTMovieView* view = addView({320, 120 + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());
    setFrame(movie.get(), 21);
    const NSRect picture = view->pictureRect();
    EXPECT_DOUBLE_EQ(picture.origin.x, 80);
    EXPECT_DOUBLE_EQ(picture.origin.y, QTMovieView::kControllerBarHeight);
    EXPECT_DOUBLE_EQ(picture.size.width, 160);
    EXPECT_DOUBLE_EQ(picture.size.height, 120);
    EXPECT_EQ(shownNumber(view), 21);
    QImage image = grab(view);
    for (int x : {2, 70, 250, 317})
        EXPECT_EQ(image.pixel(x, 60), qRgb(0, 0, 0)) << x;

    view->setPreservesAspectRatio(false);
    const NSRect stretched = view->pictureRect();
    EXPECT_DOUBLE_EQ(stretched.origin.x, 0);
    EXPECT_DOUBLE_EQ(stretched.size.width, 320);
    EXPECT_EQ(shownNumber(view), 21);
    image = grab(view);
    EXPECT_NE(image.pixel(2, 60), qRgb(0, 0, 0));
}

TEST_F(MovieViewTest, PlacesEachVideoTrackByItsMatrix)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    // A second track beside the first, ten frames later in the same file.
    Movie model = movie.get()->quickTimeMovie();
    ASSERT_EQ(model->tracks.size(), 1u);
    auto beside = std::make_unique<TrackRecord>(*model->tracks[0]);
    Edit& edit = beside->edits.at(0);
    edit.mediaStart += 10 * edit.timeBase.den / (25 * edit.timeBase.num);
    edit.duration -= 10 * 24;
    MatrixRecord matrix;
    matrix.matrix[2][0] = X2Fix(kWidth);
    SetTrackMatrix(beside.get(), &matrix);
    model->tracks.push_back(std::move(beside));
    const Rect box{0, 0, kHeight, 2 * kWidth};
    SetMovieBox(model, &box);

    QTMovieView* view = addView({2 * kWidth, kHeight + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());
    setFrame(movie.get(), 3);
    const QImage image = grab(view);
    EXPECT_EQ(media_test::readFrameNumber(image.copy(0, 0, kWidth, kHeight)), 3);
    EXPECT_EQ(media_test::readFrameNumber(image.copy(kWidth, 0, kWidth, kHeight)), 13);
}

// A track blended at half weight in front of another shows the mean of the two pictures; copied, only
// its own. The track in front plays the file ten frames later.
TEST_F(MovieViewTest, ABlendedTrackShowsAtItsWeightOverTheTrackBehind)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    Movie model = movie.get()->quickTimeMovie();
    auto front = std::make_unique<TrackRecord>(*model->tracks[0]);
    Edit& edit = front->edits.at(0);
    edit.mediaStart += 10 * edit.timeBase.den / (25 * edit.timeBase.num);
    edit.duration -= 10 * 24;
    Track over = front.get();
    SetTrackLayer(over, -1);
    model->tracks.push_back(std::move(front));

    QTMovieView* view = addView({kWidth, kHeight + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());
    const QRect area(0, 0, kWidth, kHeight);
    SetTrackEnabled(over, false);
    setFrame(movie.get(), 3);
    const QImage behind = grab(view).copy(area);
    setFrame(movie.get(), 13);
    const QImage ahead = grab(view).copy(area);
    SetTrackEnabled(over, true);
    setFrame(movie.get(), 3);
    EXPECT_EQ(media_test::readFrameNumber(grab(view).copy(area)), 13) << "copied: the front track alone";
    const RGBColor half{0x8000, 0x8000, 0x8000};
    EXPECT_EQ(SetTrackGraphicsMode(over, graphicsModeBlend, &half), noErr);
    view->setNeedsDisplay(true);
    const QImage blended = grab(view).copy(area);
    int off = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb a = behind.pixel(x, y), b = ahead.pixel(x, y), c = blended.pixel(x, y);
            for (int shift : {16, 8, 0}) {
                const auto channel = [shift](QRgb p) { return static_cast<int>((p >> shift) & 0xFF); };
                if (std::abs(2 * channel(c) - channel(a) - channel(b)) > 12)
                    ++off;
            }
        }
    EXPECT_LT(off, kWidth * kHeight / 100) << "the blend is the mean of both pictures";
}

// Whether two images of one size differ by at most two levels in any colour of any pixel.
bool nearlyEqual(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 || std::abs(qBlue(p) - qBlue(q)) > 2)
                return false;
        }
    return true;
}

// A view that paints into an image (its window's backing store) converts each opaque track's frame
// straight into it, as its own conversion would, at every size, and the player converts none of
// them; a track blended over the others is drawn from the player's picture, which the player
// converts at the size the view draws it. A view that lets go of its movie ends the conversions. A
// view that draws through OpenGL has the player convert nothing.
TEST_F(MovieViewTest, ConvertsOpaquePicturesStraightIntoItsImageAndHasThePlayerConvertBlendedOnes)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    // A second track beside the first at half its size, ten frames later in the same file.
    Movie model = movie.get()->quickTimeMovie();
    auto beside = std::make_unique<TrackRecord>(*model->tracks[0]);
    Edit& edit = beside->edits.at(0);
    edit.mediaStart += 10 * edit.timeBase.den / (25 * edit.timeBase.num);
    edit.duration -= 10 * 24;
    MatrixRecord matrix;
    matrix.matrix[0][0] = X2Fix(0.5);
    matrix.matrix[1][1] = X2Fix(0.5);
    matrix.matrix[2][0] = X2Fix(kWidth);
    SetTrackMatrix(beside.get(), &matrix);
    model->tracks.push_back(std::move(beside));
    const Rect box{0, 0, kHeight, kWidth * 3 / 2};
    SetMovieBox(model, &box);

    QTMovieView* view = addView({kWidth * 3 / 2, kHeight + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());
    const auto pictures = [&] { return moviePictures(model); };
    // Each track's rectangle in the view at the scale, with the size of the player's picture of it.
    const auto shown = [&](double scale) {
        const QImage image = grab(view);
        std::vector<std::pair<QImage, QImage>> seen;
        for (const TrackPicture& picture : pictures()) {
            const QRect rect = QRectF(picture.left * scale, picture.top * scale, picture.width * scale, picture.height * scale).toRect();
            seen.emplace_back(image.copy(rect), toImage(*picture.frame, rect.size()));
        }
        return seen;
    };
    // Whether the player's picture of the track is of its size in the view at the scale.
    const auto convertedAt = [&](double scale, Track track) {
        for (const TrackPicture& picture : pictures())
            if (picture.track == track)
                return picture.image && picture.image->width == std::lround(picture.width * scale)
                       && picture.image->height == std::lround(picture.height * scale);
        return false;
    };
    const auto noneConverted = [&] {
        const std::vector<TrackPicture> now = pictures();
        return std::none_of(now.begin(), now.end(), [](const TrackPicture& picture) { return picture.image; });
    };

    grab(view);
    setFrame(movie.get(), 7);
    if (view->drawsWithOpenGL_()) {
        // Through OpenGL the card converts: the player converts nothing.
        grab(view);
        EXPECT_TRUE(noneConverted());
        return;
    }
    for (const auto& [inView, converted] : shown(1))
        EXPECT_TRUE(nearlyEqual(inView, converted));
    EXPECT_TRUE(noneConverted());

    view->setFrameSize({kWidth * 9 / 4, kHeight * 3 / 2 + QTMovieView::kControllerBarHeight});
    for (const auto& [inView, converted] : shown(1.5))
        EXPECT_TRUE(nearlyEqual(inView, converted));
    setFrame(movie.get(), 12);
    for (const auto& [inView, converted] : shown(1.5))
        EXPECT_TRUE(nearlyEqual(inView, converted));
    EXPECT_EQ(media_test::readFrameNumber(grab(view).copy(0, 0, kWidth * 3 / 2, kHeight * 3 / 2).scaled(kWidth, kHeight)), 12);
    EXPECT_TRUE(noneConverted());

    // Blended at nearly its whole weight, the second track looks as it did but is drawn from the
    // player's picture.
    Track first = model->tracks[0].get();
    Track second = model->tracks[1].get();
    const RGBColor nearlyWhole{0xFFF0, 0xFFF0, 0xFFF0};
    EXPECT_EQ(SetTrackGraphicsMode(second, graphicsModeBlend, &nearlyWhole), noErr);
    view->setNeedsDisplay(true);
    grab(view);
    EXPECT_TRUE(testsupport::runUntil([&] { return convertedAt(1.5, second); }, 10));
    view->setNeedsDisplay(true);
    for (const auto& [inView, converted] : shown(1.5))
        EXPECT_TRUE(nearlyEqual(inView, converted));
    EXPECT_FALSE(convertedAt(1.5, first));

    view->setMovie(nullptr);
    setFrame(movie.get(), 30);
    ASSERT_TRUE(waitForMoviePictures(model, 20));
    for (const TrackPicture& picture : pictures())
        EXPECT_FALSE(picture.image);
}

// A playing movie's view resized at every paint, again and again: the player converts at ever new
// sizes and drops its pictures of the old ones while the view paints the pictures it has. Each
// paint shows a whole frame, and the sanitizers see no fault.
TEST_F(MovieViewTest, PaintsWholeFramesWhileThePlayerConvertsAtChangingSizes)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    QTMovieView* view = addView({kWidth, kHeight + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());
    if (view->drawsWithOpenGL_())
        GTEST_SKIP() << "through OpenGL the player converts nothing";
    movie.get()->setLoops(true);
    movie.get()->play();
    const double scales[] = {1, 1.5, 1.25, 2, 1.1};
    for (int round = 0; round < 100; ++round) {
        const double scale = scales[round % std::size(scales)];
        view->setFrameSize({kWidth * scale, kHeight * scale + QTMovieView::kControllerBarHeight});
        const int number = shownNumber(view);
        EXPECT_TRUE(number >= 0 && number < 50) << "round " << round << ": " << number;
    }
    movie.get()->stop();
}

struct TextSampleSpec {
    std::u16string text;
    RGBColor colour;
};

// A text track of the rectangle (movie points) and layer, playing its samples one after another from
// time 0, each 0.4 s of the 600-unit movie, on the background.
Track addTextTrack(Movie movie, QRect rect, SInt16 layer, const std::vector<TextSampleSpec>& samples, RGBColor back)
{
    Track track = NewMovieTrack(movie, X2Fix(rect.width()), X2Fix(rect.height()), 0);
    EXPECT_EQ(NewTrackTextMedia(track, 600), noErr);
    MatrixRecord matrix;
    matrix.matrix[2][0] = X2Fix(rect.x());
    matrix.matrix[2][1] = X2Fix(rect.y());
    SetTrackMatrix(track, &matrix);
    SetTrackLayer(track, layer);
    TextDescription description;
    description.fontSize = 16;
    description.backColor = back;
    description.encoding = kTextEncodingUnicode;
    description.textBox = Rect{0, 0, static_cast<SInt16>(rect.height()), static_cast<SInt16>(rect.width())};
    for (const TextSampleSpec& sample : samples) {
        description.textColor = sample.colour;
        EXPECT_EQ(AddTextMediaSample(track, *unicodeTextSample(sample.text), description, 240, nullptr), noErr);
    }
    EXPECT_EQ(InsertTextMediaIntoTrack(track, 0, 0, GetTextMediaDuration(track), fixed1), noErr);
    return track;
}

// The pixels of the image's rows [top, bottom) that the test accepts.
int countPixels(const QImage& image, int top, int bottom, const std::function<bool(QColor)>& accepted)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            count += accepted(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

TEST_F(MovieViewTest, TextTracksShowTheirSampleInTheirBoxByLayerAndThePictureKeepsItsPlace)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    Movie model = movie.get()->quickTimeMovie();
    constexpr int kBand = 30;
    const RGBColor red{65535, 0, 0}, green{0, 65535, 0}, blue{0, 0, 65535}, yellow{65535, 65535, 0};
    const std::u16string blocks = u"\u2588\u2588\u2588\u2588\u2588";
    // Behind the picture: never seen. Below it, the band: red, then green blocks on blue, the left
    // end covered by a yellow box of a lower layer.
    addTextTrack(model, QRect(0, 0, kWidth, kHeight), 1, {{blocks, red}}, yellow);
    addTextTrack(model, QRect(0, kHeight, 20, kBand), -2, {{u" ", red}}, yellow);
    addTextTrack(model, QRect(0, kHeight, kWidth, kBand), -1, {{blocks, red}, {blocks, green}}, blue);
    // The video's chapter list lies over the band too, but a chapter list is never drawn.
    const Track chapters = addTextTrack(model, QRect(20, kHeight, kWidth - 20, kBand), -3, {{blocks, yellow}}, yellow);
    EXPECT_EQ(AddTrackReference(GetMovieIndTrack(model, 1), chapters, kChapterTrackReference, nullptr), noErr);
    const Rect box{0, 0, kHeight + kBand, kWidth};
    SetMovieBox(model, &box);
    QTMovieView* view = addView({kWidth, kHeight + kBand + QTMovieView::kControllerBarHeight});
    view->setMovie(movie.get());

    const auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const auto isGreen = [](QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
    const auto isBlue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    const auto isYellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; };
    setFrame(movie.get(), 5);
    QImage image = grab(view);
    EXPECT_EQ(media_test::readFrameNumber(image.copy(0, 0, kWidth, kHeight)), 5);
    EXPECT_EQ(countPixels(image, 0, kHeight, isYellow), 0);
    EXPECT_GT(countPixels(image, kHeight, kHeight + kBand, isRed), 50);
    EXPECT_GT(countPixels(image, kHeight, kHeight + kBand, isBlue), 500);
    EXPECT_TRUE(isYellow(image.pixelColor(10, kHeight + kBand / 2)));
    EXPECT_EQ(countPixels(image.copy(22, 0, kWidth - 22, image.height()), kHeight, kHeight + kBand, isYellow), 0);

    setFrame(movie.get(), 15);
    image = grab(view);
    EXPECT_EQ(media_test::readFrameNumber(image.copy(0, 0, kWidth, kHeight)), 15);
    EXPECT_EQ(countPixels(image, kHeight, kHeight + kBand, isRed), 0);
    EXPECT_GT(countPixels(image, kHeight, kHeight + kBand, isGreen), 50);
}

TEST_F(MovieViewTest, ControllerBarTakesTheBottomOfTheView)
{
    QTMovieView* view = addView({200, 100});
    EXPECT_TRUE(view->isControllerVisible());
    EXPECT_EQ(view->controllerBarHeight(), 16);
    EXPECT_EQ(view->movieBounds(), NSMakeRect(0, 16, 200, 84));
    EXPECT_EQ(view->movieControllerBounds(), NSMakeRect(0, 0, 200, 16));
    view->setControllerVisible(false);
    EXPECT_EQ(view->controllerBarHeight(), 0);
    EXPECT_EQ(view->movieBounds(), NSMakeRect(0, 0, 200, 100));
    EXPECT_EQ(view->pictureRect(), NSRect{});
}

TEST_F(MovieViewTest, ControllerBarPlaysPausesAndScrubs)
{
    testsupport::ScopedFakeClock clock;
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    QTMovieView* view = addView({200, 100});
    view->setMovie(movie.get());
    click(view, {8, 8});
    EXPECT_EQ(movie.get()->rate(), 1);
    click(view, {8, 8});
    EXPECT_EQ(movie.get()->rate(), 0);
    // The slider runs from 22 to 194: its middle is half the movie.
    click(view, {108, 8});
    click(view, {108, 8}, NSEventTypeLeftMouseUp);
    EXPECT_EQ(movie.get()->currentTime().timeValue, movie.get()->duration().timeValue / 2);
    setFrame(movie.get(), 0);
    click(view, {100, 50});
    EXPECT_EQ(movie.get()->currentTime().timeValue, 0);
}

TEST_F(MovieViewTest, SurvivesItsMovieBeingReleased)
{
    QTMovieView* view = addView({kWidth, kHeight + QTMovieView::kControllerBarHeight});
    {
        CFRef<QTMovie*> movie = openMovie();
        ASSERT_TRUE(movie);
        view->setMovie(movie.get());
        setFrame(movie.get(), 5);
    }
    ASSERT_TRUE(view->movie());
    EXPECT_EQ(shownNumber(view), 5);
    view->setMovie(nullptr);
    const QImage image = grab(view);
    EXPECT_EQ(image.pixel(80, 60), qRgb(0, 0, 0));
}

TEST_F(MovieViewTest, SelectAllSelectsTheWholeMovie)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    QTMovieView* view = addView({200, 100});
    view->selectAll(nullptr);
    view->setMovie(movie.get());
    view->selectAll(nullptr);
    EXPECT_EQ(movie.get()->selection().time.timeValue, 0);
    EXPECT_EQ(movie.get()->selection().duration.timeValue, movie.get()->duration().timeValue);
}

// Counts the paints of a widget and the new frames of the movie that they show.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(Movie movie) : movie_(movie), last_(shownFrame()) {}
    int paints = 0;
    int newFrames = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            const void* frame = shownFrame();
            newFrames += frame != last_ ? 1 : 0;
            last_ = frame;
        }
        return false;
    }

private:
    const void* shownFrame() const
    {
        const std::vector<TrackPicture> pictures = moviePictures(movie_);
        return pictures.empty() ? nullptr : pictures.front().frame.get();
    }

    Movie movie_;
    const void* last_;
};

TEST_F(MovieViewTest, PaintsOnlyForNewFramesAndNeitherPaintsNorDecodesWhilePaused)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    QTMovieView* view = addView({kWidth, kHeight});
    view->setControllerVisible(false);
    view->setMovie(movie.get());
    grab(view);
    const auto runFor = [](double seconds) { testsupport::runUntilStopped(seconds); };

    // Playing the two-second movie at quarter speed until a few new frames were shown (a loaded
    // machine or a sanitizer build shows fewer frames a second): one paint for the start, then one
    // per new frame. A loaded machine may add a stray expose or two; a paint timer would add dozens.
    auto playing = std::make_unique<PaintCounter>(movie.get()->quickTimeMovie());
    view->widget_()->installEventFilter(playing.get());
    movie.get()->setRate(0.25f);
    EXPECT_TRUE(testsupport::runUntil([&] { return playing->newFrames > 5; }, 7.0));
    EXPECT_LE(playing->paints, playing->newFrames + 3);
    movie.get()->stop();
    grab(view);
    runFor(0.2);
    view->widget_()->removeEventFilter(playing.get());

    // Paused: nothing to paint and nothing to decode.
    PaintCounter paused(movie.get()->quickTimeMovie());
    view->widget_()->installEventFilter(&paused);
    const long decoded = VideoFrameSource::decodedPictureCount();
    runFor(0.5);
    EXPECT_EQ(paused.paints, 0);
    EXPECT_EQ(VideoFrameSource::decodedPictureCount(), decoded);
}

// Keeps the regions of a widget's paints.
class PaintRegions : public QObject {
public:
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// The pixels of the image in the light grey of the controller's knob and button.
int lightPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qRed(image.pixel(x, y)) > 200 ? 1 : 0;
    return count;
}

TEST_F(MovieViewTest, PlayingRepaintsOfTheControllerBarOnlyWhereItsKnobMoves)
{
    CFRef<QTMovie*> movie = openMovie();
    ASSERT_TRUE(movie);
    // A slider of 172 points for 50 frames: the knob moves with every frame.
    QTMovieView* view = addView({200, 100});
    view->setMovie(movie.get());
    if (view->drawsWithOpenGL_())
        GTEST_SKIP() << "an OpenGL widget paints the whole of itself each time";
    grab(view);
    QWidget* widget = view->widget_();
    const QRect bar(0, 100 - QTMovieView::kControllerBarHeight, 200, QTMovieView::kControllerBarHeight);
    const QRect slider = bar.adjusted(16, 0, 0, 0);

    PaintRegions paints;
    widget->installEventFilter(&paints);
    movie.get()->setRate(0.5f);
    EXPECT_TRUE(testsupport::runUntil([&] { return paints.regions.size() > 6; }, 7.0));
    widget->removeEventFilter(&paints);

    // Each new frame repaints of the bar at most the knob's two places, ten points wide each; the
    // paint for the start of play (its button changes) and a stray expose take the whole bar.
    const auto barWidthOf = [&](const QRegion& region) {
        int width = 0;
        for (const QRect& rect : region & bar)
            width += rect.width();
        return width;
    };
    const auto narrow = std::count_if(paints.regions.begin(), paints.regions.end(),
                                      [&](const QRegion& region) { return barWidthOf(region) <= 24; });
    EXPECT_GE(narrow, static_cast<long>(paints.regions.size()) - 3);
    for (const QRegion& region : paints.regions)
        EXPECT_TRUE(region.contains(QRect(0, 0, 200, bar.top())));

    // What shows holds one knob, where a whole new rendering of the bar has it: none is left behind.
    movie.get()->stop();
    const QPoint corner = widget->mapToGlobal(slider.topLeft());
    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(0, corner.x(), corner.y(), slider.width(), slider.height()).toImage();
    const QImage rendered = widget->grab(slider).toImage();
    EXPECT_GT(lightPixels(rendered), 20);
    EXPECT_EQ(lightPixels(shown), lightPixels(rendered));
}

// Takes every drop, remembering the URL texts.
class DropRecordingView : public QTMovieView {
public:
    using QTMovieView::QTMovieView;
    bool performDragOperation(CFArrayRef texts) override
    {
        for (CFIndex i = 0; i < CFArrayGetCount(texts); ++i)
            dropped.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(texts, i))));
        return true;
    }
    void concludeDragOperation(CFArrayRef) override { ++concluded; }
    std::vector<std::string> dropped;
    int concluded = 0;
};

TEST_F(MovieViewTest, DroppedLocalFilesReachTheView)
{
    auto* view = new DropRecordingView(NSMakeRect(0, 0, 100, 80));
    content_->addSubview(view);
    view->release();
    window_->makeKeyAndOrderFront();
    QApplication::processEvents();
    ASSERT_TRUE(view->widget_());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a b.mov"), QUrl("https://example.com/c.mov")});
    QDragEnterEvent enter(QPoint(50, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->widget_(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->widget_(), &drop);
    EXPECT_EQ(view->dropped, (std::vector<std::string>{"file:///tmp/a%20b.mov"}));
    EXPECT_EQ(view->concluded, 1);
    EXPECT_TRUE(drop.isAccepted());
}

}  // namespace
