// KQNBAXMLImporter: one game of the league XML feed into a new timeline window. On a worker it
// reads the game's information, roster and play-by-play files (periods 1 to 8, stopping at the
// first missing one after the first); then, on the main thread while the worker waits, makes one
// row per player with an instance per play (from lead before to lag after it, labelled with the
// play's attributes) and one possession row per team. Times are shifted so that the first play's
// instance starts at 1 s. Progress and the end go to the delegate on the worker, except the
// progress of a cancel, which comes on the cancelling thread.
#pragma once

#include "importers/sportsdata/nba_xml_feed.h"
#include "importers/sportsdata/nba_xml_settings.h"
#include "platform/toolbox/window_ref.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class Time_Line__;
class KQNBAXMLImporter;

// The label group of a shot's distance label, looked up like a play attribute.
inline constexpr const char* KQNBAXMLShotDistanceAttribute = "Ostrell_shot_distance";

class KQNBAXMLImporterDelegate {
public:
    virtual ~KQNBAXMLImporterDelegate() = default;
    virtual void importerChangedProgressMessage(KQNBAXMLImporter&, const std::string& message) = 0;
    // A negative fraction: progress without a measure.
    virtual void importerChangedPercentDone(KQNBAXMLImporter&, double fraction) = 0;
    virtual void importerFinished(KQNBAXMLImporter&, bool success, KQError error) = 0;
};

class KQNBAXMLImporter : public std::enable_shared_from_this<KQNBAXMLImporter> {
public:
    // An empty id is reported ("gameIdIn") and gives null.
    static std::shared_ptr<KQNBAXMLImporter> initWithGameId(const std::string& gameId);

    void setDelegate(KQNBAXMLImporterDelegate* delegate) { delegate_ = delegate; }
    KQNBAXMLImporterDelegate* delegate() const { return delegate_; }
    const std::string& gameId() const { return gameId_; }
    // Runs the import on a worker; the delegate hears its end.
    void start();
    // The import stops at its next check and ends with the user-cancelled error.
    void cancel();
    bool isCancelled() const { return cancelled_; }

    // The steps, on the calling thread.
    bool runImportWithError(KQError& error);
    bool loadImportSettingsWithError(KQError& error);
    bool importGameInfoWithError(KQError& error);
    bool importRosterWithError(KQError& error);
    bool importPlayByPlayWithError(KQError& error, double startingPercentDone, double endingPercentDone);
    // Main thread: builds and shows the timeline (destroyed instead after a cancel).
    void createTimelines();

    const std::shared_ptr<KQNBAXMLGameInfo>& gameInfo() const { return gameInfo_; }
    const std::shared_ptr<KQNBAXMLPlayByPlay>& playByPlay() const { return playByPlay_; }
    // The window shown by the last createTimelines, or null.
    WindowRef timelineWindow() const { return timelineWindow_; }
    std::string rowNameForPlayer(const KQNBAXMLPlayer& player) const;
    double calculateInstanceOffsetForLeadTime(double leadTime) const;

private:
    explicit KQNBAXMLImporter(std::string gameId) : gameId_(std::move(gameId)), settings_(CFRef<CFDictionaryRef>()) {}
    void sendProgress(double fraction, CFStringRef message, bool force);
    std::optional<std::string> getData(const std::string& fileName, KQError& error) const;

    void addPlay(const KQNBAXMLPlay& play, Time_Line__& timeline, const KQNBAXMLPlayer* player,
                 const std::shared_ptr<KQNBAXMLTeam>& team, double leadTime, double lagTime, double offset);
    // Instances by row and slot, from 1.
    void addLabelsFromPlay(const KQNBAXMLPlay& play, Time_Line__& timeline, SInt32 row, SInt32 instance) const;
    void addLabel(const std::string& label, const std::string& attribute, Time_Line__& timeline, SInt32 row,
                  SInt32 instance) const;
    // The row's number, 0 when none could be made.
    SInt32 getOrCreateRowWithName(const std::string& name, const std::shared_ptr<KQNBAXMLTeam>& team,
                                           Time_Line__& timeline) const;
    std::shared_ptr<KQNBAXMLPlayer> playerForPlay(const KQNBAXMLPlay& play) const;
    std::shared_ptr<KQNBAXMLTeam> teamForPlayer(const KQNBAXMLPlayer* player) const;
    std::shared_ptr<KQNBAXMLTeam> teamForId(const std::optional<std::string>& teamId) const;
    std::shared_ptr<KQNBAXMLTeam> teamOppositeTo(const std::shared_ptr<KQNBAXMLTeam>& team) const;
    void alterPossessionForPlay(const KQNBAXMLPlay& play, Time_Line__& timeline, double offset);
    bool alterPossessionForPeriodStartOrEnd(const KQNBAXMLPlay& play, Time_Line__& timeline, double offset);
    bool alterFreethrowingForPlay(const KQNBAXMLPlay& play);
    void startPossessionForTeam(const std::shared_ptr<KQNBAXMLTeam>& team, double time);
    void endCurrentPossessionAtTime(double time, Time_Line__& timeline, double offset);
    void showTimeline(Time_Line__& timeline);

    std::string gameId_;
    std::atomic<KQNBAXMLImporterDelegate*> delegate_{nullptr};
    std::atomic<bool> cancelled_{false};
    KQNBAXMLSettings settings_;
    std::shared_ptr<KQNBAXMLGameInfo> gameInfo_;
    std::shared_ptr<KQNBAXMLRosterLineup> roster_;
    std::shared_ptr<KQNBAXMLPlayByPlay> playByPlay_;
    std::shared_ptr<KQNBAXMLTeam> teamWithPossession_;
    double possessionStartTime_ = 0;
    bool firstPeriodHasStarted_ = false;
    bool isFreethrowing_ = false;
    WindowRef timelineWindow_ = nullptr;
};
