// The capture window's information panel: the idle and recording lines, the values kept after a
// recording ends, the panel's place as its text grows, and the byte and folder sizes it shows.
#include "capture/recorder_info_view.h"
#include "core/text/string_utilities.h"

#include "capture/export_settings.h"
#include "capture/recorder_manager.h"
#include "capture/recorder_panel.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/cf/plist.h"
#include "support/scoped_preference.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

CFRef<CFArrayRef> infoListPlist(const std::string& xml)
{
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), static_cast<CFIndex>(xml.size())));
    return CFRef<CFArrayRef>::adopt(static_cast<CFArrayRef>(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr)));
}

void storeInfoIndex(CFStringRef key, SInt64 value)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

class RecorderInfoViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        NSUserDefaults::standardUserDefaults()->setObject_forKey(
            infoListPlist("<plist><array>"
                       "<dict><key>Name</key><string>Match</string><key>Video</key><dict/><key>Audio</key><dict/></dict>"
                       "<dict><key>Name</key><string>Web</string><key>Video</key><dict/><key>Audio</key><dict/></dict>"
                       "</array></plist>")
                .get(),
            KQRecorderSettingsKey);
        storeInfoIndex(CFSTR("KQExportSettingsIndex"), 0);
        storeInfoIndex(CFSTR("KQExport2SettingsIndex"), 1000000);
        inspector_ = std::make_unique<KQRecorderInspector>(manager_, [this]() -> KQExportManager& {
            exports_ = std::make_unique<KQExportManager>(infoListPlist("<plist><array/></plist>").get());
            return *exports_;
        });
        longest_.setDouble(60);
        delay_.setDouble(0);
        allowDelay_.setBool(false);
        content_ = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 480, 270)));
        panel_ = new KQRecorderInfoPanel(NSMakeRect(10, 200, 10, 10));
        content_->addSubview(panel_);
        panel_->release();
        folder_ = fs::temp_directory_path() / ("recorder_info_" + std::to_string(getpid()) + ".WQpkg");
        fs::create_directories(folder_ / "MOVIE DATA folder");
    }
    void TearDown() override
    {
        for (CFStringRef key : {KQRecorderSettingsKey, CFSTR("KQExportSettingsIndex"), CFSTR("KQExport2SettingsIndex")})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
        fs::remove_all(folder_);
    }
    std::vector<std::string> titles() const { return info_->titleLines(); }

    ScopedPreference longest_{CFSTR("Capture"), CFSTR("max_update_time")};
    ScopedPreference delay_{CFSTR("Capture"), CFSTR("audio_delay")};
    ScopedPreference allowDelay_{CFSTR("Capture"), CFSTR("allow_audio_delay")};
    ZBRecorderManager manager_;
    std::unique_ptr<KQExportManager> exports_;
    std::unique_ptr<KQRecorderInspector> inspector_;
    CFRef<NSView*> content_;
    NSView* panel_ = nullptr;
    fs::path folder_;
    std::unique_ptr<KQRecorderInfoViewController> info_;
};

TEST_F(RecorderInfoViewTest, IdleItShowsThePresetsDevicesSegmentsAndAudioOffset)
{
    storeInfoIndex(CFSTR("KQExport2SettingsIndex"), 1);
    delay_.setDouble(0.25);
    allowDelay_.setBool(true);
    info_ = std::make_unique<KQRecorderInfoViewController>(panel_, manager_, *inspector_);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Preset", "Export", "Video", "Audio", "Segments", "Audio offset"}));
    const std::vector<std::string>& values = info_->descriptionLines();
    EXPECT_EQ(values[0], "Match");
    EXPECT_EQ(values[1], "Web");
    EXPECT_EQ(values[3], "No audio sources");
    EXPECT_EQ(values[4], "1 minute");
    EXPECT_EQ(values[5], "0.25 seconds");

    allowDelay_.setBool(false);   // told at once
    EXPECT_EQ(titles().size(), 5u);
    longest_.setDouble(0);
    info_->update();
    EXPECT_EQ(info_->descriptionLines()[4], "Single movie");
}

