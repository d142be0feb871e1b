// The grabber capture window on the test camera: one window, the picture sized by scale and
// proportion within their limits, the place kept across openings; and a quick recording that
// records three parts (an Update and a pause between them), joins them into the package's movie
// and saves the timeline coded during it, with a backup; what a recording tells other computers
// and the analyst when it stops.
#include "capture/older/grabber_window.h"
#include "app/menus/carbon_menu_translation.h"
#include "core/text/bytestrings.h"
#include "platform/appkit/controls/menu.h"

#include "capture/older/countdown_window.h"
#include "capture/older/grabber_operations.h"
#include "capture/recorder_entry.h"
#include "model/capture/legacy_capture_state.h"
#include "codewindow/legacy/code_input.h"
#include "core/flags.h"
#include "codewindow/legacy/code_input_ribbon.h"
#include "codewindow/legacy/code_input_window.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/clock.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/timer.h"
#include "platform/cf/url.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/media/qtmovie.h"
#include "platform/toolbox/events.h"
#include "remote/command_packet.h"
#include "remote/outbound_connections.h"
#include "support/environment.h"
#include "capture/one_button_code_window.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "timeline/documents/new_timeline.h"
#include "timeline/window/timeline_window.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/windows/window_order.h"
#include "ui/preferences/preferences_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new folder set as the quick-capture folder for one test, removed with its contents after it.
class QuickCaptureFolder {
public:
    explicit QuickCaptureFolder(const std::string& name) : preference_{CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")}
    {
        std::string pattern = "/tmp/" + name + "_XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
        preference_.setString(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path_.string())).get());
    }
    ~QuickCaptureFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            fs::remove_all(path_, ignored);
    }
    QuickCaptureFolder(const QuickCaptureFolder&) = delete;
    QuickCaptureFolder& operator=(const QuickCaptureFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    ScopedPreference preference_;
    fs::path path_;
};

class GrabberWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("QUILL_CAPTURE_TEST_CAMERA", "1", 1);
        for (CFStringRef file : {CFSTR("Capture window position"), CFSTR("Capture Video preferences"),
                                 CFSTR("Capture Sound preferences")})
            APPLICATION_PREFERENCES___Delete_File(file);
        prompts_.reset();
    }
    void TearDown() override
    {
        for (const CFRef<NSTimer*>& driver : drivers_)   // a test left early: its steps name its locals
            driver->invalidate();
        drivers_.clear();
        testsupport::runQueuedWork();   // a recording's window closes itself after it
        closeAll();
        ::unsetenv("QUILL_CAPTURE_TEST_CAMERA");
    }
    // A timer taking the test's steps every 50 ms, stopped by the test or at its end.
    NSTimer* drive(std::function<void(NSTimer*)> steps)
    {
        NSTimer* driver = NSTimer::scheduledTimerWithTimeInterval(0.05, true, std::move(steps));
        if (driver)
            drivers_.push_back(CFRef<NSTimer*>::retain(driver));
        return driver;
    }
    static void closeAll()
    {
        while (Capture_VX2_class__* open = GRABBER__Front_Window())
            NSWindow::fromWindowRef(open->window_ref)->close();
    }
    static Capture_VX2_class__* openWindow()
    {
        Create_new_Capture_Class_Window_or_Start_Capture__VX2(0);
        Capture_VX2_class__* window = GRABBER__Front_Window();
        if (window)
            testsupport::runUntil([&] { return window->video_height > 0; }, 10 * testsupport::kSlowdown);
        return window;
    }
    static std::pair<SInt32, SInt32> pictureSize(const Capture_VX2_class__& window)
    {
        const Rect r = window.Get_Rect_To_Show_Video();
        return {r.right - r.left, r.bottom - r.top};
    }

    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    ScopedPreference captureType_{CFSTR("Capture"), CFSTR("Capture_type")};
    std::vector<CFRef<NSTimer*>> drivers_;
};

TEST_F(GrabberWindowTest, OneWindowWhosePictureFollowsScaleAndProportionWithinTheirLimits)
{
    Capture_VX2_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->hasGrabber());
    EXPECT_EQ(pictureSize(*window), std::make_pair(320, 180));   // half the 640 x 360 camera
    EXPECT_EQ(Create_new_Capture_Class_Window_or_Start_Capture__VX2(0), nullptr);
    EXPECT_EQ(Count_Windows_of_Type(CAPTURE_VX2_WINDOW), 1);
    EXPECT_EQ(Quillmatch_Preferences::long_forPane_withKey(CFSTR("Capture"), CFSTR("Capture_type")), 0);

    struct Case {
        double scale;
        double aspect;
        double expectedScale;
        double expectedAspect;
        std::pair<SInt32, SInt32> picture;
    };
    for (const Case& c : {Case{3, 4, 2, 1, {720, 720}}, Case{0.1, 0, 0.125, 0, {80, 45}},
                          Case{1, 16.0 / 9, 1, 16.0 / 9, {640, 360}}, Case{0.25, 0.2, 0.25, 1, {90, 90}}}) {
        window->Resize_Capture_Window_VX2(c.scale, c.aspect, 1);
        EXPECT_DOUBLE_EQ(window->video_scale, c.expectedScale) << c.scale;
        EXPECT_DOUBLE_EQ(window->video_aspect, c.expectedAspect) << c.aspect;
        EXPECT_EQ(pictureSize(*window), c.picture) << c.scale << " " << c.aspect;
    }
    EXPECT_EQ(Resize_Capture_Window_VX2("HALF SIZE, 16 x 9"), 0);
    EXPECT_EQ(pictureSize(*window), std::make_pair(320, 180));
    EXPECT_EQ(Resize_Capture_Window_VX2("\xC3\xA9igth size"), 0);   // accents do not count
    EXPECT_DOUBLE_EQ(window->video_scale, 0.125);
    EXPECT_EQ(Resize_Capture_Window_VX2("double size"), -1);

    window->Resize_Capture_Window_VX2(1, 0, 1);
    closeAll();
    const GrabberWindowPosition kept = GRABBER__Read_Window_Position();
    EXPECT_DOUBLE_EQ(kept.scale, 1);
    EXPECT_GT(kept.rect.right, kept.rect.left);
    window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(pictureSize(*window), std::make_pair(640, 360));
}

