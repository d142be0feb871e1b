// Cut, Copy, Paste, Select all and Undo of a matrix window: what travels on the clipboard, where
// pasted lines land and what ends up selected, the Edit menu reaching the key matrix window, and
// clipboard data from elsewhere that is not what a matrix wrote.
#include "analysis/matrix/matrix_events.h"
#include "analysis/matrix/matrix_window.h"
#include "app/menus/edit_commands.h"
#include "tests/analysis/matrix_fixture.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/pasteboard.h"
#include "ui/select_all.h"
#include "ui/undo_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace matrixtest;
using Names = std::vector<std::string>;

class MatrixClipboardTest : public MatrixTest {
protected:
    MatrixClipboardTest() { MATRIX__register_window_kind(); }
    ~MatrixClipboardTest() override
    {
        for (WindowRef w : MATRIX__windows()) {
            if (MATRIX__View* m = MATRIX__matrix_of(w))
                m->change_count = 0;
            MATRIX__quit(w);
        }
    }

    // A matrix window with one single-label column per name and the given rows.
    MATRIX__View& open(std::initializer_list<const char*> columns, std::initializer_list<const char*> rows,
                       bool swapped = false)
    {
        auto matrix = std::make_unique<MATRIX__View>();
        for (const char* name : columns)
            matrix->add_column_with_label(path({name}).get());
        for (const char* name : rows)
            matrix->add_row(text(name).get(), nullptr);
        matrix->swap = swapped;
        matrix->select.swapped = swapped;
        MATRIX__View& m = *matrix;
        MATRIX__window(std::move(matrix), CFSTR("Clipboard"), nullptr, -1, -1, false);
        m.recount_needed = false;
        return m;
    }

    static Names columnNames(const MATRIX__View& m)
    {
        Names names;
        for (SInt32 c = 0; c < m.num_columns(); ++c)
            names.push_back(utf8(m.get_Column_name(c)));
        return names;
    }
    static Names rowNames(const MATRIX__View& m)
    {
        Names names;
        for (SInt32 r = 0; r < m.num_rows(); ++r)
            names.push_back(utf8(m.get_Row_name(r)));
        return names;
    }
    static std::vector<SInt32> selectedColumns(const MATRIX__View& m)
    {
        std::vector<SInt32> columns;
        for (SInt32 c = 0; c < m.num_columns(); ++c)
            if (m.select.is_column_selected(c))
                columns.push_back(c);
        return columns;
    }
    static std::string clipboardText()
    {
        return utf8(CFRef<CFStringRef>::adopt(NSPasteboard::generalPasteboard()->copyStringForType(NSPasteboardTypeString)).get());
    }
    static void putMatrixData(const std::string& bytes)
    {
        NSPasteboard* board = NSPasteboard::generalPasteboard();
        const void* types[] = {kMatrixPasteboardType};
        board->declareTypes_owner(CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, types, 1, &kCFTypeArrayCallBacks)).get(),
                                  nullptr);
        auto data = CFRef<CFDataRef>::adopt(
            CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
        board->setData_forType(data.get(), kMatrixPasteboardType);
    }
};

