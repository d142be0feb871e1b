// What the general pasteboard holds, and the older code's clipboard calls over it. Main thread only.
//
// Scrap flavours are four-character codes: 'TEXT' is the desktop's plain text, 'PICT' is
// kPasteboardTypePICT and any other code a private type of its four characters.
#pragma once

#include "platform/appkit/graphics.h"
#include "platform/cf/string.h"
#include "platform/toolbox/memory.h"

// The pasteboard's private type of pictures (PNG data).
extern const CFStringRef kPasteboardTypePICT;

// True when the general pasteboard holds data of the type.
bool PASTE_BOARD___Does_TYPE_exist(CFStringRef type);

// Replaces the general pasteboard's contents with the picture of the bitmap context as PNG, and
// releases the context. False (nothing put) for a null context or a picture that cannot be encoded.
bool PASTE_BOARD___Put_Bitmap_as_PNG(CGContextRef bitmap);

// Scrap: empties the clipboard (0); puts the bytes as one more flavour beside those already there,
// replacing the same flavour.
inline constexpr OSStatus kScrapFlavorNotFound = -102;
SInt32 Clear_Scrap_Carbon();
OSStatus Put_Scrap_Carbon(Size size, OSType flavour, const void* data);
// The size of the flavour (0 first): noErr, or kScrapFlavorNotFound when it is not there.
OSStatus Get_Scrap_Size_Carbon(OSType flavour, Size* size);
// The flavour's bytes into the handle, resized to them; -1 for a null handle.
OSStatus Get_Scrap_Data_Carbon(Handle handle, OSType flavour, Size* size);
// The number of flavours on the clipboard; with a flavour, 1 when it is there with some bytes.
SInt32 Can_Paste();
SInt32 Can_Paste(OSType flavour);

// Keep the clipboard's text over work that may use the clipboard, and put it back after. Recall
// puts the text back only when the clipboard changed since the remember, so that a clipboard left
// alone keeps whatever it held (pictures too).
void PASTE_BOARD__simple_Remember();
void PASTE_BOARD__simple_Recall();
