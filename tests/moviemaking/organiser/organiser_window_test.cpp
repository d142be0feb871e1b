// The movie organiser window: clip layout, row and clip drawing, selection through injected clicks
// and keys, and the movie made from its clips.
#include "app/menus/command_dispatcher.h"
#include "app/event_sending.h"
#include "core/cocoa_extensions.h"
#include "core/files/file_paths.h"
#include "core/pen_utilities.h"
#include "core/row_colours.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "moviemaking/organiser/organiser_file.h"
#include "moviemaking/organiser/organiser_layout.h"
#include "moviemaking/organiser/organiser_window.h"
#include "movie/prep_items.h"
#include "movie/movie_display_state.h"
#include "moviewindow/movie_display.h"
#include "platform/appkit/application.h"
#include "platform/appkit/controls/context_menu.h"
#include "support/drawn_menus.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/menu.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/media/export/test_pattern_writer.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/two_colour_png.h"
#include "tests/timeline/scripted_drag.h"
#include "timeline/documents/new_database.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/row_name_panel.h"
#include "ui/windows/front_windows.h"
#include "ui/processes.h"
#include "ui/controls/ribbon_buttons.h"
#include "ui/row_name_editing.h"
#include "ui/undo_dispatcher.h"
#include "ui/windows/window_order.h"
#include "ui/windows/window_registry.h"

#include "moviemaking/export/export_list_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr UInt16 kTabKey = 48;
constexpr UInt16 kDeleteKey = 51;
constexpr UInt16 kForwardDeleteKey = 117;   // the Delete key beside Backspace
const RGBColor kWhite{65535, 65535, 65535};
const RGBColor kBlack{0, 0, 0};

TEST(OrganiserLayout, ClipWidthsFollowTheirShareOfTheLongestRow)
{
    const Rect area{10, 100, 25, 400};   // 300 pixels stand for 30 seconds
    struct Case {
        std::vector<double> lengths;
        double maximum;
        std::vector<std::pair<SInt16, SInt16>> expected;   // left, right
    };
    const Case cases[] = {
        {{10, 20}, 30, {{100, 199}, {200, 399}}},
        {{15}, 30, {{100, 249}}},
        {{0.05, 10}, 30, {{100, 100}, {100, 199}}},   // a clip under a pixel keeps no gap
        {{10, 20}, 0, {{0, 0}, {0, 0}}},              // nothing of any length: empty rectangles
    };
    for (const Case& c : cases) {
        const std::vector<Rect> rects = Organiser_Clip_Rects(area, c.lengths, c.maximum);
        ASSERT_EQ(rects.size(), c.expected.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(rects[i].left, c.expected[i].first) << "clip " << i + 1 << " of " << c.lengths.size();
            EXPECT_EQ(rects[i].right, c.expected[i].second) << "clip " << i + 1 << " of " << c.lengths.size();
        }
    }
    EXPECT_EQ(Organiser_Clip_Area({100, 0, 120, 700}, 200).left, 210);
    EXPECT_EQ(Organiser_Clip_Area({100, 0, 120, 700}, 200).bottom, 118);
}

// An organiser window on the offscreen screen with two rows of clips from a two-second movie:
// row 1 clips of 0.4 s and 0.8 s, row 2 one clip of 0.6 s.
class OrganiserWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmatch-organiser-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = std::filesystem::canonical(pattern);
        ASSERT_TRUE(platform::media::WriteTestPatternMovie((folder_ / "match.mov").string(), {32, 32, 25, 50}));
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    OrganiserWindowTest()
    {
        platform::setScreenService(&screens_);
        NSApplication__::install();
        OpaqueEventRef released;
        released.eventClass = kEventClassMouse;
        released.eventKind = kEventMouseMoved;
        platform::recordInputEvent(released);
        window_ = Create_new_Movie_Organiser({60, 20, 460, 780}, 1);
        organiser_ = Movie_Organiser_Window__::of(window_);
        addRow({{0.0, 0.4}, {0.4, 1.2}});
        addRow({{0.2, 0.8}});
        organiser_->Get_Row(1)->c_RGB_row_colour = {60000, 55000, 40000};
        organiser_->Calculate_maximum_time_for_all_instances_in_a_row();
        SelectWindow(window_);
        organiser_->Update_Window();
    }
    ~OrganiserWindowTest() override
    {
        while (WindowRef w = Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW))
            WINDOW__Close_Dispose_Window(w);
        if (IsValidWindowPtr(window_)) {
            organiser_->c_needs_saving = 0;
            WINDOW__Close_Dispose_Window(window_);
        }
        NSApplication::sharedApplication()->setSendEventHook({});
        platform::setScreenService(nullptr);
    }

    void addRow(const std::vector<std::pair<double, double>>& clips)
    {
        const SInt32 row = organiser_->Add_Row_Item();
        ROW_movie_organiser* r = organiser_->Get_Row(row);
        const CFRef<CFStringRef> path =
            CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "match.mov").string()));
        for (const auto& [start, end] : clips) {
            const SInt32 clip = r->Add_Instance();
            r->Set_Instance_Times(clip, start, end);
            r->Get_Instance(clip)->c_instance_movie__URL_path_cf =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, path.get()));
        }
    }

    RGBColor pixel(SInt16 h, SInt16 v)
    {
        SetPortWindowPort(window_);
        RGBColor colour{};
        GetCPixel(h, v, &colour);
        return colour;
    }
    static bool near(const RGBColor& a, const RGBColor& b)
    {
        return std::abs(a.red / 257 - b.red / 257) <= 2 && std::abs(a.green / 257 - b.green / 257) <= 2 &&
               std::abs(a.blue / 257 - b.blue / 257) <= 2;
    }
    static SInt32 brightness(const RGBColor& c) { return (c.red + c.green + c.blue) / 3; }

    Rect clipRect(SInt32 row, SInt32 clip)
    {
        std::vector<Rect> rects;
        organiser_->Get_Instance_Rects_for_row(row, rects);
        return rects.at(static_cast<size_t>(clip));
    }
    Point global(Point local)
    {
        Rect content{};
        EXPECT_EQ(GetWindowBounds(window_, kWindowContentRgn, &content), noErr);
        return {static_cast<SInt16>(content.top + local.v), static_cast<SInt16>(content.left + local.h)};
    }
    void click(const Rect& r, UInt32 modifiers = 0)
    {
        platform::injectMouseClick(global({static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>(r.left + 4)}),
                                   modifiers);
    }
    std::vector<SInt32> selectedClips()
    {
        std::vector<SInt32> selected;   // row * 10 + clip
        for (SInt32 row = 1; row <= organiser_->Nu_Rows(); ++row)
            for (SInt32 clip = 1; clip <= organiser_->Get_Row(row)->Nu_Instances(); ++clip)
                if (organiser_->Get_Row(row)->Get_Instance(clip)->c_selected)
                    selected.push_back(row * 10 + clip);
        return selected;
    }
    double seconds(Movie movie) { return static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie); }

    testsupport::ScopedFakeClock clock_;
    ScriptedDrag input_;   // the button is up once a click has been handled
    platform::FixedScreens screens_{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    WindowRef window_ = nullptr;
    Movie_Organiser_Window__* organiser_ = nullptr;
    static inline std::filesystem::path folder_;
};

