// The button area's context menus: the button menu, the link menu, the view's clipboard items,
// and the actions behind their items. Property changes made from the menus are one undo step.
#include "codewindow/code_area_control.h"

#include "codewindow/code_button_cell.h"
#include "codewindow/coding_effects.h"
#include "codewindow/coding_target.h"
#include "codewindow/labels_tree.h"
#include "core/cocoa_support.h"
#include "core/input_state.h"
#include "core/text/translation.h"
#include "scripting/script_manager.h"
#include "platform/appkit/services/class_name.h"
#include "platform/appkit/controls/context_menu.h"
#include "platform/appkit/event.h"
#include "platform/appkit/controls/menu.h"
#include "platform/cf/number.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/timer.h"
#include "platform/toolbox/events.h"
#include "spreadsheet/spread_sheet.h"
#include "ui/controls/carbon_menus.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using core::cocoa::assertionFailed;

CFRef<CFStringRef> translated(const char* english)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english));
    return CFRef<CFStringRef>::retain(KQTranslate(text.get(), CFSTR("")));
}

NSMenuItem* addItem(NSMenu* menu, const char* title, CFStringRef action)
{
    return menu->addItemWithTitle_action_keyEquivalent(translated(title).get(), action, CFSTR(""));
}

void addSeparator(NSMenu* menu) { menu->addItem(CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem()).get()); }

CFRef<NSMenu*> newMenu(CFStringRef title) { return CFRef<NSMenu*>::adopt(new NSMenu(title)); }

CFRef<CFNumberRef> numberOf(SInt32 value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value)); }

NSMenuItem* itemOf(NSObject* sender) { return dynamic_cast<NSMenuItem*>(sender); }

NSObject* representedObjectOf(NSObject* sender)
{
    NSMenuItem* item = itemOf(sender);
    return item ? const_cast<NSObject*>(static_cast<const NSObject*>(item->representedObject())) : nullptr;
}

// The submenu of a type choice: one item per title, tagged by its position, the current one on.
CFRef<NSMenu*> typeSubmenu(std::initializer_list<const char*> titles, CFStringRef action, NSObject* object,
                           NSInteger current, bool showCurrent)
{
    CFRef<NSMenu*> submenu = newMenu(CFSTR("Type Submenu"));
    NSInteger tag = 0;
    for (const char* title : titles) {
        NSMenuItem* item = addItem(submenu.get(), title, action);
        item->setTag(tag);
        item->setRepresentedObject(object);
        if (showCurrent && tag == current)
            item->setState(NSOnState);
        ++tag;
    }
    return submenu;
}

std::size_t countOf(const CFRef<CFArrayRef>& array) { return array->values().size(); }

constexpr NSInteger kAddLabelsTag = 246135;

// Whether the item is in the menu or, at any depth, in one of its submenus.
bool holdsItem(NSMenu* menu, const NSMenuItem* item)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        NSMenuItem* held = menu->itemAtIndex(i);
        if (held == item || holdsItem(held->submenu(), item))
            return true;
    }
    return false;
}

}  // namespace

void CodeAreaControl_XB::prv_showContextMenu(const NSEvent* event)
{
    CFRef<NSMenu*> menu = prv_menuForEvent(event);
    if (!menu)
        return;
    const CFRef<NSMenu*> labels = m_addLabelsMenu;
    CFRef<NSTimer*> keys;
    if (labels && holdsItem(menu.get(), labels->itemAtIndex(0)))
        keys = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(
            0.01, true, [this, labels](NSTimer*) { doKeyPressesDuringLabelsMenu(labels.get()); }));
    m_labelsMenuCommandChose = false;
    platform::popUpContextMenu_forView(menu.get(), this);
    if (keys)
        keys->invalidate();
}

