// The second tracking-data server's import window against a loopback server: the selection chain
// after sign-in (last season, teams by name, logos stored, matches newest first, team filter), an
// import into a new timeline and into an open one, the server's error document, the staff upload
// with its refusals, and the toolbar item "upload" that staff gets.
#include "importers/sportsdata/sportvu_import2_window.h"

#include "../import_timelines_fixture.h"
#include "core/window_calls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/security/keychain.h"
#include "support/environment.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedReply;

const char* const kSportVU2MatchXML = "<file>\n<ALL_INSTANCES>\n"
                              "<instance>\n<ID>1</ID>\n<start>12.5</start>\n<end>20</end>\n<code>Shot</code>\n</instance>\n"
                              "</ALL_INSTANCES>\n<ROWS>\n<row>\n<code>Shot</code>\n<R>0</R>\n<G>0</G>\n<B>65535</B>\n</row>\n"
                              "</ROWS>\n</file>\n";

class SportVUImport2WindowTest : public ImportTimelinesTest {
protected:
    SportVUImport2WindowTest()
    {
        platform::setKeychain(&keychain_);
        for (CFStringRef key : {CFSTR("KQLastUsedSportVUUsernameKey"), CFSTR("KQSportVULogos"),
                                CFSTR("KQSportVUMergeTimelineSelection"), CFSTR("KQSportVUMergeTimelineWindowName"),
                                CFSTR("KQSportVUMatchTypeName")})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(key);
        server_.script("/pushServices", ScriptedReply::of(200, R"(<s><pushService id="1" name="Video Desk"/></s>)"));
        server_.script("/matchXMLs", ScriptedReply::of(200, R"(<t><matchXML id="1" name="full"/></t>)"));
        server_.script("/competitions", ScriptedReply::of(200, R"(<c><competition id="7" name="NBA"/></c>)"));
        server_.script("/game_types/7", ScriptedReply::of(200, R"(<g><game_type id="2" type="Regular"/></g>)"));
        server_.script("/seasons/7", ScriptedReply::of(200, R"(<s><season id="30" description="2013"/>
            <season id="31" description="2014"/></s>)"));
        server_.script("/teams/season/31/GamesAvailable", ScriptedReply::of(200, R"(<t>
            <team id="1" name="Hawks" display_name="Hawks" sportvu_global_id="100" logo_URI="/logos/atl.png" logo_hash="abc"/>
            <team id="2" name="Bulls" display_name="Bulls" sportvu_global_id="200"
                  logo_hash="ce45efbf465b2b55a49884bbbae85569"/></t>)"));
        server_.script("/logos/atl.png", ScriptedReply::of(200, "PNG bytes"));
        server_.script("/matches/31/2", ScriptedReply::of(200, R"(<m>
            <match id="1" sportvu_global_id="4000" home_team_sportvu_global_id="300" visiting_team_sportvu_global_id="200"
                   date_time_tz="2014-01-02T19:00+0000" local_date_time="2014-01-02T19:00"/>
            <match id="2" sportvu_global_id="5001" home_team_sportvu_global_id="100" visiting_team_sportvu_global_id="200"
                   date_time_tz="2014-03-05T19:30+0000" local_date_time="2014-03-05T19:30"/></m>)"));
        server_.script("/matchXML/5001/full", ScriptedReply::of(200, kSportVU2MatchXML));
    }
    ~SportVUImport2WindowTest() override
    {
        if (controller_)
            controller_->window()->close();
        platform::setKeychain(nullptr);
    }

    KQSportVUImport2WindowController* signedIn()
    {
        controller_ = KQSportVUImport2WindowController::initWithServer(
            KQSportVUXMLServer::initWithServerRootURL(server_.rootURL()));
        controller_->showWindow();
        controller_->usernameField()->setStringValue(CFSTR("coach"));
        controller_->passwordField()->setStringValue(CFSTR("secret"));
        controller_->staySignedInBox()->setState(0);
        controller_->tryToPerform_with(CFSTR("signIn:"), nullptr);
        EXPECT_TRUE(testsupport::runUntil([&] { return controller_->enableSelections() && controller_->staff(); }));
        return controller_;
    }

    // Imports the first listed match and waits for the transfer's end.
    void importFirstMatch()
    {
        controller_->matchTable()->selectRow(0);
        controller_->tryToPerform_with(CFSTR("import:"), controller_->matchTable());
        ASSERT_TRUE(testsupport::runUntil([&] { return !controller_->importing(); }));
    }

    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& prefix) const
    {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : server_.requests())
            if (request.target.rfind(prefix, 0) == 0)
                found.push_back(request);
        return found;
    }

    testsupport::LoopbackHttpServer server_;
    platform::InMemoryKeychain keychain_;
    KQSportVUImport2WindowController* controller_ = nullptr;
};

std::string windowTitleText(WindowRef window)
{
    CFStringRef text = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString_(window, &text), noErr);
    const auto owned = CFRef<CFStringRef>::adopt(text);
    return owned ? CFStringToUTF8(owned.get()) : std::string();
}

}  // namespace

