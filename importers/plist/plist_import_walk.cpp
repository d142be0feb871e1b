// The walk of the property-list importer: event records, pending ends and learned names.
#include "importers/plist/plist_importer.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// A text read as a whole number: leading blanks, a sign and digits; 0 without digits.
long wholeNumber(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t\n\r");
    if (at == std::string::npos)
        return 0;
    if (text[at] == '+')
        ++at;
    long value = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), value);
    return value;
}

bool contains(const std::vector<std::string>& list, const std::string& text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::optional<std::string> entry(const XmlNodeValues& values, const char* name)
{
    for (const auto& [key, value] : values)
        if (key == name)
            return value;
    return std::nullopt;
}

}  // namespace

void PListImporter::traverseXMLTree(const platform::xml::Tree& tree)
{
    c_lastLabels.reset();
    c_lastElementCodes = {};
    c_lastPatternHead = {};
    visit(tree.document());
    c_lastLabels.reset();
    c_lastElementCodes = {};
    c_lastPatternHead = {};
}

void PListImporter::visit(const XmlNode& node)
{
    learnRenames(node);
    updateTimeAndPeriod(node);
    addEventsThatStartInNode(node);
    closePendingEnds(node);
    for (const auto& child : node.children)
        visit(*child);
}

void PListImporter::updateTimeAndPeriod(const XmlNode& node)
{
    const std::optional<std::string> time =
        c_plist.timeIdentifier ? queries_->valueForIdentifier(*c_plist.timeIdentifier, &node, -1) : std::nullopt;
    const std::optional<std::string> period =
        c_plist.periodIdentifier ? queries_->valueForIdentifier(*c_plist.periodIdentifier, &node, -1) : std::nullopt;
    if (period) {
        const long number = wholeNumber(*period);
        if (number != c_currentPeriodForStartTimeSet) {
            c_currentPeriodForStartTimeSet = number;
            c_currentPeriodStartTimeForStartTimeSet = timeStringToDouble(time);
        }
        if (c_useMultiplePeriods) {
            if (number != c_currentPeriod && number <= 9) {
                c_currentPeriod = number;
                c_currentPeriodStartTime = timeStringToDouble(time);
            }
        } else if (number <= 9) {
            c_currentPeriod = 1;
            if (c_currentPeriodStartTime == -1)
                c_currentPeriodStartTime = timeStringToDouble(time);
            else if (number != c_lastPeriodOnOneTimeline && time &&
                     timeStringToDouble(time) - c_currentPeriodStartTime < c_latestEventTime)
                // A period whose clock starts again follows the previous period's last event.
                c_currentPeriodStartTime = -c_latestEventTime;
            if (time)
                c_lastPeriodOnOneTimeline = number;
        }
    }
    if (c_plist.firstTimeStartsImport)
        c_currentPeriodStartTime = 0;
    if (time && c_currentPeriod != 0) {
        c_currentEventTime = timeStringToDouble(time) - c_currentPeriodStartTime;
        c_latestEventTime = std::max(c_latestEventTime, c_currentEventTime);
    }
}

void PListImporter::addEventsThatStartInNode(const XmlNode& node)
{
    if (node.kind != platform::xml::NodeKind::element) {
        for (const ImportCode& code : c_plist.codes)
            addEventOfCode(node, code);
        return;
    }
    for (const std::size_t code : codesOfElementName(node.name))
        addEventOfCode(node, c_plist.codes[code]);
}

const std::vector<std::size_t>& PListImporter::codesOfElementName(std::string_view name)
{
    // A tree holds each name once, so the elements of one name that follow each other share its text.
    if (c_lastElementCodes.codes && name.data() == c_lastElementCodes.name.data() &&
        name.size() == c_lastElementCodes.name.size())
        return *c_lastElementCodes.codes;
    auto found = c_codesOfElementName.find(name);
    if (found == c_codesOfElementName.end()) {
        std::vector<std::size_t> codes;
        for (std::size_t i = 0; i < c_plist.codes.size(); ++i)
            if (c_plist.codes[i].parents.empty() || c_plist.codes[i].parents.front() == name)
                codes.push_back(i);
        found = c_codesOfElementName.emplace(name, std::move(codes)).first;
    }
    c_lastElementCodes = {name, &found->second};
    return found->second;
}

void PListImporter::addEventOfCode(const XmlNode& node, const ImportCode& code)
{
    if (!queries_->doParentTagsMatch(code.parents, &node) ||
        !queries_->doChildTagsMatch(code.childPatterns, &node, c_lastPatternHead))
        return;
    std::optional<ImportEventRecord> record = recordFor(node, code);
    if (!record)
        return;
    c_instances.push_back(std::move(*record));
    addStartTagsAndPendingEnds(node, code, c_instances.size() - 1);
}

