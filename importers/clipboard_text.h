// The text that the clipboard importers read: the clipboard's plain-text flavour, decoded as
// Unicode. Main thread only.
#pragma once

#include "platform/cf/string.h"

// A new text, or null when the clipboard holds no text or only an empty one.
CFRef<CFStringRef> IMPORT__Copy_Clipboard_Text();
