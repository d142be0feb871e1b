// Pieces of imported text lines: the fields between separators and digits read one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Every piece between separators, empty ones included; the whole text when it has none.
std::vector<std::string> Import_Split_At(const std::string& text, char separator);
// The digit at the position; 0 for another character or a position past the end.
int Import_Digit_At(const std::string& text, std::size_t at);
