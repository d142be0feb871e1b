#include "ui/dialogs/dialog_items.h"

#include "core/rectangles.h"
#include "core/console.h"
#include "core/input_state.h"
#include "core/text/numbers_text.h"
#include "core/text/string_conversions.h"
#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/event_pump.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/date.h"
#include "platform/media/status_names.h"
#include "ui/controls/control_factories.h"
#include "ui/dialogs/messages.h"
#include "ui/windows/screen_rects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

constexpr SInt16 kSmallestTextSize = 6;
constexpr SInt16 kLargestTextSize = 48;
constexpr double kFlashSeconds = 8.0 / 60.0;
constexpr CGFloat kDialogLineGrey = 40000.0 / 65535.0;
constexpr CGFloat kItemFrameOutset = 3;

// Passes each event to the dialog's filter first.
class Dialog_Window final : public NSWindow {
public:
    Dialog_Window(NSRect frame, DialogRecord& dialog)
        : NSWindow(frame, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskUtilityWindow),
          dialog_(dialog)
    {
    }
    void sendEvent(const NSEvent* event) override
    {
        SInt16 item = 0;
        if (dialog_.filter && dialog_.filter(&dialog_, event, &item)) {
            if (item)
                dialog_.item_hit = item;
            return;
        }
        NSWindow::sendEvent(event);
    }
    DialogRecord& dialog() const { return dialog_; }

private:
    DialogRecord& dialog_;
};

// Records the item number (the control's tag) of a control that sends "dialogItemHit:".
class Dialog_Item_Target final : public NSResponder {
public:
    explicit Dialog_Item_Target(DialogRecord& dialog) : dialog_(dialog) {}
    CFTypeID typeID() const override { return 0x444C4954; }   // 'DLIT'
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override
    {
        if (!CFEqual(action, CFSTR("dialogItemHit:")))
            return false;
        if (const auto* control = dynamic_cast<const NSControl*>(sender)) {
            dialog_.item_hit = static_cast<SInt16>(control->tag());
            dialog_.last_hit_control = control;
        }
        return true;
    }

private:
    DialogRecord& dialog_;
};

SInt16 baseType(SInt16 type)
{
    return static_cast<SInt16>(type & ~kItemDisableBit);
}

bool hasText(const DialogItem& item)
{
    const SInt16 base = baseType(item.type);
    return item.control && (base == kStaticTextDialogItem || base == kEditTextDialogItem);
}

NSRect dialogFrame(const Rect& rect)
{
    NSRect frame;
    Copy_Rect_to_HIRect(frame, rect);
    return frame;
}

// The control of an item: an edit field's frame lies 3 pixels outside its text rectangle.
NSRect controlFrame(SInt16 type, const Rect& rect)
{
    const NSRect frame = dialogFrame(rect);
    return baseType(type) == kEditTextDialogItem ? NSInsetRect(frame, -3, -3) : frame;
}

CFRef<CFStringRef> cfText(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        nullptr, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
}

NSControl* controlFor(const Dialog_Item_Description& description)
{
    const CFRef<CFStringRef> text = cfText(description.text);
    switch (baseType(description.type)) {
    case kButtonDialogItem:
    case kCheckBoxDialogItem:
    case kRadioButtonDialogItem: {
        auto* button = new NSButton(controlFrame(description.type, description.rect));
        button->setTitle(text.get());
        const SInt16 base = baseType(description.type);
        button->setButtonType(base == kCheckBoxDialogItem    ? NSButtonTypeSwitch
                              : base == kRadioButtonDialogItem ? NSButtonTypeRadio
                                                               : NSButtonTypeMomentaryPushIn);
        return button;
    }
    case kStaticTextDialogItem:
    case kEditTextDialogItem: {
        auto* field = new NSTextField(controlFrame(description.type, description.rect));
        field->setStringValue(text.get());
        if (baseType(description.type) == kStaticTextDialogItem) {
            field->setEditable(false);
            field->setBezeled(false);
            field->setDrawsBackground(false);
        }
        return field;
    }
    default:
        return nullptr;
    }
}

