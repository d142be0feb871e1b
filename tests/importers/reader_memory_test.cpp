// The memory the readers of pasted and imported text take: each reads a generated input while this
// program's operator new counts the bytes of the blocks made during the read, and the peak beyond
// what the reader keeps (its result) must stay within a few bytes per byte of input.
#include "import_timelines_fixture.h"

#include "support/generated_lines.h"

#include "core/text/text_file_primitives.h"
#include "importers/amisco/amisco_paste.h"
#include "importers/champion/champion_data_import.h"
#include "importers/champion/champion_options_dialog.h"
#include "importers/shared/csv_file.h"
#include "importers/csv/csv_import.h"
#include "importers/csv/csv_import_options.h"
#include "importers/shared/csv_time_getter.h"
#include "importers/fairplay/fairplay_comma_import.h"
#include "importers/fairplay/fairplay_import.h"
#include "importers/import_library/readers.h"
#include "importers/shared/imported_items.h"
#include "importers/nba/nba_web_import.h"
#include "importers/nba/nba_web_rows.h"
#include "importers/nhl/nhl_fixed_columns.h"
#include "importers/nhl/nhl_report_rows.h"
#include "importers/simulators/pasted_texts.h"
#include "importers/xos/xos_paste.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/services/pasteboard.h"
#include "platform/cf/cf.h"
#include "spreadsheet/spread_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>

namespace {

// Each block carries the measure it was made in, so that a measure counts only its own blocks: a
// block made before it and freed during it (a reader taking over its input) is not taken off.
struct alignas(16) BlockHeader {
    std::size_t bytes;
    unsigned long measure;
};

// The measure running on this thread (0: none), and the bytes of its blocks now and at most.
thread_local unsigned long measure = 0;
thread_local long long heldBytes = 0;
thread_local long long peakBytes = 0;

}  // namespace

void* operator new(std::size_t size)
{
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header)
        throw std::bad_alloc();
    *header = {size, measure};
    if (measure) {
        heldBytes += static_cast<long long>(size);
        peakBytes = std::max(peakBytes, heldBytes);
    }
    return header + 1;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept
{
    if (!block)
        return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    if (measure && header->measure == measure)
        heldBytes -= static_cast<long long>(header->bytes);
    std::free(header);
}

void operator delete(void* block, std::size_t) noexcept
{
    ::operator delete(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    ::operator delete(block);
}

namespace {

struct HeapUse {
    long long peak = 0;   // the most held at once, from the start of the read
    long long kept = 0;   // held when it returned: the reader's result
    double beyondPerByte(std::size_t input) const { return static_cast<double>(peak - kept) / static_cast<double>(input); }
};

// The bytes the read holds; its result (whatever it returns) is kept until the measure ends.
HeapUse heapUseOf(const std::function<std::shared_ptr<void>()>& read)
{
    static unsigned long measures = 0;
    heldBytes = peakBytes = 0;
    measure = ++measures;
    std::shared_ptr<void> result = read();
    const HeapUse use{peakBytes, heldBytes};
    measure = 0;
    return use;
}

using testsupport::clockText;

std::string lines(long count, const std::function<std::string(long)>& line, const char* end = "\n")
{
    return testsupport::generatedLines(count, line, end);
}

// Each bound below is well inside four bytes a byte of input beyond the result, and below what one
// more copy of the input, in any form, would take.
constexpr long kLines = 20'000;

std::u16string characters(const std::string& utf8)
{
    return *platform::text::decode(utf8, kCFStringEncodingUTF8);
}

class ReaderMemory : public ImportTimelinesTest {};

}  // namespace

TEST_F(ReaderMemory, ACsvFileIsHeldOnceAndItsLinesAreTimedWithoutAStringPerCell)
{
    const std::string csv = "Mins,Secs,Frames,Player,Event\n" + lines(kLines, [](long i) {
                                return std::to_string(i / 1500) + "," + std::to_string(i / 25 % 60) + "," +
                                       std::to_string(i % 25) + ",Ana,Tackle";
                            });
    const std::string path = (std::filesystem::temp_directory_path() / "reader_memory.csv").string();
    std::ofstream(path, std::ios::binary) << csv;
    const HeapUse opened = heapUseOf([&] {
        auto importer = std::make_shared<CSVImportController_XB>();
        EXPECT_TRUE(importer->f_userChoseFile_error(path, nullptr));
        return importer;
    });
    // Two bytes a character of the file's text, a few more a line for where it starts.
    EXPECT_LT(opened.kept, 2.5 * static_cast<double>(csv.size()));
    EXPECT_LT(opened.beyondPerByte(csv.size()), 1.5) << "the file's bytes while they are decoded";
    std::filesystem::remove(path);

    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(csv));
    CSVFile_XB* file = CSVFile_XB::init();
    ASSERT_TRUE(file->f_loadFromStringRepresentation_hasHeadings(text.get(), true));
    CSVMultipleValueInstanceTimeGetter_XB getter = CSVImporterOptionsWindowController_XB().f_instanceTimeGetter();
    getter.m_customLeadTime = 0;
    double last = 0;
    const HeapUse timed = heapUseOf([&] {
        NSAutoreleasePool pool;   // one for every line: nothing may pile up in it
        for (CFIndex row = 0; row < file->f_rowCount(); ++row)
            EXPECT_TRUE(getter.f_getStartTime_endTime_forRow_ofCSVFile(&last, nullptr, row, *file)) << row;
        return nullptr;
    });
    const long final = kLines - 1;
    EXPECT_DOUBLE_EQ(last, final / 1500 * 60 + final / 25 % 60 + (final % 25) / 25.0);
    EXPECT_LT(timed.peak, 4096) << "bytes held at once while every line is timed";
    file->release();
}

