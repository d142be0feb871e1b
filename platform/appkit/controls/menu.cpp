// Menus over QMenu and items over QAction; the item keeps its Cocoa properties and mirrors the
// ones the toolkit shows (title, key equivalent, state, enabled, submenu) into its action.
#include "platform/appkit/controls/menu.h"

#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/image_qt.h"
#include "platform/appkit/controls/menu_bar.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/string_qt.h"
#include "platform/toolbox/events.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>
#include <vector>

const CFStringRef NSMenuDidBeginTrackingNotification = CFSTR("NSMenuDidBeginTrackingNotification");

namespace {


using platform::toQString;

constexpr CFTypeID kMenuTypeID = 0x4D454E55;       // 'MENU'
constexpr CFTypeID kMenuItemTypeID = 0x4D49544D;   // 'MITM'

using Text = CFRef<CFStringRef>;

// A title as the toolkit shows it: menu titles have no mnemonics, so "&" stands for itself.
QString shownTitle(QString title) { return title.replace(QLatin1Char('&'), QLatin1String("&&")); }

// Retained; never released at exit, as the toolkit's menus must not outlive the application.
NSMenu* gMainMenu = nullptr;
NSResponder* gActionResponder = nullptr;

// Empty texts share one string.
Text copyOrEmpty(CFStringRef text)
{
    static const CFStringRef kEmpty = CFSTR("");
    if (!text || CFStringGetLength(text) == 0)
        return Text::retain(kEmpty);
    return Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, text));
}

// The fixed mapping: Command = Ctrl, Option = Alt, Control = Meta; an upper-case letter adds Shift.
QKeySequence shortcutFor(CFStringRef keyEquivalent, NSMenuItemModifierMask mask)
{
    if (CFStringGetLength(keyEquivalent) != 1)
        return {};
    QChar key(keyEquivalent->characters()[0]);
    Qt::KeyboardModifiers modifiers;
    if (mask & NSEventModifierFlagCommand)
        modifiers |= Qt::ControlModifier;
    if (mask & NSEventModifierFlagOption)
        modifiers |= Qt::AltModifier;
    if (mask & NSEventModifierFlagControl)
        modifiers |= Qt::MetaModifier;
    if ((mask & NSEventModifierFlagShift) || key.isUpper())
        modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key.toUpper().unicode())));
}

}  // namespace

struct NSMenuItem::Impl {
    Text title;
    Text actionName;
    Text keyEquivalent;
    NSMenuItemModifierMask mask = NSEventModifierFlagCommand;
    CFRef<NSObject*> target;
    CFRef<NSMenu*> submenu;
    NSMenu* menu = nullptr;
    NSInteger tag = 0;
    NSControlStateValue state = NSOffState;
    bool enabled = true;
    bool separator = false;
    bool alternate = false;
    NSInteger indentation = 0;
    CFRef<CFTypeRef> representedObject;
    CFRef<NSImage*> image;
    std::unique_ptr<QAction> action;   // null until the item shows (shownAction_)

    // A top-level item of the menu bar has no title of its own: it shows its submenu's.
    QString shownText() const
    {
        const bool untitled = CFStringGetLength(title) == 0 && submenu;
        const QString text = shownTitle(toQString(untitled ? submenu->title() : title.get()));
        return QString(static_cast<qsizetype>(indentation) * 4, QLatin1Char(' ')) + text;
    }
    void showText()
    {
        if (action)
            action->setText(shownText());
    }
    void showState()
    {
        if (!action)
            return;
        action->setCheckable(state != NSOffState);
        action->setChecked(state == NSOnState);
    }
};

// A menu makes its items before the toolkit first measures it, as the menu bar does to place it.
class ItemsMenu final : public QMenu {
public:
    explicit ItemsMenu(NSMenu* owner) : owner_(owner) {}
    QSize sizeHint() const override
    {
        owner_->showItems_();
        return QMenu::sizeHint();
    }

private:
    NSMenu* owner_;
};

struct NSMenu::Impl {
    explicit Impl(NSMenu* owner) : menu(owner) {}
    Text title;
    Text name;
    std::vector<CFRef<NSMenuItem*>> items;
    ItemsMenu menu;
    QPointer<QMenu> shownCopy;
    NSMenuItem* superItem = nullptr;   // the item whose submenu this is; not retained
    bool itemsShown = false;           // every item has its action (the menu has opened)
    bool showsStateColumn = true;
    NSMenuDelegate* delegate = nullptr;
};

