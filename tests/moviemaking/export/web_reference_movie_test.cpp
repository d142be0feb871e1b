// The web reference movie: its atoms byte by byte, names counted in UTF-8 bytes, and a file at the
// location replaced.
#include "moviemaking/export/web_reference_movie.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

UInt32 be32(const std::string& bytes, std::size_t at)
{
    UInt32 value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The atoms from the offset to the end, as "type size" in order, descending into the containers.
void walk(const std::string& bytes, std::size_t at, std::size_t end, std::vector<std::string>& atoms)
{
    while (at + 8 <= end) {
        const UInt32 size = be32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        atoms.push_back(type + " " + std::to_string(size));
        ASSERT_GE(size, 8u);
        ASSERT_LE(at + size, end);
        if (type == "moov" || type == "rmra" || type == "rmda")
            walk(bytes, at + 8, at + size, atoms);
        at += size;
    }
    EXPECT_EQ(at, end);
}

}  // namespace

TEST(WebReferenceMovieTest, ThreeAlternatesInTheirOrderWithTheirRatesAndChecks)
{
    const std::string bytes = KQWebReferenceMovieBytes("movied.m4v", "moviei.m4v", "moviec.3gp");
    EXPECT_EQ(bytes.size(), 233u);
    std::vector<std::string> atoms;
    walk(bytes, 0, bytes.size(), atoms);
    EXPECT_EQ(atoms, (std::vector<std::string>{"moov 233", "rmra 225", "rmda 55", "rdrf 31", "rmdr 16", "rmda 81",
                                               "rdrf 31", "rmdr 16", "rmvc 26", "rmda 81", "rdrf 31", "rmdr 16",
                                               "rmvc 26"}));
    // Alternate 1 is the "d" version at 2800; then the 3gp one at 11200, then the "i" one at 100000.
    const std::size_t first = 16, second = first + 55, third = second + 81;
    for (const auto& [at, name, rate] : {std::tuple{first, "movied.m4v", 2800u}, std::tuple{second, "moviec.3gp", 11200u},
                                         std::tuple{third, "moviei.m4v", 100000u}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bytes.substr(at + 8 + 12, 4), "url ");
        EXPECT_EQ(be32(bytes, at + 8 + 16), 11u);
        EXPECT_EQ(bytes.substr(at + 8 + 20, 11), std::string(name) + '\0');
        EXPECT_EQ(be32(bytes, at + 8 + 31 + 12), rate);
    }
    const std::size_t check = second + 8 + 31 + 16;
    EXPECT_EQ(bytes.substr(check + 8, 8), std::string("\0\0\0\0mobi", 8));
    EXPECT_EQ(bytes.substr(check + 16, 10), std::string("\0\0\0\1\0\0\0\1\0\1", 10));
}

TEST(WebReferenceMovieTest, NamesAreCountedInUtf8Bytes)
{
    const std::string bytes = KQWebReferenceMovieBytes("\xC3\xA9t\xC3\xA9" "d.m4v", "a", "b");   // "étéd.m4v": 10 bytes
    EXPECT_EQ(be32(bytes, 16 + 8), 21u + 10u);
    EXPECT_EQ(be32(bytes, 16 + 8 + 16), 11u);
}

TEST(WebReferenceMovieTest, SavingReplacesAFileAtTheLocation)
{
    const auto folder = std::filesystem::temp_directory_path() / ("qm_web_ref_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "movie.mov";
    std::ofstream(path) << std::string(1000, 'x');
    const auto cf = [](const std::string& text) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text)); };
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cf(path.string()).get(), kCFURLPOSIXPathStyle, false));
    save_web_movie(url.get(), cf("movied.m4v").get(), cf("moviei.m4v").get(), cf("moviec.3gp").get());
    std::ostringstream written;
    written << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(written.str(), KQWebReferenceMovieBytes("movied.m4v", "moviei.m4v", "moviec.3gp"));
    save_web_movie(nullptr, cf("a").get(), cf("b").get(), cf("c").get());   // logged, nothing written
    std::filesystem::remove_all(folder);
}
