#include "platform/appkit/services/local_navigation.h"

#include "platform/appkit/services/user_defaults.h"

#include <filesystem>

const CFStringRef KQSavePanelNavLastRootDirectory = CFSTR("NSNavLastRootDirectory");
const CFStringRef KQGlobalNavigationLastRootDirectory = CFSTR("KQGlobalNavigationLastRootDirectory");
const CFStringRef KQLocalNavigationLocation1Key = CFSTR("KQLocalNavigationLocation1");
const CFStringRef KQLocalNavigationLocationReportKey = CFSTR("KQLocalNavigationLocationReport");
const CFStringRef KQLocalNavigationLocationSynergyKey = CFSTR("KQLocalNavigationLocationSynergyKey");
const CFStringRef KQLocalNavigationLocationSynergyOutputKey = CFSTR("KQLocalNavigationLocationSynergyOutputKey");

namespace platform {

namespace {

// The folder stored under the key when it is still a folder, else "".
std::string rememberedFolder(CFStringRef key)
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    if (!stored || CFGetTypeID(stored) != CFStringGetTypeID())
        return {};
    const std::string path = CFStringToUTF8(static_cast<CFStringRef>(stored));
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error) ? path : std::string();
}

void useRemembered(std::string& directory, CFStringRef key)
{
    if (std::string folder = rememberedFolder(key); !folder.empty())
        directory = std::move(folder);
}

void remember(const std::string& directory, CFStringRef key)
{
    if (directory.empty())
        return;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(
        CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(directory)).get(), key);
}

void copyDefault(CFStringRef from, CFStringRef to)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (const CFTypeRef value = defaults->objectForKey(from))
        defaults->setObject_forKey(value, to);
    else
        defaults->removeObjectForKey(to);
}

// Puts back the shared folder kept when the panel opened, so that the next panel without a key of
// its own starts where the last such panel ended.
void restoreSharedFolder()
{
    const CFTypeRef kept = NSUserDefaults::standardUserDefaults()->objectForKey(KQGlobalNavigationLastRootDirectory);
    if (kept && CFGetTypeID(kept) == CFStringGetTypeID())
        copyDefault(KQGlobalNavigationLastRootDirectory, lastPanelFolderKey());
}

}  // namespace

void kq_useLocalNavigationWithKey(SavePanelRequest& panel, CFStringRef key)
{
    copyDefault(lastPanelFolderKey(), KQGlobalNavigationLastRootDirectory);
    useRemembered(panel.directory, key);
}

void kq_useLocalNavigationWithKey(OpenPanelRequest& panel, CFStringRef key)
{
    copyDefault(lastPanelFolderKey(), KQGlobalNavigationLastRootDirectory);
    useRemembered(panel.directory, key);
}

std::string kq_directoryPath(const SavePanelAnswer& panel)
{
    return panel.directory;
}

std::string kq_directoryPath(const OpenPanelAnswer& panel)
{
    return panel.directory;
}

void kq_setLocalNavigationWithKey(const SavePanelAnswer& panel, CFStringRef key)
{
    remember(kq_directoryPath(panel), key);
    restoreSharedFolder();
}

void kq_setLocalNavigationWithKey(const OpenPanelAnswer& panel, CFStringRef key)
{
    remember(kq_directoryPath(panel), key);
    restoreSharedFolder();
}

void kq_setDefaultURL_forKey(const std::string& folder, CFStringRef key)
{
    const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    std::error_code error;
    if (stored && CFGetTypeID(stored) == CFStringGetTypeID() &&
        std::filesystem::exists(CFStringToUTF8(static_cast<CFStringRef>(stored)), error))
        return;
    remember(folder, key);
}

}  // namespace platform
