#include "core/resource_pictures.h"

#include "core/error_log.h"
#include "core/host_pictures.h"
#include "core/pen_utilities.h"
#include "core/rectangles.h"
#include "platform/appkit/services/beep.h"
#include "platform/cf/data.h"
#include "platform/toolbox/keyboard_layout.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr SInt16 kPreferredFont = 1024;
constexpr SInt16 kSmallestPreferredSize = 6;

std::vector<std::pair<SInt16, PicHandle>>& keptPictures()
{
    static auto* kept = new std::vector<std::pair<SInt16, PicHandle>>;
    return *kept;
}

CFRef<CFStringRef> resourceName(const char* kind, SInt16 id)
{
    const std::string name = kind + std::to_string(id) + ".png";
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, name.c_str(), kCFStringEncodingUTF8));
}

CFRef<CFStringRef> imageName(SInt16 id)
{
    return resourceName("PICT_RESOURCE_", id);
}

Rect movedTo(Rect bounds, SInt32 x, SInt32 y)
{
    const SInt32 width = bounds.right - bounds.left;
    const SInt32 height = bounds.bottom - bounds.top;
    return {static_cast<SInt16>(y), static_cast<SInt16>(x), static_cast<SInt16>(y + height), static_cast<SInt16>(x + width)};
}

Rect centredOn(const Rect& bounds, SInt32 x, SInt32 y)
{
    return movedTo(bounds, x - (bounds.right - bounds.left) / 2, y - (bounds.bottom - bounds.top) / 2);
}

// The image's rectangle in a context of flip height H.
CGRect flippedRect(const Rect& r, CGFloat H)
{
    CGRect rect{};
    Copy_Rect_to_CGRect_with_FLIP(r, rect, H);
    return rect;
}

Rect imageBounds(CGImageRef image)
{
    return {0, 0, static_cast<SInt16>(CGImageGetHeight(image)), static_cast<SInt16>(CGImageGetWidth(image))};
}

GrafPtr currentPort()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    return port;
}

struct TextSettings {
    SInt16 size = 0;
    SInt16 font = 0;
    Style face = kStyleNormal;
};
TextSettings gRemembered;

}  // namespace

PicHandle GetPicture_Get_cached_PicHandle_for_ID(SInt16 id)
{
    for (const auto& [keptId, picture] : keptPictures())
        if (keptId == id)
            return picture;
    return nullptr;
}

void GetPicture_Add_cached_Picture_and_ID(SInt16 id, PicHandle picture)
{
    if (id != 0 && picture)
        keptPictures().emplace_back(id, picture);
}

PicHandle QDX_GetPicture(SInt16 id)
{
    const CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(Copy_PNG_Resource_Image(imageName(id).get()));
    return image ? NewPictureFromImage(image.get()) : nullptr;
}

PicHandle GetPicture_(SInt16 id)
{
    if (PicHandle kept = GetPicture_Get_cached_PicHandle_for_ID(id))
        return kept;
    PicHandle made = QDX_GetPicture(id);
    if (made && id == 0)
        return made;
    GetPicture_Add_cached_Picture_and_ID(id, made);
    return made;
}

SInt32 QDX_Draw_Picture(SInt16 x, SInt16 y, SInt16 id, CGContextRef context, CGFloat H, Rect& box)
{
    if (id == 0 || !context)
        return 0;
    const CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(Copy_PNG_Resource_Image(imageName(id).get()));
    if (!image)
        return 0;
    box = movedTo(imageBounds(image.get()), x, y);
    CGContextDrawImage(context, flippedRect(box, H), image.get());
    return 0;
}

SInt32 QDX_Draw_Picture_centered(SInt16 cx, SInt16 cy, SInt16 id, CGContextRef context, Rect& box, CGFloat H)
{
    if (id == 0 || !context)
        return 0;
    const CFRef<CGImageRef> image = CFRef<CGImageRef>::adopt(Copy_PNG_Resource_Image(imageName(id).get()));
    if (!image)
        return 0;
    box = centredOn(imageBounds(image.get()), cx, cy);
    CGContextDrawImage(context, flippedRect(box, H), image.get());
    return 0;
}

Rect Get_Picture_Rect(PicHandle picture)
{
    return picture ? movedTo(picture->picFrame, 0, 0) : Rect{0, 0, 0, 0};
}

Rect Get_Picture_Rect(SInt16 id)
{
    if (id == 0)
        return {0, 0, 0, 0};
    PicHandle picture = GetPicture_(id);
    if (!picture)
        Bug(PSTR("No picture - Get_Picture_Rect"));
    return Get_Picture_Rect(picture);
}

