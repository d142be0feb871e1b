// The effects of one press of a code button: which buttons become active or inactive, which label
// and action buttons were pressed, and what the coding target made of it. The button area hands
// them to the coding target, which answers with the effects that really happened.
// Sets and maps key buttons by identity (never by name) and hold a reference to every button and
// value; sets have no order. Main thread.
#pragma once

#include "codewindow/code_button.h"
#include "objects/instance_label.h"
#include "objects/timeline_wrappers.h"

#include <unordered_map>
#include <unordered_set>

// Hashing and comparing buttons by address; transparent, so a raw button finds its reference.
struct CWButtonIdentityHash {
    using is_transparent = void;
    std::size_t operator()(const CWButton* button) const { return std::hash<const CWButton*>()(button); }
};
struct CWButtonIdentityEqual {
    using is_transparent = void;
    bool operator()(const CWButton* a, const CWButton* b) const { return a == b; }
};

using CWButtonSet = std::unordered_set<CFRef<CWButton*>, CWButtonIdentityHash, CWButtonIdentityEqual>;
template <typename V>
using CWButtonMap = std::unordered_map<CFRef<CWButton*>, V, CWButtonIdentityHash, CWButtonIdentityEqual>;

// Adds the button (retained) unless the set holds it already; true when it was added.
bool CWButtonSetAdd(CWButtonSet& set, CWButton* button);

class CodingEffects_XB : public NSObject {
public:
    using InstanceMap = CWButtonMap<CFRef<KQTimelinePersistentInstance*>>;
    using LabelMap = CWButtonMap<CFRef<KQInstanceLabel*>>;

    // New effects with five empty sets (the caller releases them).
    static CodingEffects_XB* init();
    // New effects with these sets, empty maps, lag times not cut short and no label identifier.
    static CodingEffects_XB* initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
        const CWButtonSet& activatedCodeButtons, const CWButtonSet& deactivatedButtons,
        const CWButtonSet& activatedLabelButtons, const CWButtonSet& activatedActionButtons,
        const CWButtonSet& immediatelyDeactivatedButtons);
    // Autoreleased; no action or immediately deactivated buttons.
    static CodingEffects_XB* f_effectsWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons(
        const CWButtonSet& activatedCodeButtons, const CWButtonSet& deactivatedButtons,
        const CWButtonSet& activatedLabelButtons);
    // The five sets and the three maps of the other effects (empty effects for null); the flag
    // and the identifier are not taken. New (init) or autoreleased (f_).
    static CodingEffects_XB* initWithEffects(const CodingEffects_XB* effects);
    static CodingEffects_XB* f_effectsWithEffects(const CodingEffects_XB* effects);

    // True when all five sets are empty; the maps, the flag and the identifier do not count.
    bool f_hasNoEffect() const;

    const CWButtonSet& p_activatedCodeButtons() const { return m_activatedCodeButtons; }
    // Code buttons, and Action buttons of action type Toggle.
    const CWButtonSet& p_deactivatedButtons() const { return m_deactivatedButtons; }
    const CWButtonSet& p_activatedLabelButtons() const { return m_activatedLabelButtons; }
    const CWButtonSet& p_activatedActionButtons() const { return m_activatedActionButtons; }
    // Code buttons activated and ended in the same step.
    const CWButtonSet& p_immediatelyDeactivatedButtons() const { return m_immediatelyDeactivatedButtons; }
    // The instance that the ending of each Code button created in this step.
    const InstanceMap& p_createdInstancesByButton() const { return m_createdInstancesByButton; }
    // Codes ended by these effects end at once, even before their lag time has run out.
    bool p_cutLagTimesShort() const { return m_cutLagTimesShort; }
    // A label applied with an identifier is applied at most once per active code; null for none.
    CFStringRef p_labelIdentifier() const { return m_labelIdentifier.get(); }
    // One label per Code button to add to, or remove from, its active code.
    const LabelMap& addedLabelsByButton() const { return m_addedLabelsByButton; }
    const LabelMap& removedLabelsByButton() const { return m_removedLabelsByButton; }

    // Immutable effects: these very effects, retained. Mutable ones: new immutable effects with
    // the five sets, the created instances, the flag and the identifier. The caller releases it.
    virtual CodingEffects_XB* copy() const;
    // New mutable effects with the five sets, the created instances, the flag and the identifier.
    class MutableCodingEffects_XB* mutableCopy() const;

    CFTypeID typeID() const override;

protected:
    friend class MutableCodingEffects_XB;
    CodingEffects_XB() = default;
    // Copies what copy() and mutableCopy() carry.
    void takeCopiedValues(const CodingEffects_XB& other);

    CWButtonSet m_activatedCodeButtons;
    CWButtonSet m_deactivatedButtons;
    CWButtonSet m_activatedLabelButtons;
    CWButtonSet m_activatedActionButtons;
    CWButtonSet m_immediatelyDeactivatedButtons;
    InstanceMap m_createdInstancesByButton;
    bool m_cutLagTimesShort = false;
    CFRef<CFStringRef> m_labelIdentifier;
    LabelMap m_addedLabelsByButton;
    LabelMap m_removedLabelsByButton;
};

class MutableCodingEffects_XB : public CodingEffects_XB {
public:
    // New mutable effects with five empty sets (the caller releases them).
    static MutableCodingEffects_XB* init();

    CWButtonSet& p_mutableActivatedCodeButtons() { return m_activatedCodeButtons; }
    CWButtonSet& p_mutableDeactivatedButtons() { return m_deactivatedButtons; }
    CWButtonSet& p_mutableActivatedLabelButtons() { return m_activatedLabelButtons; }
    CWButtonSet& p_mutableActivatedActionButtons() { return m_activatedActionButtons; }
    CWButtonSet& p_mutableImmediatelyDeactivatedButtons() { return m_immediatelyDeactivatedButtons; }
    InstanceMap& p_mutableCreatedInstancesByButton() { return m_createdInstancesByButton; }
    void setP_cutLagTimesShort(bool cut) { m_cutLagTimesShort = cut; }
    // Keeps a copy of the identifier; null clears it.
    void setP_labelIdentifier(CFStringRef identifier);
    using CodingEffects_XB::addedLabelsByButton;
    using CodingEffects_XB::removedLabelsByButton;
    LabelMap& addedLabelsByButton() { return m_addedLabelsByButton; }
    LabelMap& removedLabelsByButton() { return m_removedLabelsByButton; }

    CodingEffects_XB* copy() const override;
    CFTypeID typeID() const override;

private:
    MutableCodingEffects_XB() = default;
    friend class CodingEffects_XB;
};
