// The button area while it codes: presses from clicks and hotkeys, the effects each button type
// proposes, showing what the coding target made of them, the coding timer and lag expiry.
#include "codewindow/code_area_control.h"

#include "codewindow/code_button_cell.h"
#include "codewindow/code_coding_target.h"
#include "codewindow/coding_graph.h"
#include "codewindow/coding_target.h"
#include "core/cocoa_support.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/event.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/timer.h"
#include "platform/appkit/services/timer_modes.h"
#include "platform/cf/date.h"
#include "platform/cf/number.h"
#include "platform/toolbox/events.h"
#include "ui/controls/floating_toolbar.h"

const CFStringRef UserToggledCodeButtonNotification_XB = CFSTR("UserToggledCodeButtonNotification_XB");

namespace {

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

const CFStringRef TEMP_VAR_CODING_GRAPH_XB = CFSTR("TEMP_VAR_CODING_GRAPH_XB");
const CFStringRef TEMP_VAR_CODING_REDRAW_TIMER_XB = CFSTR("TEMP_VAR_CODING_REDRAW_TIMER_XB");
const CFStringRef TEMP_VAR_AFTER_THE_FACT_CELLS_XB = CFSTR("TEMP_VAR_AFTER_THE_FACT_CELLS_XB");

constexpr double kCodingTimerInterval = 0.05;
// Held while pressing: exclusive links do not switch the other buttons off.
constexpr NSEventModifierFlags kFunctionKeyModifierFlag = 1ul << 23;

CodingEffects_XB* effectsWithButtonAloneDeactivated(CWButton* button)
{
    MutableCodingEffects_XB* effects = autoreleased(MutableCodingEffects_XB::init());
    CWButtonSetAdd(effects->p_mutableDeactivatedButtons(), button);
    return effects;
}

CodingEffects_XB* effectsWithButtonAloneActivated(CWButton* button)
{
    MutableCodingEffects_XB* effects = autoreleased(MutableCodingEffects_XB::init());
    CWButtonSetAdd(effects->p_mutableActivatedCodeButtons(), button);
    return effects;
}

CodingEffects_XB* effectsWithButtonsDeactivated(const CWButtonSet& buttons, bool cutLagTimesShort)
{
    MutableCodingEffects_XB* effects = autoreleased(MutableCodingEffects_XB::init());
    effects->p_mutableDeactivatedButtons() = buttons;
    effects->setP_cutLagTimesShort(cutLagTimesShort);
    return effects;
}

// Make-movie and Toggle buttons follow the graph; no other action type is known.
CodingEffects_XB* effectsOfActivatingActionButton(const CodingGraph_XB& graph, CWButton* button)
{
    if (button->p_actionType() == CWActionType_NonTogglable || button->p_actionType() == CWActionType_Togglable)
        return graph.f_effectsOfActivatingButton(button);
    assertionFailed("KQAssertNeverExecuted was executed");
    return nullptr;
}

// Whether a click on the cell activates its button, and whether it ends the button's code first.
struct ClickOutcome {
    bool activates = false;
    bool deactivatesFirst = false;
};

ClickOutcome prv_willClickingActivateButtonCell_willDeactivateFirst(const CodeButtonCell_XB* cell)
{
    const CWButton* button = cell->codeButton();
    const bool lit = cell->p_isActivated();
    switch (button->p_codeButtonType()) {
    case CWButtonType_Label: return {true, false};
    case CWButtonType_Action: return {!(button->p_actionType() == CWActionType_Togglable && lit), false};
    case CWButtonType_Code:
        if (!button->p_hasLagTime())
            return {!lit, false};
        return {true, lit && !button->p_lagTimeIsReactive()};
    default: return {};
    }
}

// The buttons in the order of the controller the view is bound to, or as the view holds them.
CFRef<CFArrayRef> objectsInViewOrder(const CodeAreaControl_XB& area, const char* className)
{
    if (NSArrayController* controller = area.prv_boundArrayControllerForObjectClass(className))
        return CFRef<CFArrayRef>::retain(controller->content());
    return std::string(className) == "CWButton" ? area.p_codeButtons() : area.p_buttonLinks();
}

template <typename T>
T* objectAt(CFArrayRef array, CFIndex index)
{
    return dynamic_cast<T*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(array, index))));
}

