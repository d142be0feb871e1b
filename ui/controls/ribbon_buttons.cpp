#include "ui/controls/ribbon_buttons.h"

#include "ui/controls/drawn_button_pictures.h"

#include "core/rectangles.h"
#include "core/console.h"
#include "core/numeric.h"
#include "core/time.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/image.h"
#include "ui/drawing_helpers.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/translation.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_drawing.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr SInt32 kMissingPicture = 8549;
constexpr SInt16 kHiddenOffset = 30000;
constexpr CGFloat kChannelScale = 65536.0;
constexpr CGFloat kNameGrey = 0.3;
constexpr CGFloat kNameBoxGrey = 234.0 / 255.0;
constexpr CGFloat kNameBoxDrop = 4;   // the name's box sits this far below its point, and the descender

// Console lines are suppressed while a caller probes.
int gQuiet = 0;

class Quietly {
public:
    Quietly() { ++gQuiet; }
    ~Quietly() { --gQuiet; }
    Quietly(const Quietly&) = delete;
    Quietly& operator=(const Quietly&) = delete;
};

void consoleLine(const std::string& text)
{
    if (gQuiet == 0)
        Show_cStr(text.c_str(), 1);
}

INDEX_class* floatingDialogButtons(WindowRef window)
{
    auto* host = static_cast<Floating_Dialog_Class*>(Object_Ptr_BASE(window, FLOATING_DIALOG_WINDOW));
    return host ? &host->buttons : nullptr;
}

// The ribbon button list of the window's object; null (with a console line) for other windows.
INDEX_class* hostButtons(WindowRef window)
{
    INDEX_class* buttons = nullptr;
    const SInt32 baseType = windowType_BASE(window);
    switch (baseType) {
    case FLOATING_DIALOG_WINDOW: buttons = floatingDialogButtons(window); break;
    case SEARCH_WINDOW:
    case OUTPUT_WINDOW:
    case BASE_CLASS_WINDOW: buttons = WINDOW__Kind(windowType_F(window)).ribbonButtons(window); break;
    default:
        consoleLine("Ribbon buttons: window of type " + std::to_string(windowType_F(window)) + " has no ribbon buttons");
        return nullptr;
    }
    if (!buttons)
        consoleLine("Ribbon buttons: the window has no object");
    return buttons;
}

BUTTONv4_Class* buttonAt(INDEX_class& buttons, SInt32 number)
{
    return reinterpret_cast<BUTTONv4_Class*>(buttons.Get_INDEX_item_Value(number));
}

Rect offsetRect(Rect r, SInt16 dh, SInt16 dv)
{
    return {SInt16(r.top + dv), SInt16(r.left + dh), SInt16(r.bottom + dv), SInt16(r.right + dh)};
}

CFStringRef copyOrNull(CFStringRef text)
{
    return text ? CFStringCreateCopy(nullptr, text) : nullptr;
}

void releaseIfAny(CFStringRef text)
{
    if (text)
        CFRelease(text);
}