NSButton* buttonOf(DialogItem* item)
{
    return item ? dynamic_cast<NSButton*>(item->control) : nullptr;
}

NSTextField* textFieldOf(DialogItem* item)
{
    return item && hasText(*item) ? dynamic_cast<NSTextField*>(item->control) : nullptr;
}

CFStringRef titleOf(NSControl* control)
{
    if (auto* button = dynamic_cast<NSButton*>(control))
        return button->title();
    return control ? control->stringValue() : nullptr;
}

CGFloat itemTextWidth(CFStringRef text, SInt16 size)
{
    return text ? CGTextMeasure(text, CGTextStyle{static_cast<CGFloat>(size), false, false}).width : 0;
}

CGFloat fontHeight(SInt16 size)
{
    const CGTextMetrics metrics = CGTextMeasure(CFSTR("0"), CGTextStyle{static_cast<CGFloat>(size), false, false});
    return metrics.ascent - metrics.descender;
}

CGFloat rightEdge(const NSControl* control)
{
    return control->frame().origin.x + control->frame().size.width;
}

bool translationHeldOff()
{
    return gLANGUAGE == kLanguageEnglish || (Control_Key() && Option_Key());
}

// The translation of a text when there is one, else null.
CFRef<CFStringRef> nonEmptyTranslation(CFStringRef english)
{
    if (!english || CFStringGetLength(english) == 0)
        return {};
    CFRef<CFStringRef> shown = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english));
    if (!shown || CFStringGetLength(shown.get()) == 0)
        return {};
    return shown;
}

void setTitleOf(NSControl* control, CFStringRef title)
{
    if (auto* button = dynamic_cast<NSButton*>(control))
        button->setTitle(title);
    else if (control)
        control->setStringValue(title);
}

}  // namespace

void Dialog_Content_View::drawRect(NSRect)
{
    if (!dialog_ || (dialog_->framed_items.empty() && dialog_->grey_lines.empty()))
        return;
    CGContextRef context = NSGraphicsContext::currentContext()->CGContext();
    CGContextSetRGBStrokeColor(context, kDialogLineGrey, kDialogLineGrey, kDialogLineGrey, 1);
    for (const SInt16 number : dialog_->framed_items) {
        const Rect& rect = dialog_->items[static_cast<size_t>(number - 1)].rect;
        CGContextStrokeRect(context, NSInsetRect(dialogFrame(rect), -kItemFrameOutset, -kItemFrameOutset));
    }
    for (const auto& [from, to] : dialog_->grey_lines) {
        CGContextMoveToPoint(context, from.h, from.v);
        CGContextAddLineToPoint(context, to.h, to.v);
        CGContextStrokePath(context);
    }
}

DialogRecord::DialogRecord(const Dialog_Description& description)
{
    NSRect frame;
    SCREEN__Transform_Global_QD_Rect_to_NSRect(description.bounds, frame);
    window = new Dialog_Window(frame, *this);
    window->setReleasedWhenClosed(false);
    window->setDelegate(this);
    target_ = new Dialog_Item_Target(*this);
    window->setTitle(cfText(description.title).get());
    auto* content = new Dialog_Content_View(NSMakeRect(0, 0, frame.size.width, frame.size.height), this);
    NSWindow_setContentView(window, content);
    content->release();
    for (const Dialog_Item_Description& itemDescription : description.items) {
        NSControl* control = controlFor(itemDescription);
        if (control) {
            control->setTag(static_cast<NSInteger>(items.size() + 1));
            control->setTarget(target_);
            control->setAction(CFSTR("dialogItemHit:"));
            content->addSubview(control);
            control->release();
        }
        items.push_back(DialogItem{itemDescription.type, itemDescription.rect, control});
    }
    if (!items.empty() && baseType(items.front().type) == kButtonDialogItem)
        Frame_button_1(this);
}

