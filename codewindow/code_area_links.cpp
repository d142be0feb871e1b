// The button area's outward link operations: validity, creating and removing links, a proposed
// link, links of one type shown above the highlight veil, the highlighter, and undoable property
// changes of shown objects.
#include "codewindow/code_area_control.h"

#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/undo_manager.h"
#include "platform/cf/number.h"

#include <vector>

const CFStringRef TEMP_VAR_REMEMBERED_HIGHLIGHTER = CFSTR("TEMP_VAR_REMEMBERED_HIGHLIGHTER");
const CFStringRef TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB = CFSTR("TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB");

namespace {

using core::cocoa::assertionFailed;

CFRef<CFArrayRef> arrayOfOne(const void* object)
{
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &object, 1, &kCFTypeArrayCallBacks));
}

bool isDirected(CWLinkType type) { return type == CWLinkType_Activation || type == CWLinkType_Deactivation; }

// One label and one code button.
bool joinsLabelAndCode(const CWButton* a, const CWButton* b)
{
    const CWButtonType x = a->p_codeButtonType(), y = b->p_codeButtonType();
    return (x == CWButtonType_Label && y == CWButtonType_Code) || (x == CWButtonType_Code && y == CWButtonType_Label);
}

// Gives each object its value under the key, registering one undo action that gives back the
// values they had (and so, while undoing, the redo).
void setValues_forKey_ofObjects(CodeAreaControl_XB* view, std::vector<CFRef<CFTypeRef>> values, CFStringRef key,
                                CFArrayRef objects)
{
    if (objects->values().empty())
        return;
    std::vector<CFRef<CFTypeRef>> old;
    for (const void* object : objects->values())
        old.push_back(valueForKey(static_cast<const NSObject*>(object), key));
    for (std::size_t i = 0; i < values.size(); ++i)
        setValue_forKey(const_cast<NSObject*>(static_cast<const NSObject*>(objects->values()[i])), values[i].get(), key);
    if (NSUndoManager* manager = view->prv_undoManager())
        manager->registerUndoWithTarget_handler(
            view, [kept = CFRef<CFArrayRef>::retain(objects), keyKept = CFRef<CFStringRef>::retain(key),
                   self = CFRef<CodeAreaControl_XB*>::retain(view), old = std::move(old)] {
                setValues_forKey_ofObjects(self.get(), old, keyKept.get(), kept.get());
            });
}

}  // namespace

bool CodeAreaControl_XB::prv_linkIsValid(const CWLink* link) const
{
    const CWButton* from = link ? link->fromButton() : nullptr;
    const CWButton* to = link ? link->toButton() : nullptr;
    if (!from || !to || from == to)
        return false;
    if (from->p_codeButtonType() == CWButtonType_Inactive || to->p_codeButtonType() == CWButtonType_Inactive)
        return false;
    if (!prv_objectExists(from) || !prv_objectExists(to))
        return false;
    const CFRef<CFArrayRef> existing = prv_linksFromButton_toButton(from, to);
    const auto& values = existing->values();
    if (values.empty())
        return true;
    if (values.size() > 1)
        return false;
    const auto* other = static_cast<const CWLink*>(static_cast<const NSObject*>(values.front()));
    const bool oneExclusiveOneDirected = (other->type() == CWLinkType_Exclusive && isDirected(link->type())) ||
                                         (link->type() == CWLinkType_Exclusive && isDirected(other->type()));
    return joinsLabelAndCode(from, to) && oneExclusiveOneDirected;
}

bool CodeAreaControl_XB::f_doesLinkExist(const CWLink* link) const
{
    if (!link)
        return false;
    const CFRef<CFArrayRef> shown = prv_linksFromButton_toButton(link->fromButton(), link->toButton());
    for (const void* each : shown->values())
        if (static_cast<const CWLink*>(static_cast<const NSObject*>(each))->type() == link->type())
            return true;
    return false;
}

void CodeAreaControl_XB::f_createLink(CWLink* link)
{
    if (!prv_linkIsValid(link)) {
        assertionFailed("[self prv_linkIsValid:link]");
        return;
    }
    prv_addObjectsViaBindings(arrayOfOne(link));
}

