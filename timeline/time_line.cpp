#include "timeline/time_line.h"

// The timeline window draws nothing of its own yet.
void Time_Line__::Update_window() {}
