#include "importers/sportsdata/sportvu_import2_window.h"

#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/shared/import_window_parts.h"
#include "model/timeline/time_line.h"
#include "model/timeline/timeline_xml.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/beep.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/number.h"
#include "platform/xml/xml_tree.h"
#include "core/logging.h"
#include "ui/windows/window_placement.h"

#include <algorithm>

namespace {

const CFStringRef kMergeInstancesKey = CFSTR("KQSportVUMergeInstances");
const CFStringRef kMergeSelectionKey = CFSTR("KQSportVUMergeTimelineSelection");
const CFStringRef kMergeWindowNameKey = CFSTR("KQSportVUMergeTimelineWindowName");
const CFStringRef kMatchTypeNameKey = CFSTR("KQSportVUMatchTypeName");
const CFStringRef kTimelineChanged = CFSTR("timeline_changed");
const CFStringRef kSignInAction = CFSTR("signIn:");
const CFStringRef kSignOutAction = CFSTR("signOut:");
const CFStringRef kImportAction = CFSTR("import:");
const CFStringRef kCancelAction = CFSTR("cancel:");
const CFStringRef kUploadDialogueAction = CFSTR("uploadDialogue:");
const CFStringRef kUploadAction = CFSTR("upload:");
const CFStringRef kCancelUploadAction = CFSTR("cancelUpload:");
const CFStringRef kSelectionAction = CFSTR("selectionChanged:");
const CFStringRef kMergeAction = CFSTR("mergeTimelineChanged:");
const CFStringRef kUploadItem = CFSTR("upload");
constexpr CGFloat kWidth = 700;
constexpr CGFloat kHeight = 460;

KQSportVUImport2WindowController* sharedController = nullptr;

CFRef<CFStringRef> text(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
}

std::string translated(CFStringRef english, CFStringRef comment = CFSTR("SportVU importer"))
{
    const NSAutoreleasePool pool;
    return CFStringToUTF8(KQTranslate(english, comment));
}

NSPopUpButton* popUp(NSView* parent, NSRect frame, NSResponder* target, CFStringRef action)
{
    auto* made = new NSPopUpButton(frame, false);
    parent->addSubview(made);
    made->release();
    made->setTarget(target);
    made->setAction(action);
    return made;
}

// Fills the pop-up with the titles (a leading title first when given) and selects the entry.
void fillPopUp(NSPopUpButton* menu, const std::vector<std::string>& titles, std::ptrdiff_t selected)
{
    if (!menu)
        return;
    menu->removeAllItems();
    for (const std::string& title : titles)
        menu->addItemWithTitle(text(title).get());
    if (selected >= 0 && selected < static_cast<std::ptrdiff_t>(titles.size()))
        menu->selectItemAtIndex(selected);
}

template <typename T, typename Title>
std::vector<std::string> titles(const std::optional<KQSportVUList<T>>& list, Title title)
{
    std::vector<std::string> made;
    for (const auto& item : list.value_or(KQSportVUList<T>()))
        made.push_back(title(*item).value_or(""));
    return made;
}

template <typename T>
std::ptrdiff_t indexOf(const std::optional<KQSportVUList<T>>& list, const std::shared_ptr<T>& item)
{
    if (!list || !item)
        return -1;
    const auto found = std::find(list->begin(), list->end(), item);
    return found == list->end() ? -1 : found - list->begin();
}

template <typename T>
std::shared_ptr<T> itemAt(const std::optional<KQSportVUList<T>>& list, NSInteger index)
{
    if (!list || index < 0 || index >= static_cast<NSInteger>(list->size()))
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

std::string windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString_(window, &title) != 0 || !title)
        return {};
    const auto owned = CFRef<CFStringRef>::adopt(title);
    return CFStringToUTF8(owned.get());
}

// The visible timeline windows, front to back.
std::vector<WindowRef> openTimelineWindows()
{
    std::vector<WindowRef> windows;
    For_Each_Timeline([&](Time_Line__& timeline) {
        if (WINDOW__IsWindowVisible(timeline.ns_window(), timeline.window_ref()))
            windows.push_back(timeline.window_ref());
    });
    return windows;
}

void appendText(const platform::xml::TreeNode& node, std::string& into)
{
    for (const auto& child : node.children) {
        if (child->kind == platform::xml::NodeKind::text)
            into += child->name;
        else if (child->kind == platform::xml::NodeKind::element)
            appendText(*child, into);
    }
}

// The text of an XML document whose root element is "error"; none for any other answer.
std::optional<std::string> serverErrorText(const std::string& data)
{
    std::string failure;
    const auto tree = platform::xml::Tree::parse(data, failure);
    const platform::xml::TreeNode* root = tree ? tree->rootElement() : nullptr;
    if (!root || root->name != "error")
        return std::nullopt;
    std::string message;
    appendText(*root, message);
    return message;
}