TEST_F(OrganiserWindowTest, IsARegisteredOrganiserWithClipsWhereTheLayoutPutsThem)
{
    ASSERT_NE(organiser_, nullptr);
    EXPECT_EQ(windowType_F(window_), MOVIE_ORGANISER_WINDOW);
    EXPECT_DOUBLE_EQ(organiser_->c_maximum_row_time, 1.2);
    const Rect first = clipRect(1, 1);
    const Rect second = clipRect(1, 2);
    const Rect other = clipRect(2, 1);
    const Rect area = Organiser_Clip_Area(organiser_->Get_Row_Rect(1), organiser_->Title_list_RHS());
    EXPECT_EQ(first.left, area.left);
    EXPECT_NEAR(second.right, area.right - 1, 1);   // the longest row fills its clip area
    EXPECT_NEAR(other.right - other.left + 1, (area.right - area.left) / 2, 1);

    RGBColor fill{};
    Get_RGB_Lighter_Colour_by_fraction(0.6, organiser_->Row_Colour(1), fill);
    EXPECT_TRUE(near(pixel(static_cast<SInt16>((first.left + first.right) / 2), static_cast<SInt16>(first.bottom - 2)), fill));
    EXPECT_TRUE(near(pixel(first.left, static_cast<SInt16>((first.top + first.bottom) / 2)), kBlack));   // light row: black frame
    RGBColor row{};
    Get_RGB_Darker_Colour_by_fraction(0.95, organiser_->Row_Colour(1), row);
    EXPECT_EQ(second.left, first.right + 1);
    EXPECT_TRUE(near(pixel(first.right, static_cast<SInt16>(first.top + 4)), row));   // the gap shows the row
}

TEST_F(OrganiserWindowTest, NamesAreDrawnAndDarkRowsGetLightTitlesAndWhiteFrames)
{
    organiser_->Get_Row(2)->c_RGB_row_colour = {5000, 5000, 20000};
    organiser_->Draw_Content_();
    const auto titlePixels = [&](SInt32 row, auto test) {
        const Rect title = organiser_->Get_Row_TITLE_Rect(row);
        int count = 0;
        for (SInt16 v = static_cast<SInt16>(title.top + 2); v < title.bottom - 2; ++v)
            for (SInt16 h = static_cast<SInt16>(title.left + 2); h < title.left + 60; ++h)
                count += test(pixel(h, v)) ? 1 : 0;
        return count;
    };
    EXPECT_GT(titlePixels(1, [](const RGBColor& c) { return brightness(c) < 20000; }), 5);     // black text
    EXPECT_GT(titlePixels(2, [](const RGBColor& c) { return brightness(c) > 30000; }), 5);     // light text
    EXPECT_EQ(titlePixels(2, [](const RGBColor& c) { return brightness(c) < 3000; }), 0);
    const Rect dark = clipRect(2, 1);
    EXPECT_TRUE(near(pixel(dark.left, static_cast<SInt16>((dark.top + dark.bottom) / 2)), kWhite));
}

// A selected organiser window frames its display area, 3 pixels wide in the theme colour, as the
// window base does; an unselected one shows the list there. A drag over it tints the frame.
TEST_F(OrganiserWindowTest, TheSelectedFieldFramesTheDisplayArea)
{
    const RGBColor theme = std::exchange(g_Theme_Color_Normal, RGBColor{60000, 10000, 10000});
    const Rect area = organiser_->Get_Content_Display_Rect();
    const SInt16 below = static_cast<SInt16>(area.bottom - 12);   // under the rows
    const SInt16 middle = static_cast<SInt16>((area.left + area.right) / 2);
    for (const SInt32 selected : {0, 1}) {
        organiser_->c_selected = selected;
        organiser_->Draw_Content_();
        for (const SInt16 inset : {0, 1, 2}) {
            EXPECT_EQ(selected != 0, near(pixel(static_cast<SInt16>(area.left + inset), below), g_Theme_Color_Normal))
                << selected << " left " << inset;
            EXPECT_EQ(selected != 0, near(pixel(static_cast<SInt16>(area.right - 1 - inset), below), g_Theme_Color_Normal))
                << selected << " right " << inset;
            EXPECT_EQ(selected != 0, near(pixel(middle, static_cast<SInt16>(area.bottom - 1 - inset)), g_Theme_Color_Normal))
                << selected << " bottom " << inset;
        }
        EXPECT_TRUE(near(pixel(static_cast<SInt16>(area.left + 3), below), organiser_->list_background)) << selected;
    }
    // A drag over the window tints the edge with the theme colour, see-through.
    organiser_->c_selected = 0;
    organiser_->c_Draw_drag_hilite = 1;
    organiser_->Draw_Content_();
    organiser_->c_Draw_drag_hilite = 0;
    const RGBColor tinted = pixel(static_cast<SInt16>(area.left + 1), below);
    const RGBColor list = organiser_->list_background;
    EXPECT_GT(tinted.red - tinted.green, list.red - list.green + 8000);
    EXPECT_FALSE(near(tinted, g_Theme_Color_Normal)) << "drawn at 35 %";
    g_Theme_Color_Normal = theme;
}

TEST_F(OrganiserWindowTest, ClicksSelectClipsShiftExtendsRowsCommandToggles)
{
    click(clipRect(1, 2));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{12}));
    click(clipRect(2, 1), cmdKey);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{12, 21}));
    click(clipRect(2, 1), cmdKey);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{12}));

    click(organiser_->Get_Row_TITLE_Rect(1));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{11, 12}));
    organiser_->Add_Row_Item();
    organiser_->Update_Window();
    click(organiser_->Get_Row_TITLE_Rect(3), shiftKey);
    EXPECT_EQ(organiser_->Count_Visible_Selected_Rows(), 3);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{11, 12, 21}));

    click(organiser_->Get_Row_TITLE_Rect(2));   // a plain click keeps one row
    EXPECT_EQ(organiser_->Count_Visible_Selected_Rows(), 1);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{21}));
}

TEST_F(OrganiserWindowTest, TabStepsThroughTheClipsOncePerEventAndBothDeleteKeysRemoveTheSelectedOne)
{
    const auto key = [&](UInt16 code, UInt32 modifiers) {
        clock_.advance(0.1);   // events are told apart by their time
        platform::injectKeyStroke(code, modifiers);
    };
    key(kTabKey, 0);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{11}));
    organiser_->Do_key_down__TAB(0);   // the same key event again
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{11}));
    key(kTabKey, 0);
    key(kTabKey, 0);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{21}));
    key(kTabKey, shiftKey);
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{12}));

    key(kDeleteKey, 0);
    EXPECT_EQ(organiser_->Get_Row(1)->Nu_Instances(), 1);
    EXPECT_TRUE(organiser_->c_needs_saving);
    EXPECT_DOUBLE_EQ(organiser_->c_maximum_row_time, 0.6);
    key(kTabKey, 0);   // the clip now at the deleted one's place
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{21}));
    // The Delete key removes the selected clip as Backspace does.
    const SInt32 second = organiser_->Get_Row(2)->Nu_Instances();
    key(kForwardDeleteKey, 0);
    EXPECT_EQ(organiser_->Get_Row(2)->Nu_Instances(), second - 1);
}

