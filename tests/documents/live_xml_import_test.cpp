// The live XML import: the folder's change value, the copy of the files meant for import (regular
// files only), the periodic check and the import of the copied files into the front timeline,
// where a file that cannot be read is skipped and the files after it still come in.
#include "../importers/import_timelines_fixture.h"

#include "documents/live_xml_import.h"

#include "core/time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/time.h>

namespace fs = std::filesystem;

namespace {

std::string editList(const char* row, double start)
{
    return "<file>\r<ALL_INSTANCES>\r<instance>\r<ID>1</ID>\r<start>" + std::to_string(start) + "</start>\r<end>" +
           std::to_string(start + 2) + "</end>\r<code>" + row + "</code>\r</instance>\r</ALL_INSTANCES>\r</file>\r";
}

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

class LiveXMLImport : public ImportTimelinesTest {
protected:
    LiveXMLImport()
    {
        shared_ = fs::temp_directory_path() / "live shared";
        fs::remove_all(shared_);
        fs::create_directories(shared_);
        temporary_ = XML_IMPORT__Temporary_Folder();
        for (const auto& entry : fs::directory_iterator(temporary_))
            fs::remove_all(entry.path());
        XML_IMPORT__Set_Watched_Folder(shared_.string());
        XML_IMPORT__Forget_Folder_Change_Value();
    }
    ~LiveXMLImport() override { XML_IMPORT__Set_Watched_Folder(""); }

    fs::path shared_;
    fs::path temporary_;
};

TEST_F(LiveXMLImport, TheChangeValueMovesWithTheFolderEntries)
{
    double remembered = 0;
    EXPECT_EQ(FILE__Directory_has_contents_Changed("/nonexistent/folder", remembered), 0);
    EXPECT_EQ(remembered, 0) << "nothing stored for a folder that cannot be read";
    write(shared_ / "a_import_.xml", "x");
    EXPECT_EQ(FILE__Directory_has_contents_Changed(shared_.string(), remembered), 1);
    EXPECT_NE(remembered, 0);
    EXPECT_EQ(FILE__Directory_has_contents_Changed(shared_.string(), remembered), 0);
    const struct timeval later[2] = {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(utimes((shared_ / "a_import_.xml").c_str(), later), 0);
    EXPECT_EQ(FILE__Directory_has_contents_Changed(shared_.string(), remembered), 1);
}

TEST_F(LiveXMLImport, OnlyRegularFilesMeantForImportAreCopied)
{
    write(shared_ / "one_import_.xml", editList("Shots", 1));
    write(shared_ / "two<import>.xml", editList("Passes", 3));
    write(shared_ / "plain.xml", editList("Other", 5));
    write(shared_ / "upper_IMPORT_.xml", editList("Other", 5));
    ASSERT_EQ(mkfifo((shared_ / "pipe_import_.xml").c_str(), 0600), 0);
    fs::create_directory(shared_ / "folder_import_");
    SInt32 copied = -1;
    EXPECT_EQ(XML_IMPORT__Copy_Files_from_Destination_to_temporary_QuillMatch_folder("", temporary_.string(), copied), 0);
    EXPECT_EQ(copied, 2) << "a FIFO and a folder are passed over instead of blocking the copy";
    EXPECT_TRUE(fs::exists(temporary_ / "one_import_.xml"));
    EXPECT_FALSE(fs::exists(temporary_ / "plain.xml"));
    EXPECT_FALSE(fs::exists(temporary_ / "pipe_import_.xml"));
}

TEST_F(LiveXMLImport, ACheckImportsTheFolderIntoTheFrontTimelinePastAFileThatFails)
{
    Time_Line__& timeline = *makeTimeline();
    write(shared_ / "a_import_.xml", "<file>\r<ALL_INSTANCES>\r<instance>\r<start>3");
    write(shared_ / "b_import_.xml", editList("Shots", 10));
    write(shared_ / "c_import_.xml", editList("Passes", 20));
    EXPECT_EQ(XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory(), 0);
    EXPECT_EQ(times(timeline, "Shots"), (std::vector<std::pair<double, double>>{{10, 12}}));
    EXPECT_EQ(times(timeline, "Passes"), (std::vector<std::pair<double, double>>{{20, 22}}));
    EXPECT_DOUBLE_EQ(timeline.Get_Source_Movie_or_Fake_Duration_secs(), 22);

    // Within 2 seconds nothing is looked at; a reload brings back what the temporary folder holds.
    write(shared_ / "d_import_.xml", editList("Late", 30));
    XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory();
    EXPECT_EQ(row(timeline, "Late"), 0);
    fs::remove(temporary_ / "c_import_.xml");
    EXPECT_EQ(XML_IMPORT__Reload_auto_XML_import(), 0);
    EXPECT_EQ(times(timeline, "Shots"), (std::vector<std::pair<double, double>>{{10, 12}}));
    EXPECT_TRUE(times(timeline, "Passes").empty()) << "the reload removes what the live import brought";
}

TEST_F(LiveXMLImport, WithoutATimelineFilesAreStillCopied)
{
    write(shared_ / "b_import_.xml", editList("Shots", 10));
    EXPECT_EQ(XML_IMPORT__Import_Files__from_local_Directory_into_TL(), 0);
    XML_IMPORT__Do_REPEATED_AUTO_Import_file_to_TL_from_directory();
    EXPECT_TRUE(fs::exists(temporary_ / "b_import_.xml"));
}
