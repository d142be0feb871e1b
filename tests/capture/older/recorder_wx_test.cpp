// The older recorder window with the lavfi test camera: a quick capture into a new package of
// numbered parts, each readable, with the cut-times file listing every part but the last; the
// package preparation counting the parts already there; and the refusals of a start.
#include "capture/older/recorder_wx.h"

#include "capture/older/capture_info_panel.h"
#include "capture/recorder_entry.h"
#include "core/files/capture_package.h"
#include "core/flags.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/media/media_file.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/cf/data.h"
#include "platform/cf/date.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/string.h"
#include "support/capture_share_information.h"
#include "support/default_button_press.h"
#include "support/dialog_procedure_prompts.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/save_views.h"
#include "movie/quiet_export_environment.h"
#include "platform/appkit/services/distributed_notification_center.h"
#include "platform/appkit/services/key_value_coding.h"
#include "platform/appkit/services/key_value_observing.h"
#include "remote/outbound_connections.h"
#include "core/window_types.h"
#include "platform/appkit/views/panel.h"
#include "ui/controls/floating_toolbar.h"
#include "ui/windows/window_registry.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using testsupport::cfText;

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

std::vector<std::string> lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The test camera paced by the clock, as a real camera delivers: unpaced, it floods the sample
// handling faster than a recorder meets in use.
CaptureSource pacedTestCamera()
{
    return {"lavfi", "testsrc2=size=160x120:rate=25,realtime[out0];sine=frequency=1000:sample_rate=48000,arealtime[out1]", {}};
}

class OlderRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/older_recorder_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"),
                                                                     cfText(folder_.string()).get());
        Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("quick_capture_file_name"), CFSTR("Game"));
        Recorder_WX::setCompression({"ultrafast", 0, 64000});
        longestPart_.setInteger(0);   // parts change only when a test asks
        testsupport::scriptedPrompts().reset();
    }
    void TearDown() override
    {
        if (recorder_ && recorder_->window())
            recorder_->window()->close();
        EXPECT_EQ(Recorder_WX::numberOfWindows(), 0);
        Recorder_WX::setDeviceProvider(nullptr);
        Recorder_WX::setFreeSpaceOverride(std::nullopt);
        testsupport::closeTimelines();
        fs::remove_all(folder_);
    }
    Recorder_WX* open(bool withCamera, const CaptureSource& camera = pacedTestCamera())
    {
        std::vector<CaptureDeviceInfo> devices;
        if (withCamera)
            devices.push_back({camera, "Test camera", true, true});
        Recorder_WX::setDeviceProvider([devices] { return devices; });
        recorder_ = Recorder_WX::capture_window();
        return recorder_;
    }
    std::vector<std::string> alerts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            texts.push_back(shown.alert.informativeText);
        return texts;
    }

    fs::path folder_;
    Recorder_WX* recorder_ = nullptr;
    ScopedPreference autoClose_{CFSTR("Capture"), CFSTR("CAPTURE__auto_close_window"), false};
    ScopedPreference quickFolder_{CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")};
    ScopedPreference quickName_{CFSTR("Capture"), CFSTR("quick_capture_file_name")};
    ScopedPreference longestPart_{CFSTR("Capture"), CFSTR("max_update_time")};
    ScopedPreference shortestPart_{CFSTR("Capture"), CFSTR("min_update_time")};
};

// A movie of the test pattern lasting that many seconds.
void makeMovie(const fs::path& file, int seconds)
{
    testsupport::commandOutput("ffmpeg -v error -f lavfi -i testsrc2=size=64x48:rate=10:duration=" + std::to_string(seconds) + " -y '"
                               + file.string() + "'");
}

// Asks for the next part until the recorder takes the request, and then no more: the sample
// handling makes the change later.
bool askForNextPart(Recorder_WX& recorder, double bound)
{
    bool asked = false;
    return testsupport::runUntil([&] { return asked || (asked = recorder.update_movie()); }, bound);
}

// Observers removed however the test ends, so none outlives the variables it writes to.
struct ObserverTokens {
    std::vector<NSNotificationCenter::Token> tokens;
    ~ObserverTokens()
    {
        for (auto token : tokens)
            NSNotificationCenter::defaultCenter()->removeObserver(token);
    }
};

// Records what the recorder hands to the capture timeline.
class RecordingLink final : public RecorderTimelineLink {
public:
    bool createTimeline(Recorder_WX&, const std::string&) override { return canCreate; }
    bool openTimelineForAppending(Recorder_WX&, const std::string&) override { return canCreate; }
    int includeMoviePart(Recorder_WX&, const std::string&, UInt32 position, const std::string& path, double, double* captureLength,
                         QTTime cut, std::optional<RecorderSMPTETime>) override
    {
        *captureLength = position * secondsPerPart;
        parts.push_back({position, fs::path(path).filename().string(), cut});
        return 1;
    }
    void captureCompleted(Recorder_WX&, const std::string& package) override { completed.push_back(package); }

    struct Part {
        UInt32 position;
        std::string name;
        QTTime cut;
    };
    bool canCreate = true;
    double secondsPerPart = 0;   // the capture length told for each part; 0 tells none
    std::vector<Part> parts;
    std::vector<std::string> completed;
};

// The recorder hands its parts to the link while this lives.
struct LinkedTimeline {
    explicit LinkedTimeline(RecorderTimelineLink& link) { Recorder_WX::setTimelineLink(&link); }
    ~LinkedTimeline() { Recorder_WX::setTimelineLink(nullptr); }
};

TEST_F(OlderRecorderTest, AQuickCaptureWritesReadablePartsAndTheirCutTimes)
{
    std::vector<std::string> heard;
    ObserverTokens observers;
    for (CFStringRef name : {CFSTR("RECORDER_willStart_notification"), CFSTR("RECORDER_didStart_notification"),
                             CFSTR("RECORDER_didStop_notification")})
        observers.tokens.push_back(NSNotificationCenter::defaultCenter()->addObserver(
            name, nullptr, [&heard, name](const NSNotification&) { heard.push_back(CFStringToUTF8(name)); }));
    const mode_t previous = ::umask(022);

    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->hasRecordingDevice());
    EXPECT_EQ(recorder->audio_from_muxed_device(), 0);   // the camera's own sound
    EXPECT_EQ(recorder->capture_button_title(), "Capture");
    recorder->setRecording_quick(true);
    EXPECT_EQ(recorder->saveURL(), (folder_ / "Game0001.WQpkg").string());
    EXPECT_TRUE(recorder->recording());
    EXPECT_EQ(recorder->capture_button_title(), "Stop");
    EXPECT_TRUE(Recorder_WX::timline_path_is_capturing(recorder->saveURL()) == recorder);
    const double bound = 60 * testsupport::kSlowdown;
    for (UInt32 part = 1; part <= 2; ++part) {
        ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= part * 12; }, bound));
        ASSERT_TRUE(askForNextPart(*recorder, bound));
    }
    EXPECT_NEAR(RECORDER__capture_time(), recorder->movie_time(), 0.5);   // coding takes its times from the recording
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_count() == 4 && !recorder->doing_update(); }, bound))
        << "parts " << recorder->movie_count() << ", updating " << recorder->doing_update() << ", frames "
        << recorder->movie_frames();
    const UInt32 framesOfThirdPart = recorder->movie_frames() + 12;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= framesOfThirdPart; }, bound));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    ::umask(previous);

    EXPECT_EQ(heard, (std::vector<std::string>{"RECORDER_willStart_notification", "RECORDER_didStart_notification",
                                               "RECORDER_didStop_notification"}));
    const fs::path package = folder_ / "Game0001.WQpkg";
    const fs::path parts = package / "MOVIE DATA folder";
    for (int n = 1; n <= 3; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "captured movie part %06d.mov", n);
        const std::string streams =
            testsupport::commandOutput("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + (parts / name).string() + "' 2>&1");
        EXPECT_EQ(streams.rfind("video\naudio\n", 0), 0u) << name << ": " << streams;
    }
    EXPECT_FALSE(fs::exists(parts / "captured movie part 000004.mov"));

    const std::vector<std::string> cut = lines(package / "cut_times.txt");
    ASSERT_EQ(cut.size(), 6u);   // the last part has no record
    EXPECT_EQ(cut[0], "captured movie part 000001.mov");
    EXPECT_EQ(cut[3], "captured movie part 000002.mov");
    for (size_t record = 0; record < 2; ++record) {
        EXPECT_EQ(cut[record * 3 + 2], ":");
        double seconds = -1;
        EXPECT_TRUE(QTGetTimeInterval(QTTimeFromString(cfText(cut[record * 3 + 1]).get()), &seconds) || seconds == 0);
        EXPECT_GE(seconds, 0.0);
        EXPECT_LT(seconds, 0.5);   // the parts follow each other without overlap
    }
    EXPECT_EQ(fs::status(package / "cut_times.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(recorder->movieList().number_of_start_times(), 3u);
    EXPECT_GT(recorder->movie_size(), 0u);
    EXPECT_TRUE(alerts().empty());

    // Every part reached the package's timeline, which was completed and saved in the package.
    EXPECT_EQ(testsupport::shareValue(package, CFSTR("last_movie_part_added_to_timeline")), 3);
    EXPECT_EQ(testsupport::shareValue(package, CFSTR("capture_completed")), 1);
    EXPECT_TRUE(fs::is_regular_file(package / "Game0001.TLcodes"));
    EXPECT_TRUE(fs::is_regular_file(package / "Game0001.mov"));

    // The next quick capture gets the next name; the first package stays whole.
    recorder->setRecording_quick(true);
    EXPECT_EQ(recorder->saveURL(), (folder_ / "Game0002.WQpkg").string());
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    EXPECT_TRUE(fs::exists(parts / "captured movie part 000003.mov"));
}

TEST_F(OlderRecorderTest, ALiveCodingMovieGrowsForEachPartFromThePicturesAndTheSound)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->live_capture());   // a new window starts without
    recorder->setLive_coding(true);
    EXPECT_TRUE(recorder->live_capture());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("CAPTURE__live_capture")));
    recorder->setRecording_quick(true);
    recorder->setLive_capture(false);   // not while recording
    EXPECT_TRUE(recorder->live_capture());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("CAPTURE__live_capture")));
    ASSERT_NE(recorder->current_movie(), nullptr);
    EXPECT_EQ(recorder->current_movie()->path(), recorder->live_movie_path(1));

    const double bound = 60 * testsupport::kSlowdown;
    // Each part waits for half a second of pictures taken into the live movie, not of the camera's
    // frames: a loaded main thread takes fewer of them.
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->duration_of_new_images() >= 0.5; }, bound));
    ASSERT_TRUE(askForNextPart(*recorder, bound));
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->current_movie() && recorder->current_movie()->path() == recorder->live_movie_path(2); },
                                      bound));
    const double taken = recorder->duration_of_new_images() + 0.5;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->duration_of_new_images() >= taken; }, bound));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    EXPECT_EQ(recorder->current_movie(), nullptr);
    EXPECT_GT(recorder->duration_of_new_images(), 0.5);
    EXPECT_GT(recorder->prev_current_movies_size(), 0u);

    const fs::path live = folder_ / "Game0001.WQpkg" / "LiveMovie";
    for (const char* name : {"captured movie part 000001.mov", "captured movie part 000002.mov"}) {
        EXPECT_EQ(testsupport::commandOutput("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + (live / name).string() + "' 2>&1"),
                  "mjpeg\npcm_s16le\n")
            << name;
        EXPECT_GT(std::atof(testsupport::commandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + (live / name).string() + "'").c_str()),
                  0.2)
            << name;
    }
    EXPECT_TRUE(fs::is_regular_file(live / "live.mov"));   // made at the start and held while the capture ran
    recorder->setLive_coding(false);
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("CAPTURE__live_capture")));
}

// A camera whose sound comes seconds after its pictures: the live movie made as the capture starts,
// before any sound sample came, has its sound track from the format the device opened with.
TEST_F(OlderRecorderTest, ALiveCodingMovieMadeBeforeTheFirstSoundSampleHasItsSoundTrack)
{
    const CaptureSource lateSound{
        "lavfi", "testsrc2=size=160x120:rate=25,realtime[out0];sine=frequency=1000:sample_rate=48000,asetpts=PTS+30/TB,arealtime[out1]", {}};
    Recorder_WX* recorder = open(true, lateSound);
    ASSERT_NE(recorder, nullptr);
    recorder->setLive_coding(true);
    recorder->setRecording_quick(true);
    ASSERT_NE(recorder->current_movie(), nullptr);
    EXPECT_TRUE(recorder->current_movie()->hasSoundTrack());
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->duration_of_new_images() >= 0.2; }, bound));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    recorder->setLive_coding(false);
    const fs::path part = folder_ / "Game0001.WQpkg" / "LiveMovie" / "captured movie part 000001.mov";
    EXPECT_EQ(testsupport::commandOutput("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + part.string() + "' 2>&1"),
              "mjpeg\npcm_s16le\n");
}

TEST(OlderRecorderDisplay, TheMeterShowsTheMeanLevelAndTheBarTheDisksShare)
{
    struct Level {
        std::vector<float> levels;
        double value;
    };
    for (const Level& l : {Level{{}, 0}, Level{{0}, 20}, Level{{-20}, 2}, Level{{0, -40}, 2}, Level{{-10000, -20}, 2},
                           Level{{-10000, -20000}, 0}})
        EXPECT_NEAR(recorderAudioMeterValue(l.levels), l.value, 1e-9) << l.levels.size();
    EXPECT_EQ(recorderSavingPercent(25, 75), 25);
    EXPECT_EQ(recorderSavingPercent(25, 0), 100);   // a full disk
    EXPECT_EQ(recorderSavingPercent(0, 0), 100);
}

TEST_F(OlderRecorderTest, TheWindowShowsTheFormatsAndTheSoundLevelAndStopsACaptureOnceAfter19Hours)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->audioLevelMeter()->doubleValue() > 0; }, bound));
    EXPECT_FALSE(recorder->audioLevelMeter()->isHidden());
    EXPECT_EQ(recorder->videoFormatSummary(), "Video: 160 x 120, 25.00 fps ");
    EXPECT_EQ(recorder->audioFormatSummary(), "None or mixed with video (muxed device)");   // the camera brings the sound
    EXPECT_EQ(recorder->mediaFormatSummary(), recorder->videoFormatSummary());

    recorder->setRecording_quick(true);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 5; }, bound));
    recorder->stopIfTooLong(Recorder_WX::kMaximumCaptureSeconds);
    EXPECT_TRUE(recorder->recording());
    recorder->stopIfTooLong(Recorder_WX::kMaximumCaptureSeconds + 1);
    recorder->stopIfTooLong(Recorder_WX::kMaximumCaptureSeconds + 2);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Capture stopped because the movie is too long");
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
}

TEST_F(OlderRecorderTest, TheInspectorOverTheRecorderShowsTheOnePanelOfItsValues)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    CaptureInfoHUDController_WX* panel = CaptureInfoHUDController_WX::sharedManager();
    EXPECT_EQ(CaptureInfoHUDController_WX::sharedManager(), panel);
    recorder->setRecording_quick(true);
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 5; }, bound));
    KQInspectorWindow* inspector = KQInspectorWindow::sharedInspectorWindow();
    EXPECT_EQ(recorder->inspectorFocusOwner(), recorder);
    ASSERT_EQ(recorder->willGainFocusOfInspector(inspector), panel);
    inspector->setMode(panel);
    panel->update();
    const std::vector<std::string> shown = panel->shownValues();
    inspector->setMode(nullptr);
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown[0], "Game0001.WQpkg");
    EXPECT_EQ(shown[8], recorder->mediaFormatSummary());
    EXPECT_EQ(shown[9], "Live capture Inactive");
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
}