TEST_F(RecorderInfoViewTest, RecordingItShowsDurationUpdateSizeAndSpaceThenKeepsThemAtTheEnd)
{
    std::ofstream(folder_ / "MOVIE DATA folder" / "captured movie part 000001.mov") << std::string(12000, 'x');
    info_ = std::make_unique<KQRecorderInfoViewController>(panel_, manager_, *inspector_);
    info_->setOffsetTime(1800);
    info_->setTimelineURL(folder_.string());
    info_->update();
    EXPECT_TRUE(info_->isDisplayingRecording());
    EXPECT_EQ(titles(), (std::vector<std::string>{"Preset", "Duration", "Update", "Size", "Remaining"}));
    EXPECT_EQ(info_->descriptionLines()[1], "00:30:00");
    EXPECT_EQ(info_->descriptionLines()[3], "12 KB");
    EXPECT_FALSE(info_->descriptionLines()[4].empty());

    longest_.setDouble(0);
    info_->displayCaptureInfo(info_->timelineURL(), std::nullopt);
    EXPECT_EQ(info_->descriptionLines()[2], "None");

    info_->setTimelineURL(std::nullopt);
    info_->update();   // the recording's last values stay
    EXPECT_FALSE(info_->isDisplayingRecording());
    EXPECT_EQ(titles()[1], "Duration");
    info_->update();   // now the idle lines
    EXPECT_EQ(titles()[1], "Video");
}

TEST_F(RecorderInfoViewTest, ThePanelMovesLeftAsItGrowsAndStaysAboveTheBottom)
{
    panel_->setFrame(NSMakeRect(460, 20, 10, 10));
    info_ = std::make_unique<KQRecorderInfoViewController>(panel_, manager_, *inspector_);
    const NSRect frame = panel_->frame();
    EXPECT_LE(frame.origin.x + frame.size.width, 480);
    EXPECT_EQ(frame.origin.y, 0);   // the four idle lines do not fit below a top edge at 30
    EXPECT_EQ(frame.size.height, 2 * 4 + 16 * 4);

    panel_->setFrame(NSMakeRect(10, 150, frame.size.width, frame.size.height));
    info_->setNumberOfLines(2);
    EXPECT_EQ(panel_->frame().origin.y + panel_->frame().size.height, 150 + frame.size.height);   // the top edge stays
    EXPECT_EQ(panel_->frame().size.height, 2 * 4 + 16 * 2);
}

TEST_F(RecorderInfoViewTest, LinesOutOfRangeAreRefused)
{
    info_ = std::make_unique<KQRecorderInfoViewController>(panel_, manager_, *inspector_);
    info_->setNumberOfLines(2);
    info_->setLineTitle(2, "Nothing");
    info_->setLineDescription(2, std::string("Nothing"));
    EXPECT_EQ(titles(), (std::vector<std::string>{"Preset", "Video"}));
    EXPECT_EQ(info_->descriptionLines().size(), 2u);
    info_->setLineDescription(1, std::nullopt);   // no text changes nothing
    info_->setLineDescription(1, std::string("kept"));
    info_->setLineDescription(1, std::nullopt);
    EXPECT_EQ(info_->descriptionLines()[1], "kept");
}

TEST(RecorderInfoTexts, BytesAreWholeUnitsAndFoldersAddUpTheirFiles)
{
    struct Case {
        UInt64 bytes;
        const char* text;
    };
    for (const Case& c : {Case{0, "0 B"}, Case{10239, "10239 B"}, Case{10240, "10 KB"}, Case{10485759, "10485 KB"},
                          Case{10485760, "10 MB"}, Case{10737418239ull, "10737 MB"}, Case{10737418240ull, "10 GB"}})
        EXPECT_EQ(CFStringToUTF8(q_bytes(c.bytes)), c.text) << c.bytes;
    EXPECT_EQ(recorderClockText(3725.5), "01:02:05");
    EXPECT_EQ(recorderClockText(-3), "00:00:00");

    const fs::path folder = fs::temp_directory_path() / ("recorder_info_size_" + std::to_string(getpid()));
    fs::create_directories(folder / "inner" / "deeper");
    std::ofstream(folder / "a") << std::string(100, 'a');
    std::ofstream(folder / "inner" / "deeper" / "b") << std::string(23, 'b');
    EXPECT_EQ(recorderFolderSize(folder.string()), 123u);
    EXPECT_EQ(recorderFolderSize((folder / "missing").string()), 0u);
    fs::remove_all(folder);
}

}  // namespace