std::string errorText(const KQError& error)
{
    if (!error)
        return {};
    const auto description = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error.get()));
    return description ? CFStringToUTF8(description.get()) : std::string();
}

long storedSelection()
{
    const void* value = NSUserDefaults::standardUserDefaults()->objectForKey(kMergeSelectionKey);
    long selection = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberLongType, &selection);
    return selection;
}

void storeSelection(long selection)
{
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &selection));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), kMergeSelectionKey);
}

}  // namespace

KQSportVUImport2WindowController* KQSportVUImport2WindowController::sharedSportVUImport2WindowController()
{
    auto server = KQSportVUXMLServer::defaultSportVU2XMLServer();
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

KQSportVUImport2WindowController* KQSportVUImport2WindowController::initWithServer(std::shared_ptr<KQSportVUXMLServer> server)
{
    if (!server) {
        core::cocoa::assertionFailed("Invalid initializer method called");
        return nullptr;
    }
    auto* controller = new KQSportVUImport2WindowController(std::move(server));
    controller->initWithWindow(nullptr);
    controller->updateTimeline();
    return controller;
}

KQSportVUImport2WindowController::KQSportVUImport2WindowController(std::shared_ptr<KQSportVUXMLServer> server)
    : KQSportVUSignInWindowController(std::move(server), CFSTR("SportVU Service"), NSMakeSize(kWidth, kHeight))
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kMergeInstancesKey))
        defaults->setBool_forKey(true, kMergeInstancesKey);
    if (!defaults->objectForKey(kMergeSelectionKey))
        storeSelection(0);
    const void* remembered = defaults->objectForKey(kMergeWindowNameKey);
    if (remembered && CFGetTypeID(remembered) == CFStringGetTypeID()) {
        const std::string title = CFStringToUTF8(static_cast<CFStringRef>(remembered));
        const std::vector<WindowRef> open = openTimelineWindows();
        const auto found = std::find_if(open.begin(), open.end(), [&](WindowRef w) { return windowTitle(w) == title; });
        if (found != open.end()) {
            mergeTarget_ = *found;
            storeSelection(found - open.begin() + 2);
        } else {
            storeSelection(0);
            defaults->removeObjectForKey(kMergeWindowNameKey);
        }
    }
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    observers_.push_back(centre->addObserver(kTimelineChanged, nullptr, [this](const NSNotification&) {
        if (observing_)
            updateTimeline();
    }));
    // At will-close a closing timeline is still listed: the list is taken again once it has gone.
    // The controller's own window closing ends its observing, as its release follows.
    observers_.push_back(centre->addObserver(NSWindowWillCloseNotification, nullptr, [this](const NSNotification& closing) {
        if (isWindowLoaded() && closing.object() == static_cast<const void*>(window()))
            observing_ = false;
        if (observing_)
            dispatch_async_main(whileAlive([this] { updateTimeline(); }));
    }));
}

