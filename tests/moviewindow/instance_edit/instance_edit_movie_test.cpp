// The instance edit movie of a timeline instance, driven through the Edit menu: trims reach the
// instance (kept clear of its neighbours and inside the movie) and are undone in the window that
// made them; the split leaves two parts and moves the window on to the second.
#include "tests/timeline/movie_timeline_fixture.h"

#include "app/menus/command_dispatcher.h"
#include "app/key_down_dispatch.h"
#include "movie/movie_handles.h"
#include "moviewindow/instance_edit/instance_edit_movie.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/menu_access_log.h"
#include "tests/timeline/visible_times.h"
#include "ui/undo_dispatcher.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// An item of the Edit menu, as chosen by the user.
void edit(CFStringRef item)
{
    MENU_MAIN__Process_Command__811(CFSTR("Edit"), item, 1, 1);
}

}  // namespace

class InstanceEditMovie : public MovieTimelineTest {
protected:
    InstanceEditMovie() : MovieTimelineTest("instance_edit")
    {
        rows(1);
        timeline.Add_Instance(1, 10, 20, 0, 0);
        timeline.Add_Instance(1, 30, 40, 0, 0);
        view(0, 0, 700);
        Initialise_Menu_Bar();
    }
    ~InstanceEditMovie() override { closeInstanceEditMovies(); }
    static void closeInstanceEditMovies()
    {
        for (NSWindow* window : NSWindow::windows()) {
            if (Quick_Popup_Object(window->windowRef_()))
                window->close();
        }
    }
    Quick_Popup_Movie_class__* open(SInt32 instance)
    {
        EXPECT_EQ(Open_Timeline_Instance_Edit_movie(timeline, 1, instance), 0);
        Quick_Popup_Movie_class__* popup = Front_Quick_Popup_Object();
        if (popup)
            popup->Stop_Movie_this();   // times stay where the cases put them
        return popup;
    }
    std::string lastMessage() const
    {
        const auto& shown = testsupport::scriptedPrompts().shown();
        return shown.empty() ? "" : shown.back().alert.messageText;
    }
    InstanceTimes times() const { return visibleInstanceTimes(timeline, 1); }
    static void at(Quick_Popup_Movie_class__& popup, double seconds)
    {
        popup.qt_Movie_QP->setCurrentTime(QTMakeTime(static_cast<long long>(seconds * 600), 600));
    }
};

