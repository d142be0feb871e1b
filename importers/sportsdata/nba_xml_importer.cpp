#include "importers/sportsdata/nba_xml_importer.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "model/timeline/time_line.h"
#include "importers/sportsdata/model_timeline_writer.h"
#include "model/timeline/instance.h"
#include "model/timeline/timeline_change.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/net/udp.h"
#include "ui/windows/window_placement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace {

constexpr long kNBACancelledCode = 3072;
constexpr std::array<int, 9> kNBALastFreeThrowActions = {10, 12, 15, 16, 17, 19, 20, 22, 26};
constexpr int kNBAShotTypes[] = {1, 2};
constexpr int kNBAFreeThrowType = 3;
constexpr int kNBAPeriodStartType = 12;
constexpr int kNBAPeriodEndType = 13;
constexpr unsigned kNBAMaximumPeriods = 8;
constexpr unsigned kNBAPeriodsWithProgress = 4;
constexpr double kNBAFileTimeout = 30.0;

CFRef<CFStringRef> nbaImportText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string nbaTranslated(CFStringRef english)
{
    const NSAutoreleasePool pool;
    return CFStringToUTF8(KQTranslate(english, CFSTR("NBA XML importer")));
}

KQError nbaCancelledError()
{
    return KQError::adopt(CFErrorCreate(kCFAllocatorDefault, kCFErrorDomainCocoa, kNBACancelledCode, nullptr));
}

// The integer at the start of the text (blanks before it allowed); 0 without one.
int nbaIntValue(const std::optional<std::string>& text)
{
    return text ? CFStringGetIntValue(nbaImportText(*text).get()) : 0;
}

std::string nbaTrimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The first character (one UTF-8 sequence), upper-cased when ASCII; "?" for empty text.
std::string nbaInitialOf(const std::string& name)
{
    if (name.empty())
        return "?";
    std::size_t length = 1;
    while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        ++length;
    std::string initial = name.substr(0, length);
    if (length == 1)
        initial[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(initial[0])));
    return initial;
}

}  // namespace

std::shared_ptr<KQNBAXMLImporter> KQNBAXMLImporter::initWithGameId(const std::string& gameId)
{
    if (gameId.empty()) {
        core::cocoa::assertionFailed("gameIdIn");
        return nullptr;
    }
    return std::shared_ptr<KQNBAXMLImporter>(new KQNBAXMLImporter(gameId));
}

void KQNBAXMLImporter::start()
{
    platform::net::runOnWorker([self = shared_from_this()] {
        std::fprintf(stderr, "Importing NBA XML game with id %s\n", self->gameId_.c_str());
        KQError error;
        bool success = false;
        if (!self->isCancelled())
            success = self->runImportWithError(error);
        if (!success && self->isCancelled())
            error = nbaCancelledError();
        if (KQNBAXMLImporterDelegate* delegate = self->delegate_)
            delegate->importerFinished(*self, success, error);
    });
}

void KQNBAXMLImporter::cancel()
{
    cancelled_ = true;
    sendProgress(-1, CFSTR("Cancelling..."), true);
}

void KQNBAXMLImporter::sendProgress(double fraction, CFStringRef message, bool force)
{
    KQNBAXMLImporterDelegate* delegate = delegate_;
    if ((!force && isCancelled()) || !delegate)
        return;
    if (message)
        delegate->importerChangedProgressMessage(*this, nbaTranslated(message));
    delegate->importerChangedPercentDone(*this, fraction);
}

bool KQNBAXMLImporter::runImportWithError(KQError& error)
{
    sendProgress(-1, CFSTR("Starting import..."), false);
    if (!loadImportSettingsWithError(error) || isCancelled())
        return false;
    sendProgress(0.1, CFSTR("Fetching game info..."), false);
    if (!importGameInfoWithError(error) || isCancelled())
        return false;
    sendProgress(0.2, CFSTR("Fetching player info..."), false);
    if (!importRosterWithError(error) || isCancelled())
        return false;
    sendProgress(0.3, CFSTR("Fetching play by play info..."), false);
    if (!importPlayByPlayWithError(error, 0.3, 0.9) || isCancelled())
        return false;
    sendProgress(0.9, CFSTR("Creating timelines..."), false);
    dispatch_sync_main([this] { createTimelines(); });
    sendProgress(1.0, CFSTR("Finishing..."), false);
    return true;
}

bool KQNBAXMLImporter::loadImportSettingsWithError(KQError& error)
{
    settings_ = KQNBAXMLSettings::settings();
    if (!settings_.XMLSourceURL().empty())
        return true;
    error = KQMakeError(0, nbaTranslated(CFSTR("XML source URL setting is malformed")));
    return false;
}

