// Copies between timeline windows: rows of instances, exports, whole timelines, a timeline
// appended with its movie, the files of a timeline package, and the merge of timeline windows.
#include "core/window_types.h"
#include "moviewindow/source/source_movie_window.h"
#include "support/environment.h"
#include "tests/timeline/blank_movie.h"
#include "tests/timeline/cancelling_progress.h"
#include "tests/timeline/shown_timeline_fixture.h"
#include "model/timeline/timeline_appender.h"
#include "timeline/documents/timeline_copying.h"
#include "timeline/window/timeline_view.h"
#include "ui/windows/front_windows.h"
#include "ui/windows/window_order.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Times = std::vector<std::pair<double, double>>;

Times visibleTimes(const Time_Line__& timeline, SInt32 row)
{
    Times result;
    for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
        const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, n);
        if (record->is_visible())
            result.emplace_back(record->start_time, record->end_time);
    }
    return result;
}

CFRef<CFStringRef> text(const char* value)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, value, kCFStringEncodingUTF8));
}

}  // namespace

// The shown timeline is the source; a second timeline window, hidden, the destination.
class TimelineCopying : public ShownTimelineTest {
protected:
    TimelineCopying()
    {
        NSWindow* host = nullptr;
        destinationWindow_ = Create_new_TIMELINE_Window(0, host);
        destination_ = Class_TiLi(destinationWindow_);
        destination_->Add_Row();
    }
    ~TimelineCopying() override { delete destination_; }

    SInt32 add(Time_Line__& timeline, SInt32 row, double start, double end, bool selected)
    {
        const SInt32 n = timeline.Add_Instance(row, start, end, 0, 0);
        timeline.Get_instance_struct_Handle(row, n)->selected = selected ? 1 : 0;
        return n;
    }
    void name(Time_Line__& timeline, SInt32 row, const char* value) { timeline.Set_Row_Name_cf(row, text(value).get(), 1); }
    std::vector<std::string> names(const Time_Line__& timeline) const
    {
        std::vector<std::string> result;
        for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row)
            result.push_back(CFStringToUTF8(timeline.Get_Row_Name_cfStr_Ptr(row)));
        return result;
    }

    WindowRef destinationWindow_ = nullptr;
    Time_Line__* destination_ = nullptr;
};

TEST_F(TimelineCopying, RowCopiesShiftClampAtZeroCarryTheContentAndRefuseMissingRows)
{
    const SInt32 first = add(*timeline_, 1, 2, 8, true);
    add(*timeline_, 1, 10, 12, false);
    timeline_->Get_instance_struct_Handle(1, first)->free_text =
        CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFSTR("corner")));
    struct Case {
        SInt32 selectedOnly;
        Times copied;
    };
    for (const Case& c : {Case{1, {{0, 3}}}, Case{0, {{0, 3}, {5, 7}}}}) {
        destination_->Instance__Delete_All_Instances_from_memory_in_Row(1);
        EXPECT_EQ(Copy_Instances_Info(window_, 1, destinationWindow_, 1, -5, c.selectedOnly), 0);
        EXPECT_EQ(visibleTimes(*destination_, 1), c.copied) << c.selectedOnly;
        EXPECT_EQ(CFStringToUTF8(destination_->Get_instance_struct_Handle(1, 1)->free_text.get()), "corner");
    }
    for (auto [from, to] : {std::pair{0, 1}, std::pair{4, 1}, std::pair{1, 0}, std::pair{1, 2}})
        EXPECT_EQ(Copy_Instances_Info(window_, from, destinationWindow_, to, 0, 0), -1) << from << " " << to;
    EXPECT_EQ(Copy_Instances_Info(window_, 1, nullptr, 1, 0, 0), -1);
    EXPECT_EQ(visibleTimes(*destination_, 1).size(), 2u);

    destination_->Instance__Delete_All_Instances_from_memory_in_Row(1);
    add(*destination_, 1, 20, 30, false);
    EXPECT_EQ(TIMELINE__Copy_Instances_Info_SINGLE_Instance__ROOT__707(window_, 1, first, destinationWindow_, 1, 1), 0);
    EXPECT_EQ(CFStringToUTF8(destination_->Get_instance_struct_Handle(1, 1)->free_text.get()), "corner");
    EXPECT_EQ(visibleTimes(*destination_, 1), (Times{{20, 30}}));
}

