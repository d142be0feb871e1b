// The text that the clipboard importers read: the clipboard's plain-text flavour, decoded as
// Unicode. Main thread only.
#pragma once

#include "platform/cf/string.h"

#include <optional>
#include <string>

// A new text, or null when the clipboard holds no text or only an empty one.
CFRef<CFStringRef> IMPORT__Copy_Clipboard_Text();
// The same text's characters, for a reader that changes them in place; none as null above.
std::optional<std::u16string> IMPORT__Clipboard_Characters();
