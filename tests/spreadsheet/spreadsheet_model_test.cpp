// The sheet object: default columns of the kinds, adding rows and columns, cell access, cached and
// upward texts, labels of a cell, row heights that follow their text, the grid drawn into the
// window, deleting and restoring rows and columns, and the styled text objects' live cap.
#include "spreadsheet/movie_reference.h"
#include "tests/analysis/spreadsheet_fixture.h"
#include "platform/appkit/event.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/text/styled_text.h"
#include "core/text/styled_text_objects.h"
#include "core/window_types.h"
#include "platform/appkit/views/window.h"
#include "ui/port_accessors.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST_F(SheetTest, KindsGetTheirDefaultColumns)
{
    struct Expected {
        SInt32 type;
        SInt32 width;
        const char* title;
        SInt32 searchable;
    };
    const std::vector<Expected> sorter = {
        {kColumnTimeReference, 200, "Time reference", 1}, {kColumnCode, 80, "Row name", 1},
        {kColumnGroup, 80, "Group 1", 1},                 {kColumnGroup, 80, "Group 2", 1},
        {kColumnGroup, 80, "Group 3", 1},                 {kColumnLabel, 80, "No group", 1},
        {kColumnTranscription, 400, "Instance note", 1}};
    const std::vector<Expected> transcription = {{kColumnTimeReference, 175, "Time reference", 0},
                                                 {kColumnSpeaker, 70, "Speaker", 0},
                                                 {kColumnTranscription, 450, "Transcription", 1},
                                                 {kColumnLabel, 100, "Labels", 0}};
    for (const auto& [variation, columns] : {std::pair{KQSpreadsheetType_Sorter, sorter},
                                             std::pair{KQSpreadsheetType_Transcription, transcription}}) {
        SPREAD_SHEET_class__& sheet = make(variation, 0, 5);
        ASSERT_EQ(sheet.c_nu_Columns, static_cast<SInt32>(columns.size()));
        for (SInt32 c = 1; c <= sheet.c_nu_Columns; ++c) {
            const Expected& e = columns[static_cast<std::size_t>(c - 1)];
            EXPECT_EQ(sheet.Get_Column_TYPE(c), e.type) << c;
            EXPECT_EQ(sheet.Get_COLUMN_Ptr(c)->c_Width, e.width) << c;
            EXPECT_EQ(title(sheet, c), e.title) << c;
            EXPECT_EQ(sheet.Get_COLUMN_Ptr(c)->c_Can_Search, e.searchable) << c;
        }
        EXPECT_EQ(sheet.c_nu_Rows, 5);
        EXPECT_EQ(sheet.Get_CELL_Ptr(1, 5)->c_Height, 24);
    }
    SPREAD_SHEET_class__& labels = make(KQSpreadsheetType_LabelsList);
    EXPECT_EQ(labels.c_Single_Line_Cells, 1);
    EXPECT_EQ(labels.Get_COLUMN_Ptr(1)->c_Width, 175);
}

TEST_F(SheetTest, ASecondSorterIsTitledUniquelyAlsoWhileBothAreHidden)
{
    const auto titleOf = [](const SPREAD_SHEET_class__& sheet) {
        CFStringRef name = nullptr;
        EXPECT_EQ(CopyWindowTitleAsCFString(sheet.window_ref, &name), noErr);
        return CFStringToUTF8(CFRef<CFStringRef>::adopt(name).get());
    };
    const SPREAD_SHEET_class__& first = make(KQSpreadsheetType_Sorter);
    const SPREAD_SHEET_class__& second = make(KQSpreadsheetType_Sorter);
    ASSERT_FALSE(IsWindowVisible(first.window_ref));
    ASSERT_FALSE(IsWindowVisible(second.window_ref));
    EXPECT_EQ(titleOf(first), "Sorter");
    EXPECT_EQ(titleOf(second), "Sorter [2]");
}

