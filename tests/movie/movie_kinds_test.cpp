// Every kind of movie an analyst is handed, opened as from the open panel into a movie display
// window: upright and at its shape, the frame of the time on screen after each step, seek, click
// in the time slider, End and Home and while playing, the pictures those the decoder gives
// (deinterlaced where the movie is interlaced), and a movie of sound alone saying so.
#include "movie_kinds.h"

#include "app/event_sending.h"
#include "core/files/file_paths.h"
#include "movie/movie_display_state.h"
#include "movie/movie_frame_pictures.h"
#include "moviewindow/controller_window.h"
#include "moviewindow/movie_opening.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/string.h"
#include "platform/media/media_file.h"
#include "platform/media/movie_model.h"
#include "platform/media/movie_pictures.h"
#include "platform/media/video_frame.h"
#include "scripted_pump.h"
#include "window_points.h"
#include "movie/movie_info.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace moviekinds {

namespace {

namespace fs = std::filesystem;

// The times at which the pictures of the movie's first video stream start, from the first.
std::vector<double> pictureStarts(const fs::path& movie)
{
    std::istringstream lines(testsupport::commandOutput(
        "ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 '" + movie.string() + "'"));
    std::vector<double> starts;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            starts.push_back(std::atof(line.c_str()));
    std::sort(starts.begin(), starts.end());
    const double first = starts.empty() ? 0 : starts.front();
    for (double& start : starts)
        start -= first;
    return starts;
}

// The maker's output: one line per kind, its facts separated by tabs.
std::map<std::string, MovieKind> makeKinds()
{
    const char* temporary = std::getenv("TMPDIR");
    const fs::path folder = fs::path(temporary && *temporary ? temporary : "/tmp") / "movie-kinds";
    const std::string output =
        testsupport::commandOutput("'" QUILL_SOURCE_DIR "/tests/support/movie_kinds' '" + folder.string() + "'");
    std::map<std::string, MovieKind> kinds;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 7)
            continue;
        MovieKind kind;
        kind.name = fields[0];
        kind.file = fields[1];
        kind.frames = std::atoi(fields[2].c_str());
        char slash = 0;
        std::istringstream(fields[3]) >> kind.rateNum >> slash >> kind.rateDen;
        kind.displayWidth = std::atoi(fields[4].c_str());
        kind.displayHeight = std::atoi(fields[5].c_str());
        kind.audioTracks = std::atoi(fields[6].c_str());
        const std::string marks = fields.size() > 7 ? "," + fields[7] + "," : "";
        kind.tone = marks.find(",tone,") != std::string::npos;
        kind.joined = marks.find(",joined,") != std::string::npos;
        if (marks.find(",times,") != std::string::npos)
            kind.frameStarts = pictureStarts(kind.file);
        kinds[kind.name] = kind;
    }
    return kinds;
}

}  // namespace

int MovieKind::frameAt(double seconds) const
{
    if (!frameStarts.empty()) {
        const auto after = std::upper_bound(frameStarts.begin(), frameStarts.end(), seconds + 1e-6);
        return std::clamp(static_cast<int>(after - frameStarts.begin()) - 1, 0, frames - 1);
    }
    return std::clamp(static_cast<int>(std::floor(seconds * rateNum / rateDen + 1e-6)), 0, frames - 1);
}

double MovieKind::startOf(int frame) const
{
    const double period = static_cast<double>(rateDen) / rateNum;
    if (frameStarts.empty())
        return frame * period;
    const int last = static_cast<int>(frameStarts.size()) - 1;
    return frame <= last ? frameStarts[static_cast<std::size_t>(std::max(frame, 0))] : frameStarts.back() + (frame - last) * period;
}

double MovieKind::middleOf(int frame) const
{
    return (startOf(frame) + startOf(frame + 1)) / 2;
}

const std::vector<std::string>& kindNames()
{
    static const std::vector<std::string> names = {
        "two_hour_match", "phone_rotated", "hevc_8bit", "hevc_10bit", "mjpeg_avi", "prores", "av1",
        "uhd_30", "hd_120", "audio_only", "no_audio", "surround_5_1", "two_audio_tracks",
        "broadcast_cut_short", "interlaced_1080i50", "dv_pal_4_3", "vp9_opus_webm",
        "screen_recording_444", "matroska_named_mp4", "late_sound", "early_sound", "ntsc_drop_frame_mov",
        "vp9_webm_30", "vp9_opus_webm_30", "av1_opus_mp4", "phone_variable_rate", "xvid_packed_avi",
        "broadcast_ts_jump", "xvid_mp3_avi",
        "ntsc_long_gop_mov"};
    return names;
}

