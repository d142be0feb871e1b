#include "ui/controls/drawn_popup_menu.h"

#include "core/drawing_host.h"
#include "core/error_log.h"
#include "core/flags.h"
#include "core/event_pump.h"
#include "core/text/host_text.h"
#include "core/text/menu_list_text.h"
#include "core/input_state.h"
#include "core/text/pen_text.h"
#include "core/pen_utilities.h"
#include "core/rectangles.h"
#include "core/resource_pictures.h"
#include "core/text/string_conversions.h"
#include "core/time.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "core/window_types.h"
#include "platform/appkit/color.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/modal_clicks.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/toolbox/events.h"
#include "ui/cursors.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_existence.h"
#include "ui/port_accessors.h"
#include "ui/windows/screen_updates.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

SInt32 g_Float_popup_Menu_above_everything = 0;
SInt32 g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = 0;

namespace {

constexpr NSInteger kMainMenuWindowLevel = 24;
constexpr SInt32 kItemsTextSizeBeforeDefault = 10;
constexpr SInt16 kScreenMargin = 15;
constexpr SInt16 kBoundsMargin = 1;
constexpr double kAlphaStepInterval = 0.01;
constexpr CGFloat kAlphaStep = 0.03;
constexpr CGFloat kAlphaOutside = 0.99;
constexpr SInt32 kChoosingMove = 11;
constexpr double kRestTicks = 10801;
constexpr double kScrollPause = 0.01;
constexpr SInt16 kDownArrowPicture = 3015;
constexpr SInt16 kUpArrowPicture = 3020;
constexpr RGBColor kWhite{65535, 65535, 65535};
constexpr RGBColor kDefaultHighlight{0x2B2B, 0x5151, 0xF4F4};
constexpr RGBColor kThemeColourNormal{60000, 10000, 10000};
constexpr RGBColor kFloatingFrame{50000, 50000, 50000};

RGBColor darker(const RGBColor& colour, double fraction)
{
    RGBColor out;
    Get_RGB_Darker_Colour_by_fraction(fraction, colour, out);
    return out;
}

RGBColor lighter(const RGBColor& colour, double fraction)
{
    RGBColor out;
    Get_RGB_Lighter_Colour_by_fraction(fraction, colour, out);
    return out;
}

// The scroll strips' hover colour: the theme colour lightened by 0.2, less 10000 on each component
// modulo 65536.
RGBColor stripHoverColour()
{
    RGBColor c = lighter(kThemeColourNormal, 0.2);
    c.red = static_cast<UInt16>(c.red - 10000);
    c.green = static_cast<UInt16>(c.green - 10000);
    c.blue = static_cast<UInt16>(c.blue - 10000);
    return c;
}

CFRef<CFStringRef> withoutReturns(CFStringRef text)
{
    auto copy = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, text));
    CFStringFindAndReplace(copy.get(), CFSTR("\r"), CFSTR(""), CFRangeMake(0, CFStringGetLength(copy.get())), 0);
    return CFRef<CFStringRef>::retain(copy.get());
}

void line(SInt16 left, SInt16 right, SInt16 v, const RGBColor& colour, CGContextRef context, CGFloat H)
{
    QDX_RGBForeColor(colour, context);
    QDX_MoveTo(left, v, context, H);
    QDX_LineTo(right, v, context, H);
    QDX_Stroke(context);
}

void verticalLine(SInt16 h, SInt16 top, SInt16 bottom, const RGBColor& colour, CGContextRef context, CGFloat H)
{
    QDX_RGBForeColor(colour, context);
    QDX_MoveTo(h, top, context, H);
    QDX_LineTo(h, bottom, context, H);
    QDX_Stroke(context);
}

DrawnPopupMenuChooser& chooser()
{
    static DrawnPopupMenuChooser installed;
    return installed;
}

NSColor* colourOf(const RGBColor& c)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1);
}

}  // namespace

void setDrawnPopupMenuChooser(DrawnPopupMenuChooser replacement)
{
    chooser() = std::move(replacement);
}

// The menu window's content: paints the menu.
class PopupMenuView final : public NSView {
public:
    PopupMenuView(NSRect frame, const POPUP_MENU_class__& menu) : NSView(frame), menu_(menu) {}
    void drawRect(NSRect) override
    {
        menu_.drawMenu(NSGraphicsContext::currentContext()->CGContext(), bounds().size.height);
    }

private:
    const POPUP_MENU_class__& menu_;
};