TEST_F(GrabberWindowTest, TheIdlerVisitsAnOpenGrabberAtMostEvery15msAndRestsOnceNoneIsOpen)
{
    Capture_VX2_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->hasGrabber());
    EXPECT_EQ(g_Capture_VX2_window_opened, 1);
    {
        const double base = platform::clock().uptimeSeconds() + 1000;
        testsupport::ScopedFakeClock clock(base);
        struct Turn {
            double after;
            double stamped;
        };
        for (const Turn& t : {Turn{0, 0}, Turn{0.01, 0}, Turn{0.01, 0.02}, Turn{0.014, 0.02}, Turn{0.002, 0.036}}) {
            clock.advance(t.after);
            Idle_Sequence_Grabbers_VX2();
            EXPECT_NEAR(window->last_idle_time - base, t.stamped, 1e-6) << t.after;
            EXPECT_EQ(g_Capture_VX2_window_opened, 1);
        }
    }
    closeAll();
    Idle_Sequence_Grabbers_VX2();
    EXPECT_EQ(g_Capture_VX2_window_opened, 0) << "no grabber window: the idler rests";
    window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_Capture_VX2_window_opened, 1) << "a new window wakes it";
}

void escapeKey(UInt32 kind)
{
    OpaqueEventRef key;
    key.eventClass = kEventClassKeyboard;
    key.eventKind = kind;
    key.keyCode = 53;
    platform::recordInputEvent(key);
}

TEST_F(GrabberWindowTest, FullScreenShowsTwiceThePictureCentredWithoutRibbonUntilEscape)
{
    Capture_VX2_class__* windowed = openWindow();
    ASSERT_NE(windowed, nullptr);
    windowed->Resize_Capture_Window_VX2(0.25, 0, 1);
    g_CAPTURING = 1;   // a recording keeps its window
    Open_Capture_Class_Window_FULL_SCREEN();
    g_CAPTURING = 0;
    EXPECT_EQ(GRABBER__Front_Window(), windowed);

    struct Seen {
        bool borderless = false;
        SInt32 ribbon = -1;
        std::pair<SInt32, SInt32> picture;
        Rect bounds{};
        float alpha = 0;
    } seen;
    Rect screen{};
    NSTimer* driver = drive([&](NSTimer* timer) {
        Capture_VX2_class__* full = GRABBER__Front_Window();
        if (!full || full->video_height == 0)
            return;
        float alpha = 0;
        std::ignore = GetWindowAlpha(full->window_ref, &alpha);
        if (alpha < 1)
            return;   // still fading in
        seen = {NSWindow::fromWindowRef(full->window_ref)->styleMask() == NSWindowStyleMaskBorderless, full->ribbon_height,
                pictureSize(*full), {}, alpha};
        EXPECT_EQ(GetWindowBounds(full->window_ref, kWindowContentRgn, &seen.bounds), noErr);
        const auto all = platform::screens().screens();
        screen = {0, 0, static_cast<SInt16>(all.front().frame.size.height), static_cast<SInt16>(all.front().frame.size.width)};
        timer->invalidate();
        escapeKey(kEventRawKeyDown);
    });
    Open_Capture_Class_Window_FULL_SCREEN();
    escapeKey(kEventRawKeyUp);
    driver->invalidate();

    EXPECT_TRUE(seen.borderless);
    EXPECT_EQ(seen.ribbon, 0);
    EXPECT_EQ(seen.picture, std::make_pair(1280, 720));   // twice the 640 x 360 camera
    EXPECT_EQ(seen.bounds.right - seen.bounds.left, 1280);
    EXPECT_EQ(seen.bounds.bottom - seen.bounds.top, 720);
    EXPECT_EQ(seen.bounds.left, (screen.right - 1280) / 2);
    EXPECT_EQ(seen.bounds.top, (screen.bottom - 720) / 2);
    EXPECT_FLOAT_EQ(seen.alpha, 1);

    // Afterwards the windowed one is open again at its own scale.
    Capture_VX2_class__* reopened = GRABBER__Front_Window();
    ASSERT_NE(reopened, nullptr);
    EXPECT_DOUBLE_EQ(GRABBER__Read_Window_Position().scale, 0.25);
    EXPECT_FALSE(reopened->full_screen);
    EXPECT_DOUBLE_EQ(reopened->video_scale, 0.25);
    EXPECT_EQ(Count_Windows_of_Type(CAPTURE_VX2_WINDOW), 1);
}

TEST_F(GrabberWindowTest, TheFullScreenWindowRecordsIntoAPackage)
{
    const QuickCaptureFolder quick("grabber_full_screen");
    const fs::path& folder = quick.path();

    // Once the window shows the camera: record, stop after a second and a half, then Escape.
    Capture_VX2_class__* recordedIn = nullptr;
    NSTimer* starter = drive([&](NSTimer* timer) {
        Capture_VX2_class__* full = GRABBER__Front_Window();
        if (!full || full->video_height == 0)
            return;
        timer->invalidate();
        recordedIn = full;
        CAPTURE__Quick_start(0, CFSTR("Full screen"));
        escapeKey(kEventRawKeyDown);
    });
    double since = 0;
    NSTimer* stopper = drive([&](NSTimer* timer) {
        const double now = platform::clock().uptimeSeconds();
        if (!g_CAPTURING || GRABBER__Front_Window() == nullptr || GRABBER__Front_Window()->movie_parts.count() == 0)
            return;
        if (since == 0)
            since = now;
        else if (now - since >= 1.5 * testsupport::kSlowdown) {
            timer->invalidate();
            CAPTURE__Quick_Stop(0);
        }
    });
    Open_Capture_Class_Window_FULL_SCREEN();
    escapeKey(kEventRawKeyUp);
    starter->invalidate();
    stopper->invalidate();

    ASSERT_NE(recordedIn, nullptr);
    EXPECT_EQ(g_CAPTURING, 0);
    EXPECT_EQ(GRABBER__Front_Window(), nullptr);   // none was open before
    const fs::path movie = folder / "Full screen.WQpkg" / "Full screen.mov";
    ASSERT_TRUE(fs::is_regular_file(movie));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movie.string())).get(), kCFURLPOSIXPathStyle, false));
    QTMovie* joined = QTMovie::movieWithURL(url.get());
    ASSERT_NE(joined, nullptr);
    EXPECT_GT(static_cast<double>(joined->duration().timeValue) / joined->duration().timeScale, 1.0);
    testsupport::closeTimelines();
}

