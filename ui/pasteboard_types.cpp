#include "ui/pasteboard_types.h"

#include "platform/appkit/image.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/text/styled_text.h"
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

// Puts the data as one more type beside those the clipboard holds, replacing the same type.
bool addToClipboard(CFStringRef type, CFDataRef data)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    std::vector<std::pair<CFRef<CFStringRef>, CFRef<CFDataRef>>> kept;
    const CFRef<CFArrayRef> held = pasteboard->types();
    for (CFIndex i = 0; i < CFArrayGetCount(held.get()); ++i) {
        const auto other = static_cast<CFStringRef>(CFArrayGetValueAtIndex(held.get(), i));
        if (!CFEqual(other, type))
            kept.emplace_back(CFRef<CFStringRef>::retain(other),
                              CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(other)));
    }
    const auto types = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& [other, bytes] : kept)
        CFArrayAppendValue(types.get(), other.get());
    CFArrayAppendValue(types.get(), type);
    pasteboard->declareTypes_owner(types.get(), nullptr);
    for (const auto& [other, bytes] : kept)
        if (bytes)
            pasteboard->setData_forType(bytes.get(), other.get());
    return pasteboard->setData_forType(data, type);
}

// Pasteboard flavours: the older code's names for the desktop's types.
const CFStringRef kFlavourUTF8Text = CFSTR("public.utf8-plain-text");
const CFStringRef kFlavourUTF16Text = CFSTR("public.utf16-plain-text");
const CFStringRef kFlavourUTF16ExternalText = CFSTR("public.utf16-external-plain-text");
const CFStringRef kFlavourTraditionalText = CFSTR("com.apple.traditional-mac-plain-text");
const CFStringRef kFlavourPict = CFSTR("com.apple.pict");
const CFStringRef kFlavourTextEngine = CFSTR("com.apple.txn.text-multimedia-data");

// A flavour of the clipboard's item, and the desktop's type it is read from. Its bytes are made
// only when asked for, so that listing the flavours of a long text holds no form of it.
struct Flavour {
    CFRef<CFStringRef> name;
    CFRef<CFStringRef> type;
};

bool isTextFlavour(CFStringRef flavour)
{
    for (CFStringRef text : {kFlavourUTF8Text, kFlavourUTF16Text, kFlavourUTF16ExternalText, kFlavourTraditionalText})
        if (CFEqual(flavour, text))
            return true;
    return false;
}

bool conformsTo(CFStringRef flavour, CFStringRef type)
{
    if (CFEqual(flavour, type) || CFEqual(type, CFSTR("public.data")))
        return true;
    if (isTextFlavour(flavour))
        return CFEqual(type, CFSTR("public.plain-text")) || CFEqual(type, CFSTR("public.text"));
    if (CFEqual(flavour, kFlavourPict) || CFEqual(flavour, kPasteboardTypePICT) || CFEqual(flavour, NSPasteboardTypeTIFF))
        return CFEqual(type, CFSTR("public.image"));
    return false;
}

CFRef<CFDataRef> dataOf(const std::string& bytes)
{
    return CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
}

// The encoding of a text flavour's bytes, and whether they begin with a byte-order mark.
std::pair<CFStringEncoding, bool> encodingOf(CFStringRef flavour)
{
    if (CFEqual(flavour, kFlavourUTF16Text))
        return {kCFStringEncodingUTF16, false};
    if (CFEqual(flavour, kFlavourUTF16ExternalText))
        return {kCFStringEncodingUTF16, true};
    return {kCFStringEncodingUTF8, false};
}

// The text flavour's bytes of the desktop's text.
CFRef<CFDataRef> textFlavourData(CFStringRef flavour, CFStringRef text)
{
    const auto [encoding, external] = encodingOf(flavour);
    const CFRange whole = CFRangeMake(0, CFStringGetLength(text));
    CFIndex size = 0;
    CFStringGetBytes(text, whole, encoding, 0, external, nullptr, 0, &size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    CFStringGetBytes(text, whole, encoding, 0, external, reinterpret_cast<UInt8*>(bytes.data()), size, &size);
    return dataOf(bytes);
}

// The desktop's text of a text flavour's bytes (a byte-order mark decides the order of UTF-16);
// null when they are not text of that form.
CFRef<CFStringRef> textOfFlavourData(CFStringRef flavour, std::string_view bytes)
{
    const auto [encoding, external] = encodingOf(flavour);
    return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                                             static_cast<CFIndex>(bytes.size()), encoding, external));
}

bool isDesktopText(const Flavour& flavour)
{
    return CFEqual(flavour.type.get(), NSPasteboardTypeString);
}