TEST_F(SportVUImport2WindowTest, SelectionChainListsTheLastSeasonsMatches)
{
    auto* controller = signedIn();
    EXPECT_EQ(controller->matchType()->name, "full");
    ASSERT_TRUE(controller->season());
    EXPECT_EQ(controller->season()->identifier, 31);
    ASSERT_TRUE(controller->teams());
    EXPECT_EQ(controller->teams()->front()->name, "Bulls");   // sorted by display name
    EXPECT_FALSE(controller->teams()->front()->logo);         // placeholder: never fetched
    EXPECT_TRUE(controller->teams()->back()->logo);
    EXPECT_EQ(requestsTo("/logos/").size(), 1u);
    EXPECT_EQ(KQSportVULogos().count(), 1u);
    ASSERT_TRUE(controller->matches());
    ASSERT_EQ(controller->matches()->size(), 2u);
    EXPECT_EQ(controller->matches()->front()->sportvuGlobalId, 5001);   // newest first

    NSTableColumn column(CFSTR("Home"));
    EXPECT_EQ(CFStringToUTF8(static_cast<CFStringRef>(
                  controller->tableView_objectValueForTableColumn_row(controller->matchTable(), &column, 1))),
              "Unknown team");

    controller->setTeam(controller->teams()->back());   // Hawks
    ASSERT_TRUE(controller->matches());
    EXPECT_EQ(controller->matches()->size(), 1u);
    controller->teams()->back()->sportvuGlobalId = 999;
    controller->setTeam(nullptr);
    controller->setTeam(controller->teams()->back());
    EXPECT_FALSE(controller->matches());
    EXPECT_FALSE(controller->noResultsLabel()->isHidden());
}

TEST_F(SportVUImport2WindowTest, ImportsIntoANewTimelineThenIntoTheChosenOne)
{
    auto* controller = signedIn();
    EXPECT_EQ(controller->mergeTimelines().size(), 2u);   // New, Front
    importFirstMatch();
    WindowRef made = Get_Nth_Window_of_Type(1, TIMELINE_WINDOW);
    ASSERT_TRUE(made);
    EXPECT_EQ(windowTitleText(made), "Hawks vs Bulls - Wed, Mar 5, 2014");
    EXPECT_EQ(times(*Class_TiLi(made), "Shot"), (std::vector<std::pair<double, double>>{{12.5, 20}}));
    ASSERT_TRUE(testsupport::runUntil([&] { return controller->mergeTimelines().size() == 3u; }));

    controller->setMergeTimelineSelection(2);
    EXPECT_EQ(controller->mergeTimelineSelection(), 2u);
    EXPECT_EQ(controller->getMergeTimeline(), made);
    server_.script("/matchXML/5001/full", ScriptedReply::of(200, std::string(kSportVU2MatchXML).replace(
                                                                     std::string(kSportVU2MatchXML).find("12.5"), 4, "40.0")));
    importFirstMatch();
    EXPECT_EQ(Get_Nth_Window_of_Type(2, TIMELINE_WINDOW), nullptr);
    EXPECT_EQ(times(*Class_TiLi(made), "Shot").size(), 2u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 0u);
}