TEST_F(TimelineCopying, ExportCopiesOnlyWhenAskedForSelectedInstancesLimitedToTheMovieWithTheirDrawings)
{
    timeline_->set_movie_duration(9);
    add(*timeline_, 1, 2, 8, true);
    add(*timeline_, 1, 7, 12, true);
    add(*timeline_, 1, 0.5, 1, false);
    timeline_->Get_instance_struct_Handle(1, 2)->padded = 3;
    const UInt8 sketch[] = {1, 2, 3};
    const auto drawing = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, sketch, sizeof sketch));
    for (SInt32 n = 1; n <= 3; ++n)   // on the instance from 2 to 8 only
        if (instance_STRUCT* record = timeline_->Get_instance_struct_Handle(1, n); record->start_time == 2)
            record->setDrawing(drawing.get());
    EXPECT_EQ(Export_Instances(*timeline_, 1, destinationWindow_, 1, 1, 0), 0);
    EXPECT_TRUE(visibleTimes(*destination_, 1).empty());
    EXPECT_EQ(Export_Instances(*timeline_, 1, destinationWindow_, 1, 1, 1), 0);
    EXPECT_EQ(visibleTimes(*destination_, 1), (Times{{3, 9}, {8, 10}}));
    EXPECT_EQ(destination_->Get_instance_struct_Handle(1, 2)->padded, 3);
    for (SInt32 n = 1; n <= 2; ++n) {
        const instance_STRUCT* copy = destination_->Get_instance_struct_Handle(1, n);
        const CFDataRef copied = copy->drawing();
        EXPECT_EQ(copied && CFEqual(copied, drawing.get()), copy->start_time == 3) << "the drawing goes with its instance";
    }
    for (SInt32 row : {0, 4})
        EXPECT_EQ(Export_Instances(*timeline_, row, destinationWindow_, 1, 0, 1), 1);
    EXPECT_EQ(Export_Instances(*timeline_, 1, destinationWindow_, 2, 0, 1), 1);
    EXPECT_EQ(visibleTimes(*destination_, 1).size(), 2u);
}

TEST_F(TimelineCopying, AWholeTimelineGoesIntoRowsOfTheSameNameOrNewRowsAtTheEnd)
{
    name(*timeline_, 1, "Pass");
    name(*timeline_, 2, "Shot");
    name(*timeline_, 3, "");
    name(*destination_, 1, "Shot");
    timeline_->Set_Row_Colour_v2(1, RGBColor{60000, 0, 0});
    add(*timeline_, 1, 1, 2, false);
    add(*timeline_, 2, 3, 4, true);
    add(*timeline_, 3, 5, 6, true);
    add(*destination_, 1, 10, 11, false);
    timeline_->set_append_time_offset(100);

    EXPECT_EQ(TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(window_, destinationWindow_, 1), 0);
    EXPECT_EQ(names(*destination_), (std::vector<std::string>{"Shot"}));
    EXPECT_EQ(visibleTimes(*destination_, 1), (Times{{10, 11}, {103, 104}}));

    EXPECT_EQ(TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(window_, destinationWindow_, 0), 0);
    EXPECT_EQ(names(*destination_), (std::vector<std::string>{"Shot", "Pass"}));
    EXPECT_EQ(visibleTimes(*destination_, 2), (Times{{101, 102}}));
    RGBColor colour{};
    destination_->Get_Row_Colour_v2(2, colour);
    EXPECT_TRUE(sameColour(colour, RGBColor{60000, 0, 0}));

    EXPECT_EQ(TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(nullptr, destinationWindow_, 0), kCopyNoSourceWindow);
    EXPECT_EQ(TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(window_, nullptr, 0), kCopyNoDestinationWindow);
}

