#include "importers/sportsdata/sportvu_credentials.h"

#include "core/cocoa_support.h"
#include "core/keychain.h"
#include "platform/appkit/services/user_defaults.h"

namespace {

const CFStringRef kSportVUKeychainService = CFSTR("Larkfield SportVU Data Server");
const CFStringRef kSportVULastUserKey = CFSTR("KQLastUsedSportVUUsernameKey");

CFStringRef rememberedUser()
{
    const void* user = NSUserDefaults::standardUserDefaults()->objectForKey(kSportVULastUserKey);
    return user && CFGetTypeID(user) == CFStringGetTypeID() ? static_cast<CFStringRef>(user) : nullptr;
}

}  // namespace

bool KQSportVULoadCredentials(KQSportVUXMLServer& server)
{
    const CFStringRef user = rememberedUser();
    if (!user)
        return false;
    const NSAutoreleasePool pool;
    NSString* password = KQKeychainGetPassword(kSportVUKeychainService, user);
    if (!password)
        return false;
    server.setUsername(CFStringToUTF8(user));
    server.setPassword(CFStringToUTF8(password));
    return true;
}

void KQSportVUStoreCredentials(const KQSportVUXMLServer& server)
{
    if (!server.username()) {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(kSportVULastUserKey);
        return;
    }
    const auto user = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(*server.username()));
    const auto password = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(server.password().value_or("")));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(user.get(), kSportVULastUserKey);
    KQKeychainStorePassword(kSportVUKeychainService, user.get(), password.get());
}

void KQSportVUForgetCredentials()
{
    if (const CFStringRef user = rememberedUser())
        KQKeychainStorePassword(kSportVUKeychainService, user, nullptr);
    NSUserDefaults::standardUserDefaults()->removeObjectForKey(kSportVULastUserKey);
}
