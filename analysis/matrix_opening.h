// Making and opening matrix windows for a timeline window (analysis/matrix/matrix_window.h) and
// live code matrices (analysis/matrix/live_code_signals.h). Main thread only.
#pragma once

#include "analysis/matrix/live_code_signals.h"
#include "analysis/matrix/matrix_window.h"