TEST_F(GrabberWindowTest, InOverlayModeTheCamerasFramesFillTheWindowUnderTheRedLine)
{
    g_MUNG_CAPTURE_MODE = 1;
    Capture_VX2_class__* window = openWindow();
    g_MUNG_CAPTURE_MODE = 0;
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->pMungData, nullptr);
    EXPECT_TRUE(window->pMungData->grabbing);
    EXPECT_TRUE(testsupport::runUntil([&] { return window->pMungData->frame_count > 2; }, 10 * testsupport::kSlowdown));
    window->Dispose_Memory_for_Sequence_Grabber_Video_and_Sound_Channels();   // no frame arrives while it is read

    Rect port{};
    GetWindowPortBounds(window->window_ref, &port);
    const Rect bounds = window->pMungData->bounds;
    EXPECT_EQ(bounds.right - bounds.left, port.right - port.left);
    EXPECT_EQ(bounds.bottom - bounds.top, port.bottom - port.top);
    const GWorldPtr world = window->pMungData->offscreen;
    for (SInt16 at : {SInt16(0), SInt16(40), SInt16(100)})
        EXPECT_EQ(GWorldPixel(world, at, at), 0xFFFF0000u) << at;
    int pictured = 0;   // the camera's picture, not the black the world starts with
    for (SInt16 h = bounds.left; h < bounds.right; ++h)
        pictured += (GWorldPixel(world, h, static_cast<SInt16>(bounds.bottom - 20)) & 0xFFFFFF) != 0;
    EXPECT_GT(pictured, (bounds.right - bounds.left) / 2);

    // The last frame reaches the window's content.
    testsupport::runUntil([] { return false; }, 0.2);
    SetPortWindowPort(window->window_ref);
    RGBColor onLine{};
    GetCPixel(100, 100, &onLine);
    SetPort(nullptr);
    EXPECT_EQ(onLine.red >> 8, 255);
    EXPECT_EQ(onLine.green >> 8, 0);
    EXPECT_EQ(onLine.blue >> 8, 0);
}

TEST_F(GrabberWindowTest, MissingPlaceFileGivesTheDefaults)
{
    const GrabberWindowPosition position = GRABBER__Read_Window_Position();
    EXPECT_DOUBLE_EQ(position.scale, 0.5);
    EXPECT_DOUBLE_EQ(position.aspect, 0);
    EXPECT_EQ(position.rect.right, position.rect.left);
}

TEST_F(GrabberWindowTest, AQuickRecordingJoinsItsPartsIntoThePackagesMovieAndSavesTheTimeline)
{
    const QuickCaptureFolder quick("grabber_recording");
    const fs::path& folder = quick.path();
    ASSERT_NE(openWindow(), nullptr);

    // Part 1 for a second, Update, part 2, a pause of a second, part 3, stop.
    int step = 0;
    double since = 0;
    NSTimer* driver = drive([&](NSTimer* timer) {
        Capture_VX2_class__* window = GRABBER__Front_Window();
        const SInt32 parts = window ? window->movie_parts.count() : 0;
        const double now = platform::clock().uptimeSeconds();
        const auto after = [&](double seconds) { return now - since >= seconds * testsupport::kSlowdown; };
        if (step == 0 && g_CAPTURING && parts == 1) {
            since = now;
            step = 1;
        } else if (step == 1 && after(1)) {
            EXPECT_EQ(CAPTURE__Signal_front_Capture_Window_to_UPDATE(0), 0);
            step = 2;
        } else if (step == 2 && parts == 2) {
            since = now;
            step = 3;
        } else if (step == 3 && after(1)) {
            CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME();
            since = now;
            step = 4;
        } else if (step == 4 && g_CAPTURING_and_PAUSED && after(1)) {
            EXPECT_EQ(CAPTURE__Signal_front_Capture_Window_to_UPDATE(0), -1);   // not while paused
            CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME();
            step = 5;
        } else if (step == 5 && parts == 3 && !g_CAPTURING_and_PAUSED) {
            since = now;
            step = 6;
        } else if (step == 6 && after(1)) {
            CAPTURE__Quick_Stop(0);
            timer->invalidate();
        }
    });
    ASSERT_NE(driver, nullptr);
    const SInt32 longNames = std::exchange(g_LONG_FILE_NAMES___allow, 1);   // as the program runs
    CAPTURE__Quick_start(0, CFSTR("Cup: final"));
    g_LONG_FILE_NAMES___allow = longNames;
    driver->invalidate();
    EXPECT_EQ(step, 6);
    EXPECT_EQ(g_CAPTURING, 0);

    const fs::path package = folder / "Cup  final.WQpkg";
    for (const char* part : {"captured movie part 0001", "captured movie part 0002", "captured movie part 0003"})
        EXPECT_TRUE(fs::is_regular_file(package / "MOVIE DATA folder" / part)) << part;
    EXPECT_FALSE(fs::exists(package / "MOVIE DATA folder" / "captured movie part 0004"));
    EXPECT_TRUE(fs::is_regular_file(package / "Cup  final.TLcodes"));
    ASSERT_TRUE(fs::is_regular_file(package / "Cup  final.mov"));
    EXPECT_TRUE(fs::is_regular_file(package / "backup movie reference 0001"));
    EXPECT_TRUE(fs::is_regular_file(package / "Capture Edit List.xls")) << "the edit list written as the recording ends";

    Capture_VX2_class__* window = GRABBER__Front_Window();
    ASSERT_NE(window, nullptr);
    double recorded = 0;
    for (SInt32 n = 1; n <= 3; ++n)
        recorded += window->movie_parts.part(n)->real_duration;
    EXPECT_GT(window->movie_parts.Calculate_SecondsN_total_gap_between_captured_Movie_parts(), 0.5);
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((package / "Cup  final.mov").string())).get(),
        kCFURLPOSIXPathStyle, false));
    QTMovie* joined = QTMovie::movieWithURL(url.get());
    ASSERT_NE(joined, nullptr);
    const double seconds = static_cast<double>(joined->duration().timeValue) / joined->duration().timeScale;
    EXPECT_NEAR(seconds, recorded, 0.2);
    EXPECT_GT(seconds, 2);
    Time_Line__* timeline = timelineOfWindow(window->recording_timeline_window);
    ASSERT_NE(timeline, nullptr);
    EXPECT_NEAR(timeline->movie_duration(), seconds, 0.01);
    testsupport::closeTimelines();
}

