#include "drawing/sketchwork/knob.h"

const CGFloat ZBKnobDefaultWidth = 8;
const CGFloat ZBKnobDefaultHeight = 8;
const CGFloat ZBKnobDefaultHalfWidth = 4;
const CGFloat ZBKnobDefaultHalfHeight = 4;
const CGFloat ZBActionLinkKnobDefaultWidth = 14;
const CGFloat ZBActionLinkKnobDefaultHeight = 15;
const CGFloat ZBCounterLinkKnobWidth = 14;
const CGFloat ZBCounterLinkKnobHeight = 15;
const CGFloat ZBLineKnobWidth = 8;
const CGFloat ZBLineKnobHeight = 8;
const CGFloat ZBLineKnobHalfWidth = 4;
const CGFloat ZBLineKnobHalfHeight = 4;

namespace {

constexpr CFTypeID kKnobTypeID = 0x5A424B4E;   // 'ZBKN'

}  // namespace

ZBKnob* ZBKnob::knobWithType(int type) { return new ZBKnob(type); }

bool ZBKnob::isTrackableInHostObject() const
{
    switch (type_) {
    case ZBKnobCodeButtonLink:
    case ZBKnobCounterOutlet:
    case ZBKnobActivationOutlet:
    case ZBKnobDeactivationOutlet:
        return false;
    default:
        return true;
    }
}

CFTypeID ZBKnob::typeID() const { return kKnobTypeID; }
