#include "analysis/matrix/matrix_quick_load_menu.h"

#include "analysis/matrix/matrix_menus.h"
#include "core/cocoa_support.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/cf/string.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr NSInteger kLeadingItems = 2;

CFRef<CFStringRef> utf8Text(const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); }

CFRef<CFURLRef> fileURL(const fs::path& path)
{
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, utf8Text(path.string()).get(), kCFURLPOSIXPathStyle, false));
}

}  // namespace

bool KQMatrixQuickLoadMenu::refreshFileItems()
{
    if (numberOfItems() < kFixedItems) {
        core::cocoa::assertionFailed("[[self itemArray] count] >= 4");
        return false;
    }
    while (numberOfItems() > kFixedItems)
        removeItemAtIndex(kLeadingItems);
    NSMenuItem* first = itemAtIndex(0);
    NSObject* target = first->target();
    const auto* answering = dynamic_cast<const KQMatrixQuickLoadTarget*>(target);
    CFURLRef recent = answering ? answering->recentMatrixQuickOpenURL() : nullptr;
    first->setState(recent ? NSOffState : NSOnState);
    const std::string folder = MATRIX__load_folder();
    if (folder.empty())
        return true;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (!MATRIX__is_openable_matrix_file(path))
            continue;
        const CFRef<CFURLRef> url = fileURL(path);
        const auto item = CFRef<NSMenuItem*>::adopt(
            new NSMenuItem(utf8Text(path.stem().string()).get(), CFSTR("openMatrix:"), CFSTR("")));
        item->setTarget(target);
        item->setRepresentedObject(url.get());
        item->setState(recent && url && CFEqual(url.get(), recent) ? NSOnState : NSOffState);
        insertItem_atIndex(item.get(), numberOfItems() - (kFixedItems - kLeadingItems));
    }
    return true;
}

bool KQMatrixQuickLoadMenu::popUpMenuPositioningItem_atLocation_inView(NSMenuItem*, NSPoint location, NSView* view)
{
    if (!refreshFileItems())
        return false;
    platform::popUpMenu_belowView(this, view, -location.y);
    return true;
}
