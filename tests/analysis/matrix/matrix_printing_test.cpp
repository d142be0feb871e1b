// Printing a matrix: the page grid of printable columns and rows, and a whole job printed to a PDF
// file whose text shows the names, counts, totals and page titles.
#include "analysis/matrix/matrix_printing.h"
#include "analysis/matrix/matrix_settings.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/printing.h"
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace matrixtest;

namespace {

// A matrix of the given size, every value 1 + column, header and totals sizes fixed.
void fill(MATRIX__View& matrix, SInt32 columns, SInt32 rows)
{
    std::vector<const char*> names;
    static std::vector<std::string> texts;
    texts.clear();
    for (SInt32 i = 0; i < std::max(columns, rows); ++i)
        texts.push_back("L" + std::to_string(i));
    std::vector<const char*> column_names, row_names;
    for (SInt32 i = 0; i < columns; ++i)
        column_names.push_back(texts[static_cast<std::size_t>(i)].c_str());
    for (SInt32 i = 0; i < rows; ++i)
        row_names.push_back(texts[static_cast<std::size_t>(i)].c_str());
    std::vector<SInt32> values;
    for (SInt32 c = 0; c < columns; ++c)
        for (SInt32 r = 0; r < rows; ++r)
            values.push_back(c + 1);
    fillCounted(matrix, column_names, row_names, values);
    matrix.column_width = 16;
    matrix.row_height = 16;
    matrix.row_header_width = 50;
    matrix.column_header_height = 60;
    matrix.row_total_width = 25;
    matrix.column_total_height = 25;
}

TEST(MatrixPrintingTest, PrintableLinesAreCutIntoPageBands)
{
    // Widths: 50 + 25 + 2 + 12 x 16 = 269 gives 12 columns a page; 60 + 25 + 22 + 20 x 16 = 427
    // gives 20 rows a page.
    const struct {
        SInt32 columns, rows, unprintable_columns;
        double width, height;
        SInt32 pages, per_column, per_row, wide, high;
    } cases[] = {
        {30, 50, 0, 269, 427, 9, 12, 20, 3, 3},
        {30, 3, 0, 269, 800, 3, 12, 3, 3, 1},
        {30, 50, 6, 269, 427, 6, 12, 20, 2, 3},   // 24 printable columns
        {30, 50, 0, 92, 427, 0, 0, 0, 0, 0},      // no room for one column
        {1, 1, 0, 269, 427, 1, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        MATRIX__View matrix;
        fill(matrix, c.columns, c.rows);
        for (SInt32 i = 0; i < c.unprintable_columns; ++i)
            MATRIX__View::set_column_printable(matrix.get_Column(i * 2), false);
        MatrixPrintLayout layout;
        EXPECT_EQ(MATRIX__Number_of_Print_Pages(matrix, c.width, c.height, layout), c.pages) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.columns_per_page, c.per_column);
        EXPECT_EQ(layout.rows_per_page, c.per_row);
        EXPECT_EQ(layout.pages_wide, c.wide);
        EXPECT_EQ(layout.pages_high, c.high);
    }
}

TEST(MatrixPrintingTest, AGroupSplitByAPageEdgeIsDrawnOnBothPages)
{
    // Three columns of one group, then a label without group.
    MATRIX__View matrix;
    for (const Path& label : {Path{"A", "Set"}, Path{"B", "Set"}, Path{"C", "Set"}, Path{"D"}})
        matrix.add_column_with_label(path(label).get());
    matrix.create_group_index(false, true);
    const struct {
        SInt32 ordinal, band_start, band_end;
        CGFloat width;
    } cases[] = {
        {0, 0, 2, 32},   // the run's start, cut at the page edge after two columns
        {1, 0, 2, 0},    // inside the run: its start drew it
        {2, 2, 4, 16},   // the next page's first line draws what is left of the run
        {3, 2, 4, 16},   // no group: one cell
    };
    for (const auto& c : cases)
        EXPECT_EQ(matrix.get_group_width(1, c.ordinal, 16, c.band_end, c.band_start), c.width) << c.ordinal;
    EXPECT_EQ(matrix.get_group_width(0, 1, 16, 2, 0), 16) << "the label level is one cell";
    EXPECT_EQ(matrix.get_group_width(1, 9, 16, 10, 0), 16) << "beyond the index";
}

TEST(MatrixPrintingTest, PrintsEveryPageToPdfWithItsNumber)
{
    testsupport::ScopedFakeClock clock;
    MATRIX__View matrix;
    fill(matrix, 60, 3);
    matrix.set_Title(text("Match").get());
    const std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("matrix_print_" + std::to_string(::getpid()) + ".pdf");
    platform::setPrintDialog([&](platform::PrintDialogChoice& choice) {
        choice.pdfFile = pdf.string();
        return true;
    });
    EXPECT_EQ(MATRIX__print(matrix), 0);
    platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });
    const std::string text = testsupport::pdfText(pdf);
    std::filesystem::remove(pdf);
    EXPECT_NE(text.find("Match Page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Match Page 2"), std::string::npos) << text;
    EXPECT_NE(text.find("L2"), std::string::npos) << text;
    // The row totals of the last column band: 1 + 2 + ... + 60.
    EXPECT_NE(text.find("1830"), std::string::npos) << text;
}

}  // namespace