DialogRecord::~DialogRecord()
{
    window->setDelegate(nullptr);
    if (NSWindow::isLive(window))
        window->close();
    window->release();
    target_->release();
}

SInt16 DialogRecord::takeItemHit()
{
    return std::exchange(item_hit, SInt16(0));
}

bool DialogRecord::windowShouldClose(NSWindow*)
{
    item_hit = 1;
    return false;
}

DialogItem* DialogRecord::item(SInt16 number)
{
    return number >= 1 && number <= count() ? &items[static_cast<size_t>(number - 1)] : nullptr;
}

void DialogRecord::setItemRect(SInt16 number, const Rect& rect)
{
    DialogItem* found = item(number);
    if (!found)
        return;
    found->rect = rect;
    if (found->control)
        found->control->setFrame(controlFrame(found->type, rect));
}

DialogRef GetDialogFromWindow(NSWindow* window)
{
    auto* dialogWindow = dynamic_cast<Dialog_Window*>(window);
    return dialogWindow ? &dialogWindow->dialog() : nullptr;
}

SInt32 Get_Button_State_Dialog(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    if (NSButton* button = buttonOf(found))
        return static_cast<SInt32>(button->state());
    return found && found->control ? found->control->intValue() : 0;
}

SInt32 Is_Button_On(DialogRef dialog, SInt16 item)
{
    return Get_Button_State_Dialog(dialog, item);
}

void Turn_On_Button(DialogRef dialog, SInt16 item)
{
    if (NSButton* button = buttonOf(dialog ? dialog->item(item) : nullptr))
        button->setState(NSControlStateValueOn);
}

void Turn_Off_Buttons(DialogRef dialog, SInt16 first, SInt16 last)
{
    for (SInt16 number = first; dialog && number <= last; ++number)
        if (NSButton* button = buttonOf(dialog->item(number)))
            button->setState(NSControlStateValueOff);
}

void Toggle_Button(DialogRef dialog, SInt16 item)
{
    if (NSButton* button = buttonOf(dialog ? dialog->item(item) : nullptr))
        Toggle_Control(button);
}

void Toggle_Control(NSControl* control)
{
    if (auto* button = dynamic_cast<NSButton*>(control))
        button->setState(button->state() == NSControlStateValueOff ? NSControlStateValueOn : NSControlStateValueOff);
}

void Dim_Button_Dialog(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    if (found && found->control && found->type <= kRadioButtonDialogItem && found->type != 3)
        found->control->setEnabled(false);
}

void UnDim_Button_Dialog(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    if (found && found->control && found->type <= kRadioButtonDialogItem && found->type != 3)
        found->control->setEnabled(true);
}

void Dim_Button_Control(NSControl* control)
{
    if (control)
        control->setEnabled(false);
}

bool Is_Control_Dimmed(const NSControl* control)
{
    return control && !control->isEnabled();
}

SInt32 Is_Dialog_Item_Dimmed(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    return !found || !found->control || !found->control->isEnabled() ? 1 : 0;
}

SInt32 Flash_Button(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    if (!found || !found->control || (found->type != kButtonDialogItem && found->type != kUserDialogItem))
        return 1;
    found->control->setEnabled(false);
    platform::eventPump().sleep(kFlashSeconds);
    found->control->setEnabled(true);
    return 0;
}

void Frame_button_1(DialogRef dialog)
{
    Frame_button(dialog, 1);
}

void Frame_button(DialogRef dialog, SInt16 item)
{
    NSButton* button = buttonOf(dialog ? dialog->item(item) : nullptr);
    if (!button)
        return;
    if (NSButton* former = buttonOf(dialog->item(dialog->default_item)))
        former->setKeyEquivalent(CFSTR(""));
    button->setKeyEquivalent(CFSTR("\r"));
    dialog->default_item = item;
}

