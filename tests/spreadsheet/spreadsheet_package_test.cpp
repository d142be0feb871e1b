// Spreadsheet packages: the index, cell-text, scripts and information files written and read
// back; hostile values bounded; saving that keeps the previous package whole when a write fails;
// backups pruned by name only; opening a saved package.
#include "platform/appkit/graphics.h"
#include "spreadsheet/package_index.h"
#include "spreadsheet/package_saving.h"
#include "spreadsheet/package_scripts.h"
#include "spreadsheet/package_texts.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "support/kill_at_steps.h"
#include "support/scoped_preference.h"
#include "support/timed_drawing.h"
#include "platform/appkit/services/document_controller.h"
#include "platform/cf/url.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class PackageTest : public SheetTest {
protected:
    // A sorter of two rows with texts, a movie reference, a colour, links and a script.
    SPREAD_SHEET_class__& sample()
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 0, 2);
        sheet.Set_Cell_To_CFString(2, 1, CFSTR("Attack\rwide é"));
        sheet.Set_Cell_To_CFString(7, 2, CFSTR("note"));
        TXNSetFontSize(sheet.Get_CELL_Ptr(7, 2)->c_Text, 20);
        TXNSetFace(sheet.Get_CELL_Ptr(7, 2)->c_Text, kTXNFaceBold | kTXNFaceItalic);
        SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(1, 1);
        reference->c_Movie_Reference = 1;
        reference->editDetails().c_Movie_Start = 12.25;
        reference->editDetails().c_Movie_End = 20.5;
        reference->editDetails().c_Movie_Path = "file:///media/match%20one.mp4";
        reference->editDetails().c_Linked_Timeline_ID = "12345678901234567";
        reference->editDetails().c_Linked_Instance_ID = "instance-0001";
        reference->editDetails().c_Linked_Timeline_Name = "Game\tone";
        SInt32 changed = 0;
        sheet.TXN_Set_Object_Background_Colour(3, 2, 0, {65535, 65535, 60000}, 1, changed);
        sheet.Get_CELL_Ptr(4, 1)->editDetails().c_Script_Title = u"Count";
        sheet.Get_CELL_Ptr(4, 1)->editDetails().c_Script_Text = u"return 1 < 2";
        sheet.c_Movie_Lines = 20;
        sheet.c_Time_Gap = 0;
        return sheet;
    }
};

TEST_F(PackageTest, IndexRoundTripKeepsValuesAndTokens)
{
    SPREAD_SHEET_class__& sheet = sample();
    const std::string index = Save_MultiCell_Package_INDEX(sheet, {10, 20, 600, 900});
    EXPECT_EQ(index.find("Game\tone"), std::string::npos);   // a TAB in a field would shift the tokens
    EXPECT_NE(index.find("<time gap>\t1.00\r"), std::string::npos);

    SPREAD_SHEET_class__& read = make(0, 0, 0, 1);
    Rect rect{};
    ASSERT_EQ(Load_MultiCell_Package_INDEX(read, index, rect), 0);
    EXPECT_EQ(rect.bottom, 600);
    EXPECT_EQ(read.c_Variation, KQSpreadsheetType_Sorter);
    EXPECT_EQ(read.c_nu_Columns, 7);
    EXPECT_EQ(read.c_nu_Rows, 2);
    EXPECT_EQ(read.c_Movie_Lines, 20);   // the count itself, not the count less one
    EXPECT_EQ(read.Get_Column_TYPE(3), kColumnGroup);
    EXPECT_EQ(read.Get_COLUMN_Ptr(7)->c_Width, 400);
    const SPREADSHEET_CELL_class__* reference = read.Get_CELL_Ptr(1, 1);
    EXPECT_EQ(reference->c_Movie_Reference, 1);
    EXPECT_DOUBLE_EQ(reference->details().c_Movie_Start, 12.25);
    EXPECT_DOUBLE_EQ(reference->details().c_Movie_End, 20.5);
    EXPECT_EQ(reference->details().c_Movie_Path, "file:///media/match%20one.mp4");
    EXPECT_EQ(reference->details().c_Linked_Timeline_ID, "12345678901234567");
    EXPECT_EQ(reference->details().c_Linked_Instance_ID, "instance-0001");
    EXPECT_EQ(reference->details().c_Linked_Timeline_Name, "Game one");
    EXPECT_EQ(read.Get_CELL_Ptr(3, 2)->c_Private_Colour.blue, 60000);
    EXPECT_EQ(read.Get_CELL_Ptr(2, 2)->c_Unique_ID, sheet.Get_CELL_Ptr(2, 2)->c_Unique_ID);
    EXPECT_EQ(read.c_Unique_ID, sheet.c_Unique_ID);
}

