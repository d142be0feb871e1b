#include "device_watch.h"

#include "platform/appkit/services/main_queue.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtDBus/QDBusConnection>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <libudev.h>

namespace platform {

namespace {

std::uint16_t hexAttribute(udev_device* device, const char* name)
{
    const char* text = udev_device_get_sysattr_value(device, name);
    unsigned value = 0;
    if (!text || std::from_chars(text, text + std::strlen(text), value, 16).ec != std::errc())
        return 0;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

struct UsbDeviceWatch::State {
    std::string subsystem;
    std::uint16_t vendor;
    std::uint16_t product;
    Callback added;
    Callback removed;
    udev* manager = nullptr;
    udev_monitor* monitor = nullptr;
    std::unique_ptr<QSocketNotifier> notifier;

    // The device node's USB device, found among its parents, has the identity watched.
    bool matches(udev_device* device) const
    {
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
        return usb && hexAttribute(usb, "idVendor") == vendor && hexAttribute(usb, "idProduct") == product;
    }

    // Only the nodes below a USB device of the identity are read: a machine has many terminals.
    void reportPresent()
    {
        char vendorText[5], productText[5];
        std::snprintf(vendorText, sizeof vendorText, "%04x", vendor);
        std::snprintf(productText, sizeof productText, "%04x", product);
        udev_enumerate* usbDevices = udev_enumerate_new(manager);
        if (!usbDevices)
            return;
        udev_enumerate_add_match_subsystem(usbDevices, "usb");
        udev_enumerate_add_match_property(usbDevices, "DEVTYPE", "usb_device");
        udev_enumerate_add_match_sysattr(usbDevices, "idVendor", vendorText);
        udev_enumerate_add_match_sysattr(usbDevices, "idProduct", productText);
        udev_enumerate_scan_devices(usbDevices);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(usbDevices))
        {
            if (udev_device* usb = udev_device_new_from_syspath(manager, udev_list_entry_get_name(entry))) {
                reportPresentBelow(usb);
                udev_device_unref(usb);
            }
        }
        udev_enumerate_unref(usbDevices);
    }

    void reportPresentBelow(udev_device* usb)
    {
        udev_enumerate* enumeration = udev_enumerate_new(manager);
        if (!enumeration)
            return;
        udev_enumerate_add_match_subsystem(enumeration, subsystem.c_str());
        udev_enumerate_add_match_parent(enumeration, usb);
        udev_enumerate_scan_devices(enumeration);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration))
        {
            udev_device* device = udev_device_new_from_syspath(manager, udev_list_entry_get_name(entry));
            if (!device)
                continue;
            const char* node = udev_device_get_devnode(device);
            if (node && matches(device))
                added(node);
            udev_device_unref(device);
        }
        udev_enumerate_unref(enumeration);
    }

    // A removed device has no parents left to ask: every removed node is passed on.
    void readMonitor()
    {
        udev_device* device = udev_monitor_receive_device(monitor);
        if (!device)
            return;
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action && node) {
            if (std::strcmp(action, "add") == 0 && matches(device))
                added(node);
            else if (std::strcmp(action, "remove") == 0)
                removed(node);
        }
        udev_device_unref(device);
    }
};

UsbDeviceWatch::UsbDeviceWatch(const char* subsystem, std::uint16_t vendor, std::uint16_t product, Callback added,
                               Callback removed)
    : state_(new State{subsystem, vendor, product, std::move(added), std::move(removed)})
{
    State& state = *state_;
    state.manager = udev_new();
    if (!state.manager)
        return;
    state.monitor = udev_monitor_new_from_netlink(state.manager, "udev");
    if (state.monitor && udev_monitor_filter_add_match_subsystem_devtype(state.monitor, state.subsystem.c_str(), nullptr) == 0 &&
        udev_monitor_enable_receiving(state.monitor) == 0) {
        state.notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(state.monitor), QSocketNotifier::Read);
        QObject::connect(state.notifier.get(), &QSocketNotifier::activated, [&state] { state.readMonitor(); });
    }
    state.reportPresent();
}

UsbDeviceWatch::~UsbDeviceWatch()
{
    state_->notifier.reset();
    if (state_->monitor)
        udev_monitor_unref(state_->monitor);
    if (state_->manager)
        udev_unref(state_->manager);
}

// The login manager's PrepareForSleep(true) comes before sleep, PrepareForSleep(false) after wake.
class SleepReceiver : public QObject {
    Q_OBJECT
public:
    SleepReceiver(std::function<void()> willSleep, std::function<void()> didWake)
        : willSleep_(std::move(willSleep)), didWake_(std::move(didWake))
    {
    }

public slots:
    void prepareForSleep(bool sleeping)
    {
        if (sleeping)
            willSleep_();
        else
            didWake_();
    }

private:
    std::function<void()> willSleep_;
    std::function<void()> didWake_;
};

struct SleepWatch::State {
    SleepReceiver receiver;
};

// The system bus is reached once the first window has painted: connecting to it waits for the bus.
SleepWatch::SleepWatch(std::function<void()> willSleep, std::function<void()> didWake)
    : state_(new State{SleepReceiver(std::move(willSleep), std::move(didWake))})
{
    dispatch_after_first_paint([receiver = QPointer<SleepReceiver>(&state_->receiver)] {
        if (!receiver)
            return;
        QDBusConnection bus = QDBusConnection::systemBus();
        if (bus.isConnected())
            bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                        "PrepareForSleep", receiver.data(), SLOT(prepareForSleep(bool)));
    });
}

SleepWatch::~SleepWatch() = default;

}  // namespace platform

#include "device_watch.moc"
