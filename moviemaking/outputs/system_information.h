// "System information...": a report of the machine appended to the output text window: the user,
// the machine's name, the date, the system and media layer versions, memory, processor, every
// mounted volume with its size, free space and file system, every screen and the battery. Main
// thread.
#pragma once

#include "moviemaking/making/track_details_report.h"
#include "platform/toolbox/quickdraw.h"

#include <string>
#include <vector>

// What the report says, as read from the system.
struct SystemInformationFacts {
    struct Volume {
        std::string name;
        double totalMB = 0;
        double freeMB = 0;
        bool locked = false;
        std::string fileSystem;    // the kernel's type: "ext4", "vfat", "nfs4"
        bool remote = false;       // served over the network
        bool external = false;     // served by a program
    };
    struct Screen {
        Rect bounds{};             // global, top-left of the main screen, y down
        bool main = false;
    };
    std::string user;
    std::string machine;
    std::string date;
    std::string systemVersion;     // the system's name and release, and its kernel's
    std::string mediaVersion;      // major.minor.update
    double physicalMB = 0;
    double freeMB = 0;
    double cpuMHz = 0;
    int processors = 1;
    double busMHz = 0;             // the system gives none: 0
    std::vector<Volume> volumes;
    std::vector<Screen> screens;
    Rect allScreens{};             // encloses every screen and the point 0, 0
    bool mirroring = false;        // every screen shows the same area
    bool battery = false;
    double batteryLevel = 0;       // 0..1
    bool charging = false;
};

// The facts of this machine now.
SystemInformationFacts Read_System_Information_Facts();
// The report's runs for the facts, in the interface language.
std::vector<ReportRun> System_Information_Runs(const SystemInformationFacts& facts);
// The command: appends the report to the output text window. 0; -1 when there is no window.
SInt32 DoMenu_Output_System_Information_v2();
