#include "codewindow/hotkey_validator.h"

#include "codewindow/code_button.h"
#include "codewindow/legacy/reserved_keys.h"
#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/cf/array.h"
#include "platform/toolbox/events.h"

const CFStringRef BUTTON_BEING_EDITED_KEY_XB = CFSTR("BUTTON_BEING_EDITED_KEY_XB");
const CFStringRef OTHER_BUTTON_KEY_XB = CFSTR("OTHER_BUTTON_KEY_XB");

namespace {

constexpr CFTypeID kHotkeyValidatorTypeID = 0x484B5656;   // 'HKVV'

using core::cocoa::assertionFailed;

NSError* reservedError(CFStringRef message)
{
    return kq_errorWithDescription(message);
}

CFStringRef nameOf(const CWButton* button)
{
    return button->p_primaryName() ? button->p_primaryName() : CFSTR("");
}

NSError* takenError(CWButton* edited, CWButton* other)
{
    const auto suggestion = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
        nullptr, nullptr, CFSTR("%@\n\n%@"),
        KQTranslate(CFSTR("The specified hotkey is currently being used by: %1$@."), nullptr),
        KQTranslate(CFSTR("Do you wish to reassign the hotkey to button: %2$@?"), nullptr)));
    const auto filled = CFRef<CFStringRef>::adopt(
        CFStringCreateWithFormat(nullptr, nullptr, suggestion.get(), nameOf(other), nameOf(edited)));
    const void* options[] = {KQTranslate(CFSTR("Reassign hotkey"), nullptr), KQTranslate(CFSTR("Cancel"), nullptr)};
    const auto optionList = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, options, 2, &kCFTypeArrayCallBacks));
    const void* keys[] = {kCFErrorLocalizedDescriptionKey, kCFErrorLocalizedRecoverySuggestionKey,
                          NSLocalizedRecoveryOptionsErrorKey, BUTTON_BEING_EDITED_KEY_XB, OTHER_BUTTON_KEY_XB};
    const void* values[] = {KQTranslate(CFSTR("Hotkey already in use."), nullptr), filled.get(), optionList.get(),
                            edited, other};
    const auto info = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, keys, values, 5, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return core::cocoa::autoreleased(new NSError(KQErrorDomain, kHotkeyTakenErrorCode_XB, info.get()));
}

CWButton* buttonOf(NSError* error, CFStringRef key)
{
    CFDictionaryRef info = error ? error->userInfo() : nullptr;
    const void* value = info ? CFDictionaryGetValue(info, key) : nullptr;
    return dynamic_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(value)));
}

}  // namespace

CFTypeID CodeWindowHotkeyValidator_XB::typeID() const { return kHotkeyValidatorTypeID; }

CodeWindowHotkeyValidator_XB* CodeWindowHotkeyValidator_XB::copyWithZone() const
{
    auto* copy = new CodeWindowHotkeyValidator_XB;
    copy->setP_delegate(m_delegate);
    return copy;
}

bool CodeWindowHotkeyValidator_XB::f_validateHotkey_forControl_invalidReason(Hotkey_XB* hotkey, HotkeyControl_XB*,
                                                                            NSError** invalidReason)
{
    if (!hotkey)
        return true;
    const NSEvent* event = hotkey->p_keyEvent();
    const NSEventModifierFlags flags = event->modifierFlags();
    CFStringRef message = nullptr;
    if (Check_for_RESERVED_keyboard_combinations(flags & NSEventModifierFlagCommand, flags & NSEventModifierFlagShift,
                                                 flags & NSEventModifierFlagOption, flags & NSEventModifierFlagControl,
                                                 event->keyCode(), &message)) {
        if (invalidReason)
            *invalidReason = reservedError(message);
        return false;
    }
    const CFRef<CFArrayRef> others = m_delegate ? m_delegate->f_allOtherCodeButtons() : CFRef<CFArrayRef>();
    if (!others || CFArrayGetCount(others.get()) == 0)
        return true;
    CWButton* edited = m_delegate->f_codeButtonBeingEdited();
    if (!edited) {
        assertionFailed("buttonBeingEdited != nil");
        return true;
    }
    for (const void* value : others->values()) {
        auto* other = dynamic_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(value)));
        if (!other || other == edited || !other->p_hotkey() || !other->p_hotkey()->isEqual(hotkey))
            continue;
        if (invalidReason)
            *invalidReason = takenError(edited, other);
        return false;
    }
    return true;
}

bool CodeWindowHotkeyValidator_XB::attemptRecoveryFromError_optionIndex(NSError* error, NSUInteger optionIndex)
{
    if (optionIndex != 0)
        return false;
    CWButton* edited = buttonOf(error, BUTTON_BEING_EDITED_KEY_XB);
    CWButton* other = buttonOf(error, OTHER_BUTTON_KEY_XB);
    if (!edited || !other) {
        assertionFailed(edited ? "otherButton != nil" : "buttonBeingEdited != nil");
        return false;
    }
    const CFRef<Hotkey_XB*> hotkey = CFRef<Hotkey_XB*>::retain(other->p_hotkey());
    edited->setP_hotkey(hotkey.get());
    other->setP_hotkey(nullptr);
    return true;
}
