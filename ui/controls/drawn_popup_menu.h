// The drawn popup menu of the older windows: text items, each with an optional picture, colour
// box, font, colours and dim state, drawn by the program in a small borderless window (registered
// as window type 166 while it lives) and tracked by a modal loop of its own.
//
// The caller creates the menu, may set the position (0, 0: at the mouse), the item to place under
// the mouse and the horizontal offset, adds and decorates the items, then calls
// Calculate_menu_Dimensions_and_Set_Up, Show_Menu and Handle_Menu_Choice (the chosen item, from
// 1, or 0), reads the chosen item's text and deletes the menu. By convention no caller opens a
// popup menu while a window of type 166 is in front. An item of "-" characters only is a separator:
// dimmed, never hovered or chosen. While the list is taller than the screen, hovering the strips
// at its top and bottom scrolls it. The loop ends on a release after a vertical move of 11 pixels
// or more, on a second click, after the mouse rests 10801 ticks with the button up, with no choice
// on Escape, Delete or Tab held (Tab also sets g_POPUP_MENU_CUSTOM_reentry_PROCEDURE to 82653),
// and when the program quits; a subclass may keep it open through
// Handle_CUSTOM_Loop_More_Override_function. Main thread only.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/quickdraw.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/window.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class NSWindow;
class PopupMenuView;

// Set to 1 around the creation of a menu that must float above every window (a grey frame marks it).
extern SInt32 g_Float_popup_Menu_above_everything;
// 82653 after Tab ended a popup menu: its creator reopens it or moves on.
extern SInt32 g_POPUP_MENU_CUSTOM_reentry_PROCEDURE;
inline constexpr SInt32 kPopupMenuTabReentry = 82653;

class MENU_ITEM_class {
public:
    Str255 text{};                       // empty when the text is a Core Foundation string
    CFRef<CFMutableStringRef> text_cf;   // wins when present
    SInt32 picture = 0;
    SInt32 height = 15;
    SInt32 top = 0;
    SInt32 bottom = 0;
    SInt32 font = 0;
    SInt32 style = 0;
    SInt32 size = 10;
    SInt32 dim = 0;
    SInt32 picture_centred = 0;
    RGBColor text_colour{0, 0, 0};
    RGBColor box_colour{0, 0, 0};
    SInt32 has_box = 0;

    // The text, the string form first.
    CFRef<CFStringRef> displayText() const;
    bool isSeparator() const;
};

class POPUP_MENU_class__;
// Tests replace the tracking loop of Handle_Menu_Choice by a chooser that answers the item (and
// may drive the menu's hook itself); an empty function restores the loop.
using DrawnPopupMenuChooser = std::function<SInt32(POPUP_MENU_class__& menu)>;
void setDrawnPopupMenuChooser(DrawnPopupMenuChooser chooser);

class POPUP_MENU_class__ {
public:
    POPUP_MENU_class__();
    virtual ~POPUP_MENU_class__();
    POPUP_MENU_class__(const POPUP_MENU_class__&) = delete;
    POPUP_MENU_class__& operator=(const POPUP_MENU_class__&) = delete;

    // Items, counted from 1. Carriage returns are removed; an empty result adds nothing (-1), a
    // null string -2; else 0. The form with a fourth argument translates the text first.
    SInt32 Add_Menu_Item_Class(ConstStr255Param text, long picture, long style);
    SInt32 Add_Menu_Item_Class(ConstStr255Param text, long picture, long style, long unused);
    SInt32 Add_Menu_Item_Class(CFStringRef text, long picture, long style);
    SInt32 Nu_menu_Items() const;
    // 0, or -1 (out empty) out of range.
    SInt32 GetMenuItemText_pStr(SInt32 item, Str255 out) const;
    // A new string (the caller releases it); null out of range.
    CFStringRef GetMenuItemText_cfStr(SInt32 item) const;
    // The first item of that text, compared with case when caseSensitive is 1; 0 when none or for an
    // empty name.
    SInt32 Get_Menu_Item_with_Name(ConstStr255Param name, long caseSensitive) const;
    // The setters answer 0, or -1 for an item out of range (or no item of that name).
    SInt32 Set_Item_dim(SInt32 item, long dim);
    SInt32 Set_Item_dim(ConstStr255Param name, long dim);
    SInt32 Is_Item_dimmed(SInt32 item) const;
    SInt32 Set_Menu_Item_Text_colour(SInt32 item, const RGBColor& colour);
    SInt32 Set_Menu_Item_BOX_colour(SInt32 item, const RGBColor& colour);
    SInt32 Set_Menu_Item_Font(SInt32 item, long font, long style, long size);
    SInt32 Set_Menu_Item_Pic(SInt32 item, long picture);
    SInt32 Set_Menu_Item_Pic_Centered(SInt32 item, long flag);

