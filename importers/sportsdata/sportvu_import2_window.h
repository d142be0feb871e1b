// The import window of the second tracking-data server: the user signs in, narrows the matches by
// match type, competition, game type, season and team, and imports the timeline XML of one match
// into a new timeline or an open one (the merge list: New, Front, each open timeline). A user for
// whom the server lists push services is staff and may upload an open timeline's XML to one of
// them through the window's toolbar item "upload", shown while he is. One shared window, made
// afresh after it closes; credentials are remembered as the first
// server's window remembers them (the same user-name key and keychain service). Timelines are held
// by their window references, looked up again on every use. Main thread.
#pragma once

#include "importers/sportsdata/sportvu2_model.h"
#include "importers/sportsdata/sportvu_server.h"
#include "importers/sportsdata/sportvu_sign_in_window.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/toolbox/window_ref.h"
#include "ui/dialogs/progress_window_controller.h"
#include "ui/windows/window_bases.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

template <typename T>
using KQSportVUList = std::vector<std::shared_ptr<T>>;

class KQSportVUImport2WindowController : public KQSportVUSignInWindowController, public NSTableViewDataSource {
public:
    // The shared controller: the living one, or a new one for the second server's default client;
    // null without a configured server.
    static KQSportVUImport2WindowController* sharedSportVUImport2WindowController();
    // Null (reported) without a client.
    static KQSportVUImport2WindowController* initWithServer(std::shared_ptr<KQSportVUXMLServer> server);
    ~KQSportVUImport2WindowController() override;

    void loadWindow() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    // Also ends staff and empties every list and selection.
    void signOut() override;
    // Downloads the selected match's XML into the merge target (a new timeline without one).
    void importMatch();
    // Stops a running download; an upload runs on.
    void cancel();
    void uploadDialogue();
    void upload();
    void cancelUpload();

    // Each does nothing when given the object already selected.
    void setMatchType(std::shared_ptr<KQSportVUMatchType> matchType);
    void setCompetition(std::shared_ptr<KQSportVUCompetition> competition);
    void setGameType(std::shared_ptr<KQSportVUGameType> gameType);
    void setSeason(std::shared_ptr<KQSportVUSeason> season);
    void setTeam(std::shared_ptr<KQSportVUTeam2> team);

    // The open timelines again, the upload choice and the merge list following them.
    void updateTimeline();
    // 0 New, 1 Front, from 2 the open timeline n - 2; kept in the user defaults.
    void setMergeTimelineSelection(std::size_t selection);
    std::size_t mergeTimelineSelection() const;
    // The timeline window to import into; null for a new one.
    WindowRef getMergeTimeline() const;

    bool enableSelections() const { return enableSelections_; }
    bool importing() const { return importing_; }
    bool staff() const { return staff_; }
    const std::optional<KQSportVUList<KQSportVUMatchType>>& matchTypes() const { return matchTypes_; }
    const std::optional<KQSportVUList<KQSportVUCompetition>>& competitions() const { return competitions_; }
    const std::optional<KQSportVUList<KQSportVUGameType>>& gameTypes() const { return gameTypes_; }
    const std::optional<KQSportVUList<KQSportVUSeason>>& seasons() const { return seasons_; }
    const std::optional<KQSportVUList<KQSportVUTeam2>>& teams() const { return teams_; }
    const std::optional<KQSportVUList<KQSportVUMatch2>>& matches() const { return matches_; }
    const std::optional<KQSportVUList<KQSportVUPushService>>& pushServices() const { return pushServices_; }
    const std::shared_ptr<KQSportVUMatchType>& matchType() const { return matchType_; }
    const std::shared_ptr<KQSportVUSeason>& season() const { return season_; }
    const std::vector<std::string>& mergeTimelines() const { return mergeTimelines_; }
    // The timeline window offered for upload; null when none is open.
    WindowRef uploadTimeline() const { return uploadTimeline_; }
    // The controls; valid once the window is loaded. Not owned by the caller.
    NSTableView* matchTable() const { return matchTable_; }
    NSTextField* noResultsLabel() const { return noResultsLabel_; }
    // The index of the toolbar's item "upload"; NSNotFound when it has none.
    NSUInteger toolbarItemUploadIndex();
    NSWindow* uploadPanel() const { return uploadPanel_.get(); }
    ProgressWindowController_XB* importPanel() const { return importPanel_.get(); }