std::optional<ImportEventRecord> PListImporter::recordFor(const XmlNode& node, const ImportCode& code)
{
    std::optional<std::vector<std::string>> codeStrings = codeStringsFor(node, code);
    if (codeStrings && std::any_of(codeStrings->begin(), codeStrings->end(),
                                   [&](const std::string& text) { return contains(c_plist.ignoreKeys, text); }))
        return std::nullopt;
    ImportEventRecord record;
    record.labels = labelsOfNode(node, code.labels);
    record.startTime = c_currentEventTime - code.leadTime;
    if (code.endTag) {
        const std::optional<std::string> end = queries_->valueForIdentifier(*code.endTag, &node, -1);
        record.endTime = end ? timeStringToDouble(end) - c_currentPeriodStartTime : -1;
    } else {
        record.endTime = c_currentEventTime;
    }
    record.endTime += code.lagTime;
    record.rowColour = rowColourFor(node, code);
    record.mergeInstances = code.mergeInstances;
    record.period = c_currentPeriod;
    if (!codeStrings || c_currentPeriod < 0 || c_currentPeriod > 9)
        return ImportEventRecord{};
    if (code.possessionType)
        possessionRowNames.insert(codeStrings->front());
    record.codeStrings = std::move(*codeStrings);
    record.empty = false;
    c_periods.insert(std::to_string(record.period));
    return record;
}

std::optional<std::vector<std::string>> PListImporter::codeStringsFor(const XmlNode& node, const ImportCode& code) const
{
    if (!code.codeNames)
        return std::nullopt;
    std::vector<std::string> strings;
    for (const ImportCodeName& name : *code.codeNames) {
        strings.insert(strings.end(), name.statics.begin(), name.statics.end());
        for (const std::string& key : name.keys)
            if (std::optional<std::string> value = queries_->valueForIdentifier(key, &node, -1))
                strings.push_back(std::move(*value));
    }
    const bool excluded = std::any_of(strings.begin(), strings.end(),
                                      [&](const std::string& text) { return contains(code.excludeCodes, text); });
    if (excluded || strings.empty())
        return std::nullopt;
    return strings;
}

const std::optional<std::vector<ImportedLabel>>& PListImporter::labelsOfNode(const XmlNode& node,
                                                                            const std::vector<ImportLabelSpec>& specs)
{
    if (!c_lastLabels || c_lastLabels->node != &node ||
        (c_lastLabels->specs != &specs && *c_lastLabels->specs != specs))
        c_lastLabels = LastLabels{&node, &specs, labelsFor(node, specs)};
    return c_lastLabels->labels;
}

std::optional<std::vector<ImportedLabel>> PListImporter::labelsFor(const XmlNode& node,
                                                                   const std::vector<ImportLabelSpec>& specs) const
{
    std::vector<ImportedLabel> labels;
    for (const ImportLabelSpec& spec : specs)
        for (const XmlNodeValues& values : queries_->valuesForIdentifiers(spec.keys, &node, -1)) {
            std::optional<std::string> label = entry(values, "Label");
            std::optional<std::string> group = entry(values, "Group");
            if (label && !group) {
                group = spec.staticGroup;
            } else if (!label && group) {
                label = group;
                group.reset();
            } else if (!label && !group) {
                label = spec.staticLabel;
                if (spec.staticGroup)
                    group = spec.staticGroup;
            }
            if (!label)
                continue;
            if (spec.units)
                *label += " " + *spec.units;
            if (!spec.separator || spec.separator->empty()) {
                labels.push_back({*label, group});
                continue;
            }
            std::vector<std::string> parts;
            for (std::size_t from = 0;;) {
                const std::size_t at = label->find(*spec.separator, from);
                parts.push_back(label->substr(from, at == std::string::npos ? std::string::npos : at - from));
                if (at == std::string::npos)
                    break;
                from = at + spec.separator->size();
            }
            if (parts.size() >= 2)
                for (std::string& part : parts)
                    labels.push_back({std::move(part), group});
        }
    for (ImportedLabel& label : labels) {
        if (!label.group)
            continue;
        const long number = wholeNumber(label.label);
        for (const ImportZone& zone : c_plist.zones)
            if (zone.group == *label.group)
                for (const auto& [value, name] : zone.values)
                    if (number < value)
                        label.label = name;
    }
    return labels.empty() ? std::nullopt : std::optional(std::move(labels));
}