CFRef<CFStringRef> MENU_ITEM_class::displayText() const
{
    if (text_cf)
        return CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text_cf.get()));
    return pStr_to_cfString(text);
}

bool MENU_ITEM_class::isSeparator() const
{
    const CFRef<CFStringRef> shown = displayText();
    const CFIndex length = shown ? CFStringGetLength(shown.get()) : 0;
    if (length == 0)
        return false;
    for (CFIndex i = 0; i < length; ++i)
        if (CFStringGetCharacterAtIndex(shown.get(), i) != '-')
            return false;
    return true;
}

POPUP_MENU_class__::POPUP_MENU_class__()
{
    Disable_Screen_Updates(1);
    window_ = new NSWindow(NSMakeRect(100, 100, 105, 105), NSWindowStyleMaskBorderless);
    window_->setReleasedWhenClosed(true);
    floating = g_Float_popup_Menu_above_everything ? 1 : 0;
    window_->setLevel(floating ? NSScreenSaverWindowLevel : kMainMenuWindowLevel);
    view_ = new PopupMenuView(NSMakeRect(0, 0, 105, 105), *this);
    NSWindow_setContentView(window_, view_);
    view_->release();
    window_ref_ = window_->windowRef_();
    WINDOW_LIST_PRV__Add_Window(window_, POPUP_MENU_WINDOW, nullptr, POPUP_MENU_WINDOW);
}

POPUP_MENU_class__::~POPUP_MENU_class__()
{
    WINDOW_LIST_PRV__Remove_Window(window_);
    window_->close();
}

MENU_ITEM_class* POPUP_MENU_class__::item(SInt32 n) const
{
    return n >= 1 && n <= Nu_menu_Items() ? items_[static_cast<size_t>(n - 1)].get() : nullptr;
}

SInt32 POPUP_MENU_class__::addItem(std::unique_ptr<MENU_ITEM_class> entry)
{
    entry->font = Get_TextFont_LANGUAGE();
    entry->size = default_text_size > 0 ? default_text_size : kItemsTextSizeBeforeDefault;
    items_.push_back(std::move(entry));
    return 0;
}

SInt32 POPUP_MENU_class__::Add_Menu_Item_Class(ConstStr255Param text, long picture, long style)
{
    auto entry = std::make_unique<MENU_ITEM_class>();
    for (UInt8 i = 1; text && i <= text[0]; ++i)
        if (text[i] != '\r')
            entry->text[++entry->text[0]] = text[i];
    if (entry->text[0] == 0)
        return -1;
    entry->picture = static_cast<SInt32>(picture);
    entry->style = static_cast<SInt32>(style);
    return addItem(std::move(entry));
}

SInt32 POPUP_MENU_class__::Add_Menu_Item_Class(ConstStr255Param text, long picture, long style, long)
{
    Str255 translated{};
    if (text)
        std::copy(text, text + text[0] + 1, translated);
    TRANSLATE_v2__MESSAGE_pStr(translated);
    return Add_Menu_Item_Class(translated, picture, style);
}

SInt32 POPUP_MENU_class__::Add_Menu_Item_Class(CFStringRef text, long picture, long style)
{
    if (!text)
        return -2;
    auto entry = std::make_unique<MENU_ITEM_class>();
    entry->text_cf = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, withoutReturns(text).get()));
    entry->picture = static_cast<SInt32>(picture);
    entry->style = static_cast<SInt32>(style);
    return addItem(std::move(entry));
}

SInt32 POPUP_MENU_class__::Nu_menu_Items() const
{
    return static_cast<SInt32>(items_.size());
}

SInt32 POPUP_MENU_class__::GetMenuItemText_pStr(SInt32 n, Str255 out) const
{
    out[0] = 0;
    const MENU_ITEM_class* entry = item(n);
    if (!entry)
        return -1;
    if (entry->text_cf)
        Copy_CFString_to_pStr(entry->text_cf.get(), out);
    else
        std::copy(entry->text, entry->text + entry->text[0] + 1, out);
    return 0;
}

CFStringRef POPUP_MENU_class__::GetMenuItemText_cfStr(SInt32 n) const
{
    const MENU_ITEM_class* entry = item(n);
    return entry ? entry->displayText().release() : nullptr;
}

