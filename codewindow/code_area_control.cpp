// The button area: its keys, its cells registry and the per-class table, ordering, selection and
// the traffic with the bound array controllers.
#include "codewindow/code_area_control.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/services/class_name.h"
#include "platform/cf/data.h"
#include "platform/cf/number.h"
#include "core/logging.h"

#include <algorithm>
#include <cmath>

const CFStringRef CELL_HIGHLIGHT_MARKER_XB = CFSTR("CELL_HIGHLIGHT_MARKER_XB");

const CFStringRef TEMP_VAR_LAST_MOUSE_DOWN_XB = CFSTR("TEMP_VAR_LAST_MOUSE_DOWN_XB");
const CFStringRef TEMP_VAR_MOUSE_WAS_DRAGGED = CFSTR("TEMP_VAR_MOUSE_WAS_DRAGGED");
const CFStringRef TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB =
    CFSTR("TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB");
const CFStringRef TEMP_VAR_CODING_MODIFIERS = CFSTR("TEMP_VAR_CODING_MODIFIERS");
const CFStringRef TEMP_VAR_HOVERED_BUTTON_XB = CFSTR("TEMP_VAR_HOVERED_BUTTON_XB");
const CFStringRef TEMP_VAR_LINK_CELL_BEING_CREATED_XB = CFSTR("TEMP_VAR_LINK_CELL_BEING_CREATED_XB");
const CFStringRef TEMP_VAR_PROPOSED_NEW_LINK_CELL = CFSTR("TEMP_VAR_PROPOSED_NEW_LINK_CELL");
const CFStringRef TEMP_VAR_DENORMALISED_SELECTION_RECT_XB = CFSTR("TEMP_VAR_DENORMALISED_SELECTION_RECT_XB");
const CFStringRef TEMP_VAR_ALREADY_SELECTED_BUTTON_CELLS = CFSTR("TEMP_VAR_ALREADY_SELECTED_BUTTON_CELLS");
const CFStringRef TEMP_VAR_DISABLE_OBJECT_ARRAY_UPDATING = CFSTR("TEMP_VAR_DISABLE_OBJECT_ARRAY_UPDATING");
const CFStringRef TEMP_VAR_BULK_FRAME_UPDATE_IN_PROGRESS = CFSTR("TEMP_VAR_BULK_FRAME_UPDATE_IN_PROGRESS");
const CFStringRef TEMP_VAR_IS_DRAGGING_BUTTONS_XB = CFSTR("TEMP_VAR_IS_DRAGGING_BUTTONS_XB");

const CFStringRef KVO_CONTEXT_BUTTONS_CHANGED_XB = CFSTR("KVO_CONTEXT_BUTTONS_CHANGED_XB");
const CFStringRef KVO_CONTEXT_SELECTED_BUTTONS_CHANGED_XB = CFSTR("KVO_CONTEXT_SELECTED_BUTTONS_CHANGED_XB");
const CFStringRef KVO_CONTEXT_LINKS_CHANGED_XB = CFSTR("KVO_CONTEXT_LINKS_CHANGED_XB");
const CFStringRef KVO_CONTEXT_SELECTED_LINKS_CHANGED_XB = CFSTR("KVO_CONTEXT_SELECTED_LINKS_CHANGED_XB");
const CFStringRef KVO_CONTEXT_BUTTON_FRAME_CHANGED_XB = CFSTR("KVO_CONTEXT_BUTTON_FRAME_CHANGED_XB");

const CFStringRef kCodeWindowPerformanceDefaultKey_XB = CFSTR("codeWindowPerformance");

namespace {

using core::cocoa::assertionFailed;

constexpr CFTypeID kButtonLinkHighlighterTypeID = 0x424C4849;   // 'BLHI'

NSObject* objectAt(CFArrayRef array, std::size_t index)
{
    return static_cast<NSObject*>(const_cast<void*>(array->values()[index]));
}

CFRef<CFArrayRef> arrayOf(std::vector<const void*> values)
{
    return CFRef<CFArrayRef>::adopt(
        CFArrayCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeArrayCallBacks));
}

CFRef<CFArrayRef> emptyArray() { return arrayOf({}); }

