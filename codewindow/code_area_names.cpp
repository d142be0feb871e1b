// Editing a button's name in place on the button area, and moving the texts of the selected
// buttons. The editor is a text field over the button's name line that grows with the text and
// stays centred on that line; Return (or the field losing the keyboard) keeps the typed name as one
// undo step, Escape leaves the name as it was.
#include "codewindow/code_area_control.h"

#include "core/cocoa_support.h"
#include "platform/appkit/text/field_editor.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/text/font.h"
#include "platform/appkit/services/undo_manager.h"

#include <algorithm>
#include <functional>

const CFStringRef TEMP_VAR_BUTTON_WITH_NAME_BEING_EDITED_XB = CFSTR("TEMP_VAR_BUTTON_WITH_NAME_BEING_EDITED_XB");

namespace {

using core::cocoa::assertionFailed;

NSPoint centreOf(NSRect rect) { return NSMakePoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2); }

const CFStringRef kNameEditorKey = CFSTR("TEMP_VAR_NAME_EDITOR_XB");

class CodeAreaNameEditor_XB final : public NSFieldEditor {
public:
    explicit CodeAreaNameEditor_XB(CodeAreaControl_XB* area) : NSFieldEditor(NSZeroRect), area_(area) {}

    void textDidChange() override { area_->prv_updateFieldEditorFrame(); }
    void textDidEndEditing() override { area_->prv_endEditingNameOfButton(true); }
    void cancelOperation() override { area_->prv_endEditingNameOfButton(false); }

    NSSize minimumSize{0, 0};

private:
    CodeAreaControl_XB* area_;   // the superview
};

CodeAreaNameEditor_XB* editorOf(const CodeAreaControl_XB& area)
{
    return dynamic_cast<CodeAreaNameEditor_XB*>(
        const_cast<NSObject*>(static_cast<const NSObject*>(area.tempVar(kNameEditorKey))));
}

CGFloat nameFontSize(const CWButton* button)
{
    CFDictionaryRef attributes = button->p_nameStringAttributes();
    const auto* font = attributes ? dynamic_cast<const NSFont*>(static_cast<const NSObject*>(
                                        CFDictionaryGetValue(attributes, NSFontAttributeName)))
                                  : nullptr;
    return font ? font->pointSize() : kNSFontDefaultSize;
}

// Moves the text of each button to the offset the function gives, as one undo step.
void setTextOffsets(CodeAreaControl_XB& area, CFArrayRef buttons, const std::function<CGPoint(CGPoint)>& newOffset)
{
    std::vector<std::pair<CFRef<CWButton*>, CGPoint>> old;
    for (const void* value : buttons->values()) {
        auto* button = static_cast<CWButton*>(const_cast<NSObject*>(static_cast<const NSObject*>(value)));
        old.emplace_back(CFRef<CWButton*>::retain(button), button->p_textOffset());
        button->setP_textOffset(newOffset(button->p_textOffset()));
    }
    NSUndoManager* manager = area.prv_undoManager();
    if (!manager || old.empty())
        return;
    manager->registerUndoWithTarget_handler(&area, [self = CFRef<CodeAreaControl_XB*>::retain(&area), old] {
        std::vector<const void*> moved;
        for (const auto& [button, offset] : old)
            moved.push_back(button.get());
        const auto list =
            CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, moved.data(), CFIndex(moved.size()), &kCFTypeArrayCallBacks));
        std::size_t i = 0;
        setTextOffsets(*self, list.get(), [&old, &i](CGPoint) { return old[i++].second; });
    });
}

}  // namespace

CWButton* CodeAreaControl_XB::prv_buttonWithNameBeingEdited() const
{
    return dynamic_cast<CWButton*>(
        const_cast<NSObject*>(static_cast<const NSObject*>(tempVar(TEMP_VAR_BUTTON_WITH_NAME_BEING_EDITED_XB))));
}