TEST_F(SheetTest, RowsAndColumnsStayInStep)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 0, 0, 1);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 1), nullptr);
    sheet.Add_Row_to_ALL_columns(0);
    sheet.Add_Row_to_ALL_columns(0);
    EXPECT_EQ(sheet.c_nu_Rows, 2);
    sheet.Add_Column(0);
    sheet.Add_Column(0);
    EXPECT_EQ(sheet.Add_Column(0), 3);
    EXPECT_EQ(title(sheet, 3), "Column 3");
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(3)->c_Width, 80);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(3)->c_Right, 240);
    EXPECT_NE(sheet.Get_CELL_Ptr(3, 2), nullptr);
    EXPECT_EQ(sheet.Get_CELL_Ptr(0, 1), nullptr);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 3), nullptr);
    EXPECT_EQ(sheet.Get_CELL_Ptr(3, 2)->c_Bottom, 48);
    SInt32 row = 0;
    EXPECT_EQ(sheet.Add_Row_to_single_column(3, row), -2);
}

TEST_F(SheetTest, CellTextsCachesAndUpwardSearch)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 5);
    sheet.Set_Cell_To_CFString(1, 2, CFSTR("A"));
    auto up = CFRef<CFStringRef>::adopt(
        sheet.Get_Cell_as_cfString___but_if_EMPTY_then_search_upwards_in_column_until_a_cell_with_text_is_found(1, 5));
    EXPECT_EQ(CFStringToUTF8(up.get()), "A");
    EXPECT_EQ(sheet.Get_Cell_as_cfString___but_if_EMPTY_then_search_upwards_in_column_until_a_cell_with_text_is_found(1, 1),
              nullptr);
    // The cache keeps the old text until it is cleared.
    sheet.Set_Cell_To_CFString(1, 2, CFSTR("B"));
    EXPECT_EQ(CFStringToUTF8(sheet.Get_Cell_as_cfString_CACHED_ptr(1, 2)), "A");
    sheet.Clear_All_cached_TXN_as_cfStr();
    EXPECT_EQ(CFStringToUTF8(sheet.Get_Cell_as_cfString_CACHED_ptr(1, 2)), "B");
    // A locked column keeps its cell.
    sheet.Get_COLUMN_Ptr(1)->c_Locked = 1;
    EXPECT_EQ(sheet.Clear_Cell(1, 2), 0);
    EXPECT_EQ(cell(sheet, 1, 2), "B");
    EXPECT_EQ(sheet.Clear_Cell(1, 9), -1);
}

TEST_F(SheetTest, LabelsOfACellTrimOnlyTheEnds)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 1);
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {{"\n A\nB \n", {"A", "B"}}, {" A \n B ", {"A ", " B"}}, {"", {}}};
    for (const auto& c : cases) {
        sheet.Set_Cell_To_CFString(1, 1, text(c.text).get());
        const auto labels = CFRef<CFArrayRef>::adopt(sheet.labelsInCell(1, 1));
        std::vector<std::string> got;
        for (CFIndex i = 0; i < CFArrayGetCount(labels.get()); ++i)
            got.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(labels.get(), i))));
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST_F(SheetTest, PrivateColourSkipsUnchangedRequestsUnlessForced)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 1, 1);
    SInt32 changed = 0;
    sheet.TXN_Set_Object_Background_Colour(1, 1, 0, {1, 2, 3}, 0, changed);
    EXPECT_EQ(changed, 1);
    sheet.TXN_Set_Object_Background_Colour(1, 1, 0, {1, 2, 3}, 0, changed);
    EXPECT_EQ(changed, 0);
    sheet.TXN_Set_Object_Background_Colour(1, 1, 0, {1, 2, 3}, 1, changed);
    EXPECT_EQ(changed, 1);
}

TEST_F(SheetTest, RowsGrowWithTheirTextAndTheGridIsDrawn)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Sorter, 0, 2);
    sheet.Set_Cell_To_CFString(2, 1, CFSTR("one\ntwo\nthree"));
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    EXPECT_GT(sheet.Get_CELL_Ptr(1, 1)->c_Height, 40);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 1)->c_Height, sheet.Get_CELL_Ptr(7, 1)->c_Height);
    EXPECT_EQ(sheet.Get_CELL_Ptr(1, 2)->c_Height, 24);

    const auto pixel = [&](SInt16 h, SInt16 v) {
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(sheet.window_ref);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        SetPort(saved);
        return colour;
    };
    // The time reference title in its type's colour, the empty cell of row 2 white, and text in
    // the cell of row 1.
    const Rect title = sheet.Get_Title_Rect(1, 0);
    const RGBColor background = pixel(static_cast<SInt16>(title.right - 3), static_cast<SInt16>(title.bottom - 3));
    EXPECT_NEAR(background.red, 24576, 600);
    EXPECT_NEAR(background.blue, 32000, 600);
    const Rect empty = sheet.Get_Cell_Rect(2, 2);
    EXPECT_EQ(pixel(static_cast<SInt16>(empty.left + 10), static_cast<SInt16>(empty.top + 10)).green, 0xFFFF);
    const Rect filled = sheet.Get_Cell_Rect(2, 1);
    int dark = 0;
    for (SInt16 h = filled.left + 6; h < filled.right - 6; ++h)
        for (SInt16 v = filled.top + 3; v < filled.bottom - 3; ++v)
            dark += pixel(h, v).red < 20000;
    EXPECT_GT(dark, 20);
}

