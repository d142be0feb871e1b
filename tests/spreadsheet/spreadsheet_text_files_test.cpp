// Sheets as text: the transcript export (fields, line breaks, UTF-8, column checks), the
// tab-separated export in UTF-16, and the transcription import with its layouts and its refusals of
// hostile files (nothing imported, the file and the line named).
#include "spreadsheet/sheet_text_files.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

class SheetText : public SheetTest {
protected:
    std::string path(const char* name) const { return (folder_ / name).string(); }
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    void write(const std::string& file, const std::string& bytes) const
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    static void makeReference(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 row, double start, double end)
    {
        SPREADSHEET_CELL_class__* cell = sheet.Get_CELL_Ptr(column, row);
        cell->c_Movie_Reference = 1;
        cell->editDetails().c_Movie_Start = start;
        cell->editDetails().c_Movie_End = end;
    }
    // Imports the bytes; the one new sheet, or null.
    SPREAD_SHEET_class__* import(const std::string& bytes, const char* name = "talk.txt")
    {
        write(path(name), bytes);
        const std::size_t before = sheets().size();
        if (Open_and_Import_TRANSCRIPTION_A_data(path(name)) != 0)
            return nullptr;
        EXPECT_EQ(sheets().size(), before + 1);
        return SPREAD_SHEET_class__::of(SPREADSHEET__Front_Visible_Window());
    }
    static std::string lastMessage()
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.empty() ? std::string() : shown.back().alert.messageText;
    }
};

TEST_F(SheetText, TheTranscriptHasALinePerReferencedRow)
{
    // Time reference, speaker, transcription, labels.
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 0, 4);
    sheet.Add_Column(0);
    for (SInt32 row = 1; row <= 4; ++row)
        sheet.Set_Cell_To_CFString(3, row, text(("words " + std::to_string(row)).c_str()).get());
    makeReference(sheet, 1, 2, 3723.5, 3730);
    makeReference(sheet, 1, 4, -2, 0);
    sheet.Set_Cell_To_CFString(2, 2, text("Anna\t").get());
    sheet.Set_Cell_To_CFString(3, 2, text("a\nb\n").get());
    sheet.Set_Cell_To_CFString(4, 2, text("Pass").get());
    sheet.Set_Cell_To_CFString(5, 2, text("Café").get());
    sheet.Set_Cell_To_CFString(3, 4, text("ends in tab\t").get());
    EXPECT_EQ(SPREADSHEET__Transcript_Text(sheet),
              "01:02:03:50\tAnna\t\ta\nb\r\tPass\tCafé\r"
              "00:00:00:00\t\tends in tab\t\r"
              "\r");
    EXPECT_EQ(Save_Exported_Data(sheet, path("out.txt")), 0);
    EXPECT_EQ(read(path("out.txt")), SPREADSHEET__Transcript_Text(sheet));
}

TEST_F(SheetText, ATranscriptNeedsItsColumnsAndWritesNothingWithout)
{
    struct Case {
        std::vector<SInt32> types;
        const char* told;
    };
    const Case cases[] = {
        {{kColumnSpeaker, kColumnTranscription}, "Cannot find a time reference column."},
        {{kColumnTimeReference, kColumnTranscription}, "Cannot find a speaker column."},
        {{kColumnTimeReference, kColumnSpeaker}, "Cannot find a transcription column."},
    };
    for (const Case& c : cases) {
        testsupport::scriptedPrompts().reset();
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 0, 0, 1);
        for (SInt32 type : c.types)
            sheet.Add_Column_of_Type(type);
        EXPECT_EQ(Save_Exported_Data(sheet, path("none.txt")), -1);
        EXPECT_EQ(lastMessage(), c.told);
        EXPECT_FALSE(std::filesystem::exists(path("none.txt")));
    }
    // A code column stands in for the speaker.
    SPREAD_SHEET_class__& coded = make(KQSpreadsheetType_Statistical, 0, 0, 1);
    for (SInt32 type : {kColumnTimeReference, kColumnCode, kColumnTranscription})
        coded.Add_Column_of_Type(type);
    EXPECT_EQ(Save_Exported_Data(coded, path("coded.txt")), 0);
    EXPECT_EQ(read(path("coded.txt")), "\r");
}

