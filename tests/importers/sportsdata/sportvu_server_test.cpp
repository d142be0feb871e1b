// The tracking-data server client against a loopback server: request bytes (paths, Basic header,
// form and multipart bodies), list fetches, the access check, and the progress of transfers.
#include "importers/sportsdata/sportvu_server.h"

#include "core/url_request_forms.h"
#include "importers/sportsdata/sportvu_sign_in_window.h"
#include "platform/appkit/services/user_defaults.h"
#include "support/environment.h"
#include "support/loopback_http_server.h"

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::ScriptedReply;

const char* const kMatches = R"(<matches>
  <match date="2014-03-01" uri="games/1.xml" min-periods="4">
    <home-team alias="SA" location="San Antonio" name="Spurs"><period score="20"/><period score="25"/></home-team>
    <visiting-team alias="ZZZ" location="Nowhere" name="Ghosts"><period score="30"/></visiting-team>
  </match>
  <match date="2014-03-03" uri="games/2.xml"/>
  <match date="bad" uri="games/3.xml"/>
</matches>)";

class SportVUServerTest : public ::testing::Test {
protected:
    std::shared_ptr<KQSportVUXMLServer> signedIn()
    {
        auto client = KQSportVUXMLServer::initWithServerRootURL(server.rootURL());
        client->setUsername("coach");
        client->setPassword("pa:ss");
        return client;
    }

    LoopbackHttpServer server;
};

}  // namespace

