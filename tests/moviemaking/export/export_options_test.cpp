// The export options file: written, read back, cut at the first missing value, and refused when
// it is no dictionary.
#include "moviemaking/export/export_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ExportOptionsTest : public testing::Test {
protected:
    ExportOptionsTest() : path((fs::temp_directory_path() / ("options-" + std::to_string(getpid()) + ".plist")).string()) {}
    ~ExportOptionsTest() override { fs::remove(path); }

    static ExportOptions full()
    {
        ExportOptions options;
        options.movie_type = 0x4D344648;   // a four-character code
        options.manufacturer_type = 0x68696E74;
        options.movie_settings = std::vector<UInt8>{0, 1, 2, 255};
        options.movie_extension = "mov";
        options.clipwright_path = "/packages/Game é.qmp/MOVIE DATA folder";
        options.hint_settings = std::vector<UInt8>{9, 8};
        options.flatten_export = true;
        options.audio_offset = -0.125;
        options.transfer_sound_tracks = false;
        return options;
    }

    std::string path;
};

TEST_F(ExportOptionsTest, EveryValueSurvivesTheFile)
{
    ASSERT_TRUE(writeExportOptionsFile(full(), path));
    EXPECT_EQ(readExportOptionsFile(path), full());

    // A new file honours the umask.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(ExportOptionsTest, WritingStopsAtTheFirstMissingValue)
{
    struct Case {
        void (*drop)(ExportOptions&);
        int kept;   // values of the writers' order that remain
    };
    const Case cases[] = {
        {[](ExportOptions& o) { o.movie_type.reset(); }, 0},
        {[](ExportOptions& o) { o.clipwright_path.reset(); }, 2},
        {[](ExportOptions& o) { o.audio_offset.reset(); }, 4},
        {[](ExportOptions& o) { o.hint_settings.reset(); }, 7},
    };
    for (const auto& c : cases) {
        ExportOptions written = full();
        c.drop(written);
        ASSERT_TRUE(writeExportOptionsFile(written, path));
        auto read = readExportOptionsFile(path);
        ASSERT_TRUE(read);
        const bool present[] = {read->movie_type.has_value(),     read->movie_extension.has_value(),
                                read->clipwright_path.has_value(), read->flatten_export.has_value(),
                                read->audio_offset.has_value(),    read->transfer_sound_tracks.has_value(),
                                read->movie_settings.has_value(),  read->hint_settings.has_value()};
        for (int index = 0; index < 8; ++index)
            EXPECT_EQ(present[index], index < c.kept) << "case kept " << c.kept << ", value " << index;
        EXPECT_EQ(read->manufacturer_type, written.manufacturer_type);   // outside the writers' order
    }
}

TEST_F(ExportOptionsTest, OptionsWithoutThePackageKeysKeepTheirSettings)
{
    ExportOptions movieLayer;
    movieLayer.movie_type = 0x4D6F6F56;   // a four-character code
    movieLayer.movie_extension = "mov";
    movieLayer.movie_settings = std::vector<UInt8>{0, 1, 2, 255};
    ASSERT_TRUE(writeExportOptionsFile(movieLayer, path));
    EXPECT_EQ(readExportOptionsFile(path), movieLayer);
}

TEST_F(ExportOptionsTest, FilesThatAreNoOptionsAreRefusedOrReadAsMissingValues)
{
    EXPECT_FALSE(readExportOptionsFile(path + ".absent"));
    // A named pipe in its place is refused at once instead of waiting for a writer.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(readExportOptionsFile(path));
    fs::remove(path);
    const std::pair<const char*, bool> files[] = {
        {"not a property list", false},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>", false},
        {"<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>movie_type</key><string>MooV</string>"
         "<key>flatten_export</key><integer>1</integer><key>audio_offset</key><integer>2</integer></dict></plist>",
         true},
    };
    for (const auto& [text, readable] : files) {
        std::ofstream(path) << text;
        auto options = readExportOptionsFile(path);
        ASSERT_EQ(options.has_value(), readable) << text;
        if (options) {
            EXPECT_FALSE(options->movie_type);       // a string is no code
            EXPECT_FALSE(options->flatten_export);   // an integer is no Boolean
            EXPECT_EQ(options->audio_offset, 2.0);   // a whole number of seconds is fine
        }
    }
}

}  // namespace