TEST_F(SheetText, TheTabSeparatedTextIsUTF16WithEveryField)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_Column_Title(1, CFSTR("Name"));
    sheet.Set_Column_Title(2, CFSTR(""));
    sheet.Set_Cell_To_CFString(1, 1, CFSTR("Zoë"));
    makeReference(sheet, 2, 2, 1.25, 2);
    sheet.Get_CELL_Ptr(2, 2)->editDetails().c_Movie_Path = "/m/a.mov";
    ShowWindow(sheet.window_ref);
    const auto text = CFRef<CFMutableStringRef>::adopt(
        KQExportsImportsSpreadSheet::get_spreadsheet_as_mutable_TAB_delimited_str(sheet.window_ref));
    const std::string expected = "Name\t\t\rZoë\t \t\r \t(Time reference) 1.2500000000 2.0000000000 /m/a.mov\t\r";
    EXPECT_EQ(CFStringToUTF8(text.get()), expected);
    EXPECT_EQ(KQExportsImportsSpreadSheet::get_spreadsheet_as_mutable_TAB_delimited_str(nullptr), nullptr);

    testsupport::scriptedPrompts().queueSavePanelAnswer({true, path("sheet.txt")});
    KQExportsImportsSpreadSheet::export_front_spreadsheet_as_text();
    const std::string bytes = read(path("sheet.txt"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const auto decoded = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes.data() + 2), static_cast<CFIndex>(bytes.size() - 2),
        kCFStringEncodingUTF16LE, false));
    EXPECT_EQ(CFStringToUTF8(decoded.get()), expected);
    EXPECT_EQ(testsupport::scriptedPrompts().shownPanels().back().request.requiredExtension, "txt");
}

TEST_F(SheetText, ExportingTheFrontSheetAsksForTheFile)
{
    EXPECT_EQ(Export_spreadsheet_data_as_text(), -1);
    EXPECT_EQ(lastMessage(), "Cannot find a statistical window.");
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 0, 1);
    ShowWindow(sheet.window_ref);
    makeReference(sheet, 1, 1, 5, 6);
    testsupport::scriptedPrompts().queueSavePanelAnswer({false, ""});
    EXPECT_EQ(Export_spreadsheet_data_as_text(), -1);
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, path("front.txt")});
    EXPECT_EQ(Export_spreadsheet_data_as_text(), 0);
    EXPECT_EQ(read(path("front.txt")), "00:00:05:00\t\t\t\r\r");
    EXPECT_EQ(testsupport::scriptedPrompts().shownPanels().back().request.proposedName, "Transcription.txt");
}

TEST_F(SheetText, ATimedTranscriptImportsAsMovieReferences)
{
    SPREAD_SHEET_class__* sheet =
        import("00:00:05:00\tAnna\tHello\r"
               "noise without a time\r"
               "at 12:34 Ben\tBonjour \xC3\xA0 tous\tPass\t\tShot\r"
               "1:02:03:50\t\tLast");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->c_nu_Rows, 3);
    const SPREADSHEET_CELL_class__* first = sheet->Get_CELL_Ptr(1, 1);
    EXPECT_EQ(first->c_Movie_Reference, 1);
    EXPECT_EQ(first->details().c_Movie_Start, 5.0);
    EXPECT_EQ(first->details().c_Movie_End, 754.0);
    EXPECT_EQ(sheet->Get_CELL_Ptr(1, 2)->details().c_Movie_Start, 754.0);
    EXPECT_EQ(sheet->Get_CELL_Ptr(1, 3)->details().c_Movie_Start, 3723.5);
    EXPECT_EQ(sheet->Get_CELL_Ptr(1, 3)->details().c_Movie_End, 3733.5);
    EXPECT_EQ(cell(*sheet, 2, 1), "Anna");
    EXPECT_EQ(cell(*sheet, 3, 1), "Hello");
    EXPECT_EQ(cell(*sheet, 2, 2), "Ben");
    EXPECT_EQ(cell(*sheet, 3, 2), "Bonjour à tous");
    EXPECT_EQ(cell(*sheet, 4, 2), "Pass\nShot");
    EXPECT_EQ(cell(*sheet, 3, 3), "Last");
    EXPECT_EQ(sheet->Get_Column_TYPE(4), kColumnLabel);
    EXPECT_EQ(sheet->c_Dirty, 1);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(sheet->window_ref, &title), noErr);
    EXPECT_EQ(CFStringToUTF8(title), "talk - Imported");
    CFRelease(title);
}

