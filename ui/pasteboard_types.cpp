#include "ui/pasteboard_types.h"

#include "platform/appkit/image.h"
#include "platform/appkit/pasteboard.h"
#include "platform/appkit/styled_text.h"
#include "core/console.h"
#include "core/resource_pictures.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

const CFStringRef kPasteboardTypePICT = CFSTR("public.png");

namespace {

TXNObject g_pasteboard_simple_remember_TXNObject = nullptr;
NSInteger sg_remembered_change_count = 0;

CFRef<CFStringRef> scrapType(OSType flavour)
{
    if (flavour == kScrapFlavorTypeText)
        return CFRef<CFStringRef>::retain(NSPasteboardTypeString);
    if (flavour == kScrapFlavorTypePicture)
        return CFRef<CFStringRef>::retain(kPasteboardTypePICT);
    const char code[5] = {static_cast<char>(flavour >> 24), static_cast<char>(flavour >> 16),
                          static_cast<char>(flavour >> 8), static_cast<char>(flavour), 0};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::string("scrap.") + code));
}

CFRef<CFDataRef> scrapData(OSType flavour)
{
    return CFRef<CFDataRef>::adopt(NSPasteboard::generalPasteboard()->copyDataForType(scrapType(flavour).get()));
}

// A new picture of the scrap's 'PICT'; null when there is none or it holds no image.
PicHandle scrapPicture()
{
    const CFRef<CFDataRef> data = scrapData(kScrapFlavorTypePicture);
    if (!data)
        return nullptr;
    return NewPictureFromBytes(std::string_view(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())),
                                                static_cast<std::size_t>(CFDataGetLength(data.get()))));
}

}  // namespace

bool PASTE_BOARD___Does_TYPE_exist(CFStringRef type)
{
    if (!type)
        return false;
    const CFRef<CFArrayRef> types = NSPasteboard::generalPasteboard()->types();
    const CFIndex count = CFArrayGetCount(types.get());
    for (CFIndex i = 0; i < count; ++i)
        if (CFEqual(CFArrayGetValueAtIndex(types.get(), i), type))
            return true;
    return false;
}

bool PASTE_BOARD___Put_Bitmap_as_PNG(CGContextRef bitmap)
{
    if (!bitmap)
        return false;
    CGImageRef picture = CGBitmapContextCreateImage(bitmap);
    CGContextRelease(bitmap);
    const auto png = CFRef<CFDataRef>::adopt(CGImageCreatePNGData(picture));
    CGImageRelease(picture);
    if (!png)
        return false;
    Clear_Scrap_Carbon();
    return Put_Scrap_Carbon(CFDataGetLength(png.get()), kScrapFlavorTypePicture, CFDataGetBytePtr(png.get())) == noErr;
}

SInt32 Clear_Scrap_Carbon()
{
    const auto none = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
    NSPasteboard::generalPasteboard()->declareTypes_owner(none.get(), nullptr);
    return 0;
}

OSStatus Put_Scrap_Carbon(Size size, OSType flavour, const void* data)
{
    if (size < 0 || (size > 0 && !data))
        return paramErr;
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const CFRef<CFStringRef> type = scrapType(flavour);
    std::vector<std::pair<CFRef<CFStringRef>, CFRef<CFDataRef>>> kept;
    const CFRef<CFArrayRef> held = pasteboard->types();
    for (CFIndex i = 0; i < CFArrayGetCount(held.get()); ++i) {
        const auto other = static_cast<CFStringRef>(CFArrayGetValueAtIndex(held.get(), i));
        if (!CFEqual(other, type.get()))
            kept.emplace_back(CFRef<CFStringRef>::retain(other),
                              CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(other)));
    }
    const auto types = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& [other, bytes] : kept)
        CFArrayAppendValue(types.get(), other.get());
    CFArrayAppendValue(types.get(), type.get());
    pasteboard->declareTypes_owner(types.get(), nullptr);
    for (const auto& [other, bytes] : kept)
        if (bytes)
            pasteboard->setData_forType(bytes.get(), other.get());
    const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, static_cast<const UInt8*>(data), size));
    return pasteboard->setData_forType(bytes.get(), type.get()) ? noErr : paramErr;
}

OSStatus Get_Scrap_Size_Carbon(OSType flavour, Size* size)
{
    *size = 0;
    const CFRef<CFDataRef> data = scrapData(flavour);
    if (!data)
        return kScrapFlavorNotFound;
    *size = CFDataGetLength(data.get());
    return noErr;
}

