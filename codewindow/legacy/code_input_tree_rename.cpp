#include "codewindow/legacy/code_input_tree_rename.h"

#include "spreadsheet/spread_sheet.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/controls/menu.h"
#include "ui/dialogs/alerts.h"

namespace {

// Remembers the menu item whose action reached it.
class ChoiceRecorder : public NSResponder {
public:
    CFTypeID typeID() const override { return 0x4C545243; }   // 'LTRC'
    bool tryToPerform_with(CFStringRef, NSObject* sender) override
    {
        choice = dynamic_cast<const NSMenuItem*>(sender);
        return choice != nullptr;
    }
    void aimEveryItemOf(NSMenu* menu)
    {
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            item->setTarget(this);
            if (NSMenu* submenu = item->submenu())
                aimEveryItemOf(submenu);
        }
    }
    const NSMenuItem* choice = nullptr;
};

}  // namespace

SInt32 Handle_Click_in_button_to_rename_using_visible_LABELS_TREE(Code_Input_class__& window, Point point)
{
    const WindowRef tree = LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(1);
    Click_Object_class__* button = window.button(window.Get_Code_Object_POINT_is_over(point));
    if (!tree || !button)
        return 0;
    LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(tree);
    SInt32 unused = 0;
    const auto menu = CFRef<NSMenu*>::adopt(
        LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_Items_from_LINKs_in_labels_list_window(tree, unused));
    if (!menu) {
        Msg_cf(KQTranslate(CFSTR("Could not create labels tree."), nullptr));
        return 1;
    }
    const auto recorder = CFRef<ChoiceRecorder*>::adopt(new ChoiceRecorder);
    recorder.get()->aimEveryItemOf(menu.get());
    platform::popUpContextMenu_forView(menu.get(), nullptr);
    if (!recorder.get()->choice)
        return 0;
    button->c_alternate_names[1].setName(recorder.get()->choice->title());
    window.c_window_modified = 1;
    window.announceChange();
    return 1;
}
