// The watcher of the remote input devices: it finds the serial keypad's USB-serial adapter (vendor
// 0x0403, product 0x6001), opens the keypad's line one second after the adapter appears and closes
// it one second after it goes; it closes the line when the machine sleeps and reopens it with the
// remembered device on wake. Created at start-up, one for the process. Main thread only.
#pragma once

#include "platform/cf/types.h"

#include <memory>
#include <string>

inline constexpr UInt16 kPalisadeUsbVendor = 0x0403;
inline constexpr UInt16 kPalisadeUsbProduct = 0x6001;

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

    ~USB_controller_WX();

private:
    USB_controller_WX();
    struct Watches;
    std::unique_ptr<Watches> watches_;
    std::string palisadeCalloutDevice_;
};