KQSportVUImport2WindowController::~KQSportVUImport2WindowController()
{
    for (const auto token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    if (downloadConnection_)
        downloadConnection_->cancel();
    if (uploadConnection_)
        uploadConnection_->cancel();
    if (matchTable_)
        matchTable_->setDataSource(nullptr);
    if (sharedController == this)
        sharedController = nullptr;
}

std::function<void()> KQSportVUImport2WindowController::whileAlive(std::function<void()> work) const
{
    return [alive = alive_, work = std::move(work)] {
        if (*alive)
            work();
    };
}

template <typename T>
void KQSportVUImport2WindowController::fetch(const std::string& path,
                                             std::function<void(std::optional<KQSportVUList<T>>, KQError)> done)
{
    server()->fetchPath<T>(path, "", [alive = alive_, done = std::move(done)](auto list, KQError error) {
        if (*alive)
            done(std::move(list), error);
    });
}

void KQSportVUImport2WindowController::loadWindow()
{
    KQSportVUSignInWindowController::loadWindow();
    auto* toolbar = new NSToolbar(CFSTR("sportvu-import2-window"));
    toolbar->setAllowedItemIdentifiers({kUploadItem});
    toolbar->setVisible(false);   // shown while it holds the upload item
    window()->setToolbar(toolbar);
    toolbar->release();
    makeUploadPanel();
    reloadPopUps();
}

NSView* KQSportVUImport2WindowController::makeMatchesView(NSRect frame)
{
    auto* view = new NSView(frame);
    const CGFloat top = kHeight - 36;
    matchTypeMenu_ = popUp(view, NSMakeRect(10, top, 130, 24), this, kSelectionAction);
    competitionMenu_ = popUp(view, NSMakeRect(145, top, 130, 24), this, kSelectionAction);
    gameTypeMenu_ = popUp(view, NSMakeRect(280, top, 110, 24), this, kSelectionAction);
    seasonMenu_ = popUp(view, NSMakeRect(395, top, 110, 24), this, kSelectionAction);
    teamMenu_ = popUp(view, NSMakeRect(510, top, 180, 24), this, kSelectionAction);
    Import_Window_Label(view, text(translated(CFSTR("Import into:"))).get(), NSMakeRect(10, top - 32, 80, 22));
    mergeMenu_ = popUp(view, NSMakeRect(90, top - 32, 200, 24), this, kMergeAction);
    Import_Window_Button(view, text(translated(CFSTR("Import"))).get(), kImportAction, NSMakeRect(300, top - 32, 90, 24),
                         this);
    Import_Window_Button(view, text(translated(CFSTR("Sign Out"))).get(), kSignOutAction,
                         NSMakeRect(kWidth - 100, top - 32, 90, 24), this);

    matchTable_ = added(view, new NSTableView(NSMakeRect(10, 10, kWidth - 20, top - 52)));
    for (const CFStringRef identifier : {CFSTR("Date"), CFSTR("Home"), CFSTR("Away")}) {
        auto* column = new NSTableColumn(identifier);
        column->headerCell()->setStringValue(text(translated(identifier)).get());
        column->setWidth(CFEqual(identifier, CFSTR("Date")) ? 140 : 250);
        matchTable_->addTableColumn(column);
        column->release();
    }
    matchTable_->setRowHeight(19);
    matchTable_->setDataSource(this);
    matchTable_->setTarget(this);
    matchTable_->setDoubleAction(kImportAction);
    noResultsLabel_ = Import_Window_Label(view, text(translated(CFSTR("No matches found"))).get(),
                                          NSMakeRect(kWidth / 2 - 100, kHeight / 2, 200, 22));
    noResultsLabel_->setHidden(true);
    matchFetchSpinner_ = added(view, new NSProgressIndicator(NSMakeRect(kWidth / 2 - 100, kHeight / 2 - 30, 200, 20)));
    matchFetchSpinner_->setIndeterminate(true);
    matchFetchSpinner_->setHidden(true);
    return view;
}

void KQSportVUImport2WindowController::makeUploadPanel()
{
    constexpr CGFloat width = 420, height = 150;
    auto* panel = new KQWindow(NSMakeRect(0, 0, width, height), NSWindowStyleMaskTitled);
    panel->setReleasedWhenClosed(false);
    panel->setTitle(text(translated(CFSTR("Upload"))).get());
    uploadPanel_ = CFRef<NSWindow*>::adopt(panel);
    auto* content = new NSView(NSMakeRect(0, 0, width, height));
    Import_Window_Label(content, text(translated(CFSTR("Timeline:"))).get(), NSMakeRect(15, 105, 110, 22));
    uploadTimelineMenu_ = popUp(content, NSMakeRect(130, 105, 270, 24), this, kSelectionAction);
    Import_Window_Label(content, text(translated(CFSTR("Push service:"))).get(), NSMakeRect(15, 70, 110, 22));
    pushServiceMenu_ = popUp(content, NSMakeRect(130, 70, 270, 24), this, kSelectionAction);
    Import_Window_Button(content, text(translated(CFSTR("Cancel"))).get(), kCancelUploadAction,
                         NSMakeRect(width - 215, 15, 100, 28), this);
    Import_Window_Button(content, text(translated(CFSTR("Upload"))).get(), kUploadAction,
                         NSMakeRect(width - 110, 15, 95, 28), this);
    NSWindow_setContentView(panel, content);
    content->release();
}

void KQSportVUImport2WindowController::showingAnew()
{
    allMatches_.reset();
    matches_.reset();
    matchTable_->reloadData();
    matchFetchSpinner_->setHidden(false);
    matchFetchSpinner_->startAnimation(nullptr);
    noResultsLabel_->setHidden(true);
}

void KQSportVUImport2WindowController::signOut()
{
    KQSportVUSignInWindowController::signOut();
    setStaff(false);
    setCompetition(nullptr);
    setTeam(nullptr);
    setMatchType(nullptr);
    pushService_ = nullptr;
    gameType_ = nullptr;
    season_ = nullptr;
    competitions_.reset();
    seasons_.reset();
    teams_.reset();
    matchTypes_.reset();
    allMatches_.reset();
    pushServices_.reset();
    gameTypes_.reset();
    matches_.reset();
    matchTable_->reloadData();
    reloadPopUps();
}

void KQSportVUImport2WindowController::didSignIn()
{
    enableSelections_ = false;
    fetch<KQSportVUMatchType>("matchXMLs", [this](auto list, KQError) {
        matchTypes_ = std::move(list);
        if (matchTypes_ && !matchTypes_->empty()) {
            const void* remembered = NSUserDefaults::standardUserDefaults()->objectForKey(kMatchTypeNameKey);
            const std::optional<std::string> name =
                remembered && CFGetTypeID(remembered) == CFStringGetTypeID()
                    ? std::optional(CFStringToUTF8(static_cast<CFStringRef>(remembered)))
                    : std::nullopt;
            const auto found = std::find_if(matchTypes_->begin(), matchTypes_->end(),
                                            [&](const auto& type) { return name && type->name == name; });
            setMatchType(found != matchTypes_->end() ? *found : matchTypes_->front());
        }
        fetch<KQSportVUCompetition>("competitions", [this](auto competitions, KQError) {
            competitions_ = std::move(competitions);
            if (competitions_ && !competitions_->empty())
                setCompetition(competitions_->front());
            reloadPopUps();
        });
        reloadPopUps();
    });
    fetch<KQSportVUPushService>("pushServices", [this](auto list, KQError) {
        pushServices_ = std::move(list);
        const bool any = pushServices_ && !pushServices_->empty();
        pushService_ = any ? pushServices_->front() : nullptr;
        setStaff(any);
        reloadPopUps();
    });
}

void KQSportVUImport2WindowController::setStaff(bool staff)
{
    if (staff == staff_)
        return;
    staff_ = staff;
    NSToolbar* toolbar = window() ? window()->toolbar() : nullptr;
    if (!toolbar)
        return;
    const NSUInteger index = toolbarItemUploadIndex();
    if (!staff) {
        if (index != NSNotFound)
            toolbar->removeItemAtIndex(static_cast<NSInteger>(index));
        toolbar->setVisible(!toolbar->items().empty());
        return;
    }
    if (index != NSNotFound)
        return;
    auto* item = new NSToolbarItem(kUploadItem);
    item->setLabel(text(translated(CFSTR("Upload"))).get());
    item->setPaletteLabel(item->label());
    item->setToolTip(text(translated(CFSTR("Upload a timeline to a push service"))).get());
    item->setTarget(this);
    item->setAction(kUploadDialogueAction);
    item->setEnabled(isSignedIn());
    toolbar->addItem(item);
    item->release();
    toolbar->setVisible(true);
}

NSUInteger KQSportVUImport2WindowController::toolbarItemUploadIndex()
{
    NSToolbar* toolbar = window() ? window()->toolbar() : nullptr;
    if (!toolbar)
        return NSNotFound;
    const auto& items = toolbar->items();
    for (std::size_t index = 0; index < items.size(); ++index)
        if (CFEqual(items[index]->itemIdentifier(), kUploadItem))
            return index;
    return NSNotFound;
}

void KQSportVUImport2WindowController::tabSelected()
{
    if (NSToolbar* toolbar = window() ? window()->toolbar() : nullptr)
        for (const CFRef<NSToolbarItem*>& item : toolbar->items())
            item->setEnabled(isSignedIn());
}

void KQSportVUImport2WindowController::setMatchType(std::shared_ptr<KQSportVUMatchType> matchType)
{
    if (matchType == matchType_)
        return;
    matchType_ = std::move(matchType);
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (matchType_ && matchType_->name)
        defaults->setObject_forKey(text(*matchType_->name).get(), kMatchTypeNameKey);
    else
        defaults->removeObjectForKey(kMatchTypeNameKey);
}

void KQSportVUImport2WindowController::setCompetition(std::shared_ptr<KQSportVUCompetition> competition)
{
    if (competition == competition_)
        return;
    matchFetchGate_ = false;
    competition_ = std::move(competition);
    if (!competition_) {
        gameTypes_.reset();
        seasons_.reset();
        return;
    }
    enableSelections_ = false;
    updateMatchesWaiting();
    const std::string id = std::to_string(competition_->identifier);
    fetch<KQSportVUGameType>("game_types/" + id, [this, id](auto list, KQError error) {
        if (!list)
            showError(error);
        gameTypes_ = std::move(list);
        setGameType(gameTypes_ && !gameTypes_->empty() ? gameTypes_->front() : nullptr);
        fetch<KQSportVUSeason>("seasons/" + id, [this](auto seasons, KQError seasonError) {
            if (!seasons)
                showError(seasonError);
            seasons_ = std::move(seasons);
            if (seasons_ && !seasons_->empty()) {
                setSeason(seasons_->back());
            } else {
                season_ = nullptr;
                updateMatches();
            }
            reloadPopUps();
        });
        reloadPopUps();
    });
}

void KQSportVUImport2WindowController::setSeason(std::shared_ptr<KQSportVUSeason> season)
{
    if (season == season_)
        return;
    season_ = std::move(season);
    if (!season_) {
        teams_.reset();
        updateMatches();
        return;
    }
    enableSelections_ = false;
    updateMatchesWaiting();
    fetch<KQSportVUTeam2>("teams/season/" + std::to_string(season_->identifier) + "/GamesAvailable",
                          [this](auto list, KQError error) {
                              if (!list)
                                  showError(error);
                              if (list)
                                  std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
                                      return a->displayName.value_or("") < b->displayName.value_or("");
                                  });
                              teams_ = std::move(list);
                              reloadPopUps();
                              updateLogos([this] {
                                  matchFetchGate_ = true;
                                  team_ = nullptr;
                                  updateMatches();
                                  reloadPopUps();
                              });
                          });
}