const MovieKind& movieKind(const std::string& name)
{
    static const std::map<std::string, MovieKind> kinds = makeKinds();
    static const MovieKind missing;
    const auto found = kinds.find(name);
    EXPECT_NE(found, kinds.end()) << "the maker made no " << name;
    return found != kinds.end() ? found->second : missing;
}

int readFrameNumber(const QImage& picture)
{
    constexpr int kCells = 18;
    const int strip = picture.height() / 8;
    if (picture.width() < kCells * 2 || strip < 4)
        return -1;
    // Each cell's upper half and lower half: one white, the other black.
    int number = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const int x = static_cast<int>((cell + 0.5) * picture.width() / kCells);
        const int upper = qGray(picture.pixel(x, strip / 4));
        const int lower = qGray(picture.pixel(x, strip * 3 / 4));
        if (std::abs(upper - lower) < 96)
            return -1;
        const bool bit = upper > lower;
        if ((cell == 0 && !bit) || (cell == kCells - 1 && bit))
            return -1;
        if (cell > 0 && cell < kCells - 1 && bit)
            number |= 1 << (cell - 1);
    }
    return number;
}

double toneSeconds(const std::vector<float>& samples, double seconds)
{
    constexpr double kRate = 48000;
    const auto from = static_cast<std::size_t>(std::max(1.0, (seconds - 0.05) * kRate));
    const auto to = std::min(samples.size(), static_cast<std::size_t>((seconds + 0.05) * kRate));
    // The rising zero crossings, placed between samples.
    std::vector<double> crossings;
    for (std::size_t i = from; i < to; ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    if (crossings.size() < 20)
        return std::nan("");
    const double pitch = static_cast<double>(crossings.size() - 1) * kRate / (crossings.back() - crossings.front());
    return (pitch - 300) / 100;
}

}  // namespace moviekinds

using moviekinds::MovieKind;

void MovieKinds::SetUp()
{
    NSApplication__::install();
    ASSERT_FALSE(kind().file.empty());
}

void MovieKinds::TearDown()
{
    for (NSWindow* window : NSWindow::windows())
        if (Movie_Display_Class__* display = Movie_Display_Object(window->windowRef_()))
            delete display;
}

Movie_Display_Class__* MovieKinds::openInWindow()
{
    FSRef ref{};
    const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kind().file.string()));
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(path.get(), &ref), 0);
    WindowRef window = nullptr;
    QTMovie* movie = nullptr;
    Open_Movie_with_Window_Using_FSRef(&ref, 0, 0, &window, 0, &movie);
    Movie_Display_Class__* display = window ? Movie_Display_Object(window) : nullptr;
    if (display)
        EXPECT_TRUE(testsupport::runUntil([display] { return display->c_ns_Window_MD->isVisible(); }, 5));
    return display;
}

QImage MovieKinds::shownPicture(Movie_Display_Class__& display)
{
    EXPECT_TRUE(platform::media::waitForMoviePictures(display.q_Movie_MD, 60 * testsupport::kSlowdown));
    testsupport::runUntil([] { return false; }, 0.05);
    QTMovieView* view = display.qt_Movie_View;
    const NSRect picture = view->topDownRectFromLocal_(view->pictureRect());
    return view->widget_()->grab().toImage().copy(
        static_cast<int>(std::lround(picture.origin.x)), static_cast<int>(std::lround(picture.origin.y)),
        static_cast<int>(std::lround(picture.size.width)), static_cast<int>(std::lround(picture.size.height)));
}

int MovieKinds::shownFrame(Movie_Display_Class__& display)
{
    return moviekinds::readFrameNumber(shownPicture(display));
}

double MovieKinds::movieSeconds(Movie_Display_Class__& display)
{
    return GetMovieTime_Seconds(display.q_Movie_MD);
}

