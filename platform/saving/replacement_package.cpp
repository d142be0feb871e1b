// Packages built beside their target and switched with it by one exchange of names.
#include "platform/saving/replacement_package.h"

#include "platform/saving/link_target.h"
#include "platform/saving/replacement_file.h"
#include "platform/saving/save_steps.h"
#include "platform/saving/sibling_names.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::saving {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAsideEnding = ".old";

std::atomic<bool> sExchangeRefused{false};

// Exchanges the two names; false (errno set) where the file system cannot.
bool exchangeNames(const std::string& one, const std::string& other)
{
    if (sExchangeRefused) {
        errno = EINVAL;
        return false;
    }
    return renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0;
}

// The siblings of target with the ending whose process is gone.
std::vector<fs::path> leftByGoneProcesses(const fs::path& target, std::string_view ending)
{
    std::vector<fs::path> found;
    std::error_code error;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (const auto& item : fs::directory_iterator(folder, error)) {
        std::string_view owner;
        const std::string file = item.path().filename().string();
        const pid_t pid = ownerOf(file, ending, owner);
        if (pid != 0 && owner == target.filename().string() && fs::is_directory(item.symlink_status(error)) &&
            processGone(pid))
            found.push_back(item.path());
    }
    return found;
}

}  // namespace

void refuseNameExchange(bool refused)
{
    sExchangeRefused = refused;
}

void restoreInterruptedPackage(const std::string& linked)
{
    const std::string target = followLinks(linked).path;
    if (nameTaken(target))
        return;
    for (const fs::path& aside : leftByGoneProcesses(target, kAsideEnding)) {
        if (std::rename(aside.c_str(), target.c_str()) == 0) {
            synchroniseParent(target);
            saveStep();
            return;
        }
    }
}

ReplacementPackage::ReplacementPackage(std::string target) : target_(std::move(target))
{
    restoreInterruptedPackage(target_);
    const LinkTarget followed = followLinks(target_);
    target_ = followed.path;
    if (followed.error != 0) {
        errno = followed.error;
        return;
    }
    std::error_code error;
    for (std::string_view ending : {kFreshEnding, kAsideEnding})
        for (const fs::path& stray : leftByGoneProcesses(target_, ending))
            fs::remove_all(stray, error);
    path_ = freshSibling(target_);
    valid_ = fs::create_directory(path_, error);
    if (valid_)
        saveStep();
}

ReplacementPackage::~ReplacementPackage()
{
    std::error_code error;
    if (valid_)
        fs::remove_all(path_, error);
}

bool ReplacementPackage::folderFor(const std::string& name)
{
    std::error_code error;
    const fs::path folder = (fs::path(path_) / name).parent_path();
    fs::create_directories(folder, error);
    return valid_ && fs::is_directory(fs::symlink_status(folder, error));
}

bool ReplacementPackage::write(const std::string& name, const std::string& bytes)
{
    if (!folderFor(name))
        return false;
    ReplacementFile file((fs::path(path_) / name).string(), StaleReplacements::clearedByCaller);
    return file.write(bytes) && file.commit();
}

bool ReplacementPackage::keep(const std::string& source, const std::string& name)
{
    if (!folderFor(name))
        return false;
    std::error_code error;
    const fs::path to = fs::path(path_) / name;
    const fs::file_status status = fs::symlink_status(source, error);
    bool kept = false;
    if (fs::is_symlink(status)) {
        fs::copy_symlink(source, to, error);
        kept = !error;
    } else if (fs::is_directory(status)) {
        kept = fs::create_directory(to, source, error);
        for (const auto& item : fs::directory_iterator(source, error))
            kept = kept && keep(item.path().string(), (fs::path(name) / item.path().filename()).string());
        kept = kept && !error;
    } else if (fs::is_regular_file(status)) {
        fs::create_hard_link(source, to, error);
        if (error) {
            ReplacementFile copy(to.string(), StaleReplacements::clearedByCaller);
            kept = copy.copyFrom(source) && copy.commit();
        } else {
            kept = true;
        }
    }
    saveStep();
    return kept;
}

bool ReplacementPackage::flushFolders()
{
    std::error_code error;
    bool flushed = true;
    for (auto item = fs::recursive_directory_iterator(path_, error); !error && item != fs::recursive_directory_iterator();
         item.increment(error)) {
        if (item->is_directory(error) && !item->is_symlink(error))
            flushed = synchronise(item->path().string(), true) && flushed;
    }
    flushed = !error && synchronise(path_, true) && flushed;
    saveStep();
    return flushed;
}

bool ReplacementPackage::switchIntoPlace()
{
    if (!nameTaken(target_))
        return std::rename(path_.c_str(), target_.c_str()) == 0;
    if (exchangeNames(path_, target_))
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    const std::string aside = freshSibling(target_, kAsideEnding);
    if (std::rename(target_.c_str(), aside.c_str()) != 0)
        return false;
    saveStep();
    if (std::rename(path_.c_str(), target_.c_str()) != 0) {
        std::rename(aside.c_str(), target_.c_str());
        return false;
    }
    path_ = aside;
    return true;
}

bool ReplacementPackage::commit()
{
    if (!valid_)
        return false;
    struct stat old;
    if (stat(target_.c_str(), &old) == 0 && S_ISDIR(old.st_mode))
        chmod(path_.c_str(), old.st_mode & 07777);
    const bool hadTarget = nameTaken(target_);
    if (!flushFolders() || !switchIntoPlace())
        return false;
    valid_ = false;
    synchroniseParent(target_);
    saveStep();
    if (hadTarget) {
        std::error_code error;
        fs::remove_all(path_, error);
        saveStep();
    }
    return true;
}

}  // namespace platform::saving
