#include "ui/controls/custom_font_popup.h"

#include "core/logging.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/window.h"
#include "ui/controls/control_factories.h"

#include <algorithm>

namespace {

constexpr SInt16 kPopupFont = 3;
constexpr SInt16 kPopupFontSize = 10;
constexpr SInt16 kPopupRightMargin = 30;

// Takes the item chosen from the shown menu.
class ChosenItem final : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x43484F53; }   // 'CHOS'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!CFEqual(action, CFSTR("customPopupChoice:")))
            return false;
        chosen = static_cast<NSMenuItem*>(sender);
        return true;
    }
    NSMenuItem* chosen = nullptr;
};

}  // namespace

SInt32 Initialise_Custom_Font_PopUp_Menu(WindowRef window, Point point, NSPopUpButton*& control, NSMenu*& menu,
                                         SInt16 width)
{
    control = nullptr;
    menu = nullptr;
    // The menu's first item stands for the resource's placeholder, which the control drops.
    const auto items = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    items->addItemWithTitle_action_keyEquivalent(CFSTR(""), nullptr, CFSTR(""));
    Rect bounds{point.v, static_cast<SInt16>(point.h - width), point.v, static_cast<SInt16>(point.h + kPopupRightMargin)};
    NSPopUpButton* popup = CONTROL__Create_POPUPMENU_Control(NSWindow::fromWindowRef(window), items.get(), bounds,
                                                             CFSTR(""), true, kPopupFont, kPopupFontSize);
    if (!popup) {
        XBLogWarning("Popup error.");
        return 1;
    }
    popup->setHidden(true);
    CONTROL__Set_Popup_Menu_ID(popup, kCustomFontPopupMenuID);
    popup->menu()->removeItemAtIndex(0);
    control = popup;
    menu = popup->menu();
    return 0;
}

void Handle_PopUp_Menu_Processing(WindowRef window, NSPopUpButton* control, SInt32& choice, std::string& text)
{
    text.clear();
    NSMenu* menu = control ? control->menu() : nullptr;
    if (!menu) {
        choice = 0;
        return;
    }
    const auto chooser = CFRef<ChosenItem*>::adopt(new ChosenItem);
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        menu->itemAtIndex(i)->setTarget(chooser.get());
        menu->itemAtIndex(i)->setAction(CFSTR("customPopupChoice:"));
    }
    const NSInteger current = std::max<NSInteger>((choice & 0xFFFF) - 1, 0);
    control->setHidden(false);
    platform::popUpMenu_withItemAtPointer(menu, control, current);
    choice = 0;
    if (const NSInteger index = chooser->chosen ? menu->indexOfItem(chooser->chosen) : -1; index >= 0) {
        choice = (static_cast<SInt32>(CONTROL__Get_Popup_Menu_ID(control)) << 16) | static_cast<SInt32>(index + 1);
        text = CFStringToUTF8(chooser->chosen->title());
        std::erase(text, '\r');
    }
    FinishUp_Custom_PopUp_Menu(window, control);
}

void FinishUp_Custom_PopUp_Menu(WindowRef, NSPopUpButton* control)
{
    if (!control)
        return;
    control->setHidden(true);
    control->removeFromSuperview();
}