SInt32 Get_String_From_Dialog(DialogRef dialog, SInt16 item, StringPtr out)
{
    out[0] = 0;
    NSTextField* field = textFieldOf(dialog ? dialog->item(item) : nullptr);
    if (!field)
        return -1;
    Copy_CFString_to_pStr_multiByte(field->stringValue(), out);
    return 0;
}

SInt32 Put_String_in_Dialog(DialogRef dialog, SInt16 item, ConstStr255Param text)
{
    return Put_String_in_Dialog(dialog, item, text, 0);
}

SInt32 Put_String_in_Dialog(DialogRef dialog, SInt16 item, ConstStr255Param text, SInt32 force)
{
    NSTextField* field = textFieldOf(dialog ? dialog->item(item) : nullptr);
    const CFRef<CFStringRef> converted = pStr_to_cfString(text);
    if (!field || !converted)
        return 0;
    if (!force && CFEqual(field->stringValue(), converted.get()))
        return 0;
    field->setStringValue(converted.get());
    return 1;
}

SInt32 Get_Double_From_Dialog(DialogRef dialog, SInt16 item, double* out)
{
    NSTextField* field = textFieldOf(dialog ? dialog->item(item) : nullptr);
    *out = field ? CFStringGetDoubleValue(field->stringValue()) : 0;
    return 0;
}

SInt32 Put_Double_In_Dialog(DialogRef dialog, SInt16 item, double value, SInt32 decimals)
{
    Str255 text;
    Double_to_pString_E(value, decimals, text, 1);
    return Put_String_in_Dialog(dialog, item, text);
}

SInt32 Dialog__Get_CFString(DialogRef dialog, SInt16 item, CFStringRef* out)
{
    *out = nullptr;
    NSTextField* field = textFieldOf(dialog ? dialog->item(item) : nullptr);
    *out = CFStringCreateCopy(nullptr, field ? field->stringValue() : CFSTR(""));
    return 0;
}

SInt32 Dialog__Put_CFString(DialogRef dialog, SInt16 item, CFStringRef text)
{
    if (!text)
        return -1;
    Str255 bytes;
    Copy_CFString_to_pStr_multiByte(text, bytes);
    Put_String_in_Dialog(dialog, item, bytes);
    return 0;
}

Rect Get_Dialog_Item_Rect(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    return found ? found->rect : Rect{0, 0, 0, 0};
}

SInt32 Set_Dialog_Item_To_Font(DialogRef dialog, SInt16 item, SInt16 font, SInt16 size)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    if (!found)
        return -1;
    if (!found->control) {
        Show_cStr("control ref == 0", 1);
        return 0;
    }
    return CONTROL__Set_Control_Font_and_Size(found->control, font, size);
}

void Set_Dialog_Items_To_Font(DialogRef dialog, SInt16 font, SInt16 size)
{
    if (!dialog)
        return;
    dialog->font = font;
    dialog->size = size;
    Set_Dialog_Buttons_To_Font(dialog, font, size);
    Set_Font_Size_For_all_Dialog_TEXT_Items(dialog, font, size);
}

SInt32 Set_Dialog_Buttons_To_Font(DialogRef dialog, SInt16 font, SInt16 size)
{
    if (!dialog)
        return -1;
    for (DialogItem& item : dialog->items)
        if (item.control)
            CONTROL__Set_Control_Font_and_Size(item.control, font, size);
    return 0;
}

void Set_Font_Size_For_all_Dialog_TEXT_Items(DialogRef dialog, SInt16 font, SInt16 size)
{
    if (!dialog)
        return;
    dialog->font = font;
    const SInt16 clamped = std::clamp(size, kSmallestTextSize, kLargestTextSize);
    for (DialogItem& item : dialog->items)
        if (hasText(item))
            CONTROL__Set_Control_Font_and_Size(item.control, font, clamped);
    dialog->text_size = clamped;
}

SInt16 Dialog_Font_for_Language(SInt16 size)
{
    const bool multiByte = TRANSLATE_v2__Is_Language_MULTIBYTE();
    if (size == 12 && !multiByte)
        return kDialogSystemFont;
    return multiByte ? static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type) : kDialogApplicationFont;
}

