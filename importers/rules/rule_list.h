// The rule list of a rule-driven XML import: which elements become instances (code rules), which
// identifiers are replaced by texts of the file (rename rules, defaults), which labels belong to
// which group, and the colours handed to values. Read from a property list: the user's copy in
// the preferences folder wins over the shipped one (resources "import_rules"), but only while the
// application ships the list, and only when neither folder nor file is a symbolic link or writable
// by group or others. A key of the wrong type counts as missing. Main thread.
#pragma once

#include "importers/plist/import_description.h"
#include "platform/cf/dictionary.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct RuleLabelAttribute {
    std::optional<std::string> label;
    std::optional<std::string> group;
    std::optional<std::string> groupAttribute;
    std::vector<std::string> ignoreGroups;
};

struct RuleLabelTag {
    std::optional<std::string> label;
    std::optional<std::string> group;
    std::optional<std::string> separator;
};

struct RuleXMLAttribute {
    std::optional<std::string> title;
    std::optional<std::string> value;
};

struct CodeRule {
    std::vector<std::string> tags;
    std::optional<std::vector<RuleXMLAttribute>> xmlAttributes;
    std::optional<std::vector<std::string>> endTags;
    std::optional<std::string> primaryTag;
    std::optional<std::string> codeName;
    std::optional<std::string> codeNameAttribute;
    std::optional<std::string> codeNamePrefixAttribute;
    std::optional<std::string> codePrefixTag;
    std::optional<std::string> codeSuffix;
    std::optional<long> leadTime;
    std::optional<long> lagTime;
    std::vector<RuleLabelAttribute> labelAttributes;
    std::vector<RuleLabelTag> labelTags;
    std::vector<std::string> notLabels;
    std::optional<ImportColour> colour;   // only a record with all three components
    std::optional<std::string> colourTag;
    std::optional<std::string> endAttributeValueTag;   // set only when both end attribute keys are
    bool mergeInstances = false;
};

struct RenameRule {
    std::vector<std::string> tags;
    std::optional<std::string> replaceTag;
    std::optional<std::string> withTag;
    std::optional<std::vector<std::string>> withTags;
};

struct GroupRule {
    std::vector<std::string> labels;
    std::string groupName;
};

struct RuleList {
    std::vector<CodeRule> codes;
    std::vector<RenameRule> renames;
    std::map<std::string, std::string> renameDefaults;
    std::vector<GroupRule> groups;
    // None when the list has no "Value set colors": then no handed-out colour is remembered.
    std::optional<std::map<std::string, std::optional<ImportColour>>> valueColours;
    std::vector<std::optional<ImportColour>> defaultColours;

    static RuleList fromDictionary(CFDictionaryRef root);
    // The list of that file name (see above); empty when none can be read.
    static RuleList load(const std::string& fileName);
};

// The path of the file in the folder when neither is a symbolic link nor writable by group or
// others; "" otherwise.
std::string privateFileIn(const std::string& folder, const std::string& fileName);
