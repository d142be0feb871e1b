// The capture window: without a camera it says so and cannot record; with the lavfi test camera
// (given through the recorder manager's device list) its buttons record, pause, resume, start a
// new part and stop, announcing each state; every recording goes into a capture package whose
// timeline grows part by part while the analyst codes into it, and is completed at the end.
#include "capture/recorder_window_controller.h"
#include "app/quitting.h"

#include "capture/capture_date.h"
#include "capture/capture_package.h"
#include "capture/capture_format_names.h"
#include "capture/capture_timeline.h"
#include "capture/recorder_entry.h"
#include "capture/recorder_panel.h"
#include "capture/recording_scheduler.h"
#include "model/capture/legacy_capture_state.h"
#include "model/capture/recorder_state.h"
#include "codewindow/legacy/code_input_window.h"
#include "codewindow/legacy/services.h"
#include "core/files/dictionary_files.h"
#include "core/flags.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/helper_launcher.h"
#include "movie/movie_info.h"
#include "movie/timecode.h"
#include "movie/quiet_export_environment.h"
#include "movie/track_geometry.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/cf/date.h"
#include "platform/cf/number.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "model/timeline/instance.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "timeline/window/services.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/window_timeline.h"

#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/media/capture/capture_preview_view.h"
#include "platform/media/qtmovie.h"
#include "platform/cf/string.h"
#include "support/capture_share_information.h"
#include "support/environment.h"
#include "capture/one_button_code_window.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testsupport::shareValue;

namespace fs = std::filesystem;
using namespace platform::media;

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string();
}

// The test camera at a camera's pace, for recordings whose parts reach a timeline: unpaced, parts of a
// second come many times a second and can outrun a loaded machine's timeline.
CaptureSource pacedCamera()
{
    return TestCameraSource(160, 120, 25, true, true);
}

class RecorderWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("recorder-window-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string()));
        quickFolder_.emplace(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"));
        Quillmatch_Preferences::setPreferenceObject_forPane_withKey(path.get(), CFSTR("Capture"),
                                                                    CFSTR("CAPTURE__quick_capture_save_folder"));
    }
    void TearDown() override
    {
        if (KQRecorderWindowController* open = KQRecorderWindowController::current())
            open->window()->close();
        testsupport::closeTimelines();
        ZBRecorderManager::defaultManager().setDeviceProvider(nullptr);
        for (auto token : tokens_)
            NSNotificationCenter::defaultCenter()->removeObserver(token);
        quickFolder_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    KQRecorderWindowController* open(std::vector<CaptureDeviceInfo> devices)
    {
        ZBRecorderManager::defaultManager().setDeviceProvider([devices] { return devices; });
        Open_Capture_Window();
        return KQRecorderWindowController::current();
    }
    void watch(CFStringRef name)
    {
        tokens_.push_back(NSNotificationCenter::defaultCenter()->addObserver(
            name, nullptr, [this, name](const NSNotification&) { heard_.push_back(text(name)); }));
    }

    std::vector<NSNotificationCenter::Token> tokens_;
    std::vector<std::string> heard_;
    fs::path folder_;
    std::optional<ScopedPreference> quickFolder_;
};

TEST_F(RecorderWindowTest, WithoutACameraTheWindowSaysSoAndCannotRecord)
{
    testing::internal::CaptureStderr();
    KQRecorderWindowController* window = open({});
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("Assertion failed"), std::string::npos) << printed;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_NE(text(window->statusField()->stringValue()).find("No video device found"), std::string::npos);
    EXPECT_FALSE(window->recordButton()->isEnabled());
    EXPECT_FALSE(window->pauseButton()->isEnabled());
    window->toggleRecording(nullptr);
    EXPECT_FALSE(window->isRecording());
    Open_Capture_Window();
    EXPECT_EQ(KQRecorderWindowController::current(), window);   // one window at a time
}

// The recorder manager's events reach the window on the main queue later: an event heard by a
// window that closes before it arrives goes nowhere, never to the window opened next.
TEST_F(RecorderWindowTest, AnEventOfAClosedWindowDoesNotReachTheNextWindow)
{
    watch(kRecorderDidPauseNotification);
    const struct {
        const char* name;
        bool reopened;
        std::size_t heard;
    } cases[] = {{"the same window", false, 1}, {"a window opened after the close", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard_.clear();
        KQRecorderWindowController* window = open({});
        ASSERT_NE(window, nullptr);
        ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
        ASSERT_NE(manager.delegate(), nullptr);
        manager.delegate()->recorderManagerPausingCompleted(&manager);
        if (c.reopened) {
            window->window()->close();
            ASSERT_NE(open({}), nullptr);
        }
        testsupport::runUntil([&] { return !heard_.empty(); }, 1);
        EXPECT_EQ(heard_.size(), c.heard);
        KQRecorderWindowController::current()->window()->close();
    }
}

TEST_F(RecorderWindowTest, TheButtonsRecordPauseResumeAndStopTheTestCamera)
{
    for (CFStringRef name : {kRecorderDidStartNotification, kRecorderDidPauseNotification, kRecorderDidResumeNotification,
                             kRecorderDidStopNotification})
        watch(name);
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(window->statusField()->stringValue()).rfind("Test camera", 0), 0u);
    ASSERT_TRUE(window->recordButton()->isEnabled());
    ZBRecorderManager::defaultManager().session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});

    window->toggleRecordingQuick(nullptr, "game");
    EXPECT_TRUE(window->isRecording());
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->recordButton()->title()) == "Stop"; }, 60));
    EXPECT_FALSE(window->preview()->recordingDot()->isHidden());
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    ASSERT_TRUE(testsupport::runUntil([&] { return manager.canPauseOrResumeRecording(); }, 60));
    window->togglePausing(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->pauseButton()->title()) == "Resume"; }, 60));
    EXPECT_FALSE(window->updateButton()->isEnabled());
    window->togglePausing(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->pauseButton()->title()) == "Pause"; }, 60));
    // The pause closed the first part; the resume opened the second, which holds a picture once the
    // writer has counted one into it. The recorded duration goes on with the clock between pictures,
    // so its growth alone does not say that: a part stopped before its first picture is dropped.
    const auto finishedParts = [&] {
        return std::count_if(window->recorderLog()->logs().begin(), window->recorderLog()->logs().end(),
                             [](const KQRecorderLogEntry& entry) { return entry.description.starts_with("Movie part "); });
    };
    ZBRecorderAssetWritersManager* writer = manager.assetWriterManager();
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return writer->recordedMoviePartDuration() > 0; }, 60));
    ASSERT_TRUE(testsupport::runUntil([&] { return finishedParts() >= 1; }, 60));
    // A new part is started at the next fitting picture: the stop that follows at once ends the second
    // part, and a third only when it got a picture before the stop.
    window->updateMoviePart(nullptr);
    window->toggleRecording(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return text(window->recordButton()->title()) == "Record"; }, 60));
    EXPECT_TRUE(window->recordButton()->isEnabled());
    EXPECT_FALSE(window->pauseButton()->isEnabled());
    EXPECT_TRUE(window->preview()->recordingDot()->isHidden());

    const std::vector<std::string> expected{"RECORDER_didStart_notification", "RECORDER_didPause_notification",
                                            "RECORDER_didResume_notification", "RECORDER_didStop_notification"};
    EXPECT_EQ(heard_, expected);
    const fs::path parts = fs::path(ZBRecorderManager::defaultManager().outputURL()) / "MOVIE DATA folder";
    EXPECT_EQ(fs::path(ZBRecorderManager::defaultManager().outputURL()), folder_ / "game0001.WQpkg");
    EXPECT_TRUE(fs::exists(parts / "captured movie part 000001.mov"));
    EXPECT_TRUE(fs::exists(parts / "captured movie part 000002.mov"));

    // The window's log keeps the recording's notices, and one for each finished part.
    ASSERT_TRUE(testsupport::runUntil([&] { return window->recorderLog()->logs().size() >= 5; }, 60));
    std::vector<std::pair<UInt32, std::string>> states;
    std::vector<std::string> partNames;
    for (const KQRecorderLogEntry& entry : window->recorderLog()->logs()) {
        if (entry.description.starts_with("Movie part "))
            partNames.push_back(entry.description);
        else if (entry.type != kRecorderLogWarning)
            states.emplace_back(entry.type, entry.description);
    }
    const std::vector<std::pair<UInt32, std::string>> notices{
        {kRecorderLogNotice, "Recording started"}, {kRecorderLogPaused, "Recording paused"}, {kRecorderLogNotice, "Recording resumed"}};
    EXPECT_EQ(states, notices);
    ASSERT_GE(partNames.size(), 2u);
    EXPECT_EQ(partNames[0], "Movie part 1 recorded");
    EXPECT_EQ(partNames[1], "Movie part 2 recorded");
}

