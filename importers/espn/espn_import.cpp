// The ESPN play-by-play import: the line grammar, game times, names, rows, instances and
// possession intervals, written into the import's timeline.
#include "importers/espn/espn_import.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "importers/shared/import_timeline.h"
#include "importers/shared/pasted_report_text.h"
#include "core/logging.h"
#include "core/text/regex.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr double kHalfLength = 1200.0;
constexpr double kOvertimeLength = 300.0;
constexpr const char* kPossessionSuffix = " Possession (approx)";

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The pattern (POSIX extended, case-sensitive) compiled once per thread.
const Regex_XB& compiled(const char* pattern)
{
    thread_local std::map<const char*, std::unique_ptr<Regex_XB>> expressions;
    std::unique_ptr<Regex_XB>& expression = expressions[pattern];
    if (!expression)
        expression = std::make_unique<Regex_XB>(pattern, 0);
    return *expression;
}

// Group n of the first match of the pattern; nothing without one.
std::optional<std::string> matchGroup(const std::string& text, const char* pattern, std::size_t n)
{
    const auto texts = compiled(pattern).matchTexts(text);
    if (!texts || n >= texts->size())
        return std::nullopt;
    return (*texts)[n];
}

// A scanner over one line that skips control characters (not spaces) before each token.
class LineScanner {
public:
    explicit LineScanner(std::string_view text) : text_(text) {}

    bool integer(int& value)
    {
        skipControls();
        std::size_t end = at_;
        if (end < text_.size() && (text_[end] == '-' || text_[end] == '+'))
            ++end;
        const std::size_t digits = end;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])))
            ++end;
        if (end == digits)
            return false;
        value = std::stoi(std::string(text_.substr(at_, std::min<std::size_t>(end - at_, 9))));
        at_ = end;
        return true;
    }
    bool literal(char c)
    {
        skipControls();
        if (at_ >= text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }
    // The text up to the first decimal digit; false when that is empty.
    bool upToDigit(std::string& text)
    {
        skipControls();
        std::size_t end = at_;
        while (end < text_.size() && !std::isdigit(static_cast<unsigned char>(text_[end])))
            ++end;
        text = std::string(text_.substr(at_, end - at_));
        at_ = end;
        return !text.empty();
    }
    bool rest(std::string& text)
    {
        skipControls();
        text = std::string(text_.substr(at_));
        at_ = text_.size();
        return !text.empty();
    }
    void skipSpacesAndTabs()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }

private:
    void skipControls()
    {
        while (at_ < text_.size() && std::iscntrl(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }
    std::string_view text_;
    std::size_t at_ = 0;
};

// The player of "<pattern>" (group 1) with the label type; false when the pattern does not match.
bool readPlayer(const std::string& action, const char* pattern, int labelType, EspnTableRow_XB& row)
{
    const auto player = matchGroup(action, pattern, 1);
    if (!player)
        return false;
    row.p_playerName = *player;
    row.p_labelType = labelType;
    return true;
}

bool EspnParseReboundAction_XB(const std::string& action, EspnTableRow_XB& row)
{
    const auto texts = compiled("(.*) (Offensive|Defensive) (Rebound|R\\.)").matchTexts(action);
    if (!texts)
        return false;
    row.p_playerName = (*texts)[1];
    row.p_labelType = (*texts)[2] == "Offensive" ? kEspnOffensiveRebound : kEspnDefensiveRebound;
    return true;
}

bool EspnParseFoulAction_XB(const std::string& action, EspnTableRow_XB& row)
{
    if (TrimSpacesAndTabs(action).starts_with("Team Technical Foul")) {
        row.p_playerName = "TEAM";
        row.p_labelType = kEspnFoul;
        return true;
    }
    return readPlayer(action, "Foul on (.*)", kEspnFoul, row);
}

bool EspnParseFieldGoalAction_XB(const std::string& action, EspnTableRow_XB& row)
{
    const auto texts = compiled("(.*) (made|missed) (Two|Three) Point").matchTexts(action);
    if (!texts)
        return false;
    row.p_playerName = (*texts)[1];
    const bool made = (*texts)[2] == "made";
    const bool three = (*texts)[3] == "Three";
    row.p_labelType = three ? (made ? kEspnMadeThree : kEspnMissedThree) : (made ? kEspnMadeTwo : kEspnMissedTwo);
    return true;
}

bool EspnParseAssistInAction_XB(const std::string& action, EspnTableRow_XB& row)
{
    const auto assistant = matchGroup(action, "Assisted by (.*)", 1);
    if (!assistant)
        return false;
    row.p_assistedByPlayerWithName = *assistant;
    return true;
}

bool EspnParseActionDescription_XB(const std::string& action, EspnTableRow_XB& row)
{
    bool accepted = false;
    if (contains(action, "Timeout"))
        return false;
    if (contains(action, "fensive R"))
        accepted = EspnParseReboundAction_XB(action, row);
    else if (contains(action, "Foul"))
        accepted = EspnParseFoulAction_XB(action, row);
    else if (contains(action, "Steal"))
        accepted = readPlayer(action, "(.*) Steal", kEspnSteal, row);
    else if (contains(action, "made") || contains(action, "missed"))
        accepted = EspnParseFieldGoalAction_XB(action, row);
    else if (contains(action, "Block"))
        accepted = readPlayer(action, "(.*) Block", kEspnBlock, row);
    else if (contains(action, "Turnover"))
        accepted = readPlayer(action, "(.*) Turnover", kEspnTurnover, row);
    else
        XBLogWarning("Unhandled action description: \"%s\"", action.c_str());
    if (!accepted)
        return false;
    if (contains(action, "Assisted by") && !EspnParseAssistInAction_XB(action, row))
        return false;
    return !row.p_playerName.empty();
}

bool EspnParseNormalLine_XB(EspnTableRow_XB& row)
{
    LineScanner scanner(row.p_originalLine);
    scanner.skipSpacesAndTabs();
    int minutes = 0;
    int seconds = 0;
    int score = 0;
    std::string visiting;
    std::string home;
    if (!scanner.integer(minutes) || !scanner.literal(':') || !scanner.integer(seconds) || !scanner.upToDigit(visiting) ||
        !scanner.integer(score) || !scanner.literal('-') || !scanner.integer(score) || !scanner.rest(home))
        return false;
    row.p_rowType = kEspnPlay;
    row.p_time = minutes * 60.0 + seconds;
    visiting = TrimSpacesAndTabs(visiting);
    home = TrimSpacesAndTabs(home);
    if (!home.empty()) {
        row.p_actionIsHomeTeam = true;
        row.p_actionString = home;
    } else if (!visiting.empty()) {
        row.p_actionIsHomeTeam = false;
        row.p_actionString = visiting;
    } else {
        XBLogWarning("\n>>> BAD LINE: \"%s\" \n\t>>> \"%s\" --- \"%s\"", row.p_originalLine.c_str(), visiting.c_str(),
                     home.c_str());
    }
    return EspnParseActionDescription_XB(row.p_actionString, row);
}

bool EspnParseStartOfHalfLine_XB(EspnTableRow_XB& row)
{
    const std::string trimmed = TrimSpacesAndTabs(row.p_originalLine);
    if (!trimmed.starts_with("1st Half Summary") && !trimmed.starts_with("2nd Half Summary"))
        return false;
    row.p_rowType = kEspnStartOfHalf;
    return true;
}

bool EspnParseStartOfOvertimeLine_XB(EspnTableRow_XB& row)
{
    if (!TrimSpacesAndTabs(row.p_originalLine).ends_with(" Overtime Summary"))
        return false;
    row.p_rowType = kEspnStartOfOvertime;
    return true;
}

bool EspnParseHeadingLine_XB(EspnTableRow_XB& row)
{
    const auto texts = compiled("TIME[ \t]*(.*)[ \t]*SCORE[ \t]*(.*)").matchTexts(row.p_originalLine);
    if (!texts)
        return false;
    row.p_rowType = kEspnHeading;
    row.p_visitingTeamHeading = TrimSpacesAndTabs((*texts)[1]);
    row.p_homeTeamHeading = TrimSpacesAndTabs((*texts)[2]);
    return true;
}

struct TeamNames {
    std::string visiting = "VISITING TEAM";
    std::string home = "HOME TEAM";
    const std::string& of(bool home_) const { return home_ ? home : visiting; }
};

TeamNames EspnGetTeamNames_XB(const std::vector<EspnTableRow_XB>& rows)
{
    TeamNames names;
    const auto heading = std::ranges::find(rows, int(kEspnHeading), &EspnTableRow_XB::p_rowType);
    if (heading != rows.end()) {
        if (!heading->p_visitingTeamHeading.empty())
            names.visiting = heading->p_visitingTeamHeading;
        if (!heading->p_homeTeamHeading.empty())
            names.home = heading->p_homeTeamHeading;
    }
    return names;
}

std::string EspnFormatAndFillInName_XB(const std::string& name, const std::string& teamName)
{
    if (name == "TEAM" || ContainsIgnoringCase(teamName, name))
        return teamName;
    return EspnFormatName_XB(name);
}

void EspnFillInAndFormatNames_XB(std::vector<EspnTableRow_XB>& rows, const TeamNames& teams)
{
    for (EspnTableRow_XB& row : rows) {
        if (row.p_rowType != kEspnPlay)
            continue;
        const std::string& team = teams.of(row.p_actionIsHomeTeam);
        row.p_playerName = EspnFormatAndFillInName_XB(row.p_playerName, team);
        if (!row.p_assistedByPlayerWithName.empty())
            row.p_assistedByPlayerWithName = EspnFormatAndFillInName_XB(row.p_assistedByPlayerWithName, team);
    }
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

SInt32 rowNamed(ImportTimeline& timeline, const std::string& name, bool create)
{
    return timeline.rowNamed(cfText(name).get(), create);
}

void addSideRows(ImportTimeline& timeline, const std::vector<EspnTableRow_XB>& rows, bool home, const std::string& team,
                 const TeamColour_XB& colour, const TeamColour_XB& fade)
{
    std::set<std::string> players;
    for (const EspnTableRow_XB& row : rows) {
        if (row.p_rowType != kEspnPlay || row.p_actionIsHomeTeam != home)
            continue;
        players.insert(row.p_playerName);
        if (!row.p_assistedByPlayerWithName.empty())
            players.insert(row.p_assistedByPlayerWithName);
    }
    for (const std::string& name : {team, team + kPossessionSuffix})
        timeline.setRowColour(rowNamed(timeline, name, true), 0, 0, 0);
    const auto sorted = SortedIgnoringCase({players.begin(), players.end()});
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] == team)
            continue;
        const TeamColour_XB shade = colour.blendedWith(static_cast<double>(i) / sorted.size(), fade);
        timeline.setRowColour(rowNamed(timeline, sorted[i], true), shade.red, shade.green, shade.blue);
    }
}