// Regions as the QuickDraw calls make them, disposed with the scope.
class Region {
public:
    Region() : region_(NewRgn()) {}
    ~Region() { DisposeRgn(region_); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    RgnHandle get() const { return region_; }
    operator RgnHandle() const { return region_; }
    Rect bounds() const
    {
        Rect r;
        GetRegionBounds(region_, &r);
        return r;
    }

private:
    RgnHandle region_;
};

// Grows (by > 0) or shrinks (by < 0) the region by whole pixels on every side.
void resizeRegion(RgnHandle region, int by)
{
    for (int step = 0; step < std::abs(by); ++step) {
        Region original;
        CopyRgn(region, original);
        for (SInt16 dv = -1; dv <= 1; ++dv) {
            for (SInt16 dh = -1; dh <= 1; ++dh) {
                Region moved;
                CopyRgn(original, moved);
                OffsetRgn(moved, dh, dv);
                if (by > 0)
                    UnionRgn(region, moved, region);
                else
                    SectRgn(region, moved, region);
            }
        }
    }
}

// Widens the region to the right by `by` pixels.
void widenRight(RgnHandle region, int by)
{
    Region original;
    CopyRgn(region, original);
    for (int dh = 1; dh <= by; ++dh) {
        Region moved;
        CopyRgn(original, moved);
        OffsetRgn(moved, static_cast<SInt16>(dh), 0);
        UnionRgn(region, moved, region);
    }
}

// The button's shape stretched by its scale: widened to the right by an even number of pixels.
void applyShapeScale(RgnHandle shape, double scale)
{
    if (scale == 1.0)
        return;
    Rect bounds;
    GetRegionBounds(shape, &bounds);
    const double width = bounds.right - bounds.left;
    widenRight(shape, static_cast<int>(std::trunc((scale * width - width) / 2)) * 2);
}

CGTextStyle nameStyle(SInt32 fontSize)
{
    CGTextStyle style;
    style.fontSize = fontSize;
    return style;
}

CGFloat portHeight(CGrafPtr port, Rect* bounds)
{
    GetPortBounds(port, bounds);
    return bounds->bottom - bounds->top;
}

CGRect flipped(const Rect& r, CGFloat height)
{
    CGRect rect;
    Copy_Rect_to_CGRect_with_FLIP(r, rect, height);
    return rect;
}

void setFill(CGContextRef context, const RGBColor& colour, CGFloat alpha)
{
    CGContextSetRGBFillColor(context, colour.red / kChannelScale, colour.green / kChannelScale,
                             colour.blue / kChannelScale, alpha);
}

// Fills the rectangle with the colour through the image's alpha.
void fillThroughAlpha(CGContextRef context, CGRect rect, CGImageRef image, CGFloat red, CGFloat green, CGFloat blue,
                      CGFloat alpha)
{
    CGContextSaveGState(context);
    CGContextClipToMask(context, rect, image);
    CGContextSetRGBFillColor(context, red, green, blue, alpha);
    CGContextFillRect(context, rect);
    CGContextRestoreGState(context);
}

// A context on the window's port.
class PortContext {
public:
    explicit PortContext(CGrafPtr port) : port_(port)
    {
        std::ignore = QDBeginCGContext(port_, &context_);
        Rect bounds;
        height_ = portHeight(port_, &bounds);
    }
    ~PortContext() { std::ignore = QDEndCGContext(port_, &context_); }
    PortContext(const PortContext&) = delete;
    PortContext& operator=(const PortContext&) = delete;
    CGContextRef get() const { return context_; }
    CGFloat height() const { return height_; }

private:
    CGrafPtr port_;
    CGContextRef context_ = nullptr;
    CGFloat height_ = 0;
};

void pulseGlow(BUTTONv4_Class& button, const Region& shape)
{
    button.pulse_level += button.pulse_step;
    if (button.pulse_level > 0.5) {
        button.pulse_step = -button.pulse_step;
    } else if (button.pulse_level < 0) {
        button.pulse_step = -button.pulse_step;
        button.pulse_level = 0;
    } else if (button.pulse_level > 1) {
        button.pulse_level = 1;
    }
    Region glow;
    CopyRgn(shape, glow);
    for (int pass = 0; pass < 4; ++pass) {
        resizeRegion(glow, -1);
        CG_Draw_Blend_for_QD_Region(glow.get(), button.pulse_colour, 0.5 * button.pulse_level);
    }
}

}  // namespace

// ---------------------------------------------------------------- the button

BUTTONv4_Class::~BUTTONv4_Class()
{
    releaseIfAny(name_cf);
    releaseIfAny(png_name);
    releaseIfAny(png_name_2);
}

SInt32 BUTTONv4_Class::Set_BUTTONv4_State(SInt32 newState, SInt32 newPicStage)
{
    if (newState < 1 || newState > 3 || newPicStage < 1 || newPicStage > 4) {
        consoleLine("Set_BUTTONv4_State: state or picture stage out of range");
        return -1;
    }
    state = newState;
    pic_stage = newPicStage;
    return 0;
}

