// Toolbar items and toolbars (their strip on screen is drawn by the window's toolkit window).
#include "platform/appkit/controls/toolbar.h"

#include "platform/appkit/image.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/view_hosting.h"

#include <algorithm>

namespace {

constexpr CFTypeID kToolbarItemTypeID = 0x5449544D;   // 'TITM'
constexpr CFTypeID kToolbarTypeID = 0x54424152;       // 'TBAR'

}  // namespace

NSToolbarItem::NSToolbarItem(CFStringRef itemIdentifier)
    : identifier_(CFStringCopyOrEmpty(itemIdentifier)),
      label_(CFStringCopyOrEmpty(nullptr)),
      paletteLabel_(CFStringCopyOrEmpty(nullptr)),
      toolTip_(CFStringCopyOrEmpty(nullptr))
{
}

CFTypeID NSToolbarItem::typeID() const { return kToolbarItemTypeID; }

void NSToolbarItem::changed()
{
    if (toolbar_)
        toolbar_->itemsChanged_();
}

void NSToolbarItem::setLabel(CFStringRef label)
{
    label_ = CFStringCopyOrEmpty(label);
    changed();
}

void NSToolbarItem::setView(NSView* view)
{
    view_ = CFRef<NSView*>::retain(view);
    changed();
}

void NSToolbarItem::setPaletteLabel(CFStringRef label) { paletteLabel_ = CFStringCopyOrEmpty(label); }

void NSToolbarItem::setToolTip(CFStringRef toolTip)
{
    toolTip_ = CFStringCopyOrEmpty(toolTip);
    changed();
}

void NSToolbarItem::setImage(NSImage* image)
{
    image_ = CFRef<NSImage*>::retain(image);
    changed();
}

void NSToolbarItem::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    changed();
}

void NSToolbarItem::setAction(CFStringRef action)
{
    action_ = CFRef<CFStringRef>::adopt(action ? CFStringCreateCopy(kCFAllocatorDefault, action) : nullptr);
}

bool NSToolbarItem::performClick()
{
    if (!enabled_ || !action_ || !target_)
        return false;
    const CFRef<NSToolbarItem*> keepAlive = CFRef<NSToolbarItem*>::retain(this);
    return target_->tryToPerform_with(action_.get(), this);
}

const CFStringRef NSToolbarSeparatorItemIdentifier = CFSTR("NSToolbarSeparatorItem");
const CFStringRef NSToolbarSpaceItemIdentifier = CFSTR("NSToolbarSpaceItem");
const CFStringRef NSToolbarFlexibleSpaceItemIdentifier = CFSTR("NSToolbarFlexibleSpaceItem");

void NSToolbar::setDisplayMode(NSToolbarDisplayMode mode)
{
    displayMode_ = mode;
    itemsChanged_();
}

void NSToolbar::setSizeMode(NSToolbarSizeMode mode)
{
    sizeMode_ = mode;
    itemsChanged_();
}

NSToolbar::NSToolbar(CFStringRef identifier) : identifier_(CFStringCopyOrEmpty(identifier)) {}

NSToolbar::~NSToolbar()
{
    for (const CFRef<NSToolbarItem*>& item : items_)
        item->toolbar_ = nullptr;
}

CFTypeID NSToolbar::typeID() const { return kToolbarTypeID; }

void NSToolbar::addItem(NSToolbarItem* item)
{
    if (!item || item->toolbar_)
        return;
    item->toolbar_ = this;
    items_.push_back(CFRef<NSToolbarItem*>::retain(item));
    itemsChanged_();
}

void NSToolbar::removeItemAtIndex(NSInteger index)
{
    if (index < 0 || index >= static_cast<NSInteger>(items_.size()))
        return;
    items_[static_cast<std::size_t>(index)]->toolbar_ = nullptr;
    items_.erase(items_.begin() + index);
    itemsChanged_();
}

std::vector<NSToolbarItem*> NSToolbar::visibleItems() const
{
    std::vector<NSToolbarItem*> shown;
    for (const CFRef<NSToolbarItem*>& item : items_) {
        if (isAllowed(item->itemIdentifier()) && !isHiddenByUser(item->itemIdentifier()))
            shown.push_back(item.get());
    }
    return shown;
}

NSToolbarItem* NSToolbar::itemWithIdentifier(CFStringRef identifier) const
{
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const CFRef<NSToolbarItem*>& item) {
        return CFEqual(item->identifier_.get(), identifier);
    });
    return found == items_.end() ? nullptr : found->get();
}

void NSToolbar::setAllowedItemIdentifiers(const std::vector<CFStringRef>& identifiers)
{
    allowed_.clear();
    for (CFStringRef identifier : identifiers)
        allowed_.push_back(CFStringCopyOrEmpty(identifier));
    itemsChanged_();
}

void NSToolbar::setDefaultItemIdentifiers(const std::vector<CFStringRef>& identifiers)
{
    hiddenByUser_.clear();
    for (const CFRef<NSToolbarItem*>& item : items_) {
        CFStringRef identifier = item->itemIdentifier();
        if (std::none_of(identifiers.begin(), identifiers.end(), [&](CFStringRef shown) { return CFEqual(shown, identifier); }))
            hiddenByUser_.push_back(CFStringCopyOrEmpty(identifier));
    }
    itemsChanged_();
}

bool NSToolbar::isAllowed(CFStringRef identifier) const
{
    return identifier && std::any_of(allowed_.begin(), allowed_.end(),
                                     [&](const CFRef<CFStringRef>& allowed) { return CFEqual(allowed.get(), identifier); });
}

void NSToolbar::setVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    itemsChanged_();
}

bool NSToolbar::isHiddenByUser(CFStringRef identifier) const
{
    return identifier && std::any_of(hiddenByUser_.begin(), hiddenByUser_.end(),
                                     [&](const CFRef<CFStringRef>& hidden) { return CFEqual(hidden.get(), identifier); });
}

void NSToolbar::itemsChanged_()
{
    if (window_)
        platform::refreshToolbarStrip(window_);
}
