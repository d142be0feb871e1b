#include "ui/controls/translated_toolbar_item.h"

#include "core/text/translation.h"
#include "platform/appkit/image.h"
#include "platform/cf/string.h"

namespace {

bool isTestItem(CFStringRef identifier)
{
    return identifier && CFStringCompare(identifier, CFSTR("com.ostrell.my_test_id"), 0) == kCFCompareEqualTo;
}

CFStringRef translated(CFRef<CFStringRef>& kept, CFStringRef text)
{
    kept = CFRef<CFStringRef>::adopt(f_localizedCopy(text));
    return kept.get();
}

}  // namespace

CFStringRef NSToolbarItem_WX::label() const { return translated(label_, NSToolbarItem::label()); }

CFStringRef NSToolbarItem_WX::paletteLabel() const { return translated(paletteLabel_, NSToolbarItem::paletteLabel()); }

CFStringRef NSToolbarItem_WX::toolTip() const { return translated(toolTip_, NSToolbarItem::toolTip()); }

CFStringRef NSToolbarItem_WX::itemIdentifier() const
{
    CFStringRef identifier = NSToolbarItem::itemIdentifier();
    return isTestItem(identifier) ? CFSTR("com.ostrell.garbage") : identifier;
}

void NSToolbarItem_WX::setImage(NSImage* image)
{
    NSToolbarItem::setImage(isTestItem(NSToolbarItem::itemIdentifier()) ? NSImage::imageNamed(CFSTR("NSAdvanced")) : image);
}
