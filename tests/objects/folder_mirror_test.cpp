// Mirroring a folder: what each update copies and announces.
#include "objects/folder_mirror.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/dictionary.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class FolderMirror : public testing::Test {
protected:
    FolderMirror()
    {
        root_ = fs::temp_directory_path() / ("folder_mirror_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(source());
        fs::create_directories(destination());
        mirror_.setP_sourceDirectory(source().string());
        mirror_.setP_destinationDirectory(destination().string());
        auto* centre = NSNotificationCenter::defaultCenter();
        tokens_[0] = centre->addObserver(kFileWasUpdatedNotification, &mirror_, [this](const NSNotification& notice) {
            auto* path = static_cast<CFStringRef>(CFDictionaryGetValue(notice.userInfo(), CFSTR("DestinationPath")));
            copied_.insert(fs::path(CFStringToUTF8(path)).lexically_relative(destination()).string());
        });
        tokens_[1] = centre->addObserver(kFinishedUpdatingDirectoryNotification, &mirror_,
                                         [this](const NSNotification&) { ++finished_; });
    }
    ~FolderMirror() override
    {
        for (auto token : tokens_)
            NSNotificationCenter::defaultCenter()->removeObserver(token);
        fs::remove_all(root_);
    }
    fs::path source() const { return root_ / "source"; }
    fs::path destination() const { return root_ / "destination"; }
    void write(const fs::path& relative, const std::string& text)
    {
        fs::create_directories((source() / relative).parent_path());
        std::ofstream(source() / relative) << text;
    }
    // The files copied by one update, which must end with its one finished notice.
    std::set<std::string> update()
    {
        copied_.clear();
        finished_ = 0;
        mirror_.f_updateDirectory();
        EXPECT_TRUE(testsupport::runUntil([this] { return finished_ > 0; }, 60));
        EXPECT_FALSE(mirror_.p_isUpdating());
        EXPECT_EQ(finished_, 1);
        return copied_;
    }
    std::string copyOf(const fs::path& relative) const
    {
        std::ifstream in(destination() / relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
    AsyncDirectoryUpdater_XB mirror_;
    std::set<std::string> copied_;
    int finished_ = 0;
    NSNotificationCenter::Token tokens_[2] = {};
};

TEST_F(FolderMirror, EachUpdateCopiesWhatIsNewOrChangedSinceTheLastScan)
{
    write("a.xml", "one");
    write("b.xml", "two");
    write("c.xml", "three");
    EXPECT_EQ(update(), (std::set<std::string>{"a.xml", "b.xml", "c.xml"}));
    EXPECT_EQ(copyOf("b.xml"), "two");
    EXPECT_EQ(update(), std::set<std::string>{}) << "nothing changed";

    // Same size, a later modification time.
    write("a.xml", "ONE");
    fs::last_write_time(source() / "a.xml", fs::last_write_time(source() / "a.xml") + std::chrono::seconds(5));
    // Another file of the same name, size and times: a new file number.
    const auto when = fs::last_write_time(source() / "b.xml");
    write("replacement", "TWO");
    fs::last_write_time(source() / "replacement", when);
    fs::rename(source() / "replacement", source() / "b.xml");
    EXPECT_EQ(update(), (std::set<std::string>{"a.xml", "b.xml"}));
    EXPECT_EQ(copyOf("a.xml"), "ONE");
    EXPECT_EQ(copyOf("b.xml"), "TWO");
}

TEST_F(FolderMirror, OnlyPathsBeginningWithAPrefixAreMirrored)
{
    mirror_.setP_prefixesOfFilesToUpdate({"_import_", "__import__"});
    write("__import__a.xml", "a");
    write("_import_b.xml", "b");
    write("x_import_c.xml", "c");
    write("sub/_import_d.xml", "d");
    EXPECT_EQ(update(), (std::set<std::string>{"__import__a.xml", "_import_b.xml"}));
}

TEST_F(FolderMirror, ASecondRequestDuringAnUpdateIsIgnored)
{
    write("a.xml", "a");
    copied_.clear();
    mirror_.f_updateDirectory();
    mirror_.f_updateDirectory();
    EXPECT_TRUE(testsupport::runUntil([this] { return !mirror_.p_isUpdating(); }, 60));
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(copied_, std::set<std::string>{"a.xml"});
}

TEST_F(FolderMirror, ANewSourceIsCopiedWholeAndFailuresEndTheUpdateCleanly)
{
    write("a.xml", "a");
    update();
    const fs::path other = root_ / "other";
    fs::create_directories(other / "sub");
    std::ofstream(other / "a.xml") << "other";
    std::ofstream(other / "sub" / "b.xml") << "b";
    mirror_.setP_sourceDirectory(other.string());
    // The destination has no "sub" folder: that copy fails and is not announced.
    EXPECT_EQ(update(), std::set<std::string>{"a.xml"});
    EXPECT_EQ(copyOf("a.xml"), "other");
    EXPECT_FALSE(fs::exists(destination() / "sub"));

    mirror_.setP_sourceDirectory((root_ / "missing").string());
    EXPECT_EQ(update(), std::set<std::string>{});
    mirror_.setP_sourceDirectory(source().string());
    write("c.xml", "c");
    EXPECT_EQ(update(), (std::set<std::string>{"a.xml", "c.xml"}));
}

}  // namespace