TEST_F(PackageTest, IndexReaderRefusesNewerVersionsAndHugeCounts)
{
    SPREAD_SHEET_class__& sheet = make(0, 0, 0, 1);
    Rect rect{};
    EXPECT_EQ(Load_MultiCell_Package_INDEX(sheet, "version:\t3\r<ID>\tx\r<end intro>\r", rect), kIndexNewerVersion);
    testsupport::scriptedPrompts().reset();
    const std::string huge = "version:\t1\rname:\tx\rrect:\t0\t0\t100\t100\rcolumns:\t100\rrows:\t2000000000\r";
    EXPECT_EQ(Load_MultiCell_Package_INDEX(sheet, huge, rect), -1);
    EXPECT_EQ(sheet.c_nu_Rows, 0);
    EXPECT_EQ(Load_MultiCell_Package_INDEX(sheet, "version:\t1\rname:\t" + std::string(300, 'x'), rect), -1);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
}

TEST_F(PackageTest, CellTextsRoundTripAndHostileListsAreBounded)
{
    SPREAD_SHEET_class__& sheet = sample();
    TXNSetText(sheet.Add_TXNObject_Level(3, 3), CFSTR("deep title"));
    const SpreadsheetTextFiles files = Save_MultiCell_SINGLE_TXNObjects(sheet);
    EXPECT_EQ(files.levels, "3\t3\t10\r");
    EXPECT_NE(files.cells.find("7\t2\t4\t20\t3\r"), std::string::npos);   // styled: size and face follow

    SPREAD_SHEET_class__& read = make(0, 0, 0, 1);
    Rect rect{};
    ASSERT_EQ(Load_MultiCell_Package_INDEX(read, Save_MultiCell_Package_INDEX(sheet, rect), rect), 0);
    ASSERT_EQ(Load_SINGLE_TNXObject(read, files), 0);
    EXPECT_EQ(cell(read, 2, 1), "Attack\rwide é");
    EXPECT_EQ(cell(read, 7, 2), "note");
    EXPECT_EQ(TXNGetFontSize(read.Get_CELL_Ptr(7, 2)->c_Text), 20);
    EXPECT_EQ(TXNGetFace(read.Get_CELL_Ptr(7, 2)->c_Text), kTXNFaceBold | kTXNFaceItalic);
    EXPECT_EQ(TXNGetFace(read.Get_CELL_Ptr(2, 1)->c_Text), 0);
    EXPECT_EQ(title(read, 1), "Time reference");
    EXPECT_EQ(title(read, 3, 3), "deep title");

    // A negative length, a length past the end, a row outside the sheet and a level outside 1..19.
    SpreadsheetTextFiles hostile{TXNDocumentFromText(u"abc\rdef\r\rlevel\r"), "1\t1\t-5\r1\t9\t3\r1\t2\t3\r", "1\t40\t5\r"};
    SPREAD_SHEET_class__& other = make(0, 0, 0, 1);
    other.Add_Column(1);
    other.Add_Row_to_ALL_columns(0);
    other.Add_Row_to_ALL_columns(0);
    ASSERT_EQ(Load_SINGLE_TNXObject(other, hostile), 0);
    EXPECT_EQ(cell(other, 1, 1), "");
    EXPECT_EQ(cell(other, 1, 2), "");
    EXPECT_EQ(Load_SINGLE_TNXObject(other, {"not ours", "", ""}), -985);

    // Lists written before styles were kept read as plain text; a hostile size is ignored.
    SPREAD_SHEET_class__& old = make(0, 0, 0, 1);
    old.Add_Column(1);
    old.Add_Row_to_ALL_columns(0);
    old.Add_Row_to_ALL_columns(0);
    const SpreadsheetTextFiles plain{TXNDocumentFromText(u"abc\rdef\r\r"), "1\t1\t3\r1\t2\t3\t99999\t1\r", ""};
    ASSERT_EQ(Load_SINGLE_TNXObject(old, plain), 0);
    EXPECT_EQ(cell(old, 1, 1), "abc");
    EXPECT_EQ(cell(old, 1, 2), "def");
    EXPECT_EQ(TXNGetFontSize(old.Get_CELL_Ptr(1, 1)->c_Text), 12);
    EXPECT_EQ(TXNGetFontSize(old.Get_CELL_Ptr(1, 2)->c_Text), 12);
    EXPECT_EQ(TXNGetFace(old.Get_CELL_Ptr(1, 2)->c_Text), kTXNFaceBold);
}