// A text cell with a script carries a green triangle in its top-left corner; one without does not.
TEST_F(SheetTest, CellsWithScriptsShowTheScriptMarker)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 1);
    sheet.Set_CELL_Script(1, 1, u"1 + 1");
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    const auto corner = [&](SInt32 column, SInt16 dh, SInt16 dv) {
        const Rect r = sheet.Get_Cell_Rect(column, 1);
        SetPortWindowPort(sheet.window_ref);
        RGBColor colour{};
        GetCPixel(static_cast<SInt16>(r.left + dh), static_cast<SInt16>(r.top + dv), &colour);
        return colour.green > 40000 && colour.red < 10000 && colour.blue < 10000;
    };
    for (const auto& [dh, dv] : {std::pair<SInt16, SInt16>{1, 1}, {4, 1}, {1, 4}, {2, 3}}) {
        EXPECT_TRUE(corner(1, dh, dv)) << dh << "," << dv;
        EXPECT_FALSE(corner(2, dh, dv)) << dh << "," << dv;
    }
    EXPECT_FALSE(corner(1, 4, 4)) << "a triangle, not a square";
}

TEST_F(SheetTest, DeletedRowsAndColumnsComeBackWithUndo)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 3);
    for (SInt32 r = 1; r <= 3; ++r)
        sheet.Set_Cell_To_CFString(1, r, text(std::to_string(r).c_str()).get());
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    const SInt32 height = sheet.Get_CELL_Ptr(2, 1)->c_Height;
    sheet.Delete_ROW(1);
    EXPECT_EQ(cell(sheet, 1, 1), "2");
    EXPECT_EQ(cell(sheet, 1, 3), "1");
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 3)->c_Height, 0);
    EXPECT_EQ(sheet.Do_UNDO(), 0);
    EXPECT_EQ(cell(sheet, 1, 1), "1");
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 1)->c_Height, height);

    sheet.Delete_COLUMN(1);
    EXPECT_EQ(sheet.Get_COLUMN_Ptr(3)->c_Width, 0);
    EXPECT_EQ(sheet.Do_UNDO(), 0);
    EXPECT_EQ(cell(sheet, 1, 2), "2");

    sheet.Delete_ROW(2);
    EXPECT_EQ(sheet.Delete_PERMANENTLY_Zero_Height_ROWs(), 0);
    EXPECT_EQ(sheet.c_nu_Rows, 2);
    EXPECT_EQ(cell(sheet, 1, 2), "3");
    EXPECT_EQ(sheet.Do_UNDO(), -1);
}

TEST_F(SheetTest, PurgingZeroHeightRowsAnswersZeroOrMinusThreeWithoutRows)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 3);
    sheet.Get_CELL_Ptr(1, 1)->c_Height = 0;
    sheet.Get_CELL_Ptr(1, 3)->c_Height = -4;
    EXPECT_EQ(sheet.Delete_PERMANENTLY_Zero_Height_ROWs(), 0);
    EXPECT_EQ(sheet.c_nu_Rows, 1);
    EXPECT_EQ(sheet.Delete_PERMANENTLY_Zero_Height_ROWs(), 0);   // nothing left to delete
    EXPECT_EQ(sheet.c_nu_Rows, 1);

    SPREAD_SHEET_class__& empty = make(KQSpreadsheetType_Statistical, 2, 0);
    EXPECT_EQ(empty.Delete_PERMANENTLY_Zero_Height_ROWs(), -3);
}

