#include "remote_keys.h"

#include "device_watch.h"

#include <QtCore/QObject>
#include <QtCore/QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

// The remote's usages per key: when pressed and let go at once, and when held (0: no hold).
struct RemoteKey {
    std::uint16_t code;
    std::uint32_t click;
    std::uint32_t hold;
    std::int32_t holdValue;
    bool holdReleases;   // the hold's usage is reported again, with value 0, on release
};
constexpr RemoteKey kRemoteKeys[] = {
    {KEY_BACK, 139, 180, 1, true},      {KEY_FORWARD, 138, 179, 1, true}, {KEY_MENU, 134, 64, 1, false},
    {KEY_PLAYPAUSE, 137, 35, 0, false}, {KEY_ENTER, 65, 130, 0, false},   {KEY_VOLUMEUP, 140, 0, 0, false},
    {KEY_VOLUMEDOWN, 141, 0, 0, false},
};

const RemoteKey* remoteKey(std::uint16_t code)
{
    for (const RemoteKey& key : kRemoteKeys)
        if (key.code == code)
            return &key;
    return nullptr;
}

class EventDevice final : public KeyDevice {
public:
    EventDevice(std::uint16_t vendor, std::uint16_t product) : vendor_(vendor), product_(product) {}
    ~EventDevice() override { release(); }

    void watch(PresenceCallback presence, KeyCallback key) override
    {
        presence_ = std::move(presence);
        key_ = std::move(key);
        watch_ = std::make_unique<UsbDeviceWatch>(
            "input", vendor_, product_, [this](const std::string& path) { added(path); },
            [this](const std::string& path) { removed(path); });
    }

    bool grab(std::string& error) override
    {
        if (fd_ >= 0)
            return true;
        if (path_.empty()) {
            error = "no device";
            return false;
        }
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 || ::ioctl(fd, EVIOCGRAB, 1) != 0) {
            error = std::strerror(errno);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        fd_ = fd;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readKeys(); });
        return true;
    }

    void release() override
    {
        if (fd_ < 0)
            return;
        notifier_.reset();
        ::ioctl(fd_, EVIOCGRAB, 0);
        ::close(fd_);
        fd_ = -1;
    }

    bool grabbed() const override { return fd_ >= 0; }
    bool present() const override { return !path_.empty(); }

private:
    // Only the event interfaces carry keys; the receiver's other nodes are ignored.
    void added(const std::string& path)
    {
        if (path.find("/event") == std::string::npos || !path_.empty())
            return;
        path_ = path;
        if (presence_)
            presence_(true);
    }

    void removed(const std::string& path)
    {
        if (path != path_)
            return;
        release();
        path_.clear();
        if (presence_)
            presence_(false);
    }

    void readKeys()
    {
        input_event events[32];
        const ssize_t got = ::read(fd_, events, sizeof events);
        if (got <= 0) {
            if (got == 0 || (errno != EAGAIN && errno != EINTR))
                release();
            return;
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(input_event); ++i) {
            const input_event& event = events[i];
            if (event.type == EV_KEY && key_)
                key_({event.code, event.value, event.input_event_sec + event.input_event_usec / 1e6});
        }
    }

    std::uint16_t vendor_;
    std::uint16_t product_;
    PresenceCallback presence_;
    KeyCallback key_;
    std::unique_ptr<UsbDeviceWatch> watch_;
    std::string path_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

std::unique_ptr<KeyDevice> makeUsbKeyDevice(std::uint16_t vendor, std::uint16_t product)
{
    return std::make_unique<EventDevice>(vendor, product);
}

std::vector<UsageValue> RemoteUsages::translate(const DeviceKey& key)
{
    const RemoteKey* remote = remoteKey(key.code);
    if (!remote)
        return {};
    if (key.value == 1) {
        down_[key.code] = Down{key.time, false};
        return {};
    }
    const auto found = down_.find(key.code);
    if (found == down_.end())
        return {};
    Down& down = found->second;
    if (key.value == 0) {
        const bool held = down.held;
        down_.erase(found);
        if (!held)
            return {{remote->click, 0}};
        if (remote->holdReleases)
            return {{remote->hold, 0}};
        return {};
    }
    if (down.held || !remote->hold || key.time - down.since < kHoldSeconds)
        return {};
    down.held = true;
    return {{remote->hold, remote->holdValue}};
}

}  // namespace platform
