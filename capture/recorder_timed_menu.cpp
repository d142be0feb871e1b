// The capture window's timer menu, its timed recordings and its recording commands to the other
// copies of the program.
#include "capture/recorder_window_controller.h"

#include "capture/capture_package.h"
#include "core/cocoa_support.h"
#include "core/durations.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "remote/outbound_connections.h"
#include "ui/preferences/preference_store.h"

const CFStringRef KQRecorderTimerMenuListKey = CFSTR("KQRecorderTimerMenuList");

namespace {

constexpr UInt32 kDefaultTimerDurations[] = {1800, 3600, 5400, 7200};
const CFStringRef kDelayEntry = CFSTR("delay");
const CFStringRef kDurationEntry = CFSTR("duration");

CFStringRef timerMenuText(CFStringRef english)
{
    return KQTranslate(english, CFSTR("capture window"));
}

CFRef<CFNumberRef> secondsNumber(UInt32 value)
{
    const SInt64 whole = value;
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &whole));
}

// The entry's whole seconds under the key; 0 when absent or not a number.
UInt32 entrySeconds(CFTypeRef entry, CFStringRef key)
{
    if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
        return 0;
    const CFTypeRef value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(entry), key);
    SInt64 whole = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() || !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt64Type, &whole))
        return 0;
    return static_cast<UInt32>(std::clamp<SInt64>(whole, 0, UINT32_MAX));
}

// {"delay", "duration"}, without "delay" when it is 0.
CFRef<CFDictionaryRef> timerEntry(UInt32 delay, UInt32 duration)
{
    auto entry = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    if (delay != 0)
        CFDictionarySetValue(entry.get(), kDelayEntry, secondsNumber(delay).get());
    CFDictionarySetValue(entry.get(), kDurationEntry, secondsNumber(duration).get());
    return CFRef<CFDictionaryRef>::retain(entry.get());
}

std::string quickCapturePreference(CFStringRef key)
{
    const CFTypeRef value = Quillmatch_Preferences::sharedQuillmatch_Preferences()->objectForPane_withKey(CFSTR("Capture"), key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

} // namespace

void KQRecorderWindowController::buildTimerMenu()
{
    timerMenu_ = CFRef<NSMenu*>::adopt(new NSMenu(timerMenuText(CFSTR("Timer"))));
    recordMenuItem_ = timerMenu_->addItemWithTitle_action_keyEquivalent(timerMenuText(CFSTR("Capture")), CFSTR("toggleRecording:"), CFSTR(""));
    recordMenuItem_->setTarget(this);
    remoteCaptureMenuItem_ = timerMenu_->addItemWithTitle_action_keyEquivalent(
        timerMenuText(CFSTR("Capture here and on other copies")), CFSTR("toggleRecordingQuickWithCommunication:"), CFSTR(""));
    remoteCaptureMenuItem_->setTarget(this);
    recordForMenu_ = CFRef<NSMenu*>::adopt(new NSMenu(timerMenuText(CFSTR("Record for"))));
    NSMenuItem* recordFor = timerMenu_->addItemWithTitle_action_keyEquivalent(timerMenuText(CFSTR("Record for")), nullptr, CFSTR(""));
    recordFor->setSubmenu(recordForMenu_.get());
    NSMenuItem* timer = timerMenu_->addItemWithTitle_action_keyEquivalent(timerMenuText(CFSTR("Recording timer…")),
                                                                        CFSTR("recordingTimer:"), CFSTR(""));
    timer->setTarget(this);
    menuNeedsUpdate(recordForMenu_.get());
}

void KQRecorderWindowController::showTimerMenu(NSObject*)
{
    if (!timerMenu_)
        return;   // the window closed
    menuNeedsUpdate(recordForMenu_.get());
    for (NSMenu* menu : {timerMenu_.get(), recordForMenu_.get()})
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
            menu->itemAtIndex(i)->setEnabled(validateMenuItem(menu->itemAtIndex(i)));
    platform::popUpMenu_belowView(timerMenu_.get(), timerButton_, 2);
}

std::string KQRecorderWindowController::menuNameFromDelay_duration(UInt32 delay, UInt32 duration)
{
    if (delay == 0)
        return localisedDescribeTime_showSecondsBelow(duration, 0);
    return CFStringToUTF8(timerMenuText(CFSTR("delay"))) + ": " + localisedDescribeTime_showSecondsBelow(delay, 0) + ", " +
           CFStringToUTF8(timerMenuText(CFSTR("duration"))) + ": " + localisedDescribeTime_showSecondsBelow(duration, 0);
}

void KQRecorderWindowController::menuNeedsUpdate(NSMenu* menu)
{
    if (!menu || menu != recordForMenu_.get())
        return;
    while (menu->numberOfItems() > 0)
        menu->removeItemAtIndex(0);
    const auto addEntry = [&](CFTypeRef entry) {
        const std::string title = menuNameFromDelay_duration(entrySeconds(entry, kDelayEntry), entrySeconds(entry, kDurationEntry));
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title));
        NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(text.get(), CFSTR("recordForAction:"), CFSTR(""));
        item->setTarget(this);
        item->setRepresentedObject(entry);
    };
    for (const UInt32 duration : kDefaultTimerDurations)
        addEntry(timerEntry(0, duration).get());
    CFArrayRef saved = NSUserDefaults::standardUserDefaults()->arrayForKey(KQRecorderTimerMenuListKey);
    for (CFIndex i = 0; i < CFArrayGetCount(saved); ++i)
        addEntry(CFArrayGetValueAtIndex(saved, i));
    if (NSUserDefaults::standardUserDefaults()->objectForKey(KQRecorderTimerMenuListKey))
        menu->addItemWithTitle_action_keyEquivalent(timerMenuText(CFSTR("Default timers")), CFSTR("defaultTimers:"), CFSTR(""));
}