TEST_F(GrabberWindowTest, APartFileThatCannotBeReadIsToldAndTheOtherPartsStillJoin)
{
    const QuickCaptureFolder quick("grabber_lost_part");
    const fs::path& folder = quick.path();
    const fs::path first = folder / "Lost part.WQpkg" / "MOVIE DATA folder" / "captured movie part 0001";
    ASSERT_NE(openWindow(), nullptr);

    // Part 1 for a second, Update, part 2 for a second; part 1's file goes before the stop.
    int step = 0;
    double since = 0;
    NSTimer* driver = drive([&](NSTimer* timer) {
        Capture_VX2_class__* window = GRABBER__Front_Window();
        const SInt32 parts = window ? window->movie_parts.count() : 0;
        const double now = platform::clock().uptimeSeconds();
        if (step == 0 && g_CAPTURING && parts == 1) {
            since = now;
            step = 1;
        } else if (step == 1 && now - since >= testsupport::kSlowdown) {
            CAPTURE__Signal_front_Capture_Window_to_UPDATE(0);
            step = 2;
        } else if (step == 2 && parts == 2) {
            since = now;
            step = 3;
        } else if (step == 3 && now - since >= testsupport::kSlowdown) {
            fs::remove(first);
            CAPTURE__Quick_Stop(0);
            timer->invalidate();
        }
    });
    CAPTURE__Quick_start(0, CFSTR("Lost part"));
    driver->invalidate();
    ASSERT_EQ(step, 3);

    std::vector<std::string> told;
    for (const auto& shown : prompts_.shown())
        told.push_back(shown.alert.messageText);
    EXPECT_NE(std::ranges::find(told, "Could not open movie."), told.end());
    EXPECT_NE(std::ranges::find(told, "Could not save 'Lost part'."), told.end());
    Capture_VX2_class__* window = GRABBER__Front_Window();
    ASSERT_NE(window, nullptr);
    Time_Line__* timeline = timelineOfWindow(window->recording_timeline_window);
    ASSERT_NE(timeline, nullptr);
    EXPECT_NEAR(timeline->movie_duration(), window->movie_parts.part(2)->real_duration, 0.2);
    EXPECT_GT(timeline->movie_duration(), 0.5);
    testsupport::closeTimelines();
}

TEST_F(GrabberWindowTest, PauseAndResumeGoToTheRecorderWhenItIsTheFrontEndElseToThisWindow)
{
    Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Capture"), CFSTR("Capture_type"), 0);
    EXPECT_EQ(CAPTURE__Pause_front_Capture_Window(), -1);   // no grabber window
    EXPECT_EQ(CAPTURE__Resume_front_Capture_Window(), -1);
    Capture_VX2_class__* window = openWindow();
    ASSERT_NE(window, nullptr);

    Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Capture"), CFSTR("Capture_type"), 1);
    EXPECT_EQ(CAPTURE__Pause_front_Capture_Window(), 0);
    EXPECT_EQ(window->pending_command, kGrabberNoCommand);
    EXPECT_EQ(CAPTURE__Resume_front_Capture_Window(), 0);
    EXPECT_EQ(window->pending_command, kGrabberNoCommand);

    Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Capture"), CFSTR("Capture_type"), 0);
    EXPECT_EQ(CAPTURE__Pause_front_Capture_Window(), 0);
    EXPECT_EQ(window->pending_command, kGrabberPause);
    EXPECT_EQ(CAPTURE__Resume_front_Capture_Window(), 0);
    EXPECT_EQ(window->pending_command, kGrabberResume);
    window->pending_command = kGrabberNoCommand;
}

TEST_F(GrabberWindowTest, PauseResumeUpdateAndStopReachTheOtherComputers)
{
    std::vector<std::string> sent;
    COMM__connections::setTransport([&](const COMM__request& request) { sent.push_back(request.command); });
    const ScopedPreference communicationOn{CFSTR("Communication"), CFSTR("kill_all"), false};
    COMM__connections& list = COMM__client_connections();
    list.add_connection("127.0.0.1", 9093, "", 1, true, false);
    list.set_time_difference("127.0.0.1", 9093, 0);
    Capture_VX2_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    g_CAPTURING = 1;

    struct Case {
        const char* what;
        SInt32 paused;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"pause", 0, [] { CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME(); }, {"record_pause"}},
        {"resume", 1, [] { CAPTURE__Signal_front_Capture_Window_to_PAUSE_or_RESUME(); }, {"record_resume"}},
        {"update", 0, [] { CAPTURE__Signal_front_Capture_Window_to_UPDATE(1); }, {"record_update"}},
        {"update unsent", 0, [] { CAPTURE__Signal_front_Capture_Window_to_UPDATE(0); }, {}},
        {"update while paused", 1, [] { CAPTURE__Signal_front_Capture_Window_to_UPDATE(1); }, {}},
        {"stop", 0, [] { CAPTURE__Quick_Stop(1); }, {"record_stop"}},
        {"stop unsent", 0, [] { CAPTURE__Quick_Stop(0); }, {}},
    };
    for (const Case& c : cases) {
        sent.clear();
        g_CAPTURING_and_PAUSED = c.paused;
        c.act();
        EXPECT_EQ(sent, c.expected) << c.what;
    }
    EXPECT_EQ(g_break_out_of_capturing, 1);

    g_CAPTURING = 0;
    g_CAPTURING_and_PAUSED = 0;
    g_break_out_of_capturing = 0;
    window->pending_command = kGrabberNoCommand;
    COMM__connections::setTransport(nullptr);
    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
}

