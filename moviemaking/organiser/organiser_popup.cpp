#include "organiser_popup.h"

#include "platform/appkit/context_menu.h"
#include "platform/appkit/menu.h"

namespace {

const CFStringRef kChooseAction = CFSTR("organiserPopupChoice:");

// Keeps the tag of the item whose action reaches it.
class PopupChoice : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x4F525043; }   // 'ORPC'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        const auto* item = dynamic_cast<const NSMenuItem*>(sender);
        if (!item || CFStringCompare(action, kChooseAction, 0) != kCFCompareEqualTo)
            return false;
        chosen = static_cast<SInt32>(item->tag());
        return true;
    }
    SInt32 chosen = 0;
};

}  // namespace

SInt32 Organiser_Popup_Choice(const std::vector<Organiser_Popup_Item>& items)
{
    const auto choice = CFRef<PopupChoice*>::adopt(new PopupChoice);
    const auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Popup")));
    NSInteger number = 0;
    for (const Organiser_Popup_Item& entry : items) {
        ++number;
        if (entry.title && CFStringCompare(entry.title, CFSTR("--"), 0) == kCFCompareEqualTo) {
            const auto separator = CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem());
            menu->addItem(separator.get());
            continue;
        }
        NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(entry.title, kChooseAction, CFSTR(""));
        item->setTag(number);
        item->setTarget(choice.get());
        item->setEnabled(entry.enabled);
        item->setState(entry.ticked ? NSOnState : NSOffState);
    }
    platform::popUpContextMenu_forView(menu.get(), nullptr);
    return choice->chosen;
}
