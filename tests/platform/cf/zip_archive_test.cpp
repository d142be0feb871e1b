#include "platform/cf/zip_archive.h"

#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What python's zipfile makes of the archive: its integrity check, then per entry the name, the
// compression type and the bytes' length and sum.
std::string unzipListing(const fs::path& archive)
{
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print('bad', z.testzip())\n"
        "for i in z.infolist():\n"
        "    d = z.read(i)\n"
        "    print(i.filename, i.compress_type, len(d), sum(d))\n";
    const std::string command = "python3 -c \"" + script + "\" '" + archive.string() + "' 2>&1";
    return testsupport::commandOutput(command);
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class ZipArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("zip_archive_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Export 1" / "files");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(ZipArchive, StoresTheFolderTreeUncompressedUnderItsOwnName)
{
    writeFile(root / "Export 1" / "metadata.json", "[{\"data\": \"a.xml\"}]");
    writeFile(root / "Export 1" / "files" / "a.xml", "<xml/>");
    std::string movie(200000, '\0');
    for (std::size_t i = 0; i < movie.size(); ++i)
        movie[i] = static_cast<char>(i * 7 % 251);
    writeFile(root / "Export 1" / "files" / "a.mov", movie);
    writeFile(root / "Export 1" / "files" / "empty", "");
    fs::create_symlink("/etc/passwd", root / "Export 1" / "files" / "link");

    const fs::path archive = root / "Export 1.gzzip";
    ASSERT_EQ(platform::writeStoredZipOfFolder(root.string(), "Export 1", archive.string()), "");

    const auto line = [](const std::string& name, const std::string& bytes) {
        long sum = 0;
        for (unsigned char c : bytes)
            sum += c;
        return name + " 0 " + std::to_string(bytes.size()) + " " + std::to_string(sum) + "\n";
    };
    EXPECT_EQ(unzipListing(archive), "bad None\n" + line("Export 1/", "") + line("Export 1/files/", "")
                                         + line("Export 1/files/a.mov", movie) + line("Export 1/files/a.xml", "<xml/>")
                                         + line("Export 1/files/empty", "")
                                         + line("Export 1/metadata.json", "[{\"data\": \"a.xml\"}]"));
    EXPECT_FALSE(fs::exists(root / "Export 1.gzzip.partial"));
}

TEST_F(ZipArchive, AMissingFolderIsReportedAndLeavesNoArchive)
{
    const fs::path archive = root / "gone.gzzip";
    const std::string failure = platform::writeStoredZipOfFolder(root.string(), "gone", archive.string());
    EXPECT_NE(failure.find("gone"), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_FALSE(fs::exists(root / "gone.gzzip.partial"));
}

}  // namespace
