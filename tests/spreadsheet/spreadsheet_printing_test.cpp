// Printing sheets: the row and column bands of the pages, a column too wide for the page, and whole
// jobs printed to PDF files through the print command, the ribbon and a cell's menu; other windows
// printed through their type's kind.
#include "spreadsheet/spread_sheet.h"
#include "tests/analysis/spreadsheet_fixture.h"

#include "spreadsheet/printing.h"
#include "platform/appkit/printing.h"
#include "platform/appkit/views/window.h"
#include "support/environment.h"
#include "support/scoped_window_kind.h"
#include "ui/windows/window_registry.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr PMRect kPage{0, 0, 200, 300};   // 200 points high, 300 wide

// What a command prints on its standard output.
std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

int pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string pdfText(const std::filesystem::path& pdf)
{
    return commandOutput("pdftotext -layout '" + pdf.string() + "' -");
}

// The print dialog answered with a PDF file; cancelled again afterwards, as the tests' own.
class PrintToPdf {
public:
    explicit PrintToPdf(std::filesystem::path file)
    {
        platform::setPrintDialog([this, file](platform::PrintDialogChoice& choice) {
            ++shown;
            choice.pdfFile = file.string();
            return true;
        });
    }
    ~PrintToPdf()
    {
        platform::setPrintDialog([](platform::PrintDialogChoice&) { return false; });
    }
    int shown = 0;
};

void setRowHeights(SPREAD_SHEET_class__& sheet, std::initializer_list<SInt32> heights)
{
    SInt32 row = 1;
    for (SInt32 height : heights) {
        for (SInt32 column = 1; column <= sheet.c_nu_Columns; ++column)
            sheet.Get_CELL_Ptr(column, row)->c_Height = height;
        ++row;
    }
}

}  // namespace

TEST_F(SheetTest, PagesRunAcrossTheColumnBandsThenDownTheRowBands)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 6, 4);
    ASSERT_EQ(sheet.c_nu_Columns, 6);
    for (SInt32 column = 1; column <= 6; ++column)
        sheet.Set_Column_Width_to(column, 100);
    sheet.c_Row_Number_Width = 30;
    sheet.c_Title_Level_Heights[0] = 30;
    // 30 + 100 + 100 = 230 < 300; a third column would reach 330: three bands of two columns.
    // Rows: 30 + 60 + 100 = 190 < 200; the third row (10 more) would reach exactly 200 and starts the
    // next band, which the fourth row joins.
    setRowHeights(sheet, {60, 100, 10, 50});
    EXPECT_EQ(sheet.Get_Number_Of_Pages_To_Print_ACROSS(kPage), 3);
    EXPECT_EQ(sheet.Get_Number_Of_Pages_To_Print_DOWN(kPage), 2);
    EXPECT_EQ(sheet.Get_Number_Of_Pages_To_Print(kPage), 6);

    const struct {
        long page, first_column, last_column, first_row, last_row;
    } cases[] = {{1, 1, 2, 1, 2}, {3, 5, 6, 1, 2}, {4, 1, 2, 3, 4}, {6, 5, 6, 3, 4}};
    for (const auto& c : cases) {
        long fc = 0, lc = 0, fr = 0, lr = 0, across = 0, down = 0;
        sheet.PRINTING__Get_Cells_for_Nth_Page(c.page, kPage, fc, lc, fr, lr, across, down);
        EXPECT_EQ(fc, c.first_column) << c.page;
        EXPECT_EQ(lc, c.last_column) << c.page;
        EXPECT_EQ(fr, c.first_row) << c.page;
        EXPECT_EQ(lr, c.last_row) << c.page;
    }
    long first = 0, last = 0;
    EXPECT_EQ(sheet.Get_Top_and_Bottom_Rows_for_Nth_page_Down(kPage, 3, first, last), -1);
    EXPECT_EQ(first, 0);

    // A row taller than the page is printed alone on its page.
    setRowHeights(sheet, {20, 500, 20, 20});
    EXPECT_EQ(sheet.Get_Top_and_Bottom_Rows_for_Nth_page_Down(kPage, 1, first, last), 0);
    EXPECT_EQ(std::pair(first, last), std::pair(1L, 1L));
    EXPECT_EQ(sheet.Get_Top_and_Bottom_Rows_for_Nth_page_Down(kPage, 2, first, last), 0);
    EXPECT_EQ(std::pair(first, last), std::pair(2L, 2L));
    EXPECT_EQ(sheet.Get_Top_and_Bottom_Rows_for_Nth_page_Down(kPage, 3, first, last), 0);
    EXPECT_EQ(std::pair(first, last), std::pair(3L, 4L));
}

