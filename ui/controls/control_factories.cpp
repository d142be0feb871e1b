#include "ui/controls/control_factories.h"

#include "core/console.h"
#include "core/text/numbers_text.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "ui/windows/front_windows.h"

#include <algorithm>

bool g_CONTROL__dont_size_next_variation_button = false;
SInt16 g_CONTROL__last_popup_menu_ID = kFirstPopupMenuID;

namespace {

// Keys of the values a control carries.
const char kControlFontKey = 0;
const char kPopupMenuIDKey = 0;

CGFloat factoryTextWidth(CFStringRef text, SInt16 size)
{
    return text ? CGTextMeasure(text, CGTextStyle{static_cast<CGFloat>(size), false, false}).width : 0;
}

CFRef<CFStringRef> factoryTitle(CFStringRef title)
{
    return CFRef<CFStringRef>::adopt(title ? TRANSLATE_v2__MESSAGE(title) : nullptr);
}

// The content frame of a rectangle measured from the content's top-left corner.
NSRect factoryFrame(const NSView* content, const Rect& rect)
{
    const CGFloat height = rect.bottom - rect.top;
    const CGFloat y = content->isFlipped() ? rect.top : content->frame().size.height - rect.bottom;
    return NSMakeRect(rect.left, y, rect.right - rect.left, height);
}

// The right edge moves out to left + width when the rectangle is narrower.
void factoryWidenRight(Rect& rect, CGFloat width)
{
    if (rect.right - rect.left < width)
        rect.right = static_cast<SInt16>(rect.left + static_cast<SInt32>(width));
}

// The rectangle grows by half the shortfall on each side when narrower.
void factoryWidenBothSides(Rect& rect, SInt32 width)
{
    const SInt32 shortfall = width - (rect.right - rect.left);
    if (shortfall <= 0)
        return;
    rect.left = static_cast<SInt16>(rect.left - shortfall / 2);
    rect.right = static_cast<SInt16>(rect.right + shortfall / 2);
}

template <class Control>
Control* factoryPlaced(NSWindow* window, Control* control, NSInteger reference, SInt16 font, SInt16 size)
{
    NSWindow_contentView(window)->addSubview(control);
    control->release();
    control->setTag(reference);
    CONTROL__Set_Control_Font_and_Size(control, font, size);
    return control;
}

NSButton* factoryButton(NSWindow* window, const Rect& rect, CFStringRef title, NSButtonType type)
{
    auto* button = new NSButton(factoryFrame(NSWindow_contentView(window), rect));
    button->setButtonType(type);
    button->setTitle(title);
    return button;
}

bool factoryWindowHasContent(NSWindow* window)
{
    return NSWindow::isLive(window) && NSWindow_contentView(window);
}

SInt16 factoryFont()
{
    return static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type);
}

NSPopUpButton* factoryPopup(NSWindow* window, Rect& rect, CFStringRef title, bool fixedWidth, SInt16 font, SInt16 size)
{
    const CFRef<CFStringRef> shown = factoryTitle(title);
    const CGFloat titleWidth = factoryTextWidth(shown.get(), size) + factoryTextWidth(CFSTR("00"), size);
    auto* popup = new NSPopUpButton(factoryFrame(NSWindow_contentView(window), rect), false);
    popup->setTitle(shown.get());
    if (!fixedWidth) {
        factoryWidenRight(rect, titleWidth);
        popup->setFrame(factoryFrame(NSWindow_contentView(window), rect));
    }
    return factoryPlaced(window, popup, kControlReferenceValue, font, size);
}

NSTextField* factoryTextField(NSWindow* window, const Rect& rect, CFStringRef text, SInt16 size)
{
    auto* field = new NSTextField(factoryFrame(NSWindow_contentView(window), rect));
    field->setStringValue(text);
    field->setSelectedRange(CFRangeMake(0, 0));
    return factoryPlaced(window, field, kControlReferenceValue, factoryFont(), size);
}

}  // namespace

