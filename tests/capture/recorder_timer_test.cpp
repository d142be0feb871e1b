// The capture timer sheet and the capture window's timer menu: remembered whole seconds, Start
// enabled while a value is above 0, the record-for menu of default and saved timers, the menu's
// validation, timed recordings, and the recording commands to the other copies.
#include "capture/recorder_timer_sheet.h"
#include "capture/recorder_window_controller.h"

#include "capture/recorder_entry.h"
#include "core/durations.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "remote/outbound_connections.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "ui/controls/time_picker.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace platform::media;

std::string timerText(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string();
}

double storedTimerSeconds(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    double seconds = -1;
    if (value)
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &seconds);
    return seconds;
}

void storeTimerSeconds(CFStringRef key, double seconds)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &seconds));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

// The window the sheet hangs from; it hears the sheet's result.
class SheetOwner final : public NSWindowController, public KQRecorderTimerWindowControllerDelegate {
public:
    SheetOwner()
    {
        auto* window = new NSWindow(NSMakeRect(0, 0, 400, 300), NSWindowStyleMaskTitled);
        initWithWindow(window);
        window->release();   // the controller holds it
    }
    void timerSheetDidClose_delay_duration_addMenu(KQRecorderTimerWindowController*, UInt32 delay, UInt32 duration,
                                                   bool addMenu) override
    {
        results.push_back({delay, duration, addMenu});
    }
    struct Result {
        UInt32 delay;
        UInt32 duration;
        bool addMenu;
        bool operator==(const Result&) const = default;
    };
    std::vector<Result> results;
};

class ValidInputObserver final : public NSKeyValueObserver {
public:
    void observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*, CFDictionaryRef, void*) override { ++told; }
    int told = 0;
};

class TimerSheetTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (CFStringRef key : {CFSTR("KQRecorderTimerDelay"), CFSTR("KQRecorderTimerDuration")})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
    }
    void TearDown() override
    {
        if (sheet_)
            sheet_->release();
        owner_->window()->close();
        owner_->release();
    }
    KQRecorderTimerWindowController* show()
    {
        sheet_ = new KQRecorderTimerWindowController;
        sheet_->beginSheetForWindowController(owner_);
        return sheet_;
    }
    SheetOwner* owner_ = new SheetOwner;
    KQRecorderTimerWindowController* sheet_ = nullptr;
};

TEST_F(TimerSheetTest, ShowsTheRememberedValuesOrHalfAnHour)
{
    const struct {
        std::optional<double> delay, duration;
        double shownDelay, shownDuration;
    } cases[] = {
        {std::nullopt, std::nullopt, 0, 1800},   // first use
        {0, 0, 0, 1800},
        {90.7, 600, 90, 600},
    };
    for (const auto& c : cases) {
        if (c.delay)
            storeTimerSeconds(CFSTR("KQRecorderTimerDelay"), *c.delay);
        if (c.duration)
            storeTimerSeconds(CFSTR("KQRecorderTimerDuration"), *c.duration);
        auto* sheet = new KQRecorderTimerWindowController;
        sheet->window();
        EXPECT_EQ(sheet->delayTimer()->timer_value(), c.shownDelay);
        EXPECT_EQ(sheet->durationTimer()->timer_value(), c.shownDuration);
        sheet->release();
    }
}

TEST_F(TimerSheetTest, StartHandsOnAndRemembersWholeSecondsAndCancelHandsOnNothing)
{
    KQRecorderTimerWindowController* sheet = show();
    EXPECT_EQ(owner_->window()->attachedSheet(), sheet->window());
    sheet->delayTimer()->initialTime(90.7);
    sheet->durationTimer()->initialTime(600.2);
    sheet->addMenuCheck()->performClick();
    EXPECT_TRUE(sheet->addMenu());
    sheet->startButton()->performClick();
    EXPECT_EQ(owner_->window()->attachedSheet(), nullptr);
    EXPECT_EQ(owner_->results, (std::vector<SheetOwner::Result>{{90, 600, true}}));
    EXPECT_EQ(storedTimerSeconds(CFSTR("KQRecorderTimerDelay")), 90);
    EXPECT_EQ(storedTimerSeconds(CFSTR("KQRecorderTimerDuration")), 600);

    sheet->release();
    sheet = show();
    sheet->durationTimer()->initialTime(1200);
    sheet->cancelRecordingTimer(nullptr);
    EXPECT_EQ(owner_->results.back(), (SheetOwner::Result{0, 0, false}));
    EXPECT_EQ(storedTimerSeconds(CFSTR("KQRecorderTimerDuration")), 600);   // nothing remembered
}

