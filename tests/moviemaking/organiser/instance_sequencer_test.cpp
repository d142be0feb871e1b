// The instance sequencer of an organiser row: opening, stills, reordering by a drag, selection,
// deletion with its undo, keys, and rebuilding after the organiser changes; and the labels popup
// of a clip.
#include "app/event_sending.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/organiser/instance_sequencer.h"
#include "moviemaking/organiser/organiser_window.h"
#include "platform/appkit/application.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "tests/timeline/scripted_drag.h"
#include "ui/controls/carbon_menus.h"
#include "ui/windows/front_windows.h"
#include "ui/keyboard_focus.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UInt16 kDeleteKey = 51;
constexpr UInt16 kWKey = 13;
constexpr UInt16 kZKey = 6;

// An organiser with row 1 of three clips (times 0-0.4, 0.4-1.2, 1.2-1.6 of a two-second movie)
// and an empty row 2.
class InstanceSequencerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-sequencer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "match.mov").string(), {64, 48, 25, 50}));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    InstanceSequencerTest()
    {
        platform::setScreenService(&screens_);
        NSApplication__::install();
        registerOrganiserWindows();
        organiserWindow_ = Create_new_Movie_Organiser({60, 20, 460, 780}, 1);
        organiser_ = Movie_Organiser_Window__::of(organiserWindow_);
        const SInt32 row = organiser_->Add_Row_Item();
        for (const auto& [start, end] : {std::pair{0.0, 0.4}, {0.4, 1.2}, {1.2, 1.6}})
            addClip(row, start, end, folder_ / "match.mov");
        organiser_->Add_Row_Item();
        organiser_->Calculate_maximum_time_for_all_instances_in_a_row();
        g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER = false;
    }
    ~InstanceSequencerTest() override
    {
        if (IsValidWindowPtr(organiserWindow_)) {
            organiser_->c_needs_saving = 0;
            WINDOW__Close_Dispose_Window(organiserWindow_);
        }
        Zero_flag_for_Undo();
        platform::setScreenService(nullptr);
    }

    void addClip(SInt32 row, double start, double end, const std::filesystem::path& movie)
    {
        ROW_movie_organiser* r = organiser_->Get_Row(row);
        const SInt32 clip = r->Add_Instance();
        r->Set_Instance_Times(clip, start, end);
        r->Get_Instance(clip)->c_TL_instance_number = clip * 10;
        const CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(movie.string()));
        r->Get_Instance(clip)->c_instance_movie__URL_path_cf =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, path.get()));
    }

    Movie_Organiser_INSTANCE_SEQUENCER_Class_* open()
    {
        window_ = Create_Within_Row_Sorter_window(organiserWindow_, 1);
        return Movie_Organiser_INSTANCE_SEQUENCER_Class_::of(window_);
    }
    // The start times of the organiser row's clips, in order.
    std::vector<double> starts() const
    {
        std::vector<double> out;
        for (const auto& clip : organiser_->Get_Row(1)->c_Instances_index)
            out.push_back(clip->c_start_time);
        return out;
    }
    std::vector<SInt32> selectedClips() const
    {
        std::vector<SInt32> out;
        const ROW_movie_organiser* r = organiser_->Get_Row(1);
        for (SInt32 clip = 1; clip <= r->Nu_Instances(); ++clip)
            if (r->Get_Instance(clip)->c_selected)
                out.push_back(clip);
        return out;
    }
    Point global(const Rect& r, SInt16 dv = 0)
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        return {static_cast<SInt16>(content.top + (r.top + r.bottom) / 2 + dv), static_cast<SInt16>(content.left + r.right - 40)};
    }
    void clickRow(Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer, SInt32 row, UInt32 modifiers = 0)
    {
        clock_.advance(0.5);
        platform::injectMouseClick(global(sequencer->Get_Row_Rect(row)), modifiers);
    }
    void key(UInt16 code, UInt32 modifiers)
    {
        clock_.advance(0.1);
        platform::injectKeyStroke(code, modifiers);
    }
    void makeAllStills()
    {
        for (UInt32 ticks = 10; ticks < 400 && g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER; ticks += 3)
            Add_Movie_Pics_to_movie_organiser_ROW_SORTER(ticks);
    }
    RGBColor pixel(SInt16 h, SInt16 v)
    {
        SetPortWindowPort(window_);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        return colour;
    }

    testsupport::ScopedFakeClock clock_;
    ScriptedDrag input_;
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    WindowRef organiserWindow_ = nullptr;
    Movie_Organiser_Window__* organiser_ = nullptr;
    WindowRef window_ = nullptr;
    static inline std::filesystem::path folder_;
};

