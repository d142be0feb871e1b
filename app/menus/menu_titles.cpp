// The remembered (English, translated) pairs of menu texts and the command-matching tests.
#include "app/menus/menu_titles.h"

#include "core/text/cf_strings.h"
#include "core/text/string_conversions.h"
#include "platform/toolbox/events.h"
#include "ui/translation.h"

#include <vector>

CFStringRef MENU__g_last_menu_title_chosen = nullptr;
CFStringRef MENU__g_last_menu_item_chosen = nullptr;
Str255 g_Menu_Title_str = {0};
Str255 g_Menu_Item_str = {0};

namespace {

using Text = CFRef<CFStringRef>;

// Parallel: entry k of the second is the translation of entry k of the first. Made on the first
// remembered pair, never emptied.
std::vector<Text>* menus_translation_g_Array__ENGLISH = nullptr;
std::vector<Text>* menus_translation_g_Array__FOREIGN = nullptr;

Text copyOf(CFStringRef text)
{
    return Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, text));
}

bool exactlyEqual(CFStringRef a, CFStringRef b)
{
    return a && b && CFString__Equal(a, b, 0);
}

SInt32 matches(ConstStr255Param english, ConstStr255Param chosenBytes, CFStringRef chosen)
{
    CFStringRef literal = nullptr;
    CFStringRef chosenText = nullptr;
    Copy_pStr_to_cfString(english, &literal);
    Copy_pStr_to_cfString(chosenBytes, &chosenText);
    const Text literalRef = Text::adopt(literal);
    const Text chosenRef = Text::adopt(chosenText);
    if (literal && chosenText &&
        CFStringCompare(literal, chosenText, kCFCompareCaseInsensitive | kCFCompareDiacriticInsensitive) ==
            kCFCompareEqualTo)
        return 1;
    if (!chosen || !literal)
        return 0;
    if (exactlyEqual(literal, chosen))
        return 1;
    if (exactlyEqual(Text::adopt(TRANSLATE_v2__MESSAGE(literal)), chosen))
        return 1;
    return exactlyEqual(Text::adopt(TRANSLATE_v2__MENU(literal)), chosen) ? 1 : 0;
}

}  // namespace

void TRANSLATE__Remember_translation(CFStringRef english, CFStringRef translated)
{
    if (!english || !translated)
        return;
    if (!menus_translation_g_Array__ENGLISH) {
        menus_translation_g_Array__ENGLISH = new std::vector<Text>;
        menus_translation_g_Array__FOREIGN = new std::vector<Text>;
    }
    menus_translation_g_Array__ENGLISH->push_back(copyOf(english));
    menus_translation_g_Array__FOREIGN->push_back(copyOf(translated));
}

CFStringRef TRANSLATE__get_English(CFStringRef text)
{
    if (!menus_translation_g_Array__ENGLISH)
        return nullptr;
    for (std::size_t k = 0; k < menus_translation_g_Array__FOREIGN->size(); ++k) {
        if (exactlyEqual((*menus_translation_g_Array__FOREIGN)[k], text))
            return (*menus_translation_g_Array__ENGLISH)[k];
    }
    return text;
}

SInt32 KQ_Translate_Existing_Menu_Item_403(NSMenu* menu, CFStringRef english)
{
    if (!menu || !english)
        return 0;
    CFStringRef translated = TRANSLATE_NSString_MENU(english);
    if (!translated)
        return 0;
    TRANSLATE__Remember_translation(english, translated);
    SInt32 retitled = 0;
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        NSMenuItem* item = menu->itemAtIndex(i);
        if (CFStringGetLength(item->title()) > 0 && exactlyEqual(item->title(), english)) {
            item->setTitle(translated);
            retitled = 1;
        }
    }
    return retitled;
}

NSMenuItem* NSMenu_TR__addItemWithTitle(NSMenu* menu, CFStringRef english, CFStringRef keyEquivalent,
                                        NSMenuItemModifierMask mask)
{
    if (!menu)
        return nullptr;
    CFStringRef translated = TRANSLATE_NSString_MENU(english);
    TRANSLATE__Remember_translation(english, translated);
    NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(translated, kGenericMainMenuAction(),
                                                                  keyEquivalent);
    if (mask == 0 && CFStringGetLength(keyEquivalent) > 0)
        mask = NSEventModifierFlagCommand;
    item->setKeyEquivalentModifierMask(mask);
    return item;
}

SInt32 Menu_Item(ConstStr255Param english)
{
    return matches(english, g_Menu_Item_str, MENU__g_last_menu_item_chosen);
}

SInt32 Menu_Title(ConstStr255Param english)
{
    return matches(english, g_Menu_Title_str, MENU__g_last_menu_title_chosen);
}