CFRef<NSIndexSet*> indexSetOf(std::vector<NSUInteger> indexes)
{
    return CFRef<NSIndexSet*>::adopt(new NSIndexSet(std::move(indexes)));
}

bool containsIdentical(CFArrayRef array, const void* object)
{
    return array && std::find(array->values().begin(), array->values().end(), object) != array->values().end();
}

template <class Cell>
CodeAreaControlCell_XB* makeCell(NSObject* object, CodeAreaControl_XB* view)
{
    return Cell::initWithObjectValue_controlView(object, view);
}

const std::map<std::string, CodeAreaObjectInfo_XB>& objectInfoTable()
{
    static const std::map<std::string, CodeAreaObjectInfo_XB> table{
        {"CWButton",
         {"CodeButtonCell_XB", &makeCell<CodeButtonCell_XB>, CFSTR("p_codeButtons"), CFSTR("p_codeButtonSelectionIndexes"),
          "prv_contextMenuForButton:", &CodeAreaControl_XB::prv_afterAddingButton,
          &CodeAreaControl_XB::prv_beforeRemovingButton}},
        {"CWLink",
         {"CodeButtonLinkCell_XB", &makeCell<CodeButtonLinkCell_XB>, CFSTR("p_buttonLinks"),
          CFSTR("p_buttonLinkSelectionIndexes"), "prv_contextMenuForLink:", nullptr, nullptr}},
    };
    return table;
}

const CodeAreaObjectInfo_XB* infoForObject(const NSObject* object)
{
    return CodeAreaControl_XB::prv_infoForClassName(platform::className(object));
}

}  // namespace

// Highlighter of the links of one type.

CFArrayRef ButtonLinkHighlighter_XB::p_buttons() const
{
    static const CFArrayRef none = CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
    return m_buttonList ? m_buttonList.get() : none;
}

void ButtonLinkHighlighter_XB::setP_buttons(CFArrayRef buttons) { m_buttonList = CFRef<CFArrayRef>::retain(buttons); }

void ButtonLinkHighlighter_XB::setP_originalHighlighter(CodeAreaControlHighlighter_XB* highlighter)
{
    m_originalHighlighter = CFRef<CodeAreaControlHighlighter_XB*>::retain(highlighter);
}

CFRef<CFMutableArrayRef> ButtonLinkHighlighter_XB::f_orderCodeButtons_andButtonLinks_highlightMarker(
    CFArrayRef buttons, CFArrayRef links, CFStringRef marker) const
{
    CFRef<CFMutableArrayRef> order;
    if (m_originalHighlighter) {
        order = m_originalHighlighter->f_orderCodeButtons_andButtonLinks_highlightMarker(buttons, links, marker);
        const auto& values = order->values();
        for (CFIndex i = CFIndex(values.size()) - 1; i >= 0; --i)
            if (CFEqual(values[std::size_t(i)], marker))
                CFArrayRemoveValueAtIndex(order.get(), i);
    } else {
        order = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, buttons ? buttons : emptyArray().get()));
    }
    CFArrayAppendValue(order.get(), marker);
    for (std::size_t i = 0; links && i < links->values().size(); ++i) {
        auto* link = dynamic_cast<CWLink*>(objectAt(links, i));
        if (!link || link->type() != m_linkType ||
            !(containsIdentical(p_buttons(), link->fromButton()) || containsIdentical(p_buttons(), link->toButton())))
            continue;
        const auto& values = order->values();
        if (auto found = std::find(values.begin(), values.end(), link); found != values.end())
            CFArrayRemoveValueAtIndex(order.get(), CFIndex(found - values.begin()));
        CFArrayAppendValue(order.get(), link);
    }
    return order;
}

CodeAreaControlHighlighter_XB* ButtonLinkHighlighter_XB::copyWithZone() const
{
    auto* copy = new ButtonLinkHighlighter_XB;
    copy->m_linkType = m_linkType;
    copy->m_buttonList = m_buttonList;
    copy->m_originalHighlighter = m_originalHighlighter;
    return copy;
}

CFTypeID ButtonLinkHighlighter_XB::typeID() const { return kButtonLinkHighlighterTypeID; }

