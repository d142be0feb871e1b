#include "importers/sportsdata/nba_xml_settings.h"

#include "core/files/dictionary_files.h"
#include "importers/plist/plist_importer.h"
#include "importers/sportsdata/sportvu_model.h"
#include "platform/appkit/bundle.h"
#include "platform/cf/number.h"
#include "core/logging.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr const char* kNBAThreePointKey = "<3pt>";
constexpr const char* kNBAShotRangesKey = "shotDistanceRangeLabels";

CFRef<CFStringRef> nbaCfText(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

const void* nbaLookUp(CFDictionaryRef dictionary, const std::string& key)
{
    return dictionary ? CFDictionaryGetValue(dictionary, nbaCfText(key).get()) : nullptr;
}

bool nbaIsString(const void* value)
{
    return value && CFGetTypeID(value) == CFStringGetTypeID();
}

bool nbaIsDictionary(const void* value)
{
    return value && CFGetTypeID(value) == CFDictionaryGetTypeID();
}

std::optional<std::string> nbaString(const void* value)
{
    return nbaIsString(value) ? std::optional(CFStringToUTF8(static_cast<CFStringRef>(value))) : std::nullopt;
}

// Property lists keep keys as text: the number key first, then its decimal text.
const void* nbaObjectForStringOrNumberKey(CFDictionaryRef dictionary, int number)
{
    if (!dictionary)
        return nullptr;
    const auto key = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberIntType, &number));
    if (const void* found = CFDictionaryGetValue(dictionary, key.get()))
        return found;
    return nbaLookUp(dictionary, std::to_string(number));
}

CFDictionaryRef nbaAsDictionary(const void* value)
{
    return nbaIsDictionary(value) ? static_cast<CFDictionaryRef>(value) : nullptr;
}

// A key's value as a positive bound, or none.
std::optional<double> nbaBoundOf(const void* key)
{
    double number = 0;
    if (key && CFGetTypeID(key) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(key), kCFNumberDoubleType, &number);
    else if (nbaIsString(key))
        number = CFStringGetDoubleValue(static_cast<CFStringRef>(key));
    return number > 0 ? std::optional(number) : std::nullopt;
}

}  // namespace

std::string KQNBAXMLSettings::settingsPath()
{
    const std::string folder = PListImporter::copyPathToImportPlistsFolder();
    return folder.empty() ? std::string() : folder + "/NBA_XML.plist";
}

KQNBAXMLSettings KQNBAXMLSettings::settings()
{
    const NSAutoreleasePool pool;
    if (const std::string path = settingsPath(); !path.empty())
        if (auto own = FILE__DICTIONARY__read_path(path))
            return KQNBAXMLSettings(std::move(own));
    CFStringRef shipped =
        NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("Default_NBA_XML"), CFSTR("plist"), nullptr);
    return KQNBAXMLSettings(shipped ? FILE__DICTIONARY__read_path(CFStringToUTF8(shipped)) : CFRef<CFDictionaryRef>());
}

const void* KQNBAXMLSettings::value(const char* key) const
{
    return nbaLookUp(dictionary_.get(), key);
}

std::string KQNBAXMLSettings::XMLSourceURL() const
{
    std::string url = nbaString(value("XMLSourceURL")).value_or("");
    const bool web = url.starts_with("http://") || url.starts_with("https://");
    if (!web || url.find_first_of(" \t\r\n") != std::string::npos)
        return kNBAXMLDefaultSourceURL;
    return url.back() == '/' ? url : url + "/";
}

std::string KQNBAXMLSettings::rowNameFormat() const
{
    return nbaString(value("rowNameFormat")).value_or("${last_name}, ${first_initial}.");
}

double KQNBAXMLSettings::doubleForSettingsKey(const char* key, double fallback) const
{
    const void* found = value(key);
    if (found && CFGetTypeID(found) == CFNumberGetTypeID()) {
        double number = fallback;
        CFNumberGetValue(static_cast<CFNumberRef>(found), kCFNumberDoubleType, &number);
        return number;
    }
    if (nbaIsString(found))
        return CFStringGetDoubleValue(static_cast<CFStringRef>(found));
    return fallback;
}

