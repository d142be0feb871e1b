// Shortening a byte text (interface encoding) to a drawn width, ending it with dots. Main thread.
#pragma once

#include "core/text/pen_text.h"

#include <string>

// Limit_Text_Length_To measured in the interface font at its standard size.
void Limit_pString_Length_To(std::string& text, double maxWidth);
