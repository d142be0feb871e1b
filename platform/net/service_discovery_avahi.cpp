// DNS service discovery over Avahi's client, built into the network module: Avahi's poll interface
// served by the Qt main loop (socket notifiers and single-shot timers).
#include "platform/net/service_discovery.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/error.h>
#include <avahi-common/timeval.h>
#include <avahi-common/watch.h>

#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <cstdio>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sys/time.h>

struct AvahiWatch {
    int fd = -1;
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    AvahiWatchEvent happened = static_cast<AvahiWatchEvent>(0);
    QSocketNotifier* readNotifier = nullptr;
    QSocketNotifier* writeNotifier = nullptr;
};

struct AvahiTimeout {
    QTimer timer;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
};

namespace platform::net {
namespace {

void fire(AvahiWatch* watch, AvahiWatchEvent event)
{
    watch->happened = event;
    watch->callback(watch, watch->fd, event, watch->userdata);
}

void watchUpdate(AvahiWatch* watch, AvahiWatchEvent events)
{
    watch->readNotifier->setEnabled((events & AVAHI_WATCH_IN) != 0);
    watch->writeNotifier->setEnabled((events & AVAHI_WATCH_OUT) != 0);
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback callback, void* userdata)
{
    auto* watch = new AvahiWatch{fd, callback, userdata};
    watch->readNotifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    watch->writeNotifier = new QSocketNotifier(fd, QSocketNotifier::Write);
    QObject::connect(watch->readNotifier, &QSocketNotifier::activated, [watch] { fire(watch, AVAHI_WATCH_IN); });
    QObject::connect(watch->writeNotifier, &QSocketNotifier::activated, [watch] { fire(watch, AVAHI_WATCH_OUT); });
    watchUpdate(watch, events);
    return watch;
}

AvahiWatchEvent watchGetEvents(AvahiWatch* watch)
{
    return watch->happened;
}

void watchFree(AvahiWatch* watch)
{
    watch->readNotifier->deleteLater();
    watch->writeNotifier->deleteLater();
    watch->readNotifier->setEnabled(false);
    watch->writeNotifier->setEnabled(false);
    delete watch;
}

void timeoutUpdate(AvahiTimeout* timeout, const struct timeval* when)
{
    timeout->timer.stop();
    if (!when)
        return;
    const AvahiUsec delay = -avahi_age(when);
    timeout->timer.start(static_cast<int>(std::max<AvahiUsec>(0, delay / 1000)));
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* when, AvahiTimeoutCallback callback, void* userdata)
{
    auto* timeout = new AvahiTimeout;
    timeout->callback = callback;
    timeout->userdata = userdata;
    timeout->timer.setSingleShot(true);
    QObject::connect(&timeout->timer, &QTimer::timeout, [timeout] { timeout->callback(timeout, timeout->userdata); });
    timeoutUpdate(timeout, when);
    return timeout;
}

void timeoutFree(AvahiTimeout* timeout)
{
    delete timeout;
}

const AvahiPoll kQtPoll = {nullptr, watchNew, watchUpdate, watchGetEvents, watchFree, timeoutNew, timeoutUpdate, timeoutFree};

// Avahi names types without the final dot.
std::string avahiType(std::string type)
{
    if (!type.empty() && type.back() == '.')
        type.pop_back();
    return type;
}

class AvahiDiscovery : public ServiceDiscovery {
public:
    ~AvahiDiscovery() override
    {
        stop();
        if (client_)
            avahi_client_free(client_);
    }

    static AvahiDiscovery* make()
    {
        // The client tells its first state from within avahi_client_new, so the object comes first.
        auto discovery = std::unique_ptr<AvahiDiscovery>(new AvahiDiscovery);
        int error = 0;
        discovery->client_ =
            avahi_client_new(&kQtPoll, static_cast<AvahiClientFlags>(0), &AvahiDiscovery::clientChanged, discovery.get(), &error);
        if (!discovery->client_) {
            static bool told = false;
            if (!told)
                std::fprintf(stderr, "Service discovery is off: %s\n", avahi_strerror(error));
            told = true;
            return nullptr;
        }
        return discovery.release();
    }

    bool browse(const std::string& type, DiscoveryEvents events) override
    {
        events_ = std::move(events);
        browser_ = avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, avahiType(type).c_str(), nullptr,
                                             static_cast<AvahiLookupFlags>(0), &AvahiDiscovery::browsed, this);
        return browser_ != nullptr;
    }

    // The service is added to the daemon's records once the daemon has established its host name,
    // and again each time it establishes another (after a conflict with a computer of the same
    // name): a service added before carries a host name that no longer answers.
    bool publish(const std::string& name, const std::string& type, std::uint16_t port) override
    {
        published_ = Published{name, avahiType(type), port};
        return addPublished();
    }

