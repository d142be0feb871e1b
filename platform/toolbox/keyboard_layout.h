// The keyboard layout: the character that a key gives. The layout is fixed to US English, over
// the platform's virtual key codes that the keyboard mapping of the layer produces.
#pragma once

#include "platform/cf/types.h"

#include <optional>
#include <string>

namespace platform::keyboard {

// The character of the key pressed without modifiers and without dead-key processing (control
// characters included, such as 0x03 for the keypad's enter key); nothing when the key gives none,
// as modifier keys do.
std::optional<UniChar> unmodifiedCharacter(UInt16 keyCode);

// The language of the text input method now in use ("ja", "zh", "en"…); empty without one.
std::string inputMethodLanguage();

}  // namespace platform::keyboard