TEST_F(OrganiserWindowTest, RibbonButtonsAddRowsAndItsBoxesSwitch)
{
    const Rect button = Get_Button_Rect(window_, MOVIE_ORGANISER_BUTTON_NEW_PICTURE);
    ASSERT_GT(button.right, button.left);
    click(button);
    ASSERT_EQ(organiser_->Nu_Rows(), 3);
    EXPECT_EQ(organiser_->Get_Row_Type(3), MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    EXPECT_EQ(organiser_->Get_Row_Height(3), 80);
    click(organiser_->c_check_box_titles.rect);
    EXPECT_EQ(organiser_->Title_option_is_on(), 1);
    click(organiser_->c_check_box_titles.rect);
    EXPECT_EQ(organiser_->Title_option_is_on(), 0);
}

// A picture row shows its picture scaled into its box; bytes that hold no picture leave it white.
TEST_F(OrganiserWindowTest, APictureRowShowsItsPictureInItsBox)
{
    const SInt32 row = organiser_->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    const std::string png = testsupport::halfRedHalfWhitePNG(40, 20);
    organiser_->Get_Row(row)->c_row_PicHandle.assign(png.begin(), png.end());
    organiser_->Update_Window();
    const Rect box = organiser_->Get_Main_Pict_Rect_for_Pict_Row(row);
    ASSERT_GT(box.right - box.left, 8);
    const SInt16 middle = static_cast<SInt16>((box.top + box.bottom) / 2);
    const SInt16 quarter = static_cast<SInt16>((box.right - box.left) / 4);
    EXPECT_TRUE(near(pixel(static_cast<SInt16>(box.left + quarter), middle), RGBColor{65535, 0, 0}));
    EXPECT_TRUE(near(pixel(static_cast<SInt16>(box.right - quarter), middle), kWhite));

    organiser_->Get_Row(row)->c_row_PicHandle = {0x89, 'P', 'N', 'G', 1, 2, 3};
    organiser_->Update_Window();
    EXPECT_TRUE(near(pixel(static_cast<SInt16>(box.left + quarter), middle), kWhite));
}

TEST_F(OrganiserWindowTest, ASoundRowLinksTheChosenAudioFileAndPlaysItInOneMovieWindow)
{
    click(Get_Button_Rect(window_, MOVIE_ORGANISER_BUTTON_NEW_AUDIO));
    ASSERT_EQ(organiser_->Nu_Rows(), 3);
    ASSERT_EQ(organiser_->Get_Row_Type(3), MOVIE_ORGANISER_ROW_TYPE__AUDIO);
    const Rect play = organiser_->Get_Play_Button_Rect(3);
    const Rect link = organiser_->Get_LINK_Sound_File_Button_Rect(3);
    const SInt32 titleRight = organiser_->Separator_X() + organiser_->c_title_list_width;
    EXPECT_EQ(play.left, titleRight + 30);
    EXPECT_EQ(link.left, titleRight + 60);
    EXPECT_EQ(play.right - play.left, 16);
    EXPECT_EQ(play.top + play.bottom, organiser_->Get_Row_Rect(3).top + organiser_->Get_Row_Rect(3).bottom);
    const Rect none = organiser_->Get_Play_Button_Rect(1);
    EXPECT_EQ(none.right - none.left, 0) << "only sound rows have the buttons";
    organiser_->Update_Window();
    EXPECT_LT(brightness(pixel(static_cast<SInt16>(play.left + 6), static_cast<SInt16>((play.top + play.bottom) / 2))), 30000)
        << "the play triangle is drawn";

    // Nothing to play yet; a cancelled chooser links nothing.
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    click(play);
    EXPECT_EQ(Count_Windows_of_Type(MOVIE_DISPLAY_WINDOW), 0);
    prompts.queueOpenPanelAnswer({false});
    click(link);
    ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
    EXPECT_EQ(prompts.shownOpenPanels()[0].request.title, "Open audio file");
    EXPECT_EQ(organiser_->Get_Row(3)->c_audio_FSSpec.parID, 0);
    organiser_->c_needs_saving = 0;

    prompts.queueOpenPanelAnswer({true, (folder_ / "match.mov").string()});
    click(link);
    const FSSpec& linked = organiser_->Get_Row(3)->c_audio_FSSpec;
    EXPECT_NE(linked.parID, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(linked.name + 1), linked.name[0]), "match.mov");
    EXPECT_EQ(organiser_->c_needs_saving, 1) << "closing asks to save the link";

    // Playing twice leaves one window of the file, playing.
    for (int n = 0; n < 2; ++n) {
        click(play);
        EXPECT_EQ(Count_Windows_of_Type(MOVIE_DISPLAY_WINDOW), 1) << n;
    }
    Movie_Display_Class__* display = Movie_Display_Object(Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW));
    ASSERT_NE(display, nullptr);
    EXPECT_GT(GetMovieRate(display->q_Movie_MD), 0);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
    prompts.reset();
}

// Menus answer with the item of the given title, or are dismissed for an empty title.
class OrganiserMenuTest : public OrganiserWindowTest {
protected:
    ~OrganiserMenuTest() override
    {
        setDrawnPopupMenuChooser({});
        platform::setContextMenuPresenter({});
    }
    // The next menu, drawn or of the platform, answers with the first item whose title starts so.
    void choose(const std::string& title)
    {
        setDrawnPopupMenuChooser([title](POPUP_MENU_class__& menu) {
            for (SInt32 n = 1; n <= menu.Nu_menu_Items(); ++n)
                if (!title.empty() && testsupport::drawnItemText(menu, n).rfind(title, 0) == 0)
                    return n;
            return 0;
        });
        platform::setContextMenuPresenter([title](NSMenu* menu) {
            for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
                NSMenuItem* item = menu->itemAtIndex(i);
                if (!title.empty() && CFStringToUTF8(item->title()).rfind(title, 0) == 0) {
                    item->performAction();
                    return;
                }
            }
        });
    }
};