NSButton* CONTROL__Create_RADIOBUTTON_Control(NSWindow* window, Rect& rect, CFStringRef title, SInt16 size)
{
    if (!factoryWindowHasContent(window))
        return nullptr;
    const CFRef<CFStringRef> shown = factoryTitle(title);
    factoryWidenRight(rect, factoryTextWidth(shown.get(), size) + factoryTextWidth(CFSTR(".."), size) + 30);
    NSButton* button = factoryButton(window, rect, shown.get(), NSButtonTypeRadio);
    return factoryPlaced(window, button, kControlReferenceValue, factoryFont(), size);
}

NSButton* CONTROL__Create_CHECKBOX_Control(NSWindow* window, Rect& rect, CFStringRef title, SInt32 value, bool,
                                           SInt16 font, SInt16 size)
{
    if (!factoryWindowHasContent(window))
        return nullptr;
    const CFRef<CFStringRef> shown = factoryTitle(title);
    if (shown && CFStringGetLength(shown.get()) > 0)
        factoryWidenRight(rect, factoryTextWidth(shown.get(), size) + factoryTextWidth(CFSTR("."), size) + 25);
    NSButton* button = factoryButton(window, rect, shown.get(), NSButtonTypeSwitch);
    button->setState(value ? NSControlStateValueOn : NSControlStateValueOff);
    return factoryPlaced(window, button, 0, font, size);
}

NSButton* CONTROL__Create_PUSHBUTTON_Control(NSWindow* window, Rect& rect, CFStringRef title, bool isDefault,
                                             SInt16 size)
{
    if (!factoryWindowHasContent(window))
        return nullptr;
    const CFRef<CFStringRef> shown = factoryTitle(title);
    factoryWidenBothSides(rect, static_cast<SInt32>((factoryTextWidth(shown.get(), size) + factoryTextWidth(CFSTR("00"), size)) * 1.2));
    NSButton* button = factoryButton(window, rect, shown.get(), NSButtonTypeMomentaryPushIn);
    if (isDefault)
        button->setKeyEquivalent(CFSTR("\r"));
    return factoryPlaced(window, button, kControlReferenceValue, factoryFont(), size);
}

NSButton* CONTROL__Create_PUSHBUTTON_Control_Variation(NSWindow* window, Rect& rect, CFStringRef title,
                                                       bool isDefault, SInt16 size, SInt16)
{
    const bool sized = !g_CONTROL__dont_size_next_variation_button;
    g_CONTROL__dont_size_next_variation_button = false;
    if (!factoryWindowHasContent(window))
        return nullptr;
    const CFRef<CFStringRef> shown = factoryTitle(title);
    if (sized)
        factoryWidenBothSides(rect, static_cast<SInt32>(factoryTextWidth(shown.get(), size) + factoryTextWidth(CFSTR("0000"), size)));
    NSButton* button = factoryButton(window, rect, shown.get(), NSButtonTypeMomentaryPushIn);
    button->setBezelStyle(NSBezelStyleRegularSquare);
    if (isDefault)
        button->setKeyEquivalent(CFSTR("\r"));
    return factoryPlaced(window, button, kControlReferenceValue, factoryFont(), size);
}

NSPopUpButton* CONTROL__Create_POPUPMENU_Control(NSWindow* window, NSMenu* menu, Rect& rect, CFStringRef title,
                                                 bool fixedWidth, SInt16 font, SInt16 size)
{
    if (!factoryWindowHasContent(window))
        return nullptr;
    NSPopUpButton* popup = factoryPopup(window, rect, title, fixedWidth, font, size);
    for (NSInteger index = 0; menu && index < menu->numberOfItems(); ++index)
        popup->addItemWithTitle(menu->itemAtIndex(index)->title());
    return popup;
}