std::optional<std::string> KQNBAXMLImporter::getData(const std::string& fileName, KQError& error) const
{
    platform::URLRequest request;
    request.url = platform::appendingPathSegment(settings_.XMLSourceURL(), fileName).value_or("");
    request.cachePolicy = platform::URLCachePolicy::reloadIgnoringLocalCacheData;
    request.timeoutInterval = kNBAFileTimeout;
    platform::URLResult result;
    if (!request.url.empty())
        result = platform::sendSynchronousRequest(request);
    if (request.url.empty() || result.transportError || result.statusCode != 200) {
        const NSAutoreleasePool pool;
        const std::string format = nbaTranslated(CFSTR("Failed to open file %@"));
        std::string description = format;
        if (const auto at = format.find("%@"); at != std::string::npos)
            description.replace(at, 2, fileName);
        error = KQMakeError(0, description);
        return std::nullopt;
    }
    return std::move(result.body);
}

bool KQNBAXMLImporter::importGameInfoWithError(KQError& error)
{
    auto data = getData(gameId_ + "_game_info.xml", error);
    gameInfo_ = data ? KQNBAXMLGameInfo::initWithGameInfoFileData(std::move(*data), error) : nullptr;
    return gameInfo_ != nullptr;
}

bool KQNBAXMLImporter::importRosterWithError(KQError& error)
{
    auto data = getData(gameId_ + "_roster_lineup.xml", error);
    roster_ = data ? KQNBAXMLRosterLineup::initWithRosterFileData(std::move(*data), error) : nullptr;
    return roster_ != nullptr;
}

bool KQNBAXMLImporter::importPlayByPlayWithError(KQError& error, double startingPercentDone, double endingPercentDone)
{
    playByPlay_ = std::make_shared<KQNBAXMLPlayByPlay>();
    double fraction = startingPercentDone;
    for (unsigned period = 1; period <= kNBAMaximumPeriods; ++period) {
        if (isCancelled())
            return false;
        auto data = getData(gameId_ + "_pbp_Q" + std::to_string(period) + ".xml", error);
        if (!data) {
            if (period == 1)
                return false;
            error = KQError();
            return true;
        }
        if (!playByPlay_->parsePlayByPlayFileData(std::move(*data), error))
            return false;
        if (period <= kNBAPeriodsWithProgress) {
            fraction += (endingPercentDone - startingPercentDone) * 0.25;
            sendProgress(fraction, nullptr, false);
        }
    }
    return true;
}

double KQNBAXMLImporter::calculateInstanceOffsetForLeadTime(double leadTime) const
{
    if (!playByPlay_ || playByPlay_->plays().empty()) {
        core::cocoa::assertionFailed("[[playByPlay plays] count] > 0");
        return 0;
    }
    return leadTime + 1 - playByPlay_->plays().front()->time;
}

void KQNBAXMLImporter::createTimelines()
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return;
    }
    const NSAutoreleasePool pool;
    timelineWindow_ = nullptr;
    WindowRef window = newTimelineWindow();
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline) {
        core::cocoa::assertionFailed("timeline");
        return;
    }
    teamWithPossession_ = nullptr;
    firstPeriodHasStarted_ = isFreethrowing_ = false;
    const double lead = settings_.instanceLeadTime();
    const double lag = settings_.instanceLagTime();
    const double offset = calculateInstanceOffsetForLeadTime(lead);
    const auto& plays = playByPlay_ ? playByPlay_->plays() : std::vector<std::shared_ptr<KQNBAXMLPlay>>();
    for (const auto& play : plays) {
        const auto player = playerForPlay(*play);
        addPlay(*play, *timeline, player.get(), teamForPlayer(player.get()), lead, lag, offset);
        alterPossessionForPlay(*play, *timeline, offset);
        if (isCancelled())
            break;
    }
    if (!plays.empty())
        endCurrentPossessionAtTime(plays.back()->time + lag, *timeline, offset);
    if (isCancelled())
        delete timeline;
    else
        showTimeline(*timeline);
}

std::shared_ptr<KQNBAXMLPlayer> KQNBAXMLImporter::playerForPlay(const KQNBAXMLPlay& play) const
{
    const auto personId = play.attribute("Person_id");
    return personId && roster_ ? roster_->playerForId(*personId) : nullptr;
}

std::shared_ptr<KQNBAXMLTeam> KQNBAXMLImporter::teamForPlayer(const KQNBAXMLPlayer* player) const
{
    if (!player || !gameInfo_)
        return nullptr;
    if (gameInfo_->homeTeam && player->teamId == gameInfo_->homeTeam->teamId)
        return gameInfo_->homeTeam;
    if (gameInfo_->visitorTeam && player->teamId == gameInfo_->visitorTeam->teamId)
        return gameInfo_->visitorTeam;
    core::cocoa::assertionFailed("team");
    return nullptr;
}

