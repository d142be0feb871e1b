// Field texts, escaped multi-byte strings, older label texts and the legacy timeline reader, over
// hand-written files in tests/fixtures/legacy_timelines.
#include "core/text/multibyte_fields.h"
#include "core/text/text_file_primitives.h"
#include "platform/toolbox/files.h"
#include "timeline/documents/legacy_timeline_text.h"
#include "model/timeline/legacy_label_texts.h"
#include "tests/timeline/timeline_fixture.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using testsupport::cfText;

namespace {

using namespace std::string_literals;

std::string fixture(const char* name)
{
    std::ifstream in(std::string(QUILL_FIXTURES_DIR) + "/legacy_timelines/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A memory file over the bytes, closed at the end of the scope.
struct MemoryFile {
    explicit MemoryFile(const std::string& bytes = {}) { EXPECT_EQ(FS_Open_Memory_File(bytes, ref), noErr); }
    ~MemoryFile() { std::ignore = FS_Close_File(ref); }
    std::string contents() const { return FS_Memory_File_Contents(ref); }
    FSIORefNum ref = 0;
};

std::string utf8(CFStringRef text) { return CFStringToUTF8(text); }

std::string pascal(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

}  // namespace

// ---- Field primitives ----

TEST(TextFilePrimitives, ReadsFieldsAndNumbers)
{
    MemoryFile file("a\t\tb\rc\n12.7\t-3.9\tword\t\t"s + std::string(300, 'x') + "\ty");
    Str255 text;
    ASSERT_EQ(FS_Read_pStr(text, file.ref), noErr);
    EXPECT_EQ(pascal(text), "a");
    std::ignore = FS_Read_pStr(text, file.ref);
    EXPECT_EQ(pascal(text), "");   // empty field between two TABs
    std::ignore = FS_Read_pStr(text, file.ref);
    EXPECT_EQ(pascal(text), "b");
    std::ignore = FS_Read_pStr(text, file.ref);
    EXPECT_EQ(pascal(text), "c");   // LF ends a field too
    long value = 99;
    for (long expected : {12L, -3L, 0L, 0L}) {
        std::ignore = FS_Read_Num(value, file.ref);
        EXPECT_EQ(value, expected);
    }
    std::ignore = FS_Read_pStr(text, file.ref);
    EXPECT_EQ(text[0], 255);   // a long field keeps 255 characters and is consumed whole
    EXPECT_EQ(FS_Read_pStr(text, file.ref), eofErr);   // a last field without terminator reads empty
    EXPECT_EQ(pascal(text), "");
    EXPECT_EQ(FS_EOF(file.ref), 1);
}

TEST(TextFilePrimitives, WritesExactBytes)
{
    MemoryFile file;
    EXPECT_EQ(FS_Write_Num(3, 0, file.ref, 9), noErr);
    EXPECT_EQ(FS_Write_Num(0.5, 8, file.ref, 9), noErr);
    EXPECT_EQ(FS_Write_Num(-0.004, 2, file.ref, 13), noErr);
    const unsigned char with_nul[] = {3, 'a', 0, 'b'};
    EXPECT_EQ(FS_Write_pStr(with_nul, file.ref, 0), noErr);
    EXPECT_EQ(FS_Write_cfStr(cfText("x\x03y").get(), file.ref, 3), noErr);
    EXPECT_EQ(FS_Write_cfStr_NO_CR_in_middle(cfText("a\rb\r").get(), file.ref), noErr);
    EXPECT_EQ(file.contents(), "3\t0.50000000\t-0.00\ra" "x y\x03" "a\nb\r"s);
}

TEST(TextFilePrimitives, SearchesStopAtTheEnd)
{
    MemoryFile file("one\ttwo\rthree\r");
    EXPECT_EQ(FS_Read_Until_pStr_found(PSTR("two"), file.ref), noErr);
    Str255 text;
    std::ignore = FS_Read_pStr(text, file.ref);
    EXPECT_EQ(pascal(text), "three");
    EXPECT_EQ(FS_Set_Position(file.ref, 0), noErr);
    EXPECT_EQ(FS_Read_Until_pStr_found(PSTR("four"), file.ref), eofErr);
    EXPECT_EQ(FS_EOF(file.ref), 1);
}

// A named pipe (no writer), a device without end and a folder would block or never end: they are
// refused before any read.
TEST(TextFilePrimitives, OpensOnlyRegularFilesForReading)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "text-file-primitives";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Folder.TLcodes");
    ASSERT_EQ(mkfifo((folder / "Pipe.TLcodes").c_str(), 0600), 0);
    std::ofstream(folder / "Match.TLcodes") << "x";
    const struct {
        std::filesystem::path path;
        OSErr code;
    } cases[] = {
        {folder / "Match.TLcodes", noErr},         {folder / "Pipe.TLcodes", notAFileErr},
        {folder / "Folder.TLcodes", notAFileErr},   {"/dev/zero", notAFileErr},
        {"/proc/self/mem", notAFileErr},           {folder / "Missing.TLcodes", fnfErr},
    };
    for (const auto& c : cases) {
        FSIORefNum file = 0;
        EXPECT_EQ(FS_Open_File(c.path.c_str(), false, file), c.code) << c.path;
        EXPECT_EQ(file != 0, c.code == noErr) << c.path;
        std::ignore = FS_Close_File(file);
    }
    std::filesystem::remove_all(folder);
}

// A file opened for writing keeps its old bytes on disk until it is closed, and then holds exactly
// what was written, with its permissions; a folder that cannot take the new file says so at the
// opening and leaves the old file.
TEST(TextFilePrimitives, AFileWrittenReplacesTheOldOneWholeWhenClosed)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "text-file-writing";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Match.txt";
    std::ofstream(path, std::ios::binary) << "old text that is longer";
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    FSIORefNum file = 0;
    ASSERT_EQ(FS_Open_File(path.c_str(), true, file), noErr);
    EXPECT_EQ(FS_Write_Str("new", file, 9), noErr);
    EXPECT_EQ(FS_Write_Num(2.5, 1, file, 13), noErr);
    SInt64 size = 0;
    EXPECT_EQ(FS_Get_Size(file, size), noErr);
    EXPECT_EQ(size, 8);
    std::ifstream during(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(during), {}), "old text that is longer");
    EXPECT_EQ(FS_Close_File(file), noErr);
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), "new\t2.5\r");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);

    EXPECT_EQ(FS_Open_File((folder / "Missing" / "New.txt").c_str(), true, file), fnfErr);
    EXPECT_EQ(file, 0);
    std::filesystem::remove_all(folder);
}