SInt32 BUTTONv4_Class::Dim_Button(SInt32 dim, SInt32 redrawMode)
{
    if (pic_stage < 1 || pic_stage > 4) {
        consoleLine("Dim_Button: picture stage out of range");
        return -1;
    }
    const SInt32 newState = dim ? 3 : 1;
    const bool changed = newState != state;
    state = newState;
    if (redrawMode == 2 || (redrawMode == 1 && changed))
        Draw_BUTTONv4();
    return 0;
}

SInt32 BUTTONv4_Class::Set_BUTTONv4_Pic_Stage(SInt32 stage)
{
    if (stage < 1 || stage > 4) {
        consoleLine("Set_BUTTONv4_Pic_Stage: picture stage out of range");
        return -1;
    }
    pic_stage = stage;
    return 0;
}

SInt32 BUTTONv4_Class::Set_BUTTONv4_Pic(SInt32 stage, SInt32 picture)
{
    if (stage >= 1 && stage <= 4)
        pict_ids[stage] = picture;
    return 0;
}

Rect BUTTONv4_Class::Get_BUTTONv4_Surrounding_Rect() const
{
    if (!show_name || !name_cf)
        return rect;
    const CGTextMetrics name = CGTextMeasure(name_cf, nameStyle(name_font_size));
    const SInt32 left = (rect.left + rect.right) / 2 + name_offset_h - static_cast<SInt32>(name.width) / 2;
    const SInt32 baseline = (rect.top + rect.bottom) / 2 + name_offset_v;
    const Rect text{static_cast<SInt16>(baseline - std::ceil(name.ascent)), static_cast<SInt16>(left),
                    static_cast<SInt16>(baseline + std::ceil(-name.descender)),
                    static_cast<SInt16>(left + name.width)};
    return {std::min(rect.top, text.top), std::min(rect.left, text.left), std::max(rect.bottom, text.bottom),
            std::max(rect.right, text.right)};
}

void BUTTONv4_Class::drawButtonName(CGContextRef context, CFStringRef name, CGPoint point) const
{
    if (!context || !name)
        return;
    const CGTextStyle style = nameStyle(name_font_size);
    const CGTextMetrics size = CGTextMeasure(name, style);
    const CGRect box = CGRectMake(point.x - size.width / 2, point.y - kNameBoxDrop + size.descender, size.width, size.height);
    CGContextSetRGBFillColor(context, kNameBoxGrey, kNameBoxGrey, kNameBoxGrey, 1);
    CGContextFillRect(context, box);
    CGContextSetRGBFillColor(context, kNameGrey, kNameGrey, kNameGrey, 1);
    CGContextShowTextInRect(context, name, style, box);
}

