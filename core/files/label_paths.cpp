#include "core/files/label_paths.h"

#include <cstdlib>
#include <limits>

bool q_special_tag(std::u16string_view text)
{
    return text.size() > 2 && text.front() == u'<' && text.back() == u'>';
}

std::u16string_view q_remove_special_markers(std::u16string_view text)
{
    return q_special_tag(text) ? text.substr(1, text.size() - 2) : text;
}

bool special_tag(const LabelTexts& path)
{
    return path.size() >= 2 && q_special_tag(path[1]);
}

double tag_value(const LabelTexts& path)
{
    if (!special_tag(path))
        return std::numeric_limits<double>::max();
    std::string digits;
    for (char16_t c : path.front()) {
        if (c > 0x7F)
            break;
        digits.push_back(static_cast<char>(c));
    }
    return std::strtod(digits.c_str(), nullptr);
}

LabelTexts get_label_or_special_tag(const LabelTexts& path)
{
    if (special_tag(path))
        return {path.begin() + 1, path.end()};
    return path;
}

int compare_label_list(const LabelTexts& a, const LabelTexts& b)
{
    if (&a == &b)
        return 0;
    std::size_t i = special_tag(a) ? 1 : 0;
    std::size_t j = special_tag(b) ? 1 : 0;
    for (; i < a.size() && j < b.size(); ++i, ++j) {
        const int order = q_remove_special_markers(a[i]).compare(q_remove_special_markers(b[j]));
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    if (i == a.size())
        return j == b.size() ? 0 : -1;
    return 1;
}

std::u16string q_label_description(const LabelTexts& path)
{
    std::u16string text;
    for (auto item = path.rbegin(); item != path.rend(); ++item) {
        if (item != path.rbegin())
            text += u" \u25B6 ";
        text += q_remove_special_markers(*item);
    }
    return text;
}