SInt32 POPUP_MENU_class__::Get_Menu_Item_with_Name(ConstStr255Param name, long caseSensitive) const
{
    if (!name || name[0] == 0)
        return 0;
    const CFRef<CFStringRef> wanted = pStr_to_cfString(name);
    const CFOptionFlags flags = caseSensitive == 1 ? 0 : kCFCompareCaseInsensitive;
    for (SInt32 n = 1; n <= Nu_menu_Items(); ++n)
        if (CFStringCompare(item(n)->displayText().get(), wanted.get(), flags) == kCFCompareEqualTo)
            return n;
    return 0;
}

SInt32 POPUP_MENU_class__::Set_Item_dim(SInt32 n, long dim)
{
    MENU_ITEM_class* entry = item(n);
    if (!entry)
        return -1;
    entry->dim = static_cast<SInt32>(dim);
    return 0;
}

SInt32 POPUP_MENU_class__::Set_Item_dim(ConstStr255Param name, long dim)
{
    const SInt32 n = Get_Menu_Item_with_Name(name, 0);
    return n ? Set_Item_dim(n, dim) : -1;
}

SInt32 POPUP_MENU_class__::Is_Item_dimmed(SInt32 n) const
{
    const MENU_ITEM_class* entry = item(n);
    return entry ? entry->dim : 0;
}

SInt32 POPUP_MENU_class__::Set_Menu_Item_Text_colour(SInt32 n, const RGBColor& colour)
{
    MENU_ITEM_class* entry = item(n);
    if (!entry)
        return -1;
    entry->text_colour = colour;
    return 0;
}

SInt32 POPUP_MENU_class__::Set_Menu_Item_BOX_colour(SInt32 n, const RGBColor& colour)
{
    MENU_ITEM_class* entry = item(n);
    if (!entry)
        return -1;
    entry->box_colour = colour;
    entry->has_box = 1;
    return 0;
}

SInt32 POPUP_MENU_class__::Set_Menu_Item_Font(SInt32 n, long font, long style, long size)
{
    MENU_ITEM_class* entry = item(n);
    if (!entry)
        return -1;
    entry->font = static_cast<SInt32>(font);
    entry->style = static_cast<SInt32>(style);
    entry->size = static_cast<SInt32>(size);
    return 0;
}

SInt32 POPUP_MENU_class__::Set_Menu_Item_Pic(SInt32 n, long picture)
{
    MENU_ITEM_class* entry = item(n);
    if (!entry)
        return -1;
    entry->picture = static_cast<SInt32>(picture);
    return 0;
}

SInt32 POPUP_MENU_class__::Set_Menu_Item_Pic_Centered(SInt32 n, long flag)
{
    MENU_ITEM_class* entry = item(n);
    if (!entry)
        return -1;
    entry->picture_centred = static_cast<SInt32>(flag);
    return 0;
}

