// Values that one script reads of another script, a code button or a cell, and the places and
// colours of cells that scripts name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A text, its number (absent when the text is not one) and, from a record's own results, an
// instance set of the reading run.
struct KQScriptValues {
    std::optional<std::u16string> string;
    std::optional<double> number;
    std::optional<std::int32_t> instance;
};

// The text as values: the string, and its number when it reads as one (the empty text is 0).
KQScriptValues convertStringToValues(std::u16string_view text);

// A window title given by a script cut to its name proper (the text before the identifier
// separator); none for none.
std::optional<std::u16string> originalTitle(const std::u16string* title);
inline const std::u16string* titleOrNull(const std::optional<std::u16string>& title) { return title ? &*title : nullptr; }

// Whether two names are the same but for letter case.
bool scriptSameIgnoringCase(std::u16string_view a, std::u16string_view b);

// Rows and columns count from 1.
struct KQScriptCellPlace {
    std::int32_t row = 0;
    std::int32_t column = 0;
};

// Components from 0 to 1.
struct KQScriptColour {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
};
