// A sheet closed by its close box goes with its window: nothing but the test holds the window
// afterwards.
#include "platform/appkit/views/window.h"
#include "tests/analysis/spreadsheet_fixture.h"

namespace {

using ClosingTest = SheetTest;

TEST_F(ClosingTest, ASheetClosedByItsCloseBoxLetsGoOfItsWindow)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 1);
    const WindowRef ref = sheet.window_ref;
    CFRef<NSWindow*> window;
    {
        NSAutoreleasePool pool;
        window = CFRef<NSWindow*>::retain(NSWindow::fromWindowRef(ref));
        window->close();
    }
    EXPECT_EQ(SPREAD_SHEET_class__::of(ref), nullptr);
    EXPECT_EQ(CFGetRetainCount(window.get()), 1);
}

}  // namespace
