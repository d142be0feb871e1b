// Uploading the log files of earlier runs.
#include "diagnostics/log_upload.h"

#include "diagnostics/analytics_reporter.h"
#include "platform/appkit/services/process.h"
#include "platform/cf/developer_log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

namespace fs = std::filesystem;

void logInfo(const char* func, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    KQAnalyticsAttributes attributes;
    for (const auto& [key, value] : pairs)
        attributes.addKey_description(key, value);
    KQAnalyticsReporter::logInfoWithOp_func("logging", func, &attributes);
}

bool isOldLogFile(const fs::path& name, const std::string& currentFileName)
{
    return name.extension() == ".txt" && name.string().starts_with("log-") && name.string() != currentFileName;
}

}  // namespace

void KQLogUpload::uploadingLoggingFiles()
{
    KQAnalyticsReporter* reporter = KQAnalyticsReporter::sharedReporter();
    if (!reporter)
        return;
    std::string reason;
    const std::optional<KQFenwyDeployment> deployment = KQFenwyDeployment::read(&reason);
    KQFenwyHttpManager* client = deployment ? KQFenwyHttpManager::logUploadingManager() : nullptr;
    if (!client) {
        platform::developerLog(platform::LogLevel::Note, "diagnostics/log_upload", "Log upload is off: %s", reason.c_str());
        return;
    }
    if (appRunningCount() > 1)
        return;
    const std::optional<std::string> current = reporter->currentLogFileName();
    create(*client, KQAnalyticsReporter::logDirectoryPath(), current ? fs::path(*current).filename().string() : "",
           deployment->username, deployment->token)
        ->start();
}

unsigned KQLogUpload::appRunningCount()
{
    return static_cast<unsigned>(platform::countUserProcessesNamed({"Quillmatch", "Ravelstone"}));
}

std::shared_ptr<KQLogUpload> KQLogUpload::create(KQFenwyHttpManager& client, std::string folder, std::string currentFileName,
                                                 std::string username, std::string token, std::function<void()> finished)
{
    return std::shared_ptr<KQLogUpload>(new KQLogUpload(client, std::move(folder), std::move(currentFileName),
                                                        std::move(username), std::move(token), std::move(finished)));
}

KQLogUpload::KQLogUpload(KQFenwyHttpManager& client, std::string folder, std::string currentFileName, std::string username,
                         std::string token, std::function<void()> finished)
    : client_(client), folder_(std::move(folder)), currentFileName_(std::move(currentFileName)),
      username_(std::move(username)), token_(std::move(token)), finished_(std::move(finished))
{
}

void KQLogUpload::finish()
{
    if (finished_)
        std::exchange(finished_, nullptr)();
}

void KQLogUpload::start()
{
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error))
        if (isOldLogFile(entry->path().filename(), currentFileName_))
            names.push_back(entry->path().filename().string());
    if (error) {
        std::fprintf(stderr, "Error: Failed to get list of log files in directory. %s\n", error.message().c_str());
        return finish();
    }
    if (names.empty())
        return finish();
    std::sort(names.begin(), names.end());
    auto self = shared_from_this();
    client_.loginWithUsername_andPassword_success_failure(
        username_, token_, [self, names](const KQFenwyUserCredential&) { self->uploadLogFiles(names); },
        [self](const std::string& failure) {
            logInfo("credentialFailure", {{"error", failure}});
            std::fprintf(stderr, "log into Fenwy using log credential failed:%s.\n", failure.c_str());
            self->finish();
        });
}

void KQLogUpload::uploadLogFiles(std::vector<std::string> names)
{
    if (names.empty())
        return finish();
    const std::string name = names.front();
    const std::string path = (fs::path(folder_) / name).string();
    logInfo("startUploading", {{"fileName", name}});
    std::ifstream file(path, std::ios::binary);
    std::string content(file ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string());
    if (!file && !file.eof()) {
        logInfo("uploadingFailed", {{"filePath", path}, {"error", "the file cannot be read"}});
        return finish();
    }
    if (content.empty())
        return finish();
    auto self = shared_from_this();
    client_.sendAsynchronousPOSTToAPIPath_parameters_files_success_failure(
        "/logfile", {}, {KQUploadFile("logfile", name, "text/plain", std::move(content))},
        [self, names = std::move(names), path](const std::string&) mutable {
            logInfo("uploadingSuccessful", {{"fileName", names.front()}});
            std::error_code ignored;
            fs::remove(path, ignored);
            names.erase(names.begin());
            self->uploadLogFiles(std::move(names));
        },
        [self, name, path](const std::string& failure) {
            std::fprintf(stderr, "uploadingLogFile %s failed:%s\n", name.c_str(), failure.c_str());
            logInfo("uploadingFailed", {{"filePath", path}, {"error", failure}});
            self->finish();
        });
}
