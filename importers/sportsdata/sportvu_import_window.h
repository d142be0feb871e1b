// The import window of the first tracking-data server: the user signs in (credentials tab), waits
// (signing-in tab), then searches the match list by team and date (matches tab) and double-clicks a
// match to import it into a new timeline while a progress sheet runs. One shared window, made
// afresh after it closes. The last user who signed in with "Stay signed in" is remembered in the
// user defaults and the password kept in the keychain; forgetting or signing out deletes both.
// The match grid is a table of matches here: date, teams with their logos, and final scores. Main
// thread.
#pragma once

#include "importers/sportsdata/sportvu_match_importer.h"
#include "importers/sportsdata/sportvu_server.h"
#include "importers/sportsdata/sportvu_sign_in_window.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "ui/dialogs/progress_window_controller.h"
#include "ui/windows/window_bases.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KQSportVUImportWindowController : public KQSportVUSignInWindowController,
                                        public NSTableViewDataSource,
                                        public KQSportVUMatchImporterDelegate {
public:
    // The shared controller: the existing one, or a new one for the default server; null without
    // a configured server.
    static KQSportVUImportWindowController* sharedSportVUImportWindowController();
    static KQSportVUImportWindowController* initWithServer(std::shared_ptr<KQSportVUXMLServer> server);
    ~KQSportVUImportWindowController() override;

    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // The match list for the query (none: the whole list); a beep while a fetch runs.
    void search(std::optional<std::string> query);
    void addSearchTerm(const std::string& term);
    void addSearchDates(const std::vector<std::chrono::year_month_day>& dates);
    void matchDoubleClicked();
    void cancelMatchImport();

    const std::vector<std::shared_ptr<KQSportVUMatch>>& matches() const { return matches_; }
    bool isFetchingMatches() const { return fetching_; }
    // The controls; valid once the window is loaded. Not owned by the caller.
    NSTextField* searchField() const { return searchField_; }
    NSPopUpButton* teamMenu() const { return teamMenu_; }
    NSPopUpButton* datesMenu() const { return datesMenu_; }
    NSTableView* matchTable() const { return matchTable_; }
    NSTextField* noResultsLabel() const { return noResultsLabel_; }
    ProgressWindowController_XB* progressSheet() const { return progressSheet_.get(); }

    NSInteger numberOfRowsInTableView(NSTableView*) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column, NSInteger row) override;
    // The team logo before the home and visiting team's names.
    CGImageRef tableView_imageForTableColumn_row(NSTableView*, NSTableColumn* column, NSInteger row) override;
    // The application image "NBA-" followed by the team's alias; null without an alias or image.
    // Not owned by the caller: kept while the controller lives.
    CGImageRef teamLogo(const std::shared_ptr<KQSportVUTeamResults>& results);

    void sportVUImporterChangedProgressMessage(KQSportVUMatchImporter&, const std::string& message) override;
    void sportVUImporterChangedPercentDone(KQSportVUMatchImporter&, double fraction) override;
    void sportVUImporterFinished(KQSportVUMatchImporter&, bool success, KQError error) override;

private:
    explicit KQSportVUImportWindowController(std::shared_ptr<KQSportVUXMLServer> server);
    NSView* makeMatchesView(NSRect frame) override;
    void didSignIn() override;
    void tabSelected() override;

    NSTextField* searchField_ = nullptr;
    NSPopUpButton* teamMenu_ = nullptr;
    NSPopUpButton* datesMenu_ = nullptr;
    NSTableView* matchTable_ = nullptr;
    NSTextField* noResultsLabel_ = nullptr;
    NSProgressIndicator* matchFetchSpinner_ = nullptr;
    std::vector<std::string> teamAliases_;   // of the team menu's items after its title
    std::vector<std::vector<std::chrono::year_month_day>> dateChoices_;
    std::vector<std::shared_ptr<KQSportVUMatch>> matches_;
    CFRef<ProgressWindowController_XB*> progressSheet_;
    std::shared_ptr<KQSportVUMatchImporter> matchImporter_;
    CFRef<CFStringRef> cellText_;
    std::map<std::string, CFRef<CGImageRef>> logos_;   // by alias, null for an alias without an image
    bool fetching_ = false;
};