NSMenuItem::NSMenuItem(CFStringRef title, CFStringRef action, CFStringRef keyEquivalent) : impl_(new Impl)
{
    setTitle(title);
    setAction(action);
    setKeyEquivalent(keyEquivalent);
}

NSMenuItem::~NSMenuItem()
{
    if (impl_->submenu && impl_->submenu->impl_->superItem == this)
        impl_->submenu->impl_->superItem = nullptr;
    if (impl_->submenu && impl_->action)
        impl_->action->setMenu(static_cast<QMenu*>(nullptr));
}

QAction& NSMenuItem::shownAction_()
{
    if (impl_->action)
        return *impl_->action;
    impl_->action = std::make_unique<QAction>();
    QAction& action = *impl_->action;
    action.setShortcutContext(Qt::ApplicationShortcut);
    action.setSeparator(impl_->separator);
    action.setText(impl_->shownText());
    action.setShortcut(shortcutFor(impl_->keyEquivalent, impl_->mask));
    impl_->showState();
    if (impl_->image)
        action.setIcon(platform::iconOfImage(impl_->image.get()));
    if (impl_->submenu)
        action.setMenu(&impl_->submenu->impl_->menu);
    action.setEnabled(impl_->enabled);
    QObject::connect(&action, &QAction::triggered, [this] { performAction(); });
    if (impl_->menu)
        impl_->menu->place_(this);
    return action;
}

// A key equivalent works only through an action in the menus of the menu bar.
void NSMenuItem::showShortcut_()
{
    const QKeySequence shortcut = shortcutFor(impl_->keyEquivalent, impl_->mask);
    if (impl_->action)
        impl_->action->setShortcut(shortcut);
    else if (!shortcut.isEmpty())
        shownAction_();
}

NSMenuItem* NSMenuItem::createSeparatorItem()
{
    auto* item = new NSMenuItem(nullptr, nullptr, nullptr);
    item->impl_->separator = true;
    return item;
}

CFTypeID NSMenuItem::typeID() const { return kMenuItemTypeID; }

CFStringRef NSMenuItem::title() const { return impl_->title; }

void NSMenuItem::setTitle(CFStringRef title)
{
    impl_->title = copyOrEmpty(title);
    impl_->showText();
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
    showShortcut_();
}

NSMenuItemModifierMask NSMenuItem::keyEquivalentModifierMask() const { return impl_->mask; }

void NSMenuItem::setKeyEquivalentModifierMask(NSMenuItemModifierMask mask)
{
    impl_->mask = mask;
    showShortcut_();
}

NSControlStateValue NSMenuItem::state() const { return impl_->state; }

void NSMenuItem::setState(NSControlStateValue state)
{
    impl_->state = state;
    impl_->showState();
}

bool NSMenuItem::isEnabled() const { return impl_->enabled; }

void NSMenuItem::setEnabled(bool enabled)
{
    impl_->enabled = enabled;
    if (impl_->action)
        impl_->action->setEnabled(enabled);
}

bool NSMenuItem::isSeparatorItem() const { return impl_->separator; }

bool NSMenuItem::isAlternate() const { return impl_->alternate; }

void NSMenuItem::setAlternate(bool alternate) { impl_->alternate = alternate; }

NSInteger NSMenuItem::indentationLevel() const { return impl_->indentation; }

void NSMenuItem::setIndentationLevel(NSInteger level)
{
    impl_->indentation = std::clamp<NSInteger>(level, 0, 15);
    impl_->showText();
}

NSImage* NSMenuItem::image() const { return impl_->image.get(); }

void NSMenuItem::setImage(NSImage* image)
{
    impl_->image = CFRef<NSImage*>::retain(image);
    if (impl_->action)
        impl_->action->setIcon(platform::iconOfImage(image));
}

CFTypeRef NSMenuItem::representedObject() const { return impl_->representedObject.get(); }

void NSMenuItem::setRepresentedObject(CFTypeRef object) { impl_->representedObject = CFRef<CFTypeRef>::retain(object); }

