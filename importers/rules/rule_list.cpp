// Reading a rule list from its property list.
#include "importers/rules/rule_list.h"

#include "core/files/dictionary_files.h"
#include "platform/appkit/bundle.h"
#include "platform/cf/array.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "ui/preferences/preference_store.h"

#include <filesystem>

namespace {

// A value of a property list read by key and position; a value of another type reads as missing.
class PlistValue {
public:
    explicit PlistValue(CFTypeRef value) : value_(value) {}

    PlistValue operator[](const char* key) const
    {
        if (!is(CFDictionaryGetTypeID()))
            return PlistValue(nullptr);
        const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
        return PlistValue(CFDictionaryGetValue(static_cast<CFDictionaryRef>(value_), name.get()));
    }
    bool exists() const { return value_ != nullptr; }
    bool isDictionary() const { return is(CFDictionaryGetTypeID()); }
    std::optional<std::string> text() const
    {
        return is(CFStringGetTypeID()) ? std::optional(CFStringToUTF8(static_cast<CFStringRef>(value_))) : std::nullopt;
    }
    std::optional<long> integer() const
    {
        long number = 0;
        if (is(CFNumberGetTypeID()) && CFNumberGetValue(static_cast<CFNumberRef>(value_), kCFNumberLongType, &number))
            return number;
        if (const auto digits = text(); digits && !digits->empty())
            return std::strtol(digits->c_str(), nullptr, 10);
        return std::nullopt;
    }
    bool flag() const
    {
        if (is(CFBooleanGetTypeID()))
            return CFBooleanGetValue(static_cast<CFBooleanRef>(value_));
        return integer().value_or(0) != 0;
    }
    std::optional<std::vector<PlistValue>> list() const
    {
        if (!is(CFArrayGetTypeID()))
            return std::nullopt;
        std::vector<PlistValue> entries;
        const auto array = static_cast<CFArrayRef>(value_);
        for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
            entries.emplace_back(CFArrayGetValueAtIndex(array, i));
        return entries;
    }
    std::optional<std::vector<std::string>> texts() const
    {
        const auto entries = list();
        if (!entries)
            return std::nullopt;
        std::vector<std::string> found;
        for (const PlistValue& entry : *entries)
            if (auto each = entry.text())
                found.push_back(std::move(*each));
        return found;
    }
    std::optional<ImportColour> colour() const { return importColourFrom(value_); }
    // Key → value of a dictionary.
    std::vector<std::pair<std::string, PlistValue>> entries() const
    {
        std::vector<std::pair<std::string, PlistValue>> found;
        if (!isDictionary())
            return found;
        const auto dictionary = static_cast<CFDictionaryRef>(value_);
        std::vector<const void*> keys(static_cast<std::size_t>(CFDictionaryGetCount(dictionary)));
        std::vector<const void*> values(keys.size());
        CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (PlistValue key(keys[i]); key.text())
                found.emplace_back(*key.text(), PlistValue(values[i]));
        return found;
    }

private:
    bool is(CFTypeID type) const { return value_ && CFGetTypeID(value_) == type; }
    CFTypeRef value_;
};

template <typename Made>
std::vector<Made> each(const PlistValue& list, Made (*make)(const PlistValue&))
{
    std::vector<Made> made;
    for (const PlistValue& entry : list.list().value_or(std::vector<PlistValue>{}))
        if (entry.isDictionary())
            made.push_back(make(entry));
    return made;
}

RuleLabelAttribute labelAttributeOf(const PlistValue& entry)
{
    return {entry["label"].text(), entry["group"].text(), entry["group_attribute"].text(),
            entry["ignore groups"].texts().value_or(std::vector<std::string>{})};
}

RuleLabelTag labelTagOf(const PlistValue& entry)
{
    return {entry["label"].text(), entry["group"].text(), entry["separate label with string"].text()};
}

RuleXMLAttribute xmlAttributeOf(const PlistValue& entry)
{
    return {entry["title"].text(), entry["value"].text()};
}

CodeRule codeRuleOf(const PlistValue& entry)
{
    CodeRule rule;
    rule.tags = entry["Tags"].texts().value_or(std::vector<std::string>{});
    if (entry["XML Attributes"].list())
        rule.xmlAttributes = each(entry["XML Attributes"], xmlAttributeOf);
    rule.endTags = entry["End tags"].texts();
    rule.primaryTag = entry["Primary tag"].text();
    rule.codeName = entry["Code name"].text();
    rule.codeNameAttribute = entry["Code name attribute"].text();
    rule.codeNamePrefixAttribute = entry["Code name prefix attribute"].text();
    rule.codePrefixTag = entry["Code prefix tag"].text();
    rule.codeSuffix = entry["Code suffix"].text();
    rule.leadTime = entry["Lead Time"].integer();
    rule.lagTime = entry["Lag Time"].integer();
    rule.labelAttributes = each(entry["Label attributes"], labelAttributeOf);
    rule.labelTags = each(entry["Label tags"], labelTagOf);
    rule.notLabels = entry["Not labels"].texts().value_or(std::vector<std::string>{});
    rule.colour = entry["Color"].colour();
    rule.colourTag = entry["Color tag"].text();
    const PlistValue end = entry["end attribute"];
    if (end["End attribute tag"].exists())
        rule.endAttributeValueTag = end["End attribute value tag"].text();
    rule.mergeInstances = entry["Merge instances"].flag();
    return rule;
}

RenameRule renameRuleOf(const PlistValue& entry)
{
    return {entry["Tags"].texts().value_or(std::vector<std::string>{}), entry["Replace tag"].text(),
            entry["With tag"].text(), entry["With tags"].texts()};
}

GroupRule groupRuleOf(const PlistValue& entry)
{
    return {entry["Labels"].texts().value_or(std::vector<std::string>{}), entry["Group name"].text().value_or("")};
}

}  // namespace