TEST(SportVUServerRequests, PathsStayUnderTheRootAndCarryBasicCredentials)
{
    auto withSlash = KQSportVUXMLServer::initWithServerRootURL("http://127.0.0.1:9/api/");
    auto without = KQSportVUXMLServer::initWithServerRootURL("http://127.0.0.1:9/api");
    without->setUsername("coach");
    without->setPassword("pa:ss");
    struct Case {
        const char* path;
        std::optional<std::string> url;
    } const cases[] = {
        {"matches", "http://127.0.0.1:9/api/matches"},
        {"//rosters/2014", "http://127.0.0.1:9/api/rosters/2014"},
        {"games/a b?x#y%", "http://127.0.0.1:9/api/games/a%20b%3Fx%23y%25"},
        {"../../etc", std::nullopt},
        {"games/./x", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto a = withSlash->requestForURI(c.path);
        const auto b = without->requestForURI(c.path);
        EXPECT_EQ(a ? std::optional(a->url) : std::nullopt, c.url) << c.path;
        EXPECT_EQ(b ? std::optional(b->url) : std::nullopt, c.url) << c.path;
    }
    const auto request = without->requestForURI("matches");
    EXPECT_EQ(request->valueForHTTPHeaderField("Authorization"), "Basic Y29hY2g6cGE6c3M=");
    EXPECT_EQ(request->timeoutInterval, 30.0);
    EXPECT_FALSE(withSlash->requestForURI("matches")->valueForHTTPHeaderField("Authorization"));
    EXPECT_EQ(KQSportVUXMLServer::initWithServerRootURL(""), nullptr);
}

TEST(SportVUServerRequests, FormAndMultipartBodies)
{
    platform::URLRequest form;
    kq_setHTTPPostParameters(form, {{"query", " "}, {"team", "São Paulo&x=1"}});
    EXPECT_EQ(form.method, "POST");
    EXPECT_EQ(form.body, "query=+&team=S%C3%A3o+Paulo%26x%3D1");
    EXPECT_EQ(form.valueForHTTPHeaderField("Content-Length"), std::to_string(form.body.size()));

    platform::URLRequest upload;
    kq_setHTTPPostFile(upload, std::string("<t/>"), "Game \"1\"\r\nX-Evil: 1", "uploaded_file");
    const std::string boundary = KQMultipartFileBoundary;
    EXPECT_EQ(upload.body, "--" + boundary + "\r\nContent-Disposition: attachment; name=\"uploaded_file\"; "
                           "filename=\"Game \\\"1\\\"X-Evil: 1\"\r\nContent-Type: text/xml\r\n\r\n<t/>\r\n--" +
                               boundary + "--\r\n");
    EXPECT_EQ(upload.valueForHTTPHeaderField("Content-Type"), "multipart/form-data; boundary=" + boundary);

    platform::URLRequest untouched;
    kq_setHTTPPostFile(untouched, std::nullopt, "f", "k");
    EXPECT_EQ(untouched.method, "GET");
}

TEST_F(SportVUServerTest, MatchListsAreGetOrQueryPostAndSortedNewestFirst)
{
    server.script("/matches", ScriptedReply::of(200, kMatches));
    auto client = signedIn();
    for (const std::string query : {"", " "}) {
        std::optional<std::vector<std::shared_ptr<KQSportVUMatch>>> matches;
        bool called = false;
        client->fetchMatchesForQuery(query, [&](auto list, KQError error) {
            matches = std::move(list);
            called = !error;
        });
        ASSERT_TRUE(testsupport::runUntil([&] { return called; }));
        ASSERT_TRUE(matches);
        ASSERT_EQ(matches->size(), 3u);
        EXPECT_EQ(*(*matches)[0]->uri, "games/2.xml");
        const auto& first = *(*matches)[1];
        EXPECT_EQ(first.homeTeamResults->finalScore(), 45);
        EXPECT_EQ(first.homeTeamResults->periodScore(2), 25);
        EXPECT_FALSE(first.homeTeamResults->periodScore(3));
        EXPECT_EQ(*first.homeTeamResults->team->name, "Spurs");
        EXPECT_EQ(*first.visitingTeamResults->team->alias, "ZZZ");
        EXPECT_FALSE((*matches)[2]->date);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, "query=+");
    EXPECT_EQ(requests[1].header("Authorization"), "Basic Y29hY2g6cGE6c3M=");
}

TEST_F(SportVUServerTest, FailuresArriveAsErrors)
{
    struct Case {
        const char* path;
        ScriptedReply reply;
        CFIndex code;
    } const cases[] = {
        {"/matches", ScriptedReply::of(500, "<error/>"), 0},
        {"/matches", ScriptedReply::of(200, "<matches><match>"), 1},
        {"/matches", ScriptedReply::of(401), 0},
    };
    for (const Case& c : cases) {
        server.script(c.path, c.reply);
        KQError error;
        const auto matches = signedIn()->fetchMatchesForRequest(*signedIn()->requestForURI("matches"), error);
        EXPECT_FALSE(matches);
        ASSERT_TRUE(error);
        EXPECT_EQ(CFErrorGetCode(error.get()), c.code);
    }
    ScriptedReply silent;
    silent.silent = true;
    server.script("/silent", silent);
    auto request = *signedIn()->requestForURI("silent");
    request.timeoutInterval = 0.3;
    KQError error;
    EXPECT_FALSE(signedIn()->xmlForRequest(request, error));
    EXPECT_EQ(CFErrorGetCode(error.get()), platform::URLErrorTimedOut);
}

TEST_F(SportVUServerTest, AccessCheckTellsRefusedFromFailed)
{
    struct Case {
        int status;
        bool granted;
        bool error;
    } const cases[] = {{200, true, false}, {401, false, false}, {500, false, true}};
    for (const Case& c : cases) {
        server.script("/pushServices", ScriptedReply::of(c.status, "x"));
        std::optional<std::pair<bool, bool>> answer;
        signedIn()->performAccessCheck([&](bool granted, KQError error) { answer = {granted, bool(error)}; });
        ASSERT_TRUE(testsupport::runUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer->first, c.granted) << c.status;
        EXPECT_EQ(answer->second, c.error) << c.status;
    }
}

TEST_F(SportVUServerTest, TransfersReportProgressAndFinishOnce)
{
    ScriptedReply noLength = ScriptedReply::of(200, "abc");
    noLength.sendLength = false;
    struct Case {
        const char* name;
        ScriptedReply reply;
        bool upload;
        std::vector<double> first;   // the first progress values
        bool endsAtOne;
        bool error;
    } const cases[] = {
        {"download with length", ScriptedReply::of(200, std::string(1000, 'x')), false, {0.0}, true, false},
        {"download without length", noLength, false, {0.0}, false, false},
        {"upload answered 500", ScriptedReply::of(500, "broken"), true, {}, false, true},
    };
    for (const Case& c : cases) {
        server.script("/data", c.reply);
        auto client = signedIn();
        std::vector<double> progress;
        std::optional<std::string> body;
        KQError finishError;
        auto onProgress = [&](double value) { progress.push_back(value); };
        auto onFinish = [&](const std::string& data, KQError error) {
            EXPECT_FALSE(body) << c.name << ": finished twice";
            body = data;
            finishError = error;
        };
        if (c.upload)
            client->asyncSendPost("<timeline/>", "data", "Game", "uploaded_file", onProgress, onFinish);
        else
            client->asyncFetchDataForPath("data", onProgress, onFinish);
        ASSERT_TRUE(testsupport::runUntil([&] { return body.has_value(); })) << c.name;
        EXPECT_EQ(*body, c.reply.body) << c.name;
        EXPECT_EQ(bool(finishError), c.error) << c.name;
        ASSERT_FALSE(progress.empty()) << c.name;
        if (!c.first.empty()) {
            EXPECT_EQ(progress.front(), c.first.front()) << c.name;
        }
        EXPECT_EQ(progress.back() == 1.0, c.endsAtOne) << c.name;
        if (c.error) {
            EXPECT_NE(std::find(progress.begin(), progress.end(), -1.0), progress.end()) << c.name;
        }
    }
}

namespace {

// Forgets both servers' address settings, before and after a test.
class SportVUServerAddressTest : public ::testing::Test {
protected:
    SportVUServerAddressTest() { forget(); }
    ~SportVUServerAddressTest() override
    {
        forget();
        testsupport::scriptedPrompts().reset();
    }
    static void forget()
    {
        for (const char* key : {KQSportVUXMLServer::kFirstServerKey, KQSportVUXMLServer::kSecondServerKey})
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(
                CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(key)).get());
    }
    static platform::AccessoryView typed(const std::string& address)
    {
        platform::AccessoryControl field;
        field.kind = platform::AccessoryControl::Kind::textField;
        field.text = address;
        return {field};
    }
};

}  // namespace

