// The spreadsheet test window: a 20 by 20 grid of fields placed column by column; Save and
// Duplicate bring every text back to its own cell in a second window.
#include "developer/spreadsheet_test_window.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::cfText;

namespace {

std::string valueOf(const Test_field_WX* field)
{
    return field->stringValue() ? CFStringToUTF8(field->stringValue()) : "";
}

class SpreadsheetTestWindow : public testing::Test {
protected:
    ~SpreadsheetTestWindow() override
    {
        for (NSWindow* window : NSWindow::windows())
            if (window->title() && CFStringToUTF8(window->title()) == "TestSpreadsheetWindow")
                window->close();
        record->release();
    }
    TESTWX__View* record = new TESTWX__View;
};

TEST_F(SpreadsheetTestWindow, TheGridHoldsFourHundredFieldsColumnByColumn)
{
    NSWindow* window = TESTWX__window(record);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(record->window, window);
    const std::vector<Test_field_WX*> fields = TESTWX__Fields(window);
    ASSERT_EQ(fields.size(), 400u);
    struct Case {
        std::size_t index;
        CGFloat x, y;
    };
    for (const Case c : {Case{0, 2, 2}, Case{1, 2, 23}, Case{19, 2, 401}, Case{20, 102, 2}, Case{399, 1902, 401}}) {
        const NSRect frame = fields[c.index]->frame();
        EXPECT_EQ(frame.origin.x, c.x) << c.index;
        EXPECT_EQ(frame.origin.y, c.y) << c.index;
        EXPECT_EQ(frame.size.width, 100) << c.index;
        EXPECT_EQ(frame.size.height, 21) << c.index;
        EXPECT_TRUE(fields[c.index]->isEditable()) << c.index;
    }
}

TEST_F(SpreadsheetTestWindow, SaveThenDuplicateRefillsEveryCellInPlace)
{
    NSWindow* first = TESTWX__window(record);
    ASSERT_NE(first, nullptr);
    const std::size_t windows = NSWindow::windows().size();
    EXPECT_EQ(mg_TestWX_EventHandler(record, kTestWXCommandDuplicate), 0);   // nothing saved yet
    EXPECT_EQ(NSWindow::windows().size(), windows);

    std::vector<Test_field_WX*> fields = TESTWX__Fields(first);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->setStringValue(cfText("cell " + std::to_string(i)).get());
    EXPECT_EQ(mg_TestWX_EventHandler(record, kTestWXCommandSave), 0);
    EXPECT_EQ(mg_TestWX_EventHandler(record, kTestWXCommandDuplicate), 0);
    ASSERT_EQ(NSWindow::windows().size(), windows + 1);
    NSWindow* second = NSWindow::keyWindow();
    ASSERT_NE(second, first);
    const std::vector<Test_field_WX*> copies = TESTWX__Fields(second);
    ASSERT_EQ(copies.size(), fields.size());
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(valueOf(copies[i]), "cell " + std::to_string(i));
    EXPECT_EQ(mg_TestWX_EventHandler(record, 0), -9874);
    EXPECT_EQ(mg_TestWX_EventHandler(nullptr, kTestWXCommandSave), -9874);
}

TEST_F(SpreadsheetTestWindow, AShortStorageFillsTheFirstCellsInCreationOrder)
{
    record->storage = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (const char* value : {"c", "b", "a"})   // filled from the end
        CFArrayAppendValue(record->storage, cfText(value).get());
    const std::vector<Test_field_WX*> fields = TESTWX__Fields(TESTWX__window(record));
    ASSERT_EQ(fields.size(), 400u);
    EXPECT_EQ(valueOf(fields[0]), "a");
    EXPECT_EQ(valueOf(fields[1]), "b");
    EXPECT_EQ(valueOf(fields[2]), "c");
    EXPECT_EQ(valueOf(fields[3]), "");
}

TEST_F(SpreadsheetTestWindow, AFieldGrowsDownToItsTextButNeverBelowTen)
{
    Test_field_WX field(NSMakeRect(2, 2, 100, 21));
    field.setStringValue(cfText("one\ntwo\nthree\nfour").get());
    field.textDidChange();
    EXPECT_GT(field.frame().size.height, 21);
    EXPECT_EQ(field.frame().origin.y, 2);
    field.setStringValue(cfText("").get());
    field.textDidChange();
    EXPECT_GE(field.frame().size.height, 10);
}

}  // namespace