TEST_F(RecorderWindowTest, TheCameraFormatsAndRatesAreListedByNameAndChosenThere)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQRecorderDeviceSettings"));
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->formatPopUp()->numberOfItems(), 1);   // the picture format, not the sound
    const std::string format = text(window->formatPopUp()->titleOfSelectedItem());
    EXPECT_TRUE(format.ends_with(", 160 x 120")) << format;
    ASSERT_EQ(window->frameRatePopUp()->numberOfItems(), 1);
    EXPECT_EQ(text(window->frameRatePopUp()->titleOfSelectedItem()), "25.00");
    EXPECT_TRUE(window->formatPopUp()->isEnabled());

    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    EXPECT_TRUE(window->formatPopUp()->performClick());
    ASSERT_TRUE(manager.videoDeviceFormat().has_value());
    EXPECT_EQ(localizedName(*manager.videoDeviceFormat()), format);
    EXPECT_TRUE(window->frameRatePopUp()->performClick());
    ASSERT_TRUE(manager.frameRateRange().has_value());
    EXPECT_EQ(localizedName(*manager.frameRateRange()), "25.00");

    // The camera comes back with its format and rate in a new window.
    window->window()->close();
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_NE(open({{TestCameraSource(160, 120, 25), "Test camera", true, true}}), nullptr);
    EXPECT_TRUE(manager.videoDeviceFormat() && localizedName(*manager.videoDeviceFormat()) == format);
    EXPECT_TRUE(manager.frameRateRange() && localizedName(*manager.frameRateRange()) == "25.00");
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQRecorderDeviceSettings"));
}

TEST_F(RecorderWindowTest, TheCameraChosenInTheInspectorIsTheOneANewWindowTakes)
{
    const std::vector<CaptureDeviceInfo> cameras{{TestCameraSource(160, 120, 25), "First camera", true, false},
                                                 {TestCameraSource(320, 240, 25), "Second camera", true, false}};
    KQRecorderWindowController* window = open(cameras);
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    ASSERT_EQ(manager.selectedVideoDevice()->name, "First camera");
    KQRecorderInspector* inspector = KQRecorderInspector::defaultManager();
    ASSERT_NE(inspector->view(), nullptr);
    inspector->updateDevices();
    inspector->videoDevicePopUp()->selectItemAtIndex(1);
    ASSERT_TRUE(inspector->videoDevicePopUp()->performClick());
    EXPECT_EQ(manager.selectedVideoDevice()->name, "Second camera");

    window->window()->close();
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_NE(open(cameras), nullptr);
    EXPECT_EQ(manager.selectedVideoDevice()->name, "Second camera");
    for (CFStringRef key : {CFSTR("KQRecorderVideoDeviceUniqueID"), CFSTR("KQRecorderAudioDeviceUniqueID")})
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
}

