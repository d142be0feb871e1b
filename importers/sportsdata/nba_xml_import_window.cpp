#include "importers/sportsdata/nba_xml_import_window.h"

#include "importers/shared/import_failures.h"

#include "core/cocoa_support.h"
#include "core/main_thread.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/views/window_frame_autosave.h"

#include <cstdio>
#include <ctime>

namespace {

const CFStringRef kNBAPreviousDayAction = CFSTR("previousDay:");
const CFStringRef kNBANextDayAction = CFSTR("nextDay:");
const CFStringRef kNBAImportAction = CFSTR("import:");
const CFStringRef kNBAShowErrorAction = CFSTR("showGameListFetchError:");
const CFStringRef kNBACancelImportAction = CFSTR("cancelRunningImport:");
const CFStringRef kNBACloseAction = CFSTR("closeWindow:");
constexpr CGFloat kNBAWidth = 600;
constexpr CGFloat kNBAHeight = 380;

KQNBAXMLImportWindowController* nbaOpenController = nullptr;

CFRef<CFStringRef> nbaWindowText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::chrono::year_month_day nbaToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
                                       std::chrono::day(local.tm_mday)};
}

std::string nbaDateText(const std::chrono::year_month_day& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

std::string nbaStartText(const std::optional<KQNBAXMLStartTime>& start)
{
    if (!start)
        return {};
    char text[24];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02u:%02u", start->month, start->day, start->year, start->hour,
                  start->minute);
    return text;
}

std::string nbaTeamText(const std::shared_ptr<KQNBAXMLTeam>& team)
{
    return team ? team->city + " " + team->name : std::string();
}

NSButton* nbaButton(NSView* parent, CFStringRef title, CFStringRef action, NSRect frame, NSResponder* target)
{
    auto* made = new NSButton(frame);
    parent->addSubview(made);
    made->release();
    made->setTitle(KQTranslate(title, CFSTR("NBA XML import window")));
    made->setTarget(target);
    made->setAction(action);
    return made;
}

}  // namespace

KQNBAXMLImportWindowController* KQNBAXMLImportWindowController::showImportWindow()
{
    if (!nbaOpenController) {
        nbaOpenController = new KQNBAXMLImportWindowController;
        nbaOpenController->initWithWindow(nullptr);
        nbaOpenController->window();
        nbaOpenController->setGameDate(nbaToday());
        NSWindow_center(nbaOpenController->window());
    }
    nbaOpenController->showWindow();
    return nbaOpenController;
}

KQNBAXMLImportWindowController* KQNBAXMLImportWindowController::openImportWindowController()
{
    return nbaOpenController;
}

KQNBAXMLImportWindowController::~KQNBAXMLImportWindowController()
{
    *alive_ = false;
    if (fetcher_)
        fetcher_->cancel();
    if (importer_) {
        importer_->setDelegate(nullptr);
        importer_->cancel();
    }
    if (gamesTableView_)
        gamesTableView_->setDataSource(nullptr);
    if (nbaOpenController == this)
        nbaOpenController = nullptr;
}