std::shared_ptr<KQNBAXMLTeam> KQNBAXMLImporter::teamForId(const std::optional<std::string>& teamId) const
{
    if (!teamId || !gameInfo_)
        return nullptr;
    for (const auto& team : {gameInfo_->visitorTeam, gameInfo_->homeTeam})
        if (team && team->teamId == *teamId)
            return team;
    return nullptr;
}

std::shared_ptr<KQNBAXMLTeam> KQNBAXMLImporter::teamOppositeTo(const std::shared_ptr<KQNBAXMLTeam>& team) const
{
    if (!team || !gameInfo_)
        return nullptr;
    return team == gameInfo_->homeTeam ? gameInfo_->visitorTeam : gameInfo_->homeTeam;
}

std::string KQNBAXMLImporter::rowNameForPlayer(const KQNBAXMLPlayer& player) const
{
    const NSAutoreleasePool pool;
    const std::string first = nbaTrimmed(player.firstName);
    const std::string last = nbaTrimmed(player.lastName);
    auto arguments = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const std::pair<const char*, std::string> fields[] = {{"first_name", first.empty() ? "?" : first},
                                                          {"last_name", last.empty() ? "?" : last},
                                                          {"first_initial", nbaInitialOf(first)},
                                                          {"last_initial", nbaInitialOf(last)}};
    for (const auto& [key, value] : fields)
        CFDictionarySetValue(arguments.get(), nbaImportText(key).get(), nbaImportText(value).get());
    const std::string name =
        nbaTrimmed(CFStringToUTF8(kq_stringWithFormat_argsByName(nbaImportText(settings_.rowNameFormat()).get(), arguments.get())));
    return name.empty() ? "???" : name;
}

SInt32 KQNBAXMLImporter::getOrCreateRowWithName(const std::string& name, const std::shared_ptr<KQNBAXMLTeam>& team,
                                                Time_Line__& timeline) const
{
    const auto rowName = nbaImportText(name);
    if (const SInt32 row = timeline.Get_Row_with_category_Name_cf(rowName.get()); row > 0)
        return row;
    const SInt32 row = timeline.Add_Row();
    if (row <= 0)
        return 0;
    timeline.Note_Change(kTimelineChangeRows, row);
    timeline.Set_Row_Name_cf(row, rowName.get(), 0);
    if (team) {
        const bool home = gameInfo_ && team == gameInfo_->homeTeam;
        const RGBColor white{65535, 65535, 65535}, black{0, 0, 0};
        timeline.Set_Row_Colour_v2(row, settings_.colorForTeamAbbreviation(team->abbreviation).value_or(home ? white : black));
    }
    return row;
}

void KQNBAXMLImporter::addPlay(const KQNBAXMLPlay& play, Time_Line__& timeline, const KQNBAXMLPlayer* player,
                               const std::shared_ptr<KQNBAXMLTeam>& team, double leadTime, double lagTime,
                               double offset)
{
    if (!player)
        return;
    const SInt32 row = getOrCreateRowWithName(rowNameForPlayer(*player), team, timeline);
    const double time = offset + play.time;
    const SInt32 instance = row > 0 ? timeline.Add_Instance_From_Coding(row, time - leadTime, time + lagTime, true, {}) : 0;
    if (instance <= 0)
        return;
    addLabelsFromPlay(play, timeline, row, instance);
    instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (const auto description = play.attribute("Description"); description && record) {
        record->free_text = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(kCFAllocatorDefault, 0, nbaImportText(*description).get()));
        record->changed();
        timeline.Note_Change(kTimelineChangeInstances, row);
    }
}

void KQNBAXMLImporter::addLabelsFromPlay(const KQNBAXMLPlay& play, Time_Line__& timeline, SInt32 row,
                                         SInt32 instance) const
{
    const int type = nbaIntValue(play.attribute("Msg_type"));
    std::string eventName, actionName;
    settings_.translateTypeNumber(type, nbaIntValue(play.attribute("Action_type")), &eventName, &actionName);
    if (play.attribute("Msg_type"))
        addLabel(eventName, "Msg_type", timeline, row, instance);
    addLabel(actionName, "Action_type", timeline, row, instance);
    for (const auto& [attribute, value] : play.attributes)
        if (attribute != "Msg_type" && attribute != "Action_type")
            addLabel(value, attribute, timeline, row, instance);
    const auto x = play.attribute("LocationX");
    const auto y = play.attribute("LocationY");
    if (std::ranges::find(kNBAShotTypes, type) != std::end(kNBAShotTypes) && x && y) {
        const auto feet = [](const std::string& tenths) {
            return static_cast<float>(CFStringGetDoubleValue(nbaImportText(tenths).get()) / 10.0);
        };
        addLabel(settings_.shotRangeLabelForShotCoord(feet(*x), feet(*y)), KQNBAXMLShotDistanceAttribute, timeline, row,
                 instance);
    }
}