// Each purge deletes the first matching column until none matches and answers the number of the
// last column deleted (counted after the earlier deletions), 0 when none.
TEST_F(SheetTest, ColumnPurgesAnswerTheNumberOfTheLastColumnDeleted)
{
    struct Case {
        const char* what;
        std::function<SInt32(SPREAD_SHEET_class__&)> purge;
        SInt32 answer;
        SInt32 columnsLeft;
    };
    const Case cases[] = {
        {"zero width", [](SPREAD_SHEET_class__& sheet) { return sheet.Delete_PERMANENTLY_Zero_Width_Columns(); }, 3, 3},
        {"of a type", [](SPREAD_SHEET_class__& sheet) { return sheet.Delete_PERMANENTLY_Columns_of_Type(kColumnLabel); }, 4, 3},
        {"of a type none has", [](SPREAD_SHEET_class__& sheet) { return sheet.Delete_PERMANENTLY_Columns_of_Type(kColumnCode); }, 0, 5},
        {"all", [](SPREAD_SHEET_class__& sheet) { return sheet.Delete_PERMANENTLY_all_Columns(); }, 1, 0},
    };
    for (const Case& c : cases) {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 5, 2);
        sheet.Get_COLUMN_Ptr(2)->c_Width = 0;
        sheet.Get_COLUMN_Ptr(4)->c_Width = 0;
        sheet.Get_COLUMN_Ptr(3)->c_Type = kColumnLabel;
        sheet.Get_COLUMN_Ptr(5)->c_Type = kColumnLabel;
        EXPECT_EQ(c.purge(sheet), c.answer) << c.what;
        EXPECT_EQ(sheet.c_nu_Columns, c.columnsLeft) << c.what;
    }
}

TEST_F(SheetTest, TypingEditsTheFocusedCellAndMarksTheSheetChanged)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 2);
    ShowWindow(sheet.window_ref);
    sheet.COMPLETELY_RECALCULATE__Redraw_Content_and_Update_scrollbars_if_necessary(1);
    const Rect r = sheet.Get_Cell_Rect(2, 1);
    sheet.Handle_Click_In_Content({static_cast<SInt16>(r.top + 5), static_cast<SInt16>(r.left + 5)}, 0, 1);
    EXPECT_EQ(sheet.c_Focused_Text, sheet.Get_CELL_Ptr(2, 1)->c_Text);
    EXPECT_EQ(sheet.Get_CELL_Ptr(2, 1)->c_Selected, 0) << "a plain press focuses the cell without selecting it";
    for (UInt8 c : std::initializer_list<UInt8>{'a', 'b', 8, 'c'})
        sheet.Do_Key_Down(c, 0, 0);
    EXPECT_EQ(cell(sheet, 2, 1), "ac");
    EXPECT_EQ(sheet.c_Dirty, 1);
}

TEST_F(SheetTest, TheWheelScrollsWithinTheRows)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 2, 100);
    ShowWindow(sheet.window_ref);
    NSWindow* host = NSWindow::fromWindowRef(sheet.window_ref);
    const auto wheel = [&](CGFloat dy) {
        host->sendEvent(NSEvent::scrollWheelEventWithLocation(NSMakePoint(100, 100), 0, 0, host->windowNumber(), 0, dy));
    };
    wheel(-3);
    EXPECT_EQ(sheet.c_Vertical_Offset, -15);
    for (int i = 0; i < 60; ++i)
        wheel(-10);
    const Rect content = sheet.Get_Content_Display_Rect();
    EXPECT_LE(sheet.Get_Row_Number_Rect(100).bottom, content.bottom);   // stops at the last row
    EXPECT_TRUE(sheet.Is_Row_Visible(100));
    wheel(1000);
    EXPECT_LT(sheet.c_Vertical_Offset, 0);   // ten steps at most per event
    for (int i = 0; i < 60; ++i)
        wheel(10);
    EXPECT_EQ(sheet.c_Vertical_Offset, 0);
}