// Every part's start and the recording's end go out as command packets whatever ends it; other
// computers told to record (a quick start with send) are told to stop when the recording stops by
// itself, and once only when stopped with send.
TEST_F(GrabberWindowTest, ARecordingTellsEachPartAndItsEndWhateverStopsIt)
{
    const QuickCaptureFolder quick("grabber_sends");
    const fs::path& folder = quick.path();
    const ScopedPreference communicationOn{CFSTR("Communication"), CFSTR("kill_all"), false};
    std::vector<std::string> commands;
    std::vector<std::string> packets;
    COMM__connections::setTransport([&](const COMM__request& request) { commands.push_back(request.command); });
    COMM__setPacketSender([&](const std::string& text) {
        const auto from = text.find("<COMMAND>") + 9;
        packets.push_back(text.substr(from, text.find("</COMMAND>") - from));
    });
    COMM__connections& list = COMM__client_connections();
    list.add_connection("127.0.0.1", 9093, "", 1, true, false);
    list.set_time_difference("127.0.0.1", 9093, 0);

    const auto endWithSend = [] { CAPTURE__Quick_Stop(1); };
    const auto countdown = [] { g_break_out_of_capture_at_Seconds = CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1904; };
    const auto battery = [] { GRABBER__Front_Window()->battery_too_low = 1; };
    struct Case {
        const char* what;
        long send;
        bool update;   // an Update first
        std::function<void()> stop;
        std::vector<std::string> packets;
        std::vector<std::string> commands;
    };
    const std::vector<std::string> oneStart{"RECORD_START", "RECORD_STOP"};
    const std::vector<std::string> toldToRecord{"record", "record_stop"};
    const Case cases[] = {
        {"end", 1, false, endWithSend, oneStart, toldToRecord},
        {"update, end", 1, true, endWithSend, {"RECORD_START", "RECORD_START", "RECORD_STOP"}, toldToRecord},
        {"countdown", 1, false, countdown, oneStart, toldToRecord},
        {"battery", 1, false, battery, oneStart, toldToRecord},
        {"battery, others not told", 0, false, battery, oneStart, {}},
    };
    for (const Case& c : cases) {
        commands.clear();
        packets.clear();
        ASSERT_NE(openWindow(), nullptr) << c.what;
        // Each step waits half a second into its part: a part that is starting clears the command.
        bool updated = !c.update;
        bool stopped = false;
        SInt32 seen = 0;
        double since = 0;
        NSTimer* driver = drive([&](NSTimer* timer) {
            Capture_VX2_class__* window = GRABBER__Front_Window();
            const SInt32 parts = window && g_CAPTURING ? window->movie_parts.count() : 0;
            const double now = platform::clock().uptimeSeconds();
            if (parts != seen) {
                seen = parts;
                since = now;
            }
            if (parts == 0 || now - since < 0.5 * testsupport::kSlowdown)
                return;
            if (!updated) {
                CAPTURE__Signal_front_Capture_Window_to_UPDATE(0);
                updated = true;
            } else if (!stopped && parts == (c.update ? 2 : 1)) {
                c.stop();
                stopped = true;
                timer->invalidate();
            }
        });
        CAPTURE__Quick_start(c.send, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.what)).get());
        driver->invalidate();
        g_break_out_of_capture_at_Seconds = 0;
        EXPECT_TRUE(stopped) << c.what;
        EXPECT_EQ(packets, c.packets) << c.what;
        EXPECT_EQ(commands, c.commands) << c.what;
        testsupport::closeTimelines();
        closeAll();
    }

    COMM__setPacketSender(nullptr);
    COMM__connections::setTransport(nullptr);
    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
}

TEST_F(GrabberWindowTest, ARecordingThatStopsByItselfSaysWhy)
{
    struct Case {
        GrabberStopReason reason;
        const char* shown;   // null: nothing
    };
    const Case cases[] = {
        {GrabberStopReason::diskFull, "Capturing was stopped because the disk 'Match Disk' is full.  If you wish to continue "
                                      "capturing please restart capturing to another disk."},
        {GrabberStopReason::battery, "Capturing was stopped because the battery was too low."},
        {GrabberStopReason::countdown, "Capturing was stopped by the countdown timer at 21:45:07."},
        {GrabberStopReason::failed, "Capturing was stopped because the process was not working correctly.  You may need to "
                                    "restart the computer."},
        {GrabberStopReason::user, nullptr},
    };
    for (const Case& c : cases) {
        prompts_.reset();
        GRABBER__Tell_Stop_Reason(c.reason, "Match Disk", "21:45:07");
        if (!c.shown) {
            EXPECT_TRUE(prompts_.shown().empty());
            continue;
        }
        ASSERT_EQ(prompts_.shown().size(), 1u) << c.shown;
        EXPECT_EQ(prompts_.shown()[0].alert.messageText, c.shown);
    }
}

