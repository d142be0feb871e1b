// The capture analytics lines: the settings of a recording (devices, part length, the compression
// flattened), and the start and end lines written to the run's log file, for the recorder manager
// and for the older recorder.
#include "capture/recorder_manager.h"

#include "capture/export_settings.h"
#include "capture/older/recorder_wx.h"
#include "core/files_test_folder.h"
#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

CaptureDeviceInfo analyticsCamera()
{
    return {TestCameraSource(160, 120, 25), "Test camera", true, true};
}

std::string analyticsValueAt(CFDictionaryRef dictionary, const char* key)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    const CFTypeRef value = CFDictionaryGetValue(dictionary, name.get());
    if (!value)
        return "(absent)";
    if (CFGetTypeID(value) == CFStringGetTypeID())
        return CFStringToUTF8(static_cast<CFStringRef>(value));
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(CFCopyDescription(value)).get());
}

CFRef<CFMutableDictionaryRef> analyticsDictionary()
{
    return CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

CFRef<CFNumberRef> analyticsInteger(SInt64 value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
}

// The log's last line of that function holding the text, once it has been written.
// Where the analytics log stands now: lines written from here on lie past it. Other tests of the
// run write capture lines of their own into the same log.
struct AnalyticsLogMark {
    std::string file = KQAnalyticsReporter::sharedReporter()->currentLogFileName().value_or("");
    std::size_t size = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
};

// The first line of the capture function written after the mark that holds the text, waited for.
// Recordings of other tests may still write their end lines, once their packages are measured.
std::string analyticsLogLine(const char* func, const AnalyticsLogMark& mark, const std::string& holding = "")
{
    std::string line;
    testsupport::runUntil([&] {
        const std::string file = KQAnalyticsReporter::sharedReporter()->currentLogFileName().value_or("");
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const size_t from = file == mark.file ? std::min(mark.size, text.size()) : 0;
        for (size_t at = text.find(std::string("Op=capture,Func=") + func, from);
             at != std::string::npos && text.find("\r\n", at) != std::string::npos;
             at = text.find(std::string("Op=capture,Func=") + func, at + 1)) {
            line = text.substr(at, text.find("\r\n", at) - at);
            if (line.find(holding) != std::string::npos)
                return true;
        }
        line.clear();
        return false;
    });
    return line;
}

TEST(CaptureAnalytics, NestedSettingsLandAtTheTopAndReplaceEarlierKeys)
{
    const auto target = analyticsDictionary();
    CFDictionarySetValue(target.get(), CFSTR("AverageBitRate"), analyticsInteger(1).get());
    const auto nested = analyticsDictionary();
    CFDictionarySetValue(nested.get(), CFSTR("AverageBitRate"), analyticsInteger(5000000).get());
    CFDictionarySetValue(nested.get(), CFSTR("MaxKeyFrameInterval"), analyticsInteger(25).get());
    const auto source = analyticsDictionary();
    CFDictionarySetValue(source.get(), CFSTR("AVVideoCompressionPropertiesKey"), nested.get());
    CFDictionarySetValue(source.get(), CFSTR("AVVideoWidthKey"), analyticsInteger(1920).get());
    ZBRecorderManager::insertAllObjectFrom_to(source.get(), target.get());
    EXPECT_EQ(CFDictionaryGetCount(target.get()), 3);
    EXPECT_EQ(analyticsValueAt(target.get(), "AverageBitRate"), "5000000");
    EXPECT_EQ(analyticsValueAt(target.get(), "MaxKeyFrameInterval"), "25");
    EXPECT_EQ(analyticsValueAt(target.get(), "AVVideoWidthKey"), "1920");
}

TEST(CaptureAnalytics, TheRecorderManagersLinesCarryTheCaptureSettings)
{
    const ScopedPreference singleMovie(CFSTR("Capture"), CFSTR("max_update_time"));
    singleMovie.setDouble(0);
    files_test::TemporaryFolder temporary;
    const fs::path movie = temporary.path() / "single.mov";   // a single movie, not a package
    std::ofstream(movie) << "movie";
    ZBRecorderManager manager;
    manager.setDeviceProvider([] { return std::vector{analyticsCamera()}; });
    ASSERT_TRUE(manager.setupSession(movie.string(), nullptr, nullptr));
    const auto audio = analyticsDictionary();
    CFDictionarySetValue(audio.get(), AVEncoderBitRateKey, analyticsInteger(128000).get());
    const std::uint8_t layout[] = {1, 2, 3};
    CFDictionarySetValue(audio.get(), AVChannelLayoutKey, CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, layout, 3)).get());
    manager.setAudioExportSettings(audio.get(), 0);

    const CFRef<CFMutableDictionaryRef> settings = manager.settingsForLog();
    EXPECT_EQ(analyticsValueAt(settings.get(), "type"), "AVF");
    EXPECT_EQ(analyticsValueAt(settings.get(), "videoDevice"), "Test camera");
    EXPECT_EQ(analyticsValueAt(settings.get(), "audioDevice"), "From video device");
    EXPECT_EQ(analyticsValueAt(settings.get(), "isSingleCapture"), "1");
    EXPECT_EQ(analyticsValueAt(settings.get(), "movieSegmentInterval"), "0");
    EXPECT_EQ(analyticsValueAt(settings.get(), "AVEncoderBitRateKey"), "128000");
    EXPECT_EQ(analyticsValueAt(settings.get(), "AVChannelLayoutKey"), "(absent)");

    const AnalyticsLogMark beforeStart;
    manager.logStartCapture();
    const std::string start = analyticsLogLine("startCapture", beforeStart);
    EXPECT_NE(start.find("type=AVF"), std::string::npos) << start;
    EXPECT_NE(start.find("audioDevice=From_video_device"), std::string::npos) << start;
    EXPECT_NE(start.find("interlacedSource=0"), std::string::npos) << start;

    const AnalyticsLogMark beforeEnd;
    manager.logCaptureEnded();
    const std::string end = analyticsLogLine("endCapture", beforeEnd, "type=AVF");
    EXPECT_NE(end.find("numberOfmovieParts=0"), std::string::npos) << end;
    EXPECT_NE(end.find("packageSize=0"), std::string::npos) << end;
    EXPECT_NE(end.find("numberOfFrameDropped=0"), std::string::npos) << end;
    EXPECT_NE(end.find("captureDuration=0"), std::string::npos) << end;
    manager.stopSession();
}