TEST_F(InstanceSequencerTest, OpensOncePerRowWithOneRowPerClipAndIsForgottenWhenClosed)
{
    const auto file = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("File")));
    file->addItemWithTitle_action_keyEquivalent(CFSTR("Open..."), nullptr, nullptr);
    const MenuRef keptFileMenu = std::exchange(g_FileMenu, file.get());
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    EXPECT_FALSE(file->itemAtIndex(0)->isEnabled()) << "the menus are off while the sequencer is open";
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(windowType_F(window_), INSTANCE_SEQUENCER_WINDOW);
    EXPECT_EQ(sequencer->Nu_Rows(), 3);
    EXPECT_TRUE(sequencer->areInstancesInSequencerAndMovieOrganizerTheSame());
    EXPECT_EQ(organiser_->Get_Row(1)->c_linked_ROW_SORTER_WPtr, window_);
    EXPECT_TRUE(g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER);
    CFStringRef title = nullptr;
    EXPECT_EQ(CopyWindowTitleAsCFString(window_, &title), noErr);
    EXPECT_EQ(CFStringToUTF8(title).rfind("Instance sequencer for: ", 0), 0U) << CFStringToUTF8(title);
    CFRelease(title);

    EXPECT_EQ(Create_Within_Row_Sorter_window(organiserWindow_, 1), window_);   // brought forward, not made again
    EXPECT_EQ(Create_Within_Row_Sorter_window(organiserWindow_, 2), nullptr);   // a row without clips
    EXPECT_EQ(Create_Within_Row_Sorter_window(organiserWindow_, 0), nullptr);

    key(kWKey, 0);   // a plain "w" does nothing
    ASSERT_TRUE(IsValidWindowPtr(window_));
    key(kWKey, cmdKey);
    EXPECT_FALSE(IsValidWindowPtr(window_));
    EXPECT_EQ(organiser_->Get_Row(1)->c_linked_ROW_SORTER_WPtr, nullptr);
    EXPECT_TRUE(file->itemAtIndex(0)->isEnabled());
    g_FileMenu = keptFileMenu;
}

TEST_F(InstanceSequencerTest, StillsAreMadeOnePerTurnAndAMissingMovieShowsACross)
{
    addClip(1, 0.2, 0.6, folder_ / "gone.mov");
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    ASSERT_NE(sequencer, nullptr);

    Add_Movie_Pics_to_movie_organiser_ROW_SORTER(100);
    Add_Movie_Pics_to_movie_organiser_ROW_SORTER(101);   // within two ticks: no turn
    EXPECT_NE(sequencer->Get_Sorter_Row(1)->c_movie_Pic, nullptr);
    EXPECT_EQ(sequencer->Get_first_Row_in_ROW_SORTER_with_zero_PicHandle(), 2);

    makeAllStills();
    EXPECT_FALSE(g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER);
    for (SInt32 row = 1; row <= 3; ++row)
        EXPECT_NE(sequencer->Get_Sorter_Row(row)->c_movie_Pic, nullptr) << "row " << row;
    EXPECT_TRUE(sequencer->Get_Sorter_Row(4)->c_movie_Pic_failed);
    EXPECT_EQ(sequencer->Get_first_Row_in_ROW_SORTER_with_zero_PicHandle(), 0);

    // The still is drawn in its rectangle, the failed one as a cross on the plain fill.
    const Rect still = sequencer->Get_preview_movie_R(1);
    EXPECT_EQ(still.right - still.left, static_cast<SInt32>(1.25 * (sequencer->Get_Row_Height(1) - 8)));
    std::vector<UInt32> colours;
    for (SInt16 h = static_cast<SInt16>(still.left + 4); h < still.right - 4; h += 4) {
        const RGBColor c = pixel(h, static_cast<SInt16>((still.top + still.bottom) / 2));
        colours.push_back((c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8));
    }
    std::sort(colours.begin(), colours.end());
    EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), 3);   // a picture, not a fill
    const Rect cross = sequencer->Get_preview_movie_R(4);
    const RGBColor centre = pixel(static_cast<SInt16>((cross.left + cross.right) / 2), static_cast<SInt16>((cross.top + cross.bottom) / 2));
    EXPECT_GT(centre.red, centre.blue + 5000);

    // With no sequencer in front, the request stays.
    g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER = true;
    WINDOW__Close_Dispose_Window(window_);
    Add_Movie_Pics_to_movie_organiser_ROW_SORTER(1000);
    EXPECT_TRUE(g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER);
}

