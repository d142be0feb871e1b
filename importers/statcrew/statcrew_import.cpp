// The StatCrew play-by-play import: the report's line patterns, game time, the action rules and
// each player's statistics and time on court, written into the import's timeline.
#include "importers/statcrew/statcrew_import.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/pasted_report_text.h"
#include "core/logging.h"
#include "core/text/regex.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

constexpr double kHalfLength = 1200.0;
constexpr double kOvertimeLength = 300.0;

struct ActionRule {
    const char* pattern;
    StatCrewAction_XB action;
    const char* stat;   // the label in "STAT", or null
    const char* type;   // the label in "TYPE", or null
};

constexpr ActionRule kActionRules[] = {
    {"MISSED (DUNK|LAYUP|JUMPER|TIP-IN) by (.*)", StatCrewAction_XB::missedTwoPoints, "FGA", "-2FG"},
    {"GOOD! (DUNK|LAYUP|JUMPER|TIP-IN) by ([^[(]*)", StatCrewAction_XB::madeTwoPoints, "FGA", "+2FG"},
    {"MISSED 3 PTR by (.*)", StatCrewAction_XB::missedThreePoints, "FGA", "-3FG"},
    {"GOOD! 3 PTR by ([^[(]*)", StatCrewAction_XB::madeThreePoints, "FGA", "+3FG"},
    {"FOUL by ([^([]*)", StatCrewAction_XB::foul, "FOUL", nullptr},
    {"TURNOVR by (.*)", StatCrewAction_XB::turnover, "TO", nullptr},
    {"ASSIST by (.*)", StatCrewAction_XB::assist, "AST", nullptr},
    {"REBOUND \\(OFF) by (.*)", StatCrewAction_XB::offensiveRebound, "REB", "OR"},
    {"REBOUND \\(DEF) by (.*)", StatCrewAction_XB::defensiveRebound, "REB", "DR"},
    {"STEAL by (.*)", StatCrewAction_XB::steal, "STL", nullptr},
    {"BLOCK by (.*)", StatCrewAction_XB::block, "BLK", nullptr},
    {"SUB IN : (.*)", StatCrewAction_XB::subIn, nullptr, nullptr},
    {"SUB OUT: (.*)", StatCrewAction_XB::subOut, nullptr, nullptr},
};

// The rules' expressions (case-insensitive), compiled once for the life of the program.
const std::vector<std::unique_ptr<Regex_XB>>& actionExpressions()
{
    static const auto expressions = [] {
        std::vector<std::unique_ptr<Regex_XB>> compiled;
        for (const ActionRule& rule : kActionRules)
            compiled.push_back(std::make_unique<Regex_XB>(rule.pattern, kRegexIgnoreCase));
        return compiled;
    }();
    return expressions;
}

const ActionRule& ruleOf(StatCrewAction_XB action)
{
    return *std::ranges::find(kActionRules, action, &ActionRule::action);
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string clockText(double seconds)
{
    const int whole = static_cast<int>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%i:%i", whole / 60, whole % 60);
    return text;
}

std::string withoutLowControls(const std::string& text)
{
    std::string kept;
    std::ranges::copy_if(text, std::back_inserter(kept), [](unsigned char c) { return c > 0x0C; });
    return kept;
}

const Regex_XB& playLine()
{
    static const Regex_XB expression(
        "^(.*)([0-9]{2}):([0-9]{2})+[ \t]*([0-9]+-[0-9]+[ \t]*[A-Z] [0-9]+)?(.*)$", 0);
    return expression;
}

const Regex_XB& halfLine()
{
    static const Regex_XB expression("(1st|2nd) PERIOD Play-by-Play", 0);
    return expression;
}

const Regex_XB& overtimeLine()
{
    static const Regex_XB expression("OT PERIOD Play-by-Play", 0);
    return expression;
}

const Regex_XB& headerLine()
{
    static const Regex_XB expression(
        "HOME TEAM:[ \t]*(.+)TIME[ \t]*SCORE[ \t]*MAR[ \t]*VISITORS:[ \t]*(.+)", 0);
    return expression;
}

// The formatted names of one side's players (not teams).
template <typename Players>
std::set<std::string> sideNames(bool home, const Players& players)
{
    std::set<std::string> names;
    for (const auto& [key, player] : players)
        if (!player.p_isTeamName() && player.p_isOnHomeTeam() == home)
            names.insert(player.p_playerName());
    return names;
}

}  // namespace