TEST_F(PackageTest, ScriptsAndInformationRoundTrip)
{
    SPREAD_SHEET_class__& sheet = sample();
    sheet.Get_CELL_Ptr(5, 2)->c_Use_Wildcard = 1;
    const auto times = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(times.get(), CFSTR("unique_ID"), CFSTR("abc"));
    SPREADSHEET_CELL_class__* withTimes = sheet.Get_CELL_Ptr(6, 1);
    withTimes->editDetails().c_Movie_Times = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(withTimes->details().c_Movie_Times.get(), times.get());
    long cut = 0;
    const std::string v3 = Save_MultiCell_Package_SCRIPTS_v3(sheet, cut);
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(v3.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    const std::string v2 = Save_MultiCell_Package_SCRIPTS_v2(sheet);
    const std::string plist = Save_plist(sheet);

    SPREAD_SHEET_class__& read = make(0, 7, 2);
    ASSERT_EQ(Parse_and_Insert_Scripts_into_cells(read, v3), 0);
    EXPECT_EQ(read.Get_CELL_Ptr(4, 1)->details().c_Script_Title, u"Count");
    EXPECT_EQ(read.Get_CELL_Ptr(4, 1)->details().c_Script_Text, u"return 1 < 2");
    script_data_cell_WX* record = read.Get_CELL_Script_Data(4, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->script_code(), u"return 1 < 2");
    EXPECT_TRUE(CFEqual(record->script_title(), CFSTR("Count")));
    EXPECT_EQ(record->cell_row(), 1);
    EXPECT_EQ(record->cell_column(), 4);
    EXPECT_EQ(record->spreadsheet_window(), read.window_ref);
    read.Set_CELL_Script(4, 1, u"SHOW \u201Ca\u201D");
    EXPECT_EQ(record->script_code(), u"SHOW \"a\"");
    EXPECT_EQ(read.Get_CELL_Ptr(4, 1)->details().c_Script_Text, u"SHOW \"a\"");
    EXPECT_EQ(read.Get_CELL_Script_Data(99, 1), nullptr);
    SPREAD_SHEET_class__& older = make(0, 7, 2);
    ASSERT_EQ(Load_MultiCell_Package_SCRIPTS_v2(older, v2), 0);
    EXPECT_EQ(older.Get_CELL_Ptr(4, 1)->details().c_Script_Text, u"return 1 < 2");
    ASSERT_EQ(Load_plist(read, plist), 0);
    EXPECT_EQ(read.Get_CELL_Ptr(5, 2)->c_Use_Wildcard, 1);
    EXPECT_EQ(CFArrayGetCount(read.Get_CELL_Ptr(6, 1)->details().c_Movie_Times.get()), 1);

    // A script holding a closing tag is counted, so the save can warn.
    sheet.Get_CELL_Ptr(4, 1)->editDetails().c_Script_Text = u"x = \"</script>\"";
    Save_MultiCell_Package_SCRIPTS_v3(sheet, cut);
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(Load_plist(read, "bplist00 broken"), -23);
}

// A drawing of the size with one box, or none.
CFRef<KQDrawing*> cellDrawing(bool withBox)
{
    auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setSize(CGSizeMake(320, 240));
    if (withBox)
        timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(10, 10, 40, 30), 1, 0, 0).get());
    return drawing;
}

CFIndex objectsOf(const KQDrawing* drawing) { return drawing ? CFArrayGetCount(drawing->drawingObjects()) : -1; }

