// The code rules applied to one element of the walk: tests, pending ends, the end-of-period item
// and the event item with its labels, colour, row name and times.
#include "importers/rules/import_subclass.h"

#include <algorithm>

namespace {

using platform::xml::NodeKind;

// Siblings are searched below these child counts, so that big parents stay cheap.
constexpr std::size_t kSearchedChildren = 19;
constexpr std::size_t kSearchedLabelSiblings = 20;

constexpr char kCombinedMark = '\x03';
constexpr const char* kRemoved = "remove me";

// "/+X name": the name proper and the character put in front of its value.
struct PrefixedName {
    std::string name;
    std::string prefix;

    explicit PrefixedName(const std::string& written)
    {
        if (written.size() >= 3 && written.compare(0, 2, "/+") == 0) {
            prefix = written.substr(2, 1);
            name = written.substr(3);
        } else {
            name = written;
        }
    }
};

bool hasAttributes(const RuleNode& node)
{
    return node.kind == NodeKind::element && !node.attributes.empty();
}

std::optional<std::string> attributeValue(const RuleNode& node, const std::string& name)
{
    if (!hasAttributes(node))
        return std::nullopt;
    const std::optional<std::string_view> value = node.attribute(name);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> prefixedValue(const RuleNode& node, const std::optional<std::string>& written)
{
    if (!written)
        return std::nullopt;
    const PrefixedName name(*written);
    const auto value = attributeValue(node, name.name);
    return value ? std::optional(name.prefix + *value) : std::nullopt;
}

std::string combined(const std::optional<std::string>& group, const std::string& label)
{
    return group ? std::string(1, kCombinedMark) + *group + kCombinedMark + label : label;
}

bool listed(const std::vector<std::string>& list, const std::string& value)
{
    return std::ranges::find(list, value) != list.end();
}

// "<>name": the name, replaced by the text of each node of that name among the nodes, in order.
void resolveFromNodes(std::string& name, const platform::xml::TreeChildren* nodes)
{
    if (name.size() < 3 || name.compare(0, 2, "<>") != 0)
        return;
    name.erase(0, 2);
    for (std::size_t i = 0; nodes && i < nodes->size(); ++i)
        if (const std::string_view* text = (*nodes)[i]->firstChildText(); text && (*nodes)[i]->name == name)
            name = *text;
}

bool attributesMatch(const CodeRule& rule, const RuleNode& node)
{
    if (!rule.xmlAttributes || !hasAttributes(node))
        return true;
    std::size_t matches = 0;
    for (const RuleXMLAttribute& wanted : *rule.xmlAttributes)
        for (const platform::xml::TreeAttribute& attribute : node.attributes)
            matches += wanted.title && wanted.value && attribute.name == *wanted.title && attribute.value == *wanted.value;
    return matches == rule.xmlAttributes->size();
}

// The labels of one entry of "Label attributes" from one node's attributes.
void labelsFromAttributes(const RuleLabelAttribute& entry, const RuleNode& node, bool groupFallback,
                          std::vector<std::string>& labels)
{
    const auto group = prefixedValue(node, entry.groupAttribute);
    auto label = prefixedValue(node, entry.label);
    if (entry.label && entry.groupAttribute && group && PrefixedName(*entry.label).name == PrefixedName(*entry.groupAttribute).name &&
        !PrefixedName(*entry.groupAttribute).prefix.empty())
        label = group;
    const auto ignored = [&](const std::optional<std::string>& value) { return value && listed(entry.ignoreGroups, *value); };
    if (group && label) {
        if (!ignored(group) && !ignored(label))
            labels.push_back(combined(group, *label));
    } else if (groupFallback && entry.group && label) {
        if (!ignored(entry.group) && !ignored(label))
            labels.push_back(combined(entry.group, *label));
    } else if (group || label) {
        if (!ignored(group ? group : label))
            labels.push_back(*(group ? group : label));
    }
}

}  // namespace

bool Import_Subclass::tags_Array_Matches_XML_Heirachy(const std::vector<std::string>& tags,
                                                      const std::vector<std::string>& hierarchy)
{
    for (std::size_t i = 0; i < std::min<std::size_t>(tags.size(), 2); ++i)
        if (i >= hierarchy.size() || tags[i] != hierarchy[i])
            return false;
    return true;
}

std::optional<ImportColour> Import_Subclass::colourForValue(const std::string& value, std::optional<ImportColour> colour)
{
    if (c_default_colors_dictionary)
        if (const auto known = c_default_colors_dictionary->find(value);
            known != c_default_colors_dictionary->end() && known->second)
            colour = known->second;
    if (colour)
        return colour;
    if (default_colors_used < rules.defaultColours.size()) {
        colour = rules.defaultColours[default_colors_used];
        if (c_default_colors_dictionary)
            (*c_default_colors_dictionary)[value] = colour;
    }
    ++default_colors_used;
    return colour;
}

void Import_Subclass::endWaitingItems(const RuleNode& node)
{
    if (!hasAttributes(node))
        return;
    for (const platform::xml::TreeAttribute& attribute : node.attributes) {
        const auto waiting = c_attribute_end_array.find(std::string(attribute.value));
        if (waiting == c_attribute_end_array.end())
            continue;
        for (const std::size_t index : waiting->second) {
            ImportItem& item = import_items_array[index];
            if (item.code)
                resolveFromNodes(*item.code, &node.children);
            item.lagTime = item.lagTimeToAdd + c_last_event_time;
        }
    }
}

void Import_Subclass::applyEndTags(const CodeRule& rule, const RuleNode* parent)
{
    const RuleNode* grandparent = parent ? parent->parent : nullptr;
    const auto* parentSiblings =
        grandparent && grandparent->children.size() <= kSearchedChildren ? &grandparent->children : nullptr;
    std::optional<std::string> code = rule.codeName;
    if (code)
        resolveFromNodes(*code, parentSiblings);
    std::optional<ImportColour> colour = rule.colour;
    for (std::size_t i = 0; parentSiblings && rule.colourTag && i < parentSiblings->size(); ++i)
        if (const std::string_view* text = (*parentSiblings)[i]->firstChildText(); text && (*parentSiblings)[i]->name == *rule.colourTag)
            colour = colourForValue(std::string(*text), colour);
    ImportItem item;
    item.leadTime = 0;
    item.lagTime = c_last_event_time;
    item.code = code;
    item.codeSuffix = rule.codeSuffix;
    item.period = c_last_period;
    item.colour = colour;
    import_items_array.push_back(std::move(item));
}

bool Import_Subclass::applyCodeRule(const CodeRule& rule, const RuleNode& node, const RuleNode* parent,
                                    std::size_t parentChildCount, const std::vector<std::string>& hierarchy,
                                    bool& cancelled)
{
    if (!tags_Array_Matches_XML_Heirachy(rule.tags, hierarchy) || !attributesMatch(rule, node))
        return true;
    const std::size_t n = parentChildCount;
    const auto* siblings = parent ? &parent->children : nullptr;
    long lead = 0, lag = 0;
    if (rule.leadTime && rule.lagTime) {
        lead = *rule.leadTime;
        lag = *rule.lagTime;
        if (lead == 0 && lag == 0)
            lead = 2, lag = 5;
    }
    std::vector<std::string> labels;
    for (const RuleLabelAttribute& entry : rule.labelAttributes) {
        labelsFromAttributes(entry, node, true, labels);
        const std::size_t children = node.children.size();
        for (std::size_t i = 1; children >= 2 && children <= kSearchedChildren && i < children; ++i)
            if (hasAttributes(*node.children[i]))
                labelsFromAttributes(entry, *node.children[i], false, labels);
    }
    std::optional<ImportColour> colour = rule.colour;
    if (rule.colourTag)
        if (const auto value = attributeValue(node, *rule.colourTag))
            colour = colourForValue(*value, colour);

    const auto addTagLabels = [&](const RuleLabelTag& tag, const RuleNode& holder, std::string& code) {
        const std::string_view* text = holder.firstChildText();
        if (!text || !tag.label || holder.name != *tag.label)
            return;
        if (tag.separator && !tag.separator->empty()) {
            for (std::size_t from = 0;;) {
                const std::size_t at = text->find(*tag.separator, from);
                labels.push_back(combined(tag.group, std::string(text->substr(from, at == std::string::npos ? at : at - from))));
                if (at == std::string::npos)
                    break;
                from = at + tag.separator->size();
            }
            return;
        }
        const std::string label(*text);
        labels.push_back(combined(tag.group, label));
        if (listed(rule.notLabels, label)) {
            cancelled = true;
            code = kRemoved;
        }
    };

    bool matched = false;
    std::string code = rule.codeName.value_or("");
    for (const auto& child : node.children) {
        const bool any = rule.primaryTag && *rule.primaryTag == "<NONE>";
        if (!rule.primaryTag || (!any && child->name != *rule.primaryTag))
            continue;
        matched = true;
        if (rule.codeName) {
            if (code == "<next_tag>") {
                code = child->name;
                if (code == "null")
                    return false;
            }
            for (const RuleLabelTag& tag : rule.labelTags) {
                for (const auto& each : node.children)
                    addTagLabels(tag, *each, code);
                for (std::size_t i = 0; siblings && n <= kSearchedLabelSiblings && i < siblings->size(); ++i)
                    addTagLabels(tag, *(*siblings)[i], code);
            }
            for (std::size_t i = 0; siblings && rule.colourTag && n >= 1 && n <= kSearchedChildren && i < siblings->size(); ++i)
                if (const std::string_view* text = (*siblings)[i]->firstChildText(); text && (*siblings)[i]->name == *rule.colourTag)
                    colour = colourForValue(std::string(*text), colour);
            resolveFromNodes(code, siblings && n <= kSearchedChildren ? siblings : nullptr);
        }
        if (any)
            break;
    }

    std::optional<std::string> prefix;
    if (rule.codeNamePrefixAttribute && hasAttributes(node)) {
        const PrefixedName wanted(*rule.codeNamePrefixAttribute);
        std::string lookedUp = wanted.name;
        for (const platform::xml::TreeAttribute& attribute : node.attributes)
            if (attribute.name == lookedUp)
                lookedUp = *(prefix = wanted.prefix + std::string(attribute.value));
    }
    if (const auto named = prefixedValue(node, rule.codeNameAttribute))
        code = *named;
    for (std::size_t i = 0; rule.codePrefixTag && siblings && n >= 1 && n <= kSearchedChildren && i < siblings->size(); ++i)
        if (const std::string_view* text = (*siblings)[i]->firstChildText(); text && (*siblings)[i]->name == *rule.codePrefixTag)
            prefix = std::string(*text);

    const bool hasCode = !code.empty();
    if (matched && (hasCode || (prefix && !prefix->empty())) && !cancelled && c_last_period >= 1 && c_last_period <= 9) {
        ImportItem item;
        item.labels = std::move(labels);
        if (hasCode)
            item.code = code;
        item.colour = colour;
        item.leadTime = c_last_event_time - lead;
        item.lagTime = lag == -1 ? -1 : c_last_event_time + lag;
        item.period = c_last_period;
        item.codeNamePrefix = prefix;
        item.codeSuffix = rule.codeSuffix;
        if (rule.endAttributeValueTag && hasCode && hasAttributes(node)) {
            item.lagTimeToAdd = lag;
            for (const platform::xml::TreeAttribute& attribute : node.attributes)
                if (attribute.name == *rule.endAttributeValueTag)
                    c_attribute_end_array[std::string(attribute.value)].push_back(import_items_array.size());
        }
        import_items_array.push_back(std::move(item));
    }
    if (rule.mergeInstances && hasCode) {
        ImportItem named;
        named.code = code;
        named.codeNamePrefix = prefix;
        named.codeSuffix = rule.codeSuffix;
        if (const std::string row = rowNameOf(named); !listed(row_names_to_merge, row))
            row_names_to_merge.push_back(row);
    }
    return true;
}

int Import_Subclass::is_xml_tree_a_code_row_type(const RuleNode& node, const RuleNode* parent,
                                                 std::size_t parentChildCount)
{
    const std::vector<std::string> hierarchy{std::string(node.name), parent ? std::string(parent->name) : std::string()};
    bool cancelled = false;
    for (const CodeRule& rule : rules.codes) {
        endWaitingItems(node);
        if (rule.endTags && tags_Array_Matches_XML_Heirachy(*rule.endTags, hierarchy))
            applyEndTags(rule, parent);
        if (!applyCodeRule(rule, node, parent, parentChildCount, hierarchy, cancelled))
            return 1;
    }
    return 0;
}
