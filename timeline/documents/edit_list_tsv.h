// The tab-separated edit list: a header line, then one line per visible instance in order of start
// across all rows (as the XML edit list): start and end as HH:MM:SS:FF, row name, number in its
// row, number of visible labels, then the label names. A tab follows every field, a carriage return
// ends every line; after every 100th label of an instance the line breaks and the next one starts
// with five empty fields. Texts are bytes in the interface language's encoding, unquoted.
#pragma once

#include <string>

class Time_Line__;

// The labels on one line before it breaks.
inline constexpr int kEditListLabelsPerLine = 100;

// The whole list as the bytes of its file.
std::string EDIT_LIST__Edit_List_Bytes(const Time_Line__& timeline);
