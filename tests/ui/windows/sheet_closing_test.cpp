// A sheet given by its Carbon reference is ended on the window it hangs from.
#include "ui/windows/sheet_closing.h"

#include "tests/ui/fake_windows.h"

class SheetClosing : public FakeWindows {};

TEST_F(SheetClosing, TheSheetIsEndedOnItsParentAndAnUnknownWindowAnswers0)
{
    NSWindow* parent = shown(0);
    NSWindow* sheet = cocoa(0);
    parent->beginSheet(sheet);
    ASSERT_EQ(parent->attachedSheet(), sheet);
    EXPECT_EQ(COCOA__sheet_close(sheet->windowRef_()), 1);
    EXPECT_EQ(parent->attachedSheet(), nullptr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(COCOA__sheet_close(sheet->windowRef_()), 1);   // no longer a sheet: left alone
    EXPECT_EQ(COCOA__sheet_close(nullptr), 0);
}

namespace {

// Notes whether a sheet still hung from the window when it was asked to close.
class SheetNoting final : public NSWindowDelegate {
public:
    bool windowShouldClose(NSWindow* sender) override
    {
        asked = true;
        sheetStillAttached = sender->attachedSheet() != nullptr;
        return true;
    }
    bool asked = false;
    bool sheetStillAttached = false;
};

}  // namespace

TEST_F(SheetClosing, CloseEndsTheSheetFirstOnlyWhenAskedThenClosesAsTheCloseButtonDoes)
{
    for (const bool endSheetFirst : {true, false}) {
        NSWindow* parent = shown(0);
        NSWindow* sheet = cocoa(0);
        parent->beginSheet(sheet);
        SheetNoting delegate;
        parent->setDelegate(&delegate);
        EXPECT_EQ(COCOA__close(parent->windowRef_(), endSheetFirst), 1);
        EXPECT_TRUE(delegate.asked) << endSheetFirst;
        EXPECT_EQ(delegate.sheetStillAttached, !endSheetFirst);
    }
    EXPECT_EQ(COCOA__close(nullptr, true), 0);
}
