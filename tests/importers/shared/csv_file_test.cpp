// CSV tables: separators, quoting and line breaks on reading; quoting on writing.
#include "importers/shared/csv_file.h"
#include "platform/cf/cf.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::cfText;

namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows rowsOf(CFArrayRef rows)
{
    Rows out;
    for (CFIndex i = 0; rows && i < CFArrayGetCount(rows); ++i) {
        auto* row = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(rows, i));
        auto& line = out.emplace_back();
        for (CFIndex j = 0; j < CFArrayGetCount(row); ++j)
            line.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(row, j))));
    }
    return out;
}

TEST(CSVFile, ReadsRowsOfValues)
{
    const struct {
        const char* name;
        std::string text;
        Rows rows;
    } cases[] = {
        {"mixed separators and CRLF", "a,b;c\td\r\n1,2,3,4", {{"a", "b", "c", "d"}, {"1", "2", "3", "4"}}},
        {"quoted separators, break and quote", "\"x,y;z\nw\"\"q\",2", {{"x,y;z\nw\"q", "2"}}},
        {"final and blank line breaks", "a\n\n\nb\n", {{"a"}, {"b"}}},
        {"trailing comma", "a,", {{"a", ""}}},
        {"empty first line", "\na", {{""}, {"a"}}},
        {"unclosed quote in the third row", "a\nb\n\"c,d\ne", {{"a"}, {"b"}}},
        {"text after a closing quote", "\"a\"b", {{"a"}, {"b"}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        auto csv = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
        EXPECT_TRUE(csv->f_loadFromStringRepresentation_hasHeadings(cfText(c.text), false)) << c.name;
        EXPECT_EQ(csv->f_rowCount(), static_cast<CFIndex>(c.rows.size())) << c.name;
        EXPECT_EQ(rowsOf(csv->p_rows()), c.rows) << c.name;
        EXPECT_EQ(csv->f_rowCount(), static_cast<CFIndex>(c.rows.size())) << c.name;
        EXPECT_EQ(csv->p_headings(), nullptr) << c.name;
    }
}

// Before, every value of a table read from a text was a string object of its own: 25 times the
// file. The values are read from the text when asked for, as they were read into the rows.
TEST(CSVFile, ValuesUnderHeadingsAreReadFromTheTextAsFromTheRows)
{
    const char* file = "name,team,note\nAnna,Red,\"a, \"\"b\"\"\"\n\nBen,Blue\r\nCai,\"Gr\neen\",x";
    const auto read = [&] {
        auto csv = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
        EXPECT_TRUE(csv->f_loadFromStringRepresentation_hasHeadings(cfText(file), true));
        return csv;
    };
    const auto fromText = read();
    const auto fromRows = read();
    ASSERT_EQ(CFArrayGetCount(fromRows->p_rows()), 3);
    ASSERT_EQ(fromText->f_rowCount(), 3);
    for (CFIndex row = 0; row < 3; ++row) {
        for (CFStringRef heading : {CFSTR("name"), CFSTR("team"), CFSTR("note")}) {
            NSAutoreleasePool pool;
            const CFStringRef expected = fromRows->f_valueUnderHeading_atRow(heading, row);
            const CFStringRef value = fromText->f_valueUnderHeading_atRow(heading, row);
            EXPECT_EQ(value == nullptr, expected == nullptr) << row;
            if (value && expected)
                EXPECT_TRUE(CFEqual(value, expected)) << row << " " << CFStringToUTF8(value);
        }
    }
    EXPECT_TRUE(CFEqual(fromText->f_valueUnderHeading_atRow(CFSTR("note"), 0), CFSTR("a, \"b\"")));
    EXPECT_EQ(fromText->f_valueUnderHeading_atRow(CFSTR("note"), 1), nullptr) << "a shorter row";

    const void* values[] = {CFSTR("Dee")};
    const auto added = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks));
    fromText->f_addRow(added.get());
    EXPECT_EQ(rowsOf(fromText->p_rows()), (Rows{{"Anna", "Red", "a, \"b\""}, {"Ben", "Blue"}, {"Cai", "Gr\neen", "x"}, {"Dee"}}));
}

TEST(CSVFile, HeadingsAndValuesUnderThem)
{
    auto csv = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
    ASSERT_TRUE(csv->f_loadFromStringRepresentation_hasHeadings(cfText("name,team,name\nAnna,Red"), true));
    EXPECT_EQ(rowsOf(csv->p_rows()), (Rows{{"Anna", "Red"}}));
    EXPECT_TRUE(CFEqual(csv->f_valueUnderHeading_atRow(CFSTR("name"), 0), CFSTR("Anna")));
    EXPECT_EQ(csv->f_valueUnderHeading_atRow(CFSTR("missing"), 0), nullptr);

    ASSERT_TRUE(csv->f_loadFromStringRepresentation_hasHeadings(cfText("only"), true));
    EXPECT_EQ(CFArrayGetCount(csv->p_headings()), 1);
    EXPECT_EQ(CFArrayGetCount(csv->p_rows()), 0);
}

TEST(CSVFile, WritesEveryValueQuoted)
{
    auto csv = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
    ASSERT_TRUE(csv->f_loadFromStringRepresentation_hasHeadings(cfText("a,b\n1,2"), true));
    EXPECT_EQ(CFStringToUTF8(csv->f_stringRepresentation()), "\"a\",\"b\"\n\"1\",\"2\"");

    const void* values[] = {CFSTR("x\ny"), CFSTR("say \"hi\"")};
    auto row = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
    auto single = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
    single->f_addRow(row);
    EXPECT_EQ(CFStringToUTF8(single->f_stringRepresentation()), "\"xy\",\"say \"\"hi\"\"\"");
}

}  // namespace