void EspnAddLabelsToInstance_XB(ImportTimeline& timeline, SInt32 row, SInt32 instance, int labelType)
{
    struct Labels {
        const char* stat;
        const char* type;
    };
    static constexpr Labels kLabels[] = {{"Foul", nullptr}, {"STL", nullptr},  {"REB", "OR"},    {"REB", "DR"},
                                         {"FGA", "-2FG"},   {"FGA", "+2FG"},   {"FGA", "-3FG"},  {"FGA", "+3FG"},
                                         {"TO", nullptr},   {"BLK", nullptr}};
    if (labelType == kEspnNoLabel)
        return;
    if (labelType < 0 || labelType > kEspnNoLabel) {
        XBLogError("unhandled EspnLabelType_XB: %i", labelType);
        return;
    }
    const Labels& labels = kLabels[labelType];
    timeline.addLabel(row, instance, cfText(labels.stat).get(), CFSTR("STAT"));
    if (labels.type)
        timeline.addLabel(row, instance, cfText(labels.type).get(), CFSTR("TYPE"));
}

void EspnAddAllRowsToTimeline_XB(const std::vector<EspnTableRow_XB>& rows, ImportTimeline& timeline,
                                 const TeamNames& teams, const LeadLagColourWindow_XB& options)
{
    addSideRows(timeline, rows, false, teams.visiting, options.p_visitingTeamColour(), options.p_visitingTeamFadeColour());
    addSideRows(timeline, rows, true, teams.home, options.p_homeTeamColour(), options.p_homeTeamFadeColour());
}

