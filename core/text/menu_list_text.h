// The menu list text of a timeline or a movie organiser: the labels its instance menus offer, one
// per line, lines ended by a carriage return or a vertical tab (a line feed ends one too); the
// separators never belong to a label. Byte texts in the interface encoding. Any thread; the drawn
// menu form is Create_Menu_Items_from_Master_Labels_List_Text_String (ui/controls/drawn_popup_menu.h).
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <string_view>
#include <vector>

// The lines of the text that are not empty, in order.
std::vector<std::string> MENU_LIST__Lines(std::string_view text);
// 1 when the label equals one of the lines of the text, else 0.
SInt32 Is_string_already_in_Master_Labels_List_TEXT(std::string_view text, std::string_view label);

// One item of a menu made from the text.
struct MENU_LIST__Item {
    std::string title;
    bool choosable = true;   // false for a line made only of '-': a separator line
};
// An item per line: a line that reaches kMenuListItemLongest characters keeps the first three
// fewer and ends with "...".
inline constexpr std::size_t kMenuListItemLongest = 250;
std::vector<MENU_LIST__Item> Create_Menu_Items_from_Master_Labels_List_Text_String(std::string_view text);
