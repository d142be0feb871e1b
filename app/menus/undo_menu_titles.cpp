// Undo and Redo titles: found by the items' actions, retitled after every change of an undo manager.
#include "app/menus/undo_menu_titles.h"

#include "app/menus/menu_titles.h"
#include "drawing/drawing_overlay.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"
#include "ui/translation.h"

#include <string>

namespace {

// The item with the action in the menu or its submenus; null when none.
NSMenuItem* itemWithAction(NSMenu* menu, CFStringRef action)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (item->action() && CFEqual(item->action(), action))
            return item;
        if (NSMenuItem* found = itemWithAction(item->submenu(), action))
            return found;
    }
    return nullptr;
}

void retitle(CFStringRef action, CFStringRef english, CFStringRef actionName)
{
    NSMenuItem* item = itemWithAction(NSMenu::mainMenu(), action);
    if (!item)
        return;
    std::string title = CFStringToUTF8(TRANSLATE_NSString_MENU(english));
    if (actionName && CFStringGetLength(actionName) > 0)
        title += " " + CFStringToUTF8(actionName);
    const auto shown = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title));
    TRANSLATE__Remember_translation(english, shown);
    item->setTitle(shown);
}

}  // namespace

SInt32 MENU_EDIT__Update_Undo_Redo_Titles()
{
    NSWindow* key = NSWindow::keyWindow();
    NSUndoManager* drawing = KQDrawingOverlayUndoManagerInWindow(key);
    NSUndoManager* manager = drawing && (drawing->canUndo() || drawing->canRedo()) ? drawing : NSWindow_undoManager(key);
    retitle(CFSTR("kqUndo:"), CFSTR("Undo"), manager ? manager->undoActionName() : nullptr);
    retitle(CFSTR("kqRedo:"), CFSTR("Redo"), manager ? manager->redoActionName() : nullptr);
    return 0;
}

SInt32 MENU_EDIT__Follow_Undo_Managers()
{
    static const bool following = [] {
        for (CFStringRef name : {NSUndoManagerCheckpointNotification, NSUndoManagerDidUndoChangeNotification,
                                 NSUndoManagerDidRedoChangeNotification, NSUndoManagerDidCloseUndoGroupNotification})
            NSNotificationCenter::defaultCenter()->addObserver(name, nullptr,
                                                               [](const NSNotification&) { MENU_EDIT__Update_Undo_Redo_Titles(); });
        return true;
    }();
    (void)following;
    return MENU_EDIT__Update_Undo_Redo_Titles();
}