void postUserToggledButton(CodeAreaControl_XB* area, CWButton* button, bool wasActivated)
{
    const void* keys[] = {CFSTR("codeButton"), CFSTR("wasActivated")};
    const void* values[] = {button, wasActivated ? kCFBooleanTrue : kCFBooleanFalse};
    const auto info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(UserToggledCodeButtonNotification_XB, area, info.get());
}

// Whether the movie being coded plays: the source movie of the front timeline.
bool movieForCodingIsPlaying()
{
    const KQTimelineWrapper* timeline = KQTimelineWrapper::frontVisibleTimeline();
    return timeline && timeline->isPlaying();
}

}  // namespace

// ---- Entering and leaving coding ----

void CodeAreaControl_XB::prv_switchToCodingMode()
{
    prv_deselectAllObjects();
    setNeedsDisplay(true);
    const CFRef<CFArrayRef> buttons = objectsInViewOrder(*this, "CWButton");
    const CFRef<CFArrayRef> links = objectsInViewOrder(*this, "CWLink");
    const auto graph = CFRef<CodingGraph_XB*>::adopt(CodingGraph_XB::initWithCodeButtons_f_andLinks(buttons, links));
    setTempVar(TEMP_VAR_CODING_GRAPH_XB, graph.get());

    // The timer keeps the view alive until coding ends; it fires also while menus track and panels
    // are modal.
    NSTimer* timer = NSTimer::scheduledTimerWithTimeInterval(
        kCodingTimerInterval, true,
        [area = CFRef<CodeAreaControl_XB*>::retain(this)](NSTimer*) { area->prv_codingTimerFired(); });
    NSTimer_addToCommonModes(timer);
    setTempVar(TEMP_VAR_CODING_REDRAW_TIMER_XB, timer);
}

void CodeAreaControl_XB::prv_stopCodingTimer()
{
    if (auto* timer = static_cast<NSTimer*>(const_cast<void*>(tempVar(TEMP_VAR_CODING_REDRAW_TIMER_XB))))
        timer->invalidate();
    setTempVar(TEMP_VAR_CODING_REDRAW_TIMER_XB, nullptr);
}

void CodeAreaControl_XB::prv_switchToEditingMode()
{
    f_enterAllActiveButtons();
    prv_stopCodingTimer();
    setTempVar(TEMP_VAR_CODING_GRAPH_XB, nullptr);
    prv_setAfterTheFactButtons(nullptr);
    prv_setSelectionOfAllObjectsFromBindings();
    setNeedsDisplay(true);
}

// ---- Proposed effects ----

CodingGraph_XB* CodeAreaControl_XB::prv_codingGraph() const
{
    return static_cast<CodingGraph_XB*>(const_cast<void*>(tempVar(TEMP_VAR_CODING_GRAPH_XB)));
}

CodingEffects_XB* CodeAreaControl_XB::prv_effectsOfReactivatingCodeTypeButtonCell(CodeButtonCell_XB* cell)
{
    CWButton* button = cell->codeButton();
    if (button->p_lagTimeIsReactive())
        return effectsWithButtonAloneActivated(button);
    const CodingEffects_XB* graphEffects = prv_codingGraph()->f_effectsOfActivatingButton(button);
    CWButtonSet deactivated = graphEffects->p_deactivatedButtons();
    CWButtonSetAdd(deactivated, button);
    return CodingEffects_XB::f_effectsWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons(
        graphEffects->p_activatedCodeButtons(), deactivated, graphEffects->p_activatedLabelButtons());
}

