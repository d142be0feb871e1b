// The program's own scripts: found in the resource folder only, run with their arguments as they
// are, and silent when missing or failing.
#include "moviemaking/export/script_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class ScriptRunnerTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string writeScript(const char* name, const std::string& body)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }

    static std::string contents(const fs::path& path)
    {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    fs::path folder_;
};

TEST_F(ScriptRunnerTest, ArgumentsReachTheScriptAsTheyAreAndItIsWaitedFor)
{
    const std::string script = writeScript("echo", "sleep 0.2\nprintf '%s\\n' \"$@\" > \"$1.out\"\n");
    const std::string out = (folder_ / "args").string();
    const std::string hostile = "a b; touch " + (folder_ / "pwned").string() + " $(id)";
    KQAppleScriptRunner::runScriptFromPath(script, {out, hostile});
    EXPECT_EQ(contents(out + ".out"), out + "\n" + hostile + "\n") << "written before the call returned";
    EXPECT_FALSE(fs::exists(folder_ / "pwned"));
}

TEST_F(ScriptRunnerTest, MissingAndFailingScriptsAreSilent)
{
    KQAppleScriptRunner::runScriptFromPath((folder_ / "absent").string());
    KQAppleScriptRunner::runScriptFromPath(writeScript("fails", "exit 3\n"));
    KQAppleScriptRunner::runScriptFromPath((folder_ / "not a script").string(), {"x"});
    EXPECT_FALSE(KQAppleScriptRunner::scriptPath("SyncDevices")) << "the program ships none";
    KQAppleScriptRunner::runFromDefaultScriptLocation({folder_.string()});
}

}  // namespace