bool CodeAreaControl_XB::prv_changeButtonNameViaMasterLabelsTreeForMouseEvent(const NSEvent* event)
{
    if (!event || !(event->modifierFlags() & NSEventModifierFlagOption))
        return false;
    auto* cell = dynamic_cast<CodeButtonCell_XB*>(prv_cellAtPoint(prv_pointOfEvent(event)));
    if (!cell)
        return false;
    CFRef<NSMenu*> menu = prv_makeMenuFromFrontMasterLabelsTreeWithRepresentedObject(cell, CFSTR("prv_labelsTreeMenuItemChosen:"));
    if (!menu)
        return false;
    platform::popUpContextMenu_forView(menu.get(), this);
    return true;
}

void CodeAreaControl_XB::prv_labelsTreeMenuItemChosen(NSMenuItem* item)
{
    if (!item) {
        assertionFailed("[sender isKindOfClass:[NSMenuItem class]]");
        return;
    }
    auto* cell = dynamic_cast<CodeButtonCell_XB*>(representedObjectOf(item));
    CWButton* button = cell ? cell->codeButton() : nullptr;
    if (!button)
        return;
    const void* one = button;
    prv_setValue_forKey_ofObjects(item->title(), CFSTR("p_primaryName"),
                                  CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks)).get());
}

CFRef<NSMenu*> CodeAreaControl_XB::prv_menuForEvent(const NSEvent* event)
{
    if (!event) {
        assertionFailed("event");
        return {};
    }
    CFRef<NSMenu*> menu;
    if (CodeAreaControlCell_XB* cell = prv_cellAtPoint(convertPoint_fromView(event->locationInWindow(), nullptr))) {
        NSObject* object = cell->objectValue();
        const CodeAreaObjectInfo_XB* info = prv_infoForClassName(cell->objectValue() ? platform::className(object) : "");
        const char* selector = info ? info->contextMenuSelector : "";
        if (std::strcmp(selector, "prv_contextMenuForButton:") == 0)
            menu = prv_contextMenuForButton(dynamic_cast<CWButton*>(object));
        else if (std::strcmp(selector, "prv_contextMenuForLink:") == 0)
            menu = prv_contextMenuForLink(dynamic_cast<CWLink*>(object));
        else {
            assertionFailed("[self respondsToSelector:contextMenuSelector]");
            return {};
        }
    }
    if (m_isCoding)
        return menu;
    if (!menu)
        menu = newMenu(CFSTR("Context Menu"));
    else
        addSeparator(menu.get());
    for (NSMenuItem* item : {addItem(menu.get(), "Cut", CFSTR("cut:")), addItem(menu.get(), "Copy", CFSTR("copy:")),
                             addItem(menu.get(), "Paste", CFSTR("paste:"))})
        item->setEnabled(validateMenuItem(item));
    return menu;
}

