// Generic passwords through the secret service module, and the in-memory keychain of the tests.
#include "platform/security/keychain.h"

#include "platform/appkit/services/modules.h"
#include "platform/appkit/services/session_bus.h"

#include <atomic>

namespace platform {

namespace {

// The secret service of the module, opened at the first call that can reach it; every call answers
// unavailable without a session bus or without the module.
class SecretServiceKeychain : public KeychainService {
public:
    KeychainResult add(const std::string& service, const std::string& account, const std::string& password) override
    {
        KeychainService* secrets = reachable();
        return secrets ? secrets->add(service, account, password) : KeychainResult::unavailable;
    }

    KeychainResult find(const std::string& service, const std::string& account, std::string* password) override
    {
        KeychainService* secrets = reachable();
        return secrets ? secrets->find(service, account, password) : KeychainResult::unavailable;
    }

    KeychainResult update(const std::string& service, const std::string& account, const std::string& password) override
    {
        KeychainService* secrets = reachable();
        return secrets ? secrets->update(service, account, password) : KeychainResult::unavailable;
    }

    KeychainResult remove(const std::string& service, const std::string& account) override
    {
        KeychainService* secrets = reachable();
        return secrets ? secrets->remove(service, account) : KeychainResult::unavailable;
    }

private:
    // Without a session bus libsecret would try to start one; answer unavailable at once instead.
    static KeychainService* reachable()
    {
        if (!sessionBusReachable())
            return nullptr;
        static const auto entry = reinterpret_cast<SecretServiceFunction>(moduleEntry("libqmkeychain.so", "quill_secret_service"));
        return entry ? entry() : nullptr;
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