TEST_F(SportVUServerAddressTest, OnlyHttpAddressesWithAHostAreServerAddresses)
{
    struct Case {
        const char* url;
        bool accepted;
    } const cases[] = {
        {"http://127.0.0.1:8080/", true},
        {"https://data.example/api", true},
        {"http://[::1]:9/", true},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"http://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://coach:secret@127.0.0.1/", false},   // credentials belong to the sign-in form
        {"http://127.0.0.1/a b", false},
        {"127.0.0.1:8080", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KQSportVUXMLServer::isServerAddress(c.url), c.accepted) << c.url;
}

// The address is a setting of its own per server; the shared client follows it and is kept while it
// stays; a stored value that is no server address counts as none.
TEST_F(SportVUServerAddressTest, TheSharedClientsFollowTheAnalystsAddressSettings)
{
    EXPECT_EQ(KQSportVUXMLServer::serverAddress(KQSportVUXMLServer::kFirstServerKey), "");
    EXPECT_EQ(KQSportVUXMLServer::defaultSportVUXMLServer(), nullptr);
    EXPECT_FALSE(KQSportVUXMLServer::setServerAddress(KQSportVUXMLServer::kFirstServerKey, "ftp://127.0.0.1/"));
    EXPECT_EQ(KQSportVUXMLServer::defaultSportVUXMLServer(), nullptr);

    ASSERT_TRUE(KQSportVUXMLServer::setServerAddress(KQSportVUXMLServer::kFirstServerKey, "http://127.0.0.1:9/api"));
    const auto first = KQSportVUXMLServer::defaultSportVUXMLServer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->serverRootURL(), "http://127.0.0.1:9/api/");
    EXPECT_EQ(KQSportVUXMLServer::defaultSportVUXMLServer(), first);
    EXPECT_EQ(KQSportVUXMLServer::defaultSportVU2XMLServer(), nullptr) << "each server has its own address";

    ASSERT_TRUE(KQSportVUXMLServer::setServerAddress(KQSportVUXMLServer::kFirstServerKey, "http://127.0.0.2:9/"));
    const auto moved = KQSportVUXMLServer::defaultSportVUXMLServer();
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, first);
    EXPECT_EQ(moved->serverRootURL(), "http://127.0.0.2:9/");

    NSUserDefaults::standardUserDefaults()->setObject_forKey(CFSTR("javascript:alert(1)"), CFSTR("KQSportVUXMLServerURL"));
    EXPECT_EQ(KQSportVUXMLServer::serverAddress(KQSportVUXMLServer::kFirstServerKey), "");
    EXPECT_EQ(KQSportVUXMLServer::defaultSportVUXMLServer(), nullptr);
}

// From a fresh start the window asks for the address: a wrong one is refused with a message and
// asked for again; Cancel leaves no address; asked again, the field shows the address in use.
TEST_F(SportVUServerAddressTest, TheAnalystEntersTheAddressWhenNoneIsSet)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueAnswer(1);   // Cancel
    EXPECT_FALSE(KQSportVUSignInWindowController::serverAddressReady(KQSportVUXMLServer::kSecondServerKey,
                                                                      CFSTR("SportVU Service"), false));
    EXPECT_EQ(KQSportVUXMLServer::serverAddress(KQSportVUXMLServer::kSecondServerKey), "");

    prompts.reset();
    prompts.queueAnswer(0);
    prompts.queueAccessoryValues(typed("127.0.0.1:8080"));
    prompts.queueAnswer(0);   // the refusal
    prompts.queueAnswer(0);
    prompts.queueAccessoryValues(typed("http://127.0.0.1:8080/"));
    EXPECT_TRUE(KQSportVUSignInWindowController::serverAddressReady(KQSportVUXMLServer::kSecondServerKey,
                                                                     CFSTR("SportVU Service"), false));
    ASSERT_EQ(prompts.shown().size(), 3u);
    EXPECT_NE(prompts.shown()[1].alert.messageText.find("127.0.0.1:8080"), std::string::npos);
    EXPECT_EQ(prompts.shown()[2].alert.accessory.front().text, "127.0.0.1:8080") << "the typed text stays to mend";
    EXPECT_EQ(KQSportVUXMLServer::serverAddress(KQSportVUXMLServer::kSecondServerKey), "http://127.0.0.1:8080/");
    ASSERT_NE(KQSportVUXMLServer::defaultSportVU2XMLServer(), nullptr);

    prompts.reset();
    EXPECT_TRUE(KQSportVUSignInWindowController::serverAddressReady(KQSportVUXMLServer::kSecondServerKey,
                                                                     CFSTR("SportVU Service"), false));
    EXPECT_TRUE(prompts.shown().empty()) << "set: not asked";
    prompts.queueAnswer(1);
    EXPECT_TRUE(KQSportVUSignInWindowController::serverAddressReady(KQSportVUXMLServer::kSecondServerKey,
                                                                     CFSTR("SportVU Service"), true));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.accessory.front().text, "http://127.0.0.1:8080/");
}
