// The DFL match readers over the event-driven XML reader and the standard library's folder walk.
#include "importers/dfl/events.h"

#include "core/translation.h"
#include "importers/dfl/rows.h"
#include "platform/xml/xml_events.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::optional<std::string> fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Calls the handler with each start element's name and attributes; false when the document is not
// well formed.
template <typename Handler>
bool eachStartElement(const std::string& bytes, Handler handler)
{
    struct Delegate : platform::xml::EventDelegate {
        explicit Delegate(Handler& h) : handler(h) {}
        void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                             const std::vector<platform::xml::Attribute>& attributes) override
        {
            DFLAttributes values;
            for (const auto& attribute : attributes)
                values.emplace_back(attribute.name, attribute.value);
            handler(std::string(name), std::move(values));
        }
        Handler& handler;
    } delegate(handler);
    platform::xml::EventParser parser(bytes);
    parser.setDelegate(&delegate);
    return parser.parse();
}

std::string translated(const char* english)
{
    return CFStringToUTF8(KQTranslate(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(english)).get(), CFSTR("DFL error")));
}

KQDFLImportError invalidFile(int code, const char* kind, const std::string& path)
{
    return {code, translated(kind) + " " + std::filesystem::path(path).filename().string() + " " + translated("is invalid")};
}

const std::set<std::string> kElementsWithoutTeam = {"PutDataRequest", "Event", "Play", "RefereeSubstitution", "RefereeBall",
                                                    "OtherRefereeAction", "FinalWhistle", "OtherPlayerAction"};

}  // namespace

std::string DFLValue(const DFLAttributes& attributes, const std::string& key)
{
    const auto found = std::ranges::find(attributes, key, &DFLAttributes::value_type::first);
    return found == attributes.end() ? std::string() : found->second;
}

void DFLSetValue(DFLAttributes& attributes, const std::string& key, std::string value)
{
    const auto found = std::ranges::find(attributes, key, &DFLAttributes::value_type::first);
    if (found == attributes.end())
        attributes.emplace_back(key, std::move(value));
    else
        found->second = std::move(value);
}

void DFLRemoveKey(DFLAttributes& attributes, const std::string& key)
{
    std::erase_if(attributes, [&](const auto& pair) { return pair.first == key; });
}

std::optional<double> DFLEventDate(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &consumed) != 6 ||
        consumed != 19)
        return std::nullopt;
    std::size_t at = 19;
    double fraction = 0;
    if (at < text.size() && text[at] == '.') {
        double scale = 0.1;
        for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, scale /= 10)
            fraction += (text[at] - '0') * scale;
    }
    int zone = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else {
        int zoneHours = 0, zoneMinutes = 0;
        char sign = 0;
        if (std::sscanf(text.c_str() + at, "%c%2d:%2d%n", &sign, &zoneHours, &zoneMinutes, &consumed) != 3 ||
            (sign != '+' && sign != '-'))
            return std::nullopt;
        zone = (sign == '-' ? -1 : 1) * (zoneHours * 3600 + zoneMinutes * 60);
        at += static_cast<std::size_t>(consumed);
    }
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (at != text.size() || !date.ok())
        return std::nullopt;
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    return static_cast<double>(days) * 86400 + hour * 3600 + minute * 60 + second + fraction - zone;
}

bool KQDFLEventImporter::parseEvents(const std::string& bytes)
{
    return eachStartElement(bytes, [this](std::string name, DFLAttributes attributes) {
        if (name == "Event") {
            eventStartTime_ = DFLEventDate(DFLValue(attributes, "EventTime")).value_or(0);
            if (gameStartTime_ == -1.0 || gameStartTime_ > eventStartTime_)
                gameStartTime_ = eventStartTime_;
        } else if (!kElementsWithoutTeam.contains(name)) {
            const std::string team = DFLValue(attributes, "Team");
            if (!team.empty() && team1_.empty())
                team1_ = team;
            else if (!team.empty() && team2_.empty() && team != team1_)
                team2_ = team;
        }
        events_.push_back({eventStartTime_, std::move(name), std::move(attributes), events_.size()});
    });
}

std::string KQDFLEventImporter::findFileWithPath(const std::string& folder, const std::vector<std::string>& keywords)
{
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error)) {
        if (!walk->is_regular_file(error))
            continue;
        const std::string relative = std::filesystem::relative(walk->path(), folder, error).string();
        if (std::ranges::all_of(keywords, [&](const std::string& word) { return relative.find(word) != std::string::npos; }))
            return walk->path().string();
    }
    return {};
}

bool KQDFLClubParser::parseClubs(const std::string& path)
{
    const auto bytes = fileText(path);
    return bytes && eachStartElement(*bytes, [this](const std::string& name, const DFLAttributes& attributes) {
        const auto id = std::ranges::find(attributes, std::string("ClubId"), &DFLAttributes::value_type::first);
        if (name != "Club" || id == attributes.end())
            return;
        clubs[id->second] = DFLValue(attributes, "ShortNameEnglish");
        clubColors[id->second] = DFLValue(attributes, "ClubColorOneRGB");
    });
}

bool KQDFLPlayerParser::parsePlayers(const std::string& path)
{
    const auto bytes = fileText(path);
    return bytes && eachStartElement(*bytes, [this](const std::string& name, const DFLAttributes& attributes) {
        const std::string person = DFLValue(attributes, "PersonId");
        if (name != "Player" || person.empty())
            return;
        const std::string first = DFLValue(attributes, "FirstName");
        const std::string last = DFLValue(attributes, "LastName");
        players[person] = !first.empty() && !last.empty() ? first + " " + last : person;
    });
}

KQDFLEventImporter::Result KQDFLEventImporter::importDFLXML(const std::string& eventFilePath)
{
    const std::filesystem::path file(eventFilePath);
    const std::string name = file.filename().string();
    const std::string folder = file.parent_path().string();
    const auto marker = name.find("events_raw");
    const auto bytes = fileText(eventFilePath);
    if (!bytes || marker == std::string::npos)
        return {{}, invalidFile(-1000, "Match file", eventFilePath)};
    if (!parseEvents(*bytes) || team1_.empty() || team2_.empty() || events_.empty())
        return {{}, invalidFile(-997, "Match file", eventFilePath)};

    const std::string clubsPath = findFileWithPath(folder, {"clubs"});
    if (clubsPath.empty())
        return {{}, KQDFLImportError{-999, translated("Unable to locate clubs file")}};
    KQDFLClubParser clubs;
    if (!clubs.parseClubs(clubsPath) || clubs.clubs.empty())
        return {{}, invalidFile(-996, "Clubs file", clubsPath)};
    if (clubs.clubs.contains(team1_) && clubs.clubs.contains(team2_) && clubs.clubs[team1_] > clubs.clubs[team2_])
        std::swap(team1_, team2_);

    const std::string suffix = name.substr(marker + std::string("events_raw").size());
    const std::string informationPath = findFileWithPath(folder, {"matchinformation", suffix});
    if (informationPath.empty())
        return {{}, KQDFLImportError{-998, translated("Unable to locate Match Information file for this match")}};
    KQDFLPlayerParser players;
    if (!players.parsePlayers(informationPath) || players.players.empty())
        return {{}, KQDFLImportError{-995, translated("Match Information file is invalid")}};

    KQDFLRowsGenerator generator(events_, gameStartTime_, team1_, team2_, clubs.clubs, clubs.clubColors, players.players);
    return {generator.generateTimelineRows(), std::nullopt};
}
