// The reports of the output text window: the system information report for made-up machines, the
// public address line, and both commands appending to the one "Output" window.
#include "core/public_address.h"
#include "core/system_versions.h"
#include "core/text/translation.h"
#include "core/window_types.h"
#include "moviemaking/outputs/output_text.h"
#include "moviemaking/outputs/public_ip_report.h"
#include "moviemaking/outputs/system_information.h"
#include "moviemaking/outputs/text_window.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "support/environment.h"
#include "ui/windows/front_windows.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string textOf(const std::vector<ReportRun>& runs)
{
    std::string text;
    for (const ReportRun& run : runs)
        text += run.text;
    return text;
}

SystemInformationFacts desktop()
{
    SystemInformationFacts facts;
    facts.user = "Ann Analyst";
    facts.machine = "bench";
    facts.date = "March, 5, 2012,   09:05:03";
    facts.systemVersion = "Debian GNU/Linux 12.11 (bookworm), Linux 6.1.0-18-amd64";
    facts.mediaVersion = "59.27.100";
    facts.physicalMB = 16000.7;
    facts.freeMB = 8000.2;
    facts.cpuMHz = 3400;
    facts.volumes = {{"/", 1000, 3000, false, "ext4", false, false}};
    facts.screens = {{{0, 0, 768, 1024}, true}};
    return facts;
}

TEST(SystemInformationReport, WritesTheMachineFacts)
{
    struct Case {
        const char* what;
        void (*change)(SystemInformationFacts&);
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"a desktop machine", [](SystemInformationFacts&) {},
         {"System information:\r\r\rUser:  Ann Analyst\rMachine:  bench\r\rSystem:  \r\tCurrent computer date: March, 5, 2012,   09:05:03"
          "\r\tSystem: Debian GNU/Linux 12.11 (bookworm), Linux 6.1.0-18-amd64\r\tQuickTime: 59.27.100\r",
          "\r\tPhysical RAM: 16000 MB\r\tFree system memory: 8000 MB\r\tCPU speed: 3400 MHz.    Bus speed: 0 MHz.    \r",
          "\r\t  1.  /, capacity 0.977 GB, free space 2.9 GB, ext4, Local.",
          "\r\t1.  screen device   0, 0, 1024, 768 - main screen.     [1024 x 768]"},
         {"MHz. x ", "mirroring", "Total view", "Battery", "LOCKED"}},
        {"a large locked network volume",
         [](SystemInformationFacts& f) { f.volumes = {{"share", 500000, 1500, true, "fuse.sshfs", true, true}}; },
         {"1.  share, capacity 488 GB, free space 1.465 GB, LOCKED, fuse.sshfs, Remote, shared , external drive ."}, {"HFS+"}},
        {"a volume whose type is unknown", [](SystemInformationFacts& f) { f.volumes[0].fileSystem.clear(); },
         {"1.  /, capacity 0.977 GB, free space 2.9 GB, Local."}, {}},
        {"eight processors", [](SystemInformationFacts& f) { f.processors = 8; }, {"CPU speed: 3400 MHz. x 8    Bus speed"}, {}},
        {"two screens",
         [](SystemInformationFacts& f) {
             f.screens.push_back({{-200, 1024, 880, 2944}, false});
             f.allScreens = {-200, 0, 880, 2944};
         },
         {"\r\t2.  screen device   1024, -200, 2944, 880    [1920 x 1080]", "\r\tVideo mirroring is off.",
          "\r\tTotal view rectange:     0, -200, 2944, 880"},
         {}},
        {"a charging battery",
         [](SystemInformationFacts& f) {
             f.battery = true;
             f.batteryLevel = 0.505;
             f.charging = true;
         },
         {"\r\rBattery: 50.5%  (charging)."}, {}},
        {"an empty battery", [](SystemInformationFacts& f) { f.battery = true; }, {}, {"Battery"}},
    };
    for (const Case& c : cases) {
        SystemInformationFacts facts = desktop();
        c.change(facts);
        const std::vector<ReportRun> runs = System_Information_Runs(facts);
        const std::string text = textOf(runs);
        for (const std::string& piece : c.present)
            EXPECT_NE(text.find(piece), std::string::npos) << c.what << ": " << piece << "\nin\n" << text;
        for (const std::string& piece : c.absent)
            EXPECT_EQ(text.find(piece), std::string::npos) << c.what << ": " << piece;
        for (const ReportRun& run : runs)
            if (run.text == "LOCKED")
                EXPECT_EQ(run.colour.red, 65535) << c.what;
    }
}