StatCrewLine_XB StatCrewReadLine_XB(const std::string& line)
{
    StatCrewLine_XB read;
    if (line.size() > kLongestReportLine)
        return read;
    if (const auto play = playLine().matchTexts(line)) {
        read.kind = StatCrewLine_XB::play;
        read.homeText = (*play)[1];
        read.clockSeconds = std::stoi((*play)[2]) * 60 + std::stoi((*play)[3]);
        read.visitingText = (*play)[5];
    } else if (halfLine().matchTexts(line)) {
        read.kind = StatCrewLine_XB::startOfHalf;
    } else if (overtimeLine().matchTexts(line)) {
        read.kind = StatCrewLine_XB::startOfOvertime;
    } else if (const auto header = headerLine().matchTexts(line)) {
        read.kind = StatCrewLine_XB::header;
        read.homeText = TrimSpacesAndTabs((*header)[1]);
        read.visitingText = TrimSpacesAndTabs((*header)[2]);
    }
    return read;
}

StatCrewPlayer_XB::StatCrewPlayer_XB(std::string name, bool team, ImportTimeline& timeline, double lead, double lag)
    : m_playerName(std::move(name)), m_isTeamName(team), m_timeline(&timeline), m_customLeadTime(lead), m_lagTime(lag)
{
}

StatCrewPlayer_XB StatCrewPlayer_XB::f_playerWithName(std::string name, ImportTimeline& timeline, double lead, double lag)
{
    return StatCrewPlayer_XB(std::move(name), false, timeline, lead, lag);
}

StatCrewPlayer_XB StatCrewPlayer_XB::f_teamWithName(std::string name, ImportTimeline& timeline, double lead, double lag)
{
    return StatCrewPlayer_XB(std::move(name), true, timeline, lead, lag);
}

std::string StatCrewPlayer_XB::statsRowName() const
{
    return m_isTeamName ? m_playerName : m_playerName + " Stats";
}

SInt32 StatCrewPlayer_XB::f_makeInstanceForCurrentTime()
{
    const std::string name = statsRowName();
    const SInt32 row = m_timeline->rowNamed(cfText(name).get(), true);
    if (!row) {
        XBLogError("couldn't find row named: \"%s\"", name.c_str());
        return 0;
    }
    const SInt32 instance =
        m_timeline->addInstanceMakingRoom(row, m_currentTime - m_customLeadTime, m_currentTime + m_lagTime);
    if (!instance)
        XBLogError("couldn't make instance for original line: \"%s\"", m_originalLine.c_str());
    return instance;
}

void StatCrewPlayer_XB::perform(StatCrewAction_XB action)
{
    if (action == StatCrewAction_XB::subIn)
        return f_subIn();
    if (action == StatCrewAction_XB::subOut)
        return f_subOut();
    const SInt32 instance = f_makeInstanceForCurrentTime();
    if (!instance)
        return;
    const SInt32 row = m_timeline->rowNamed(cfText(statsRowName()).get(), false);
    const ActionRule& rule = ruleOf(action);
    m_timeline->addLabel(row, instance, cfText(rule.stat).get(), CFSTR("STAT"));
    if (rule.type)
        m_timeline->addLabel(row, instance, cfText(rule.type).get(), CFSTR("TYPE"));
}

void StatCrewPlayer_XB::f_subIn()
{
    if (m_isTeamName)
        return;
    if (m_isSubbedIn)
        XBLogWarning("Player \"%s\" is already subbed in at time %s", m_playerName.c_str(), clockText(m_currentTime).c_str());
    m_isSubbedIn = true;
    m_timeSubbedIn = m_currentTime;
}

void StatCrewPlayer_XB::f_subOut()
{
    if (m_isTeamName)
        return;
    if (!m_isSubbedIn) {
        XBLogError("Player \"%s\" not subbed in yet at time %s", m_playerName.c_str(), clockText(m_currentTime).c_str());
        return;
    }
    m_isSubbedIn = false;
    m_timeSubbedOut = m_currentTime;
    if (m_currentTime <= m_timeSubbedIn)
        return;
    const std::string name = m_playerName + " Minutes";
    const SInt32 row = m_timeline->rowNamed(cfText(name).get(), true);
    if (!row) {
        XBLogError("couldn't find row named: \"%s\"", name.c_str());
        return;
    }
    if (!m_timeline->addInstanceMakingRoom(row, m_timeSubbedIn, m_currentTime)) {
        const int whole = static_cast<int>(m_currentTime);
        XBLogError("Couldn't make inst for \"%s\" at %.2i:%.2i (%f)", m_playerName.c_str(), whole / 60, whole % 60,
                   m_currentTime);
    }
}

