#include "codewindow/legacy/code_input_button_menu.h"

#include "codewindow/legacy/code_input_editing.h"
#include "core/console.h"
#include "core/pictures.h"
#include "core/translation.h"
#include "platform/appkit/beep.h"
#include "platform/appkit/pasteboard.h"
#include "platform/cf/array.h"
#include "platform/cf/data.h"
#include "ui/undo_dispatcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

const CFStringRef kCodeInputPicturePboardType = CFSTR("com.quillmatch.code-button-picture");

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

// The picture travels with its size: width and height as two 16-bit numbers, then its bytes.
CFRef<CFDataRef> pictureData(const Click_Object_class__& button)
{
    std::string bytes(4, '\0');
    const UInt16 width = static_cast<UInt16>(button.c_rect.right - button.c_rect.left);
    const UInt16 height = static_cast<UInt16>(button.c_rect.bottom - button.c_rect.top);
    std::memcpy(bytes.data(), &width, 2);
    std::memcpy(bytes.data() + 2, &height, 2);
    bytes += button.c_pic_H;
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
}

struct ClipboardPicture {
    UInt16 width = 0, height = 0;
    std::string bytes;
};

// An image copied by another program (PNG) becomes the picture, at its own size.
bool clipboardImage(NSPasteboard& board, ClipboardPicture& picture)
{
    const auto png = CFRef<CFDataRef>::adopt(board.copyDataForType(NSPasteboardTypePNG));
    if (!png)
        return false;
    const std::string_view bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(png.get())), static_cast<std::size_t>(CFDataGetLength(png.get())));
    const std::unique_ptr<Picture, void (*)(PicHandle)> decoded(NewPictureFromBytes(bytes), KillPicture);
    if (!decoded)
        return false;
    const Rect& frame = decoded->picFrame;
    picture.width = static_cast<UInt16>(frame.right - frame.left);
    picture.height = static_cast<UInt16>(frame.bottom - frame.top);
    picture.bytes.assign(bytes);
    return true;
}

bool clipboardPicture(ClipboardPicture& picture)
{
    NSPasteboard* board = NSPasteboard::generalPasteboard();
    const auto text = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, const_cast<const void**>(reinterpret_cast<const void* const*>(&NSPasteboardTypeString)), 1, nullptr));
    if (board->availableTypeFromArray(text.get()))
        return false;
    const auto data = CFRef<CFDataRef>::adopt(board->copyDataForType(kCodeInputPicturePboardType));
    if (!data)
        return clipboardImage(*board, picture);
    if (CFDataGetLength(data.get()) <= 4)
        return false;
    const UInt8* bytes = CFDataGetBytePtr(data.get());
    std::memcpy(&picture.width, bytes, 2);
    std::memcpy(&picture.height, bytes + 2, 2);
    picture.bytes.assign(reinterpret_cast<const char*>(bytes + 4), static_cast<size_t>(CFDataGetLength(data.get()) - 4));
    return picture.width > 0 && picture.height > 0;
}

void deleteButton(Code_Input_class__& window, SInt32 number)
{
    CODE_INPUT__Register_Edit_Undo();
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
    if (!b || b->c_pic_H.empty()) {
        Show_cStr("Copy image: the button has no picture", 1);
        return -1;
    }
    NSPasteboard* board = NSPasteboard::generalPasteboard();
    const auto types = CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, const_cast<const void**>(reinterpret_cast<const void* const*>(&kCodeInputPicturePboardType)), 1, nullptr));
    board->declareTypes_owner(types.get(), nullptr);
    board->setData_forType(pictureData(*b).get(), kCodeInputPicturePboardType);
    return 0;
}

SInt32 Do_Paste(Code_Input_class__& window, SInt32 number, Point point)
{
    window.Delete_Hidden_Objects();
    ClipboardPicture picture;
    if (!clipboardPicture(picture)) {
        NSBeep();
        return 0;
    }
    SInt16 centreH = 0, centreV = 0;
    if (Click_Object_class__* b = window.button(number)) {
        centreH = SInt16((b->c_rect.left + b->c_rect.right) / 2);
        centreV = SInt16((b->c_rect.top + b->c_rect.bottom) / 2);
    } else {
        number = window.Add_New_Code_Object();
        centreH = SInt16(point.h - window.c_horizontal_offset + picture.width / 2);
        centreV = SInt16(point.v - window.c_vertical_offset - window.c_ribbon_height + picture.height / 2);
    }
    Click_Object_class__& b = *window.button(number);
    b.c_old_button_flags = 0;
    b.c_pic_H = picture.bytes;
    b.c_pic_CGImage = {};
    const SInt16 left = std::max<SInt16>(0, SInt16(centreH - picture.width / 2));
    const SInt16 top = std::max<SInt16>(0, SInt16(centreV - picture.height / 2));
    b.c_rect = {top, left, SInt16(top + picture.height), SInt16(left + picture.width)};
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