NSMenu* NSMenuItem::submenu() const { return impl_->submenu; }

NSMenu* NSMenuItem::menu() const { return impl_->menu; }

bool NSMenuItem::performAction()
{
    CFStringRef action = impl_->actionName;
    if (!action)
        return false;
    CFRef<NSMenuItem*> keepAlive = CFRef<NSMenuItem*>::retain(this);
    if (auto* target = dynamic_cast<NSResponder*>(impl_->target.get()))
        return target->tryToPerform_with(action, this);
    return gActionResponder && gActionResponder->tryToPerform_with(action, this);
}

QAction* NSMenuItem::action_() const { return &const_cast<NSMenuItem*>(this)->shownAction_(); }

NSMenu::NSMenu(CFStringRef title) : impl_(new Impl(this))
{
    setTitle(title);
    QObject::connect(&impl_->menu, &QMenu::aboutToShow, [this] {
        showItems_();
        beginTracking();
    });
    QObject::connect(&impl_->menu, &QMenu::aboutToHide, [this] { endTracking(); });
}

NSMenu::~NSMenu()
{
    for (const CFRef<NSMenuItem*>& item : impl_->items)
        item->impl_->menu = nullptr;
}

CFTypeID NSMenu::typeID() const { return kMenuTypeID; }

CFStringRef NSMenu::title() const { return impl_->title; }

void NSMenu::setTitle(CFStringRef title)
{
    impl_->title = copyOrEmpty(title);
    impl_->menu.setTitle(shownTitle(toQString(impl_->title)));
}

NSInteger NSMenu::numberOfItems() const { return static_cast<NSInteger>(impl_->items.size()); }

NSMenuItem* NSMenu::itemAtIndex(NSInteger index) const
{
    if (index < 0 || index >= numberOfItems())
        return nullptr;
    return impl_->items[static_cast<std::size_t>(index)];
}

void NSMenu::addItem(NSMenuItem* item)
{
    insertItem_atIndex(item, numberOfItems());
}

void NSMenu::insertItem_atIndex(NSMenuItem* item, NSInteger index)
{
    if (!item || index < 0 || index > numberOfItems())
        return;
    impl_->items.insert(impl_->items.begin() + index, CFRef<NSMenuItem*>::retain(item));
    item->impl_->menu = this;
    if (item->impl_->action)
        place_(item);
    if (impl_->itemsShown)
        showItem_(item);
    if (this == gMainMenu)
        platform::refreshMainMenuBars();
}

NSInteger NSMenu::indexOfItem(const NSMenuItem* item) const
{
    for (std::size_t i = 0; i < impl_->items.size(); ++i) {
        if (impl_->items[i].get() == item)
            return static_cast<NSInteger>(i);
    }
    return -1;
}

void NSMenu::removeItemAtIndex(NSInteger index)
{
    NSMenuItem* item = itemAtIndex(index);
    if (!item)
        return;
    if (item->impl_->action)
        impl_->menu.removeAction(item->impl_->action.get());
    item->impl_->menu = nullptr;
    impl_->items.erase(impl_->items.begin() + index);
    if (this == gMainMenu)
        platform::refreshMainMenuBars();
}

NSMenuDelegate* NSMenu::delegate() const { return impl_->delegate; }

void NSMenu::setDelegate(NSMenuDelegate* delegate) { impl_->delegate = delegate; }

void NSMenu::beginTracking()
{
    if (impl_->delegate)
        impl_->delegate->menuNeedsUpdate(this);
    NSNotificationCenter::defaultCenter()->postNotificationName(NSMenuDidBeginTrackingNotification, this);
}

void NSMenu::endTracking()
{
    if (impl_->delegate)
        impl_->delegate->menuDidClose(this);
}

CFStringRef NSMenu::menuName() const { return impl_->name; }

bool NSMenu::showsStateColumn() const { return impl_->showsStateColumn; }

void NSMenu::setShowsStateColumn(bool shows) { impl_->showsStateColumn = shows; }

