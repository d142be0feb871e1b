// The keychain's generic passwords: items named by a service and an account, holding a password as
// UTF-8 bytes. The process-wide keychain is the desktop's secret service, whose code (libsecret)
// lives in a module of its own (libqmkeychain, secret_service.cpp) opened at the first call that
// reaches a session bus, so that start-up loads neither it nor the libraries it depends on; tests
// install an in-memory one. There is never a plain-text fallback: without a reachable secret service every
// call answers unavailable and nothing is stored. Calls may block while the secret service asks
// the user (an unlock prompt); main thread in practice.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace platform {

enum class KeychainResult {
    success,
    notFound,      // no item for the service and account
    duplicate,     // add: an item exists already
    unavailable,   // no secret service reachable
    failed,        // the secret service refused (locked, prompt dismissed, other error)
};

class KeychainService {
public:
    virtual ~KeychainService() = default;
    // A new item; duplicate when one exists for the service and account.
    virtual KeychainResult add(const std::string& service, const std::string& account, const std::string& password) = 0;
    // The item's password into *password (untouched unless success).
    virtual KeychainResult find(const std::string& service, const std::string& account, std::string* password) = 0;
    // Replaces the password of an existing item; notFound when there is none.
    virtual KeychainResult update(const std::string& service, const std::string& account, const std::string& password) = 0;
    // Deletes the item; notFound when there is none.
    virtual KeychainResult remove(const std::string& service, const std::string& account) = 0;
};

// The process-wide keychain: the secret service unless a test installed another.
KeychainService& keychain();
// Installs a keychain (null restores the secret service). The caller keeps ownership.
void setKeychain(KeychainService* replacement);

// The module's entry, by this name: its secret service, for the life of the process.
using SecretServiceFunction = KeychainService* (*)();

// Items held in memory for the life of the object. Any thread. refuseWith makes every call answer
// the given result and change nothing, as a keychain without its service would; success ends it.
class InMemoryKeychain : public KeychainService {
public:
    KeychainResult add(const std::string& service, const std::string& account, const std::string& password) override;
    KeychainResult find(const std::string& service, const std::string& account, std::string* password) override;
    KeychainResult update(const std::string& service, const std::string& account, const std::string& password) override;
    KeychainResult remove(const std::string& service, const std::string& account) override;
    std::size_t count() const;
    void refuseWith(KeychainResult refusal);

private:
    mutable std::mutex mutex_;
    KeychainResult refusal_ = KeychainResult::success;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

}  // namespace platform
