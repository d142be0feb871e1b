// Toolbar items.
#include "platform/appkit/toolbar.h"

namespace {

constexpr CFTypeID kToolbarItemTypeID = 0x5449544D;   // 'TITM'

CFRef<CFStringRef> copyText(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
}

}  // namespace

NSToolbarItem::NSToolbarItem(CFStringRef itemIdentifier)
    : identifier_(copyText(itemIdentifier)), label_(copyText(nullptr)), paletteLabel_(copyText(nullptr))
{
}

CFTypeID NSToolbarItem::typeID() const { return kToolbarItemTypeID; }

void NSToolbarItem::setLabel(CFStringRef label) { label_ = copyText(label); }

void NSToolbarItem::setPaletteLabel(CFStringRef label) { paletteLabel_ = copyText(label); }
