// Saves killed at each step in turn: the save runs in a child process that ends at its n-th step
// (platform/saving/save_steps.h), for n = 1, 2, ... until a save runs through, and the test looks at
// what each kill left. Also a snapshot of a file or folder tree, to compare documents whole, and
// the check that a document is its old or its new version, whole, after a kill at every step.
#pragma once

#include "platform/appkit/services/quiet_threads.h"
#include "platform/saving/save_steps.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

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
// as "<name>/". Empty when nothing is there. A link at path is followed.
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    const auto bytes = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::map<std::string, std::string> tree;
    std::error_code error;
    if (fs::is_regular_file(fs::status(path, error))) {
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

// A document saved for the kill test: where it is saved, a save of its first (1) or second (2)
// version, the files that each save writes anew (ids or times made at the save), compared as
// present only, and what a reader does when it opens the document (true when it opened), where it
// does more than read.
struct SavedDocument {
    const char* name;
    std::filesystem::path target;
    std::function<bool(int version)> save;
    std::vector<std::string> madeAnew = {};
    std::function<bool()> open = {};
};

// Whether a name in a tree is, or lies in, a hidden file or folder.
inline bool isHiddenName(const std::string& name)
{
    return name.starts_with('.') || name.find("/.") != std::string::npos;
}

// Saves the first version, then the second killed at every step: after each kill the document is
// the first version or the second, whole; after the whole save it is the second, with nothing left
// inside or beside it. Hidden files that a killed save leaves inside a package are the next save's
// to remove. alsoAfterEach looks at what else each run left. The number of steps of the whole save.
inline unsigned expectWholeAfterEveryKill(const SavedDocument& document, const std::function<void()>& alsoAfterEach = {})
{
    using Tree = std::map<std::string, std::string>;
    const auto tree = [&](bool withHidden) {
        Tree files = treeOf(document.target);
        for (const std::string& name : document.madeAnew)
            if (auto made = files.find(name); made != files.end())
                made->second.clear();
        if (!withHidden)
            std::erase_if(files, [](const auto& file) { return isHiddenName(file.first); });
        return files;
    };
    EXPECT_TRUE(document.save(1));
    const Tree previous = tree(true);
    std::vector<Tree> afterKills;
    const unsigned steps = killAtEveryStep([&] { return document.save(2); },
                                           [&](unsigned killedAt) {
                                               if (alsoAfterEach)
                                                   alsoAfterEach();
                                               if (killedAt == 0)
                                                   return;
                                               if (document.open) {
                                                   EXPECT_TRUE(document.open()) << "killed at step " << killedAt;
                                               }
                                               afterKills.push_back(tree(false));
                                           });
    const Tree saved = tree(true);
    EXPECT_NE(saved, previous);
    EXPECT_EQ(saved, tree(false)) << "left inside the document";
    unsigned damaged = 0;
    for (std::size_t step = 0; step < afterKills.size(); ++step)
        if (afterKills[step] != previous && afterKills[step] != saved) {
            ++damaged;
            ADD_FAILURE() << "damaged after a kill at step " << step + 1;
        }
    std::vector<std::string> beside;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(document.target.parent_path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{document.target.filename().string()}) << "left beside the document";
    std::printf("%-24s %u steps killed, %u damaged\n", document.name, steps, damaged);
    return steps;
}

// The same for a document saved through a symbolic link: its first version is moved into a folder
// of its own beside its folder ("<folder> linked") and a link to it takes its place; each save
// through the link, killed at every step, leaves the document there old or new, whole, and the
// link a link to it.
inline unsigned expectWholeThroughLinkAfterEveryKill(const SavedDocument& document)
{
    namespace fs = std::filesystem;
    const fs::path place = document.target.parent_path();
    const fs::path linked = place.parent_path() / (place.filename().string() + " linked") / document.target.filename();
    fs::remove_all(linked.parent_path());
    EXPECT_TRUE(document.save(1));
    fs::create_directories(linked.parent_path());
    fs::rename(document.target, linked);
    const fs::path link = fs::path("..") / linked.parent_path().filename() / linked.filename();
    fs::create_symlink(link, document.target);
    SavedDocument throughLink = document;
    throughLink.target = linked;
    const unsigned steps = expectWholeAfterEveryKill(throughLink, [&] {
        std::error_code error;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(document.target, error))) << "the link was replaced";
        EXPECT_EQ(fs::read_symlink(document.target, error), link);
        std::vector<std::string> beside;
        for (const fs::directory_entry& entry : fs::directory_iterator(place))
            beside.push_back(entry.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string>{document.target.filename().string()}) << "left beside the link";
    });
    fs::remove(document.target);
    fs::remove_all(linked.parent_path());
    return steps;
}

}  // namespace testsupport