TEST_F(OlderRecorderTest, PartsChangeByThemselvesAndAPauseEndsWithANewPart)
{
    longestPart_.setInteger(1);
    shortestPart_.setInteger(0);
    RecordingLink link;   // at once, so the timeline's time leaves the parts' length alone
    const LinkedTimeline linked(link);
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->auto_update(), 0.0);   // nothing recorded yet
    recorder->setRecording_quick(true);
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_count() == 2 && !recorder->doing_update(); }, bound));
    EXPECT_EQ(recorder->auto_update(), Recorder_WX::KQRecorderFirstUpdateTime);   // the first part comes early
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_count() >= 3; }, bound));
    EXPECT_EQ(recorder->auto_update(), 1.0);

    longestPart_.setInteger(0);
    EXPECT_EQ(recorder->auto_update(), 0.0);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->doing_update(); }, bound));
    const SInt32 before = recorder->movie_count();
    recorder->setPausing(true);
    EXPECT_TRUE(recorder->pausing());
    EXPECT_FALSE(recorder->can_update());
    EXPECT_EQ(CFStringToUTF8(recorder->pauseButton()->title()), "Resume");
    const UInt32 frames = recorder->movie_frames();
    testsupport::runUntil([] { return false; }, 0.3);
    EXPECT_LE(recorder->movie_frames(), frames + 1);   // nothing is written while paused
    recorder->setPausing(false);
    EXPECT_EQ(recorder->movie_count(), before + 1);   // resumed in a new part
    EXPECT_EQ(CFStringToUTF8(recorder->pauseButton()->title()), "Pause");
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() > frames + 5; }, bound));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    const std::vector<std::string> cut = lines(folder_ / "Game0001.WQpkg" / "cut_times.txt");
    EXPECT_EQ(cut.size(), static_cast<size_t>(before - 1) * 3);   // the parts before the pause and the one after, but the last
}

TEST_F(OlderRecorderTest, ClosingWhileCapturingAsksAndStopsOrKeepsCapturingAndTheReleasedRecorderHearsNoMore)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    recorder->setRecording_quick(true);
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 5; }, bound));

    g_Done_so_QUIT = 1;
    testsupport::scriptedPrompts().queueAnswer(1);   // Cancel: the window stays and a quit is called off
    recorder->window()->performClose();
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_TRUE(recorder->window()->isVisible());
    EXPECT_TRUE(recorder->recording());

    testsupport::scriptedPrompts().queueAnswer(0);   // OK
    testsupport::runUntil([] { return false; }, 0.1);   // recorders of earlier tests are released
    const int alive = Recorder_WX::recordersAlive();
    const void* window = recorder->window();
    recorder->window()->performClose();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[1].alert.messageText, "Window is capturing.");
    EXPECT_EQ(Recorder_WX::numberOfWindows(), 0);
    // The capture finishes after the window has gone: its last part is complete.
    ASSERT_TRUE(testsupport::runUntil([alive] { return Recorder_WX::recordersAlive() == alive - 1; }, bound));
    recorder_ = nullptr;
    // A later window may take the closed window's address: its closing is not the released recorder's.
    NSNotificationCenter::defaultCenter()->postNotificationName(NSWindowWillCloseNotification, window, nullptr);
    const fs::path part = folder_ / "Game0001.WQpkg" / "MOVIE DATA folder" / "captured movie part 000001.mov";
    EXPECT_EQ(testsupport::commandOutput("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + part.string() + "' 2>&1").rfind("video\naudio\n", 0), 0u);
}

TEST_F(OlderRecorderTest, EachFinishedPartGoesToTheTimelineWithTheCutOfThePartBefore)
{
    RecordingLink link;
    const LinkedTimeline linked(link);
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);

    link.canCreate = false;
    recorder->setRecording_quick(true);
    EXPECT_FALSE(recorder->recording());
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Unable to create timeline");
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.informativeText, "Recording stopped");

    link.canCreate = true;
    recorder->setRecording_quick(true);
    EXPECT_EQ(recorder->saveURL(), (folder_ / "Game0002.WQpkg").string());   // the refused package is kept
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 10; }, bound));
    ASSERT_TRUE(recorder->update_movie());
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->doing_update() && link.parts.size() == 1; }, bound));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return link.completed.size() == 1; }, bound));
    Recorder_WX::setTimelineLink(nullptr);

    ASSERT_EQ(link.parts.size(), 2u);
    EXPECT_EQ(link.parts[0].position, 1u);
    EXPECT_EQ(link.parts[0].name, "captured movie part 000001.mov");
    EXPECT_EQ(link.parts[0].cut.timeValue, 0);   // nothing before the first part
    EXPECT_EQ(link.parts[1].position, 2u);
    const std::vector<std::string> cut = lines(folder_ / "Game0002.WQpkg" / "cut_times.txt");
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[1], CFStringToUTF8(QTStringFromTime(link.parts[1].cut)));   // the cut handed over is the one written
    EXPECT_EQ(link.completed[0], (folder_ / "Game0002.WQpkg").string());
}

TEST_F(OlderRecorderTest, WithoutACameraTheSoundDeviceRecords)
{
    Recorder_WX::setDeviceProvider([] {
        return std::vector<CaptureDeviceInfo>{{{"lavfi", "sine=frequency=1000:sample_rate=48000", {}}, "Test sound", false, true}};
    });
    recorder_ = Recorder_WX::capture_window();
    ASSERT_NE(recorder_, nullptr);
    ASSERT_TRUE(recorder_->hasRecordingDevice());
    recorder_->setRecording_quick(true);
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->movie_frames() >= 20; }, bound));
    EXPECT_EQ(recorder_->current_frames_per_second(), 0.0);   // no pictures
    recorder_->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder_->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    const fs::path part = folder_ / "Game0001.WQpkg" / "MOVIE DATA folder" / "captured movie part 000001.mov";
    EXPECT_EQ(testsupport::commandOutput("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 '" + part.string() + "' 2>&1").rfind("audio\n", 0), 0u);
}

TEST_F(OlderRecorderTest, AnExistingPackageWhosePartCannotBeMadeEndsTheCaptureWithTheReason)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    const fs::path package = folder_ / "Broken.WQpkg";
    fs::create_directories(package);
    makeMovie(package / "movie reference.mov", 1);
    fs::create_directory_symlink(folder_ / "nowhere", package / "MOVIE DATA folder");
    platform::OpenPanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = package.string();

    // Without a timeline of its own the package is refused before anything records.
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    recorder->setRecording_existing(true);
    EXPECT_FALSE(recorder->recording());
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Unable to open timeline");
    EXPECT_EQ(alerts()[0], "Recording stopped");
    testsupport::scriptedPrompts().reset();

    RecordingLink link;   // a timeline that takes the package
    const LinkedTimeline linked(link);
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    recorder->setRecording_existing(true);
    EXPECT_EQ(recorder->saveURL(), package.string());
    const double bound = 60 * testsupport::kSlowdown;
    const bool ended = testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound);
    Recorder_WX::setTimelineLink(nullptr);
    ASSERT_TRUE(ended);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("No such file or directory"), std::string::npos) << alerts()[0];
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(recorder->movieList().number_of_start_times(), 0u);
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
}

// The window's "Existing..." button asks for the package in the capture folders dialog (kind 3),
// whose two buttons are laid out anew, and the kind is the ordinary one again afterwards.
TEST_F(OlderRecorderTest, ExistingAsksForThePackageInTheCaptureFoldersDialog)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    NSButton* existing = testsupport::firstViewIn<NSButton>(NSWindow_contentView(recorder->window()), [](NSView* view) {
        auto* button = dynamic_cast<NSButton*>(view);
        return button && button->action() && CFEqual(button->action(), CFSTR("existing_capture:"));
    });
    ASSERT_NE(existing, nullptr);
    DialogProcedurePrompts prompts;
    prompts.queueOpenPanelAnswer({});   // cancelled
    ASSERT_TRUE(existing->performClick());
    ASSERT_EQ(prompts.panels().size(), 1u);
    EXPECT_EQ(prompts.panels()[0].title, "Select Capture Package");
    EXPECT_TRUE(prompts.panels()[0].hadProcedure);
    EXPECT_EQ(prompts.panels()[0].kind, kNavServFolderButtonsDialog);
    EXPECT_EQ(prompts.panels()[0].gaps, std::vector<int>{20});
    EXPECT_EQ(g_special_Nav_Serv_dialog, kNavServOrdinaryDialog);
    testsupport::runUntil([&] { return !recorder->recording(); }, 5 * testsupport::kSlowdown);
    EXPECT_FALSE(recorder->recording());
}

TEST_F(OlderRecorderTest, PreparingAPackageCountsThePartsAlreadyThere)
{
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    const fs::path package = folder_ / "Match.WQpkg";
    fs::create_directories(package / "MOVIE DATA folder");
    for (const char* name : {"captured movie part 000001.mov", "captured movie part 000002.mov", "captured movie part 000004.mov"})
        std::ofstream(package / "MOVIE DATA folder" / name).put('x');
    ASSERT_TRUE(recorder->rename_widow_title_and_create_package(package.string(), false, false));
    EXPECT_EQ(recorder->movie_count(), 3);
    ASSERT_EQ(recorder->movieList().number_of_start_times(), 2u);
    EXPECT_TRUE(recorder->movieList().parts()[1].exported);
    EXPECT_TRUE(fs::exists(package / "MOVIE DATA folder" / "captured movie part 000004.mov"));   // kept

    const fs::path file = folder_ / "a file";
    std::ofstream(file).put('x');
    EXPECT_FALSE(recorder->rename_widow_title_and_create_package(file.string(), false, false));
    EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(OlderRecorderTest, AStartIsRefusedWithTheReason)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    const std::string noRoom = "Capture stopped because there is not enough room on the device";

    Recorder_WX::setFreeSpaceOverride(5242879);
    recorder->setRecording_quick(true);
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(recorder->recording());
    EXPECT_EQ(alerts(), std::vector<std::string>{noRoom});

    const std::string file = (folder_ / "plain").string();
    std::ofstream(file).put('x');
    recorder->start_recording_quick_with_folder_file_name((folder_ / "missing").string(), "x");
    recorder->start_recording_quick_with_folder_file_name(file, "x");
    EXPECT_EQ(alerts(), (std::vector<std::string>{noRoom, "Save folder to place capture is not valid",
                                                  "Save folder to place capture, is a file when expecting a folder"}));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Capture Alert");

    Recorder_WX::setFreeSpaceOverride(5242880);
    recorder->start_recording_quick_with_folder_file_name(folder_.string(), "a/b:c");
    EXPECT_EQ(recorder->saveURL(), (folder_ / "abc.WQpkg").string());
    EXPECT_TRUE(recorder->recording());
    recorder->setRecording(false);   // before the first sample: stopped at once
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      30 * testsupport::kSlowdown));
    recorder->setRecording_add(true);   // adds to the package in use
    EXPECT_EQ(recorder->saveURL(), (folder_ / "abc.WQpkg").string());
    EXPECT_TRUE(recorder->recording());
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      30 * testsupport::kSlowdown));
    EXPECT_EQ(alerts().size(), 3u);
}

// A part that would outgrow the free space measured when it began ends there, readable, and the
// capture stops with the reason; when the volume gives no answer the parts have no limit. The rows
// run in turn in one recorder: a capture that ended at its limit leaves the next one alone.
TEST_F(OlderRecorderTest, APartReachingTheFreeSpaceEndsTheCaptureReadableAndTellsWhy)
{
    constexpr UInt64 kLimit = 150000;
    struct Case {
        UInt64 freeSpace;   // when the second part starts; 0: the volume gave no answer
        bool ends;
    };
    const Case cases[] = {{kLimit, true}, {0, false}};
    const double bound = 60 * testsupport::kSlowdown;
    const auto sizeOf = [](const fs::path& file) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(file, error);
        return error ? 0 : size;
    };
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.freeSpace);
        testsupport::scriptedPrompts().reset();
        Recorder_WX::setFreeSpaceOverride(5242880);
        recorder->setRecording_quick(true);
        ASSERT_TRUE(recorder->recording());
        EXPECT_EQ(recorder->progress_saving()->doubleValue(), 0);
        const UInt32 framesBefore = recorder->movie_frames();   // frames already in when the recording started
        ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= framesBefore + 12; }, bound));
        Recorder_WX::setFreeSpaceOverride(row.freeSpace);
        ASSERT_TRUE(askForNextPart(*recorder, bound));
        const fs::path parts = fs::path(recorder->saveURL()) / "MOVIE DATA folder";
        const fs::path second = parts / "captured movie part 000002.mov";
        if (!row.ends) {
            // It outgrows the other row's limit, unless the capture moves on to another part.
            ASSERT_TRUE(testsupport::runUntil([&] { return sizeOf(second) > kLimit || recorder->movie_count() > 3; }, bound));
            EXPECT_GT(sizeOf(second), kLimit);
            EXPECT_TRUE(recorder->recording());
            recorder->setRecording(false);
        }
        ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
        EXPECT_EQ(alerts(), row.ends ? std::vector<std::string>{"Capture stopped because there is not enough room on the device"}
                                     : std::vector<std::string>{});
        if (row.ends) {
            EXPECT_LE(sizeOf(second), row.freeSpace);
        }
        EXPECT_FALSE(fs::exists(parts / "captured movie part 000003.mov"));
        for (const fs::path& part : {parts / "captured movie part 000001.mov", second}) {
            const std::string frames = testsupport::commandOutput(
                "ffprobe -v error -select_streams v -count_packets -show_entries stream=nb_read_packets -of csv=p=0 '" + part.string() + "'");
            EXPECT_GT(std::atoi(frames.c_str()), 0) << part << ": " << frames;
        }
    }
}

// The export queue of a live export whose helper starts and never ends, so that every job stays
// listed in the order queued.
struct StalledExports {
    StalledExports()
    {
        queue = std::make_unique<clipwright_controller_WX>(
            quietExportEnvironment(100, [](const std::string& program, const std::vector<std::string>&, SInt32) {
                auto task = KQTask::task();
                task->setLaunchPath(program);
                task->setLaunched(true);
                return task;
            }),
            &list);
        Recorder_WX::setExportQueue(queue.get(), &list);
    }
    ~StalledExports() { Recorder_WX::setExportQueue(nullptr, nullptr); }
    // Each job as "id: destination below the folder" or "id: end".
    std::vector<std::string> jobs(const fs::path& folder) const
    {
        std::vector<std::string> listed;
        for (const ExportJob& job : queue->export_list())
            listed.push_back(std::to_string(job.export_id) + ": " +
                             (job.export_path ? fs::relative(*job.export_path, folder).string() : std::string("end")));
        return listed;
    }

    NSWindowController_mutliple_progress_WX list;
    std::unique_ptr<clipwright_controller_WX> queue;
};