namespace {

constexpr UInt16 kLeftKey = 123;
constexpr UInt16 kRightKey = 124;
constexpr UInt16 kHomeKey = 115;
constexpr UInt16 kEndKey = 119;

// One press of an arrow key, released as the stepping loop waits for its next step.
void stepWithArrow(testsupport::ScopedFakeClock& clock, UInt16 key)
{
    movietest::ScriptedPump pump(clock, 1, [key] { platform::injectKey(key, 0, false); });
    ASSERT_TRUE(platform::injectKey(key, 0, true));
}

}  // namespace

TEST_P(MovieKinds, OpensUprightAtItsShape)
{
    const MovieKind& kind = this->kind();
    Movie_Display_Class__* display = openInWindow();
    ASSERT_NE(display, nullptr);
    if (!kind.hasPicture()) {
        // A line of light text where the picture would be.
        QTMovieView* view = display->qt_Movie_View;
        const NSRect area = view->topDownRectFromLocal_(view->movieBounds());
        ASSERT_GE(area.size.height, 20) << "a movie area under the ribbon";
        const QImage shown = view->widget_()->grab().toImage().copy(
            static_cast<int>(area.origin.x), static_cast<int>(area.origin.y), static_cast<int>(area.size.width),
            static_cast<int>(area.size.height));
        int light = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                light += qGray(shown.pixel(x, y)) > 160;
        EXPECT_GT(light, 100) << "the note that the movie has no picture";
        return;
    }
    // As long as its pictures (its sound may end a little later, never earlier).
    const double seconds = kind.seconds();
    EXPECT_GE(GetMovieDuration_Seconds(display->q_Movie_MD), seconds - 0.05);
    EXPECT_LE(GetMovieDuration_Seconds(display->q_Movie_MD), seconds + 0.1);
    Rect natural{};
    GetMovieNaturalBoundsRect(display->q_Movie_MD, &natural);
    EXPECT_EQ(natural.right - natural.left, kind.displayWidth);
    EXPECT_EQ(natural.bottom - natural.top, kind.displayHeight);
    const QImage picture = shownPicture(*display);
    ASSERT_FALSE(picture.isNull());
    EXPECT_NEAR(double(picture.width()) / picture.height(), double(kind.displayWidth) / kind.displayHeight, 0.02)
        << picture.width() << " x " << picture.height() << " on screen";
    EXPECT_EQ(moviekinds::readFrameNumber(picture), 0) << "the first frame, upright";
}

TEST_P(MovieKinds, StepsSeeksAndGoesToTheEndsFrameExactly)
{
    const MovieKind& kind = this->kind();
    if (!kind.hasPicture())
        GTEST_SKIP() << "sound only";
    Movie_Display_Class__* display = openInWindow();
    ASSERT_NE(display, nullptr);
    QTMovie* movie = display->qt_Movie_MD.get();
    // After each move the picture is the frame of the time the window shows.
    const auto expectFrame = [&](int expected, const char* after) {
        const double seconds = movieSeconds(*display);
        EXPECT_EQ(shownFrame(*display), expected) << after << ", at " << seconds << " s";
        EXPECT_EQ(kind.frameAt(seconds), expected) << after << ": the time, " << seconds << " s";
    };
    ASSERT_TRUE(platform::injectKeyStroke(kEndKey, 0));
    expectFrame(kind.frames - 1, "End");
    ASSERT_TRUE(platform::injectKeyStroke(kHomeKey, 0));
    expectFrame(0, "Home");
    stepWithArrow(clock_, kRightKey);
    expectFrame(1, "a step forwards");
    stepWithArrow(clock_, kRightKey);
    expectFrame(2, "a second step forwards");
    stepWithArrow(clock_, kLeftKey);
    expectFrame(1, "a step back");

    for (const int frame : {kind.frames / 3, kind.frames - 2, 3}) {
        SetMovieTimeValue(display->q_Movie_MD,
                          static_cast<TimeValue>(kind.middleOf(frame) * GetMovieTimeScale(display->q_Movie_MD)));
        expectFrame(frame, ("a seek into frame " + std::to_string(frame)).c_str());
        stepWithArrow(clock_, kRightKey);
        expectFrame(frame + 1, "a step forwards after the seek");
        stepWithArrow(clock_, kLeftKey);
        expectFrame(frame, "a step back after it");
    }

    NSWindow* window = display->c_ns_Window_MD;
    const NSRect track = display->c_controller_Overlay_Window->getInsideControllerRect();
    for (const double proportion : {0.62, 0.15, 0.9}) {
        ASSERT_TRUE(platform::injectMouseClick(movietest::globalPoint(window, {track.origin.x + proportion * track.size.width, 7}), 0));
        const double seconds = movieSeconds(*display);
        EXPECT_NEAR(seconds / GetMovieDuration_Seconds(display->q_Movie_MD), proportion, 0.05);
        expectFrame(kind.frameAt(seconds), ("a click in the time slider at " + std::to_string(proportion)).c_str());
    }
    ASSERT_TRUE(platform::injectKeyStroke(kEndKey, 0));
    expectFrame(kind.frames - 1, "End after the clicks");
    ASSERT_TRUE(platform::injectKeyStroke(kHomeKey, 0));
    expectFrame(0, "Home after the clicks");
    EXPECT_EQ(movie->rate(), 0.0f);
}

