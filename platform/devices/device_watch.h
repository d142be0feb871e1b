// Watching the machine's devices and power state on the main run loop.
//
// UsbSerialWatch reports the terminal devices ("/dev/ttyUSB0") whose USB device has the vendor and
// product given: each one present when the watch starts, then each one plugged in, as added; each
// one that goes, as removed. Without a device manager (no udev: a container, CI) nothing is
// reported and the watch does nothing.
//
// SleepWatch reports the machine going to sleep and waking, as the login manager announces them
// on the system bus; without a system bus or login manager nothing is reported.
//
// Callbacks run on the main thread. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class UsbSerialWatch {
public:
    using Callback = std::function<void(const std::string& devicePath)>;
    UsbSerialWatch(std::uint16_t vendor, std::uint16_t product, Callback added, Callback removed);
    ~UsbSerialWatch();
    UsbSerialWatch(const UsbSerialWatch&) = delete;
    UsbSerialWatch& operator=(const UsbSerialWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

class SleepWatch {
public:
    SleepWatch(std::function<void()> willSleep, std::function<void()> didWake);
    ~SleepWatch();
    SleepWatch(const SleepWatch&) = delete;
    SleepWatch& operator=(const SleepWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
