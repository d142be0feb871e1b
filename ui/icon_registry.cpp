#include "ui/icon_registry.h"

#include "platform/appkit/bundle.h"
#include "platform/cf/string.h"

#include <map>
#include <string>
#include <utility>

namespace {

// A registered icon: its image once made, else the name of its artwork.
struct RegisteredIcon {
    CFRef<NSImage*> image;
    CFRef<CFStringRef> artwork;
};

std::map<std::pair<OSType, OSType>, RegisteredIcon>& registeredIcons()
{
    static std::map<std::pair<OSType, OSType>, RegisteredIcon> icons;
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
    return GUI__RegisterIconFile(creator, type, fileName) ? GetIconRef(creator, type) : nullptr;
}

bool GUI__RegisterIconFile(OSType creator, OSType type, const char* fileName)
{
    if (!fileName || !*fileName)
        return false;
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(artworkName(fileName)));
    if (!NSBundle::mainBundle()->pathForImageResource(name.get()))
        return false;
    registeredIcons()[{creator, type}] = {{}, name};
    return true;
}

IconRef GetIconRef(OSType creator, OSType type)
{
    const auto found = registeredIcons().find({creator, type});
    if (found == registeredIcons().end())
        return nullptr;
    RegisteredIcon& icon = found->second;
    if (!icon.image && icon.artwork) {
        icon.image = CFRef<NSImage*>::retain(NSImage::imageNamed(icon.artwork.get()));
        icon.artwork = {};
    }
    return icon.image.get();
}