// A write that fails (here past the largest file held in memory) is kept: later writes do nothing
// and return it, and the close returns it too, leaving a file on disk as it was.
TEST(TextFilePrimitives, AFailedWriteIsKeptUntilTheClose)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "text-file-failed-write";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Match.txt";
    std::ofstream(path, std::ios::binary) << "old text";
    for (const bool onDisk : {true, false}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        FSIORefNum file = 0;
        ASSERT_EQ(onDisk ? FS_Open_File(path.c_str(), true, file) : FS_Open_Memory_File({}, file), noErr);
        EXPECT_EQ(FS_Write_Str("new", file, 9), noErr);
        ASSERT_EQ(FS_Set_Position(file, kMaxHandleSize), noErr);
        EXPECT_EQ(FS_Write_Char(file, 'x'), dskFulErr);
        ASSERT_EQ(FS_Set_Position(file, 4), noErr);
        EXPECT_EQ(FS_Write_Str("more", file, 13), dskFulErr);
        EXPECT_EQ(FS_Memory_File_Contents(file), onDisk ? "" : "new\t");
        EXPECT_EQ(FS_Close_File(file), dskFulErr);
    }
    std::ifstream after(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), "old text");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

// 60 MB of zero bytes before the text: skipped in blocks, and no further than the file's end.
TEST(TextFilePrimitives, SkipsALongRunOfZerosOnDisk)
{
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "zeros.TLcodes";
    constexpr SInt64 kZeros = 60'000'000;
    {
        std::ofstream out(path, std::ios::binary);
        out.seekp(kZeros);
        out << "X";
    }
    FSIORefNum file = 0;
    ASSERT_EQ(FS_Open_File(path.c_str(), false, file), noErr);
    EXPECT_EQ(FS_Read_chars_until_first_non_NULL_char(file), noErr);
    SInt64 position = 0;
    EXPECT_EQ(FS_Get_Position(file, position), noErr);
    EXPECT_EQ(position, kZeros);
    unsigned char byte = 0;
    EXPECT_EQ(FS_Read_char(byte, file), noErr);
    EXPECT_EQ(byte, 'X');
    std::ignore = FS_Close_File(file);

    std::filesystem::resize_file(path, kZeros);
    ASSERT_EQ(FS_Open_File(path.c_str(), false, file), noErr);
    std::ignore = FS_Read_chars_until_first_non_NULL_char(file);
    EXPECT_EQ(FS_Get_Position(file, position), noErr);
    EXPECT_EQ(position, kZeros);
    EXPECT_EQ(FS_EOF(file), 1);
    std::ignore = FS_Close_File(file);
    std::filesystem::remove(path);
}