SInt32 BUTTONv4_Class::Draw_BUTTONv4()
{
    CGrafPtr port = window ? GetWindowPort(window) : nullptr;
    if (!port)
        return 0;
    SetPortWindowPort(window);
    Region savedClip;
    GetClip(savedClip);
    CGImageRef image = png_name ? CG__Get_CGImageRef_from_RESOURCE(png_name) : nullptr;
    Region shape;
    if (image) {
        RgnHandle opaque = CG__create_HiShape(image);
        CopyRgn(opaque, shape);
        DisposeRgn(opaque);
        resizeRegion(shape, 1);
        applyShapeScale(shape, shape_scale);
        OffsetRgn(shape, rect.left, rect.top);
    }
    if (EmptyRgn(shape)) {
        consoleLine("Draw_BUTTONv4: the button has no shape");
        CGImageRelease(image);
        SetClip(savedClip);
        return 0;
    }

    const RGBColor ribbon = Get_Ribbon_Colour(window);
    RGBForeColor(&ribbon);
    if (paint_ribbon_behind) {
        const Rect bounds = shape.bounds();
        ClipRect(&bounds);
        BUTTONV4___Paint_Ribbon_Picture(window);
        RGBForeColor(&ribbon);
    }
    SetClip(shape);
    PaintRgn(shape);

    const SInt16 width = static_cast<SInt16>(CGImageGetWidth(image));
    const SInt16 height = static_cast<SInt16>(CGImageGetHeight(image));
    const Rect imageRect{SInt16(rect.bottom - height), rect.left, rect.bottom, SInt16(rect.left + width)};
    if (highlight_enabled && highlighted) {
        Rect bounds;
        GetPortBounds(port, &bounds);
        ClipRect(&bounds);
        PortContext context(port);
        const CGRect around = flipped(imageRect, context.height());
        const CGRect grown = CGRectMake(around.origin.x - 5, around.origin.y - 5, around.size.width + 10, around.size.height + 10);
        fillThroughAlpha(context.get(), grown, image, highlight_colour.red / kChannelScale,
                         highlight_colour.green / kChannelScale, highlight_colour.blue / kChannelScale, 0.9);
        SetClip(shape);
    }
    {
        CGImageRef shown = pic_stage == 2 && png_name_2 ? CG__Get_CGImageRef_from_RESOURCE(png_name_2) : CGImageRetain(image);
        PortContext context(port);
        CGContextDrawImage(context.get(),
                           CGRectMake(rect.left, context.height() - rect.bottom, CGFloat(CGImageGetWidth(shown)),
                                      CGFloat(CGImageGetHeight(shown))),
                           shown);
        CGImageRelease(shown);
        if (show_name)
            drawButtonName(context.get(), name_cf,
                           CGPointMake((rect.left + rect.right) / 2,
                                       context.height() - name_offset_v - (rect.top + rect.bottom) / 2));
    }
    if (pulsing)
        pulseGlow(*this, shape);
    if (state == 2 || state == 3) {
        PortContext context(port);
        const CGRect overlay = flipped(imageRect, context.height());
        if (state == 3)
            fillThroughAlpha(context.get(), overlay, image, 0.5, 0.5, 0.5, 0.6);
        else
            fillThroughAlpha(context.get(), overlay, image, 0, 0, 0, 0.4);
    }
    CGImageRelease(image);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    SetClip(savedClip);
    return 0;
}

// ---------------------------------------------------------------- definition and lookup

