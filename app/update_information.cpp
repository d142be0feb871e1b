#include "app/update_information.h"

#include "core/system_versions.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/json.h"
#include "platform/net/url_loading.h"
#include "ui/dialogs/messages.h"

#include <vector>

namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The bundle's Info entry for the key, "" when it has none.
std::string infoValue(CFStringRef key)
{
    const CFRef<CFStringRef> value =
        CFRef<CFStringRef>::adopt(CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key, nullptr, CFSTR("InfoPlist")));
    if (!value || CFEqual(value.get(), key))
        return {};
    return CFStringToUTF8(value.get());
}

constexpr double kRequestTimeOut = 15;

std::string userDefaultText(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(value)) : std::string();
}

// The service's address: the staging one while testing; only a TLS address counts.
std::string serviceAddress()
{
    const bool testing = NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("KQTestingVersion"));
    std::string address = userDefaultText(testing ? CFSTR("KQUpdateInformationStagingAddress") : CFSTR("KQUpdateInformationAddress"));
    if (address.rfind("https://", 0) != 0)
        return {};
    while (address.back() == '/')
        address.pop_back();
    return address;
}

}  // namespace

KQUpdateInfo::KQUpdateInfo() : applicationType("ravelstone"), isSubscribeUser("0") {}

void KQUpdateInfo::setFromVersions(const std::string& shortVersion, const std::string& bundleVersion)
{
    const std::vector<std::string> build = split(bundleVersion, '-');
    if (build.size() <= 2) {
        buildNumber = build[0];
        releaseType = build.size() == 2 ? build[1] : "Release";
    }
    versionNumber = split(shortVersion, '.')[0];
}

KQUpdateManager* KQUpdateManager::sharedManager()
{
    static KQUpdateManager* const shared = new KQUpdateManager;   // lives for the whole run
    return shared;
}

KQUpdateManager::KQUpdateManager()
{
    updateInfo_.setFromVersions(infoValue(CFSTR("CFBundleShortVersionString")), infoValue(CFSTR("CFBundleVersion")));
}

std::string KQUpdateManager::systemVersion()
{
    SInt32 major = 0, minor = 0, update = 0;
    Get_System_Version(major, minor, update);
    return std::to_string(major) + "_" + std::to_string(minor) + "_" + std::to_string(update);
}

std::string KQUpdateManager::jsonURL() const
{
    const std::string address = serviceAddress();
    if (address.empty())
        return {};
    const KQUpdateInfo& i = updateInfo_;
    return address + "/?action=update&versionnumber=" + i.versionNumber + "&buildnumber=" + i.buildNumber +
           "&releasetype=" + i.releaseType + "&applicationtype=" + i.applicationType +
           "&issubscribeuser=" + i.isSubscribeUser + "&systemVersion=" + systemVersion();
}

bool KQUpdateManager::loadAsyncFeedInfoAndUpdate(bool update)
{
    platform::URLRequest request;
    request.url = jsonURL();
    if (request.url.empty())
        return false;
    request.cachePolicy = platform::URLCachePolicy::reloadIgnoringLocalCacheData;
    request.timeoutInterval = kRequestTimeOut;
    platform::sendAsynchronousRequest(request, [update](const platform::URLResult& result) {
        if (!result.transportError && result.statusCode >= 200 && result.statusCode < 300)
            sharedManager()->takeAnswer(result.body, update);
    });
    return true;
}

void KQUpdateManager::takeAnswer(const std::string& body, bool update)
{
    const CFRef<CFTypeRef> answer = JSONObjectWithData(body);
    if (!answer || CFGetTypeID(answer.get()) != CFDictionaryGetTypeID())
        return;
    const void* url = CFDictionaryGetValue(static_cast<CFDictionaryRef>(answer.get()), CFSTR("url"));
    if (!url || CFGetTypeID(url) != CFStringGetTypeID())
        return;
    auto feed = CFRef<CFURLRef>::adopt(CFURLCreateWithString(nullptr, static_cast<CFStringRef>(url), nullptr));
    if (!feed)
        return;
    feedURL_ = std::move(feed);
    if (updateDelegate_)
        updateDelegate_->updateUpdaterFeedURL(feedURL_.get());
    if (update)
        checkNow();
}

void KQUpdateManager::checkForUpdates()
{
    if (feedURL_)
        checkNow();
    else if (!loadAsyncFeedInfoAndUpdate(true))
        Msg(PSTR("No update information address is set."));
}

void KQUpdateManager::checkNow()
{
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, CFURLGetString(feedURL_.get()));
    Msg(PSTR("Updates of this version are listed at **1**."));
}
