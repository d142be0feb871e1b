// The coding graph of a code window: built from its buttons and links when the button area starts
// coding, it answers what activating one button does. Activation links activate their to-button
// and are followed on from it; deactivation links deactivate their to-button and stop there;
// exclusive links (both ways) make every button reachable through a chain of them switch off when
// a togglable button of the chain is activated, unless the press itself activates it. The first
// effect that reaches a button wins, so cycles end. Buttons are keys by identity. The graph never
// changes after construction; it holds references to the buttons and links it keys. Failed
// expectations are reported through KQAssertionFailed and give an empty result. Main thread.
#pragma once

#include "codewindow/code_link.h"
#include "codewindow/coding_effects.h"

#include <vector>

class CodingGraph_XB : public NSObject {
public:
    // Not a valid way to make one: reported, and nil.
    static CodingGraph_XB* init();
    // A new graph (the caller releases it) over arrays of CWButton and CWLink (null for none),
    // triggering exclusive links.
    static CodingGraph_XB* initWithCodeButtons_f_andLinks(CFArrayRef buttons, CFArrayRef links);

    // Autoreleased, never null; empty for a null button.
    CodingEffects_XB* f_effectsOfActivatingButton(CWButton* button) const;
    // The buttons exclusive to the button (empty when none); a null button is reported and gives null.
    const CWButtonSet* f_buttonsExclusivelyLinkedToButton(const CWButton* button) const;

    // While false, activating a button deactivates nothing through exclusive links.
    bool triggerExclusiveLinks() const { return _triggerExclusiveLinks; }
    void setTriggerExclusiveLinks(bool trigger) { _triggerExclusiveLinks = trigger; }

    CFTypeID typeID() const override;

private:
    using LinkList = std::vector<CFRef<CWLink*>>;
    using LinksByButton = CWButtonMap<LinkList>;
    enum class ActivationState { Activate, Deactivate };

    CodingGraph_XB() = default;
    static LinksByButton prv_cacheLinksBySourceButton(CFArrayRef links);
    void prv_precomputeExclusivityForButtons(CFArrayRef buttons, const LinksByButton& linksByButton);
    static CWButtonSet prv_findButtonsExclusiveToButton(CWButton* button, const LinksByButton& linksByButton,
                                                        CWButtonSet& searchedButtons);
    static LinksByButton prv_removeLinksOfType(CWLinkType type, const LinksByButton& linksByButton);
    static CWButton* prv_linkedButtonFromButton(const CWButton* button, const CWLink* link);
    static bool buttonIsTogglable(const CWButton* button);
    void prv_storeActivationState(ActivationState state, CWButton* button, MutableCodingEffects_XB& effects,
                                  CWButtonSet* processedButtons, CWButtonSet* excludedButtons) const;
    ActivationState prv_storeEffectOfTriggeredLink(const CWLink* link, CWButton* button, MutableCodingEffects_XB& effects,
                                                   CWButtonSet& processedButtons, CWButtonSet& excludedButtons) const;
    void prv_recursivelyCalculateEffects(MutableCodingEffects_XB& effects, CWButton* button,
                                         CWButtonSet& processedButtons, CWButtonSet& excludedButtons) const;

    bool _triggerExclusiveLinks = true;
    LinksByButton m_nonExclusiveLinksBySourceButton;
    CWButtonMap<CWButtonSet> m_exclusivelyLinkedButtonsByButton;
};
