// Movies from the selected instances of a timeline: the preparation list filled from the timeline,
// ordered by its movie option, and the movie made through the timeline's make-movie request.
#include "making_timeline_fixture.h"

#include "core/window_types.h"
#include "drawing/instance_drawings.h"
#include "drawing/movie_drawings.h"
#include "model/services.h"
#include "moviemaking/making/list_from_timeline.h"
#include "moviemaking/making/media_player_exports.h"
#include "moviemaking/making/movie_from_list.h"
#include "movie/prep_items.h"
#include "moviewindow/movie_display.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/keyed_archive.h"
#include "platform/media/qtmovie.h"
#include "model/timeline/time_line.h"
#include "timeline/window/movie_request.h"
#include "support/timed_drawing.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

namespace {

using Span = std::pair<double, double>;

class MakingTimelineTest : public MakingTimelineFixture {
protected:
    // A selected instance with an archived drawing whose box shows for its first two seconds.
    void drawnInstance(SInt32 row, double start, double end, SInt32 order)
    {
        const SInt32 n = timeline.Add_Instance(row, start, end, 0, 0);
        instance_STRUCT& record = *timeline.Get_instance_struct_Handle(row, n);
        record.selected = true;
        record.selection_order = order;
        const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
        drawing->setSize(CGSizeMake(64, 48));
        timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(0, 0, 10, 10), 1, 0, 0).get(), 0, 2);
        const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(drawing.get(), nullptr));
        record.setDrawing(data.get());
    }

    void deselectAll()
    {
        for (SInt32 row = 1; row <= 2; ++row)
            for (SInt32 n = 1; timeline.Get_instance_struct_Handle(row, n); ++n)
                timeline.Get_instance_struct_Handle(row, n)->selected = 0;
    }

    static std::vector<Span> spans(const PREP_ITEM__Super_Class__& list)
    {
        std::vector<Span> result;
        for (SInt32 n = 1; n <= list.Nu_Items(); ++n)
            result.emplace_back(list.Item(n)->c_start_secs, list.Item(n)->c_end_secs);
        return result;
    }
};

TEST_F(MakingTimelineTest, SelectedInstancesBecomeClipsRowAfterRowWithinTheMovie)
{
    instance(1, 1, 3, 2);
    instance(1, 4, 5, 0, false);
    instance(1, 8, 12, 3);    // runs past the 10 s movie
    instance(2, 2, 4, 1);
    instance(2, 11, 12, 4);   // starts after the movie
    timeline.Get_instance_struct_Handle(1, 1)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("fast break")));

    PREP_ITEM__Super_Class__ list;
    EXPECT_EQ(PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(timeline, list), 0);
    EXPECT_EQ(spans(list), (std::vector<Span>{{1, 3}, {8, 10}, {2, 4}}));
    const PREP_Item___ITEM_class& first = *list.Item(1);
    EXPECT_EQ(CFStringToUTF8(first.c_row_Name_cf.get()), "Attack");
    EXPECT_EQ(first.c_instance_number, 1);
    EXPECT_EQ(list.Item(2)->c_instance_number, 3);
    EXPECT_EQ(first.c_selection_order, 2);
    EXPECT_EQ(first.c_free_texts.GArray_Nu_Items(), 1);
    EXPECT_GT(first.c_unique_instance_ID[0], 0);
    EXPECT_NE(first.c_source_movie_window, nullptr);
}

TEST_F(MakingTimelineTest, TheMovieOptionOrdersTheClips)
{
    struct Case {
        SInt32 movieOption;
        SInt32 reorganise;
        std::vector<Span> clips;
    };
    const Case cases[] = {
        {1, kPrepBreakOverlaps, {{1, 2}, {2, 3}, {2, 3}, {3, 4}, {6, 7}}},
        {2, kPrepListOrder, {{1, 3}, {6, 7}, {2, 4}}},
        {3, kPrepSelectionOrder, {{2, 4}, {6, 7}, {1, 3}}},
        {4, kPrepSelectionOrder, {{2, 4}, {6, 7}, {1, 3}}},
        {9, kPrepBreakOverlaps, {{1, 2}, {2, 3}, {2, 3}, {3, 4}, {6, 7}}},
    };
    instance(1, 1, 3, 3);
    instance(1, 6, 7, 2);
    instance(2, 2, 4, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(PREP_ITEM__Reorganise_Option_for_Timeline_Option(c.movieOption), c.reorganise) << c.movieOption;
        PREP_ITEM__Super_Class__ list;
        PREP_ITEM__Copy_Instance_Data_into_Preparation_Items(timeline, list);
        list.PREP_ITEM__REORGANISE_Movie_Preparation_Items_according_to_Options(c.reorganise);
        EXPECT_EQ(spans(list), c.clips) << c.movieOption;
    }
}

