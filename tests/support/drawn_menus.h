// Answering drawn popup menus in tests: the chooser stands in for the tracking loop while the scope
// lives.
#pragma once

#include "platform/cf/string.h"
#include "ui/controls/drawn_popup_menu.h"

#include <string>
#include <vector>

namespace testsupport {

// The item's text, "" for a separator.
inline std::string drawnItemText(const POPUP_MENU_class__& menu, SInt32 item)
{
    if (const MENU_ITEM_class* entry = menu.item(item); entry && entry->isSeparator())
        return {};
    const auto text = CFRef<CFStringRef>::adopt(menu.GetMenuItemText_cfStr(item));
    return text ? CFStringToUTF8(text.get()) : std::string();
}

inline std::vector<std::string> drawnItemTexts(const POPUP_MENU_class__& menu)
{
    std::vector<std::string> texts;
    for (SInt32 n = 1; n <= menu.Nu_menu_Items(); ++n)
        texts.push_back(drawnItemText(menu, n));
    return texts;
}

// The first item of that text, or 0.
inline SInt32 drawnItemTitled(const POPUP_MENU_class__& menu, const std::string& text)
{
    for (SInt32 n = 1; n <= menu.Nu_menu_Items(); ++n)
        if (drawnItemText(menu, n) == text)
            return n;
    return 0;
}

inline bool drawnItemTicked(const POPUP_MENU_class__& menu, SInt32 item)
{
    const MENU_ITEM_class* entry = menu.item(item);
    return entry && entry->picture == 3005;
}

class ScopedDrawnMenuChooser {
public:
    explicit ScopedDrawnMenuChooser(DrawnPopupMenuChooser chooser) { setDrawnPopupMenuChooser(std::move(chooser)); }
    ~ScopedDrawnMenuChooser() { setDrawnPopupMenuChooser({}); }
    ScopedDrawnMenuChooser(const ScopedDrawnMenuChooser&) = delete;
    ScopedDrawnMenuChooser& operator=(const ScopedDrawnMenuChooser&) = delete;
};

}  // namespace testsupport
