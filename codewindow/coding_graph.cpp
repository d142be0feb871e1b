#include "codewindow/coding_graph.h"

#include "core/cocoa_support.h"
#include "platform/cf/array.h"
#include "core/logging.h"

using core::cocoa::assertionFailed;
using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kCodingGraphTypeID = 0x43475248;   // 'CGRH'

// The elements of an array of objects of class T; other elements are left out.
template <typename T>
std::vector<T*> objectsOfArray(CFArrayRef array)
{
    std::vector<T*> objects;
    for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i) {
        auto* element = static_cast<const NSObject*>(CFArrayGetValueAtIndex(array, i));
        if (auto* object = dynamic_cast<const T*>(element))
            objects.push_back(const_cast<T*>(object));
    }
    return objects;
}

void appendLink(CWButton* button, CWLink* link, CWButtonMap<std::vector<CFRef<CWLink*>>>& cache)
{
    if (button)
        cache[CFRef<CWButton*>::retain(button)].push_back(CFRef<CWLink*>::retain(link));
}

}  // namespace

CodingGraph_XB* CodingGraph_XB::init()
{
    assertionFailed("Invalid initializer method called");
    return nullptr;
}

CodingGraph_XB* CodingGraph_XB::initWithCodeButtons_f_andLinks(CFArrayRef buttons, CFArrayRef links)
{
    auto* graph = new CodingGraph_XB;
    const LinksByButton linksByButton = prv_cacheLinksBySourceButton(links);
    graph->prv_precomputeExclusivityForButtons(buttons, linksByButton);
    graph->m_nonExclusiveLinksBySourceButton = prv_removeLinksOfType(CWLinkType_Exclusive, linksByButton);
    return graph;
}

CodingGraph_XB::LinksByButton CodingGraph_XB::prv_cacheLinksBySourceButton(CFArrayRef links)
{
    LinksByButton cache;
    for (CWLink* link : objectsOfArray<CWLink>(links)) {
        appendLink(link->fromButton(), link, cache);
        if (link->isBidirectional())
            appendLink(link->toButton(), link, cache);
    }
    return cache;
}

void CodingGraph_XB::prv_precomputeExclusivityForButtons(CFArrayRef buttons, const LinksByButton& linksByButton)
{
    if (linksByButton.empty())
        return;
    for (CWButton* button : objectsOfArray<CWButton>(buttons)) {
        CWButtonSet searchedButtons;
        CWButtonSet exclusive = prv_findButtonsExclusiveToButton(button, linksByButton, searchedButtons);
        if (!exclusive.empty())
            m_exclusivelyLinkedButtonsByButton[CFRef<CWButton*>::retain(button)] = std::move(exclusive);
    }
}

// Every button reachable from the button through chains of exclusive links, without the button;
// walked with a stack of its own, so that long chains cannot exhaust the call stack.
CWButtonSet CodingGraph_XB::prv_findButtonsExclusiveToButton(CWButton* button, const LinksByButton& linksByButton,
                                                             CWButtonSet& searchedButtons)
{
    CWButtonSet exclusive;
    CWButtonSetAdd(searchedButtons, button);
    std::vector<CWButton*> pending{button};
    while (!pending.empty()) {
        CWButton* current = pending.back();
        pending.pop_back();
        const auto cached = linksByButton.find(current);
        if (cached == linksByButton.end())
            continue;
        for (const CFRef<CWLink*>& link : cached->second) {
            if (link->type() != CWLinkType_Exclusive)
                continue;
            CWButton* linked = prv_linkedButtonFromButton(current, link);
            if (linked && CWButtonSetAdd(searchedButtons, linked)) {
                CWButtonSetAdd(exclusive, linked);
                pending.push_back(linked);
            }
        }
    }
    return exclusive;
}

CodingGraph_XB::LinksByButton CodingGraph_XB::prv_removeLinksOfType(CWLinkType type, const LinksByButton& linksByButton)
{
    LinksByButton kept;
    for (const auto& [button, links] : linksByButton) {
        LinkList& list = kept[button];
        for (const CFRef<CWLink*>& link : links)
            if (link->type() != type)
                list.push_back(link);
    }
    return kept;
}

CWButton* CodingGraph_XB::prv_linkedButtonFromButton(const CWButton* button, const CWLink* link)
{
    CWButton* linked = nullptr;
    if (link->fromButton() == button)
        linked = link->toButton();
    else if (link->isBidirectional() && link->toButton() == button)
        linked = link->fromButton();
    if (!linked)
        assertionFailed("linkedButton != nil");
    return linked;
}

bool CodingGraph_XB::buttonIsTogglable(const CWButton* button)
{
    const CWButtonType type = button->p_codeButtonType();
    return type == CWButtonType_Code || (type == CWButtonType_Action && button->p_actionType() == CWActionType_Togglable);
}

