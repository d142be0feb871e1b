// An import description of the property-list importer: which XML nodes are events, how their rows
// are named, labelled, coloured and timed, which names from the file replace codes and how the
// timelines are split by period. Read once from the description's property list (keys compared
// exactly; a missing list or dictionary is empty, a missing boolean NO, a missing number 0; keys
// of the wrong type count as missing). Any thread.
#pragma once

#include "platform/cf/dictionary.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ImportColour {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct ImportLabelSpec {
    std::vector<std::pair<std::string, std::string>> keys;   // "Label", "Group" and others: name → identifier
    std::optional<std::string> staticLabel;
    std::optional<std::string> staticGroup;
    std::optional<std::string> separator;
    std::optional<std::string> units;
    bool operator==(const ImportLabelSpec&) const = default;
};

struct ImportCodeName {
    std::vector<std::string> statics;
    std::vector<std::string> keys;
};

struct ImportTimeStatics {
    std::optional<std::string> startOnTag;
    std::optional<std::string> startTagParent;
    bool differentStartForEachRow = false;
    std::optional<std::string> rowNameToSearchFor;
    std::optional<std::string> endOnTag;
    std::optional<std::string> endTagParent;
};

struct ImportEndAttribute {
    std::optional<std::string> valueTag;
    std::optional<std::string> tag;
    std::vector<ImportLabelSpec> endLabels;
};

struct ImportCode {
    std::vector<std::string> parents;
    std::vector<std::vector<std::string>> childPatterns;   // all must hold
    std::optional<std::vector<ImportCodeName>> codeNames;
    std::vector<std::string> excludeCodes;
    std::vector<ImportLabelSpec> labels;
    double leadTime = 0;
    double lagTime = 0;
    std::optional<std::string> endTag;
    bool hasColour = false;
    std::optional<std::string> colourTag;
    std::optional<ImportColour> colourStatics;
    std::optional<bool> mergeInstances;
    bool possessionType = false;
    std::optional<ImportTimeStatics> time;
    std::optional<ImportEndAttribute> endAttribute;
};

struct ImportRenameRule {
    std::optional<std::vector<std::string>> tags;
    std::optional<std::string> replaceTag;
    std::string startingString;
    std::optional<std::vector<std::string>> withTags;
    struct SubTag {
        std::optional<std::string> replaceTag;
        std::string startingString;
    };
    std::optional<SubTag> subTag;
};

struct ImportGroup {
    std::string name;
    std::vector<std::string> labels;
};

struct ImportZone {
    std::string group;
    std::vector<std::pair<long, std::string>> values;   // value, label
};

struct ImportDescription {
    std::optional<std::string> timeIdentifier;
    std::optional<std::string> periodIdentifier;
    std::string periodLabel = "Period ";
    bool firstTimeStartsImport = false;
    std::optional<bool> timelineForEveryPeriod;
    std::vector<std::string> userOptions;
    std::vector<ImportCode> codes;
    std::vector<ImportRenameRule> renames;
    std::map<std::string, std::string> renameDefaults;
    std::vector<ImportGroup> groups;
    std::vector<ImportZone> zones;
    std::map<std::string, ImportColour> defaultColours;
    std::vector<ImportColour> unknownColours;
    std::vector<std::string> ignoreKeys;

    static ImportDescription fromDictionary(CFDictionaryRef root);
};

// A colour dictionary: "Red", "Green" and "Blue", each a number or numeric text; all three needed.
std::optional<ImportColour> importColourFrom(CFTypeRef dictionary);
