#include "app/menus/carbon_menu_translation.h"

#include "app/menus/menu_titles.h"
#include "capture/older/grabber_window.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "ui/windows/front_windows.h"

#include <climits>
#include <string>

SInt32 g_use_TRANSLATIONS_v2 = 1;
Remember_menu_items_class* g_remember_menus = nullptr;

namespace {

constexpr MenuID kHighestTranslatedMenuID = 100;
constexpr SInt32 kSpareRememberedItems = 10;
SInt32 sg_remembered_count = 0;

}  // namespace

Remember_menu_items_class::~Remember_menu_items_class()
{
    if (c_object)
        CFRelease(c_object);
}

void MENUS__Keep_Carbon_Menu(MenuRef& reference, NSMenu* menu, MenuID id)
{
    reference = menu;
    SetMenuID(menu, id);
}

SInt32 Count_Menu_Items_for_Translation(long highest)
{
    SInt32 count = 0;
    for (long id = 0; id <= highest && id <= SHRT_MAX; ++id)
        if (NSMenu* menu = GetMenuHandle(static_cast<MenuID>(id)))
            count += static_cast<SInt32>(menu->numberOfItems());
    return count;
}

void Set_Menu_item_String(MenuID menuID, SInt32 item)
{
    g_Menu_Title_str[0] = 0;
    g_Menu_Item_str[0] = 0;
    if (item < 1)
        return;
    NSMenu* menu = GetMenuHandle(menuID);
    if (!menu)
        return;
    Copy_CFString_to_pStr(menu->title(), g_Menu_Title_str);
    if (NSMenuItem* entry = menu->itemAtIndex(item - 1))
        Copy_CFString_to_pStr(entry->title(), g_Menu_Item_str);
}

SInt32 TRANSLATE_v2__ALL_MAIN_MENUS(long translate)
{
    if (translate) {
        if (g_remember_menus)
            TRANSLATE_v2__ALL_MAIN_MENUS(0);   // back to the texts first, so that English is what is kept
        sg_remembered_count = Count_Menu_Items_for_Translation(kHighestTranslatedMenuID) + kSpareRememberedItems;
        g_remember_menus = new Remember_menu_items_class[static_cast<size_t>(sg_remembered_count)];
        SInt32 entry = 0;
        for (MenuID id = 0; id <= kHighestTranslatedMenuID; ++id) {
            NSMenu* menu = GetMenuHandle(id);
            for (NSInteger i = 0; menu && i < menu->numberOfItems(); ++i) {
                NSMenuItem* item = menu->itemAtIndex(i);
                const CFStringRef text = item->title();
                g_remember_menus[entry++].c_object = CFStringCreateCopy(nullptr, text);
                if (CFStringGetLength(text) > 1)
                    if (const auto translated = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MENU(text)))
                        item->setTitle(translated.get());
            }
        }
        return 0;
    }
    if (!g_remember_menus)
        return 0;
    SInt32 entry = 0;
    for (MenuID id = 0; id <= kHighestTranslatedMenuID; ++id) {
        NSMenu* menu = GetMenuHandle(id);
        for (NSInteger i = 0; menu && i < menu->numberOfItems() && entry < sg_remembered_count; ++i, ++entry)
            if (const auto text = static_cast<CFStringRef>(g_remember_menus[entry].c_object))
                menu->itemAtIndex(i)->setTitle(text);
    }
    delete[] g_remember_menus;
    g_remember_menus = nullptr;
    sg_remembered_count = 0;
    return 0;
}

void Translate_Menus(long toLanguage)
{
    if (g_use_TRANSLATIONS_v2)
        TRANSLATE_v2__ALL_MAIN_MENUS(toLanguage);
    Translate_and_Append_Capture_Sizes(gSM_record_size, 11020, 1);
}

void Translate_and_Append_Capture_Sizes(MenuRef menu, SInt16, long withSizes)
{
    Capture_VX2_class__* capture = grabberOfWindow(Front_Window_Of_Type(CAPTURE_VX2_WINDOW));
    if (!menu || !capture || !capture->hasGrabber())
        return;
    const Rect video = capture->source_video_bounds;
    const SInt32 h = video.bottom - video.top;
    const SInt32 w = video.right - video.left;
    const struct {
        SInt32 width;
        SInt32 height;
        const char* label;
    } kSizes[] = {
        {w, h, "full size"},
        {w / 2, h / 2, "half size"},
        {w / 4, h / 4, "quarter size"},
        {0, 0, ""},
        {16 * h / 9, h, "full size, 16 x 9"},
        {16 * (h / 2) / 9, h / 2, "half size, 16 x 9"},
        {16 * (h / 4) / 9, h / 4, "quarter size, 16 x 9"},
    };
    for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
        std::string text = "_";
        if (i < static_cast<NSInteger>(std::size(kSizes))) {
            const auto& size = kSizes[i];
            const bool blank = *size.label == 0;
            text = blank || !withSizes ? size.label
                                       : std::to_string(size.width) + " x " + std::to_string(size.height) + "   " + size.label;
        }
        menu->itemAtIndex(i)->setTitle(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)).get());
    }
}
