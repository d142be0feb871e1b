// The desktop's data and configuration folders (XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME,
// XDG_CONFIG_DIRS) pointed into a folder of a test's own for the life of the object, so that no
// desktop entry or mimeapps.list of the machine is found; the former values come back after.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class PrivateXdgFolders {
public:
    explicit PrivateXdgFolders(const std::filesystem::path& root)
    {
        const std::pair<const char*, std::filesystem::path> folders[] = {
            {"XDG_DATA_HOME", root / "data"},
            {"XDG_DATA_DIRS", root / "shared"},
            {"XDG_CONFIG_HOME", root / "config"},
            {"XDG_CONFIG_DIRS", root / "config-dirs"},
        };
        for (const auto& [name, folder] : folders) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            setenv(name, folder.c_str(), 1);
        }
    }
    ~PrivateXdgFolders()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    PrivateXdgFolders(const PrivateXdgFolders&) = delete;
    PrivateXdgFolders& operator=(const PrivateXdgFolders&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace testsupport
