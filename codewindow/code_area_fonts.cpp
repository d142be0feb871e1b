// The button area and the font panel: the accessory that chooses the text attribute sets, and
// the font changes of the selected buttons as undo steps.
#include "codewindow/code_area_control.h"

#include "platform/appkit/first_responder.h"
#include "platform/appkit/controls/font_panel.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/appkit/views/window.h"

#include <array>
#include <tuple>

namespace {

const std::array<CFStringRef, 3> kTextAttributeKeys{CFSTR("p_nameStringAttributes"), CFSTR("p_hotkeyStringAttributes"),
                                                    CFSTR("p_outputStringAttributes")};

// The three attribute dictionaries of each button.
using TextAttributes = std::vector<std::tuple<CFRef<CWButton*>, CFStringRef, CFRef<CFTypeRef>>>;

TextAttributes textAttributesOf(CFArrayRef buttons)
{
    TextAttributes kept;
    for (const void* value : buttons->values()) {
        auto* button = static_cast<CWButton*>(const_cast<void*>(value));
        for (CFStringRef key : kTextAttributeKeys)
            kept.emplace_back(CFRef<CWButton*>::retain(button), key, valueForKey(button, key));
    }
    return kept;
}

void registerRestore(CodeAreaControl_XB* area, TextAttributes old);

// Sets the kept attributes back, its own undo putting the present ones back again.
void restore(CodeAreaControl_XB* area, const TextAttributes& old)
{
    TextAttributes present;
    for (const auto& [button, key, value] : old) {
        present.emplace_back(button, key, valueForKey(button.get(), key));
        setValue_forKey(button.get(), platform::kvc::isNil(value.get()) ? nullptr : value.get(), key);
    }
    registerRestore(area, std::move(present));
}

void registerRestore(CodeAreaControl_XB* area, TextAttributes old)
{
    if (NSUndoManager* manager = area->prv_undoManager())
        manager->registerUndoWithTarget_handler(
            area, [self = CFRef<CodeAreaControl_XB*>::retain(area), old = std::move(old)] { restore(self.get(), old); });
}

}  // namespace

CodeAreaControlFontPanelAccessoryView_XB* CodeAreaControl_XB::prv_fontPanelAccessory()
{
    if (!m_fontPanelView) {
        m_fontPanelView =
            CFRef<CodeAreaControlFontPanelAccessoryView_XB*>::adopt(new CodeAreaControlFontPanelAccessoryView_XB);
        m_fontPanelView->setP_delegate(this);
    }
    return m_fontPanelView.get();
}

void CodeAreaControl_XB::f_showFontPanelForButtonKeyPath(CFStringRef keyPath)
{
    CodeAreaControlFontPanelAccessoryView_XB* accessory = prv_fontPanelAccessory();
    accessory->f_setAttributeKeyToEdit(keyPath);
    accessory->f_installInFontPanel();
    if (NSWindow* shownIn = window())
        NSWindow_makeFirstResponder(shownIn, this);
    NSFontPanel::sharedFontPanel()->orderFront();
    accessory->f_updateFontPanelForButtons(prv_selectedObjectsOfClass<CWButton>().get());
}

void CodeAreaControl_XB::changeFont(NSObject* sender)
{
    auto* manager = dynamic_cast<NSFontManager*>(sender);
    const CFRef<CFArrayRef> buttons = prv_selectedObjectsOfClass<CWButton>();
    if (!manager || CFArrayGetCount(buttons.get()) == 0)
        return;
    TextAttributes old = textAttributesOf(buttons.get());
    prv_fontPanelAccessory()->f_changeFontOfButtons_sender(buttons.get(), manager);
    registerRestore(this, std::move(old));
}

void CodeAreaControl_XB::f_fontPanelAttributeKeysChanged()
{
    prv_fontPanelAccessory()->f_updateFontPanelForButtons(prv_selectedObjectsOfClass<CWButton>().get());
}