TEST(TextFilePrimitives, HandleFieldReader)
{
    Handle h = NewHandle(0);
    Mem_Write_pStr(h, PSTR("ab"), 0);
    Mem_Write_pStr(h, PSTR("cd"), 9);
    const std::string tail = "ef";
    SetHandleSize(h, GetHandleSize(h) + 2);
    std::memcpy(*h + GetHandleSize(h) - 2, tail.data(), 2);
    SInt32 index = 0;
    Str255 text;
    EXPECT_EQ(Mem_Read_pStr(h, index, text), 0);
    EXPECT_EQ(pascal(text), "ab");   // a NUL terminator ends the field
    EXPECT_EQ(Mem_Read_pStr(h, index, text), 0);
    EXPECT_EQ(g_Mem_read_TERMINATOR, 9);
    EXPECT_EQ(Mem_Read_pStr(h, index, text), -3);
    EXPECT_EQ(pascal(text), "ef");
    EXPECT_EQ(Mem_Count_Short_Items_in_Handle_Contents(h), 3);

    SetHandleSize(h, 256);
    std::memset(*h, 'z', 256);
    index = 0;
    EXPECT_EQ(Mem_Read_pStr(h, index, text), -4);
    DisposeHandle(h);
}

// ---- Escaped multi-byte strings ----

TEST(MultibyteFields, EscapesTheTerminatorAndPadsAFinalEscape)
{
    struct Case {
        const char16_t* text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"a", "\xFF\xFE" "a\0\x03"s},
        {u"\u0103", "\xFF\xFE\x04\x03\x01\x03"s},
        {u"\u0400", "\xFF\xFE\0\x04\0\0\0\0\x03"s},
    };
    for (const Case& c : cases) {
        std::u16string units(c.text);
        auto text = CFRef<CFStringRef>::adopt(
            CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units.data()), units.size()));
        MemoryFile file;
        FS_Write_cfStr_MultiByte__y601(text.get(), file.ref, 3);
        EXPECT_EQ(file.contents(), c.bytes);
        EXPECT_EQ(FS_Set_Position(file.ref, 0), noErr);
        auto back = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
        FS_Read_Multibyte_cfStr_until(back.get(), file.ref, 3);
        EXPECT_EQ(CFStringCompare(back.get(), text.get(), 0), kCFCompareEqualTo);
        EXPECT_EQ(FS_EOF(file.ref), 1);
    }
}

TEST(MultibyteFields, DataEscapeBeforeAnEscapedTerminator)
{
    MemoryFile file("\xFF\xFE" "\x04\x04\x03" "\x03rest\t"s);
    auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable(nullptr, 0));
    FS_Read_Multibyte_cfStr_until(text.get(), file.ref, 3);
    ASSERT_EQ(CFStringGetLength(text.get()), 1);
    EXPECT_EQ(CFStringGetCharacterAtIndex(text.get(), 0), 0x0304);
    Str255 rest;
    std::ignore = FS_Read_pStr(rest, file.ref);
    EXPECT_EQ(pascal(rest), "rest");
}

// ---- Older label texts ----

TEST(OlderLabelTexts, CountsAndSplits)
{
    const std::string text = "/Forehand/ Won \aHome/";
    EXPECT_EQ(timeline::olderLabelCount(text), 3);
    unsigned char terminator = 0;
    EXPECT_EQ(timeline::olderLabel(text, 2, terminator), "Won");
    EXPECT_EQ(terminator, 7);
    EXPECT_EQ(timeline::olderLabel(text, 3, terminator), "Home");
    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "x/";
    EXPECT_EQ(timeline::olderLabelCount(many), 400);
    EXPECT_EQ(timeline::olderLabelCount(""), 0);
    EXPECT_EQ(timeline::olderLabel("/ /", 1, terminator), "");
}

// ---- The legacy timeline reader ----

class LegacyTimelineText : public TimelineTest {
protected:
    SInt32 load(const std::string& bytes)
    {
        MemoryFile file(bytes);
        SInt32 result = Read_Legacy_Timeline_Text(file.ref, text);
        if (result == 0)
            Load_Legacy_Timeline_Text_into_Time_Line(text, timeline);
        return result;
    }

    std::string rowName(SInt32 row)
    {
        auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
        return utf8(name.get());
    }

    Legacy_Timeline_Text text;
};

