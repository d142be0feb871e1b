// Copy, cut and paste of sheets through the general clipboard, and copying cells, rows and
// columns between sheets and rows into movie organisers.
#include "tests/analysis/spreadsheet_fixture.h"

#include "core/window_types.h"
#include "drawing/kq_drawing.h"
#include "moviemaking/organiser/organiser_model.h"
#include "platform/appkit/services/pasteboard.h"
#include "support/two_colour_png.h"
#include "ui/pasteboard_types.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <cstring>
#include <functional>

namespace {

class SheetClipboard : public SheetTest {
protected:
    ~SheetClipboard() override
    {
        if (organiser_window_) {
            WINDOW_LIST_PRV__Remove_Window(organiser_window_);
            DisposeWindow(organiser_window_);
        }
    }
    // A plain sheet with texts "cr" (column, row).
    SPREAD_SHEET_class__& grid(SInt32 columns = 4, SInt32 rows = 4)
    {
        SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, columns, rows);
        for (SInt32 c = 1; c <= columns; ++c)
            for (SInt32 r = 1; r <= rows; ++r)
                sheet.Set_Cell_To_CFString(c, r, text((std::to_string(c) + std::to_string(r)).c_str()).get());
        return sheet;
    }
    static void putText(const std::string& utf8)
    {
        NSPasteboard* pasteboard = NSPasteboard::generalPasteboard();
        const void* types[] = {NSPasteboardTypeString};
        pasteboard->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(),
                                       nullptr);
        pasteboard->setString_forType(text(utf8.c_str()).get(), NSPasteboardTypeString);
    }
    static std::string clipboard()
    {
        const auto string = CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString));
        return CFStringToUTF8(string.get());
    }
    static void titled(SPREAD_SHEET_class__& sheet, SInt32 column, SInt32 type, const char* title)
    {
        sheet.Set_Column_Type(column, type);
        sheet.Set_Column_Title(column, text(title).get());
    }
    static void makeReference(SPREADSHEET_CELL_class__& cell, double start, double end)
    {
        cell.c_Movie_Reference = 1;
        cell.editDetails().c_Movie_Start = start;
        cell.editDetails().c_Movie_End = end;
        cell.editDetails().c_Movie_Path = "/nowhere/match.mov";
        cell.editDetails().c_Linked_Timeline_ID = "timeline-id-0123456789";
        cell.editDetails().c_Linked_Instance_ID = "instance-id-0123456789";
        TXNSetTextUTF16(cell.c_Text, u"00:00:01:00 - 00:00:02:00");
        TXNSetReadOnly(cell.c_Text, true);
    }
    Movie_Organiser_Class__& organiser()
    {
        const Rect bounds{100, 100, 400, 600};
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &organiser_window_), noErr);
        organiser_.c_window = organiser_window_;
        WINDOW_LIST_PRV__Add_Window(organiser_window_, 102, &organiser_, MOVIE_ORGANISER_WINDOW);
        return organiser_;
    }

    WindowRef organiser_window_ = nullptr;
    Movie_Organiser_Class__ organiser_;
};

TEST_F(SheetClipboard, CopyPacksTheSelectedCellsOfEachRowToTheLeft)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Set_Cell_To_CFString(2, 1, text("x").get());
    sheet.Set_Cell_To_CFString(4, 1, text("y").get());
    sheet.Set_Cell_To_CFString(3, 2, text("a\tb\nc").get());
    sheet.Select_Cell(2, 1, false);
    sheet.Select_Cell(4, 1, true);
    sheet.Select_Cell(3, 2, true);
    sheet.Do_Copy();
    EXPECT_EQ(clipboard(), "x\ty\ra b c\r");
    EXPECT_TRUE(sheet.Get_CELL_Ptr(4, 1)->c_Selected);
    EXPECT_EQ(cell(sheet, 3, 2), "a\tb\nc");
}

