// Menus over QMenu and items over QAction; the item keeps its Cocoa properties and mirrors the
// ones the toolkit shows (title, key equivalent, state, enabled) into its action.
#include "platform/appkit/menu.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>

#include <vector>

namespace {

constexpr CFTypeID kMenuTypeID = 0x4D454E55;       // 'MENU'
constexpr CFTypeID kMenuItemTypeID = 0x4D49544D;   // 'MITM'

using Text = CFRef<CFStringRef>;

Text copyOrEmpty(CFStringRef text)
{
    return Text::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : CFStringCreateWithUTF8(""));
}

QString toQString(CFStringRef text)
{
    return text ? QString::fromUtf16(text->characters().data(), text->length()) : QString();
}

// Command is the Control key here; an upper-case letter adds Shift.
QKeySequence shortcutFor(CFStringRef keyEquivalent)
{
    if (CFStringGetLength(keyEquivalent) != 1)
        return {};
    QChar key(keyEquivalent->characters()[0]);
    Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
    if (key.isUpper())
        modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key.toUpper().unicode())));
}

}  // namespace

struct NSMenuItem::Impl {
    QAction action;
    Text title;
    Text actionName;
    Text keyEquivalent;
    CFRef<NSObject*> target;
    NSInteger tag = 0;
    NSControlStateValue state = NSOffState;
};

NSMenuItem::NSMenuItem(CFStringRef title, CFStringRef action, CFStringRef keyEquivalent) : impl_(new Impl)
{
    setTitle(title);
    setAction(action);
    setKeyEquivalent(keyEquivalent);
}

NSMenuItem::~NSMenuItem() = default;

CFTypeID NSMenuItem::typeID() const { return kMenuItemTypeID; }

CFStringRef NSMenuItem::title() const { return impl_->title; }

void NSMenuItem::setTitle(CFStringRef title)
{
    impl_->title = copyOrEmpty(title);
    impl_->action.setText(toQString(impl_->title));
}

NSInteger NSMenuItem::tag() const { return impl_->tag; }

void NSMenuItem::setTag(NSInteger tag) { impl_->tag = tag; }

CFStringRef NSMenuItem::action() const { return impl_->actionName; }

void NSMenuItem::setAction(CFStringRef action)
{
    impl_->actionName = action ? Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, action)) : Text();
}

NSObject* NSMenuItem::target() const { return impl_->target; }

void NSMenuItem::setTarget(NSObject* target) { impl_->target = CFRef<NSObject*>::retain(target); }

CFStringRef NSMenuItem::keyEquivalent() const { return impl_->keyEquivalent; }

void NSMenuItem::setKeyEquivalent(CFStringRef keyEquivalent)
{
    impl_->keyEquivalent = copyOrEmpty(keyEquivalent);
    impl_->action.setShortcut(shortcutFor(impl_->keyEquivalent));
}

NSControlStateValue NSMenuItem::state() const { return impl_->state; }

void NSMenuItem::setState(NSControlStateValue state)
{
    impl_->state = state;
    impl_->action.setCheckable(state != NSOffState);
    impl_->action.setChecked(state == NSOnState);
}

bool NSMenuItem::isEnabled() const { return impl_->action.isEnabled(); }

void NSMenuItem::setEnabled(bool enabled) { impl_->action.setEnabled(enabled); }

struct NSMenu::Impl {
    Text title;
    std::vector<CFRef<NSMenuItem*>> items;
    QMenu menu;
};

NSMenu::NSMenu(CFStringRef title) : impl_(new Impl)
{
    impl_->title = copyOrEmpty(title);
    impl_->menu.setTitle(toQString(impl_->title));
}

NSMenu::~NSMenu() = default;

CFTypeID NSMenu::typeID() const { return kMenuTypeID; }

CFStringRef NSMenu::title() const { return impl_->title; }

NSInteger NSMenu::numberOfItems() const { return static_cast<NSInteger>(impl_->items.size()); }

NSMenuItem* NSMenu::itemAtIndex(NSInteger index) const
{
    if (index < 0 || index >= numberOfItems())
        return nullptr;
    return impl_->items[static_cast<std::size_t>(index)];
}

void NSMenu::addItem(NSMenuItem* item)
{
    if (!item)
        return;
    impl_->items.push_back(CFRef<NSMenuItem*>::retain(item));
    impl_->menu.addAction(&item->impl_->action);
}

NSMenuItem* NSMenu::addItemWithTitle_action_keyEquivalent(CFStringRef title, CFStringRef action,
                                                          CFStringRef keyEquivalent)
{
    CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(title, action, keyEquivalent));
    addItem(item);
    return item;
}
