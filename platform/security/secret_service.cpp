// The secret service module: generic passwords over libsecret.
#include "platform/security/keychain.h"

#include <libsecret/secret.h>

#include <type_traits>

namespace {

using platform::KeychainResult;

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

KeychainResult resultOf(GError* error)
{
    if (!error)
        return KeychainResult::success;
    bool noService = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR;
    g_error_free(error);
    return noService ? KeychainResult::unavailable : KeychainResult::failed;
}

class SecretServiceKeychain : public platform::KeychainService {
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

}  // namespace

extern "C" platform::KeychainService* quill_secret_service()
{
    static_assert(std::is_same_v<decltype(&quill_secret_service), platform::SecretServiceFunction>);
    static SecretServiceKeychain service;
    return &service;
}
