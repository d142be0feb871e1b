// Host lookups under a hosts file that stands in for the resolver: names only from the file,
// numeric hosts as they are, and URLs to a name the file does not hold failing before anything
// is sent.
#include "platform/net/host_addresses.h"
#include "platform/net/url_loading.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A hosts file of the test's own, named by the environment for the life of the object.
class ScopedHostsFile {
public:
    explicit ScopedHostsFile(const std::string& lines)
        : path_(fs::temp_directory_path() / ("hosts-" + std::to_string(::getpid())))
    {
        const char* before = std::getenv("QUILL_HOSTS_FILE");
        before_ = before ? before : "";
        std::ofstream(path_) << lines;
        ::setenv("QUILL_HOSTS_FILE", path_.c_str(), 1);
    }
    ~ScopedHostsFile()
    {
        ::setenv("QUILL_HOSTS_FILE", before_.c_str(), 1);
        fs::remove(path_);
    }

private:
    fs::path path_;
    std::string before_;
};

std::vector<std::string> numericTexts(const std::string& host, int family)
{
    std::vector<std::string> texts;
    for (const platform::net::HostAddress& address : platform::net::lookupHost(host, family, 9))
        texts.push_back(platform::net::numericHostOf(address.get()).text);
    return texts;
}

}  // namespace

TEST(HostAddresses, NamesComeFromTheHostsFileAloneAndNumericHostsAsTheyAre)
{
    const ScopedHostsFile hosts("# test hosts\n127.0.0.1 localhost\n::1 localhost\n127.0.0.7 match-server Feed  # the feed\n");
    struct Case {
        const char* host;
        int family;
        std::vector<std::string> addresses;
    } const cases[] = {
        {"localhost", AF_INET, {"127.0.0.1"}},
        {"localhost", AF_UNSPEC, {"127.0.0.1", "::1"}},
        {"FEED", AF_INET, {"127.0.0.7"}},
        {"match-server", AF_INET6, {}},
        {"no-such-host.invalid", AF_UNSPEC, {}},
        {"the", AF_UNSPEC, {}},
        {"", AF_UNSPEC, {}},
        {"127.0.0.9", AF_INET, {"127.0.0.9"}},
        {"::1", AF_UNSPEC, {"::1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numericTexts(c.host, c.family), c.addresses) << c.host;

    EXPECT_EQ(platform::net::connectableHost("match-server"), "127.0.0.7");
    EXPECT_EQ(platform::net::connectableHost("127.0.0.9"), "127.0.0.9");
    EXPECT_EQ(platform::net::connectableHost("data.example.org"), std::nullopt);
}

TEST(HostAddresses, AURLToANameTheHostsFileDoesNotHoldFailsBeforeItIsSent)
{
    const ScopedHostsFile hosts("127.0.0.1 localhost\n");
    platform::URLRequest request;
    request.url = "http://data.example.org/matches";
    request.timeoutInterval = 1;
    const platform::URLResult result = platform::sendSynchronousRequest(request);
    EXPECT_EQ(result.transportErrorCode, platform::URLErrorCannotFindHost);
    EXPECT_EQ(result.statusCode, 0);
}
