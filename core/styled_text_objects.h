// Plain functions on styled text objects: copying styled contents from one object to another.
// Main thread.
#pragma once

#include "platform/appkit/styled_text.h"
#include "platform/cf/types.h"

// Appends the source's units start..end to the destination with their styles and pictures. A
// negative start or end starts at 0; an end of 0 or past the text ends at the text's end, a
// negative one copies nothing. Nothing for a null object. 0.
SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination, long start, long end);
// The same for the whole source text.
SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination);
