// The online service's requests built byte for byte, the client against a loopback server (only
// 2xx replies accepted, the credential kept in a private file), the deployment file's permission
// check, and the log upload deleting only the files the service accepted.
#include "diagnostics/log_upload.h"
#include "diagnostics/service_client.h"
#include "diagnostics/url_request.h"
#include "platform/appkit/services/process.h"
#include "platform/appkit/services/user_defaults.h"

#include "loopback_http_server.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;
using testsupport::CannedReply;
using testsupport::LoopbackHttpServer;
using testsupport::RecordedRequest;

namespace {

void writeFile(const fs::path& path, const std::string& text, fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write)
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, permissions);
}

std::string boundaryOf(const platform::URLRequest& request)
{
    const std::string type = request.valueForHTTPHeaderField("Content-Type").value_or("");
    const std::string key = "boundary=";
    return type.substr(type.find(key) + key.size());
}

bool waitFor(const std::function<bool()>& done)
{
    return testsupport::runUntil(done, 10.0 * testsupport::kSlowdown);
}

// A log-uploading client of the loopback server whose credential file is gone afterwards.
struct LoopbackClient {
    explicit LoopbackClient(const LoopbackHttpServer& server)
        : client(KQFenwyHttpManager::initWithBaseURLString_userCredentialKey(server.baseURL(KQFenwyAPIPath), "TestCredentialKey"))
    {
        client->logout();
    }
    ~LoopbackClient() { client->logout(); }
    std::unique_ptr<KQFenwyHttpManager> client;
};

}  // namespace

TEST(RequestBuilder, MultipartBodyIsExactWithAFreshBoundaryEachTime)
{
    const KQURLRequest request = KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters_files(
        "http://host/api/v2/logfile", {{"Content-Type", "text/plain"}, {"User-Agent", "agent"}}, {{"team", "blue"}},
        {KQUploadFile("logfile", "log-1.txt", "text/plain", "line one\r\n")});
    const std::string boundary = boundaryOf(request);
    EXPECT_TRUE(std::regex_match(boundary, std::regex("4k0Rowanbel2E8[0-9A-F]{32}"))) << boundary;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.valueForHTTPHeaderField("content-type"), "multipart/form-data; charset=utf-8; boundary=" + boundary);
    EXPECT_EQ(request.valueForHTTPHeaderField("User-Agent"), "agent");
    EXPECT_EQ(request.body, "--" + boundary + "\r\nContent-Disposition: form-data; name=\"team\"\r\n\r\nblue\r\n" +
                                "--" + boundary + "\r\nContent-Disposition: form-data; name=\"logfile\"; filename=\"log-1.txt\"\r\n" +
                                "Content-Type:text/plain\r\n\r\nline one\r\n\r\n--" + boundary + "--\r\n");
    EXPECT_EQ(request.cachePolicy, platform::URLCachePolicy::reloadIgnoringLocalCacheData);
    EXPECT_EQ(request.timeoutInterval, 60.0);

    const KQURLRequest empty = KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters_files("http://host/x", {}, {}, {});
    EXPECT_EQ(empty.body, "");
    EXPECT_EQ(empty.valueForHTTPHeaderField("Content-Type"), "multipart/form-data; charset=utf-8; boundary=" + boundaryOf(empty));
    EXPECT_NE(boundaryOf(empty), boundary);
}

TEST(RequestBuilder, FormBodyEscapesValuesInOrderAndGetHasNoBody)
{
    const KQURLRequest post = KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters(
        "http://host/login", {}, {{"username", "a b@c"}, {"password", "x&y=z+"}});
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.valueForHTTPHeaderField("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(post.body, "username=a%20b%40c&password=x%26y%3Dz%2B");

    const KQURLRequest replaced = KQURLRequest::requestPOSTWithURL_headerParameters_bodyParameters(
        "http://host/login", {{"Content-Type", "text/plain"}}, {});
    EXPECT_EQ(replaced.valueForHTTPHeaderField("Content-Type"), "text/plain");
    EXPECT_EQ(replaced.body, "");

    const KQParameters body{{"a", "b"}};
    const KQURLRequest get = KQURLRequest::initWithURL_method_parameterEncoding_headerParameters_bodyParameters_cachePolicy_timeoutInterval(
        "http://host/x", KQURLRequest::GET, KQURLRequest::form, {{"User-Agent", "agent"}}, &body,
        platform::URLCachePolicy::reloadIgnoringLocalCacheData, 60.0);
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.body, "");
    EXPECT_EQ(get.valueForHTTPHeaderField("User-Agent"), "agent");
}