// The sound input chosen last comes back with a camera that has no sound of its own, and with a
// new window; a camera with its own sound leaves it remembered; a sound input that is gone is
// replaced by none, remembered as such.
TEST_F(RecorderWindowTest, TheRememberedSoundInputComesBackWithACameraWithoutSound)
{
    const CFStringRef soundKey = CFSTR("KQRecorderAudioDeviceUniqueID");
    const CaptureDeviceInfo camera{TestCameraSource(160, 120, 25, false), "Camera", true, false};
    const CaptureDeviceInfo muxed{TestCameraSource(160, 120, 25), "Camera with sound", true, true};
    const CaptureDeviceInfo first{{"lavfi", "sine=frequency=440:sample_rate=48000", {}}, "First microphone", false, true};
    const CaptureDeviceInfo second{{"lavfi", "sine=frequency=880:sample_rate=48000", {}}, "Second microphone", false, true};
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    for (CFStringRef key : {CFSTR("KQRecorderVideoDeviceUniqueID"), soundKey})
        defaults->removeObjectForKey(key);
    ASSERT_NE(open({camera, muxed, first, second}), nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    KQRecorderInspector* inspector = KQRecorderInspector::defaultManager();
    ASSERT_NE(inspector->view(), nullptr);
    inspector->updateDevices();
    const auto choose = [&](NSPopUpButton* popUp, NSInteger index) {
        popUp->selectItemAtIndex(index);
        ASSERT_TRUE(popUp->performClick());
    };
    const auto soundName = [&] { return manager.selectedAudioDevice() ? manager.selectedAudioDevice()->name : std::string("none"); };
    const auto remembered = [&] { return text(static_cast<CFStringRef>(defaults->objectForKey(soundKey))); };

    choose(inspector->audioDevicePopUp(), 1);
    EXPECT_EQ(soundName(), "Second microphone");
    choose(inspector->videoDevicePopUp(), 1);
    EXPECT_EQ(soundName(), "none");
    EXPECT_EQ(remembered(), "lavfi:sine=frequency=880:sample_rate=48000");
    EXPECT_EQ(inspector->audioDevicePopUp()->numberOfItems(), 0);   // the camera brings its own sound
    choose(inspector->videoDevicePopUp(), 0);
    EXPECT_EQ(soundName(), "Second microphone");
    EXPECT_EQ(inspector->audioDevicePopUp()->numberOfItems(), 2);

    KQRecorderWindowController::current()->window()->close();
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_NE(open({camera, muxed, first, second}), nullptr);
    EXPECT_EQ(manager.selectedVideoDevice()->name, "Camera");
    EXPECT_EQ(soundName(), "Second microphone");

    KQRecorderWindowController::current()->window()->close();
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_NE(open({camera, muxed, first}), nullptr);
    inspector->updateDevices();
    choose(inspector->videoDevicePopUp(), 1);
    defaults->setObject_forKey(CFSTR("lavfi:sine=frequency=880:sample_rate=48000"), soundKey);
    choose(inspector->videoDevicePopUp(), 0);
    EXPECT_EQ(soundName(), "none");
    EXPECT_EQ(remembered(), "");
    for (CFStringRef key : {CFSTR("KQRecorderVideoDeviceUniqueID"), soundKey})
        defaults->removeObjectForKey(key);
}

// The camera's interlacing is written into its settings record once it has one; the sound input's
// format is remembered by name in the input's own record and comes back with a new window.
TEST_F(RecorderWindowTest, InterlacingAndTheSoundFormatAreRememberedInTheDeviceRecords)
{
    const CaptureDeviceInfo camera{TestCameraSource(160, 120, 25, false), "Camera", true, false};
    const CaptureDeviceInfo microphone{{"lavfi", "sine=frequency=440:sample_rate=48000", {}}, "Microphone", false, true};
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    const auto forget = [defaults] {
        for (CFStringRef key : {CFSTR("KQRecorderDeviceSettings"), CFSTR("KQRecorderVideoDeviceUniqueID"), CFSTR("KQRecorderAudioDeviceUniqueID")})
            defaults->removeObjectForKey(key);
    };
    forget();
    ASSERT_NE(open({camera, microphone}), nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    KQRecorderInspector* inspector = KQRecorderInspector::defaultManager();
    ASSERT_NE(inspector->view(), nullptr);
    inspector->setSelectedAudioDevice(&manager.audioDevices().at(0));
    inspector->updateDevices();
    const auto record = [defaults](const std::string& uniqueID) -> CFDictionaryRef {
        const CFArrayRef records = defaults->arrayForKey(CFSTR("KQRecorderDeviceSettings"));
        for (CFIndex index = 0; records && index < CFArrayGetCount(records); ++index) {
            const auto* each = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(records, index));
            if (text(static_cast<CFStringRef>(CFDictionaryGetValue(each, CFSTR("KQRecorderDeviceSettingUniqueID")))) == uniqueID)
                return each;
        }
        return nullptr;
    };
    const auto interlaceIn = [](CFDictionaryRef settings) {
        SInt64 value = -1;
        const auto* number = static_cast<CFNumberRef>(settings ? CFDictionaryGetValue(settings, CFSTR("KQRecorderDeviceSettingVideoInterlace")) : nullptr);
        if (number)
            CFNumberGetValue(number, kCFNumberSInt64Type, &value);
        return value;
    };
    const std::string cameraID = camera.source.format + ":" + camera.source.device;
    const std::string microphoneID = microphone.source.format + ":" + microphone.source.device;

    // The test camera reports no fields: an interlaced format of another size stands in (re-applying
    // the remembered format by name then finds none among the camera's and leaves it chosen).
    CaptureDeviceFormat interlaced = manager.videoDeviceFormats().at(0);
    interlaced.fieldCount = 2;
    interlaced.height *= 2;
    manager.setVideoDeviceFormat(interlaced);
    inspector->updateDevices();
    EXPECT_TRUE(inspector->interlacePopUp()->isEnabled());
    inspector->setInterlace(2);   // no record yet: the manager only
    EXPECT_EQ(manager.interlace(), 2);
    EXPECT_EQ(record(cameraID), nullptr);
    inspector->setVideoDeviceFormat(interlaced);
    EXPECT_EQ(interlaceIn(record(cameraID)), 2);
    inspector->interlacePopUp()->selectItemAtIndex(1);
    ASSERT_TRUE(inspector->interlacePopUp()->performClick());
    EXPECT_EQ(manager.interlace(), 1);
    EXPECT_EQ(interlaceIn(record(cameraID)), 1);

    ASSERT_EQ(inspector->audioFormatPopUp()->numberOfItems(), 1);
    const std::string soundFormat = text(inspector->audioFormatPopUp()->titleOfSelectedItem());
    ASSERT_TRUE(inspector->audioFormatPopUp()->performClick());
    ASSERT_TRUE(manager.audioDeviceFormat().has_value());
    const CFDictionaryRef sound = record(microphoneID);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(text(static_cast<CFStringRef>(CFDictionaryGetValue(sound, CFSTR("KQRecorderDeviceSettingAudioFormatName")))), soundFormat);

    KQRecorderWindowController::current()->window()->close();
    testsupport::runUntil([] { return false; }, 0.05);
    ASSERT_NE(open({camera, microphone}), nullptr);
    ASSERT_NE(manager.selectedAudioDevice(), nullptr);
    ASSERT_TRUE(manager.audioDeviceFormat().has_value());
    EXPECT_EQ(localizedName(*manager.audioDeviceFormat()), soundFormat);
    forget();
}

// The "Capture" button of a legacy code window opens the recorder window of the configured kind;
// pressed again while that recorder records, it has the code windows code against the recording.
TEST_F(RecorderWindowTest, TheCodeWindowsCaptureButtonOpensTheRecorderThenCodesAgainstItsRecording)
{
    const ScopedPreference kind{CFSTR("Capture"), CFSTR("Capture_type")};
    kind.setInteger(2);
    ZBRecorderManager::defaultManager().setDeviceProvider([] { return std::vector<CaptureDeviceInfo>{}; });
    Code_Input_class__* codes = Create_New_Code_Input_Window(true);
    ASSERT_NE(codes, nullptr);
    codes->c_coding_mode = kCodingModeCode;
    const auto& captureButton = codeWindowServices().captureButtonAction;
    ASSERT_TRUE(captureButton);

    captureButton();
    EXPECT_NE(KQRecorderWindowController::current(), nullptr);
    EXPECT_EQ(codes->c_coding_mode, kCodingModeCode);
    captureButton();
    EXPECT_EQ(codes->c_coding_mode, kCodingModeCode) << "no recording: nothing to code against";
    g_CAPTURING_HD = 1;
    captureButton();
    g_CAPTURING_HD = 0;
    EXPECT_EQ(codes->c_coding_mode, kCodingModeCapture);
    NSWindow::fromWindowRef(codes->c_window)->close();
}

TEST_F(RecorderWindowTest, WithoutACameraNoFormatIsListed)
{
    KQRecorderWindowController* window = open({});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->formatPopUp()->numberOfItems(), 0);
    EXPECT_FALSE(window->formatPopUp()->isEnabled());
    EXPECT_FALSE(window->frameRatePopUp()->isEnabled());
}

// A camera plugged in while the window waits without one is taken; unplugged, the window says so.
TEST_F(RecorderWindowTest, TheWindowFollowsCamerasThatComeAndGo)
{
    auto devices = std::make_shared<std::vector<CaptureDeviceInfo>>();
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.setDeviceProvider([devices] { return *devices; });
    Open_Capture_Window();
    KQRecorderWindowController* window = KQRecorderWindowController::current();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->recordButton()->isEnabled());

    devices->push_back({TestCameraSource(160, 120, 25), "Test camera", true, true});
    manager.devicesChanged();
    EXPECT_TRUE(window->recordButton()->isEnabled());
    EXPECT_EQ(text(window->statusField()->stringValue()).rfind("Test camera", 0), 0u);
    EXPECT_TRUE(manager.isRunning());

    devices->clear();
    manager.devicesChanged();
    EXPECT_FALSE(window->recordButton()->isEnabled());
    EXPECT_NE(text(window->statusField()->stringValue()).find("No video device found"), std::string::npos);
}