TEST_F(InstanceEditMovie, OpensOnTheInstanceStretch)
{
    testsupport::ScopedFakeClock clock;   // the movie plays from the opening until it is stopped
    Quick_Popup_Movie_class__* popup = open(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_DOUBLE_EQ(popup->start_Seconds, 10);
    EXPECT_DOUBLE_EQ(popup->end_Seconds, 20);
    const double now = KQQTMovieGetCurrentSeconds(popup->qt_Movie_QP.get());
    EXPECT_GE(now, 10);
    EXPECT_LT(now, 10.5);
    EXPECT_NE(popup->qt_Movie_QP.get(), movie_) << "its own copy of the source movie";
}

TEST_F(InstanceEditMovie, TrimsReachTheInstanceAndUndoRestoresIt)
{
    const struct {
        const char* name;
        SInt32 instance;
        double time;
        std::function<void(Quick_Popup_Movie_class__&)> trim;
        InstanceTimes after;
    } cases[] = {
        {"mark start", 1, 12, [](auto&) { edit(CFSTR("Mark start time")); }, {{12, 20}, {30, 40}}},
        {"mark end", 1, 17, [](auto&) { edit(CFSTR("Mark end time")); }, {{10, 17}, {30, 40}}},
        {"extend start", 1, 15, [](auto&) { edit(CFSTR("Extend start time")); }, {{9.5, 20}, {30, 40}}},
        {"extend end", 1, 15, [](auto&) { edit(CFSTR("Extend end time")); }, {{10, 20.5}, {30, 40}}},
        {"instance trim half-way moves the end", 1, 15, [](auto&) { edit(CFSTR("Instance trim")); }, {{10, 15}, {30, 40}}},
        {"widen stops at the next instance", 1, 19,
         [](auto& p) { p.TRIM_INSTANCE__Adjust_Start_End_Active_Movie_Segment_by_ADDING__1011(15); },
         {{10, 30}, {30, 40}}},
        {"widen stops at the previous instance", 2, 31,
         [](auto& p) { p.TRIM_INSTANCE__Adjust_Start_End_Active_Movie_Segment_by_ADDING__1011(15); },
         {{10, 20}, {20, 40}}},
        {"extend end stops at the movie's end", 2, 35,
         [](auto& p) { p.TRIM_INSTANCE__Adjust__START_or_END__Active_Movie_Segment__by_seconds__1011(0, 1, 1000); },
         {{10, 20}, {30, 700}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Quick_Popup_Movie_class__* popup = open(c.instance);
        ASSERT_NE(popup, nullptr);
        at(*popup, c.time);
        c.trim(*popup);
        const InstanceTimes after = times();
        ASSERT_EQ(after.size(), c.after.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_NEAR(after[k].first, c.after[k].first, 1e-9) << k;
            EXPECT_NEAR(after[k].second, c.after[k].second, 1e-9) << k;
        }
        EXPECT_EQ(g_last_undo_action, kUndoInstanceEditTrim);
        EXPECT_EQ(popup->Undo(), 0);
        EXPECT_EQ(times(), (InstanceTimes{{10, 20}, {30, 40}}));
        EXPECT_EQ(popup->Undo(), -1) << "one step only";
    }
}

TEST_F(InstanceEditMovie, UndoActsOnlyInTheWindowThatTrimmed)
{
    Quick_Popup_Movie_class__* first = open(1);
    ASSERT_NE(first, nullptr);
    at(*first, 12);
    MENU__Mark_In();
    const WindowRef firstWindow = first->window_Ref_QP;
    Quick_Popup_Movie_class__* second = open(2);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->window_Ref_QP, firstWindow);
    EXPECT_EQ(second->Undo(), -1);
    EXPECT_EQ(times(), (InstanceTimes{{12, 20}, {30, 40}}));
}

TEST_F(InstanceEditMovie, SplitLeavesTwoPartsAndShowsTheSecond)
{
    testsupport::scriptedPrompts().reset();
    testsupport::scriptedPrompts().queueAnswer(1);
    edit(CFSTR("Split instance edit"));
    EXPECT_EQ(lastMessage(), "Please open an instance edit movie to split an instance.");
    EXPECT_EQ(times(), (InstanceTimes{{10, 20}, {30, 40}}));

    const struct {
        double time;
        InstanceTimes after;
        double secondStart;
    } cases[] = {
        {14, {{10, 14 - 2e-7}, {14 + 2e-7, 20}, {30, 40}}, 14 + 2e-7},
        {25, {{10, 20}, {30, 40}}, 10},   // outside the instance: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        Quick_Popup_Movie_class__* popup = open(1);
        ASSERT_NE(popup, nullptr);
        popup->end_Seconds = 30;   // lets the movie reach a time outside the instance
        popup->Reset_Movie_Active_Segment();
        at(*popup, c.time);
        edit(CFSTR("Split instance edit"));
        InstanceTimes after = times();
        ASSERT_EQ(after.size(), c.after.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_NEAR(after[k].first, c.after[k].first, 1e-9) << k;
            EXPECT_NEAR(after[k].second, c.after[k].second, 1e-9) << k;
        }
        Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
        ASSERT_NE(front, nullptr);
        EXPECT_NEAR(front->start_Seconds, c.secondStart, 1e-9);
        if (after.size() == 3) {
            EXPECT_TRUE(timeline.Get_Instance_Selection(1, 2));
            timeline.UNDO_or_REDO__from_dictionary_Item(0);
            EXPECT_EQ(times(), (InstanceTimes{{10, 20}, {30, 40}}));
        }
    }
}

TEST_F(InstanceEditMovie, AClickedInstanceTakesThePlaceOfTheOneShown)
{
    timeline.Deselect_all_instances(0);
    timeline.Set_Instance_Selection(1, 2, 1);
    EXPECT_EQ(Switch_Instance_Edit_movie_to_Timeline_Selection(timeline), 0) << "no instance edit movie shown";
    ASSERT_NE(open(1), nullptr);
    EXPECT_EQ(Switch_Instance_Edit_movie_to_Timeline_Selection(timeline), 1);
    Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
    ASSERT_NE(front, nullptr);
    EXPECT_DOUBLE_EQ(front->start_Seconds, 30);
    EXPECT_EQ(Switch_Instance_Edit_movie_to_Timeline_Selection(timeline), 0) << "already shown";
}

TEST_F(InstanceEditMovie, APlainClickWhileOneIsShownSelectsOnlyTheInstanceHitAndShowsIt)
{
    platform::releaseAllInput();   // a plain click: no key held
    Rect content{};
    EXPECT_EQ(GetWindowBounds(timeline.window_ref(), kWindowContentRgn, &content), noErr);
    Rect second{};
    timeline.Get_Instance_rect(1, 2, second);
    const Point onSecond{static_cast<SInt16>((second.top + second.bottom) / 2), static_cast<SInt16>(second.left + 3)};
    const Point beside{onSecond.v, static_cast<SInt16>(second.right + 20)};
    struct Case {
        const char* name;
        Point where;
        bool secondSelected;
        SInt32 clickedInstance;
        double shownStart;
    };
    for (const Case& c : {Case{"on the second instance", onSecond, true, 2, 30}, Case{"beside it", beside, false, 0, 10}}) {
        SCOPED_TRACE(c.name);
        timeline.Set_Instance_Selection(1, 1, 1);
        timeline.Set_Instance_Selection(1, 2, 1);
        ASSERT_NE(open(1), nullptr);
        timeline.Handle_Click_In_Content(Point{static_cast<SInt16>(content.top + c.where.v),
                                               static_cast<SInt16>(content.left + c.where.h)});
        EXPECT_FALSE(timeline.Get_Instance_Selection(1, 1));
        EXPECT_EQ(timeline.Get_Instance_Selection(1, 2) == 1, c.secondSelected);
        EXPECT_EQ(timeline.c_clicked_instance(), c.clickedInstance);
        Switch_Instance_Edit_movie_to_Timeline_Selection(timeline);
        Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
        ASSERT_NE(front, nullptr);
        EXPECT_DOUBLE_EQ(front->start_Seconds, c.shownStart);
    }
}

TEST_F(InstanceEditMovie, TabInTheWindowOpensTheTimelinesNextInstance)
{
    ShowWindow(timeline.window_ref());   // the special keys go to the shown windows
    timeline.Deselect_all_instances(0);
    timeline.Set_Instance_Selection(1, 1, 1);
    ASSERT_NE(open(1), nullptr);
    view(0, 12, 700);   // the play-head inside the selected instance: Tab goes on to the next
    EXPECT_EQ(Quick_Popup_Movie_class__::Do_Key_Down__SPECIAL_KEYS_and_circumstances__1101('\t', 0), 1);
    Quick_Popup_Movie_class__* front = Front_Quick_Popup_Object();
    ASSERT_NE(front, nullptr);
    EXPECT_DOUBLE_EQ(front->start_Seconds, 30);
    EXPECT_TRUE(timeline.Get_Instance_Selection(1, 2));
    EXPECT_EQ(Quick_Popup_Movie_class__::Do_Key_Down__SPECIAL_KEYS_and_circumstances__1101(30, 0), 1)
        << "other keys are the timeline's to drop";
    EXPECT_DOUBLE_EQ(Front_Quick_Popup_Object()->start_Seconds, 30);
}

// Every command that the dispatcher runs or looks for is logged once under its English item; the
// instance edit movie's commands name the source type of the one in front, when there is one.
TEST_F(InstanceEditMovie, EachMenuCommandLogsItsAccessOnce)
{
    ASSERT_NE(KQAnalyticsReporter::sharedReporter(), nullptr);
    const struct {
        CFStringRef item;
        bool withMovie;
        bool modal;
        const char* logged;   // null: no line
        bool namesSource;
    } cases[] = {
        {CFSTR("Mark start time"), true, false, "MenuAccess=Mark_start_time,", true},
        {CFSTR("Mark start time"), false, false, "MenuAccess=Mark_start_time,", false},
        {CFSTR("Close all instance movies"), true, false, "MenuAccess=Close_all_instance_movies,", false},
        {CFSTR("No such command"), false, false, "MenuAccess=No_such_command,", false},
        {CFSTR("Mark end time"), true, true, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CFStringToUTF8(c.item) + (c.withMovie ? " with" : " without") + " an instance edit movie");
        closeInstanceEditMovies();
        if (c.withMovie) {
            ASSERT_NE(open(1), nullptr);
        }
        const size_t before = testsupport::menuAccessLines().size();
        g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr = c.modal ? timeline.window_ref() : nullptr;
        edit(c.item);
        g_DISABLE_EVENTS_TO_SIMULATE_MODAL_DIALOG_except_this_WindowPtr = nullptr;
        const std::vector<std::string> lines = testsupport::menuAccessLines();
        ASSERT_EQ(lines.size(), before + (c.logged ? 1 : 0));
        if (!c.logged)
            continue;
        EXPECT_NE(lines.back().find(c.logged), std::string::npos) << lines.back();
        EXPECT_EQ(lines.back().find("sourceType=timeline") != std::string::npos, c.namesSource) << lines.back();
    }
}