TEST(ServiceClient, OnlyTwoHundredRepliesReachSuccess)
{
    struct Case {
        int status;
        const char* body;
        bool accepted;
    };
    for (const Case c : {Case{200, "reply", true}, Case{204, "", true}, Case{302, "moved", false}, Case{401, "who", false},
                         Case{404, "gone", false}, Case{500, "oops", false}}) {
        LoopbackHttpServer server([&](const RecordedRequest&) { return CannedReply{c.status, c.body}; });
        LoopbackClient loopback(server);
        std::optional<bool> succeeded;
        std::string reply;
        loopback.client->sendAsynchronousPOSTToAPIPath_parameters_success_failure(
            "/items", {{"k", "v"}}, [&](const std::string& body) { reply = body, succeeded = true; },
            [&](const std::string&) { succeeded = false; });
        ASSERT_TRUE(waitFor([&] { return succeeded.has_value(); })) << c.status;
        EXPECT_EQ(*succeeded, c.accepted) << c.status;
        EXPECT_EQ(reply, c.accepted ? c.body : "") << c.status;
        const std::vector<RecordedRequest> requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target, "/api/v2/items");
        EXPECT_EQ(requests[0].body, "k=v");
        EXPECT_EQ(requests[0].headers.at("user-agent"), "com.fenwy.QuillMatch10");
        EXPECT_EQ(requests[0].headers.count("fenwy-authtoken"), 0u) << "no credential, no token";
    }
}

TEST(ServiceClient, SignInKeepsTheCredentialInAPrivateFileThatAnotherClientRestores)
{
    const std::string reply = R"({"token":"T-123","userId":"u1","sqlId":"7","teamRoles":[{"teamId":"t","roles":["coach"]}],)"
                              R"("schoolRoles":["s"],"firstName":"Ann","lastName":"Lee","photoUris":["p"],"isSysAdmin":true,)"
                              R"("username":"ann","dateCreated":"2020-01-01"})";
    LoopbackHttpServer server([&](const RecordedRequest& request) {
        return request.target == "/api/v2/login" ? CannedReply{200, reply} : CannedReply{200, ""};
    });
    LoopbackClient loopback(server);
    bool signedIn = false;
    loopback.client->loginWithUsername_andPassword_success_failure(
        "ann", "secret", [&](const KQFenwyUserCredential&) { signedIn = true; }, [](const std::string&) {});
    ASSERT_TRUE(waitFor([&] { return signedIn; }));
    EXPECT_EQ(server.requests().at(0).body, "username=ann&password=secret");

    struct stat status;
    ASSERT_EQ(stat(loopback.client->credentialPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("TestCredentialKey")), nullptr);

    const auto restored = KQFenwyHttpManager::initWithBaseURLString_userCredentialKey(server.baseURL(), "TestCredentialKey");
    ASSERT_TRUE(restored->userCredential());
    const KQFenwyUserCredential& credential = *restored->userCredential();
    EXPECT_EQ(credential.token, "T-123");
    EXPECT_EQ(credential.userId, "u1");
    EXPECT_EQ(credential.sqlId, "7");
    EXPECT_EQ(credential.firstName + " " + credential.lastName + " " + credential.username + " " + credential.dateCreated,
              "Ann Lee ann 2020-01-01");
    EXPECT_TRUE(credential.isSystemAdmin);
    ASSERT_TRUE(credential.teamRoles && credential.photoUris);
    EXPECT_EQ(CFArrayGetCount(credential.teamRoles.get()), 1);
    EXPECT_FALSE(credential.schoolRoles) << "school roles are not kept";

    bool sent = false;
    loopback.client->sendAsynchronousGETToAPIPath_success_failure("/me", [&](const std::string&) { sent = true; },
                                                                  [](const std::string&) {});
    ASSERT_TRUE(waitFor([&] { return sent; }));
    EXPECT_EQ(server.requests().at(1).headers.at("fenwy-authtoken"), "T-123");
}

