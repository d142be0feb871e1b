#include "script_runner.h"

#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/task.h"
#include "platform/cf/developer_log.h"

#include <filesystem>

void KQAppleScriptRunner::runScriptFromPath(const std::string& path, const std::vector<std::string>& arguments)
{
    platform::TaskRequest request;
    request.program = path;
    request.arguments = arguments;
    const platform::TaskResult result = platform::runTask(request);
    if (!result.launched || result.timedOut || result.exitStatus != 0)
        platform::developerLog(platform::LogLevel::Note, "movie/export/script_runner", "script %s did not succeed",
                               path.c_str());
}

std::optional<std::string> KQAppleScriptRunner::scriptPath(const char* name)
{
    const CFStringRef resources = NSBundle::mainBundle()->resourcePath();
    if (!resources)
        return std::nullopt;
    const std::string path = (std::filesystem::path(CFStringToUTF8(resources)) / "scripts" / name).string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !platform::isExecutableFile(path))
        return std::nullopt;
    return path;
}

void KQAppleScriptRunner::runFromDefaultScriptLocation(const std::vector<std::string>& arguments)
{
    if (const auto path = scriptPath("SyncDevices"))
        runScriptFromPath(*path, arguments);
}