TEST_F(OrganiserMenuTest, SpeedAndPictureTimeMenusSetTheChosenValueAndDismissingKeepsIt)
{
    organiser_->Set_Instance_Selection(1, 1, 1);
    organiser_->Set_Instance_Selection(1, 2, 1);
    struct Case {
        std::string item;
        double rate;
    };
    for (const Case& c : {Case{"50%", 0.5}, Case{"", 0.5}, Case{"100%", 1.0}, Case{"default", 0.0}}) {
        choose(c.item);
        organiser_->PopUp_Menu_Set_PlayBack_Speed_value_for_Instance__1002(0, 0);
        EXPECT_DOUBLE_EQ(organiser_->Get_Row(1)->Get_Instance(1)->c_playback_rate, c.rate) << c.item;
        EXPECT_DOUBLE_EQ(organiser_->Get_Row(1)->Get_Instance(2)->c_playback_rate, c.rate) << c.item;
    }

    const SInt32 row = organiser_->Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__PICTURE);
    for (const Case& c : {Case{"2.00", 2.0}, Case{"", 2.0}, Case{"default", 0.0}}) {
        choose(c.item);
        organiser_->Handle_Popup_menu_Time_Choice_for_pic_row(row);
        EXPECT_DOUBLE_EQ(organiser_->Get_Row(row)->c_pic_duration, c.rate) << c.item;
    }
    choose("set all ticked to");   // the current time, here the preference's, to every ticked row
    organiser_->Get_Row(row)->c_pic_duration = 1.5;
    organiser_->Handle_Popup_menu_Time_Choice_for_pic_row(row);
    EXPECT_DOUBLE_EQ(organiser_->Get_Row(1)->c_pic_duration, 1.5);
}

// A shown menu item: its title ("--" for a separator) and whether it can be chosen.
struct RelinkItem {
    std::string title;
    bool enabled;
    bool operator==(const RelinkItem&) const = default;
    friend void PrintTo(const RelinkItem& item, std::ostream* out) { *out << '"' << item.title << "\" " << item.enabled; }
};

// Control and Option on a clip open its relink menu: where the clip's movie is, and the three ways
// of pointing clips at the movie of the front timeline, which can be chosen only while a timeline
// with its movie window is in front.
TEST_F(OrganiserMenuTest, TheRelinkMenuPointsClipsAtTheFrontTimelinesMovie)
{
    addRow({{0, 1}, {1, 2}});
    for (SInt32 clip : {1, 2})
        organiser_->Get_Instance(3, clip)->c_instance_movie__URL_path_cf = CFRef<CFMutableStringRef>::adopt(
            CFStringCreateMutableCopy(nullptr, 0, CFSTR("file:///films/gone%20match.mov")));
    organiser_->Calculate_maximum_time_for_all_instances_in_a_row();
    organiser_->Update_Window();
    const auto urls = [&] {
        std::vector<std::string> found;
        for (SInt32 row = 1; row <= organiser_->Nu_Rows(); ++row)
            for (const auto& clip : organiser_->Get_Row(row)->c_Instances_index)
                found.push_back(std::filesystem::path(CFStringToUTF8(clip->c_instance_movie__URL_path_cf.get())).filename().string());
        return found;
    };
    std::vector<RelinkItem> shown;
    std::string pick;   // the item chosen: the first whose title starts so
    platform::setContextMenuPresenter([&](NSMenu* menu) {
        shown.clear();
        NSMenuItem* chosen = nullptr;
        for (NSInteger i = 0; i < menu->numberOfItems(); ++i) {
            NSMenuItem* item = menu->itemAtIndex(i);
            const std::string title = item->isSeparatorItem() ? "--" : CFStringToUTF8(item->title());
            shown.push_back({title, item->isEnabled()});
            if (!chosen && !pick.empty() && item->isEnabled() && title.rfind(pick, 0) == 0)
                chosen = item;
        }
        if (chosen)
            chosen->performAction();
    });
    const std::string match = "file://" + (folder_ / "match.mov").string();

    // Without a timeline in front only the first item can be chosen; it selects the clip alone.
    organiser_->Set_Instance_Selection(1, 1, 1);
    pick = "Current link";
    click(clipRect(1, 2), controlKey | optionKey);
    EXPECT_EQ(shown, (std::vector<RelinkItem>{{"Current link:   " + match, true},
                                        {"Relink all instances with link'" + match + "' to", false},
                                        {"--", true},
                                        {"Relink this instance to", false},
                                        {"Relink all selected instances to", false}}));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{12}));

    Time_Line__ timeline;
    const Rect bounds{50, 900, 250, 1200};
    WindowRef createdWindow = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
    timeline.set_window_ref(createdWindow);
    WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    std::ignore = SetWindowTitleWithCFString(timeline.window_ref(), CFSTR("Final.TLcodes"));
    const Rect movieBounds{300, 900, 400, 1200};
    WindowRef createdMovieWindow = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &movieBounds, &createdMovieWindow), noErr);
    timeline.set_source_movie_window(createdMovieWindow);
    timeline.set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("file:///films/final.mov")));

    // A moved movie is named by the clip's old URL, escapes decoded; the timeline's title ends the items.
    pick = "";
    click(clipRect(3, 1), controlKey | optionKey);
    ASSERT_EQ(shown.size(), 5U);
    EXPECT_EQ(shown[0], (RelinkItem{"Could not find:   file:///films/gone match.mov", false}));
    EXPECT_EQ(shown[1], (RelinkItem{"Relink all instances with link'file:///films/gone match.mov' to:  'Final.TLcodes'", true}));
    EXPECT_EQ(shown[3], (RelinkItem{"Relink this instance to:  'Final.TLcodes'", true}));
    EXPECT_EQ(urls(), (std::vector<std::string>{"match.mov", "match.mov", "match.mov", "gone%20match.mov", "gone%20match.mov"}))
        << "dismissed: nothing changes";

    organiser_->c_needs_saving = 0;
    pick = "Relink this instance";
    click(clipRect(1, 1), controlKey | optionKey);
    EXPECT_EQ(urls(), (std::vector<std::string>{"final.mov", "match.mov", "match.mov", "gone%20match.mov", "gone%20match.mov"}));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{11}));
    EXPECT_TRUE(organiser_->c_needs_saving);

    pick = "Relink all instances with link";
    click(clipRect(3, 2), controlKey | optionKey);
    EXPECT_EQ(urls(), (std::vector<std::string>{"final.mov", "match.mov", "match.mov", "final.mov", "final.mov"}));

    // The clicked clip joins the selection, and the selection follows the timeline's movie.
    organiser_->Get_Instance(3, 1)->c_instance_movie__URL_path_cf =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("/films/other.mov")));
    organiser_->Deselect_All_Instances();
    organiser_->Set_Instance_Selection(2, 1, 1);
    pick = "Relink all selected instances";
    click(clipRect(1, 2), controlKey | optionKey);
    EXPECT_EQ(urls(), (std::vector<std::string>{"final.mov", "final.mov", "final.mov", "other.mov", "final.mov"}));

    DisposeWindow(timeline.source_movie_window());
    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
    DisposeWindow(timeline.window_ref());
}

