#include "codewindow/legacy/code_input_button_menu.h"

#include "codewindow/legacy/code_input_editing.h"
#include "core/console.h"
#include "core/pictures.h"
#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/array.h"
#include "ui/dialogs/messages.h"
#include "ui/pasteboard_types.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Null titles are separators.
constexpr std::array<const char*, 13> kButtonMenuTitles{
    "Edit button", "Edit name",    nullptr,      "Copy image",   "Paste image", nullptr,        "Delete button",
    "Cancel",      nullptr,        "Move to front", "Move to back", "Move forward", "Move backward",
};

CFRef<NSMenu*> menuOf(const char* const* titles, size_t count, SInt32 checked, CFStringRef action)
{
    auto menu = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    for (size_t i = 0; i < count; ++i) {
        if (!titles[i]) {
            menu->addItem(CFRef<NSMenuItem*>::adopt(NSMenuItem::createSeparatorItem()).get());
            continue;
        }
        const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(titles[i]));
        NSMenuItem* item = menu->addItemWithTitle_action_keyEquivalent(KQTranslate(english.get(), nullptr), action, CFSTR(""));
        item->setTag(static_cast<NSInteger>(i + 1));
        if (static_cast<SInt32>(i + 1) == checked)
            item->setState(NSOnState);
    }
    return menu;
}

void deleteButton(Code_Input_class__& window, SInt32 number)
{
    Prepare_Undo(kUndoLegacyDelete, window.c_window);
    window.button(number)->c_visible = 0;
    window.c_window_modified = 1;
}

}  // namespace

CFRef<NSMenu*> CODE_INPUT__Button_Menu(const Code_Input_class__& window, CFStringRef action)
{
    return menuOf(kButtonMenuTitles.data(), kButtonMenuTitles.size(), window.c_popup_menu_choice, action);
}

SInt32 Show_Popup_Info_for_Object_Choice(Code_Input_class__& window, SInt32 number, SInt32 item,
                                         void (*openEditor)(Code_Input_class__&, SInt32))
{
    if (!window.button(number))
        return -1;
    window.c_popup_menu_choice = item;
    switch (item) {
    case kButtonMenuEditButton:
        if (openEditor)
            openEditor(window, number);
        break;
    case kButtonMenuEditName: Do_Simple_Change_Name_Dialog(window, number); break;
    case kButtonMenuCopyImage: Do_Copy_Image(window, number); break;
    case kButtonMenuPasteImage: Do_Paste(window, number); break;
    case kButtonMenuDelete: deleteButton(window, number); break;
    case kButtonMenuToFront: Move_Object_to_LAYER(window, number, kLayerToFront); break;
    case kButtonMenuToBack: Move_Object_to_LAYER(window, number, kLayerToBack); break;
    case kButtonMenuForward: Move_Object_to_LAYER(window, number, kLayerForward); break;
    case kButtonMenuBackward: Move_Object_to_LAYER(window, number, kLayerBackward); break;
    default: break;
    }
    window.announceChange();
    return 0;
}

SInt32 Do_Copy_Image(const Code_Input_class__& window, SInt32 number)
{
    const Click_Object_class__* b = window.button(number);
    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(b ? NewPictureFromBytes(b->c_pic_H) : nullptr, KillPicture);
    const std::string bytes = BytesOfPicture(picture.get());
    if (bytes.empty()) {
        Show_cStr("Copy image: the button has no picture", 1);
        return -1;
    }
    Clear_Scrap_Carbon();
    std::ignore = Put_Scrap_Carbon(static_cast<Size>(bytes.size()), kScrapFlavorTypePicture, bytes.data());
    return 0;
}

OSStatus Click_Object_class__::Copy_PICT_in_ClipBoard_to_Pic_Handle()
{
    if (!c_pic_H.empty())
        Show_cStr("Copy_PICT_in_ClipBoard_to_Pic_Handle: the button has a picture already", 1);
    PicHandle picture = nullptr;
    const OSStatus status = ::Copy_PICT_in_ClipBoard_to_Pic_Handle(picture);
    if (picture) {
        c_pic_H = BytesOfPicture(picture);
        c_pic_CGImage = {};
    }
    KillPicture(picture);
    return status;
}

SInt32 Do_Paste(Code_Input_class__& window, SInt32 number, Point point)
{
    window.Delete_Hidden_Objects();
    if (Can_Paste(kScrapFlavorTypeText) || !Can_Paste(kScrapFlavorTypePicture)) {
        NSBeep();
        return 0;
    }
    if (!Check_PICT_in_Clipboard_has_some_colour()) {
        Msg(PSTR("There is nothing to paste."));
        return 0;
    }
    const Rect frame = Get_Rect_for_PICT_in_ClipBoard();
    const SInt16 width = SInt16(frame.right - frame.left), height = SInt16(frame.bottom - frame.top);
    SInt16 centreH = 0, centreV = 0;
    if (Click_Object_class__* b = window.button(number)) {
        centreH = SInt16((b->c_rect.left + b->c_rect.right) / 2);
        centreV = SInt16((b->c_rect.top + b->c_rect.bottom) / 2);
        b->c_pic_H.clear();
        b->c_pic_CGImage = {};
    } else {
        number = window.Add_New_Code_Object();
        centreH = SInt16(point.h - window.c_horizontal_offset + width / 2);
        centreV = SInt16(point.v - window.c_vertical_offset - window.c_ribbon_height + height / 2);
    }
    Click_Object_class__& b = *window.button(number);
    b.c_old_button_flags = 0;
    std::ignore = b.Copy_PICT_in_ClipBoard_to_Pic_Handle();
    const SInt16 left = std::max<SInt16>(0, SInt16(centreH - width / 2));
    const SInt16 top = std::max<SInt16>(0, SInt16(centreV - height / 2));
    b.c_rect = {top, left, SInt16(top + height), SInt16(left + width)};
    window.c_window_modified = 1;
    window.announceChange();
    return number;
}

CFRef<NSMenu*> CODE_INPUT__Links_Menu(const Code_Input_class__& window, CFStringRef action)
{
    static constexpr std::array<const char*, 2> kTitles{"Show all links", "Hide all links"};
    return menuOf(kTitles.data(), kTitles.size(), window.c_hide_links ? 2 : 1, action);
}

void CODE_INPUT__Choose_Links_Menu_Item(Code_Input_class__& window, SInt32 item)
{
    if (item == 1)
        window.c_hide_links = 0;
    else if (item == 2)
        window.c_hide_links = 1;
    window.announceChange();
}

SInt32 Do_Info_Strip_for_Code_Input_Window(Code_Input_class__& window, Point point)
{
    const SInt32 under = point.v >= window.c_ribbon_height ? window.Get_Code_Object_POINT_is_over(point) : 0;
    if (under != window.c_info_button) {
        window.c_info_button = under;
        window.announceChange();
    }
    return 0;
}