// The flavours of the clipboard's one item, in order.
std::vector<Flavour> itemFlavours()
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    std::vector<Flavour> flavours;
    const CFRef<CFArrayRef> types = pasteboard->types();
    for (CFIndex i = 0; i < CFArrayGetCount(types.get()); ++i) {
        const auto type = CFRef<CFStringRef>::retain(static_cast<CFStringRef>(CFArrayGetValueAtIndex(types.get(), i)));
        if (CFEqual(type.get(), NSPasteboardTypeString)) {
            if (!CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(type.get())))
                continue;
            for (CFStringRef flavour : {kFlavourUTF8Text, kFlavourUTF16Text, kFlavourUTF16ExternalText, kFlavourTraditionalText})
                flavours.push_back({CFRef<CFStringRef>::retain(flavour), type});
            continue;
        }
        if (CFEqual(type.get(), kPasteboardTypePICT))
            flavours.push_back({CFRef<CFStringRef>::retain(kFlavourPict), type});
        flavours.push_back({type, type});
    }
    return flavours;
}

// The flavour's bytes: the desktop's text in the flavour's form, or its type's own bytes.
CFRef<CFDataRef> flavourData(const Flavour& flavour)
{
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    if (!isDesktopText(flavour))
        return CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(flavour.type.get()));
    const auto text = CFRef<CFStringRef>::adopt(pasteboard->copyStringForType(flavour.type.get()));
    return text ? textFlavourData(flavour.name.get(), text.get()) : CFRef<CFDataRef>();
}

std::string_view bytesOf(CFDataRef data)
{
    return std::string_view(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::size_t>(CFDataGetLength(data)));
}

// The text of a text flavour: the desktop's text itself, or its bytes decoded; null when it has none.
CFRef<CFStringRef> flavourText(const Flavour& flavour)
{
    if (isDesktopText(flavour))
        return CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(flavour.type.get()));
    const CFRef<CFDataRef> data = flavourData(flavour);
    return data ? textOfFlavourData(flavour.name.get(), bytesOf(data.get())) : CFRef<CFStringRef>();
}

// The desktop's type and bytes of data put as a flavour; a null type for text that is not text.
std::pair<CFStringRef, CFRef<CFDataRef>> desktopFormOf(CFStringRef flavour, std::string_view bytes)
{
    if (isTextFlavour(flavour)) {
        const CFRef<CFStringRef> text = textOfFlavourData(flavour, bytes);
        return {text ? NSPasteboardTypeString : nullptr, text ? dataOf(CFStringToUTF8(text.get())) : CFRef<CFDataRef>()};
    }
    return {CFEqual(flavour, kFlavourPict) ? kPasteboardTypePICT : flavour, dataOf(std::string(bytes))};
}

}  // namespace

PasteboardRef g_PASTE_BOARD___Ref = nullptr;

OSStatus PASTE_BOARD___Initialise_if_necessary()
{
    if (!g_PASTE_BOARD___Ref)
        g_PASTE_BOARD___Ref = NSPasteboard::generalPasteboard();
    if (g_PASTE_BOARD___Ref)
        return noErr;
    Show_cStr("Error initializing paste board.", 1);
    return paramErr;
}

OSStatus PASTE_BOARD___Copy_into_pasteboard(Handle handle, CFStringRef flavour)
{
    if (PASTE_BOARD___Initialise_if_necessary() != noErr)
        return noErr;
    const std::string_view bytes = handle && *handle ? std::string_view(*handle, static_cast<std::size_t>(GetHandleSize(handle)))
                                                      : std::string_view();
    const auto [type, data] = desktopFormOf(flavour, bytes);
    if (!flavour || !type || !addToClipboard(type, data.get()))
        Show_cStr("Error PasteboardPutItemFlavor H", 1);
    return noErr;
}

OSStatus PASTE_BOARD___Copy_into_pasteboard(ConstStr255Param text)
{
    Handle handle = NewHandle(text ? text[0] : 0);
    if (text && text[0] > 0)
        std::memcpy(*handle, text + 1, text[0]);
    std::ignore = PASTE_BOARD___Copy_into_pasteboard(handle, kFlavourTraditionalText);
    DisposeHandle(handle);
    return noErr;
}

SInt32 PASTE_BOARD___Does_TYPE_exist(CFStringRef type, SInt32& flavour_index, SInt32& item)
{
    flavour_index = 0;
    item = 0;
    if (!type || PASTE_BOARD___Initialise_if_necessary() != noErr)
        return 0;
    const std::vector<Flavour> flavours = itemFlavours();
    for (std::size_t i = 0; i < flavours.size(); ++i)
        if (conformsTo(flavours[i].name.get(), type)) {
            flavour_index = static_cast<SInt32>(i + 1);
            item = 1;
            return item;
        }
    return 0;
}

