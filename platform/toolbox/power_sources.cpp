#include "platform/toolbox/power_sources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::optional<double> number(const fs::path& file)
{
    const std::string text = firstLine(file);
    try {
        return text.empty() ? std::nullopt : std::optional<double>(std::stod(text));
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<double> fraction(const fs::path& supply)
{
    if (const auto percent = number(supply / "capacity"))
        return *percent / 100;
    for (const char* kind : {"energy", "charge"}) {
        const auto now = number(supply / (std::string(kind) + "_now"));
        const auto full = number(supply / (std::string(kind) + "_full"));
        if (now && full && *full > 0)
            return *now / *full;
    }
    return std::nullopt;
}

}  // namespace

BatteryState ReadBatteryState(const std::string& folder)
{
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
        if (firstLine(entry.path() / "type") != "Battery")
            continue;
        const std::optional<double> level = fraction(entry.path());
        if (!level)
            continue;
        const std::string status = firstLine(entry.path() / "status");
        return {true, std::clamp(*level, 0.0, 1.0), status == "Charging" || status == "Full"};
    }
    return {};
}
