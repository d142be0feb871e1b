#include "usb_watcher.h"

#include "keypad_link.h"
#include "platform/appkit/timer.h"
#include "platform/devices/device_watch.h"

#include <cstdio>

namespace {

constexpr double kSettleDelay = 1.0;

void systemLog(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
}

}  // namespace

struct USB_controller_WX::Watches {
    std::unique_ptr<platform::UsbSerialWatch> keypad;
    std::unique_ptr<platform::SleepWatch> sleep;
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
}

USB_controller_WX::~USB_controller_WX() = default;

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