TEST_F(LegacyTimelineText, ReadsAVersion10File)
{
    ASSERT_EQ(load(fixture("version_10_full.txt")), 0);
    EXPECT_TRUE(text.complete);
    EXPECT_EQ(timeline.opened_in_part(), 0);
    EXPECT_EQ(text.version, 10);
    EXPECT_EQ(utf8(text.previous_base_path.get()), "file:///data/games/final.TLcodes");
    EXPECT_FALSE(text.linked_movie_path);
    EXPECT_EQ(pascal(timeline.unique_ID()), "TL-0000000000000000000001");

    ASSERT_EQ(timeline.Number_Code_Rows(), 2);
    EXPECT_EQ(rowName(1), "Attack Ω");
    EXPECT_EQ(rowName(2), "Defence");
    EXPECT_EQ(visibleTimes(1), (std::vector<std::pair<double, double>>{{1.5, 4.25}, {10.0, 12.0}}));
    RGBColor colour{};
    timeline.Get_Row_Colour_v2(2, colour);
    EXPECT_EQ(colour.green, 32768);
    EXPECT_EQ(pascal(timeline.Get_Handle_to_row_struct(1)->unique_ID), "row-id-attack-0001");

    // The label path section replaces the plain labels.
    EXPECT_EQ(labels(1, 1), (std::vector<std::string>{"Shot", "Goal"}));
    EXPECT_EQ(labels(1, 2), (std::vector<std::string>{"Miss\u0400"}));
    EXPECT_EQ(CFArrayGetCount(record(2, 1).labels[0]->c_LABELS_mut_array.get()), 2);

    Str255 id;
    timeline.Get_Instance_Unique_ID(1, 2, id);
    EXPECT_EQ(pascal(id), "inst-attack-2");
    EXPECT_EQ(utf8(record(1, 2).free_text.get()), "note");
    EXPECT_EQ(utf8(record(2, 1).free_text.get()), "x\u0103");

    EXPECT_EQ(text.menu_list, "Shot\rGoal\rMiss");
    EXPECT_EQ(text.note_text, "Good game");
    ASSERT_EQ(text.labels_list.size(), 2u);
    EXPECT_EQ(utf8(text.labels_list[0][0].get()), "Attack play");
    EXPECT_EQ(timeline.row_name_column_width_setting(), 140);
    EXPECT_EQ(timeline.movie_making_mode(), 2);
    EXPECT_EQ(timeline.static_text(), 1);
    EXPECT_EQ(timeline.overlay_text(), 1);
    EXPECT_EQ(timeline.movie_time_seconds_offset(), 3600);
    EXPECT_EQ(timeline.strip_marker_black_2(), 4);
    EXPECT_EQ(timeline.instance_note_lines(), 5);
}

TEST_F(LegacyTimelineText, ReadsAVersion5FileWithOlderLabels)
{
    ASSERT_EQ(load(fixture("version_5_older_labels.txt")), 0);
    EXPECT_TRUE(text.complete);
    EXPECT_EQ(text.header_word, "RavelStone");
    EXPECT_TRUE(text.movie.linked);
    EXPECT_EQ(text.movie.name, "match.mov");
    EXPECT_EQ(text.movie.end, 9);
    EXPECT_EQ(text.movie.window.right, 330);
    ASSERT_EQ(Do_Any_Instances_Have_Old_Label_Format(timeline), 1);
    EXPECT_EQ(Get_Number_of_labels_In_Instance__DEP_but_keep(timeline, 1, 1), 3);
    Copy_Old_Instance_Labels_to_new_XLabels_format(timeline);
    ASSERT_EQ(record(1, 1).labels.size(), 3u);
    EXPECT_EQ(utf8(record(1, 1).labels[1]->c_label_cfMut.get()), "Won");
    EXPECT_EQ(record(1, 2).labels.size(), 1u);
}

TEST_F(LegacyTimelineText, KeepsWhatATruncatedFileHeldAndMarksIt)
{
    ASSERT_EQ(load(fixture("truncated_after_rows.txt")), 0);
    EXPECT_FALSE(text.complete);
    EXPECT_EQ(timeline.opened_in_part(), 1);
    ASSERT_EQ(timeline.Number_Code_Rows(), 2);
    EXPECT_EQ(timeline.Get_Number_Of_Instances_In_row_Abs(1), 2);
}