CFRef<NSMenu*> CodeAreaControl_XB::prv_contextMenuForButton(CWButton* button)
{
    if (!button)
        return {};
    CFRef<NSMenu*> menu = newMenu(CFSTR("Button Context Menu"));
    const std::size_t selectedButtons = countOf(prv_selectedObjectsOfClass<CWButton>());
    const std::size_t selectedObjects = countOf(prv_allSelectedObjects());
    const auto* cell = dynamic_cast<const CodeButtonCell_XB*>(prv_cellForObject(button));
    const bool editable = !m_isCoding || (cell && !cell->p_isActivated());

    m_addLabelsMenu = {};
    if (m_isCoding && cell && button->p_codeButtonType() == CWButtonType_Code && m_codingTarget &&
        m_codingTarget->canDirectlyAddLabelsToButtons()) {
        NSMenuItem* add = addItem(menu.get(), "Add labels", nullptr);
        add->setTag(kAddLabelsTag);
        m_addLabelsMenu = prv_makeMenuFromFrontMasterLabelsTreeWithRepresentedObject(
            const_cast<CodeButtonCell_XB*>(cell), CFSTR("addLabelMenuItemChosen:"));
        if (!m_addLabelsMenu || m_addLabelsMenu->numberOfItems() == 0) {
            m_addLabelsMenu = newMenu(CFSTR(""));
            const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("No open labels tree"));
            m_addLabelsMenu
                ->addItemWithTitle_action_keyEquivalent(
                    KQTranslate(english.get(), CFSTR("code window context menu 'Add labels' error message")), nullptr, CFSTR(""))
                ->setEnabled(false);
        }
        add->setSubmenu(m_addLabelsMenu.get());
    }
    addItem(menu.get(), selectedButtons < 2 ? "Edit button" : "Edit multiple buttons",
            CFSTR("prv_menuShowInspectorForObjectClass:"))
        ->setEnabled(editable);
    addItem(menu.get(), "Edit name", CFSTR("prv_menuEditButtonName:"))->setEnabled(editable);
    menu->addItem(prv_makeRenameContextMenuItemForButton(button).get());
    if (!m_isCoding) {
        menu->addItem(prv_contextMenuItemButtonLocked().get());
        if (selectedObjects < 2)
            addItem(menu.get(), "Delete button", CFSTR("prv_menuDeleteObject:"));
        else
            addItem(menu.get(), "Delete all", CFSTR("prv_menuDeleteSelectedObjects:"));
        NSMenuItem* align = addItem(menu.get(), "Align", nullptr);
        if (selectedButtons < 2) {
            align->setEnabled(false);
        } else {
            CFRef<NSMenu*> alignment = newMenu(CFSTR("Alignment Submenu"));
            NSInteger tag = 0;
            for (const char* title : {"Left", "Middle (vertical)", "Right", "", "Top", "Middle (horizontal)", "Bottom"}) {
                if (!*title) {
                    addSeparator(alignment.get());
                    continue;
                }
                addItem(alignment.get(), title, CFSTR("prv_menuAlignButtons:"))->setTag(tag++);
            }
            align->setSubmenu(alignment.get());
        }
        addSeparator(menu.get());
        addItem(menu.get(), "Move to front", CFSTR("prv_menuMoveSelectedButtonsToFront:"));
        addItem(menu.get(), "Move to back", CFSTR("prv_menuMoveSelectedButtonsToBack:"));
        addItem(menu.get(), "Move forward", CFSTR("prv_menuMoveSelectedButtonsForwards:"));
        addItem(menu.get(), "Move backward", CFSTR("prv_menuMoveSelectedButtonsBackwards:"));
        addItem(menu.get(), "Button type", nullptr)
            ->setSubmenu(typeSubmenu({"Code button", "Label button", "Inactive/title button", "Action button"},
                                     CFSTR("prv_menuChangeButtonType:"), button, button->p_codeButtonType(),
                                     selectedButtons == 1)
                             .get());
    }
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        menu->itemAtIndex(i)->setRepresentedObject(button);
    return menu->numberOfItems() ? menu : CFRef<NSMenu*>();
}

CFRef<NSMenu*> CodeAreaControl_XB::prv_makeMenuFromFrontMasterLabelsTreeWithRepresentedObject(NSObject* object,
                                                                                               CFStringRef action)
{
    const WindowRef tree = LABELS_TREE__MASTER_LIST___Get_Front_Labels_Master_List_EDITOR(0);
    if (!tree)
        return {};
    LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_setup_LINKS(tree);
    SInt32 unused = 0;
    const auto carbon =
        CFRef<NSMenu*>::adopt(LABELS_TREE__MASTER_LIST___Create_Hierarchical_Menu_Items_from_LINKs_in_labels_list_window(tree, unused));
    if (!carbon)
        return {};
    CFRef<NSMenu*> menu = q_MENU_make_from_MenuRef(carbon.get());
    prv_initialiseLabelsTreeMenu(menu.get(), object, action);
    return menu;
}

void CodeAreaControl_XB::prv_initialiseLabelsTreeMenu(NSMenu* menu, NSObject* object, CFStringRef action)
{
    for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        item->setTarget(this);
        item->setAction(action);
        item->setRepresentedObject(object);
        prv_initialiseLabelsTreeMenu(item->submenu(), object, action);
    }
}

