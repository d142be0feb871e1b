#include "platform/appkit/document_controller.h"

#include "platform/appkit/user_defaults.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const CFStringRef kRecentPathsKey = CFSTR("NSRecentDocumentPaths");

std::vector<std::string> storedPaths()
{
    std::vector<std::string> paths;
    CFArrayRef stored = NSUserDefaults::standardUserDefaults()->arrayForKey(kRecentPathsKey);
    const CFIndex count = stored ? CFArrayGetCount(stored) : 0;
    for (CFIndex i = 0; i < count && static_cast<CFIndex>(paths.size()) < kRecentDocumentsMax; ++i) {
        const auto value = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(stored, i));
        if (!value || CFGetTypeID(value) != CFStringGetTypeID())
            continue;
        std::string path = CFStringToUTF8(static_cast<CFStringRef>(value));
        if (path.starts_with('/'))
            paths.push_back(std::move(path));
    }
    return paths;
}

void storePaths(const std::vector<std::string>& paths)
{
    const CFRef<CFMutableArrayRef> array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const std::string& path : paths) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.c_str()));
        CFArrayAppendValue(array.get(), text.get());
    }
    NSUserDefaults::standardUserDefaults()->setObject_forKey(array.get(), kRecentPathsKey);
}

}  // namespace

NSDocumentController* NSDocumentController::sharedDocumentController()
{
    static NSDocumentController shared;
    return &shared;
}

CFArrayRef NSDocumentController::recentDocumentURLs() const
{
    CFMutableArrayRef urls = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const std::string& path : storedPaths()) {
        const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.c_str()));
        const CFRef<CFURLRef> url =
            CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
        if (url)
            CFArrayAppendValue(urls, url.get());
    }
    return urls;
}

void NSDocumentController::noteNewRecentDocumentURL(CFURLRef url)
{
    const CFRef<CFStringRef> scheme = CFRef<CFStringRef>::adopt(url ? CFURLCopyScheme(url) : nullptr);
    if (!scheme || CFStringToUTF8(scheme.get()) != "file")
        return;
    const CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    const std::string path = text ? CFStringToUTF8(text.get()) : std::string();
    if (!path.starts_with('/'))
        return;
    std::vector<std::string> paths = storedPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    if (static_cast<CFIndex>(paths.size()) > kRecentDocumentsMax)
        paths.resize(static_cast<std::size_t>(kRecentDocumentsMax));
    storePaths(paths);
}

void NSDocumentController::clearRecentDocuments()
{
    storePaths({});
}