// This machine's report names its system and kernel as they name themselves and every volume's
// own file system type, as the mount table gives it.
TEST(SystemInformationReport, NamesThisSystemAndTheFileSystemOfEachVolume)
{
    const SystemInformationFacts facts = Read_System_Information_Facts();
    const std::string text = textOf(System_Information_Runs(facts));
    utsname kernel{};
    ASSERT_EQ(uname(&kernel), 0);
    EXPECT_NE(text.find("\r\tSystem: "), std::string::npos) << text;
    EXPECT_NE(facts.systemVersion.find(std::string("Linux ") + kernel.release), std::string::npos) << facts.systemVersion;
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);)
        if (line.starts_with("NAME="))
            EXPECT_NE(facts.systemVersion.find(line.substr(6, line.size() - 7)), std::string::npos) << facts.systemVersion;
    EXPECT_EQ(text.find("HFS+"), std::string::npos) << text;

    std::map<std::string, std::string> types;   // mount point to type, the last mount on top
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string field, point;
        for (int i = 0; i < 5; ++i)
            fields >> field;
        point = field;
        while (fields >> field && field != "-") {
        }
        fields >> types[point];
    }
    ASSERT_FALSE(facts.volumes.empty());
    EXPECT_EQ(facts.volumes[0].name, "/");
    EXPECT_EQ(facts.volumes[0].fileSystem, types.at("/"));
    EXPECT_NE(text.find("\r\t  1.  /, capacity "), std::string::npos) << text;
    EXPECT_NE(text.find(", " + types.at("/") + ", Local."), std::string::npos) << text;
    for (const SystemInformationFacts::Volume& volume : facts.volumes)
        EXPECT_FALSE(volume.fileSystem.empty()) << volume.name;
}

TEST(SystemInformationReport, ScreensOfAnotherLanguageLeaveOutMirroring)
{
    SystemInformationFacts facts = desktop();
    facts.screens.push_back({{0, 0, 768, 1024}, false});
    facts.mirroring = true;
    EXPECT_NE(textOf(System_Information_Runs(facts)).find("Video mirroring is on."), std::string::npos);
    const SInt32 saved = gLANGUAGE;
    gLANGUAGE = kLanguageJapanese;
    EXPECT_EQ(textOf(System_Information_Runs(facts)).find("mirroring"), std::string::npos);
    gLANGUAGE = saved;
}

TEST(SystemInformationReport, VersionsHaveThreeParts)
{
    for (const auto& [version, printable] : std::vector<std::pair<std::string, std::string>>{
             {"12", "12.0.0"}, {"22.04", "22.4.0"}, {"", "0.0.0"}, {"59.27.100", "59.27.100"}, {"1.2.3.4", "1.2.3"}})
    {
        SYSTEM_VERSIONS__Set_Texts(version, version);
        Str255 system{}, media{};
        Get_Printable_System(system);
        Get_Printable_QT_Version(media);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(system + 1), system[0]), printable) << version;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(media + 1), media[0]), printable) << version;
    }
    SYSTEM_VERSIONS__Set_Texts(std::nullopt, std::nullopt);
}

TEST(PublicIPReport, LineNamesTheAddressOrSaysItIsNotAvailable)
{
    EXPECT_EQ(textOf(Public_IP_Runs("203.0.113.7", 42)), "\r\tPublic IP: \t\t203.0.113.7  \t\t42 (ms)");
    EXPECT_EQ(Public_IP_Runs("203.0.113.7", 42)[1].colour.blue, 65535);
    EXPECT_EQ(textOf(Public_IP_Runs("", 3)), "\r\tPublic IP: \t\tnot available  \t\t3 (ms)");
}

class OutputTextCommands : public ::testing::Test {
protected:
    void SetUp() override { closeOutputWindows(); }
    void TearDown() override
    {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(key_.get());
        closeOutputWindows();
    }
    static void closeOutputWindows()
    {
        while (WindowRef output = Front_Window_Of_Type_with_Name(SIMPLE_TEXT_EDITOR_WINDOW, CFSTR("Output")))
            delete MLTE_Base_class__::of(output);
    }
    static std::string outputText() { return Output_Text(Front_Window_Of_Type_with_Name(SIMPLE_TEXT_EDITOR_WINDOW, CFSTR("Output"))); }

    CFRef<CFStringRef> key_ = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(kPublicIPServicesKey));
};

TEST_F(OutputTextCommands, ReportsAppendToOneOutputWindow)
{
    ASSERT_EQ(DoMenu_Output_System_Information_v2(), 0);
    const std::string first = outputText();
    EXPECT_TRUE(first.starts_with("System information:")) << first;
    EXPECT_NE(first.find("Storage Devices (disk drives): \r\t  1.  "), std::string::npos) << first;
    EXPECT_TRUE(first.ends_with(std::string("\r \r") + kOutputSeparator + "\r"));

    ASSERT_EQ(DoMenu_Public_IP(), 0);   // no address service is set: answered at once
    const std::string both = outputText();
    EXPECT_TRUE(both.starts_with(first));
    EXPECT_NE(both.find("\r\tPublic IP: \t\tnot available  \t\t", first.size()), std::string::npos) << both;
}

TEST_F(OutputTextCommands, AnUnansweringServiceGivesNotAvailableWithoutBlocking)
{
    const auto services = CFRef<CFArrayRef>::adopt(CFArrayCreate(
        nullptr, std::vector<const void*>{CFSTR("file:///etc/hostname"), CFSTR("http://127.0.0.1:1/IP.php")}.data(), 2,
        &kCFTypeArrayCallBacks));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(services.get(), key_.get());
    ASSERT_EQ(DoMenu_Public_IP(), 0);
    EXPECT_EQ(outputText(), "") << "the command returns before any service answers";
    ASSERT_TRUE(testsupport::runUntil([] { return !outputText().empty(); }));
    EXPECT_NE(outputText().find("Public IP: \t\tnot available"), std::string::npos) << outputText();
}

}  // namespace