void KQSportVUImport2WindowController::setGameType(std::shared_ptr<KQSportVUGameType> gameType)
{
    if (gameType == gameType_)
        return;
    gameType_ = std::move(gameType);
    if (gameType_)
        updateMatches();
}

void KQSportVUImport2WindowController::setTeam(std::shared_ptr<KQSportVUTeam2> team)
{
    if (team == team_)
        return;
    team_ = std::move(team);
    updateTeam();
}

void KQSportVUImport2WindowController::updateMatchesWaiting()
{
    matches_.reset();
    allMatches_.reset();
    if (!matchTable_)
        return;
    matchTable_->reloadData();
    matchFetchSpinner_->setHidden(false);
    matchFetchSpinner_->startAnimation(nullptr);
    noResultsLabel_->setHidden(true);
}

void KQSportVUImport2WindowController::updateMatches()
{
    if (!matchFetchGate_)
        return;
    enableSelections_ = false;
    updateMatchesWaiting();
    const std::string path = "matches/" + std::to_string(season_ ? season_->identifier : 0) + "/" +
                             std::to_string(gameType_ ? gameType_->identifier : 0);
    fetch<KQSportVUMatch2>(path, [this](auto list, KQError error) {
        if (!list)
            showError(error);
        if (list)
            std::stable_sort(list->begin(), list->end(), [](const auto& a, const auto& b) {
                return a->date.value_or(0) > b->date.value_or(0);
            });
        allMatches_ = list && !list->empty() ? std::move(list) : std::nullopt;
        matchFetchSpinner_->stopAnimation(nullptr);
        matchFetchSpinner_->setHidden(true);
        updateTeam();
        enableSelections_ = true;
    });
}