const CWButtonSet* CodingGraph_XB::f_buttonsExclusivelyLinkedToButton(const CWButton* button) const
{
    static const CWButtonSet none;
    if (!button) {
        assertionFailed("button != nil");
        return nullptr;
    }
    const auto found = m_exclusivelyLinkedButtonsByButton.find(button);
    return found == m_exclusivelyLinkedButtonsByButton.end() ? &none : &found->second;
}

void CodingGraph_XB::prv_storeActivationState(ActivationState state, CWButton* button, MutableCodingEffects_XB& effects,
                                              CWButtonSet* processedButtons, CWButtonSet* excludedButtons) const
{
    if (processedButtons && !CWButtonSetAdd(*processedButtons, button))
        return;
    const bool activate = state == ActivationState::Activate;
    switch (button->p_codeButtonType()) {
    case CWButtonType_Code:
        CWButtonSetAdd(activate ? effects.p_mutableActivatedCodeButtons() : effects.p_mutableDeactivatedButtons(), button);
        break;
    case CWButtonType_Label:
        if (activate)
            CWButtonSetAdd(effects.p_mutableActivatedLabelButtons(), button);
        break;
    case CWButtonType_Action:
        if (activate)
            CWButtonSetAdd(effects.p_mutableActivatedActionButtons(), button);
        else if (buttonIsTogglable(button))
            CWButtonSetAdd(effects.p_mutableDeactivatedButtons(), button);
        break;
    default:
        assertionFailed("KQAssertNeverExecuted was executed");
        break;
    }
    if (!excludedButtons || !activate || !_triggerExclusiveLinks || !buttonIsTogglable(button))
        return;
    for (const CFRef<CWButton*>& exclusive : *f_buttonsExclusivelyLinkedToButton(button))
        if (!processedButtons->contains(exclusive) && buttonIsTogglable(exclusive))
            CWButtonSetAdd(*excludedButtons, exclusive);
}

CodingGraph_XB::ActivationState CodingGraph_XB::prv_storeEffectOfTriggeredLink(const CWLink* link, CWButton* button,
                                                                               MutableCodingEffects_XB& effects,
                                                                               CWButtonSet& processedButtons,
                                                                               CWButtonSet& excludedButtons) const
{
    ActivationState state;
    switch (link->type()) {
    case CWLinkType_Activation:
        state = ActivationState::Activate;
        break;
    case CWLinkType_Exclusive:
    case CWLinkType_Deactivation:
        state = ActivationState::Deactivate;
        break;
    default:
        XBLogWarning("unhandled link type %i", static_cast<int>(link->type()));
        return ActivationState::Deactivate;
    }
    prv_storeActivationState(state, button, effects, &processedButtons, &excludedButtons);
    return state;
}

// Depth first: a button that a link activates has its own links followed before the next link of
// the button it was reached from. Walked with a stack of its own, so that long chains cannot exhaust
// the call stack.
void CodingGraph_XB::prv_recursivelyCalculateEffects(MutableCodingEffects_XB& effects, CWButton* button,
                                                     CWButtonSet& processedButtons, CWButtonSet& excludedButtons) const
{
    struct Step {
        CWButton* button;
        const LinkList* links;
        std::size_t next;
    };
    const auto linksOf = [this](const CWButton* from) -> const LinkList* {
        const auto found = m_nonExclusiveLinksBySourceButton.find(from);
        return found == m_nonExclusiveLinksBySourceButton.end() ? nullptr : &found->second;
    };
    std::vector<Step> steps{{button, linksOf(button), 0}};
    while (!steps.empty()) {
        Step& step = steps.back();
        if (!step.links || step.next == step.links->size()) {
            steps.pop_back();
            continue;
        }
        const CWLink* link = (*step.links)[step.next++];
        CWButton* target = prv_linkedButtonFromButton(step.button, link);
        if (!target || processedButtons.contains(target))
            continue;
        if (prv_storeEffectOfTriggeredLink(link, target, effects, processedButtons, excludedButtons)
            == ActivationState::Activate)
            steps.push_back({target, linksOf(target), 0});
    }
}

CodingEffects_XB* CodingGraph_XB::f_effectsOfActivatingButton(CWButton* button) const
{
    auto effects = CFRef<MutableCodingEffects_XB*>::adopt(MutableCodingEffects_XB::init());
    if (!button) {
        assertionFailed("button != nil");
        return autoreleased(effects->copy());
    }
    CWButtonSet processedButtons;
    CWButtonSet excludedButtons;
    prv_storeActivationState(ActivationState::Activate, button, *effects, &processedButtons, &excludedButtons);
    prv_recursivelyCalculateEffects(*effects, button, processedButtons, excludedButtons);
    for (const CFRef<CWButton*>& excluded : excludedButtons)
        if (!effects->p_activatedCodeButtons().contains(excluded) && !effects->p_activatedActionButtons().contains(excluded))
            prv_storeActivationState(ActivationState::Deactivate, excluded, *effects, nullptr, nullptr);
    return autoreleased(effects->copy());
}

CFTypeID CodingGraph_XB::typeID() const
{
    return kCodingGraphTypeID;
}
