#include "codewindow/legacy_conversion.h"

#include "codewindow/code_window_document.h"
#include "codewindow/legacy/code_input_button_drawing.h"
#include "codewindow/legacy/code_input_window.h"
#include "core/cocoa_support.h"
#include "core/files/file_refusals.h"
#include "core/text/translation.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/url.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/keyboard_layout.h"
#include "ui/image_utilities.h"
#include "core/logging.h"

#include <set>
#include <utility>

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

CGFloat unit(UInt16 component)
{
    return component / 65535.0;
}

NSColor* deviceColor(const RGBColor& colour)
{
    return NSColor::colorWithDeviceRed_green_blue_alpha(unit(colour.red), unit(colour.green), unit(colour.blue), 1);
}

std::vector<NSUInteger> indexesOf(const Connected_Button_List& list)
{
    std::vector<NSUInteger> indexes;
    for (const CONNECTED_button_class& entry : list)
        indexes.push_back(static_cast<NSUInteger>(entry.c_button_number - 1));
    return indexes;
}

// The readable name of the key without modifiers: the layout's character, else the fixed table.
CFStringRef keyName(UInt16 keyCode)
{
    if (const std::optional<UniChar> character = platform::keyboard::unmodifiedCharacter(keyCode))
        return autoreleased(CFStringCreateWithCharacters(nullptr, &*character, 1));
    return ManualLookupStringForKeycode_XB(keyCode);
}

CFErrorRef cannotLocateError()
{
    return NSDocument::createError(KQTranslate(CFSTR("Failed to open file"), nullptr),
                                   KQTranslate(CFSTR("An error occurred while trying to locate the file."), nullptr));
}

}  // namespace

const Click_Object_class__* LegacyCodeButton_XB::button() const
{
    const Click_Object_class__* found =
        m_window && m_buttonIndex < static_cast<NSUInteger>(m_window->Nu_Objects())
            ? m_window->button(static_cast<SInt32>(m_buttonIndex + 1))
            : nullptr;
    if (!found)
        XBLogWarning("%s failed", "LegacyCodeButton_XB button");
    return found;
}

bool LegacyCodeButton_XB::flag(SInt32 Click_Object_class__::*field) const
{
    const Click_Object_class__* b = button();
    return b && b->*field;
}

double LegacyCodeButton_XB::number(double Click_Object_class__::*field) const
{
    const Click_Object_class__* b = button();
    return b ? b->*field : 0;
}

LegacyCodeButtonType_XB LegacyCodeButton_XB::p_buttonType() const
{
    const Click_Object_class__* b = button();
    return b ? b->c_object_type : 0;
}

