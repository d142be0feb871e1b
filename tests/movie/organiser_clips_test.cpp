// Clips into a movie organiser from the selected instances of a timeline.
#include "moviemaking/organiser/organiser_clips_from_timeline.h"

#include "core/text/bytestrings.h"
#include "core/window_types.h"
#include "movie/organiser_services.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/controls/prompt.h"
#include "support/environment.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using String = CFRef<CFStringRef>;

String cf(const std::string& text) { return String::adopt(CFStringCreateWithUTF8(text)); }

std::string text(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Organiser windows made through the creator hook, as the window class makes them.
std::vector<std::unique_ptr<Movie_Organiser_Class__>> g_organisers;
std::vector<WindowRef> g_windows;

WindowRef makeOrganiser(const Rect&, SInt8)
{
    const Rect bounds{100, 100, 400, 600};
    WindowRef window = nullptr;
    EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &window), noErr);
    g_organisers.push_back(std::make_unique<Movie_Organiser_Class__>());
    g_organisers.back()->c_window = window;
    WINDOW_LIST_PRV__Add_Window(window, 102, g_organisers.back().get(), MOVIE_ORGANISER_WINDOW);
    g_windows.push_back(window);
    return window;
}

class OrganiserClipsTest : public testing::Test {
protected:
    OrganiserClipsTest()
    {
        platform::setPrompts(&prompts);
        previousCreator = Set_Movie_Organiser_Creator(&makeOrganiser);
        const Rect bounds{50, 50, 450, 850};
        WindowRef createdWindow = nullptr;
        EXPECT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &createdWindow), noErr);
        timeline.set_window_ref(createdWindow);
        std::ignore = SetWindowTitleWithCFString(timeline.window_ref(), cf("Match").get());
        WINDOW_LIST_PRV__Add_Window(timeline.window_ref(), TIMELINE_WINDOW, &timeline, TIMELINE_WINDOW);
        while (timeline.Number_Code_Rows() < 5)
            timeline.Add_Row();
    }
    ~OrganiserClipsTest() override
    {
        for (WindowRef window : g_windows) {
            WINDOW_LIST_PRV__Remove_Window(window);
            DisposeWindow(window);
        }
        g_windows.clear();
        g_organisers.clear();
        WINDOW_LIST_PRV__Remove_Window(timeline.window_ref());
        if (movieWindow)
            WINDOW_LIST_PRV__Remove_Window(movieWindow);
        Set_Movie_Organiser_Creator(previousCreator);
        platform::setPrompts(&testsupport::scriptedPrompts());
    }

    void linkMovie()
    {
        NSWindow* nsWindow = nullptr;
        ASSERT_EQ(Create_new_Source_Movie_Class_Window(movieWindow, nsWindow), 0);
        Source_Movie_Class__* movie = nullptr;
        Get_Window_Object_Ptr(movieWindow, &movie);
        movie->movie_file_name = cf("match.mov");
        movie->movie_parID = 42;
        timeline.set_source_movie_window(movieWindow);
        timeline.set_linked_movie_path(cf("file:///films/match.mov"));
    }

    // A selected instance with a free text and a visible and a hidden label.
    instance_STRUCT& instance(SInt32 row, double start, double end, bool selected = true)
    {
        const SInt32 n = timeline.Add_Instance(row, start, end, 0, 0);
        instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, n);
        record.selected = selected;
        return record;
    }

    static void label(instance_STRUCT& record, const std::vector<std::string>& path, bool visible)
    {
        auto l = std::make_unique<xLabels_class__>();
        l->c_LABELS_mut_array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const auto& s : path)
            CFArrayAppendValue(l->c_LABELS_mut_array.get(), cf(s).get());
        l->visible = visible;
        record.labels.push_back(std::move(l));
    }

    Movie_Organiser_Class__* organiser() { return g_organisers.empty() ? nullptr : g_organisers.front().get(); }

    platform::ScriptedPrompts prompts;
    Time_Line__ timeline;
    WindowRef movieWindow = nullptr;
    Movie_Organiser_Creator previousCreator = nullptr;
};