TEST_F(TimerSheetTest, StartIsEnabledWhileEitherValueIsAboveZero)
{
    KQRecorderTimerWindowController* sheet = show();
    ValidInputObserver observer;
    addObserver_forKeyPath_options_context(sheet, &observer, CFSTR("validInput"), NSKeyValueObservingOptionNew, nullptr);
    sheet->setDuration(0);
    EXPECT_FALSE(sheet->validInput());
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    const int before = observer.told;
    sheet->durationTimer()->text_field()->textView_willChangeSelectionFromCharacterRange_toCharacterRange({0, 0}, {6, 0});
    sheet->durationTimer()->text_field()->textView_shouldChangeTextInRange_replacementString({5, 2}, CFSTR("5"));
    EXPECT_EQ(sheet->duration(), 300);
    EXPECT_TRUE(sheet->validInput());
    EXPECT_GT(observer.told, before);
    EXPECT_TRUE(sheet->startButton()->isEnabled());
    removeObserver_forKeyPath(sheet, &observer, CFSTR("validInput"));
}

class TimedCaptureMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("timed-capture-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(folder_.string()));
        Quillmatch_Preferences::setPreferenceObject_forPane_withKey(path.get(), CFSTR("Capture"),
                                                                    CFSTR("CAPTURE__quick_capture_save_folder"));
        Quillmatch_Preferences::setString_forPane_withKey_withString(CFSTR("Capture"), CFSTR("quick_capture_file_name"), CFSTR("Timed"));
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQRecorderTimerMenuListKey);
        COMM__connections::setTransport([this](const COMM__request& command) { sent_.push_back(command.command); });
    }
    void TearDown() override
    {
        if (KQRecorderWindowController* open = KQRecorderWindowController::current())
            open->window()->close();
        testsupport::closeTimelines();
        ZBRecorderManager::defaultManager().setDeviceProvider(nullptr);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQRecorderTimerMenuListKey);
        COMM__connections::setTransport(nullptr);
        COMM__connections& list = COMM__client_connections();
        while (list.num_connections() > 0)
            list.remove_connection_id(list.get_id(0));
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    KQRecorderWindowController* open()
    {
        ZBRecorderManager::defaultManager().setDeviceProvider([] {
            return std::vector<CaptureDeviceInfo>{{TestCameraSource(160, 120, 25), "Test camera", true, true}};
        });
        Open_Capture_Window();
        KQRecorderWindowController* window = KQRecorderWindowController::current();
        if (window)
            ZBRecorderManager::defaultManager().session()->movieFileOutput().setCompression({"ultrafast", 0, 64000});
        return window;
    }
    std::vector<std::string> titles(NSMenu* menu)
    {
        std::vector<std::string> shown;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            shown.push_back(timerText(menu->itemAtIndex(i)->title()));
        return shown;
    }

    fs::path folder_;
    ScopedPreference quickFolder_{CFSTR("Capture"), CFSTR("CAPTURE__quick_capture_save_folder")};
    ScopedPreference quickName_{CFSTR("Capture"), CFSTR("quick_capture_file_name")};
    const ScopedPreference communicationOn_{CFSTR("Communication"), CFSTR("kill_all"), false};
    std::vector<std::string> sent_;
};

