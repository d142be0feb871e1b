#include "moviemaking/outputs/system_information.h"

#include "core/text/date_strings.h"
#include "core/machine_queries.h"
#include "core/system_versions.h"
#include "core/text/translation.h"
#include "moviemaking/outputs/output_text.h"
#include "ui/windows/display_screens.h"
#include "platform/appkit/services/host_names.h"
#include "platform/appkit/services/machine_facts.h"
#include "platform/appkit/services/process.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/toolbox/memory_figures.h"
#include "platform/toolbox/volumes.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr RGBColor kSystemBlack{0, 0, 0};
constexpr RGBColor kSystemBlue{0, 0, 65535};
constexpr RGBColor kSystemRed{65535, 0, 0};
constexpr double kSystemBytesPerMB = 1048576.0;
constexpr double kWholeGigabytesAboveMB = 2048;
constexpr long kLastVolume = 49;

class SystemReport {
public:
    void plain(const std::string& text, RGBColor colour = kSystemBlack) { runs.push_back({text, colour, false}); }
    void bold(const std::string& text) { runs.push_back({text, kSystemBlack, true}); }
    std::vector<ReportRun> runs;
};

std::string systemText(const char* english)
{
    return Report_Translated(english);
}

std::string wholeFigure(double value)
{
    return std::to_string(static_cast<long long>(value));
}

// Gigabytes of a size in megabytes: whole above 2 GB, else with 3 decimals.
std::string volumeGigabytes(double megabytes, int decimalsAbove)
{
    const double value = megabytes / 1024;
    if (megabytes > kWholeGigabytesAboveMB)
        return decimalsAbove ? Report_Decimals(value, decimalsAbove) : wholeFigure(value);
    return Report_Decimals(value, 3);
}

std::string screenRectangle(const Rect& r)
{
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " + std::to_string(r.bottom);
}

void systemLines(SystemReport& out, const SystemInformationFacts& facts)
{
    out.plain("\r");
    out.bold(systemText("User"));
    out.plain(":  " + facts.user + "\r");
    out.bold(systemText("Machine"));
    out.plain(":  " + facts.machine + "\r\r");
    out.bold("System:");
    out.plain("  ");
    out.plain("\r\t" + systemText("Current computer date:") + " " + facts.date);
    out.plain("\r\t" + systemText("System:") + " " + facts.systemVersion);
    out.plain("\r\t" + systemText("QuickTime:") + " " + facts.mediaVersion + "\r");
}

void hardwareLines(SystemReport& out, const SystemInformationFacts& facts)
{
    out.bold("\r" + systemText("Hardware characteristics:") + " ");
    out.plain("\r\t" + systemText("Physical RAM:") + " " + wholeFigure(facts.physicalMB) + " MB");
    const std::string free = systemText("Free system memory");
    if (!free.empty())
        out.plain("\r\t" + free + ": " + wholeFigure(facts.freeMB) + " MB");
    std::string cpu = "\r\t" + systemText("CPU speed:") + " " + wholeFigure(facts.cpuMHz) + " MHz.";
    if (facts.processors >= 2)
        cpu += " x " + std::to_string(facts.processors);
    out.plain(cpu + "    " + systemText("Bus speed") + ": " + wholeFigure(facts.busMHz) + " MHz.    \r");
}

void volumeLines(SystemReport& out, const SystemInformationFacts& facts)
{
    out.bold("\r" + systemText("Storage Devices (disk drives)") + ": ");
    int number = 0;
    for (const SystemInformationFacts::Volume& volume : facts.volumes) {
        out.plain("\r\t  " + std::to_string(++number) + ".  " + volume.name + ", " + systemText("capacity") + " " + volumeGigabytes(volume.totalMB, 0) +
                  " GB, " + systemText("free space") + " " + volumeGigabytes(volume.freeMB, 1) + " GB");
        if (volume.locked) {
            out.plain(", ");
            out.plain(systemText("LOCKED"), kSystemRed);
        }
        std::string attributes;
        if (!volume.fileSystem.empty())
            attributes += ", " + volume.fileSystem;
        attributes += ", " + systemText(volume.remote ? "Remote" : "Local");
        if (volume.remote)
            attributes += ", shared ";
        if (volume.external)
            attributes += ", external drive ";
        out.plain(attributes + ".");
    }
}

void screenLines(SystemReport& out, const SystemInformationFacts& facts)
{
    out.plain("\r\r");
    out.bold(systemText("Screens:"));
    int number = 0;
    for (const SystemInformationFacts::Screen& screen : facts.screens) {
        const Rect& r = screen.bounds;
        std::string line = "\r\t" + std::to_string(++number) + ".  " + systemText("screen device") + "   " + screenRectangle(r);
        if (screen.main)
            line += " - " + systemText("main screen") + ". ";
        out.plain(line + "    [" + std::to_string(r.right - r.left) + " x " + std::to_string(r.bottom - r.top) + "]");
    }
    if (facts.screens.size() < 2 || gLANGUAGE != kLanguageEnglish)
        return;
    out.plain("\r\t" + systemText(facts.mirroring ? "Video mirroring is on." : "Video mirroring is off."));
    out.plain("\r\tTotal view rectange:     " + screenRectangle(facts.allScreens));
}

