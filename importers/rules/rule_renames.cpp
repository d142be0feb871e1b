// The renames collected in the walk, the merge of listed rows, the renaming of the items and the
// group rules.
#include "importers/rules/import_subclass.h"

#include <algorithm>

namespace {

constexpr char kRenamedGroupMark = '\x03';

// "7 Smith" becomes "07 Smith".
std::string paddedReplacement(const std::string& text)
{
    const bool digitThenBlank = text.size() >= 2 && text[0] >= '0' && text[0] <= '9' && text[1] == ' ';
    return digitThenBlank ? "0" + text : text;
}

std::string joinedWithBlanks(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

// A child's text that may stand for a key or a replacement: none for no text and for "null".
std::optional<std::string> usableText(const RuleNode& node)
{
    const std::string_view* text = node.firstChildText();
    return text && *text != "null" ? std::optional(std::string(*text)) : std::nullopt;
}

}  // namespace

std::string Import_Subclass::rowNameOf(const ImportItem& item)
{
    std::vector<std::string> parts;
    for (const auto* part : {&item.codeNamePrefix, &item.code, &item.codeSuffix})
        if (*part)
            parts.push_back(**part);
    return joinedWithBlanks(parts);
}

std::string Import_Subclass::renamed(const std::string& text) const
{
    const auto found = c_rename_dictionary.find(text);
    return found == c_rename_dictionary.end() ? text : found->second;
}

int Import_Subclass::is_xml_tree_a_rename_tree_type(const RuleNode& node)
{
    const std::vector<std::string> hierarchy{std::string(node.name),
                                             node.parent ? std::string(node.parent->name) : std::string()};
    for (const RenameRule& rule : rules.renames) {
        if (!tags_Array_Matches_XML_Heirachy(rule.tags, hierarchy) || !rule.replaceTag || node.children.empty())
            continue;
        std::optional<std::string> key;
        if (node.kind == platform::xml::NodeKind::element)
            if (const std::optional<std::string_view> value = node.attribute(*rule.replaceTag))
                key = std::string(*value);
        std::map<std::string, std::string> parts;
        std::optional<std::string> replacement;
        const std::vector<std::string> withTags = rule.withTags.value_or(std::vector<std::string>{});
        for (const auto& child : node.children) {
            if (child->name == "null")
                return 1;
            const std::string_view* text = child->firstChildText();
            if (child->name == *rule.replaceTag && !(key = usableText(*child)))
                return 1;
            for (const platform::xml::TreeAttribute& attribute : child->attributes)
                if (text && std::ranges::find(withTags, attribute.value) != withTags.end())
                    parts[std::string(attribute.value)] = *text;
            if (text && std::ranges::find(withTags, child->name) != withTags.end())
                parts[std::string(child->name)] = *text;
            if (rule.withTag && child->name == *rule.withTag && !(replacement = usableText(*child)))
                return 1;
        }
        if (rule.withTags) {
            std::vector<std::string> found;
            for (const std::string& tag : withTags)
                if (const auto part = parts.find(tag); part != parts.end())
                    found.push_back(part->second);
            replacement = found.empty() ? std::nullopt : std::optional(joinedWithBlanks(found));
        }
        if (key && replacement)
            c_rename_dictionary[*key] = *replacement;
    }
    return 0;
}

int Import_Subclass::merge_instances_that_overlap_and_are_listed_in_row_names_to_merge_array()
{
    // Only items of one row name and period meet: each name's items are grouped by period once, and
    // every group is merged in list order.
    std::vector<std::string> names;
    names.reserve(import_items_array.size());
    for (const ImportItem& item : import_items_array)
        names.push_back(rowNameOf(item));
    for (const std::string& name : row_names_to_merge) {
        std::map<long, std::vector<std::size_t>> periods;
        for (std::size_t i = 0; i < import_items_array.size(); ++i)
            if (names[i] == name)
                periods[import_items_array[i].period].push_back(i);
        for (const auto& [period, members] : periods)
            mergeOverlaps(members);
    }
    return 0;
}

void Import_Subclass::mergeOverlaps(const std::vector<std::size_t>& members)
{
    const auto within = [](long time, const ImportItem& span) { return time >= span.leadTime && time <= span.lagTime; };
    for (std::size_t a : members) {
        if (import_items_array[a].deleteRow)
            continue;
        const ImportItem taken = import_items_array[a];
        for (std::size_t b : members) {
            ImportItem& other = import_items_array[b];
            ImportItem& item = import_items_array[a];
            if (b == a || other.deleteRow)
                continue;
            if (within(taken.leadTime, other)) {
                item.leadTime = other.leadTime;
                item.lagTime = std::max(item.lagTime, other.lagTime);
            } else if (within(taken.lagTime, other)) {
                item.lagTime = other.lagTime;
                item.leadTime = std::min(item.leadTime, other.leadTime);
            } else {
                continue;
            }
            other.code = "remove me";
            other.deleteRow = true;
            if (item.labels && other.labels)
                item.labels->insert(item.labels->end(), other.labels->begin(), other.labels->end());
        }
    }
}

int Import_Subclass::rename_all_rows_as_required()
{
    const auto replacedOrSame = [&](const std::string& text) { return paddedReplacement(renamed(text)); };
    for (ImportItem& item : import_items_array) {
        std::string code = item.code.value_or("");
        if (c_rename_dictionary.contains(code))
            code = replacedOrSame(code);
        if (item.codeNamePrefix) {
            const std::string prefix = renamed(*item.codeNamePrefix);
            code = prefix + (prefix.empty() ? "" : " ") + code;
        }
        if (item.codeSuffix)
            code += (code.empty() ? "" : " ") + renamed(*item.codeSuffix);
        if (item.code || !code.empty())
            item.code = code;
        if (!item.labels)
            continue;
        for (std::string& label : *item.labels) {
            const std::size_t second = label.size() >= 2 && label[0] == kRenamedGroupMark ? label.find(kRenamedGroupMark, 1)
                                                                                       : std::string::npos;
            if (second != std::string::npos) {
                const std::string text = label.substr(second + 1);
                label = std::string(1, kRenamedGroupMark) + renamed(label.substr(1, second - 1)) + kRenamedGroupMark +
                        (c_rename_dictionary.contains(text) ? replacedOrSame(text) : text);
            } else if (c_rename_dictionary.contains(label)) {
                label = replacedOrSame(label);
            }
        }
    }
    return 0;
}

int Import_Subclass::check_all_labels_for_group_conversions()
{
    for (const GroupRule& group : rules.groups)
        for (const std::string& wanted : group.labels)
            for (ImportItem& item : import_items_array)
                if (item.labels)
                    for (std::string& label : *item.labels)
                        if (label == wanted)
                            label = std::string(1, kRenamedGroupMark) + group.groupName + kRenamedGroupMark + wanted;
    return 0;
}
