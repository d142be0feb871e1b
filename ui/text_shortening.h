// Shortening a byte text (interface encoding) to a drawn width, ending it with dots. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// When the text is wider than the maximum, characters come off its end (never below 2) until it
// and "..." fit, then up to three "." are added, each only while the text is still narrower than
// the maximum. widthOf gives a text's drawn width.
void Limit_Text_Length_To(std::string& text, double maxWidth, const std::function<double(std::string_view)>& widthOf);
// The same measured in the interface font at its standard size.
void Limit_pString_Length_To(std::string& text, double maxWidth);
