#include "importers/sportsdata/sportvu_match_importer.h"

#include "importers/sportsdata/model_timeline_writer.h"

#include "core/cocoa_support.h"
#include "core/files/dictionary_files.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "importers/plist/plist_importer.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/number.h"
#include "platform/net/udp.h"
#include "ui/windows/window_placement.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

using platform::xml::Attribute;
using platform::xml::EventParser;

namespace {

constexpr long kCancelledCode = 3072;

double attributeNumber(const std::vector<Attribute>& attributes, std::string_view name)
{
    const auto text = sportVUAttribute(attributes, name);
    double value = 0;
    if (text) {
        std::string_view digits = *text;
        digits.remove_prefix(std::min(digits.find_first_not_of(" \t\r\n+"), digits.size()));
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
    }
    return value;
}

CFStringRef settingsKey(const char* key)
{
    return CFStringCreateWithUTF8(key);
}

std::string formattedDate(const std::optional<std::chrono::year_month_day>& date)
{
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!date)
        return {};
    return std::to_string(static_cast<unsigned>(date->day())) + " " +
           months[static_cast<unsigned>(date->month()) - 1] + " " + std::to_string(static_cast<int>(date->year()));
}

void sortByName(std::vector<std::shared_ptr<KQModelTimelineRow>>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a->name() < b->name(); });
}

}  // namespace

KQSportVUImportSettings KQSportVUImportSettings::settings()
{
    const NSAutoreleasePool pool;
    if (const std::string folder = PListImporter::copyPathToImportPlistsFolder(); !folder.empty())
        if (auto own = FILE__DICTIONARY__read_path(folder + "/SportVUImportSettings.plist"))
            return KQSportVUImportSettings(std::move(own));
    CFStringRef shipped = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(
        CFSTR("DefaultSportVUImportSettings"), CFSTR("plist"), nullptr);
    return KQSportVUImportSettings(shipped ? FILE__DICTIONARY__read_path(CFStringToUTF8(shipped))
                                           : CFRef<CFDictionaryRef>());
}

double KQSportVUImportSettings::number(const char* key, double fallback) const
{
    const auto cfKey = CFRef<CFStringRef>::adopt(settingsKey(key));
    const void* value = dictionary_ ? CFDictionaryGetValue(dictionary_.get(), cfKey.get()) : nullptr;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID()) {
        double number = fallback;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
        return number;
    }
    if (value && CFGetTypeID(value) == CFStringGetTypeID())
        return CFStringGetDoubleValue(static_cast<CFStringRef>(value));
    return fallback;
}

RGBColor KQSportVUImportSettings::color(const char* key, RGBColor fallback) const
{
    const auto cfKey = CFRef<CFStringRef>::adopt(settingsKey(key));
    const void* value = dictionary_ ? CFDictionaryGetValue(dictionary_.get(), cfKey.get()) : nullptr;
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return fallback;
    return sportVUColor(CFStringToUTF8(static_cast<CFStringRef>(value))).value_or(fallback);
}