// With the recorder windows as the front end a quick start tells no other computer itself, and
// one with a name but no quick-capture folder does nothing.
TEST_F(GrabberWindowTest, AQuickStartForTheRecorderWithANameButNoFolderDoesNothing)
{
    captureType_.setInteger(1);
    ScopedPreference quickFolder{CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")};
    quickFolder.setString(CFSTR(""));
    const ScopedPreference communicationOn{CFSTR("Communication"), CFSTR("kill_all"), false};
    std::vector<std::string> commands;
    COMM__connections::setTransport([&](const COMM__request& request) { commands.push_back(request.command); });
    COMM__connections& list = COMM__client_connections();
    list.add_connection("127.0.0.1", 9093, "", 1, true, false);
    list.set_time_difference("127.0.0.1", 9093, 0);

    EXPECT_EQ(CAPTURE__Quick_start(1, CFSTR("Named")), 0);
    EXPECT_FALSE(RECORDER__windowExists());
    EXPECT_EQ(GRABBER__Front_Window(), nullptr);
    EXPECT_TRUE(commands.empty());

    COMM__connections::setTransport(nullptr);
    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
}

// The code windows of a recording code (capture coding when the recorder windows are the front
// end), edit while it pauses and code again when it resumes, whether or not coding during capture
// is allowed; with the grabber alone their Code and Edit buttons are dimmed.
TEST_F(GrabberWindowTest, CodeWindowsCodeThroughARecordingAndEditWhileItPauses)
{
    const ScopedPreference allowCoding{CFSTR("Capture"), CFSTR("allow_coding"), false};
    Code_Input_class__* code = Create_New_Code_Input_Window(true);
    ASSERT_NE(code, nullptr);
    const auto dimmed = [&](SInt32 number) { return CODE_INPUT__Ribbon_Button(*code, number)->dimmed; };
    g_CAPTURING = 1;
    struct Case {
        long captureType;
        SInt32 firstPartMode;
        bool dimmed;
    };
    for (const Case& c : {Case{1, kCodingModeCapture, false}, Case{0, kCodingModeCode, true}}) {
        Quillmatch_Preferences::setLong_forPane_withKey_withLong(CFSTR("Capture"), CFSTR("Capture_type"), c.captureType);
        code->c_coding_mode = kCodingModeEdit;
        Prepare_CODE_INPUT_windows_and_add_CODES_for_FIRST_RECORD();
        EXPECT_EQ(code->c_coding_mode, c.firstPartMode) << c.captureType;
        EXPECT_EQ(dimmed(kRibbonCode), c.dimmed) << c.captureType;
        EXPECT_EQ(dimmed(kRibbonEdit), c.dimmed) << c.captureType;
        Prepare_CODE_INPUT_windows_for_PAUSE_during_CAPTURE();
        EXPECT_EQ(code->c_coding_mode, kCodingModeEdit) << c.captureType;
        Prepare_CODE_INPUT_windows_for_RECORD_following_a_PAUSE_during_CAPTURING();
        EXPECT_EQ(code->c_coding_mode, kCodingModeCode) << c.captureType;
    }
    g_CAPTURING = 0;
    NSWindow::fromWindowRef(code->c_window)->close();
}

// The recording's timeline gets a row for each auto-populating code of a code window, and the
// code windows' buttons work again once it has ended.
TEST_F(GrabberWindowTest, ARecordingsTimelineGetsTheCodeWindowsRows)
{
    const QuickCaptureFolder quick("grabber_rows");
    const fs::path& folder = quick.path();
    ASSERT_NE(openWindow(), nullptr);
    Code_Input_class__* code = Create_New_Code_Input_Window(true);
    ASSERT_NE(code, nullptr);
    Click_Object_class__* shot = code->button(code->Add_New_Code_Object());
    shot->setPrimaryName(CFSTR("Shot"));
    shot->c_auto_populate_ON = 1;

    SInt32 row = 0;
    SInt32 modeWhileRecording = 0;
    NSTimer* driver = drive([&](NSTimer* timer) {
        Capture_VX2_class__* window = GRABBER__Front_Window();
        if (!g_CAPTURING || !window || window->movie_parts.count() != 1)
            return;
        if (Time_Line__* timeline = timelineOfWindow(window->recording_timeline_window))
            row = timeline->Get_Row_with_category_Name_cf(CFSTR("Shot"));
        modeWhileRecording = code->c_coding_mode;
        CAPTURE__Quick_Stop(0);
        timer->invalidate();
    });
    CAPTURE__Quick_start(0, CFSTR("Rows"));
    driver->invalidate();
    EXPECT_GT(row, 0);
    EXPECT_EQ(modeWhileRecording, kCodingModeCode);
    EXPECT_EQ(code->c_coding_mode, kCodingModeEdit);
    EXPECT_FALSE(CODE_INPUT__Ribbon_Button(*code, kRibbonCode)->dimmed);
    EXPECT_FALSE(CODE_INPUT__Ribbon_Button(*code, kRibbonEdit)->dimmed);
    NSWindow::fromWindowRef(code->c_window)->close();
    testsupport::closeTimelines();
}

// A code window codes a grabber recording from its start into the recording's timeline, in capture
// mode while it records and in edit mode after.
TEST_F(GrabberWindowTest, ACodeWindowCodesTheRecordingIntoItsTimeline)
{
    const QuickCaptureFolder quick("grabber_coding");
    ASSERT_NE(openWindow(), nullptr);
    const OneButtonCodeWindow codes(CFSTR("Goal"));

    Time_Line__* recorded = nullptr;
    CodeWindowMode_XB modeWhileRecording = CodeWindowModeEdit_XB;
    SInt32 coded = -1;
    int ticks = 0;
    NSTimer* driver = drive([&](NSTimer* timer) {
        Capture_VX2_class__* window = GRABBER__Front_Window();
        if (!g_CAPTURING || !window || window->movie_parts.count() != 1)
            return;
        ++ticks;
        if (ticks == 1) {
            recorded = timelineOfWindow(window->recording_timeline_window);
            modeWhileRecording = codes.controller().p_mode();
            codes.press(true);
        } else if (ticks == 10) {
            codes.press(false);
            const SInt32 row = recorded ? recorded->Get_Row_with_category_Name_cf(CFSTR("Goal")) : 0;
            coded = row > 0 ? recorded->Get_Number_of_VISIBLE_Instances_In_row(row) : 0;
            CAPTURE__Quick_Stop(0);
            timer->invalidate();
        }
    });
    CAPTURE__Quick_start(0, CFSTR("Coded"));
    driver->invalidate();
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(modeWhileRecording, CodeWindowModeCapture_XB);
    EXPECT_EQ(coded, 1) << "the press pair is in the recording's timeline";
    EXPECT_EQ(codes.controller().p_mode(), CodeWindowModeEdit_XB);
    testsupport::closeTimelines();
}

// The front timeline and the grabber window come in front of a timeline behind, in their order.
TEST_F(GrabberWindowTest, TheWindowSetComesToFrontKeepingItsOrder)
{
    Capture_VX2_class__* grabber = openWindow();
    ASSERT_NE(grabber, nullptr);
    NSWindow* behind = Do_new_Time_Line_Window_from_menu(true, true);
    NSWindow* front = Do_new_Time_Line_Window_from_menu(true, true);
    ASSERT_TRUE(behind && front);
    SelectWindow(grabber->window_ref);
    SelectWindow(behind->windowRef_());
    SelectWindow(front->windowRef_());   // front timeline, a timeline outside the set, the grabber window
    EXPECT_FALSE(CAPTURE__Is_window_to_be_put_in_front_of_black_background(behind->windowRef_()));

    EXPECT_EQ(CAPTURE__Move_All_suitable_windows_forward(), 0);
    std::vector<WindowRef> order;
    for (WindowRef each = GetWindowList(); each; each = GetNextWindow(each))
        if (each == grabber->window_ref || each == front->windowRef_() || each == behind->windowRef_())
            order.push_back(each);
    EXPECT_EQ(order, (std::vector<WindowRef>{front->windowRef_(), grabber->window_ref, behind->windowRef_()}));
    prompts_.queueAnswer(1);   // No: closed without being saved
    prompts_.queueAnswer(1);
    testsupport::closeTimelines();
}

TEST_F(GrabberWindowTest, TheSettingsCommandsOpenTheWindowFirst)
{
    prompts_.queueAnswer(1);   // Cancel
    EXPECT_EQ(DoMenu_Video_Settings_Dialog(), 0);
    Capture_VX2_class__* window = GRABBER__Front_Window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_EQ(prompts_.shown().front().alert.messageText, "Video source");
    prompts_.queueAnswer(1);
    EXPECT_EQ(DoMenu_Sound_Settings_Dialog(), 0);
    EXPECT_EQ(GRABBER__Front_Window(), window);
    ASSERT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(prompts_.shown().back().alert.messageText, "Sound source");
}

TEST_F(GrabberWindowTest, ARecordingStopsWhenTheBatteryRunsLow)
{
    const QuickCaptureFolder quick("grabber_battery");
    const fs::path& folder = quick.path();
    fs::create_directories(folder / "supplies" / "BAT0");
    const auto write = [&](const char* name, const char* text) { std::ofstream(folder / "supplies" / "BAT0" / name) << text << "\n"; };
    write("type", "Battery");
    write("status", "Discharging");
    write("capacity", "50");
    Capture_VX2_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    window->power_supplies = (folder / "supplies").string();

    // The charge drops to 1 % a second into the recording; the recording ends by itself, or is
    // stopped after 15 s.
    double since = -1;
    bool drained = false;
    NSTimer* driver = drive([&](NSTimer* timer) {
        const double now = platform::clock().uptimeSeconds();
        if (since < 0 && g_CAPTURING)
            since = now;
        if (since >= 0 && now - since >= 1 && !drained) {
            write("capacity", "1");
            drained = true;
        }
        if (since >= 0 && now - since >= 15 * testsupport::kSlowdown) {
            CAPTURE__Quick_Stop(0);
            timer->invalidate();
        }
    });
    CAPTURE__Quick_start(0, CFSTR("Low battery"));
    driver->invalidate();
    EXPECT_LT(platform::clock().uptimeSeconds() - since, 15 * testsupport::kSlowdown);
    bool told = false;
    for (const auto& shown : prompts_.shown())
        told = told || shown.alert.messageText == "Capturing was stopped because the battery was too low.";
    EXPECT_TRUE(told);
    testsupport::closeTimelines();
}

TEST_F(GrabberWindowTest, TheCloseBoxOfTheTimelineBeingRecordedIsIgnoredWhileOthersClose)
{
    const QuickCaptureFolder quick("grabber_close");
    const fs::path& folder = quick.path();
    ASSERT_NE(openWindow(), nullptr);
    NSWindow* other = Do_new_Time_Line_Window_from_menu(true, true);
    ASSERT_NE(other, nullptr);

    // A second into the recording both timelines' close boxes are clicked; the recording stops a
    // second later.
    int step = 0;
    double since = 0;
    bool recordingTimelineStayed = false;
    bool otherClosed = false;
    NSTimer* driver = drive([&](NSTimer* timer) {
        Capture_VX2_class__* window = GRABBER__Front_Window();
        const double now = platform::clock().uptimeSeconds();
        if (step == 0 && g_CAPTURING && window && window->movie_parts.count() == 1) {
            since = now;
            step = 1;
        } else if (step == 1 && now - since >= 1) {
            prompts_.queueAnswer(1);   // No: the other timeline closes without being saved
            NSWindow::fromWindowRef(window->recording_timeline_window)->performClose();
            other->performClose();
            since = now;
            step = 2;
        } else if (step == 2 && now - since >= 1) {
            recordingTimelineStayed = IsValidWindowPtr(window->recording_timeline_window);
            otherClosed = !NSWindow::isLive(other);
            CAPTURE__Quick_Stop(0);
            timer->invalidate();
        }
    });
    CAPTURE__Quick_start(0, CFSTR("Close box"));
    driver->invalidate();
    EXPECT_TRUE(recordingTimelineStayed);
    EXPECT_TRUE(otherClosed);
    Capture_VX2_class__* window = GRABBER__Front_Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(fs::is_regular_file(folder / "Close box.WQpkg" / "Close box.mov"));
    testsupport::closeTimelines();
}

// Command-W during a recording closes another timeline in front as its close box does: with the
// question about its changes, and with its movie.
TEST_F(GrabberWindowTest, CommandWDuringARecordingClosesAnotherTimelineWithItsQuestion)
{
    const QuickCaptureFolder quick("grabber_command_w");
    const fs::path& folder = quick.path();
    ASSERT_NE(openWindow(), nullptr);
    NSWindow* other = Do_new_Time_Line_Window_from_menu(true, true);
    ASSERT_NE(other, nullptr);

    bool otherClosed = false;
    NSTimer* driver = drive([&](NSTimer* timer) {
        Capture_VX2_class__* window = GRABBER__Front_Window();
        if (!g_CAPTURING || !window || window->movie_parts.count() != 1)
            return;
        SelectWindow(other->windowRef_());
        prompts_.queueAnswer(1);   // No: closed without being saved
        EXPECT_EQ(Do_Key_Down_while_Capturing('w', cmdKey), 1);
        otherClosed = !NSWindow::isLive(other);
        CAPTURE__Quick_Stop(0);
        timer->invalidate();
    });
    CAPTURE__Quick_start(0, CFSTR("Command W"));
    driver->invalidate();
    EXPECT_TRUE(otherClosed);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_NE(prompts_.shown()[0].alert.messageText.find("Do you wish to save changes"), std::string::npos);
    testsupport::closeTimelines();
}

}  // namespace

