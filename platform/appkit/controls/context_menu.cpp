// The toolkit shows a context menu as a new popup menu that mirrors the menu's items (titles,
// states, icons, enabled flags, separators, submenus), follows the changes of their states, icons
// and enabled flags while it is open, and chooses an item by performing its action.
#include "platform/appkit/controls/context_menu.h"

#include "platform/appkit/image_qt.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/string_qt.h"

#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

platform::ContextMenuPresenter gPresenter;

// Takes the actions of untargeted items while a context menu is open: the view's chain first,
// then the responder that took them before.
class ContextResponder final : public NSResponder {
public:
    ContextResponder(NSView* view, NSResponder* previous) : view_(view), previous_(previous) {}
    CFTypeID typeID() const override { return 0x43584D52; }   // 'CXMR'

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        for (NSResponder* r = view_; r; r = r->nextResponder())
            if (r->tryToPerform_with(action, sender))
                return true;
        return previous_ && previous_->tryToPerform_with(action, sender);
    }

private:
    NSView* view_;
    NSResponder* previous_;
};

// The properties of the item that its copy shows and that change while the menu is open.
void showItemState(QAction* copy, NSMenuItem* item, bool showsStateColumn)
{
    copy->setEnabled(item->isEnabled());
    copy->setIcon(item->image() ? platform::iconOfImage(item->image()) : QIcon());
    copy->setCheckable(showsStateColumn && item->state() != NSOffState);
    copy->setChecked(item->state() == NSOnState);
}

enum class Copy { Shown, Measured };

// The copy's actions carry their items and follow their changes; a shown copy answers the menu's
// highlighted item.
void mirror(NSMenu* menu, QMenu* into, const platform::MenuHighlightHandler& highlighted = {}, NSInteger first = 0,
            Copy copy = Copy::Shown)
{
    if (copy == Copy::Shown)
        menu->setShownCopy_(into);
    for (NSInteger i = first; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (item->isSeparatorItem()) {
            into->addSeparator();
            continue;
        }
        // Menu titles have no mnemonics: "&" stands for itself.
        const QString title = platform::toQString(item->title()).replace(u'&', QStringLiteral("&&"));
        if (NSMenu* submenu = item->submenu()) {
            QMenu* cascade = into->addMenu(title);
            cascade->menuAction()->setData(QVariant::fromValue<void*>(item));
            cascade->setEnabled(item->isEnabled());
            if (item->image())
                cascade->setIcon(platform::iconOfImage(item->image()));
            mirror(submenu, cascade, highlighted, 0, copy);
            continue;
        }
        QAction* action = into->addAction(title);
        action->setData(QVariant::fromValue<void*>(item));
        const bool showsStateColumn = menu->showsStateColumn();
        showItemState(action, item, showsStateColumn);
        const CFRef<NSMenuItem*> kept = CFRef<NSMenuItem*>::retain(item);
        QObject::connect(item->action_(), &QAction::changed, action,
                         [action, item, showsStateColumn] { showItemState(action, item, showsStateColumn); });
        QObject::connect(action, &QAction::triggered, action, [kept] { kept->performAction(); });
        if (highlighted)
            QObject::connect(action, &QAction::hovered, action, [kept, highlighted] { highlighted(kept.get()); });
    }
}

}  // namespace

namespace platform {

namespace {

// From the first listed item on (1 for a pull-down menu, whose item 0 is its title).
void popUp(NSMenu* menu, NSView* view, QPoint at, CGFloat fontSize = 0, NSInteger atItem = -1,
           const MenuHighlightHandler& highlighted = {}, NSInteger firstListed = 0)
{
    const CFRef<NSMenu*> keepAlive = CFRef<NSMenu*>::retain(menu);
    NSResponder* previous = NSMenu::actionResponder();
    const auto responder = CFRef<ContextResponder*>::adopt(new ContextResponder(view, previous));
    NSMenu::setActionResponder(responder.get());
    if (NSMenuDelegate* delegate = menu->delegate())
        delegate->menuNeedsUpdate(menu);
    if (gPresenter) {
        gPresenter(menu);
    } else {
        QMenu popup;
        if (fontSize > 0) {
            QFont font = popup.font();
            font.setPointSizeF(fontSize);
            popup.setFont(font);
        }
        mirror(menu, &popup, highlighted, firstListed);
        const QList<QAction*> actions = popup.actions();
        popup.exec(at, atItem >= 0 && atItem < actions.size() ? actions.at(atItem) : nullptr);
    }
    if (NSMenuDelegate* delegate = menu->delegate())
        delegate->menuDidClose(menu);
    NSMenu::setActionResponder(previous);
    if (highlighted)
        highlighted(nullptr);
}

}  // namespace

void popUpContextMenu_forView(NSMenu* menu, NSView* view, CGFloat fontSize, const MenuHighlightHandler& highlighted)
{
    if (menu)
        popUp(menu, view, QCursor::pos(), fontSize, -1, highlighted);
}

void cancelMenuTracking()
{
    // A cascade closes its parent menus with it; the bound keeps a popup that refuses to close
    // from holding the loop.
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !qobject_cast<QMenu*>(popup))
            return;
        popup->close();
    }
}

void popUpMenu_withItemAtPointer(NSMenu* menu, NSView* view, NSInteger item, CGFloat fontSize,
                                 const MenuHighlightHandler& highlighted)
{
    if (menu)
        popUp(menu, view, QCursor::pos(), fontSize, item >= 0 && item < menu->numberOfItems() ? item : 0, highlighted);
}

CGFloat menuHeight(NSMenu* menu)
{
    if (!menu)
        return 0;
    QMenu measured;
    mirror(menu, &measured, {}, 0, Copy::Measured);
    return measured.sizeHint().height();
}

void popUpMenu_belowView(NSMenu* menu, NSView* view, CGFloat gap)
{
    if (!menu)
        return;
    QWidget* widget = view ? view->widget_() : nullptr;
    const QPoint at = widget && widget->isVisible()
                          ? widget->mapToGlobal(QPoint(0, widget->height() + static_cast<int>(gap)))
                          : QCursor::pos();
    popUp(menu, view, at);
}

void popUpPullDownMenu_belowRect(NSMenu* menu, NSView* view, NSRect rect)
{
    if (!menu)
        return;
    QWidget* widget = view ? view->widget_() : nullptr;
    QPoint at = QCursor::pos();
    if (widget && widget->isVisible()) {
        const NSRect topDown = view->topDownRectFromLocal_(rect);
        at = widget->mapToGlobal(QPoint(static_cast<int>(topDown.origin.x),
                                        static_cast<int>(topDown.origin.y + topDown.size.height)));
    }
    popUp(menu, view, at, 0, -1, {}, 1);
}

void setContextMenuPresenter(ContextMenuPresenter presenter) { gPresenter = std::move(presenter); }

}  // namespace platform