// The record button asks for the package in the save panel; the recording's parts become the
// timeline's movie while an instance is coded into it, and completing writes the package whole.
TEST_F(RecorderWindowTest, ARecordingGrowsItsPackageTimelinePartByPartAndCompletesIt)
{
    KQRecorderWindowController* window = open({{pacedCamera(), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.setMoviePartDuration(1.0);
    const fs::path package = folder_ / "Match.WQpkg";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, package.string()});

    window->toggleRecording(nullptr);
    ASSERT_EQ(testsupport::scriptedPrompts().shownPanels().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shownPanels()[0].request.requiredExtension, "WQpkg");
    ASSERT_TRUE(fs::is_regular_file(package / "movie_information.plist"));
    EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 0);
    EXPECT_TRUE(g_CAPTURING_HD != 0);
    Time_Line__* timeline = Class_TiLi(window->timelineWindow());
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(RECORDER__timeline_is_capturing(timeline));
    if (timeline->movie_parts_in_timeline_count() == 0)
        EXPECT_FALSE(IsWindowVisible(window->timelineWindow())) << "hidden until its first part";

    ASSERT_TRUE(testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 2; }, 120));
    EXPECT_GT(timeline->movie_duration(), 1.0);
    EXPECT_TRUE(IsWindowVisible(window->timelineWindow()));
    EXPECT_GE(shareValue(package, CFSTR("last_movie_part_added_to_timeline")), 2);
    std::optional<double> captureDate;   // the movie carries the package's start date
    EXPECT_EQ(MOVIE__Get_capture_NSDate_from_movie(timeline->Get_Source_Movie_Class()->qt_movie->quickTimeMovie(), captureDate), 0);
    const std::optional<double> started = RECORDER__date((package / "movie_information.plist").string());
    ASSERT_TRUE(started && captureDate);
    EXPECT_NEAR(*captureDate, *started, 0.01);
    EXPECT_GT(CAPTURE_HD__Get_Total_Capture_Time(), 1.0);   // coding takes its times from the recording
    const Source_Movie_Class__& source = *timeline->Get_Source_Movie_Class();
    ASSERT_TRUE(source.parallel_qt_movie);
    EXPECT_EQ(source.parallel_qt_movie->duration().timeValue * 600 / source.parallel_qt_movie->duration().timeScale,
              source.qt_movie->duration().timeValue * 600 / source.qt_movie->duration().timeScale)
        << "the parallel copy has every part";
    const CaptureSize frame = MOVIE_INFO__load_capture_size((package / "movie_information.plist").string());
    Fixed width = 0, height = 0;
    GetTrackDimensions(Get_Nth_Track_of_Type(source.qt_movie->quickTimeMovie(), VideoMediaType, 1), &width, &height);
    EXPECT_EQ(Fix2X(height), 120);
    EXPECT_NEAR(Fix2X(width), MOVIE__Get_Ideal_movie_ratio(10.0 * frame.width, 10.0 * frame.height) * 120, 1.0)
        << "the pictures show at the capture frame's proportions";
    const SInt32 row = timeline->Add_Row();
    ASSERT_GT(timeline->Add_Instance(row, 0.5, kCaptureOpenEndedTime, 0, 0), 0);

    RECORDER__stop_capture();
    ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
    EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 1);
    EXPECT_EQ(shareValue(package, CFSTR("capture_terminated_correctly")), 1);
    EXPECT_TRUE(fs::is_regular_file(package / "Match.TLcodes"));
    EXPECT_TRUE(fs::is_regular_file(package / "Match.mov"));
    EXPECT_EQ(GetMovieTimeScale(timeline->Get_Source_QuickTime_Movie()), 600);
    const instance_STRUCT* coded = timeline->Get_instance_struct_Handle(row, 1);
    ASSERT_NE(coded, nullptr);
    EXPECT_DOUBLE_EQ(coded->end_time, timeline->movie_duration());
    const SInt32 parts = timeline->movie_parts_in_timeline_count();
    for (SInt32 part = 1; part <= parts; ++part) {
        char name[48];
        std::snprintf(name, sizeof name, "captured movie part %06d.mov", static_cast<int>(part));
        EXPECT_TRUE(fs::is_regular_file(package / "MOVIE DATA folder" / name)) << name;
    }
}

// Each part that reaches the timeline carries a timecode at the time of day it started, unless the
// timeline of the capturing device is to be used; the package's first part switches the timeline to
// timecode only with "use_timecode_for_capturing". A part that cannot be opened is left out and
// leaves behind live as it was.
TEST_F(RecorderWindowTest, PartsReachTheTimelineWithTheirTimeOfDayAsThePreferencesAsk)
{
    struct Case {
        bool deviceTimeline;
        bool timecodeForCapturing;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        const ScopedPreference device{CFSTR("Capture"), CFSTR("Use_timeline_produced_from_capturing_device"), c.deviceTimeline};
        const ScopedPreference timecode{CFSTR("Timeline"), CFSTR("use_timecode_for_capturing"), c.timecodeForCapturing};
        KQRecorderWindowController* window = open({{pacedCamera(), "Test camera", true, true}});
        ASSERT_NE(window, nullptr);
        ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
        manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
        manager.setMoviePartDuration(1.0);
        const fs::path package = folder_ / (c.deviceTimeline ? "Device.WQpkg" : "Day.WQpkg");
        testsupport::scriptedPrompts().queueSavePanelAnswer({true, package.string()});
        window->toggleRecording(nullptr);
        Time_Line__* timeline = Class_TiLi(window->timelineWindow());
        ASSERT_NE(timeline, nullptr);
        const bool behind = window->behindLive();
        window->updateTimelineWithMovieURL((package / "MOVIE DATA folder" / "no such part.mov").string(), 7);
        EXPECT_EQ(window->behindLive(), behind);
        ASSERT_TRUE(testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 2; }, 120));
        testsupport::runUntil([] { return false; }, 0.2);   // the timeline's switch comes on the main queue
        EXPECT_EQ(timeline->timecode_draw_time_for_movie_time(), c.timecodeForCapturing ? 1 : 0) << c.deviceTimeline;

        const auto partURL = captureFileURL((package / "MOVIE DATA folder" / "captured movie part 000001.mov").string(), false);
        QTMovie* part = QTMovie::movieWithURL(partURL.get());
        ASSERT_NE(part, nullptr);
        const CFRef<CFStringRef> shown = q_timecode_string(part);
        if (c.deviceTimeline) {
            EXPECT_FALSE(shown) << "the part file is left as recorded: " << text(shown.get());
        } else {
            ASSERT_TRUE(shown);
            int hours = 0, minutes = 0, seconds = 0, frames = 0;
            ASSERT_EQ(std::sscanf(text(shown.get()).c_str(), "%d:%d:%d:%d", &hours, &minutes, &seconds, &frames), 4) << text(shown.get());
            const std::optional<double> started = RECORDER__date((package / "movie_information.plist").string());
            ASSERT_TRUE(started);
            const CFAbsoluteTime start = *started - kCFAbsoluteTimeIntervalSince1970;
            const double intoDay = start - CFAbsoluteTimeStartOfLocalDay(start);
            const double difference = std::fmod(hours * 3600.0 + minutes * 60 + seconds - intoDay + 86400 + 43200, 86400) - 43200;
            EXPECT_NEAR(difference, 0, 3) << text(shown.get());
        }
        RECORDER__stop_capture();
        ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
        EXPECT_TRUE(fs::is_symlink(package / "QuickLook" / "Preview.mov")) << "the completed package's preview links";
        window->window()->close();
        testsupport::closeTimelines();
    }
}