TEST_F(PackageTest, CellDrawingsRoundTripIntoCellsInsideTheSheet)
{
    SPREAD_SHEET_class__& sheet = make(0, 3, 3);
    sheet.Get_CELL_Ptr(1, 1)->setInstanceDrawing(cellDrawing(true).get());
    sheet.Get_CELL_Ptr(3, 2)->setCellContentDrawing(cellDrawing(true).get());
    sheet.Get_CELL_Ptr(3, 2)->setInstanceDrawing(cellDrawing(false).get());   // empty: not written
    sheet.Get_CELL_Ptr(2, 3)->setInstanceDrawing(cellDrawing(false).get());
    const std::string data = saveCocoaData(sheet);

    SPREAD_SHEET_class__& read = make(0, 3, 3);
    read.Get_CELL_Ptr(3, 2)->setInstanceDrawing(cellDrawing(true).get());   // a listed cell takes both
    read.Get_CELL_Ptr(2, 3)->setInstanceDrawing(cellDrawing(true).get());   // an unlisted cell keeps its own
    ASSERT_EQ(loadCocoaData(read, data), 0);
    EXPECT_EQ(objectsOf(read.Get_CELL_Ptr(1, 1)->instanceDrawing()), 1);
    EXPECT_EQ(read.Get_CELL_Ptr(1, 1)->cellContentDrawing(), nullptr);
    EXPECT_EQ(objectsOf(read.Get_CELL_Ptr(3, 2)->cellContentDrawing()), 1);
    EXPECT_EQ(read.Get_CELL_Ptr(3, 2)->instanceDrawing(), nullptr);
    EXPECT_EQ(objectsOf(read.Get_CELL_Ptr(2, 3)->instanceDrawing()), 1);
    EXPECT_EQ(read.Get_CELL_Ptr(1, 1)->instanceDrawing()->size().width, 320);

    SPREAD_SHEET_class__& narrow = make(0, 2, 3);   // the third column's entry lies outside
    ASSERT_EQ(loadCocoaData(narrow, data), 0);
    EXPECT_EQ(objectsOf(narrow.Get_CELL_Ptr(1, 1)->instanceDrawing()), 1);
    EXPECT_EQ(loadCocoaData(narrow, "not an archive"), -1);
}

TEST_F(PackageTest, CellPicturesRoundTripToTheirCharacters)
{
    const auto picture = [](std::size_t width) {
        CGContextRef context = CGBitmapContextCreate(width, 30);
        auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
        CGContextRelease(context);
        return image;
    };
    SPREAD_SHEET_class__& sheet = make(0, 2, 2);
    TXNObject cell = sheet.Get_CELL_Ptr(2, 1)->c_Text;
    TXNAppendText(cell, u"before \uFFFC");   // a character without a picture
    TXNAppendPicture(cell, picture(64).get());
    TXNAppendText(cell, u"\r");
    const SpreadsheetTextFiles texts = Save_MultiCell_SINGLE_TXNObjects(sheet);
    const std::string data = saveCocoaData(sheet);

    SPREAD_SHEET_class__& read = make(0, 2, 2);
    ASSERT_EQ(Load_SINGLE_TNXObject(read, texts, nullptr), 0);
    ASSERT_EQ(loadCocoaData(read, data), 0);
    TXNObject back = read.Get_CELL_Ptr(2, 1)->c_Text;
    EXPECT_EQ(TXNText(back), TXNText(cell));
    const std::vector<CGImageRef> pictures = TXNPictures(back);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], nullptr);
    EXPECT_EQ(CGImageGetWidth(pictures[1]), 64u);
    EXPECT_TRUE(TXNPictures(read.Get_CELL_Ptr(1, 1)->c_Text).empty());
}

TEST_F(PackageTest, SaveAndOpenAPackage)
{
    SPREAD_SHEET_class__& sheet = sample();
    sheet.c_Dirty = 1;
    const fs::path package = folder_ / "Match.MCtxt";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, package.string()});
    ASSERT_EQ(Save_As(sheet, 0), 0);
    EXPECT_EQ(sheet.c_Dirty, 0);
    // The saved package is among the recent documents, which the start window lists.
    const auto recent = CFRef<CFArrayRef>::adopt(NSDocumentController::sharedDocumentController()->recentDocumentURLs());
    ASSERT_GT(CFArrayGetCount(recent.get()), 0);
    const auto first = CFRef<CFStringRef>::adopt(
        CFURLCopyFileSystemPath(static_cast<CFURLRef>(CFArrayGetValueAtIndex(recent.get(), 0)), kCFURLPOSIXPathStyle));
    EXPECT_EQ(CFStringToUTF8(first.get()), package.string());
    for (const char* name : {kIndexFileName, kTextDocumentName, kTextCellsName, kTextLevelsName, kScripts3Name,
                             kScripts2Name, kInformationName, kCocoaDataName})
        EXPECT_TRUE(fs::is_regular_file(package / name)) << name;
    EXPECT_EQ(Open_MULTI_CELL_Package(package.string()), 1);   // already open
    delete &sheet;

    WindowRef window = nullptr;
    ASSERT_EQ(Open_MULTI_CELL_Package(package.string(), &window), 0);
    SPREAD_SHEET_class__* read = SPREAD_SHEET_class__::of(window);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->c_nu_Rows, 2);
    EXPECT_EQ(cell(*read, 2, 1), "Attack\rwide é");
    EXPECT_EQ(TXNGetFontSize(read->Get_CELL_Ptr(7, 2)->c_Text), 20);
    EXPECT_EQ(TXNGetFace(read->Get_CELL_Ptr(7, 2)->c_Text), kTXNFaceBold | kTXNFaceItalic);
    EXPECT_EQ(read->Get_CELL_Ptr(1, 1)->c_Movie_Reference, 1);
    EXPECT_EQ(read->Get_CELL_Ptr(4, 1)->details().c_Script_Text, u"return 1 < 2");
    EXPECT_EQ(read->c_File_Path, package.string());
}

