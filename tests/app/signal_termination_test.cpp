// SIGTERM ends the program whatever questions are up: a process of this test program shows real
// dialogs, one after the other, and is sent SIGTERM while the first is open. It must end at once
// and cleanly, its edited timeline saved in place (auto-save on) and the second dialog never shown.
#include "app/quitting.h"
#include "core/files/file_paths.h"
#include "core/files_test_folder.h"
#include "core/window_types.h"
#include "platform/appkit/application.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_documents.h"
#include "timeline/documents/complete_opening.h"
#include "timeline/documents/timeline_file.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace signal_termination {

namespace fs = std::filesystem;

// Set in the process that shows the dialogs: the folder of its timeline and of its notes.
constexpr const char* kChildFolder = "QUILL_SIGTERM_CHILD_FOLDER";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void note(const fs::path& folder, const std::string& line)
{
    std::ofstream(folder / "notes.txt", std::ios::app) << line << '\n' << std::flush;
}

FSRef fileRef(const fs::path& path)
{
    FSRef ref{};
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
    EXPECT_EQ(FILE__Copy_NSString_to_FSRef(text.get(), &ref), 0);
    return ref;
}

// Waits for the process to end, at most for the bound; its wait status, or -1 when it did not end
// (it is then killed).
int waitForEnd(pid_t child, double boundSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(boundSeconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

// This program again, running only the child test (in no shard) with the folder given; its output
// goes to the log. -1 when it cannot be started, with the reason in `error`. The program is started
// through /proc/self/exe itself, not the path that link names: a build that replaces the program's
// file while it runs leaves that path naming a new file or none ("... (deleted)").
pid_t startChild(const fs::path& folder, const std::string& log, std::string& error)
{
    std::vector<std::string> variables{std::string(kChildFolder) + "=" + folder.string()};
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("GTEST_"))
            variables.emplace_back(*variable);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=SignalTerminationChild.*";
    char* arguments[] = {self.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        error = std::strerror(spawned);
        return -1;
    }
    return child;
}

TEST(SignalTermination, EndsThroughDialogsThatFollowEachOtherAfterSavingTheEditedTimeline)
{
    files_test::TemporaryFolder folder;
    const fs::path timeline = folder.path() / "Match.TLcodes";
    testsupport::writeOneInstanceTimeline(timeline);
    const std::string log = (folder.path() / "child.log").string();
    std::string error;
    const pid_t child = startChild(folder.path(), log, error);
    ASSERT_GT(child, 0) << error;

    const bool asking = testsupport::runUntil(
        [&] { return readFile(folder.path() / "notes.txt").find("first shown") != std::string::npos; },
        60 * testsupport::kSlowdown);
    if (!asking) {
        waitForEnd(child, 0);
        FAIL() << "the first dialog did not appear\n" << readFile(log);
    }
    kill(child, SIGTERM);
    const int status = waitForEnd(child, 60 * testsupport::kSlowdown);
    ASSERT_NE(status, -1) << "did not end on SIGTERM\n" << readFile(folder.path() / "notes.txt") << readFile(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << readFile(log);
    EXPECT_EQ(readFile(folder.path() / "notes.txt"), "first shown\nfirst closed: 1\nsecond: 1\nrun ended\n");

    const FSRef saved = fileRef(timeline);
    const auto reopened = timeline::Open_Timeline_File(&saved);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->count_number_of_instances_in_timeline(), 2) << "the instance added before SIGTERM";
}

// The process that SignalTermination starts: an edited timeline, then two questions in a row,
// each answered "OK" (0) or closed unanswered ("Cancel", 1).
TEST(SignalTerminationChild, AsksTwoQuestionsInARow)
{
    const char* given = std::getenv(kChildFolder);
    if (!given)
        GTEST_SKIP() << "started by SignalTermination";
    const fs::path folder = given;
    const ScopedPreference autoSave(CFSTR("Timeline"), CFSTR("auto_save_timeline_data"), true);
    KQInstall_Termination_Handler();
    FSRef file = fileRef(folder / "Match.TLcodes");
    NSWindow* window = nullptr;
    Open_A_Complete_TIMELINE_and_MOVIE_from_FILE(&file, 0, &window);
    auto* timeline = window ? static_cast<Time_Line__*>(Object_Ptr(window, TIMELINE_WINDOW)) : nullptr;
    ASSERT_NE(timeline, nullptr);
    timeline->Add_Instance(1, 3, 4, 0, 0);
    ASSERT_TRUE(timeline->changed_since_save() || timeline->instances_changed());

    platform::setPrompts(&platform::systemPrompts());
    const platform::Alert question{"Keep the clip?", "", {"OK", "Cancel"}};
    // Timers of the run loop wait while a dialog is up; the toolkit's fire in its loop.
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (!NSApplication::isModalLoopRunning())
            return;
        note(folder, "first shown");
        shown.stop();
    });
    shown.start(50);
    NSTimer::scheduledTimerWithTimeInterval(0, false, [&](NSTimer*) {
        note(folder, "first closed: " + std::to_string(platform::prompts().runAlert(question)));
        note(folder, "second: " + std::to_string(platform::prompts().runAlert(question)));
    });
    NSApplication::sharedApplication()->run();
    note(folder, "run ended");
}

}  // namespace signal_termination
