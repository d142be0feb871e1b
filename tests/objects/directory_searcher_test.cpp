// The channel between threads and the folder walk that reports through it.
#include "objects/directory_searcher.h"
#include "platform/appkit/services/package_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(Channel, ABufferedSenderGoesOnAndValuesComeInOrder)
{
    XBChannel<int> channel(true);
    for (int n = 1; n <= 3; ++n)
        channel.send(n);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(channel.receive(), n);
}

TEST(Channel, AnUnbufferedSenderWaitsUntilItsValueIsTaken)
{
    XBChannel<int> channel(false);
    std::atomic<bool> sent = false;
    std::thread sender([&] {
        channel.send(7);
        sent = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(sent) << "returned before anything was received";
    EXPECT_EQ(channel.receive(), 7);
    sender.join();
    EXPECT_TRUE(sent);
}

TEST(Channel, ATimedReceiveGivesUpOnlyWhenNothingCame)
{
    XBChannel<int> channel(true);
    const auto begun = std::chrono::steady_clock::now();
    EXPECT_EQ(channel.tryReceiveUntil(begun + 200ms), std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - begun, 200ms);

    std::thread sender([&] { channel.send(3); });
    EXPECT_EQ(channel.tryReceiveUntil(std::chrono::steady_clock::now() + 60s), 3);
    sender.join();
}

class DirectorySearch : public testing::Test {
protected:
    DirectorySearch()
    {
        root_ = fs::temp_directory_path() / ("directory_search_" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        platform::setPackageFolderExtensions({"TLpackage"});
    }
    ~DirectorySearch() override
    {
        platform::setPackageFolderExtensions({});
        fs::remove_all(root_);
    }
    void file(const fs::path& relative)
    {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }
    // What a walk of the root reports, relative to the root, up to the end marker.
    std::multiset<std::string> found(const XBDirectorySearcherCriteriaProtocol* criteria, fs::path folder = {})
    {
        auto channel = std::make_shared<SearchChannel>(true);
        XBDirectorySearcher searcher(channel, folder.empty() ? root_ : folder, criteria);
        searcher.start();
        std::multiset<std::string> items;
        for (fs::path item = channel->receive(); !item.empty(); item = channel->receive())
            items.insert(item.lexically_relative(root_).string());
        return items;
    }
    fs::path root_;
};

TEST_F(DirectorySearch, StandardCriteriaChooseItemsByExtensionKindAndVisibility)
{
    file("a.TLcodes");
    file("sub/b.TLcodes");
    file("sub/c.txt");
    file(".hidden.TLcodes");
    file(".hiddenfolder/d.TLcodes");
    file("match.TLpackage/inside.TLcodes");
    fs::create_directories(root_ / "folder.TLcodes");
    file("noextension");

    XBDirectorySearcherCriteria codes;
    codes.fileExtensionsToFind = {"TLcodes"};
    EXPECT_EQ(found(&codes), (std::multiset<std::string>{"a.TLcodes", "sub/b.TLcodes"}));

    XBDirectorySearcherCriteria packages;
    packages.fileExtensionsToFind = {"TLpackage"};
    packages.findDirectories = true;
    EXPECT_EQ(found(&packages), (std::multiset<std::string>{"match.TLpackage"}))
        << "the package is reported, not searched";
    packages.searchPackageDirectories = true;
    packages.fileExtensionsToFind.insert("TLcodes");
    packages.findFiles = false;
    EXPECT_EQ(found(&packages), (std::multiset<std::string>{"match.TLpackage", "folder.TLcodes"}));

    XBDirectorySearcherCriteria hidden;
    hidden.fileExtensionsToFind = {"TLcodes"};
    hidden.searchHiddenURLs = true;
    EXPECT_EQ(found(&hidden),
              (std::multiset<std::string>{"a.TLcodes", "sub/b.TLcodes", ".hidden.TLcodes", ".hiddenfolder/d.TLcodes"}));

    XBDirectorySearcherCriteria bare;
    bare.fileExtensionsToFind = {""};
    EXPECT_EQ(found(&bare), (std::multiset<std::string>{"noextension"}));
}

TEST_F(DirectorySearch, ALinkToAnAncestorIsNotFollowedAndOtherLinksAre)
{
    file("sub/a.TLcodes");
    file("elsewhere/b.TLcodes");
    fs::create_directory_symlink("..", root_ / "sub" / "up");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "sub" / "across");
    XBDirectorySearcherCriteria codes;
    codes.fileExtensionsToFind = {"TLcodes"};
    // The link across reports its target's contents under the target's path.
    EXPECT_EQ(found(&codes), (std::multiset<std::string>{"sub/a.TLcodes", "elsewhere/b.TLcodes", "elsewhere/b.TLcodes"}));
}

TEST_F(DirectorySearch, WithoutCriteriaEverythingIsReportedAndAMissingFolderGivesOnlyTheEnd)
{
    file("x/y.txt");
    EXPECT_EQ(found(nullptr), (std::multiset<std::string>{".", "x", "x/y.txt"}));
    EXPECT_TRUE(found(nullptr, root_ / "missing").empty());
}

}  // namespace