// The recording scheduler's stop ends the shown recorder's recording, which completes, and asks an
// older capture window's recording to end too.
TEST_F(RecorderWindowTest, TheSchedulersStopEndsTheRecordingAndTheOlderCapture)
{
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager::defaultManager().session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    const fs::path package = folder_ / "Scheduled.WQpkg";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, package.string()});
    window->toggleRecording(nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return window->movieDuration() > 0.5; }, 60));
    g_break_out_of_capturing = 0;

    CAPTURE_HD__Stop_Captures();
    EXPECT_EQ(g_break_out_of_capturing, 1);
    g_break_out_of_capturing = 0;
    ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
    EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 1);
}

// Coding an instance during the recording asks for the movie to reach it: the part-update signal
// closes the recorder's part early (here a part of a minute after one second) and clears the
// request; waiting for the movie to reach the instance (as movie making does) returns once it has.
TEST_F(RecorderWindowTest, CodingDuringTheRecordingClosesThePartEarly)
{
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.setMoviePartDuration(60.0);
    manager.setMinimumMoviePartDuration(0.5);
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder_ / "Coded.WQpkg").string()});
    window->toggleRecording(nullptr);
    Time_Line__* timeline = Class_TiLi(window->timelineWindow());
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return window->movieDuration() > 1.0; }, 60));

    g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE = 0;
    CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part(1);
    testsupport::runUntil([] { return false; }, 1.5);
    EXPECT_EQ(timeline->movie_parts_in_timeline_count(), 0) << "no request: the part goes on";

    const SInt32 row = timeline->Add_Row();
    ASSERT_GT(timeline->Add_Instance_From_Coding(row, 0.2, 0.8, true, {}), 0);
    EXPECT_EQ(g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE, 1);
    timeline->CAPTURE_HD__signal_front_recorder_to_UPDATE_movie_part__if_Necessary__and__wait(0.8, 60);
    EXPECT_EQ(g_CAPTURE_HD__signal_front_capture_HD_movie_needs_to_UPDATE, 0);
    EXPECT_GE(timeline->movie_parts_in_timeline_count(), 1);
    EXPECT_GE(timeline->movie_duration(), 0.8);

    RECORDER__stop_capture();
    ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
}

// With an earlier timeline in front, a code window codes the recording into the recording's own
// timeline from its start, while that still waits hidden for its first part.
TEST_F(RecorderWindowTest, CodesReachTheRecordingsTimelineBeforeItsFirstPart)
{
    NSWindow* host = nullptr;
    const WindowRef earlierWindow = Create_new_TIMELINE_Window(0, host);
    Time_Line__* earlier = Class_TiLi(earlierWindow);
    ASSERT_NE(earlier, nullptr);
    NSWindow::fromWindowRef(earlierWindow)->orderFront();
    const OneButtonCodeWindow codes(CFSTR("Goal"));

    KQRecorderWindowController* window = open({{pacedCamera(), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.setMoviePartDuration(60.0);
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder_ / "Later.WQpkg").string()});
    window->toggleRecording(nullptr);
    Time_Line__* recording = Class_TiLi(window->timelineWindow());
    ASSERT_NE(recording, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return CAPTURE_HD__Get_Total_Capture_Time() > 0.5; }, 60));
    EXPECT_EQ(codes.controller().p_mode(), CodeWindowModeCapture_XB);
    const bool hidden = !IsWindowVisible(window->timelineWindow());
    codes.press(true);
    testsupport::runUntil([] { return false; }, 0.5);
    codes.press(false);
    std::printf("coded while the recording's timeline was %s\n", hidden ? "hidden" : "shown");
    const SInt32 row = recording->Get_Row_with_category_Name_cf(CFSTR("Goal"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(recording->Get_Number_of_VISIBLE_Instances_In_row(row), 1);
    EXPECT_EQ(earlier->Get_Row_with_category_Name_cf(CFSTR("Goal")), 0) << "nothing in the earlier timeline";
    EXPECT_EQ(earlier->changed_since_save(), 0);

    RECORDER__stop_capture();
    ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
}

// The timeline's movie window shows during the recording only while the Capture preferences ask
// for it, following a change at once; the completed capture shows it.
TEST_F(RecorderWindowTest, TheTimelinesMovieShowsDuringTheRecordingOnlyWhileThePreferencesAskForIt)
{
    const ScopedPreference movieShown{CFSTR("Capture"), CFSTR("show_timeline_movie_during_capture"), false};
    const ScopedPreference timelineShown{CFSTR("Capture"), CFSTR("show_TIMELINE_during_capture"), true};
    KQRecorderWindowController* window = open({{pacedCamera(), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.setMoviePartDuration(1.0);
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder_ / "Shown.WQpkg").string()});
    window->toggleRecording(nullptr);
    Time_Line__* timeline = Class_TiLi(window->timelineWindow());
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 1; }, 120));
    const WindowRef movieWindow = timeline->Get_Source_Movie_Class()->window_ref;
    EXPECT_TRUE(IsWindowVisible(window->timelineWindow()));
    EXPECT_FALSE(IsWindowVisible(movieWindow));
    for (const bool shown : {true, false, true}) {
        movieShown.setBool(shown);
        EXPECT_EQ(IsWindowVisible(movieWindow), shown);
    }
    movieShown.setBool(false);
    RECORDER__stop_capture();
    ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
    EXPECT_TRUE(IsWindowVisible(movieWindow));
}

// With parts only at the end of the recording, the hidden timeline shows once the analyst codes
// into it.
TEST_F(RecorderWindowTest, ATimelineWhosePartsComeAtTheEndShowsWhenCodedInto)
{
    const ScopedPreference shortest{CFSTR("Capture"), CFSTR("min_update_time")};
    const ScopedPreference longest{CFSTR("Capture"), CFSTR("max_update_time")};
    shortest.setDouble(0);
    longest.setDouble(0);
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.setMoviePartDuration(0);
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder_ / "Never.WQpkg").string()});
    window->toggleRecording(nullptr);
    Time_Line__* timeline = Class_TiLi(window->timelineWindow());
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return window->movieDuration() > 0.5; }, 60));
    EXPECT_FALSE(IsWindowVisible(window->timelineWindow()));
    const SInt32 row = timeline->Add_Row();
    ASSERT_GT(timeline->Add_Instance_From_Coding(row, 0.1, 0.3, true, {}), 0);
    EXPECT_TRUE(testsupport::runUntil([&] { return IsWindowVisible(window->timelineWindow()); }, 5));
    EXPECT_EQ(timeline->movie_parts_in_timeline_count(), 0);
    RECORDER__stop_capture();
    ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
}