BUTTONv4_Class* Define_BUTTONv4_MASTER(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind,
                                       CFStringRef pngName, CFStringRef pngName2, SInt32 picture, SInt32 picture2,
                                       Rect& rect, SInt32 centreY, ConstStr255Param helpText)
{
    SInt16 width = 0;
    SInt16 height = 0;
    SInt32 pictureUsed = picture;
    if (picture != 0) {
        consoleLine("Define_BUTTONv4: picture " + std::to_string(picture) + " does not exist");
        pictureUsed = kMissingPicture;
    }
    if (pngName) {
        if (CGImageRef image = CG__Get_CGImageRef_from_RESOURCE(pngName)) {
            width = static_cast<SInt16>(CGImageGetWidth(image));
            height = static_cast<SInt16>(CGImageGetHeight(image));
            CGImageRelease(image);
        } else {
            consoleLine("Define_BUTTONv4: image " + CFStringToUTF8(pngName) + " does not exist");
        }
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    if (centreY != 0) {
        rect.top = static_cast<SInt16>(centreY - height / 2);
        rect.bottom = rect.top + height;
    }
    INDEX_class* buttons = hostButtons(window);
    if (!buttons)
        return nullptr;
    auto* button = new BUTTONv4_Class;
    if (buttons->Set_INDEX_item_Value(number, reinterpret_cast<SInt64>(button)) == -999) {
        delete button;
        return nullptr;
    }
    if (name && name[0] > 0)
        button->name_cf = TRANSLATE_v2__MESSAGE_mut(name);
    button->button_number = static_cast<UInt32>(number);
    button->rect = rect;
    button->pict_ids[1] = pictureUsed;
    button->pict_ids[2] = picture2;
    button->kind = kind;
    button->window = window;
    if (helpText)
        std::memcpy(button->help_text, helpText, helpText[0] + 1u);
    button->png_name = copyOrNull(pngName);
    button->png_name_2 = copyOrNull(pngName2);
    return button;
}

BUTTONv4_Class* Define_BUTTONv4(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind, SInt32 picture,
                                SInt32 picture2, Rect& rect, SInt32 centreY, ConstStr255Param helpText)
{
    return Define_BUTTONv4_MASTER(number, name, window, kind, nullptr, nullptr, picture, picture2, rect, centreY, helpText);
}

BUTTONv4_Class* Define_BUTTONv4_PNG(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind,
                                    CFStringRef pngName, Rect& rect, SInt32 centreY, ConstStr255Param helpText)
{
    return Define_BUTTONv4_PNG(number, name, window, kind, pngName, nullptr, rect, centreY, helpText);
}

BUTTONv4_Class* Define_BUTTONv4_PNG(SInt32 number, ConstStr255Param name, WindowRef window, SInt32 kind,
                                    CFStringRef pngName, CFStringRef pngName2, Rect& rect, SInt32 centreY,
                                    ConstStr255Param helpText)
{
    if (!pngName || CFStringGetLength(pngName) == 0) {
        consoleLine("Define_BUTTONv4_PNG: no image name");
        return nullptr;
    }
    return Define_BUTTONv4_MASTER(number, name, window, kind, pngName, pngName2, 0, 0, rect, centreY, helpText);
}

void Delete_All_BUTTONv4s(INDEX_class& buttons)
{
    for (SInt32 number = 1; number <= buttons.nu_items; ++number)
        delete buttonAt(buttons, number);
    buttons.Delete_ALL_INDEX_items();
}

BUTTONv4_Class* Get_Buttonv4_Ptr(WindowRef window, SInt32 number)
{
    if (number < 1) {
        consoleLine("Get_Buttonv4_Ptr: button number below 1");
        return nullptr;
    }
    INDEX_class* buttons = hostButtons(window);
    if (!buttons)
        return nullptr;
    if (number > buttons->nu_items) {
        consoleLine("Get_Buttonv4_Ptr: button " + std::to_string(number) + " beyond the list");
        return nullptr;
    }
    return buttonAt(*buttons, number);
}

Boolean Does_Button_Exist(WindowRef window, SInt32 number)
{
    Quietly quiet;
    return Get_Buttonv4_Ptr(window, number) != nullptr;
}

SInt32 Get_Number_of_Buttons_v4_in_Window(WindowRef window)
{
    INDEX_class* buttons = hostButtons(window);
    return buttons ? buttons->nu_items : 0;
}

SInt32 Get_Next_Valid_Button_Number(WindowRef window, SInt32 after, SInt32 last)
{
    for (SInt32 number = after + 1; number <= last; ++number)
        if (Does_Button_Exist(window, number))
            return number;
    return 0;
}

Rect Get_Button_Rect(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button ? button->rect : Rect{0, 0, 0, 0};
}

Rect Get_BUTTONv4_Surrounding_Rect(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button ? button->Get_BUTTONv4_Surrounding_Rect() : Rect{0, 0, 0, 0};
}

Boolean Is_Button_V4_Dimmed(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button && button->Is_Dimmed();
}

SInt32 Get_Button_State(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button ? button->state : 0;
}

SInt32 Get_BUTTONv4_Pic_Stage(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button ? button->pic_stage : 0;
}

RGBColor Get_Ribbon_Colour(WindowRef window)
{
    if (windowType_BASE(window) == FLOATING_DIALOG_WINDOW)
        if (auto* dialog = static_cast<Floating_Dialog_Class*>(Object_Ptr_BASE(window, FLOATING_DIALOG_WINDOW)))
            return dialog->colour;
    if (RGBColor colour{}; windowType_BASE(window) == BASE_CLASS_WINDOW &&
                                 WINDOW__Kind(windowType_F(window)).ribbonColour(window, colour))
        return colour;
    consoleLine("Get_Ribbon_Colour: the window has no ribbon colour");
    return {30000, 30000, 30000};
}

// ---------------------------------------------------------------- layout

SInt32 Separate_BUTTONv4s(WindowRef window, SInt32 first, SInt32 second, SInt32 gap)
{
    Quietly quiet;
    BUTTONv4_Class* a = Get_Buttonv4_Ptr(window, first);
    BUTTONv4_Class* b = Get_Buttonv4_Ptr(window, second);
    if (!a || !b)
        return 1;
    const SInt32 wanted = a->Get_BUTTONv4_Surrounding_Rect().right + gap;
    const SInt32 left = b->Get_BUTTONv4_Surrounding_Rect().left;
    if (left < wanted)
        b->rect = offsetRect(b->rect, static_cast<SInt16>(wanted - left), 0);
    return 0;
}

SInt32 Separate_CONSECUTIVE_BUTTONv4s(WindowRef window, SInt32 first, SInt32 last, SInt32 gap)
{
    Quietly quiet;
    for (SInt32 number = first, next = 0; (next = Get_Next_Valid_Button_Number(window, number, last)) != 0; number = next)
        Separate_BUTTONv4s(window, number, next, gap);
    return 0;
}

SInt32 Separate_CONSECUTIVE_BUTTONv4s_exactly(WindowRef window, SInt32 first, SInt32 last, SInt32 gap,
                                              Boolean onlyShown, Boolean keepStart)
{
    Quietly quiet;
    const auto takesPart = [&](BUTTONv4_Class* button) { return button && (!onlyShown || button->shown == 1); };
    SInt32 lead = first;
    if (onlyShown) {
        for (SInt32 number = first; number <= last; ++number) {
            if (takesPart(Get_Buttonv4_Ptr(window, number))) {
                lead = number;
                break;
            }
        }
    }
    BUTTONv4_Class* leader = Get_Buttonv4_Ptr(window, lead);
    if (!leader || (leader->rect.right == leader->rect.left && leader->rect.bottom == leader->rect.top))
        return 0;
    const SInt32 start = keepStart ? std::max<SInt32>(leader->rect.left, gap) : gap;
    for (SInt32 number = first; number <= last; ++number) {
        if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number)) {
            const SInt32 left = onlyShown && button->shown == 0 ? start - 1200 : start;
            button->rect = offsetRect(button->rect, static_cast<SInt16>(left - button->rect.left), 0);
        }
    }
    BUTTONv4_Class* previous = leader;
    for (SInt32 number = lead + 1; number <= last; ++number) {
        BUTTONv4_Class* next = Get_Buttonv4_Ptr(window, number);
        if (!takesPart(next))
            continue;
        const SInt32 wanted = previous->Get_BUTTONv4_Surrounding_Rect().right + gap;
        const SInt32 left = next->Get_BUTTONv4_Surrounding_Rect().left;
        if (wanted > left)
            next->rect = offsetRect(next->rect, static_cast<SInt16>(wanted - left), 0);
        previous = next;
    }
    const SInt32 leadLeft = leader->Get_BUTTONv4_Surrounding_Rect().left;
    if (leadLeft < gap) {
        for (SInt32 number = first; number <= last; ++number)
            if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number))
                button->rect = offsetRect(button->rect, static_cast<SInt16>(gap - leadLeft), 0);
    }
    return 0;
}