// Objects are counted, not capped by a fixed number: far more than one sheet of the older bound
// (32,700) are made; a limit set refuses past it until an object goes.
TEST(StyledText, TheLiveCountHasNoFixedCap)
{
    const long live = TXNLiveObjectCount();
    std::vector<TXNObject> made;
    TXNObject object = nullptr;
    while (TXNLiveObjectCount() < live + 100000) {
        ASSERT_EQ(TXNCreateObject_(0, &object), noErr);
        made.push_back(object);
    }
    TXNSetLiveObjectLimit(TXNLiveObjectCount());
    EXPECT_EQ(TXNCreateObject_(0, &object), memFullErr);
    EXPECT_EQ(object, nullptr);
    TXNDeleteObject_(made.back());
    made.pop_back();
    EXPECT_EQ(TXNCreateObject_(0, &object), noErr);
    made.push_back(object);
    TXNSetLiveObjectLimit(0);
    for (TXNObject each : made)
        TXNDeleteObject_(each);
    EXPECT_EQ(TXNLiveObjectCount(), live);
}

namespace {

// A red picture.
CFRef<CGImageRef> picture(std::size_t width, std::size_t height)
{
    CGContextRef context = CGBitmapContextCreate(width, height);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, width, height));
    auto image = CFRef<CGImageRef>::adopt(CGBitmapContextCreateImage(context));
    CGContextRelease(context);
    return image;
}

// The red pixels of the text drawn into a white 200 x 200 bitmap.
int redPixelsDrawn(TXNObject text)
{
    CGContextRef context = CGBitmapContextCreate(200, 200);
    TXNDrawObject(text, context, CGRectMake(0, 0, 200, 200));
    CGImageRef drawn = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(drawn));
    CGImageRelease(drawn);
    int red = 0;
    for (CFIndex at = 0; at + 3 < CFDataGetLength(pixels.get()); at += 4) {
        const UInt8* p = CFDataGetBytePtr(pixels.get()) + at;
        red += p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
    return red;
}

// One-line texts of printable ASCII that fit their width share one measured height per font, size
// and width; each text still measures what its own layout gives, however it differs.
TEST(LaidOutHeights, SharedOneLineHeightsAreEachTextsOwnLayout)
{
    struct Case {
        std::u16string text;
        double width;
        double size;
        TXNFace face;
        TXNFrameOptions options;
    };
    constexpr TXNFrameOptions kOneLine = kTXNSingleLineOnlyMask;
    const std::u16string wide = u"Kick out of the scrum after the line out";
    const std::vector<Case> cases = {
        {u"Pass 12", 100, 12, 0, 0},   // ASCII that fits: measured first, then shared
        {u"7", 100, 12, 0, 0},
        {u" (ok) {x} _|_ ", 100, 12, 0, 0},
        {wide, 100, 12, 0, 0},         // too wide: wraps
        {u"Pass 12", 30, 12, 0, 0},
        {wide, 100, 12, 0, kOneLine},  // one line however wide
        {u"Pass\r12", 100, 12, 0, 0},  // line breaks
        {u"Pass\n12", 100, 12, 0, 0},
        {u"Pass\t12", 100, 12, 0, 0},
        {u"Caf\u00e9", 100, 12, 0, 0},  // not ASCII
        {u"\u65e5\u672c\u8a9e", 100, 12, 0, 0},
        {u"ok \U0001F44D", 100, 12, 0, 0},
        {u"", 100, 12, 0, 0},          // empty
        {u"Pass 12", 100, 9, 0, 0},    // other sizes and faces
        {u"Pass 12", 100, 24, 0, 0},
        {u"Pass 12", 100, 12, kTXNFaceBold, 0},
        {u"Pass 12", 100, 12, kTXNFaceItalic, 0},
        {u"Pass 12", 100, 36, kTXNFaceBold, kOneLine},
        {u"Pass 12 and more", 60, 24, 0, 0},
    };
    const auto heights = [&cases](bool shared) {
        TXNShareOneLineHeights(shared);
        std::vector<double> measured;
        for (const Case& c : cases) {
            TXNObject object = nullptr;
            EXPECT_EQ(TXNCreateObject_(c.options, &object), noErr);
            TXNSetFontSize(object, c.size);
            TXNSetFace(object, c.face);
            TXNSetTextUTF16(object, c.text);
            measured.push_back(TXNLaidOutHeight(object, c.width));
            TXNDeleteObject_(object);
        }
        TXNShareOneLineHeights(true);
        return measured;
    };
    const std::vector<double> shared = heights(true);
    const std::vector<double> own = heights(false);
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(shared[k], own[k]) << "case " << k;
    EXPECT_GT(own[3], own[0]) << "the wide text wraps";
    EXPECT_GT(own[14], own[0]) << "a larger size is taller";
}