namespace {

TEST(GrabberRecordingTitle, ShortNamesKeepTheFirst24CharactersOfTheMovieName)
{
    struct Case {
        const char* name;
        bool longNames;
        const char* title;
    };
    for (const Case& c : {Case{"Match", false, "Match codes"},
                          Case{"Semifinal, second half 2", false, "Semifinal, second half 2 codes"},
                          Case{"Semifinal, second half, replay", false, "Semifinal, second half,  codes"},
                          Case{"\u00c9\u00e9\u00e9\u00e9\u00e9 F\u00fcnf \u00dcml\u00e4ute \u00fcben \u00fcben", false,
                               "\u00c9\u00e9\u00e9\u00e9\u00e9 F\u00fcnf \u00dcml\u00e4ute \u00fcben  codes"},
                          Case{"Semifinal, second half, replay", true, "Semifinal, second half, replay"}}) {
        const std::string title = GRABBER__Recording_Timeline_Title(c.name, c.longNames);
        EXPECT_EQ(title, c.title) << c.name;
        EXPECT_LE(CFStringGetLength(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title)).get()), 30) << c.name;
    }
}

TEST(GrabberKeys, CommandDotStopsARecordingButNotWithShift)
{
    EXPECT_EQ(Do_Key_Down_while_Capturing('.', cmdKey), 0);   // nothing records
    g_CAPTURING = 1;
    g_break_out_of_capturing = 0;
    EXPECT_EQ(Do_Key_Down_while_Capturing('.', cmdKey | shiftKey), 1);   // the front movie grows instead
    EXPECT_EQ(g_break_out_of_capturing, 0);
    EXPECT_EQ(Do_Key_Down_while_Capturing('k', 0), 0);
    EXPECT_EQ(Do_Key_Down_while_Capturing('.', cmdKey), 1);
    EXPECT_EQ(g_break_out_of_capturing, 1);
    g_break_out_of_capturing = 0;
    EXPECT_EQ(Do_Key_Down_while_Capturing('/', cmdKey), 1);
    EXPECT_EQ(g_break_out_of_capturing, 1);
    g_CAPTURING = 0;
    g_break_out_of_capturing = 0;
}