TEST_F(SheetText, ASpeakerTableImportsLineByLine)
{
    // Line feeds do not end lines: a file without carriage returns is one line.
    SPREAD_SHEET_class__* single = import("Anna\tHello\nBen\tHi");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->c_nu_Rows, 1);
    EXPECT_EQ(cell(*single, single->Get_First_Column_of_Type(kColumnTranscription), 1), "Hello\nBen");

    SPREAD_SHEET_class__* table = import("Anna\tHello\tnote one\r\r\t\t\rBen\tHi\r", "table.txt");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->c_nu_Rows, 2);
    EXPECT_EQ(table->Get_First_Column_of_Type(kColumnTimeReference), 0);   // empty, removed
    const SInt32 plain = table->Get_First_Column_of_Type(kColumnDefault);
    ASSERT_NE(plain, 0);
    EXPECT_EQ(table->Get_COLUMN_Ptr(plain)->c_Width, 200);
    EXPECT_EQ(cell(*table, plain, 1), "note one");
    EXPECT_EQ(cell(*table, table->Get_First_Column_of_Type(kColumnSpeaker), 2), "Ben");
}

// The mend of the 8-bit transcript: accented texts come back as they left.
TEST_F(SheetText, ATranscriptExportedAndImportedKeepsItsTexts)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Transcription, 0, 2);
    makeReference(sheet, 1, 1, 1, 2);
    makeReference(sheet, 1, 2, 2, 3);
    sheet.Set_Cell_To_CFString(2, 1, text("Zoë").get());
    sheet.Set_Cell_To_CFString(3, 1, text("Était-ce là ? 日本").get());
    sheet.Set_Cell_To_CFString(3, 2, text("fin").get());
    ASSERT_EQ(Save_Exported_Data(sheet, path("round.txt")), 0);
    ASSERT_EQ(Open_and_Import_TRANSCRIPTION_A_data(path("round.txt")), 0);
    SPREAD_SHEET_class__* back = SPREAD_SHEET_class__::of(SPREADSHEET__Front_Visible_Window());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->c_nu_Rows, 2);
    EXPECT_EQ(cell(*back, 2, 1), "Zoë");
    EXPECT_EQ(cell(*back, 3, 1), "Était-ce là ? 日本");
    // Older 8-bit exports read as Mac Roman.
    SPREAD_SHEET_class__* old = import("00:00:01:00\tZo\x91\tcaf\x8E\r", "old.txt");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(cell(*old, 2, 1), "Zoë");
    EXPECT_EQ(cell(*old, 3, 1), "café");
}

TEST_F(SheetText, HostileFilesAreRefusedWholeAndNamed)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string told;
    };
    std::string manyRows;
    for (int i = 0; i < 5001; ++i)
        manyRows += "00:00:01:00\ta\tb\r";
    std::string wideRows;
    for (int i = 0; i < 500; ++i)
        wideRows += "a\tb" + std::string(45, '\t') + "c\r";
    const Case cases[] = {
        {"empty", "abc", "File does not contain any data."},
        {"too large", std::string(kTranscriptionImportMaximumBytes + 1, 'x'),
         "The file 'bad.txt' is larger than 8 MB, so nothing was imported."},
        {"long field", "00:00:01:00\ta\r00:00:02:00\t" + std::string(kTranscriptionImportMaximumFieldBytes + 1, 'x'),
         "Line 2 of the file 'bad.txt' holds a field longer than 65536 bytes, so nothing was imported."},
        {"many rows", manyRows,
         "The file 'bad.txt' holds more cells than a sheet can take (20000); line 5001 passes the limit, so nothing "
         "was imported."},
        {"wide rows", wideRows,
         "The file 'bad.txt' holds more cells than a sheet can take (20000); line 409 passes the limit, so nothing "
         "was imported."},
    };
    for (const Case& c : cases) {
        testsupport::scriptedPrompts().reset();
        const std::size_t before = sheets().size();
        EXPECT_EQ(import(c.bytes, "bad.txt"), nullptr) << c.what;
        EXPECT_EQ(sheets().size(), before) << c.what;
        EXPECT_EQ(lastMessage(), c.told) << c.what;
    }
    testsupport::scriptedPrompts().reset();
    EXPECT_EQ(Open_and_Import_TRANSCRIPTION_A_data(folder_.string()), -1);
    EXPECT_EQ(lastMessage(), "Cannot open file '" + folder_.filename().string() + "'.  Error: 21.");
    EXPECT_EQ(Open_and_Import_TRANSCRIPTION_A_data(path("missing.txt")), -1);
    EXPECT_EQ(lastMessage(), "Cannot open file 'missing.txt'.  Error: 2.");
    // A named pipe is refused without waiting on it.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(Open_and_Import_TRANSCRIPTION_A_data(path("pipe")), -1);
    EXPECT_EQ(lastMessage().rfind("Cannot open file 'pipe'.", 0), 0u);
}

}  // namespace
