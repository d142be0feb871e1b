// Menu extensions: menus and items built from property lists, and items added in one call.
#include "core/cocoa_extensions.h"

#include "core/cocoa_support.h"
#include "core/error_log.h"
#include "platform/cf/number.h"

#include <vector>

using core::cocoa::autoreleased;

namespace {

const NSObject* objectOf(CFTypeRef value) { return static_cast<const NSObject*>(value); }

CFStringRef asString(CFTypeRef value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

const NSNumber* asNumber(CFTypeRef value) { return value ? dynamic_cast<const NSNumber*>(objectOf(value)) : nullptr; }

void skipProperty(CFTypeRef key)
{
    CFRef<CFStringRef> message = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
        kCFAllocatorDefault, nullptr, CFSTR("kq_menuItemWithProperties: no menu item property %@ of that type"),
        objectOf(key)));
    Bug(message);
}

// Sets one property as key-value coding would; false for a key or value the item does not take.
bool setProperty(NSMenuItem* item, CFStringRef key, CFTypeRef value)
{
    CFStringRef text = asString(value);
    const NSNumber* number = asNumber(value);
    if (CFEqual(key, CFSTR("title")) && text)
        item->setTitle(text);
    else if (CFEqual(key, CFSTR("action")) && text)
        item->setAction(text);
    else if (CFEqual(key, CFSTR("keyEquivalent")) && text)
        item->setKeyEquivalent(text);
    else if (CFEqual(key, CFSTR("keyEquivalentModifierMask")) && number)
        item->setKeyEquivalentModifierMask(static_cast<NSMenuItemModifierMask>(number->longLongValue()));
    else if (CFEqual(key, CFSTR("tag")) && number)
        item->setTag(static_cast<NSInteger>(number->longLongValue()));
    else if (CFEqual(key, CFSTR("state")) && number)
        item->setState(static_cast<NSControlStateValue>(number->longLongValue()));
    else if (CFEqual(key, CFSTR("enabled")) && number)
        item->setEnabled(number->boolValue());
    else if (CFEqual(key, CFSTR("target")) && value)
        item->setTarget(const_cast<NSObject*>(objectOf(value)));
    else
        return false;
    return true;
}

}  // namespace

NSMenuItem* kq_menuItemWithProperties(CFDictionaryRef properties)
{
    NSMenuItem* item = autoreleased(new NSMenuItem(nullptr, nullptr, nullptr));
    CFIndex count = CFDictionaryGetCount(properties);
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    std::vector<const void*> values(static_cast<std::size_t>(count));
    CFDictionaryGetKeysAndValues(properties, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i) {
        CFStringRef key = asString(keys[static_cast<std::size_t>(i)]);
        if (!key || !setProperty(item, key, values[static_cast<std::size_t>(i)]))
            skipProperty(keys[static_cast<std::size_t>(i)]);
    }
    return item;
}

NSMenu* kq_menuWithItemProperties(CFArrayRef items)
{
    NSMenu* menu = autoreleased(new NSMenu(nullptr));
    for (CFIndex i = 0; i < CFArrayGetCount(items); ++i) {
        CFTypeRef element = CFArrayGetValueAtIndex(items, i);
        if (auto* item = element ? dynamic_cast<NSMenuItem*>(const_cast<NSObject*>(objectOf(element))) : nullptr)
            menu->addItem(item);
        else if (element && CFGetTypeID(element) == CFDictionaryGetTypeID())
            menu->addItem(kq_menuItemWithProperties(static_cast<CFDictionaryRef>(element)));
        else
            Bug(CFSTR("kq_menuWithItemProperties: an element is neither a menu item nor a dictionary"));
    }
    return menu;
}

NSMenuItem* kq_addItemWithProperties(NSMenu* self, CFDictionaryRef properties)
{
    if (!self)
        return nullptr;
    NSMenuItem* item = kq_menuItemWithProperties(properties);
    self->addItem(item);
    return item;
}

NSMenuItem* kq_addItemWithTitle_action(NSMenu* self, CFStringRef title, CFStringRef action)
{
    return kq_addItemWithTitle_action_target_keyEquivalent(self, title, action, nullptr, CFSTR(""));
}

NSMenuItem* kq_addItemWithTitle_action_target(NSMenu* self, CFStringRef title, CFStringRef action, NSObject* target)
{
    return kq_addItemWithTitle_action_target_keyEquivalent(self, title, action, target, CFSTR(""));
}

NSMenuItem* kq_addItemWithTitle_action_target_keyEquivalent(NSMenu* self, CFStringRef title, CFStringRef action,
                                                            NSObject* target, CFStringRef keyEquivalent)
{
    if (!self)
        return nullptr;
    NSMenuItem* item = self->addItemWithTitle_action_keyEquivalent(title, action, keyEquivalent);
    item->setTarget(target);
    return item;
}