SInt32 Picture_Width(SInt16 id)
{
    PicHandle picture = id != 0 ? GetPicture_(id) : nullptr;
    if (id != 0 && !picture)
        Bug(PSTR("No picture - Picture_Width"));
    const Rect bounds = Get_Picture_Rect(picture);
    return bounds.right - bounds.left;
}

SInt32 Draw_Picture(SInt16 x, SInt16 y, PicHandle picture)
{
    if (!picture)
        return -1;
    const Rect r = movedTo(picture->picFrame, x, y);
    DrawPicture(picture, &r);
    return 0;
}

SInt32 Draw_Picture(SInt16 x, SInt16 y, SInt16 id, Rect& r)
{
    PicHandle picture = GetPicture_(id);
    if (!picture) {
        r = {y, x, y, x};
        return 0;
    }
    r = movedTo(picture->picFrame, x, y);
    DrawPicture(picture, &r);
    return 1;
}

SInt32 Draw_Picture(SInt16 x, SInt16 y, SInt16 id)
{
    Rect r{};
    if (Draw_Picture(x, y, id, r) == 1)
        return 0;
    NSBeep();
    return -1;
}

SInt32 Draw_Picture(SInt16 x, SInt16 y, SInt16 id, const RGBColor& colour, double blend)
{
    const SInt32 drawn = Draw_Picture(x, y, id);
    if (drawn != 0)
        return drawn;
    RgnHandle mask = Get_Picture_Mask_Region(id);
    if (!mask)
        return 0;
    OffsetRgn(mask, x, y);
    RGBForeColor(&colour);
    Blend_On(blend);
    PaintRgn(mask);
    Blend_Off();
    DisposeRgn(mask);
    return 0;
}

SInt32 Draw_Picture_centered(SInt16 x, SInt16 y, SInt16 id, Rect& r)
{
    if (id == 0)
        return 0;
    PicHandle picture = GetPicture_(id);
    if (!picture) {
        NSBeep();
        return 0;
    }
    r = centredOn(picture->picFrame, x, y);
    DrawPicture(picture, &r);
    return 1;
}

SInt32 Draw_Picture_centered(SInt16 x, SInt16 y, PicHandle picture)
{
    if (!picture)
        return -1;
    const Rect r = centredOn(picture->picFrame, x, y);
    DrawPicture(picture, &r);
    return 0;
}

SInt32 Draw_Picture_centered(SInt16 x, SInt16 y, SInt16 id, const RGBColor& colour, double blend)
{
    Rect r{};
    if (Draw_Picture_centered(x, y, id, r) != 1)
        return -1;
    if (RgnHandle mask = Get_Picture_Mask_Region(id)) {
        OffsetRgn(mask, r.left, r.top);
        RGBForeColor(&colour);
        Blend_On_Intel_OK(blend);
        PaintRgn(mask);
        Blend_Off();
        DisposeRgn(mask);
    }
    return 0;
}

SInt32 CG_Draw_Picture_centered(SInt16, SInt16, SInt16)
{
    return 1;
}

SInt32 CG_Draw_Picture_centered(SInt16, SInt16, SInt16, Rect&)
{
    return 1;
}

RgnHandle Get_Picture_Mask_Region(PicHandle picture)
{
    if (!picture || !picture->image) {
        Bug(PSTR("No pic H for Get_Picture_Mask_Region"));
        return nullptr;
    }
    CGImageRef image = picture->image.get();
    const CFRef<CFDataRef> pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
    if (!pixels) {
        Bug(PSTR("Get_Picture_Mask_Region - 1 - failed"));
        return nullptr;
    }
    const std::size_t width = CGImageGetWidth(image);
    const std::size_t height = CGImageGetHeight(image);
    const UInt8* bytes = CFDataGetBytePtr(pixels.get());
    RgnHandle mask = NewRgn();
    RgnHandle run = NewRgn();
    for (std::size_t v = 0; v < height; ++v) {
        std::size_t h = 0;
        while (h < width) {
            while (h < width && bytes[(v * width + h) * 4 + 3] == 0)
                ++h;
            const std::size_t start = h;
            while (h < width && bytes[(v * width + h) * 4 + 3] != 0)
                ++h;
            if (h > start) {
                SetRectRgn(run, static_cast<SInt16>(start), static_cast<SInt16>(v), static_cast<SInt16>(h), static_cast<SInt16>(v + 1));
                UnionRgn(mask, run, mask);
            }
        }
    }
    DisposeRgn(run);
    return mask;
}

RgnHandle Get_Picture_Mask_Region(SInt16 id)
{
    PicHandle picture = GetPicture_(id);
    if (!picture) {
        Bug(PSTR("No pic Get_Picture_ Mask_Region"));
        return nullptr;
    }
    return Get_Picture_Mask_Region(picture);
}