SInt32 POPUP_MENU_class__::Calculate_menu_Dimensions_and_Set_Up(WindowRef parent)
{
    if (position.v == 0 && position.h == 0)
        GetGlobalMouse(&position);
    if (parent && WINDOW__Window_Exists(nullptr, parent))
        bounds = WINDOW__Port_Rect_Global(NSWindow::fromWindowRef(parent), parent);
    SetPortWindowPort(window_ref_);
    total_height = total_width = text_width = picture_width = 0;
    for (const auto& entry : items_) {
        TextFont(static_cast<SInt16>(entry->font));
        TextSize(static_cast<SInt16>(entry->size));
        TextFace(static_cast<Style>(entry->style));
        entry->height = Get_Line_Height();
        entry->top = total_height;
        total_height += entry->height;
        entry->bottom = total_height;
        const SInt32 width = entry->text_cf ? StringWidth_cfStr(entry->text_cf.get()) : StringWidth_Anti_Aliased(entry->text);
        text_width = std::max(text_width, width);
        picture_width = std::max(picture_width, Picture_Width(static_cast<SInt16>(entry->picture)));
        if (entry->has_box)
            picture_width = std::max(picture_width, entry->height);
        if (entry->isSeparator())
            entry->dim = 1;
    }
    if (text_width > 0)
        text_width += StringWidth_Anti_Aliased(spacer_text);
    if (picture_width != 0) {
        picture_width += StringWidth_Anti_Aliased(reinterpret_cast<ConstStr255Param>("\x01" "0"));
        total_width = picture_width + text_width;
    } else {
        total_width = text_width;
    }
    initial_item = std::clamp(initial_item, 1, std::max(1, Nu_menu_Items()));

    const MENU_ITEM_class* initial = item(initial_item);
    const SInt32 initialTop = initial ? initial->top : 0;
    const SInt32 initialHeight = initial ? initial->bottom - initial->top : 0;
    Rect rect;
    rect.left = static_cast<SInt16>(position.h - horizontal_offset);
    rect.right = static_cast<SInt16>(rect.left + total_width);
    rect.top = static_cast<SInt16>(position.v - initialTop - initialHeight / 2);
    rect.bottom = static_cast<SInt16>(rect.top + total_height + 1);
    const SInt16 computedTop = rect.top;
    Move_Rect_On_Screen_If_Necessary(rect, kScreenMargin);
    if (bounds.right - bounds.left > 0)
        Move_Rect_Inside_Rect_If_Necessary(rect, bounds, kBoundsMargin);
    Position_Window(window_, rect);
    view_->setFrame(NSMakeRect(0, 0, rect.right - rect.left, rect.bottom - rect.top));
    window_->makeKeyAndOrderFront();
    scroll_offset = computedTop - rect.top;
    return 0;
}

SInt32 POPUP_MENU_class__::Show_Menu()
{
    static bool showing = false;
    if (showing)
        return 0;
    showing = true;
    WINDOW__ShowWindow(window_, window_ref_);
    WINDOW__BringToFront(window_, window_ref_);
    Draw_Menu();
    Draw_Menu();
    showing = false;
    return 0;
}

SInt32 POPUP_MENU_class__::Draw_Menu()
{
    view_->display();
    return 0;
}

Rect POPUP_MENU_class__::windowRect() const
{
    const NSRect frame = view_->frame();
    return {0, 0, static_cast<SInt16>(frame.size.height), static_cast<SInt16>(frame.size.width)};
}

Point POPUP_MENU_class__::mouseInWindow() const
{
    Point mouse{0, 0};
    GetMouse_(mouse, window_ref_);
    return mouse;
}

Rect POPUP_MENU_class__::Get_Menu_Item_Rect(SInt32 n) const
{
    const MENU_ITEM_class* entry = item(n);
    if (!entry)
        return {0, 0, 0, 0};
    const Rect window = windowRect();
    return {static_cast<SInt16>(entry->top + scroll_offset), window.left, static_cast<SInt16>(entry->bottom + scroll_offset),
            window.right};
}

SInt32 POPUP_MENU_class__::Average_Menu_Item_height() const
{
    const SInt32 average = items_.empty() ? 0 : total_height / Nu_menu_Items();
    return average < 10 ? 5 : average;
}

SInt32 POPUP_MENU_class__::Get_Scroll_Gap_at_menu_Bottom() const
{
    const Rect window = windowRect();
    return window.top + total_height + scroll_offset - window.bottom + 1;
}

bool POPUP_MENU_class__::Mouse_is_over_Scroll_DOWN_Arrow_and_SCROLL_needed() const
{
    const Point mouse = mouseInWindow();
    const Rect window = windowRect();
    return mouse.h >= window.left && mouse.h < window.right && mouse.v > window.bottom - Average_Menu_Item_height() &&
           Get_Scroll_Gap_at_menu_Bottom() > 0;
}

bool POPUP_MENU_class__::Mouse_is_over_Scroll_UP_Arrow_and_SCROLL_needed() const
{
    const Point mouse = mouseInWindow();
    const Rect window = windowRect();
    return mouse.h >= window.left && mouse.h < window.right && mouse.v < window.top + Average_Menu_Item_height() &&
           scroll_offset < 0;
}

SInt32 POPUP_MENU_class__::Get_Menu_Item_Mouse_is_Over() const
{
    if (Mouse_is_over_Scroll_DOWN_Arrow_and_SCROLL_needed() || Mouse_is_over_Scroll_UP_Arrow_and_SCROLL_needed())
        return 0;
    const Point mouse = mouseInWindow();
    const Rect window = windowRect();
    if (mouse.h < window.left || mouse.h >= window.right || mouse.v < window.top || mouse.v >= window.bottom)
        return 0;
    for (SInt32 n = 1; n <= Nu_menu_Items(); ++n) {
        const Rect r = Get_Menu_Item_Rect(n);
        if (mouse.v >= r.top && mouse.v < r.bottom)
            return item(n)->dim ? 0 : n;
    }
    return 0;
}

