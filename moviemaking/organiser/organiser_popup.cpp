#include "organiser_popup.h"

#include "platform/toolbox/events.h"
#include "platform/appkit/services/screen_service.h"
#include "ui/controls/popup_menu_wrapper.h"

SInt32 Organiser_Popup_Choice(const std::vector<Organiser_Popup_Item>& items)
{
    const auto menu = CFRef<Popup_Menu_YL*>::adopt(new Popup_Menu_YL);
    Point mouse{};
    GetGlobalMouse(&mouse);
    menu->set_Up_Menu(NSPoint{static_cast<CGFloat>(mouse.h), platform::mainScreenHeight() - mouse.v});
    for (const Organiser_Popup_Item& entry : items) {
        if (entry.title && CFStringCompare(entry.title, CFSTR("--"), 0) == kCFCompareEqualTo) {
            menu->add_separator();
            continue;
        }
        NSMenuItem* item = menu->addItemWithTitle_(entry.title);
        item->setEnabled(entry.enabled);
        item->setState(entry.ticked ? NSOnState : NSOffState);
    }
    menu->performClickWithFrame_(0);
    return menu->get_menu_item_number_selected() + 1;
}