// Objects without a document of their own share one for layout: a one-line object laid out in it
// first leaves the next text to wrap at its width.
TEST(LaidOutHeights, AWrappingTextWrapsAfterAOneLineTextWasLaidOut)
{
    const std::u16string wide = u"Kick out of the scrum after the line out, twice";
    const auto height = [&wide](TXNFrameOptions options) {
        TXNObject object = nullptr;
        EXPECT_EQ(TXNCreateObject_(options, &object), noErr);
        TXNSetTextUTF16(object, wide);
        const double laid = TXNLaidOutHeight(object, 90);
        TXNDeleteObject_(object);
        return laid;
    };
    TXNShareOneLineHeights(false);
    const double one_line = height(kTXNSingleLineOnlyMask);
    const double wrapped = height(0);
    TXNShareOneLineHeights(true);
    EXPECT_GT(wrapped, one_line);
}

}  // namespace

TEST(StyledText, PicturesFollowTheirCharactersThroughEditsAndCopies)
{
    TXNObject text = nullptr;
    TXNObject copy = nullptr;
    ASSERT_EQ(TXNCreateObject_(0, &text), noErr);
    ASSERT_EQ(TXNCreateObject_(0, &copy), noErr);
    const auto wide = picture(400, 100);
    const auto small = picture(20, 10);
    TXNSetTextUTF16(text, u"a\uFFFCb");   // a picture character without a picture
    TXNAppendPicture(text, wide.get());
    EXPECT_EQ(TXNText(text), u"a\uFFFCb\uFFFC");
    EXPECT_EQ(TXNPictures(text), (std::vector<CGImageRef>{nullptr, wide.get()}));
    TXNAppendPicture(text, nullptr);
    EXPECT_EQ(TXNText(text).size(), 4u) << "a null picture appends nothing";

    const double plain = TXNLaidOutHeight(copy, 200);
    TXNAppendText(copy, u"x");
    TXNAppendPicture(copy, small.get());
    TXNAppendTextAndPictures(copy, text);
    EXPECT_EQ(TXNText(copy), u"x\uFFFCa\uFFFCb\uFFFC");
    EXPECT_EQ(TXNPictures(copy), (std::vector<CGImageRef>{small.get(), nullptr, wide.get()}));
    EXPECT_GE(TXNLaidOutHeight(copy, 200), 50) << "the wide picture scaled to the width sets the height";
    EXPECT_LT(TXNLaidOutHeight(copy, 200), 100 + 3 * plain);
    EXPECT_GT(redPixelsDrawn(copy), 200 * 50 * 8 / 10) << "the pictures are drawn";

    TXNSetTextUTF16(copy, u"\uFFFC only one");
    EXPECT_EQ(TXNPictures(copy), (std::vector<CGImageRef>{small.get()})) << "replaced text keeps as many as it holds";
    TXNSetPictures(copy, {wide.get(), small.get()});
    EXPECT_EQ(TXNPictures(copy), (std::vector<CGImageRef>{wide.get()}));
    TXNDeleteObject_(text);
    TXNDeleteObject_(copy);
}

TEST(MovieReferenceTexts, TimesAndRuns)
{
    EXPECT_EQ(SPREADSHEET__Time_Text(3725.5), "01:02:05:50");
    EXPECT_EQ(SPREADSHEET__Time_Text(-4), "00:00:00:00");
    double seconds = 0;
    EXPECT_TRUE(SPREADSHEET__Seconds_from_Time_Text("00:01:05:00", seconds));
    EXPECT_DOUBLE_EQ(seconds, 65);
    EXPECT_TRUE(SPREADSHEET__Seconds_from_Time_Text("00:001:2:00", seconds));
    EXPECT_DOUBLE_EQ(seconds, 62);
    EXPECT_FALSE(SPREADSHEET__Seconds_from_Time_Text("1:2", seconds));
    const struct {
        const char* text;
        bool found;
        const char* time;
    } runs[] = {{"at 1:05 go", true, "00:01:05:00"},  {"12:34:56", true, "12:34:56:00"},
                {"1:23:45:67", true, "01:23:45:67"}, {"1:2", true, "00:001:2:00"},
                {"a:b", false, ""},                  {"no colon", false, ""}};
    for (const auto& run : runs) {
        std::string time;
        std::size_t last = 0;
        const std::string_view text = run.text;
        EXPECT_EQ(Get_Next_Movie_Time_in_pStr_v2(text, 0, text.size() - 1, time, last), run.found) << run.text;
        if (run.found)
            EXPECT_EQ(time, run.time) << run.text;
    }
}

