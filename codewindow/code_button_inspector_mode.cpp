#include "codewindow/code_button_inspector_mode.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_button.h"
#include "core/translation.h"
#include "platform/appkit/array_controller.h"
#include "platform/appkit/text_view.h"

#include <string>

namespace {

char KVO_CONTEXT_SELECTION_CHANGED_XB;
const CFStringRef kSelectionIndexesKey = CFSTR("selectionIndexes");

}  // namespace

CodeButtonInspectorMode_XB::~CodeButtonInspectorMode_XB()
{
    prv_stopObservingSelection();
}

void CodeButtonInspectorMode_XB::setP_buttonArrayController(NSArrayController* controller)
{
    const bool observing = m_observingSelection;
    prv_stopObservingSelection();
    m_buttonArrayController = CFRef<NSArrayController*>::retain(controller);
    if (observing)
        prv_startObservingSelection();
}

NSString* CodeButtonInspectorMode_XB::inspectorTitle() const
{
    return KQTranslate(CFSTR("Buttons"), nullptr);
}

void CodeButtonInspectorMode_XB::setWindowLevel(NSInteger level)
{
    if (level == m_windowLevel)
        return;
    const NSKeyValueChangeScope change(this, CFSTR("windowLevel"));
    m_windowLevel = level;
}

void CodeButtonInspectorMode_XB::loadView()
{
    const auto text = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, 240, 160)));
    text->setDrawsBackground(false);
    text->setEditable(false);
    text->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    m_textView = text.get();
    setView(text.get());
}

void CodeButtonInspectorMode_XB::modeWillShow()
{
    prv_startObservingSelection();
    prv_updateText();
}

void CodeButtonInspectorMode_XB::modeWasHidden()
{
    prv_stopObservingSelection();
    if (m_delegate)
        m_delegate->codeButtonInspectorWasHidden(this);
}

CFStringRef CodeButtonInspectorMode_XB::copySelectionSummary() const
{
    const CFRef<CFArrayRef> selected = CFRef<CFArrayRef>::adopt(
        m_buttonArrayController ? m_buttonArrayController->copySelectedObjects() : nullptr);
    const CFIndex count = selected ? CFArrayGetCount(selected.get()) : 0;
    if (count == 0)
        return CFStringCreateCopy(nullptr, KQTranslate(CFSTR("No button selected"), nullptr));
    std::string text = count == 1 ? CFStringToUTF8(KQTranslate(CFSTR("1 button selected"), nullptr))
                                  : std::to_string(count) + " " +
                                        CFStringToUTF8(KQTranslate(CFSTR("buttons selected"), nullptr));
    for (CFIndex i = 0; i < count; ++i) {
        auto* button = static_cast<const CWButton*>(CFArrayGetValueAtIndex(selected.get(), i));
        text += "\n" + CFStringToUTF8(button->p_primaryName());
    }
    return CFStringCreateWithUTF8(text);
}

void CodeButtonInspectorMode_XB::observeValueForKeyPath_ofObject_change_context(CFStringRef, NSObject*,
                                                                               CFDictionaryRef, void* context)
{
    if (context == &KVO_CONTEXT_SELECTION_CHANGED_XB)
        prv_updateText();
}

void CodeButtonInspectorMode_XB::prv_startObservingSelection()
{
    if (m_observingSelection || !m_buttonArrayController)
        return;
    addObserver_forKeyPath_options_context(m_buttonArrayController.get(), this, kSelectionIndexesKey, 0,
                                           &KVO_CONTEXT_SELECTION_CHANGED_XB);
    m_observingSelection = true;
}

void CodeButtonInspectorMode_XB::prv_stopObservingSelection()
{
    if (!m_observingSelection)
        return;
    removeObserver_forKeyPath_context(m_buttonArrayController.get(), this, kSelectionIndexesKey,
                                      &KVO_CONTEXT_SELECTION_CHANGED_XB);
    m_observingSelection = false;
}

void CodeButtonInspectorMode_XB::prv_updateText()
{
    view();
    const CFRef<CFStringRef> summary = CFRef<CFStringRef>::adopt(copySelectionSummary());
    m_textView->setString(summary.get());
}