TEST_F(PackageTest, ASorterOfFortyTwoThousandCellsSavesAndOpensWhole)
{
    // 6,000 rows of the sorter's seven columns; every cell a movie reference linked to an instance,
    // so that the paths and links outnumber any fixed bound of their blocks too.
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter);
    ASSERT_EQ(sheet.c_nu_Columns, 7);
    while (sheet.c_nu_Rows < 6000)
        sheet.Add_Row_to_ALL_columns(1);
    sheet.Recalculate_Running_Sums();
    for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
        for (SInt32 r = 1; r <= sheet.c_nu_Rows; ++r) {
            SPREADSHEET_CELL_class__* reference = sheet.Get_CELL_Ptr(c, r);
            reference->c_Movie_Reference = 1;
            reference->editDetails().c_Movie_Path = "/m/" + std::to_string(r) + ".mov";
            reference->editDetails().c_Linked_Instance_ID = "instance-" + std::to_string(c) + "-" + std::to_string(r);
        }
    }
    sheet.Set_Cell_To_CFString(2, 1, CFSTR("first"));
    const fs::path package = folder_ / "Large.MCtxt";
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    delete &sheet;

    testsupport::scriptedPrompts().reset();
    WindowRef window = nullptr;
    ASSERT_EQ(Open_MULTI_CELL_Package(package.string(), &window), 0);
    const SPREAD_SHEET_class__* read = SPREAD_SHEET_class__::of(window);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(read->c_Opened_In_Part, 0);
    EXPECT_EQ(read->c_nu_Columns, 7);
    EXPECT_EQ(read->c_nu_Rows, 6000);
    EXPECT_EQ(cell(*read, 2, 1), "first");
    EXPECT_EQ(read->Get_CELL_Ptr(7, 6000)->details().c_Movie_Path, "/m/6000.mov");
    EXPECT_EQ(read->Get_CELL_Ptr(7, 6000)->details().c_Linked_Instance_ID, "instance-7-6000");
}

TEST_F(PackageTest, APackageWhoseFilesWouldNotOpenAgainIsNotWritten)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path package = folder_ / "Big.MCtxt";
    SPREADSHEET__Set_Largest_Package_File(Save_MultiCell_Package_INDEX(sheet, {}).size() - 1);
    EXPECT_LT(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    SPREADSHEET__Set_Largest_Package_File(0);
    EXPECT_FALSE(fs::exists(package / kIndexFileName));
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText.rfind("The spreadsheet is too large to be saved", 0),
              0u);
}

