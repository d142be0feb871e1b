// Journals of files committed together, and the roll-back of a commit that a kill interrupted.
#include "platform/saving/commit_journal.h"

#include "platform/saving/link_target.h"
#include "platform/saving/save_steps.h"
#include "platform/saving/sibling_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace platform::saving {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeader = "commit 1\n";
constexpr std::size_t kLargestJournal = 1 << 16;

bool plainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Whether name is a fresh file of the process for target.
bool freshOf(std::string_view name, pid_t process, std::string_view target)
{
    std::string_view owner;
    return plainName(name) && ownerOf(name, kFreshEnding, owner) == process && owner == target;
}

// The whole content of the regular file at path, up to the limit; nothing for anything else.
std::optional<std::string> smallFileContent(const fs::path& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status;
    std::string bytes;
    bool whole = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                 static_cast<std::size_t>(status.st_size) <= kLargestJournal;
    if (whole) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (whole && done < bytes.size()) {
            const ssize_t n = read(descriptor, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            whole = n > 0;
            done += whole ? static_cast<std::size_t>(n) : 0;
        }
    }
    close(descriptor);
    return whole ? std::optional(std::move(bytes)) : std::nullopt;
}

// The files that the process's journal lists; nothing when it is not one that we wrote.
std::optional<std::vector<CommittedFile>> parseJournal(std::string_view bytes, pid_t process)
{
    if (!bytes.starts_with(kHeader))
        return std::nullopt;
    bytes.remove_prefix(kHeader.size());
    std::vector<std::string_view> fields;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        fields.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    if (fields.empty() || fields.size() % 3 != 0)
        return std::nullopt;
    std::vector<CommittedFile> files;
    for (std::size_t n = 0; n < fields.size(); n += 3) {
        const std::string_view target = fields[n];
        const std::string_view fresh = fields[n + 1];
        const std::string_view previous = fields[n + 2];
        if (!plainName(target) || !freshOf(fresh, process, target) ||
            (!previous.empty() && !freshOf(previous, process, target)))
            return std::nullopt;
        files.push_back({std::string(target), std::string(fresh), std::string(previous)});
    }
    return files;
}

void restoreFrom(const fs::path& journal, const std::vector<CommittedFile>& files)
{
    const std::string folder = journal.parent_path().string();
    rollBack(folder, files);
    unlink(journal.c_str());
    synchronise(folder, true);
    saveStep();
    for (const CommittedFile& file : files) {
        unlink((journal.parent_path() / file.fresh).c_str());
        if (!file.previous.empty())
            unlink((journal.parent_path() / file.previous).c_str());
    }
}

}  // namespace

std::string journalContent(std::span<const CommittedFile> files)
{
    std::string bytes(kHeader);
    for (const CommittedFile& file : files) {
        for (const std::string* name : {&file.target, &file.fresh, &file.previous}) {
            bytes += *name;
            bytes += '\0';
        }
    }
    return bytes;
}

void rollBack(const std::string& folder, std::span<const CommittedFile> files)
{
    const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
    for (const CommittedFile& file : files) {
        if (nameTaken((base / file.fresh).string()))
            continue;
        const fs::path target = base / file.target;
        if (file.previous.empty())
            unlink(target.c_str());
        else if (nameTaken((base / file.previous).string()))
            std::rename((base / file.previous).c_str(), target.c_str());
        saveStep();
    }
    synchronise(base.string(), true);
}

void restoreInterruptedCommit(const std::string& target)
{
    const fs::path path(followLinks(target).path);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string name = path.filename().string();
    std::vector<std::pair<fs::path, std::vector<CommittedFile>>> interrupted;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(folder, error)) {
        std::string_view owner;
        const std::string file = item.path().filename().string();
        const pid_t process = ownerOf(file, kJournalEnding, owner);
        if (process == 0 || !processGone(process))
            continue;
        const std::optional<std::string> bytes = smallFileContent(item.path());
        auto files = bytes ? parseJournal(*bytes, process) : std::nullopt;
        if (!files && bytes && owner == name)
            unlink(item.path().c_str());   // killed while being written: no rename had begun
        else if (files && std::any_of(files->begin(), files->end(), [&](const CommittedFile& f) { return f.target == name; }))
            interrupted.emplace_back(item.path(), std::move(*files));
    }
    for (const auto& [journal, files] : interrupted)
        restoreFrom(journal, files);
}

}  // namespace platform::saving