// The file mode asks for the package with the capture view: extra compression is offered while
// the parts keep the device's compression or use the intermediate one; chosen, its options are
// kept, stored, and taken by the quick mode; not chosen, the stored ones go.
TEST_F(OlderRecorderTest, TheFileModesPanelKeepsTheExtraCompressionOptionsForTheOtherModes)
{
    const CFStringRef keys[] = {CFSTR("SAVE__WX_capture_compression_options"), CFSTR("SAVE__WX_capture_flatline"),
                                CFSTR("SAVE__WX_capture_extra_compression"), CFSTR("SAVE__WX_movie_export_name"),
                                CFSTR("SAVE__WX_movie_export_default"), CFSTR("SAVE__WX_available_components")};
    auto* defaults = NSUserDefaults::standardUserDefaults();
    for (CFStringRef key : keys)
        defaults->removeObjectForKey(key);
    StalledExports exports;
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    auto& prompts = testsupport::scriptedPrompts();
    const struct {
        const char* compression;   // none: the device's own
        bool offered;
    } offers[] = {{nullptr, true}, {"H.264", false}, {"ProRes 422", true}};
    for (const auto& offer : offers) {
        const auto choice = recorder->compression_with_video_name(offer.compression ? std::optional<std::string>(offer.compression)
                                                                                  : std::nullopt);
        if (offer.compression && !choice)
            continue;   // no such encoder here
        recorder->setSelectedVideoCompression(choice);
        prompts.reset();
        recorder->setRecording(true);   // no answer queued: cancelled
        ASSERT_EQ(prompts.shownPanels().size(), 1u);
        const platform::AccessoryView& shown = prompts.shownPanels()[0].request.accessory;
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[1].enabledIn(shown), offer.offered) << (offer.compression ? offer.compression : "own");
        EXPECT_EQ(shown[3].text.starts_with("WARNING"), offer.offered);
        EXPECT_FALSE(recorder->recording());
    }
    recorder->setSelectedVideoCompression(std::nullopt);

    prompts.reset();
    platform::AccessoryControl format, extra, flatten;
    const SInt64 mpeg4 = SInt64('M') << 24 | SInt64('4') << 16 | SInt64('V') << 8 | SInt64('P');
    {
        Save_View_Capture_WX formats;
        CFArrayRef list = formats.availableComponents();
        for (CFIndex index = 0; index < CFArrayGetCount(list); ++index) {
            SInt64 subtype = 0;
            CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(
                                 static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, index)), CFSTR("subtype"))),
                             kCFNumberSInt64Type, &subtype);
            if (subtype == mpeg4)
                format.choice = static_cast<int>(index);
        }
    }
    extra.choice = 1;
    flatten.choice = 1;
    prompts.queueSavePanelAnswer({true, (folder_ / "Match:1.WQpkg").string(), false, {format, extra, flatten}, folder_.string()});
    recorder->setRecording(true);
    EXPECT_EQ(recorder->saveURL(), (folder_ / "Match1.WQpkg").string()) << "the confirmed name is cleaned";
    ASSERT_TRUE(recorder->recording());
    CFDictionaryRef options = recorder->compression_options();
    ASSERT_NE(options, nullptr);
    SInt64 type = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(options, CFSTR("movie_type"))), kCFNumberSInt64Type, &type);
    EXPECT_EQ(type, mpeg4);
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(options, CFSTR("movie_extension")))), "mp4");
    EXPECT_EQ(CFDictionaryGetValue(options, CFSTR("flatten_export")), kCFBooleanTrue);
    EXPECT_EQ(CFDictionaryGetValue(options, CFSTR("transfer_sound_tracks")), kCFBooleanFalse);
    EXPECT_EQ(CFDictionaryGetCount(options), 5) << "no exporter settings: the keys after them are left out";
    EXPECT_TRUE(CFEqual(defaults->objectForKey(keys[0]), options));
    const double bound = 30 * testsupport::kSlowdown;
    const auto stop = [&] {
        recorder->setRecording(false);
        return testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound);
    };
    ASSERT_TRUE(stop());
    recorder->setRecording_quick(true);
    ASSERT_NE(recorder->compression_options(), nullptr);
    EXPECT_TRUE(CFEqual(recorder->compression_options(), defaults->objectForKey(keys[0])));
    ASSERT_TRUE(stop());

    extra.choice = 0;
    prompts.queueSavePanelAnswer({true, (folder_ / "Plain.WQpkg").string(), false, {format, extra, flatten}, folder_.string()});
    recorder->setRecording(true);
    EXPECT_EQ(recorder->compression_options(), nullptr);
    EXPECT_EQ(defaults->objectForKey(keys[0]), nullptr);
    ASSERT_TRUE(stop());
    for (CFStringRef key : keys)
        defaults->removeObjectForKey(key);
}

// A stop that the next picture ends schedules an end-of-tape check a second later; once the capture
// has completed, that check must not stop a capture started in the meantime.
TEST_F(OlderRecorderTest, TheEndOfTapeCheckOfAStopLeavesTheNextCaptureRecording)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    const double bound = 30 * testsupport::kSlowdown;
    recorder->setRecording_quick(true);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() > 5; }, bound)) << "the first part has begun";
    const auto stopped = [&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); };
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil(stopped, bound));

    recorder->setRecording_quick(true);
    ASSERT_TRUE(recorder->movie_started());
    EXPECT_FALSE(testsupport::runUntil([&] { return !recorder->movie_started(); }, 1.5))
        << "stopped by the check of the earlier stop";
    recorder->setRecording(false);
    EXPECT_TRUE(testsupport::runUntil(stopped, bound));
}

// The frames of a capture are its own: a second capture in the same window counts from 0, so the
// frame rate it shows is that of the camera (25 frames a second). On a loaded machine the pictures
// the camera queued meanwhile arrive at once as the second capture starts; they are far fewer than
// the first capture counted. A starved machine may deliver fewer than 25, so only the upper bound,
// which counting the first capture's frames would break, is a real limit.
TEST_F(OlderRecorderTest, EachCaptureCountsItsOwnFramesForItsFrameRate)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    const double bound = 30 * testsupport::kSlowdown;
    const auto stopped = [&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); };
    recorder->setRecording_quick(true);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 100; }, bound));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil(stopped, bound));

    recorder->setRecording_quick(true);
    ASSERT_TRUE(recorder->movie_started());
    EXPECT_LT(recorder->movie_frames(), 50u);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 25; }, bound));
    EXPECT_GT(recorder->fps(), 0.0);
    EXPECT_LT(recorder->fps(), 40.0);
    recorder->setRecording(false);
    EXPECT_TRUE(testsupport::runUntil(stopped, bound));
}

// With extra compression the capture exports into a sibling package named with "-extra" (numbered
// when taken, except when appending to a package): its movie-parts folder and options file are
// made, it gets an export row and is listed as a live export that ends with the capture; without,
// earlier live exports are forgotten.
TEST_F(OlderRecorderTest, ExtraCompressionExportsIntoASiblingPackage)
{
    const CFStringRef stored = CFSTR("SAVE__WX_capture_compression_options");
    auto* defaults = NSUserDefaults::standardUserDefaults();
    const SInt64 mpeg4 = SInt64('M') << 24 | SInt64('4') << 16 | SInt64('V') << 8 | SInt64('P');
    const auto type = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &mpeg4));
    const void* keys[] = {CFSTR("movie_type"), CFSTR("movie_extension")};
    const void* values[] = {type.get(), CFSTR("mp4")};
    const auto options = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    defaults->setObject_forKey(options.get(), stored);
    StalledExports exports;
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    recorder->setRecording_quick(true);
    ASSERT_TRUE(recorder->recording());
    const fs::path package = recorder->saveURL();
    const fs::path extra = package.parent_path() / (package.stem().string() + "-extra.WQpkg");

    EXPECT_TRUE(fs::is_directory(extra / "MOVIE DATA folder"));
    const auto written = readExportOptionsFile((extra / "compression_options").string());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->movie_type, mpeg4);
    EXPECT_EQ(written->movie_extension, "mp4");
    ASSERT_EQ(recorder->export_infos().size(), 1u);
    const UInt32 id = recorder->export_infos()[0].export_id;
    EXPECT_EQ(recorder->export_infos()[0].export_timeline, extra.string());
    EXPECT_EQ(exports.list.get_compression_options_path_with_export_id(id), (extra / "compression_options").string());
    ASSERT_TRUE(fs::exists(package / "export_information.plist"));

    fs::create_directories(package.parent_path() / (package.stem().string() + "-extra(2).WQpkg"));
    EXPECT_EQ(recorder->extra_package_path(true), (package.parent_path() / (package.stem().string() + "-extra(3).WQpkg")).string());
    EXPECT_EQ(recorder->extra_package_path(false), extra.string());

    // A capture stopped before its part holds a picture hands no part to the export.
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 10; }, 30 * testsupport::kSlowdown));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      30 * testsupport::kSlowdown));
    const std::vector<std::string> jobs = exports.jobs(package.parent_path());
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back(), std::to_string(id) + ": end");

    defaults->removeObjectForKey(stored);
    recorder->setRecording_quick(true);
    EXPECT_TRUE(recorder->export_infos().empty());
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      30 * testsupport::kSlowdown));
}

// The quick-capture folder of the preferences is made when missing (a new home folder has no
// Desktop); one that cannot be made or is a file is named in the alert and nothing records.
TEST_F(OlderRecorderTest, AQuickCaptureMakesItsMissingFolderAndNamesOneItCannotUse)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    const fs::path file = folder_ / "plain";
    std::ofstream(file).put('x');
    for (const fs::path& unusable : {file / "below", file}) {
        Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"),
                                                                     cfText(unusable.string()).get());
        recorder->setRecording_quick(true);
        EXPECT_FALSE(recorder->recording()) << unusable;
        ASSERT_FALSE(alerts().empty());
        EXPECT_NE(alerts().back().find(unusable.string()), std::string::npos) << alerts().back();
    }

    const fs::path desktop = folder_ / "home" / "Desktop";
    Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"),
                                                                 cfText(desktop.string()).get());
    recorder->setRecording_quick(true);
    EXPECT_TRUE(recorder->recording());
    EXPECT_EQ(fs::path(recorder->saveURL()).parent_path(), desktop);
    EXPECT_TRUE(fs::is_directory(recorder->saveURL()));
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      30 * testsupport::kSlowdown));
    EXPECT_EQ(alerts().size(), 2u);
}

// The capture information file holds the formats the test camera delivers, the preview's
// proportion and the start date; the window's status shows the values of the recording.
TEST_F(OlderRecorderTest, ARecordingWritesTheCaptureInformationFileAndShowsItsStatus)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->movie_time_left_description(), "00:00:00");
    EXPECT_EQ(recorder->total_maximum_movie_time_description(), "00:00:00");
    EXPECT_EQ(recorder->movie_path_description(), "Available during and after recording");
    recorder->setRecording_quick(true);
    const double bound = 60 * testsupport::kSlowdown;
    const fs::path package = folder_ / "Game0001.WQpkg";
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 30 && fs::exists(package / "movie_information.plist"); }, bound));
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_size() > 0 && recorder->time_left() > 0; }, bound));
    EXPECT_EQ(recorder->file_name(), "Game0001.WQpkg");
    EXPECT_EQ(recorder->movie_path_description(), package.string());
    EXPECT_GT(recorder->data_rate(), 0.0);
    EXPECT_GT(recorder->fps(), 0.0);   // the test source runs faster than real time
    const std::string status = CFStringToUTF8(recorder->statusLabel()->stringValue());
    EXPECT_NE(status.find("Movie size: "), std::string::npos) << status;
    EXPECT_NE(status.find("From camera"), std::string::npos) << status;
    EXPECT_EQ(status.find("Time left 00:00:00"), std::string::npos) << status;
    recorder->setView_proportions(4);   // the new picture size is written into the file at once
    const NSSize shown = recorder->previewBounds().size;
    recorder->setView_proportions(1);
    recorder->setView_proportions(4);
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));

    const std::vector<std::string> text = lines(package / "movie_information.plist");
    std::string joined;
    for (const std::string& line : text)
        joined += line + "\n";
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(joined.data()),
                                                           static_cast<CFIndex>(joined.size())));
    const auto read = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    ASSERT_TRUE(read && CFGetTypeID(read.get()) == CFDictionaryGetTypeID()) << joined;
    const auto information = static_cast<CFDictionaryRef>(read.get());
    const auto entry = [](CFDictionaryRef dictionary, CFStringRef key) {
        return dictionary ? CFDictionaryGetValue(dictionary, key) : nullptr;
    };
    const auto real = [](const void* value) {
        double number = -1;
        return value && CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number) ? number : -1;
    };
    const auto video = static_cast<CFDictionaryRef>(entry(information, CFSTR("video")));
    for (CFStringRef key : {CFSTR("QTFormatDescriptionVideoCleanApertureDisplaySizeAttribute"),
                            CFSTR("QTFormatDescriptionVideoEncodedPixelsSizeAttribute"),
                            CFSTR("QTFormatDescriptionVideoProductionApertureDisplaySizeAttribute")}) {
        const auto size = static_cast<CFDictionaryRef>(entry(video, key));
        EXPECT_EQ(real(entry(size, CFSTR("width"))), 160);
        EXPECT_EQ(real(entry(size, CFSTR("height"))), 120);
    }
    const auto window = static_cast<CFDictionaryRef>(entry(information, CFSTR("window")));
    EXPECT_EQ(real(entry(window, CFSTR("proportions"))), 1);
    const auto frameSize = static_cast<CFDictionaryRef>(entry(window, CFSTR("captureFrameSize")));
    ASSERT_GT(shown.width, 0);
    EXPECT_NEAR(shown.width / shown.height, 16.0 / 9, 0.02);
    EXPECT_EQ(real(entry(frameSize, CFSTR("width"))), shown.width);
    EXPECT_EQ(real(entry(frameSize, CFSTR("height"))), shown.height);
    recorder->setView_proportions(1);
    const auto audio = static_cast<CFDictionaryRef>(entry(information, CFSTR("audio")));
    const auto description = static_cast<CFDataRef>(entry(audio, CFSTR("QTFormatDescriptionAudioStreamBasicDescriptionAttribute")));
    ASSERT_NE(description, nullptr);
    ASSERT_EQ(CFDataGetLength(description), 40);
    double sampleRate = 0;
    UInt32 channels = 0;
    std::memcpy(&sampleRate, CFDataGetBytePtr(description), sizeof sampleRate);
    std::memcpy(&channels, CFDataGetBytePtr(description) + 28, sizeof channels);
    EXPECT_EQ(sampleRate, 48000);
    EXPECT_EQ(channels, 1u);
    EXPECT_EQ(CFDataGetLength(static_cast<CFDataRef>(entry(audio, CFSTR("QTFormatDescriptionAudioChannelLayoutAttribute")))), 12);
    EXPECT_EQ(real(entry(information, CFSTR("live_movie_start_time"))), 0);
    const std::string time = CFStringToUTF8(static_cast<CFStringRef>(entry(information, CFSTR("time"))));
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d\d [+-]\d{4})"))) << time;
}

TEST(OlderRecorderPreview, EachProportionCodeGivesItsRectangle)
{
    const NSSize view = NSMakeSize(400, 300);
    const NSSize movie = NSMakeSize(320, 180);
    const NSRect own = NSMakeRect(1, 2, 3, 4);
    struct Case {
        SInt32 code;
        NSSize movie;
        NSRect expected;
    };
    for (const Case& c : {Case{1, movie, own}, Case{2, movie, NSMakeRect(0, 0, 400, 300)}, Case{3, movie, NSMakeRect(0, 0, 400, 300)},
                          Case{4, movie, NSMakeRect(0, 37.5, 400, 225)}, Case{5, movie, NSMakeRect(40, 60, 320, 180)},
                          Case{6, movie, NSMakeRect(160, 127.5, 80, 45)}, Case{7, movie, NSMakeRect(120, 105, 160, 90)},
                          Case{8, movie, NSMakeRect(-120, -30, 640, 360)}, Case{5, NSMakeSize(0, 0), NSMakeRect(0, 0, 400, 300)},
                          Case{9, movie, NSMakeRect(0, 0, 400, 300)}}) {
        const NSRect bounds = recorderPreviewBounds(c.code, view, c.movie, own);
        EXPECT_EQ(bounds.origin.x, c.expected.origin.x) << c.code;
        EXPECT_EQ(bounds.origin.y, c.expected.origin.y) << c.code;
        EXPECT_EQ(bounds.size.width, c.expected.size.width) << c.code;
        EXPECT_EQ(bounds.size.height, c.expected.size.height) << c.code;
    }
    // 4:3 in a wide view is as high as the view.
    const NSRect wide = recorderPreviewBounds(3, NSMakeSize(800, 300), movie, own);
    EXPECT_EQ(wide.size.width, 400);
    EXPECT_EQ(wide.origin.x, 200);
}

TEST(OlderRecorderPreview, SizeStepsGoToTheNextMovieSize)
{
    const NSSize movie = NSMakeSize(1280, 720);
    struct Case {
        bool larger;
        NSSize preview;
        SInt32 code;
    };
    for (const Case& c : {Case{true, NSMakeSize(640, 360), 5}, Case{false, NSMakeSize(640, 360), 6}, Case{true, NSMakeSize(3000, 2000), 8},
                          Case{true, NSMakeSize(1280, 720), 8}, Case{false, NSMakeSize(1280, 720), 7}, Case{true, NSMakeSize(100, 50), 6},
                          Case{false, NSMakeSize(3000, 2000), 8}})
        EXPECT_EQ(recorderNextPreviewStep(c.larger, c.preview, movie), c.code) << c.preview.width << (c.larger ? " up" : " down");
    EXPECT_EQ(recorderNextPreviewStep(true, NSMakeSize(640, 360), NSMakeSize(0, 0)), 5);
}