// Per-class table.

const CodeAreaObjectInfo_XB* CodeAreaControl_XB::prv_infoForClassName(const std::string& className)
{
    const auto& table = objectInfoTable();
    const auto found = table.find(className);
    return found == table.end() ? nullptr : &found->second;
}

// Object registry.

void CodeAreaControl_XB::prv_addObjects(CFArrayRef objects)
{
    if (!objects) {
        assertionFailed("objects");
        return;
    }
    if (objects->values().empty())
        return;
    for (std::size_t i = 0; i < objects->values().size(); ++i) {
        NSObject* object = objectAt(objects, i);
        if (prv_objectExists(object))
            break;
        const auto cell = CFRef<CodeAreaControlCell_XB*>::adopt(prv_createCellForObject(object));
        if (!cell) {
            assertionFailed("cell");
            break;
        }
        m_cells[object] = cell;
        setNeedsDisplayInRect(cell->p_drawingRect());
        if (const CodeAreaObjectInfo_XB* info = infoForObject(object); info && info->afterAdded)
            (this->*info->afterAdded)(object);
    }
    prv_setFrameInScrollViewIfNeeded();
}

void CodeAreaControl_XB::prv_removeObjects(CFArrayRef objects)
{
    if (!objects) {
        assertionFailed("objects");
        return;
    }
    if (objects->values().empty())
        return;
    prv_removeObjects_removeDependentObjects(objects, true);
    prv_setFrameInScrollViewIfNeeded();
}

void CodeAreaControl_XB::prv_removeObjects_removeDependentObjects(CFArrayRef objects, bool removeDependents)
{
    if (!objects) {
        assertionFailed("objects");
        return;
    }
    for (std::size_t i = 0; i < objects->values().size(); ++i) {
        NSObject* object = objectAt(objects, i);
        if (removeDependents)
            prv_removeObjects_removeDependentObjects(prv_dependentObjectsOfObject(object), true);
        const auto found = m_cells.find(object);
        if (found == m_cells.end())
            continue;
        if (const CodeAreaObjectInfo_XB* info = infoForObject(object); info && info->beforeRemoved)
            (this->*info->beforeRemoved)(object);
        setNeedsDisplayInRect(found->second->p_drawingRect());
        m_cells.erase(object);
    }
}

// Membership goes by identity, like the cells registry: an equal object that is not the shown one
// gets a cell of its own and the shown one is removed.
void CodeAreaControl_XB::prv_updateToNewObjectList_forObjectClass(CFArrayRef objects, const char* className)
{
    std::vector<const void*> added;
    for (const void* object : objects ? objects->values() : std::vector<const void*>{})
        if (!prv_objectExists(static_cast<const NSObject*>(object)) &&
            std::find(added.begin(), added.end(), object) == added.end())
            added.push_back(object);
    std::vector<const void*> removed;
    for (const auto& entry : m_cells)
        if (platform::className(entry.first) == className && !containsIdentical(objects, entry.first))
            removed.push_back(entry.first);
    prv_addObjects(arrayOf(added));
    prv_removeObjects(arrayOf(removed));
}

CodeAreaControlCell_XB* CodeAreaControl_XB::prv_createCellForObject(NSObject* object)
{
    if (!object) {
        assertionFailed("object");
        return nullptr;
    }
    const std::string className = platform::className(object);
    const CodeAreaObjectInfo_XB* info = prv_infoForClassName(className);
    if (!info) {
        XBLogError("Can't create class for objects of class %s", className.c_str());
        return nullptr;
    }
    return info->makeCell(object, this);
}

void CodeAreaControl_XB::prv_afterAddingButton(NSObject* button)
{
    addObserver_forKeyPath_options_context(button, this, CFSTR("p_frame"), NSKeyValueObservingOptionPrior,
                                           const_cast<void*>(static_cast<const void*>(KVO_CONTEXT_BUTTON_FRAME_CHANGED_XB)));
}

void CodeAreaControl_XB::prv_beforeRemovingButton(NSObject* button)
{
    removeObserver_forKeyPath_context(button, this, CFSTR("p_frame"),
                                      const_cast<void*>(static_cast<const void*>(KVO_CONTEXT_BUTTON_FRAME_CHANGED_XB)));
    if (CodeAreaControlCell_XB* cell = prv_cellForObject(button); cell && cell->isHighlighted())
        prv_setNeedsDisplayInResizeHandles();
}

