// Pen modes of the current port: the normal copy mode, and blend, in which everything drawn is laid
// over what is there with the opacity of the blend colour's red component (0 to 65,535).
// PenNormal (quickdraw.h) restores the copy mode. Main thread.
#pragma once

#include "platform/toolbox/quickdraw.h"

inline constexpr SInt16 patCopy = 8;
inline constexpr SInt16 blend = 32;

// Nothing without a current port.
void PenMode(SInt16 mode);
void OpColor(const RGBColor* color);
SInt16 GetPortPenMode(CGrafPtr port);