TEST_F(MakingTimelineTest, TheMakeMovieRequestMakesAMovieOfTheSelectedInstances)
{
    instance(1, 1, 3, 1);
    instance(2, 2, 4, 2);
    instance(2, 6, 7, 3);
    timeline.set_movie_making_mode(1);
    WindowRef made = nullptr;
    EXPECT_EQ(PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, CFSTR("timeline")), 0);
    ASSERT_EQ(windowType_F(made), MOVIE_DISPLAY_WINDOW);
    const Movie_Display_Class__* display = Movie_Display_Object(made);
    EXPECT_NEAR(seconds(display->q_Movie_MD), 3 + 1, 1e-6);   // 1 to 4 once, then 6 to 7
    EXPECT_EQ(CFStringToUTF8(NSWindow::fromWindowRef(made)->title()), "multiple rows");

    Movie movie = nullptr;
    WindowRef viaWindow = nullptr;
    EXPECT_EQ(PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline.window_ref(), viaWindow, movie), 0);
    EXPECT_NE(movie, nullptr);
    EXPECT_EQ(PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(movieWindow, viaWindow, movie), -1);

    for (SInt32 row = 1; row <= 2; ++row)
        for (SInt32 n = 1; timeline.Get_instance_struct_Handle(row, n); ++n)
            timeline.Get_instance_struct_Handle(row, n)->selected = 0;
    EXPECT_EQ(PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, nullptr), 0);
    EXPECT_EQ(made, nullptr);
}

// The per-row export brings each exported row into view and has the window drawn before its movie
// is made, writes one movie per row named after it, and gives back the whole selection, drawn.
TEST_F(MakingTimelineTest, ThePerRowExportShowsEachRowItExportsAndRestoresTheSelection)
{
    instance(1, 1, 2, 1);
    instance(2, 2, 3, 2);
    instance(2, 5, 6, 0, false);
    ModelServices::TimelineWindow& window = modelServices().timelineWindow;
    const ModelServices::TimelineWindow kept = window;
    std::vector<std::pair<SInt32, SInt32>> shown;   // each row scrolled into view, with the selected instances then
    std::vector<std::string> steps;
    window.scroll_row_into_view = [&](Time_Line__& t, SInt32 row) {
        shown.emplace_back(row, t.Get_Number_Of_Selected_Instances());
        steps.push_back("row " + std::to_string(row));
        return true;
    };
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const NSNotificationCenter::Token drawn = centre->addObserver(timelineModifiedNoticeName(), nullptr, [&](const NSNotification& notice) {
        TimelineChange change;
        if (timelineChangeOf(notice, change) && (change.kinds & kTimelineChangeRedraw) && (change.kinds & kTimelineChangeAtOnce))
            steps.push_back("drawn");
    });
    timeline.set_ns_window(NSWindow::fromWindowRef(timeline.window_ref()));
    EXPECT_EQ(Export_each_Timeline_row_as_iPod_movie_to_iTunes(), 0);
    timeline.set_ns_window(nullptr);
    centre->removeObserver(drawn);
    window = kept;
    EXPECT_EQ(shown, (std::vector<std::pair<SInt32, SInt32>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(steps, (std::vector<std::string>{"row 1", "drawn", "row 2", "drawn", "drawn"}));
    EXPECT_EQ(timeline.Get_Number_Of_Selected_Instances(), 2);
    EXPECT_FALSE(timeline.Get_instance_struct_Handle(2, 2)->selected);
    const std::filesystem::path documents = std::filesystem::path(std::getenv("HOME")) / "Documents";
    for (const char* name : {"Attack.m4v", "Defence.m4v"}) {
        EXPECT_TRUE(std::filesystem::exists(documents / name)) << name;
        std::filesystem::remove(documents / name);
    }
}

TEST_F(MakingTimelineTest, InstanceDrawingsLieOverTheirChaptersOfTheMadeMovieAndKeepTheirChanges)
{
    struct Case {
        SInt32 movieOption;
        Span second;
        std::vector<CFIndex> objectsByChapter;   // pieces of overlapping instances combine
        bool kept;                               // a whole instance's chapter keeps its changes
    };
    const Case cases[] = {{2, {6, 7}, {1, 0}, true}, {1, {2, 4}, {1, 1, 0}, false}};
    for (const Case& c : cases) {
        deselectAll();
        drawnInstance(1, 1, 3, 1);
        const SInt32 second = instance(2, c.second.first, c.second.second, 2);
        timeline.set_movie_making_mode(c.movieOption);

        WindowRef made = nullptr;
        ASSERT_EQ(PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, nullptr), 0);
        ASSERT_EQ(windowType_F(made), MOVIE_DISPLAY_WINDOW);
        QTMovie* movie = Movie_Display_Object(made)->qt_Movie_MD.get();
        ASSERT_NE(movie, nullptr);
        ASSERT_EQ(movie->chapterCount(), static_cast<NSInteger>(c.objectsByChapter.size())) << c.movieOption;
        for (std::size_t chapter = 0; chapter < c.objectsByChapter.size(); ++chapter) {
            const KQMovieChapterInfo* info = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, chapter);
            ASSERT_TRUE(info && info->drawing()) << c.movieOption << " " << chapter;
            EXPECT_EQ(CFArrayGetCount(info->drawing()->drawingObjects()), c.objectsByChapter[chapter])
                << c.movieOption << " " << chapter;
            EXPECT_EQ(info->drawingCanBeSaved(), c.kept) << c.movieOption << " " << chapter;
        }

        // A box drawn over the last chapter: a whole instance's drawing goes back into it.
        const KQMovieChapterInfo* last = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, c.objectsByChapter.size() - 1);
        timeddrawing::addTimed(last->drawing(), timeddrawing::filledShape(CGRectMake(5, 5, 8, 8), 0, 1, 0).get(), 0, 1);
        timeline.set_changed_since_save(0);
        last->keepDrawing();
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(2, second);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->hasDrawing(), c.kept) << c.movieOption;
        EXPECT_EQ(timeline.changed_since_save() != 0, c.kept) << c.movieOption;
        if (c.kept) {
            const auto kept = CFRef<KQDrawing*>::adopt(KQDrawingFromInstanceData(record->drawing()));
            ASSERT_TRUE(kept);
            EXPECT_EQ(CFArrayGetCount(kept->drawingObjects()), 1);
        }
    }
}