OSStatus Get_Scrap_Data_Carbon(Handle handle, OSType flavour, Size* size)
{
    *size = 0;
    if (!handle) {
        Show_cStr("no handle get scrap", 1);
        return -1;
    }
    const CFRef<CFDataRef> data = scrapData(flavour);
    if (!data)
        return kScrapFlavorNotFound;
    *size = CFDataGetLength(data.get());
    SetHandleSize(handle, *size);
    if (GetHandleSize(handle) != *size)
        return memFullErr;
    if (*size > 0)
        std::memcpy(*handle, CFDataGetBytePtr(data.get()), static_cast<size_t>(*size));
    return noErr;
}

SInt32 Can_Paste()
{
    return static_cast<SInt32>(CFArrayGetCount(NSPasteboard::generalPasteboard()->types().get()));
}

SInt32 Can_Paste(OSType flavour)
{
    const CFRef<CFDataRef> data = scrapData(flavour);
    return data && CFDataGetLength(data.get()) > 0 ? 1 : 0;
}

void PASTE_BOARD__simple_Remember()
{
    TXNDeleteObject_(g_pasteboard_simple_remember_TXNObject);
    g_pasteboard_simple_remember_TXNObject = nullptr;
    if (TXNCreateObject_(0, &g_pasteboard_simple_remember_TXNObject) != noErr)
        return;
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const auto text = CFRef<CFStringRef>::adopt(pasteboard->copyStringForType(NSPasteboardTypeString));
    TXNSetText(g_pasteboard_simple_remember_TXNObject, text ? text.get() : CFSTR(""));
    sg_remembered_change_count = pasteboard->changeCount();
}

void PASTE_BOARD__simple_Recall()
{
    if (!g_pasteboard_simple_remember_TXNObject) {
        Show_cStr("Simple recall error:", 1);
        return;
    }
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    if (pasteboard->changeCount() != sg_remembered_change_count) {
        const auto text = CFRef<CFStringRef>::adopt(TXNCopyText(g_pasteboard_simple_remember_TXNObject));
        const void* types[] = {NSPasteboardTypeString};
        const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
        pasteboard->declareTypes_owner(declared.get(), nullptr);
        pasteboard->setString_forType(text.get(), NSPasteboardTypeString);
    }
    TXNDeleteObject_(g_pasteboard_simple_remember_TXNObject);
    g_pasteboard_simple_remember_TXNObject = nullptr;
}

void Put_Scrap_Text(CFStringRef text)
{
    const std::string bytes = text ? CFStringToUTF8(text) : std::string();
    Clear_Scrap_Carbon();
    Put_Scrap_Carbon(static_cast<Size>(bytes.size()), kScrapFlavorTypeText, bytes.data());
}

CFRef<CFStringRef> Copy_Scrap_Text()
{
    const CFRef<CFDataRef> data = scrapData(kScrapFlavorTypeText);
    if (!data)
        return {};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, CFDataGetBytePtr(data.get()), CFDataGetLength(data.get()),
                                                             kCFStringEncodingUTF8, false));
}

SInt32 Check_PICT_in_Clipboard_has_some_colour()
{
    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(scrapPicture(), KillPicture);
    if (!picture)
        return 0;
    RgnHandle mask = Get_Picture_Mask_Region(picture.get());
    if (!mask)
        return 0;
    Rect extent{};
    GetRegionBounds(mask, &extent);
    DisposeRgn(mask);
    return extent.top < extent.bottom || extent.left < extent.right ? 1 : 0;
}

Rect Get_Rect_for_PICT_in_ClipBoard()
{
    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(scrapPicture(), KillPicture);
    return picture ? picture->picFrame : Rect{};
}

SInt32 Paste_PICT_ClipBoard_at(SInt16, SInt16)
{
    return 0;
}

OSStatus Copy_PICT_in_ClipBoard_to_Pic_Handle(PicHandle& picture)
{
    if (picture)
        Show_cStr("Copy_PICT_in_ClipBoard_to_Pic_Handle: the picture handle is not empty", 1);
    picture = nullptr;
    Size size = 0;
    const OSStatus status = Get_Scrap_Size_Carbon(kScrapFlavorTypePicture, &size);
    if (status != noErr || size == 0)
        return status;
    picture = scrapPicture();
    return noErr;
}

SInt32 PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(PicHandle& picture)
{
    const auto image = CFRef<CGImageRef>::adopt(platform::newImageFromPasteboard(NSPasteboard::generalPasteboard()));
    picture = NewPictureFromImage(image.get());
    return picture ? 0 : -1;
}