TEST_F(PackageTest, DamagedPartsAreToldAndTheRestIsRead)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path original = folder_ / "Original.MCtxt";
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, original.string()), 0);
    delete &sheet;

    using Damage = std::function<void(const fs::path&)>;
    const auto rewrite = [](std::function<void(std::string&)> change) -> Damage {
        return [change](const fs::path& file) {
            std::string bytes = slurp(file);
            change(bytes);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        };
    };
    const auto cutAt = [&](const std::string& tag) {
        return rewrite([tag](std::string& bytes) { bytes.resize(bytes.find(tag)); });
    };
    const Damage fifo = [](const fs::path& file) {
        fs::remove(file);
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    };
    const Damage folder = [](const fs::path& file) {
        fs::remove(file);
        fs::create_directory(file);
    };
    const Damage random = rewrite([](std::string& bytes) { bytes = "\x9f\x03 random \x01\xfe bytes\x00\x80"; });
    const char* drawings = "Some drawings and pictures of its cells could not be read.";
    struct Case {
        const char* file;
        Damage damage;
        const char* sentence;
    } const cases[] = {
        {kIndexFileName, cutAt("<unique IDs for linked instances>"),
         "Some of its cell and column settings could not be read: they keep their initial values."},
        {kTextCellsName,
         rewrite([](std::string& bytes) { bytes.replace(bytes.find("2\t1\t13\r"), 7, "2\t1\t99999\r"); }),
         "Some cell texts could not be read: those cells stay empty."},
        {kTextLevelsName, fifo, "Some cell texts could not be read: those cells stay empty."},
        {kInformationName, random, "Some wildcard and movie time settings of its cells could not be read."},
        {kInformationName, folder, "Some wildcard and movie time settings of its cells could not be read."},
        {kScripts3Name, rewrite([](std::string& bytes) { bytes.resize(bytes.size() / 2 * 2 - 20); }),
         "Some cell scripts could not be read."},
        {kScripts3Name, fifo, "Some cell scripts could not be read."},
        {kCocoaDataName, random, drawings},
        {kCocoaDataName, fifo, drawings},
        {kCocoaDataName, cutAt("cellInfo"), drawings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path package = folder_ / "Damaged.MCtxt";
        fs::remove_all(package);
        fs::copy(original, package);
        c.damage(package / c.file);

        testsupport::scriptedPrompts().reset();
        WindowRef window = nullptr;
        ASSERT_EQ(Open_MULTI_CELL_Package(package.string(), &window), 0);
        SPREAD_SHEET_class__* read = SPREAD_SHEET_class__::of(window);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->c_nu_Rows, 2);
        EXPECT_EQ(read->c_Opened_In_Part, 1);
        const auto& shown = testsupport::scriptedPrompts().shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].alert.messageText,
                  std::string("The document \"Damaged.MCtxt\" could be opened only in part. ") + c.sentence);
        delete read;
    }
}

TEST_F(PackageTest, ASheetOpenedInPartReplacesItsPackageOnlyWhenTheUserSaysSo)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path package = folder_ / "Part.MCtxt";
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    delete &sheet;
    std::string index = slurp(package / kIndexFileName);
    index.resize(index.find("<cell colours>"));
    std::ofstream(package / kIndexFileName, std::ios::binary | std::ios::trunc) << index;
    const ScopedPreference autoSave(CFSTR("Spreadsheet"), CFSTR("auto_save_spreadsheet"));
    autoSave.setBool(true);

    struct Case {
        const char* name;
        int button;   // 0 Yes, 1 No
        bool replaced;
    };
    for (const Case& c : {Case{"No saves under a new name", 1, false}, Case{"Yes replaces the package", 0, true}}) {
        SCOPED_TRACE(c.name);
        WindowRef window = nullptr;
        ASSERT_EQ(Open_MULTI_CELL_Package(package.string(), &window), 0);
        SPREAD_SHEET_class__* read = SPREAD_SHEET_class__::of(window);
        ASSERT_EQ(read->c_Opened_In_Part, 1);
        read->c_Dirty = 1;
        testsupport::scriptedPrompts().reset();
        Auto_save(*read);   // never over a package read in part
        EXPECT_EQ(read->c_Dirty, 1);
        EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());

        testsupport::scriptedPrompts().queueAnswer(c.button);
        const fs::path other = folder_ / "Elsewhere.MCtxt";
        if (!c.replaced)
            testsupport::scriptedPrompts().queueSavePanelAnswer({true, other.string()});
        ASSERT_EQ(Save_As(*read, 0), 0);
        const auto& shown = testsupport::scriptedPrompts().shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].alert.messageText, "The document \"Part.MCtxt\" could be opened only in part. Saving it over "
                                              "its file loses what could not be read. Replace the file?");
        EXPECT_EQ(slurp(package / kIndexFileName) == index, !c.replaced);
        EXPECT_EQ(fs::exists(other), !c.replaced);
        EXPECT_EQ(read->c_Opened_In_Part, 0);
        EXPECT_EQ(testsupport::scriptedPrompts().unexpectedCount(), 0);
        delete read;
        fs::remove_all(other);
    }
}