TEST_F(OrganiserMenuTest, EditRowOpensTheRowNamePanelOnThatRow)
{
    Do_Change_Category_Name_Dialog_MOVIE_ORGQANIZER(0);
    EXPECT_EQ(Edit_Row_Name_Panel_Open(), nullptr) << "row 0 is no row";
    organiser_->c_needs_saving = 0;
    choose("Edit row");
    organiser_->Handle_Popup_Menu_In_ROW_TITLE(2);
    NSPanel__Edit_Row_Name_Y* panel = Edit_Row_Name_Panel_Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->c_linked_Wptr___, window_);
    EXPECT_EQ(panel->c_linked_row, 2);
    EXPECT_EQ(CFStringToUTF8(panel->nstextField_input->stringValue()),
              std::string(reinterpret_cast<const char*>(organiser_->Get_Row(2)->c_row_name_pStr + 1),
                          organiser_->Get_Row(2)->c_row_name_pStr[0]));

    EXPECT_TRUE(near(kq_RGBColor(panel->picker_NSColor()), organiser_->Get_Row_RGB_Colour(2))) << "the colour shown";
    EXPECT_EQ(organiser_->c_needs_saving, 0) << "opening changes nothing";

    // Typing renames the row and a picked colour recolours it; both want saving.
    panel->nstextField_input->setStringValue(CFSTR("Corners"));
    panel->nstextField_input->textDidChange();
    const CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(organiser_->Get_Row_Name_cfStr(2));
    EXPECT_EQ(CFStringToUTF8(name.get()), "Corners");
    panel->setPicker_NSColor(kq_colorFromRGBColor({65535, 0, 0}));
    EXPECT_TRUE(near(organiser_->Get_Row(2)->c_RGB_row_colour, {65535, 0, 0}));
    EXPECT_EQ(organiser_->c_needs_saving, 1);
    panel->nsWindow_nib->close();
}

TEST_F(OrganiserWindowTest, MoviesJoinTheChosenClipsOneAfterTheOther)
{
    struct Case {
        const char* what;
        SInt32 useSelection;
        double expected;
    };
    organiser_->Get_Row(2)->c_ticked = 0;
    organiser_->Set_Instance_Selection(2, 1, 1);
    organiser_->Set_Instance_Selection(1, 1, 1);
    organiser_->Get_Row(1)->Get_Instance(2)->c_instance_movie__URL_path_cf =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("http://example.org/m.mov")));
    const Case cases[] = {
        {"ticked rows, the clip without a local movie left out", 0, 0.4},
        {"selected clips", 1, 1.0},
    };
    for (const Case& c : cases) {
        PREP_ITEM__Super_Class__ list;
        organiser_->PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(list, c.useSelection, 0);
        Movie movie = list.Make_Movie_of_Items();
        ASSERT_NE(movie, nullptr) << c.what;
        EXPECT_NEAR(seconds(movie), c.expected, 0.05) << c.what;
        DisposeMovie(movie);
    }
}

TEST_F(OrganiserWindowTest, MakeMovieShowsTheClipsInSequenceInAMovieWindow)
{
    organiser_->PREP_ITEM__SetUp_Make_Movie_from_Movie_Organiser(0);
    ASSERT_NE(organiser_->c_last_movie_window, nullptr);
    Movie_Display_Class__* display = Movie_Display_Object(organiser_->c_last_movie_window);
    ASSERT_NE(display, nullptr);
    EXPECT_NEAR(seconds(display->q_Movie_MD), 0.4 + 0.8 + 0.6, 0.05);
    Rect box{};
    GetMovieBox(display->q_Movie_MD, &box);
    EXPECT_EQ(box.right - box.left, 32);   // the pictures keep their size
}

// The archive's members, the metadata's source and session id, and the instances of its XML, as
// python's zipfile and json read them.
std::string fenwyArchive(const std::filesystem::path& archive)
{
    const std::string script = "import sys, zipfile, json\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "print(sorted(n.split('/', 1)[1] for n in z.namelist()))\n"
                               "m = json.loads(z.read('Export/metadata.json'))[0]\n"
                               "print(m['quillmatchExportSource'], m['videos'], m['exportSessionId'])\n"
                               "print(z.read('Export/files/Export.xml').decode().count('<instance>'))\n";
    return testsupport::commandOutput("python3 -c \"" + script + "\" '" + archive.string() + "' 2>&1");
}

TEST_F(OrganiserWindowTest, TheFenwyButtonSendsTheClipsMovieAndItsTimelineOnceMadeThenAgain)
{
    auto& prompts = testsupport::scriptedPrompts();
    std::vector<std::string> archives;
    for (int pass = 0; pass < 2; ++pass) {
        const std::filesystem::path folder = folder_ / ("export" + std::to_string(pass));
        std::filesystem::create_directories(folder);
        prompts.queueAnswer(0);
        prompts.queueSavePanelAnswer({true, (folder / "Export").string()});
        click(Get_Button_Rect(window_, MOVIE_ORGANISER_BUTTON_FENWY));
        ASSERT_TRUE(testsupport::runUntil([&] { return std::filesystem::exists(folder / "Export.gzzip"); }, 60));
        archives.push_back(fenwyArchive(folder / "Export.gzzip"));
    }
    ASSERT_EQ(prompts.shownPanels().size(), 2u);
    EXPECT_EQ(prompts.shownPanels()[0].request.proposedName, "FenwyExport-Movie organizer");
    const Movie_Display_State* display = Movie_Display_State_of_Window(Front_Window_Of_Type(MOVIE_DISPLAY_WINDOW));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->fenwy_Export_Source_Window, window_);
    const std::string sessionId = CFStringToUTF8(display->fenwy_Export_Session_Id.get());
    EXPECT_EQ(archives[0], "['', 'files/', 'files/Export.mov', 'files/Export.xml', 'metadata.json']\n"
                           "organizer ['Export.mov'] " + sessionId + "\n3\n");
    EXPECT_EQ(archives[1], archives[0]) << "the second export reuses the movie and its session";
    SInt32 displays = 0;
    for (WindowRef w = GetWindowList(); w; w = GetNextWindow(w))
        displays += windowType_F(w) == MOVIE_DISPLAY_WINDOW;
    EXPECT_EQ(displays, 1);
    // The movie was re-encoded as a row of the export list, whose window comes to the front a
    // moment later; it goes as its close box takes it (hidden, to come back for the exports of the
    // tests that follow), so that the keys of those tests reach their windows.
    EXPECT_TRUE(testsupport::runUntil([] {
        KQExportListWindowController* list = KQExportListWindowController::existingSharedManager();
        return list && list->window()->isVisible();
    }, 5));
    if (KQExportListWindowController* list = KQExportListWindowController::existingSharedManager())
        list->window()->performClose();
}


// Each visible row's clips as their start times, in order.
using Arrangement = std::vector<std::vector<double>>;
Arrangement arrangement(const Movie_Organiser_Class__& organiser)
{
    Arrangement rows;
    for (SInt32 row = 1; row <= organiser.Nu_Rows(); ++row) {
        if (!organiser.Is_Row_Visible(row))
            continue;
        auto& starts = rows.emplace_back();
        for (const auto& clip : organiser.Get_Row(row)->c_Instances_index)
            starts.push_back(clip->c_start_time);
    }
    return rows;
}

