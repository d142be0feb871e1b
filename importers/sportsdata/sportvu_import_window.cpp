#include "importers/sportsdata/sportvu_import_window.h"

#include "importers/shared/import_window_parts.h"

#include "core/cocoa_support.h"
#include "core/host_pictures.h"
#include "core/text/translation.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window_frame_autosave.h"

#include <algorithm>
#include <ctime>
#include <tuple>

namespace {

const CFStringRef kSignInAction = CFSTR("signIn:");
const CFStringRef kSignOutAction = CFSTR("signOut:");
const CFStringRef kSearchAction = CFSTR("search:");
const CFStringRef kAddTermAction = CFSTR("addSearchTerm:");
const CFStringRef kAddDatesAction = CFSTR("addSearchDates:");
const CFStringRef kDoubleClickAction = CFSTR("matchDoubleClicked:");
const CFStringRef kCancelImportAction = CFSTR("cancelMatchImport:");
constexpr CGFloat kWidth = 640;
constexpr CGFloat kHeight = 420;
constexpr CGFloat kLogoSide = 32;

KQSportVUImportWindowController* sharedController = nullptr;

CFRef<CFStringRef> windowText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

std::string dateText(const std::chrono::year_month_day& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

// The local date of the moment.
std::chrono::year_month_day localDate(std::chrono::system_clock::time_point when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::year_month_day{std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
                                       std::chrono::day(local.tm_mday)};
}

std::string score(const std::shared_ptr<KQSportVUTeamResults>& results)
{
    return results ? std::to_string(results->finalScore()) : std::string();
}

std::string teamTitle(const std::shared_ptr<KQSportVUTeamResults>& results)
{
    if (!results || !results->team)
        return {};
    const KQSportVUTeam& team = *results->team;
    return team.location.value_or("") + " " + team.name.value_or("");
}

}  // namespace

KQSportVUImportWindowController* KQSportVUImportWindowController::sharedSportVUImportWindowController()
{
    auto server = KQSportVUXMLServer::defaultSportVUXMLServer();
    // A new address of the server: the window closes (its controller goes) and opens for it.
    if (sharedController && (!server || sharedController->server()->serverRootURL() != server->serverRootURL())) {
        auto* old = sharedController;
        sharedController = nullptr;   // closing its window releases the old controller
        if (NSWindow* window = old->window())
            window->close();
    }
    if (!sharedController && server)
        sharedController = initWithServer(std::move(server));
    return sharedController;
}

KQSportVUImportWindowController* KQSportVUImportWindowController::initWithServer(std::shared_ptr<KQSportVUXMLServer> server)
{
    if (!server) {
        core::cocoa::assertionFailed("Invalid initializer method called");
        return nullptr;
    }
    auto* controller = new KQSportVUImportWindowController(std::move(server));
    controller->initWithWindow(nullptr);
    return controller;
}

KQSportVUImportWindowController::KQSportVUImportWindowController(std::shared_ptr<KQSportVUXMLServer> server)
    : KQSportVUSignInWindowController(std::move(server), CFSTR("SportVU Import"), NSMakeSize(kWidth, kHeight))
{
}

KQSportVUImportWindowController::~KQSportVUImportWindowController()
{
    if (matchImporter_)
        matchImporter_->setDelegate(nullptr);
    if (matchTable_)
        matchTable_->setDataSource(nullptr);
    if (sharedController == this)
        sharedController = nullptr;
}

NSView* KQSportVUImportWindowController::makeMatchesView(NSRect frame)
{
    auto* view = new NSView(frame);
    searchField_ = added(view, new NSTextField(NSMakeRect(10, kHeight - 36, 250, 24)));
    searchField_->setTarget(this);
    searchField_->setAction(kSearchAction);
    teamMenu_ = added(view, new NSPopUpButton(NSMakeRect(270, kHeight - 36, 150, 24), true));
    teamMenu_->addItemWithTitle(CFSTR("Add team"));
    std::vector<std::pair<std::string, std::string>> teams;
    for (const auto& team : KQSportVUTeam::allTeams())
        teams.emplace_back(team->location.value_or("") + " " + team->name.value_or("") + " (" + team->alias.value_or("") + ")",
                           team->alias.value_or(""));
    std::sort(teams.begin(), teams.end());
    for (const auto& [title, alias] : teams) {
        teamMenu_->addItemWithTitle(windowText(title).get());
        teamAliases_.push_back(alias);
    }
    teamMenu_->setTarget(this);
    teamMenu_->setAction(kAddTermAction);
    datesMenu_ = added(view, new NSPopUpButton(NSMakeRect(430, kHeight - 36, 110, 24), true));
    datesMenu_->addItemWithTitle(CFSTR("Add dates"));
    const auto now = std::chrono::system_clock::now();
    const std::pair<const char*, std::vector<std::chrono::year_month_day>> choices[] = {
        {"Today", {localDate(now)}},
        {"Last Week", {localDate(now - std::chrono::seconds(604800)), localDate(now)}},
        {"Last Month", {localDate(now - std::chrono::seconds(2678400)), localDate(now)}},
    };
    for (const auto& [title, dates] : choices) {
        datesMenu_->addItemWithTitle(windowText(title).get());
        dateChoices_.push_back(dates);
    }
    datesMenu_->setTarget(this);
    datesMenu_->setAction(kAddDatesAction);
    Import_Window_Button(view, KQTranslate(CFSTR("Sign Out"), CFSTR("SportVU sign-out")), kSignOutAction,
           NSMakeRect(kWidth - 90, kHeight - 36, 80, 24), this);

    matchTable_ = added(view, new NSTableView(NSMakeRect(10, 10, kWidth - 20, kHeight - 56)));
    const std::tuple<CFStringRef, CFStringRef, CGFloat> columns[] = {{CFSTR("date"), CFSTR("Date"), 90},
                                                                    {CFSTR("home"), CFSTR("Home"), 200},
                                                                    {CFSTR("homeScore"), CFSTR("Score"), 55},
                                                                    {CFSTR("visiting"), CFSTR("Visiting"), 200},
                                                                    {CFSTR("visitingScore"), CFSTR("Score"), 55}};
    for (const auto& [identifier, title, width] : columns) {
        auto* column = new NSTableColumn(identifier);
        column->headerCell()->setStringValue(title);
        column->setWidth(width);
        matchTable_->addTableColumn(column);
        column->release();
    }
    matchTable_->setRowHeight(kLogoSide + 2);
    matchTable_->setDataSource(this);
    matchTable_->setTarget(this);
    matchTable_->setDoubleAction(kDoubleClickAction);
    noResultsLabel_ = Import_Window_Label(view, KQTranslate(CFSTR("No matches found"), CFSTR("SportVU search")),
                            NSMakeRect(kWidth / 2 - 100, kHeight / 2, 200, 22));
    noResultsLabel_->setHidden(true);
    matchFetchSpinner_ = added(view, new NSProgressIndicator(NSMakeRect(kWidth / 2 - 100, kHeight / 2 - 30, 200, 20)));
    matchFetchSpinner_->setIndeterminate(true);
    matchFetchSpinner_->setHidden(true);
    return view;
}

void KQSportVUImportWindowController::tabSelected()
{
    if (searchField_)
        searchField_->setEnabled(isSignedIn());
}

void KQSportVUImportWindowController::didSignIn()
{
    search(std::nullopt);
}


void KQSportVUImportWindowController::search(std::optional<std::string> query)
{
    if (fetching_) {
        NSBeep();
        return;
    }
    fetching_ = true;
    matches_.clear();
    matchTable_->reloadData();
    matchTable_->setHidden(true);
    noResultsLabel_->setHidden(true);
    matchFetchSpinner_->setHidden(false);
    matchFetchSpinner_->startAnimation(nullptr);
    server()->fetchMatchesForQuery(query.value_or(""), [this, alive = alive_](auto list, KQError error) {
        if (!*alive)
            return;
        matches_ = list.value_or(std::vector<std::shared_ptr<KQSportVUMatch>>());
        matchFetchSpinner_->stopAnimation(nullptr);
        matchFetchSpinner_->setHidden(true);
        noResultsLabel_->setHidden(!matches_.empty());
        matchTable_->setHidden(matches_.empty());
        matchTable_->reloadData();
        if (!list)
            showError(error);
        fetching_ = false;
    });
}

void KQSportVUImportWindowController::addSearchTerm(const std::string& term)
{
    std::string text = searchField_->stringValue() ? CFStringToUTF8(searchField_->stringValue()) : std::string();
    if (!text.empty() && text.back() != ' ')
        text += ' ';
    searchField_->setStringValue(windowText(text + term).get());
}

void KQSportVUImportWindowController::addSearchDates(const std::vector<std::chrono::year_month_day>& dates)
{
    for (const auto& date : dates)
        addSearchTerm(dateText(date));
}

void KQSportVUImportWindowController::matchDoubleClicked()
{
    const NSInteger row = matchTable_->selectedRow();
    if (row < 0 || row >= static_cast<NSInteger>(matches_.size()))
        return;
    if (progressSheet_) {
        core::cocoa::assertionFailed("!_progressSheetController");
        return;
    }
    const auto& match = matches_[static_cast<std::size_t>(row)];
    matchImporter_ = KQSportVUMatchImporter::initWithServer(server(), match->uri.value_or(""));
    if (!matchImporter_)
        return;
    progressSheet_ = CFRef<ProgressWindowController_XB*>::adopt(new ProgressWindowController_XB);
    progressSheet_->initWithWindow(nullptr);
    progressSheet_->setCancellable(true);
    progressSheet_->setCancelTarget(this);
    progressSheet_->setCancelAction(kCancelImportAction);
    progressSheet_->setIndeterminate(true);
    if (NSWindow* sheet = progressSheet_->window())
        window()->beginSheet(sheet);
    matchImporter_->setDelegate(this);
    matchImporter_->start();
}

void KQSportVUImportWindowController::cancelMatchImport()
{
    if (matchImporter_)
        matchImporter_->cancel();
}

void KQSportVUImportWindowController::sportVUImporterChangedProgressMessage(KQSportVUMatchImporter&,
                                                                            const std::string& message)
{
    if (progressSheet_)
        progressSheet_->setCustomText(windowText(message).get());
}

void KQSportVUImportWindowController::sportVUImporterChangedPercentDone(KQSportVUMatchImporter&, double fraction)
{
    if (!progressSheet_)
        return;
    progressSheet_->setIndeterminate(fraction < 0);
    if (fraction >= 0)
        progressSheet_->setPercentDone(fraction);
}

void KQSportVUImportWindowController::sportVUImporterFinished(KQSportVUMatchImporter&, bool success, KQError error)
{
    if (progressSheet_) {
        if (NSWindow* sheet = progressSheet_->window()) {
            window()->endSheet(sheet);
            sheet->orderOut();
        }
        progressSheet_ = {};
    }
    if (matchImporter_)
        matchImporter_->setDelegate(nullptr);
    matchImporter_ = nullptr;
    if (!success)
        showError(error);
}


NSInteger KQSportVUImportWindowController::numberOfRowsInTableView(NSTableView*)
{
    return static_cast<NSInteger>(matches_.size());
}

CFTypeRef KQSportVUImportWindowController::tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column,
                                                                                   NSInteger row)
{
    if (row < 0 || row >= static_cast<NSInteger>(matches_.size()))
        return nullptr;
    const KQSportVUMatch& match = *matches_[static_cast<std::size_t>(row)];
    const std::string identifier = CFStringToUTF8(column->identifier());
    std::string text;
    if (identifier == "date")
        text = match.date ? dateText(*match.date) : std::string();
    else if (identifier == "home")
        text = teamTitle(match.homeTeamResults);
    else if (identifier == "homeScore")
        text = score(match.homeTeamResults);
    else if (identifier == "visiting")
        text = teamTitle(match.visitingTeamResults);
    else
        text = score(match.visitingTeamResults);
    cellText_ = windowText(text);
    return cellText_.get();
}

