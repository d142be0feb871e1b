// Reading an import description from its property list.
#include "importers/plist/import_description.h"

#include "importers/shared/csv_time_getter.h"
#include "platform/cf/array.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

namespace {

CFTypeRef valueOf(CFTypeRef dictionary, const char* key)
{
    if (!dictionary || CFGetTypeID(dictionary) != CFDictionaryGetTypeID())
        return nullptr;
    auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    return CFDictionaryGetValue(static_cast<CFDictionaryRef>(dictionary), name.get());
}

CFDictionaryRef dictionaryOf(CFTypeRef dictionary, const char* key)
{
    CFTypeRef value = valueOf(dictionary, key);
    return value && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value) : nullptr;
}

CFArrayRef arrayOf(CFTypeRef dictionary, const char* key)
{
    CFTypeRef value = valueOf(dictionary, key);
    return value && CFGetTypeID(value) == CFArrayGetTypeID() ? static_cast<CFArrayRef>(value) : nullptr;
}

std::optional<std::string> descriptionText(CFTypeRef value)
{
    if (value && CFGetTypeID(value) == CFStringGetTypeID())
        return CFStringToUTF8(static_cast<CFStringRef>(value));
    return std::nullopt;
}

std::optional<std::string> descriptionText(CFTypeRef dictionary, const char* key)
{
    return descriptionText(valueOf(dictionary, key));
}

std::optional<double> numberOf(CFTypeRef value)
{
    if (value && CFGetTypeID(value) == CFNumberGetTypeID()) {
        double number = 0;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
        return number;
    }
    if (value && CFGetTypeID(value) == CFBooleanGetTypeID())
        return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? 1 : 0;
    if (const auto text = descriptionText(value))
        return CSVScanDouble(*text);
    return std::nullopt;
}

std::optional<bool> booleanOf(CFTypeRef dictionary, const char* key)
{
    if (const auto number = numberOf(valueOf(dictionary, key)))
        return *number != 0;
    return std::nullopt;
}

template <typename Each>
void forEach(CFArrayRef array, Each each)
{
    for (CFIndex i = 0; array && i < CFArrayGetCount(array); ++i)
        each(static_cast<CFTypeRef>(CFArrayGetValueAtIndex(array, i)));
}

std::vector<std::string> textsOf(CFArrayRef array)
{
    std::vector<std::string> texts;
    forEach(array, [&](CFTypeRef value) {
        if (auto text = descriptionText(value))
            texts.push_back(std::move(*text));
    });
    return texts;
}

std::optional<std::vector<std::string>> optionalTextsOf(CFTypeRef dictionary, const char* key)
{
    CFArrayRef array = arrayOf(dictionary, key);
    return array ? std::optional(textsOf(array)) : std::nullopt;
}

template <typename Each>
void forEachEntry(CFDictionaryRef dictionary, Each each)
{
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<std::size_t>(count));
    std::vector<const void*> values(static_cast<std::size_t>(count));
    if (count > 0)
        CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    for (CFIndex i = 0; i < count; ++i)
        if (auto key = descriptionText(static_cast<CFTypeRef>(keys[static_cast<std::size_t>(i)])))
            each(*key, static_cast<CFTypeRef>(values[static_cast<std::size_t>(i)]));
}

std::vector<ImportLabelSpec> labelSpecsOf(CFArrayRef array)
{
    std::vector<ImportLabelSpec> specs;
    forEach(array, [&](CFTypeRef entry) {
        ImportLabelSpec spec;
        if (CFDictionaryRef keys = dictionaryOf(entry, "keys"))
            forEachEntry(keys, [&](const std::string& name, CFTypeRef identifier) {
                if (auto text = descriptionText(identifier))
                    spec.keys.emplace_back(name, std::move(*text));
            });
        CFDictionaryRef statics = dictionaryOf(entry, "statics");
        spec.staticLabel = descriptionText(statics, "Label");
        spec.staticGroup = descriptionText(statics, "Group");
        spec.separator = descriptionText(entry, "separator");
        spec.units = descriptionText(entry, "Units");
        specs.push_back(std::move(spec));
    });
    return specs;
}

std::vector<std::vector<std::string>> childPatternsOf(CFArrayRef children)
{
    if (!children || CFArrayGetCount(children) == 0)
        return {};
    if (CFGetTypeID(CFArrayGetValueAtIndex(children, 0)) != CFArrayGetTypeID())
        return {textsOf(children)};
    std::vector<std::vector<std::string>> patterns;
    forEach(children, [&](CFTypeRef pattern) {
        if (CFGetTypeID(pattern) == CFArrayGetTypeID())
            patterns.push_back(textsOf(static_cast<CFArrayRef>(pattern)));
    });
    return patterns;
}