// Screen 0 is 1600 x 1000, its visible frame all of it; the window has a preview of 560 x 315.
TEST(OlderRecorderPreview, TheWindowGivesThePreviewItsSizeKeepingItsTopOnTheScreenAndBelowTheToolbar)
{
    const NSRect screen = NSMakeRect(0, 0, 1600, 1000);
    const NSRect toolbar = NSMakeRect(0, 940, 1600, 60);
    struct Case {
        const char* name;
        NSRect frame;
        NSSize wanted;
        NSSize maximum;
        NSRect toolbar;
        NSRect expected;
    };
    const NSSize none = NSMakeSize(1e9, 1e9);
    const Case cases[] = {
        {"grows, top kept", NSMakeRect(100, 300, 560, 671), NSMakeSize(640, 360), none, NSZeroRect, NSMakeRect(100, 255, 640, 716)},
        {"near the bottom: cut at the screen's bottom", NSMakeRect(100, 50, 560, 671), NSMakeSize(560, 615), none, NSZeroRect,
         NSMakeRect(100, 0, 560, 721)},
        {"no movie size yet: the minimum", NSMakeRect(100, 300, 560, 671), NSMakeSize(0, 0), none, NSZeroRect, NSMakeRect(100, 575, 560, 396)},
        {"the maximum", NSMakeRect(100, 300, 560, 671), NSMakeSize(2000, 2000), NSMakeSize(800, 800), NSZeroRect,
         NSMakeRect(100, 171, 800, 800)},
        {"top above the screen: moved down", NSMakeRect(100, 500, 560, 671), NSMakeSize(560, 315), none, NSZeroRect,
         NSMakeRect(100, 329, 560, 671)},
        {"moved down onto the toolbar: cut below it", NSMakeRect(100, 500, 560, 671), NSMakeSize(560, 315), none, toolbar,
         NSMakeRect(100, 329, 560, 611)},
        {"not moved: the toolbar is not looked at", NSMakeRect(100, 300, 560, 671), NSMakeSize(560, 315), none, toolbar,
         NSMakeRect(100, 300, 560, 671)},
    };
    for (const Case& c : cases) {
        RecorderWindowResize resize;
        resize.frame = c.frame;
        resize.preview = NSMakeSize(560, 315);
        resize.wanted = c.wanted;
        resize.minimum = NSMakeSize(560, 396);
        resize.maximum = c.maximum;
        resize.screen = screen;
        resize.toolbar = c.toolbar;
        EXPECT_EQ(recorderResizedWindowFrame(resize), c.expected) << c.name;
    }
}

TEST(OlderRecorderPreview, TheToolbarRectIsTheDockedToolbarsFrame)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 900)}}};
    platform::setScreenService(&screens);
    auto* toolbar = new NSWindow(NSMakeRect(0, 800, 1440, 60), NSWindowStyleMaskBorderless);
    toolbar->setFrame_display(NSMakeRect(0, 800, 1440, 60), false);
    struct Restore {
        NSWindow* toolbar;
        ~Restore()
        {
            g_TOOLBAR_windPtr = nullptr;
            g_TOOLBAR_is_floating = 0;
            toolbar->close();
            toolbar->release();
            platform::setScreenService(nullptr);
        }
    } restore{toolbar};
    toolbar->setReleasedWhenClosed(false);

    EXPECT_EQ(Recorder_WX::toolbarRect(), NSZeroRect);   // no toolbar
    g_TOOLBAR_windPtr = toolbar->windowRef_();
    EXPECT_EQ(Recorder_WX::toolbarRect(), NSMakeRect(0, 800, 1440, 60));
    g_TOOLBAR_is_floating = 1;
    EXPECT_EQ(Recorder_WX::toolbarRect(), NSZeroRect);
}

// Each code's setter chooses it and stores it; its getter alone answers true. The shapes store
// the current code even when told false; the movie sizes then do nothing.
TEST_F(OlderRecorderTest, EachProportionHasItsSetterAndGetter)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    using Setter = void (Recorder_WX::*)(bool);
    using Getter = bool (Recorder_WX::*)() const;
    const std::array<std::pair<Setter, Getter>, 8> codes{{
        {&Recorder_WX::setView_camera, &Recorder_WX::view_camera},
        {&Recorder_WX::setView_window, &Recorder_WX::view_window},
        {&Recorder_WX::setView_4x3, &Recorder_WX::view_4x3},
        {&Recorder_WX::setView_16x9, &Recorder_WX::view_16x9},
        {&Recorder_WX::setViewNative, &Recorder_WX::viewNative},
        {&Recorder_WX::setViewNativeQuarter, &Recorder_WX::viewNativeQuarter},
        {&Recorder_WX::setViewNativeHalf, &Recorder_WX::viewNativeHalf},
        {&Recorder_WX::setViewNative2x, &Recorder_WX::viewNative2x},
    }};
    for (SInt32 code = 1; code <= 8; ++code) {
        (recorder->*codes[static_cast<size_t>(code - 1)].first)(true);
        EXPECT_EQ(recorder->proportions(), code);
        EXPECT_EQ(Recorder_WX::storedViewProportions(), code);
        EXPECT_EQ(recorder->proportionsPopUp()->indexOfSelectedItem(), code - 1);
        for (SInt32 other = 1; other <= 8; ++other)
            EXPECT_EQ((recorder->*codes[static_cast<size_t>(other - 1)].second)(), other == code) << code << " asked " << other;
    }

    recorder->setView_window(true);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
    recorder->setViewNative(false);
    EXPECT_EQ(Recorder_WX::storedViewProportions(), 1);   // nothing stored
    recorder->setView_4x3(false);
    EXPECT_EQ(recorder->proportions(), 2);
    EXPECT_EQ(Recorder_WX::storedViewProportions(), 2);

    bool windowOffMain = true;
    SInt32 codeOffMain = 0;
    std::thread([&] {
        windowOffMain = recorder->view_window();
        codeOffMain = recorder->proportions();
    }).join();
    EXPECT_FALSE(windowOffMain);
    EXPECT_EQ(codeOffMain, 1);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
}

// Counts the changes it is told of.
class ChangeCounter final : public NSKeyValueObserver {
public:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override { ++told; }
    int told = 0;
};

// A key's value as "key=text", "key=YES", "key=NO", "key=<integer>", "key=[name, ...]" (a list of
// devices) or "key=(none)".
std::string keyValueText(CFStringRef key, CFTypeRef value)
{
    std::string text = "(none)";
    long long number = 0;
    if (value == kCFBooleanTrue || value == kCFBooleanFalse)
        text = value == kCFBooleanTrue ? "YES" : "NO";
    else if (value && CFGetTypeID(value) == CFStringGetTypeID())
        text = CFStringToUTF8(static_cast<CFStringRef>(value));
    else if (value && platform::kvc::unboxInteger(value, number))
        text = std::to_string(number);
    else if (value && CFGetTypeID(value) == CFArrayGetTypeID()) {
        const auto devices = static_cast<CFArrayRef>(value);
        text = "[";
        for (CFIndex i = 0; i < CFArrayGetCount(devices); ++i) {
            const auto device = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(devices, i));
            text += (i ? ", " : "") + CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(device, CFSTR("localizedDisplayName"))));
        }
        text += "]";
    }
    return CFStringToUTF8(key) + "=" + text;
}

// Keeps each change it is told of with the new value.
class ChangeLog final : public NSKeyValueObserver {
public:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef keyPath, NSObject*, CFDictionaryRef change, void*) override
    {
        changes.push_back(keyValueText(keyPath, CFDictionaryGetValue(change, NSKeyValueChangeNewKey)));
    }
    std::vector<std::string> changes;
};

TEST_F(OlderRecorderTest, DependentKeysAreToldOfTheKeysTheyDependOn)
{
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    recorder->setView_camera(true);
    // A change by key (as a binding makes it) or one the recorder announces.
    const auto setByKey = [recorder](CFStringRef key) { setValue_forKey(recorder, kCFBooleanTrue, key); };
    const auto announce = [recorder](CFStringRef key) {
        willChangeValueForKey(recorder, key);
        didChangeValueForKey(recorder, key);
    };
    const struct {
        CFStringRef observed;
        std::function<void()> change;
        int told;
    } cases[] = {
        {CFSTR("view_16x9"), [&] { setByKey(CFSTR("view_4x3")); }, 1},
        {CFSTR("viewNative2x"), [&] { setByKey(CFSTR("view_window")); }, 1},
        {CFSTR("proportions"), [&] { setByKey(CFSTR("viewNativeHalf")); }, 1},
        {CFSTR("view_ratio_description"), [&] { setByKey(CFSTR("view_16x9")); }, 1},   // through proportions
        {CFSTR("view_ratio_description"), [&] { recorder->setView_proportions(4); }, 1},
        {CFSTR("can_update"), [&] { announce(CFSTR("pausing")); }, 1},
        {CFSTR("can_update"), [&] { announce(CFSTR("recording")); }, 1},
        {CFSTR("can_amx"), [&] { announce(CFSTR("recording")); }, 1},
        {CFSTR("timeline_path"), [&] { announce(CFSTR("recording")); }, 1},
        {CFSTR("movie_path"), [&] { announce(CFSTR("recording")); }, 1},
        {CFSTR("recording"), [&] { announce(CFSTR("alternate_key")); }, 1},
        {CFSTR("recording"), [&] { recorder->setAlternateKey(false); }, 1},
        {CFSTR("hasRecordingDevice"), [&] { announce(CFSTR("videoHasSampleBuffer")); }, 1},
        {CFSTR("videoFormatSummary"), [&] { announce(CFSTR("selectedAudioDevice")); }, 1},
        {CFSTR("live_capture_description"), [&] { announce(CFSTR("live_capture")); }, 1},
        {CFSTR("live_capture_description"), [&] { recorder->setLive_capture(recorder->live_capture()); }, 1},
        {CFSTR("view_16x9"), [&] { announce(CFSTR("recording")); }, 0},
        {CFSTR("can_amx"), [&] { announce(CFSTR("pausing")); }, 0},
        {CFSTR("camera_1"), [&] { announce(CFSTR("recording")); }, 0},
        // Keys that depend on each other: each is told once.
        {CFSTR("recording"), [&] { announce(CFSTR("recording_comm_remote")); }, 1},
        {CFSTR("recording_comm_remote"), [&] { announce(CFSTR("recording")); }, 1},
        {CFSTR("camera_2"), [&] { recorder->setCamera_1(true); }, 1},
        {CFSTR("camera_1"), [&] { setByKey(CFSTR("camera_2")); }, 1},
        // The setters announce their key, also when they are called directly.
        {CFSTR("recording_quick"), [&] { recorder->setRecording(false); }, 1},
        {CFSTR("can_pause"), [&] { recorder->setRecording(false); }, 1},
        {CFSTR("recording"), [&] { recorder->setRecording_quick(false); }, 1},
        {CFSTR("recording_existing"), [&] { recorder->setRecording_quick(false); }, 1},
        {CFSTR("recording_comm"), [&] { recorder->setRecording_comm(false); }, 1},
        {CFSTR("pause_title"), [&] { recorder->setPausing(false); }, 1},
        {CFSTR("can_update"), [&] { recorder->setPausing(false); }, 1},
        {CFSTR("pause_title"), [&] {
             NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("communication_changed_notification"), nullptr);
         }, 1},
        {CFSTR("hasRecordingDevice"), [&] { recorder->setSelectedAudioDevice(nullptr); }, 1},
        {CFSTR("controllableDevice"), [&] { recorder->setSelectedVideoDevice(nullptr); }, 1},
        {CFSTR("audio_from_muxed_device"), [&] { recorder->setSelectedVideoDevice(nullptr); }, 1},   // both devices
        {CFSTR("video_compressions.menu"), [&] { announce(CFSTR("show_device_native")); }, 1},
        // Each list is announced once when it is replaced.
        {CFSTR("videoDevices"), [&] {
             Recorder_WX::setDeviceProvider([] {
                 return std::vector<CaptureDeviceInfo>{{{"lavfi", "testsrc2=size=160x120:rate=25", {}}, "Plain camera", true, false},
                                                       {{"lavfi", "sine=frequency=440", {}}, "Microphone", false, true}};
             });
             recorder->refreshDevices();
         }, 1},
        {CFSTR("audioDevices"), [&] { recorder->refreshDevices(); }, 1},
        {CFSTR("audioDevices"), [&] { recorder->refresh_audio_devices(); }, 1},
        {CFSTR("videoDevices"), [&] { recorder->refresh_audio_devices(); }, 0},
    };
    for (const auto& c : cases) {
        ChangeCounter counter;
        addObserver_forKeyPath_options_context(recorder, &counter, c.observed, 0, nullptr);
        c.change();
        removeObserver_forKeyPath(recorder, &counter, c.observed);
        EXPECT_EQ(counter.told, c.told) << CFStringToUTF8(c.observed);
    }
    EXPECT_TRUE(recorder->camera_2());
    recorder->setCamera_1(false);   // leaves the camera chosen
    EXPECT_EQ(g_COMM_camera, 2);
    recorder->setCamera_1(true);

    const struct {
        CFStringRef key;
        std::string value;
    } values[] = {
        {CFSTR("camera_1"), "camera_1=YES"},       {CFSTR("camera_2"), "camera_2=NO"},
        {CFSTR("recording_comm"), "recording_comm=NO"}, {CFSTR("can_pause"), "can_pause=NO"},
        {CFSTR("pause_title"), "pause_title=Pause"}, {CFSTR("movie_path"), "movie_path="},
        {CFSTR("audio_from_muxed_device"), "audio_from_muxed_device=1"},   // no device brings sound
        {CFSTR("selectedVideoDevice"), "selectedVideoDevice=(none)"},
        {CFSTR("videoDevices"), "videoDevices=[Plain camera]"},
        {CFSTR("audioDevices"), "audioDevices=[Microphone]"},
    };
    for (const auto& v : values)
        EXPECT_EQ(keyValueText(v.key, valueForKey(recorder, v.key).get()), v.value);

    EXPECT_TRUE(platform::kvc::isTrue(valueForKey(recorder, CFSTR("view_16x9")).get()));
    EXPECT_FALSE(platform::kvc::isTrue(valueForKey(recorder, CFSTR("view_4x3")).get()));
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(valueForKey(recorder, CFSTR("view_ratio_description")).get())),
              recorder->view_ratio_description());
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
}

TEST_F(OlderRecorderTest, ThePreviewShowsTheCameraInTheChosenProportionRememberedForTheNextWindow)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->view_proportions(), 1);
    CapturePreviewView* preview = recorder->previewView();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return preview->hasPicture(); }, 30));
    const NSSize view = preview->bounds().size;

    recorder->proportionsPopUp()->selectItemAtIndex(3);   // 16 x 9
    recorder->tryToPerform_with(CFSTR("chooseViewProportions:"), recorder->proportionsPopUp());
    EXPECT_EQ(recorder->view_proportions(), 4);
    const NSRect sixteenByNine = preview->pictureFrame();
    EXPECT_NEAR(sixteenByNine.size.width / sixteenByNine.size.height, 16.0 / 9.0, 0.01);

    recorder->setView_proportions(2);
    EXPECT_EQ(preview->pictureFrame().size.width, view.width);
    EXPECT_EQ(preview->pictureFrame().size.height, view.height);

    const NSRect before = recorder->window()->frame();
    recorder->setView_proportions(8);   // twice the movie: the window grows, its top edge stays
    const NSSize movie = recorder->movie_dimensions();
    ASSERT_GT(movie.width, 0);
    EXPECT_EQ(preview->frame().size.width, std::max(2 * movie.width, view.width));
    const NSRect after = recorder->window()->frame();
    EXPECT_EQ(after.origin.y + after.size.height, before.origin.y + before.size.height);
    recorder->window()->close();
    recorder_ = nullptr;

    EXPECT_EQ(Recorder_WX::storedViewProportions(), 8);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
    EXPECT_EQ(Recorder_WX::storedViewProportions(), 1);
}

TEST_F(OlderRecorderTest, APreviewThatHasNotDrawnForAWhileIsRedrawnWithItsLastPicture)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->capture_view_updated() > 0; }, 30 * testsupport::kSlowdown));

    const double fresh = CFAbsoluteTimeGetCurrent();
    recorder->setCapture_view_updated(fresh);
    recorder->update_capture_view();
    EXPECT_EQ(recorder->capture_view_updated(), fresh);

    recorder->setCapture_view_updated(fresh - 10);
    recorder->update_capture_view();
    EXPECT_GE(recorder->capture_view_updated(), fresh);
}