TEST_F(SportVUImport2WindowTest, ServerErrorDocumentIsShownAndNothingImported)
{
    auto* controller = signedIn();
    server_.script("/matchXML/5001/full", ScriptedReply::of(200, "<error>No tracking data for this match</error>"));
    importFirstMatch();
    EXPECT_EQ(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW), nullptr);
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "No tracking data for this match");
}

TEST_F(SportVUImport2WindowTest, StaffUploadsTheTimelineXML)
{
    auto* controller = signedIn();
    controller->tryToPerform_with(CFSTR("upload:"), nullptr);   // no timeline open
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Upload error");
    EXPECT_TRUE(requestsTo("/pushService/").empty());

    importFirstMatch();
    ASSERT_TRUE(testsupport::runUntil([&] { return controller->uploadTimeline(); }));
    server_.script("/pushService/Video%20Desk", ScriptedReply::of(200, "<ok/>"));
    NSToolbar* toolbar = controller->window()->toolbar();
    ASSERT_EQ(controller->toolbarItemUploadIndex(), 0u);
    EXPECT_TRUE(toolbar->items()[0]->performClick());
    EXPECT_TRUE(controller->uploadPanel()->isVisible());
    controller->tryToPerform_with(CFSTR("upload:"), nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return !controller->importing(); }));
    const auto uploads = requestsTo("/pushService/Video%20Desk");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].method, "POST");
    EXPECT_NE(uploads[0].body.find("name=\"uploaded_file\"; filename=\"Hawks vs Bulls - Wed, Mar 5, 2014\""),
              std::string::npos);
    EXPECT_NE(uploads[0].body.find("<code>Shot</code>"), std::string::npos);
    const std::size_t alerts = testsupport::scriptedPrompts().shown().size();

    server_.script("/pushService/Video%20Desk", ScriptedReply::of(200, "<error>Service is closed</error>"));
    controller->tryToPerform_with(CFSTR("upload:"), nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return testsupport::scriptedPrompts().shown().size() > alerts; }));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Service is closed");
}

TEST_F(SportVUImport2WindowTest, StaffGetsOneUploadItemWhileSignedIn)
{
    auto* controller = signedIn();
    NSToolbar* toolbar = controller->window()->toolbar();
    ASSERT_TRUE(toolbar);
    ASSERT_EQ(toolbar->items().size(), 1u);
    EXPECT_TRUE(toolbar->items()[0]->isEnabled());

    controller->tryToPerform_with(CFSTR("signOut:"), nullptr);
    EXPECT_EQ(controller->toolbarItemUploadIndex(), NSNotFound);
    EXPECT_TRUE(toolbar->items().empty());

    // Signing in again with push services adds the item once; without any, none.
    controller->usernameField()->setStringValue(CFSTR("coach"));
    controller->passwordField()->setStringValue(CFSTR("secret"));
    controller->tryToPerform_with(CFSTR("signIn:"), nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return controller->staff(); }));
    controller->tryToPerform_with(CFSTR("signIn:"), nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return controller->isSignedIn() && controller->enableSelections(); }));
    EXPECT_EQ(toolbar->items().size(), 1u);

    controller->tryToPerform_with(CFSTR("signOut:"), nullptr);
    server_.script("/pushServices", ScriptedReply::of(200, "<s/>"));
    controller->usernameField()->setStringValue(CFSTR("coach"));
    controller->passwordField()->setStringValue(CFSTR("secret"));
    controller->tryToPerform_with(CFSTR("signIn:"), nullptr);
    ASSERT_TRUE(testsupport::runUntil([&] { return controller->isSignedIn() && controller->enableSelections(); }));
    EXPECT_EQ(controller->toolbarItemUploadIndex(), NSNotFound);
}
