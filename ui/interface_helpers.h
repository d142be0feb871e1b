// Small helpers that several windows share: the up-arrow key and numbers as exports write them.
// Main thread only, except the number text (any thread).
#pragma once

#include "platform/cf/string.h"
#include "platform/cf/types.h"
#include "platform/toolbox/windows/controls.h"
#include "platform/toolbox/windows/window.h"

// 1 while the up-arrow key (virtual key code 126) is held down, else 0.
Boolean Up_Arrow_Key();

// A new string that the caller releases: the number with at most 7 decimals, "." as separator,
// no grouping and no trailing zeros.
CFStringRef double_to_CFStr_removing_trailing_zeros(double number);

// Does nothing: the older capture window calls it as a recording starts.
void SetUp_RTC_Window_As_capturing_Is_Stopped();