TEST_F(OlderRecorderTest, ThePreviewsContextMenuChoosesAndChecksTheProportion)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
    struct Presenter {
        std::vector<std::string> titles;
        CFStringRef choose = nullptr;
        Presenter()
        {
            platform::setContextMenuPresenter([this](NSMenu* menu) {
                titles.clear();
                for (NSInteger index = 0; index < menu->numberOfItems(); ++index) {
                    NSMenuItem* item = menu->itemAtIndex(index);
                    titles.push_back(CFStringToUTF8(item->title()) + (item->state() == NSOnState ? " *" : ""));
                    if (choose && CFEqual(item->title(), choose))
                        item->performAction();
                }
            });
        }
        ~Presenter() { platform::setContextMenuPresenter({}); }
    } presenter;
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    CapturePreviewView* preview = recorder->previewView();
    ASSERT_NE(preview, nullptr);
    const auto rightClick = [preview](NSPoint at) {
        preview->rightMouseDown(NSEvent::mouseEventWithType_location_modifierFlags_timestamp_windowNumber_context_eventNumber_clickCount_pressure(
            NSEventTypeRightMouseDown, preview->convertPoint_toView(at, nullptr), 0, 0, preview->window()->windowNumber(), nullptr, 0, 1,
            1));
    };
    const NSPoint inside = NSMakePoint(preview->bounds().size.width / 2, preview->bounds().size.height / 2);

    presenter.choose = CFSTR("16 x 9");
    rightClick(inside);
    EXPECT_EQ(presenter.titles, (std::vector<std::string>{"From camera *", "From window", "4 x 3", "16 x 9", "Camera dimensions",
                                                          "¼ Camera dimensions", "½ Camera dimensions", "2x Camera dimensions"}));
    EXPECT_EQ(recorder->view_proportions(), 4);
    EXPECT_EQ(recorder->proportionsPopUp()->indexOfSelectedItem(), 3);

    presenter.choose = nullptr;
    rightClick(inside);
    ASSERT_EQ(presenter.titles.size(), 8u);
    EXPECT_EQ(presenter.titles[0], "From camera");
    EXPECT_EQ(presenter.titles[3], "16 x 9 *");

    presenter.titles.clear();
    rightClick(NSMakePoint(-5, inside.y));   // beside the picture: no menu
    EXPECT_TRUE(presenter.titles.empty());
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
}

// The preview size the capture information file holds; 0 x 0 when it cannot be read.
NSSize informationFrameSize(const fs::path& file)
{
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto data = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
    const auto read = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    if (!read || CFGetTypeID(read.get()) != CFDictionaryGetTypeID())
        return NSMakeSize(0, 0);
    const auto inside = [](const void* dictionary, CFStringRef key) {
        return dictionary ? CFDictionaryGetValue(static_cast<CFDictionaryRef>(dictionary), key) : nullptr;
    };
    const void* size = inside(inside(read.get(), CFSTR("window")), CFSTR("captureFrameSize"));
    double width = 0;
    double height = 0;
    if (const void* value = inside(size, CFSTR("width")))
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &width);
    if (const void* value = inside(size, CFSTR("height")))
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &height);
    return NSMakeSize(width, height);
}

TEST_F(OlderRecorderTest, ResizingTheWindowWhileRecordingWritesThePreviewsNewSizeAtOnce)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    recorder->setView_proportions(2);   // the picture fills the view
    recorder->setRecording_quick(true);
    const fs::path information = folder_ / "Game0001.WQpkg" / "movie_information.plist";
    ASSERT_TRUE(testsupport::runUntil([&] { return informationFrameSize(information).width > 0; }, 60 * testsupport::kSlowdown));

    const NSRect frame = recorder->window()->frame();
    recorder->window()->setFrame_display(NSMakeRect(frame.origin.x, frame.origin.y, frame.size.width + 120, frame.size.height), true);
    const NSSize shown = recorder->previewBounds().size;
    const NSSize written = informationFrameSize(information);
    EXPECT_EQ(written.width, shown.width);
    EXPECT_EQ(written.height, shown.height);
    EXPECT_GT(written.width, frame.size.width);

    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      60 * testsupport::kSlowdown));
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
}

// A movie-size proportion follows the camera's size whenever it changes.
TEST_F(OlderRecorderTest, AMovieSizeProportionFollowsTheCamerasSize)
{
    const SInt32 halfCamera = 7;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(
        CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &halfCamera)).get(), CFSTR("CAPTURE__view_proportions"));
    const CaptureSource larger{"lavfi", "testsrc2=size=320x240:rate=25,realtime[out0]", {}};
    Recorder_WX::setDeviceProvider([larger] {
        return std::vector<CaptureDeviceInfo>{{pacedTestCamera(), "Test camera", true, true}, {larger, "Larger camera", true, false}};
    });
    recorder_ = Recorder_WX::capture_window();
    ASSERT_NE(recorder_, nullptr);
    CapturePreviewView* preview = recorder_->previewView();
    const auto pictureIs = [preview](CGFloat width, CGFloat height) {
        return testsupport::runUntil([&] { return preview->pictureFrame().size == NSMakeSize(width, height); }, 30 * testsupport::kSlowdown);
    };
    const auto halfOf = [](const Recorder_WX::Device& camera) {
        return camera.name == "Larger camera" ? NSMakeSize(160, 120) : NSMakeSize(80, 60);
    };
    ASSERT_NE(recorder_->selectedVideoDevice(), nullptr);
    const NSSize first = halfOf(*recorder_->selectedVideoDevice());
    EXPECT_TRUE(pictureIs(first.width, first.height));
    ASSERT_EQ(recorder_->videoDevices().size(), 2u);
    const auto other = std::find_if(recorder_->videoDevices().begin(), recorder_->videoDevices().end(),
                                    [&](const Recorder_WX::Device& camera) { return camera.name != recorder_->selectedVideoDevice()->name; });
    ASSERT_NE(other, recorder_->videoDevices().end());
    const Recorder_WX::Device camera = *other;
    ASSERT_TRUE(recorder_->setSelectedVideoDevice(&camera));
    const NSSize second = halfOf(camera);
    EXPECT_TRUE(pictureIs(second.width, second.height)) << preview->pictureFrame().size.width << " x " << preview->pictureFrame().size.height;
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("CAPTURE__view_proportions"));
}

// Full screen: the picture alone over the whole of screen 0 and above other windows, taking the
// keys; Escape (and only Escape) puts it back where it was in the recorder window. Without a screen
// nothing changes; closing the window in full screen takes the picture back first.
TEST_F(OlderRecorderTest, TheFullScreenPreviewCoversScreenZeroUntilEscape)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    platform::setScreenService(&screens);
    struct RestoreScreens {
        ~RestoreScreens() { platform::setScreenService(nullptr); }
    } restoreScreens;
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    CapturePreviewView* preview = recorder->previewView();
    const NSRect home = preview->frame();
    const auto key = [](CFStringRef characters, UInt16 code) {
        return NSEvent::keyEventWithType(NSEventTypeKeyDown, 0, characters, characters, false, code);
    };

    recorder->setFull_screen_mode(true);
    ASSERT_TRUE(recorder->full_screen_mode());
    NSWindow* full = preview->window();
    ASSERT_NE(full, nullptr);
    EXPECT_NE(full, recorder->window());
    EXPECT_EQ(full->frame(), NSMakeRect(0, 0, 1440, 900));
    EXPECT_EQ(full->level(), NSStatusWindowLevel);
    EXPECT_EQ(preview->frame().size, NSMakeSize(1440, 900));
    EXPECT_EQ(full->firstResponder(), preview);
    full->sendEvent(key(CFSTR("a"), 0));
    EXPECT_TRUE(recorder->full_screen_mode());
    full->sendEvent(key(CFSTR("\x1b"), 53));
    EXPECT_FALSE(recorder->full_screen_mode());
    EXPECT_EQ(preview->window(), recorder->window());
    EXPECT_EQ(preview->frame(), home);

    recorder->setFull_screen_mode(true);
    recorder->window()->close();
    recorder_ = nullptr;

    platform::FixedScreens none{{}};
    platform::setScreenService(&none);
    recorder = open(true);
    recorder->setFull_screen_mode(true);
    EXPECT_FALSE(recorder->full_screen_mode());
    EXPECT_NE(recorder->previewView()->window(), nullptr);
    EXPECT_EQ(recorder->previewView()->window(), recorder->window());
}

TEST_F(OlderRecorderTest, TheErrorLevelCountsErrorsAndStopsTheCaptureOnceWhenFatal)
{
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->processErrorLevel(10));
    for (int good = 0; good < 10; ++good)
        recorder->processErrorLevel(-1);
    EXPECT_EQ(recorder->fatal_errors(), 0);
    recorder->processErrorLevel(-1);   // never below 0
    EXPECT_EQ(recorder->fatal_errors(), 0);

    for (int minor = 0; minor < 4; ++minor)
        EXPECT_FALSE(recorder->updateNumberOfErrors(2)) << minor;
    EXPECT_EQ(recorder->number_of_errors(), 1);
    EXPECT_FALSE(recorder->processErrorLevel(2));   // the fifth minor event is an error
    EXPECT_EQ(recorder->number_of_errors(), 2);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->capture_information() == "2 errors"; }, 5));
    EXPECT_EQ(recorder->fatal_errors(), 10);

    int stops = 0;
    for (int bad = 0; bad < 8; ++bad)
        stops += recorder->processErrorLevel(10) ? 1 : 0;
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(recorder->capture_error());
    EXPECT_EQ(recorder->number_of_errors(), 10);
    ASSERT_TRUE(testsupport::runUntil([&] { return !alerts().empty(); }, 5));
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Capture stopped due to fatal error. Problems capturing to file"}));
}

TEST_F(OlderRecorderTest, AnIdleCameraThatStopsSendingIsNoLongerARecordingDevice)
{
    const CaptureSource shortCamera{"lavfi", "testsrc2=size=160x120:rate=25:duration=1,realtime[out0]", {}};
    Recorder_WX::setDeviceProvider([shortCamera] { return std::vector<CaptureDeviceInfo>{{shortCamera, "Short camera", true, false}}; });
    recorder_ = Recorder_WX::capture_window();
    ASSERT_NE(recorder_, nullptr);
    EXPECT_TRUE(recorder_->hasRecordingDevice());
    EXPECT_TRUE(recorder_->captureButton()->isEnabled());
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder_->videoHasSampleBuffer(); }, 15));
    EXPECT_FALSE(recorder_->hasRecordingDevice());
    EXPECT_FALSE(recorder_->captureButton()->isEnabled());
}

// The pictures are watched for a while after a part starts: a camera that keeps sending goes on,
// one whose next picture comes too late has its part closed and the error level raised.
TEST_F(OlderRecorderTest, APartWithoutNewPicturesSoonAfterItStartsCountsAsAnError)
{
    struct Row {
        const char* name;
        const char* graph;
        bool error;
    };
    const Row rows[] = {
        {"25 pictures a second", "testsrc2=size=160x120:rate=25,realtime[out0]", false},
        {"a picture every 2 s", "testsrc2=size=160x120:rate=0.5,realtime[out0]", true},
    };
    RecordingLink link;   // the parts need no timeline here
    const LinkedTimeline linked(link);
    const double bound = 30 * testsupport::kSlowdown;
    for (const Row& row : rows) {
        const CaptureSource camera{"lavfi", row.graph, {}};
        Recorder_WX::setDeviceProvider([camera] { return std::vector<CaptureDeviceInfo>{{camera, "Camera", true, false}}; });
        recorder_ = Recorder_WX::capture_window();
        ASSERT_NE(recorder_, nullptr);
        ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->movie_dimensions().width > 0; }, bound)) << row.name;
        recorder_->setRecording_quick(true);
        ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->movie_frames() > 0; }, bound)) << row.name;
        const SInt32 errors = recorder_->number_of_errors();
        recorder_->checkVideoFrames(0.5);
        const double checked = CFAbsoluteTimeGetCurrent() + 1.0;
        testsupport::runUntil([&] { return CFAbsoluteTimeGetCurrent() > checked; }, 2.0);
        EXPECT_EQ(recorder_->number_of_errors() > errors, row.error) << row.name;
        recorder_->setRecording(false);
        ASSERT_TRUE(testsupport::runUntil([&] { return !recorder_->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
        recorder_->window()->close();
        recorder_ = nullptr;
    }
}

// A frames check still pending when its capture ends does nothing in the next capture of the
// window, whose part numbers start again, even while that capture waits for its first picture. A
// check that stops a part while the change to the next one waits for a picture leaves no gap in
// the part numbers.
TEST_F(OlderRecorderTest, AFramesCheckActsOnItsOwnCaptureAndKeepsThePartNumbersWhole)
{
    RecordingLink link;   // the parts need no timeline here
    const LinkedTimeline linked(link);
    const double bound = 30 * testsupport::kSlowdown;
    const CaptureSource camera{"lavfi", "testsrc2=size=160x120:rate=0.5,realtime=limit=10[out0]", {}};   // a picture every 2 s
    Recorder_WX::setDeviceProvider([camera] { return std::vector<CaptureDeviceInfo>{{camera, "Camera", true, false, nullptr}}; });
    recorder_ = Recorder_WX::capture_window();
    ASSERT_NE(recorder_, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->movie_dimensions().width > 0; }, bound));
    const auto ended = [&] { return !recorder_->movie_started() && !Recorder_WX::is_finishing_capture(); };
    recorder_->setRecording_quick(true);
    recorder_->checkVideoFrames(1.0);
    recorder_->setRecording(false);   // before its first part: it ends at once
    ASSERT_TRUE(testsupport::runUntil(ended, bound));
    recorder_->setRecording_quick(true);
    ASSERT_TRUE(recorder_->recording());
    const double started = CFAbsoluteTimeGetCurrent();
    testsupport::runUntil([&] { return CFAbsoluteTimeGetCurrent() > started + 1.5; }, 3.0);
    if (CFAbsoluteTimeGetCurrent() < started + 5.0) {   // before the capture's own check may count its wait
        EXPECT_EQ(recorder_->number_of_errors(), 0);
    }

    ASSERT_TRUE(askForNextPart(*recorder_, bound));   // taken once the first part has its second picture
    const SInt32 errors = recorder_->number_of_errors();
    const UInt32 frames = recorder_->movie_frames();
    recorder_->checkVideoFrames(0.1);   // the change waits for the next picture, 2 s away
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->number_of_errors() > errors; }, bound));
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->movie_frames() > frames; }, bound));   // a part began
    recorder_->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil(ended, bound));
    // A loaded machine may wait past the next check for a picture, which begins a further part: the
    // parts are numbered on from 1 without a gap, and none is numbered past the count.
    std::set<int> numbers;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(recorder_->saveURL()) / "MOVIE DATA folder")) {
        int number = 0;
        if (std::sscanf(entry.path().filename().c_str(), "captured movie part %d.mov", &number) == 1)
            numbers.insert(number);
    }
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
    EXPECT_LT(*numbers.rbegin(), recorder_->movie_count());
}

// A frames check of the capture of a window closed while it captured does not run on the recorder
// opened next, which often takes the released one's memory and numbers its capture alike.
TEST_F(OlderRecorderTest, AFramesCheckOfAClosedRecorderLeavesTheNextOneAlone)
{
    RecordingLink link;   // the parts need no timeline here
    const LinkedTimeline linked(link);
    const double bound = 30 * testsupport::kSlowdown;
    ASSERT_NE(open(true), nullptr);
    recorder_->setRecording_quick(true);
    constexpr UInt32 kFramesBefore = 150;   // more than the next capture takes before the check
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->movie_frames() >= kFramesBefore; }, bound));
    constexpr double kCheckAfter = 5.0;
    const double checked = CFAbsoluteTimeGetCurrent() + kCheckAfter;
    recorder_->checkVideoFrames(kCheckAfter);
    testsupport::runUntil([] { return false; }, 0.1);   // recorders of earlier tests are released
    const int alive = Recorder_WX::recordersAlive();
    testsupport::scriptedPrompts().queueAnswer(0);   // OK to "Window is capturing."
    recorder_->window()->performClose();
    recorder_ = nullptr;
    ASSERT_TRUE(testsupport::runUntil([alive] { return Recorder_WX::recordersAlive() == alive - 1; }, bound));

    ASSERT_NE(open(true), nullptr);
    recorder_->setRecording_quick(true);
    ASSERT_TRUE(recorder_->recording());
    if (CFAbsoluteTimeGetCurrent() < checked) {   // else the check was due before this capture began
        testsupport::runUntil([&] { return CFAbsoluteTimeGetCurrent() > checked + 0.5; }, kCheckAfter + 1);
        EXPECT_EQ(recorder_->number_of_errors(), 0);
        EXPECT_EQ(recorder_->movie_count(), 2);   // its first part goes on
    }
    recorder_->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder_->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
}