void KQSportVUImport2WindowController::updateTeam()
{
    if (team_ && allMatches_) {
        KQSportVUList<KQSportVUMatch2> filtered;
        std::copy_if(allMatches_->begin(), allMatches_->end(), std::back_inserter(filtered), [&](const auto& match) {
            return match->homeTeamSportvuGlobalId == team_->sportvuGlobalId ||
                   match->visitingTeamSportvuGlobalId == team_->sportvuGlobalId;
        });
        matches_ = filtered.empty() ? std::nullopt : std::optional(std::move(filtered));
    } else {
        matches_ = team_ ? std::nullopt : allMatches_;
    }
    if (!matchTable_)
        return;
    noResultsLabel_->setHidden(matches_.has_value());
    matchTable_->reloadData();
}

void KQSportVUImport2WindowController::updateLogos(std::function<void()> finished)
{
    const auto teams = teams_.value_or(KQSportVUList<KQSportVUTeam2>());
    auto countdown = std::make_shared<std::size_t>(teams.size());
    auto settle = [this, countdown, finished] {
        if (--*countdown == 0)
            dispatch_async_main(whileAlive(finished));
    };
    if (teams.empty())
        return dispatch_async_main(whileAlive(finished));
    for (const auto& team : teams) {
        const std::string hash = team->logoHash.value_or("");
        if (team->hasPlaceholderLogo()) {
            settle();
        } else if (CFRef<CFDataRef> stored = logos_.logoWithHash(hash)) {
            team->logo = stored;
            settle();
        } else {
            const std::string uri = team->logoURI.value_or("");
            server()->fetchDataForPath(uri, [this, alive = alive_, team, hash, uri, settle](auto data, KQError error) {
                dispatch_async_main([this, alive, team, hash, uri, settle, data = std::move(data), error] {
                    if (!*alive)
                        return;
                    if (!data || error) {
                        XBLog("Adding image error: %s Error:%s", uri.c_str(), errorText(error).c_str());
                    } else {
                        auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(
                            nullptr, reinterpret_cast<const UInt8*>(data->data()), static_cast<CFIndex>(data->size())));
                        logos_.addImageData(bytes.get(), hash);
                        team->logo = bytes;
                    }
                    settle();
                });
            });
        }
    }
}