TEST(ServiceClient, ARefusedOrEmptySignInKeepsTheStoredCredential)
{
    for (const CannedReply answer : {CannedReply{401, R"({"token":"other"})"}, CannedReply{200, ""}}) {
        LoopbackHttpServer server([&](const RecordedRequest& request) {
            return request.target == "/api/v2/login" ? answer : CannedReply{200, "later"};
        });
        LoopbackClient loopback(server);
        KQFenwyUserCredential stored;
        stored.token = "kept";
        loopback.client->setUserCredential(stored);
        ASSERT_TRUE(loopback.client->saveUserCredential());
        bool called = false;
        loopback.client->loginWithUsername_andPassword_success_failure(
            "ann", "secret", [&](const KQFenwyUserCredential&) { called = true; }, [&](const std::string&) { called = true; });
        // A later request's reply comes after the sign-in's, which an empty reply leaves unanswered.
        bool later = false;
        ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
        loopback.client->sendAsynchronousGETToAPIPath_success_failure("/later", [&](const std::string&) { later = true; },
                                                                      [](const std::string&) {});
        ASSERT_TRUE(waitFor([&] { return later && (called || answer.status == 200); }));
        EXPECT_EQ(called, answer.status != 200) << "an empty reply calls nothing";
        loopback.client->loadUserCredential();
        ASSERT_TRUE(loopback.client->userCredential());
        EXPECT_EQ(loopback.client->userCredential()->token, "kept");
    }
}

TEST(ServiceDeployment, IsReadOnlyFromAFileOfItsOwnerAlone)
{
    const fs::path path = KQFenwyDeployment::path();
    const std::string complete = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                                 R"(<key>address</key><string>logs.example.org</string><key>username</key><string>uploader</string>)"
                                 R"(<key>token</key><string>tok</string></dict></plist>)";
    const std::string noToken = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                                R"(<key>address</key><string>logs.example.org</string><key>username</key><string>u</string></dict></plist>)";
    using fs::perms;
    struct Case {
        const char* what;
        const std::string* content;   // null: no file
        perms permissions;
        bool link;
        const char* reason;           // empty: read
    };
    const perms owner = perms::owner_read | perms::owner_write;
    for (const Case& c : {Case{"owner only", &complete, owner, false, ""},
                          Case{"readable by all", &complete, owner | perms::others_read, false, "0600"},
                          Case{"readable by the group", &complete, owner | perms::group_read, false, "0600"},
                          Case{"a symbolic link", &complete, owner, true, "0600"},
                          Case{"missing", nullptr, owner, false, "no deployment file"},
                          Case{"without a token", &noToken, owner, false, "lacks"}}) {
        fs::remove(path);
        fs::remove(path.string() + ".target");
        if (c.content && c.link) {
            writeFile(path.string() + ".target", *c.content, c.permissions);
            fs::create_symlink(path.string() + ".target", path);
        } else if (c.content) {
            writeFile(path, *c.content, c.permissions);
        }
        std::string reason;
        const std::optional<KQFenwyDeployment> deployment = KQFenwyDeployment::read(&reason);
        EXPECT_EQ(deployment.has_value(), *c.reason == 0) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
        if (deployment) {
            EXPECT_EQ(deployment->address, "logs.example.org");
            EXPECT_EQ(deployment->username, "uploader");
            EXPECT_EQ(deployment->token, "tok");
        }
    }
    fs::remove(path);
    fs::remove(path.string() + ".target");
}

TEST(ServiceDeployment, WithoutAUsableFileTheUploadIsOffAndSaysWhy)
{
    const fs::path path = KQFenwyDeployment::path();
    for (const bool open : {false, true}) {
        fs::remove(path);
        if (open)
            writeFile(path, "<plist version=\"1.0\"><dict/></plist>", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        testing::internal::CaptureStderr();
        KQLogUpload::uploadingLoggingFiles();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(open ? "Log upload is off: the deployment file" : "Log upload is off: no deployment file"),
                  std::string::npos)
            << said;
        EXPECT_EQ(KQFenwyHttpManager::logUploadingManager(), nullptr);
    }
    fs::remove(path);
}

class LogUploadTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::path(testing::TempDir()) / ("logs-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const char* name : {"log-20240101-100000.txt", "log-20240102-100000.txt", "log-20240103-100000.txt",
                                 "log-current.txt", "notes.txt", "log-20240104-100000.csv"})
            writeFile(folder_ / name, std::string("content of ") + name + "\r\n");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs one sequence against the server; false when it did not end.
    bool upload(KQFenwyHttpManager& client)
    {
        bool finished = false;
        KQLogUpload::create(client, folder_.string(), "log-current.txt", "uploader", kAccountToken, [&] { finished = true; })
            ->start();
        return waitFor([&] { return finished; });
    }
    std::vector<std::string> remaining() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static constexpr const char* kAccountToken = "account-secret-4711";
    static constexpr const char* kSessionToken = "session-token-0815";
    fs::path folder_;
};

TEST_F(LogUploadTest, DeletesOnlyTheFilesTheServiceAccepted)
{
    LoopbackHttpServer server([&](const RecordedRequest& request) {
        if (request.target == "/api/v2/login")
            return CannedReply{200, std::string(R"({"token":")") + kSessionToken + "\"}"};
        return request.body.find("log-20240102") != std::string::npos ? CannedReply{401, "denied"} : CannedReply{201, ""};
    });
    LoopbackClient loopback(server);
    // The upload's lines, as the system log and standard error receive them.
    static std::string g_lines;
    g_lines.clear();
    platform::setSystemNoticeObserver([](const char* text) { g_lines += std::string(text) + "\n"; });
    testing::internal::CaptureStderr();
    const bool ended = upload(*loopback.client);
    const std::string lines = testing::internal::GetCapturedStderr() + g_lines;
    platform::setSystemNoticeObserver(nullptr);
    ASSERT_TRUE(ended);

    EXPECT_EQ(remaining(), (std::vector<std::string>{"log-20240102-100000.txt", "log-20240103-100000.txt",
                                                     "log-20240104-100000.csv", "log-current.txt", "notes.txt"}));
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/api/v2/login");
    EXPECT_EQ(requests[0].body, std::string("username=uploader&password=") + kAccountToken);
    for (const RecordedRequest& post : {requests[1], requests[2]}) {
        EXPECT_EQ(post.target, "/api/v2/logfile");
        EXPECT_EQ(post.headers.at("fenwy-authtoken"), kSessionToken);
    }
    EXPECT_NE(requests[1].body.find("name=\"logfile\"; filename=\"log-20240101-100000.txt\"\r\nContent-Type:text/plain\r\n\r\n"
                                    "content of log-20240101-100000.txt\r\n\r\n"),
              std::string::npos);

    EXPECT_NE(lines.find("Func=uploadingSuccessful"), std::string::npos);
    EXPECT_NE(lines.find("Func=uploadingFailed"), std::string::npos);
    EXPECT_EQ(lines.find(kAccountToken), std::string::npos);
    EXPECT_EQ(lines.find(kSessionToken), std::string::npos);
}

TEST_F(LogUploadTest, ARefusedSignInOrNothingToSendKeepsEveryFile)
{
    const std::vector<std::string> before = remaining();
    LoopbackHttpServer refusing([](const RecordedRequest&) { return CannedReply{403, "no"}; });
    LoopbackClient refused(refusing);
    ASSERT_TRUE(upload(*refused.client));
    EXPECT_EQ(refusing.requests().size(), 1u) << "the sign-in only";
    EXPECT_EQ(remaining(), before);

    for (const char* name : {"log-20240101-100000.txt", "log-20240102-100000.txt", "log-20240103-100000.txt"})
        fs::remove(folder_ / name);
    LoopbackHttpServer idle([](const RecordedRequest&) { return CannedReply{200, R"({"token":"t"})"}; });
    LoopbackClient unused(idle);
    ASSERT_TRUE(upload(*unused.client));
    EXPECT_TRUE(idle.requests().empty()) << "no sign-in without old files";
}

TEST(LogUpload, RunningCopiesAreCountedByProgramName)
{
    std::string name;
    std::getline(std::ifstream("/proc/self/comm"), name);
    EXPECT_GE(platform::countUserProcessesNamed({name, "no-such-program"}), 1u) << "this process counts";
    EXPECT_EQ(platform::countUserProcessesNamed({"no-such-program"}), 0u);
}
