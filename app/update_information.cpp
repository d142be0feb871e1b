#include "app/update_information.h"

#include "platform/appkit/bundle.h"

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

bool KQUpdateManager::loadAsyncFeedInfoAndUpdate(bool)
{
    return false;
}