void Set_Dialog_Items_To_Font_for_gLANGUAGE(DialogRef dialog, SInt16 size)
{
    Set_Dialog_Items_To_Font(dialog, Dialog_Font_for_Language(size), size);
}

SInt32 CONTROL__Resize_Control_width_to_fit_name(NSControl* control)
{
    if (!control)
        return 0;
    SInt16 font = 0;
    SInt16 size = 0;
    CONTROL__Get_Control_Font_and_Size(control, font, size);
    if (size == 0)
        size = 12;
    NSRect frame = control->frame();
    frame.size.width = itemTextWidth(titleOf(control), size) + itemTextWidth(CFSTR("0000."), size);
    control->setFrame(frame);
    return 0;
}

void Set_Editable_and_button_control_To_best_Rect(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    if (!found || !found->control)
        return;
    const CGFloat height = fontHeight(dialog->size);
    const SInt16 base = baseType(found->type);
    Rect rect = found->rect;
    const auto needed = static_cast<SInt32>(itemTextWidth(titleOf(found->control), dialog->size) +
                                            itemTextWidth(CFSTR("000"), dialog->size));
    if (base == kCheckBoxDialogItem || base == kRadioButtonDialogItem) {
        rect.bottom = static_cast<SInt16>(rect.top + static_cast<SInt32>(height * 1.6));
        if (rect.right - rect.left < needed)
            rect.right = static_cast<SInt16>(rect.left + needed);
    } else if (base == kButtonDialogItem) {
        const double factor = gLANGUAGE == kLanguageEnglish ? 1.5 : 1.6;
        rect.bottom = static_cast<SInt16>(rect.top + static_cast<SInt32>(height * factor));
        const SInt32 shortfall = needed - (rect.right - rect.left);
        if (shortfall > 0) {
            rect.left = static_cast<SInt16>(rect.left - shortfall / 2);
            rect.right = static_cast<SInt16>(rect.right + shortfall / 2);
        }
    } else if (base == kEditTextDialogItem) {
        rect.bottom = static_cast<SInt16>(rect.top + static_cast<SInt32>(height));
    } else {
        return;
    }
    dialog->setItemRect(item, rect);
}

void Set_All_Editable_and_Button_Controls_To_Best_Rects(DialogRef dialog)
{
    for (SInt16 item = 1; dialog && item <= dialog->count(); ++item)
        Set_Editable_and_button_control_To_best_Rect(dialog, item);
}

SInt32 Allign_RHS_Dialog_Item_To(DialogRef dialog, SInt16 item)
{
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    NSTextField* field = textFieldOf(found);
    if (!field)
        return 0;
    const CFRef<CFMutableStringRef> padded =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, field->stringValue()));
    CFStringAppend(padded.get(), CFSTR("000000"));
    const auto w1 = static_cast<SInt32>(itemTextWidth(padded.get(), dialog->size));
    const auto w2 = static_cast<SInt32>(itemTextWidth(CFSTR("000000"), dialog->size));
    Rect rect = found->rect;
    rect.left = static_cast<SInt16>(rect.right - w1 + w2);
    rect.right = static_cast<SInt16>(rect.right + w2);
    dialog->setItemRect(item, rect);
    return 0;
}

void Move_button_B_to_left_of_button_A(DialogRef dialog, SInt16 a, SInt16 b, SInt16 gap)
{
    DialogItem* first = dialog ? dialog->item(a) : nullptr;
    DialogItem* second = dialog ? dialog->item(b) : nullptr;
    if (!first || !second || !first->control || !second->control)
        return;
    if (second->rect.right + gap < first->rect.left)
        return;
    Rect rect = second->rect;
    const SInt16 shift = static_cast<SInt16>(rect.right + gap - first->rect.left);
    rect.left = static_cast<SInt16>(rect.left - shift);
    rect.right = static_cast<SInt16>(rect.right - shift);
    dialog->setItemRect(b, rect);
}