void Move_BUTTONv4_inside_Ribbon(WindowRef window, SInt32 number, SInt32 minLeft)
{
    if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number)) {
        const SInt32 left = button->Get_BUTTONv4_Surrounding_Rect().left;
        if (left < minLeft)
            button->rect = offsetRect(button->rect, static_cast<SInt16>(minLeft - left), 0);
    }
}

void Centre_Button_Rect(WindowRef window, SInt32 number, SInt32 x, SInt32 y)
{
    if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number)) {
        Rect& r = button->rect;
        const SInt16 w = r.right - r.left;
        const SInt16 h = r.bottom - r.top;
        r.left = static_cast<SInt16>(x - w / 2);
        r.right = r.left + w;
        r.top = static_cast<SInt16>(y - h / 2);
        r.bottom = r.top + h;
    }
}

void Offset_Button_Rect(WindowRef window, SInt32 number, SInt32 dx)
{
    if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number))
        button->rect = offsetRect(button->rect, static_cast<SInt16>(dx), 0);
}

void Hide_Button_V4(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    if (!button)
        return;
    if (GetWindowPort(window)) {
        SetPortWindowPort(window);
        const RGBColor ribbon = Get_Ribbon_Colour(window);
        RGBForeColor(&ribbon);
        PaintRect(&button->rect);
        const RGBColor black{0, 0, 0};
        RGBForeColor(&black);
    }
    button->rect = offsetRect(button->rect, 0, -kHiddenOffset);
}