void StatCrewPlayer_XB::f_endOfGamePeriod()
{
    if (m_isSubbedIn)
        f_subOut();
}

StatCrewImporter_XB::StatCrewImporter_XB()
{
    m_optionsWindow.setTitle(CFStringToUTF8(KQTranslate(CFSTR("StatCrew Importer Options"), nullptr)));
}

CFStringRef StatCrewImporter_XB::f_importedDataTitle()
{
    return KQTranslate(CFSTR("Imported StatCrew Stats"), nullptr);
}

std::optional<std::pair<std::string, StatCrewAction_XB>> StatCrewImporter_XB::f_parseActionString(const std::string& text)
{
    const std::string trimmed = TrimSpacesAndTabs(text);
    if (trimmed.empty())
        return std::nullopt;
    const auto& expressions = actionExpressions();
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        const auto texts = expressions[i]->matchTexts(trimmed);
        if (texts)
            return std::pair{withoutLowControls(TrimSpacesAndTabs(texts->back())), kActionRules[i].action};
    }
    const bool known = std::ranges::any_of(std::initializer_list<const char*>{"FT SHOT", "TIMEOUT", "SUB IN", "SUB OUT"},
                                           [&](const char* part) { return trimmed.find(part) != std::string::npos; });
    if (!known)
        XBLogWarning("unable to parse action: \"%s\"", trimmed.c_str());
    return std::nullopt;
}

std::string StatCrewImporter_XB::f_formatPlayerName(const std::string& name)
{
    const std::string trimmed = TrimCharacters(TrimSpacesAndTabs(name), ".");
    const auto pieces = SplitAtSpacesAndTabs(trimmed);
    if (pieces.size() != 2) {
        XBLogWarning("can't format name: \"%s\"", trimmed.c_str());
        return trimmed;
    }
    if (pieces[0].ends_with(','))
        return SurnameAndInitial(TrimCharacters(pieces[0], ","), pieces[1]);
    return SurnameAndInitial(pieces[1], pieces[0]);
}

bool StatCrewImporter_XB::f_handleActionString(const std::string& text, Players& players, bool isHomeTeam, double time,
                                               const std::string& originalLine, double startOfThisGamePeriod)
{
    const auto parsed = f_parseActionString(text);
    if (!parsed || parsed->first == "(DEADBALL)")
        return false;
    const auto& [name, action] = *parsed;
    const bool team = name == "(TEAM)";
    const std::string key = team ? name + (isHomeTeam ? " home" : " visiting") : name;
    auto entry = players.find(key);
    if (entry == players.end()) {
        const double lead = m_optionsWindow.p_customLeadTime().value_or(0);
        const double lag = m_optionsWindow.p_lagTime().value_or(0);
        StatCrewPlayer_XB player =
            team ? StatCrewPlayer_XB::f_teamWithName(isHomeTeam ? f_homeTeamName() : f_visitingTeamName(), *m_timeline, lead, lag)
                 : StatCrewPlayer_XB::f_playerWithName(f_formatPlayerName(name), *m_timeline, lead, lag);
        player.setP_isOnHomeTeam(isHomeTeam);
        entry = players.emplace(key, std::move(player)).first;
    }
    StatCrewPlayer_XB& player = entry->second;
    const bool subIn = action == StatCrewAction_XB::subIn;
    if (!player.p_isSubbedIn() && !subIn) {
        if (startOfThisGamePeriod >= player.p_timeSubbedOut()) {
            player.setP_currentTime(startOfThisGamePeriod);
            player.f_subIn();
        } else {
            XBLogWarning("Found an action after a player (\"%s\") has been subbed out: \"%s\"", player.p_playerName().c_str(),
                         originalLine.c_str());
        }
    }
    if (player.p_isSubbedIn() && subIn) {
        if (startOfThisGamePeriod >= player.p_timeSubbedIn()) {
            player.setP_currentTime(startOfThisGamePeriod);
            player.f_subOut();
        } else {
            XBLogWarning("Found a subbed in player (\"%s\") who was subbed in again in the same period: \"%s\"",
                         player.p_playerName().c_str(), originalLine.c_str());
        }
    }
    player.setP_currentTime(time);
    player.setP_originalLine(originalLine);
    player.perform(action);
    return true;
}