NSPopUpButton* CONTROL__Create_POPUPMENU_Control_v2(NSWindow* window, Rect& rect, CFStringRef title,
                                                    bool fixedWidth, SInt16 font, SInt16 size, NSMenu** menuOut)
{
    if (menuOut)
        *menuOut = nullptr;
    if (!factoryWindowHasContent(window) || !title)
        return nullptr;
    NSPopUpButton* popup = factoryPopup(window, rect, title, fixedWidth, font, size);
    CONTROL__Set_Popup_Menu_ID(popup, ++g_CONTROL__last_popup_menu_ID);
    if (menuOut)
        *menuOut = popup->menu();
    return popup;
}

void CONTROL__Set_Popup_Menu_ID(NSControl* control, SInt16 menuID)
{
    const SInt32 value = menuID;
    if (control)
        control->setAssociatedObject(&kPopupMenuIDKey,
                                     CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value)).get());
}

SInt16 CONTROL__Get_Popup_Menu_ID(const NSControl* control)
{
    SInt32 menuID = 0;
    if (control)
        if (const auto number = static_cast<CFNumberRef>(control->associatedObject(&kPopupMenuIDKey)))
            CFNumberGetValue(number, kCFNumberSInt32Type, &menuID);
    return static_cast<SInt16>(menuID);
}

NSTextField* CONTROL__Create_TEXTEDIT_Control(NSWindow* window, const Rect& rect, CFStringRef text, SInt16 size)
{
    return factoryWindowHasContent(window) ? factoryTextField(window, rect, text, size) : nullptr;
}

NSTextField* CONTROL__Create_TEXTEDIT_Control(NSWindow* window, const Rect& rect, ConstStr255Param text, SInt16 size)
{
    return factoryWindowHasContent(window) ? factoryTextField(window, rect, pStr_to_cfString(text).get(), size) : nullptr;
}

SInt32 CONTROL__Set_Control_Font_and_Size(NSControl* control, SInt16 font, SInt16 size)
{
    if (!control)
        return -1;
    const SInt32 packed = (static_cast<SInt32>(static_cast<UInt16>(font)) << 16) | static_cast<UInt16>(size);
    control->setAssociatedObject(&kControlFontKey,
                                 CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &packed)).get());
    if (auto* field = dynamic_cast<NSTextField*>(control))
        field->setFontSize(size);
    return 0;
}

void CONTROL__Get_Control_Font_and_Size(const NSControl* control, SInt16& font, SInt16& size)
{
    SInt32 packed = 0;
    if (control)
        if (const auto number = static_cast<CFNumberRef>(control->associatedObject(&kControlFontKey)))
            CFNumberGetValue(number, kCFNumberSInt32Type, &packed);
    font = static_cast<SInt16>(static_cast<UInt32>(packed) >> 16);
    size = static_cast<SInt16>(packed & 0xFFFF);
}

SInt32 CONTROL__Width(const NSControl* control)
{
    return control ? static_cast<SInt32>(control->frame().size.width) : 0;
}

void CONTROL__Get_cfStr_from_TEXTEDIT_Control__708(const NSTextField* control, CFStringRef* out)
{
    if (!out || *out) {
        Show_cStr("CONTROL__Get_cfStr_from_TEXTEDIT_Control__708: the string must be null", 1);
        return;
    }
    if (!control) {
        Show_cStr("CONTROL__Get_cfStr_from_TEXTEDIT_Control__708: no control", 1);
        return;
    }
    *out = CFStringCreateCopy(nullptr, control->stringValue());
}

void CONTROL__Get_pStr_from_TEXTEDIT_Control(const NSTextField* control, StringPtr out)
{
    out[0] = 0;
    if (control)
        Copy_CFString_to_pStr_multiByte(control->stringValue(), out);
}

double CONTROL__Get_Double_from_TEXTEDIT_Control__804(const NSTextField* control)
{
    return control ? CFStringGetDoubleValue(control->stringValue()) : 0;
}