NSMenuItem* NSMenu::highlightedItem() const
{
    const QMenu* shown = impl_->shownCopy ? impl_->shownCopy.data() : &impl_->menu;
    const QAction* active = shown->isVisible() ? shown->activeAction() : nullptr;
    if (!active)
        return nullptr;
    const void* copied = impl_->shownCopy ? active->data().value<void*>() : nullptr;
    for (const CFRef<NSMenuItem*>& item : impl_->items) {
        if (item.get() == copied || item->impl_->action.get() == active)
            return item;
    }
    return nullptr;
}

void NSMenu::setShownCopy_(QMenu* copy) { impl_->shownCopy = copy; }

void NSMenu::setMenuName(CFStringRef name)
{
    impl_->name = copyOrEmpty(name);
    if (CFEqual(impl_->name.get(), CFSTR("NSRecentDocumentsMenu")))
        NSDocumentController::sharedDocumentController()->setRecentDocumentsMenu(this);
}

NSMenuItem* NSMenu::addItemWithTitle_action_keyEquivalent(CFStringRef title, CFStringRef action,
                                                          CFStringRef keyEquivalent)
{
    CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(title, action, keyEquivalent));
    addItem(item);
    return item;
}

void NSMenu::place_(NSMenuItem* item)
{
    QAction* before = nullptr;
    for (NSInteger i = indexOfItem(item) + 1; i < numberOfItems() && !before; ++i)
        before = impl_->items[static_cast<std::size_t>(i)]->impl_->action.get();
    impl_->menu.insertAction(before, item->impl_->action.get());
    if (impl_->superItem)
        impl_->superItem->shownAction_();
}

void NSMenu::showItem_(NSMenuItem* item)
{
    item->shownAction_();
    if (NSMenu* submenu = item->submenu())
        submenu->showItems_();
}

// From the last item back, so that each action goes before one already placed.
void NSMenu::showItems_()
{
    if (impl_->itemsShown)
        return;
    impl_->itemsShown = true;
    for (auto item = impl_->items.rbegin(); item != impl_->items.rend(); ++item)
        showItem_(*item);
}

void NSMenuItem::setSubmenu(NSMenu* submenu)
{
    if (impl_->submenu && impl_->submenu->impl_->superItem == this)
        impl_->submenu->impl_->superItem = nullptr;
    impl_->submenu = CFRef<NSMenu*>::retain(submenu);
    if (submenu)
        submenu->impl_->superItem = this;
    if (impl_->action)
        impl_->action->setMenu(submenu ? &submenu->impl_->menu : nullptr);
    if (impl_->menu && impl_->menu->impl_->itemsShown)
        impl_->menu->showItem_(this);
    else if (submenu && !submenu->impl_->menu.actions().isEmpty())
        shownAction_();
    impl_->showText();
    if (impl_->menu && impl_->menu == gMainMenu)
        platform::refreshMainMenuBars();
}

NSMenu* NSMenu::mainMenu() { return gMainMenu; }

void NSMenu::setMainMenu(NSMenu* menu)
{
    if (menu)
        CFRetain(menu);
    if (gMainMenu)
        CFRelease(gMainMenu);
    gMainMenu = menu;
    platform::refreshMainMenuBars();
}

NSResponder* NSMenu::actionResponder() { return gActionResponder; }

void NSMenu::setActionResponder(NSResponder* responder) { gActionResponder = responder; }

namespace platform {

void fillMainMenuBar(QMenuBar* bar)
{
    bar->clear();
    if (!gMainMenu)
        return;
    for (const CFRef<NSMenuItem*>& item : gMainMenu->impl_->items) {
        if (item->submenu())
            bar->addAction(&item->shownAction_());
    }
}

bool performApplicationMenuKey(QKeyCombination key)
{
    NSMenuItem* first = gMainMenu && gMainMenu->numberOfItems() > 0 ? gMainMenu->itemAtIndex(0) : nullptr;
    NSMenu* application = first ? first->submenu() : nullptr;
    if (!application)
        return false;
    const QKeySequence pressed(key);
    for (NSInteger index = 0; index < application->numberOfItems(); ++index) {
        NSMenuItem* item = application->itemAtIndex(index);
        if (!item->submenu() && item->isEnabled() &&
            shortcutFor(item->keyEquivalent(), item->keyEquivalentModifierMask()) == pressed)
            return item->performAction();
    }
    return false;
}

}  // namespace platform