// Queries.

CFRef<CFArrayRef> CodeAreaControl_XB::prv_allObjects() const { return prv_allObjectsOfClass<NSObject>(); }

bool CodeAreaControl_XB::prv_objectExists(const NSObject* object) const { return m_cells.contains(object); }

CFRef<CFArrayRef> CodeAreaControl_XB::prv_dependentObjectsOfObject(const NSObject* object) const
{
    if (!dynamic_cast<const CWButton*>(object) || !prv_objectExists(object))
        return emptyArray();
    const void* button = object;
    std::vector<const void*> links;
    for (CodeButtonLinkCell_XB* cell :
         prv_linkCellsAttachedtoButtons_includeDirectedLinksToButton(arrayOf({button}), true))
        links.push_back(cell->objectValue());
    return arrayOf(std::move(links));
}

CFRef<CFArrayRef> CodeAreaControl_XB::prv_dependentObjectsOfObjectsInArray(CFArrayRef objects) const
{
    std::vector<const void*> buttons;
    for (const void* object : objects ? objects->values() : std::vector<const void*>{})
        if (dynamic_cast<const CWButton*>(static_cast<const NSObject*>(object)) &&
            prv_objectExists(static_cast<const NSObject*>(object)))
            buttons.push_back(object);
    std::vector<const void*> links;
    for (CodeButtonLinkCell_XB* cell :
         prv_linkCellsAttachedtoButtons_includeDirectedLinksToButton(arrayOf(std::move(buttons)), true))
        links.push_back(cell->objectValue());
    return arrayOf(std::move(links));
}

std::vector<CodeButtonLinkCell_XB*> CodeAreaControl_XB::prv_linkCellsBetweenButtons(CFArrayRef buttons) const
{
    std::vector<CodeButtonLinkCell_XB*> cells = prv_allCellsOfClass<CodeButtonLinkCell_XB>();
    std::erase_if(cells, [buttons](CodeButtonLinkCell_XB* cell) {
        const CWLink* link = cell->link();
        return !link || !containsIdentical(buttons, link->fromButton()) || !containsIdentical(buttons, link->toButton());
    });
    return cells;
}

std::vector<CodeButtonLinkCell_XB*> CodeAreaControl_XB::prv_linkCellsAttachedtoButtons_includeDirectedLinksToButton(
    CFArrayRef buttons, bool includeDirectedLinksToButton) const
{
    std::vector<CodeButtonLinkCell_XB*> cells = prv_allCellsOfClass<CodeButtonLinkCell_XB>();
    std::erase_if(cells, [buttons, includeDirectedLinksToButton](CodeButtonLinkCell_XB* cell) {
        const CWLink* link = cell->link();
        if (!link)
            return true;
        const bool towards = containsIdentical(buttons, link->toButton()) &&
                             (includeDirectedLinksToButton || link->isBidirectional());
        return !containsIdentical(buttons, link->fromButton()) && !towards;
    });
    return cells;
}

CFRef<CFArrayRef> CodeAreaControl_XB::prv_linksFromButton_toButton(const CWButton* from, const CWButton* to) const
{
    std::vector<const void*> links;
    for (const auto& entry : m_cells) {
        const auto* link = dynamic_cast<const CWLink*>(entry.first);
        if (!link)
            continue;
        if ((link->fromButton() == from && link->toButton() == to) ||
            (link->isBidirectional() && link->fromButton() == to && link->toButton() == from))
            links.push_back(link);
    }
    return arrayOf(std::move(links));
}

CodeAreaControlCell_XB* CodeAreaControl_XB::prv_cellForObject(const NSObject* object) const
{
    if (!object) {
        assertionFailed("object");
        return nullptr;
    }
    const auto found = m_cells.find(object);
    return found == m_cells.end() ? nullptr : found->second.get();
}