void KQNBAXMLImportWindowController::loadWindow()
{
    auto* window = new KQWindow(NSMakeRect(0, 0, kNBAWidth, kNBAHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setTitle(KQTranslate(CFSTR("NBA XML Stats Feed"), CFSTR("NBA XML import window")));
    window->setReleasedWhenClosed(false);
    setWindow(window);
    window->release();
    auto* view = new NSView(NSMakeRect(0, 0, kNBAWidth, kNBAHeight));
    nbaButton(view, CFSTR("Previous day"), kNBAPreviousDayAction, NSMakeRect(10, kNBAHeight - 36, 110, 24), this);
    dateLabel_ = NSTextField::labelWithString(CFSTR(""));
    dateLabel_->setFrame(NSMakeRect(130, kNBAHeight - 34, 100, 22));
    view->addSubview(dateLabel_);
    nbaButton(view, CFSTR("Next day"), kNBANextDayAction, NSMakeRect(240, kNBAHeight - 36, 110, 24), this);
    busyIndicator_ = new NSProgressIndicator(NSMakeRect(360, kNBAHeight - 34, 100, 20));
    view->addSubview(busyIndicator_);
    busyIndicator_->release();
    busyIndicator_->setIndeterminate(true);
    errorButton_ = nbaButton(view, CFSTR("Show error"), kNBAShowErrorAction, NSMakeRect(kNBAWidth - 130, kNBAHeight - 36, 120, 24), this);
    gamesTableView_ = new NSTableView(NSMakeRect(10, 46, kNBAWidth - 20, kNBAHeight - 92));
    view->addSubview(gamesTableView_);
    gamesTableView_->release();
    const std::pair<CFStringRef, CFStringRef> columns[] = {{CFSTR("start"), CFSTR("Start")},
                                                          {CFSTR("home"), CFSTR("Home")},
                                                          {CFSTR("visitor"), CFSTR("Visitor")},
                                                          {CFSTR("arena"), CFSTR("Arena")}};
    for (const auto& [identifier, title] : columns) {
        auto* column = new NSTableColumn(identifier);
        column->headerCell()->setStringValue(KQTranslate(title, CFSTR("NBA XML import window")));
        gamesTableView_->addTableColumn(column);
        column->release();
    }
    gamesTableView_->setDataSource(this);
    gamesTableView_->setTarget(this);
    gamesTableView_->setDoubleAction(kNBAImportAction);
    noGamesFoundLabel_ = NSTextField::labelWithString(KQTranslate(CFSTR("No games found"), CFSTR("NBA XML import window")));
    noGamesFoundLabel_->setFrame(NSMakeRect(10, kNBAHeight / 2, kNBAWidth - 20, 22));
    view->addSubview(noGamesFoundLabel_);
    importButton_ = nbaButton(view, CFSTR("Import"), kNBAImportAction, NSMakeRect(kNBAWidth - 100, 10, 90, 24), this);
    nbaButton(view, CFSTR("Cancel"), kNBACloseAction, NSMakeRect(kNBAWidth - 199, 10, 90, 24), this);
    NSWindow_setContentView(window, view);
    view->release();
    updateControls();
}

void KQNBAXMLImportWindowController::updateControls()
{
    if (!gamesTableView_)
        return;
    dateLabel_->setStringValue(nbaWindowText(nbaDateText(gameDate_)).get());
    gamesTableView_->reloadData();
    noGamesFoundLabel_->setHidden(!games_.empty() || isFetchingGameList());
    errorButton_->setHidden(!hadErrorFetchingGameList());
    busyIndicator_->setHidden(!isFetchingGameList());
    if (isFetchingGameList())
        busyIndicator_->startAnimation(nullptr);
    else
        busyIndicator_->stopAnimation(nullptr);
}

void KQNBAXMLImportWindowController::setGameDate(const std::chrono::year_month_day& date)
{
    if (date == gameDate_)
        return;
    gameDate_ = date;
    games_.clear();
    fetchGames();
}

void KQNBAXMLImportWindowController::fetchGames()
{
    if (fetcher_)
        fetcher_->cancel();
    gameListError_ = {};
    fetcher_ = KQNBAXMLGameListFetcher::initWithDay(static_cast<unsigned>(gameDate_.day()),
                                                    static_cast<unsigned>(gameDate_.month()),
                                                    static_cast<unsigned>(static_cast<int>(gameDate_.year())), this);
    updateControls();
}

void KQNBAXMLImportWindowController::gameListFetcherFetchedGames(
    KQNBAXMLGameListFetcher&, std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> games, KQError error)
{
    if (!core::isMainThread()) {
        core::cocoa::assertionFailed("[NSThread isMainThread]");
        return;
    }
    games_ = std::move(games).value_or(std::vector<std::shared_ptr<KQNBAXMLGameInfo>>());
    gameListError_ = error;
    fetcher_ = nullptr;
    updateControls();
}

void KQNBAXMLImportWindowController::showGameListFetchError()
{
    if (gameListError_)
        IMPORT__Present_Error(gameListError_.get());
}

void KQNBAXMLImportWindowController::import()
{
    const NSInteger row = gamesTableView_ ? gamesTableView_->selectedRow() : -1;
    const auto game = row >= 0 && row < static_cast<NSInteger>(games_.size()) ? games_[static_cast<std::size_t>(row)]
                                                                               : nullptr;
    if (!game || game->gameId.empty()) {
        core::cocoa::assertionFailed("gameInfo.gameId");
        return;
    }
    if (importer_) {
        core::cocoa::assertionFailed("importer == nil");
        return;
    }
    importer_ = KQNBAXMLImporter::initWithGameId(game->gameId);
    importer_->setDelegate(this);
    importer_->start();
    showProgressSheet();
}

void KQNBAXMLImportWindowController::showProgressSheet()
{
    if (!progressSheet_) {
        progressSheet_ = CFRef<ProgressWindowController_XB*>::adopt(new ProgressWindowController_XB);
        progressSheet_->initWithWindow(nullptr);
        progressSheet_->setCancellable(true);
        progressSheet_->setCancelTarget(this);
        progressSheet_->setCancelAction(kNBACancelImportAction);
    }
    progressSheet_->setCustomText(KQTranslate(CFSTR("Starting import..."), CFSTR("NBA XML importer")));
    progressSheet_->setIndeterminate(true);
    if (NSWindow* sheet = progressSheet_->window())
        window()->beginSheet(sheet);
}

void KQNBAXMLImportWindowController::cancelRunningImport()
{
    if (importer_)
        importer_->cancel();
}

void KQNBAXMLImportWindowController::onMainThread(std::function<void(KQNBAXMLImportWindowController&)> work)
{
    dispatch_async_main([this, alive = alive_, work = std::move(work)] {
        if (*alive)
            work(*this);
    });
}

void KQNBAXMLImportWindowController::importerChangedProgressMessage(KQNBAXMLImporter&, const std::string& message)
{
    onMainThread([message](KQNBAXMLImportWindowController& self) {
        if (self.progressSheet_)
            self.progressSheet_->setCustomText(nbaWindowText(message).get());
    });
}

void KQNBAXMLImportWindowController::importerChangedPercentDone(KQNBAXMLImporter&, double fraction)
{
    onMainThread([fraction](KQNBAXMLImportWindowController& self) {
        if (!self.progressSheet_)
            return;
        self.progressSheet_->setIndeterminate(fraction < 0);
        if (fraction >= 0)
            self.progressSheet_->setPercentDone(fraction);
    });
}

void KQNBAXMLImportWindowController::importerFinished(KQNBAXMLImporter&, bool success, KQError error)
{
    onMainThread([success, error](KQNBAXMLImportWindowController& self) { self.importerFinishedOnMainThread(success, error); });
}

void KQNBAXMLImportWindowController::importerFinishedOnMainThread(bool success, const KQError& error)
{
    if (progressSheet_)
        if (NSWindow* sheet = progressSheet_->window()) {
            window()->endSheet(sheet);
            sheet->orderOut();
        }
    if (importer_)
        importer_->setDelegate(nullptr);
    importer_ = nullptr;
    if (success) {
        KQAnalyticsReporter::logInfoWithOp_func("import", "NBA_XML_Stats_Feed");
        window()->close();
    } else if (error && !(CFErrorGetCode(error.get()) == 3072 && CFEqual(CFErrorGetDomain(error.get()), kCFErrorDomainCocoa))) {
        IMPORT__Present_Error(error.get());
    }
}

NSInteger KQNBAXMLImportWindowController::numberOfRowsInTableView(NSTableView*)
{
    return static_cast<NSInteger>(games_.size());
}

CFTypeRef KQNBAXMLImportWindowController::tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column,
                                                                                  NSInteger row)
{
    if (row < 0 || row >= static_cast<NSInteger>(games_.size()))
        return nullptr;
    const KQNBAXMLGameInfo& game = *games_[static_cast<std::size_t>(row)];
    const std::string identifier = CFStringToUTF8(column->identifier());
    const std::string text = identifier == "start"  ? nbaStartText(game.startTime)
                             : identifier == "home" ? nbaTeamText(game.homeTeam)
                             : identifier == "visitor" ? nbaTeamText(game.visitorTeam)
                                                       : game.arena;
    cellText_ = nbaWindowText(text);
    return cellText_.get();
}

bool KQNBAXMLImportWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    using std::chrono::days;
    using std::chrono::sys_days;
    if (CFEqual(action, kNBAPreviousDayAction))
        setGameDate(sys_days(gameDate_) - days(1));
    else if (CFEqual(action, kNBANextDayAction))
        setGameDate(sys_days(gameDate_) + days(1));
    else if (CFEqual(action, kNBAImportAction))
        import();
    else if (CFEqual(action, kNBAShowErrorAction))
        showGameListFetchError();
    else if (CFEqual(action, kNBACancelImportAction))
        cancelRunningImport();
    else if (CFEqual(action, kNBACloseAction) && !importer_)
        window()->close();
    else
        return KQWindowController::tryToPerform_with(action, sender);
    return true;
}