// An export queue whose helpers never finish: it keeps every job it is given.
struct StalledExportQueue {
    StalledExportQueue()
        : queue(quietExportEnvironment(100,
                                       [](const std::string& program, const std::vector<std::string>&, SInt32) {
                                           auto task = KQTask::task();
                                           task->setLaunchPath(program);
                                           task->setLaunched(true);
                                           return task;
                                       }),
                &list)
    {
        KQRecorderWindowController::setExportQueue(&queue);
    }
    ~StalledExportQueue() { KQRecorderWindowController::setExportQueue(nullptr); }
    // Each job as "id: part file name" or "id: end".
    std::vector<std::string> jobs() const
    {
        std::vector<std::string> listed;
        for (const ExportJob& job : queue.export_list())
            listed.push_back(std::to_string(job.export_id) + ": " +
                             (job.export_path ? fs::path(*job.export_path).filename().string() : std::string("end")));
        return listed;
    }

    NSWindowController_mutliple_progress_WX list;
    clipwright_controller_WX queue;
};

// Exports of a package started while it records: the first, added after two parts, gets those at
// once; the second, taken later as the export queue hands it over, its earlier parts too; both get every later part once, in order,
// and their end when the recording's timeline is completed. The window is found by the package's
// path in any letter case.
TEST_F(RecorderWindowTest, LiveExportsGetEveryPartOnceAndEndWithTheRecording)
{
    StalledExportQueue exports;
    KQRecorderWindowController* window = open({{pacedCamera(), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.setMoviePartDuration(1.0);
    const fs::path package = folder_ / "Live.WQpkg";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, package.string()});
    window->toggleRecording(nullptr);
    EXPECT_EQ(KQRecorderWindowController::capturingWithTimlinePath((folder_ / "Other.WQpkg").string()), nullptr);
    std::string upper = package.string();
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    ASSERT_EQ(KQRecorderWindowController::capturingWithTimlinePath(upper), window);

    Time_Line__* timeline = Class_TiLi(window->timelineWindow());
    ASSERT_NE(timeline, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 2; }, 120));
    const std::string first = (folder_ / "First.WQpkg").string(), second = (folder_ / "Second.WQpkg").string();
    window->addExportWithID_fromTimeline_toTimeline(7, package.string(), first);
    window->addAllPrevExportsToExportID_exportTimeline(7, first);
    const auto partName = [](int part) {
        char name[48];
        std::snprintf(name, sizeof name, "captured movie part %06d.mov", part);
        return std::string(name);
    };
    const std::vector<std::string> firstTwo{"7: " + partName(1), "7: " + partName(2)};
    const std::vector<std::string> queued = exports.jobs();
    ASSERT_GE(queued.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(queued.begin(), queued.begin() + 2), firstTwo);
    ASSERT_TRUE(testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= 3; }, 120));
    EXPECT_FALSE(KQRecorderWindowController::takeLiveExport(9, (folder_ / "Other.WQpkg").string(), second));
    ASSERT_TRUE(KQRecorderWindowController::takeLiveExport(8, package.string(), second));
    EXPECT_EQ(window->exportInfos().size(), 2u);

    RECORDER__stop_capture();
    ASSERT_TRUE(testsupport::runUntil([&] { return g_CAPTURING_HD == 0; }, 120));
    EXPECT_TRUE(window->exportInfos().empty());
    const int parts = timeline->movie_parts_in_timeline_count();
    for (const auto& [id, target] : {std::pair{7, first}, std::pair{8, second}}) {
        std::vector<std::string> expected, got;
        for (int part = 1; part <= parts; ++part)
            expected.push_back(std::to_string(id) + ": " + partName(part));
        expected.push_back(std::to_string(id) + ": end");
        for (const std::string& job : exports.jobs())
            if (job.starts_with(std::to_string(id) + ":"))
                got.push_back(job);
        EXPECT_EQ(got, expected) << id;
    }
    std::ifstream information(package / "export_information.plist");
    const std::string xml{std::istreambuf_iterator<char>(information), {}};
    EXPECT_NE(xml.find(first), std::string::npos);
    EXPECT_NE(xml.find(second), std::string::npos);
}

TEST_F(RecorderWindowTest, ClosingWhileRecordingAsksAndCancelKeepsTheWindowAndStopsAQuit)
{
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    ZBRecorderManager::defaultManager().session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    window->toggleRecordingQuick(nullptr, "game");
    ASSERT_TRUE(window->isRecording());
    const fs::path package = ZBRecorderManager::defaultManager().outputURL();

    g_Done_so_QUIT = 1;
    testsupport::scriptedPrompts().queueAnswer(1);   // Cancel
    window->window()->performClose();
    std::string messages;
    for (const auto& shown : testsupport::scriptedPrompts().shown())
        messages += shown.alert.messageText + " | " + shown.alert.informativeText + "\n";
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u) << messages;
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "Window is capturing.");
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_EQ(KQRecorderWindowController::current(), window);
    EXPECT_TRUE(window->isRecording());

    testsupport::scriptedPrompts().queueAnswer(0);   // OK: the recording stops, then the window closes
    window->window()->performClose();
    window->window()->performClose();   // asked once: the window waits for the capture to finish
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 2u);
    ASSERT_TRUE(testsupport::runUntil([] { return KQRecorderWindowController::current() == nullptr; }, 120));
    EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 1);
}

// A camera paced by the clock with stereo sound, the right channel a tenth of the left.
CaptureDeviceInfo stereoCamera()
{
    return {{"lavfi",
             "testsrc2=size=320x240:rate=25,realtime[out0];"
             "sine=frequency=1000:sample_rate=48000,pan=stereo|c0=c0|c1=0.1*c0,arealtime[out1]",
             {}},
            "Stereo camera",
            true,
            true};
}

TEST_F(RecorderWindowTest, ThePreviewShowsTheCameraAndTheMetersItsChannels)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQRecorderAudioHUDVisibleKey"));
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQRecorderDisplayChannels"));
    KQRecorderWindowController* window = open({stereoCamera()});
    ASSERT_NE(window, nullptr);
    KQRecorderPreview* preview = window->preview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return preview->previewView()->hasPicture(); }, 30));
    EXPECT_TRUE(preview->recordingDot()->isHidden());

    // The sine has an amplitude of 1/8: -21 dB on the left, -41 dB on the right.
    ASSERT_TRUE(preview->audioPanelShown());
    ASSERT_TRUE(testsupport::runUntil([&] { return preview->meter(1)->value() > 0; }, 30));
    EXPECT_NEAR(preview->meter(0)->value(), (55 - 21.07) / 55, 0.02);
    EXPECT_NEAR(preview->meter(1)->value(), (55 - 41.07) / 55, 0.02);
    EXPECT_FALSE(preview->meter(1)->isHidden());
    EXPECT_TRUE(preview->meter(2)->isHidden());
    EXPECT_EQ(preview->meter(2)->value(), 0);
    EXPECT_EQ(preview->audioPanel()->frame().size.width, 48);

    const SInt32 oneChannel = 1;
    const auto one = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &oneChannel));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(one.get(), CFSTR("KQRecorderDisplayChannels"));
    ASSERT_TRUE(testsupport::runUntil([&] { return preview->meter(1)->isHidden(); }, 5));
    EXPECT_EQ(preview->audioPanel()->frame().size.width, 32);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQRecorderDisplayChannels"));

    window->showAudioHUD(window->audioButton());
    EXPECT_FALSE(preview->audioPanelShown());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("KQRecorderAudioHUDVisibleKey")));
    window->showAudioHUD(window->audioButton());
    EXPECT_TRUE(preview->audioPanelShown());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("KQRecorderAudioHUDVisibleKey")));
}

