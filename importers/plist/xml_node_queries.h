// The lookups that import descriptions make in a parsed XML tree: the value of an identifier in a
// node and below it, several values per node over a subtree, parent names, child patterns, and the
// seconds of the time texts that providers write. An identifier names an attribute, an attribute
// value (giving the node's first-child text) or an element name (likewise); "/+Xname" looks name
// up and puts X in front of what is found. Comparisons are exact. Depth: 0 the node alone, n the
// node and n levels below, negative the whole subtree. Any thread.
#pragma once

#include "platform/xml/xml_tree.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using XmlNode = platform::xml::TreeNode;

// Name → value of the identifiers found in one node.
using XmlNodeValues = std::vector<std::pair<std::string, std::string>>;

class XmlNodeQueries {
public:
    XmlNodeQueries(std::string importType, std::vector<std::string> ignoreKeys);

    // The first value found, the node before its children; a node with 50 children or more is not
    // searched below.
    std::optional<std::string> valueForIdentifier(const std::string& identifier, const XmlNode* tree, int depth) const;
    // The value in the node alone.
    std::optional<std::string> valueInNode(const std::string& identifier, const XmlNode& node) const;
    // One entry per node of the subtree (pre-order, to the depth) where an identifier has a value,
    // unless one of its values is an ignored key.
    std::vector<XmlNodeValues> valuesForIdentifiers(const std::vector<std::pair<std::string, std::string>>& identifiers,
                                                    const XmlNode* tree, int depth) const;
    // The names, from the node's own upwards, all match its ancestors' (running out of either
    // matches).
    bool doParentTagsMatch(const std::vector<std::string>& names, const XmlNode* tree) const;
    // The lookup of the first identifier of a pattern in the node tried last, kept for the next
    // pattern of the same head: the codes tried at one node ask it again and again. A walk keeps one
    // for its tree; the identifier views the pattern, which must outlive it.
    struct PatternHead {
        const XmlNode* node = nullptr;
        std::string_view identifier;
        std::optional<std::string_view> found;
    };
    // Every pattern holds for the node.
    bool doChildTagsMatch(const std::vector<std::vector<std::string>>& patterns, const XmlNode* tree) const;
    bool doChildTagsMatch(const std::vector<std::vector<std::string>>& patterns, const XmlNode* tree,
                          PatternHead& head) const;
    bool containsChildHierarchy(const XmlNode* tree, std::span<const std::string> pattern) const;

private:
    void collectValues(const std::vector<std::pair<std::string, std::string>>& identifiers, const XmlNode& node,
                       int depth, std::vector<XmlNodeValues>& found) const;

    // Whether a found "TIMECODE" counts as none (Champion Data's custom files).
    bool timecodeIsNone_ = false;
    std::vector<std::string> ignoreKeys_;
};

// Seconds of a time text: a plain decimal number, M:SS, MM:SS, HH:MM:SS, HH:MM:SS:FF (frames
// ignored) or the time of day of an ISO 8601 date and time with up to three decimals; none gives
// 0; a text of another shape −1.
double timeStringToDouble(const std::optional<std::string>& text);
// "0" put before a text of one digit.
std::string add0ToStartOfSingleNumberString(const std::string& text);
