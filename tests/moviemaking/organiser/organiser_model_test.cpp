// The movie organiser's rows and clips: names, moves, selection queries, labels and drawings.
#include "moviemaking/organiser/organiser_model.h"

#include "core/text/bytestrings.h"
#include "platform/cf/number.h"
#include "support/timed_drawing.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

using String = CFRef<CFStringRef>;

String cf(const std::string& text) { return String::adopt(CFStringCreateWithUTF8(text)); }

std::string text(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

std::string rowName(const Movie_Organiser_Class__& organiser, SInt32 row)
{
    Str255 name{};
    organiser.Get_Row_Name(row, name);
    return text(name);
}

CFRef<CFMutableArrayRef> path(const std::vector<std::string>& strings)
{
    auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (const auto& s : strings)
        CFArrayAppendValue(array.get(), cf(s).get());
    return array;
}

// Rows of clips whose start times name them: row r clip c starts at r * 10 + c.
void fill(Movie_Organiser_Class__& organiser, const std::vector<SInt32>& clipsPerRow)
{
    for (SInt32 clips : clipsPerRow) {
        const SInt32 row = organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
        for (SInt32 c = 1; c <= clips; ++c) {
            ROW_movie_organiser* r = organiser.Get_Row(row);
            r->Set_Instance_Times(r->Add_Instance(), row * 10 + c, row * 10 + c + 1);
        }
    }
    organiser.c_needs_saving = 0;
}

std::vector<double> starts(const Movie_Organiser_Class__& organiser, SInt32 row)
{
    std::vector<double> result;
    for (const auto& clip : organiser.Get_Row(row)->c_Instances_index)
        result.push_back(clip->c_start_time);
    return result;
}

// A drawing with one box at the left edge.
KQDrawing* drawingWith(double left)
{
    KQDrawing* drawing = KQDrawing::make();
    timeddrawing::addTimed(drawing, timeddrawing::filledShape(CGRectMake(left, 0, 10, 10), 1, 0, 0).get());
    return drawing;
}

TEST(OrganiserModel, NewRowsTakeTheFirstFreeNumberComparedWithoutCase)
{
    Movie_Organiser_Class__ organiser;
    organiser.Add_Row_Item();
    organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    EXPECT_EQ(rowName(organiser, 1), "Untitled 1");
    EXPECT_EQ(rowName(organiser, 2), "Untitled 2");
    EXPECT_EQ(rowName(organiser, 3), "Picture 1");
    EXPECT_EQ(organiser.c_needs_saving, 1);

    organiser.Set_Row_Name__DEP(1, PSTR("untitled 2"));
    EXPECT_EQ(organiser.Add_Row_Item(), 4);
    EXPECT_EQ(rowName(organiser, 4), "Untitled 1");
}

TEST(OrganiserModel, RowNamesLoseTabReturnsAndEscapeOnly)
{
    Movie_Organiser_Class__ organiser;
    organiser.Add_Row_Item();
    organiser.Set_Row_Name_cf(1, cf("a\tb\x01\x1b\n c\r").get());
    organiser.Strip_dodgy_characters_from_row_Names();
    const auto name = CFRef<CFMutableStringRef>::adopt(organiser.Get_Row_Name_cfStr(1));
    EXPECT_EQ(CFStringToUTF8(name.get()), "ab\x01 c");
    EXPECT_EQ(Movie_Organiser_Class__::Strip_dodgy_characters_from_row_Name(nullptr), -1);
}

TEST(OrganiserModel, MovesWithinARow)
{
    struct Case {
        SInt32 clip, after;
        std::vector<double> order;
        SInt32 needsSaving;
    } cases[] = {
        {2, 1, {11, 12, 13, 14}, 0},
        {2, 2, {11, 12, 13, 14}, 0},
        {2, 4, {11, 13, 14, 12}, 1},
        {3, 0, {13, 11, 12, 14}, 1},
        {4, 1, {11, 14, 12, 13}, 1},
    };
    for (const Case& c : cases) {
        Movie_Organiser_Class__ organiser;
        fill(organiser, {4});
        EXPECT_EQ(organiser.Move_Instance_from_to_after(1, c.clip, 1, c.after), 0);
        EXPECT_EQ(starts(organiser, 1), c.order) << c.clip << " after " << c.after;
        EXPECT_EQ(organiser.c_needs_saving, c.needsSaving) << c.clip << " after " << c.after;
    }
}

TEST(OrganiserModel, BadMoveNumbersChangeNothing)
{
    const SInt32 cases[][4] = {{0, 1, 1, 0}, {3, 1, 1, 0}, {1, 1, 3, 0}, {1, 0, 2, 0}, {1, 1, 2, -1},
                               {1, 3, 2, 0}, {1, 1, 2, 2}};
    for (const auto& c : cases) {
        Movie_Organiser_Class__ organiser;
        fill(organiser, {2, 1});
        EXPECT_EQ(organiser.Move_Instance_from_to_after(c[0], c[1], c[2], c[3]), -1);
        EXPECT_EQ(starts(organiser, 1), (std::vector<double>{11, 12}));
        EXPECT_EQ(starts(organiser, 2), (std::vector<double>{21}));
        EXPECT_EQ(organiser.c_needs_saving, 0);
    }
}

TEST(OrganiserModel, MoveToAnotherRowCarriesEveryFieldOfTheClip)
{
    Movie_Organiser_Class__ organiser;
    fill(organiser, {2, 2});
    INSTANCE_class_Movie_Organiser& source = *organiser.Get_Instance(1, 2);
    source.c_playback_rate = 0.5;
    organiser.Get_Row(1)->Set_Instance_Row_Name(2, cf("Attack").get());
    source.c_TL_instance_number = 7;
    source.c_movie_FSSpec.parID = 99;
    source.c_instance_movie__URL_path_cf = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, cf("file:///m.mov").get()));
    source.c_intance_free_text_cfStr = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, cf("note").get()));
    source.XLABEL__Add_CF_Array(path({"Goal", "Outcome"}).get(), 1);
    source.XLABEL__Add_CF_Array(path({"Hidden"}).get(), 1);
    source.Xlabels_index_MvOg[1]->visible = 0;
    source.c_undo_row = 3;
    source.c_undo_position = 4;
    const auto drawing = CFRef<KQDrawing*>::adopt(drawingWith(5));
    source.setDrawing(drawing.get());
    const std::string id = text(source.c_unique_ID);

    ASSERT_EQ(organiser.Move_Instance_from_to_after(1, 2, 2, 1), 0);
    EXPECT_EQ(starts(organiser, 1), (std::vector<double>{11}));
    EXPECT_EQ(starts(organiser, 2), (std::vector<double>{21, 12, 22}));
    const INSTANCE_class_Movie_Organiser& moved = *organiser.Get_Instance(2, 2);
    EXPECT_EQ(text(moved.c_code_name), "Attack");
    EXPECT_EQ(moved.c_playback_rate, 0.5);
    EXPECT_EQ(moved.c_TL_instance_number, 7);
    EXPECT_EQ(moved.c_movie_FSSpec.parID, 99);
    EXPECT_EQ(CFStringToUTF8(moved.c_instance_movie__URL_path_cf.get()), "file:///m.mov");
    EXPECT_EQ(CFStringToUTF8(moved.c_intance_free_text_cfStr.get()), "note");
    ASSERT_EQ(moved.Xlabels_index_MvOg.size(), 2u);
    EXPECT_EQ(CFArrayGetCount(moved.Xlabels_index_MvOg[0]->c_LABELS_mut_array.get()), 2);
    EXPECT_EQ(moved.Xlabels_index_MvOg[1]->visible, 0);
    EXPECT_EQ(moved.c_undo_row, 3);
    EXPECT_EQ(moved.c_undo_position, 4);
    EXPECT_EQ(text(moved.c_unique_ID), id);
    ASSERT_NE(moved.drawing(), nullptr);
    EXPECT_EQ(timeddrawing::summary(moved.drawing()), timeddrawing::summary(drawing.get()));
    EXPECT_EQ(organiser.c_needs_saving, 1);
}

