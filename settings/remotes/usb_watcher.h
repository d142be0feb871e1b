// The watcher of the remote input devices. It finds the serial keypad's USB-serial adapter (vendor
// 0x0403, product 0x6001), opens the keypad's line one second after the adapter appears and closes
// it one second after it goes; it closes the line when the machine sleeps and reopens it with the
// remembered device on wake. It holds the infrared remote's receiver (vendor 0x05AC, product
// 0x8242) exactly while the application is active and the preference "enabled" of the pane
// "Apple_remote" is on, and posts each of the remote's keys as a notification
// ("apple_remote_…_notification", no object), which the remote's actions carry out. Created at
// start-up, one for the process. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {
class KeyDevice;
}

inline constexpr UInt16 kPalisadeUsbVendor = 0x0403;
inline constexpr UInt16 kPalisadeUsbProduct = 0x6001;
inline constexpr UInt16 kAppleRemoteUsbVendor = 0x05AC;
inline constexpr UInt16 kAppleRemoteUsbProduct = 0x8242;

class USB_controller_WX {
public:
    // The one watcher, made (and watching) on the first call.
    static USB_controller_WX* sharedManager();

    // Starts watching for the keypad adapter; adapters already present are announced at once.
    void setup_palisade();
    // Timer actions: open the line of the device path; close the line.
    void initializePalisade(const std::string& calloutDevice);
    void closePalisade();
    // The adapter at the device path appeared or went: the line opens or closes one second later.
    // A device that is not the keypad's line going changes nothing.
    void deviceAdded(const std::string& calloutDevice);
    void deviceRemoved(const std::string& calloutDevice);
    // Sleep closes the line; wake reopens it with the remembered device.
    void receive_sleep();
    void receive_wake();

    // The device of the last successful open; empty when none.
    const std::string& palisadeCalloutDevice() const { return palisadeCalloutDevice_; }

    // Holds the remote's receiver, now or as soon as it is attached; true unless an attached
    // receiver cannot be held, which is logged and stays free (the next call tries again).
    bool setup_apple_remote();
    // Lets the receiver go and stops watching it.
    void disable_apple_remote();
    // The receiver's device, made and watched on first use.
    platform::KeyDevice* apple_remote_manager();
    // A receiver is attached (known while the receiver is watched).
    bool apple_remote_available() const { return apple_remote_available_; }
    void setApple_remote_available(bool available) { apple_remote_available_ = available; }
    // The application became active, resigned; the remote was switched on or off.
    void active_app();
    void resign_app();
    void remoteEnabledChanged();
    // Posts the notification of one usage value of the remote; other values post nothing.
    static void Handle_IOHID_apple_remote_ValueCallback(UInt32 usage, SInt32 value);

    // Tests only: what makes the receiver's device from now on.
    using KeyDeviceMaker = std::function<std::unique_ptr<platform::KeyDevice>()>;
    void setAppleRemoteDeviceMaker(KeyDeviceMaker maker);
    // Follows the remote's "enabled" switch in the preference store in use (again after the
    // store was made anew).
    void watchRemoteSwitch();

    ~USB_controller_WX();

private:
    USB_controller_WX();
    bool holdAppleRemote();
    struct Watches;
    std::unique_ptr<Watches> watches_;
    std::string palisadeCalloutDevice_;
    bool apple_remote_available_ = false;
};