SInt32 MoveControl__to_the_right_if_not_enough_space(NSControl* first, NSControl* second, SInt16 gap)
{
    if (!first || !second)
        return -1;
    const CGFloat wanted = rightEdge(first) + gap;
    if (second->frame().origin.x < wanted)
        second->setFrameOrigin(NSMakePoint(wanted, second->frame().origin.y));
    return 0;
}

SInt32 Allign_2_controls_to_RHS_of_furtherest(NSControl* first, NSControl* second)
{
    if (!first || !second)
        return 0;
    const CGFloat right = std::max(rightEdge(first), rightEdge(second));
    for (NSControl* control : {first, second})
        control->setFrameOrigin(NSMakePoint(right - control->frame().size.width, control->frame().origin.y));
    return 0;
}

SInt32 Translate_Miscellaneous_Dialog_Items(DialogRef dialog)
{
    if (!dialog || translationHeldOff())
        return 0;
    for (DialogItem& item : dialog->items)
        if (baseType(item.type) == kButtonDialogItem && item.control)
            if (const CFRef<CFStringRef> shown = nonEmptyTranslation(titleOf(item.control)))
                setTitleOf(item.control, shown.get());
    return 0;
}

SInt32 Translate_Dialog_Items(DialogRef dialog, SInt32 list)
{
    if (!dialog || list == 0 || translationHeldOff())
        return 0;
    const SInt32 feedback = g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS;
    g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS = 1;
    if (const CFRef<CFStringRef> title = nonEmptyTranslation(dialog->window->title()))
        dialog->window->setTitle(title.get());
    for (DialogItem& item : dialog->items) {
        if (!item.control)
            continue;
        if (item.type == kButtonDialogItem || item.type == kCheckBoxDialogItem || item.type == kRadioButtonDialogItem) {
            if (const CFRef<CFStringRef> shown = nonEmptyTranslation(titleOf(item.control)))
                setTitleOf(item.control, shown.get());
        } else if (item.type == kStaticTextDialogItem || item.type == kEditTextDialogItem ||
                   item.type == (kStaticTextDialogItem | kItemDisableBit)) {
            const CFRef<CFStringRef> shown = nonEmptyTranslation(item.control->stringValue());
            if (!shown)
                continue;
            const CFRef<CFMutableStringRef> filled =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, shown.get()));
            Replace_Message_Inserts_for_cfStr(filled.get());
            item.control->setStringValue(filled.get());
        }
    }
    g_LANGUAGE__dont_allow__missing_extensions_when_EXPORTING_TRANSLATIONS = feedback;
    return 0;
}

void Do_Standard_Dialog_Translations_and_Language_SetUp(DialogRef dialog, SInt32 list, SInt16 size)
{
    if (!dialog) {
        Show_cStr("No dialog ptr - Do_Standard_Dialog_Translations_and_Language_SetUp", 1);
        return;
    }
    Translate_Miscellaneous_Dialog_Items(dialog);
    if (list)
        Translate_Dialog_Items(dialog, list);
    Set_Dialog_Items_To_Font_for_gLANGUAGE(dialog, size);
    Set_All_Editable_and_Button_Controls_To_Best_Rects(dialog);
    dialog->window->makeKeyAndOrderFront();
}

SInt32 Initialise_PopUp_Dialog_Menu(DialogRef dialog, SInt16 menuID, SInt16 item, CFStringRef title,
                                    NSPopUpButton** controlOut, NSMenu** menuOut)
{
    *controlOut = nullptr;
    *menuOut = nullptr;
    DialogItem* found = dialog ? dialog->item(item) : nullptr;
    if (!found)
        return -1;
    auto* popup = new NSPopUpButton(dialogFrame(found->rect), false);
    popup->setTitle(title);
    popup->setHidden(true);
    popup->setTag(item);
    popup->setTarget(dialog->itemTarget());
    popup->setAction(CFSTR("dialogItemHit:"));
    CONTROL__Set_Popup_Menu_ID(popup, menuID);
    CONTROL__Set_Control_Font_and_Size(popup, dialog->font, dialog->size);
    NSWindow_contentView(dialog->window)->addSubview(popup);
    popup->release();
    *controlOut = popup;
    *menuOut = popup->menu();
    return 0;
}