void Show_Button_V4(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    if (!button)
        return;
    button->rect = offsetRect(button->rect, 0, kHiddenOffset);
    button->Draw_BUTTONv4();
}

// ---------------------------------------------------------------- state, pictures and names

SInt32 Set_BUTTONv4_State(WindowRef window, SInt32 number, SInt32 state, SInt32 picStage, SInt32 redraw)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    if (!button)
        return -1;
    button->Set_BUTTONv4_State(state, picStage);
    if (redraw)
        button->Draw_BUTTONv4();
    return 0;
}

namespace {

template <typename Apply>
void forEachWindowOfType(SInt32 windowType, Apply apply)
{
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == windowType)
            apply(window);
}

}  // namespace

void Set_ALL_BUTTONv4_States(SInt32 windowType, SInt32 number, SInt32 state, SInt32 picStage, SInt32 redraw)
{
    forEachWindowOfType(windowType, [&](WindowRef window) { Set_BUTTONv4_State(window, number, state, picStage, redraw); });
}

SInt32 Dim_ButtonV4(WindowRef window, SInt32 number, SInt32 dim, SInt32 redrawMode)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    if (!button) {
        consoleLine("Dim_ButtonV4: no button " + std::to_string(number));
        return -1;
    }
    return button->Dim_Button(dim, redrawMode);
}

void Dim_ButtonV4_All(SInt32 windowType, SInt32 number, SInt32 dim, SInt32 redrawMode)
{
    forEachWindowOfType(windowType, [&](WindowRef window) { Dim_ButtonV4(window, number, dim, redrawMode); });
}

SInt32 Set_BUTTONv4_Pic_Stage(WindowRef window, SInt32 number, SInt32 stage)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button ? button->Set_BUTTONv4_Pic_Stage(stage) : -1;
}

SInt32 Set_BUTTONv4_Pic(WindowRef window, SInt32 number, SInt32 stage, SInt32 picture)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button ? button->Set_BUTTONv4_Pic(stage, picture) : -1;
}

void Change_Button_v4_Name(WindowRef window, SInt32 number, ConstStr255Param name)
{
    if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number)) {
        releaseIfAny(button->name_cf);
        button->name_cf = TRANSLATE_v2__MESSAGE_mut(name);
    }
}

void Set_ALL_Button_Text_Background_colour(WindowRef window, const SInt16 (&colour)[3])
{
    Quietly quiet;
    const SInt32 count = Get_Number_of_Buttons_v4_in_Window(window);
    for (SInt32 number = 1; number <= count; ++number)
        if (BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number))
            std::copy(std::begin(colour), std::end(colour), button->text_background_colour);
}

// ---------------------------------------------------------------- drawing

SInt32 Draw_Button_v4(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    return button ? button->Draw_BUTTONv4() : -1;
}

void Pulse_Button_v4(WindowRef window, SInt32 number)
{
    BUTTONv4_Class* button = Get_Buttonv4_Ptr(window, number);
    if (!button)
        return;
    const double now = Secs_();
    if (now - button->last_pulse_time < 0.05)
        return;
    button->last_pulse_time = now;
    button->pulsing = 1;
    button->Draw_BUTTONv4();
    button->pulsing = 0;
}

