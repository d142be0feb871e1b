#include "ui/controls/popup_menu_wrapper.h"

#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/services/system_profile.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/developer_log.h"
#include "ui/cursors.h"
#include "ui/windows/window_order.h"

#include <cmath>

namespace {

constexpr CGFloat kSmallSystemFontSize = 10;
const CFStringRef kChooseAction = CFSTR("respond_to_popUp_menu:");

// The target of the wrapper's items: an item holds its target, and the wrapper holds the menu, so
// the items reach the wrapper through this without holding it.
class PopupMenuChooser final : public NSResponder {
public:
    explicit PopupMenuChooser(Popup_Menu_YL* wrapper) : wrapper_(wrapper) {}
    CFTypeID typeID() const override { return 0x50505543; }   // 'PPUC'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        return wrapper_ && wrapper_->tryToPerform_with(action, sender);
    }
    void forgetWrapper() { wrapper_ = nullptr; }

private:
    Popup_Menu_YL* wrapper_;
};

}  // namespace

Popup_Menu_YL::Popup_Menu_YL()
    : the_Menu(CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")))), chooser_(CFRef<NSResponder*>::adopt(new PopupMenuChooser(this)))
{
}

Popup_Menu_YL::~Popup_Menu_YL()
{
    static_cast<PopupMenuChooser*>(chooser_.get())->forgetWrapper();
    if (ns_Window)
        ns_Window->close();
}

CFTypeID Popup_Menu_YL::typeID() const { return 0x50505559; }   // 'PPUY'

void Popup_Menu_YL::set_Up_Menu(NSPoint point)
{
    if (ns_Window)
        ns_Window->close();
    ns_Window = new NSWindow(NSRect{{point.x + 20, point.y}, {40, 5}}, NSWindowStyleMaskBorderless);
    ns_Window->setReleasedWhenClosed(true);
}

void Popup_Menu_YL::add_separator()
{
    const auto separator = CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem());
    the_Menu->addItem(separator.get());
}

NSMenuItem* Popup_Menu_YL::addItemWithTitle_(CFStringRef title)
{
    return addItemWithTitle_keyEquivalent(title, CFSTR(""));
}

NSMenuItem* Popup_Menu_YL::addItemWithTitle_keyEquivalent(CFStringRef title, CFStringRef keyEquivalent)
{
    NSMenuItem* item = the_Menu->addItemWithTitle_action_keyEquivalent(title, kChooseAction, keyEquivalent);
    item->setTarget(chooser_.get());
    return item;
}

SInt32 Popup_Menu_YL::get_Menu_Size() const
{
    return static_cast<SInt32>(std::trunc(platform::menuHeight(the_Menu.get())));
}

void Popup_Menu_YL::setState_ON_for_item(long index)
{
    NSMenuItem* item = the_Menu->itemAtIndex(index < 0 ? 0 : index);
    if (item)
        item->setState(NSOnState);
}

bool Popup_Menu_YL::shouldUsePopupMenuWorkaround()
{
    return std::trunc(NSAppKitVersionNumber) > 1504 && platform::screens().screens().size() > 1;
}

NSView* Popup_Menu_YL::viewToShowIn() const
{
    if (shouldUsePopupMenuWorkaround()) {
        if (NSWindow* window = KQWindowGetWindowPointerIsOver())
            return NSWindow_contentView(window);
    }
    return ns_Window ? NSWindow_contentView(ns_Window) : nullptr;
}

void Popup_Menu_YL::performClickWithFrame_(long small)
{
    Set_Arrow_Cursor(0);
    const CFRef<Popup_Menu_YL*> keepAlive = CFRef<Popup_Menu_YL*>::retain(this);
    const CGFloat fontSize = small ? kSmallSystemFontSize : 0;
    if (menu_type == kContextMenuType) {
        platform::popUpContextMenu_forView(the_Menu.get(), viewToShowIn(), fontSize);
        return;
    }
    NSInteger ticked = 0;
    for (NSInteger i = 0; i < the_Menu->numberOfItems(); ++i) {
        if (the_Menu->itemAtIndex(i)->state() == NSOnState) {
            ticked = i;
            break;
        }
    }
    platform::popUpMenu_withItemAtPointer(the_Menu.get(), viewToShowIn(), ticked, fontSize);
}

bool Popup_Menu_YL::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!action || !CFEqual(action, kChooseAction))
        return false;
    respond_to_popUp_menu(static_cast<NSMenuItem*>(sender));
    return true;
}

void Popup_Menu_YL::respond_to_popUp_menu(NSMenuItem* item)
{
    if (!item)
        return;
    if (CFStringRef title = item->title(); title && CFStringGetLength(title) > 0)
        menu_selected_nsStr = CFRef<CFStringRef>::adopt(CFStringCreateCopy(kCFAllocatorDefault, title));
    menu_item_number_selected = static_cast<SInt32>(the_Menu->indexOfItem(item));
}