class OrganiserEditingTest : public OrganiserWindowTest {
protected:
    // The organiser as saved to a file and read back.
    Arrangement saved()
    {
        const std::string path = (folder_ / "saved.GZmOrg").string();
        EXPECT_EQ(Write_Movie_Organiser_File(*organiser_, {0, 0, 400, 600}, path), 0);
        Movie_Organiser_Class__ reopened;
        Rect frame{};
        std::string error;
        EXPECT_EQ(Read_Movie_Organiser_File(reopened, path, &frame, &error), 0) << error;
        return arrangement(reopened);
    }
    // Chooses the item of the menu bar's Edit menu.
    void menu(const std::string& title)
    {
        if (!NSMenu::mainMenu())
            Rebuild_Menu_Bar();
        NSMenu* bar = NSMenu::mainMenu();
        for (NSInteger m = 0; m < bar->numberOfItems(); ++m) {
            NSMenu* menu = bar->itemAtIndex(m)->submenu();
            if (!menu || CFStringToUTF8(menu->title()) != "Edit")
                continue;
            for (NSInteger i = 0; i < menu->numberOfItems(); ++i)
                if (CFStringToUTF8(menu->itemAtIndex(i)->title()) == title) {
                    EXPECT_TRUE(menu->itemAtIndex(i)->performAction());
                    return;
                }
        }
        ADD_FAILURE() << "no Edit > " << title;
    }
    void deleteKey()
    {
        clock_.advance(0.1);
        platform::injectKeyStroke(kDeleteKey, 0);
    }
    // A press in the middle of the clip, dragged to the point and released there.
    void drag(SInt32 row, SInt32 clip, Point to, UInt32 modifiers = 0)
    {
        const Rect r = clipRect(row, clip);
        input_.path = {global(to), global(to)};
        clock_.advance(1);
        platform::injectMouseClick(global({static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>((r.left + r.right) / 2)}),
                                   modifiers);
    }
    Point rightOf(SInt32 row, SInt32 clip)
    {
        const Rect r = clipRect(row, clip);
        return {static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>(r.right + 5)};
    }
};

TEST_F(OrganiserEditingTest, DeleteKeyParksClipsThatUndoPutsBackAndRedoDeletesAgain)
{
    const Arrangement whole{{0.0, 0.4}, {0.2}};
    organiser_->Set_Instance_Selection(1, 1, 1);
    organiser_->Set_Instance_Selection(2, 1, 1);
    CFRef<CFMutableStringRef> note = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("kept")));
    organiser_->Get_Instance(1, 1)->c_intance_free_text_cfStr = note;
    organiser_->Get_Instance(1, 1)->c_playback_rate = 0.5;
    deleteKey();
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.4}, {}}));
    EXPECT_EQ(selectedClips(), std::vector<SInt32>{});

    menu("Undo");
    EXPECT_EQ(arrangement(*organiser_), whole);
    EXPECT_EQ(organiser_->Nu_Rows(), 2) << "the hidden rows are gone";
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{11, 21}));
    EXPECT_EQ(CFStringToUTF8(organiser_->Get_Instance(1, 1)->c_intance_free_text_cfStr.get()), "kept");
    EXPECT_DOUBLE_EQ(organiser_->Get_Instance(1, 1)->c_playback_rate, 0.5);
    EXPECT_EQ(saved(), whole);

    menu("Redo");
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.4}, {}}));
    EXPECT_EQ(saved(), (Arrangement{{0.4}, {}}));
    menu("Undo");
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.4}, {}})) << "the save removed the parked clips for good";
}

TEST_F(OrganiserEditingTest, DeletingClipsTwoAndFourPutsBothBackInPlace)
{
    addRow({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}});
    organiser_->Set_Instance_Selection(3, 2, 1);
    organiser_->Set_Instance_Selection(3, 4, 1);
    EXPECT_EQ(organiser_->Selected_Instances__Delete(), 2);
    EXPECT_EQ(arrangement(*organiser_)[2], (std::vector<double>{0, 2, 4}));
    EXPECT_EQ(Undo_last_Thing(), 0);
    EXPECT_EQ(arrangement(*organiser_)[2], (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{32, 34}));
}

TEST_F(OrganiserEditingTest, SelectedClipsAreCopiedIntoAnotherOrganiserRowByRow)
{
    const WindowRef other = Create_new_Movie_Organiser({100, 800, 400, 1300}, 1);
    Movie_Organiser_Window__* destination = Movie_Organiser_Window__::of(other);
    ASSERT_NE(destination, nullptr);
    INSTANCE_class_Movie_Organiser* source = organiser_->Get_Instance(1, 2);
    source->c_intance_free_text_cfStr = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("note")));
    source->c_playback_rate = 0.5;
    source->c_TL_instance_number = 7;
    organiser_->Set_Instance_Selection(1, 2, 1);
    organiser_->Set_Instance_Selection(2, 1, 1);
    EXPECT_EQ(MOVIE_ORGANISER__Copy_selected_instances_between_Windows(window_, window_), 0);
    EXPECT_EQ(organiser_->Nu_Rows(), 2) << "not into itself";

    SelectWindow(window_);
    const Rect r = clipRect(1, 2);
    Rect target{};
    EXPECT_EQ(GetWindowBounds(other, kWindowContentRgn, &target), noErr);
    input_.path = {{static_cast<SInt16>(target.top + 100), static_cast<SInt16>(target.left + 100)}};
    const SInt32 windows = NS_Count_Windows();
    click(r, cmdKey | optionKey);
    EXPECT_EQ(NS_Count_Windows(), windows) << "the drag picture is gone";
    EXPECT_EQ(arrangement(*destination), (Arrangement{{0.4}, {0.2}}));
    Str255 name{};
    destination->Get_Row_Name(1, name);
    Str255 sourceName{};
    organiser_->Get_Row_Name(1, sourceName);
    EXPECT_EQ(std::string(name + 1, name + 1 + name[0]), std::string(sourceName + 1, sourceName + 1 + sourceName[0]));
    const INSTANCE_class_Movie_Organiser* copy = destination->Get_Instance(1, 1);
    EXPECT_EQ(CFStringToUTF8(copy->c_intance_free_text_cfStr.get()), "note");
    EXPECT_EQ(CFStringToUTF8(copy->c_instance_movie__URL_path_cf.get()), (folder_ / "match.mov").string());
    EXPECT_EQ(copy->c_TL_instance_number, 7);
    EXPECT_DOUBLE_EQ(copy->c_playback_rate, 0) << "the rate is not copied";
    EXPECT_NE(std::memcmp(copy->c_unique_ID, source->c_unique_ID, source->c_unique_ID[0] + 1), 0);
    EXPECT_EQ(destination->c_Draw_drag_hilite, 0);
    destination->c_needs_saving = 0;
    WINDOW__Close_Dispose_Window(other);
}