CodingEffects_XB* CodeAreaControl_XB::prv_effectsOfClickingButtonCell(CodeButtonCell_XB* cell)
{
    CodingGraph_XB* graph = prv_codingGraph();
    if (!cell || !graph)
        return nullptr;
    CWButton* button = cell->codeButton();
    const bool lit = cell->p_isActivated();
    switch (button->p_codeButtonType()) {
    case CWButtonType_Code:
        if (!lit)
            return graph->f_effectsOfActivatingButton(button);
        return button->p_hasLagTime() ? prv_effectsOfReactivatingCodeTypeButtonCell(cell)
                                      : effectsWithButtonAloneDeactivated(button);
    case CWButtonType_Label: return graph->f_effectsOfActivatingButton(button);
    case CWButtonType_Action:
        return lit ? effectsWithButtonAloneDeactivated(button) : effectsOfActivatingActionButton(*graph, button);
    default: return nullptr;
    }
}

CodingEffects_XB* CodeAreaControl_XB::prv_effectsOfSettingActivationStateTo_forButtonCell(bool activated,
                                                                                         CodeButtonCell_XB* cell)
{
    CodingGraph_XB* graph = prv_codingGraph();
    if (!cell || !graph)
        return nullptr;
    CWButton* button = cell->codeButton();
    const bool lit = cell->p_isActivated();
    switch (button->p_codeButtonType()) {
    case CWButtonType_Code:
        if (!activated)
            return lit ? effectsWithButtonAloneDeactivated(button) : nullptr;
        if (!lit)
            return graph->f_effectsOfActivatingButton(button);
        return button->p_hasLagTime() ? prv_effectsOfReactivatingCodeTypeButtonCell(cell) : nullptr;
    case CWButtonType_Label: return activated ? graph->f_effectsOfActivatingButton(button) : nullptr;
    case CWButtonType_Action:
        if (!activated)
            return lit ? effectsWithButtonAloneDeactivated(button) : nullptr;
        return lit ? nullptr : effectsOfActivatingActionButton(*graph, button);
    default: return nullptr;
    }
}

// ---- Presses ----

void CodeAreaControl_XB::prv_codingButtonCellClickedOrHotkeyed_event(CodeButtonCell_XB* cell, const NSEvent* event)
{
    if (!cell) {
        assertionFailed("buttonCell");
        return;
    }
    CodingGraph_XB* graph = prv_codingGraph();
    if (!graph)
        return;
    const NSEventModifierFlags modifiers = event ? event->modifierFlags() : 0;
    graph->setTriggerExclusiveLinks(!(modifiers & kFunctionKeyModifierFlag));
    const CodingEffects_XB* proposed = prv_effectsOfClickingButtonCell(cell);
    graph->setTriggerExclusiveLinks(true);
    if (!proposed || proposed->f_hasNoEffect())
        return;

    const ClickOutcome outcome = prv_willClickingActivateButtonCell_willDeactivateFirst(cell);
    const CFRef<CWButton*> button = CFRef<CWButton*>::retain(cell->codeButton());
    const CodingEffects_XB* actual = prv_processProposedEffects_atEventTime(proposed, event ? event->timestamp() : 0);
    if (!actual || actual->f_hasNoEffect())
        return;
    if (outcome.deactivatesFirst)
        postUserToggledButton(this, button.get(), false);
    postUserToggledButton(this, button.get(), outcome.activates);
}

void CodeAreaControl_XB::prv_codingLeftMouseDown(const NSEvent* event)
{
    CodeAreaControlCell_XB* cell = prv_cellAtPoint(convertPoint_fromView(event->locationInWindow(), nullptr));
    if (!cell)
        return;
    setTempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB, cell);
    const auto modifiers = static_cast<SInt32>(event->modifierFlags());
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &modifiers));
    setTempVar(TEMP_VAR_CODING_MODIFIERS, number.get());
    if (auto* buttonCell = dynamic_cast<CodeButtonCell_XB*>(cell))
        prv_codingButtonCellClickedOrHotkeyed_event(buttonCell, event);
    setTempVar(TEMP_VAR_CODING_MODIFIERS, nullptr);
}