TEST(OrganiserModel, KeptSourceLeavesTwoClipsOfOneIdAndTheFirstIsFound)
{
    Movie_Organiser_Class__ organiser;
    fill(organiser, {1, 1});
    organiser.c_keep_source_instance_when_moving = 1;
    Str255 id{};
    Copy_(id, organiser.Get_Instance(2, 1)->c_unique_ID);
    ASSERT_EQ(organiser.Move_Instance_from_to_after(2, 1, 1, 0), 0);
    EXPECT_EQ(starts(organiser, 1), (std::vector<double>{21, 11}));
    EXPECT_EQ(starts(organiser, 2), (std::vector<double>{21}));
    SInt32 row = 0, clip = 0;
    organiser.Find_Instance_with_Unique_ID(id, &row, &clip);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(clip, 1);
    organiser.Find_Instance_with_Unique_ID(PSTR(""), &row, &clip);
    EXPECT_EQ(row, 0);

    // A copy right after its source changes no order but adds a clip.
    organiser.c_needs_saving = 0;
    ASSERT_EQ(organiser.Move_Instance_from_to_after(2, 1, 2, 1), 0);
    EXPECT_EQ(starts(organiser, 2), (std::vector<double>{21, 21}));
    EXPECT_EQ(organiser.c_needs_saving, 1);
}