ImportCode codeOf(CFTypeRef entry)
{
    ImportCode code;
    CFDictionaryRef tags = dictionaryOf(entry, "Tags");
    code.parents = textsOf(arrayOf(tags, "parents"));
    code.childPatterns = childPatternsOf(arrayOf(tags, "children"));
    if (CFArrayRef names = arrayOf(entry, "Code names")) {
        code.codeNames.emplace();
        forEach(names, [&](CFTypeRef name) {
            code.codeNames->push_back({textsOf(arrayOf(name, "statics")), textsOf(arrayOf(name, "keys"))});
        });
    }
    code.excludeCodes = textsOf(arrayOf(entry, "Exclude codes"));
    code.labels = labelSpecsOf(arrayOf(entry, "Labels"));
    code.leadTime = numberOf(valueOf(entry, "Lead Time")).value_or(0);
    code.lagTime = numberOf(valueOf(entry, "Lag Time")).value_or(0);
    code.endTag = descriptionText(entry, "End tag");
    if (CFDictionaryRef colour = dictionaryOf(entry, "Color")) {
        code.hasColour = true;
        code.colourTag = descriptionText(colour, "Tag");
        code.colourStatics = importColourFrom(valueOf(colour, "statics"));
    }
    code.mergeInstances = booleanOf(entry, "Merge instances");
    code.possessionType = booleanOf(entry, "Possession type").value_or(false);
    if (CFDictionaryRef statics = dictionaryOf(dictionaryOf(entry, "Time"), "statics"))
        code.time = ImportTimeStatics{descriptionText(statics, "Start on tag"),
                                      descriptionText(statics, "Start tag parent"),
                                      booleanOf(statics, "Use different start time for each row").value_or(false),
                                      descriptionText(statics, "Row name to search for"),
                                      descriptionText(statics, "End on tag"),
                                      descriptionText(statics, "End tag parent")};
    if (CFDictionaryRef end = dictionaryOf(entry, "end attribute"))
        code.endAttribute = ImportEndAttribute{descriptionText(end, "End attribute value tag"), descriptionText(end, "End attribute tag"),
                                               labelSpecsOf(arrayOf(end, "End labels"))};
    return code;
}

ImportRenameRule renameRuleOf(CFTypeRef entry)
{
    ImportRenameRule rule;
    rule.tags = optionalTextsOf(entry, "Tags");
    rule.replaceTag = descriptionText(entry, "Replace tag");
    rule.startingString = descriptionText(entry, "Starting string").value_or("");
    rule.withTags = optionalTextsOf(entry, "With tags");
    if (CFDictionaryRef subTag = dictionaryOf(entry, "SubTag"))
        rule.subTag = ImportRenameRule::SubTag{descriptionText(subTag, "Replace tag"),
                                               descriptionText(subTag, "Starting string").value_or("")};
    return rule;
}

}  // namespace

std::optional<ImportColour> importColourFrom(CFTypeRef dictionary)
{
    const auto red = numberOf(valueOf(dictionary, "Red"));
    const auto green = numberOf(valueOf(dictionary, "Green"));
    const auto blue = numberOf(valueOf(dictionary, "Blue"));
    if (!red || !green || !blue)
        return std::nullopt;
    return ImportColour{*red, *green, *blue};
}

ImportDescription ImportDescription::fromDictionary(CFDictionaryRef root)
{
    ImportDescription description;
    CFDictionaryRef details = dictionaryOf(root, "Import details");
    description.timeIdentifier = descriptionText(details, "Time identifier");
    description.periodIdentifier = descriptionText(details, "Period identifier");
    description.periodLabel = descriptionText(details, "Timeline Period Label").value_or("Period ");
    description.firstTimeStartsImport = booleanOf(details, "First time starts import").value_or(false);
    description.timelineForEveryPeriod = booleanOf(details, "TimelineForEveryPeriod");
    description.userOptions = textsOf(arrayOf(root, "User Options"));
    forEach(arrayOf(root, "Codes"), [&](CFTypeRef entry) { description.codes.push_back(codeOf(entry)); });
    forEach(arrayOf(root, "Rename"), [&](CFTypeRef entry) { description.renames.push_back(renameRuleOf(entry)); });
    if (CFDictionaryRef defaults = dictionaryOf(root, "Rename defaults"))
        forEachEntry(defaults, [&](const std::string& from, CFTypeRef to) {
            if (auto text = descriptionText(to))
                description.renameDefaults[from] = std::move(*text);
        });
    forEach(arrayOf(root, "Groups"), [&](CFTypeRef entry) {
        description.groups.push_back({descriptionText(entry, "Group name").value_or(""), textsOf(arrayOf(entry, "Labels"))});
    });
    forEach(arrayOf(root, "Zones"), [&](CFTypeRef entry) {
        ImportZone zone{descriptionText(entry, "Group").value_or(""), {}};
        forEach(arrayOf(entry, "Values"), [&](CFTypeRef value) {
            zone.values.emplace_back(static_cast<long>(numberOf(valueOf(value, "Value")).value_or(0)),
                                     descriptionText(value, "Label").value_or(""));
        });
        description.zones.push_back(std::move(zone));
    });
    CFDictionaryRef colours = dictionaryOf(root, "Colors");
    if (CFDictionaryRef known = dictionaryOf(colours, "default"))
        forEachEntry(known, [&](const std::string& value, CFTypeRef colour) {
            if (auto made = importColourFrom(colour))
                description.defaultColours[value] = *made;
        });
    forEach(arrayOf(colours, "unknown"), [&](CFTypeRef colour) {
        if (auto made = importColourFrom(colour))
            description.unknownColours.push_back(*made);
    });
    description.ignoreKeys = textsOf(arrayOf(root, "Ignore keys"));
    return description;
}
