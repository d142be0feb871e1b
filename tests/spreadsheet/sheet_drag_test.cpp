// A drag over a sheet: the cells keep their text and pictures, are laid out again, and a labels
// tree whose cells changed size marks its timeline changed; so do typing, cut and paste in it.
#include "spreadsheet/labels_tree.h"

#include "app/drag_manager.h"
#include "spreadsheet/spread_sheet.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/text/styled_text.h"
#include "ui/pasteboard_types.h"
#include "timeline/shown_timeline_fixture.h"

TEST_F(ShownTimelineTest, ADragOverALabelsTreeThatChangesItsCellsMarksItsTimelineChanged)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->XLABEL__Add_CF_Array(1, 1, CFSTR("Pass"), 1, 14, 0, nullptr);
    ASSERT_EQ(LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(window_), 0);
    SPREAD_SHEET_class__* tree = SPREAD_SHEET_class__::of(timeline_->labels_tree_window());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Is_this_attached_to_an_existing_window(tree->window_ref), window_);
    EXPECT_EQ(LABELS_TREE__MASTER_LIST___Is_this_attached_to_an_existing_window(window_), nullptr);

    TXNObject cell = tree->Get_CELL_Ptr(1, 1)->c_Text;
    ASSERT_NE(cell, nullptr);
    timeline_->set_changed_since_save(0);
    std::ignore = MyDragTrackingHandler(kDragTrackingInWindow, NSWindow::fromWindowRef(tree->window_ref), nullptr, nullptr);
    EXPECT_EQ(timeline_->changed_since_save(), 0) << "nothing changed size";

    TXNSetText(cell, CFSTR("Pass\rlong\rdropped\rtext"));   // what a drop leaves in the cell
    CGContextRef bitmap = CGBitmapContextCreate(4, 4);
    CGImageRef picture = CGBitmapContextCreateImage(bitmap);
    TXNAppendPicture(cell, picture);
    CGImageRelease(picture);
    CGContextRelease(bitmap);
    const SInt32 height = tree->Get_CELL_Ptr(1, 1)->c_Height;
    std::ignore = MyDragTrackingHandler(kDragTrackingInWindow, NSWindow::fromWindowRef(tree->window_ref), nullptr, nullptr);
    EXPECT_GT(tree->Get_CELL_Ptr(1, 1)->c_Height, height);
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    EXPECT_EQ(tree->Does_Object_contain_unsupported_data_Types(cell), 0u);
    const auto text = CFRef<CFStringRef>::adopt(TXNCopyText(cell));
    EXPECT_EQ(text->characters(), u"Pass\rlong\rdropped\rtext\uFFFC") << "text and picture stay";
    EXPECT_EQ(TXNPictures(cell).size(), 1u);

    EXPECT_EQ(MyDoPictureDrag(), 0);
    EXPECT_EQ(DRAG__Cover_All_Windows_if_movie_is_being_dragged(), 0);
    tree->c_Dirty = 0;
    delete tree;
    timeline_->set_labels_tree_window(nullptr);
}

TEST_F(ShownTimelineTest, TypingCutAndPasteInALabelsTreeMarkItsTimelineChanged)
{
    timeline_->Add_Instance(1, 10, 20, 0, 0);
    timeline_->XLABEL__Add_CF_Array(1, 1, CFSTR("Pass"), 1, 14, 0, nullptr);
    ASSERT_EQ(LABELS_TREE__MASTER_LIST___Show_Linked_Window__y703(window_), 0);
    SPREAD_SHEET_class__* tree = SPREAD_SHEET_class__::of(timeline_->labels_tree_window());
    ASSERT_NE(tree, nullptr);
    const struct {
        const char* what;
        void (*edit)(SPREAD_SHEET_class__&);
    } edits[] = {
        {"a typed key", [](SPREAD_SHEET_class__& sheet) { sheet.Do_Key_Down('x', 0, 0); }},
        {"cut", [](SPREAD_SHEET_class__& sheet) {
             TXNSetSelection(sheet.c_Focused_Text, 0, 1);
             sheet.Do_Cut();
         }},
        {"paste into the focused cell", [](SPREAD_SHEET_class__& sheet) { Put_Scrap_Text(CFSTR("Shot")); sheet.Do_Paste(); }},
        {"paste into selected cells", [](SPREAD_SHEET_class__& sheet) {
             Put_Scrap_Text(CFSTR("Goal"));
             sheet.Select_Cell(1, 1, false);
             sheet.Do_Paste();
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        tree->Set_Focus(1, 1);
        timeline_->set_changed_since_save(0);
        e.edit(*tree);
        EXPECT_EQ(timeline_->changed_since_save(), 1);
    }
    EXPECT_EQ(TXNText(tree->Get_CELL_Ptr(1, 1)->c_Text), u"Goal");
    tree->c_Dirty = 0;
    delete tree;
    timeline_->set_labels_tree_window(nullptr);
}