TEST_F(MatrixClipboardTest, PastedColumnsLandAfterTheLastSelectedColumn)
{
    struct Case {
        const char* name;
        std::vector<SInt32> selected_in_order;
        Names after;
    };
    const Case cases[] = {
        {"no column selected: after the last", {}, {"A", "B", "C", "D", "B", "C"}},
        {"column 2 selected: at 3", {2}, {"A", "B", "C", "B", "C", "D"}},
        {"the last selected counts, not the rightmost", {3, 1}, {"A", "B", "B", "C", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MATRIX__View& m = open({"A", "B", "C", "D"}, {"X"});
        m.select.column(1);
        m.select.add_column(2);
        MATRIX__Copy(m.window);
        m.select.clear();
        for (SInt32 i : c.selected_in_order)
            m.select.add_column(i);
        MATRIX__Paste(m.window);
        EXPECT_EQ(columnNames(m), c.after);
        EXPECT_EQ(rowNames(m), Names{"X"});
        // The rows step runs after the columns step and selects the no rows it inserted.
        EXPECT_FALSE(m.select.is_anything_selected());
        MATRIX__Undo(m.window);
        EXPECT_EQ(columnNames(m), (Names{"A", "B", "C", "D"}));
        MATRIX__quit(m.window);
    }
}

TEST_F(MatrixClipboardTest, CopyCarriesTextAndLinesInTheRawSense)
{
    MATRIX__View& swapped = open({"A", "B"}, {"X", "Y", "Z"}, true);
    // Shown columns of a swapped matrix are its raw rows.
    swapped.select.column(0);
    swapped.select.add_column(2);
    MATRIX__Copy(swapped.window);
    EXPECT_EQ(clipboardText(), "X\tZ\n0\t0\n0\t0");

    MATRIX__View& plain = open({"P"}, {"Q"});
    plain.select.row(0);
    MATRIX__Paste(plain.window);
    EXPECT_EQ(columnNames(plain), Names{"P"});
    EXPECT_EQ(rowNames(plain), (Names{"Q", "X", "Z"}));
    EXPECT_TRUE(plain.select.is_row_selected(1));
    EXPECT_TRUE(plain.select.is_row_selected(2));
    EXPECT_EQ(plain.change_count, 1);
}

TEST_F(MatrixClipboardTest, CutRemovesWhatItPutsOnTheClipboardAndUndoBringsItBack)
{
    MATRIX__View& m = open({"A", "B", "C"}, {"X", "Y"});
    m.select.column(1);
    MATRIX__Cut(m.window);
    EXPECT_EQ(columnNames(m), (Names{"A", "C"}));
    EXPECT_EQ(clipboardText(), "B\n0\n0");
    EXPECT_TRUE(m.recount_needed);

    // Organiser terms: the selected ones but never term 0.
    MATRIX__View& o = open({}, {"X"});
    o.add_column_with_label(path({"Goal"}).get());
    o.select.column(0);
    for (const char* label : {"Shot", "Pass"})
        o.add_label_to_organiser(path({label}).get(), kMatrixOpAnd, -1);
    o.focus_area = 2;
    o.select.add_organiser(0);
    o.select.add_organiser(2);
    MATRIX__Cut(o.window);
    EXPECT_EQ(MATRIX__View::num_labels(o.get_raw_Column(0)), 2);
    EXPECT_EQ(utf8(MATRIX__View::get_Label_name_at_depth(o.get_Organiser_Label(1), 0)), "Shot");

    // Pasting the cut term back puts it after the last selected term and selects it.
    o.select.add_organiser(1);
    MATRIX__Paste(o.window);
    EXPECT_EQ(MATRIX__View::num_labels(o.get_raw_Column(0)), 3);
    EXPECT_EQ(utf8(MATRIX__View::get_Label_name_at_depth(o.get_Organiser_Label(1), 0)), "Pass");
    EXPECT_TRUE(o.select.is_organiser_selected(1));

    MATRIX__Undo(o.window);
    MATRIX__Undo(o.window);
    EXPECT_EQ(MATRIX__View::num_labels(o.get_raw_Column(0)), 3);
    EXPECT_EQ(utf8(MATRIX__View::get_Label_name_at_depth(MATRIX__View::get_label(o.get_raw_Column(0), 2), 0)), "Pass");
    EXPECT_EQ(o.change_count, 0);
}

TEST_F(MatrixClipboardTest, EditCommandsFollowTheFocusedPart)
{
    MATRIX__View& m = open({"A", "B"}, {"X"});
    m.select.column(0);
    MATRIX__Copy(m.window);
    ASSERT_EQ(clipboardText(), "A\n0");

    // The time range bar takes no Edit command, yet Copy still empties the clipboard.
    m.focus_area = 3;
    MATRIX__Cut(m.window);
    EXPECT_EQ(columnNames(m), (Names{"A", "B"}));
    EXPECT_EQ(m.change_count, 0);
    MATRIX__Copy(m.window);
    EXPECT_EQ(clipboardText(), "");
    MATRIX__Select_All(m.window);
    EXPECT_EQ(selectedColumns(m), std::vector<SInt32>{0});

    m.focus_area = 1;
    MATRIX__Select_All(m.window);
    EXPECT_EQ(selectedColumns(m), (std::vector<SInt32>{0, 1}));
    EXPECT_TRUE(m.select.is_row_selected(0));
    EXPECT_TRUE(m.select.is_intersection_mode());

    // The organiser strip selects every term of the current column.
    MATRIX__View& o = open({"Goal"}, {"X"});
    o.select.column(0);
    for (const char* label : {"Shot", "Pass"})
        o.add_label_to_organiser(path({label}).get(), kMatrixOpAnd, -1);
    o.focus_area = 2;
    MATRIX__Select_All(o.window);
    EXPECT_EQ(o.select.get_selected_organiser_count(), 3);
    for (SInt32 k = 0; k < 3; ++k)
        EXPECT_TRUE(o.select.is_organiser_selected(k)) << k;
}

TEST_F(MatrixClipboardTest, TheNameFieldEditsItsOwnText)
{
    MATRIX__View& m = open({"Goal"}, {"X"});
    NSWindow* w = NSWindow::fromWindowRef(m.window);
    w->makeKeyAndOrderFront();
    m.select.column(0);
    m.name_field->setStringValue(CFSTR("Goals"));
    ASSERT_TRUE(w->makeFirstResponder(m.name_field));
    MATRIX__Select_All(m.window);
    MATRIX__Copy(m.window);
    EXPECT_EQ(m.focus_area, 4);
    EXPECT_EQ(clipboardText(), "Goals");
    EXPECT_EQ(columnNames(m), Names{"Goal"}) << "the table is left alone";
    EXPECT_EQ(m.change_count, 0);
}

TEST_F(MatrixClipboardTest, TheEditMenuReachesTheKeyMatrixWindow)
{
    MATRIX__View& m = open({"A", "B", "C"}, {"X"});
    NSWindow::fromWindowRef(m.window)->makeKeyAndOrderFront();
    m.select.column(2);
    DoMenu_Copy();
    DoMenu_Paste();
    m.select.column(0);
    DoMenu_Cut();
    EXPECT_EQ(columnNames(m), (Names{"B", "C", "C"}));
    DoMenu_Select_All();
    EXPECT_EQ(selectedColumns(m), (std::vector<SInt32>{0, 1, 2}));

    // Undo goes back step by step, not one step only.
    Undo_last_Thing();
    EXPECT_EQ(columnNames(m), (Names{"A", "B", "C", "C"}));
    Undo_last_Thing();
    EXPECT_EQ(columnNames(m), (Names{"A", "B", "C"}));
    EXPECT_EQ(m.change_count, 0);
}

TEST_F(MatrixClipboardTest, ElevenChangesUndoTenSnapshotsDeep)
{
    MATRIX__View& m = open({"A"}, {"X"});
    for (int i = 0; i < 11; ++i) {
        m.select.column(0);
        MATRIX__Copy(m.window);
        MATRIX__Paste(m.window);
    }
    ASSERT_EQ(m.num_columns(), 12);
    for (int i = 0; i < 10; ++i)
        MATRIX__Undo(m.window);
    EXPECT_EQ(m.num_columns(), 2) << "the oldest snapshot was dropped";
    EXPECT_EQ(m.change_count, 1);
    m.select.column(0);
    MATRIX__Undo(m.window);
    EXPECT_EQ(m.num_columns(), 2);
    EXPECT_EQ(m.change_count, 0);
    EXPECT_FALSE(m.select.is_anything_selected());
}

TEST_F(MatrixClipboardTest, ClipboardDataFromElsewhereInsertsOnlyWhatIsALine)
{
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
    const std::string column = "<array><array><integer>7</integer></array><array><string>New</string></array>"
                               "<integer>0</integer></array>";
    struct Case {
        const char* name;
        std::string bytes;
        Names columns_after;
        SInt32 changes;
    };
    const Case cases[] = {
        {"not a property list", "\x00\x01garbage", {"A"}, 0},
        {"not a dictionary", head + "<array>" + column + "</array></plist>", {"A"}, 0},
        {"columns of other types around one line",
         head + "<dict><key>columns</key><array><string>x</string><integer>3</integer>" + column +
             "<dict/></array><key>rows</key><string>y</string></dict></plist>",
         {"A", "New"}, 1},
        {"columns not an array", head + "<dict><key>columns</key><integer>1</integer></dict></plist>", {"A"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MATRIX__View& m = open({"A"}, {"X"});
        putMatrixData(c.bytes);
        MATRIX__Paste(m.window);
        EXPECT_EQ(columnNames(m), c.columns_after);
        EXPECT_EQ(rowNames(m), Names{"X"});
        EXPECT_EQ(m.change_count, c.changes);
        MATRIX__quit(m.window);
    }

    // Organiser pairs whose path or operation is of another type are skipped.
    MATRIX__View& o = open({"Goal"}, {"X"});
    o.select.column(0);
    o.focus_area = 2;
    putMatrixData(head +
                  "<dict><key>labels</key><array><string>Shot</string><integer>2</integer>"
                  "<array><string>Pass</string></array><string>2</string>"
                  "<array><string>Cross</string></array><integer>2</integer><array/></array></dict></plist>");
    MATRIX__Paste(o.window);
    EXPECT_EQ(MATRIX__View::num_labels(o.get_raw_Column(0)), 2);
    EXPECT_EQ(utf8(MATRIX__View::get_Label_name_at_depth(o.get_Organiser_Label(1), 0)), "Cross");
}

TEST_F(MatrixClipboardTest, EntryPointsRefuseAWindowWithoutAMatrix)
{
    MATRIX__View& m = open({"A"}, {"X"});
    m.select.column(0);
    MATRIX__Copy(m.window);
    for (auto command : {MATRIX__Cut, MATRIX__Paste, MATRIX__Select_All, MATRIX__Undo}) {
        command(nullptr);
        command(window_->windowRef_());
    }
    EXPECT_EQ(columnNames(m), Names{"A"});
    EXPECT_EQ(timeline.Number_Code_Rows(), 0);
}

}  // namespace