std::vector<CodeAreaControlCell_XB*> CodeAreaControl_XB::prv_cellsForObjects(CFArrayRef objects) const
{
    std::vector<CodeAreaControlCell_XB*> cells;
    for (std::size_t i = 0; objects && i < objects->values().size(); ++i) {
        CodeAreaControlCell_XB* cell = prv_cellForObject(objectAt(objects, i));
        if (!cell)
            assertionFailed("cell");
        cells.push_back(cell);
    }
    return cells;
}

std::vector<CodeAreaControlCell_XB*> CodeAreaControl_XB::prv_allCells() const
{
    return prv_allCellsOfClass<CodeAreaControlCell_XB>();
}

CFRef<CFArrayRef> CodeAreaControl_XB::prv_allSelectedObjects() const { return prv_selectedObjectsOfClass<NSObject>(); }

bool CodeAreaControl_XB::prv_anyButtonIsSelected() const
{
    return !prv_selectedCellsOfClass<CodeButtonCell_XB>().empty();
}

CodeAreaControlCell_XB* CodeAreaControl_XB::prv_cellAtPoint(NSPoint point) const
{
    const std::vector<const NSObject*> ordered = prv_orderedCellsWithHighlightMarker();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        if (auto* cell = dynamic_cast<CodeAreaControlCell_XB*>(const_cast<NSObject*>(*it));
            cell && cell->f_hitTestAtPoint(point))
            return cell;
    return nullptr;
}

CodeButtonCell_XB* CodeAreaControl_XB::prv_buttonCellWithTextRectAtPoint(NSPoint point) const
{
    const std::vector<const NSObject*> ordered = prv_orderedCellsWithHighlightMarker();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        if (auto* cell = dynamic_cast<CodeButtonCell_XB*>(const_cast<NSObject*>(*it));
            cell && NSPointInRect(point, cell->p_textRect()))
            return cell;
    return nullptr;
}

std::vector<CodeAreaControlCell_XB*> CodeAreaControl_XB::prv_cellsInRect(NSRect rect) const
{
    std::vector<CodeAreaControlCell_XB*> cells = prv_allCells();
    std::erase_if(cells, [rect](CodeAreaControlCell_XB* cell) { return !cell->f_hitTestWithRect(rect); });
    return cells;
}

// Selection.

void CodeAreaControl_XB::prv_selectSingleCell(CodeAreaControlCell_XB* cell)
{
    for (CodeAreaControlCell_XB* each : prv_allCells())
        each->setHighlighted(each == cell);
}

void CodeAreaControl_XB::prv_deselectAllCells() { prv_selectSingleCell(nullptr); }

void CodeAreaControl_XB::prv_deselectAllObjects()
{
    prv_setNeedsDisplayInResizeHandles();
    prv_deselectAllCells();
}

void CodeAreaControl_XB::prv_setSelectedIndexes_forObjects(NSIndexSet* indexes, CFArrayRef objects)
{
    if (m_isCoding || !objects || objects->values().empty())
        return;
    for (std::size_t i = 0; i < objects->values().size(); ++i)
        if (CodeAreaControlCell_XB* cell = prv_cellForObject(objectAt(objects, i)))
            cell->setHighlighted(indexes && indexes->containsIndex(i));
}

CFRef<NSIndexSet*> CodeAreaControl_XB::prv_selectedIndexesForObjects(CFArrayRef objects) const
{
    if (!objects) {
        assertionFailed("objects");
        return {};
    }
    std::vector<NSUInteger> indexes;
    for (std::size_t i = 0; i < objects->values().size(); ++i) {
        const auto found = m_cells.find(objectAt(objects, i));
        if (found == m_cells.end()) {
            assertionFailed("cell");
            return {};
        }
        if (found->second->isHighlighted())
            indexes.push_back(i);
    }
    return indexSetOf(std::move(indexes));
}

void CodeAreaControl_XB::prv_propagateSelectionForObjectsOfClass(const char* className)
{
    const CodeAreaObjectInfo_XB* info = prv_infoForClassName(className);
    NSArrayController* controller = prv_boundArrayControllerForObjectClass(className);
    if (!info || !controller || !controller->content())
        return;
    CFArrayRef content = controller->content();
    const CFRef<NSIndexSet*> indexes = content->values().empty() ? indexSetOf({}) : prv_selectedIndexesForObjects(content);
    if (indexes)
        kq_propagateValue_forBinding(this, indexes.get(), info->selectionBinding);
}

