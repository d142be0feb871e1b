#include "ui/controls/single_line_edit_box.h"

#include "platform/appkit/services/pasteboard.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An edit box 200 wide in a window, active, holding the text with the cursor at its end.
class EditBox : public testing::Test {
protected:
    EditBox() : window_(new NSWindow(300, 60)), box_(Rect{10, 10, 30, 210})
    {
        box_.window = window_->windowRef_();
        box_.Activate();
    }
    ~EditBox() override { window_->close(); }

    void holding(const std::string& text)
    {
        Str255 string{static_cast<UInt8>(text.size())};
        std::copy(text.begin(), text.end(), string + 1);
        box_.Set_edit_String(string);
        box_.Do_Key_Down(31);
    }
    void select(SInt32 start, SInt32 end)
    {
        box_.selection_start = start;
        box_.selection_end = end;
    }

    NSWindow* window_;
    single_Line_Text_Edit_CLASS box_;
};

}  // namespace

TEST_F(EditBox, KeysEditAndMoveTheCursorWithinTheText)
{
    const struct {
        const char* what;
        SInt32 start, end;
        std::vector<SInt32> keys;
        std::string text;
        SInt32 cursor;
    } cases[] = {
        {"backspace at 0 changes nothing", 0, 0, {8}, "abcd", 0},
        {"backspace deletes the byte before the cursor", 2, 2, {8}, "acd", 1},
        {"backspace deletes a selection", 1, 3, {8}, "ad", 1},
        {"typing replaces the selection", 1, 3, {'x'}, "axd", 2},
        {"right arrow at the end stays there", 4, 4, {29}, "abcd", 4},
        {"left arrow at 0 stays there", 0, 0, {28}, "abcd", 0},
        {"up and down arrows jump to the ends", 2, 2, {30}, "abcd", 0},
        {"down arrow", 1, 1, {31}, "abcd", 4},
        {"Enter, Tab and Return never reach the text", 2, 2, {3, 9, 13}, "abcd", 2},
        {"left then right", 2, 2, {28, 28, 29}, "abcd", 1},
    };
    for (const auto& c : cases) {
        holding("abcd");
        select(c.start, c.end);
        for (SInt32 key : c.keys)
            box_.Do_Key_Down(key);
        EXPECT_EQ(box_.text, c.text) << c.what;
        EXPECT_EQ(box_.selection_start, c.cursor) << c.what;
        EXPECT_TRUE(box_.Cursor_showing()) << c.what;
    }
}

TEST_F(EditBox, AClickPutsTheCursorAtTheNearestPosition)
{
    holding("abcd");
    box_.Move_Cursor_To_Mouse_Click(Point{20, 0});
    EXPECT_EQ(box_.selection_start, 0) << "left of the text";
    box_.Move_Cursor_To_Mouse_Click(Point{20, 205});
    EXPECT_EQ(box_.selection_start, 4) << "right of the text";
    const SInt32 afterB = box_.Get_Absolute_position_in_Pixels(2);
    box_.Move_Cursor_To_Mouse_Click(Point{20, static_cast<SInt16>(afterB)});
    EXPECT_EQ(box_.selection_start, 2);
}

TEST_F(EditBox, CutCopyAndPasteGoThroughTheClipboardsText)
{
    holding("abcd");
    select(1, 3);
    box_.Do_Copy();
    const auto copied = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
    EXPECT_EQ(CFStringToUTF8(copied.get()), "bc");
    box_.Do_Key_Down(31);
    EXPECT_EQ(box_.Do_Paste(), 0);
    EXPECT_EQ(box_.text, "abcdbc");
    EXPECT_EQ(box_.selection_start, 6);
    select(0, 4);
    box_.Do_Cut();
    EXPECT_EQ(box_.text, "bc");
    EXPECT_EQ(box_.selection_start, 0);
    const auto cut = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
    EXPECT_EQ(CFStringToUTF8(cut.get()), "abcd");
}

TEST_F(EditBox, PastingMoreThanFitsScrollsSoThatTheCursorStaysInside)
{
    const std::string longText(200, 'W');
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, longText.c_str(), kCFStringEncodingUTF8));
    const void* types[] = {NSPasteboardTypeString};
    const auto declared = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks));
    NSPasteboard::generalPasteboard()->declareTypes_owner(declared.get(), nullptr);
    NSPasteboard::generalPasteboard()->setString_forType(text.get(), NSPasteboardTypeString);
    holding("");
    EXPECT_EQ(box_.Do_Paste(), 0);
    EXPECT_EQ(box_.Get_Max_Letters(), 200);
    EXPECT_LT(box_.scroll, 0);
    const SInt32 x = box_.Get_Absolute_Cursor_position_in_Pixels();
    EXPECT_LE(x, box_.box.right);
    EXPECT_GT(x, box_.box.left);
    box_.Do_Key_Down(30);
    EXPECT_EQ(box_.scroll, 0) << "back at the start, the text shows from its beginning";
}