TEST(MovieReferenceTexts, StoredMoviePathsAreLocalFilesOnly)
{
    const struct {
        const char* stored;
        const char* local;
    } cases[] = {{"file:///media/a%20b.mov", "/media/a b.mov"},
                 {"file://localhost/m.mp4", "/m.mp4"},
                 {"/abs/path.mov", "/abs/path.mov"},
                 {"http://example.org/m.mov", ""},
                 {"file://server/share/m.mov", ""},
                 {"relative.mov", ""},
                 {"file:///bad%zz", ""},
                 {"file:///nul%00byte", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SPREADSHEET__Local_Movie_Path(c.stored), c.local) << c.stored;
}

}  // namespace

namespace {

TEST_F(SheetTest, NewSheetsOpenUnderTheTimelineAndNotOverAnotherSheet)
{
    int timeline_object = 0;
    auto* timeline = new NSWindow(NSMakeRect(0, 500, 1440, 300), NSWindowStyleMaskTitled);
    WINDOW_LIST_PRV__Add_Window(timeline, TIMELINE_WINDOW, &timeline_object, TIMELINE_WINDOW);
    Rect frame{};
    ASSERT_EQ(GetWindowBounds(timeline->windowRef_(), kWindowStructureRgn, &frame), noErr);

    Rect first{}, second{};
    EXPECT_EQ(GetWindowBounds(make(KQSpreadsheetType_Sorter).window_ref, kWindowStructureRgn, &first), noErr);
    EXPECT_EQ(GetWindowBounds(make(KQSpreadsheetType_Sorter).window_ref, kWindowStructureRgn, &second), noErr);
    EXPECT_GE(first.top, frame.bottom);
    EXPECT_LE(first.top, frame.bottom + 30);
    EXPECT_GT(second.top, first.top);
    EXPECT_LT(second.left, first.left);
    DisposeWindow(timeline->windowRef_());

    // Without room under the timeline, or without one, a sheet's title bar starts at the top of the screen.
    Rect alone{};
    EXPECT_EQ(GetWindowBounds(make(KQSpreadsheetType_Statistical).window_ref, kWindowContentRgn, &alone), noErr);
    EXPECT_EQ(alone.top, Get_Available_Window_Position_Rect_Main_Screen().top + 22);
}

}  // namespace

// The rightmost column that the text inks, drawn black on white.
int inkedWidth(TXNObject text)
{
    CGContextRef context = CGBitmapContextCreate(400, 40);
    TXNDrawObject(text, context, CGRectMake(0, 0, 400, 40));
    CGImageRef drawn = CGBitmapContextCreateImage(context);
    CGContextRelease(context);
    const auto pixels = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(drawn));
    CGImageRelease(drawn);
    int right = 0;
    for (CFIndex at = 0; at + 3 < CFDataGetLength(pixels.get()); at += 4)
        if (CFDataGetBytePtr(pixels.get())[at] < 128 && CFDataGetBytePtr(pixels.get())[at + 3] > 128)
            right = std::max(right, static_cast<int>((at / 4) % 400));
    return right;
}

// A cell text laid out in the font set over it: fixed-width i's take more room.
TEST(SheetCellText, AFontSetOverTheTextChangesItsLayout)
{
    TXNObject text = nullptr;
    ASSERT_EQ(TXNCreateObject_(0, &text), noErr);
    TXNSetBackground(text, RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    Copy_CFStringRef_to_TXNObject(CFSTR("iiiiiiiiiiii"), text);
    const int proportional = inkedWidth(text);
    ASSERT_GT(proportional, 0);
    EXPECT_EQ(TXN_Set_Text_Font(text, kFontIDCourier, 0, -1), 0);
    EXPECT_GT(inkedWidth(text), proportional + 10);
    TXNDeleteObject_(text);
}