// After Select All, the clips deleted before (parked in hidden rows for undo) stay behind; a clip that
// is not there makes no empty clip.
TEST_F(OrganiserEditingTest, CopyingLeavesDeletedAndMissingClipsBehind)
{
    const WindowRef other = Create_new_Movie_Organiser({100, 800, 400, 1300}, 1);
    Movie_Organiser_Window__* destination = Movie_Organiser_Window__::of(other);
    ASSERT_NE(destination, nullptr);
    organiser_->Set_Instance_Selection(1, 1, 1);
    EXPECT_EQ(organiser_->Selected_Instances__Delete(), 1);
    organiser_->Select_All();
    EXPECT_EQ(MOVIE_ORGANISER__Copy_selected_instances_between_Windows(window_, other), 0);
    EXPECT_EQ(arrangement(*destination), (Arrangement{{0.4}, {0.2}}));

    EXPECT_EQ(destination->Copy_Instance_from(*organiser_, 1, 9, 1), -2);
    EXPECT_EQ(arrangement(*destination), (Arrangement{{0.4}, {0.2}}));
    destination->c_needs_saving = 0;
    WINDOW__Close_Dispose_Window(other);
}

TEST_F(OrganiserMenuTest, DuplicateSelectedRowsPutsEachCopyBelowItsSource)
{
    for (int i = 0; i < 3; ++i)
        addRow({{static_cast<double>(3 + i), 3.5 + i}});
    organiser_->Set_Row_Name_cf(2, CFSTR("Second"));
    organiser_->Set_Row_Selection(2, 1);
    organiser_->Set_Row_Selection(4, 1);
    choose("Duplicate selected rows");
    organiser_->Handle_Popup_Menu_In_ROW_TITLE(2);
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.0, 0.4}, {0.2}, {0.2}, {3}, {4}, {4}, {5}}));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{31, 61}));
    EXPECT_EQ(CFStringToUTF8(CFRef<CFStringRef>::adopt(organiser_->Get_Row_Name_cfStr(3)).get()), "Second");
    EXPECT_EQ((std::vector<SInt32>{organiser_->Get_Row_Selection(2), organiser_->Get_Row_Selection(3)}),
              (std::vector<SInt32>{0, 1}));
}

TEST_F(OrganiserEditingTest, DraggingAClipMovesItToTheInsertionPointAndUndoRestoresTheRows)
{
    organiser_->c_needs_saving = 0;
    drag(1, 1, rightOf(1, 2));
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.4, 0.0}, {0.2}}));
    EXPECT_EQ((std::vector<SInt32>{organiser_->c_dragged_instance_row, organiser_->c_dragged_instance_number}),
              (std::vector<SInt32>{1, 2}));
    EXPECT_TRUE(organiser_->c_needs_saving);

    const Rect front = clipRect(1, 1);
    organiser_->Deselect_All_Instances();
    organiser_->Set_Instance_Selection(1, 1, 1);
    drag(2, 1, {static_cast<SInt16>((front.top + front.bottom) / 2), static_cast<SInt16>(front.left + 2)}, cmdKey);
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.4, 0.2, 0.0}, {}})) << "Command moves the selection in reading order";
    EXPECT_EQ(selectedClips(), std::vector<SInt32>{});

    menu("Undo");
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.4, 0.0}, {0.2}})) << "one step: the last drag";
}

TEST_F(OrganiserEditingTest, TheInsertionMarkerStandsAfterTheClipItNames)
{
    const Rect first = clipRect(1, 1);
    const Point middle{static_cast<SInt16>((first.top + first.bottom) / 2), static_cast<SInt16>(first.right - 2)};
    SInt32 row = 0;
    SInt32 n = 0;
    ASSERT_EQ(organiser_->Get_Insertion_Point(middle, row, n), 1);
    EXPECT_EQ((std::vector<SInt32>{row, n}), (std::vector<SInt32>{1, 1}));
    ASSERT_EQ(organiser_->Draw_Insertion_Point(row, n), 0);
    EXPECT_TRUE(near(pixel(first.right, static_cast<SInt16>(first.top + 2)), RGBColor{39321, 0, 0}));
    EXPECT_EQ(organiser_->Get_Insertion_Point({middle.v, static_cast<SInt16>(organiser_->Title_list_RHS() - 5)}, row, n), 0);
}

TEST_F(OrganiserEditingTest, AReleaseWithoutMovingOnlySelects)
{
    Zero_flag_for_Undo();
    drag(1, 2, {static_cast<SInt16>((clipRect(1, 2).top + clipRect(1, 2).bottom) / 2),
                static_cast<SInt16>((clipRect(1, 2).left + clipRect(1, 2).right) / 2 + 1)});
    EXPECT_EQ(arrangement(*organiser_), (Arrangement{{0.0, 0.4}, {0.2}}));
    EXPECT_EQ(selectedClips(), (std::vector<SInt32>{12}));
    EXPECT_EQ(g_last_undo_action, 0);
}

TEST_F(OrganiserEditingTest, ClipsOfAMovieThatMovedAreRelinkedToTheChosenFileAndStaySoWhenReopened)
{
    const std::string gone = (folder_ / "gone.mov").string();
    const std::string moved = (folder_ / "moved.mov").string();
    std::filesystem::copy_file(folder_ / "match.mov", moved, std::filesystem::copy_options::overwrite_existing);
    const auto goneURL = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(gone));
    // The clips keep the older file spec of the lost movie too: the user is asked only after it.
    FSRef present{};
    FSSpec goneSpec{};
    ASSERT_EQ(FILE__Copy_NSString_to_FSRef(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(moved)).get(), &present), 0);
    ASSERT_EQ(FSGetCatalogInfo(&present, kFSCatInfoNone, nullptr, nullptr, &goneSpec, nullptr), noErr);
    std::memcpy(goneSpec.name, "\x08gone.mov", 9);
    for (SInt32 clip : {1, 2}) {
        organiser_->Get_Instance(1, clip)->c_instance_movie__URL_path_cf =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, goneURL.get()));
        organiser_->Get_Instance(1, clip)->c_movie_FSSpec = goneSpec;
    }
    EXPECT_EQ(organiser_->RELINK__all_instance_movie_references_with_URL_to_URL__710(CFSTR("ab"), CFSTR("/x.mov")), -1);

    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueAnswer(0);
    platform::OpenPanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = moved;
    prompts.queueOpenPanelAnswer(chosen);
    organiser_->c_needs_saving = 0;
    FSRef movie{};
    ASSERT_EQ(organiser_->FILE__Get_Movie_FSRef_for_playback_object_710(1, 2, &movie, 0), 0);
    ASSERT_EQ(prompts.shown().size(), 1U);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Could not find movie for instance 2, row 1.  Please locate it.");
    EXPECT_TRUE(organiser_->c_needs_saving);

    const auto urls = [](const Movie_Organiser_Class__& organiser) {
        std::vector<std::string> found;
        for (SInt32 row = 1; row <= organiser.Nu_Rows(); ++row)
            for (const auto& clip : organiser.Get_Row(row)->c_Instances_index)
                found.push_back(std::filesystem::path(CFStringToUTF8(clip->c_instance_movie__URL_path_cf.get())).filename().string());
        return found;
    };
    const std::vector<std::string> relinked{"moved.mov", "moved.mov", "match.mov"};
    EXPECT_EQ(urls(*organiser_), relinked);
    const std::string path = (folder_ / "relinked.GZmOrg").string();
    ASSERT_EQ(Write_Movie_Organiser_File(*organiser_, {0, 0, 400, 600}, path), 0);
    Movie_Organiser_Class__ reopened;
    Rect frame{};
    std::string error;
    ASSERT_EQ(Read_Movie_Organiser_File(reopened, path, &frame, &error), 0) << error;
    EXPECT_EQ(urls(reopened), relinked);
    EXPECT_EQ(arrangement(reopened), (Arrangement{{0.0, 0.4}, {0.2}}));
}