void CodeAreaControl_XB::prv_propagateSelectionForAllObjects()
{
    for (const auto& entry : prv_categoriseObjectsByClassName(prv_allObjects()))
        prv_propagateSelectionForObjectsOfClass(entry.first.c_str());
}

void CodeAreaControl_XB::prv_setSelectionOfAllObjectsFromBindings()
{
    for (const auto& [className, info] : objectInfoTable()) {
        NSArrayController* controller = prv_boundArrayControllerForObjectClass(className.c_str());
        if (!info.selectionBinding || !controller)
            continue;
        const CFRef<CFTypeRef> value = kq_valueForBinding(this, info.selectionBinding);
        NSIndexSet* indexes = nullptr;
        if (platform::kvc::unbox(value.get(), indexes))
            prv_setSelectedIndexes_forObjects(indexes, controller->content());
    }
}

// Bindings of the object classes.

NSArrayController* CodeAreaControl_XB::prv_boundArrayControllerForObjectClass(const char* className) const
{
    if (!className) {
        assertionFailed("objectClass");
        return nullptr;
    }
    const CodeAreaObjectInfo_XB* info = prv_infoForClassName(className);
    const NSBindingInfo* binding = info ? infoForBinding(this, info->arrayBinding) : nullptr;
    return binding ? dynamic_cast<NSArrayController*>(binding->observedObject) : nullptr;
}

std::map<std::string, CFRef<CFMutableArrayRef>> CodeAreaControl_XB::prv_categoriseObjectsByClassName(CFArrayRef objects)
{
    std::map<std::string, CFRef<CFMutableArrayRef>> groups;
    for (std::size_t i = 0; objects && i < objects->values().size(); ++i) {
        auto& group = groups[platform::className(objectAt(objects, i))];
        if (!group)
            group = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(group.get(), objectAt(objects, i));
    }
    return groups;
}

void CodeAreaControl_XB::prv_addObjectsViaBindings(CFArrayRef objects)
{
    for (const auto& [className, group] : prv_categoriseObjectsByClassName(objects))
        if (NSArrayController* controller = prv_boundArrayControllerForObjectClass(className.c_str()))
            controller->addObjects(group.get());
}

void CodeAreaControl_XB::prv_removeObjectsViaBindings(CFArrayRef objects)
{
    if (!objects) {
        assertionFailed("objects");
        return;
    }
    const CFRef<CFMutableArrayRef> all = CFRef<CFMutableArrayRef>::adopt(
        CFArrayCreateMutableCopy(nullptr, 0, prv_dependentObjectsOfObjectsInArray(objects).get()));
    for (const void* object : objects->values())
        if (!containsIdentical(all.get(), object))
            CFArrayAppendValue(all.get(), object);
    for (const auto& [className, group] : prv_categoriseObjectsByClassName(all.get()))
        if (NSArrayController* controller = prv_boundArrayControllerForObjectClass(className.c_str()))
            controller->removeObjects(group.get());
}

void CodeAreaControl_XB::prv_removeSelectedObjectsViaBindings() { prv_removeObjectsViaBindings(prv_allSelectedObjects()); }

// Ordering.

CFRef<CFArrayRef> CodeAreaControl_XB::prv_orderedObjectsWithHighlightMarker() const
{
    NSArrayController* buttonController = prv_boundArrayControllerForObjectClass("CWButton");
    NSArrayController* linkController = prv_boundArrayControllerForObjectClass("CWLink");
    const CFRef<CFArrayRef> none = emptyArray();
    CFArrayRef buttons = buttonController ? buttonController->content() : none.get();
    CFArrayRef links = linkController ? linkController->content() : none.get();
    CFRef<CFMutableArrayRef> order =
        m_highlighter ? m_highlighter->f_orderCodeButtons_andButtonLinks_highlightMarker(buttons, links, CELL_HIGHLIGHT_MARKER_XB)
                      : prv_defaultOrderingOfButtons_andLinks(buttons, links);
    return CFRef<CFArrayRef>::retain(order.get());
}

