// The DFL match readers over the event-driven XML reader and the standard library's folder walk.
#include "importers/dfl/events.h"

#include "core/text/translation.h"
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
bool eachStartElement(std::string_view bytes, Handler handler)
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
    platform::xml::EventParser parser(bytes, platform::xml::outsideDocumentLimits(), platform::xml::DocumentType::refused);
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

// The rows need both teams: the elements before the second team are kept until it is seen, and
// past this many the whole file is first searched for the teams.
constexpr std::size_t kMostElementsBeforeBothTeams = 4096;

// The first team seen, then the next other one, as the element's Team names them.
void noteTeam(const std::string& name, const DFLAttributes& attributes, std::string& team1, std::string& team2)
{
    if (kElementsWithoutTeam.contains(name))
        return;
    const std::string team = DFLValue(attributes, "Team");
    if (!team.empty() && team1.empty())
        team1 = team;
    else if (!team.empty() && team2.empty() && team != team1)
        team2 = team;
}

// Whether the clubs' names put team2 before team1.
bool sortsFirst(const KQDFLClubParser& clubs, const std::string& team1, const std::string& team2)
{
    const auto first = clubs.clubs.find(team1);
    const auto second = clubs.clubs.find(team2);
    return first != clubs.clubs.end() && second != clubs.clubs.end() && first->second > second->second;
}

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

// One read of an event file: the teams and the game's start gathered, each element given to the
// rows once both teams are known.
class KQDFLEventImporter::Reading {
public:
    Reading(KQDFLEventImporter& importer, std::string_view bytes, const KQDFLClubParser& clubs,
            const KQDFLPlayerParser& players)
        : importer_(importer), bytes_(bytes), clubs_(clubs), players_(players)
    {
    }

    void element(std::string name, DFLAttributes attributes)
    {
        if (name == "Event") {
            eventStartTime_ = DFLEventDate(DFLValue(attributes, "EventTime")).value_or(0);
            if (importer_.gameStartTime_ == -1.0 || importer_.gameStartTime_ > eventStartTime_)
                importer_.gameStartTime_ = eventStartTime_;
        }
        noteTeam(name, attributes, importer_.team1_, importer_.team2_);
        KQDFLEvent event{eventStartTime_, std::move(name), std::move(attributes), importer_.eventCount_++};
        if (!importer_.generator_ && !importer_.team2_.empty())
            startRows(importer_.team1_, importer_.team2_);
        if (!importer_.generator_ && waiting_.size() >= kMostElementsBeforeBothTeams) {
            auto [team1, team2] = teamsOfWholeFile();
            startRows(std::move(team1), std::move(team2));
        }
        if (importer_.generator_)
            importer_.generator_->addEvent(std::move(event));
        else
            waiting_.push_back(std::move(event));
    }

    // The rows started with the teams as they are when the file had fewer than two.
    void finish()
    {
        if (!importer_.generator_)
            startRows(importer_.team1_, importer_.team2_);
        if (sortsFirst(clubs_, importer_.team1_, importer_.team2_))
            std::swap(importer_.team1_, importer_.team2_);
    }

private:
    std::pair<std::string, std::string> teamsOfWholeFile() const
    {
        std::pair<std::string, std::string> teams;
        eachStartElement(bytes_, [&](const std::string& name, const DFLAttributes& attributes) {
            noteTeam(name, attributes, teams.first, teams.second);
        });
        return teams;
    }

    void startRows(std::string team1, std::string team2)
    {
        if (sortsFirst(clubs_, team1, team2))
            std::swap(team1, team2);
        importer_.generator_ = std::make_unique<KQDFLRowsGenerator>(std::move(team1), std::move(team2), clubs_.clubs,
                                                                    clubs_.clubColors, players_.players);
        for (KQDFLEvent& waiting : waiting_)
            importer_.generator_->addEvent(std::move(waiting));
        waiting_ = {};
    }

    KQDFLEventImporter& importer_;
    std::string_view bytes_;
    const KQDFLClubParser& clubs_;
    const KQDFLPlayerParser& players_;
    double eventStartTime_ = 0;
    std::vector<KQDFLEvent> waiting_;
};

KQDFLEventImporter::KQDFLEventImporter() = default;
KQDFLEventImporter::~KQDFLEventImporter() = default;

bool KQDFLEventImporter::readEvents(std::string_view bytes, const KQDFLClubParser& clubs, const KQDFLPlayerParser& players)
{
    Reading reading(*this, bytes, clubs, players);
    const bool read = eachStartElement(bytes, [&](std::string name, DFLAttributes attributes) {
        reading.element(std::move(name), std::move(attributes));
    });
    reading.finish();
    return read;
}

KQDFLEventImporter::Rows KQDFLEventImporter::generateTimelineRows()
{
    if (!generator_)
        return {};
    Rows rows = generator_->generateTimelineRows(gameStartTime_);
    generator_.reset();
    return rows;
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

    // The companions name the rows as the events are read; their failures are told after the
    // event file's.
    const std::string clubsPath = findFileWithPath(folder, {"clubs"});
    KQDFLClubParser clubs;
    const bool clubsRead = !clubsPath.empty() && clubs.parseClubs(clubsPath) && !clubs.clubs.empty();
    const std::string suffix = name.substr(marker + std::string("events_raw").size());
    const std::string informationPath = findFileWithPath(folder, {"matchinformation", suffix});
    KQDFLPlayerParser players;
    const bool playersRead = !informationPath.empty() && players.parsePlayers(informationPath) && !players.players.empty();

    if (!readEvents(*bytes, clubs, players) || team1_.empty() || team2_.empty() || eventCount_ == 0)
        return {{}, invalidFile(-997, "Match file", eventFilePath)};
    if (clubsPath.empty())
        return {{}, KQDFLImportError{-999, translated("Unable to locate clubs file")}};
    if (!clubsRead)
        return {{}, invalidFile(-996, "Clubs file", clubsPath)};
    if (informationPath.empty())
        return {{}, KQDFLImportError{-998, translated("Unable to locate Match Information file for this match")}};
    if (!playersRead)
        return {{}, KQDFLImportError{-995, translated("Match Information file is invalid")}};
    return {generateTimelineRows(), std::nullopt};
}