TEST_F(RecorderWindowTest, ThePreviewStepsToDoubleAndBackToTheCamerasSize)
{
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    const NSRect before = window->window()->frame();
    window->increaseMovieSize();   // 480 x 270 shows 160 x 120 at 2.25
    NSRect shown = window->preview()->previewView()->frame();
    EXPECT_EQ(shown.size.width, 320);
    EXPECT_EQ(shown.size.height, 240);
    const NSRect after = window->window()->frame();
    EXPECT_EQ(after.origin.y + after.size.height, before.origin.y + before.size.height);   // the top edge stays
    window->reduceMovieSize();
    shown = window->preview()->previewView()->frame();
    EXPECT_EQ(shown.size.width, 160);
    EXPECT_EQ(shown.size.height, 120);
}

// The information panel, the sound the analyst listens to and the picture proportion.
TEST_F(RecorderWindowTest, TheInfoPanelListeningAndProportionFollowTheControls)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->removeObjectForKey(CFSTR("KQRecorderInfoHUDVisibleKey"));
    defaults->removeObjectForKey(CFSTR("KQRecorderDeviceSettings"));
    const float loud = 0.8f;
    const auto stored = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloatType, &loud));
    defaults->setObject_forKey(stored.get(), CFSTR("KQRecorderAudioPreviewVolumeKey"));
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->previewVolume(), 0.0f);   // silent at first, whatever was stored
    EXPECT_EQ(window->volumeSlider()->doubleValue(), 0.0);
    window->volumeSlider()->setDoubleValue(0.5);
    window->tryToPerform_with(CFSTR("changePreviewVolume:"), window->volumeSlider());
    EXPECT_EQ(window->previewVolume(), 0.5f);
    EXPECT_EQ(ZBRecorderManager::defaultManager().audioPreviewOutput().volume(), 0.5f);
    KQVolumeLevelView* second = window->preview()->meter(1);
    second->mouseDown(nullptr);   // a click on a meter switches its channel off, and on again
    EXPECT_FALSE(ZBRecorderManager::defaultManager().audioPreviewOutput().isChannelEnabled(1));
    EXPECT_FALSE(second->channelHeard());
    EXPECT_TRUE(ZBRecorderManager::defaultManager().audioPreviewOutput().isChannelEnabled(0));
    second->mouseDown(nullptr);
    EXPECT_TRUE(window->preview()->isChannelEnabledAtIndex(1));

    ASSERT_NE(window->infoView(), nullptr);
    EXPECT_FALSE(window->infoPanel()->isHidden());
    EXPECT_EQ(window->infoView()->titleLines()[0], "Preset");
    window->showInfoHUD(window->infoButton());
    EXPECT_TRUE(window->infoPanel()->isHidden());
    EXPECT_FALSE(defaults->boolForKey(CFSTR("KQRecorderInfoHUDVisibleKey")));
    window->showInfoHUD(window->infoButton());
    EXPECT_FALSE(window->infoPanel()->isHidden());

    CapturePreviewView* picture = window->preview()->previewView();
    ASSERT_TRUE(testsupport::runUntil([&] { return picture->hasPicture(); }, 30));
    EXPECT_EQ(picture->pictureFrame().size.width, 360);   // 4 x 3 fills the height of 270
    window->resizeWindowVideoPreviewWidthProportion_heightProportion(16, 9);
    EXPECT_EQ(picture->pictureFrame().size.width, 480);
    EXPECT_EQ(picture->pictureFrame().size.height, 270);
    const KQRecorderProportion chosen = KQRecorderInspector::defaultManager()->selectedVideoProportion();
    EXPECT_EQ(chosen.description, "16 x 9");
    EXPECT_DOUBLE_EQ(window->cleanApertureDimensions().width, 120.0 * 16 / 9);   // the video at the forced proportion
    EXPECT_EQ(window->cleanApertureDimensions().height, 120);
    window->window()->close();
    defaults->removeObjectForKey(CFSTR("KQRecorderDeviceSettings"));
    EXPECT_EQ(KQRecorderInspector::defaultManager()->selectedVideoProportion().width, 0u);
    EXPECT_EQ(ZBRecorderManager::defaultManager().audioPreviewOutput().volume(), 0.0f);   // closing silences it
}

// Windows > "Movie proportions 16 x 9" and "Natural movie size" reach the capture window in front.
TEST_F(RecorderWindowTest, TheProportionRowsReachTheCaptureWindowInFront)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQRecorderDeviceSettings"));
    KQRecorderWindowController* window = open({{TestCameraSource(160, 120, 25), "Test camera", true, true}});
    ASSERT_NE(window, nullptr);
    window->window()->makeKeyAndOrderFront();
    ASSERT_TRUE(RECORDER__scalePreview(4));
    EXPECT_EQ(KQRecorderInspector::defaultManager()->selectedVideoProportion().width, 16u);
    ASSERT_TRUE(RECORDER__scalePreview(1));
    EXPECT_EQ(KQRecorderInspector::defaultManager()->selectedVideoProportion().width, 0u);
    window->window()->close();
    EXPECT_FALSE(RECORDER__scalePreview(4));   // no recorder in front: the movie rows act
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQRecorderDeviceSettings"));
}

// The recording's timeline, shown after its first parts with an instance coded, and its recorder.
struct RecordingIntoATimeline {
    KQRecorderWindowController* recorder;
    WindowRef window;
    Time_Line__* timeline;
};

class ClosingTheRecordingsTimeline : public RecorderWindowTest {
protected:
    std::optional<RecordingIntoATimeline> record(const fs::path& package, SInt32 parts)
    {
        KQRecorderWindowController* recorder = open({{pacedCamera(), "Test camera", true, true}});
        if (!recorder)
            return std::nullopt;
        ZBRecorderManager& manager = ZBRecorderManager::defaultManager();
        manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
        manager.setMoviePartDuration(1.0);
        testsupport::scriptedPrompts().queueSavePanelAnswer({true, package.string()});
        recorder->toggleRecording(nullptr);
        Time_Line__* timeline = Class_TiLi(recorder->timelineWindow());
        if (!timeline || !testsupport::runUntil([&] { return timeline->movie_parts_in_timeline_count() >= parts; }, 120))
            return std::nullopt;
        timeline->Add_Instance(timeline->Add_Row(), 0.5, 1.0, 0, 0);
        SelectWindow(recorder->timelineWindow());
        return RecordingIntoATimeline{recorder, recorder->timelineWindow(), timeline};
    }
    static bool completed() { return testsupport::runUntil([] { return g_CAPTURING_HD == 0; }, 120); }
    // The package holds the whole recording, complete: its timeline's movie is as long as what was
    // recorded, with the instance coded into it.
    static void expectWholeRecording(const fs::path& package, const Time_Line__& timeline, double recorded)
    {
        EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 1);
        const std::string name = package.stem().string();
        EXPECT_TRUE(fs::is_regular_file(package / (name + ".TLcodes")));
        EXPECT_TRUE(fs::is_regular_file(package / (name + ".playable.mov")));
        EXPECT_NEAR(timeline.movie_duration(), recorded, 0.3);
        ASSERT_EQ(timeline.Get_Number_of_rows(), 1);
        EXPECT_EQ(timeline.Get_Number_of_VISIBLE_Instances_In_row(1), 1);
    }
};