TEST_F(OrganiserClipsTest, EachRowWithSelectedInstancesBecomesARowOfClips)
{
    linkMovie();
    timeline.Set_Row_Name_cf(2, cf("Attack").get(), 1);
    timeline.Set_Row_Colour_Number(5, 7);
    instance_STRUCT& first = instance(2, 10, 14);
    first.free_text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, cf("fast break").get()));
    label(first, {"Goal", "Outcome"}, true);
    label(first, {"Hidden"}, false);
    instance(2, 20, 25, false);
    instance(2, 30, 31);
    instance(5, 40, 42);

    Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(timeline.window_ref());
    Movie_Organiser_Class__* o = organiser();
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->Nu_Rows(), 2);
    const ROW_movie_organiser& attack = *o->Get_Row(1);
    const auto name = CFRef<CFMutableStringRef>::adopt(o->Get_Row_Name_cfStr(1));
    EXPECT_EQ(CFStringToUTF8(name.get()), "Attack");
    EXPECT_EQ(text(attack.c_source_timeline_title), "Match");
    EXPECT_EQ(text(attack.c_source_movie_FSSpec.name), "match.mov");
    ASSERT_EQ(attack.Nu_Instances(), 2);
    const INSTANCE_class_Movie_Organiser& clip = *attack.Get_Instance(1);
    EXPECT_EQ(clip.c_start_time, 10);
    EXPECT_EQ(clip.c_end_time, 14);
    EXPECT_EQ(text(clip.c_code_name), "Attack");
    EXPECT_EQ(clip.c_TL_instance_number, 1);
    EXPECT_EQ(CFStringToUTF8(clip.c_intance_free_text_cfStr.get()), "fast break");
    EXPECT_EQ(CFStringToUTF8(clip.c_instance_movie__URL_path_cf.get()), "file:///films/match.mov");
    EXPECT_EQ(clip.c_movie_FSSpec.parID, 42);
    ASSERT_EQ(clip.Xlabels_index_MvOg.size(), 1u);
    EXPECT_EQ(CFArrayGetCount(clip.Xlabels_index_MvOg[0]->c_LABELS_mut_array.get()), 2);
    EXPECT_EQ(attack.Get_Instance(2)->c_TL_instance_number, 3);
    EXPECT_EQ(o->Get_Row(2)->c_row_colour_index, 7);
    EXPECT_EQ(o->c_maximum_row_time, 5);

    // The same selection again adds two more rows; nothing merges.
    Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(timeline.window_ref());
    EXPECT_EQ(o->Nu_Rows(), 4);
    EXPECT_EQ(g_organisers.size(), 1u);
}

TEST_F(OrganiserClipsTest, InstancesFromTheEndOfTheMovieOnAreLeftOut)
{
    linkMovie();
    timeline.set_movie_duration(30);
    instance(1, 10, 12);
    instance(1, 30, 32);
    Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(timeline.window_ref());
    ASSERT_NE(organiser(), nullptr);
    EXPECT_EQ(organiser()->Get_Row(1)->Nu_Instances(), 1);
}

TEST_F(OrganiserClipsTest, ATimelineWithoutAMovieAddsNothing)
{
    instance(1, 10, 12);
    prompts.queueAnswer(0);
    Copy_all_selected_instances_from_Timeline_to_Movie_Organiser(timeline.window_ref());
    ASSERT_NE(organiser(), nullptr);
    EXPECT_EQ(organiser()->Nu_Rows(), 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].alert.messageText, "A movie is not linked to this Timeline.");
}

TEST_F(OrganiserClipsTest, TheMenuCommandCopiesFromTheVisibleTimelines)
{
    linkMovie();
    instance(3, 1, 2);
    EXPECT_EQ(KQCopyAllSelectedInstancesFromAllTimelinesOrSpreadsheetsToMovieOrganiser(), 0);
    ASSERT_NE(organiser(), nullptr);
    EXPECT_EQ(organiser()->Nu_Rows(), 0) << "a hidden timeline is left alone";
    ShowWindow(timeline.window_ref());
    KQCopyAllSelectedInstancesFromAllTimelinesOrSpreadsheetsToMovieOrganiser();
    EXPECT_EQ(organiser()->Nu_Rows(), 1);
}

TEST(OrganiserRowLookup, FindsARowByNameAndCreationTime)
{
    Movie_Organiser_Class__ organiser;
    organiser.Add_Row_Item(MOVIE_ORGANISER_ROW_TYPE__INSTANCES);
    organiser.Set_Row_Name_cf(1, cf("Attack").get());
    organiser.Get_Row(1)->c_creation_time = 100;
    const struct {
        const char* name;
        double time;
        SInt32 kind;
        SInt32 row;
    } cases[] = {
        {"Attack", 100.0000005, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 1},
        {"Attack", 100.000002, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 0},
        {"attack", 100, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 0},
        {"Attack", 100, MOVIE_ORGANISER_ROW_TYPE__PICTURE, 0},
        {"", 100, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 0},
        {"Attack", 0, MOVIE_ORGANISER_ROW_TYPE__INSTANCES, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get_row_number_with_name_and_time(organiser, cf(c.name).get(), c.time, c.kind), c.row)
            << c.name << " " << c.time;
}

}  // namespace