// The capture window's Size menu over the test camera's 640 x 360 picture: full, half and quarter
// size, a blank item, the same in 16 x 9, and "_" for any further item; without sizes the labels alone.
TEST_F(GrabberWindowTest, TheSizeItemsNameTheSizesOfThePicture)
{
    Capture_VX2_class__* capture = openWindow();
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(capture->hasGrabber());
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Size")));
    for (int i = 0; i < 9; ++i)
        menu->addItemWithTitle_action_keyEquivalent(CFSTR("item"), nullptr, nullptr);
    const auto texts = [&] {
        std::vector<std::string> result;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            result.push_back(CFStringToUTF8(menu->itemAtIndex(i)->title()));
        return result;
    };
    Translate_and_Append_Capture_Sizes(menu.get(), 11020, 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"640 x 360   full size", "320 x 180   half size",
                                                 "160 x 90   quarter size", "", "640 x 360   full size, 16 x 9",
                                                 "320 x 180   half size, 16 x 9", "160 x 90   quarter size, 16 x 9",
                                                 "_", "_"}));
    Translate_and_Append_Capture_Sizes(menu.get(), 11020, 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"full size", "half size", "quarter size", "", "full size, 16 x 9",
                                                 "half size, 16 x 9", "quarter size, 16 x 9", "_", "_"}));
}

}  // namespace

namespace {

// A movie part of a video track of 10 s and a sound track 0.5 % longer, over a test pattern.
std::string writeUnevenPart(const fs::path& folder)
{
    const fs::path pattern = folder / "pattern.mov";
    EXPECT_TRUE(platform::media::WriteTestPatternMovie(pattern.string(), {}));
    std::ostringstream json;
    json << R"({"format": "Quillmatch reference movie", "version": 1, "timeScale": 600, "box": [0, 0, 120, 160],)"
         << R"( "userData": [], "tracks": [)";
    const std::pair<OSType, SInt64> tracks[] = {{VideoMediaType, 6000}, {SoundMediaType, 6030}};
    for (std::size_t i = 0; i < std::size(tracks); ++i)
        json << (i ? ", " : "") << R"({"mediaType": )" << tracks[i].first
             << R"(, "sourceWidth": 160, "sourceHeight": 120, "layer": 0, "userData": [], "edits": [{"duration": )"
             << tracks[i].second << R"(, "source": "pattern.mov", "absoluteSource": ")" << pattern.string()
             << R"(", "stream": 0, "timeBase": [1, 600], "mediaStart": 0}]})";
    json << "]}";
    const fs::path part = folder / "captured movie part 0001";
    std::ofstream(part) << json.str();
    return part.string();
}

TimeValue soundDuration(Movie movie)
{
    for (long i = 1; i <= GetMovieTrackCount(movie); ++i)
        if (GetTrackMediaType(GetMovieIndTrack(movie, i)) == SoundMediaType)
            return GetTrackDuration(GetMovieIndTrack(movie, i));
    return -1;
}

}  // namespace

TEST_F(GrabberWindowTest, JoiningEqualisesTheSoundTrackOfAPartWhenThePreferenceIsOn)
{
    Capture_VX2_class__* window = openWindow();
    ASSERT_NE(window, nullptr);
    std::string pattern = (fs::temp_directory_path() / "grabber_equalise_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const std::string part = writeUnevenPart(folder);
    for (const bool equalise : {false, true}) {
        const ScopedPreference preference(CFSTR("Capture"), CFSTR("equalize_video_and_sound_tracks_when_capturing"), equalise);
        window->movie_parts.reset();
        window->movie_parts.Add_Movie_Parts_capturing_Struct();
        ASSERT_EQ(window->movie_parts.Store_FFSpec_for_Movie_Part(part), 0);
        const fs::path indexPath = folder / (equalise ? "equalised.mov" : "as recorded.mov");
        const auto index = CFRef<QTMovie*>::adopt(
            QTMovie::newMovieToWritableFile(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(indexPath.string())).get()));
        ASSERT_NE(index.get(), nullptr);
        EXPECT_EQ(window->Combine_Saved_Movies_to_make_Index(*index), 0);
        EXPECT_EQ(soundDuration(index->quickTimeMovie()), equalise ? 6000 : 6030) << equalise;
    }
    fs::remove_all(folder);
}

TEST_F(GrabberWindowTest, TheCaptureEditListIsWrittenAtItsIntervalAfterTheFirst20SecondsAndWhenForced)
{
    Capture_VX2_class__* grabber = openWindow();
    ASSERT_NE(grabber, nullptr);
    const QuickCaptureFolder package("grabber_edit_list");
    grabber->package_file_ref.package = package.path().string();
    NSWindow* host = nullptr;
    const WindowRef timeline = Create_new_TIMELINE_Window(0, host);
    ASSERT_NE(timeline, nullptr);
    const ScopedPreference interval{CFSTR("Edit_list"), CFSTR("Update_timeline_share_edit_list_every_x_seconds")};
    interval.setInteger(15);
    testsupport::ScopedFakeClock clock(5000);
    g_SecondsN_start_time_of_first_movie_part = 5000;   // the recording starts now
    const fs::path list = package.path() / "Capture Edit List.xls";
    struct Step {
        const char* what;
        double after;   // seconds after the step before
        SInt32 force;
        bool written;
    };
    const Step steps[] = {
        {"in the first 20 seconds of the recording", 19, 0, false},
        {"11 s after the last look in those 20 seconds", 11, 0, false},
        {"the interval passed", 5, 0, true},
        {"5 s after that writing", 5, 0, false},
        {"forced", 1, 1, true},
    };
    for (const Step& step : steps) {
        std::error_code ignored;
        fs::remove(list, ignored);
        clock.advance(step.after);
        EXPECT_EQ(AUTO_UPDATE__DoMenu_Export_Edit_or_Data_List__v2_804(timeline, grabber->window_ref, step.force), 0) << step.what;
        EXPECT_EQ(fs::is_regular_file(list), step.written) << step.what;
    }
    interval.setInteger(0);
    clock.advance(100);
    fs::remove(list);
    AUTO_UPDATE__DoMenu_Export_Edit_or_Data_List__v2_804(timeline, grabber->window_ref, 0);
    EXPECT_FALSE(fs::exists(list)) << "an interval of 0: never";
    EXPECT_EQ(AUTO_UPDATE__DoMenu_Export_Edit_or_Data_List__v2_804(timeline, timeline, 1), -1) << "no grabber window";
    g_SecondsN_start_time_of_first_movie_part = 0;
    testsupport::closeTimelines();
}
