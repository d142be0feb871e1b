// Shared helpers of the script language tests: UTF-8 in and out, and trees written as text
// ("add(1,'a')", numbers in %g form, strings in quotes, a list node as [..]).
#pragma once

#include "scripting/script_parser.h"
#include "platform/cf/string.h"

#include <cstdio>
#include <string>

inline std::u16string u16(const std::string& text)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return string->characters();
}

inline std::string u8(std::u16string_view text)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        kCFAllocatorDefault, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
    return CFStringToUTF8(string);
}

inline std::string treeText(const STATS__Parser_Tree& node)
{
    std::string text;
    switch (node.kind) {
    case STATS__Parser_Tree::number: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", node.number_value);
        text = buffer;
        break;
    }
    case STATS__Parser_Tree::string:
        text = "'" + u8(node.string_value) + "'";
        break;
    case STATS__Parser_Tree::function:
        text = u8(node.function_name());
        break;
    default:
        text = "list";
        break;
    }
    if (node.num_Links() == 0)
        return node.kind == STATS__Parser_Tree::function ? text + "()" : text;
    text += "(";
    for (int i = 0; i < node.num_Links(); ++i)
        text += (i ? "," : "") + treeText(*node.get_Link(i));
    return text + ")";
}