void batteryLine(SystemReport& out, const SystemInformationFacts& facts)
{
    if (!facts.battery || facts.batteryLevel == 0)
        return;
    out.plain("\r\r");
    out.bold(systemText("Battery") + ":");
    out.plain(" " + Report_Decimals(facts.batteryLevel * 100, 1) + "%  " + systemText(facts.charging ? "(charging)" : "(not charging)") + ".");
}

// "Debian GNU/Linux 12.11 (bookworm), Linux 6.1.0-18-amd64": the system and its kernel.
std::string systemDescription()
{
    const std::string name = platform::operatingSystemName();
    const std::string kernel = "Linux " + platform::systemRelease();
    return name.empty() ? kernel : name + ", " + kernel;
}

std::vector<SystemInformationFacts::Volume> mountedVolumes()
{
    std::vector<SystemInformationFacts::Volume> volumes;
    for (long drive = 1; drive <= kLastVolume; ++drive) {
        VolumeParameters volume;
        const OSErr error = GetIndVolumeParameters(drive, &volume);
        if (error == nsvErr)
            break;
        volumes.push_back({volume.name, volume.totalBytes / kSystemBytesPerMB, volume.freeBytes / kSystemBytesPerMB, volume.locked,
                           volume.fileSystem, volume.shared, volume.external});
    }
    return volumes;
}

std::vector<SystemInformationFacts::Screen> attachedScreens(bool& mirroring)
{
    const std::vector<platform::ScreenFrames> frames = platform::screens().screens();
    const CGFloat flip = platform::mainScreenHeight();
    std::vector<SystemInformationFacts::Screen> screens;
    for (const platform::ScreenFrames& screen : frames) {
        const NSRect& f = screen.frame;
        const auto top = static_cast<short>(flip - (f.origin.y + f.size.height));
        const auto left = static_cast<short>(f.origin.x);
        screens.push_back({{top, left, static_cast<short>(top + f.size.height), static_cast<short>(left + f.size.width)}, screens.empty()});
    }
    mirroring = frames.size() >= 2 && std::all_of(frames.begin(), frames.end(), [&](const platform::ScreenFrames& screen) {
                    return screen.frame.origin.x == frames[0].frame.origin.x && screen.frame.origin.y == frames[0].frame.origin.y &&
                           screen.frame.size.width == frames[0].frame.size.width && screen.frame.size.height == frames[0].frame.size.height;
                });
    return screens;
}

}  // namespace

SystemInformationFacts Read_System_Information_Facts()
{
    SystemInformationFacts facts;
    facts.user = platform::userFullName();
    facts.machine = platform::hostName();
    Str255 date{};
    Get_Date_String_From_Seconds(Current_Local_Seconds_1904(), date);
    facts.date.assign(reinterpret_cast<const char*>(date + 1), date[0]);
    facts.systemVersion = systemDescription();
    Str255 version{};
    Get_Printable_QT_Version(version);
    facts.mediaVersion.assign(reinterpret_cast<const char*>(version + 1), version[0]);
    facts.physicalMB = std::max(0.0, MEMORY__Get_Total_Physical_RAM_MB());
    facts.freeMB = std::max(0.0, MEMORY__Get_Total_System_Memory_Free_MB());
    facts.cpuMHz = CPU();
    facts.processors = platform::readMachineFacts().processorCount;
    facts.busMHz = Get_Bus_Speed_MHz();
    facts.volumes = mountedVolumes();
    facts.screens = attachedScreens(facts.mirroring);
    facts.allScreens = Get_Total_Rect_for_All_Screens();
    SInt32 charging = 0;
    facts.battery = BatteryCount_() > 0;
    facts.batteryLevel = Get_Battery_Level_Mach_O(charging);
    facts.charging = charging != 0;
    return facts;
}

std::vector<ReportRun> System_Information_Runs(const SystemInformationFacts& facts)
{
    SystemReport out;
    out.plain(systemText("System information") + ":", kSystemBlue);
    out.plain("\r\r");
    systemLines(out, facts);
    hardwareLines(out, facts);
    volumeLines(out, facts);
    screenLines(out, facts);
    batteryLine(out, facts);
    return out.runs;
}

SInt32 DoMenu_Output_System_Information_v2()
{
    const WindowRef output = Get_OUTPUT_WPtr_v2();
    if (!output)
        return -1;
    TXN_Append_Output(output, System_Information_Runs(Read_System_Information_Facts()));
    TXN_FinishUp_OUTPUT(output);
    return 0;
}
