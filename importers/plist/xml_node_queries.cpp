// Lookups in the XML tree for import descriptions.
#include "importers/plist/xml_node_queries.h"

#include "importers/shared/csv_time_getter.h"

#include <algorithm>

using platform::xml::sameText;

namespace {

constexpr std::size_t kMostChildrenSearched = 49;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits at [from, from + count) as a number; a character that is no digit counts as 0.
double digitsAt(const std::string& text, std::size_t from, std::size_t count)
{
    double value = 0;
    for (std::size_t at = from; at < from + count && at < text.size(); ++at)
        value = value * 10 + (isDigit(text[at]) ? text[at] - '0' : 0);
    return value;
}

bool isDecimalNumber(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; }) &&
           std::count(text.begin(), text.end(), '.') <= 1;
}

const std::string_view* nodeName(const XmlNode& node)
{
    return node.kind == platform::xml::NodeKind::document ? nullptr : &node.name;
}

// A value found in one node, not copied: the text, after the character an identifier "/+X..."
// puts in front.
struct NodeValue {
    bool prefixed = false;
    char prefix = 0;
    std::optional<std::string_view> text;

    explicit operator bool() const { return text.has_value(); }
    bool operator==(std::string_view other) const
    {
        if (!prefixed)
            return sameText(*text, other);
        return other.size() == text->size() + 1 && other[0] == prefix && sameText(other.substr(1), *text);
    }
    std::string value() const { return prefixed ? prefix + std::string(*text) : std::string(*text); }
};

bool isPrefixed(std::string_view identifier)
{
    return identifier.size() >= 4 && identifier[0] == '/' && identifier[1] == '+';
}

// What an identifier names in the node alone, before any prefix of "/+X..." is put in front.
std::optional<std::string_view> lookup(std::string_view identifier, const XmlNode& node)
{
    if (isPrefixed(identifier))
        identifier.remove_prefix(3);
    const std::string_view* firstChild = node.firstChildText();
    if (!firstChild)
        return node.attribute(identifier);
    // One pass over the attributes: the first of that name, else whether a value names it.
    bool valueNamesIt = false;
    for (const platform::xml::TreeAttribute& attribute : node.attributes) {
        if (sameText(attribute.name, identifier))
            return attribute.value;
        valueNamesIt = valueNamesIt || sameText(attribute.value, identifier);
    }
    const std::string_view* name = nodeName(node);
    if (valueNamesIt || (name && sameText(*name, identifier)))
        return *firstChild;
    return std::nullopt;
}

NodeValue valueOfLookup(std::string_view identifier, std::optional<std::string_view> found)
{
    if (isPrefixed(identifier))
        return {true, identifier[2], found};
    return {false, 0, found};
}

NodeValue valueAt(std::string_view identifier, const XmlNode& node)
{
    return valueOfLookup(identifier, lookup(identifier, node));
}

NodeValue firstValue(const std::string& identifier, const XmlNode* tree, int depth, bool timecodeIsNone)
{
    if (!tree)
        return {};
    if (const NodeValue found = valueAt(identifier, *tree))
        return timecodeIsNone && found == "TIMECODE" ? NodeValue{} : found;
    if (depth == 0 || tree->children.empty() || tree->children.size() > kMostChildrenSearched)
        return {};
    for (const XmlNode* child : tree->children)
        if (const NodeValue found = firstValue(identifier, child, depth - 1, timecodeIsNone))
            return found;
    return {};
}

// containsChildHierarchy, with the value of the pattern's first identifier in the node when it is
// known already.
bool containsHierarchy(const XmlNode* tree, std::span<const std::string> pattern, const NodeValue* head = nullptr)
{
    if (pattern.empty())
        return true;
    if (tree) {
        if (const NodeValue value = head ? *head : valueAt(pattern[0], *tree)) {
            if (pattern.size() > 1 && value == pattern[1] && containsHierarchy(tree, pattern.subspan(2)))
                return true;
            if (containsHierarchy(tree, pattern.subspan(1)))
                return true;
        }
    }
    const std::string_view* name = tree ? nodeName(*tree) : nullptr;
    if (!name || !sameText(*name, pattern[0]))
        return false;
    const auto rest = pattern.subspan(1);
    if (rest.empty())
        return true;
    return std::any_of(tree->children.begin(), tree->children.end(),
                       [&](const auto& child) { return containsHierarchy(child, rest); });
}

}  // namespace

XmlNodeQueries::XmlNodeQueries(std::string importType, std::vector<std::string> ignoreKeys)
    : timecodeIsNone_(importType == "Champion_data_AFL__custom"),
      ignoreKeys_(std::move(ignoreKeys))
{
}

std::optional<std::string> XmlNodeQueries::valueInNode(const std::string& identifier, const XmlNode& node) const
{
    const NodeValue found = valueAt(identifier, node);
    return found ? std::optional(found.value()) : std::nullopt;
}

