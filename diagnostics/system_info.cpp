#include "diagnostics/system_info.h"

#include "platform/toolbox/memory_figures.h"

#include <cmath>

namespace {

std::string knownOr(const std::string& text)
{
    return text.empty() ? "unknown" : text;
}

std::optional<std::string> joinedModels(const std::vector<std::string>& models)
{
    if (models.empty())
        return std::nullopt;
    std::string joined = models.front();
    for (std::size_t i = 1; i < models.size(); ++i)
        joined += "_+_" + models[i];
    return joined;
}

}  // namespace

const KQSystemInfo& KQSystemInfo::shareInstance()
{
    static const KQSystemInfo shared(platform::readMachineFacts(), MEMORY__Get_Total_Physical_RAM_MB());
    return shared;
}

KQSystemInfo::KQSystemInfo(const platform::MachineFacts& facts, double memoryMegabytes)
    : machineModel_(knownOr(facts.model)),
      memorySize_(memoryMegabytes > 0 ? std::to_string(std::llround(memoryMegabytes * 1024 * 1024)) : "unknown"),
      CPUBrand_(knownOr(facts.cpuBrand)),
      GPUInfo_(joinedModels(facts.displayDevices))
{
}