NSImage* Colour_Icon_Image(SInt16 icon)
{
    return icon != 0 ? NSImage::imageNamed(resourceName("CICN_RESOURCE_", icon).get()) : nullptr;
}

SInt32 Draw_Colour_Icon_At(SInt16 icon, SInt16 x, SInt16 y, CGContextRef context, CGFloat H)
{
    const NSImage* image = Colour_Icon_Image(icon);
    if (!image)
        return -1;
    if (!context)
        return 0;
    const NSSize size = image->size();
    NSGraphicsContext::saveGraphicsState();
    NSGraphicsContext::setCurrentContext(NSGraphicsContext::graphicsContextWithCGContext_flipped(context, false));
    image->drawInRect(NSMakeRect(x, H - y - size.height, size.width, size.height));
    NSGraphicsContext::restoreGraphicsState();
    return 0;
}

SInt32 Draw_Colour_Icon_At(SInt16 icon, SInt16 x, SInt16 y)
{
    GrafPtr port = currentPort();
    if (!Colour_Icon_Image(icon))
        return -1;
    CGContextRef context = nullptr;
    if (!port || QDBeginCGContext(port, &context) != noErr || !context)
        return 0;
    Rect bounds{};
    GetPortBounds(port, &bounds);
    Draw_Colour_Icon_At(icon, static_cast<SInt16>(x - bounds.left), static_cast<SInt16>(y - bounds.top), context,
                        bounds.bottom - bounds.top);
    std::ignore = QDEndCGContext(port, &context);
    return 0;
}

Style Remember_Text_Settings()
{
    GrafPtr port = currentPort();
    gRemembered = port && FrontWindow() ? TextSettings{GetPortTextSize(port), GetPortTextFont(port), GetPortTextFace(port)}
                                        : TextSettings{};
    return gRemembered.face;
}

void Reset_Remembered_Text_Settings()
{
    GrafPtr port = currentPort();
    if (!FrontWindow() || !port) {
        gRemembered = {};
        return;
    }
    if (GetPortTextSize(port) != gRemembered.size)
        TextSize(gRemembered.size);
    if (GetPortTextFont(port) != gRemembered.font)
        TextFont(gRemembered.font);
    if (GetPortTextFace(port) != gRemembered.face)
        TextFace(gRemembered.face);
}

SInt16 Get_LANGUAGE_script()
{
    struct Script {
        const char* language;
        SInt16 code;
    };
    constexpr Script kScripts[] = {{"ja", 1}, {"ko", 3}, {"ru", 7}, {"th", 21}, {"zh", 25}};
    const std::string language = platform::keyboard::inputMethodLanguage();
    for (const Script& script : kScripts)
        if (language == script.language)
            return script.code;
    return 0;
}

SInt16 Get_TextFont_LANGUAGE()
{
    return kPreferredFont;
}

void TextFont_Preference(SInt16 size)
{
    GrafPtr port = currentPort();
    if (size < kSmallestPreferredSize || !port)
        return;
    if (GetPortTextFont(port) != Get_TextFont_LANGUAGE())
        TextFont(Get_TextFont_LANGUAGE());
    if (GetPortTextSize(port) != size)
        TextSize(size);
}

void TextFont_LANGUAGE(SInt16 size)
{
    GrafPtr port = currentPort();
    if (!port)
        return;
    if (size != 0 && GetPortTextSize(port) != size)
        TextSize(size);
    if (GetPortTextFont(port) != Get_TextFont_LANGUAGE())
        TextFont(Get_TextFont_LANGUAGE());
}

void ClearScreen()
{
    WindowRef front = FrontWindow();
    if (!front)
        return;
    GrafPtr saved = currentPort();
    SetPortWindowPort(front);
    Rect bounds{};
    GetPortBounds(GetWindowPort(front), &bounds);
    ClipRect(&bounds);
    EraseRect(&bounds);
    MoveTo(0, 0);
    TextFont(kFontIDGeneva);
    TextSize(10);
    SetPort(saved);
}

void DrawGrowIcon_without_memory_leak()
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!port)
        return;
    Rect bounds{};
    GetPortBounds(port, &bounds);
    for (SInt16 stroke = 4; stroke <= 12; stroke += 4) {
        MoveTo(static_cast<SInt16>(bounds.right - stroke), static_cast<SInt16>(bounds.bottom - 2));
        LineTo(static_cast<SInt16>(bounds.right - 2), static_cast<SInt16>(bounds.bottom - stroke));
    }
}

void Destroy_all_off_Worlds() {}

void Destroy_all_off_Worlds_with_Purge() {}