SInt32 PASTE_BOARD___Does_TYPE_exist(CFStringRef type)
{
    SInt32 flavour_index = 0;
    SInt32 item = 0;
    return PASTE_BOARD___Does_TYPE_exist(type, flavour_index, item);
}

CFDataRef PASTE_BOARD___Get_Flavor_Data_for_first_flavor_of_Type(CFStringRef type)
{
    if (!type || PASTE_BOARD___Initialise_if_necessary() != noErr)
        return nullptr;
    for (const Flavour& flavour : itemFlavours())
        if (conformsTo(flavour.name.get(), type))
            if (CFRef<CFDataRef> data = flavourData(flavour))
                return data.release();
    return nullptr;
}

CFRef<CFStringRef> PASTE_BOARD___Copy_Text_of_first_text_flavor_of_Type(CFStringRef type)
{
    if (!type || PASTE_BOARD___Initialise_if_necessary() != noErr)
        return {};
    for (const Flavour& flavour : itemFlavours())
        if (isTextFlavour(flavour.name.get()) && conformsTo(flavour.name.get(), type))
            if (CFRef<CFStringRef> text = flavourText(flavour))
                return text;
    return {};
}

OSStatus PASTE_BOARD___Copy_PasteBoard_contents_into_Handle(Handle handle, CFStringRef type)
{
    if (!handle || !type || PASTE_BOARD___Initialise_if_necessary() != noErr)
        return noErr;
    for (const Flavour& flavour : itemFlavours()) {
        if (!conformsTo(flavour.name.get(), type))
            continue;
        const CFRef<CFDataRef> data = flavourData(flavour);
        if (!data)
            continue;
        const CFIndex size = CFDataGetLength(data.get());
        SetHandleSize(handle, size);
        if (GetHandleSize(handle) == size && size > 0)
            std::memcpy(*handle, CFDataGetBytePtr(data.get()), static_cast<std::size_t>(size));
    }
    return noErr;
}

OSStatus PASTE_BOARD___Copy_TXNObject_into_Pasteboard(TXNObject object, bool clear_first)
{
    if (PASTE_BOARD___Initialise_if_necessary() != noErr)
        return noErr;
    if (clear_first)
        Clear_Scrap_Carbon();
    if (!object)
        return noErr;
    const auto text = CFRef<CFStringRef>::adopt(TXNCopyText(object));
    const bool put = addToClipboard(NSPasteboardTypeString, dataOf(CFStringToUTF8(text.get())).get()) &&
                     addToClipboard(kFlavourTextEngine, dataOf(TXNWriteDocument(object)).get());
    return put ? noErr : paramErr;
}

std::string PASTE_BOARD___Show()
{
    if (PASTE_BOARD___Initialise_if_necessary() != noErr)
        return {};
    const std::vector<Flavour> flavours = itemFlavours();
    std::string listing = "Pasteboard: " + std::string(flavours.empty() ? "no items" : "1 item") + "\n";
    for (std::size_t i = 0; i < flavours.size(); ++i) {
        const Flavour& flavour = flavours[i];
        const CFRef<CFDataRef> data = flavourData(flavour);
        const CFIndex size = data ? CFDataGetLength(data.get()) : 0;
        std::string line = "item 1 flavour " + std::to_string(i + 1) + " " + CFStringToUTF8(flavour.name.get()) + " (" +
                           std::to_string(size) + " bytes)";
        if (data && isTextFlavour(flavour.name.get())) {
            const CFRef<CFStringRef> text = textOfFlavourData(flavour.name.get(), bytesOf(data.get()));
            if (text)
                line += ": " + CFStringToUTF8(text.get());
        }
        listing += line + "\n";
    }
    Show_cStr(listing.c_str(), 1);
    return listing;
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
    const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, static_cast<const UInt8*>(data), size));
    return addToClipboard(scrapType(flavour).get(), bytes.get()) ? noErr : paramErr;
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
        std::ignore = PASTE_BOARD___Copy_TXNObject_into_Pasteboard(g_pasteboard_simple_remember_TXNObject, true);
    }
    TXNDeleteObject_(g_pasteboard_simple_remember_TXNObject);
    g_pasteboard_simple_remember_TXNObject = nullptr;
}

void Put_Scrap_Text(CFStringRef text)
{
    const std::string bytes = text ? CFStringToUTF8(text) : std::string();
    Clear_Scrap_Carbon();
    std::ignore = Put_Scrap_Carbon(static_cast<Size>(bytes.size()), kScrapFlavorTypeText, bytes.data());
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
