#include "platform/toolbox/memory_figures.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace {

// The kB figure of the line that starts with the field name; -1 when there is none.
double kilobytesField(const char* path, const std::string& field)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(field, 0) != 0)
            continue;
        std::istringstream values(line.substr(field.size()));
        double kilobytes = -1;
        return values >> kilobytes ? kilobytes : -1;
    }
    return -1;
}

double megabytes(double kilobytes)
{
    return kilobytes < 0 ? -1 : kilobytes / 1024;
}

constexpr double kBytesPerMB = 1048576.0;
constexpr const char* kProcessStatus = "/proc/self/status";

std::mutex g_statusLock;
std::string g_statusFile = kProcessStatus;

double processKilobytesField(const std::string& field)
{
    std::string path;
    {
        std::lock_guard lock(g_statusLock);
        path = g_statusFile;
    }
    return kilobytesField(path.c_str(), field);
}

}  // namespace

double MEMORY__Get_Total_System_Memory_Free_MB()
{
    return megabytes(kilobytesField("/proc/meminfo", "MemAvailable:"));
}

double MEMORY__Get_Total_Physical_RAM_MB()
{
    return megabytes(kilobytesField("/proc/meminfo", "MemTotal:"));
}

UInt64 MEMORY_APP__Virtual_Memory_Bytes()
{
    return static_cast<UInt64>(std::max(0.0, processKilobytesField("VmSize:")) * 1024);
}

UInt64 MEMORY_APP__Real_Memory_Bytes()
{
    return static_cast<UInt64>(std::max(0.0, processKilobytesField("VmRSS:")) * 1024);
}

double MEMORY_APP__Virtual_Memory_MB()
{
    return static_cast<double>(MEMORY_APP__Virtual_Memory_Bytes()) / kBytesPerMB;
}

double MEMORY_APP__MB()
{
    return static_cast<double>(MEMORY_APP__Real_Memory_Bytes()) / kBytesPerMB;
}

void MEMORY_APP__setStatusFile(const std::string& path)
{
    std::lock_guard lock(g_statusLock);
    g_statusFile = path.empty() ? kProcessStatus : path;
}