TEST(OlderRecorderMemory, TwoVirtualMemoryReadingsDecide)
{
    struct Case {
        double first, second;
        RecorderMemoryAction action;
    };
    for (const Case& c : {Case{3600, 3000, RecorderMemoryAction::pauseExports}, Case{3600, 3700, RecorderMemoryAction::stopCapture},
                          Case{3000, 3600, RecorderMemoryAction::pauseExports}, Case{40000, 3700, RecorderMemoryAction::none},
                          Case{3600, 40000, RecorderMemoryAction::none}, Case{2500, 3700, RecorderMemoryAction::none},
                          Case{2600, 2400, RecorderMemoryAction::none}})
        EXPECT_EQ(recorderVirtualMemoryAction(c.first, c.second), c.action) << c.first << " then " << c.second;
}

TEST_F(OlderRecorderTest, LowFreeMemoryIsToldOncePerWindowAndTooMuchVirtualMemoryStopsTheCapture)
{
    double available = 500;
    double virtualMemory = 3700;
    struct Readings {
        ~Readings() { Recorder_WX::setMemoryReadings(nullptr, nullptr); }
    } system;   // back to the system's readings however the test ends
    Recorder_WX::setMemoryReadings([&] { return available; }, [&] { return virtualMemory; });
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    testsupport::scriptedPrompts().queueAnswer(0);
    testsupport::scriptedPrompts().queueAnswer(0);
    recorder->check_free_mem();   // exactly 500 MB is enough
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    available = 499;
    recorder->check_free_mem();
    recorder->check_free_mem();
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Low free memory");

    recorder->confirmVirtualMemoryAfterWaiting(3600);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[1].alert.messageText, "Capture stopped because virtual memory is too high");
    recorder->confirmVirtualMemoryAfterWaiting(40000);   // implausible: ignored
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
}

// The package's movie gives the new parts their start; with live capture on, the live movie is
// the package's "LiveMovie/live.mov" and grows until the first part change.
TEST_F(OlderRecorderTest, AnExistingCaptureGoesOnFromTheEndOfItsMovie)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    const fs::path package = folder_ / "Earlier.WQpkg";
    fs::create_directories(package / "MOVIE DATA folder");
    std::ofstream(package / "MOVIE DATA folder" / "captured movie part 000001.mov") << std::string(2000, 'x');
    platform::OpenPanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = package.string();
    RecordingLink link;
    const LinkedTimeline linked(link);

    // Without a movie that can be read: told, nothing records.
    struct Refused {
        const char* movie;   // written into the package when not null
        const char* message;
    };
    for (const Refused& r : {Refused{nullptr, "The document \"movie reference.mov\" could not be opened: the file is missing."},
                             Refused{"not a movie", "The document \"movie reference.mov\" could not be opened. It is not a movie that can be read."}}) {
        if (r.movie)
            std::ofstream(package / "movie reference.mov") << r.movie;
        testsupport::scriptedPrompts().reset();
        testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
        recorder->setRecording_existing(true);
        EXPECT_FALSE(recorder->recording());
        EXPECT_FALSE(recorder->movie_started());
        ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
        EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, r.message);
    }
    testsupport::scriptedPrompts().reset();

    makeMovie(package / "movie reference.mov", 3);
    recorder->setLive_capture(true);   // the sound only: no part change replaces the live movie
    testsupport::scriptedPrompts().queueOpenPanelAnswer(chosen);
    recorder->setRecording_existing(true);
    ASSERT_TRUE(recorder->recording());
    EXPECT_NEAR(recorder->movie_update_time(), 3.0, 0.05);
    EXPECT_GE(recorder->movieList().capture_time(), 2.95);
    EXPECT_GT(recorder->movie_size(), 0u);   // the movie's bytes, and what the new part wrote so far
    ASSERT_NE(recorder->current_movie(), nullptr);
    const fs::path live = package / "LiveMovie" / "live.mov";
    EXPECT_EQ(recorder->current_movie()->path(), live.string());
    EXPECT_EQ(recorder->live_movie_file_path(), live.string());

    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movieList().number_of_start_times() >= 2; }, bound));
    EXPECT_NEAR(recorder->movieList().parts()[1].movie_time, 3.0, 0.05);   // the first new part
    const auto started = fs::file_size(live);
    ASSERT_TRUE(testsupport::runUntil([&] { return fs::file_size(live) > started + 100000; }, bound));   // a second of sound
    EXPECT_EQ(recorder->current_movie()->path(), live.string());
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    EXPECT_EQ(testsupport::commandOutput("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + live.string() + "' 2>&1"),
              "mjpeg\npcm_s16le\n");
    EXPECT_GT(std::atof(testsupport::commandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + live.string() + "'").c_str()),
              1.0);
    recorder->setLive_capture(false);
}

CFRef<CFDictionaryRef> exportIdNotice(SInt64 id)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &id));
    const auto key = cfText(kNoticeExportIdKey);
    const void* keys[] = {key.get()};
    const void* values[] = {number.get()};
    return CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks,
                                                            &kCFTypeDictionaryValueCallBacks));
}

// Two live exports of one capture: the first added before any part is complete, the second after
// one; each gets the complete parts once, in order, then its end job; a cancelled one gets no more.
TEST_F(OlderRecorderTest, LiveExportsTakeEveryCompletePartOnceAndEndWithTheCapture)
{
    StalledExports exports;
    RecordingLink link;
    link.secondsPerPart = 1;
    const LinkedTimeline linked(link);
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    recorder->setRecording_quick(true);
    const std::string package = recorder->saveURL();
    const std::string first = (folder_ / "First.WQpkg").string(), second = (folder_ / "Second.WQpkg").string();
    EXPECT_FALSE(Recorder_WX::takeLiveExport(7, (folder_ / "Other.WQpkg").string(), first));
    ASSERT_TRUE(Recorder_WX::takeLiveExport(7, package, first));
    EXPECT_TRUE(exports.jobs(folder_).empty());   // no part is complete yet

    const double bound = 60 * testsupport::kSlowdown;
    for (size_t parts = 1; parts <= 2; ++parts) {
        ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 10 * parts; }, bound));
        ASSERT_TRUE(recorder->update_movie());
        ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->doing_update() && link.parts.size() == parts; }, bound));
    }
    const auto progress = [&](const std::string& path) {
        const auto key = cfText(kNoticeMoviePathKey), value = cfText(path);
        const void* keys[] = {key.get()};
        const void* values[] = {value.get()};
        const auto info = CFRef<CFDictionaryRef>::adopt(
            CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        NSDistributedNotificationCenter::defaultCenter()->postNotificationName(cfText(kExportProgressNotice).get(), info.get(), true);
    };
    progress(package + "/other.mov");
    testsupport::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(recorder->export_description(), "");   // not a part of this capture
    progress(recorder->movieList().parts()[0].path);
    EXPECT_TRUE(testsupport::runUntil([&] { return recorder->export_description() == "Exporting..."; }, 5));

    ASSERT_TRUE(Recorder_WX::takeLiveExport(8, package, second));
    const std::string part = "MOVIE DATA folder/captured movie part 00000";
    EXPECT_EQ(exports.jobs(folder_), (std::vector<std::string>{"7: First.WQpkg/" + part + "1.mov", "8: Second.WQpkg/" + part + "1.mov"}));
    NSNotificationCenter::defaultCenter()->postNotificationName(cfText(kExportCancelInfoNotice).get(), exportIdNotice(7).get());
    EXPECT_EQ(recorder->export_description(), "Export cancelled");
    ASSERT_EQ(recorder->export_infos(), (std::vector<Recorder_WX::LiveExport>{{8, second}}));
    EXPECT_EQ(recorder->clipwright_folder_for_export_id(8), second + "/MOVIE DATA folder");
    EXPECT_EQ(recorder->export_timeline_for_export_id(7), std::nullopt);

    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return link.completed.size() == 1; }, bound));
    Recorder_WX::setTimelineLink(nullptr);
    EXPECT_EQ(exports.jobs(folder_), (std::vector<std::string>{"7: First.WQpkg/" + part + "1.mov", "8: Second.WQpkg/" + part + "1.mov",
                                                                "8: Second.WQpkg/" + part + "2.mov", "8: Second.WQpkg/" + part + "3.mov",
                                                                "8: end"}));
    EXPECT_TRUE(recorder->export_infos().empty());

    // The package lists both exports in the order added; a cancel does not rewrite it.
    std::ifstream file(package + "/export_information.plist");
    const std::string xml{std::istreambuf_iterator<char>(file), {}};
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), static_cast<CFIndex>(xml.size())));
    const auto listed = CFRef<CFArrayRef>::adopt(
        static_cast<CFArrayRef>(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr)));
    ASSERT_TRUE(listed && CFArrayGetCount(listed.get()) == 2);
    for (CFIndex index = 0; index < 2; ++index) {
        const auto* record = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(listed.get(), index));
        SInt64 id = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(record, CFSTR("export_id"))), kCFNumberSInt64Type, &id);
        EXPECT_EQ(id, 7 + index);
        EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(record, CFSTR("export_timeline")))),
                  index == 0 ? first : second);
    }
}

// Exports are paused only when one can be paused, and resumed only after a pause of the recorder's
// own, once none is left to pause; mounting capture errors pause them with an alert.
TEST_F(OlderRecorderTest, MountingErrorsPauseTheExportsUntilTheCaptureCompletes)
{
    StalledExports exports;
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->resumeAllExports());
    EXPECT_FALSE(recorder->pauseAllExports());   // nothing to pause
    EXPECT_FALSE(recorder->pausedAutomatically());

    const UInt32 id = exports.list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        (folder_ / "Out.mov").string(), (folder_ / "In.mov").string(), "", false, false);
    exports.list.progress_export_percent(id, 0.1);
    ASSERT_TRUE(exports.list.pause_all_enable());
    recorder->processErrorLevel(10);
    EXPECT_FALSE(recorder->pausedAutomatically());   // below the level
    recorder->processErrorLevel(10);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->pausedAutomatically(); }, 5));
    EXPECT_FALSE(exports.list.pause_all_enable());
    ASSERT_TRUE(testsupport::runUntil([&] { return !alerts().empty(); }, 5));
    EXPECT_EQ(alerts().back(), "Export paused due to errors while capturing. Will automatically resume exports when capture is completed");
    EXPECT_TRUE(recorder->resumeAllExports());
    EXPECT_TRUE(exports.list.pause_all_enable());
    EXPECT_FALSE(recorder->resumeAllExports());
}

// Memory readings of the test for as long as it runs; the system's again afterwards.
struct ScopedMemoryReadings {
    ScopedMemoryReadings(std::function<double()> freeMB, std::function<double()> processMB)
    {
        Recorder_WX::setMemoryReadings(std::move(freeMB), std::move(processMB));
    }
    ~ScopedMemoryReadings() { Recorder_WX::setMemoryReadings(nullptr, nullptr); }
};

TEST_F(OlderRecorderTest, ProcessMemoryConfirmedTooHighPausesTheExportsAndSaysSoOnlyWhenOneWasPaused)
{
    StalledExports exports;
    ScopedMemoryReadings readings(nullptr, [] { return 3000.0; });
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    recorder->confirmVirtualMemoryAfterWaiting(3600);   // nothing to pause
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

    const UInt32 id = exports.list.get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        (folder_ / "Out.mov").string(), (folder_ / "In.mov").string(), "", false, false);
    exports.list.progress_export_percent(id, 0.1);
    ASSERT_TRUE(exports.list.pause_all_enable());
    testsupport::scriptedPrompts().queueAnswer(0);
    recorder->confirmVirtualMemoryAfterWaiting(3600);
    EXPECT_FALSE(exports.list.pause_all_enable());
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Export paused because virtual memory is too high");
    EXPECT_TRUE(recorder->resumeAllExports());
}

// The purge runs only for an HD camera with the desktop flag, under its panel: a sheet of the
// window registered as window type 150 while memory is filled, gone afterwards. The free memory
// read stays far below the floor that the purge leaves to the system, so no memory is taken.
TEST_F(OlderRecorderTest, AnHDCameraWithThePurgeFlagPushesMemoryOutUnderItsPanel)
{
    const CaptureSource hdCamera{"lavfi", "testsrc2=size=1280x720:rate=5,realtime[out0]", {}};
    Recorder_WX::setDeviceProvider([hdCamera] { return std::vector<CaptureDeviceInfo>{{hdCamera, "HD camera", true, false}}; });
    recorder_ = Recorder_WX::capture_window();
    ASSERT_NE(recorder_, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder_->HD_camera(); }, 30 * testsupport::kSlowdown));

    int readings = 0;
    int readingsUnderPanel = 0;
    ScopedMemoryReadings memory(
        [&] {
            ++readings;
            NSPanel* panel = recorder_->free_mem_panel();
            if (panel && recorder_->window()->attachedSheet() == panel && panel->isVisible()
                && windowType_F(panel) == RECORDER_PANEL_WINDOW)
                ++readingsUnderPanel;
            return 100.0;
        },
        nullptr);
    const fs::path flag = fs::path(std::getenv("HOME")) / "Desktop" / "FLAGS" / "<PURGE MEMORY WHEN CAPTURE STARTS>";
    fs::remove(flag);
    recorder_->start_capture_mem_purge();
    EXPECT_EQ(readings, 0);
    EXPECT_EQ(recorder_->free_mem_panel(), nullptr);

    fs::create_directories(flag.parent_path());
    std::ofstream(flag).put('\n');
    recorder_->start_capture_mem_purge();
    fs::remove_all(flag.parent_path());
    EXPECT_EQ(readings, 3);   // before, the one block refused, after
    EXPECT_EQ(readingsUnderPanel, 3);
    NSPanel* panel = recorder_->free_mem_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(recorder_->window()->attachedSheet(), nullptr);
    EXPECT_EQ(windowType_F(panel), 0);
}

// A camera without its own sound records in the intermediate compression; the sound compression
// chosen in the window is the one written; both come back with their devices in a new window,
// and live capture offers only the lossless sound compression.
TEST_F(OlderRecorderTest, CompressionsAreWrittenAndRememberedPerDevice)
{
    const auto names = [](const std::vector<Recorder_WX::CompressionChoice>& choices) {
        std::vector<std::string> listed;
        for (const auto& choice : choices)
            listed.push_back(choice.name);
        return listed;
    };
    const std::vector<std::string> video = names(CaptureVideoCompressions()), audio = names(CaptureAudioCompressions());
    if (std::find(video.begin(), video.end(), "ProRes 422") == video.end() || std::find(audio.begin(), audio.end(), "Apple Lossless") == audio.end())
        GTEST_SKIP() << "libavcodec here lacks the intermediate or the lossless encoder";
    const std::vector<CaptureDeviceInfo> devices{
        {{"lavfi", "testsrc2=size=160x120:rate=25,realtime", {}}, "Plain camera", true, false},
        {{"lavfi", "sine=frequency=1000:sample_rate=48000,arealtime", {}}, "Microphone", false, true}};
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const auto forget = [&] {
        for (CFStringRef key : {CFSTR("CAPTURE__video_compression_name Plain camera"), CFSTR("CAPTURE__audio_compression_name Microphone")})
            defaults->removeObjectForKey(key);
    };
    forget();
    Recorder_WX::setDeviceProvider([devices] { return devices; });
    Recorder_WX* recorder = Recorder_WX::capture_window();
    recorder_ = recorder;
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->setSelectedAudioDevice(&devices[1]));
    ASSERT_EQ(recorder->selectedVideoCompression().value_or(Recorder_WX::CompressionChoice{}).name, "ProRes 422");
    const auto textAt = [recorder](CFStringRef path) {
        const CFRef<CFTypeRef> value = valueForKeyPath(recorder, path);
        return value ? CFStringToUTF8(static_cast<CFStringRef>(value.get())) : std::string("(none)");
    };
    EXPECT_EQ(textAt(CFSTR("selectedVideoCompression.localizedDisplayName")), "ProRes 422");
    EXPECT_EQ(textAt(CFSTR("selectedAudioDevice.localizedDisplayName")), "Microphone");
    EXPECT_EQ(recorder->audio_from_muxed_device(), 1);   // the camera brings no sound
    recorder->videoCompressionPopUp()->selectItemAtIndex(0);
    ASSERT_TRUE(recorder->videoCompressionPopUp()->performClick());
    EXPECT_TRUE(recorder->selectedVideoCompression());   // a plain camera always compresses
    const auto lossless = std::find(audio.begin(), audio.end(), "Apple Lossless") - audio.begin();
    recorder->audioCompressionPopUp()->selectItemAtIndex(lossless + 1);
    ASSERT_TRUE(recorder->audioCompressionPopUp()->performClick());

    recorder->setRecording_quick(true);
    const double bound = 60 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 10; }, bound));
    EXPECT_FALSE(recorder->videoCompressionPopUp()->isEnabled());
    recorder->setRecording(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    const auto file = MediaFile::open(recorder->saveURL() + "/MOVIE DATA folder/captured movie part 000001.mov");
    ASSERT_TRUE(file);
    std::vector<std::pair<OSType, OSType>> streams;
    for (const MediaStream& stream : file->streams())
        if (stream.mediaType == 'vide' || stream.mediaType == 'soun')
            streams.emplace_back(stream.mediaType, stream.codecType);
    EXPECT_EQ(streams, (std::vector<std::pair<OSType, OSType>>{{'vide', 'apcn'}, {'soun', 'alac'}}));

    recorder->window()->close();
    testsupport::runUntil([] { return false; }, 0.05);
    recorder = recorder_ = Recorder_WX::capture_window();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->setSelectedAudioDevice(&devices[1]));
    EXPECT_EQ(recorder->selectedAudioCompression().value_or(Recorder_WX::CompressionChoice{}).name, "Apple Lossless");
    recorder->audioCompressionPopUp()->selectItemAtIndex(1);   // AAC
    ASSERT_TRUE(recorder->audioCompressionPopUp()->performClick());
    recorder->setLive_capture(true);
    EXPECT_EQ(names(recorder->audioCompressions()), std::vector<std::string>{"Apple Lossless"});
    EXPECT_FALSE(recorder->selectedAudioCompression());   // AAC is no longer offered
    recorder->setLive_capture(false);

    EXPECT_EQ(recorder->compression_with_video_name("No such compression"), std::nullopt);
    EXPECT_EQ(recorder->compression_with_video_name(std::nullopt), std::nullopt);
    forget();
}