TEST_F(SheetTest, AColumnTooWideForThePageStopsThePrinting)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.c_Row_Number_Width = 30;
    sheet.Set_Column_Width_to(2, 275);   // 275 + 30 = 305: 5 past the width, told as 6
    testsupport::scriptedPrompts().queueAnswer(0);
    EXPECT_EQ(sheet.Get_Number_Of_Pages_To_Print(kPage), 0);
    EXPECT_EQ(sheet.c_Print_Error, 34523);
    const auto& shown = testsupport::scriptedPrompts().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alert.messageText, "Column 2 is too wide. ( 6 pixels )");
    long first = 1, last = 1;
    EXPECT_EQ(sheet.Get_Left_and_Right_for_Nth_page_ACROSS(kPage, 1, first, last), -1);
    EXPECT_EQ(shown.size(), 1u) << "told once";

    SPREAD_SHEET_class__& empty = make(KQSpreadsheetType_Statistical, 0, 0);
    EXPECT_EQ(empty.Get_Number_Of_Pages_To_Print(kPage), 0);
}

TEST_F(SheetTest, PrintWritesEveryPageWithTitlesRowNumbersAndPageNumbers)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 9, 60);
    ShowWindow(sheet.window_ref);
    sheet.Set_Column_Title(1, text("Player").get());
    for (SInt32 row = 1; row <= 60; ++row)
        for (SInt32 column = 1; column <= 9; ++column)
            sheet.Set_Cell_To_CFString(column, row, text(("r" + std::to_string(row) + "c" + std::to_string(column)).c_str()).get());
    for (SInt32 column = 1; column <= 9; ++column)
        sheet.Set_Column_Width_to(column, 90);
    sheet.COMPLETELY_Recalculate_Text_Cell_All_CELL_Rects();

    const auto pdf = folder_ / "sheet.pdf";
    PrintToPdf dialog(pdf);
    sheet.Do_Ribbon_Button(4, 0);
    ASSERT_EQ(dialog.shown, 1);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    PMPrintSession session = nullptr;
    ASSERT_EQ(PMCreateSession(&session), kPMNoError);
    PMRect page{}, paper{};
    std::ignore = PMGetAdjustedPageRect(session, &page);
    std::ignore = PMGetAdjustedPaperRect(session, &paper);
    std::ignore = PMRelease(session);
    const SInt32 pages = sheet.Get_Number_Of_Pages_To_Print(Get_Adjusted_Printer_PAGE_rect(page, paper));
    ASSERT_GT(pages, 2);
    EXPECT_EQ(pdfPages(pdf), pages);
    const std::string text = pdfText(pdf);
    for (const char* expected : {"Player", "r1c1", "r60c9", "60"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The texts drew through the pages' contexts and went back to the sheet's window.
    EXPECT_EQ(TXNGetDrawingContext(sheet.Get_CELL_Ptr(1, 1)->c_Text), nullptr);
    EXPECT_EQ(TXNGetDrawingContext(sheet.Get_COLUMN_Ptr(1)->c_Title_Text[0]), nullptr);
    // Page numbers read "- n -"; the small type's blanks do not survive the text extraction.
    std::string packed = text;
    std::erase(packed, ' ');
    for (SInt32 n : {1, pages})
        EXPECT_NE(packed.find("-" + std::to_string(n) + "-"), std::string::npos) << n;
    // The titles repeat on every page down: once per row band of the first column band.
    std::size_t titles = 0;
    for (auto at = text.find("Player"); at != std::string::npos; at = text.find("Player", at + 1))
        ++titles;
    EXPECT_EQ(titles, static_cast<std::size_t>(sheet.Get_Number_Of_Pages_To_Print_DOWN(Get_Adjusted_Printer_PAGE_rect(page, paper))));
}

TEST_F(SheetTest, PrintCellPrintsTheCellsTextAndAHiddenSheetIsNotPrinted)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    sheet.Set_Cell_To_CFString(2, 1, text("Counter attack on the left wing").get());
    const auto pdf = folder_ / "cell.pdf";
    PrintToPdf dialog(pdf);
    EXPECT_EQ(sheet.Print_Cell(2, 1), 0);
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_NE(pdfText(pdf).find("Counter attack on the left wing"), std::string::npos);
    EXPECT_EQ(sheet.Print_Cell(5, 1), -1);
    EXPECT_EQ(sheet.Print_Cell(1, 1), 0) << "an empty cell prints nothing";
    EXPECT_EQ(dialog.shown, 1);

    // The sheet's window is hidden: nothing is printable.
    DoMenu_Do_Print();
    EXPECT_EQ(dialog.shown, 1);
}

