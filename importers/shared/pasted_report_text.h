// Text helpers of the pasted play-by-play reports, on UTF-8 text (and one on UTF-16 text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest line, in characters, that the readers of pasted reports take apart: a longer one is
// no line of any report they read, and is passed by.
inline constexpr std::size_t kLongestReportLine = 64 * 1024;

// The pieces between the newline characters (line feed, carriage return, next line and the
// Unicode line and paragraph separators), empty pieces included.
std::vector<std::string> ReportLines(std::string_view text);
std::string TrimSpacesAndTabs(std::string_view text);
std::string TrimCharacters(std::string_view text, std::string_view characters);
// The pieces between every space or tab, empty ones included.
std::vector<std::string> SplitAtSpacesAndTabs(std::string_view text);
// "Surname, G." of a surname and the first character of a given name.
std::string SurnameAndInitial(const std::string& surname, const std::string& given);
// Whether needle occurs in text, regardless of case.
bool ContainsIgnoringCase(std::string_view text, std::string_view needle);
// The names in the order of the localized comparison that ignores case.
std::vector<std::string> SortedIgnoringCase(std::vector<std::string> names);
// The spaces of a pasted table tidied in one pass: leading spaces and runs of spaces go, a space
// before a carriage return goes (from the third character on), and a colon followed by three
// characters at or above ':' (a label glued to its word) gets a space after it; with dropNul, NUL
// characters go as well.
void TidyReportSpaces(std::u16string& text, bool dropNul);
