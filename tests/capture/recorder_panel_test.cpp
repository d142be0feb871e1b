// The recorder inspector: the log tab's rows and copy, the second export kept on its record when
// the export list is merged, the tab that may be resized, and the device choices locked while
// recording.
#include "capture/recorder_panel.h"

#include "capture/export_settings.h"
#include "capture/recorder_window_controller.h"
#include "objects/info_panel_window.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/plist.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

namespace {

CFRef<CFArrayRef> plistArray(const std::string& xml)
{
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(xml.data()), static_cast<CFIndex>(xml.size())));
    return CFRef<CFArrayRef>::adopt(static_cast<CFArrayRef>(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr)));
}

SInt64 secondIndex()
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("KQExport2SettingsIndex"));
    SInt64 index = -1;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &index);
    return index;
}

std::string cell(NSTableView* table, size_t column, NSInteger row)
{
    const CFTypeRef value = table->dataSource()->tableView_objectValueForTableColumn_row(table, table->tableColumns()[column].get(), row);
    return value ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

class RecorderPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
        defaults->setObject_forKey(plistArray("<plist><array>"
                                              "<dict><key>Name</key><string>Mine</string><key>Video</key><dict/><key>Audio</key><dict/></dict>"
                                              "<dict><key>Name</key><string>Other</string><key>Video</key><dict/><key>Audio</key><dict/></dict>"
                                              "<dict><key>Name</key><string>iPhone</string><key>ID</key><string>iPhone</string></dict>"
                                              "</array></plist>")
                                       .get(),
                                   KQRecorderSettingsKey);
        defaults->removeObjectForKey(CFSTR("KQExport2SettingsIndex"));
    }
    void TearDown() override
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQRecorderSettingsKey);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQExport2SettingsIndex"));
    }
    // An inspector over an export list merged with shipped defaults that hold the iPhone record.
    std::unique_ptr<KQRecorderInspector> inspector()
    {
        exports_.reset();
        return std::make_unique<KQRecorderInspector>(ZBRecorderManager::defaultManager(), [this]() -> KQExportManager& {
            exports_ = std::make_unique<KQExportManager>(
                plistArray("<plist><array><dict><key>Name</key><string>iPhone</string><key>ID</key><string>iPhone</string></dict>"
                           "</array></plist>")
                    .get());
            return *exports_;
        });
    }

    std::unique_ptr<KQExportManager> exports_;
};

TEST(RecorderLogRows, TimesShowHoursMinutesSecondsAndHundredthsAndTypesTheirKind)
{
    struct Time {
        double seconds;
        const char* text;
    };
    for (const Time& t : {Time{3725.5, "01:02:05.50"}, Time{0, "00:00:00.00"}, Time{59.999, "00:00:59.99"}, Time{36000.25, "10:00:00.25"}})
        EXPECT_EQ(recorderLogTimeText(t.seconds), t.text) << t.seconds;
    struct Type {
        UInt32 type;
        const char* text;
    };
    for (const Type& t : {Type{1, "OK"}, Type{4, "OK"}, Type{5, "Warning"}, Type{6, "Error"}, Type{0, ""}, Type{7, ""}})
        EXPECT_EQ(recorderLogTypeText(t.type), t.text) << t.type;
}

TEST_F(RecorderPanelTest, TheSecondExportFollowsItsRecordWhenTheListIsMerged)
{
    const SInt64 storedIndex = 2;   // the iPhone record, first after the merge
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &storedIndex));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), CFSTR("KQExport2SettingsIndex"));
    const auto made = inspector();
    ASSERT_EQ(exports_->values()[0]->name, "iPhone");
    EXPECT_EQ(secondIndex(), 0);
}

TEST_F(RecorderPanelTest, WithoutASecondExportItIsStoredAsNone)
{
    const auto made = inspector();
    EXPECT_EQ(secondIndex(), 1000000);
}

TEST_F(RecorderPanelTest, TheLogTabListsTheLogAndCopiesARowAndAloneMayBeResized)
{
    const auto made = inspector();
    KQRecorderLog log(ZBRecorderManager::defaultManager());
    log.addLogDescription_type_time_exportIndex("Recording started", kRecorderLogNotice, 1.0, 0);
    log.addLogDescription_type_time_exportIndex("3 frames missing", kRecorderLogWarning, 3725.5, 0);
    made->addLogSource(&log);
    ASSERT_NE(made->view(), nullptr);
    EXPECT_FALSE(made->isResizable());
    EXPECT_EQ(made->minSize().height, 200);

    KQInspectorWindow* panel = KQInspectorWindow::sharedInspectorWindow();
    panel->setMode(made.get());
    const CGFloat generalHeight = panel->contentRectForFrameRect(panel->frame()).size.height;
    made->selectLogTab();
    EXPECT_TRUE(made->isResizable());
    const CGFloat logHeight = panel->contentRectForFrameRect(panel->frame()).size.height;
    panel->setMode(nullptr);
    EXPECT_GE(logHeight, 240);   // the log opens at its own height
    EXPECT_GT(logHeight, generalHeight);
    KQLogTableView* table = made->logTable();
    ASSERT_EQ(table->numberOfRows(), 2);
    EXPECT_EQ(table->selectedRow(), 1);   // the last entry
    EXPECT_EQ(cell(table, 0, 1), "Warning");
    EXPECT_EQ(cell(table, 1, 1), "01:02:05.50");
    EXPECT_EQ(cell(table, 2, 1), "3 frames missing");
    EXPECT_EQ(cell(table, 2, 5), "");

    ASSERT_TRUE(table->tryToPerform_with(CFSTR("copy:"), nullptr));
    const auto copied = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
    ASSERT_TRUE(copied);
    EXPECT_EQ(CFStringToUTF8(copied.get()), "01:02:05.50\t3 frames missing\n");

    log.addLogDescription_type_time_exportIndex("Paused", kRecorderLogPaused, 3800, 0);
    EXPECT_EQ(table->numberOfRows(), 3);
    made->addLogSource(nullptr);
    EXPECT_EQ(table->numberOfRows(), 0);
}

TEST_F(RecorderPanelTest, TheDeviceChoicesAreLockedWhileARecordingRuns)
{
    const auto made = inspector();
    ASSERT_NE(made->view(), nullptr);
    EXPECT_TRUE(made->inputsEditable());
    NSNotificationCenter::defaultCenter()->postNotificationName(kRecorderDidStartNotification, nullptr);
    EXPECT_FALSE(made->inputsEditable());
    EXPECT_FALSE(made->videoDevicePopUp()->isEnabled());
    NSNotificationCenter::defaultCenter()->postNotificationName(kRecorderDidStopNotification, nullptr);
    EXPECT_TRUE(made->inputsEditable());
    EXPECT_TRUE(made->audioDevicePopUp()->isEnabled());
}

TEST_F(RecorderPanelTest, ThePresetsListShowsTheSelectedPresetsSettings)
{
    const auto made = inspector();
    ASSERT_NE(made->view(), nullptr);
    NSTableView* presets = made->presetsTable();
    ASSERT_EQ(presets->numberOfRows(), 3);
    EXPECT_EQ(cell(presets, 0, 0), "iPhone");
    presets->selectRow(0);
    EXPECT_FALSE(CFStringToUTF8(made->videoSummary()->stringValue()).empty());
    EXPECT_FALSE(CFStringToUTF8(made->audioSummary()->stringValue()).empty());
}

}  // namespace