void KQSportVUImport2WindowController::reloadPopUps()
{
    fillPopUp(matchTypeMenu_, titles(matchTypes_, [](const auto& t) { return t.name; }), indexOf(matchTypes_, matchType_));
    fillPopUp(competitionMenu_, titles(competitions_, [](const auto& c) { return c.name; }),
              indexOf(competitions_, competition_));
    fillPopUp(gameTypeMenu_, titles(gameTypes_, [](const auto& g) { return g.type; }), indexOf(gameTypes_, gameType_));
    fillPopUp(seasonMenu_, titles(seasons_, [](const auto& s) { return s.description; }), indexOf(seasons_, season_));
    std::vector<std::string> teamTitles = {translated(CFSTR("All teams"))};
    for (const std::string& title : titles(teams_, [](const auto& t) { return t.displayName; }))
        teamTitles.push_back(title);
    fillPopUp(teamMenu_, teamTitles, indexOf(teams_, team_) + 1);
    fillPopUp(pushServiceMenu_, titles(pushServices_, [](const auto& p) { return p.name; }),
              indexOf(pushServices_, pushService_));
    fillPopUp(mergeMenu_, mergeTimelines_, static_cast<std::ptrdiff_t>(mergeTimelineSelection()));
    std::vector<std::string> uploadTitles;
    for (WindowRef window : timelines_)
        uploadTitles.push_back(windowTitle(window));
    const auto upload = std::find(timelines_.begin(), timelines_.end(), uploadTimeline_);
    fillPopUp(uploadTimelineMenu_, uploadTitles, upload == timelines_.end() ? -1 : upload - timelines_.begin());
}

void KQSportVUImport2WindowController::updateTimeline()
{
    timelines_ = openTimelineWindows();
    const bool uploadListed = std::find(timelines_.begin(), timelines_.end(), uploadTimeline_) != timelines_.end();
    uploadTimeline_ = uploadListed ? uploadTimeline_ : timelines_.empty() ? nullptr : timelines_.front();
    const auto target = std::find(timelines_.begin(), timelines_.end(), mergeTarget_);
    if (target == timelines_.end() && mergeTimelineSelection() >= 2)
        storeSelection(0);
    mergeTimelines_ = {translated(CFSTR("New")), translated(CFSTR("Front"))};
    for (WindowRef window : timelines_)
        mergeTimelines_.push_back(windowTitle(window));
    if (target != timelines_.end() && mergeTimelineSelection() >= 2)
        storeSelection(target - timelines_.begin() + 2);
    reloadPopUps();
}

std::size_t KQSportVUImport2WindowController::mergeTimelineSelection() const
{
    const long stored = storedSelection();
    return stored > 0 ? static_cast<std::size_t>(stored) : 0;
}

void KQSportVUImport2WindowController::setMergeTimelineSelection(std::size_t selection)
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    if (selection < 2 || selection - 2 >= timelines_.size()) {
        mergeTarget_ = nullptr;
        defaults->removeObjectForKey(kMergeWindowNameKey);
        selection = std::min<std::size_t>(selection, 1);
    } else {
        mergeTarget_ = timelines_[selection - 2];
        defaults->setObject_forKey(text(windowTitle(mergeTarget_)).get(), kMergeWindowNameKey);
    }
    storeSelection(static_cast<long>(selection));
}

WindowRef KQSportVUImport2WindowController::getMergeTimeline() const
{
    const std::size_t selection = mergeTimelineSelection();
    if (selection == 0)
        return nullptr;
    if (selection == 1) {
        const std::vector<WindowRef> open = openTimelineWindows();
        return open.empty() ? nullptr : open.front();
    }
    return mergeTarget_ && timelineOfWindow(mergeTarget_) ? mergeTarget_ : nullptr;
}

void KQSportVUImport2WindowController::openImportPanel(const std::string& description)
{
    importPanel_ = CFRef<ProgressWindowController_XB*>::adopt(new ProgressWindowController_XB);
    importPanel_->initWithWindow(nullptr);
    importPanel_->setCancellable(true);
    importPanel_->setCancelTarget(this);
    importPanel_->setCancelAction(kCancelAction);
    importPanel_->setIndeterminate(true);
    importPanel_->setCustomText(text(description).get());
    if (NSWindow* sheet = importPanel_->window())
        window()->beginSheet(sheet);
    importing_ = true;
}

void KQSportVUImport2WindowController::closeImportPanel()
{
    if (importPanel_) {
        if (NSWindow* sheet = importPanel_->window()) {
            window()->endSheet(sheet);
            sheet->orderOut();
        }
        importPanel_ = {};
    }
}

void KQSportVUImport2WindowController::transferProgress(double fraction)
{
    if (!importPanel_)
        return;
    importPanel_->setIndeterminate(!(fraction > 0));
    importPanel_->setPercentDone(fraction > 0 ? fraction : 0);
}