std::optional<RGBColor> KQNBAXMLSettings::colorForTeamAbbreviation(const std::string& abbreviation) const
{
    const auto colour = nbaString(nbaLookUp(nbaAsDictionary(value("colorsByTeam")), abbreviation));
    return colour ? sportVUColor(*colour) : std::nullopt;
}

CFDictionaryRef KQNBAXMLSettings::typeEntry(int type) const
{
    return nbaAsDictionary(nbaObjectForStringOrNumberKey(nbaAsDictionary(value("msgTypesByNumber")), type));
}

void KQNBAXMLSettings::translateTypeNumber(int type, int actionType, std::string* eventName,
                                           std::string* actionName) const
{
    const CFDictionaryRef entry = typeEntry(type);
    if (eventName) {
        *eventName = nbaString(nbaLookUp(entry, "name")).value_or("");
        if (eventName->empty())
            *eventName = std::to_string(type);
    }
    if (actionName) {
        *actionName = nbaString(nbaObjectForStringOrNumberKey(nbaAsDictionary(nbaLookUp(entry, "actionsByNumber")), actionType))
                          .value_or("");
        if (actionName->empty())
            *actionName = std::to_string(actionType);
    }
}

bool KQNBAXMLSettings::doesOffensiveTeamChangeOnPlayOfType(int type) const
{
    const void* flag = nbaLookUp(typeEntry(type), "offensiveTeamLosesPossession");
    return flag && CFGetTypeID(flag) == CFBooleanGetTypeID() && CFBooleanGetValue(static_cast<CFBooleanRef>(flag));
}

std::optional<std::string> KQNBAXMLSettings::labelGroupForAttribute(const std::string& attribute) const
{
    const std::string group = nbaString(nbaLookUp(nbaAsDictionary(value("groupNamesByAttributeNames")), attribute)).value_or("");
    if (group.empty())
        return attribute;
    return group == "<ignore>" ? std::nullopt : std::optional(group);
}

std::optional<std::string> KQNBAXMLSettings::shotRangeLabelForThreePointShotRange() const
{
    return nbaString(nbaLookUp(nbaAsDictionary(value(kNBAShotRangesKey)), kNBAThreePointKey));
}

std::optional<std::string> KQNBAXMLSettings::shotRangeLabelForDistance(float feet) const
{
    const void* ranges = value(kNBAShotRangesKey);
    if (!ranges)
        return std::nullopt;
    if (!nbaIsDictionary(ranges)) {
        XBLogWarning("Value for %s key must be a dictionary", kNBAShotRangesKey);
        return std::nullopt;
    }
    const auto dictionary = static_cast<CFDictionaryRef>(ranges);
    const CFIndex count = CFDictionaryGetCount(dictionary);
    std::vector<const void*> keys(static_cast<std::size_t>(count)), values(static_cast<std::size_t>(count));
    CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
    std::map<double, const void*> labelsByBound;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (const auto bound = nbaBoundOf(keys[i]))
            labelsByBound.emplace(*bound, values[i]);
        else if (nbaString(keys[i]) != kNBAThreePointKey)
            XBLogWarning("Keys of the %s dict must be positive numbers or %s", kNBAShotRangesKey, kNBAThreePointKey);
    }
    const auto above = labelsByBound.upper_bound(feet);
    return above == labelsByBound.end() ? std::nullopt : nbaString(above->second);
}

std::string KQNBAXMLSettings::shotRangeLabelForShotCoord(float x, float y) const
{
    const float distance = std::sqrt(x * x + y * y);
    if (x > 22 || x < -22 || distance > 23.75f)
        if (auto three = shotRangeLabelForThreePointShotRange())
            return *three;
    if (auto label = shotRangeLabelForDistance(distance))
        return *label;
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "%0.1f", static_cast<double>(distance));
    return formatted;
}