void BUTTONV4___Paint_Ribbon_Picture(WindowRef window)
{
    switch (windowType_BASE(window)) {
    case SEARCH_WINDOW:
        RIBBON__Draw_Ribbon_Background(nullptr, window, Port_Rect(window), 0);
        break;
    case FLOATING_DIALOG_WINDOW:
        break;
    default:
        consoleLine("BUTTONV4___Paint_Ribbon_Picture: no ribbon picture for this window");
        break;
    }
}

SInt32 G_Draw_Button_Graphic_X(SInt32 picture, SInt32 x, SInt32 y, SInt32 state)
{
    if (picture == 0)
        return 0;
    GrafPtr port = nullptr;
    GetPort(&port);
    if (Draw_Drawn_Button_Picture(port ? GetWindowFromPort(port) : nullptr, picture, x, y, state))
        return 0;
    consoleLine("G_Draw_Button_Graphic_X: picture " + std::to_string(picture) + " does not exist");
    return -1;
}

// ---------------------------------------------------------------- translucent fills

SInt32 CG_Draw_Blend_for_QD_Region(WindowRef window, RgnHandle region, const RGBColor& colour, CGFloat alpha)
{
    CGrafPtr port = window ? GetWindowPort(window) : nullptr;
    if (!port)
        return -1;
    SetPortWindowPort(window);
    Rect bounds;
    const CGFloat height = portHeight(port, &bounds);
    CGContextRef context = nullptr;
    if (QDBeginCGContext(port, &context) != noErr)
        consoleLine("CG_Draw_Blend_for_QD_Region: no context");
    if (ClipCGContextToRegion(context, &bounds, region) != noErr)
        consoleLine("CG_Draw_Blend_for_QD_Region: the region cannot clip");
    Rect regionBounds{0, 0, 0, 0};
    if (region)
        GetRegionBounds(region, &regionBounds);
    setFill(context, colour, alpha);
    CGContextFillRect(context, flipped(offsetRect(regionBounds, -bounds.left, -bounds.top), height));
    std::ignore = QDEndCGContext(port, &context);
    return 0;
}

SInt32 CG_Draw_Blend_for_QD_Region(RgnHandle region, const RGBColor& colour, CGFloat alpha)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (WindowRef window = GetWindowFromPort(port))
        CG_Draw_Blend_for_QD_Region(window, region, colour, alpha);
    return 0;
}

SInt32 CG_Draw_Filled_Blended_QD_Rect_908(const Rect& r, const RGBColor& colour, CGFloat alpha, CGContextRef context,
                                          const Rect& portRect)
{
    if (!context)
        return -1;
    setFill(context, colour, alpha);
    CGContextFillRect(context, flipped(r, portRect.bottom - portRect.top));
    return 0;
}

SInt32 CG_Draw_Filled_Blended_QD_Rect_y6(const Rect& r, const RGBColor& colour, CGFloat alpha)
{
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!GetWindowFromPort(port))
        return 0;
    Rect bounds;
    GetPortBounds(port, &bounds);
    CGContextRef context = nullptr;
    std::ignore = QDBeginCGContext(port, &context);
    CG_Draw_Filled_Blended_QD_Rect_908(r, colour, alpha, context, bounds);
    std::ignore = QDEndCGContext(port, &context);
    return 0;
}

SInt32 CG_Draw_Arrow_Head(CGContextRef context, double x, double y, double angle, double length, double width)
{
    if (!context)
        return -1;
    const auto point = [&](double direction, double distance) {
        double px = 0, py = 0;
        Degrees_to_Points(x, y, direction, distance, px, py);
        return CGPointMake(px, py);
    };
    const CGPoint side1 = point(angle + 90, width / 2);
    const CGPoint tip = point(angle, length);
    const CGPoint side2 = point(angle - 90, width / 2);
    CGContextMoveToPoint(context, x, y);
    CGContextAddLineToPoint(context, side1.x, side1.y);
    CGContextAddLineToPoint(context, tip.x, tip.y);
    CGContextAddLineToPoint(context, side2.x, side2.y);
    CGContextAddLineToPoint(context, x, y);
    return 0;
}