namespace {

// The pages a window's kind was asked to draw, as the print command asks them.
class PageRecordingKind : public WindowKind {
public:
    PageRecordingKind(bool prints, std::optional<SInt32> count) : prints_(prints), count_(count) {}
    bool printsPages() override { return prints_; }
    void printPage(WindowRef, UInt32 page, CGContext* context, const PMRect&, const PMRect&) override
    {
        drawn.push_back(page);
        contexts += context != nullptr;
    }
    SInt32 pageCount(WindowRef window, const PMRect& printRect) override
    {
        return count_ ? *count_ : WindowKind::pageCount(window, printRect);
    }
    std::vector<UInt32> drawn;
    int contexts = 0;

private:
    bool prints_;
    std::optional<SInt32> count_;
};

}  // namespace

// A window of another type than a sheet prints when its type's kind prints pages: as many as the
// kind counts (one when it counts none), each drawn into its page's context.
TEST_F(SheetTest, OtherWindowsPrintThePagesTheirKindDraws)
{
    constexpr SInt32 kType = 5003;
    struct Case {
        const char* what;
        bool prints;
        std::optional<SInt32> count;
        SInt32 printable;
        SInt32 pages;
        std::vector<UInt32> drawn;
    };
    const Case cases[] = {
        {"a kind that prints nothing", false, 3, 0, 3, {}},
        {"one page by default", true, std::nullopt, 1, 1, {1}},
        {"three pages", true, 3, 1, 3, {1, 2, 3}},
        {"no page", true, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto made = std::make_unique<PageRecordingKind>(c.prints, c.count);
        const PageRecordingKind& kind = *made;
        const ScopedWindowKind recording(kType, std::move(made));
        auto* window = new NSWindow(NSMakeRect(100, 100, 300, 200), NSWindowStyleMaskTitled);
        int object = 0;
        WINDOW_LIST_PRV__Add_Window(window, kType, &object, kType);
        window->orderFront();

        EXPECT_EQ(Can_Window_Be_Printed(window->windowRef_()), c.printable);
        EXPECT_EQ(Get_Number_Of_Pages_To_Print(window->windowRef_(), kPage), c.pages);
        const auto pdf = folder_ / "kind.pdf";
        std::filesystem::remove(pdf);
        PrintToPdf dialog(pdf);
        testsupport::scriptedPrompts().reset();
        DoMenu_Do_Print();
        EXPECT_EQ(dialog.shown, c.printable);
        // A window that cannot print says so rather than doing nothing.
        EXPECT_EQ(testsupport::scriptedPrompts().shown().size(), c.printable ? 0u : 1u);
        EXPECT_EQ(kind.drawn, c.drawn);
        EXPECT_EQ(kind.contexts, static_cast<int>(c.drawn.size()));
        if (!c.drawn.empty())
            EXPECT_EQ(pdfPages(pdf), static_cast<int>(c.drawn.size()));
        DisposeWindow(window->windowRef_());
    }
}

// The print command prints the front printable window: with a window in front that does not print
// (a timeline), the analyst is told which window behind it will print, and may cancel.
TEST_F(SheetTest, PrintingAWindowBehindTheFrontOneIsAskedFirst)
{
    constexpr SInt32 kType = 5004;
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    ShowWindow(sheet.window_ref);
    const ScopedWindowKind notPrinting(kType, std::make_unique<PageRecordingKind>(false, std::nullopt));
    auto* front = new NSWindow(NSMakeRect(120, 120, 300, 200), NSWindowStyleMaskTitled);
    front->setTitle(CFSTR("Final"));
    int object = 0;
    WINDOW_LIST_PRV__Add_Window(front, kType, &object, kType);
    front->orderFront();
    CFStringRef title = nullptr;
    ASSERT_EQ(CopyWindowTitleAsCFString(sheet.window_ref, &title), noErr);
    const std::string sheetTitle = CFStringToUTF8(CFRef<CFStringRef>::adopt(title).get());
    ASSERT_FALSE(sheetTitle.empty());
    auto& prompts = testsupport::scriptedPrompts();
    struct Case {
        int button;
        int printed;
    } cases[] = {{1, 0}, {0, 1}};   // Cancel, Print
    for (const Case& c : cases) {
        const auto pdf = folder_ / "behind.pdf";
        std::filesystem::remove(pdf);
        PrintToPdf dialog(pdf);
        prompts.reset();
        prompts.queueAnswer(c.button);
        DoMenu_Do_Print();
        ASSERT_EQ(prompts.shown().size(), 1u);
        const platform::Alert& asked = prompts.shown()[0].alert;
        EXPECT_EQ(asked.messageText, "\"Final\" cannot be printed.");
        EXPECT_EQ(asked.informativeText, "The window \"" + sheetTitle + "\" behind it will be printed.");
        EXPECT_EQ(asked.buttons, (std::vector<std::string>{"Print", "Cancel"}));
        EXPECT_EQ(dialog.shown, c.printed);
        if (c.printed)
            EXPECT_GE(pdfPages(pdf), 1);
    }
    prompts.reset();
    DisposeWindow(front->windowRef_());
}