SInt32 POPUP_MENU_class__::Handle_CUSTOM_Loop_More_Override_function(Point)
{
    return 0;
}

void POPUP_MENU_class__::drawMenu(CGContextRef context, CGFloat H) const
{
    if (!context)
        return;
    const Rect window = windowRect();
    QDX_RGBForeColor(background_colour, context);
    QDX_PaintRect(window, context, H);
    const RGBColor separatorColour = darker(background_colour, 0.8);
    const RGBColor highlight = highlight_colour.red || highlight_colour.green || highlight_colour.blue ? highlight_colour
                                                                                                       : kDefaultHighlight;
    const SInt32 last = Nu_menu_Items();
    for (SInt32 n = 1; text_width != 0 && n <= last; ++n) {
        const MENU_ITEM_class& entry = *item(n);
        const SInt32 middle = (entry.top + entry.bottom) / 2 + scroll_offset;
        const CFRef<CFStringRef> spacer = pStr_to_cfString(spacer_text);
        const CGFloat indent = QDX_StringWidth(spacer.get(), static_cast<float>(entry.size), context) / 2;
        if (entry.isSeparator()) {
            line(window.left, window.right, static_cast<SInt16>(middle + 1), separatorColour, context, H);
            line(window.left, window.right, static_cast<SInt16>(middle + 2), kWhite, context, H);
            continue;
        }
        RGBColor textColour = entry.text_colour;
        if (n == hovered_item) {
            Rect r = Get_Menu_Item_Rect(n);
            r.bottom = static_cast<SInt16>(r.bottom + 1);
            QDX_RGBForeColor(highlight, context);
            QDX_PaintRect(r, context, H);
            const RGBColor light = lighter(highlight, 0.8);
            const RGBColor dark = darker(highlight, 0.8);
            verticalLine(r.left, r.top, static_cast<SInt16>(r.bottom - 1), light, context, H);
            if (n == 1 && scroll_offset == 0)
                line(r.left, static_cast<SInt16>(r.right - 1), r.top, light, context, H);
            verticalLine(static_cast<SInt16>(r.right - 1), r.top, static_cast<SInt16>(r.bottom - 1), dark, context, H);
            if (n == last && window.top + total_height + 1 == window.bottom)
                line(r.left, static_cast<SInt16>(r.right - 1), static_cast<SInt16>(r.bottom - 1), dark, context, H);
            textColour = kWhite;
        } else if (entry.dim) {
            textColour = lighter(entry.text_colour, 0.6);
        }
        NSRect box;
        QDX_Print(entry.displayText().get(), picture_width + indent + 1, middle + entry.size * 0.5 - 1, H, box,
                  static_cast<float>(entry.size), colourOf(textColour), 0, context);
    }
    const CFRef<CFStringRef> zero = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("0"));
    for (SInt32 n = 1; picture_width != 0 && n <= last; ++n) {
        const MENU_ITEM_class& entry = *item(n);
        Rect covered;
        if (entry.picture != 0) {
            const SInt32 width = Picture_Width(static_cast<SInt16>(entry.picture));
            const Rect pictureRect = Get_Picture_Rect(static_cast<SInt16>(entry.picture));
            const SInt32 height = pictureRect.bottom - pictureRect.top;
            const SInt32 x = entry.picture_centred
                                 ? (window.right - window.left) / 2 - width / 2
                                 : (picture_width - width) / 2 +
                                       static_cast<SInt32>(QDX_StringWidth(zero.get(), static_cast<float>(entry.size), context) / 2);
            const SInt32 y = entry.top + scroll_offset + (entry.height - height) / 2;
            QDX_Draw_Picture(static_cast<SInt16>(x), static_cast<SInt16>(y), static_cast<SInt16>(entry.picture), context, H,
                             covered);
        }
        if (entry.has_box) {
            Rect r = Get_Menu_Item_Rect(n);
            r.right = static_cast<SInt16>(picture_width);
            r = {static_cast<SInt16>(r.top + 2), static_cast<SInt16>(r.left + 8), static_cast<SInt16>(r.bottom - 2),
                 static_cast<SInt16>(r.right + 4)};
            QDX_RGBForeColor(entry.box_colour, context);
            QDX_PaintRect(r, context, H);
            QDX_RGBForeColor({0, 0, 0}, context);
            QDX_FrameRect(r, context, H);
        }
    }
    if (scroll_offset != 0 || window.top + total_height + 1 != window.bottom) {
        const SInt32 strip = Average_Menu_Item_height();
        const RGBColor plain = darker(background_colour, 0.9);
        const RGBColor lineColour = darker(background_colour, 0.7);
        Rect covered;
        if (Get_Scroll_Gap_at_menu_Bottom() > 0) {
            const Rect r{static_cast<SInt16>(window.bottom - strip), window.left, window.bottom, window.right};
            QDX_RGBForeColor(Mouse_is_over_Scroll_DOWN_Arrow_and_SCROLL_needed() ? stripHoverColour() : plain, context);
            QDX_PaintRect(r, context, H);
            QDX_Draw_Picture_centered(static_cast<SInt16>((r.left + r.right) / 2), static_cast<SInt16>((r.top + r.bottom) / 2),
                                      kDownArrowPicture, context, covered, H);
            line(r.left, r.right, r.top, lineColour, context, H);
        }
        if (scroll_offset < 0) {
            const Rect r{window.top, window.left, static_cast<SInt16>(window.top + strip), window.right};
            QDX_RGBForeColor(Mouse_is_over_Scroll_UP_Arrow_and_SCROLL_needed() ? stripHoverColour() : plain, context);
            QDX_PaintRect(r, context, H);
            QDX_Draw_Picture_centered(static_cast<SInt16>((r.left + r.right) / 2), static_cast<SInt16>((r.top + r.bottom) / 2),
                                      kUpArrowPicture, context, covered, H);
            line(r.left, r.right, r.bottom, lineColour, context, H);
        }
    }
    if (floating) {
        QDX_RGBForeColor(kFloatingFrame, context);
        QDX_FrameRect(window, context, H);
    }
}