    NSInteger numberOfRowsInTableView(NSTableView*) override;
    CFTypeRef tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column, NSInteger row) override;
    // The team's logo beside its name in the Home and Away columns.
    CGImageRef tableView_imageForTableColumn_row(NSTableView*, NSTableColumn* column, NSInteger row) override;

private:
    explicit KQSportVUImport2WindowController(std::shared_ptr<KQSportVUXMLServer> server);
    NSView* makeMatchesView(NSRect frame) override;
    // Asks for the match types, then the competitions, and for the push services.
    void didSignIn() override;
    // Empties the matches.
    void showingAnew() override;
    // Logged, then shown.
    void showError(const KQError& error) override;
    void makeUploadPanel();
    void setStaff(bool staff);
    // Toolbar items work only while signed in.
    void tabSelected() override;
    void updateMatchesWaiting();
    void updateMatches();
    void updateTeam();
    void updateLogos(std::function<void()> finished);
    void reloadPopUps();
    void doImport(const std::string& data, const std::string& title);
    void openImportPanel(const std::string& description);
    void closeImportPanel();
    void transferProgress(double fraction);
    std::shared_ptr<KQSportVUTeam2> teamWithSportvuGlobalId(int globalId) const;
    // Runs work with this controller on the main queue when it still exists.
    std::function<void()> whileAlive(std::function<void()> work) const;
    template <typename T>
    void fetch(const std::string& path, std::function<void(std::optional<KQSportVUList<T>>, KQError)> done);

    KQSportVULogos logos_;
    bool enableSelections_ = false;
    bool matchFetchGate_ = false;
    bool importing_ = false;
    bool staff_ = false;
    std::optional<KQSportVUList<KQSportVUMatchType>> matchTypes_;
    std::optional<KQSportVUList<KQSportVUCompetition>> competitions_;
    std::optional<KQSportVUList<KQSportVUGameType>> gameTypes_;
    std::optional<KQSportVUList<KQSportVUSeason>> seasons_;
    std::optional<KQSportVUList<KQSportVUTeam2>> teams_;
    std::optional<KQSportVUList<KQSportVUMatch2>> allMatches_, matches_;
    std::optional<KQSportVUList<KQSportVUPushService>> pushServices_;
    std::shared_ptr<KQSportVUMatchType> matchType_;
    std::shared_ptr<KQSportVUCompetition> competition_;
    std::shared_ptr<KQSportVUGameType> gameType_;
    std::shared_ptr<KQSportVUSeason> season_;
    std::shared_ptr<KQSportVUTeam2> team_;
    std::shared_ptr<KQSportVUPushService> pushService_;
    std::vector<WindowRef> timelines_;
    WindowRef uploadTimeline_ = nullptr;
    WindowRef mergeTarget_ = nullptr;
    std::vector<std::string> mergeTimelines_;
    std::shared_ptr<platform::URLTransfer> downloadConnection_, uploadConnection_;
    NSPopUpButton* matchTypeMenu_ = nullptr;
    NSPopUpButton* competitionMenu_ = nullptr;
    NSPopUpButton* gameTypeMenu_ = nullptr;
    NSPopUpButton* seasonMenu_ = nullptr;
    NSPopUpButton* teamMenu_ = nullptr;
    NSPopUpButton* mergeMenu_ = nullptr;
    NSTableView* matchTable_ = nullptr;
    NSTextField* noResultsLabel_ = nullptr;
    NSProgressIndicator* matchFetchSpinner_ = nullptr;
    CFRef<ProgressWindowController_XB*> importPanel_;
    CFRef<NSWindow*> uploadPanel_;
    NSPopUpButton* uploadTimelineMenu_ = nullptr;
    NSPopUpButton* pushServiceMenu_ = nullptr;
    CFRef<CFStringRef> cellText_;
    std::map<std::string, CFRef<CGImageRef>> logoImages_;   // decoded logos by their hash
    std::vector<NSNotificationCenter::Token> observers_;
    bool observing_ = true;
};
