// The labels master list text editor of a movie organiser: opened from the clip's label menu, one
// per organiser, its text going back to the organiser's menu list and closing with the organiser.
#include "moviemaking/organiser/organiser_master_list_editor.h"
#include "moviemaking/organiser/organiser_window.h"
#include "support/drawn_menus.h"
#include "support/environment.h"
#include "ui/controls/instance_popup_menu.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/cf/data.h"
#include "ui/windows/window_existence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OrganiserMasterListEditor : public testing::Test {
protected:
    OrganiserMasterListEditor()
    {
        testsupport::scriptedPrompts().reset();
        organiserWindow_ = Create_new_Movie_Organiser({60, 20, 460, 780}, 1);
        organiser_ = Movie_Organiser_Window__::of(organiserWindow_);
        const SInt32 row = organiser_->Add_Row_Item();
        organiser_->Get_Row(row)->Add_Instance();
        organiser_->c_popup_menu_list_STORAGE_Hnd = "Pass\rShot\r";
    }
    ~OrganiserMasterListEditor() override
    {
        setDrawnPopupMenuChooser({});
        if (organiserWindow_)
            DisposeWindow(organiserWindow_);
        testsupport::scriptedPrompts().reset();
    }
    Edit_Instance_Labels_List_for_MOVIE_ORGANISER* editor() const
    {
        return Edit_Instance_Labels_List_for_MOVIE_ORGANISER::of(organiser_->c_menu_list_editing_WPtr);
    }
    // The clip's label menu with its first item, "Edit master list", chosen.
    void chooseEditMasterList()
    {
        setDrawnPopupMenuChooser([](POPUP_MENU_class__& menu) {
            EXPECT_EQ(testsupport::drawnItemText(menu, 1), "Edit master list");
            return 1;
        });
        organiser_->Do_Custom_PopUpMenu_In_Instance(1, 1);
    }

    WindowRef organiserWindow_ = nullptr;
    Movie_Organiser_Window__* organiser_ = nullptr;
};

}  // namespace

TEST_F(OrganiserMasterListEditor, EditMasterListOpensOneEditorWhoseEditsTheLabelMenuOffers)
{
    chooseEditMasterList();
    Edit_Instance_Labels_List_for_MOVIE_ORGANISER* open = editor();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(CFStringToUTF8(open->textView()->string()), "Pass\nShot\n");
    const WindowRef first = open->window();
    chooseEditMasterList();
    EXPECT_EQ(editor()->window(), first) << "opening again brings the same window forward";

    open->textView()->setString(CFSTR("Pass\nShot\nTackle"));
    open->c_modified = true;
    std::vector<std::string> offered;
    setDrawnPopupMenuChooser([&](POPUP_MENU_class__& menu) {
        offered = testsupport::drawnItemTexts(menu);
        return 0;
    });
    organiser_->Do_Custom_PopUpMenu_In_Instance(1, 1);
    EXPECT_EQ(offered, (std::vector<std::string>{"Edit master list", "", "Pass", "Shot", "Tackle"}));
    EXPECT_EQ(organiser_->c_popup_menu_list_STORAGE_Hnd, "Pass\rShot\rTackle\r");
}

TEST_F(OrganiserMasterListEditor, ClosingTheEditorOrTheOrganiserKeepsTheEditedList)
{
    chooseEditMasterList();
    editor()->textView()->setString(CFSTR("Corner\n"));
    editor()->c_modified = true;
    NSWindow::fromWindowRef(editor()->window())->close();
    EXPECT_EQ(organiser_->c_menu_list_editing_WPtr, nullptr);
    EXPECT_EQ(organiser_->c_popup_menu_list_STORAGE_Hnd, "Corner\r");

    chooseEditMasterList();
    const WindowRef open = editor()->window();
    DisposeWindow(organiserWindow_);
    organiserWindow_ = nullptr;
    EXPECT_FALSE(Exists(open)) << "the editor closes with its organiser";
}

TEST_F(OrganiserMasterListEditor, WithoutAnOrganiserNothingOpens)
{
    DisposeWindow(organiserWindow_);
    organiserWindow_ = nullptr;
    EXPECT_EQ(Create_new_Menu_List_TEXT_Class_Window_for_MOVIE_ORGANISER(), -1);
    ASSERT_EQ(testsupport::scriptedPrompts().shown().size(), 1u);
    EXPECT_EQ(testsupport::scriptedPrompts().shown()[0].alert.messageText, "A Movie Organizer window could not be found.");
}

// The label items are marked by how often the clip carries the label: the tick once, the double
// tick more often, nothing otherwise; the double tick is drawn in the item's mark column.
TEST_F(OrganiserMasterListEditor, TheLabelMenuMarksLabelsCarriedOnceOrMoreOften)
{
    organiser_->c_popup_menu_list_STORAGE_Hnd = "Pass\rShot\rCorner\r";
    for (const ConstStr255Param label : {PSTR("Shot"), PSTR("Pass"), PSTR("Shot")})
        organiser_->Toggle_Label_of_Instance(1, 1, label, true);
    std::vector<std::pair<std::string, SInt32>> marks;
    std::vector<UInt8> pixels;
    SInt32 width = 0;
    Rect shot{}, corner{};
    setDrawnPopupMenuChooser([&](POPUP_MENU_class__& menu) {
        for (SInt32 n = 3; n <= menu.Nu_menu_Items(); ++n)
            marks.emplace_back(testsupport::drawnItemText(menu, n), menu.item(n)->picture);
        width = menu.total_width;
        const SInt32 height = menu.total_height + 1;
        CGContextRef bitmap = CGBitmapContextCreate(width, height);
        menu.drawMenu(bitmap, height);
        CGImageRef image = CGBitmapContextCreateImage(bitmap);
        const auto data = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
        pixels.assign(CFDataGetBytePtr(data.get()), CFDataGetBytePtr(data.get()) + CFDataGetLength(data.get()));
        CGImageRelease(image);
        CGContextRelease(bitmap);
        shot = menu.Get_Menu_Item_Rect(testsupport::drawnItemTitled(menu, "Shot"));
        corner = menu.Get_Menu_Item_Rect(testsupport::drawnItemTitled(menu, "Corner"));
        return 0;
    });
    organiser_->Do_Custom_PopUpMenu_In_Instance(1, 1);
    EXPECT_EQ(marks, (std::vector<std::pair<std::string, SInt32>>{
                         {"Pass", kLabelMarkOnce}, {"Shot", kLabelMarkMore}, {"Corner", 0}}));
    // Strongly coloured pixels (the mark's) left of the item's text.
    const auto markPixels = [&](const Rect& item) {
        SInt32 count = 0;
        for (SInt32 v = item.top; v < item.bottom; ++v)
            for (SInt32 h = 0; h < 24 && h < width; ++h) {
                const UInt8* c = pixels.data() + (v * width + h) * 4;
                count += c[0] > 150 && c[2] < 100;
            }
        return count;
    };
    EXPECT_GT(markPixels(shot), 5) << "the double tick";
    EXPECT_EQ(markPixels(corner), 0);
}