TEST_F(TimedCaptureMenuTest, TheRecordForMenuOffersDefaultAndSavedTimers)
{
    KQRecorderWindowController* window = open();
    ASSERT_NE(window, nullptr);
    window->menuNeedsUpdate(window->recordForMenu());
    const std::vector<std::string> defaults{KQRecorderWindowController::menuNameFromDelay_duration(0, 1800),
                                            KQRecorderWindowController::menuNameFromDelay_duration(0, 3600),
                                            KQRecorderWindowController::menuNameFromDelay_duration(0, 5400),
                                            KQRecorderWindowController::menuNameFromDelay_duration(0, 7200)};
    EXPECT_EQ(titles(window->recordForMenu()), defaults);
    EXPECT_EQ(KQRecorderWindowController::menuNameFromDelay_duration(90, 600),
              "delay: " + localisedDescribeTime_showSecondsBelow(90, 0) + ", duration: " + localisedDescribeTime_showSecondsBelow(600, 0));

    // A sheet closed with no duration records and saves nothing.
    window->timerSheetDidClose_delay_duration_addMenu(new KQRecorderTimerWindowController, 30, 0, true);
    EXPECT_FALSE(window->isRecording());
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(KQRecorderTimerMenuListKey), nullptr);

    // A saved timer without delay: its entry holds the duration only; the recording stops by itself.
    window->timerSheetDidClose_delay_duration_addMenu(new KQRecorderTimerWindowController, 0, 2, true);
    CFArrayRef saved = NSUserDefaults::standardUserDefaults()->arrayForKey(KQRecorderTimerMenuListKey);
    ASSERT_EQ(CFArrayGetCount(saved), 1);
    const auto entry = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(saved, 0));
    EXPECT_EQ(CFDictionaryGetCount(entry), 1);
    EXPECT_NE(CFDictionaryGetValue(entry, CFSTR("duration")), nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return timerText(window->recordButton()->title()) == "Stop"; }, 60));
    ASSERT_TRUE(testsupport::runUntil([&] { return timerText(window->recordButton()->title()) == "Record"; }, 60));

    window->menuNeedsUpdate(window->recordForMenu());
    std::vector<std::string> expected = defaults;
    expected.push_back(KQRecorderWindowController::menuNameFromDelay_duration(0, 2));
    expected.push_back("Default timers");
    EXPECT_EQ(titles(window->recordForMenu()), expected);
    window->defaultTimers(nullptr);
    window->menuNeedsUpdate(window->recordForMenu());
    EXPECT_EQ(titles(window->recordForMenu()), defaults);
}

TEST_F(TimedCaptureMenuTest, APendingTimedStartDisablesAllButTheRecordItemWhichCancelsIt)
{
    KQRecorderWindowController* window = open();
    ASSERT_NE(window, nullptr);
    NSMenu* menu = window->timerMenu();
    ASSERT_EQ(menu->numberOfItems(), 4);
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        EXPECT_EQ(window->validateMenuItem(menu->itemAtIndex(i)), i != 1) << i;   // no other copy to tell
    EXPECT_EQ(timerText(menu->itemAtIndex(0)->title()), "Capture");

    window->recordingTimer(nullptr);   // the sheet's Start begins the timed recording
    KQRecorderTimerWindowController* sheet = window->timerSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(window->window()->attachedSheet(), sheet->window());
    sheet->delayTimer()->initialTime(3600);
    sheet->durationTimer()->initialTime(60);
    sheet->startButton()->performClick();
    EXPECT_EQ(window->timerSheet(), nullptr);
    ASSERT_TRUE(ZBRecorderManager::defaultManager().startRecordingTime());
    EXPECT_EQ(timerText(window->recordButton()->title()), "Cancel timer");
    EXPECT_TRUE(window->recordButton()->isEnabled());
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        EXPECT_EQ(window->validateMenuItem(menu->itemAtIndex(i)), i == 0) << i;
    EXPECT_EQ(timerText(menu->itemAtIndex(0)->title()), "Stop");

    window->toggleRecording(nullptr);
    EXPECT_FALSE(ZBRecorderManager::defaultManager().startRecordingTime());
    EXPECT_FALSE(window->isRecording());
    EXPECT_EQ(timerText(window->recordButton()->title()), "Record");
}

TEST_F(TimedCaptureMenuTest, CommandsReachTheOtherCopiesOnlyWhenAllowedAndStarted)
{
    KQRecorderWindowController* window = open();
    ASSERT_NE(window, nullptr);
    NSMenuItem* remote = window->timerMenu()->itemAtIndex(1);
    EXPECT_FALSE(window->canCommunicate());
    COMM__connections& list = COMM__client_connections();
    list.add_connection("127.0.0.1", 9093, "", 1, true, false);
    list.set_time_difference("127.0.0.1", 9093, 0);
    EXPECT_TRUE(window->canCommunicate());
    EXPECT_TRUE(window->validateMenuItem(remote));

    window->pauseCommunication();   // no start was sent: nothing goes
    window->stopCommunication();
    EXPECT_TRUE(sent_.empty());
    {
        const ScopedPreference killAll(CFSTR("Communication"), CFSTR("kill_all"), true);
        EXPECT_FALSE(window->validateMenuItem(remote));
        window->startCommunication("/captures/Game");
        EXPECT_TRUE(sent_.empty());
    }
    window->startCommunication("/captures/Game");
    window->pauseCommunication();
    EXPECT_TRUE(g_COMM_paused);
    window->resumeCommunication();
    EXPECT_FALSE(g_COMM_paused);
    window->stopCommunication();
    window->pauseCommunication();   // after the stop: nothing more
    EXPECT_EQ(sent_, (std::vector<std::string>{"record", "record_pause", "record_resume", "record_stop"}));
}

} // namespace
