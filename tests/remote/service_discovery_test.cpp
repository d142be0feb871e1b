#include "remote/messages.h"
#include "remote/outbound_connections.h"
#include "remote/service_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(ServiceNames, NamesCarryTheServerAddressPortAndChecksum)
{
    EXPECT_EQ(BONJ__service_name("Bench", "001122334455", 9093), "Bench\"&<>001122334455009093ed");
    const std::string quoted = BONJ__service_name("A\"&<>B", "001122334455", 1);
    EXPECT_EQ(BONJ__createMachineName(quoted), "A&<>B");
    EXPECT_EQ(BONJ__createMachineName(BONJ__service_name(std::string(40, 'x'), "001122334455", 1)), std::string(38, 'x'));
    EXPECT_LE(BONJ__service_name(std::string(40, 'x'), "001122334455", 65535).size(), 62u);

    const struct {
        std::string name;
        std::optional<std::string> machine, mac;
        int port;
        bool valid;
    } cases[] = {
        {"Bench\"&<>001122334455009093ed", "Bench", "001122334455", 9093, true},
        {"Bench\"&<>001122334455009093ee", "Bench", "001122334455", 9093, false},
        {"Bench", std::nullopt, std::nullopt, -1, false},
        {"Bench\"&<>0011223344", "Bench", std::nullopt, -1, false},
        {"B\"&<>001122334455999999" + COMM__MD5("B\"&<>001122334455999999").substr(0, 2), "B", "001122334455", -1, true},
        {"B\"&<>001122334455abcdef" + COMM__MD5("B\"&<>001122334455abcdef").substr(0, 2), "B", "001122334455", -1, true},
        {"B\"&<>001122334455000000" + COMM__MD5("B\"&<>001122334455000000").substr(0, 2), "B", "001122334455", -1, true},
        {"ab", std::nullopt, std::nullopt, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BONJ__createMachineName(c.name), c.machine);
        EXPECT_EQ(BONJ__getShortMac(c.name), c.mac);
        EXPECT_EQ(BONJ__getPortName(c.name), c.port);
        EXPECT_EQ(BONJ__checksumIsValid(c.name), c.valid);
    }
}

TEST(ServiceNames, TheHardwareAddressIsThatOfTheFirstRealInterface)
{
    const fs::path folder = fs::temp_directory_path() / ("net_" + std::to_string(::getpid()));
    const auto interface = [&folder](const std::string& name, const std::string& type, const std::string& address, bool device) {
        fs::create_directories(folder / name);
        std::ofstream(folder / name / "type") << type << "\n";
        std::ofstream(folder / name / "address") << address << "\n";
        if (device)
            fs::create_directories(folder / name / "device");
    };
    EXPECT_EQ(platform::net::primaryHardwareAddress(folder.string()), std::nullopt);
    interface("lo", "772", "00:00:00:00:00:00", false);
    interface("docker0", "1", "02:42:00:00:00:01", false);
    interface("wlan0", "1", "00:11:22:AA:bb:cc", true);
    interface("eth1", "1", "00:00:00:00:00:00", true);
    EXPECT_EQ(platform::net::primaryHardwareAddress(folder.string()), "001122aabbcc");
    fs::remove_all(folder);
}

// Discovery in memory: what the program published and asked to resolve.
class FakeDiscovery : public platform::net::ServiceDiscovery {
public:
    bool browse(const std::string& type, platform::net::DiscoveryEvents events) override
    {
        browsed = type;
        *events_ = std::move(events);
        return true;
    }
    bool publish(const std::string& name, const std::string& type, std::uint16_t port) override
    {
        published = {name, type, port};
        return true;
    }
    void resolve(const std::string& name, const std::string&) override { resolving->push_back(name); }
    void stopResolving(const std::string&) override {}
    void stop() override { ++*stops; }

    struct Published {
        std::string name, type;
        std::uint16_t port = 0;
    } published;
    std::string browsed;
    std::shared_ptr<platform::net::DiscoveryEvents> events_ = std::make_shared<platform::net::DiscoveryEvents>();
    std::shared_ptr<std::vector<std::string>> resolving = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<int> stops = std::make_shared<int>(0);
};

