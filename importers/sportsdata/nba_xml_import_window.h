// The league XML feed's import window: the games of a chosen day (today at first; the previous and
// next day buttons move it) in a table, and the chosen game (Import, or a double click) imported
// into a new timeline while a progress sheet that can cancel it runs. A failed list request shows
// "Show error"; a failed import shows its error and keeps the window; a successful one closes it.
// One window at a time. Main thread.
#pragma once

#include "importers/sportsdata/nba_xml_importer.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "ui/dialogs/progress_window_controller.h"
#include "ui/windows/window_bases.h"

#include <chrono>
#include <memory>
#include <vector>

class KQNBAXMLImportWindowController : public KQWindowController,
                                       public NSTableViewDataSource,
                                       public KQNBAXMLGameListFetcherDelegate,
                                       public KQNBAXMLImporterDelegate {
public:
    // The open window's controller, or a new one requesting today's games; shows the window.
    static KQNBAXMLImportWindowController* showImportWindow();
    // The controller of the open window, or null.
    static KQNBAXMLImportWindowController* openImportWindowController();
    ~KQNBAXMLImportWindowController() override;

    void loadWindow() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    const std::chrono::year_month_day& gameDate() const { return gameDate_; }
    // The same day changes nothing; another cancels a running request and asks for its games.
    void setGameDate(const std::chrono::year_month_day& date);
    const std::vector<std::shared_ptr<KQNBAXMLGameInfo>>& games() const { return games_; }
    bool isFetchingGameList() const { return fetcher_ != nullptr; }
    bool hadErrorFetchingGameList() const { return gameListError_ != nullptr; }
    bool importIsRunning() const { return importer_ != nullptr; }
    void import();
    void showGameListFetchError();
    void cancelRunningImport();

    NSTableView* gamesTableView() const { return gamesTableView_; }
    NSTextField* noGamesFoundLabel() const { return noGamesFoundLabel_; }

    NSInteger numberOfRowsInTableView(NSTableView*) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column, NSInteger row) override;
    void gameListFetcherFetchedGames(KQNBAXMLGameListFetcher&,
                                     std::optional<std::vector<std::shared_ptr<KQNBAXMLGameInfo>>> games,
                                     KQError error) override;
    // Called on the import thread; handled on the main thread in order.
    void importerChangedProgressMessage(KQNBAXMLImporter&, const std::string& message) override;
    void importerChangedPercentDone(KQNBAXMLImporter&, double fraction) override;
    void importerFinished(KQNBAXMLImporter&, bool success, KQError error) override;

private:
    KQNBAXMLImportWindowController() = default;
    void fetchGames();
    void updateControls();
    void showProgressSheet();
    void importerFinishedOnMainThread(bool success, const KQError& error);
    void onMainThread(std::function<void(KQNBAXMLImportWindowController&)> work);

    std::chrono::year_month_day gameDate_{};
    std::vector<std::shared_ptr<KQNBAXMLGameInfo>> games_;
    std::shared_ptr<KQNBAXMLGameListFetcher> fetcher_;
    KQError gameListError_;
    std::shared_ptr<KQNBAXMLImporter> importer_;
    CFRef<ProgressWindowController_XB*> progressSheet_;
    NSTextField* dateLabel_ = nullptr;
    NSTableView* gamesTableView_ = nullptr;
    NSTextField* noGamesFoundLabel_ = nullptr;
    NSProgressIndicator* busyIndicator_ = nullptr;
    NSButton* errorButton_ = nullptr;
    NSButton* importButton_ = nullptr;
    CFRef<CFStringRef> cellText_;
    // Lets the import thread's reports know whether the controller still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
