// The distributed centre: observers in a private local centre, fed on the main thread from three
// sources: this process's own posts, frames from our children's inherited sockets, and D-Bus
// signals on the session bus whose sender's process id belongs to a live child of ours or whose
// name is open to every process.
#include "platform/appkit/services/distributed_notification_center.h"

#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/notice_channel.h"
#include "platform/appkit/services/session_bus.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/plist.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QObject>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kModule = "appkit/distributed_notification_center";
const QString kBusPath = QStringLiteral("/org/quillmatch/notices");
const QString kBusInterface = QStringLiteral("org.quillmatch.Notices");
const QString kBusMember = QStringLiteral("Notice");

// The session bus when one can be reached; tried once per process.
std::optional<QDBusConnection> sessionBus()
{
    static const bool usable = platform::sessionBusReachable() && QDBusConnection::sessionBus().isConnected();
    if (!usable)
        return std::nullopt;
    return QDBusConnection::sessionBus();
}

bool writeAll(int fd, const std::vector<UInt8>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

// Receives the bus signals on the main thread.
class DistributedNoticeReceiver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Hands an accepted notice to the observers.
    static void deliver(CFStringRef name, CFDictionaryRef userInfo)
    {
        NSDistributedNotificationCenter::defaultCenter()->deliver(name, userInfo);
    }

public slots:
    void notice(const QString& name, const QByteArray& payload, const QDBusMessage& message);
};

struct NSDistributedNotificationCenter::Impl {
    NSNotificationCenter observers;
    std::mutex mutex;
    std::set<pid_t> acceptedSenders;
    std::set<std::string> openNames;
    DistributedNoticeReceiver* receiver = nullptr;   // made on the main thread by the first observer
    std::mutex channelMutex;                          // one frame at a time on the inherited socket

    bool accepts(pid_t pid)
    {
        std::lock_guard lock(mutex);
        return acceptedSenders.count(pid) != 0;
    }

    bool isOpen(const std::string& name)
    {
        std::lock_guard lock(mutex);
        return openNames.count(name) != 0;
    }
};

NSDistributedNotificationCenter::NSDistributedNotificationCenter() : impl_(new Impl) {}
NSDistributedNotificationCenter::~NSDistributedNotificationCenter() { delete impl_; }

NSDistributedNotificationCenter* NSDistributedNotificationCenter::defaultCenter()
{
    // Never destroyed, like the local centre.
    static NSDistributedNotificationCenter* const center = new NSDistributedNotificationCenter;
    return center;
}

NSDistributedNotificationCenter::Token NSDistributedNotificationCenter::addObserver(CFStringRef name, Callback callback)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread() && !impl_->receiver) {
        impl_->receiver = new DistributedNoticeReceiver(app);
        if (auto bus = sessionBus())
            bus->connect(QString(), kBusPath, kBusInterface, kBusMember, impl_->receiver,
                         SLOT(notice(QString, QByteArray, QDBusMessage)));
    }
    return impl_->observers.addObserver(name, nullptr, std::move(callback));
}

void NSDistributedNotificationCenter::removeObserver(Token token)
{
    impl_->observers.removeObserver(token);
}

void NSDistributedNotificationCenter::postNotificationName(CFStringRef name, CFDictionaryRef userInfo,
                                                           bool deliverImmediately)
{
    if (!name) {
        platform::developerLog(platform::LogLevel::Warning, kModule, "post without a name refused");
        return;
    }
    auto frame = platform::encodeNoticeFrame(name, userInfo);
    if (!frame) {
        platform::developerLog(platform::LogLevel::Warning, kModule, "notice \"%s\" refused: user info is no property list",
                               CFStringToUTF8(name).c_str());
        return;
    }
    if (QCoreApplication::instance()) {
        auto notice = platform::decodeNoticePayload(frame->data() + 4, frame->size() - 4);
        dispatch_async_main([this, shared = std::make_shared<platform::DecodedNotice>(std::move(*notice))] {
            deliver(shared->name.get(), shared->userInfo.get());
        });
    }
    if (int channel = platform::inheritedNoticeChannel(); channel >= 0) {
        std::lock_guard lock(impl_->channelMutex);
        if (!writeAll(channel, *frame))
            platform::developerLog(platform::LogLevel::Warning, kModule, "notice \"%s\" not sent to the parent",
                                   CFStringToUTF8(name).c_str());
        return;
    }
    auto bus = sessionBus();
    if (!bus)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kBusPath, kBusInterface, kBusMember);
    signal << QString::fromStdString(CFStringToUTF8(name))
           << QByteArray(reinterpret_cast<const char*>(frame->data() + 4), static_cast<qsizetype>(frame->size() - 4));
    bus->send(signal);
    if (deliverImmediately) {
        // Messages leave in order: once the bus answers this call, the signal has left too.
        bus->call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
}

void NSDistributedNotificationCenter::acceptSender(pid_t pid)
{
    std::lock_guard lock(impl_->mutex);
    impl_->acceptedSenders.insert(pid);
}

void NSDistributedNotificationCenter::forgetSender(pid_t pid)
{
    std::lock_guard lock(impl_->mutex);
    impl_->acceptedSenders.erase(pid);
}