void CodeAreaControl_XB::addLabelMenuItemChosen(NSMenuItem* item)
{
    auto* cell = item ? dynamic_cast<CodeButtonCell_XB*>(representedObjectOf(item)) : nullptr;
    if (!cell || item->submenu())
        return;
    CWButton* button = cell->codeButton();
    // The group: the title of the item whose submenu holds the chosen one.
    CFStringRef group = nullptr;
    const NSInteger index = item->menu() ? item->menu()->indexOfItem(item) : -1;
    MENUS__Get_Heirarchical_Menu_Path(m_addLabelsMenu.get(), item->menu(), static_cast<SInt32>(index + 1));
    const auto path = CFRef<CFMutableArrayRef>::adopt(sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef);
    sg__Recursive_Hiearchical_MENU_PATH__Item_cf__arrayRef = nullptr;
    if (path && CFArrayGetCount(path.get()) > 0)
        group = static_cast<CFStringRef>(CFArrayGetValueAtIndex(path.get(), CFArrayGetCount(path.get()) - 1));
    const auto label = CFRef<KQInstanceLabel*>::adopt(KQInstanceLabel::initWithName_group(item->title(), group));

    CFRef<MutableCodingEffects_XB*> effects;
    if (cell->p_isActivated()) {
        effects = CFRef<MutableCodingEffects_XB*>::adopt(MutableCodingEffects_XB::init());
    } else {
        const CodingEffects_XB* clicked = prv_effectsOfClickingButtonCell(cell);
        if (!clicked || !clicked->p_activatedCodeButtons().contains(button)) {
            assertionFailed("[[effects activatedCodeButtons] containsObject:button]");
            return;
        }
        effects = CFRef<MutableCodingEffects_XB*>::adopt(clicked->mutableCopy());
    }
    auto& labels = item->state() == NSOnState ? effects->removedLabelsByButton() : effects->addedLabelsByButton();
    labels[CFRef<CWButton*>::retain(button)] = label;
    prv_processProposedEffects_atEventTime(effects.get(), 0);
    item->setImage(NSImage::imageNamed(CFSTR("labelDot")));
    item->setState(item->state() == NSOnState ? NSOffState : NSOnState);
}

void CodeAreaControl_XB::doKeyPressesDuringLabelsMenu(NSMenu* submenu)
{
    // The key is read from recorded input, so the end of a press is waited for here, turn by turn,
    // rather than by holding the main thread.
    if (!Command_Key()) {
        m_labelsMenuCommandChose = false;
        return;
    }
    NSMenuItem* item = submenu ? submenu->highlightedItem() : nullptr;
    while (item && item->submenu())
        item = item->submenu()->highlightedItem();
    if (m_labelsMenuCommandChose || !item)
        return;
    m_labelsMenuCommandChose = true;
    addLabelMenuItemChosen(item);
}

CFRef<NSMenuItem*> CodeAreaControl_XB::prv_contextMenuItemButtonLocked()
{
    const CFRef<CFArrayRef> selected = prv_selectedObjectsOfClass<CWButton>();
    bool allLocked = true;
    for (const void* button : selected->values())
        allLocked = allLocked && static_cast<const CWButton*>(static_cast<const NSObject*>(button))->p_frameIsLocked();
    const bool several = countOf(selected) >= 2;
    const char* title = allLocked ? (several ? "Unlock all buttons" : "Unlock button")
                                  : (several ? "Lock all buttons" : "Lock button");
    CFStringRef action = allLocked ? CFSTR("prv_menuUnlockSelectedButtons:") : CFSTR("prv_menuLockSelectedButtons:");
    return CFRef<NSMenuItem*>::adopt(new NSMenuItem(translated(title).get(), action, CFSTR("")));
}

CFRef<NSMenuItem*> CodeAreaControl_XB::prv_makeRenameContextMenuItemForButton(CWButton* button)
{
    auto item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(translated("Rename").get(), nullptr, CFSTR("")));
    CFRef<NSMenu*> submenu = prv_makeRenameSubmenuForLabelTreeNodes_fromButton(button->p_renames(), button);
    item->setSubmenu(submenu.get());
    item->setEnabled(submenu != nullptr);
    return item;
}