// A box drawn on the timeline's own movie shows over the made movie of an instance at its time
// within that instance, and not over an instance it does not show in; what the analyst draws over
// the made movie goes into the instance without the timeline's box, which stays the timeline's.
TEST_F(MakingTimelineTest, TheTimelinesDrawingLiesOverTheInstancesItShowsIn)
{
    const auto drawing = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    drawing->setDuration(10);
    drawing->setSize(CGSizeMake(160, 120));
    timeddrawing::addTimed(drawing.get(), timeddrawing::filledShape(CGRectMake(40, 40, 20, 20), 0, 0, 1).get(), 2.5, 3);
    timeline.setDrawing(drawing.get());
    drawnInstance(1, 1, 4, 1);   // its own box for its first two seconds
    const SInt32 outside = instance(2, 6, 8, 2);
    timeline.set_movie_making_mode(2);

    WindowRef made = nullptr;
    ASSERT_EQ(PREP_ITEM__SETUP_Make_Movie_from_selected_Instances_using_Timeline_Options(timeline, made, nullptr), 0);
    ASSERT_EQ(windowType_F(made), MOVIE_DISPLAY_WINDOW);
    QTMovie* movie = Movie_Display_Object(made)->qt_Movie_MD.get();
    ASSERT_NE(movie, nullptr);
    ASSERT_EQ(movie->chapterCount(), 2);
    const KQMovieChapterInfo* first = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, 0);
    const KQMovieChapterInfo* second = QTMovie_KQMovieDrawings::kq_infoForChapter(movie, 1);
    ASSERT_TRUE(first && first->drawing() && second && second->drawing());
    // Each object's frame and span.
    const auto objects = [](const KQDrawing* drawing) {
        const std::string summary = timeddrawing::summary(drawing);
        return summary.substr(std::min(summary.find(" ["), summary.size()));
    };
    EXPECT_EQ(objects(first->drawing()), " [0,0,10,10 0+2] [40,40,20,20 1.5+1.5]")
        << "the timeline's box from 2.5 s of the movie, 1.5 s into the instance, until the instance ends";
    EXPECT_EQ(CFArrayGetCount(second->drawing()->drawingObjects()), 0);
    EXPECT_TRUE(first->drawingCanBeSaved());
    EXPECT_EQ(CFArrayGetCount(drawing->drawingObjects()), 1) << "the timeline's drawing is left as it was";

    timeddrawing::addTimed(first->drawing(), timeddrawing::filledShape(CGRectMake(5, 5, 8, 8), 0, 1, 0).get(), 0, 1);
    first->keepDrawing();
    second->keepDrawing();
    const auto kept = CFRef<KQDrawing*>::adopt(KQDrawingFromInstanceData(timeline.Get_instance_struct_Handle(1, 1)->drawing()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(objects(kept.get()), " [0,0,10,10 0+2] [5,5,8,8 0+1]");
    EXPECT_FALSE(timeline.Get_instance_struct_Handle(2, outside)->hasDrawing());
}

}  // namespace
