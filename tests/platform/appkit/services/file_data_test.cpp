// Reading whole files: only a regular file is read, at once refused otherwise (a named pipe with
// no writer, a device, a folder, a file of /proc), and never more than the bound.
#include "platform/appkit/services/file_data.h"

#include "core/files_test_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using platform::FileReadFailure;

namespace {

class FileData : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    files_test::TemporaryFolder temp_;
    const fs::path& folder_ = temp_.path();
};

TEST_F(FileData, OnlyRegularFilesAreReadAndEverythingElseIsRefusedAtOnce)
{
    std::ofstream(folder_ / "Match.TLcodes", std::ios::binary) << "timeline";
    ASSERT_EQ(mkfifo((folder_ / "Pipe.TLcodes").c_str(), 0600), 0);
    fs::create_directory(folder_ / "Folder.GZmOrg");
    fs::create_symlink(folder_ / "Pipe.TLcodes", folder_ / "Link.GZtxt");
    const struct {
        fs::path path;
        FileReadFailure failure;
    } cases[] = {
        {folder_ / "Match.TLcodes", FileReadFailure::none},
        {folder_ / "Pipe.TLcodes", FileReadFailure::notAFile},
        {folder_ / "Link.GZtxt", FileReadFailure::notAFile},
        {folder_ / "Folder.GZmOrg", FileReadFailure::folder},
        {folder_ / "Missing.GZmatx", FileReadFailure::missing},
        {"/dev/zero", FileReadFailure::notAFile},
        {"/proc/self/mem", FileReadFailure::systemFile},
        {"/proc/self/status", FileReadFailure::systemFile},
        {"", FileReadFailure::missing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::regularFileReadFailure(c.path), c.failure) << c.path;
        std::string bytes = "left over";
        EXPECT_EQ(platform::readRegularFile(c.path, 1 << 20, bytes), c.failure) << c.path;
        EXPECT_EQ(bytes, c.failure == FileReadFailure::none ? "timeline" : "") << c.path;
        FileReadFailure failure = FileReadFailure::none;
        const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(c.path, 1 << 20, &failure));
        EXPECT_EQ(failure, c.failure) << c.path;
        EXPECT_EQ(data.get() != nullptr, c.failure == FileReadFailure::none) << c.path;
    }
}

TEST_F(FileData, ADescriptorOfARegularFileReadsWithoutWaitingFlags)
{
    std::ofstream(folder_ / "a", std::ios::binary) << "abc";
    const int fd = platform::openRegularFileForReading(folder_ / "a");
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    char bytes[4] = {};
    EXPECT_EQ(read(fd, bytes, sizeof bytes), 3);
    close(fd);
    FileReadFailure failure = FileReadFailure::none;
    EXPECT_EQ(platform::openRegularFileForReading(folder_ / "b", &failure), -1);
    EXPECT_EQ(failure, FileReadFailure::missing);
}

TEST_F(FileData, AFileLargerThanTheBoundIsRefusedWithoutBeingRead)
{
    // A sparse file of 2 GiB: a reader that read it whole would hold gigabytes.
    const fs::path large = folder_ / "large.GZmOrg";
    std::ofstream(large, std::ios::binary) << "start";
    fs::resize_file(large, 2ull << 30);
    std::string bytes;
    EXPECT_EQ(platform::readRegularFile(large, 256u << 20, bytes), FileReadFailure::tooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(bytes.capacity() < (1u << 20), true) << "nothing is held after a refusal";

    std::ofstream(folder_ / "exact", std::ios::binary) << "12345";
    EXPECT_EQ(platform::readRegularFile(folder_ / "exact", 5, bytes), FileReadFailure::none);
    EXPECT_EQ(bytes, "12345");
    EXPECT_EQ(platform::readRegularFile(folder_ / "exact", 4, bytes), FileReadFailure::tooLarge);
}

// A reader that tells its files by their first bytes: a file of 8 MiB that starts otherwise is
// handed over after its first read, one that starts right is read whole.
TEST_F(FileData, AFileWhoseFirstBytesAreNotTheReadersIsNotReadWhole)
{
    const auto startsWithMagic = [](const UInt8* bytes, std::size_t count) {
        return count < 4 || std::string_view(reinterpret_cast<const char*>(bytes), 4) == "MAGI";
    };
    const std::size_t size = 8u << 20;
    for (const std::string start : {"MAGIC", "OTHER"}) {
        const fs::path path = folder_ / "document";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << start;
        fs::resize_file(path, size);
        FileReadFailure failure = FileReadFailure::readError;
        const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, CFIndex(size), &failure, startsWithMagic));
        ASSERT_TRUE(data);
        EXPECT_EQ(failure, FileReadFailure::none);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), start.size()), start);
        if (start == "MAGIC")
            EXPECT_EQ(CFDataGetLength(data.get()), CFIndex(size));
        else
            EXPECT_LE(CFDataGetLength(data.get()), CFIndex(64 << 10));
    }
}

TEST_F(FileData, AnUnreadableFileIsRefusedAsSuch)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    std::ofstream(folder_ / "secret", std::ios::binary) << "x";
    fs::permissions(folder_ / "secret", fs::perms::none);
    EXPECT_EQ(platform::regularFileReadFailure(folder_ / "secret"), FileReadFailure::accessDenied);
}

}  // namespace