void KQSportVUImport2WindowController::importMatch()
{
    if (importing_) {
        core::cocoa::assertionFailed("_importing == NO");
        return;
    }
    const NSInteger row = matchTable_->selectedRow();
    const auto match = itemAt(matches_, row);
    if (!match)
        return;
    const std::string path = "matchXML/" + std::to_string(match->sportvuGlobalId) + "/" +
                             (matchType_ ? matchType_->name.value_or("") : std::string());
    const auto home = teamWithSportvuGlobalId(match->homeTeamSportvuGlobalId);
    const auto away = teamWithSportvuGlobalId(match->visitingTeamSportvuGlobalId);
    const std::string homeName = home ? home->name.value_or("") : std::string();
    const std::string awayName = away ? away->name.value_or("") : std::string();
    const std::string date = match->stringFromLocalDateWithFormat("EEE, MMM d, yyyy");
    openImportPanel(homeName + " " + translated(CFSTR("vs"), CFSTR("short for versus")) + " " + awayName + " - " + date);
    const std::string title = homeName + " vs " + awayName + " - " + date;
    downloadConnection_ = server()->asyncFetchDataForPath(
        path, [this, alive = alive_](double fraction) { if (*alive) transferProgress(fraction); },
        [this, alive = alive_, title](const std::string& data, KQError error) {
            if (!*alive)
                return;
            closeImportPanel();
            if (error)
                showError(error);
            else
                doImport(data, title);
            downloadConnection_ = nullptr;
            importing_ = false;
            KQAnalyticsReporter::logInfoWithOp_func("import", "SportVU");
        });
    if (!downloadConnection_) {
        closeImportPanel();
        importing_ = false;
    }
}

void KQSportVUImport2WindowController::doImport(const std::string& data, const std::string& title)
{
    if (const std::optional<std::string> message = serverErrorText(data))
        return showError(KQMakeError(1001, *message));
    const bool merge = NSUserDefaults::standardUserDefaults()->boolForKey(kMergeInstancesKey);
    WindowRef window = getMergeTimeline();
    const bool isNew = !window;
    if (isNew)
        window = newTimelineWindow();
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return;
    if (!importTimelineXML(*timeline, data, merge))
        XBLog("VUImport error: the match's timeline XML could not be read");
    if (isNew) {
        SizeWindow_(window, 700, 400, false);
        std::ignore = SetWindowTitleWithCFString_(window, text(title).get());
    }
    timeline->Set_Fake_Movie_Time_to_lastest_end_time_instance();
    double start = 0, play = 0, end = timeline->Get_Source_Movie_or_Fake_Duration_secs();
    timeline->Set_Movie_Times(start, play, end, 0);
    timeline->Note_Change(kTimelineChangeRows);
    if (isNew) {
        Centre_Window_on_Screen(window);
        ShowWindow_(window);
        SelectWindow_(window);
        NSNotificationCenter::defaultCenter()->postNotificationName(kTimelineChanged, nullptr);
    }
}

void KQSportVUImport2WindowController::cancel()
{
    if (!downloadConnection_) {
        core::cocoa::assertionFailed(importing_ ? "_importConnection != nil" : "_importing == YES");
        return;
    }
    downloadConnection_->cancel();
    downloadConnection_ = nullptr;
    importing_ = false;
    closeImportPanel();
}

void KQSportVUImport2WindowController::uploadDialogue()
{
    if (!staff_) {
        core::cocoa::assertionFailed("_staff == YES");
        return;
    }
    reloadPopUps();
    window()->beginSheet(uploadPanel_.get());
}

void KQSportVUImport2WindowController::cancelUpload()
{
    if (uploadConnection_) {
        uploadConnection_->cancel();
        uploadConnection_ = nullptr;
    }
    importing_ = false;
    window()->endSheet(uploadPanel_.get());
    uploadPanel_->orderOut();
}

void KQSportVUImport2WindowController::upload()
{
    if (!staff_) {
        core::cocoa::assertionFailed("_staff == YES");
        return;
    }
    window()->endSheet(uploadPanel_.get());
    uploadPanel_->orderOut();
    const KQError uploadError = KQMakeError(1001, translated(CFSTR("Upload error")));
    Time_Line__* timeline = uploadTimeline_ ? timelineOfWindow(uploadTimeline_) : nullptr;
    const CFRef<CFMutableStringRef> xml = timeline ? timelineXMLWithExportSource(timeline, nullptr) : CFRef<CFMutableStringRef>();
    if (!xml || !pushService_)
        return showError(uploadError);
    const std::string title = windowTitle(uploadTimeline_);
    openImportPanel(translated(CFSTR("Uploading")) + " " + title);
    uploadConnection_ = server()->asyncSendPost(
        CFStringToUTF8(xml.get()), "pushService/" + pushService_->name.value_or(""), title, "uploaded_file",
        [this, alive = alive_](double fraction) { if (*alive) transferProgress(fraction); },
        [this, alive = alive_](const std::string& data, KQError error) {
            if (!*alive)
                return;
            closeImportPanel();
            if (error)
                showError(error);
            else if (const std::optional<std::string> message = serverErrorText(data))
                showError(KQMakeError(1001, *message));
            uploadConnection_ = nullptr;
            importing_ = false;
        });
    if (!uploadConnection_) {
        closeImportPanel();
        importing_ = false;
    }
}

void KQSportVUImport2WindowController::showError(const KQError& error)
{
    XBLog("VUImport error: %s", errorText(error).c_str());
    KQSportVUSignInWindowController::showError(error);
}