bool KQRecorderWindowController::validateMenuItem(NSMenuItem* item)
{
    if (!manager_ || !manager_->selectedVideoDevice())
        return false;
    if (item == recordMenuItem_) {
        item->setTitle(timerMenuText(recordButtonOn() ? CFSTR("Stop") : CFSTR("Capture")));
        return true;
    }
    if (recordButtonOn())
        return false;
    if (item == remoteCaptureMenuItem_)
        return canCommunicate();
    return true;
}

void KQRecorderWindowController::recordingTimer(NSObject*)
{
    if (timerSheet_ || !window())
        return;
    timerSheet_ = new KQRecorderTimerWindowController;
    timerSheet_->beginSheetForWindowController(this);
}

void KQRecorderWindowController::timerSheetDidClose_delay_duration_addMenu(KQRecorderTimerWindowController* sheet, UInt32 delay,
                                                                           UInt32 duration, bool addMenu)
{
    if (duration != 0) {
        startRecordingWithDelay_duration(delay, duration);
        if (addMenu) {
            NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
            CFArrayRef saved = defaults->arrayForKey(KQRecorderTimerMenuListKey);
            auto list = CFRef<CFMutableArrayRef>::adopt(saved ? CFArrayCreateMutableCopy(nullptr, 0, saved)
                                                              : CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
            CFArrayAppendValue(list.get(), timerEntry(delay, duration).get());
            defaults->setObject_forKey(list.get(), KQRecorderTimerMenuListKey);
        }
    }
    if (sheet == timerSheet_)
        timerSheet_ = nullptr;
    dispatch_async_main([sheet] { sheet->release(); });   // after its button's action has returned
}

void KQRecorderWindowController::recordForAction(NSMenuItem* item)
{
    const CFTypeRef entry = item ? item->representedObject() : nullptr;
    if (!entry)
        return;
    startRecordingWithDelay_duration(entrySeconds(entry, kDelayEntry), entrySeconds(entry, kDurationEntry));
}

void KQRecorderWindowController::defaultTimers(NSObject*)
{
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(KQRecorderTimerMenuListKey);
}

bool KQRecorderWindowController::recordButtonOn() const
{
    return isRecording() || (manager_ && manager_->startRecordingTime());
}

void KQRecorderWindowController::startRecordingWithDelay_duration(UInt32 delay, UInt32 duration)
{
    if (!manager_ || !manager_->selectedVideoDevice())
        return;
    if (manager_->isRecording()) {
        core::cocoa::assertionFailed("![[self recorderManager] isRecording]");
        return;
    }
    recordButton_->setEnabled(false);
    CapturePackageError error;
    const std::string package =
        captureValidURL(quickCapturePreference(CFSTR("quick_capture_file_name")), quickCapturePreference(CFSTR("CAPTURE__quick_capture_save_folder")), error);
    if (package.empty()) {
        recordButton_->setEnabled(true);
        present(error);
        return;
    }
    if (!prepareRecordingForURL(package, true)) {
        recordButton_->setEnabled(true);
        return;
    }
    if (delay != 0) {
        recordButton_->setTitle(timerMenuText(CFSTR("Cancel timer")));
        recordButton_->setEnabled(true);
    }
    manager_->startRecordingWithDelay(delay, duration);
}

void KQRecorderWindowController::toggleRecordingQuickWithCommunication(NSObject*)
{
    if (stoppedOrUnable())
        return;
    if (recordQuicklyWithFilename(quickCapturePreference(CFSTR("quick_capture_file_name")), quickCapturePreference(CFSTR("CAPTURE__quick_capture_save_folder"))))
        startCommunication(timelineURL_);
}

bool KQRecorderWindowController::canCommunicate() const
{
    return COMM__client_connections().canSendRecordCommands();
}

void KQRecorderWindowController::startCommunication(const std::string& packageURL)
{
    if (!canCommunicate())
        return;
    COMM__client_connections().send_Packet_Record(packageURL);
    communication_ = true;
}

void KQRecorderWindowController::stopCommunication()
{
    if (!canCommunicate() || !communication_)
        return;
    COMM__client_connections().send_Packet_Record_stop();
    communication_ = false;
}

void KQRecorderWindowController::pauseCommunication()
{
    if (!canCommunicate() || !communication_)
        return;
    COMM__client_connections().send_Packet_Record_pause();
    g_COMM_paused = true;
}

void KQRecorderWindowController::resumeCommunication()
{
    if (!canCommunicate() || !communication_)
        return;
    COMM__client_connections().send_Packet_Record_resume();
    g_COMM_paused = false;
}