void CodeAreaControl_XB::prv_codingLeftMouseUp(const NSEvent* event)
{
    auto* cell = static_cast<CodeAreaControlCell_XB*>(
        const_cast<void*>(tempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB)));
    if (!cell)
        return;
    const double releaseTime = CFAbsoluteTimeGetCurrent() - (GetCurrentEventTime() - event->timestamp());
    setTempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB, nullptr);
    if (!prv_hasLagTimeExpiredForCell_currentTime_timelinePausedDuringCoding(cell, releaseTime, false))
        return;
    auto* buttonCell = static_cast<CodeButtonCell_XB*>(cell);
    CWButton* button = buttonCell->codeButton();
    if (CodeAreaControlCodingTarget_XB* target = p_codingTarget())
        target->f_button_wasHeldDownForTimeInterval(button, releaseTime - buttonCell->lastActivationTime());
    CWButtonSet held;
    CWButtonSetAdd(held, button);
    prv_deactivateButtonsDueToLagTimeExpiring_atEventTime(held, event->timestamp());
}

CodeButtonCell_XB* CodeAreaControl_XB::f_cellForHotkeyEvent(const NSEvent* event)
{
    if (!m_isCoding || !event)
        return nullptr;
    const CFRef<CFArrayRef> buttons = objectsInViewOrder(*this, "CWButton");
    for (CFIndex i = 0, n = CFArrayGetCount(buttons); i < n; ++i) {
        CWButton* button = objectAt<CWButton>(buttons, i);
        const Hotkey_XB* hotkey = button ? button->p_hotkey() : nullptr;
        if (!hotkey || !hotkey->f_matchesKeyEvent(event))
            continue;
        if (CodeButtonCell_XB* cell = f_cellForButton(button))
            return cell;
    }
    return nullptr;
}

bool CodeAreaControl_XB::f_triggerHotkeysForKeyEvent(const NSEvent* event)
{
    if (!event) {
        assertionFailed("e");
        return false;
    }
    CodeButtonCell_XB* cell = f_cellForHotkeyEvent(event);
    if (!cell)
        return false;
    if (!event->isARepeat())
        prv_codingButtonCellClickedOrHotkeyed_event(cell, event);
    return true;
}

void CodeAreaControl_XB::f_setActivated_forButton(bool activated, CWButton* button)
{
    if (!button) {
        assertionFailed("button != nil");
        return;
    }
    CodeButtonCell_XB* cell = f_cellForButton(button);
    if (!cell) {
        assertionFailed("buttonCell != nil");
        return;
    }
    const CodingEffects_XB* proposed = prv_effectsOfSettingActivationStateTo_forButtonCell(activated, cell);
    if (!proposed || proposed->f_hasNoEffect())
        return;
    const CodingEffects_XB* actual = prv_processProposedEffects_atEventTime(proposed, 0);
    if (actual && !actual->f_hasNoEffect())
        postUserToggledButton(this, button, activated);
}

bool CodeAreaControl_XB::applyLabelDuringCoding_group_identifier(CFStringRef label, CFStringRef group,
                                                                 CFStringRef identifier)
{
    if (!label || CFStringGetLength(label) == 0) {
        assertionFailed("[label length] > 0");
        return false;
    }
    if (!m_isCoding)
        return false;
    const auto labelButton = CFRef<CWButton*>::adopt(CWButton::init());
    labelButton->setP_codeButtonType(CWButtonType_Label);
    labelButton->setP_primaryName(label);
    labelButton->setP_secondaryName(group);
    MutableCodingEffects_XB* effects = autoreleased(MutableCodingEffects_XB::init());
    CWButtonSetAdd(effects->p_mutableActivatedLabelButtons(), labelButton.get());
    effects->setP_labelIdentifier(identifier);
    const CodingEffects_XB* actual = prv_processProposedEffects_atEventTime(effects, 0);
    return actual && !actual->f_hasNoEffect();
}

void CodeAreaControl_XB::f_enterAllActiveButtons()
{
    CWButtonSet active;
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>()) {
        if (cell->p_isActivated() && !cell->codeButton()->p_blockDeactivateAll())
            CWButtonSetAdd(active, cell->codeButton());
    }
    const CodingEffects_XB* proposed = effectsWithButtonsDeactivated(active, true);
    if (proposed->f_hasNoEffect())
        return;
    const CodingEffects_XB* actual = prv_processProposedEffects_atEventTime(proposed, 0);
    if (!actual)
        return;
    for (const CFRef<CWButton*>& button : actual->p_deactivatedButtons())
        postUserToggledButton(this, button.get(), false);
}