TEST_F(ReaderMemory, ChampionEventsGoIntoTheTimelineAsTheyAreRead)
{
    const long events = kLines / 4;
    const std::string bytes = "M\tRound 5\t2026\rP\tHAW\t5\tSMITH J\r" +
                              lines(events, [](long i) { return "S\tK\t1\t" + std::to_string(i % 1800) + ".5\tx\t5"; }, "\r") +
                              "E\tend\r";
    g_PREFERENCE_champion_data_quarter_selected = kChampionOptionsQ1;
    g_SUBSTITUTE_PLAYER_IDs_button_state = 0;
    Time_Line__* timeline = makeTimeline();
    const HeapUse use = heapUseOf([&] {
        FSIORefNum file = 0;
        EXPECT_EQ(FS_Open_Memory_File(bytes, file), noErr);
        EXPECT_EQ(FS_Read_to_next_LINE_END(file), noErr);
        Champion_V1_Records records = CHAMPION_V1__Read_Players(file);
        CHAMPION_V1__Fill_Timeline(*timeline, records, file);
        EXPECT_EQ(FS_Close_File(file), noErr);
        EXPECT_TRUE(records.events_ended);
        return nullptr;
    });
    EXPECT_EQ(ImportTimelinesTest::times(*timeline, "SMITH J").size(), static_cast<std::size_t>(events));
    // The timeline's own growth only: an event held until the end takes several times its line.
    EXPECT_LT(use.beyondPerByte(bytes.size()), 2) << "peak " << use.peak << ", kept " << use.kept;
}