void NSDistributedNotificationCenter::acceptFromAnyProcess(CFStringRef name)
{
    if (!name)
        return;
    std::lock_guard lock(impl_->mutex);
    impl_->openNames.insert(CFStringToUTF8(name));
}

void NSDistributedNotificationCenter::deliver(CFStringRef name, CFDictionaryRef userInfo)
{
    impl_->observers.postNotificationName(name, nullptr, userInfo);
}

void DistributedNoticeReceiver::notice(const QString& name, const QByteArray& payload, const QDBusMessage& message)
{
    auto bus = sessionBus();
    if (!bus || message.service() == bus->baseService())
        return;   // our own posts were delivered directly
    auto* center = NSDistributedNotificationCenter::defaultCenter();
    auto accepted = [&] {
        if (center->impl_->isOpen(name.toStdString()))
            return true;
        auto pid = bus->interface()->servicePid(message.service());
        return pid.isValid() && center->impl_->accepts(static_cast<pid_t>(pid.value()));
    };
    if (!accepted()) {
        platform::developerLog(platform::LogLevel::Warning, kModule, "notice \"%s\" from a process we did not start dropped",
                               name.toUtf8().constData());
        return;
    }
    auto notice = platform::decodeNoticePayload(reinterpret_cast<const UInt8*>(payload.constData()),
                                                static_cast<std::size_t>(payload.size()));
    if (!notice || CFStringToUTF8(notice->name.get()) != name.toStdString()) {
        platform::developerLog(platform::LogLevel::Warning, kModule, "malformed notice \"%s\" dropped",
                               name.toUtf8().constData());
        return;
    }
    center->deliver(notice->name.get(), notice->userInfo.get());
}

namespace platform {

std::optional<std::vector<UInt8>> encodeNoticeFrame(CFStringRef name, CFDictionaryRef userInfo)
{
    if (userInfo && CFGetTypeID(userInfo) != CFDictionaryGetTypeID())
        return std::nullopt;
    auto frame = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(frame.get(), CFSTR("name"), name);
    if (userInfo)
        CFDictionarySetValue(frame.get(), CFSTR("userInfo"), userInfo);
    auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(nullptr, frame.get(), kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    if (!data || static_cast<std::size_t>(CFDataGetLength(data.get())) + 4 > kNoticeFrameMaxBytes)
        return std::nullopt;
    const auto length = static_cast<UInt32>(CFDataGetLength(data.get()));
    std::vector<UInt8> bytes = {UInt8(length >> 24), UInt8(length >> 16), UInt8(length >> 8), UInt8(length)};
    bytes.insert(bytes.end(), CFDataGetBytePtr(data.get()), CFDataGetBytePtr(data.get()) + length);
    return bytes;
}

std::optional<DecodedNotice> decodeNoticePayload(const UInt8* bytes, std::size_t length)
{
    auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, bytes, static_cast<CFIndex>(length)));
    auto plist = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), 0, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return std::nullopt;
    auto frame = static_cast<CFDictionaryRef>(plist.get());
    auto name = CFDictionaryGetValue(frame, CFSTR("name"));
    auto userInfo = CFDictionaryGetValue(frame, CFSTR("userInfo"));
    if (!name || CFGetTypeID(name) != CFStringGetTypeID() || (userInfo && CFGetTypeID(userInfo) != CFDictionaryGetTypeID()))
        return std::nullopt;
    return DecodedNotice{CFRef<CFStringRef>::retain(static_cast<CFStringRef>(name)),
                         CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(userInfo))};
}

bool NoticeFrameReader::feed(const UInt8* bytes, std::size_t length)
{
    if (broken_)
        return false;
    pending_.insert(pending_.end(), bytes, bytes + length);
    std::size_t start = 0;
    while (pending_.size() - start >= 4) {
        const UInt8* head = pending_.data() + start;
        const std::size_t size = (std::size_t(head[0]) << 24) | (std::size_t(head[1]) << 16) | (std::size_t(head[2]) << 8) | head[3];
        if (size + 4 > kNoticeFrameMaxBytes) {
            broken_ = true;
            break;
        }
        if (pending_.size() - start - 4 < size)
            break;
        auto notice = decodeNoticePayload(head + 4, size);
        if (!notice) {
            broken_ = true;
            break;
        }
        start += 4 + size;
        handler_(std::move(*notice));
    }
    if (broken_) {
        pending_.clear();
        return false;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

int inheritedNoticeChannel()
{
    static const int channel = [] {
        const char* text = std::getenv(kNoticeChannelVariable);
        if (!text)
            return -1;
        char* end = nullptr;
        long fd = std::strtol(text, &end, 10);
        if (*text == '\0' || *end != '\0' || fd < 0 || fd > 1024 || fcntl(static_cast<int>(fd), F_GETFD) < 0)
            return -1;
        // Our own children get their own channel, never this one.
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }();
    return channel;
}

void deliverNoticeFromChild(DecodedNotice&& notice)
{
    DistributedNoticeReceiver::deliver(notice.name.get(), notice.userInfo.get());
}

}  // namespace platform

#include "distributed_notification_center.moc"