TEST(OrganiserModel, SelectionQueries)
{
    Movie_Organiser_Class__ organiser;
    fill(organiser, {2, 1, 1});
    organiser.Set_Instance_Selection(1, 2, 1);
    organiser.Set_Instance_Selection(3, 1, 1);
    SInt32 row = 0, clip = 0;
    organiser.INSTANCE_SELECTED_VISIBLE_Get_First(&row, &clip);
    EXPECT_EQ(std::pair(row, clip), std::pair(3, 1));
    organiser.Get_First_selected_Instance(&row, &clip);
    EXPECT_EQ(std::pair(row, clip), std::pair(1, 2));
    organiser.Set_Row_Visiblility(3, 0);
    organiser.INSTANCE_SELECTED_VISIBLE_Get_First(&row, &clip);
    EXPECT_EQ(std::pair(row, clip), std::pair(1, 2));
    EXPECT_EQ(organiser.Selected_Instances__Count_in_movie_organizer(), 2);

    organiser.Set_Instance_Selection(1, 2, 0);
    EXPECT_EQ(std::pair(organiser.c_last_selected_row, organiser.c_last_selected_instance), std::pair(3, 1));
    EXPECT_EQ(organiser.Set_Instance_Selection(2, 2, 1), -1);
    EXPECT_EQ(Movie_Organiser_Class__::Instance_position__compare(2, 3, 1, 9), -1);
    EXPECT_EQ(Movie_Organiser_Class__::Instance_position__compare(2, 3, 2, 4), 1);
    EXPECT_EQ(Movie_Organiser_Class__::Instance_position__compare(2, 3, 2, 3), 0);
}

TEST(OrganiserModel, DeletedRowsHideUntilShownAndLeaveTheLongestRowTime)
{
    Movie_Organiser_Class__ organiser;
    fill(organiser, {1, 3});
    EXPECT_EQ(organiser.Calculate_maximum_time_for_all_instances_in_a_row(), 3);
    organiser.Get_Row(2)->selected = 1;
    organiser.Delete_Selected_Rows();
    EXPECT_EQ(organiser.Nu_Rows(), 2);
    EXPECT_EQ(organiser.Is_Row_Visible(2), 0);
    EXPECT_EQ(organiser.c_maximum_row_time, 1);
    EXPECT_EQ(organiser.c_needs_saving, 1);
    organiser.Make_Invisible_Rows_Visible();
    EXPECT_EQ(organiser.c_maximum_row_time, 3);
}

TEST(OrganiserModel, LabelsKeepOnlyNonEmptyPathStrings)
{
    INSTANCE_class_Movie_Organiser clip;
    EXPECT_EQ(clip.XLABEL__Add_CF_Array(path({"", "Group"}).get(), 1), 1);
    const xLabels_class__& label = *clip.Xlabels_index_MvOg[0];
    EXPECT_EQ(CFArrayGetCount(label.c_LABELS_mut_array.get()), 1);
    EXPECT_EQ(label.c_label_cfMut.get(), nullptr);
    EXPECT_EQ(clip.XLABEL__Add_CF_Array(path({}).get(), 1), 0);
    EXPECT_EQ(clip.XLABEL__Add_CF_Array(path({"A"}).get(), 1), 2);
    EXPECT_EQ(clip.Nu_Visible_xLabels(), 2);
}

TEST(OrganiserModel, DrawingsAreHeldAsCopies)
{
    INSTANCE_class_Movie_Organiser clip;
    const auto drawing = CFRef<KQDrawing*>::adopt(drawingWith(7));
    clip.setDrawing(drawing.get());
    KQDrawing* held = clip.drawing();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, drawing.get());
    clip.setDrawing(held);
    EXPECT_EQ(clip.drawing(), held);
    clip.setDrawing(nullptr);
    EXPECT_EQ(clip.drawing(), nullptr);

    // A row that is not a drawing row keeps the drawing too; the failed expectation it reports on
    // standard error is meant.
    ROW_movie_organiser row;
    row.setDrawing(drawing.get());
    EXPECT_NE(row.drawing(), nullptr);
}

}  // namespace