CFIndex CONTROL__Get_Length_of_text_control_Text__804(const NSTextField* control)
{
    return control ? CFStringGetLength(control->stringValue()) : 0;
}

SInt32 CONTROL__Set_cfString_TEXTEDIT_Control(NSTextField* control, CFStringRef text)
{
    if (!control)
        return -2;
    control->setStringValue(text ? text : CFSTR(""));
    return 0;
}

SInt32 CONTROL__Set_pStr_TEXTEDIT_Control(NSTextField* control, ConstStr255Param text)
{
    if (!control)
        return -1;
    const CFRef<CFStringRef> converted = pStr_to_cfString(text);
    if (!converted) {
        Show_cStr("CONTROL__Set_pStr_TEXTEDIT_Control:", 1);
        return 0;
    }
    control->setStringValue(converted.get());
    return 0;
}

SInt32 CONTROL__Set_double_TEXTEDIT_Control(NSTextField* control, double value, SInt32 decimals)
{
    if (!control)
        return -1;
    control->setStringValue(CFRef<CFStringRef>::adopt(Double_to_cfStr(value, decimals)).get());
    return 0;
}

SInt32 CONTROL__TEXTEDIT__Padd_with_zeros_at_START_to_at_least_nu_Places(NSTextField* control, SInt32 places)
{
    if (!control)
        return -1;
    const CFIndex length = CFStringGetLength(control->stringValue());
    if (length >= places)
        return 0;
    const CFRef<CFMutableStringRef> padded = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    for (CFIndex index = length; index < places; ++index)
        CFStringAppend(padded.get(), CFSTR("0"));
    CFStringAppend(padded.get(), control->stringValue());
    control->setStringValue(padded.get());
    return 0;
}

SInt32 CONTROL__Set_TEXTEDIT_Control_Selection(NSTextField* control, CFIndex start, CFIndex end)
{
    if (!control)
        return -50;
    const CFIndex from = std::max<CFIndex>(start, 0);
    control->setSelectedRange(CFRangeMake(from, std::max<CFIndex>(end - from, 0)));
    return 0;
}

SInt32 Get_Control_Menu_Item_Text(const NSPopUpButton* control, StringPtr out)
{
    out[0] = 0;
    if (control)
        Copy_CFString_to_pStr(control->titleOfSelectedItem(), out);
    return 0;
}

namespace {

const char* controlKind(const NSControl* control)
{
    if (dynamic_cast<const NSPopUpButton*>(control))
        return "popup menu";
    if (const auto* button = dynamic_cast<const NSButton*>(control)) {
        switch (button->buttonType()) {
        case NSButtonTypeSwitch: return "check box";
        case NSButtonTypeRadio: return "radio button";
        default: return "push button";
        }
    }
    if (dynamic_cast<const NSTextField*>(control))
        return "text field";
    return "control";
}

void logControls(const NSView* view)
{
    for (const NSView* subview : view->subviews()) {
        if (const auto* control = dynamic_cast<const NSControl*>(subview)) {
            const auto* button = dynamic_cast<const NSButton*>(control);
            const std::string title = CFStringToUTF8(button ? button->title() : control->stringValue());
            platform::developerLog(platform::LogLevel::Note, "ui/control_factories",
                                   "control \"%s\": %s, reference %ld, menu ID %d", title.c_str(),
                                   controlKind(control), static_cast<long>(control->tag()),
                                   CONTROL__Get_Popup_Menu_ID(control));
        }
        logControls(subview);
    }
}

}  // namespace

void Show_Embedded_Control_Details(NSWindow* window)
{
    if (const NSView* content = window ? NSWindow_contentView(window) : nullptr)
        logControls(content);
}

void Show_Embedded_Control_Information_for_front_Window()
{
    Show_Embedded_Control_Details(FrontVisibleNonFloatingWindowOfAnyType());
}