std::string KQSportVUImportSettings::periodRowName() const
{
    const auto cfKey = CFRef<CFStringRef>::adopt(settingsKey("periodRowName"));
    const void* value = dictionary_ ? CFDictionaryGetValue(dictionary_.get(), cfKey.get()) : nullptr;
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return "Period start times";
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

std::shared_ptr<KQSportVUMatchImporter> KQSportVUMatchImporter::initWithServer(
    const std::shared_ptr<KQSportVUXMLServer>& server, const std::string& matchURI)
{
    if (!server || matchURI.empty()) {
        core::cocoa::assertionFailed("server && matchURI");
        return nullptr;
    }
    return std::shared_ptr<KQSportVUMatchImporter>(new KQSportVUMatchImporter(server->copy(), matchURI));
}

void KQSportVUMatchImporter::start()
{
    platform::net::runOnWorker([self = shared_from_this()] {
        KQError error;
        bool success = self->import(error);
        if (self->isCancelled()) {
            success = false;
            error = KQError::adopt(CFErrorCreate(kCFAllocatorDefault, kCFErrorDomainCocoa, kCancelledCode, nullptr));
        }
        dispatch_async_main([self, success, error] {
            if (self->delegate_)
                self->delegate_->sportVUImporterFinished(*self, success, error);
        });
    });
}

void KQSportVUMatchImporter::report(double fraction, CFStringRef message)
{
    dispatch_async_main([self = shared_from_this(), fraction, message] {
        if (!self->delegate_)
            return;
        const NSAutoreleasePool pool;
        self->delegate_->sportVUImporterChangedProgressMessage(
            *self, CFStringToUTF8(KQTranslate(message, CFSTR("SportVU importer progress message"))));
        self->delegate_->sportVUImporterChangedPercentDone(*self, fraction);
    });
}

bool KQSportVUMatchImporter::import(KQError& error)
{
    if (isCancelled())
        return false;
    report(0.1, CFSTR("Fetching game data..."));
    if (!readMatch(error) || isCancelled())
        return false;
    report(0.5, CFSTR("Fetching team rosters..."));
    if (!applyRoster(error) || isCancelled())
        return false;
    const double offset = -gap();
    dispatch_sync_main([&] {
        const NSAutoreleasePool pool;
        if (delegate_) {
            delegate_->sportVUImporterChangedProgressMessage(
                *this, CFStringToUTF8(KQTranslate(CFSTR("Creating timeline..."), CFSTR("SportVU importer progress message"))));
            delegate_->sportVUImporterChangedPercentDone(*this, 0.9);
        }
        writeTimeline(offset);
        if (delegate_)
            delegate_->sportVUImporterChangedPercentDone(*this, 1.0);
    });
    return true;
}

bool KQSportVUMatchImporter::readMatch(KQError& error)
{
    settings_ = KQSportVUImportSettings::settings();
    const auto xml = server_->fetchXMLForMatchURI(matchURI_, error);
    if (!xml)
        return false;
    const auto parser = KQNestedXMLParser::make(xml.get(), shared_from_this());
    if (!parser->parse()) {
        error = KQMakeError(0, parser->parserError());
        return false;
    }
    return true;
}

std::shared_ptr<KQNestedXMLParserDelegate> KQSportVUMatchImporter::subdelegateForElementName(KQNestedXMLParser&,
                                                                                             std::string_view name)
{
    return name == "home-team" || name == "visiting-team" ? std::make_shared<KQSportVUTeam>() : nullptr;
}

void KQSportVUMatchImporter::finishedSubdelegate(KQNestedXMLParser&,
                                                 const std::shared_ptr<KQNestedXMLParserDelegate>& subdelegate,
                                                 std::string_view name)
{
    const auto parsed = std::dynamic_pointer_cast<KQSportVUTeam>(subdelegate);
    if (!parsed)
        return;
    if (name == "home-team")
        homeTeam_ = selectTeam(parsed, settings_.defaultHomeTeamColor());
    else
        visitingTeam_ = selectTeam(parsed, settings_.defaultVisitingTeamColor());
}

std::shared_ptr<KQSportVUTeam> KQSportVUMatchImporter::selectTeam(const std::shared_ptr<KQSportVUTeam>& parsed,
                                                                  RGBColor defaultColor) const
{
    const auto known = KQSportVUTeam::teamWithAlias(parsed->alias);
    if (!known && !parsed->color)
        parsed->color = defaultColor;
    if (known && known->teamId == 0)
        known->teamId = parsed->teamId;
    return known ? known : parsed;
}

void KQSportVUMatchImporter::didStartElement(EventParser&, std::string_view name, std::string_view, std::string_view,
                                             const std::vector<Attribute>& attributes)
{
    if (name == "season") {
        season_ = sportVUInteger(attributes, "season");
    } else if (name == "local-game-date") {
        const std::string text = sportVUAttribute(attributes, "year").value_or("(null)") + "-" +
                                 sportVUAttribute(attributes, "month").value_or("(null)") + "-" +
                                 sportVUAttribute(attributes, "date").value_or("(null)");
        matchDate_ = sportVUDate(text);
    } else if (name == "moment") {
        moment(attributes);
    }
}

void KQSportVUMatchImporter::moment(const std::vector<Attribute>& attributes)
{
    const long eventId = sportVUInteger(attributes, "event-id");
    if (eventId == -21) {
        const double milliTime = attributeNumber(attributes, "time");
        if (!(milliTime > 0.0)) {
            core::cocoa::assertionFailed("milliTime > 0.0");
            return;
        }
        periodStartTimes_.push_back(milliTime / 1000.0);
    } else if (eventId == -20) {
        possession(attributes);
    } else if (eventId != 23 && sportVUAttribute(attributes, "global-player-id")) {
        playerEvent(attributes);
    }
}

void KQSportVUMatchImporter::playerEvent(const std::vector<Attribute>& attributes)
{
    const double timeAttr = attributeNumber(attributes, "time");
    if (!(timeAttr > 0.0)) {
        core::cocoa::assertionFailed("timeAttr > 0.0");
        return;
    }
    const long playerId = sportVUInteger(attributes, "global-player-id");
    if (playerId == 0) {
        core::cocoa::assertionFailed("playerId != 0");
        return;
    }
    auto& row = playerRowsById_[playerId];
    if (!row)
        row = std::make_shared<KQModelTimelineRow>();
    const double start = timeAttr / 1000.0 - settings_.leadTime();
    std::shared_ptr<KQModelTimelineInstance>& instance = playerInstancesByStart_[{playerId, start}];
    if (!instance) {
        instance = std::make_shared<KQModelTimelineInstance>();
        instance->setStartTime(start);
        instance->setDuration(settings_.lagTime());
        row->addInstance(instance);
    }
    if (const auto description = sportVUAttribute(attributes, "event-desc"))
        instance->addLabel({*description, std::nullopt});
}

void KQSportVUMatchImporter::possession(const std::vector<Attribute>& attributes)
{
    const long teamId = sportVUInteger(attributes, "team-id");
    if (teamId == 0) {
        core::cocoa::assertionFailed("teamId != 0");
        return;
    }
    const double time = attributeNumber(attributes, "time");
    const double timeEnd = attributeNumber(attributes, "time-end");
    if (!(time > 0.0) || !(timeEnd > 0.0))
        return;
    const double startTime = time / 1000.0 + settings_.possessionLeadTime();
    const double endTime = timeEnd / 1000.0 + settings_.possessionLagTime();
    if (!(startTime < endTime)) {
        core::cocoa::assertionFailed("startTime < endTime");
        return;
    }
    const bool home = homeTeam_ && homeTeam_->teamId == teamId;
    if (!home && !(visitingTeam_ && visitingTeam_->teamId == teamId)) {
        core::cocoa::assertionFailed("KQAssertNeverExecuted was executed");
        return;
    }
    const auto& team = home ? homeTeam_ : visitingTeam_;
    auto& row = home ? homeTeamPossessionRow_ : visitingTeamPossessionRow_;
    if (!row) {
        row = std::make_shared<KQModelTimelineRow>();
        row->setName(team->alias.value_or("(null)") + " Possession");
        row->setColor(team->color);
    }
    auto instance = std::make_shared<KQModelTimelineInstance>();
    instance->setStartTime(startTime);
    instance->setDuration(endTime - startTime);
    row->addInstance(std::move(instance));
}

bool KQSportVUMatchImporter::applyRoster(KQError& error)
{
    const auto roster = server_->fetchRosterForSeason(season_, error);
    if (!roster)
        return false;
    for (const auto& [playerId, row] : playerRowsById_) {
        const auto player = roster->playerWithId(playerId);
        std::shared_ptr<KQSportVUTeam> team;
        if (player && player->teamAlias && homeTeam_ && player->teamAlias == homeTeam_->alias)
            team = homeTeam_;
        else if (player && player->teamAlias && visitingTeam_ && player->teamAlias == visitingTeam_->alias)
            team = visitingTeam_;
        row->setColor(team ? team->color : std::nullopt);
        row->setName(player ? player->lastName.value_or("(null)") + ", " + player->firstName.value_or("(null)")
                            : "Player " + std::to_string(playerId));
        (team == homeTeam_ && team ? homePlayerRows_ : team ? visitingPlayerRows_ : orphanedPlayerRows_).push_back(row);
    }
    return true;
}

KQModelTimeline KQSportVUMatchImporter::orderedRows() const
{
    auto home = homePlayerRows_;
    auto visiting = visitingPlayerRows_;
    auto orphaned = orphanedPlayerRows_;
    sortByName(home);
    sortByName(visiting);
    sortByName(orphaned);
    KQModelTimeline model;
    if (homeTeamPossessionRow_)
        model.addRow(homeTeamPossessionRow_);
    for (const auto& row : home)
        model.addRow(row);
    if (visitingTeamPossessionRow_)
        model.addRow(visitingTeamPossessionRow_);
    for (const auto& rows : {visiting, orphaned})
        for (const auto& row : rows)
            model.addRow(row);
    return model;
}

double KQSportVUMatchImporter::gap() const
{
    double earliest = std::numeric_limits<double>::max();
    const KQModelTimeline model = orderedRows();
    for (const auto& row : model.rows())
        for (const auto& instance : row->instances())
            earliest = std::min(earliest, instance->startTime());
    for (const double start : periodStartTimes_)
        earliest = std::min(earliest, start);
    return earliest;
}

void KQSportVUMatchImporter::writeRows(Time_Line__& timeline, double offset) const
{
    KQModelTimeline periods;
    if (!periodStartTimes_.empty()) {
        auto row = std::make_shared<KQModelTimelineRow>();
        row->setName(settings_.periodRowName());
        for (const double start : periodStartTimes_) {
            auto instance = std::make_shared<KQModelTimelineInstance>();
            instance->setStartTime(start);
            instance->setDuration(1.0);
            row->addInstance(std::move(instance));
        }
        periods.addRow(std::move(row));
    }
    KQWriteModelTimeline(timeline, periods, offset, false);
    KQWriteModelTimeline(timeline, orderedRows(), offset, true);
}

std::string KQSportVUMatchImporter::windowTitle() const
{
    auto part = [](const std::shared_ptr<KQSportVUTeam>& team, bool location) {
        const auto& value = team ? (location ? team->location : team->name) : std::nullopt;
        return value.value_or("(null)");
    };
    return part(homeTeam_, true) + " " + part(homeTeam_, false) + " vs " + part(visitingTeam_, true) + " " +
           part(visitingTeam_, false) + " - " + formattedDate(matchDate_);
}

WindowRef KQSportVUMatchImporter::writeTimeline(double offset)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return nullptr;
    }
    WindowRef window = newTimelineWindow();
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return nullptr;
    SizeWindow_(window, 700, 400, false);
    writeRows(*timeline, offset);
    const auto title = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(windowTitle()));
    std::ignore = SetWindowTitleWithCFString_(window, title.get());
    timeline->Set_Fake_Movie_Time_to_lastest_end_time_instance();
    double start = 0, play = 0, end = timeline->Get_Source_Movie_or_Fake_Duration_secs();
    timeline->Set_Movie_Times(start, play, end, 0);
    timeline->Note_Change(kTimelineChangeRows);
    Centre_Window_on_Screen(window);
    ShowWindow_(window);
    SelectWindow_(window);
    return window;
}