TEST_F(TimelineCopying, DrawingsGoWithDuplicatedRowsWholeTimelineCopiesAndSplitPieces)
{
    name(*timeline_, 1, "Pass");
    add(*timeline_, 1, 10, 30, false);
    add(*timeline_, 1, 20, 40, false);
    const UInt8 sketch[] = {4, 5, 6};
    const auto drawing = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, sketch, sizeof sketch));
    timeline_->Get_instance_struct_Handle(1, 1)->setDrawing(drawing.get());
    // The starts of the row's visible instances that carry the drawing.
    const auto drawnStarts = [&](const Time_Line__& timeline, SInt32 row) {
        std::vector<double> starts;
        for (SInt32 n = 1; n <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, n);
            if (record->is_visible() && record->drawing() && CFEqual(record->drawing(), drawing.get()))
                starts.push_back(record->start_time);
        }
        std::sort(starts.begin(), starts.end());
        return starts;
    };
    struct Case {
        const char* path;
        std::function<std::pair<const Time_Line__*, SInt32>()> run;
        std::vector<double> drawn;
    };
    const Case cases[] = {
        {"duplicated row",
         [&] {
             timeline_->Get_Handle_to_row_struct(1)->selected = 1;
             timeline_->Duplicate_Selected_Time_Line_Window_Rows_Now();
             timeline_->Get_Handle_to_row_struct(1)->selected = 0;
             return std::pair<const Time_Line__*, SInt32>{timeline_, 2};
         },
         {10}},
        {"whole timeline copy",
         [&] {
             TIMELINE__Copy_Timeline_to_Timeline__ALL_contents(window_, destinationWindow_, 0);
             return std::pair<const Time_Line__*, SInt32>{destination_, 2};   // "Pass", after the destination's own row
         },
         {10}},
        {"overlaps broken into pieces",
         [&] {
             timeline_->breakOverlappingInstances(1);
             return std::pair<const Time_Line__*, SInt32>{timeline_, 1};
         },
         {10, 20}},
    };
    for (const Case& c : cases) {
        const auto [timeline, row] = c.run();
        EXPECT_EQ(drawnStarts(*timeline, row), c.drawn) << c.path;
    }
}

class TimelineAppending : public TimelineCopying {
protected:
    TimelineAppending()
    {
        fs::create_directories(folder_);
        attach(*timeline_, 36000, "source.mov");        // 60 s
        attach(*destination_, 54000, "destination.mov"); // 90 s
    }
    ~TimelineAppending() override
    {
        for (Time_Line__* timeline : {timeline_, destination_})
            DisposeWindow(timeline->source_movie_window());
        fs::remove_all(folder_);
    }
    void attach(Time_Line__& timeline, long long units, const char* file)
    {
        QTMovie* movie = Make_Blank_Movie(folder_ / file, units);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline.set_source_movie_window(movieWindow);
        timeline.Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::adopt(movie);
        Initialise_Code_Instance_Attached_Movie_Times(timeline);
    }
    double destinationMovieSeconds() const
    {
        Movie movie = destination_->Get_Source_QuickTime_Movie();
        return static_cast<double>(GetMovieDuration(movie)) / GetMovieTimeScale(movie);
    }

    fs::path folder_ = fs::temp_directory_path() / ("qm_timeline_append_" + std::to_string(getpid()));
};

TEST_F(TimelineAppending, TheSourceInstancesLandAfterTheDestinationsMovie)
{
    name(*timeline_, 1, "Pass");
    add(*timeline_, 1, 10, 20, false);
    EXPECT_EQ(TIMELINE__Append_timeline_to_timeline(window_, destinationWindow_), 0);
    EXPECT_DOUBLE_EQ(destinationMovieSeconds(), 150);
    const SInt32 pass = destination_->Get_Row_with_category_Name_cf(text("Pass").get());
    ASSERT_GT(pass, 0);
    EXPECT_EQ(visibleTimes(*destination_, pass), (Times{{100, 110}}));
    EXPECT_EQ(timeline_->append_time_offset(), 0);
}

// Appends on their own and appends as the passes of one combination: each shifts by the
// destination's length before it and holds every instance of the destination to the grown movie,
// also copies beyond it and an instance added between appends; the source is held to its own
// movie or longer fake duration.
class TimelineAppendingPasses : public TimelineAppending, public testing::WithParamInterface<bool> {};

