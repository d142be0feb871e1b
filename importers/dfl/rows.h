// The rows of a DFL match in the importers' timeline model: a row per player and per kind of event
// of each team, and a "Sync" row of the kick-offs of the game sections. Each instance is timed from
// its element's time stamp, relative to the game's start, with a lead and a lag by kind of event,
// and labelled from the element's attributes (with some of its neighbours' copied in). The elements
// come one by one; only the two before and the two after the one being turned into instances are
// kept. Any thread.
#pragma once

#include "importers/dfl/events.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using DFLRows = std::vector<std::shared_ptr<KQModelTimelineRow>>;

// "#RRGGBB" read as components times the alpha (0 counts as 1); black comes out grey (0.2) unless
// the alpha is 1.
RGBColor DFLColorFromRGBHex(const std::string& text, double alpha);
// A blank before every upper-case letter after the first character: "ShotAtGoal" is "Shot At Goal".
std::string DFLSplitEventName(const std::string& name);
// The lead and lag of an element or row name, in seconds.
std::pair<double, double> DFLLeadLag(const std::string& name);

class KQDFLRowsGenerator {
public:
    KQDFLRowsGenerator(std::string team1, std::string team2, std::map<std::string, std::string> clubs,
                       std::map<std::string, std::string> clubColors, std::map<std::string, std::string> players);

    // The next element of the event file, in document order.
    void addEvent(KQDFLEvent event);
    // Sync row, team1's player and event rows, team2's player and event rows, timed from the game's
    // start; once, after the last element.
    DFLRows generateTimelineRows(double gameStartTime);

    // The label of an attribute value under its key; nothing for the keys that give none.
    std::optional<KQModelLabel> labelWithName(const std::string& value, const std::string& key) const;
    // The labels of the attributes (not "Team"; not "Player" on a player row), added to the instance.
    void labelsWithAttributes(const DFLAttributes& attributes, bool isPlayerRow, KQModelTimelineInstance& instance) const;
    std::string playerNameWithId(const std::string& id) const;

private:
    struct TeamRows {
        DFLRows events;
        DFLRows players;
    };
    // An instance of the kind of element at the time stamp, its start set once the game's start is known.
    std::shared_ptr<KQModelTimelineInstance> instanceWithElement(const std::string& name, double time);
    const KQDFLEvent& element(std::size_t index) const { return window_[index - windowStart_]; }
    void processNextElement();
    TeamRows& rowsOf(const std::string& team) { return team == team1_ ? team1Rows_ : team2Rows_; }
    const std::string& otherTeam(const std::string& team) const { return team == team1_ ? team2_ : team1_; }
    RGBColor clubColor(const std::string& team, double alpha) const;
    KQModelTimelineRow& row(DFLRows& rows, const std::string& name, const RGBColor& colour);
    // An instance on the row of the team's event rows, and on the player's row with the row name as
    // label when there is a player; the attributes' labels on both.
    void addSideInstances(const std::string& team, const std::string& player, const std::string& rowName, double time,
                          DFLAttributes attributes, bool playerRowLabelled);
    void processElement(std::size_t i);
    void processCornerKick(const DFLAttributes& attributes, const std::string& team);
    void processPenaltyKick(const DFLAttributes& attributes, const std::string& team);
    void processTacklingGame(const DFLAttributes& attributes);
    void processFoul(const DFLAttributes& attributes);
    void nameEventRows(DFLRows& rows, const std::string& team) const;

    // Instances whose start waits for the game's start: the time stamp and the lead.
    struct PendingStart {
        std::shared_ptr<KQModelTimelineInstance> instance;
        double time;
        double lead;
    };

    std::deque<KQDFLEvent> window_;   // from two elements before the next one processed on
    std::size_t windowStart_ = 0;     // the index of the window's first element
    std::size_t received_ = 0;
    std::size_t processed_ = 0;
    std::vector<PendingStart> pendingStarts_;
    std::string team1_;
    std::string team2_;
    std::map<std::string, std::string> clubs_;
    std::map<std::string, std::string> clubColors_;
    std::map<std::string, std::string> players_;
    double eventStartTime_ = 0;
    TeamRows team1Rows_;
    TeamRows team2Rows_;
    std::shared_ptr<KQModelTimelineRow> syncRow_;
};
