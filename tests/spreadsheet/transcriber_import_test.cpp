// Speech-annotation XML read into transcription sheets: turns as rows with their times, speakers'
// names, texts without their marks and events; several speakers of one turn; the export read back;
// the chooser's answers and unreadable files.
#include "spreadsheet/transcriber_export.h"
#include "spreadsheet/transcriber_import.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include "platform/toolbox/windows/window.h"

#include <fstream>
#include <map>

namespace {

class TranscriberImport : public SheetTest {
protected:
    struct Row {
        double start;
        double end;
        std::string speaker;
        std::string text;
        std::string nonVerbal;
        bool operator==(const Row&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Row& row)
    {
        return out << row.start << "-" << row.end << " [" << row.speaker << "] [" << row.text << "] [" << row.nonVerbal << "]";
    }

    static std::vector<Row> rows(const SPREAD_SHEET_class__& sheet, const transcriberImport& run)
    {
        std::vector<Row> found;
        for (SInt32 row = 1; row <= sheet.c_nu_Rows; ++row) {
            const SPREADSHEET_CELL_class__* time = sheet.Get_CELL_Ptr(run.time_column, row);
            EXPECT_EQ(time->c_Movie_Reference, 1) << "row " << row;
            found.push_back({time->details().c_Movie_Start, time->details().c_Movie_End, cell(sheet, run.speaker_column, row),
                             cell(sheet, run.text_column, row), cell(sheet, run.non_verbal_column, row)});
        }
        return found;
    }
    static std::string windowTitle(const SPREAD_SHEET_class__& sheet)
    {
        CFStringRef title = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(sheet.window_ref, &title), noErr);
        const auto owned = CFRef<CFStringRef>::adopt(title);
        return CFStringToUTF8(owned.get());
    }
    std::string write(const char* name, const std::string& bytes) const
    {
        const std::string file = (folder_ / name).string();
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    static std::string fixture() { return std::string(QUILL_FIXTURES_DIR) + "/imports/transcriber.trs"; }
};

TEST_F(TranscriberImport, TurnsBecomeRowsWithNamesTextsAndEvents)
{
    transcriberImport run;
    ASSERT_EQ(run.importDataNow(fixture()), 0);
    ASSERT_EQ(sheets().size(), 1u);
    const SPREAD_SHEET_class__& sheet = *sheets().front();
    EXPECT_EQ(windowTitle(sheet), "Court session");
    EXPECT_EQ(title(sheet, run.time_column), "Time reference");
    EXPECT_EQ(title(sheet, run.non_verbal_column), "Non verbal");
    EXPECT_EQ(sheet.c_nu_Columns, 4);
    const std::vector<Row> expected = {
        // Brace groups leave the text (an open one to its end); events follow a line each.
        {1.5, 4, "Ana Müller", "Hello  there \ragain & again",
         "laughs\ndoor\rEnglish\rcodeswitching\rbegin\r%%\rvoice\rinstantaneous"},
        // Two speakers: the text after each Who goes to that speaker's row.
        {4, 6.25, "Ana Müller", "First speaker", ""},
        // A turn without its end time makes no row; its text goes to the row before it.
        {4, 6.25, "Ben", "Second speaker\rLost turn text", ""},
        // An undeclared speaker keeps its id; text on the line of the mark is not read.
        {8, 9, "spk9", "", ""},
    };
    EXPECT_EQ(rows(sheet, run), expected);
}

TEST_F(TranscriberImport, AnOpeningTurnWithoutEndTimeKeepsItsTextInARowOfItsOwn)
{
    const std::string file = write("open.trs", "<Trans><Episode><Section>\n<Turn speaker=\"a\" startTime=\"3\">\nFirst\n"
                                               "</Turn>\n<Turn speaker=\"b\" startTime=\"5\" endTime=\"6\">\nSecond\n"
                                               "</Turn></Section></Episode></Trans>");
    transcriberImport run;
    ASSERT_EQ(run.importDataNow(file), 0);
    ASSERT_EQ(sheets().size(), 1u);
    EXPECT_EQ(rows(*sheets().front(), run), (std::vector<Row>{{3, 3, "a", "First", ""}, {5, 6, "b", "Second", ""}}));
}

TEST_F(TranscriberImport, TheExportReadsBackTurnByTurn)
{
    const std::string xml = transcriberExport::transfer_quenby_data_from_array_of_arrays_into_xml(
        {{{"1.5", "4"}, {"Ana <A&B>"}, {"Hello [E] there [E]"}}, {{"4", "6"}, {"Ben"}, {"Fine"}}}, "Talk");
    transcriberImport run;
    ASSERT_EQ(run.importDataNow(write("talk.xml", xml)), 0);
    const SPREAD_SHEET_class__& sheet = *sheets().front();
    EXPECT_EQ(windowTitle(sheet), "Transcription");
    const std::vector<Row> read = rows(sheet, run);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ((Row{read[0].start, read[0].end, read[0].speaker, "", ""}), (Row{1.5, 4, "Ana <A&B>", "", ""}));
    EXPECT_EQ(read[0].text.find('['), std::string::npos) << read[0].text;
    EXPECT_NE(read[0].text.find("Hello"), std::string::npos) << read[0].text;
    EXPECT_EQ(read[0].nonVerbal, "English\rcodeswitching\rbegin\rEnglish\rcodeswitching\rend");
    EXPECT_EQ(read[1], (Row{4, 6, "Ben", "Fine", ""}));
}

TEST_F(TranscriberImport, ChosenFilesEachGetAWindowAndACancelOnlyItsMessage)
{
    testsupport::scriptedPrompts().queueOpenPanelAnswer({});
    EXPECT_EQ(Paste_XML_transcription_data(), 0);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Could not find the file");
    EXPECT_TRUE(sheets().empty());

    // The speakers of the first file serve the second; a file that gives no row is told, and its
    // window goes.
    const std::string second = write("second.trs", "<Trans><Episode><Section>\n<Turn speaker=\"spk2\" startTime=\"1\" "
                                                   "endTime=\"2\">\nLater\n</Turn></Section></Episode></Trans>");
    const std::string hostile = write("hostile.trs", "<!DOCTYPE Trans [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                                     "<Trans><Turn speaker=\"a\" startTime=\"1\" endTime=\"2\">\n&e;\n</Turn></Trans>");
    platform::OpenPanelAnswer answer;
    answer.confirmed = true;
    answer.paths = {fixture(), second, hostile};
    testsupport::scriptedPrompts().reset();
    testsupport::scriptedPrompts().queueOpenPanelAnswer(answer);
    testsupport::scriptedPrompts().queueAnswer(0);
    transcriberImport run;
    EXPECT_EQ(run.GetTranscriberXMLFileLocation(), 0);
    ASSERT_EQ(sheets().size(), 2u);
    std::map<std::string, SInt32> rowsByTitle;
    for (const SPREAD_SHEET_class__* sheet : sheets())
        rowsByTitle[windowTitle(*sheet)] = sheet->c_nu_Rows;
    EXPECT_EQ(rowsByTitle, (std::map<std::string, SInt32>{{"Court session", 4}, {"XML transcription import", 1}}));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText,
              "Nothing was imported: the file 'hostile.trs' holds no Transcriber turns that this import reads.");
    for (const SPREAD_SHEET_class__* sheet : sheets()) {
        if (sheet->c_nu_Rows == 1)
            EXPECT_EQ(cell(*sheet, run.speaker_column, 1), "Ben");
    }
}

}  // namespace