CFRef<NSMenu*> CodeAreaControl_XB::prv_makeRenameSubmenuForLabelTreeNodes_fromButton(CFArrayRef nodes, CWButton* button)
{
    if (!nodes || nodes->values().empty())
        return {};
    CFRef<NSMenu*> menu = newMenu(CFSTR(""));
    for (const void* value : nodes->values()) {
        const auto* node = dynamic_cast<const CWLabelsTreeNode*>(static_cast<const NSObject*>(value));
        if (!node)
            continue;
        CFStringRef label = node->label() ? node->label() : CFSTR("");
        NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(label, CFSTR("prv_menuChangeButtonName:"), CFSTR(""));
        const void* keys[] = {CFSTR("button"), CFSTR("newName")};
        const void* values[] = {button, label};
        item->setRepresentedObject(CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(nullptr, keys, values, 2,
                                                                                    &kCFTypeDictionaryKeyCallBacks,
                                                                                    &kCFTypeDictionaryValueCallBacks))
                                       .get());
        if (CFRef<NSMenu*> children = prv_makeRenameSubmenuForLabelTreeNodes_fromButton(node->childNodes(), button))
            item->setSubmenu(children.get());
    }
    return menu;
}

CFRef<NSMenu*> CodeAreaControl_XB::prv_contextMenuForLink(CWLink* link)
{
    if (!link || m_isCoding)
        return {};
    CFRef<NSMenu*> menu = newMenu(CFSTR("Link Context Menu"));
    addItem(menu.get(), "Link type", nullptr)
        ->setSubmenu(typeSubmenu({"Exclusive link", "Activation link", "Deactivation link"},
                                 CFSTR("prv_menuChangeLinkType:"), link, link->type(), true)
                         .get());
    if (countOf(prv_allSelectedObjects()) < 2)
        addItem(menu.get(), "Delete link", CFSTR("prv_menuDeleteObject:"));
    else
        addItem(menu.get(), "Delete all", CFSTR("prv_menuDeleteSelectedObjects:"));
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
        menu->itemAtIndex(i)->setRepresentedObject(link);
    return menu;
}