TEST(OrganiserModel, RemovingContentsOfSelectedClipsAndItsUndo)
{
    Movie_Organiser_Class__ organiser;
    fill(organiser, {3});
    const auto visibleLabels = [&](SInt32 clip) {
        std::vector<std::string> names;
        for (const auto& label : organiser.Get_Instance(1, clip)->Xlabels_index_MvOg) {
            if (label->visible)
                names.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(label->c_LABELS_mut_array.get(), 0))));
        }
        return names;
    };
    const auto freeText = [&](SInt32 clip) {
        CFStringRef text = organiser.Get_Instance(1, clip)->c_intance_free_text_cfStr.get();
        return text ? CFStringToUTF8(text) : std::string("(none)");
    };
    for (SInt32 clip = 1; clip <= 3; ++clip) {
        INSTANCE_class_Movie_Organiser* record = organiser.Get_Instance(1, clip);
        record->XLABEL__Add_CF_Array(path({"Kick", "Action"}), 1);
        record->XLABEL__Add_CF_Array(path({"Left"}), 1);
        record->c_intance_free_text_cfStr =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cf("note " + std::to_string(clip)).get()));
    }
    organiser.Get_Instance(1, 3)->Xlabels_index_MvOg[1]->visible = 0;   // hidden before
    organiser.Set_Instance_Selection(1, 1, 1);
    organiser.Set_Instance_Selection(1, 3, 1);

    organiser.LABELS__remove_contents_from_selected_instances();
    EXPECT_EQ(organiser.c_needs_saving, 1);
    const struct {
        SInt32 clip;
        std::vector<std::string> labels;
        std::string text;
    } stripped[] = {{1, {}, "(none)"}, {2, {"Kick", "Left"}, "note 2"}, {3, {}, "(none)"}};
    for (const auto& c : stripped) {
        EXPECT_EQ(visibleLabels(c.clip), c.labels) << c.clip;
        EXPECT_EQ(freeText(c.clip), c.text) << c.clip;
    }

    organiser.UNDO__Respond_to____undo__MOVIE_ORGANIZER__REMOVE_INSTANCE_CONTENTS();
    const struct {
        SInt32 clip;
        std::vector<std::string> labels;
    } restored[] = {{1, {"Kick", "Left"}}, {2, {"Kick", "Left"}}, {3, {"Kick"}}};   // hidden before stays hidden
    for (const auto& c : restored) {
        EXPECT_EQ(visibleLabels(c.clip), c.labels) << c.clip;
        EXPECT_EQ(freeText(c.clip), "note " + std::to_string(c.clip)) << c.clip;
    }
}

// The labels menu list takes the text of every visible label of the active clips once; deleting
// every label leaves every clip without any.
TEST(OrganiserModel, TheMenuListTakesTheVisibleLabelsOfActiveClipsOnce)
{
    Movie_Organiser_Class__ organiser;
    fill(organiser, {2, 2});
    const auto add = [&](SInt32 row, SInt32 clip, const char* text) {
        Str255 label{};
        label[0] = static_cast<UInt8>(std::strlen(text));
        std::memcpy(label + 1, text, label[0]);
        return organiser.Add_XLabel_DEP(row, clip, label, 1);
    };
    add(1, 1, "Goal");
    add(1, 2, "Miss");
    add(2, 1, "Goal");
    organiser.Get_Instance(2, 1)->Xlabels_index_MvOg[static_cast<size_t>(add(2, 1, "Hidden") - 1)]->visible = 0;
    add(2, 2, "Gone");
    organiser.Get_Instance(2, 2)->c_active = 0;
    organiser.c_popup_menu_list_STORAGE_Hnd = "Miss\r";
    EXPECT_EQ(organiser.Update_Menu_list_To_Include_All_XLabels(), 0);
    EXPECT_EQ(organiser.c_popup_menu_list_STORAGE_Hnd, "Miss\rGoal\r");

    EXPECT_EQ(organiser.Delete_All_XLabels_in_Window(), 0);
    for (SInt32 row = 1; row <= 2; ++row)
        for (SInt32 clip = 1; clip <= 2; ++clip)
            EXPECT_TRUE(organiser.Get_Instance(row, clip)->Xlabels_index_MvOg.empty()) << row << clip;
}
