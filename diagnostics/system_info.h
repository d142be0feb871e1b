// The description of this machine that every analytics line carries: model, memory size in bytes,
// processor brand and the models of the display devices joined by "_+_". Read once, when the
// shared object is made; a fact the system does not give reads "unknown" (the display models:
// none). Any thread.
#pragma once

#include "platform/appkit/services/machine_facts.h"

#include <optional>
#include <string>

class KQSystemInfo {
public:
    // The object of this machine, made by the first call (once, also under concurrent calls).
    static const KQSystemInfo& shareInstance();
    KQSystemInfo(const platform::MachineFacts& facts, double memoryMegabytes);

    const std::string& machineModel() const { return machineModel_; }
    const std::string& memorySize() const { return memorySize_; }
    const std::string& CPUBrand() const { return CPUBrand_; }
    const std::optional<std::string>& GPUInfo() const { return GPUInfo_; }

private:
    std::string machineModel_;
    std::string memorySize_;
    std::string CPUBrand_;
    std::optional<std::string> GPUInfo_;
};
