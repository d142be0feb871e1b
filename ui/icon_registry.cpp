#include "ui/icon_registry.h"

#include "platform/appkit/bundle.h"
#include "platform/cf/string.h"

#include <map>
#include <string>
#include <utility>

namespace {

std::map<std::pair<OSType, OSType>, CFRef<NSImage*>>& registeredIcons()
{
    static std::map<std::pair<OSType, OSType>, CFRef<NSImage*>> icons;
    return icons;
}

std::string artworkName(std::string name)
{
    const std::string icns = ".icns";
    if (name.size() > icns.size() && name.compare(name.size() - icns.size(), icns.size(), icns) == 0)
        name.resize(name.size() - icns.size());
    return name;
}

}  // namespace

IconRef GUI__RegisterIcon(OSType creator, OSType type, const char* fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(artworkName(fileName)));
    NSImage* image = NSBundle::mainBundle()->pathForImageResource(name.get()) ? NSImage::imageNamed(name.get()) : nullptr;
    if (!image)
        return nullptr;
    registeredIcons()[{creator, type}] = CFRef<NSImage*>::retain(image);
    return image;
}

IconRef GetIconRef(OSType creator, OSType type)
{
    const auto found = registeredIcons().find({creator, type});
    return found != registeredIcons().end() ? found->second.get() : nullptr;
}