TEST_F(PackageTest, AFailedWriteKeepsThePreviousPackageAndTheChange)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path package = folder_ / "Keep.MCtxt";
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    sheet.c_File_Path = package.string();
    const std::string before = slurp(package / kTextDocumentName);

    // The new information file cannot be put in place: a folder of the package stands at its name.
    fs::remove(package / kInformationName);
    fs::create_directory(package / kInformationName);
    std::ofstream(package / kInformationName / "inside") << "x";
    sheet.Set_Cell_To_CFString(7, 1, CFSTR("changed"));
    sheet.c_Dirty = 1;
    EXPECT_LT(Save_As(sheet, 0), 0);
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_EQ(slurp(package / kTextDocumentName), before);
    EXPECT_TRUE(fs::is_regular_file(package / kIndexFileName));
    EXPECT_TRUE(fs::is_regular_file(package / kInformationName / "inside"));
    for (const fs::directory_entry& entry : fs::directory_iterator(package))
        EXPECT_FALSE(BACKUP__Is_Backup_Name("Keep.MCtxt", entry.path().filename().string())) << entry.path();
    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"Keep.MCtxt"});
}

// The package's own files (its backups and folders aside), with their bytes; the index only as
// present, since each save gives its columns and cells new ids.
std::map<std::string, std::string> packageFiles(const fs::path& package)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(package, error))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = entry.path().filename() == kIndexFileName ? "" : slurp(entry.path());
    return files;
}

TEST_F(PackageTest, AKillAtAnyStepOfASaveLeavesThePreviousPackageOrTheNewOneWhole)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path package = folder_ / "Killed.MCtxt";
    const ScopedPreference kept(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups"));
    kept.setInteger(1);
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    const auto previous = packageFiles(package);
    sheet.Set_Cell_To_CFString(7, 1, CFSTR("changed"));
    sheet.Get_CELL_Ptr(4, 2)->editDetails().c_Script_Text = u"return 2";

    std::vector<std::map<std::string, std::string>> afterKills;
    const unsigned steps = testsupport::killAtEveryStep(
        [&] { return SPREADSHEET__Write_Package(sheet, package.string()) == 0; },
        [&](unsigned killedAt) {
            if (killedAt != 0)
                afterKills.push_back(packageFiles(package));
        });
    const auto saved = packageFiles(package);
    ASSERT_NE(saved, previous);
    EXPECT_GE(steps, 10u);
    for (std::size_t step = 0; step < afterKills.size(); ++step) {
        EXPECT_TRUE(afterKills[step] == previous || afterKills[step] == saved) << "damaged after a kill at step " << step + 1;
    }
    std::vector<std::string> beside;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"Killed.MCtxt"});
    std::vector<std::string> backups;
    for (const fs::directory_entry& entry : fs::directory_iterator(package))
        if (BACKUP__Is_Backup_Name("Killed.MCtxt", entry.path().filename().string()))
            backups.push_back(entry.path().filename().string());
    EXPECT_EQ(backups.size(), 1u);
}

// Save as over an existing package: the panel names it, and a kill at any step of the save that
// follows leaves the old package or the new one whole, never an emptied or missing one.
TEST_F(PackageTest, SaveAsOverAnExistingPackageKeepsItWholeAfterAKillAtAnyStep)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path package = folder_ / "Chosen.MCtxt";
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    const auto previous = packageFiles(package);
    sheet.Set_Cell_To_CFString(7, 1, CFSTR("changed"));

    std::vector<std::map<std::string, std::string>> afterKills;
    testsupport::killAtEveryStep(
        [&] {
            testsupport::scriptedPrompts().queueSavePanelAnswer({true, (folder_ / "Chosen").string()});
            return Save_As(sheet, 1) == 0;
        },
        [&](unsigned killedAt) {
            if (killedAt != 0)
                afterKills.push_back(packageFiles(package));
        });
    const auto saved = packageFiles(package);
    ASSERT_NE(saved, previous);
    ASSERT_FALSE(afterKills.empty());
    for (std::size_t step = 0; step < afterKills.size(); ++step)
        EXPECT_TRUE(afterKills[step] == previous || afterKills[step] == saved) << "damaged after a kill at step " << step + 1;
    EXPECT_EQ(afterKills.front(), previous) << "the panel emptied the package before the save";
}

