#include "ui/accessibility_groups.h"

#include "platform/appkit/services/user_defaults.h"

namespace {

constexpr CFTypeID kAccessibilityTypeID = 0x4B514158;   // 'KQAX'

}  // namespace

bool KQAccessibility::validForAutomateTesting()
{
    return NSUserDefaults::standardUserDefaults()->boolForKey(CFSTR("KQUserDefaultAllowAutomateTestingKey"));
}

KQAccessibility::KQAccessibility(NSWindow* accessedObject, CFStringRef groupName)
    : accessed_(accessedObject),
      group_(CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(NSAccessibilityRole::group, groupName)))
{
    std::vector<NSAccessibilityElement*> elements = NSWindow_accessibilityElements(accessedObject);
    elements.push_back(group_.get());
    NSWindow_setAccessibilityElements(accessedObject, elements);
}

CFTypeID KQAccessibility::typeID() const { return kAccessibilityTypeID; }

void KQAccessibility::setChildrenToGroup(const std::vector<NSAccessibilityElement*>& children)
{
    group_->setChildren(children);
}

void KQAccessibility::resetGroupChildren()
{
    group_->setChildren({});
}

void KQAccessibility::addChildToGroup(NSAccessibilityElement* child)
{
    addChildrenToGroup({child});
}

void KQAccessibility::addChildrenToGroup(const std::vector<NSAccessibilityElement*>& children)
{
    std::vector<NSAccessibilityElement*> all;
    for (const auto& kept : group_->children())
        all.push_back(kept.get());
    all.insert(all.end(), children.begin(), children.end());
    group_->setChildren(all);
}

void KQAccessibility::reloadAccessibilityHierarchy() const
{
    if (rebuild_)
        rebuild_();
}

namespace {

// The window's elements end with a "Movie" button whose frame follows the window: left + x offset,
// 60 below the top, 28 by 30.
void showMovieButton(NSWindow* window, CGFloat leftOffset)
{
    if (!window)
        return;
    const auto button = CFRef<NSAccessibilityElement*>::adopt(new NSAccessibilityElement(NSAccessibilityRole::button, CFSTR("Movie")));
    std::vector<NSAccessibilityElement*> elements = NSWindow_accessibilityElements(window);
    elements.push_back(button.get());
    NSWindow_setAccessibilityElements(window, elements);
    NSWindow_setAccessibilityElementsReader(window, [shown = button, leftOffset](NSWindow* read) {
        const NSRect w = read->frame();
        shown->setFrame(NSMakeRect(w.origin.x + leftOffset, w.origin.y + w.size.height - 60, 28, 30));
    });
}

}  // namespace

void KQSpreadSheetAccessibilityWindow_Show_Movie_Button(NSWindow* window)
{
    showMovieButton(window, 60);
}

void KQOrganizerAccessibilityWindow_Show_Movie_Button(NSWindow* window)
{
    showMovieButton(window, 24);
}