TEST_F(OlderRecorderTest, ErrorEventsRaiseTheLevelAndCountErrorsByTheirWeight)
{
    struct Row {
        const char* name;
        std::vector<SInt32> levels;
        SInt32 level;
        SInt32 errors;
        bool lastCounted;
    };
    const std::vector<Row> rows{
        {"ten good pictures undo an error", {10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 1, false},
        {"the level never falls below 0", {10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 1, false},
        {"four minor events count nothing", {2, 2, 2, 2}, 8, 0, false},
        {"the fifth minor event counts one", {2, 2, 2, 2, 2}, 10, 1, true},
        {"other weights raise without counting", {3}, 3, 0, false},
        {"eight errors reach the fatal level", {10, 10, 10, 10, 10, 10, 10, 10}, 80, 8, true},
    };
    for (const Row& row : rows) {
        Recorder_WX* recorder = open(false);
        ASSERT_NE(recorder, nullptr);
        bool counted = false;
        for (SInt32 level : row.levels)
            counted = recorder->updateNumberOfErrors(level);
        EXPECT_EQ(recorder->fatal_errors(), row.level) << row.name;
        EXPECT_EQ(recorder->number_of_errors(), row.errors) << row.name;
        EXPECT_EQ(counted, row.lastCounted) << row.name;
        recorder->window()->close();
        recorder_ = nullptr;
    }
}

TEST_F(OlderRecorderTest, AFatalErrorLevelClosesTheWindowAfterItsAlertWhenAsked)
{
    autoClose_.setBool(true);
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    for (int bad = 0; bad < 8; ++bad)
        recorder->processErrorLevel(10);
    ASSERT_TRUE(testsupport::runUntil([] { return Recorder_WX::numberOfWindows() == 0; }, 5));
    recorder_ = nullptr;
    EXPECT_EQ(alerts(), (std::vector<std::string>{"Capture stopped due to fatal error. Problems capturing to file"}));
}

class OlderRecorderCommunicationTest : public OlderRecorderTest {
protected:
    void SetUp() override
    {
        OlderRecorderTest::SetUp();
        COMM__connections::setTransport([this](const COMM__request& request) {
            sent_.push_back(request.command);
            info_.push_back(request.info);
        });
    }
    void TearDown() override
    {
        COMM__connections::setTransport(nullptr);
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
        g_COMM_recording = false;
        g_COMM_paused = false;
        OlderRecorderTest::TearDown();
    }
    static void announceCommunication(bool recording)
    {
        g_COMM_recording = recording;
        NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("communication_changed_notification"), nullptr);
    }

    // A synchronised peer that takes recording commands.
    static void addRecordingPeer()
    {
        COMM__client_connections().add_connection("peer.local", 9093, "", 1, true, false);
        COMM__client_connections().set_time_difference("peer.local", 9093, 0.5);
    }

    std::vector<std::string> sent_;
    std::vector<std::string> info_;
    ScopedPreference killAll_{CFSTR("Communication"), CFSTR("kill_all"), false};
    ScopedPreference outboundOff_{CFSTR("Communication"), CFSTR("disable_outbound"), false};
    ScopedPreference amx_{CFSTR("Communication"), CFSTR("use_amx"), false};
};

TEST_F(OlderRecorderCommunicationTest, TheStateOfRecordingForOtherCopiesFollowsPreferencesAndConnections)
{
    enum class Peer { none, viewer, recorder };
    struct Row {
        bool killAll, outboundOff, amx;
        Peer peer;
        bool communicating;
        const char* description;
        bool canCommunicate, canAmx;
    };
    const std::vector<Row> rows{
        {true, false, false, Peer::recorder, false, "Disabled", false, false},
        {false, true, true, Peer::recorder, false, "Outbound disbaled", false, false},
        {false, false, false, Peer::none, false, "No connections", false, false},
        {false, false, false, Peer::viewer, false, "No connections set up for recording", false, false},
        {false, false, false, Peer::recorder, false, "Available when 'Remote Capture' selected", true, false},
        {false, false, true, Peer::recorder, false, "Not active. AMX camera 1 selected", true, true},
        {false, false, false, Peer::recorder, true, "Active", true, false},
        {false, false, true, Peer::recorder, true, "Active: AMX camera 1", true, false},   // recording
    };
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    for (const Row& row : rows) {
        const std::string name = row.description;
        killAll_.setBool(row.killAll);
        outboundOff_.setBool(row.outboundOff);
        amx_.setBool(row.amx);
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
        if (row.peer != Peer::none)
            list.add_connection("peer.local", 9093, "", 1, row.peer == Peer::recorder, false);
        announceCommunication(row.communicating);
        EXPECT_EQ(recorder->communication(), row.communicating) << name;
        EXPECT_EQ(recorder->communication_small_description(), row.description) << name;
        EXPECT_EQ(recorder->can_communicate(), row.canCommunicate) << name;
        EXPECT_EQ(recorder->can_amx(), row.canAmx) << name;
    }
    announceCommunication(false);
}

TEST_F(OlderRecorderCommunicationTest, StoppingACommunicationCaptureTellsSynchronisedPeersOnce)
{
    COMM__connections& list = COMM__client_connections();
    list.add_connection("peer.local", 9093, "", 1, true, false);
    list.add_connection("unsynced.local", 9093, "", 1, true, false);
    list.set_time_difference("peer.local", 9093, 0.5);
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    announceCommunication(true);
    g_COMM_paused = true;
    ASSERT_TRUE(recorder->recording());

    recorder->setRecording(false);
    EXPECT_EQ(sent_, std::vector<std::string>{"record_stop"});
    EXPECT_FALSE(recorder->communication());
    EXPECT_FALSE(recorder->recording());
    EXPECT_FALSE(g_COMM_paused);
    recorder->setRecording(false);
    EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(OlderRecorderCommunicationTest, TheLinkIsRefusedOffTheMainThread)
{
    COMM__client_connections().add_connection("peer.local", 9093, "", 1, true, false);
    Recorder_WX* recorder = open(false);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->can_communicate());
    bool answered = true;
    std::thread([&] { answered = recorder->can_communicate() || recorder->can_amx(); }).join();
    EXPECT_FALSE(answered);
}

TEST_F(OlderRecorderCommunicationTest, TheModeButtonsNeedAConnectionThatTakesRecordingCommands)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->communicationButton()->isEnabled());
    EXPECT_FALSE(recorder->communicationOnlyButton()->isEnabled());
    EXPECT_EQ(CFStringToUTF8(recorder->communicationLabel()->stringValue()), "No connections");
    addRecordingPeer();
    NSNotificationCenter::defaultCenter()->postNotificationName(CFSTR("communication_changed_notification"), nullptr);
    EXPECT_TRUE(recorder->communicationButton()->isEnabled());
    EXPECT_TRUE(recorder->communicationOnlyButton()->isEnabled());
    EXPECT_EQ(CFStringToUTF8(recorder->communicationLabel()->stringValue()), "Available when 'Remote Capture' selected");
}

TEST_F(OlderRecorderCommunicationTest, CommunicationOnlyCommandsTheCopiesWithoutRecordingHere)
{
    addRecordingPeer();
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    ChangeLog log;
    for (CFStringRef key : {CFSTR("recording"), CFSTR("pause_title")})
        addObserver_forKeyPath_options_context(recorder, &log, key, NSKeyValueObservingOptionNew, nullptr);
    ASSERT_TRUE(recorder->tryToPerform_with(CFSTR("communication_capture_remote:"), nullptr));
    EXPECT_EQ(sent_, std::vector<std::string>{"record"});
    EXPECT_TRUE(recorder->communication());
    EXPECT_TRUE(recorder->recording());
    EXPECT_FALSE(recorder->movie_started());
    EXPECT_TRUE(recorder->saveURL().empty());
    EXPECT_FALSE(recorder->communicationButton()->isEnabled());
    EXPECT_EQ(CFStringToUTF8(recorder->communicationLabel()->stringValue()), "Active");

    recorder->setPausing(true);
    EXPECT_TRUE(recorder->pausing());
    EXPECT_TRUE(g_COMM_paused);
    EXPECT_FALSE(recorder->update_movie());   // no part here: the copies hear of it all the same
    recorder->setPausing(false);   // resuming begins a new part
    EXPECT_FALSE(recorder->pausing());
    EXPECT_EQ(sent_, (std::vector<std::string>{"record", "record_pause", "record_update", "record_resume", "record_update"}));
    sent_.erase(sent_.begin() + 1, sent_.end());

    recorder->setRecording_comm_remote(false);
    EXPECT_EQ(sent_, (std::vector<std::string>{"record", "record_stop"}));
    EXPECT_FALSE(recorder->recording());
    EXPECT_TRUE(fs::is_empty(folder_));
    EXPECT_EQ(log.changes, (std::vector<std::string>{"recording=YES", "pause_title=Resume", "pause_title=Pause", "recording=NO"}));
    for (CFStringRef key : {CFSTR("recording"), CFSTR("pause_title")})
        removeObserver_forKeyPath(recorder, &log, key);
}

TEST_F(OlderRecorderCommunicationTest, CommunicationCaptureRecordsHereAndTellsTheCopiesThePackageThenStopsBothOnce)
{
    addRecordingPeer();
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->tryToPerform_with(CFSTR("communication_capture:"), nullptr));
    const std::string package = (folder_ / "Game0001.WQpkg").string();
    EXPECT_EQ(recorder->saveURL(), package);
    EXPECT_TRUE(recorder->movie_started());
    EXPECT_TRUE(recorder->communication());
    EXPECT_EQ(sent_, std::vector<std::string>{"record"});
    EXPECT_EQ(info_, std::vector<std::string>{package});
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() >= 12; }, 60 * testsupport::kSlowdown));

    recorder->setRecording_comm(false);
    EXPECT_EQ(sent_, (std::vector<std::string>{"record", "record_stop"}));
    EXPECT_FALSE(recorder->communication());
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      60 * testsupport::kSlowdown));
    EXPECT_TRUE(fs::exists(fs::path(package) / "MOVIE DATA folder" / "captured movie part 000001.mov"));
    EXPECT_EQ(sent_.size(), 2u);
}

// A deck whose transport changes as it is told, reporting each change from a thread of its own.
class ScriptedDeck final : public platform::media::DeckTransportControls {
public:
    explicit ScriptedDeck(bool readOnly = false) : readOnly_(readOnly) {}
    bool readOnly() const override { return readOnly_; }
    platform::media::DeckTransport transport() const override { return transport_; }
    void setTransport(const platform::media::DeckTransport& transport) override
    {
        transport_ = transport;
        std::thread([this] { reportChange(); }).join();
    }
    platform::media::DeckTransport transport_;

private:
    bool readOnly_;
};

class OlderRecorderDeckTest : public OlderRecorderTest {
protected:
    Recorder_WX* openWithDeck(std::shared_ptr<ScriptedDeck> deck, const std::string& name = "Deck")
    {
        CaptureDeviceInfo device{pacedTestCamera(), name, true, true};
        device.deck = std::move(deck);
        Recorder_WX::setDeviceProvider([device] { return std::vector<CaptureDeviceInfo>{device}; });
        recorder_ = Recorder_WX::capture_window();
        return recorder_;
    }
};

TEST_F(OlderRecorderDeckTest, TheDecksSpeedAndModeTellWhetherItPlaysWindsOrMoves)
{
    struct Row {
        SInt32 speed;
        UInt32 mode;
        bool playing, forward, rewinding, moving;
    };
    const Row rows[] = {
        {0, 0, false, false, false, false},        {10000, 1, true, false, false, true},
        {10000, 0, false, false, false, true},     {13000, 1, false, true, false, true},
        {1000, 0, false, true, false, true},       {19000, 1, false, true, false, true},
        {-10000, 1, false, false, true, true},     {-1000, 0, false, false, true, true},
        {2000, 1, false, false, false, true},      {-2000, 1, false, false, false, true},
    };
    auto deck = std::make_shared<ScriptedDeck>();
    Recorder_WX* recorder = openWithDeck(deck);
    ASSERT_NE(recorder, nullptr);
    ASSERT_EQ(recorder->controllableDevice(), deck.get());
    for (const Row& row : rows) {
        deck->transport_ = {row.speed, row.mode};
        const std::string name = std::to_string(row.speed) + "/" + std::to_string(row.mode);
        EXPECT_EQ(recorder->isDevicePlaying(), row.playing) << name;
        EXPECT_EQ(recorder->isDeviceFastforwarding(), row.forward) << name;
        EXPECT_EQ(recorder->isDeviceRewinding(), row.rewinding) << name;
        EXPECT_EQ(recorder->isTimer_Moving(), row.moving) << name;
    }
}