TEST_P(TimelineAppendingPasses, ShiftByTheLengthBeforeAndHoldInstancesToTheGrownMovie)
{
    constexpr double kGap = Time_Line__::kMovieEdgeMargin;
    std::optional<Timeline_Appender> combination;
    if (GetParam())
        combination.emplace(*destination_);
    const auto append = [&] {
        EXPECT_EQ(TIMELINE__Append_timeline_to_timeline(window_, destinationWindow_, combination ? &*combination : nullptr), 0);
    };
    name(*timeline_, 1, "Pass");
    name(*timeline_, 2, "Shot");
    add(*timeline_, 1, 10, 20, false);
    add(*timeline_, 2, 50, 190, false);
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(200);
    name(*destination_, 1, "Pass");
    add(*destination_, 1, 80, 200, false);
    append();
    append();
    add(*destination_, 1, 0, 500, false);
    append();

    EXPECT_DOUBLE_EQ(destinationMovieSeconds(), 270);
    EXPECT_EQ(destination_->movie_duration(), 270);
    EXPECT_EQ(names(*destination_), (std::vector<std::string>{"Pass", "Shot", "code 003"}));
    Times pass = visibleTimes(*destination_, 1);
    std::sort(pass.begin(), pass.end());
    EXPECT_EQ(pass, (Times{{kGap, 270 - kGap}, {80, 150 - kGap}, {100, 110}, {160, 170}, {220, 230}}));
    EXPECT_EQ(visibleTimes(*destination_, 2), (Times{{140, 210 - kGap}, {200, 270 - kGap}, {260, 400}}));
}

INSTANTIATE_TEST_SUITE_P(OwnOrShared, TimelineAppendingPasses, testing::Bool());

TEST_F(TimelineAppending, ASourceMovieOfNoDurationOrAMissingWindowChangesNothing)
{
    add(*timeline_, 1, 10, 20, false);
    const SInt32 rows = destination_->Number_Code_Rows();
    EXPECT_EQ(TIMELINE__Append_timeline_to_timeline(nullptr, destinationWindow_), -3);
    EXPECT_EQ(TIMELINE__Append_timeline_to_timeline(window_, nullptr), -4);
    DisposeWindow(destination_->source_movie_window());
    EXPECT_EQ(TIMELINE__Append_timeline_to_timeline(window_, destinationWindow_), -9);
    attach(*destination_, 54000, "again.mov");
    timeline_->Get_Source_Movie_Class()->qt_movie = CFRef<QTMovie*>::adopt(Make_Blank_Movie(folder_ / "empty.mov", 0));
    EXPECT_EQ(TIMELINE__Append_timeline_to_timeline(window_, destinationWindow_), -1);
    EXPECT_DOUBLE_EQ(destinationMovieSeconds(), 90);
    EXPECT_EQ(destination_->Number_Code_Rows(), rows);
}

TEST_F(TimelineCopying, PackageCopiesTakeThePropertyListAndTextFilesOnly)
{
    const fs::path folder = fs::temp_directory_path() / ("qm_package_copy_" + std::to_string(getpid()));
    const fs::path from = folder / "from.pkg";
    const fs::path to = folder / "to.pkg";
    fs::create_directories(from);
    fs::create_directories(to);
    for (const char* file : {"a.plist", "b.txt", "c.mov", "d.plist.bak"})
        std::ofstream(from / file) << file;
    EXPECT_EQ(PACKAGE__TIMELINE__Copy_plist_and_text_files_from_to_timeline_packages(window_, destinationWindow_), 0);
    EXPECT_TRUE(fs::is_empty(to));

    const auto folderURL = [](const fs::path& path) {
        return CFStringCreateMutableCopy(nullptr, 0, text(("file://" + path.string() + "/").c_str()).get());
    };
    timeline_->timeline_file().url_parent_PATH_cf = folderURL(from);
    destination_->timeline_file().url_parent_PATH_cf = folderURL(to);
    EXPECT_EQ(PACKAGE__TIMELINE__Copy_plist_and_text_files_from_to_timeline_packages(window_, destinationWindow_), 0);
    std::vector<std::string> copied;
    for (const auto& item : fs::directory_iterator(to))
        copied.push_back(item.path().filename().string());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"a.plist", "b.txt"}));
    EXPECT_EQ(PACKAGE__TIMELINE__Copy_plist_and_text_files_from_to_timeline_packages(nullptr, destinationWindow_),
              kCopyNoSourceWindow);
    fs::remove_all(folder);
}

