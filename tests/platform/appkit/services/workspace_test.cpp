// Opening a file with the desktop's default application: the desktop's opener (a stand-in on the
// PATH here) is handed the file's URL, and an opener that finds no application is told afterwards.
#include "platform/appkit/services/workspace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class OpenWithDefaultApplication : public testing::Test {
protected:
    OpenWithDefaultApplication()
    {
        fs::create_directories(root_ / "bin");
        std::ofstream(file_) << "%PDF-1.4\n";
        path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (root_ / "bin").c_str(), 1);
    }
    ~OpenWithDefaultApplication() override
    {
        setenv("PATH", path_.c_str(), 1);
        fs::remove_all(root_);
    }

    // An opener that writes down its argument and ends with the status.
    void opener(int status) const
    {
        const fs::path program = root_ / "bin" / "xdg-open";
        std::ofstream(program) << "#!/bin/sh\necho \"$1\" >\"" << given_.string() << "\"\nexit " << status << "\n";
        fs::permissions(program, fs::perms(0755));
    }
    std::string given() const
    {
        std::string line;
        std::getline(std::ifstream(given_), line);
        return line;
    }

    const fs::path root_ = fs::temp_directory_path() / ("open-default-" + std::to_string(::getpid()));
    const fs::path file_ = root_ / "Manual guide.pdf";
    const fs::path given_ = root_ / "given.txt";
    std::string path_;
};

TEST_F(OpenWithDefaultApplication, AnOpenerThatFindsNoApplicationIsToldAfterwards)
{
    struct Case {
        int status;
        bool told;
    } cases[] = {{0, false}, {3, true}, {4, true}};
    for (const Case& c : cases) {
        opener(c.status);
        fs::remove(given_);
        bool told = false;
        bool ended = false;
        ASSERT_TRUE(platform::openWithDefaultApplication(file_.string(), [&] { told = true; })) << c.status;
        // The opener's end is seen once it has written down its argument and exited.
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired() && !told && !ended;) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            ended = given() == "file://" + root_.string() + "/Manual%20guide.pdf" && c.status == 0;
        }
        for (int i = 0; i < 20 && !told; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(given(), "file://" + root_.string() + "/Manual%20guide.pdf") << c.status;
        EXPECT_EQ(told, c.told) << c.status;
    }
}

TEST_F(OpenWithDefaultApplication, NoOpenerOnThePathIsRefusedAtOnce)
{
    bool told = false;
    EXPECT_FALSE(platform::openWithDefaultApplication(file_.string(), [&] { told = true; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

}  // namespace