// A block travels as UTF-16 after its byte-order mark, characters beyond the first plane too, and
// a block from another program's UTF-16 in the other byte order pastes the same.
TEST_F(SheetClipboard, ABlockTravelsAsUTF16WithItsByteOrderMark)
{
    SPREAD_SHEET_class__& sheet = grid(2, 2);
    sheet.Set_Cell_To_CFString(1, 1, text("\xc3\xa9t\xc3\xa9 \xf0\x9f\x8f\x92").get());
    sheet.Select_Cell(1, 1, false);
    sheet.Select_Cell(2, 1, true);
    sheet.Do_Copy();
    const auto data = CFRef<CFDataRef>::adopt(PASTE_BOARD___Get_Flavor_Data_for_first_flavor_of_Type(CFSTR("public.utf16-external-plain-text")));
    ASSERT_TRUE(data);
    std::u16string units(static_cast<std::size_t>(CFDataGetLength(data.get())) / 2, u'\0');
    std::memcpy(units.data(), CFDataGetBytePtr(data.get()), units.size() * 2);
    EXPECT_EQ(units, u"\xfeff\u00e9t\u00e9 \U0001F3D2\t21\r");

    sheet.Select_Cell(1, 2, false);
    sheet.Do_Paste();
    EXPECT_EQ(cell(sheet, 1, 2), "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8f\x92");
    EXPECT_EQ(cell(sheet, 2, 2), "21");

    const std::string swapped("\xfe\xff\x00q\x00\t\x00z", 8);
    Handle bytes = NewHandle(static_cast<Size>(swapped.size()));
    std::memcpy(*bytes, swapped.data(), swapped.size());
    Clear_Scrap_Carbon();
    std::ignore = PASTE_BOARD___Copy_into_pasteboard(bytes, CFSTR("public.utf16-external-plain-text"));
    DisposeHandle(bytes);
    sheet.Select_Cell(1, 1, false);
    sheet.Do_Paste();
    EXPECT_EQ(cell(sheet, 1, 1), "q");
    EXPECT_EQ(cell(sheet, 2, 1), "z");
}

// A picture on the clipboard, with no text, pastes into the focused cell after its text; a locked
// cell takes none.
TEST_F(SheetClipboard, APictureWithoutTextPastesIntoTheFocusedCell)
{
    SPREAD_SHEET_class__& sheet = grid(2, 2);
    const std::string png = testsupport::halfRedHalfWhitePNG(8, 6);
    Clear_Scrap_Carbon();
    std::ignore = Put_Scrap_Carbon(static_cast<Size>(png.size()), kScrapFlavorTypePicture, png.data());
    sheet.Set_Focus(1, 1);
    sheet.c_Dirty = 0;
    sheet.Do_Paste();
    TXNObject text = sheet.Get_CELL_Ptr(1, 1)->c_Text;
    ASSERT_EQ(TXNPictures(text).size(), 1u);
    EXPECT_EQ(CGImageGetWidth(TXNPictures(text)[0]), 8u);
    EXPECT_EQ(TXNText(text), u"11\uFFFC");
    EXPECT_EQ(sheet.c_Dirty, 1);
    TXNSetSelection(text, 0, 1);   // a second picture over the first character, before the first picture
    sheet.Do_Paste();
    EXPECT_EQ(TXNText(text), u"\uFFFC1\uFFFC");
    ASSERT_EQ(TXNPictures(text).size(), 2u);
    long start = -1, end = -1;
    TXNGetSelection(text, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);

    sheet.Get_COLUMN_Ptr(2)->c_Locked = 1;
    sheet.Set_Focus(2, 1);
    sheet.Do_Paste();
    EXPECT_EQ(TXNPictures(sheet.Get_CELL_Ptr(2, 1)->c_Text).size(), 0u);
}

