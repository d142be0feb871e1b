// What the general pasteboard holds, and the older code's clipboard calls over it. Main thread only.
//
// Scrap flavours are four-character codes: 'TEXT' is the desktop's plain text (UTF-8), 'PICT' the
// desktop's PNG image (kPasteboardTypePICT) and any other code a private type of its four
// characters.
#pragma once

#include "core/pictures.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/text/styled_text.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"

#include <string>

class NSPasteboard;

// The type of the pictures of the older code: PNG data, which other programs read as an image.
extern const CFStringRef kPasteboardTypePICT;
inline constexpr OSType kScrapFlavorTypeText = 0x54455854;      // 'TEXT'
inline constexpr OSType kScrapFlavorTypePicture = 0x50494354;   // 'PICT'

// The older code's pasteboard calls over the general pasteboard. The desktop clipboard holds one
// item (identifier 1): its flavours are the desktop's types, named as the older code names them.
// The desktop's text is offered as "public.utf8-plain-text", "public.utf16-plain-text" (UTF-16 in
// the machine's order), "public.utf16-external-plain-text" (the same after a byte-order mark) and
// "com.apple.traditional-mac-plain-text" (UTF-8, as 'TEXT'); the picture type (kPasteboardTypePICT)
// also as "com.apple.pict". A flavour conforms to a type that is its own or one it belongs to
// ("public.plain-text", "public.text", "public.image", "public.data"). Flavours put under any item
// join the one item; a text flavour replaces the desktop's text.
using PasteboardRef = NSPasteboard*;
extern PasteboardRef g_PASTE_BOARD___Ref;
[[nodiscard]] OSStatus PASTE_BOARD___Initialise_if_necessary();
// Adds the handle's bytes as the flavour (0; a console line when it cannot be put).
[[nodiscard]] OSStatus PASTE_BOARD___Copy_into_pasteboard(Handle handle, CFStringRef flavour);
// Adds the string's characters as "com.apple.traditional-mac-plain-text" (0).
[[nodiscard]] OSStatus PASTE_BOARD___Copy_into_pasteboard(ConstStr255Param text);
// The identifier of the first item with a flavour that conforms to the type; 0 when none. The
// second form also gives the item and the conforming flavour's position in it, from 1 (0 when none).
SInt32 PASTE_BOARD___Does_TYPE_exist(CFStringRef type);
SInt32 PASTE_BOARD___Does_TYPE_exist(CFStringRef type, SInt32& flavour_index, SInt32& item);
// New data of the first conforming flavour (the caller releases it); null when none.
CFDataRef PASTE_BOARD___Get_Flavor_Data_for_first_flavor_of_Type(CFStringRef type);
// The text of the first conforming text flavour that has one (the desktop's text itself when the
// flavour is one of its forms); null when none.
CFRef<CFStringRef> PASTE_BOARD___Copy_Text_of_first_text_flavor_of_Type(CFStringRef type);
// The handle, resized, holds the last conforming flavour's bytes; unchanged when none. 0.
[[nodiscard]] OSStatus PASTE_BOARD___Copy_PasteBoard_contents_into_Handle(Handle handle, CFStringRef type);
// Empties the pasteboard when asked; with an object, puts its text as the desktop's text (item 2)
// and its styled document as "com.apple.txn.text-multimedia-data" (item 1). The last put's result.
[[nodiscard]] OSStatus PASTE_BOARD___Copy_TXNObject_into_Pasteboard(TXNObject object, bool clear_first);
// Lists every item and flavour, with the text of text flavours, on the console; answers the list.
std::string PASTE_BOARD___Show();

// Replaces the general pasteboard's contents with the picture of the bitmap context as 'PICT', and
// releases the context. False (nothing put) for a null context or a picture that cannot be encoded.
bool PASTE_BOARD___Put_Bitmap_as_PNG(CGContextRef bitmap);

// Scrap: empties the clipboard (0); puts the bytes as one more flavour beside those already there,
// replacing the same flavour.
inline constexpr OSStatus kScrapFlavorNotFound = -102;
SInt32 Clear_Scrap_Carbon();
[[nodiscard]] OSStatus Put_Scrap_Carbon(Size size, OSType flavour, const void* data);
// The size of the flavour (0 first): noErr, or kScrapFlavorNotFound when it is not there.
[[nodiscard]] OSStatus Get_Scrap_Size_Carbon(OSType flavour, Size* size);
// The flavour's bytes into the handle, resized to them; -1 for a null handle.
[[nodiscard]] OSStatus Get_Scrap_Data_Carbon(Handle handle, OSType flavour, Size* size);
// The number of flavours on the clipboard; with a flavour, 1 when it is there with some bytes.
SInt32 Can_Paste();
SInt32 Can_Paste(OSType flavour);

// Keep the clipboard's text over work that may use the clipboard, and put it back after. Recall
// puts the text back only when the clipboard changed since the remember, so that a clipboard left
// alone keeps whatever it held (pictures too).
void PASTE_BOARD__simple_Remember();
void PASTE_BOARD__simple_Recall();

// Text as the scrap's 'TEXT': the clipboard is emptied first. The clipboard's 'TEXT' as text; null
// when there is none or it is not UTF-8.
void Put_Scrap_Text(CFStringRef text);
CFRef<CFStringRef> Copy_Scrap_Text();

// Pictures on the scrap ('PICT'). 1 when there is one with at least one pixel that is not clear.
SInt32 Check_PICT_in_Clipboard_has_some_colour();
// The frame of the scrap's picture, from (0, 0); all zero when there is none.
Rect Get_Rect_for_PICT_in_ClipBoard();
// Does nothing: 0.
SInt32 Paste_PICT_ClipBoard_at(SInt16 h, SInt16 v);
// picture = a new picture of the scrap's 'PICT' (the caller kills it); a console line when picture
// is not null on entry. The scrap's error when there is no 'PICT', 0 otherwise (picture stays null
// when the flavour is empty or holds no image).
[[nodiscard]] OSStatus Copy_PICT_in_ClipBoard_to_Pic_Handle(PicHandle& picture);
// picture = a new picture of the image on the clipboard, in any image format the desktop offers
// (the caller kills it). 0, or -1 (picture null) when there is none or it cannot be decoded.
SInt32 PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(PicHandle& picture);
