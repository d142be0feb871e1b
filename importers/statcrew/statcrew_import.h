// The import of a StatCrew basketball play-by-play report copied to the clipboard (two halves of
// 20 minutes, overtimes of 5; the home side's plays left of the game clock, the visitors' right of
// the score): each statistic becomes an instance with labels on the player's "<name> Stats" row (or
// its side's team row), and substitutions and period starts give each player's time on court on
// his "<name> Minutes" row. The rows end ordered by side and player and coloured. Main thread only.
#pragma once

#include "importers/shared/importer_framework.h"
#include "importers/shared/lead_lag_colour_window.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class ImportTimeline;

enum class StatCrewAction_XB {
    missedTwoPoints,
    madeTwoPoints,
    missedThreePoints,
    madeThreePoints,
    foul,
    turnover,
    assist,
    offensiveRebound,
    defensiveRebound,
    steal,
    block,
    subIn,
    subOut,
};

// One line of the report as its four patterns read it.
struct StatCrewLine_XB {
    enum Kind { other, play, startOfHalf, startOfOvertime, header };
    Kind kind = other;
    // A play: the home side's text, the clock and the visitors' text; a header: the two team names.
    // A line longer than a report's (kLongestReportLine) is other.
    std::string homeText;
    int clockSeconds = 0;
    std::string visitingText;
};
StatCrewLine_XB StatCrewReadLine_XB(const std::string& line);

// One player or team of the report and its time on court.
class StatCrewPlayer_XB {
public:
    static StatCrewPlayer_XB f_playerWithName(std::string name, ImportTimeline& timeline, double lead, double lag);
    static StatCrewPlayer_XB f_teamWithName(std::string name, ImportTimeline& timeline, double lead, double lag);

    const std::string& p_playerName() const { return m_playerName; }
    bool p_isTeamName() const { return m_isTeamName; }
    bool p_isOnHomeTeam() const { return m_isOnHomeTeam; }
    void setP_isOnHomeTeam(bool home) { m_isOnHomeTeam = home; }
    void setP_originalLine(std::string line) { m_originalLine = std::move(line); }
    double p_currentTime() const { return m_currentTime; }
    void setP_currentTime(double time) { m_currentTime = time; }
    bool p_isSubbedIn() const { return m_isSubbedIn; }
    double p_timeSubbedIn() const { return m_timeSubbedIn; }
    double p_timeSubbedOut() const { return m_timeSubbedOut; }

    // Performs the action at the current time.
    void perform(StatCrewAction_XB action);
    void f_subIn();
    void f_subOut();
    void f_endOfGamePeriod();
    // An instance around the current time on the stats row; its number there, or 0.
    SInt32 f_makeInstanceForCurrentTime();

private:
    StatCrewPlayer_XB(std::string name, bool team, ImportTimeline& timeline, double lead, double lag);
    std::string statsRowName() const;

    std::string m_playerName;
    std::string m_originalLine;
    bool m_isTeamName;
    bool m_isOnHomeTeam = false;
    ImportTimeline* m_timeline;
    double m_currentTime = 0;
    double m_customLeadTime;
    double m_lagTime;
    bool m_isSubbedIn = false;
    double m_timeSubbedIn = -1;
    double m_timeSubbedOut = -1;
};

class StatCrewImporter_XB : public PasteboardImporter_XB {
public:
    StatCrewImporter_XB();

    LeadLagColourWindow_XB& optionsWindow() { return m_optionsWindow; }
    std::optional<bool> f_runOptionsWindow() override { return m_optionsWindow.runModal(); }
    CFStringRef f_importedDataTitle() override;
    bool f_populateTimeline_fromPasteboardString_error(ImportTimeline& timeline, CFStringRef text,
                                                       NSError** error) override;

    std::string f_homeTeamName() const { return m_homeTeamName.value_or("HOME TEAM"); }
    std::string f_visitingTeamName() const { return m_visitingTeamName.value_or("VISITING TEAM"); }
    // The raw player name and the action of a side's text; nothing when it is no action.
    static std::optional<std::pair<std::string, StatCrewAction_XB>> f_parseActionString(const std::string& text);
    // "John Smith." and "Smith, John" become "Smith, J."; other names are only trimmed.
    static std::string f_formatPlayerName(const std::string& name);

private:
    using Players = std::map<std::string, StatCrewPlayer_XB>;
    // Whether the whole text held at least one action.
    bool f_parseAllLines(const std::string& text);
    bool f_handleActionString(const std::string& text, Players& players, bool isHomeTeam, double time,
                              const std::string& originalLine, double startOfThisGamePeriod);
    void f_sortRowsOfTimelineFromPlayersDict(const Players& players);
    void f_sortRowsForTeam(bool home, const Players& players, SInt32 startAtIndex);

    LeadLagColourWindow_XB m_optionsWindow;
    std::optional<std::string> m_homeTeamName;
    std::optional<std::string> m_visitingTeamName;
    double m_gameDuration = 0;
    ImportTimeline* m_timeline = nullptr;
};

// The menu command: the options window, then the clipboard's report into a new timeline.
void IMPORT__Paste_StatCrew_Stats();