    void resolve(const std::string& name, const std::string& type) override
    {
        if (resolvers_.count(name))
            return;
        AvahiServiceResolver* resolver =
            avahi_service_resolver_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, name.c_str(), avahiType(type).c_str(), nullptr,
                                       AVAHI_PROTO_INET, static_cast<AvahiLookupFlags>(0), &AvahiDiscovery::resolvedOne, this);
        if (resolver)
            resolvers_[name] = resolver;
    }

    void stopResolving(const std::string& name) override
    {
        const auto found = resolvers_.find(name);
        if (found == resolvers_.end())
            return;
        avahi_service_resolver_free(found->second);
        resolvers_.erase(found);
    }

    void stop() override
    {
        for (const auto& [name, resolver] : resolvers_)
            avahi_service_resolver_free(resolver);
        resolvers_.clear();
        if (browser_)
            avahi_service_browser_free(browser_);
        browser_ = nullptr;
        if (group_)
            avahi_entry_group_free(group_);
        group_ = nullptr;
        published_.reset();
        seen_.clear();
        events_ = {};
    }

private:
    struct Published {
        std::string name;
        std::string type;
        std::uint16_t port = 0;
    };

    AvahiDiscovery() = default;

    // Adds the published service while the daemon runs; false when the daemon refuses it.
    bool addPublished()
    {
        if (!published_ || !client_ || avahi_client_get_state(client_) != AVAHI_CLIENT_S_RUNNING)
            return true;
        if (!group_)
            group_ = avahi_entry_group_new(client_, nullptr, nullptr);
        if (!group_)
            return false;
        if (!avahi_entry_group_is_empty(group_))
            return true;
        const int added =
            avahi_entry_group_add_service(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, static_cast<AvahiPublishFlags>(0),
                                          published_->name.c_str(), published_->type.c_str(), nullptr, nullptr, published_->port, nullptr);
        return added == 0 && avahi_entry_group_commit(group_) == 0;
    }

    // While the daemon establishes a host name its records are withdrawn: the service leaves them
    // and is added again, under the new host name, once the daemon runs.
    static void clientChanged(AvahiClient* client, AvahiClientState state, void* userdata)
    {
        auto* self = static_cast<AvahiDiscovery*>(userdata);
        if (state == AVAHI_CLIENT_S_REGISTERING || state == AVAHI_CLIENT_S_COLLISION) {
            if (self->group_)
                avahi_entry_group_reset(self->group_);
        } else if (state == AVAHI_CLIENT_S_RUNNING && self->client_ == client && !self->addPublished()) {
            std::fprintf(stderr, "Service discovery could not publish %s again\n", self->published_->name.c_str());
        }
    }

    static void browsed(AvahiServiceBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event, const char* name, const char*,
                        const char*, AvahiLookupResultFlags, void* userdata)
    {
        auto* self = static_cast<AvahiDiscovery*>(userdata);
        if (event == AVAHI_BROWSER_NEW && name && self->seen_.insert(name).second && self->events_.found)
            self->events_.found(name);
        else if (event == AVAHI_BROWSER_REMOVE && name && self->seen_.erase(name) && self->events_.removed)
            self->events_.removed(name);
        else if (event == AVAHI_BROWSER_ALL_FOR_NOW && self->events_.allForNow)
            self->events_.allForNow();
    }

    static void resolvedOne(AvahiServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
                            const char*, const char*, const char*, const AvahiAddress* address, uint16_t, AvahiStringList*,
                            AvahiLookupResultFlags, void* userdata)
    {
        auto* self = static_cast<AvahiDiscovery*>(userdata);
        if (event != AVAHI_RESOLVER_FOUND || !name || !address || address->proto != AVAHI_PROTO_INET || !self->events_.resolved)
            return;
        char text[AVAHI_ADDRESS_STR_MAX];
        avahi_address_snprint(text, sizeof text, address);
        self->events_.resolved(name, text);
    }

    AvahiClient* client_ = nullptr;
    AvahiServiceBrowser* browser_ = nullptr;
    AvahiEntryGroup* group_ = nullptr;
    std::optional<Published> published_;
    std::map<std::string, AvahiServiceResolver*> resolvers_;
    std::set<std::string> seen_;
    DiscoveryEvents events_;
};

}  // namespace
}  // namespace platform::net

extern "C" __attribute__((visibility("default"))) platform::net::ServiceDiscovery* quill_make_service_discovery()
{
    return platform::net::AvahiDiscovery::make();
}