CGImageRef KQSportVUImportWindowController::tableView_imageForTableColumn_row(NSTableView*, NSTableColumn* column,
                                                                           NSInteger row)
{
    if (row < 0 || row >= static_cast<NSInteger>(matches_.size()))
        return nullptr;
    const KQSportVUMatch& match = *matches_[static_cast<std::size_t>(row)];
    const std::string identifier = CFStringToUTF8(column->identifier());
    if (identifier == "home")
        return teamLogo(match.homeTeamResults);
    if (identifier == "visiting")
        return teamLogo(match.visitingTeamResults);
    return nullptr;
}

CGImageRef KQSportVUImportWindowController::teamLogo(const std::shared_ptr<KQSportVUTeamResults>& results)
{
    if (!results || !results->team || !results->team->alias || results->team->alias->empty())
        return nullptr;
    const std::string& alias = *results->team->alias;
    auto [kept, made] = logos_.try_emplace(alias);
    if (made)
        kept->second = CFRef<CGImageRef>::adopt(Copy_PNG_Resource_Image(windowText("NBA-" + alias + ".png").get()));
    return kept->second.get();
}

bool KQSportVUImportWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kSignInAction)) {
        signIn();
    } else if (CFEqual(action, kSignOutAction)) {
        signOut();
    } else if (CFEqual(action, kSearchAction)) {
        search(searchField_->stringValue() ? std::optional(CFStringToUTF8(searchField_->stringValue())) : std::nullopt);
    } else if (CFEqual(action, kAddTermAction)) {
        const NSInteger item = teamMenu_->indexOfSelectedItem() - 1;
        if (item >= 0 && item < static_cast<NSInteger>(teamAliases_.size()))
            addSearchTerm(teamAliases_[static_cast<std::size_t>(item)]);
        teamMenu_->selectItemAtIndex(0);
    } else if (CFEqual(action, kAddDatesAction)) {
        const NSInteger item = datesMenu_->indexOfSelectedItem() - 1;
        if (item >= 0 && item < static_cast<NSInteger>(dateChoices_.size()))
            addSearchDates(dateChoices_[static_cast<std::size_t>(item)]);
        datesMenu_->selectItemAtIndex(0);
    } else if (CFEqual(action, kDoubleClickAction)) {
        matchDoubleClicked();
    } else if (CFEqual(action, kCancelImportAction)) {
        cancelMatchImport();
    } else {
        return KQWindowController::tryToPerform_with(action, sender);
    }
    return true;
}
