#include "codewindow/coding_effects.h"

#include "core/cocoa_support.h"

using core::cocoa::autoreleased;

namespace {

constexpr CFTypeID kCodingEffectsTypeID = 0x43454658;          // 'CEFX'
constexpr CFTypeID kMutableCodingEffectsTypeID = 0x4D454658;   // 'MEFX'

}  // namespace

bool CWButtonSetAdd(CWButtonSet& set, CWButton* button)
{
    if (set.contains(button))
        return false;
    set.insert(CFRef<CWButton*>::retain(button));
    return true;
}

CodingEffects_XB* CodingEffects_XB::init()
{
    return new CodingEffects_XB;
}

CodingEffects_XB* CodingEffects_XB::initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
    const CWButtonSet& activatedCodeButtons, const CWButtonSet& deactivatedButtons,
    const CWButtonSet& activatedLabelButtons, const CWButtonSet& activatedActionButtons,
    const CWButtonSet& immediatelyDeactivatedButtons)
{
    auto* effects = new CodingEffects_XB;
    effects->m_activatedCodeButtons = activatedCodeButtons;
    effects->m_deactivatedButtons = deactivatedButtons;
    effects->m_activatedLabelButtons = activatedLabelButtons;
    effects->m_activatedActionButtons = activatedActionButtons;
    effects->m_immediatelyDeactivatedButtons = immediatelyDeactivatedButtons;
    return effects;
}

CodingEffects_XB* CodingEffects_XB::f_effectsWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons(
    const CWButtonSet& activatedCodeButtons, const CWButtonSet& deactivatedButtons,
    const CWButtonSet& activatedLabelButtons)
{
    return autoreleased(
        initWithActivatedCodeButtons_deactivatedButtons_activatedLabelButtons_activatedActionButtons_immediatelyDeactivatedButtons(
            activatedCodeButtons, deactivatedButtons, activatedLabelButtons, {}, {}));
}

CodingEffects_XB* CodingEffects_XB::initWithEffects(const CodingEffects_XB* other)
{
    auto* effects = new CodingEffects_XB;
    if (!other)
        return effects;
    // The sets and maps, not the flag or the identifier.
    effects->takeCopiedValues(*other);
    effects->m_cutLagTimesShort = false;
    effects->m_labelIdentifier = {};
    effects->m_addedLabelsByButton = other->m_addedLabelsByButton;
    effects->m_removedLabelsByButton = other->m_removedLabelsByButton;
    return effects;
}

CodingEffects_XB* CodingEffects_XB::f_effectsWithEffects(const CodingEffects_XB* effects)
{
    return autoreleased(initWithEffects(effects));
}

bool CodingEffects_XB::f_hasNoEffect() const
{
    return m_activatedCodeButtons.empty() && m_deactivatedButtons.empty() && m_activatedLabelButtons.empty()
           && m_activatedActionButtons.empty() && m_immediatelyDeactivatedButtons.empty();
}

void CodingEffects_XB::takeCopiedValues(const CodingEffects_XB& other)
{
    m_activatedCodeButtons = other.m_activatedCodeButtons;
    m_deactivatedButtons = other.m_deactivatedButtons;
    m_activatedLabelButtons = other.m_activatedLabelButtons;
    m_activatedActionButtons = other.m_activatedActionButtons;
    m_immediatelyDeactivatedButtons = other.m_immediatelyDeactivatedButtons;
    m_createdInstancesByButton = other.m_createdInstancesByButton;
    m_cutLagTimesShort = other.m_cutLagTimesShort;
    m_labelIdentifier = other.m_labelIdentifier;
}

CodingEffects_XB* CodingEffects_XB::copy() const
{
    retain();
    return const_cast<CodingEffects_XB*>(this);
}

MutableCodingEffects_XB* CodingEffects_XB::mutableCopy() const
{
    auto* effects = new MutableCodingEffects_XB;
    effects->takeCopiedValues(*this);
    return effects;
}

CFTypeID CodingEffects_XB::typeID() const
{
    return kCodingEffectsTypeID;
}

MutableCodingEffects_XB* MutableCodingEffects_XB::init()
{
    return new MutableCodingEffects_XB;
}

void MutableCodingEffects_XB::setP_labelIdentifier(CFStringRef identifier)
{
    m_labelIdentifier = CFRef<CFStringRef>::adopt(identifier ? CFStringCreateCopy(kCFAllocatorDefault, identifier) : nullptr);
}

CodingEffects_XB* MutableCodingEffects_XB::copy() const
{
    auto* effects = new CodingEffects_XB;
    effects->takeCopiedValues(*this);
    return effects;
}

CFTypeID MutableCodingEffects_XB::typeID() const
{
    return kMutableCodingEffectsTypeID;
}