TEST_F(OlderRecorderDeckTest, TheSmallTextsShowTheValuesAloneAndTheTimeCodeFollowsTheDeck)
{
    auto deck = std::make_shared<ScriptedDeck>();
    Recorder_WX* recorder = openWithDeck(deck);
    ASSERT_NE(recorder, nullptr);
    Recorder_WX::setFreeSpaceOverride(2'500'000'000);
    EXPECT_EQ(recorder->free_space_small_description(), "2500 MBytes");
    EXPECT_EQ(recorder->free_space_description(), "Space available: 2500 MBytes");
    EXPECT_EQ(recorder->movie_size_small_description(), "0 MBytes");
    EXPECT_EQ(recorder->data_rate_small_description(), "0.0 KBytes/s");

    struct Row {
        SInt32 speed;
        RecorderSMPTETime code;
        std::string small, labelled;
    };
    const Row rows[] = {
        {0, {0, 0, 0, 0}, "00:00:00", ""},
        {10000, {0, 0, 0, 0}, "00:00:00", "Time Code: 00:00:00"},
        {0, {1, 30, 15, 7}, "01:30:15", "Time Code: 01:30:15"},
        {-13000, {0, 0, 2, 0}, "00:00:02", "Time Code: 00:00:02"},
    };
    for (const Row& row : rows) {
        deck->transport_ = {row.speed, 1};
        recorder->setSMPTE_Time(row.code);
        EXPECT_EQ(recorder->time_code_small_description(), row.small) << row.speed;
        EXPECT_EQ(recorder->time_code_description(), row.labelled) << row.speed;
    }
    struct Counter : NSKeyValueObserver {
        int changes = 0;
        void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override { ++changes; }
    } observer;
    addObserver_forKeyPath_options_context(recorder, &observer, CFSTR("time_code_description"), 0, nullptr);
    EXPECT_TRUE(testsupport::runUntil(
        [&] { return CFStringToUTF8(recorder->statusLabel()->stringValue()).find("Time Code: 00:00:02") != std::string::npos; },
        5 * testsupport::kSlowdown));
    EXPECT_TRUE(testsupport::runUntil([&] { return observer.changes > 0; }, 5 * testsupport::kSlowdown));   // while the tape moves
    removeObserver_forKeyPath(recorder, &observer, CFSTR("time_code_description"));
}

TEST_F(OlderRecorderDeckTest, CommandsSetTheTransportAndTheDecksReportsAreAnnounced)
{
    struct Counter : NSKeyValueObserver {
        std::vector<std::string> keys;
        void observeValueForKeyPath_ofObject_change_context(CFStringRef key, NSObject*, CFDictionaryRef, void*) override
        {
            keys.push_back(CFStringToUTF8(key));
        }
    } observer;
    auto deck = std::make_shared<ScriptedDeck>();
    Recorder_WX* recorder = openWithDeck(deck);
    ASSERT_NE(recorder, nullptr);
    for (CFStringRef key : {CFSTR("devicePlaying"), CFSTR("deviceFastforwarding"), CFSTR("deviceRewinding")})
        addObserver_forKeyPath_options_context(recorder, &observer, key, 0, nullptr);
    using T = platform::media::DeckTransport;
    recorder->setDevicePlaying(true);
    EXPECT_EQ(deck->transport_, (T{10000, 1}));
    recorder->setDeviceRewinding(false);   // while playing: stops the tape, keeps the mode
    EXPECT_EQ(deck->transport_, (T{0, 1}));
    recorder->setDeviceFastforwarding(true);
    EXPECT_EQ(deck->transport_, (T{13000, 1}));
    recorder->setDeviceRewinding(true);
    EXPECT_EQ(deck->transport_, (T{-13000, 1}));
    ASSERT_TRUE(recorder->tryToPerform_with(CFSTR("stopDevice:"), nullptr));
    EXPECT_EQ(deck->transport_, (T{0, 0}));
    recorder->setDevicePlaying(false);
    EXPECT_EQ(deck->transport_, (T{0, 1}));
    ASSERT_TRUE(testsupport::runUntil([&] { return observer.keys.size() == 18; }, 5));
    EXPECT_EQ(std::vector<std::string>(observer.keys.begin(), observer.keys.begin() + 3),
              (std::vector<std::string>{"devicePlaying", "deviceFastforwarding", "deviceRewinding"}));
    for (CFStringRef key : {CFSTR("devicePlaying"), CFSTR("deviceFastforwarding"), CFSTR("deviceRewinding")})
        removeObserver_forKeyPath(recorder, &observer, key);
}

TEST_F(OlderRecorderDeckTest, OnlyADeckThatTakesCommandsIsControlledAndFewDecksAreWatchedForPictures)
{
    struct Row {
        const char* name;
        bool deck, readOnly;
        bool controllable, watched;
    };
    const Row rows[] = {
        {"Camera", false, false, false, true},
        {"Deck", true, true, false, true},
        {"Deck", true, false, false, false},
        {"ADVC-55", true, false, true, true},
    };
    for (const Row& row : rows) {
        auto deck = row.deck ? std::make_shared<ScriptedDeck>(row.readOnly) : nullptr;
        Recorder_WX* recorder = openWithDeck(deck, row.name);
        ASSERT_NE(recorder, nullptr);
        const bool controllable = recorder->controllableDevice() != nullptr;
        EXPECT_EQ(controllable, row.deck && !row.readOnly) << row.name;
        EXPECT_EQ(!platform::kvc::isNil(valueForKey(recorder, CFSTR("controllableDevice")).get()), controllable) << row.name;
        EXPECT_EQ(recorder->deviceToCheckVideoFrames(), row.watched) << row.name;
        recorder->setDevicePlaying(true);
        if (deck) {
            EXPECT_EQ(deck->transport_.speed, controllable ? 10000 : 0) << row.name;
        }
        EXPECT_FALSE(recorder->can_allow_apple_remote());
        recorder->window()->close();
        recorder_ = nullptr;
    }
}

TEST_F(OlderRecorderDeckTest, RemoteTogglesActOnlyInTheKeyRecorderWindowWhenAllowed)
{
    Recorder_WX* recorder = open(true);
    ASSERT_NE(recorder, nullptr);
    // The capture's timeline window may come to the front: the recorder window is made key
    // before each press.
    const auto press = [recorder](void (Recorder_WX::*toggle)()) {
        recorder->window()->makeKeyAndOrderFront();
        (recorder->*toggle)();
    };
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("CAPTURE__allow_apple_remote")));
    press(&Recorder_WX::toggle_record);
    EXPECT_FALSE(recorder->recording());

    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("CAPTURE__allow_apple_remote"));
    const double bound = 60 * testsupport::kSlowdown;
    press(&Recorder_WX::toggle_record);
    EXPECT_TRUE(recorder->recording());
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_count() == 2 && !recorder->doing_update(); }, bound));
    press(&Recorder_WX::toggle_play);
    EXPECT_TRUE(recorder->pausing());
    testsupport::runUntil([] { return false; }, 0.3);
    const UInt32 frames = recorder->movie_frames();
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("CAPTURE__allow_apple_remote"));
    press(&Recorder_WX::toggle_play);
    EXPECT_TRUE(recorder->pausing());
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("CAPTURE__allow_apple_remote"));
    press(&Recorder_WX::toggle_play);
    ASSERT_FALSE(recorder->pausing());
    ASSERT_TRUE(testsupport::runUntil([&] { return recorder->movie_frames() > frames + 5; }, bound));
    press(&Recorder_WX::toggle_record);
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("CAPTURE__allow_apple_remote"));
    ASSERT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound));
    EXPECT_FALSE(fs::exists(folder_ / "Game0002.WQpkg"));
}

// The remote's volume steps go through the window's actions; a closed gate (the window not key,
// remote use off) changes nothing.
TEST_F(OlderRecorderDeckTest, RemoteVolumeStepsStopAtFullAndSilentAndNeedTheOpenGate)
{
    Recorder_WX* recorder = open(false);   // no device: the monitor stays closed whatever its volume
    ASSERT_NE(recorder, nullptr);
    auto* monitor = recorder->my_audioPreviewOutput();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->volume(), 0.0f);
    auto* other = new NSWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskTitled);
    other->setReleasedWhenClosed(false);
    struct Row {
        float start;
        CFStringRef action;
        bool key, allowed;
        float volume;
    };
    const Row rows[] = {
        {0.95f, CFSTR("volume_plus:"), true, true, 1.0f},
        {1.0f, CFSTR("volume_plus:"), true, true, 1.0f},
        {0.5f, CFSTR("volume_plus:"), true, true, 0.6f},
        {0.05f, CFSTR("volume_minus:"), true, true, 0.0f},
        {0.5f, CFSTR("volume_minus:"), true, true, 0.4f},
        {0.5f, CFSTR("volume_plus:"), false, true, 0.5f},
        {0.5f, CFSTR("volume_minus:"), true, false, 0.5f},
    };
    for (const Row& row : rows) {
        monitor->setVolume(row.start);
        (row.key ? recorder->window() : other)->makeKeyAndOrderFront();
        NSUserDefaults::standardUserDefaults()->setBool_forKey(row.allowed, CFSTR("CAPTURE__allow_apple_remote"));
        ASSERT_TRUE(recorder->tryToPerform_with(row.action, nullptr));
        EXPECT_FLOAT_EQ(monitor->volume(), row.volume) << CFStringToUTF8(row.action) << " from " << row.start;
    }
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("CAPTURE__allow_apple_remote"));
    monitor->setVolume(0);
    other->close();
    other->release();

    // Ten steps each way from silent to full and back.
    recorder->window()->makeKeyAndOrderFront();
    NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("CAPTURE__allow_apple_remote"));
    for (int step = 0; step < 10; ++step)
        recorder->volume_plus();
    EXPECT_EQ(monitor->volume(), 1.0f);
    for (int step = 0; step < 10; ++step)
        recorder->volume_minus();
    EXPECT_EQ(monitor->volume(), 0.0f);
    NSUserDefaults::standardUserDefaults()->setBool_forKey(false, CFSTR("CAPTURE__allow_apple_remote"));
}

// With a camera and a separate sound input the monitor plays the incoming sound once turned up,
// and stays, with its volume, when the sound input is chosen anew.
TEST_F(OlderRecorderTest, TheAudioMonitorPlaysTheSessionsSound)
{
    const std::vector<CaptureDeviceInfo> devices{
        {{"lavfi", "testsrc2=size=160x120:rate=25,realtime[out0]", {}}, "Test camera", true, false},
        {{"lavfi", "sine=frequency=440:sample_rate=48000,arealtime[out0]", {}}, "Test sound input", false, true},
    };
    Recorder_WX::setDeviceProvider([devices] { return devices; });
    recorder_ = Recorder_WX::capture_window();
    ASSERT_NE(recorder_, nullptr);
    ASSERT_NE(recorder_->selectedAudioDevice(), nullptr);
    auto* monitor = recorder_->my_audioPreviewOutput();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->volume(), 0.0f);
    std::thread([&] { EXPECT_EQ(recorder_->my_audioPreviewOutput(), nullptr); }).join();

    const auto heardSound = [monitor] {
        std::vector<float> samples(512, 0.0f);
        monitor->pull(samples.data(), 256);
        return std::any_of(samples.begin(), samples.end(), [](float sample) { return sample != 0; });
    };
    EXPECT_FALSE(heardSound());
    monitor->setVolume(0.5f);
    const double bound = 20 * testsupport::kSlowdown;
    ASSERT_TRUE(testsupport::runUntil(heardSound, bound));

    ASSERT_TRUE(recorder_->setSelectedAudioDevice(recorder_->selectedAudioDevice()));
    EXPECT_EQ(recorder_->my_audioPreviewOutput(), monitor);
    EXPECT_EQ(monitor->volume(), 0.5f);
    ASSERT_TRUE(testsupport::runUntil(heardSound, bound));
    monitor->setVolume(0);
}

// The sound of a camera that brings its own: recorded, left out of the parts, or recorded with a
// separate sound device in a track of its own; the choice is kept for the next time the camera is
// chosen. A camera without sound refuses the choice.
TEST_F(OlderRecorderTest, AMuxedDevicesSoundIsRecordedLeftOutOrMixedAsChosenAndRemembered)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const auto forget = [defaults] {
        for (CFStringRef key : {CFSTR("CAPTURE__audioMuxed_index"), CFSTR("CAPTURE__audio_device_ID"), CFSTR("CAPTURE__video_device_ID")})
            defaults->removeObjectForKey(key);
    };
    forget();
    const std::vector<CaptureDeviceInfo> devices{
        {{"lavfi", "testsrc2=size=160x120:rate=25,realtime", {}}, "Plain camera", true, false},
        {pacedTestCamera(), "Camera with sound", true, true},
        {{"lavfi", "sine=frequency=440:sample_rate=44100,arealtime", {}}, "First microphone", false, true},
        {{"lavfi", "sine=frequency=880:sample_rate=48000,arealtime", {}}, "Second microphone", false, true}};
    Recorder_WX::setDeviceProvider([devices] { return devices; });
    Recorder_WX* recorder = Recorder_WX::capture_window();
    recorder_ = recorder;
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(recorder->setSelectedVideoDevice(&devices[1]));
    EXPECT_EQ(recorder->audio_from_muxed_device(), 0);   // no choice stored: the camera's own sound
    EXPECT_EQ(recorder->audio_choices_for_muxed_devices(),
              (std::vector<std::string>{"From video device", "None", "-", "Mix First microphone", "Mix Second microphone"}));
    NSPopUpButton* popUp = recorder->audioDevicePopUp();
    ASSERT_EQ(popUp->numberOfItems(), 5);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
    // As the list opens, "-" becomes a separator in its place: the mix choices keep their indices.
    NSMenu* choices = popUp->menu();
    ASSERT_NE(choices->delegate(), nullptr);
    choices->delegate()->menuNeedsUpdate(choices);
    EXPECT_TRUE(choices->itemAtIndex(2)->isSeparatorItem());
    EXPECT_EQ(CFStringToUTF8(choices->itemAtIndex(3)->title()), "Mix First microphone");

    const auto soundDevice = [recorder] {
        return recorder->selectedAudioDevice() ? recorder->selectedAudioDevice()->name : std::string("(none)");
    };
    const double bound = 60 * testsupport::kSlowdown;
    int package = 0;
    const auto soundsOfAPart = [&] {
        recorder->setRecording_quick(true);
        const bool recorded = testsupport::runUntil([&] { return recorder->movie_frames() >= 10; }, bound);
        recorder->setRecording(false);
        const bool finished = testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); }, bound);
        char name[32];
        std::snprintf(name, sizeof name, "Game%04d.WQpkg", ++package);
        const fs::path part = folder_ / name / "MOVIE DATA folder" / "captured movie part 000001.mov";
        return recorded && finished ? testsupport::commandOutput("ffprobe -v error -select_streams a -show_entries stream=sample_rate -of csv=p=0 '"
                                                                 + part.string() + "' 2>&1")
                                    : std::string("(not recorded)");
    };
    const struct {
        UInt32 index;
        SInt32 answer;            // audio_from_muxed_device afterwards
        std::string soundDevice;  // the separate sound device
        std::optional<std::string> sounds;       // the sound tracks of a part recorded then (sample rates); none: not recorded
        std::string analyticsSound;              // "audioDevice" of the capture's analytics lines
    } cases[] = {
        {1, 1, "(none)", "", "none"},
        {0, 0, "(none)", "48000\n", "From_video_device"},
        {3, 3, "First microphone", "48000\n44100\n", "First_microphone"},   // the camera's, then the microphone's
        {4, 4, "Second microphone", std::nullopt, "Second_microphone"},
        {9, 0, "(none)", std::nullopt, "From_video_device"},   // beyond the sound devices: none mixed in, the camera's sound kept
        {2, 0, "(none)", std::nullopt, "From_video_device"},   // the separator acts as the camera's own sound
    };
    for (const auto& c : cases) {
        recorder->setAudio_from_muxed_device(c.index);
        EXPECT_EQ(recorder->audio_from_muxed_device(), c.answer) << c.index;
        EXPECT_EQ(soundDevice(), c.soundDevice) << c.index;
        EXPECT_EQ(recorder->commonAvalyticsAttributes({}).dictionary()["audioDevice"], c.analyticsSound) << c.index;
        EXPECT_EQ(recorder->canCompressAudio(), c.answer != 1) << c.index;
        EXPECT_EQ(popUp->indexOfSelectedItem(), c.answer) << c.index;
        if (c.sounds)
            EXPECT_EQ(soundsOfAPart(), *c.sounds) << c.index;
    }
    EXPECT_TRUE(alerts().empty());

    // The pop-up makes the choice, and the camera comes back with it.
    popUp->selectItemAtIndex(4);
    ASSERT_TRUE(popUp->performClick());
    EXPECT_EQ(soundDevice(), "Second microphone");
    ASSERT_TRUE(recorder->setSelectedVideoDevice(&devices[0]));
    ASSERT_TRUE(recorder->setSelectedAudioDevice(&devices[2]));
    ASSERT_TRUE(recorder->setSelectedVideoDevice(&devices[1]));
    EXPECT_EQ(recorder->audio_from_muxed_device(), 4);
    EXPECT_EQ(soundDevice(), "Second microphone");
    recorder->setAudio_from_muxed_device(1);
    ASSERT_TRUE(recorder->setSelectedVideoDevice(&devices[0]));
    ASSERT_TRUE(recorder->setSelectedVideoDevice(&devices[1]));
    EXPECT_EQ(recorder->audio_from_muxed_device(), 1);
    EXPECT_EQ(soundDevice(), "(none)");

    // A camera without sound: console lines, nothing changed.
    ASSERT_TRUE(recorder->setSelectedVideoDevice(&devices[0]));
    ASSERT_TRUE(recorder->setSelectedAudioDevice(&devices[3]));
    testing::internal::CaptureStderr();
    recorder->setAudio_from_muxed_device(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Trying to change when not a muxed device\nsetAudio_from_muxed_device: Unable to set audio\n");
    EXPECT_EQ(soundDevice(), "Second microphone");
    EXPECT_EQ(recorder->audio_from_muxed_device(), 1);
    EXPECT_TRUE(recorder->canCompressAudio());
    CFTypeRef stored = defaults->objectForKey(CFSTR("CAPTURE__audioMuxed_index"));
    SInt32 index = -1;
    ASSERT_TRUE(stored && CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberSInt32Type, &index));
    EXPECT_EQ(index, 1);
    forget();
}

}  // namespace