// With the capture window shown, neither the close of the recording's timeline nor a quit takes
// it away: the analyst is sent to the capture window, and the recording goes on into the timeline.
TEST_F(ClosingTheRecordingsTimeline, TheShownCaptureWindowComesForwardAndTheRecordingGoesOn)
{
    const fs::path package = folder_ / "Shown.WQpkg";
    const std::optional<RecordingIntoATimeline> recording = record(package, 1);
    ASSERT_TRUE(recording);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    const struct {
        const char* how;
        std::function<void()> close;
    } cases[] = {
        {"close", [&] { EXPECT_EQ(timelineServices().closeWindow(recording->window), 0); }},
        {"quit", [] { NSApp_terminate___Save_Handle_Files_At_Quit_Message(); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.how);
        prompts.reset();
        SelectWindow(recording->window);
        g_Done_so_QUIT = 1;
        each.close();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].alert.messageText, "Capturing to this window.");
        EXPECT_EQ(g_Done_so_QUIT, 0);
        EXPECT_EQ(Class_TiLi(recording->window), recording->timeline);
        EXPECT_TRUE(IsWindowVisible(recording->window));
        EXPECT_EQ(FrontNonFloatingWindow(), recording->recorder->window()->windowRef_());
        EXPECT_TRUE(recording->recorder->isRecording());
    }
    const SInt32 parts = recording->timeline->movie_parts_in_timeline_count();
    EXPECT_TRUE(testsupport::runUntil([&] { return recording->timeline->movie_parts_in_timeline_count() > parts; }, 60));
    RECORDER__stop_capture();
    ASSERT_TRUE(completed());
    expectWholeRecording(package, *recording->timeline, recording->recorder->movieDuration());
}

// Without a capture window in sight, a recording that ends while the close waits completes into the
// timeline, and then the timeline closes without a word.
TEST_F(ClosingTheRecordingsTimeline, ARecordingThatEndsDuringTheWaitCompletesThenTheTimelineCloses)
{
    const fs::path package = folder_ / "Ended.WQpkg";
    const std::optional<RecordingIntoATimeline> recording = record(package, 1);
    ASSERT_TRUE(recording);
    recording->recorder->window()->orderOut();
    recording->recorder->toggleRecording(nullptr);   // stops; the last part and completion follow
    EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(recording->window), 1);
    EXPECT_EQ(g_CAPTURING_HD, 0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_FALSE(IsValidWindowPtr(recording->window));
    EXPECT_EQ(shareValue(package, CFSTR("capture_completed")), 1);
    EXPECT_TRUE(fs::is_regular_file(package / "Ended.playable.mov"));
}

// Without a capture window in sight, a recording that runs on past the wait lets its timeline go,
// saved: the timeline closes, and the recording goes on into the package, into no other timeline.
// Its completion opens the package's timeline again with every part recorded; a later recording
// starts as usual.
TEST_F(ClosingTheRecordingsTimeline, ARecordingThatRunsOnLetsItsTimelineGoAndCompletesItAgain)
{
    const fs::path package = folder_ / "Closed.WQpkg";
    const std::optional<RecordingIntoATimeline> recording = record(package, 2);
    ASSERT_TRUE(recording);
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    recording->recorder->window()->orderOut();
    g_Done_so_QUIT = 1;
    EXPECT_EQ(TIMELINE__Close_Window_with_Save_Check(recording->window), 1);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "No longer capturing to this window.");
    EXPECT_EQ(g_Done_so_QUIT, 0);
    EXPECT_FALSE(IsValidWindowPtr(recording->window));
    EXPECT_TRUE(recording->recorder->isRecording());

    NSWindow* host = nullptr;
    const WindowRef otherWindow = Create_new_TIMELINE_Window(0, host);
    Time_Line__* other = Class_TiLi(otherWindow);
    const double recordedAtClose = recording->recorder->movieDuration();
    ASSERT_TRUE(testsupport::runUntil([&] { return recording->recorder->movieDuration() > recordedAtClose + 2.5; }, 60));
    EXPECT_FALSE(RECORDER__timeline_is_capturing(other));
    EXPECT_FALSE(CAPTURE_HD__Timeline_is_capture_target(other));
    EXPECT_EQ(CAPTURE_HD__Get_Capture_Target_Window(), nullptr);
    recording->recorder->toggleRecording(nullptr);
    ASSERT_TRUE(completed());

    EXPECT_EQ(other->movie_parts_in_timeline_count(), 0);
    EXPECT_EQ(other->Get_Number_of_rows(), 0);
    const std::vector<Time_Line__*> open = testsupport::openTimelines();
    const auto completedTimeline = std::ranges::find_if(open, [&](Time_Line__* each) { return each != other; });
    ASSERT_NE(completedTimeline, open.end()) << "the package's timeline is open again";
    expectWholeRecording(package, **completedTimeline, recording->recorder->movieDuration());
    EXPECT_TRUE(IsWindowVisible((*completedTimeline)->window_ref()));

    recording->recorder->window()->orderFront();
    const fs::path later = folder_ / "Later.WQpkg";
    prompts.queueSavePanelAnswer({true, later.string()});
    recording->recorder->toggleRecording(nullptr);
    Time_Line__* next = Class_TiLi(recording->recorder->timelineWindow());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(testsupport::runUntil([&] { return next->movie_parts_in_timeline_count() >= 1; }, 60));
    RECORDER__stop_capture();
    ASSERT_TRUE(completed());
    EXPECT_EQ(shareValue(later, CFSTR("capture_completed")), 1);
}

}  // namespace

// A quit that no check refuses brings the capture window to the front first, where the analyst sees
// the recorder the program leaves.
TEST_F(RecorderWindowTest, AnAllowedQuitBringsTheCaptureWindowToTheFront)
{
    KQRecorderWindowController* recorder = open({{pacedCamera(), "Test camera", true, true}});
    ASSERT_NE(recorder, nullptr);
    auto* other = new NSWindow(NSMakeRect(300, 300, 200, 100), NSWindowStyleMaskTitled);
    other->makeKeyAndOrderFront();
    testsupport::runUntil([&] { return other->isKeyWindow(); }, 5);
    ASSERT_FALSE(recorder->window()->isKeyWindow());
    EXPECT_TRUE(KQCheckIfAppCanTerminate());
    EXPECT_TRUE(testsupport::runUntil([&] { return recorder->window()->isKeyWindow(); }, 5));
    other->close();
}
