#include "core/text/menu_list_text.h"

#include <algorithm>

namespace {

constexpr std::string_view kLineEnds = "\r\v\n";

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The first three fewer than the longest, cut before a character's continuation bytes, and "...".
std::string shortened(std::string_view line)
{
    std::size_t keep = kMenuListItemLongest - 3;
    while (keep > 0 && isContinuationByte(line[keep]))
        --keep;
    return std::string(line.substr(0, keep)) + "...";
}

}  // namespace

std::vector<std::string> MENU_LIST__Lines(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of(kLineEnds, start), text.size());
        if (end > start)
            lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

SInt32 Is_string_already_in_Master_Labels_List_TEXT(std::string_view text, std::string_view label)
{
    const std::vector<std::string> lines = MENU_LIST__Lines(text);
    return std::find(lines.begin(), lines.end(), label) != lines.end() ? 1 : 0;
}

std::vector<MENU_LIST__Item> Create_Menu_Items_from_Master_Labels_List_Text_String(std::string_view text)
{
    std::vector<MENU_LIST__Item> items;
    for (std::string& line : MENU_LIST__Lines(text)) {
        const bool separator = line.find_first_not_of('-') == std::string::npos;
        if (line.size() >= kMenuListItemLongest)
            line = shortened(line);
        items.push_back({std::move(line), !separator});
    }
    return items;
}