void CodeAreaControl_XB::f_clearAllActiveButtons()
{
    prv_updateCodingTargetWithAllLiveTranscriptions();
    if (CodeAreaControlCodingTarget_XB* target = p_codingTarget())
        target->f_clearActivatedButtons();
    for (CodeButtonCell_XB* cell : prv_allCellsOfClass<CodeButtonCell_XB>())
        cell->f_deactivate();
    prv_setAfterTheFactButtons(nullptr);
}

void CodeAreaControl_XB::f_undoLastCodingAction()
{
    if (!m_isCoding)
        return;
    CodeAreaControlCodingTarget_XB* target = p_codingTarget();
    if (!target) {
        assertionFailed("m_codingTarget");
        return;
    }
    prv_updateCodingTargetWithAllLiveTranscriptions();
    if (const CodingEffects_XB* effects = target->f_undoLastEffectsProcessed())
        prv_processActualEffects_atEventTime(effects, GetCurrentEventTime());
}

CodeButtonCell_XB* CodeAreaControl_XB::f_cellForButton(const CWButton* button) const
{
    return button ? dynamic_cast<CodeButtonCell_XB*>(prv_cellForObject(button)) : nullptr;
}

// ---- Processing and showing effects ----

CodingEffects_XB* CodeAreaControl_XB::prv_processProposedEffects_atEventTime(const CodingEffects_XB* effects,
                                                                            double eventTime)
{
    CodeAreaControlCodingTarget_XB* target = p_codingTarget();
    CodingGraph_XB* graph = prv_codingGraph();
    if (!effects || !target || !graph)
        return nullptr;
    if (eventTime == 0)
        eventTime = GetCurrentEventTime();
    UInt32 modifiers = 0;
    if (auto number = static_cast<CFNumberRef>(tempVar(TEMP_VAR_CODING_MODIFIERS)))
        CFNumberGetValue(number, kCFNumberSInt32Type, &modifiers);
    target->setModifierFlags(modifiers);

    std::optional<CWButtonSet> afterTheFactButtons;
    prv_updateCodingTargetWithAllLiveTranscriptions();
    CodingEffects_XB* actual =
        target->f_processEffects_inGraph_atEventTime_afterTheFactButtons(effects, graph, eventTime, &afterTheFactButtons);
    prv_processActualEffects_atEventTime(actual, eventTime);
    prv_setAfterTheFactButtons(afterTheFactButtons ? &*afterTheFactButtons : nullptr);
    return actual;
}

void CodeAreaControl_XB::prv_processActualEffects_atEventTime(const CodingEffects_XB* effects, double eventTime)
{
    if (!effects) {
        assertionFailed("effects != nil");
        return;
    }
    const double moment = CFAbsoluteTimeGetCurrent() - (GetCurrentEventTime() - eventTime);
    for (const CFRef<CWButton*>& button : effects->p_deactivatedButtons()) {
        if (CodeButtonCell_XB* cell = f_cellForButton(button.get()))
            cell->f_deactivate();
    }
    for (const CFRef<CWButton*>& button : effects->p_activatedCodeButtons()) {
        CodeButtonCell_XB* cell = f_cellForButton(button.get());
        if (!cell)
            continue;
        if (effects->p_immediatelyDeactivatedButtons().contains(button.get())) {
            cell->f_quicklyFlashActivated();
            continue;
        }
        if (cell->isHighlighted()) {
            prv_deselectAllCells();
            prv_propagateSelectionForObjectsOfClass("CWButton");
        }
        cell->f_activateAtTime_playbackSpeedFactor(moment, TOOLBAR__Get_Exponent_Speed_control_value());
    }
    for (const CFRef<CWButton*>& button : effects->p_activatedLabelButtons()) {
        if (CodeButtonCell_XB* cell = f_cellForButton(button.get()))
            cell->f_quicklyFlashActivated();
    }
    for (const CFRef<CWButton*>& button : effects->p_activatedActionButtons()) {
        CodeButtonCell_XB* cell = f_cellForButton(button.get());
        if (!cell)
            continue;
        if (button->p_actionType() == CWActionType_Togglable)
            cell->f_activateAtTime_playbackSpeedFactor(moment, 1.0);
        else if (button->p_actionType() == CWActionType_NonTogglable)
            cell->f_quicklyFlashActivated();
        else
            assertionFailed("KQAssertNeverExecuted was executed");
    }
    prv_showLiveTranscriptionWindowsForEffects(effects);
}

