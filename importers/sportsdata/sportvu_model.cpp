#include "importers/sportsdata/sportvu_model.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/files/dictionary_files.h"
#include "platform/appkit/bundle.h"

#include <algorithm>
#include <charconv>
#include <mutex>

using platform::xml::Attribute;
using platform::xml::EventParser;

namespace {

std::string teamText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::optional<std::string> dictionaryText(CFDictionaryRef dictionary, const char* key)
{
    const auto cfKey = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key));
    const void* value = CFDictionaryGetValue(dictionary, cfKey.get());
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return std::nullopt;
    return teamText(CFStringToUTF8(static_cast<CFStringRef>(value)));
}

struct TeamTable {
    std::vector<std::shared_ptr<KQSportVUTeam>> teams;
    std::map<std::string, std::string> canonicalBySportVUAlias;
};

struct TableEntryContext {
    TeamTable* table;
};

void addTableEntry(const void* key, const void* value, void* context)
{
    auto& table = *static_cast<TableEntryContext*>(context)->table;
    if (CFGetTypeID(key) != CFStringGetTypeID() || CFGetTypeID(value) != CFDictionaryGetTypeID())
        return;
    const auto entry = static_cast<CFDictionaryRef>(value);
    auto team = std::make_shared<KQSportVUTeam>();
    team->alias = teamText(CFStringToUTF8(static_cast<CFStringRef>(key)));
    team->name = dictionaryText(entry, "name");
    team->location = dictionaryText(entry, "location");
    team->sportVUAlias = dictionaryText(entry, "sportVUAlias");
    if (const auto color = dictionaryText(entry, "color"))
        team->color = sportVUColor(*color);
    if (team->sportVUAlias)
        table.canonicalBySportVUAlias[*team->sportVUAlias] = *team->alias;
    table.teams.push_back(std::move(team));
}

const TeamTable& teamTable()
{
    static TeamTable table;
    static std::once_flag built;
    std::call_once(built, [] {
        const NSAutoreleasePool pool;
        CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("NBATeamInfo"),
                                                                                     CFSTR("plist"), nullptr);
        const CFRef<CFDictionaryRef> dictionary = path ? FILE__DICTIONARY__read_path(CFStringToUTF8(path))
                                                       : CFRef<CFDictionaryRef>();
        if (!dictionary) {
            core::cocoa::assertionFailed("plistURL");
            return;
        }
        TableEntryContext context{&table};
        CFDictionaryApplyFunction(dictionary.get(), addTableEntry, &context);
    });
    return table;
}

}  // namespace