CFRef<CFMutableArrayRef> CodeAreaControl_XB::prv_defaultOrderingOfButtons_andLinks(CFArrayRef buttons, CFArrayRef links)
{
    auto order = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CFArrayRef list : {links, buttons})
        if (list)
            CFArrayAppendArray(order.get(), list, CFRangeMake(0, CFArrayGetCount(list)));
    return order;
}

std::vector<const NSObject*> CodeAreaControl_XB::prv_orderedCellsWithHighlightMarker() const
{
    std::vector<const NSObject*> cells;
    const CFRef<CFArrayRef> order = prv_orderedObjectsWithHighlightMarker();
    for (std::size_t i = 0; i < order->values().size(); ++i) {
        const NSObject* object = objectAt(order.get(), i);
        if (CFEqual(object, CELL_HIGHLIGHT_MARKER_XB)) {
            cells.push_back(CELL_HIGHLIGHT_MARKER_XB);
            continue;
        }
        const auto found = m_cells.find(object);
        if (found == m_cells.end()) {
            XBLogError("Can't find cell for object: %@", object);
            continue;
        }
        cells.push_back(found->second.get());
    }
    return cells;
}

// Reordering buttons.

void CodeAreaControl_XB::prv_moveButtonsAtIndexes_selectMoved_withIndexAdjustingBlock(NSIndexSet* indexes,
                                                                                        bool selectMoved,
                                                                                        const IndexAdjustingBlock& block)
{
    NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWButton");
    if (!controller || !indexes)
        return;
    CFArrayRef arranged = controller->arrangedObjects();
    const std::vector<NSUInteger>& oldIndexes = indexes->indexes();
    if (!oldIndexes.empty() && oldIndexes.back() >= arranged->values().size()) {
        assertionFailed("[indexes lastIndex] < [arrangedObjects count]");
        return;
    }
    const auto newIndexes = indexSetOf(block(oldIndexes, arranged->values().size()));
    if (newIndexes->count() != oldIndexes.size()) {
        assertionFailed("[newIndexes count] == [indexes count]");
        return;
    }
    if (newIndexes->indexes() == oldIndexes)
        return;
    setTempVar(TEMP_VAR_DISABLE_OBJECT_ARRAY_UPDATING, kCFBooleanTrue);
    if (!selectMoved)
        prv_rememberSelectedButtons();
    std::vector<const void*> moved;
    for (NSUInteger index : oldIndexes)
        moved.push_back(arranged->values()[index]);
    const CFRef<CFArrayRef> buttons = arrayOf(std::move(moved));
    controller->removeObjectsAtArrangedObjectIndexes(indexes);
    setTempVar(TEMP_VAR_DISABLE_OBJECT_ARRAY_UPDATING, nullptr);
    const bool selectsInserted = controller->selectsInsertedObjects();
    controller->setSelectsInsertedObjects(false);
    controller->insertObjects_atArrangedObjectIndexes(buttons, newIndexes);
    controller->setSelectsInsertedObjects(selectsInserted);
    if (selectMoved)
        controller->setSelectionIndexes(newIndexes);
    else
        prv_recallAndForgetSelectedButtons();
    for (CodeAreaControlCell_XB* cell : prv_cellsForObjects(buttons))
        if (cell)
            setNeedsDisplayInRect(cell->p_drawingRect());
}

void CodeAreaControl_XB::prv_moveSelectedButtonsWithIndexAdjustingBlock(const IndexAdjustingBlock& block)
{
    NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWButton");
    if (controller && controller->selectionIndexes()->count())
        prv_moveButtonsAtIndexes_selectMoved_withIndexAdjustingBlock(controller->selectionIndexes(), true, block);
}

void CodeAreaControl_XB::prv_moveButton_toFrontOrBack(CWButton* button, bool toFront)
{
    NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWButton");
    const auto& values = controller ? controller->arrangedObjects()->values() : std::vector<const void*>{};
    const auto found = std::find(values.begin(), values.end(), button);
    if (!button || found == values.end()) {
        assertionFailed("index != NSNotFound");
        return;
    }
    const auto indexes = indexSetOf({NSUInteger(found - values.begin())});
    prv_moveButtonsAtIndexes_selectMoved_withIndexAdjustingBlock(indexes, false,
                                                                  toFront ? toFrontIndexAdjustingBlock
                                                                          : toBackIndexAdjustingBlock);
}