SInt32 Handle_PopUp_Menu_Control(DialogRef dialog, NSPopUpButton* control)
{
    SInt32 choice = 0;
    return Handle_PopUp_Menu_Control(dialog, control, &choice);
}

SInt32 Handle_PopUp_Menu_Control(DialogRef dialog, NSPopUpButton* control, SInt32* choice)
{
    *choice = 0;
    if (!dialog || !control || dialog->last_hit_control != control)
        return 0;
    dialog->last_hit_control = nullptr;
    *choice = (static_cast<SInt32>(CONTROL__Get_Popup_Menu_ID(control)) << 16) |
              static_cast<SInt32>(control->indexOfSelectedItem() + 1);
    return 1;
}

SInt32 FindDialogItem_my(DialogRef dialog, Point local)
{
    for (SInt16 number = 1; dialog && number <= dialog->count(); ++number) {
        const DialogItem& item = *dialog->item(number);
        if (!item.control || !item.control->isEnabled() || item.control->isHidden())
            continue;
        const NSRect frame = item.control->frame();
        if (local.h >= frame.origin.x && local.h < frame.origin.x + frame.size.width && local.v >= frame.origin.y &&
            local.v < frame.origin.y + frame.size.height)
            return number - 1;
    }
    return -1;
}

SInt32 Get_Error_String(OSStatus code, StringPtr out)
{
    out[0] = 0;
    if (code >= -4 && code <= 4)
        return 0;
    const char* name = GetMacOSStatusErrorString(code);
    out[0] = static_cast<unsigned char>(std::min<size_t>(std::strlen(name), 255));
    std::memcpy(out + 1, name, out[0]);
    return 0;
}

void Frame_Dialog_Items_of_Type(DialogRef dialog, SInt16 type)
{
    if (!dialog)
        return;
    for (SInt16 number = 1; number <= dialog->count(); ++number) {
        auto& framed = dialog->framed_items;
        if (dialog->item(number)->type == type && std::find(framed.begin(), framed.end(), number) == framed.end())
            framed.push_back(number);
    }
    if (NSView* content = NSWindow_contentView(dialog->window))
        content->setNeedsDisplay(true);
}

std::optional<double> Clock_Seconds_of_Day(const std::string& text)
{
    int hours = 0, minutes = 0, seconds = 0;
    char end = 0;
    const int read = std::sscanf(text.c_str(), "%d:%d:%d%c", &hours, &minutes, &seconds, &end);
    if (read < 2 || read > 3 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

SInt64 Get_Seconds_From_Controller(const NSControl* control)
{
    const std::optional<double> ofDay = control ? Clock_Seconds_of_Day(CFStringToUTF8(control->stringValue())) : std::nullopt;
    if (!ofDay) {
        NSBeep();
        return -1;
    }
    const auto now = static_cast<std::time_t>(std::floor(CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970));
    std::tm today{};
    localtime_r(&now, &today);
    const auto whole = static_cast<int>(*ofDay);
    today.tm_hour = whole / 3600;
    today.tm_min = whole / 60 % 60;
    today.tm_sec = whole % 60;
    today.tm_isdst = -1;
    const std::time_t then = std::mktime(&today);
    return static_cast<SInt64>(then) - static_cast<SInt64>(kCFAbsoluteTimeIntervalSince1970) +
           static_cast<SInt64>(kCFAbsoluteTimeIntervalSince1904);
}

double Get_Seconds_From_Controller_v2(const NSControl* control)
{
    return static_cast<double>(Get_Seconds_From_Controller(control));
}

SInt32 Show_I(SInt32, ConstStr255Param)
{
    return 0;
}