void EspnAddAllInstances_XB(const std::vector<EspnTableRow_XB>& rows, ImportTimeline& timeline, double lead, double lag)
{
    for (const EspnTableRow_XB& row : rows) {
        if (row.p_rowType != kEspnPlay)
            continue;
        if (const SInt32 player = rowNamed(timeline, row.p_playerName, false)) {
            if (const SInt32 instance = timeline.addInstanceMakingRoom(player, row.p_time - lead, row.p_time + lag))
                EspnAddLabelsToInstance_XB(timeline, player, instance, row.p_labelType);
        }
        if (row.p_assistedByPlayerWithName.empty())
            continue;
        if (const SInt32 assistant = rowNamed(timeline, row.p_assistedByPlayerWithName, false)) {
            if (const SInt32 instance = timeline.addInstanceMakingRoom(assistant, row.p_time - lead, row.p_time + lag))
                timeline.addLabel(assistant, instance, CFSTR("AST"), CFSTR("STAT"));
        }
    }
}

// The estimated holder of the ball and the start of its open interval (-1: none open).
class Possession {
public:
    Possession(ImportTimeline& timeline, const TeamNames& teams) : timeline_(timeline), teams_(teams) {}

    // EspnChangePossession_XB: closes the open interval on the holder's row at the time.
    void changeTo(bool home, double time)
    {
        if (home == homeHolds_)
            return;
        if (start_ >= 0) {
            const std::string name = teams_.of(homeHolds_) + kPossessionSuffix;
            const SInt32 row = rowNamed(timeline_, name, false);
            if (!row) {
                XBLogError("Can't find row with name: \"%s\"", name.c_str());
                return;
            }
            const double end = time > start_ ? time : start_ + 0.5;
            timeline_.addInstanceMakingRoom(row, start_, end);
            start_ = end;
        } else {
            start_ = 0;
        }
        homeHolds_ = home;
    }
    void closeAt(double time)
    {
        if (start_ < 0)
            return;
        const std::string name = teams_.of(homeHolds_) + kPossessionSuffix;
        if (const SInt32 row = rowNamed(timeline_, name, false))
            timeline_.addInstanceMakingRoom(row, start_, time > start_ ? time : start_ + 0.5);
        else
            XBLogError("Can't find row with name: \"%s\"", name.c_str());
    }

private:
    ImportTimeline& timeline_;
    const TeamNames& teams_;
    bool homeHolds_ = true;
    double start_ = -1;
};

void EspnDoPossessionRows_XB(const std::vector<EspnTableRow_XB>& rows, ImportTimeline& timeline, const TeamNames& teams)
{
    Possession possession(timeline, teams);
    for (const EspnTableRow_XB& row : rows) {
        if (row.p_rowType != kEspnPlay)
            continue;
        const bool side = row.p_actionIsHomeTeam;
        const double t = row.p_time;
        switch (row.p_labelType) {
        case kEspnSteal:
        case kEspnOffensiveRebound:
        case kEspnDefensiveRebound: possession.changeTo(side, t); break;
        case kEspnFoul:
        case kEspnTurnover: possession.changeTo(!side, t); break;
        case kEspnMissedTwo:
        case kEspnMissedThree: possession.changeTo(side, t - 5); break;
        case kEspnMadeTwo:
        case kEspnMadeThree:
            possession.changeTo(side, t - 10);
            possession.changeTo(!side, t);
            break;
        default: break;
        }
    }
    if (!rows.empty())
        possession.closeAt(rows.back().p_time);
}

}  // namespace