TEST_F(SheetClipboard, PasteSpreadsLinesAndFieldsFromTheFirstSelectedCell)
{
    struct Case {
        const char* what;
        SInt32 columns;
        SInt32 origin_column, origin_row;
        std::string pasted;
        std::vector<std::tuple<SInt32, SInt32, std::string>> cells;   // column, row, text after
    };
    const Case cases[] = {
        {"two lines", 4, 3, 3, "a\tb\rc", {{3, 3, "a"}, {4, 3, "b"}, {3, 4, "c"}, {4, 4, "44"}, {2, 3, "23"}}},
        {"a field beyond the last column", 3, 3, 3, "a\tb\rc", {{3, 3, "a"}, {3, 4, "c"}, {2, 3, "23"}}},
        {"an empty line empties its cell", 4, 3, 1, "x\r\ry\r", {{3, 1, "x"}, {3, 2, ""}, {3, 3, "y"}, {3, 4, "34"}}},
        {"line feeds stay inside the fields", 4, 3, 1, "p\nq\tr\n", {{3, 1, "p\nq"}, {4, 1, "r\n"}, {3, 2, "32"}}},
        {"lines beyond the last row", 4, 1, 4, "a\rb\rc", {{1, 4, "a"}, {1, 3, "13"}}},
        {"an empty clipboard", 4, 2, 2, "", {{2, 2, "22"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SPREAD_SHEET_class__& sheet = grid(c.columns);
        sheet.Select_Cell(c.origin_column, c.origin_row, false);
        if (c.origin_row < 4)
            sheet.Select_Cell(c.origin_column, c.origin_row + 1, true);   // later cells are no origin
        putText(c.pasted);
        sheet.Do_Paste();
        for (const auto& [column, row, expected] : c.cells)
            EXPECT_EQ(cell(sheet, column, row), expected) << column << "," << row;
        EXPECT_EQ(sheet.c_nu_Columns, c.columns);
        EXPECT_EQ(sheet.c_nu_Rows, 4);
    }
}

TEST_F(SheetClipboard, PasteSkipsLockedColumnsAndMovieReferencesAndUndoesInOneStep)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Get_COLUMN_Ptr(2)->c_Locked = 1;
    makeReference(*sheet.Get_CELL_Ptr(3, 1), 1, 2);
    TXNSetTextColor(sheet.Get_CELL_Ptr(1, 1)->c_Text, RGBColor{65535, 0, 0});
    sheet.Select_Cell(1, 1, false);
    putText("a\tb\tc\td\re\tf");
    sheet.Do_Paste();
    EXPECT_EQ(cell(sheet, 1, 1), "a");
    EXPECT_EQ(cell(sheet, 2, 1), "21");
    EXPECT_EQ(cell(sheet, 3, 1), "00:00:01:00 - 00:00:02:00");
    EXPECT_EQ(sheet.Get_CELL_Ptr(3, 1)->c_Movie_Reference, 1);
    EXPECT_EQ(cell(sheet, 4, 1), "d");
    EXPECT_EQ(cell(sheet, 1, 2), "e");
    EXPECT_EQ(sheet.c_Dirty, 1);
    EXPECT_EQ(g_last_undo_action, kSheetUndoPaste);
    EXPECT_EQ(g_last_undo_Window, sheet.window_ref);

    sheet.Set_Cell_To_CFString(1, 3, text("typed later").get());
    EXPECT_EQ(sheet.Do_UNDO(), 0);
    EXPECT_EQ(cell(sheet, 1, 1), "11");
    EXPECT_EQ(TXNGetTextColor(sheet.Get_CELL_Ptr(1, 1)->c_Text).green, 0);
    EXPECT_EQ(cell(sheet, 4, 1), "41");
    EXPECT_EQ(cell(sheet, 1, 2), "12");
    EXPECT_EQ(cell(sheet, 1, 3), "typed later");
    EXPECT_EQ(g_last_undo_action, 0);
}

TEST_F(SheetClipboard, AClipboardAboveTheBoundIsNotPasted)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Select_Cell(1, 1, false);
    putText(std::string(static_cast<std::size_t>(kSheetMaximumPasteCharacters) + 1, 'z'));
    sheet.Do_Paste();
    EXPECT_EQ(cell(sheet, 1, 1), "11");
}

TEST_F(SheetClipboard, WithoutASelectionTheFocusedCellIsCopiedCutAndPastedInto)
{
    SPREAD_SHEET_class__& sheet = grid();
    sheet.Set_Focus(2, 2);
    putText("kept");
    sheet.Do_Copy();
    sheet.Do_Cut();
    EXPECT_EQ(clipboard(), "kept") << "a caret alone copies and cuts nothing";
    EXPECT_EQ(cell(sheet, 2, 2), "22");
    TXNSetSelection(sheet.c_Focused_Text, 0, 2);
    sheet.Do_Copy();
    EXPECT_EQ(clipboard(), "22");
    TXNSetSelection(sheet.c_Focused_Text, 2, 2);
    putText(" more\rlines");
    sheet.Do_Paste();
    EXPECT_EQ(cell(sheet, 2, 2), "22 more\rlines");
    TXNSetSelection(sheet.c_Focused_Text, 1, 7);
    sheet.Do_Cut();
    EXPECT_EQ(clipboard(), "2 more");
    EXPECT_EQ(cell(sheet, 2, 2), "2\rlines");

    // A title takes one line; a locked cell is copied but not changed.
    sheet.Set_Column_Title(1, text("").get());
    sheet.Set_Focus(1, 0);
    putText("A\rB");
    sheet.Do_Paste();
    EXPECT_EQ(title(sheet, 1), "A B");
    sheet.Get_COLUMN_Ptr(3)->c_Locked = 1;
    sheet.Set_Focus(3, 1);
    TXNSetSelection(sheet.c_Focused_Text, 0, 2);
    sheet.Do_Cut();
    EXPECT_EQ(clipboard(), "31");
    EXPECT_EQ(cell(sheet, 3, 1), "31");
    sheet.Do_Paste();
    EXPECT_EQ(cell(sheet, 3, 1), "31");
}

TEST_F(SheetClipboard, APasteOrAKeyReplacesTheFocusedCellsSelection)
{
    struct Case {
        const char* name;
        long start, end;
        std::function<void(SPREAD_SHEET_class__&)> edit;
        const char* expected;
        long caret;
    };
    const Case cases[] = {
        {"paste at the caret", 1, 1, [](SPREAD_SHEET_class__& sheet) { sheet.Do_Paste(); }, "2xy2", 3},
        {"paste over the selection", 0, 1, [](SPREAD_SHEET_class__& sheet) { sheet.Do_Paste(); }, "xy2", 2},
        {"a key over the selection", 0, 2, [](SPREAD_SHEET_class__& sheet) { sheet.Do_Key_Down('k', 0, 0); }, "k", 1},
        {"backspace at the caret", 1, 1, [](SPREAD_SHEET_class__& sheet) { sheet.Do_Key_Down(8, 51, 0); }, "2", 0},
        {"backspace over the selection", 0, 2, [](SPREAD_SHEET_class__& sheet) { sheet.Do_Key_Down(8, 51, 0); }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SPREAD_SHEET_class__& sheet = grid();
        sheet.Set_Focus(2, 2);
        putText("xy");
        TXNSetSelection(sheet.c_Focused_Text, c.start, c.end);
        c.edit(sheet);
        EXPECT_EQ(cell(sheet, 2, 2), c.expected);
        long start = -1, end = -1;
        TXNGetSelection(sheet.c_Focused_Text, &start, &end);
        EXPECT_EQ(start, c.caret);
        EXPECT_EQ(end, c.caret);
        EXPECT_EQ(sheet.c_Dirty, 1);
    }
}

// Left and right move the caret a character or to the selection's edge, Home and End to the ends;
// the text and the changed mark stay.
TEST_F(SheetClipboard, TheCaretKeysMoveInTheFocusedText)
{
    const struct {
        const char* name;
        UInt8 character;
        long start, end, caret;
    } cases[] = {
        {"left", 28, 1, 1, 0},   {"left at the start", 28, 0, 0, 0}, {"left over a selection", 28, 0, 2, 0},
        {"right", 29, 0, 0, 1},  {"right at the end", 29, 2, 2, 2},  {"right over a selection", 29, 0, 1, 1},
        {"home", 1, 2, 2, 0},    {"end", 4, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SPREAD_SHEET_class__& sheet = grid();
        sheet.Set_Focus(2, 2);
        sheet.c_Dirty = 0;
        TXNSetSelection(sheet.c_Focused_Text, c.start, c.end);
        sheet.Do_Key_Down(c.character, 0, 0);
        long start = -1, end = -1;
        TXNGetSelection(sheet.c_Focused_Text, &start, &end);
        EXPECT_EQ(start, c.caret);
        EXPECT_EQ(end, c.caret);
        EXPECT_EQ(cell(sheet, 2, 2), "22");
        EXPECT_EQ(sheet.c_Dirty, 0);
    }
}

TEST_F(SheetClipboard, SelectAllTakesTheFocusedTextThenTheWholeSheet)
{
    SPREAD_SHEET_class__& sheet = grid(2, 2);
    sheet.Set_Focus(1, 2);
    long start = -1, end = -1;
    TXNGetSelection(sheet.c_Focused_Text, &start, &end);
    EXPECT_EQ(start, 2) << "a cell takes the focus with the caret at its end";
    sheet.Select_All();
    TXNGetSelection(sheet.c_Focused_Text, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    EXPECT_FALSE(sheet.Any_Cell_Selected());
    sheet.Select_All();
    EXPECT_EQ(sheet.c_Focused_Text, nullptr);
    for (SInt32 c = 1; c <= 2; ++c)
        for (SInt32 r = 1; r <= 2; ++r)
            EXPECT_TRUE(sheet.Get_CELL_Ptr(c, r)->c_Selected);
}

TEST_F(SheetClipboard, ACellCopyAppendsTextAndTakesTheReferenceAndLinks)
{
    SPREAD_SHEET_class__& sheet = grid();
    SPREADSHEET_CELL_class__* source = sheet.Get_CELL_Ptr(1, 1);
    SPREADSHEET_CELL_class__* target = sheet.Get_CELL_Ptr(2, 1);
    source->editDetails().c_Script_Text = u"x = 1";
    EXPECT_EQ(SPREADSHEET__Copy_Cell(source, target), 0);
    EXPECT_EQ(cell(sheet, 2, 1), "2111");
    EXPECT_EQ(target->details().c_Script_Text, u"x = 1");
    EXPECT_FALSE(TXNIsReadOnly(target->c_Text));

    makeReference(*sheet.Get_CELL_Ptr(1, 2), 3.5, 7.25);
    SPREADSHEET_CELL_class__* copy = sheet.Get_CELL_Ptr(2, 3);
    sheet.Clear_Cell(2, 3);
    EXPECT_EQ(SPREADSHEET__Copy_Cell(sheet.Get_CELL_Ptr(1, 2), copy, 0), 0);
    EXPECT_EQ(cell(sheet, 2, 3), "");
    EXPECT_EQ(copy->c_Movie_Reference, 1);
    EXPECT_TRUE(TXNIsReadOnly(copy->c_Text));
    EXPECT_EQ(copy->details().c_Movie_Start, 3.5);
    EXPECT_EQ(copy->details().c_Movie_End, 7.25);
    EXPECT_EQ(copy->details().c_Movie_Path, "/nowhere/match.mov");
    EXPECT_EQ(copy->details().c_Linked_Instance_ID, "instance-id-0123456789");
    EXPECT_EQ(SPREADSHEET__Copy_Cell(nullptr, copy), 0);

    // The target takes copies of both drawings, and loses its own where the source has none.
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setDuration(4);
    source->setInstanceDrawing(drawing.get());
    target->setCellContentDrawing(drawing.get());
    EXPECT_EQ(SPREADSHEET__Copy_Cell(source, target), 0);
    ASSERT_NE(target->instanceDrawing(), nullptr);
    EXPECT_NE(target->instanceDrawing(), source->instanceDrawing());
    EXPECT_EQ(target->instanceDrawing()->duration(), 4);
    EXPECT_EQ(target->cellContentDrawing(), nullptr);
}

TEST_F(SheetClipboard, ARowIsAppendedIntoColumnsMatchingByTitleAndType)
{
    SPREAD_SHEET_class__& source = make(KQSpreadsheetType_Statistical, 3, 2);
    titled(source, 1, kColumnGroup, "Group");
    titled(source, 2, kColumnGroup, "Group");
    titled(source, 3, kColumnLabel, "Notes");
    source.Set_Cell_To_CFString(1, 2, text("Attack").get());
    source.Set_Cell_To_CFString(2, 2, text("Left").get());
    source.Set_Cell_To_CFString(3, 2, text("fast").get());
    SPREAD_SHEET_class__& target = make(KQSpreadsheetType_Statistical, 2, 1);
    titled(target, 1, kColumnLabel, "Notes");
    titled(target, 2, kColumnGroup, "Group");
    target.Get_COLUMN_Ptr(1)->c_Locked = 1;

    EXPECT_EQ(SPREADSHEET__Copy_Row_from_and_append_to(source.window_ref, 2, target.window_ref), 0);
    ASSERT_EQ(target.c_nu_Columns, 3);
    EXPECT_EQ(target.c_nu_Rows, 2);
    EXPECT_EQ(title(target, 3), "Group");
    EXPECT_EQ(target.Get_Column_TYPE(3), kColumnGroup);
    EXPECT_EQ(cell(target, 2, 2), "Attack");
    EXPECT_EQ(cell(target, 3, 2), "Left");
    EXPECT_EQ(cell(target, 1, 2), "fast");
    EXPECT_EQ(target.Get_COLUMN_Ptr(1)->c_Locked, 1);
    EXPECT_EQ(title(source, 2), "Group");
    EXPECT_EQ(target.c_Dirty, 1);

    // A template takes rows only into the columns it has.
    SPREAD_SHEET_class__& templ = make(KQSpreadsheetType_SorterTemplate, 0, 0, 1);
    templ.Add_Column(0);
    titled(templ, 1, kColumnLabel, "Notes");
    SPREADSHEET__Copy_Row_from_and_append_to(source.window_ref, 2, templ.window_ref);
    EXPECT_EQ(templ.c_nu_Columns, 1);
    EXPECT_EQ(cell(templ, 1, templ.c_nu_Rows), "fast");

    // A row outside the source copies nothing.
    SPREADSHEET__Copy_Row_from_and_append_to(source.window_ref, 3, target.window_ref);
    EXPECT_EQ(target.c_nu_Rows, 2);
}

TEST_F(SheetClipboard, DuplicateTitlesAreMarkedWhileACopyRunsAndRestoredAfter)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 3, 0);
    for (SInt32 c = 1; c <= 3; ++c)
        sheet.Set_Column_Title(c, text("Group").get());
    sheet.DUPLICATE_COLUMN_TITLES__Temporarily_Rename_Duplicate_Column_TITLEs_with_unique_names();
    EXPECT_EQ(title(sheet, 1), "Group");
    EXPECT_EQ(title(sheet, 2), "Group#RENAMED##DUPLICATE##COLUMN##NAME#79832698746597241<junk>+");
    EXPECT_EQ(title(sheet, 3), "Group#RENAMED##DUPLICATE##COLUMN##NAME#79832698746597242<junk>+");
    sheet.Set_Column_Title(1, text("x#renamed##DUPLICATE##column##NAME#7983269874659724 tail").get());
    sheet.DUPLICATE_COLUMN_TITLES__Remove_Duplicate_name_extension_from_column_title();
    for (SInt32 c = 2; c <= 3; ++c)
        EXPECT_EQ(title(sheet, c), "Group");
    EXPECT_EQ(title(sheet, 1), "x");
}

TEST_F(SheetClipboard, AColumnIsCopiedWithItsCellsTitlesAndLock)
{
    SPREAD_SHEET_class__& source = grid(2, 3);
    titled(source, 2, kColumnLabel, "Labels");
    source.Get_COLUMN_Ptr(2)->c_Locked = 1;
    source.Get_COLUMN_Ptr(2)->c_Width = 133;
    SPREAD_SHEET_class__& target = make(KQSpreadsheetType_Statistical, 2, 1);
    EXPECT_EQ(SPREADSHEET__Copy_Column_from_to__810(source.window_ref, 2, target.window_ref, 1), 0);
    ASSERT_EQ(target.c_nu_Columns, 3);
    EXPECT_EQ(target.c_nu_Rows, 3);
    const SPREADSHEET_COLUMN_class__* copy = target.Get_COLUMN_Ptr(1);
    EXPECT_EQ(copy->c_Type, kColumnLabel);
    EXPECT_EQ(copy->c_Locked, 1);
    EXPECT_EQ(copy->c_Width, 133);
    EXPECT_EQ(title(target, 1), "Labels");
    EXPECT_EQ(cell(target, 1, 3), "23");
    EXPECT_EQ(target.c_Dirty, 1);

    WindowRef gone = nullptr;
    EXPECT_EQ(SPREADSHEET__Copy_Column_from_to__810(source.window_ref, 2, gone, 1), -1);
}

TEST_F(SheetClipboard, ARowBecomesAnOrganiserClipWithItsLabels)
{
    SPREAD_SHEET_class__& sheet = make(KQSpreadsheetType_Statistical, 5, 2);
    sheet.Set_Column_Type(1, kColumnTimeReference);
    titled(sheet, 2, kColumnCode, "Code");
    titled(sheet, 3, kColumnGroup, "Result");
    titled(sheet, 4, kColumnLabel, "Labels");
    titled(sheet, 5, kColumnInstanceFlag, "Flag");
    makeReference(*sheet.Get_CELL_Ptr(1, 1), 4, 9.5);
    sheet.Set_Cell_To_CFString(2, 1, text("Shot").get());
    sheet.Set_Cell_To_CFString(3, 1, text("Goal").get());
    sheet.Set_Cell_To_CFString(4, 1, text("fast\n\nhigh").get());
    sheet.Set_Cell_To_CFString(5, 1, text("<flag>red").get());

    EXPECT_EQ(sheet.Copy_row_to_movie_Organizer(1, sheet.window_ref), -1);
    Movie_Organiser_Class__& mo = organiser();
    EXPECT_EQ(sheet.Copy_row_to_movie_Organizer(2, organiser_window_), 0);
    EXPECT_EQ(mo.Nu_Rows(), 0);
    EXPECT_EQ(sheet.Copy_row_to_movie_Organizer(1, organiser_window_), 0);
    ASSERT_EQ(mo.Nu_Rows(), 1);
    const auto name = CFRef<CFMutableStringRef>::adopt(mo.Get_Row_Name_cfStr(1));
    EXPECT_EQ(CFStringToUTF8(name.get()), "Shot");
    const INSTANCE_class_Movie_Organiser* clip = mo.Get_Instance(1, 1);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->c_start_time, 4);
    EXPECT_EQ(clip->c_end_time, 9.5);
    EXPECT_EQ(CFStringToUTF8(clip->c_instance_movie__URL_path_cf.get()), "/nowhere/match.mov");
    std::vector<std::vector<std::string>> labels;
    for (const auto& label : clip->Xlabels_index_MvOg) {
        std::vector<std::string> path;
        for (CFIndex i = 0; i < CFArrayGetCount(label->c_LABELS_mut_array.get()); ++i)
            path.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), i))));
        labels.push_back(path);
    }
    EXPECT_EQ(labels, (std::vector<std::vector<std::string>>{{"Goal", "Result"}, {"fast"}, {"high"}}));
}

}  // namespace