std::vector<NSUInteger> CodeAreaControl_XB::toFrontIndexAdjustingBlock(const std::vector<NSUInteger>& indexes,
                                                                       NSUInteger count)
{
    std::vector<NSUInteger> moved;
    for (NSUInteger i = 0; i < indexes.size(); ++i)
        moved.push_back(count - indexes.size() + i);
    return moved;
}

std::vector<NSUInteger> CodeAreaControl_XB::toBackIndexAdjustingBlock(const std::vector<NSUInteger>& indexes,
                                                                      NSUInteger count)
{
    std::vector<NSUInteger> moved;
    for (NSUInteger i = 0; i < indexes.size(); ++i)
        moved.push_back(i);
    return moved;
}

std::vector<NSUInteger> CodeAreaControl_XB::forwardsIndexAdjustingBlock(const std::vector<NSUInteger>& indexes,
                                                                        NSUInteger count)
{
    std::vector<NSUInteger> moved;
    NSUInteger top = count - 1;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (*it == top) {
            moved.push_back(*it);
            --top;
        } else {
            moved.push_back(*it + 1);
        }
    }
    return moved;
}

std::vector<NSUInteger> CodeAreaControl_XB::backwardsIndexAdjustingBlock(const std::vector<NSUInteger>& indexes,
                                                                         NSUInteger count)
{
    std::vector<NSUInteger> moved;
    NSUInteger bottom = 0;
    for (NSUInteger index : indexes) {
        if (index == bottom) {
            moved.push_back(index);
            ++bottom;
        } else {
            moved.push_back(index - 1);
        }
    }
    return moved;
}

void CodeAreaControl_XB::prv_rememberSelectedButtons()
{
    NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWButton");
    m_rememberedSelectedButtons = controller ? CFRef<CFArrayRef>::adopt(controller->copySelectedObjects()) : emptyArray();
}

void CodeAreaControl_XB::prv_recallAndForgetSelectedButtons()
{
    if (NSArrayController* controller = prv_boundArrayControllerForObjectClass("CWButton"))
        controller->setSelectedObjects(m_rememberedSelectedButtons.get());
    m_rememberedSelectedButtons = {};
}

// Other.

void CodeAreaControl_XB::prv_shiftSelectedButtonsBySize(NSSize size)
{
    const CGFloat dx = std::round(size.width);
    const CGFloat dy = std::round(size.height);
    prv_beforeBulkButtonFrameUpdate();
    const CFRef<CFArrayRef> buttons = prv_selectedObjectsOfClass<CWButton>();
    for (std::size_t i = 0; i < buttons->values().size(); ++i) {
        auto* button = static_cast<CWButton*>(objectAt(buttons.get(), i));
        button->setP_frame(NSOffsetRect(button->p_frame(), dx, dy));
    }
    prv_afterBulkButtonFrameUpdate(true);
}

// A vertically flipped copy of the background image, for tiling in the flipped view.
void CodeAreaControl_XB::cacheFlippedBackgroundImage()
{
    if (!m_backgroundImage || m_backgroundImageFlipped)
        return;
    const std::size_t width = CGImageGetWidth(m_backgroundImage.get());
    const std::size_t height = CGImageGetHeight(m_backgroundImage.get());
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(m_backgroundImage.get()));
    if (!pixels || width == 0 || height == 0)
        return;
    const std::size_t rowBytes = width * 4;
    std::vector<UInt8> flipped(rowBytes * height);
    const UInt8* source = CFDataGetBytePtr(pixels.get());
    for (std::size_t row = 0; row < height; ++row)
        std::copy_n(source + row * rowBytes, rowBytes, flipped.data() + (height - 1 - row) * rowBytes);
    const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, flipped.data(), CFIndex(flipped.size())));
    m_backgroundImageFlipped = CFRef<CGImageRef>::adopt(platform::newImageWithPremultipliedRGBA(width, height, bytes.get()));
}