void POPUP_MENU_class__::scrollDown(Point mouse)
{
    const SInt32 beyond = std::max(0, mouse.v - windowRect().bottom);
    const SInt32 step = beyond >= 60 || Mouse_is_at_or_beyond_screen_edge() ? 5 : beyond / 10;
    scroll_offset -= step + 1;
    if (const SInt32 gap = Get_Scroll_Gap_at_menu_Bottom(); gap < 0)
        scroll_offset -= gap;
    Draw_Menu();
    platform::eventPump().sleep(kScrollPause);
}

void POPUP_MENU_class__::scrollUp(Point mouse)
{
    const SInt32 beyond = std::max(0, windowRect().top - mouse.v);
    const SInt32 step = beyond >= 60 || Mouse_is_at_or_beyond_screen_edge() ? 5 : beyond / 10;
    scroll_offset = scroll_offset + step >= 0 ? 0 : scroll_offset + step + 1;
    Draw_Menu();
    platform::eventPump().sleep(kScrollPause);
}

SInt32 POPUP_MENU_class__::Handle_Menu_Choice()
{
    if (chooser()) {
        // As in the loop, a dim item or a separator is never the choice.
        const SInt32 chosen = chooser()(*this);
        const MENU_ITEM_class* entry = item(chosen);
        return hovered_item = entry && !entry->dim && !entry->isSeparator() ? chosen : 0;
    }
    SetPortWindowPort(window_ref_);
    Set_Arrow_Cursor(0);
    release_count = 0;
    // Presses in the program's other windows answer this loop, not those windows.
    const platform::OtherWindowClicks otherClicks(window_, platform::OtherWindowClicks::Mode::take);
    const Point start = mouseInWindow();
    Point lastMouse = start;
    double lastMoveTicks = Secs() * 60;
    double lastAlphaStep = 0;
    UInt32 releasesSeen = GetButtonReleaseCount();
    hovered_item = 0;
    SInt32 lastHovered = 0;
    SInt32 moveDistance = 0;
    auto inside = [this](Point p) {
        const Rect w = windowRect();
        return p.h >= w.left && p.h < w.right && p.v >= w.top && p.v < w.bottom;
    };
    CGFloat alpha = inside(start) ? 1.0 : kAlphaOutside;
    window_->setAlphaValue(alpha);
    for (;;) {
        SetPortWindowPort(window_ref_);
        if (g_Done_so_QUIT)
            break;
        if (ESC_Key() || Delete_Key()) {
            hovered_item = 0;
            break;
        }
        platform::eventPump().dispatchNextEvent(0);
        core::idle();
        if (TAB_Key()) {
            g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = kPopupMenuTabReentry;
            hovered_item = 0;
            break;
        }
        const bool buttonDown = Button_() != 0;
        const UInt32 releases = GetButtonReleaseCount();
        release_count += static_cast<SInt32>(releases - releasesSeen);
        releasesSeen = releases;
        const Point mouse = mouseInWindow();
        if (Secs() - lastAlphaStep >= kAlphaStepInterval) {
            lastAlphaStep = Secs();
            if (inside(mouse))
                alpha = std::min<CGFloat>(1.0, alpha + kAlphaStep);
            else if (alpha > kAlphaOutside)
                alpha = std::max(kAlphaOutside, alpha - kAlphaStep);
            window_->setAlphaValue(alpha);
        }
        if (release_count == 0)
            moveDistance = std::abs(start.v - mouse.v);
        const SInt32 over = Get_Menu_Item_Mouse_is_Over();
        if (over != lastHovered) {
            lastHovered = over;
            hovered_item = over;
            Draw_Menu();
        }
        Enable_Screen_Updates(1);
        if (mouse.v != lastMouse.v || mouse.h != lastMouse.h) {
            lastMouse = mouse;
            lastMoveTicks = Secs() * 60;
        }
        if (Mouse_is_over_Scroll_DOWN_Arrow_and_SCROLL_needed())
            scrollDown(mouse);
        else if (Mouse_is_over_Scroll_UP_Arrow_and_SCROLL_needed())
            scrollUp(mouse);
        if (close_on_control_release && !Control_Key_Real_Time()) {
            hovered_item = 0;
            break;
        }
        const bool rested = Secs() * 60 - lastMoveTicks >= kRestTicks && !buttonDown && !close_on_control_release;
        const bool chosen = (release_count >= 1 && moveDistance >= kChoosingMove) || release_count >= 2;
        if (rested || chosen) {
            const SInt32 keepOpen = Handle_CUSTOM_Loop_More_Override_function(mouse);
            Draw_Menu();
            if (keepOpen == 0)
                break;
        }
        platform::eventPump().dispatchNextEvent(kScrollPause);
    }
    return hovered_item;
}

