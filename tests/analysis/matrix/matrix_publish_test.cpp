// The matrix as tab-separated text: the layout of names and counts in both orientations, UTF-16
// with its byte-order mark, the Text export through the save panel, and the Excel export as a
// workbook read back by an independent reader.
#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_menus.h"
#include "analysis/matrix/matrix_view.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/data.h"
#include "support/environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace matrixtest;

namespace {

// Columns A, B and rows X, Y counted as A = (1, 2), B = (30, 4).
void fill(MATRIX__View& matrix, std::vector<const char*> columns, std::vector<const char*> rows)
{
    const std::vector<SInt32> counts{1, 2, 30, 4};
    fillCounted(matrix, columns, rows, {counts.begin(), counts.begin() + SInt32(columns.size() * rows.size())});
}

std::string decoded(const std::string& bytes)
{
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE")
        return "<no mark>";
    auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(bytes.data() + 2), CFIndex(bytes.size() - 2), kCFStringEncodingUTF16LE,
        false));
    return string ? CFStringToUTF8(string.get()) : "<not UTF-16>";
}

std::string tabText(const MATRIX__View& matrix)
{
    auto data = CFRef<CFDataRef>::adopt(matrix.create_save_tab_data());
    return decoded(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get())));
}

std::string read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The cells of the workbook's first sheet, as tests/support/xlsx_cells.py prints them.
std::string workbookCells(const std::filesystem::path& file)
{
    const std::string command = "python3 " QUILL_SOURCE_DIR "/tests/support/xlsx_cells.py '" + file.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

}  // namespace

TEST(MatrixTabText, NamesAndCountsInEveryShape)
{
    struct Case {
        const char* name;
        std::vector<const char*> columns, rows;
        bool swap;
        const char* expected;
    };
    const Case cases[] = {
        {"columns and rows", {"A", "B"}, {"X", "Y"}, false, "\tA\tB\nX\t1\t30\nY\t2\t4"},
        {"swapped", {"A", "B"}, {"X", "Y"}, true, "\tX\tY\nA\t1\t2\nB\t30\t4"},
        {"no rows", {"A", "B"}, {}, false, "A\tB\n"},
        {"no columns", {}, {"X", "Y"}, false, "X\nY"},
        {"empty", {}, {}, false, ""},
        {"names beyond Latin-1", {"Zoë"}, {"€ ✓"}, false, "\tZoë\n€ ✓\t1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MATRIX__View matrix;
        fill(matrix, c.columns, c.rows);
        matrix.swap = c.swap;
        EXPECT_EQ(tabText(matrix), c.expected);
    }
}

class MatrixTextExport : public testing::Test {
protected:
    MatrixTextExport() : folder_(std::filesystem::temp_directory_path() / ("matrix-text-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder_);
        testsupport::scriptedPrompts().reset();
        fill(matrix_, {"A", "B"}, {"X", "Y"});
        matrix_.set_Title(text("Match").get());
    }
    ~MatrixTextExport() override
    {
        testsupport::scriptedPrompts().reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    MATRIX__View matrix_;
};

TEST_F(MatrixTextExport, TextWritesTheTabTextWhereTheAnalystChooses)
{
    const std::filesystem::path file = folder_ / "out.txt";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, file.string()});
    MATRIX__handle_command(matrix_, fourCharCode("MAXt"));   // the export menu's "Text" row
    EXPECT_EQ(decoded(read(file)), "\tA\tB\nX\t1\t30\nY\t2\t4");
    const auto& request = testsupport::scriptedPrompts().shownPanels().back().request;
    EXPECT_EQ(request.title, "Save Matrix As Text...");
    EXPECT_EQ(request.requiredExtension, "txt");
    EXPECT_EQ(request.proposedName, "Match");
}

TEST_F(MatrixTextExport, ExcelWritesAWorkbookOfNamesAndCounts)
{
    struct Case {
        const char* name;
        std::vector<const char*> columns, rows;
        bool swap;
        const char* cells;
    };
    const Case cases[] = {
        {"columns and rows", {"A", "B"}, {"X", "Y"}, false, "B1=A C1=B\nA2=X B2=#1 C2=#30\nA3=Y B3=#2 C3=#4\n"},
        {"swapped", {"A", "B"}, {"X", "Y"}, true, "B1=X C1=Y\nA2=A B2=#1 C2=#2\nA3=B B3=#30 C3=#4\n"},
        {"no rows", {"A", "B"}, {}, false, "A1=A B1=B\n"},
        {"names beyond Latin-1", {"Zoë", "日本"}, {"€ ✓ 𝄞"}, false, "B1=Zoë C1=日本\nA2=€ ✓ 𝄞 B2=#1 C2=#2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MATRIX__View matrix;
        fill(matrix, c.columns, c.rows);
        matrix.swap = c.swap;
        matrix.set_Title(text("Match").get());
        const std::filesystem::path file = folder_ / "out.xlsx";
        testsupport::scriptedPrompts().queueSavePanelAnswer({true, file.string()});
        MATRIX__handle_command(matrix, fourCharCode("MAXe"));   // the export menu's "Excel" row
        EXPECT_EQ(workbookCells(file), c.cells);
        const auto& request = testsupport::scriptedPrompts().shownPanels().back().request;
        EXPECT_EQ(request.title, "Save Matrix As Excel...");
        EXPECT_EQ(request.requiredExtension, "xlsx");
        EXPECT_EQ(request.proposedName, "Match.xlsx");
    }
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty());
}

TEST_F(MatrixTextExport, ANameLongerThanACellHoldsKeepsTheEarlierWorkbook)
{
    const std::filesystem::path file = folder_ / "out.xlsx";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, file.string()});
    ASSERT_TRUE(matrix_.save_as_excel());
    const std::string earlier = read(file);

    MATRIX__View matrix;
    const std::string longName(40000, 'x');
    fill(matrix, {"A"}, {longName.c_str()});
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, file.string()});
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_FALSE(matrix.save_as_excel());
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Problem saving");
    EXPECT_EQ(read(file), earlier);
}

TEST_F(MatrixTextExport, ASavedMatrixProposesItsFileNameForExcel)
{
    matrix_.file_url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, text("/tmp/Season.GZmatx").get(), kCFURLPOSIXPathStyle, false));
    testsupport::scriptedPrompts().queueSavePanelAnswer({false, ""});
    EXPECT_FALSE(matrix_.save_as_excel());
    EXPECT_EQ(testsupport::scriptedPrompts().shownPanels().back().request.proposedName, "Season.GZmatx");
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(MatrixTextExport, AFailedWriteSaysSo)
{
    const std::filesystem::path missing = folder_ / "gone" / "out.txt";
    testsupport::scriptedPrompts().queueSavePanelAnswer({true, missing.string()});
    testsupport::scriptedPrompts().queueAnswer(1);
    EXPECT_FALSE(matrix_.save_as_text());
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Problem saving");
}