void CodeAreaControl_XB::f_removeLink(CWLink* link)
{
    if (!link) {
        assertionFailed("link");
        return;
    }
    // A proposed link stands for the shown link equal to it: the same type between the same buttons.
    std::vector<const void*> equal;
    const CFRef<CFArrayRef> shown = prv_linksFromButton_toButton(link->fromButton(), link->toButton());
    for (const void* each : shown->values())
        if (link->isEqual(static_cast<const CWLink*>(static_cast<const NSObject*>(each))))
            equal.push_back(each);
    if (equal.empty())
        equal.push_back(link);
    const auto removed = CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, equal.data(), static_cast<CFIndex>(equal.size()), &kCFTypeArrayCallBacks));
    prv_removeObjectsViaBindings(removed.get());
}

void CodeAreaControl_XB::f_highlightProposedLink(CWLink* link)
{
    if (auto* shown = dynamic_cast<CodeButtonLinkCell_XB*>(
            const_cast<NSObject*>(static_cast<const NSObject*>(tempVar(TEMP_VAR_PROPOSED_NEW_LINK_CELL))))) {
        setNeedsDisplayInRect(shown->p_drawingRect());
        if (CWLink* old = shown->link(); old && old->toButton())
            if (CodeAreaControlCell_XB* cell = prv_cellForObject(old->toButton()))
                cell->setHighlighted(false);
        setTempVar(TEMP_VAR_PROPOSED_NEW_LINK_CELL, nullptr);
        setTempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB, nullptr);
    }
    if (!link)
        return;
    const auto cell = CFRef<CodeButtonLinkCell_XB*>::adopt(CodeButtonLinkCell_XB::initWithObjectValue_controlView(link, this));
    if (!cell)
        return;
    setTempVar(TEMP_VAR_PROPOSED_NEW_LINK_CELL, cell.get());
    if (link->toButton())
        if (CodeAreaControlCell_XB* target = prv_cellForObject(link->toButton()))
            target->setHighlighted(true);
    setTempVar(TEMP_VAR_DISABLE_RESIZE_HANDLE_DRAWING_XB, kCFBooleanTrue);
    setNeedsDisplayInRect(cell->p_drawingRect());
}

void CodeAreaControl_XB::f_highlightLinksOfType_forButtons(CWLinkType type, CFArrayRef buttons)
{
    const auto highlighter = CFRef<ButtonLinkHighlighter_XB*>::adopt(new ButtonLinkHighlighter_XB);
    highlighter->setP_buttons(buttons);
    highlighter->setP_linkType(type);
    highlighter->setP_originalHighlighter(m_highlighter.get());
    setTempVar(TEMP_VAR_REMEMBERED_HIGHLIGHTER, m_highlighter.get());
    m_highlighter = CFRef<CodeAreaControlHighlighter_XB*>::retain(highlighter.get());
    setNeedsDisplay(true);
}

void CodeAreaControl_XB::f_stopHighlightingLinks()
{
    auto* remembered = dynamic_cast<CodeAreaControlHighlighter_XB*>(
        const_cast<NSObject*>(static_cast<const NSObject*>(tempVar(TEMP_VAR_REMEMBERED_HIGHLIGHTER))));
    m_highlighter = CFRef<CodeAreaControlHighlighter_XB*>::retain(remembered);
    setTempVar(TEMP_VAR_REMEMBERED_HIGHLIGHTER, nullptr);
    setNeedsDisplay(true);
}

void CodeAreaControl_XB::setP_highlighter(const CodeAreaControlHighlighter_XB* highlighter)
{
    if (highlighter == m_highlighter.get())
        return;
    m_highlighter = CFRef<CodeAreaControlHighlighter_XB*>::adopt(highlighter ? highlighter->copyWithZone() : nullptr);
    const bool forceShow = highlighter && highlighter->f_forceShowHotkeys();
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>())
        cell->setP_forceShowHotkey(forceShow);
    setNeedsDisplay(true);
}

CFRef<CFArrayRef> CodeAreaControl_XB::f_allOtherCodeButtons() const
{
    std::vector<const void*> others;
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>())
        if (!cell->isHighlighted())
            others.push_back(cell->objectValue());
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, others.data(), static_cast<CFIndex>(others.size()), &kCFTypeArrayCallBacks));
}

NSUndoManager* CodeAreaControl_XB::prv_undoManager() const
{
    CodeWindowDocument_XB* document = m_codeWindowController ? m_codeWindowController->document() : nullptr;
    return document ? document->undoManager() : nullptr;
}

void CodeAreaControl_XB::prv_setValue_forKey_ofObjects(CFTypeRef value, CFStringRef key, CFArrayRef objects)
{
    if (!objects)
        return;
    setValues_forKey_ofObjects(this, std::vector<CFRef<CFTypeRef>>(objects->values().size(), CFRef<CFTypeRef>::retain(value)),
                               key, objects);
}
