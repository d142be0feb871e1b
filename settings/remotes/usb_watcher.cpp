#include "usb_watcher.h"

#include "apple_remote_actions.h"
#include "capture/recorder_defaults.h"
#include "keypad_link.h"
#include "platform/appkit/application.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/devices/device_watch.h"
#include "platform/devices/remote_keys.h"
#include "ui/preferences/preference_store.h"

#include <cstdio>
#include <vector>

namespace {

constexpr double kSettleDelay = 1.0;

void systemLog(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

bool remoteEnabled()
{
    return Quillmatch_Preferences::bool_forPane_withKey(CFSTR("Apple_remote"), CFSTR("enabled"));
}

// The remote's usage values and their notifications: pressed (value not 0) or released (0).
struct UsageNotification {
    UInt32 usage;
    bool pressed;
    CFStringRef name;
};
const UsageNotification kUsageNotifications[] = {
    {180, true, CFSTR("apple_remote_leftHold_notification")},
    {179, true, CFSTR("apple_remote_rightHold_notification")},
    {64, true, CFSTR("apple_remote_menuHold_notification")},
    {35, false, CFSTR("apple_remote_playSleep_notification")},
    {65, false, CFSTR("apple_remote_select_notification")},
    {130, false, CFSTR("apple_remote_selectHeld_notification")},
    {134, false, CFSTR("apple_remote_menu_notification")},
    {137, false, CFSTR("apple_remote_play_notification")},
    {138, false, CFSTR("apple_remote_right_notification")},
    {139, false, CFSTR("apple_remote_left_notification")},
    {140, false, CFSTR("apple_remote_volumePlus_notification")},
    {141, false, CFSTR("apple_remote_volumeMinus_notification")},
    {179, false, CFSTR("apple_remote_rightHoldRelease_notification")},
    {180, false, CFSTR("apple_remote_leftHoldRelease_notification")},
    {205, false, CFSTR("apple_remote_play_notification")},
};

}  // namespace

struct USB_controller_WX::Watches {
    std::unique_ptr<platform::UsbSerialWatch> keypad;
    std::unique_ptr<platform::SleepWatch> sleep;
    std::unique_ptr<platform::KeyDevice> remote;
    platform::RemoteUsages usages;
    KeyDeviceMaker makeRemote = [] { return platform::makeUsbKeyDevice(kAppleRemoteUsbVendor, kAppleRemoteUsbProduct); };
    bool remoteWanted = false;
    std::vector<NSNotificationCenter::Token> appObservers;
    std::unique_ptr<KQPreferenceObserver> enabled;
};

USB_controller_WX* USB_controller_WX::sharedManager()
{
    static USB_controller_WX* const shared = [] {
        auto* watcher = new USB_controller_WX;   // lives for the whole run
        watcher->setup_palisade();
        return watcher;
    }();
    return shared;
}

USB_controller_WX::USB_controller_WX() : watches_(std::make_unique<Watches>())
{
    watches_->sleep =
        std::make_unique<platform::SleepWatch>([this] { receive_sleep(); }, [this] { receive_wake(); });
    NSNotificationCenter* center = NSNotificationCenter::defaultCenter();
    watches_->appObservers = {
        center->addObserver(NSApplicationDidBecomeActiveNotification, nullptr, [this](const NSNotification&) { active_app(); }),
        center->addObserver(NSApplicationWillResignActiveNotification, nullptr, [this](const NSNotification&) { resign_app(); }),
    };
    watchRemoteSwitch();
}

void USB_controller_WX::watchRemoteSwitch()
{
    watches_->enabled.reset();
    watches_->enabled = std::make_unique<KQPreferenceObserver>(
        std::vector<CFStringRef>{CFSTR("self.group.Apple_remote.enabled")}, [this] { remoteEnabledChanged(); });
}

USB_controller_WX::~USB_controller_WX()
{
    for (NSNotificationCenter::Token token : watches_->appObservers)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
}

platform::KeyDevice* USB_controller_WX::apple_remote_manager()
{
    if (watches_->remote)
        return watches_->remote.get();
    watches_->remote = watches_->makeRemote();
    if (!watches_->remote) {
        systemLog("apple_remote_manager: Unable to create io manager");
        return nullptr;
    }
    watches_->remote->watch(
        [this](bool present) {
            setApple_remote_available(present);
            if (present && watches_->remoteWanted)
                holdAppleRemote();
        },
        [this](const platform::DeviceKey& key) {
            for (const platform::UsageValue& value : watches_->usages.translate(key))
                Handle_IOHID_apple_remote_ValueCallback(value.usage, value.value);
        });
    return watches_->remote.get();
}

bool USB_controller_WX::setup_apple_remote()
{
    if (!apple_remote_manager())
        return false;
    watches_->remoteWanted = true;
    return holdAppleRemote();
}

bool USB_controller_WX::holdAppleRemote()
{
    platform::KeyDevice& remote = *watches_->remote;
    std::string error;
    if (!remote.present() || remote.grab(error))
        return true;
    std::fprintf(stderr, "setup_apple_remote: -[USB_controller_WX setup_apple_remote], open error: \"%s\"\n",
                 error.c_str());
    return false;
}

void USB_controller_WX::disable_apple_remote()
{
    watches_->remoteWanted = false;
    watches_->remote.reset();
    watches_->usages = {};
    apple_remote_available_ = false;
}

void USB_controller_WX::active_app()
{
    if (remoteEnabled())
        setup_apple_remote();
}

void USB_controller_WX::resign_app()
{
    disable_apple_remote();
}

void USB_controller_WX::remoteEnabledChanged()
{
    if (remoteEnabled())
        setup_apple_remote();
    else
        disable_apple_remote();
}

void USB_controller_WX::Handle_IOHID_apple_remote_ValueCallback(UInt32 usage, SInt32 value)
{
    Apple_Remote::sharedApple_Remote();
    for (const UsageNotification& entry : kUsageNotifications)
        if (entry.usage == usage && entry.pressed == (value != 0)) {
            NSNotificationCenter::defaultCenter()->postNotificationName(entry.name, nullptr);
            return;
        }
}

void USB_controller_WX::setAppleRemoteDeviceMaker(KeyDeviceMaker maker)
{
    disable_apple_remote();
    watches_->makeRemote = std::move(maker);
}

void USB_controller_WX::setup_palisade()
{
    if (watches_->keypad)
        return;
    watches_->keypad = std::make_unique<platform::UsbSerialWatch>(
        kPalisadeUsbVendor, kPalisadeUsbProduct, [this](const std::string& path) { deviceAdded(path); },
        [this](const std::string& path) { deviceRemoved(path); });
}

void USB_controller_WX::deviceAdded(const std::string& calloutDevice)
{
    NSTimer::scheduledTimerWithTimeInterval(kSettleDelay, false,
                                            [this, calloutDevice](NSTimer*) { initializePalisade(calloutDevice); });
}

void USB_controller_WX::deviceRemoved(const std::string& calloutDevice)
{
    if (calloutDevice != palisadeCalloutDevice_)
        return;
    NSTimer::scheduledTimerWithTimeInterval(kSettleDelay, false, [this](NSTimer*) { closePalisade(); });
}

void USB_controller_WX::initializePalisade(const std::string& calloutDevice)
{
    if (calloutDevice.empty()) {
        systemLog("initializePalisade: unable to find callout device");
        return;
    }
    if (KQPalisadeInitialize(calloutDevice.c_str()))
        palisadeCalloutDevice_ = calloutDevice;
    else
        systemLog("initializePalisade: problems initailizing palisade");
}

void USB_controller_WX::closePalisade()
{
    PALISADE_XL__Close_connection();
}

void USB_controller_WX::receive_sleep()
{
    PALISADE_XL__Close_connection();
}

void USB_controller_WX::receive_wake()
{
    if (palisadeCalloutDevice_.empty())
        return;
    if (!KQPalisadeInitialize(palisadeCalloutDevice_.c_str()))
        systemLog("USB_controller_WX: problems waking up palisade");
}