TEST_F(LegacyTimelineText, RefusesDamagedFilesCleanly)
{
    const std::string header = "QuillMatch\t8\r";
    const std::string fixed = "title\r0\t0\t1\t1\r134\t0\t0\t0\r0\tno movie attached\t\r";
    const std::string rows = "\rCategory: \trow colour:\t# instances\t\r";
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"not a timeline", fixture("not_a_timeline.txt"), "This is not a valid file."},
        {"empty file", "", "This is not a valid file."},
        {"version not a number", "QuillMatch\tx.y\r1\r" + fixed + rows, "This timeline file is damaged: its version number is not valid."},
        {"version below 1", "QuillMatch\t-3\r1\r" + fixed + rows, "This timeline file is damaged: its version number is not valid."},
        {"only NUL bytes", std::string(64, '\0'), "This is not a valid file."},
        {"row count far too large", fixture("oversized_row_count.txt"), "This timeline file is too large to open."},
        {"instance count beyond the file", fixture("oversized_instance_count.txt"),
         "This timeline file is damaged: it lists more than it holds."},
        {"label count beyond the file",
         header + "1\r" + fixed + rows + "R\t1\t1\t1\t2\t\r\r\t\t\t" +
             "xLabel data format - label type, then data eg string type, then string, for vectors - include 3 values\r" +
             "R\t1\t\r\t1\t99999\t1\tx\t\r",
         "This timeline file is damaged: it lists more than it holds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Time_Line__ fresh;
        MemoryFile file(c.bytes);
        Legacy_Timeline_Text refused;
        EXPECT_EQ(Read_Legacy_Timeline_Text(file.ref, refused), -99);
        EXPECT_EQ(refused.message, c.message);
        EXPECT_TRUE(refused.rows.empty());
    }
}

TEST_F(LegacyTimelineText, AnUnknownRowsHeaderGivesTwoEmptyRows)
{
    const std::string bytes = "Video 2\t8\r2\rtitle\r0\t0\t1\t1\r134\t0\t0\t0\r0\tx\t\r\rSomething\r";
    ASSERT_EQ(load(bytes), 0);
    EXPECT_EQ(text.message, "Incorrect file.");
    EXPECT_EQ(timeline.Number_Code_Rows(), 2);
    EXPECT_EQ(timeline.opened_in_part(), 1);
}

TEST_F(LegacyTimelineText, TakesTheTimelineIdentifierAfterTheDrawingBlock)
{
    struct Case {
        const char* file;
        const char* identifier;
    };
    // An identifier of 20 characters or more from the information block wins over the later one.
    const Case cases[] = {
        {"version_10_full.txt", "TL-0000000000000000000001"},
        {"version_10_short_id.txt", "TL-from-item-19"},
        {"version_8_full.txt", "TL-from-item-19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Time_Line__ fresh;
        MemoryFile file(fixture(c.file));
        Legacy_Timeline_Text read;
        ASSERT_EQ(Read_Legacy_Timeline_Text(file.ref, read), 0);
        EXPECT_TRUE(read.complete);
        EXPECT_EQ(read.unique_ID, c.identifier);
        ASSERT_EQ(read.rows.size(), 2u);
        EXPECT_EQ(utf8(read.rows[0].instances[1].free_text.get()), "note");
        EXPECT_EQ(read.note_lines, 5);
    }
}

namespace {

// The text with its only occurrence of from replaced by to.
std::string replacedOnce(std::string text, std::string_view from, std::string_view to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace

TEST_F(LegacyTimelineText, RefusesNegativeCountsAsDamage)
{
    const std::string full = fixture("version_10_full.txt");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"row count", replacedOnce(full, "\r2\rfinal.TLcodes", "\r-2\rfinal.TLcodes")},
        {"instance count", replacedOnce(full, "Defence\t5\t1\t", "Defence\t5\t-1\t")},
        {"label count", replacedOnce(full, "\t1\t2\t1\tShot", "\t1\t-2\t1\tShot")},
        {"older label length", replacedOnce(fixture("version_5_older_labels.txt"), "\t2\t3\tAce", "\t2\t-3\tAce")},
        {"menu list length", replacedOnce(full, "\r14\rShot", "\r-14\rShot")},
        {"note length", replacedOnce(full, "\r9\rGood game", "\r-9\rGood game")},
        {"free text count", replacedOnce(full, "<count>\t1\r1\t2", "<count>\t-1\r1\t2")},
        {"label path count", replacedOnce(full, "<mutable array labels>\r1\t1\t2\t", "<mutable array labels>\r1\t1\t-2\t")},
        {"labels list size", replacedOnce(full, "RC:\t2\t2", "RC:\t-2\t2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFile file(c.bytes);
        Legacy_Timeline_Text refused;
        EXPECT_EQ(Read_Legacy_Timeline_Text(file.ref, refused), -99);
        EXPECT_EQ(refused.message, "This timeline file is damaged: it lists more than it holds.");
        EXPECT_TRUE(refused.rows.empty());
    }
}