void CodeAreaControl_XB::prv_setAfterTheFactButtons(const CWButtonSet* buttons)
{
    if (auto stored = static_cast<CFArrayRef>(tempVar(TEMP_VAR_AFTER_THE_FACT_CELLS_XB))) {
        for (CFIndex i = 0, n = CFArrayGetCount(stored); i < n; ++i) {
            auto* cell = objectAt<CodeButtonCell_XB>(stored, i);
            if (cell && (!buttons || !buttons->contains(cell->codeButton())))
                cell->setP_displayAfterTheFactIndicator(false);
        }
    }
    const auto cells = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    if (buttons) {
        for (const CFRef<CWButton*>& button : *buttons) {
            if (CodeButtonCell_XB* cell = f_cellForButton(button.get())) {
                cell->setP_displayAfterTheFactIndicator(true);
                CFArrayAppendValue(cells, cell);
            }
        }
    }
    setTempVar(TEMP_VAR_AFTER_THE_FACT_CELLS_XB, CFArrayGetCount(cells) ? cells.get() : nullptr);
}

// ---- The coding timer and lag expiry ----

bool CodeAreaControl_XB::isTimelinePausedDuringCoding() const
{
    if (!m_isCoding)
        return false;
    auto* target = dynamic_cast<CodeCodingTarget_XB*>(p_codingTarget());
    return target && !target->p_useCaptureTimeInsteadOfTimelineTime() && !movieForCodingIsPlaying();
}

bool CodeAreaControl_XB::prv_hasLagTimeExpiredForCell_currentTime_timelinePausedDuringCoding(
    const CodeAreaControlCell_XB* cell, double currentTime, bool timelinePausedDuringCoding) const
{
    auto* buttonCell = dynamic_cast<const CodeButtonCell_XB*>(cell);
    if (!buttonCell || !buttonCell->p_isActivated())
        return false;
    const CWButton* button = buttonCell->codeButton();
    if (button->p_codeButtonType() != CWButtonType_Code || !button->p_hasLagTime())
        return false;
    return timelinePausedDuringCoding || currentTime >= buttonCell->futureDeactivationTime();
}

void CodeAreaControl_XB::prv_deactivateButtonsDueToLagTimeExpiring_atEventTime(const CWButtonSet& buttons,
                                                                               double eventTime)
{
    prv_processProposedEffects_atEventTime(effectsWithButtonsDeactivated(buttons, false), eventTime);
}

void CodeAreaControl_XB::prv_codingTimerFired()
{
    const double now = CFAbsoluteTimeGetCurrent();
    const double eventNow = GetCurrentEventTime();
    const bool paused = isTimelinePausedDuringCoding();
    const void* held = tempVar(TEMP_VAR_CODING_MOUSE_HELD_DOWN_OVER_BUTTON_CELL_XB);
    CWButtonSet expired;
    for (CodeAreaControlCell_XB* cell : prv_allCells()) {
        if (cell->p_needsConstantRedraw())
            setNeedsDisplayInRect(cell->p_drawingRect());
        if (cell != held && prv_hasLagTimeExpiredForCell_currentTime_timelinePausedDuringCoding(cell, now, paused))
            CWButtonSetAdd(expired, static_cast<CodeButtonCell_XB*>(cell)->codeButton());
    }
    if (!expired.empty())
        prv_deactivateButtonsDueToLagTimeExpiring_atEventTime(expired, eventNow);
}
