// Tabbing between instances from the main key routing.
#pragma once

#include "platform/cf/types.h"

// Control-Tab: moves the play-head of the front timeline to the start of the next selected visible
// instance after it (Shift: the one before), skipping starts within 0.01 s of it. Nothing while
// capturing. True when the play-head moved.
bool Tab_To_Next_Selected_Instance();