RuleList RuleList::fromDictionary(CFDictionaryRef root)
{
    const PlistValue top(root);
    RuleList rules;
    rules.codes = each(top["Codes"], codeRuleOf);
    rules.renames = each(top["Rename"], renameRuleOf);
    rules.groups = each(top["Groups"], groupRuleOf);
    for (const auto& [key, value] : top["Rename defaults"].entries())
        if (const auto replacement = value.text())
            rules.renameDefaults[key] = *replacement;
    const PlistValue colours = top["Colors"];
    if (colours["Value set colors"].isDictionary()) {
        rules.valueColours.emplace();
        for (const auto& [value, record] : colours["Value set colors"].entries())
            (*rules.valueColours)[value] = record.colour();
    }
    for (const PlistValue& record : colours["Default colors"].list().value_or(std::vector<PlistValue>{}))
        rules.defaultColours.push_back(record.colour());
    return rules;
}

std::string privateFileIn(const std::string& folder, const std::string& fileName)
{
    namespace fs = std::filesystem;
    const auto othersWrite = fs::perms::group_write | fs::perms::others_write;
    std::error_code failed;
    const fs::path path = fs::path(folder) / fileName;
    for (const fs::path& each : {fs::path(folder), path}) {
        const fs::file_status status = fs::symlink_status(each, failed);
        if (failed || fs::is_symlink(status) || (status.permissions() & othersWrite) != fs::perms::none)
            return {};
    }
    return fs::is_regular_file(path, failed) ? path.string() : std::string();
}

RuleList RuleList::load(const std::string& fileName)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(fileName).stem().string()));
    const CFStringRef shipped = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(name.get(), CFSTR("plist"),
                                                                                          CFSTR("import_rules"));
    if (!shipped)
        return {};
    const std::string& folder = Quillmatch_Preferences::sharedQuillmatch_Preferences()->base_preferences_folder();
    CFRef<CFDictionaryRef> root;
    if (const std::string users = folder.empty() ? std::string() : privateFileIn(folder, fileName); !users.empty())
        root = FILE__DICTIONARY__read_path(users);
    if (!root)
        root = FILE__DICTIONARY__read_path(CFStringToUTF8(shipped));
    return root ? fromDictionary(root.get()) : RuleList{};
}