std::optional<std::string> XmlNodeQueries::valueForIdentifier(const std::string& identifier, const XmlNode* tree,
                                                              int depth) const
{
    const NodeValue found = firstValue(identifier, tree, depth, timecodeIsNone_);
    return found ? std::optional(found.value()) : std::nullopt;
}

std::vector<XmlNodeValues> XmlNodeQueries::valuesForIdentifiers(
    const std::vector<std::pair<std::string, std::string>>& identifiers, const XmlNode* tree, int depth) const
{
    std::vector<XmlNodeValues> found;
    if (tree)
        collectValues(identifiers, *tree, depth, found);
    return found;
}

void XmlNodeQueries::collectValues(const std::vector<std::pair<std::string, std::string>>& identifiers,
                                   const XmlNode& node, int depth, std::vector<XmlNodeValues>& found) const
{
    XmlNodeValues values;
    for (const auto& [name, identifier] : identifiers)
        if (const NodeValue value = valueAt(identifier, node))
            values.emplace_back(name, value.value());
    const bool ignored = std::any_of(values.begin(), values.end(), [&](const auto& value) {
        return std::find(ignoreKeys_.begin(), ignoreKeys_.end(), value.second) != ignoreKeys_.end();
    });
    if (!values.empty() && !ignored)
        found.push_back(std::move(values));
    if (depth != 0)
        for (const auto& child : node.children)
            collectValues(identifiers, *child, depth - 1, found);
}

bool XmlNodeQueries::doParentTagsMatch(const std::vector<std::string>& names, const XmlNode* tree) const
{
    const XmlNode* node = tree;
    for (const std::string& name : names) {
        if (!node)
            return true;
        const std::string_view* own = nodeName(*node);
        if (!own || !sameText(*own, name))
            return false;
        node = node->parent;
    }
    return true;
}

bool XmlNodeQueries::doChildTagsMatch(const std::vector<std::vector<std::string>>& patterns, const XmlNode* tree) const
{
    PatternHead head;
    return doChildTagsMatch(patterns, tree, head);
}

bool XmlNodeQueries::doChildTagsMatch(const std::vector<std::vector<std::string>>& patterns, const XmlNode* tree,
                                      PatternHead& head) const
{
    if (!tree)
        return true;
    return std::all_of(patterns.begin(), patterns.end(), [&](const std::vector<std::string>& pattern) {
        if (pattern.empty())
            return true;
        if (head.node != tree || !sameText(head.identifier, pattern[0]))
            head = {tree, pattern[0], lookup(pattern[0], *tree)};
        const NodeValue value = valueOfLookup(pattern[0], head.found);
        return containsHierarchy(tree, pattern, &value);
    });
}

bool XmlNodeQueries::containsChildHierarchy(const XmlNode* tree, std::span<const std::string> pattern) const
{
    return containsHierarchy(tree, pattern);
}

double timeStringToDouble(const std::optional<std::string>& text)
{
    if (!text)
        return 0;
    const std::string& t = *text;
    if (isDecimalNumber(t))
        return CSVScanDouble(t).value_or(0);
    auto colonAt = [&](std::size_t at) { return at < t.size() && t[at] == ':'; };
    switch (t.size()) {
    case 4:
        return colonAt(1) ? digitsAt(t, 0, 1) * 60 + digitsAt(t, 2, 2) : -1;
    case 5:
        return colonAt(2) ? digitsAt(t, 0, 2) * 60 + digitsAt(t, 3, 2) : -1;
    case 8:
        return colonAt(2) || colonAt(5) ? digitsAt(t, 0, 2) * 3600 + digitsAt(t, 3, 2) * 60 + digitsAt(t, 6, 2) : -1;
    case 11:
        return colonAt(2) && colonAt(5) && colonAt(8)
                   ? digitsAt(t, 0, 2) * 3600 + digitsAt(t, 3, 2) * 60 + digitsAt(t, 6, 2)
                   : 0;
    default:
        break;
    }
    const double timeOfDay = digitsAt(t, 11, 2) * 3600 + digitsAt(t, 14, 2) * 60 + digitsAt(t, 17, 2);
    switch (t.size()) {
    case 19:
    case 20:
    case 25:
        return timeOfDay;
    case 21:
    case 27:
        return timeOfDay + digitsAt(t, 20, 1) / 10;
    case 22:
    case 28:
        return timeOfDay + digitsAt(t, 20, 2) / 100;
    case 23:
    case 29:
        return timeOfDay + digitsAt(t, 20, 3) / 1000;
    default:
        return -1;
    }
}

std::string add0ToStartOfSingleNumberString(const std::string& text)
{
    return text.size() == 1 && isDigit(text[0]) ? "0" + text : text;
}
