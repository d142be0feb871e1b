#include "codewindow/font_panel_accessory.h"

#include "codewindow/code_button.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/font_panel.h"
#include "platform/appkit/services/main_queue.h"

#include <array>

namespace {

constexpr CFTypeID kAccessoryTypeID = 0x43414650;   // 'CAFP'

struct AttributeSet {
    NSInteger tag;
    CFStringRef keyPath;
    const char* title;
};

const std::array<AttributeSet, 3> kAttributeSets{{
    {1, CFSTR("p_nameStringAttributes"), "Name"},
    {2, CFSTR("p_hotkeyStringAttributes"), "Hotkey"},
    {3, CFSTR("p_outputStringAttributes"), "Output"},
}};

NSFont* fontOf(CFDictionaryRef attributes)
{
    return attributes ? dynamic_cast<NSFont*>(const_cast<NSObject*>(static_cast<const NSObject*>(
                            CFDictionaryGetValue(attributes, NSFontAttributeName))))
                      : nullptr;
}

CWButton* buttonAt(CFArrayRef buttons, CFIndex i)
{
    return static_cast<CWButton*>(const_cast<void*>(CFArrayGetValueAtIndex(buttons, i)));
}

}  // namespace

CFTypeID CodeAreaControlFontPanelAccessoryView_XB::typeID() const { return kAccessoryTypeID; }

void CodeAreaControlFontPanelAccessoryView_XB::loadView()
{
    const auto box = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 240, 30)));
    CGFloat x = 10;
    for (const AttributeSet& set : kAttributeSets) {
        auto* check = new NSButton(NSMakeRect(x, 4, 70, 22));
        check->setButtonType(NSButtonTypeSwitch);
        const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(set.title));
        check->setTitle(KQTranslate(title.get(), nullptr));
        check->setTag(set.tag);
        check->setTarget(this);
        check->setAction(CFSTR("matrixChanged:"));
        box->addSubview(check);
        m_matrix.push_back(check);
        check->release();
        x += 75;
    }
    setView(box.get());
}

const std::vector<NSButton*>& CodeAreaControlFontPanelAccessoryView_XB::p_matrix()
{
    view();
    return m_matrix;
}

std::vector<CFStringRef> CodeAreaControlFontPanelAccessoryView_XB::f_attributeKeysToEdit()
{
    std::vector<CFStringRef> keys;
    for (NSButton* check : p_matrix())
        if (check->state() == NSControlStateValueOn)
            for (const AttributeSet& set : kAttributeSets)
                if (set.tag == check->tag())
                    keys.push_back(set.keyPath);
    if (keys.empty()) {
        m_matrix.front()->setState(NSControlStateValueOn);
        keys.push_back(kAttributeSets.front().keyPath);
    }
    return keys;
}

void CodeAreaControlFontPanelAccessoryView_XB::f_setAttributeKeyToEdit(CFStringRef keyPath)
{
    const AttributeSet* chosen = nullptr;
    for (const AttributeSet& set : kAttributeSets)
        if (keyPath && CFEqual(set.keyPath, keyPath))
            chosen = &set;
    if (!chosen) {
        core::cocoa::assertionFailed("tag != nil");
        return;
    }
    for (NSButton* check : p_matrix())
        check->setState(check->tag() == chosen->tag ? NSControlStateValueOn : NSControlStateValueOff);
    matrixChanged(nullptr);
}

void CodeAreaControlFontPanelAccessoryView_XB::f_updateFontPanelForButtons(CFArrayRef buttons)
{
    std::vector<CFDictionaryRef> gathered;
    const std::vector<CFStringRef> keys = f_attributeKeysToEdit();
    for (CFIndex i = 0; buttons && i < CFArrayGetCount(buttons); ++i)
        for (CFStringRef key : keys) {
            const CFRef<CFTypeRef> value = valueForKey(buttonAt(buttons, i), key);
            if (value && CFGetTypeID(value.get()) == CFDictionaryGetTypeID())
                gathered.push_back(static_cast<CFDictionaryRef>(value.get()));
        }
    NSFont* shown = nullptr;
    bool first = true;
    for (CFDictionaryRef attributes : gathered) {
        NSFont* font = fontOf(attributes);
        if (!font)
            continue;
        if (first)
            shown = font;
        else if (shown && !shown->isEqual(font))
            shown = nullptr;
        first = false;
    }
    NSFontManager::sharedFontManager()->setSelectedFont_isMultiple(shown, gathered.size() > 1);
}

void CodeAreaControlFontPanelAccessoryView_XB::f_changeFontOfButtons_sender(CFArrayRef buttons, NSFontManager* sender)
{
    if (!sender)
        return;
    const std::vector<CFStringRef> keys = f_attributeKeysToEdit();
    for (CFIndex i = 0; buttons && i < CFArrayGetCount(buttons); ++i)
        for (CFStringRef key : keys) {
            CWButton* button = buttonAt(buttons, i);
            const CFRef<CFTypeRef> old = valueForKey(button, key);
            CFDictionaryRef attributes = old && CFGetTypeID(old.get()) == CFDictionaryGetTypeID()
                                             ? static_cast<CFDictionaryRef>(old.get())
                                             : nullptr;
            const auto changed = CFRef<CFMutableDictionaryRef>::adopt(
                attributes ? CFDictionaryCreateMutableCopy(nullptr, 0, attributes)
                           : CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks));
            if (NSFont* font = sender->convertFont(fontOf(attributes)))
                CFDictionarySetValue(changed.get(), NSFontAttributeName, font);
            setValue_forKey(button, changed.get(), key);
        }
}

bool CodeAreaControlFontPanelAccessoryView_XB::f_isInstalledInFontPanel()
{
    return isViewLoaded() && NSFontPanel::sharedFontPanelExists() &&
           NSFontPanel::sharedFontPanel()->accessoryView() == view();
}

void CodeAreaControlFontPanelAccessoryView_XB::f_installInFontPanel()
{
    NSFontPanel::sharedFontPanel()->setAccessoryView(view());
}

void CodeAreaControlFontPanelAccessoryView_XB::f_uninstallInFontPanel()
{
    if (f_isInstalledInFontPanel())
        NSFontPanel::sharedFontPanel()->setAccessoryView(nullptr);
}

void CodeAreaControlFontPanelAccessoryView_XB::matrixChanged(NSObject*)
{
    if (!m_delegate)
        return;
    const auto self = CFRef<CodeAreaControlFontPanelAccessoryView_XB*>::retain(this);
    dispatch_async_main([self] {
        if (self->m_delegate)
            self->m_delegate->f_fontPanelAttributeKeysChanged();
    });
}

bool CodeAreaControlFontPanelAccessoryView_XB::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (!CFEqual(action, CFSTR("matrixChanged:")))
        return NSViewController::tryToPerform_with(action, sender);
    matrixChanged(sender);
    return true;
}