void KQNBAXMLImporter::addLabel(const std::string& label, const std::string& attribute, Time_Line__& timeline,
                                SInt32 row, SInt32 instance) const
{
    if (attribute.empty()) {
        core::cocoa::assertionFailed("[attribute length] > 0");
        return;
    }
    if (const auto group = settings_.labelGroupForAttribute(attribute))
        KQAppendModelLabel(timeline, row, instance, {label, *group});
}

void KQNBAXMLImporter::alterPossessionForPlay(const KQNBAXMLPlay& play, Time_Line__& timeline, double offset)
{
    if (alterPossessionForPeriodStartOrEnd(play, timeline, offset))
        return;
    const bool lastFreeThrow = alterFreethrowingForPlay(play);
    if (isFreethrowing_)
        return;
    auto candidate = teamForId(play.attribute("Offensive_Team_id"));
    if (lastFreeThrow || settings_.doesOffensiveTeamChangeOnPlayOfType(nbaIntValue(play.attribute("Msg_type"))))
        candidate = teamOppositeTo(candidate);
    if (candidate == teamWithPossession_)
        return;
    endCurrentPossessionAtTime(play.time, timeline, offset);
    if (!candidate) {
        core::cocoa::assertionFailed("team");
        return;
    }
    startPossessionForTeam(candidate, play.time);
}

bool KQNBAXMLImporter::alterPossessionForPeriodStartOrEnd(const KQNBAXMLPlay& play, Time_Line__& timeline,
                                                          double offset)
{
    const int type = nbaIntValue(play.attribute("Msg_type"));
    if (type == kNBAPeriodEndType) {
        endCurrentPossessionAtTime(play.time, timeline, offset);
        return true;
    }
    if (type == kNBAPeriodStartType && !firstPeriodHasStarted_) {
        firstPeriodHasStarted_ = true;
        return true;
    }
    return false;
}

bool KQNBAXMLImporter::alterFreethrowingForPlay(const KQNBAXMLPlay& play)
{
    if (nbaIntValue(play.attribute("Msg_type")) != kNBAFreeThrowType)
        return false;
    const bool last = std::ranges::find(kNBALastFreeThrowActions, nbaIntValue(play.attribute("Action_type"))) !=
                      kNBALastFreeThrowActions.end();
    isFreethrowing_ = !last;
    return last;
}

void KQNBAXMLImporter::startPossessionForTeam(const std::shared_ptr<KQNBAXMLTeam>& team, double time)
{
    if (teamWithPossession_) {
        core::cocoa::assertionFailed("!teamWithPossession");
        return;
    }
    teamWithPossession_ = team;
    possessionStartTime_ = time;
}

void KQNBAXMLImporter::endCurrentPossessionAtTime(double time, Time_Line__& timeline, double offset)
{
    const auto team = std::exchange(teamWithPossession_, nullptr);
    if (!team || !(time > possessionStartTime_))
        return;
    const SInt32 row = getOrCreateRowWithName(" " + team->city + " " + team->name + " Possession", team, timeline);
    if (row > 0)
        timeline.Add_Instance_From_Coding(row, possessionStartTime_ + offset, time + offset, false, {});
}

void KQNBAXMLImporter::showTimeline(Time_Line__& timeline)
{
    WindowRef window = timeline.window_ref();
    MoveWindow_(window, 0, 0, false);
    SizeWindow_(window, 900, 400, false);
    Centre_Window_on_Screen(window);
    const KQNBAXMLStartTime start = gameInfo_ && gameInfo_->startTime ? *gameInfo_->startTime : KQNBAXMLStartTime{};
    char date[48];
    std::snprintf(date, sizeof date, " %02u-%02u-%04d", start.month, start.day, start.year);
    const std::string home = gameInfo_ && gameInfo_->homeTeam ? gameInfo_->homeTeam->name : "";
    const std::string visitor = gameInfo_ && gameInfo_->visitorTeam ? gameInfo_->visitorTeam->name : "";
    std::ignore = SetWindowTitleWithCFString_(window, nbaImportText(home + " vs " + visitor + date).get());
    timeline.Set_Fake_Movie_Time_to_lastest_end_time_instance();
    double from = 0, play = 0, to = timeline.Get_Source_Movie_or_Fake_Duration_secs();
    timeline.Set_Movie_Times(from, play, to, 0);
    timeline.Sort_TiLi_Rows_by_Name();
    timeline.Sort_TiLi_Rows_by_Color();
    ShowWindow_(window);
    SelectWindow_(window);
    timelineWindow_ = window;
}