namespace {

TEST_F(SheetClipboard, RowsDroppedOnASheetAreAppendedSelectedAndMovedToTheDropRow)
{
    SPREAD_SHEET_class__& source = grid(2, 3);
    source.Select_Row(1, false);
    source.Select_Row(3, true);
    source.Select_Cell(1, 2, true);   // a row selected in part is not copied
    SPREAD_SHEET_class__& target = grid(2, 3);
    const Rect second = target.Get_Cell_Rect(1, 2);
    EXPECT_EQ(SPREADSHEET__Drop_Selected_Rows_on_Sheet(source.window_ref, target.window_ref,
                                                       static_cast<SInt16>((second.top + second.bottom) / 2)),
              0);
    ASSERT_EQ(target.c_nu_Rows, 5);
    const std::vector<std::string> expected{"11", "12", "11", "13", "13"};
    for (SInt32 r = 1; r <= 5; ++r)
        EXPECT_EQ(cell(target, 1, r), expected[static_cast<std::size_t>(r - 1)]) << r;
    EXPECT_FALSE(target.Is_Row_Selected(1));
    EXPECT_TRUE(target.Is_Row_Selected(3));
    EXPECT_TRUE(target.Is_Row_Selected(4));
    EXPECT_EQ(target.c_nu_Columns, 2);

    // An empty sheet takes the source's columns in place of its own.
    SPREAD_SHEET_class__& empty = make(KQSpreadsheetType_Statistical, 4, 2);
    source.Set_Column_Title(2, text("Second").get());
    SPREADSHEET__Drop_Selected_Rows_on_Sheet(source.window_ref, empty.window_ref, 0);
    EXPECT_EQ(empty.c_nu_Columns, 2);
    EXPECT_EQ(title(empty, 2), "Second");
    EXPECT_EQ(empty.c_nu_Rows, 2);
    EXPECT_EQ(cell(empty, 2, 2), "23");
}

// The sheet and column under a screen point: a column's span holds both its edges, right of the
// last column is one past it, outside every sheet no window.
TEST_F(SheetClipboard, AColumnDroppedOnASheetGoesInAtTheColumnUnderTheDrop)
{
    SPREAD_SHEET_class__& source = grid(2, 2);
    source.Set_Cell_To_CFString(2, 1, text("dropped").get());
    SPREAD_SHEET_class__& target = grid(3, 2);
    ShowWindow(target.window_ref);
    Rect content{};
    EXPECT_EQ(GetWindowBounds(target.window_ref, kWindowContentRgn, &content), noErr);
    const Rect second = target.Get_Column_Number_Rect(2);
    const SInt16 v = static_cast<SInt16>(content.top + 70);
    for (const auto& [h, expected] : {std::pair<SInt32, SInt32>{second.left + 2, 2},
                                      {second.right, 2},
                                      {second.right + 1, 3},
                                      {target.Get_Column_Number_Rect(3).right + 5, 4},
                                      {2, 0}}) {
        WindowRef window = nullptr;
        SInt32 column = -1;
        SPREAD_SHEET_class__::Get_Column_bounding_X_Global({v, static_cast<SInt16>(content.left + h)}, window, column);
        EXPECT_EQ(window, target.window_ref) << h;
        EXPECT_EQ(column, expected) << h;
    }
    WindowRef window = target.window_ref;
    SInt32 column = -1;
    SPREAD_SHEET_class__::Get_Column_bounding_X_Global({static_cast<SInt16>(content.bottom + 200), 5}, window, column);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(column, 0);

    // The front window under the point answers: another sheet over the target, then a window
    // that is not a sheet over both.
    const Point point{v, static_cast<SInt16>(second.left + 2 + content.left)};
    ShowWindow(source.window_ref);
    MoveWindow(source.window_ref, content.left, content.top, false);
    SelectWindow(source.window_ref);
    SPREAD_SHEET_class__::Get_Column_bounding_X_Global(point, window, column);
    EXPECT_EQ(window, source.window_ref);
    organiser();
    MoveWindow(organiser_window_, content.left, content.top, false);
    ShowWindow(organiser_window_);
    SelectWindow(organiser_window_);
    SPREAD_SHEET_class__::Get_Column_bounding_X_Global(point, window, column);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(column, 0);
    HideWindow(source.window_ref);

    SPREADSHEET__Copy_Column_from_to__810(source.window_ref, 2, target.window_ref,
                                          target.Get_Column_bounding_X(second.left + 2));
    ASSERT_EQ(target.c_nu_Columns, 4);
    EXPECT_EQ(cell(target, 2, 1), "dropped");
    EXPECT_EQ(cell(target, 3, 1), "21");
    SPREADSHEET__Copy_Column_from_to__810(source.window_ref, 1, target.window_ref, target.Get_Column_bounding_X(30000));
    EXPECT_EQ(cell(target, 5, 2), "12");
}

}  // namespace
