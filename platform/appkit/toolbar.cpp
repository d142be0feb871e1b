// Toolbar items.
#include "platform/appkit/toolbar.h"

namespace {

constexpr CFTypeID kToolbarItemTypeID = 0x5449544D;   // 'TITM'

}  // namespace

NSToolbarItem::NSToolbarItem(CFStringRef itemIdentifier)
    : identifier_(CFStringCopyOrEmpty(itemIdentifier)), label_(CFStringCopyOrEmpty(nullptr)), paletteLabel_(CFStringCopyOrEmpty(nullptr))
{
}

CFTypeID NSToolbarItem::typeID() const { return kToolbarItemTypeID; }

void NSToolbarItem::setLabel(CFStringRef label) { label_ = CFStringCopyOrEmpty(label); }

void NSToolbarItem::setPaletteLabel(CFStringRef label) { paletteLabel_ = CFStringCopyOrEmpty(label); }