long sportVUInteger(const std::vector<Attribute>& attributes, std::string_view name)
{
    const std::optional<std::string> text = sportVUAttribute(attributes, name);
    if (!text)
        return 0;
    std::string_view digits = *text;
    digits.remove_prefix(std::min(digits.find_first_not_of(" \t\r\n"), digits.size()));
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    long value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<std::string> sportVUAttribute(const std::vector<Attribute>& attributes, std::string_view name)
{
    for (const Attribute& attribute : attributes)
        if (attribute.name == name)
            return attribute.value;
    return std::nullopt;
}

std::optional<std::chrono::year_month_day> sportVUDate(std::string_view text)
{
    int year = 0;
    unsigned month = 0, day = 0;
    const char* end = text.data() + text.size();
    const auto [yearEnd, e1] = std::from_chars(text.data(), end, year);
    if (e1 != std::errc() || yearEnd == end || *yearEnd != '-')
        return std::nullopt;
    const auto [monthEnd, e2] = std::from_chars(yearEnd + 1, end, month);
    if (e2 != std::errc() || monthEnd == end || *monthEnd != '-')
        return std::nullopt;
    const auto [dayEnd, e3] = std::from_chars(monthEnd + 1, end, day);
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    if (e3 != std::errc() || dayEnd != end || !date.ok())
        return std::nullopt;
    return date;
}

std::optional<RGBColor> sportVUColor(std::string_view text)
{
    const NSAutoreleasePool pool;
    const auto cfText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    const NSColor* color = kq_colorFromRGBHexString(cfText.get());
    return color ? std::optional<RGBColor>(kq_RGBColor(color)) : std::nullopt;
}

std::vector<std::shared_ptr<KQSportVUTeam>> KQSportVUTeam::allTeams()
{
    return teamTable().teams;
}

std::shared_ptr<KQSportVUTeam> KQSportVUTeam::teamWithAlias(const std::optional<std::string>& alias)
{
    const auto& teams = teamTable().teams;
    const auto found = std::find_if(teams.begin(), teams.end(), [&](const auto& team) { return alias && team->alias == alias; });
    return found == teams.end() ? nullptr : *found;
}

std::optional<std::string> KQSportVUTeam::canonicalAliasForSportVUAlias(const std::optional<std::string>& sportVUAlias)
{
    if (!sportVUAlias)
        return std::nullopt;
    const auto& map = teamTable().canonicalBySportVUAlias;
    const auto found = map.find(*sportVUAlias);
    return found == map.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void KQSportVUTeam::didStartElement(EventParser&, std::string_view element, std::string_view, std::string_view,
                                    const std::vector<Attribute>& attributes)
{
    if (element == "team-name") {
        const auto table = teamWithAlias(canonicalAliasForSportVUAlias(sportVUAttribute(attributes, "alias")));
        if (table) {
            name = table->name;
            alias = table->alias;
            location = table->location;
            sportVUAlias = table->sportVUAlias;
            color = table->color;
        } else {
            alias = sportVUAttribute(attributes, "alias");
            name = sportVUAttribute(attributes, "name");
        }
    } else if (element == "team-city") {
        if (!location)
            location = sportVUAttribute(attributes, "city");
    } else if (element == "team-code") {
        teamId = sportVUInteger(attributes, "global-id");
    }
}

std::optional<long> KQSportVUTeamResults::periodScore(unsigned n) const
{
    return n >= 1 && n <= 4 && n <= scores.size() ? std::optional<long>(scores[n - 1]) : std::nullopt;
}

std::optional<long> KQSportVUTeamResults::overtimeScore() const
{
    if (scores.size() <= mandatoryPeriods)
        return std::nullopt;
    long sum = 0;
    for (std::size_t i = mandatoryPeriods; i < scores.size(); ++i)
        sum += scores[i];
    return sum;
}

long KQSportVUTeamResults::finalScore() const
{
    long sum = 0;
    for (const long score : scores)
        sum += score;
    return sum;
}

void KQSportVUTeamResults::didStartElement(EventParser&, std::string_view element, std::string_view, std::string_view,
                                           const std::vector<Attribute>& attributes)
{
    if (depth_ == 0) {
        scores.clear();
        const auto alias = sportVUAttribute(attributes, "alias");
        auto known = KQSportVUTeam::teamWithAlias(KQSportVUTeam::canonicalAliasForSportVUAlias(alias));
        if (!known) {
            known = std::make_shared<KQSportVUTeam>();
            known->location = sportVUAttribute(attributes, "location");
            known->name = sportVUAttribute(attributes, "name");
            known->alias = alias;
        }
        team = std::make_shared<KQSportVUTeam>(*known);
    } else if (element == "period") {
        scores.push_back(sportVUInteger(attributes, "score"));
    }
    ++depth_;
}

std::shared_ptr<KQNestedXMLParserDelegate> KQSportVUMatch::subdelegateForElementName(KQNestedXMLParser&,
                                                                                     std::string_view element)
{
    if (element != "home-team" && element != "visiting-team")
        return nullptr;
    auto results = std::make_shared<KQSportVUTeamResults>();
    results->mandatoryPeriods = mandatoryPeriods;
    (element == "home-team" ? homeTeamResults : visitingTeamResults) = results;
    return results;
}

void KQSportVUMatch::didStartElement(EventParser&, std::string_view element, std::string_view, std::string_view,
                                     const std::vector<Attribute>& attributes)
{
    if (element != "match")
        return;
    const auto dateText = sportVUAttribute(attributes, "date");
    date = dateText ? sportVUDate(*dateText) : std::nullopt;
    uri = sportVUAttribute(attributes, "uri");
    mandatoryPeriods = static_cast<unsigned>(std::max(0L, sportVUInteger(attributes, "min-periods")));
}

void KQSportVUPlayer::didStartElement(EventParser&, std::string_view element, std::string_view, std::string_view,
                                      const std::vector<Attribute>& attributes)
{
    if (element == "name") {
        firstName = sportVUAttribute(attributes, "first-name");
        lastName = sportVUAttribute(attributes, "last-name");
    } else if (element == "player-code") {
        playerId = sportVUInteger(attributes, "global-id");
    }
}

std::shared_ptr<KQSportVUPlayer> KQSportVURoster::playerWithId(long playerId) const
{
    const auto found = playersById_.find(playerId);
    return found == playersById_.end() ? nullptr : found->second;
}

const std::vector<std::shared_ptr<KQSportVUPlayer>>& KQSportVURoster::playersOfTeam(const std::string& alias) const
{
    static const std::vector<std::shared_ptr<KQSportVUPlayer>> none;
    const auto found = playersByTeam_.find(alias);
    return found == playersByTeam_.end() ? none : found->second;
}

std::shared_ptr<KQNestedXMLParserDelegate> KQSportVURoster::subdelegateForElementName(KQNestedXMLParser&,
                                                                                      std::string_view element)
{
    return element.ends_with("-player") ? std::make_shared<KQSportVUPlayer>() : nullptr;
}

void KQSportVURoster::finishedSubdelegate(KQNestedXMLParser&, const std::shared_ptr<KQNestedXMLParserDelegate>& subdelegate,
                                          std::string_view)
{
    auto player = std::dynamic_pointer_cast<KQSportVUPlayer>(subdelegate);
    if (!player)
        return;
    player->teamAlias = currentTeamAlias_;
    playersById_[player->playerId] = player;
    if (!currentTeamAlias_) {
        core::cocoa::assertionFailed("_currentTeamAlias");
        return;
    }
    playersByTeam_[*currentTeamAlias_].push_back(std::move(player));
}

void KQSportVURoster::didStartElement(EventParser&, std::string_view element, std::string_view, std::string_view,
                                      const std::vector<Attribute>& attributes)
{
    if (element == "season") {
        season = static_cast<unsigned>(std::max(0L, sportVUInteger(attributes, "season")));
        return;
    }
    if (const auto alias = sportVUAttribute(attributes, "alias"))
        currentTeamAlias_ = KQSportVUTeam::canonicalAliasForSportVUAlias(alias).value_or(*alias);
}

void KQSportVURoster::didEndElement(EventParser&, std::string_view element, std::string_view, std::string_view)
{
    if (element.ends_with("-roster"))
        currentTeamAlias_.reset();
}
