#include "ui/controls/menu_minus_wx.h"

void NSMenu_minus_WX::awakeFromNib() { setDelegate(this); }

void NSMenu_minus_WX::menuNeedsUpdate(NSMenu* menu)
{
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (item->isSeparatorItem() || CFStringCompare(item->title(), CFSTR("-"), 0) != kCFCompareEqualTo)
            continue;
        menu->removeItemAtIndex(i);
        const auto separator = CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem());
        menu->insertItem_atIndex(separator.get(), i);
    }
}