class Discovery : public testing::Test {
protected:
    Discovery()
    {
        manager_.setShortMac(std::string("aaaaaaaaaaaa"));
        manager_.setDiscoveryFactory([this] {
            auto fake = std::make_unique<FakeDiscovery>();
            fake_ = fake.get();
            events_ = fake->events_;
            resolving_ = fake->resolving;
            stops_ = fake->stops;
            return fake;
        });
    }
    ~Discovery() override
    {
        manager_.end_bonjour();
        manager_.setDiscoveryFactory(platform::net::makeSystemServiceDiscovery);
        manager_.setShortMac(COMM__short_mac_addresss());
    }

    int connectionsNamed(const std::string& name)
    {
        int count = 0;
        for (int index = 0; index < COMM__client_connections().num_connections(); ++index) {
            COMM__connection_values values;
            if (COMM__client_connections().get_connection_values(index, values) == 0 && values.url == "10.0.0.7")
                count += values.port == BONJ__getPortName(name) ? 1 : 0;
        }
        return count;
    }

    communication_WX& manager_ = communication_WX::sharedManager();
    FakeDiscovery* fake_ = nullptr;
    std::shared_ptr<platform::net::DiscoveryEvents> events_;
    std::shared_ptr<std::vector<std::string>> resolving_;
    std::shared_ptr<int> stops_;
};

TEST_F(Discovery, OtherCopiesAreResolvedListedAndForgotten)
{
    manager_.set_up_bonjour();
    ASSERT_NE(fake_, nullptr);
    EXPECT_TRUE(manager_.bonjourWillChange());
    EXPECT_EQ(fake_->browsed, kBONJ_service_type);
    EXPECT_EQ(fake_->published.type, kBONJ_service_type);
    EXPECT_EQ(fake_->published.port, kBONJ_registered_port);
    EXPECT_EQ(BONJ__getShortMac(fake_->published.name), "aaaaaaaaaaaa");
    EXPECT_TRUE(BONJ__checksumIsValid(fake_->published.name));

    const std::string own = BONJ__service_name("Same machine", "aaaaaaaaaaaa", 9100);
    const std::string other = BONJ__service_name("Camera", "bbbbbbbbbbbb", 9101);
    const std::string forged = other.substr(0, other.size() - 1) + (other.back() == '0' ? "1" : "0");
    for (const std::string& name : {own, other, forged})
        events_->found(name);
    events_->allForNow();
    EXPECT_FALSE(manager_.bonjourWillChange());
    EXPECT_EQ(*resolving_, std::vector<std::string>{other});

    const int before = COMM__client_connections().num_connections();
    events_->resolved(other, "10.0.0.7");
    EXPECT_EQ(COMM__client_connections().num_connections(), before + 1);
    EXPECT_EQ(connectionsNamed(other), 1);
    events_->resolved(other, "10.0.0.7");
    EXPECT_EQ(COMM__client_connections().num_connections(), before + 1);

    events_->removed(other);
    EXPECT_EQ(COMM__client_connections().num_connections(), before);
    EXPECT_TRUE(manager_.servicesFound().empty());

    events_->found(other);
    events_->resolved(other, "10.0.0.7");
    manager_.end_bonjour();
    EXPECT_EQ(*stops_, 1);
    EXPECT_FALSE(manager_.isRunning());
    EXPECT_EQ(COMM__client_connections().num_connections(), before);
}

TEST_F(Discovery, WithoutTheSystemsDiscoveryNothingRuns)
{
    manager_.setDiscoveryFactory([] { return std::unique_ptr<platform::net::ServiceDiscovery>(); });
    manager_.set_up_bonjour();
    EXPECT_FALSE(manager_.isRunning());
    EXPECT_FALSE(manager_.bonjourWillChange());
    manager_.end_bonjour();
}

}  // namespace