bool StatCrewImporter_XB::f_parseAllLines(const std::string& text)
{
    Players players;
    double offset = -kHalfLength;
    double periodLength = kHalfLength;
    bool found = false;
    const auto endPeriod = [&](double at) {
        for (auto& [key, player] : players) {
            player.setP_currentTime(at);
            player.f_endOfGamePeriod();
        }
    };
    for (const std::string& line : ReportLines(text)) {
        const StatCrewLine_XB read = StatCrewReadLine_XB(line);
        switch (read.kind) {
        case StatCrewLine_XB::play: {
            const double periodStart = offset < 0 ? offset + kHalfLength : offset;
            if (offset < 0)
                periodLength = kHalfLength;
            const double time = periodLength - read.clockSeconds + periodStart;
            const bool home = f_handleActionString(read.homeText, players, true, time, line, periodStart);
            const bool visiting = f_handleActionString(read.visitingText, players, false, time, line, periodStart);
            if (home || visiting) {
                offset = periodStart;
                found = true;
            }
            break;
        }
        case StatCrewLine_XB::startOfHalf:
            offset += kHalfLength;
            m_gameDuration += kHalfLength;
            if (offset > 0)
                endPeriod(offset);
            periodLength = kHalfLength;
            break;
        case StatCrewLine_XB::startOfOvertime:
            offset += periodLength;
            m_gameDuration += kOvertimeLength;
            endPeriod(offset);
            periodLength = kOvertimeLength;
            break;
        case StatCrewLine_XB::header:
            if (!m_homeTeamName) {
                m_homeTeamName = read.homeText;
                m_visitingTeamName = read.visitingText;
            }
            break;
        case StatCrewLine_XB::other: break;
        }
    }
    endPeriod(m_gameDuration);
    f_sortRowsOfTimelineFromPlayersDict(players);
    return found;
}

void StatCrewImporter_XB::f_sortRowsForTeam(bool home, const Players& players, SInt32 startAtIndex)
{
    const std::set<std::string> names = sideNames(home, players);
    const TeamColour_XB colour = home ? m_optionsWindow.p_homeTeamColour() : m_optionsWindow.p_visitingTeamColour();
    const TeamColour_XB fade = home ? m_optionsWindow.p_homeTeamFadeColour() : m_optionsWindow.p_visitingTeamFadeColour();
    // Rows counted from 0 here, from 1 in the timeline.
    const auto place = [&](const std::string& name, SInt32 position, const TeamColour_XB& shade) {
        const SInt32 row = m_timeline->rowNamed(cfText(name).get(), true);
        if (!row)
            return;
        m_timeline->setRowColour(row, shade.red, shade.green, shade.blue);
        m_timeline->moveRow(row, position + 1);
    };
    place(home ? f_homeTeamName() : f_visitingTeamName(), startAtIndex, TeamColour_XB{});
    const auto sorted = SortedIgnoringCase({names.begin(), names.end()});
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const TeamColour_XB shade = colour.blendedWith(static_cast<double>(i) / sorted.size(), fade);
        const auto position = startAtIndex + 1 + 2 * static_cast<SInt32>(i);
        place(sorted[i] + " Stats", position, shade);
        place(sorted[i] + " Minutes", position + 1, shade);
    }
}

void StatCrewImporter_XB::f_sortRowsOfTimelineFromPlayersDict(const Players& players)
{
    f_sortRowsForTeam(false, players, 0);
    f_sortRowsForTeam(true, players, 2 * static_cast<SInt32>(sideNames(false, players).size()) + 1);
}

bool StatCrewImporter_XB::f_populateTimeline_fromPasteboardString_error(ImportTimeline& timeline, CFStringRef text,
                                                                        NSError** error)
{
    m_timeline = &timeline;
    const bool found = f_parseAllLines(CFStringToUTF8(text));
    m_timeline = nullptr;
    if (!found)
        kq_putErrorInto_description_longDescription(
            error, KQTranslate(CFSTR("Could not find any StatCrew stats in the pasteboard"), nullptr),
            KQTranslate(CFSTR("Please make sure you have copied the correct StatCrew Play-By-Play data to the pasteboard"),
                        nullptr));
    return found;
}

void IMPORT__Paste_StatCrew_Stats()
{
    StatCrewImporter_XB importer;
    importer.f_runImport();
}