TEST_F(InstanceSequencerTest, DraggingRowThreeAboveRowOneReordersTheOrganiserRow)
{
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    ASSERT_NE(sequencer, nullptr);
    const Rect first = sequencer->Get_Row_Rect(1);
    const SInt16 aboveTheRows = static_cast<SInt16>(-(first.bottom - first.top) / 2 - 10);
    input_.path = {global(first, aboveTheRows), global(first, aboveTheRows)};
    clickRow(sequencer, 3);
    EXPECT_EQ(starts(), (std::vector<double>{1.2, 0.0, 0.4}));
    for (SInt32 row = 1; row <= 3; ++row)
        EXPECT_EQ(sequencer->Get_Sorter_Row(row)->c_home_row_position, row);
    EXPECT_TRUE(sequencer->areInstancesInSequencerAndMovieOrganizerTheSame());
    EXPECT_EQ(organiser_->c_needs_saving, 1);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{1}));   // the dragged clip, now first
}

TEST_F(InstanceSequencerTest, HeldBelowTheListTheDragScrollsToTheLastRowAndDropsThereLeavingNoImage)
{
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    ASSERT_NE(sequencer, nullptr);
    const Rect first = sequencer->Get_Row_Rect(1);
    const SInt32 rowHeight = first.bottom - first.top;
    Rect content{};
    EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
    SizeWindow(window_, content.right - content.left, static_cast<SInt16>(sequencer->c_ribbon_height + 2 * rowHeight), false);
    const std::size_t windows = NSWindow::windows().size();
    const Rect second = sequencer->Get_Row_Rect(2);
    const Point below = global(second, static_cast<SInt16>(2 * rowHeight));   // far beyond the lower limit
    input_.path = {global(second)};
    for (int poll = 0; poll < 40; ++poll)
        input_.path.push_back(below);
    clickRow(sequencer, 2);
    EXPECT_EQ(sequencer->c_vertical_scroll_offset, -rowHeight);   // scrolled to the last row, no further
    EXPECT_EQ(sequencer->c_scroll_step_factor, 1.0);
    EXPECT_EQ(starts(), (std::vector<double>{0.0, 1.2, 0.4}));
    EXPECT_EQ(NSWindow::windows().size(), windows);   // the drag image is gone
    SizeWindow(window_, content.right - content.left, content.bottom - content.top, false);   // the place is remembered
}

TEST_F(InstanceSequencerTest, ClicksMirrorTheSelectionAndDeleteIsUndoneByCommandZUntilTheNextClick)
{
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    ASSERT_NE(sequencer, nullptr);
    clickRow(sequencer, 1);
    clickRow(sequencer, 3, cmdKey);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{1, 3}));

    key(kDeleteKey, 0);
    EXPECT_EQ(starts(), (std::vector<double>{0.4}));
    EXPECT_EQ(sequencer->Is_Row_Visible(1) + sequencer->Is_Row_Visible(3), 0);
    EXPECT_EQ(sequencer->Clip_of_Row(2), 1);   // the remaining row stands for the remaining clip

    key(kZKey, cmdKey);
    EXPECT_EQ(starts(), (std::vector<double>{0.0, 0.4, 1.2}));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{1, 3}));
    EXPECT_EQ(sequencer->Is_Row_Visible(1) + sequencer->Is_Row_Visible(3), 2);

    key(kDeleteKey, 0);
    clickRow(sequencer, 2);   // any click ends the chance to undo
    EXPECT_EQ(sequencer->Nu_Rows(), 1);
    key(kZKey, cmdKey);
    EXPECT_EQ(starts(), (std::vector<double>{0.4}));
}

TEST_F(InstanceSequencerTest, RowsShownAgainByTheListUndoAreDrawnAgain)
{
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    ASSERT_NE(sequencer, nullptr);
    makeAllStills();
    const Rect still = sequencer->Get_preview_movie_R(3);
    const auto coloursOfStill = [&] {
        std::vector<UInt32> colours;
        for (SInt16 h = still.left; h < still.right; h += 2) {
            const RGBColor c = pixel(h, static_cast<SInt16>((still.top + still.bottom) / 2));
            colours.push_back((c.red >> 8) << 16 | (c.green >> 8) << 8 | (c.blue >> 8));
        }
        std::sort(colours.begin(), colours.end());
        return std::unique(colours.begin(), colours.end()) - colours.begin();
    };
    ASSERT_GE(coloursOfStill(), 3);
    sequencer->Set_Row_Selection(3, 1);
    sequencer->Hide_Selected_Rows_and_mark_as_deleted_but_undoable();
    sequencer->Draw_Content_();
    ASSERT_EQ(coloursOfStill(), 1) << "the hidden row leaves its place empty";

    Prepare_Undo(kUndoListRowsHidden, window_);
    SetUserFocusWindow_(window_);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_TRUE(sequencer->Is_Row_Visible(3));
    EXPECT_GE(coloursOfStill(), 3) << "the row shown again is drawn";
}