std::optional<EspnTableRow_XB> EspnParseLine_XB(const std::string& line)
{
    for (bool (*parse)(EspnTableRow_XB&) : {EspnParseNormalLine_XB, EspnParseStartOfHalfLine_XB,
                                            EspnParseStartOfOvertimeLine_XB, EspnParseHeadingLine_XB}) {
        EspnTableRow_XB row;
        row.p_originalLine = line;
        if (parse(row))
            return row;
    }
    return std::nullopt;
}

std::vector<EspnTableRow_XB> EspnParseText_XB(const std::string& text)
{
    std::vector<EspnTableRow_XB> rows;
    for (const std::string& line : ReportLines(text)) {
        if (line.size() > kLongestReportLine)
            XBLogWarning("could not parse a line of %zu characters", line.size());
        else if (auto row = EspnParseLine_XB(line))
            rows.push_back(std::move(*row));
        else if (!contains(line, "Timeout") && !contains(line, "Free Throw"))
            XBLogWarning("could not parse: \"%s\"", line.c_str());
    }
    return rows;
}

void EspnAdjustRowTimes_XB(std::vector<EspnTableRow_XB>& rows)
{
    double offset = -kHalfLength;
    double periodLength = kHalfLength;
    for (EspnTableRow_XB& row : rows) {
        switch (row.p_rowType) {
        case kEspnStartOfHalf:
            offset += kHalfLength;
            periodLength = kHalfLength;
            break;
        case kEspnStartOfOvertime:
            offset += periodLength;
            periodLength = kOvertimeLength;
            break;
        case kEspnPlay:
            if (offset < 0) {
                offset += kHalfLength;
                periodLength = kHalfLength;
            }
            row.p_time = periodLength - row.p_time + offset;
            break;
        default: break;
        }
    }
}

std::string EspnFormatName_XB(const std::string& name)
{
    const std::string trimmed = TrimCharacters(TrimSpacesAndTabs(name), ".");
    const auto pieces = SplitAtSpacesAndTabs(trimmed);
    return pieces.size() == 2 ? SurnameAndInitial(pieces[1], pieces[0]) : trimmed;
}

EspnImporter_XB::EspnImporter_XB()
{
    m_optionsWindow.setTitle(CFStringToUTF8(KQTranslate(CFSTR("ESPN Play-By-Play Importer Options"), nullptr)));
}

CFStringRef EspnImporter_XB::f_importedDataTitle()
{
    return KQTranslate(CFSTR("Imported ESPN Stats"), nullptr);
}

bool EspnImporter_XB::f_populateTimeline_fromPasteboardString_error(ImportTimeline& timeline, CFStringRef text,
                                                                    NSError** error)
{
    std::vector<EspnTableRow_XB> rows = EspnParseText_XB(CFStringToUTF8(text));
    if (rows.empty()) {
        kq_putErrorInto_description_longDescription(
            error, KQTranslate(CFSTR("Could not find any ESPN stats in the pasteboard"), nullptr),
            KQTranslate(CFSTR("Please make sure you have copied the correct ESPN Play-By-Play webpage to the pasteboard"),
                        nullptr));
        return false;
    }
    const TeamNames teams = EspnGetTeamNames_XB(rows);
    EspnAdjustRowTimes_XB(rows);
    EspnFillInAndFormatNames_XB(rows, teams);
    EspnAddAllRowsToTimeline_XB(rows, timeline, teams, m_optionsWindow);
    EspnAddAllInstances_XB(rows, timeline, m_optionsWindow.p_customLeadTime().value_or(0),
                           m_optionsWindow.p_lagTime().value_or(0));
    EspnDoPossessionRows_XB(rows, timeline, teams);
    return true;
}

void IMPORT__Paste_ESPN_Web_Stats()
{
    EspnImporter_XB importer;
    importer.f_runImport();
}
