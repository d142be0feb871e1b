// The transform that instance times pass through when they are stored in a timeline document, the
// XML edit list or the capture share file, and its inverse when they are read back. A small
// integer, the selector (Time_Line__::time_transform_selector, the document's "wob" value),
// chooses it. Selectors 0 and 6 leave times unchanged, bit for bit; every other selector applies
// a fixed, strictly increasing transform that KQWobLoad reverses to the precision of double
// arithmetic (all selectors outside 0 to 6 share one). This program always writes with selector
// 0, so its documents hold plain times. Readers refuse documents whose selector is above 5.
#pragma once

#include "platform/cf/types.h"

// The selector to write with: always 0.
SInt32 KQGetRandomWobValue();
// The value to store for a time in seconds.
double KQWobSave(double time, SInt32 selector);
// The time in seconds for a stored value.
double KQWobLoad(double stored, SInt32 selector);