TEST_P(MovieKinds, PlaysTheFrameOfItsTime)
{
    const MovieKind& kind = this->kind();
    Movie_Display_Class__* display = openInWindow();
    ASSERT_NE(display, nullptr);
    QTMovie* movie = display->qt_Movie_MD.get();
    // A fifth of the movie at a time.
    const double step = kind.hasPicture() ? 0.2 * kind.frames * kind.rateDen / kind.rateNum : 0.5;
    movie->play();
    for (int n = 1; n <= 3; ++n) {
        clock_.advance(step);
        const double seconds = movieSeconds(*display);
        EXPECT_NEAR(seconds, n * step, 0.05) << "playing";
        if (kind.hasPicture())
            EXPECT_EQ(shownFrame(*display), kind.frameAt(seconds)) << "playing, at " << seconds << " s";
    }
    movie->stop();
}

namespace {

struct Luma {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Luma lumaOf(const platform::media::VideoFrame& frame)
{
    Luma luma{frame.width, frame.height, {}};
    for (int y = 0; y < frame.height; ++y)
        luma.pixels.insert(luma.pixels.end(), frame.planes[0] + static_cast<std::ptrdiff_t>(y) * frame.strides[0],
                           frame.planes[0] + static_cast<std::ptrdiff_t>(y) * frame.strides[0] + frame.width);
    return luma;
}

// The luma of the kind's frame as ffmpeg decodes it, upright, deinterlaced when asked, in the range
// of levels given; of the size given, empty when ffmpeg gives no such picture.
Luma ffmpegLuma(const MovieKind& kind, int frame, bool deinterlaced, bool fullRange, int width, int height)
{
    const std::filesystem::path out = kind.file.parent_path() / (kind.name + ".gray");
    const std::string filter = std::string(deinterlaced ? "bwdif=mode=send_frame:parity=auto:deint=interlaced," : "")
                               + "select=eq(n\\," + std::to_string(frame) + ")";
    testsupport::commandOutput("ffmpeg -nostdin -v error -y -i '" + kind.file.string() + "' -vf '" + filter
                               + "' -frames:v 1 -f rawvideo -pix_fmt " + (fullRange ? "yuvj420p" : "yuv420p") + " '" + out.string() + "'");
    std::ifstream in(out, std::ios::binary);
    Luma luma{width, height, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
    in.close();
    std::filesystem::remove(out);
    const std::size_t size = static_cast<std::size_t>(width) * height;
    luma.pixels.resize(luma.pixels.size() >= size * 3 / 2 ? size : 0);
    return luma;
}

double psnr(const Luma& a, const Luma& b)
{
    double squares = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        squares += (a.pixels[i] - b.pixels[i]) * (a.pixels[i] - b.pixels[i]);
    const double mean = squares / static_cast<double>(a.pixels.size());
    return mean > 0 ? 10 * std::log10(255.0 * 255.0 / mean) : 99;
}

// The share of pixels that stand out against both the line above and the line below in the same
// direction, as where the two fields of a moving picture are woven together.
double combing(const Luma& luma)
{
    long combed = 0;
    for (int y = 1; y + 1 < luma.height; ++y)
        for (int x = 0; x < luma.width; ++x) {
            const int here = luma.at(x, y);
            combed += (here - luma.at(x, y - 1)) * (here - luma.at(x, y + 1)) > 30 * 30;
        }
    return static_cast<double>(combed) / (static_cast<double>(luma.width) * (luma.height - 2));
}

}  // namespace

// The picture in the middle of the movie is the one ffmpeg decodes there, deinterlaced where its
// frames are interlaced (and only there); a movie of woven fields shows no combing.
TEST_P(MovieKinds, ShowsThePictureTheDecoderGives)
{
    const MovieKind& kind = this->kind();
    if (!kind.hasPicture())
        GTEST_SKIP() << "sound only";
    Movie_Display_Class__* display = openInWindow();
    ASSERT_NE(display, nullptr);
    const int frame = kind.frames / 2 + 1;
    SetMovieTimeValue(display->q_Movie_MD, static_cast<TimeValue>(kind.middleOf(frame) * GetMovieTimeScale(display->q_Movie_MD)));
    ASSERT_TRUE(platform::media::waitForMoviePictures(display->q_Movie_MD, 60 * testsupport::kSlowdown));
    const std::vector<platform::media::TrackPicture> pictures = platform::media::moviePictures(display->q_Movie_MD);
    ASSERT_EQ(pictures.size(), 1u);
    const platform::media::VideoFrame& picture = *pictures.front().frame;
    const Luma shown = lumaOf(picture);
    const Luma decoded = ffmpegLuma(kind, frame, true, picture.fullRange, shown.width, shown.height);
    ASSERT_FALSE(decoded.pixels.empty()) << "ffmpeg's frame " << frame << " is not " << shown.width << " x " << shown.height;
    EXPECT_GT(psnr(shown, decoded), 40) << "frame " << frame;
    // Where deinterlacing takes the combing away, it is gone from the picture shown too.
    const Luma woven = ffmpegLuma(kind, frame, false, picture.fullRange, shown.width, shown.height);
    ASSERT_FALSE(woven.pixels.empty());
    if (combing(woven) > 4 * combing(decoded))
        EXPECT_LT(combing(shown), combing(woven) / 4) << "the fields woven together";
}

// A still picture of a frame and the full-screen presentation are upright and at the shape too.
TEST_P(MovieKinds, StillPicturesAndFullScreenAreUprightAtTheShape)
{
    const MovieKind& kind = this->kind();
    if (!kind.hasPicture())
        GTEST_SKIP() << "sound only";
    Movie_Display_Class__* display = openInWindow();
    ASSERT_NE(display, nullptr);
    const int frame = std::min(3, kind.frames - 1);
    const TimeValue time = static_cast<TimeValue>(kind.middleOf(frame) * GetMovieTimeScale(display->q_Movie_MD));
    const platform::media::StillFrame still = GetMoviePict_(display->q_Movie_MD, time, -1);
    ASSERT_TRUE(still.valid());
    EXPECT_EQ(std::make_pair(still.width(), still.height()), std::make_pair(kind.displayWidth, kind.displayHeight));
    QImage picture(still.width(), still.height(), QImage::Format_RGB32);
    for (int y = 0; y < still.height(); ++y)
        for (int x = 0; x < still.width(); ++x)
            picture.setPixel(x, y, still.pixel(x, y));
    EXPECT_EQ(moviekinds::readFrameNumber(picture), frame) << "the still picture";

    SetMovieTimeValue(display->q_Movie_MD, time);
    const WindowRef presented = FULL_SCREEN__Present_Movie(display->qt_Movie_MD.get(), display->q_Movie_MD, 0);
    ASSERT_NE(presented, nullptr);
    Movie_Display_Class__* full = Movie_Display_Object(presented);
    ASSERT_NE(full, nullptr);
    StopMovie(full->q_Movie_MD);
    const QImage shown = shownPicture(*full);
    ASSERT_FALSE(shown.isNull());
    EXPECT_NEAR(double(shown.width()) / shown.height(), double(kind.displayWidth) / kind.displayHeight, 0.02)
        << shown.width() << " x " << shown.height() << " full screen";
    EXPECT_EQ(moviekinds::readFrameNumber(shown), kind.frameAt(movieSeconds(*full))) << "full screen";
    NSWindow::fromWindowRef(presented)->close();
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovieKinds, testing::ValuesIn(moviekinds::kindNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