std::optional<ImportColour> PListImporter::rowColourFor(const XmlNode& node, const ImportCode& code)
{
    if (!code.hasColour)
        return std::nullopt;
    if (!code.colourTag)
        return code.colourStatics;
    const std::optional<std::string> value = queries_->valueForIdentifier(*code.colourTag, &node, -1);
    if (!value)
        return std::nullopt;
    if (const auto known = c_colorKeys.find(*value); known != c_colorKeys.end())
        return known->second;
    if (c_unknownColorKeys.empty())
        return std::nullopt;
    const ImportColour colour = c_unknownColorKeys.front();
    c_unknownColorKeys.erase(c_unknownColorKeys.begin());
    c_colorKeys[*value] = colour;
    return colour;
}

void PListImporter::addStartTagsAndPendingEnds(const XmlNode& node, const ImportCode& code, std::size_t index)
{
    if (code.time && code.time->startOnTag) {
        const ImportTimeStatics& time = *code.time;
        ImportEventRecord& record = c_instances[index];
        std::string key;
        for (const std::string& text : record.codeStrings)
            key += text;
        const std::optional<std::string> value =
            time.startTagParent ? queries_->valueForIdentifier(*time.startTagParent, &node, -1) : std::nullopt;
        if (value && *value == *time.startOnTag) {
            c_startInstanceTimes[key] = c_currentEventTime;
            c_last_start_on_end_tag_time = c_currentEventTime;
        }
        const auto start = c_startInstanceTimes.find(time.rowNameToSearchFor.value_or(key));
        if (start != c_startInstanceTimes.end()) {
            double seconds = start->second;
            if (c_currentPeriodStartTimeForStartTimeSet > 0 && c_currentPeriodStartTimeForStartTimeSet > seconds)
                seconds = c_currentPeriodStartTimeForStartTimeSet;
            record.startTime = seconds;
        }
        if (!time.differentStartForEachRow)
            record.startTime = c_last_start_on_end_tag_time;
    }
    if (code.time && code.time->endOnTag && code.time->endTagParent)
        c_endInstanceDetails.push_back({*code.time->endTagParent, *code.time->endOnTag, index, nullptr});
    if (code.endAttribute && code.endAttribute->valueTag && code.endAttribute->tag)
        if (std::optional<std::string> value = queries_->valueForIdentifier(*code.endAttribute->valueTag, &node, -1))
            c_endInstanceDetails.push_back({*code.endAttribute->tag, *value, index, &code.endAttribute->endLabels});
}

void PListImporter::closePendingEnds(const XmlNode& node)
{
    for (auto pending = c_endInstanceDetails.begin(); pending != c_endInstanceDetails.end();) {
        const std::optional<std::string> value = queries_->valueForIdentifier(pending->identifier, &node, -1);
        if (!value || *value != pending->expected) {
            ++pending;
            continue;
        }
        ImportEventRecord& record = c_instances[pending->record];
        record.endTime = c_currentEventTime;
        if (pending->labels && record.labels)
            if (std::optional<std::vector<ImportedLabel>> more = labelsFor(node, *pending->labels))
                record.labels->insert(record.labels->end(), more->begin(), more->end());
        pending = c_endInstanceDetails.erase(pending);
    }
}

void PListImporter::learnRenames(const XmlNode& node)
{
    for (const ImportRenameRule& rule : c_plist.renames) {
        if (rule.subTag && rule.subTag->replaceTag)
            if (std::optional<std::string> value = queries_->valueForIdentifier(*rule.subTag->replaceTag, &node, -1))
                c_subTagDict[*rule.subTag->replaceTag] = std::move(*value);
        if (rule.tags && !queries_->doParentTagsMatch(*rule.tags, &node))
            continue;
        if (!rule.replaceTag)
            continue;
        const std::optional<std::string> value = queries_->valueForIdentifier(*rule.replaceTag, &node, -1);
        if (!value || !rule.withTags)
            continue;
        std::optional<std::string> replacement;
        for (const std::string& tag : *rule.withTags)
            if (std::optional<std::string> part = queries_->valueForIdentifier(tag, &node, 3))
                replacement = (replacement ? *replacement + " " : std::string()) + add0ToStartOfSingleNumberString(*part);
        if (!replacement)
            continue;
        if (rule.subTag) {
            if (!rule.subTag->replaceTag)
                continue;
            if (const auto remembered = c_subTagDict.find(*rule.subTag->replaceTag); remembered != c_subTagDict.end())
                c_multipleTagRename.push_back({rule.subTag->startingString + remembered->second,
                                               rule.startingString + *value, *replacement});
        } else {
            c_renameDictionary[rule.startingString + *value] = *replacement;
        }
    }
}