TEST_F(OrganiserEditingTest, RelinkingToTheTimelineMovieTakesTheClipsOfTheSameURLOrTheSelection)
{
    Time_Line__ timeline;
    const Rect bounds{50, 900, 250, 1200};
    WindowRef createdWindow = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
    timeline.set_window_ref(createdWindow);
    WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
    timeline.set_linked_movie_path(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8("file:///films/new.mov")));
    addRow({{0, 1}});
    organiser_->Get_Instance(3, 1)->c_instance_movie__URL_path_cf =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("/films/other.mov")));
    const auto names = [&] {
        std::vector<std::string> found;
        for (SInt32 row = 1; row <= organiser_->Nu_Rows(); ++row)
            for (const auto& clip : organiser_->Get_Row(row)->c_Instances_index)
                found.push_back(std::filesystem::path(CFStringToUTF8(clip->c_instance_movie__URL_path_cf.get())).filename().string());
        return found;
    };
    EXPECT_EQ(organiser_->RELINK__all_instances_with_this_URL_to_timeline_movie__711(1, 2, window_), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"match.mov", "match.mov", "match.mov", "other.mov"})) << "no timeline";
    EXPECT_EQ(organiser_->RELINK__all_instances_with_this_URL_to_timeline_movie__711(1, 2, timeline.window_ref()), 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"new.mov", "new.mov", "new.mov", "other.mov"}));

    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueAnswer(0);
    organiser_->RELINK__all_selected_instances_to_timeline_movie__711(timeline.window_ref());
    ASSERT_EQ(prompts.shown().size(), 1U);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "Please select an instance.");
    organiser_->Set_Instance_Selection(3, 1, 1);
    organiser_->c_needs_saving = 0;
    organiser_->RELINK__all_selected_instances_to_timeline_movie__711(timeline.window_ref());
    EXPECT_EQ(names().back(), "new.mov");
    EXPECT_TRUE(organiser_->c_needs_saving);
    WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
    DisposeWindow(timeline.window_ref());
}
}  // namespace

TEST_F(OrganiserWindowTest, TheDatabaseButtonAppendsTheSelectedClipsOrSaysWhyNot)
{
    auto& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    const std::filesystem::path package = folder_ / "Organiser DB.WQpkg";
    platform::SavePanelAnswer made;
    made.confirmed = true;
    made.path = package.string();
    prompts.queueSavePanelAnswer(made);
    DATABASE__Create_New_Empty_Data_Base(0);
    platform::OpenPanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = package.string();

    struct Case {
        const char* name;
        std::vector<std::pair<SInt32, SInt32>> selected;   // row, clip
        bool movieMissing;
        bool cancelChooser;
        SInt32 result;
        std::string message;
    };
    const Case cases[] = {
        {"nothing selected", {}, false, false, -4, "Please select some instances to export."},
        {"movie moved", {{2, 1}}, true, false, -8, "Cannot find the source movie for instance 1 in row 2."},
        {"chooser cancelled", {{1, 1}}, false, true, -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.reset();
        organiser_->Deselect_All_Instances();
        for (const auto& [row, clip] : c.selected)
            organiser_->Set_Instance_Selection(row, clip, 1);
        if (c.movieMissing)
            organiser_->Get_Row(2)->Get_Instance(1)->c_instance_movie__URL_path_cf =
                CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("/nowhere/match.mov")));
        if (c.cancelChooser)
            prompts.queueOpenPanelAnswer({});
        if (!c.message.empty())
            prompts.queueAnswer(0);
        EXPECT_EQ(organiser_->Export_to_Database_from_Movie_Organizer_v2__1003(), c.result);
        ASSERT_EQ(prompts.shown().size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty())
            EXPECT_EQ(prompts.shown().back().alert.messageText, c.message);
        EXPECT_FALSE(std::filesystem::exists(package / "MOVIE DATA folder" / "captured movie part 000001.mov"));
    }

    organiser_->Get_Row(2)->Get_Instance(1)->c_instance_movie__URL_path_cf =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(
            nullptr, 0, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8((folder_ / "match.mov").string())).get()));
    prompts.reset();
    organiser_->Deselect_All_Instances();
    organiser_->Set_Instance_Selection(1, 2, 1);
    organiser_->Set_Instance_Selection(2, 1, 1);
    prompts.queueOpenPanelAnswer(chosen);
    prompts.queueAnswer(0);   // Yes
    prompts.queueAnswer(0);   // updated
    EXPECT_EQ(organiser_->Export_to_Database_from_Movie_Organizer_v2__1003(), 0);
    EXPECT_EQ(prompts.unexpectedCount(), 0);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown().back().alert.messageText, "The database has been updated.");
    EXPECT_TRUE(std::filesystem::exists(package / "MOVIE DATA folder" / "captured movie part 000001.mov"));
    const WindowRef database = Front_Window_Of_Type(TIMELINE_WINDOW);
    ASSERT_NE(database, nullptr);
    Time_Line__* timeline = Class_TiLi(database);
    // 0.4-1.2 and 0.2-0.8, each widened by 0.1 s: 1.0 s then 0.8 s of footage, the instances
    // without the widening.
    std::vector<std::pair<double, double>> times;
    for (SInt32 row = 1; row <= timeline->Number_Code_Rows(); ++row)
        for (SInt32 n = 1; n <= timeline->Get_Number_Of_Instances_In_row_Abs(row); ++n)
            times.emplace_back(timeline->Get_instance_struct_Handle(row, n)->start_time,
                               timeline->Get_instance_struct_Handle(row, n)->end_time);
    std::sort(times.begin(), times.end());
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0].first, 0.1, 1e-6);
    EXPECT_NEAR(times[0].second, 0.9, 1e-6);
    EXPECT_NEAR(times[1].first, 1.1, 1e-6);
    EXPECT_NEAR(times[1].second, 1.7, 1e-6);
    const WindowRef movieWindow = timeline->source_movie_window();
    WINDOW__Close_Dispose_Window(database);
    if (movieWindow && IsValidWindowPtr(movieWindow))
        WINDOW__Close_Dispose_Window(movieWindow);
}