CGRect LegacyCodeButton_XB::p_frame() const
{
    const Click_Object_class__* b = button();
    if (!b)
        return CGRectZero;
    const Rect& r = b->c_rect;
    return CGRectMake(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool LegacyCodeButton_XB::p_showTitle() const
{
    return flag(&Click_Object_class__::c_name_visible);
}

bool LegacyCodeButton_XB::p_showHotkey() const
{
    return flag(&Click_Object_class__::c_show_keys);
}

bool LegacyCodeButton_XB::p_showOutput() const
{
    return flag(&Click_Object_class__::c_display_output_ON);
}

bool LegacyCodeButton_XB::p_showTypeIndicator() const
{
    return flag(&Click_Object_class__::c_show_type_identifier);
}

bool LegacyCodeButton_XB::p_bordered() const
{
    return flag(&Click_Object_class__::c_framed);
}

CFDictionaryRef LegacyCodeButton_XB::copyP_titleAttributes() const
{
    const Click_Object_class__* b = button();
    if (!b)
        return nullptr;
    CFMutableDictionaryRef attributes =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    const CGFloat size = b->c_font_size > 0 ? b->c_font_size : 0;
    const CFRef<CFStringRef> name = q_FONT_font_id_to_NSFont_name(static_cast<SInt16>(FONT__g_PREFERENCE_Font_Type));
    NSFont* font = name ? NSFont::fontWithName_size(name.get(), size) : nullptr;
    CFDictionarySetValue(attributes, NSFontAttributeName, font ? font : NSFont::userFontOfSize(size));
    CFDictionarySetValue(attributes, NSForegroundColorAttributeName, deviceColor(b->c_name_colour));
    return attributes;
}

CGPoint LegacyCodeButton_XB::p_textOffset() const
{
    const Click_Object_class__* b = button();
    return b ? CGPointMake(b->c_name_X_offset, b->c_name_Y_offset) : CGPoint{};
}

NSColor* LegacyCodeButton_XB::p_backgroundColor() const
{
    const Click_Object_class__* b = button();
    return b ? deviceColor(b->c_overlay_colour) : NSColor::colorWithDeviceRed_green_blue_alpha(0.5, 0.5, 0.5, 1);
}

CGImageRef LegacyCodeButton_XB::p_buttonImage() const
{
    const Click_Object_class__* b = button();
    return b && !b->c_old_button_flags ? CODE_INPUT__Keyed_Picture_Image(*b) : nullptr;
}

bool LegacyCodeButton_XB::p_hasCustomLeadTime() const
{
    return flag(&Click_Object_class__::c_own_lead_time_ON);
}

double LegacyCodeButton_XB::p_customLeadTime() const
{
    return number(&Click_Object_class__::c_lead_time_secs);
}

bool LegacyCodeButton_XB::p_hasLagTime() const
{
    return flag(&Click_Object_class__::c_lag_time_ON);
}

bool LegacyCodeButton_XB::p_lagTimeIsReactive() const
{
    return flag(&Click_Object_class__::c_reactive_lag_time_flag);
}

double LegacyCodeButton_XB::p_lagTime() const
{
    return number(&Click_Object_class__::c_lag_time_secs);
}

bool LegacyCodeButton_XB::p_frameIsLocked() const
{
    return flag(&Click_Object_class__::c_locked);
}

bool LegacyCodeButton_XB::p_populate() const
{
    return flag(&Click_Object_class__::c_auto_populate_ON);
}

bool LegacyCodeButton_XB::p_blockLabels() const
{
    return flag(&Click_Object_class__::c_BLOCK_ALL_LABELS_ON);
}

bool LegacyCodeButton_XB::p_blockLabelsUnlessLastDown() const
{
    return flag(&Click_Object_class__::c_BLOCK_LABELS_UNLESS_LAST_DOWN__is_ON);
}

bool LegacyCodeButton_XB::p_wrapText() const
{
    return flag(&Click_Object_class__::c_wrap_text);
}

bool LegacyCodeButton_XB::p_liveTranscription() const
{
    return flag(&Click_Object_class__::c_live_transcription_ON);
}

Hotkey_XB* LegacyCodeButton_XB::p_hotkey() const
{
    const Click_Object_class__* b = button();
    if (!b || b->c_key_code < 0)
        return nullptr;
    NSEventModifierFlags flags = 0;
    if (b->c_key_command)
        flags |= NSEventModifierFlagCommand;
    if (b->c_key_option)
        flags |= NSEventModifierFlagOption;
    if (b->c_key_control)
        flags |= NSEventModifierFlagControl;
    if (b->c_key_shift)
        flags |= NSEventModifierFlagShift;
    const auto code = static_cast<UInt16>(b->c_key_code);
    CFStringRef name = keyName(code);
    return Hotkey_XB::f_hotkeyWithKeyEvent(NSEvent::keyEventWithType(NSEventTypeKeyDown, flags, name, name, false, code));
}

std::vector<NSUInteger> LegacyCodeButton_XB::p_indexesOfExclusivelyLinkedButtons() const
{
    const Click_Object_class__* b = button();
    return b ? indexesOf(b->c_EXCLUSIVE_LINK__Buttons_List) : std::vector<NSUInteger>{};
}

std::vector<NSUInteger> LegacyCodeButton_XB::p_indexesOfActivationLinkedButtons() const
{
    const Click_Object_class__* b = button();
    return b ? indexesOf(b->c_ACTIVATE__Buttons_List) : std::vector<NSUInteger>{};
}

CFStringRef LegacyCodeButton_XB::p_primaryName() const
{
    const Click_Object_class__* b = button();
    return b ? b->c_alternate_names[0].c_BuGr_Name_cf.get() : nullptr;
}

CFStringRef LegacyCodeButton_XB::p_secondaryName() const
{
    const Click_Object_class__* b = button();
    return b ? b->c_alternate_names[1].c_BuGr_Name_cf.get() : nullptr;
}

NSUInteger LegacyCodeWindow_XB::p_numCodeButtons() const
{
    return m_underlyingCodeWindow ? static_cast<NSUInteger>(m_underlyingCodeWindow->Nu_Objects()) : 0;
}

std::vector<LegacyCodeWindow_XB> LegacyCodeWindow_XB::f_allOpenCodeWindows()
{
    std::vector<LegacyCodeWindow_XB> views;
    for (const Code_Input_class__* window : CODE_INPUT__All_Windows())
        views.emplace_back(window);
    return views;
}

CWButtonType NewButtonTypeForLegacyButtonType_XB(LegacyCodeButtonType_XB type)
{
    switch (type) {
    case kCodeButtonType: return CWButtonType_Code;
    case kLabelButtonType: return CWButtonType_Label;
    case kInactiveButtonType: return CWButtonType_Inactive;
    default:
        XBLogWarning("unhandled LegacyCodeButtonType_XB: %i", static_cast<int>(type));
        return CWButtonType_Inactive;
    }
}

CWButton* ConvertLegacyCodeButtonToNewCodeButton_XB(const LegacyCodeButton_XB& legacy)
{
    CWButton* button = CWButton::init();
    button->setP_primaryName(legacy.p_primaryName());
    button->setP_secondaryName(legacy.p_secondaryName());
    button->setP_codeButtonType(NewButtonTypeForLegacyButtonType_XB(legacy.p_buttonType()));
    button->setP_frame(legacy.p_frame());
    button->setP_backgroundNSColor(legacy.p_backgroundColor());
    button->setP_backgroundCGImage(legacy.p_buttonImage());
    button->setP_showTitle(legacy.p_showTitle());
    button->setP_showHotkey(legacy.p_showHotkey());
    button->setP_showOutput(legacy.p_showOutput());
    button->setP_borderWidth(legacy.p_bordered() ? 1.0f : 0.0f);
    button->setP_borderNSColor(NSColor::blackColor());
    button->setP_showIdentifiers(legacy.p_showTypeIndicator());
    if (const auto attributes = CFRef<CFDictionaryRef>::adopt(legacy.copyP_titleAttributes()))
        button->setP_nameStringAttributes(attributes.get());
    button->setP_textOffset(legacy.p_textOffset());
    button->setP_hasCustomLeadTime(legacy.p_hasCustomLeadTime());
    button->setP_customLeadTime(legacy.p_customLeadTime());
    button->setP_hasLagTime(legacy.p_hasLagTime());
    button->setP_lagTime(legacy.p_lagTime());
    button->setP_frameIsLocked(legacy.p_frameIsLocked());
    button->setP_populateTimeline(legacy.p_populate());
    button->setP_hotkey(legacy.p_hotkey());
    button->setP_wrapText(legacy.p_wrapText());
    button->setP_lagTimeIsReactive(legacy.p_lagTimeIsReactive());
    button->setP_showLiveTranscription(legacy.p_liveTranscription());
    if (legacy.p_blockLabels()) {
        button->setP_blockLabels(true);
        button->setP_blockLabelsUnlessLastDown(false);
    } else if (legacy.p_blockLabelsUnlessLastDown()) {
        button->setP_blockLabels(true);
        button->setP_blockLabelsUnlessLastDown(true);
    } else {
        button->setP_blockLabels(false);
    }
    return button;
}

void LinksFromButtonIndexes_XB(const std::vector<NSUInteger>& indexes, CWButton* fromButton, CWLinkType type,
                               CFArrayRef convertedButtons, CFMutableArrayRef links)
{
    for (const NSUInteger index : indexes) {
        if (index >= static_cast<NSUInteger>(CFArrayGetCount(convertedButtons))) {
            XBLogWarning("Importing link to button %lu, but button doesn't exist", static_cast<unsigned long>(index));
            continue;
        }
        const auto link = CFRef<CWLink*>::adopt(CWLink::init());
        link->setType(type);
        link->setFromButton(fromButton);
        link->setToButton(const_cast<CWButton*>(
            static_cast<const CWButton*>(CFArrayGetValueAtIndex(convertedButtons, static_cast<CFIndex>(index)))));
        CFArrayAppendValue(links, link.get());
    }
}

void RemoveDuplicateExclusiveLinks_XB(CFMutableArrayRef links)
{
    std::set<std::pair<const CWButton*, const CWButton*>> seen;
    for (CFIndex i = 0; i < CFArrayGetCount(links);) {
        const auto* link = static_cast<const CWLink*>(CFArrayGetValueAtIndex(links, i));
        if (link->type() == CWLinkType_Exclusive) {
            if (seen.contains({link->toButton(), link->fromButton()})) {
                CFArrayRemoveValueAtIndex(links, i);
                continue;
            }
            seen.insert({link->fromButton(), link->toButton()});
        }
        ++i;
    }
}

bool ImportAllButtonsAndLinksFromLegacyCodeWindow_XB(const Code_Input_class__* window, CFRef<CFArrayRef>* buttons,
                                                    CFRef<CFArrayRef>* links)
{
    if (!window || !buttons || !links) {
        assertionFailed(!window ? "inputClass != NULL" : !buttons ? "allButtons != NULL" : "allLinks != NULL");
        return false;
    }
    const LegacyCodeWindow_XB view(window);
    // Every legacy button converts, so a legacy index is also the converted button's index.
    const auto converted = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (NSUInteger i = 0; i < view.p_numCodeButtons(); ++i)
        CFArrayAppendValue(converted.get(),
                           CFRef<CWButton*>::adopt(ConvertLegacyCodeButtonToNewCodeButton_XB(view.f_codeButtonAtIndex(i))).get());
    const auto made = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (NSUInteger i = 0; i < view.p_numCodeButtons(); ++i) {
        const LegacyCodeButton_XB legacy = view.f_codeButtonAtIndex(i);
        auto* from = const_cast<CWButton*>(static_cast<const CWButton*>(CFArrayGetValueAtIndex(converted.get(), static_cast<CFIndex>(i))));
        LinksFromButtonIndexes_XB(legacy.p_indexesOfExclusivelyLinkedButtons(), from, CWLinkType_Exclusive, converted.get(), made.get());
        LinksFromButtonIndexes_XB(legacy.p_indexesOfActivationLinkedButtons(), from, CWLinkType_Activation, converted.get(), made.get());
    }
    RemoveDuplicateExclusiveLinks_XB(made.get());
    *buttons = CFRef<CFArrayRef>::retain(converted.get());
    *links = CFRef<CFArrayRef>::retain(made.get());
    return true;
}

bool ImportLegacyCodeWindow_XB(CodeWindowDocument_XB* document, const Code_Input_class__* window)
{
    if (!window || !document) {
        assertionFailed(!window ? "legacyCodeWindow != nil" : "doc != nil");
        return false;
    }
    CFRef<CFArrayRef> buttons, links;
    if (!ImportAllButtonsAndLinksFromLegacyCodeWindow_XB(window, &buttons, &links))
        return false;
    document->setP_codeButtons(buttons.get());
    document->setP_codeButtonLinks(links.get());
    return true;
}

Code_Input_class__* OpenHiddenLegacyCodeWindow_XB(CFURLRef url, CFErrorRef* error)
{
    if (!url) {
        assertionFailed("url");
        return nullptr;
    }
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    Code_Input_class__* window = nullptr;
    if (!path || Open_Code_Input_file_actual(CFStringToUTF8(path.get()), &window, false) != 0 || !window) {
        if (error)
            *error = cannotLocateError();
        return nullptr;
    }
    return window;
}

void DestroyLegacyCodeWindow_XB(Code_Input_class__* window)
{
    if (!window || !window->c_window) {
        assertionFailed(!window ? "legacyWindow != NULL" : "legacyWindow->theWindPtr_ != NULL");
        return;
    }
    NSWindow::fromWindowRef(window->c_window)->close();
}