    // Measures the items and places the window (at the mouse when the position is (0, 0)) on the
    // screen and inside the parent's content, with the initial item's middle on the position, and
    // orders it front. 0.
    SInt32 Calculate_menu_Dimensions_and_Set_Up(WindowRef parent);
    SInt32 Show_Menu();
    SInt32 Draw_Menu();
    // The tracking loop: the chosen item, or 0.
    SInt32 Handle_Menu_Choice();

    // In window coordinates, moved by the scroll offset; empty out of range.
    Rect Get_Menu_Item_Rect(SInt32 item) const;
    // The item under the mouse: 0 over a needed scroll strip, outside the window, over no item or
    // over a dim one.
    SInt32 Get_Menu_Item_Mouse_is_Over() const;
    // Total height / items; below 10 gives 5 (also without items).
    SInt32 Average_Menu_Item_height() const;
    // Positive while items lie below the window.
    SInt32 Get_Scroll_Gap_at_menu_Bottom() const;
    bool Mouse_is_over_Scroll_DOWN_Arrow_and_SCROLL_needed() const;
    bool Mouse_is_over_Scroll_UP_Arrow_and_SCROLL_needed() const;
    // Called as the loop is about to finish, with the mouse in window coordinates; nonzero keeps the
    // menu open.
    virtual SInt32 Handle_CUSTOM_Loop_More_Override_function(Point mouse);

    // Paints the menu into a context of flip height H (the window's view does, and tests).
    void drawMenu(CGContextRef context, CGFloat H) const;
    NSWindow* window() const { return window_; }
    MENU_ITEM_class* item(SInt32 n) const;

    WindowRef owner_window = nullptr;
    SInt32 owner_row = 0;
    SInt32 owner_instance = 0;
    RGBColor background_colour{63000, 63000, 63000};
    RGBColor highlight_colour{0, 0, 0};
    Point position{0, 0};
    SInt32 initial_item = 1;
    SInt32 total_width = 0;
    SInt32 text_width = 0;
    SInt32 picture_width = 0;
    SInt32 hovered_item = 0;
    SInt32 horizontal_offset = 10;
    Str255 spacer_text{3, '0', '0', '0'};
    SInt32 scroll_offset = 0;
    SInt32 close_on_control_release = 0;
    SInt32 release_count = 0;
    SInt32 default_text_size = 12;
    Rect bounds{0, 0, 0, 0};
    SInt32 total_height = 0;
    SInt32 floating = 0;

private:
    SInt32 addItem(std::unique_ptr<MENU_ITEM_class> item);
    Point mouseInWindow() const;
    Rect windowRect() const;   // in window coordinates
    void scrollDown(Point mouse);
    void scrollUp(Point mouse);

    std::vector<std::unique_ptr<MENU_ITEM_class>> items_;
    NSWindow* window_ = nullptr;
    WindowRef window_ref_ = nullptr;
    PopupMenuView* view_ = nullptr;
};

// A drawn menu of plain items at the mouse, for the windows whose menus are lists of texts: "--" a
// separator, an item possibly dim or ticked (the check-mark picture 3005), the initial item (1 when
// out of range) under the mouse, the left edge the horizontal offset right of the mouse (negative:
// left), items of the text size. The chosen item, from 1 with separators counted; 0 for none, and
// without showing anything while another drawn popup menu is shown.
struct Drawn_Popup_Item {
    CFStringRef title = nullptr;
    bool enabled = true;
    bool ticked = false;
};
inline constexpr long kPopupTickPicture = 3005;
SInt32 Drawn_Popup_Choice(const std::vector<Drawn_Popup_Item>& items, SInt32 initialItem = 1,
                          SInt32 horizontalOffset = 10, SInt32 textSize = 12);

// The items of a menu list text (core/text/menu_list_text.h) added to the drawn menu, each with the
// picture; a separator line gets none.
void Create_Menu_Items_from_Master_Labels_List_Text_String(POPUP_MENU_class__& menu, std::string_view text, long picture);