TEST_F(InstanceSequencerTest, IsRebuiltWhenTheOrganiserRowChanges)
{
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    ASSERT_NE(sequencer, nullptr);
    makeAllStills();
    // The same unique ids in the same places count as the same rows, whatever the times.
    organiser_->Get_Row(1)->Set_Instance_Times(2, 0.5, 1.0);
    organiser_->synchronizeLinkedInstanceSequencer();
    EXPECT_NE(sequencer->Get_Sorter_Row(1)->c_movie_Pic, nullptr);
    EXPECT_FALSE(g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER);

    addClip(1, 1.6, 2.0, folder_ / "match.mov");
    organiser_->synchronizeLinkedInstanceSequencer();
    EXPECT_EQ(sequencer->Nu_Rows(), 4);
    EXPECT_TRUE(sequencer->areInstancesInSequencerAndMovieOrganizerTheSame());
    EXPECT_EQ(sequencer->Get_Sorter_Row(1)->c_movie_Pic, nullptr);   // stills are made again
    EXPECT_TRUE(g_create_movie_pics_for_thumb_stills_in_Movie_Organizer_ROW_SORTER);
}

TEST_F(InstanceSequencerTest, APopupLabelIsAddedHiddenOrAddedTwiceAndEachStepUndoes)
{
    const auto count = [&](ConstStr255Param text) {
        return organiser_->Count_number_of_Matching_Visible_String_Labels_in_Instance(1, 2, text);
    };
    EXPECT_EQ(count(PSTR("")), 0);
    organiser_->Toggle_Label_of_Instance(1, 2, PSTR("Goal"), false);
    EXPECT_EQ(count(PSTR("Goal")), 1);
    EXPECT_EQ(count(PSTR("goal")), 0);   // case counts
    organiser_->Toggle_Label_of_Instance(1, 2, PSTR("Goal"), true);   // Shift: a second copy
    EXPECT_EQ(count(PSTR("Goal")), 2);
    organiser_->Toggle_Label_of_Instance(1, 2, PSTR("Goal"), false);
    EXPECT_EQ(count(PSTR("Goal")), 0);
    EXPECT_EQ(g_last_undo_action, kUndoOrganiserLabelsHidden);
    Undo_last_Thing();
    EXPECT_EQ(count(PSTR("Goal")), 2);

    organiser_->Toggle_Label_of_Instance(1, 2, PSTR("Fast"), false);
    Undo_last_Thing();
    EXPECT_EQ(count(PSTR("Fast")), 0);
    EXPECT_EQ(count(PSTR("Goal")), 2);
}

}  // namespace

namespace {

// Rows deleted in a movie organiser come back with Edit > Undo.
TEST_F(InstanceSequencerTest, DeletedOrganiserRowsComeBackOnUndo)
{
    SelectWindow(organiserWindow_);
    organiser_->Get_Row(2)->selected = 1;
    organiser_->Delete_Selected_Rows();
    ASSERT_EQ(organiser_->Is_Row_Visible(2), 0);
    EXPECT_EQ(g_last_undo_action, kUndoListRowsHidden);
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(organiser_->Is_Row_Visible(2), 1);
    EXPECT_EQ(organiser_->Get_Row(2)->number, 2);
    EXPECT_EQ(g_last_undo_action, 0);
}

}  // namespace

// While the sequencer is open the main menus are off, so Command-Z is the sequencer's own key: it
// undoes the deletion instead of going to the Edit menu.
TEST_F(InstanceSequencerTest, WithTheMenusOffCommandZReachesTheSequencer)
{
    const auto bar = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("")));
    const auto edit = CFRef<NSMenu*>::adopt(new NSMenu(CFSTR("Edit")));
    edit->addItemWithTitle_action_keyEquivalent(CFSTR("Undo"), CFSTR("undoNothing:"), CFSTR("z"));
    bar->addItemWithTitle_action_keyEquivalent(CFSTR(""), nullptr, nullptr)->setSubmenu(edit.get());
    NSMenu::setMainMenu(bar.get());
    const MenuRef keptEditMenu = std::exchange(g_EditMenu, edit.get());
    Movie_Organiser_INSTANCE_SEQUENCER_Class_* sequencer = open();
    ASSERT_NE(sequencer, nullptr);
    EXPECT_FALSE(bar->itemAtIndex(0)->isEnabled()) << "the Edit menu is off as a whole";
    clock_.advance(10);   // well after the last click of an earlier test: no double click
    clickRow(sequencer, 1);
    key(kDeleteKey, 0);
    EXPECT_EQ(starts().size(), 2u);
    clock_.advance(0.1);
    platform::injectKeyStrokeThroughShortcuts(kZKey, cmdKey);
    EXPECT_EQ(starts().size(), 3u);
    WINDOW__Close_Dispose_Window(window_);
    EXPECT_TRUE(bar->itemAtIndex(0)->isEnabled());
    g_EditMenu = keptEditMenu;
    NSMenu::setMainMenu(nullptr);
}