CGImageRef KQSportVUImport2WindowController::tableView_imageForTableColumn_row(NSTableView*, NSTableColumn* column,
                                                                            NSInteger row)
{
    const auto match = itemAt(matches_, row);
    const std::string identifier = CFStringToUTF8(column->identifier());
    if (!match || (identifier != "Home" && identifier != "Away"))
        return nullptr;
    const auto team =
        teamWithSportvuGlobalId(identifier == "Home" ? match->homeTeamSportvuGlobalId : match->visitingTeamSportvuGlobalId);
    if (!team || !team->logo || !team->logoHash)
        return nullptr;
    auto [kept, made] = logoImages_.try_emplace(*team->logoHash);
    if (made) {
        CGDataProviderRef bytes = CGDataProviderCreateWithCFData(team->logo.get());
        kept->second = CFRef<CGImageRef>::adopt(CGImageCreateWithPNGDataProvider(bytes, nullptr, true, kCGRenderingIntentDefault));
        CGDataProviderRelease(bytes);
    }
    return kept->second.get();
}

std::shared_ptr<KQSportVUTeam2> KQSportVUImport2WindowController::teamWithSportvuGlobalId(int globalId) const
{
    for (const auto& team : teams_.value_or(KQSportVUList<KQSportVUTeam2>()))
        if (team->sportvuGlobalId == globalId)
            return team;
    return nullptr;
}

NSInteger KQSportVUImport2WindowController::numberOfRowsInTableView(NSTableView*)
{
    return matches_ ? static_cast<NSInteger>(matches_->size()) : 0;
}

CFTypeRef KQSportVUImport2WindowController::tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column,
                                                                                    NSInteger row)
{
    const auto match = itemAt(matches_, row);
    if (!match)
        return nullptr;
    const std::string identifier = CFStringToUTF8(column->identifier());
    std::string value;
    if (identifier == "Date") {
        value = match->stringFromLocalDateWithFormat("EEE, MMM d, yyyy");
    } else if (identifier == "Home" || identifier == "Away") {
        const bool home = identifier == "Home";
        const int id = home ? match->homeTeamSportvuGlobalId : match->visitingTeamSportvuGlobalId;
        if (const auto team = teamWithSportvuGlobalId(id)) {
            value = team->displayName.value_or("");
        } else {
            value = translated(CFSTR("Unknown team"));
            XBLog("viewForTableColumn error: Unable to find %s team id=%d", home ? "home" : "away", id);
        }
    } else {
        core::cocoa::assertionFailed(("Unhandled table column identifier " + identifier).c_str());
        return nullptr;
    }
    cellText_ = text(value);
    return cellText_.get();
}

bool KQSportVUImport2WindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kSignInAction)) {
        signIn();
    } else if (CFEqual(action, kSignOutAction)) {
        signOut();
    } else if (CFEqual(action, kImportAction)) {
        importMatch();
    } else if (CFEqual(action, kCancelAction)) {
        cancel();
    } else if (CFEqual(action, kUploadDialogueAction)) {
        uploadDialogue();
    } else if (CFEqual(action, kUploadAction)) {
        upload();
    } else if (CFEqual(action, kCancelUploadAction)) {
        cancelUpload();
    } else if (CFEqual(action, kMergeAction)) {
        setMergeTimelineSelection(static_cast<std::size_t>(std::max<NSInteger>(mergeMenu_->indexOfSelectedItem(), 0)));
    } else if (CFEqual(action, kSelectionAction)) {
        if (sender == matchTypeMenu_)
            setMatchType(itemAt(matchTypes_, matchTypeMenu_->indexOfSelectedItem()));
        else if (sender == competitionMenu_)
            setCompetition(itemAt(competitions_, competitionMenu_->indexOfSelectedItem()));
        else if (sender == gameTypeMenu_)
            setGameType(itemAt(gameTypes_, gameTypeMenu_->indexOfSelectedItem()));
        else if (sender == seasonMenu_)
            setSeason(itemAt(seasons_, seasonMenu_->indexOfSelectedItem()));
        else if (sender == teamMenu_)
            setTeam(itemAt(teams_, teamMenu_->indexOfSelectedItem() - 1));
        else if (sender == pushServiceMenu_)
            pushService_ = itemAt(pushServices_, pushServiceMenu_->indexOfSelectedItem());
        else if (sender == uploadTimelineMenu_ && uploadTimelineMenu_->indexOfSelectedItem() >= 0 &&
                 uploadTimelineMenu_->indexOfSelectedItem() < static_cast<NSInteger>(timelines_.size()))
            uploadTimeline_ = timelines_[static_cast<std::size_t>(uploadTimelineMenu_->indexOfSelectedItem())];
    } else {
        return KQWindowController::tryToPerform_with(action, sender);
    }
    return true;
}
