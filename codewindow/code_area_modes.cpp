// Entering and leaving coding mode: the button area keeps no more than its mode flag yet.
#include "codewindow/code_area_control.h"

void CodeAreaControl_XB::prv_switchToCodingMode() {}

void CodeAreaControl_XB::prv_switchToEditingMode() {}