void CodeAreaControl_XB::prv_beginEditingNameOfButton(CWButton* button)
{
    if (!button || !prv_objectExists(button)) {
        assertionFailed("button");
        return;
    }
    if (prv_buttonWithNameBeingEdited())
        prv_endEditingNameOfButton(true);
    setTempVar(TEMP_VAR_BUTTON_WITH_NAME_BEING_EDITED_XB, button);
    const auto editor = CFRef<CodeAreaNameEditor_XB*>::adopt(new CodeAreaNameEditor_XB(this));
    setTempVar(kNameEditorKey, editor.get());
    editor->setBackgroundColor(NSColor::whiteColor());
    editor->setDrawsBackground(true);
    editor->setBezeled(false);
    editor->setAlignment(NSTextAlignmentCenter);
    editor->setFontSize(nameFontSize(button));
    editor->setStringValue(button->p_primaryName() ? button->p_primaryName() : CFSTR(""));
    prv_updateFieldEditorFrame();
    editor->minimumSize = editor->frame().size;
    addSubview(editor.get());
    editor->selectText(this);
}

void CodeAreaControl_XB::prv_updateFieldEditorFrame()
{
    CWButton* button = prv_buttonWithNameBeingEdited();
    CodeAreaNameEditor_XB* editor = editorOf(*this);
    if (!button || !editor) {
        assertionFailed("button");
        return;
    }
    editor->sizeToFit();
    NSSize size = editor->frame().size;
    size.width = std::max(size.width + 10, editor->minimumSize.width);
    size.height = std::max(size.height, editor->minimumSize.height);
    const auto* cell = dynamic_cast<const CodeButtonCell_XB*>(prv_cellForObject(button));
    const NSPoint centre = cell ? prv_getCenterOfNameTextRectForCell(cell)
                                : centreOf(button->p_frame());
    editor->setFrame(NSMakeRect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height));
    setNeedsDisplay(true);
}

NSPoint CodeAreaControl_XB::prv_getCenterOfNameTextRectForCell(const CodeButtonCell_XB* cell) const
{
    const auto* button = dynamic_cast<const CWButton*>(cell->objectValue());
    if (!button)
        return NSMakePoint(0, 0);
    const NSRect frame = button->p_frame();
    NSRect name = NSZeroRect;
    cell->f_getRelativeTextRectsForName_hotkey_output(&name, nullptr, nullptr);
    if (name == NSZeroRect)
        return centreOf(frame);
    name.origin.y = frame.size.height - (name.origin.y + name.size.height);
    name = NSOffsetRect(name, frame.origin.x, frame.origin.y);
    return centreOf(name);
}

void CodeAreaControl_XB::prv_endEditingNameOfButton(bool keepTypedName)
{
    const auto button = CFRef<CWButton*>::retain(prv_buttonWithNameBeingEdited());
    const auto editor = CFRef<CodeAreaNameEditor_XB*>::retain(editorOf(*this));
    if (!button)
        return;
    setTempVar(TEMP_VAR_BUTTON_WITH_NAME_BEING_EDITED_XB, nullptr);
    setTempVar(kNameEditorKey, nullptr);
    if (keepTypedName && editor) {
        CFStringRef typed = editor->stringValue() ? editor->stringValue() : CFSTR("");
        if (!button->p_primaryName() || !CFEqual(typed, button->p_primaryName())) {
            const void* one = button.get();
            prv_setValue_forKey_ofObjects(typed, CFSTR("p_primaryName"),
                                          CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &one, 1, &kCFTypeArrayCallBacks)).get());
        }
    }
    if (editor && editor->superview() == this)
        editor->removeFromSuperview();
    if (NSWindow* shownIn = NSView_window(this))
        NSWindow_makeFirstResponder(shownIn, this);
    setNeedsDisplay(true);
}

void CodeAreaControl_XB::f_adjustButtonTextPositionBySize(NSSize size)
{
    setTextOffsets(*this, prv_selectedObjectsOfClass<CWButton>().get(),
                   [size](CGPoint offset) { return CGPointMake(offset.x + size.width, offset.y + size.height); });
}

void CodeAreaControl_XB::f_centerButtonText()
{
    setTextOffsets(*this, prv_selectedObjectsOfClass<CWButton>().get(), [](CGPoint) { return CGPointMake(0, 0); });
}
