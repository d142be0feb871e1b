// Label paths as scripts see them: an array of texts between the labels tree's outermost group and
// the label. A text between "<" and ">" (three characters at least) carries the special marker; a
// special path has a marked second text and a number, its tag value, first. No state: any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

using LabelTexts = std::vector<std::u16string>;

// Whether the text carries the special marker.
bool q_special_tag(std::u16string_view text);
// The text without its enclosing "<" and ">" when it carries the marker; otherwise the text.
std::u16string_view q_remove_special_markers(std::u16string_view text);
// Whether the path has two texts at least and a marked second one.
bool special_tag(const LabelTexts& path);
// A special path's first text read as a number (0 when it holds none); otherwise the largest double.
double tag_value(const LabelTexts& path);
// A special path without its tag value; any other path unchanged.
LabelTexts get_label_or_special_tag(const LabelTexts& path);
// The order of two paths: -1, 0 or 1. A special path is compared without its tag value, every text
// without its markers, case-sensitively; a path that runs out first comes first.
int compare_label_list(const LabelTexts& a, const LabelTexts& b);
// The path as one line, its texts without markers from the last to the first joined by " ▶ ";
// empty for an empty path.
std::u16string q_label_description(const LabelTexts& path);
