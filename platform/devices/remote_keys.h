// An infrared remote's receiver as the kernel's event device, standing in for the HID manager.
//
// KeyDevice watches for the receiver of a USB identity (present when the watch starts, plugged in,
// unplugged) and, while grabbed, holds it for this process alone (no other program, the desktop
// included, gets its keys) and delivers its keys. A device that goes while grabbed is let go.
// makeUsbKeyDevice gives the kernel's event device found by udev; without udev (a container, CI)
// nothing is ever present. Tests give a scripted device of their own.
//
// RemoteUsages turns the receiver's keys into the HID usage values that the remote's own receiver
// reports: a short press gives its usage with value 0 when released; a key still down at its first
// automatic repeat half a second or more after the press is held: left, right and menu report their
// hold usage with value 1 then, left and right their hold usage with value 0 on release; select and
// play report their held usage with value 0 then. Volume keys have no hold.
//
// Main thread only; keys and presence are reported on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One key of an event device: the kernel's key code, 0 released, 1 pressed, 2 repeated, and the
// event's time in seconds.
struct DeviceKey {
    std::uint16_t code = 0;
    std::int32_t value = 0;
    double time = 0;
};

class KeyDevice {
public:
    using PresenceCallback = std::function<void(bool present)>;
    using KeyCallback = std::function<void(const DeviceKey& key)>;
    virtual ~KeyDevice() = default;

    // Starts watching: presence reports the device's coming and going (at once when present),
    // key the keys that arrive while it is grabbed.
    virtual void watch(PresenceCallback presence, KeyCallback key) = 0;
    // A device is attached (known while watching).
    virtual bool present() const = 0;
    // Opens and holds the present device; true when held (also when held already). A failure
    // leaves it free and sets error to the system's reason.
    virtual bool grab(std::string& error) = 0;
    // Lets the device go; nothing when it is not held.
    virtual void release() = 0;
    virtual bool grabbed() const = 0;
};

std::unique_ptr<KeyDevice> makeUsbKeyDevice(std::uint16_t vendor, std::uint16_t product);

struct UsageValue {
    std::uint32_t usage = 0;
    std::int32_t value = 0;
    bool operator==(const UsageValue&) const = default;
};

class RemoteUsages {
public:
    static constexpr double kHoldSeconds = 0.5;
    // The usage values of one key; none for keys the remote does not have.
    std::vector<UsageValue> translate(const DeviceKey& key);

private:
    struct Down {
        double since = 0;
        bool held = false;
    };
    std::map<std::uint16_t, Down> down_;
};

}  // namespace platform