TEST_F(ReaderMemory, PastedTablesAreReadInPlace)
{
    struct Case {
        const char* name;
        std::string text;
        std::function<std::shared_ptr<void>(std::u16string)> read;
        double beyond;   // at most, a byte of input
    };
    const Case cases[] = {
        {"NHL report columns",
         lines(kLines, [](long i) { return std::to_string(i % 99 + 1) + " 2 " + clockText(i % 1200) + "  GOAL              TOR   EVWrist, 25 ft."; },
               "\r"),
         [](std::u16string text) {
             std::unique_ptr<generic_IMPORT_class> made;
             IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(NHL_Fixed_Column_Lines(text), made);
             EXPECT_EQ(made->Room(), kLines);
             return std::shared_ptr<generic_IMPORT_class>(std::move(made));
         },
         1},
        {"NBA web play-by-play",
         lines(kLines / 4, [](long i) { return clockText(i % 720) + "\t[LAL 2-0]\tOrtley Jump Shot: Made (2 PTS) Assist: Carrow (1 AST)\t"; }) +
             "End of 1st Quarter\n",
         [](std::u16string text) {
             const auto pasted = CFRef<CFMutableStringRef>::adopt(new NSMutableString(std::move(text)));
             EXPECT_EQ(NBA_Play_By_Play__Clean_String(pasted.get()), 0);
             generic_IMPORT_class* made = nullptr;
             EXPECT_EQ(NBA_Play_By_Play__Convert_to_Import_Class(pasted.get(), made), 0);
             return std::shared_ptr<generic_IMPORT_class>(made);
         },
         2},
        {"Amisco",
         lines(kLines, [](long i) { return "A" + std::to_string(i % 50) + "\t1 - " + clockText(i / 50) + "\tPass\tB\tC"; }),
         [](std::u16string text) {
             AmiscoRows rows;
             IMPORT__AMISCO_Convert_To_Array(rows, std::move(text));
             std::unique_ptr<generic_IMPORT_class> made;
             EXPECT_EQ(IMPORT__AMISCO_Validate_Data(rows), 0);
             EXPECT_TRUE(IMPORT__AMISCO_Populate_Import_Class(made, rows));
             return std::shared_ptr<generic_IMPORT_class>(std::move(made));
         },
         1.5},
    };
    for (const Case& c : cases) {
        std::u16string text = characters(c.text);
        const HeapUse use = heapUseOf([&] { return c.read(std::move(text)); });
        EXPECT_LT(use.beyondPerByte(c.text.size()), c.beyond) << c.name << ": peak " << use.peak << ", kept " << use.kept;
    }
}

TEST_F(ReaderMemory, ABlockPastedIntoASheetIsReadFromTheClipboardsTextOnce)
{
    const std::string text = lines(kLines, [](long i) { return "a" + std::to_string(i) + "\tb\tc"; }, "\r");
    NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
    const void* types[] = {NSPasteboardTypeString};
    pasteboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(), nullptr);
    pasteboard->setData_forType(CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                                                     static_cast<CFIndex>(text.size())))
                                    .get(),
                                NSPasteboardTypeString);
    SPREAD_SHEET_class__ sheet;
    for (int i = 0; i < 4; ++i) {
        sheet.Add_Column(1);
        sheet.Add_Row_to_ALL_columns(0);
    }
    sheet.Select_Cell(2, 2, false);
    const HeapUse use = heapUseOf([&] {
        sheet.Do_Paste();
        return nullptr;
    });
    EXPECT_EQ(sheet.Get_Cell_Text(2, 3), u"a1");
    EXPECT_EQ(sheet.Get_Cell_Text(4, 4), u"c");
    EXPECT_LT(use.beyondPerByte(text.size()), 2.5) << "the text as characters, and nothing more of its size";
}

