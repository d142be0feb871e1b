// Saves killed at each step in turn: the save runs in a child process that ends at its n-th step
// (platform/saving/save_steps.h), for n = 1, 2, ... until a save runs through, and the test looks at
// what each kill left. Also a snapshot of a file or folder tree, to compare documents whole.
#pragma once

#include "platform/appkit/quiet_threads.h"
#include "platform/saving/save_steps.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace testsupport {

// Runs save() killed at step 1, 2, ... and then whole; after each run, check(killedAt) looks at
// the result (killedAt 0: the save ran through). The number of steps of a whole save; 0 when a
// save failed or no step was counted.
template <typename Save, typename Check>
unsigned killAtEveryStep(Save save, Check check)
{
    constexpr int kKilled = 86;
    for (unsigned at = 1; at < 100'000; ++at) {
        const pid_t child = [] {
            const platform::QuietThreads quiet;
            return fork();
        }();
        if (child == 0) {
            platform::saving::setSaveStepHook([at](unsigned step) {
                if (step == at)
                    _exit(kKilled);
            });
            _exit(save() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        const bool killed = WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
        if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ADD_FAILURE() << "the save failed when stopped at step " << at;
            return 0;
        }
        SCOPED_TRACE(killed ? "killed at step " + std::to_string(at) : "whole save");
        check(killed ? at : 0);
        if (!killed)
            return at - 1;
    }
    return 0;
}

// Every file under path (or the file itself, as ""), by relative name, with its bytes; folders
// as "<name>/". Empty when nothing is there.
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::map<std::string, std::string> tree;
    std::error_code error;
    if (fs::is_regular_file(fs::symlink_status(path, error))) {
        tree[""] = bytes(path);
        return tree;
    }
    for (auto item = fs::recursive_directory_iterator(path, error); !error && item != fs::recursive_directory_iterator();
         item.increment(error)) {
        const std::string name = item->path().lexically_relative(path).string();
        if (item->is_directory())
            tree[name + "/"] = "";
        else
            tree[name] = bytes(item->path());
    }
    return tree;
}

}  // namespace testsupport
