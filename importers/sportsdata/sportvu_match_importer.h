// KQSportVUMatchImporter: one match of the first tracking-data server into a new timeline window.
// On a worker of its own it downloads the match's XML (period starts, team possessions, player
// events) and the roster of its season, and builds an importers' timeline model with one row per
// team possession and per player; then, on the main thread while the worker waits, writes the
// model into a new timeline window shifted so that the earliest instance or period start lies at
// 0 s. Progress and the end go to the delegate on the main thread. KQSportVUImportSettings gives
// the lead and lag times, default colours and the period row's name ("SportVUImportSettings.plist"
// in the "Import plists" folder, else the shipped defaults).
#pragma once

#include "importers/sportsdata/model_timeline.h"
#include "importers/sportsdata/sportvu_server.h"
#include "platform/cf/dictionary.h"
#include "platform/toolbox/window_ref.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Time_Line__;

class KQSportVUImportSettings {
public:
    // Read now: the user's file, else the shipped resource, else every default.
    static KQSportVUImportSettings settings();
    explicit KQSportVUImportSettings(CFRef<CFDictionaryRef> dictionary) : dictionary_(std::move(dictionary)) {}

    double leadTime() const { return number("leadTime", 1.0); }
    double lagTime() const { return number("lagTime", 3.0); }
    double possessionLeadTime() const { return number("possessionLeadTime", 0.0); }
    double possessionLagTime() const { return number("possessionLagTime", 0.0); }
    RGBColor defaultHomeTeamColor() const { return color("defaultHomeTeamColor", {0, 0, 65535}); }
    RGBColor defaultVisitingTeamColor() const { return color("defaultVisitingTeamColor", {65535, 0, 0}); }
    std::string periodRowName() const;

private:
    double number(const char* key, double fallback) const;
    RGBColor color(const char* key, RGBColor fallback) const;

    CFRef<CFDictionaryRef> dictionary_;
};

class KQSportVUMatchImporter;

class KQSportVUMatchImporterDelegate {
public:
    virtual ~KQSportVUMatchImporterDelegate() = default;
    virtual void sportVUImporterChangedProgressMessage(KQSportVUMatchImporter&, const std::string& message) = 0;
    virtual void sportVUImporterChangedPercentDone(KQSportVUMatchImporter&, double fraction) = 0;
    virtual void sportVUImporterFinished(KQSportVUMatchImporter&, bool success, KQError error) = 0;
};

class KQSportVUMatchImporter : public KQNestedXMLParserDelegate,
                               public std::enable_shared_from_this<KQSportVUMatchImporter> {
public:
    // Both are required: a missing one is reported ("server && matchURI") and gives null. The
    // importer keeps its own copy of the server.
    static std::shared_ptr<KQSportVUMatchImporter> initWithServer(const std::shared_ptr<KQSportVUXMLServer>& server,
                                                                  const std::string& matchURI);

    // Not owned; calls reach it on the main thread while it is set.
    void setDelegate(KQSportVUMatchImporterDelegate* delegate) { delegate_ = delegate; }
    KQSportVUMatchImporterDelegate* delegate() const { return delegate_; }
    // Runs the import on a worker; the delegate hears its end.
    void start();
    // Marks the import cancelled: it stops at its next check and ends with the cancel error.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    // The steps, on the calling thread (the worker's in an import).
    bool readMatch(KQError& error);
    bool applyRoster(KQError& error);
    // The rows as written: home possession, home players by name, visiting possession, visiting
    // players by name, players without team by name.
    KQModelTimeline orderedRows() const;
    // The earliest instance start or period start; the largest double without any.
    double gap() const;
    // Main thread: a new timeline window with the rows shifted by the offset, titled, shown.
    WindowRef writeTimeline(double offset);
    // The rows and period row into the timeline, without the window's business.
    void writeRows(Time_Line__& timeline, double offset) const;
    std::string windowTitle() const;

    const std::shared_ptr<KQSportVUTeam>& homeTeam() const { return homeTeam_; }
    const std::shared_ptr<KQSportVUTeam>& visitingTeam() const { return visitingTeam_; }
    const std::vector<double>& periodStartTimes() const { return periodStartTimes_; }
    long season() const { return season_; }

    std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&, std::string_view name) override;
    void finishedSubdelegate(KQNestedXMLParser&, const std::shared_ptr<KQNestedXMLParserDelegate>& subdelegate,
                             std::string_view name) override;
    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override;

private:
    KQSportVUMatchImporter(std::shared_ptr<KQSportVUXMLServer> server, std::string matchURI)
        : server_(std::move(server)), matchURI_(std::move(matchURI)), settings_(CFRef<CFDictionaryRef>())
    {
    }
    bool import(KQError& error);
    void report(double fraction, CFStringRef message);
    void moment(const std::vector<platform::xml::Attribute>& attributes);
    void playerEvent(const std::vector<platform::xml::Attribute>& attributes);
    void possession(const std::vector<platform::xml::Attribute>& attributes);
    std::shared_ptr<KQSportVUTeam> selectTeam(const std::shared_ptr<KQSportVUTeam>& parsed, RGBColor defaultColor) const;

    std::shared_ptr<KQSportVUXMLServer> server_;
    std::string matchURI_;
    KQSportVUMatchImporterDelegate* delegate_ = nullptr;
    KQSportVUImportSettings settings_;
    std::optional<std::chrono::year_month_day> matchDate_;
    std::shared_ptr<KQSportVUTeam> homeTeam_, visitingTeam_;
    std::map<long, std::shared_ptr<KQModelTimelineRow>> playerRowsById_;
    // The first instance of each player's row at each start, so that a player's events are found
    // without a walk over the row.
    std::map<std::pair<long, double>, std::shared_ptr<KQModelTimelineInstance>> playerInstancesByStart_;
    std::shared_ptr<KQModelTimelineRow> homeTeamPossessionRow_, visitingTeamPossessionRow_;
    std::vector<std::shared_ptr<KQModelTimelineRow>> homePlayerRows_, visitingPlayerRows_, orphanedPlayerRows_;
    std::vector<double> periodStartTimes_;
    long season_ = 0;
    std::atomic<bool> cancelled_{false};
};
