// The developer commands that copy labelled instances between rows and split a rushed-behind row
// on the front timeline. Main thread.
#pragma once

#include "model/timeline/row_copies.h"
#include "platform/cf/types.h"

// Developer rows: each asks for its values in an alert and runs on the front timeline, whose rows
// are then redrawn. The result of the copy; -1 without a front timeline or when cancelled.
SInt32 DEVELOPER__Copy_Instances_with_Label();
SInt32 DEVELOPER__Separate_Rushed_Behinds();