TEST_F(TimelineCopying, MergingTakesTheRowsWithSelectedInstancesIntoANewTimeline)
{
    EXPECT_EQ(Merge_timeline_windows(), -2);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "At least one instance needs to be selected.");
    name(*timeline_, 1, "Pass");
    name(*timeline_, 2, "Shot");
    add(*timeline_, 1, 1, 2, true);
    add(*timeline_, 1, 3, 4, false);
    add(*timeline_, 2, 5, 6, false);
    EXPECT_EQ(Merge_timeline_windows(), 0);
    const WindowRef merged = Front_Window_Of_Type(TIMELINE_WINDOW);
    ASSERT_NE(merged, window_);
    ASSERT_NE(merged, destinationWindow_);
    Time_Line__* timeline = Class_TiLi(merged);
    EXPECT_EQ(names(*timeline), (std::vector<std::string>{"Pass"}));
    EXPECT_EQ(visibleTimes(*timeline, 1), (Times{{1, 2}}));
    EXPECT_EQ(timeline->view_start(), 0);
    EXPECT_EQ(timeline->view_end(), 2);
    delete timeline;
}

TEST_F(TimelineCopying, ACancelledMergeClosesTheHalfMadeTimelineAndLeavesTheOthers)
{
    name(*timeline_, 1, "Pass");
    add(*timeline_, 1, 1, 2, true);
    destination_->set_changed_since_save(0);
    const std::vector<std::string> before = names(*destination_);
    const std::vector<std::string> source = names(*timeline_);
    const SInt32 timelines = Count_Windows_of_Type(TIMELINE_WINDOW);
    CancellingProgress progress;
    EXPECT_EQ(Merge_timeline_windows(), 0);
    EXPECT_GT(progress.windowsSeen, 0);
    EXPECT_EQ(Count_Windows_of_Type(TIMELINE_WINDOW), timelines) << "no merged timeline is left";
    EXPECT_EQ(names(*timeline_), source);
    EXPECT_EQ(names(*destination_), before);
    EXPECT_EQ(destination_->changed_since_save(), 0);
    EXPECT_TRUE(testsupport::scriptedPrompts().shown().empty() ||
                testsupport::scriptedPrompts().shown().back().alert.messageText.find("save") == std::string::npos)
        << "no save question for the half-made merge";
}

TEST(TimelineMerging, WithoutATimelineWindowTheMergeSaysSo)
{
    EXPECT_EQ(Merge_timeline_windows(), -1);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText,
              "At least one Timeline window need to be open for this procedure.");
}

TEST_F(TimelineCopying, ACopyWithoutTheMovieKeepsEveryInstanceWithTheWholeTimeAxisInView)
{
    name(*timeline_, 1, "Pass");
    add(*timeline_, 1, 1, 2, false);
    add(*timeline_, 1, 30, 40, true);
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(90);   // recorded beyond the last instance
    SelectWindow(window_);
    const WindowRef copyWindow = TIMELINE_Create_timeline_without_a_movie__1009();
    ASSERT_NE(copyWindow, nullptr);
    ASSERT_NE(copyWindow, window_);
    Time_Line__* copy = Class_TiLi(copyWindow);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get_Source_Movie_Class(), nullptr);
    EXPECT_EQ(names(*copy), names(*timeline_));
    EXPECT_EQ(visibleTimes(*copy, 1), (Times{{1, 2}, {30, 40}}));
    double start = -1, play = -1, end = -1;
    copy->Get_Movie_Times(start, play, end);
    EXPECT_EQ((std::array{start, play, end}), (std::array{0.0, 0.0, 90.0}));
    delete copy;
}

TEST(TimelineWithoutMovie, WithoutATimelineWindowTheCopySaysSo)
{
    EXPECT_EQ(TIMELINE_Create_timeline_without_a_movie__1009(), nullptr);
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "Please open a timeline.");
}
