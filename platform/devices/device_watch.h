// Watching the machine's devices and power state on the main run loop.
//
// UsbDeviceWatch reports the device nodes of a kernel subsystem ("tty": "/dev/ttyUSB0", "input":
// "/dev/input/event5") whose USB device has the vendor and product given: each one present when the
// watch starts, then each one plugged in, as added; each node of the subsystem that goes, as removed
// (a removed device has no parents left to ask: the receiver knows which node it uses).
// UsbSerialWatch is the watch of terminal devices. Without a device manager (no udev: a container,
// CI) nothing is reported and the watch does nothing.
//
// SleepWatch reports the machine going to sleep and waking, as the login manager announces them
// on the system bus, from the first painted window on; without a system bus or login manager
// nothing is reported.
//
// Callbacks run on the main thread. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class UsbDeviceWatch {
public:
    using Callback = std::function<void(const std::string& devicePath)>;
    UsbDeviceWatch(const char* subsystem, std::uint16_t vendor, std::uint16_t product, Callback added,
                   Callback removed);
    ~UsbDeviceWatch();
    UsbDeviceWatch(const UsbDeviceWatch&) = delete;
    UsbDeviceWatch& operator=(const UsbDeviceWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

class UsbSerialWatch : public UsbDeviceWatch {
public:
    UsbSerialWatch(std::uint16_t vendor, std::uint16_t product, Callback added, Callback removed)
        : UsbDeviceWatch("tty", vendor, product, std::move(added), std::move(removed))
    {
    }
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