// Parts into the package's movie folder.
class PackageParts : public ZBRecorderManagerDelegate {
public:
    std::string recorderManager_moviePartsFolder_index(ZBRecorderManager*, const std::string& output, UInt32) override
    {
        return (fs::path(output) / "MOVIE DATA folder").string();
    }
    void recorderManagerRecordingFinished(ZBRecorderManager*) override { finished = true; }
    std::atomic<bool> finished = false;
};

// A stop right after a resume finds the resumed part still waiting for its first picture as often
// as not (two pictures a second, the sound in between): that part is dropped with its empty file,
// and the end line, written once the recording has finished, counts only the parts left.
TEST(CaptureAnalytics, TheEndLineOfAStopCountsThePartsLeftOnDisk)
{
    files_test::TemporaryFolder temporary;
    const fs::path package = temporary.path() / "game.WQpkg";
    PackageParts owner;
    ZBRecorderManager manager;
    manager.setDelegate(&owner);
    manager.movieParts = true;
    manager.setDeviceProvider([] { return std::vector<CaptureDeviceInfo>{{TestCameraSource(160, 120, 2, true, true), "Test camera", true, true}}; });
    ASSERT_TRUE(manager.setupSession(package.string(), nullptr, nullptr));
    manager.session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
    manager.startRunning();
    manager.startRecording();
    ZBRecorderAssetWritersManager* writer = manager.assetWriterManager();
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return manager.canPauseOrResumeRecording() && writer->recordedMoviePartDuration() > 0; }, 60));
    manager.setPause(true);
    ASSERT_TRUE(testsupport::runUntil([&] { return writer->recordingStatus() == kZBRecordingPaused; }, 60));
    manager.setPause(false);
    ASSERT_TRUE(testsupport::runUntil([&] { return writer->recordingStatus() != kZBRecordingResumeRequested; }, 60));
    const AnalyticsLogMark beforeEnd;
    manager.stopRecording();
    const std::string end = analyticsLogLine("endCapture", beforeEnd);
    ASSERT_TRUE(testsupport::runUntil([&] { return owner.finished.load(); }, 60));
    const fs::path parts = package / "MOVIE DATA folder";
    const auto onDisk = std::distance(fs::directory_iterator(parts), fs::directory_iterator());
    EXPECT_GE(onDisk, 1);
    const std::string key = "numberOfmovieParts=";
    const size_t at = end.find(key);
    ASSERT_NE(at, std::string::npos) << end;
    EXPECT_EQ(std::atol(end.c_str() + at + key.size()), onDisk) << end;
    manager.stopSession();
    testsupport::runUntil([] { return false; }, 0.05);   // let the queued configuration news pass
}

