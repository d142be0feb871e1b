// Generic passwords over libsecret, and the in-memory keychain of the tests.
#include "platform/security/keychain.h"

// The precompiled toolkit headers define "signals" as a keyword; glib uses it as a name.
#undef signals
#include <libsecret/secret.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

const SecretSchema* genericPasswordSchema()
{
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.quillmatch.GenericPassword";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Without a session bus libsecret would try to start one; answer unavailable at once instead.
bool sessionBusReachable()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

KeychainResult resultOf(GError* error)
{
    if (!error)
        return KeychainResult::success;
    bool noService = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR;
    g_error_free(error);
    return noService ? KeychainResult::unavailable : KeychainResult::failed;
}

class SecretServiceKeychain : public KeychainService {
public:
    KeychainResult add(const std::string& service, const std::string& account, const std::string& password) override
    {
        std::string existing;
        KeychainResult found = find(service, account, &existing);
        if (found == KeychainResult::success)
            return KeychainResult::duplicate;
        if (found != KeychainResult::notFound)
            return found;
        return store(service, account, password);
    }

    KeychainResult find(const std::string& service, const std::string& account, std::string* password) override
    {
        if (!sessionBusReachable())
            return KeychainResult::unavailable;
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(genericPasswordSchema(), nullptr, &error, "service",
                                                    service.c_str(), "account", account.c_str(), nullptr);
        if (error)
            return resultOf(error);
        if (!secret)
            return KeychainResult::notFound;
        if (password)
            *password = secret;
        secret_password_free(secret);
        return KeychainResult::success;
    }

    KeychainResult update(const std::string& service, const std::string& account, const std::string& password) override
    {
        KeychainResult found = find(service, account, nullptr);
        return found == KeychainResult::success ? store(service, account, password) : found;
    }

    KeychainResult remove(const std::string& service, const std::string& account) override
    {
        if (!sessionBusReachable())
            return KeychainResult::unavailable;
        GError* error = nullptr;
        gboolean removed = secret_password_clear_sync(genericPasswordSchema(), nullptr, &error, "service",
                                                      service.c_str(), "account", account.c_str(), nullptr);
        if (error)
            return resultOf(error);
        return removed ? KeychainResult::success : KeychainResult::notFound;
    }

private:
    // Stores or replaces the item with these attributes in the default collection.
    static KeychainResult store(const std::string& service, const std::string& account, const std::string& password)
    {
        if (!sessionBusReachable())
            return KeychainResult::unavailable;
        std::string label = service + " (" + account + ")";
        GError* error = nullptr;
        gboolean stored = secret_password_store_sync(genericPasswordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                     password.c_str(), nullptr, &error, "service", service.c_str(),
                                                     "account", account.c_str(), nullptr);
        if (error)
            return resultOf(error);
        return stored ? KeychainResult::success : KeychainResult::failed;
    }
};

SecretServiceKeychain sSecretService;
std::atomic<KeychainService*> sInstalled{nullptr};

}  // namespace

KeychainService& keychain()
{
    KeychainService* installed = sInstalled.load();
    return installed ? *installed : sSecretService;
}

void setKeychain(KeychainService* replacement)
{
    sInstalled.store(replacement);
}

KeychainResult InMemoryKeychain::add(const std::string& service, const std::string& account, const std::string& password)
{
    std::lock_guard lock(mutex_);
    if (refusal_ != KeychainResult::success)
        return refusal_;
    return items_.try_emplace({service, account}, password).second ? KeychainResult::success
                                                                    : KeychainResult::duplicate;
}

KeychainResult InMemoryKeychain::find(const std::string& service, const std::string& account, std::string* password)
{
    std::lock_guard lock(mutex_);
    if (refusal_ != KeychainResult::success)
        return refusal_;
    auto item = items_.find({service, account});
    if (item == items_.end())
        return KeychainResult::notFound;
    if (password)
        *password = item->second;
    return KeychainResult::success;
}

KeychainResult InMemoryKeychain::update(const std::string& service, const std::string& account,
                                        const std::string& password)
{
    std::lock_guard lock(mutex_);
    if (refusal_ != KeychainResult::success)
        return refusal_;
    auto item = items_.find({service, account});
    if (item == items_.end())
        return KeychainResult::notFound;
    item->second = password;
    return KeychainResult::success;
}

KeychainResult InMemoryKeychain::remove(const std::string& service, const std::string& account)
{
    std::lock_guard lock(mutex_);
    if (refusal_ != KeychainResult::success)
        return refusal_;
    return items_.erase({service, account}) ? KeychainResult::success : KeychainResult::notFound;
}

std::size_t InMemoryKeychain::count() const
{
    std::lock_guard lock(mutex_);
    return items_.size();
}

void InMemoryKeychain::refuseWith(KeychainResult refusal)
{
    std::lock_guard lock(mutex_);
    refusal_ = refusal;
}

}  // namespace platform