bool CodeAreaControl_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    using Action = void (*)(CodeAreaControl_XB& view, NSObject* sender);
    static const std::map<std::string, Action> actions{
        {"prv_menuShowInspectorForObjectClass:",
         [](CodeAreaControl_XB& view, NSObject* sender) {
             NSObject* object = representedObjectOf(sender);
             CodeAreaControlCell_XB* cell = object ? view.prv_cellForObject(object) : nullptr;
             if (cell && !cell->isHighlighted()) {
                 view.prv_selectSingleCell(cell);
                 view.prv_propagateSelectionForObjectsOfClass(platform::className(object).c_str());
             }
         }},
        {"prv_menuEditButtonName:",
         [](CodeAreaControl_XB& view, NSObject* sender) {
             if (auto* button = dynamic_cast<CWButton*>(representedObjectOf(sender)))
                 view.prv_beginEditingNameOfButton(button);
         }},
        {"prv_menuChangeButtonType:",
         [](CodeAreaControl_XB& view, NSObject* sender) {
             view.prv_setValue_forKey_ofObjects(numberOf(SInt32(itemOf(sender)->tag())).get(), CFSTR("p_codeButtonType"),
                                                view.prv_selectedObjectsOfClass<CWButton>().get());
         }},
        {"prv_menuChangeLinkType:",
         [](CodeAreaControl_XB& view, NSObject* sender) {
             view.prv_setValue_forKey_ofObjects(numberOf(SInt32(itemOf(sender)->tag())).get(), CFSTR("type"),
                                                view.prv_selectedObjectsOfClass<CWLink>().get());
         }},
        {"prv_menuDeleteObject:",
         [](CodeAreaControl_XB& view, NSObject* sender) {
             if (NSObject* object = representedObjectOf(sender)) {
                 const void* one = object;
                 view.prv_removeObjectsViaBindings(
                     CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks)).get());
             }
         }},
        {"prv_menuDeleteSelectedObjects:",
         [](CodeAreaControl_XB& view, NSObject*) { view.prv_removeSelectedObjectsViaBindings(); }},
        {"prv_menuLockSelectedButtons:",
         [](CodeAreaControl_XB& view, NSObject*) {
             view.prv_setValue_forKey_ofObjects(kCFBooleanTrue, CFSTR("p_frameIsLocked"),
                                                view.prv_selectedObjectsOfClass<CWButton>().get());
         }},
        {"prv_menuUnlockSelectedButtons:",
         [](CodeAreaControl_XB& view, NSObject*) {
             view.prv_setValue_forKey_ofObjects(kCFBooleanFalse, CFSTR("p_frameIsLocked"),
                                                view.prv_selectedObjectsOfClass<CWButton>().get());
         }},
        {"prv_menuAlignButtons:", [](CodeAreaControl_XB& view, NSObject* sender) { view.prv_menuAlignButtons(itemOf(sender)); }},
        {"prv_menuMoveSelectedButtonsToFront:",
         [](CodeAreaControl_XB& view, NSObject*) {
             view.prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::toFrontIndexAdjustingBlock);
         }},
        {"prv_menuMoveSelectedButtonsToBack:",
         [](CodeAreaControl_XB& view, NSObject*) {
             view.prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::toBackIndexAdjustingBlock);
         }},
        {"prv_menuMoveSelectedButtonsForwards:",
         [](CodeAreaControl_XB& view, NSObject*) {
             view.prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::forwardsIndexAdjustingBlock);
         }},
        {"prv_menuMoveSelectedButtonsBackwards:",
         [](CodeAreaControl_XB& view, NSObject*) {
             view.prv_moveSelectedButtonsWithIndexAdjustingBlock(&CodeAreaControl_XB::backwardsIndexAdjustingBlock);
         }},
        {"cut:", [](CodeAreaControl_XB& view, NSObject* sender) { view.cut(sender); }},
        {"copy:", [](CodeAreaControl_XB& view, NSObject* sender) { view.copy(sender); }},
        {"paste:", [](CodeAreaControl_XB& view, NSObject* sender) { view.paste(sender); }},
        {"selectAll:", [](CodeAreaControl_XB& view, NSObject* sender) { view.selectAll(sender); }},
        {"addLabelMenuItemChosen:", [](CodeAreaControl_XB& view, NSObject* sender) { view.addLabelMenuItemChosen(itemOf(sender)); }},
        {"prv_labelsTreeMenuItemChosen:",
         [](CodeAreaControl_XB& view, NSObject* sender) { view.prv_labelsTreeMenuItemChosen(itemOf(sender)); }},
        {"prv_menuChangeButtonName:",
         [](CodeAreaControl_XB& view, NSObject* sender) {
             auto* choice = dynamic_cast<const NSDictionary*>(representedObjectOf(sender));
             auto* button = choice ? dynamic_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(
                                         CFDictionaryGetValue(choice, CFSTR("button")))))
                                   : nullptr;
             CFTypeRef name = button ? CFDictionaryGetValue(choice, CFSTR("newName")) : nullptr;
             if (!button || !name)
                 return;
             const void* one = button;
             view.prv_setValue_forKey_ofObjects(
                 name, CFSTR("p_primaryName"),
                 CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks)).get());
             script_controller_WX::sharedManager().execute_scripts();   // scripts may read the name
         }},
    };
    if (CFEqual(action, CFSTR("changeFont:"))) {
        changeFont(sender);
        return true;
    }
    if (CFEqual(action, CFSTR("undo:"))) {
        undo(sender);
        return true;
    }
    const auto found = actions.find(CFStringToUTF8(action));
    if (found == actions.end() || !dynamic_cast<NSMenuItem*>(sender))
        return NSControl::tryToPerform_with(action, sender);
    found->second(*this, sender);
    return true;
}