TEST_F(PackageTest, PruningRemovesOnlyTheOldestBackupFolders)
{
    const fs::path package = folder_ / "Game.MCtxt";
    fs::create_directories(package);
    for (int day = 1; day <= 12; ++day) {
        char name[64];
        std::snprintf(name, sizeof name, "Game_2015_06_%02d__14_05_09.MCtxt", day);
        fs::create_directory(package / name);
    }
    fs::create_directory(package / "clip.MCtxt");   // a package of another name
    const fs::path outside = folder_ / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "keep.txt") << "x";
    fs::create_directory_symlink(outside, package / "Game_2000_01_01__00_00_00.MCtxt");
    FILE__Remove_older_packages_inside_directory(package.string(), 10);
    EXPECT_FALSE(fs::exists(package / "Game_2015_06_01__14_05_09.MCtxt"));
    EXPECT_FALSE(fs::exists(package / "Game_2015_06_02__14_05_09.MCtxt"));
    EXPECT_TRUE(fs::exists(package / "Game_2015_06_03__14_05_09.MCtxt"));
    EXPECT_TRUE(fs::exists(package / "clip.MCtxt"));
    EXPECT_TRUE(fs::is_symlink(package / "Game_2000_01_01__00_00_00.MCtxt"));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
    EXPECT_EQ(BACKUP__Dated_Name("Match 1.MCtxt", 0).size(), std::string("Match 1_1970_01_01__00_00_00.MCtxt").size());
}

TEST_F(PackageTest, SavingAgainMovesThePreviousFilesIntoOneBackup)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path package = folder_ / "Twice.MCtxt";
    const ScopedPreference kept(CFSTR("Spreadsheet"), CFSTR("number_of_spreadsheet_backups"));
    kept.setInteger(10);
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    std::vector<fs::path> backups;
    for (const fs::directory_entry& entry : fs::directory_iterator(package))
        if (BACKUP__Is_Backup_Name("Twice.MCtxt", entry.path().filename().string()))
            backups.push_back(entry.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(backups[0] / kIndexFileName));
    EXPECT_TRUE(fs::is_regular_file(package / kIndexFileName));
}

TEST_F(PackageTest, AutoSaveTickSavesChangedSavedSheetsOnlyWhenIdle)
{
    SPREAD_SHEET_class__& saved = sample();
    const fs::path package = folder_ / "Auto.MCtxt";
    ASSERT_EQ(SPREADSHEET__Write_Package(saved, package.string()), 0);
    saved.c_File_Path = package.string();
    SPREAD_SHEET_class__& never = sample();
    for (SPREAD_SHEET_class__* sheet : {&saved, &never}) {
        sheet->c_Dirty = 1;
        sheet->c_Last_Save_Check = 0;
    }
    SPREADSHEET__Auto_Save_Tick(100, 95, false);   // the user acted 5 s ago: not yet
    EXPECT_EQ(saved.c_Dirty, 1);
    SPREADSHEET__Auto_Save_Tick(200, 95, false);
    EXPECT_EQ(saved.c_Dirty, 0);
    EXPECT_EQ(never.c_Dirty, 1);   // never saved: never saved automatically
    EXPECT_TRUE(testsupport::scriptedPrompts().shownPanels().empty());
    delete &saved;
    SPREADSHEET__Auto_Save_Tick(400, 95, false);   // a closed sheet is no longer reached
}

TEST_F(PackageTest, AutoSaveWaitsForTheLookIntervalAndSkipsPresentations)
{
    SPREAD_SHEET_class__& sheet = sample();
    const fs::path package = folder_ / "Quiet.MCtxt";
    ASSERT_EQ(SPREADSHEET__Write_Package(sheet, package.string()), 0);
    sheet.c_File_Path = package.string();
    sheet.c_Dirty = 1;
    sheet.c_Last_Save_Check = 0;
    SPREADSHEET__Auto_Save_Tick(100, 0, true);   // presenting: the look is taken, nothing saved
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_EQ(sheet.c_Last_Save_Check, 100);
    SPREADSHEET__Auto_Save_Tick(150, 0, false);   // 50 s after the last look: not yet
    EXPECT_EQ(sheet.c_Dirty, 1);
    sheet.c_Last_Change = 159;   // an edit of the sheet itself does not hold the save back
    SPREADSHEET__Auto_Save_Tick(160, 0, false);
    EXPECT_EQ(sheet.c_Dirty, 0);
    delete &sheet;
}

TEST(CellIdText, WrittenAndRead)
{
    const std::string text = SPREADSHEET__Cell_ID_Text(3, 12, "S", "C");
    EXPECT_EQ(text, "<CID>3/12/S/C/");
    SInt32 column = 0, row = 0;
    std::string sheet, cell;
    Break_text_into_column_row_spreadsheet_ID(text, column, row, sheet, cell);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(sheet, "S");
    EXPECT_EQ(cell, "C");
    Break_text_into_column_row_spreadsheet_ID("no mark", column, row, sheet, cell);
    EXPECT_EQ(column, 0);
    EXPECT_TRUE(sheet.empty());
}

}  // namespace
