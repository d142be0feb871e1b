#include "importers/sportsdata/sportvu2_model.h"

#include "importers/sportsdata/sportvu_model.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/date.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

using platform::xml::Attribute;
using platform::xml::EventParser;

namespace {

const CFStringRef kSportVULogosKey = CFSTR("KQSportVULogos");
const CFStringRef kLogoImageKey = CFSTR("image");
const CFStringRef kLogoHashKey = CFSTR("hash");

int sportVU2Integer(const std::vector<Attribute>& attributes, std::string_view name)
{
    return static_cast<int>(sportVUInteger(attributes, name));
}

std::optional<CFAbsoluteTime> sportVU2Parsed(std::string_view text, std::string_view pattern)
{
    CFAbsoluteTime time = 0;
    if (!CFDateParseInTimeZone(text, pattern, "", &time))
        return std::nullopt;
    return time;
}

std::optional<CFAbsoluteTime> sportVU2DateAttribute(const std::vector<Attribute>& attributes, std::string_view name,
                                            std::optional<CFAbsoluteTime> (*reader)(std::string_view))
{
    const std::optional<std::string> text = sportVUAttribute(attributes, name);
    return text ? reader(*text) : std::nullopt;
}

}  // namespace

void KQSportVU2Element::didStartElement(EventParser&, std::string_view name, std::string_view, std::string_view,
                                        const std::vector<Attribute>& attributes)
{
    if (name == elementName())
        read(attributes);
}

void KQSportVUCompetition::read(const std::vector<Attribute>& attributes)
{
    identifier = sportVU2Integer(attributes, "id");
    name = sportVUAttribute(attributes, "name");
    alias = sportVUAttribute(attributes, "alias");
    boxscore = sportVUAttribute(attributes, "sportvu_boxscore");
}

void KQSportVUGameType::read(const std::vector<Attribute>& attributes)
{
    identifier = sportVU2Integer(attributes, "id");
    type = sportVUAttribute(attributes, "type");
}

void KQSportVUSeason::read(const std::vector<Attribute>& attributes)
{
    identifier = sportVU2Integer(attributes, "id");
    description = sportVUAttribute(attributes, "description");
    shortDescription = sportVUAttribute(attributes, "short_description");
}

void KQSportVUTeam2::read(const std::vector<Attribute>& attributes)
{
    identifier = sportVU2Integer(attributes, "id");
    name = sportVUAttribute(attributes, "name");
    displayName = sportVUAttribute(attributes, "display_name");
    alias = sportVUAttribute(attributes, "alias");
    city = sportVUAttribute(attributes, "city");
    colour = sportVU2Integer(attributes, "colour");
    sportvuGlobalId = sportVU2Integer(attributes, "sportvu_global_id");
    logoURI = sportVUAttribute(attributes, "logo_URI");
    logoHash = sportVUAttribute(attributes, "logo_hash");
}

void KQSportVUMatch2::read(const std::vector<Attribute>& attributes)
{
    identifier = sportVU2Integer(attributes, "id");
    code = sportVU2Integer(attributes, "code");
    seasonId = sportVU2Integer(attributes, "season_id");
    gameTypeId = sportVU2Integer(attributes, "game_type_id");
    sportvuGlobalId = sportVU2Integer(attributes, "sportvu_global_id");
    homeTeamSportvuGlobalId = sportVU2Integer(attributes, "home_team_sportvu_global_id");
    visitingTeamSportvuGlobalId = sportVU2Integer(attributes, "visiting_team_sportvu_global_id");
    date = sportVU2DateAttribute(attributes, "date_time_tz", sportVUDateWithTZString);
    localDate = sportVU2DateAttribute(attributes, "local_date_time", sportVUDateWithLocalString);
}

std::string KQSportVUMatch2::stringFromLocalDateWithFormat(std::string_view pattern) const
{
    return localDate ? CFDateFormatInTimeZone(*localDate, pattern, "") : std::string();
}

void KQSportVUMatchType::read(const std::vector<Attribute>& attributes)
{
    identifier = sportVU2Integer(attributes, "id");
    name = sportVUAttribute(attributes, "name");
    description = sportVUAttribute(attributes, "description");
}

void KQSportVUPushService::read(const std::vector<Attribute>& attributes)
{
    identifier = sportVU2Integer(attributes, "id");
    name = sportVUAttribute(attributes, "name");
    description = sportVUAttribute(attributes, "description");
}

std::optional<CFAbsoluteTime> sportVUDateWithTZString(std::string_view text)
{
    return sportVU2Parsed(text, "yyyy-MM-dd'T'HH:mmZ");
}

std::optional<CFAbsoluteTime> sportVUDateWithLocalString(std::string_view text)
{
    return sportVU2Parsed(text, "yyyy-MM-dd'T'HH:mm");
}

KQSportVULogos::KQSportVULogos()
{
    CFArrayRef stored = NSUserDefaults::standardUserDefaults()->arrayForKey(kSportVULogosKey);
    logos_ = CFRef<CFMutableArrayRef>::adopt(stored ? CFArrayCreateMutableCopy(nullptr, 0, stored)
                                                    : CFArrayCreateMutable(nullptr, 100, &kCFTypeArrayCallBacks));
}

void KQSportVULogos::addImageData(CFDataRef image, const std::string& hash)
{
    const auto hashText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(hash));
    const void* keys[] = {kLogoImageKey, kLogoHashKey};
    const void* values[] = {image, hashText.get()};
    const auto entry = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFArrayAppendValue(logos_.get(), entry.get());
    NSUserDefaults::standardUserDefaults()->setObject_forKey(logos_.get(), kSportVULogosKey);
}

CFRef<CFDataRef> KQSportVULogos::logoWithHash(const std::string& hash) const
{
    const auto hashText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(hash));
    for (CFIndex i = 0; i < CFArrayGetCount(logos_.get()); ++i) {
        const void* entry = CFArrayGetValueAtIndex(logos_.get(), i);
        if (!entry || CFGetTypeID(entry) != CFDictionaryGetTypeID())
            continue;
        const auto* dictionary = static_cast<CFDictionaryRef>(entry);
        const void* entryHash = CFDictionaryGetValue(dictionary, kLogoHashKey);
        const void* image = CFDictionaryGetValue(dictionary, kLogoImageKey);
        if (entryHash && CFEqual(entryHash, hashText.get()) && image && CFGetTypeID(image) == CFDataGetTypeID())
            return CFRef<CFDataRef>::retain(static_cast<CFDataRef>(image));
    }
    return {};
}

std::size_t KQSportVULogos::count() const
{
    return static_cast<std::size_t>(CFArrayGetCount(logos_.get()));
}
