// The tracking-data import window against a loopback server and an in-memory keychain: typed and
// remembered sign-ins, refusals, forgetting, the search terms, the empty list and an import.
#include "importers/sportsdata/sportvu_import_window.h"

#include "../import_timelines_fixture.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/security/keychain.h"
#include "support/environment.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using testsupport::ScriptedReply;

const char* const kService = "Larkfield SportVU Data Server";

class SportVUImportWindowTest : public ImportTimelinesTest {
protected:
    SportVUImportWindowTest()
    {
        platform::setKeychain(&keychain_);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQLastUsedSportVUUsernameKey"));
        server_.script("/pushServices", ScriptedReply::of(200, "<services/>"));
        server_.script("/matches", ScriptedReply::of(200, R"(<matches><match date="2014-03-01" uri="games/1.xml"
            min-periods="4"><home-team alias="SA"/><visiting-team alias="QQ"/></match></matches>)"));
    }
    ~SportVUImportWindowTest() override
    {
        for (auto* controller : made_)
            controller->window()->close();
        platform::setKeychain(nullptr);
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(CFSTR("KQLastUsedSportVUUsernameKey"));
    }

    KQSportVUImportWindowController* open()
    {
        auto* controller = KQSportVUImportWindowController::initWithServer(
            KQSportVUXMLServer::initWithServerRootURL(server_.rootURL()));
        made_.push_back(controller);
        controller->showWindow();
        return controller;
    }

    static void typeCredentials(KQSportVUImportWindowController* controller, bool stay)
    {
        controller->usernameField()->setStringValue(CFSTR("coach"));
        controller->passwordField()->setStringValue(CFSTR("secret"));
        controller->staySignedInBox()->setState(stay ? 1 : 0);
        controller->tryToPerform_with(CFSTR("signIn:"), nullptr);
    }

    static bool listed(KQSportVUImportWindowController* controller)
    {
        return testsupport::runUntil([&] { return controller->isSignedIn() && !controller->isFetchingMatches(); });
    }

    std::optional<std::string> storedPassword()
    {
        std::string password;
        if (keychain_.find(kService, "coach", &password) != platform::KeychainResult::success)
            return std::nullopt;
        return password;
    }

    testsupport::LoopbackHttpServer server_;
    platform::InMemoryKeychain keychain_;
    std::vector<KQSportVUImportWindowController*> made_;
};

}  // namespace

TEST_F(SportVUImportWindowTest, RememberedUserSignsInAtOnceUntilSignedOut)
{
    auto* first = open();
    EXPECT_EQ(first->selectedTab(), "credentials");
    typeCredentials(first, true);
    ASSERT_TRUE(listed(first));
    EXPECT_EQ(first->matches().size(), 1u);
    EXPECT_FALSE(first->matchTable()->isHidden());
    EXPECT_EQ(storedPassword(), "secret");

    auto* second = open();
    ASSERT_TRUE(listed(second));
    EXPECT_EQ(server_.requests().back().header("Authorization"), "Basic Y29hY2g6c2VjcmV0");
    EXPECT_EQ(server_.requests().back().method, "GET");

    second->tryToPerform_with(CFSTR("signOut:"), nullptr);
    EXPECT_EQ(second->selectedTab(), "credentials");
    EXPECT_FALSE(storedPassword());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("KQLastUsedSportVUUsernameKey")));
}

TEST_F(SportVUImportWindowTest, SignInsThatAreNotKeptOrRefused)
{
    auto* controller = open();
    typeCredentials(controller, false);
    ASSERT_TRUE(listed(controller));
    EXPECT_FALSE(storedPassword());
    EXPECT_EQ(open()->selectedTab(), "credentials");

    server_.script("/pushServices", ScriptedReply::of(401));
    controller->tryToPerform_with(CFSTR("signOut:"), nullptr);
    typeCredentials(controller, true);
    ASSERT_TRUE(testsupport::runUntil([&] { return !testsupport::scriptedPrompts().shown().empty(); }));
    EXPECT_EQ(controller->selectedTab(), "credentials");
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Failed to sign in");
}

TEST_F(SportVUImportWindowTest, SearchTermsAndEmptyResults)
{
    auto* controller = open();
    typeCredentials(controller, false);
    ASSERT_TRUE(listed(controller));
    controller->searchField()->setStringValue(CFSTR(""));
    for (int i = 0; i < 2; ++i) {
        controller->datesMenu()->selectItemAtIndex(2);   // Last Week
        controller->tryToPerform_with(CFSTR("addSearchDates:"), controller->datesMenu());
    }
    const std::string terms = CFStringToUTF8(controller->searchField()->stringValue());
    EXPECT_EQ(std::count(terms.begin(), terms.end(), ' '), 3) << terms;
    EXPECT_EQ(terms.size(), 4 * 10 + 3u) << terms;

    server_.script("/matches", ScriptedReply::of(200, "<matches/>"));
    controller->tryToPerform_with(CFSTR("search:"), controller->searchField());
    ASSERT_TRUE(listed(controller));
    EXPECT_TRUE(controller->matchTable()->isHidden());
    EXPECT_FALSE(controller->noResultsLabel()->isHidden());
    EXPECT_EQ(server_.requests().back().method, "POST");
}

TEST_F(SportVUImportWindowTest, DoubleClickedMatchIsImported)
{
    server_.script("/games/1.xml", ScriptedReply::of(200, R"(<match><season season="2014"/>
        <moment event-id="-21" time="5000"/></match>)"));
    server_.script("/rosters/2014", ScriptedReply::of(200, "<rosters/>"));
    auto* controller = open();
    typeCredentials(controller, false);
    ASSERT_TRUE(listed(controller));
    controller->matchTable()->selectRow(0);
    controller->tryToPerform_with(CFSTR("matchDoubleClicked:"), controller->matchTable());
    EXPECT_TRUE(controller->progressSheet());
    ASSERT_TRUE(testsupport::runUntil([&] { return !controller->progressSheet(); }));
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 0u);
    EXPECT_TRUE(Get_Nth_Window_of_Type(1, TIMELINE_WINDOW));
}

TEST_F(SportVUImportWindowTest, KnownTeamsShowTheirLogoBeforeTheirName)
{
    auto* controller = open();
    typeCredentials(controller, false);
    ASSERT_TRUE(listed(controller));
    NSTableView* table = controller->matchTable();
    ASSERT_EQ(controller->numberOfRowsInTableView(table), 1);
    const auto logoIn = [&](const char* identifier) -> CGImageRef {
        for (const auto& column : table->tableColumns())
            if (CFStringToUTF8(column->identifier()) == identifier)
                return controller->tableView_imageForTableColumn_row(table, column.get(), 0);
        return nullptr;
    };
    // SA is the table's SAS, whose logo is a disc in its colour; QQ is not in the table.
    CGImageRef home = logoIn("home");
    ASSERT_TRUE(home);
    EXPECT_EQ(CGImageGetWidth(home), 32u);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(home));
    const UInt8* rgba = CFDataGetBytePtr(pixels.get()) + (5 * 32 + 16) * 4;
    EXPECT_EQ((std::array<int, 4>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::array<int, 4>{0xC4, 0xCE, 0xD4, 255}));
    EXPECT_EQ(logoIn("home"), home);
    EXPECT_FALSE(logoIn("visiting"));
    EXPECT_FALSE(logoIn("date"));
    EXPECT_GE(table->rowHeight(), 32);
}