// A text that is one long line (every line break of a generated table made a space): no reader
// holds a piece of it per field or word beyond what it keeps.
TEST_F(ReaderMemory, OneLongLineIsReadWithinItsBound)
{
    const auto oneLine = [](const std::function<std::string(long)>& line) { return lines(kLines, line, " "); };
    struct Case {
        const char* name;
        std::string text;
        std::function<std::shared_ptr<void>(const std::string&)> read;
    };
    const Case cases[] = {
        {"CSV file",
         "Mins,Secs,Frames,Player,Event " +
             oneLine([](long i) { return std::to_string(i / 1500) + "," + std::to_string(i % 60) + ",0,Ana,Tackle"; }),
         [](const std::string& bytes) {
             const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bytes));
             CSVFile_XB* file = CSVFile_XB::init();
             EXPECT_TRUE(file->f_loadFromStringRepresentation_hasHeadings(text.get(), true));
             EXPECT_GT(CFArrayGetCount(file->p_headings()), kLines);
             return std::shared_ptr<void>(file, [](CSVFile_XB* held) { held->release(); });
         }},
        {"Fairplay comma rows",
         oneLine([](long i) { return std::to_string(i) + ",1," + clockText(i) + ",Lions,Bea,Tackle,00:30 [7] Tackle made,22m"; }),
         [](const std::string& bytes) {
             auto read = Fairplay_Rugby::dataLinesOfText(bytes);
             EXPECT_TRUE(read.empty());
             return std::make_shared<decltype(read)>(std::move(read));
         }},
        {"Fairplay tab-delimited export",
         oneLine([](long i) { return "1\t" + std::to_string(i * 1000) + "\tLions\tRuck\tBea\tWon"; }),
         [](const std::string& bytes) {
             EXPECT_FALSE(KQImport::make_Dictionary_from_simple_tab_delimited_file_with_a_header_1402(bytes, ""));
             return nullptr;
         }},
        {"import library CSV",
         "a,b,c " + oneLine([](long i) { return std::to_string(i) + ",Ann,x"; }),
         [](const std::string& bytes) {
             auto rows = ZBCSVReader::rowsForCSVData_error(bytes, nullptr);
             EXPECT_TRUE(rows && rows->empty());
             return std::make_shared<decltype(rows)>(std::move(rows));
         }},
        {"NHL shift report",
         oneLine([](long i) { return std::to_string(i + 1) + "\t1\t" + clockText(i % 1200) + " / 19:30\t00:45\tG"; }),
         [](const std::string& bytes) {
             std::unique_ptr<generic_IMPORT_class> made;
             NHL_Shift__Import_Rows(characters(bytes), made);
             return std::shared_ptr<generic_IMPORT_class>(std::move(made));
         }},
        {"NHL report columns",
         oneLine([](long i) { return std::to_string(i % 99 + 1) + " 2 " + clockText(i % 1200) + "  GOAL  TOR   EV"; }),
         [](const std::string& bytes) {
             const std::u16string text = characters(bytes);
             std::unique_ptr<generic_IMPORT_class> made;
             IMPORT___NHL_PLAY_by_PLAY_Paste_Stats__Custom(NHL_Fixed_Column_Lines(text), made);
             return std::shared_ptr<generic_IMPORT_class>(std::move(made));
         }},
        {"METI log",
         "0:00:05 Scenario: Trauma " + oneLine([](long i) { return "0:" + clockText(i) + " Patient HR set to 70"; }),
         [](const std::string& bytes) {
             std::unique_ptr<generic_IMPORT_class> made;
             std::u16string title;
             IMPORT__METI_Fill_Import_Class(characters(bytes), made, title);
             return std::shared_ptr<generic_IMPORT_class>(std::move(made));
         }},
        {"METI 2007 log",
         "Patient: X " + oneLine([](long i) { return "00:" + clockText(i) + " Drugs: M bolus administered:"; }),
         [](const std::string& bytes) {
             std::unique_ptr<generic_IMPORT_class> made;
             std::u16string title;
             IMPORT__METI_Fill_Import_Class_07(characters(bytes), made, title);
             return std::shared_ptr<generic_IMPORT_class>(std::move(made));
         }},
        {"XOS playlist",
         "Clip\tName\tLength\tCategory\tPlay\tResult\t06 COACHES COMMENT\tArea " +
             oneLine([](long i) { return std::to_string(i) + "\tA\t00:00:05:00*\tOFFENCE SET\tPick\tMade\tGood\tLeft"; }),
         [](const std::string& bytes) {
             const std::u16string text = characters(bytes);
             EXPECT_TRUE(XOS_Tab_Del__Clip_Lines(text).empty());
             return nullptr;
         }},
        {"Laerdal debrief",
         oneLine([](long i) { return "00:" + clockText(i) + " Dr Vocal"; }),
         [](const std::string& bytes) {
             std::unique_ptr<generic_IMPORT_class> made;
             IMPORT__Laerdal_Fill_Import_Class(characters(bytes), made);
             return std::shared_ptr<generic_IMPORT_class>(std::move(made));
         }},
    };
    // The readers of UTF-16 text take their characters within the bound, as from the clipboard.
    for (const Case& c : cases) {
        const HeapUse use = heapUseOf([&] { return c.read(c.text); });
        EXPECT_LT(use.beyondPerByte(c.text.size()), 4) << c.name << ": peak " << use.peak << ", kept " << use.kept;
    }
}
