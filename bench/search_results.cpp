// Handing 10,000 search results (10 spreadsheets of 1,000 found cells) to the results list of a
// shown window and expanding every group, as the find window does at the end of a search. The
// reference is a bare tree view over a standard item model filled with the same texts in one go.
#include "analysis/search/search_results_view.h"
#include "analysis/search/text_search.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"

#include "offscreen_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <string>
#include <vector>

namespace {

constexpr UInt32 kSheets = 10;
constexpr UInt32 kRowsPerSheet = 1000;

// One column of texts "Goal n" in a hidden window.
class Sheet : public Spreadsheet_XB {
public:
    explicit Sheet(int number) : window_(new NSWindow(300, 200))
    {
        const std::string title = "Sheet " + std::to_string(number);
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(title));
        window_->setTitle(text.get());
    }
    CFTypeID typeID() const override { return 0x42534854; }
    const void* p_underlyingSpreadsheet() const override { return this; }
    WindowRef p_windowRef() const override { return window_->windowRef_(); }
    bool p_exists() const override { return NSWindow::isLive(window_); }
    SInt32 p_variantType() const override { return 0; }
    UInt32 p_numRows() const override { return kRowsPerSheet; }
    UInt32 p_numCols() const override { return 1; }
    NSString* p_columnTitle(UInt32) const override { return autoreleased("A"); }
    bool p_columnCanBeSearched(UInt32) const override { return true; }
    NSString* p_cellText(UInt32 row, UInt32) const override { return autoreleased("Goal " + std::to_string(row)); }
    NSString* p_cellScript(UInt32, UInt32) const override { return nullptr; }
    void f_clearFormatting(UInt32, UInt32) override {}
    void f_setFormattingForRange(UInt32, UInt32, CFRange, bool, bool, const NSColor*) override {}
    bool p_markedForPlaying(UInt32, UInt32) const override { return false; }
    void setP_markedForPlaying(UInt32, UInt32, bool) override {}
    bool p_selected(UInt32, UInt32) const override { return false; }
    void setP_selected(UInt32, UInt32, bool) override {}
    void f_focusCell(UInt32, UInt32) override {}
    void f_focusCellText(UInt32, UInt32) override {}

private:
    static NSString* autoreleased(const std::string& text)
    {
        return static_cast<NSString*>(const_cast<void*>(CFAutorelease(CFStringCreateWithUTF8(text))));
    }
    NSWindow* window_;
};

void BM_ResultsListTakesAllResults(benchmark::State& state)
{
    NSAutoreleasePool pool;
    std::vector<CFRef<Sheet*>> sheets;
    std::vector<CFRef<NSObject*>> owned;
    std::vector<NSObject*> results;
    for (UInt32 s = 0; s < kSheets; ++s) {
        sheets.push_back(CFRef<Sheet*>::adopt(new Sheet(static_cast<int>(s))));
        for (UInt32 row = 0; row < kRowsPerSheet; ++row) {
            owned.push_back(CFRef<NSObject*>::adopt(
                SearchSpreadsheetCell_XB::initWithSpreadsheet_f_row_column_findInScript(sheets.back().get(), row, 0, false)));
            results.push_back(owned.back().get());
        }
    }
    auto list = CFRef<SearchResultsViewController_XB*>::adopt(SearchResultsViewController_XB::init());
    auto* window = new NSWindow(800, 600);
    list->view()->setFrame(NSMakeRect(0, 0, 800, 600));
    NSWindow_setContentView(window, list->view());
    window->makeKeyAndOrderFront();
    for (auto _ : state) {
        list->setP_allResults(results);
        list->f_expandAllGroups(nullptr);
        QApplication::processEvents();
        state.PauseTiming();
        list->f_collapseAllGroups(nullptr);
        state.ResumeTiming();
    }
    list->f_destroy();
    window->close();
    window->release();
}
BENCHMARK(BM_ResultsListTakesAllResults)->Unit(benchmark::kMillisecond);

void BM_BareTreeModelInsert(benchmark::State& state)
{
    QTreeView tree;
    QStandardItemModel model;
    tree.setModel(&model);
    tree.resize(800, 600);
    tree.show();
    for (auto _ : state) {
        model.clear();
        for (UInt32 s = 0; s < kSheets; ++s) {
            auto* group = new QStandardItem(QString("Sheet %1 (Statistical window)").arg(s));
            for (UInt32 row = 0; row < kRowsPerSheet; ++row)
                group->appendRow(new QStandardItem(QString("(Column \"A\", Row %1) text = \"Goal %2\"").arg(row + 1).arg(row)));
            model.appendRow(group);
        }
        tree.expandAll();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_BareTreeModelInsert)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    runBenchmarksOffscreen<QApplication>(argc, argv);
}