SInt32 Drawn_Popup_Choice(const std::vector<Drawn_Popup_Item>& items, SInt32 initialItem, SInt32 horizontalOffset,
                          SInt32 textSize)
{
    if (Window_of_type_Exists(POPUP_MENU_WINDOW))
        return 0;
    POPUP_MENU_class__ menu;
    menu.default_text_size = textSize;
    for (const Drawn_Popup_Item& entry : items) {
        // An empty title still takes its number, so that the caller's numbering holds.
        const bool titled = entry.title && CFStringGetLength(entry.title) > 0;
        menu.Add_Menu_Item_Class(titled ? entry.title : CFSTR(" "), entry.ticked ? kPopupTickPicture : 0, 0);
        if (!entry.enabled)
            menu.Set_Item_dim(menu.Nu_menu_Items(), 1);
    }
    menu.initial_item = initialItem >= 1 && initialItem <= menu.Nu_menu_Items() ? initialItem : 1;
    menu.horizontal_offset = horizontalOffset;
    menu.Calculate_menu_Dimensions_and_Set_Up(nullptr);
    menu.Show_Menu();
    const SInt32 chosen = menu.Handle_Menu_Choice();
    g_POPUP_MENU_CUSTOM_reentry_PROCEDURE = 0;
    return chosen;
}

void Create_Menu_Items_from_Master_Labels_List_Text_String(POPUP_MENU_class__& menu, std::string_view text, long picture)
{
    for (const MENU_LIST__Item& item : Create_Menu_Items_from_Master_Labels_List_Text_String(text))
        menu.Add_Menu_Item_Class(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(item.title)).get(),
                                 item.choosable ? picture : 0, 0);
}
