// Keychain passwords over the platform keychain.
#include "core/keychain.h"

#include "core/flags.h"
#include "platform/security/keychain.h"

namespace {

// The item's password into *password; whether an item exists. Null service is reported.
bool KQKeychainGet(CFStringRef serviceName, CFStringRef accountName, std::string* password)
{
    if (!serviceName) {
        KQAssertionFailed("serviceName", __FILE__, __LINE__, __func__);
        return false;
    }
    return platform::keychain().find(CFStringToUTF8(serviceName), CFStringToUTF8(accountName), password) ==
           platform::KeychainResult::success;
}

}  // namespace

NSString* KQKeychainGetPassword(CFStringRef serviceName, CFStringRef accountName)
{
    std::string password;
    if (!KQKeychainGet(serviceName, accountName, &password))
        return nullptr;
    return NSString::stringWithUTF8String(password.c_str());
}

void KQKeychainStorePassword(CFStringRef serviceName, CFStringRef accountName, CFStringRef password)
{
    if (!serviceName) {
        KQAssertionFailed("serviceName", __FILE__, __LINE__, __func__);
        return;
    }
    const std::string service = CFStringToUTF8(serviceName);
    const std::string account = CFStringToUTF8(accountName);
    const bool exists = KQKeychainGet(serviceName, accountName, nullptr);
    platform::KeychainService& keychain = platform::keychain();
    platform::KeychainResult result = platform::KeychainResult::success;
    if (password)
        result = exists ? keychain.update(service, account, CFStringToUTF8(password))
                        : keychain.add(service, account, CFStringToUTF8(password));
    else if (exists)
        result = keychain.remove(service, account);
    if (result != platform::KeychainResult::success)
        KQAssertionFailed("err == errSecSuccess", __FILE__, __LINE__, __func__);
}