TEST(CaptureAnalytics, TheOlderRecordersPairsNameItsDevicesAndPartLength)
{
    const ScopedPreference singleMovie(CFSTR("Capture"), CFSTR("max_update_time"));
    singleMovie.setDouble(0);
    Recorder_WX::setDeviceProvider([] { return std::vector{analyticsCamera()}; });
    Recorder_WX* recorder = Recorder_WX::capture_window();
    ASSERT_NE(recorder, nullptr);
    const std::map<std::string, std::string> pairs =
        recorder->commonAvalyticsAttributes({{"type", "extra"}, {"toExisting", "1"}}).dictionary();
    EXPECT_EQ(pairs.at("type"), "QTKit");   // the common pair wins
    EXPECT_EQ(pairs.at("toExisting"), "1");
    EXPECT_EQ(pairs.at("videoDevice"), "Test_camera");
    EXPECT_EQ(pairs.at("audioDevice"), "From_video_device");
    EXPECT_EQ(pairs.at("isSingleCapture"), "1");
    EXPECT_EQ(pairs.at("movieSegmentInterval"), "0");
    recorder->window()->close();
    Recorder_WX::setDeviceProvider(nullptr);
}

// A capture into a new package logs its start as not going on in an existing one.
TEST(CaptureAnalytics, TheOlderRecordersStartInANewPackageIsNotToAnExistingOne)
{
    const ScopedPreference singleMovie(CFSTR("Capture"), CFSTR("max_update_time"));
    singleMovie.setDouble(0);
    const ScopedPreference autoClose(CFSTR("Capture"), CFSTR("CAPTURE__auto_close_window"), false);
    const ScopedPreference quickFolder(CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"));
    files_test::TemporaryFolder temporary;
    Quillmatch_Preferences::setString_forPane_withKey_withString(
        CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder"),
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(temporary.path().string())).get());
    Recorder_WX::setCompression({"ultrafast", 0, 64000});
    Recorder_WX::setDeviceProvider([] { return std::vector{analyticsCamera()}; });
    Recorder_WX* recorder = Recorder_WX::capture_window();
    ASSERT_NE(recorder, nullptr);
    const AnalyticsLogMark beforeStart;
    recorder->setRecording_quick(true);
    ASSERT_TRUE(recorder->recording());
    const std::string start = analyticsLogLine("startCapture", beforeStart);
    EXPECT_NE(start.find("type=QTKit"), std::string::npos) << start;
    EXPECT_NE(start.find("toExisting=0"), std::string::npos) << start;
    const AnalyticsLogMark beforeEnd;
    recorder->setRecording(false);
    EXPECT_TRUE(testsupport::runUntil([&] { return !recorder->movie_started() && !Recorder_WX::is_finishing_capture(); },
                                      60 * testsupport::kSlowdown));
    // Its end line, written once the package is measured, lands here and not in a later test's log.
    const std::string end = analyticsLogLine("endCapture", beforeEnd);
    EXPECT_NE(end.find("type=QTKit"), std::string::npos) << end;
    recorder->window()->close();
    testsupport::closeTimelines();
    Recorder_WX::setDeviceProvider(nullptr);
}

} // namespace
