#include "core/cocoa_extensions.h"
#include "movie/movie_board.h"
#include "moviewindow/source/source_movie_window.h"
#include "objects/timeline_fixture.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/services/notification_center.h"
#include "timeline/blank_movie.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/timeline_undo.h"
#include "ui/windows/window_timeline.h"
#include "timeline/window/timeline_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

class TimelineWrappers : public WrappedTimeline {
protected:
    TimelineWrappers()
    {
        first_ = row(2)->addInstanceWithStartTime_endTime_makeRoom(10, 20, false);
        second_ = row(2)->addInstanceWithStartTime_endTime_makeRoom(30, 40, false);
    }

    KQTimelineInstanceWrapper* first_ = nullptr;
    KQTimelineInstanceWrapper* second_ = nullptr;
};

TEST_F(TimelineWrappers, RowsAndInstancesAreFoundByNumberNameAndUniqueId)
{
    struct Case {
        const char* lookup;
        std::function<KQTimelineRowWrapper*()> find;
        std::optional<SInt32> rowNum;   // nullopt: nothing found
    };
    const Case cases[] = {
        {"index 0", [&] { return wrapper_->rowAtIndex(0); }, 1},
        {"index 2", [&] { return wrapper_->rowAtIndex(2); }, 3},
        {"name Shot", [&] { return wrapper_->rowWithName(CFSTR("Shot")); }, 2},
        {"first of two names", [&] { return wrapper_->rowWithName(CFSTR("Goal")); }, 1},
        {"other letter case", [&] { return wrapper_->rowWithName(CFSTR("goal")); }, std::nullopt},
        {"unknown name", [&] { return wrapper_->rowWithName(CFSTR("Corner")); }, std::nullopt},
        {"nil name", [&] { return wrapper_->rowWithName(nullptr); }, std::nullopt},
    };
    for (const Case& c : cases) {
        KQTimelineRowWrapper* found = c.find();
        if (!c.rowNum) {
            EXPECT_EQ(found, nullptr) << c.lookup;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.lookup;
        EXPECT_EQ(found->rowNum(), *c.rowNum) << c.lookup;
        EXPECT_EQ(found->rowIndex(), NSUInteger(*c.rowNum - 1)) << c.lookup;
        EXPECT_EQ(found->row(), timeline_->Get_Handle_to_row_struct(*c.rowNum)) << c.lookup;
    }

    KQTimelineInstanceWrapper* byId = row(2)->instanceWithUniqueId(second_->uniqueId());
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->instanceNum(), 2);
    EXPECT_EQ(byId->instanceIndex(), 1u);
    EXPECT_EQ(byId->startTime(), 30);
    EXPECT_EQ(row(1)->instanceWithUniqueId(second_->uniqueId()), nullptr);
    EXPECT_EQ(row(2)->instanceWithUniqueId(CFSTR("no such id")), nullptr);
    EXPECT_EQ(row(2)->instanceAtIndex(0)->instance(), first_->instance());

    KQTimelineRowWrapper* unbound = KQTimelineRowWrapper::init();
    KQTimelineInstanceWrapper* unboundInstance = KQTimelineInstanceWrapper::init();
    EXPECT_EQ(unbound->rowIndex(), NSNotFound);
    EXPECT_EQ(unboundInstance->rowIndex(), NSNotFound);
    EXPECT_EQ(unboundInstance->instanceIndex(), NSNotFound);
    unbound->bindToRowNum_timeline(4, timeline_);
    EXPECT_EQ(unbound->rowNum(), 0);
    unboundInstance->bindToInstanceNum_rowNum_row_timeline(3, 2, timeline_->Get_Handle_to_row_struct(2), timeline_);
    EXPECT_EQ(unboundInstance->instance(), nullptr);
    CFRelease(unbound);
    CFRelease(unboundInstance);
}

TEST_F(TimelineWrappers, EnumerationVisitsEveryInstanceAndStops)
{
    row(1)->addInstanceWithStartTime_endTime_makeRoom(5, 6, false);
    second_->makeDeleted();
    std::vector<std::pair<SInt32, double>> seen;
    wrapper_->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
        seen.emplace_back(instance->rowNum(), instance->startTime());
    });
    const std::vector<std::pair<SInt32, double>> expected{{1, 5}, {2, 10}, {2, 36'000'000}};
    EXPECT_EQ(seen, expected);

    int visits = 0;
    wrapper_->eachInstance([&](KQTimelineInstanceWrapper*, bool& stop) { stop = ++visits == 2; });
    EXPECT_EQ(visits, 2);

    // Rows appended during the walk are visited too.
    std::vector<SInt32> rows;
    wrapper_->eachRow([&](KQTimelineRowWrapper* row, bool&) {
        rows.push_back(row->rowNum());
        if (row->rowNum() == 3)
            wrapper_->appendRow();
    });
    EXPECT_EQ(rows, (std::vector<SInt32>{1, 2, 3, 4}));
}

TEST_F(TimelineWrappers, AddingInstancesFollowsTheModelsRules)
{
    struct Case {
        double start;
        double end;
        bool makeRoom;
        std::optional<std::pair<double, double>> made;   // nullopt: refused
    };
    const Case cases[] = {
        {20, 10, false, std::pair{10.0, 20.0}},
        {20, 10, true, std::nullopt},
        {50, 50.0000005, false, std::nullopt},
        {50, 50.0000005, true, std::nullopt},
        {50, 60, true, std::pair{50.0, 60.0}},
    };
    for (const Case& c : cases) {
        const SInt32 before = timeline_->Get_Number_Of_Instances_In_row_Abs(1);
        timeline_->set_changed_since_save(0);
        KQTimelineInstanceWrapper* made = row(1)->addInstanceWithStartTime_endTime_makeRoom(c.start, c.end, c.makeRoom);
        const std::string label = std::to_string(c.start) + " " + std::to_string(c.end) + (c.makeRoom ? " room" : "");
        if (!c.made) {
            EXPECT_EQ(made, nullptr) << label;
            EXPECT_EQ(timeline_->Get_Number_Of_Instances_In_row_Abs(1), before) << label;
            continue;
        }
        ASSERT_NE(made, nullptr) << label;
        EXPECT_EQ(made->rowNum(), 1) << label;
        EXPECT_EQ(made->instanceNum(), before + 1) << label;
        EXPECT_EQ(made->startTime(), c.made->first) << label;
        EXPECT_EQ(made->endTime(), c.made->second) << label;
        EXPECT_EQ(timeline_->changed_since_save(), 1) << label;
    }
}

TEST_F(TimelineWrappers, LabelsGoThroughTheModelAndComeBackAsValues)
{
    KQInstanceLabel* passed = KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("Team A"));
    EXPECT_EQ(first_->appendLabel_eventTime(passed, 12.5), 1);
    EXPECT_EQ(passed->eventTime(), 12.5);
    EXPECT_EQ(first_->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Header"))), 2);
    EXPECT_EQ(first_->appendLabel(KQInstanceLabel::labelWithName(CFSTR("Hidden"))), 3);
    first_->instance()->labels[2]->visible = 0;

    CFArrayRef labels = first_->labels();
    ASSERT_EQ(CFArrayGetCount(labels), 2);
    auto* goal = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, 0));
    EXPECT_TRUE(goal->isEqual(passed));
    EXPECT_EQ(goal->eventTime(), 12.5);
    EXPECT_EQ(text(static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, 1))->group()), "(nil)");

    // The index counts the labels that labels() shows.
    first_->removeLabelWithIndex(1);
    labels = first_->labels();
    ASSERT_EQ(CFArrayGetCount(labels), 1);
    EXPECT_EQ(text(static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, 0))->name()), "Goal");
    EXPECT_EQ(first_->instance()->labels.size(), 2u);

    KQInstanceLabel* empty = KQInstanceLabel::labelWithName(CFSTR(""));
    EXPECT_EQ(first_->appendLabel(empty), 0);
}

TEST_F(TimelineWrappers, InstanceFieldsAndDeletion)
{
    first_->setTranscription(CFSTR("free kick"));
    EXPECT_EQ(text(first_->instanceNote()), "free kick");
    first_->setTranscription(nullptr);
    EXPECT_EQ(first_->transcription(), nullptr);
    EXPECT_EQ(first_->instanceNote(), nullptr);

    timeline_->set_changed_since_save(0);
    first_->setEventTime(4.25);
    first_->setStartTime(11);
    EXPECT_EQ(first_->eventTime(), 4.25);
    EXPECT_EQ(first_->duration(), 9);
    EXPECT_EQ(timeline_->changed_since_save(), 0);

    second_->makeDeleted();
    EXPECT_EQ(second_->startTime(), 36'000'000);
    EXPECT_EQ(second_->endTime(), 36'000'041);
    EXPECT_EQ(second_->instance()->undo_start_time, 36'000'000);
    EXPECT_EQ(second_->instance()->undo_end_time, 36'000'001);
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    EXPECT_NE(row(2)->instanceWithUniqueId(second_->uniqueId()), nullptr);
}

TEST_F(TimelineWrappers, AnImportUndoneRestoresTheTimelineBeforeIt)
{
    wrapper_->rememberUndo();
    first_->makeDeleted();
    ASSERT_EQ(timeline_->UNDO_or_REDO__from_dictionary_Item(0), 0);
    EXPECT_EQ(row(2)->instanceAtIndex(0)->startTime(), 10);
}

TEST_F(TimelineWrappers, InstanceDataCarriesThePlainValues)
{
    first_->setTranscription(CFSTR("note"));
    first_->appendLabel(KQInstanceLabel::labelWithName_group(CFSTR("Goal"), CFSTR("Team A")));
    KQInstanceData* data = first_->instanceData();
    EXPECT_EQ(data->instanceNumber(), 1u);
    EXPECT_EQ(text(data->code()), "Shot");
    EXPECT_EQ(data->startTime(), 10);
    EXPECT_EQ(data->endTime(), 20);
    EXPECT_EQ(text(data->transcription()), "note");
    EXPECT_TRUE(CFEqual(data->uniqueId(), first_->uniqueId()));
    EXPECT_EQ(CFArrayGetCount(data->labels()), 1);
    EXPECT_EQ(data->codeColor(), nullptr);
    EXPECT_NE(text(data->sourceWindowId()), "");

    row(2)->setColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    const RGBColor red = kq_RGBColor(first_->instanceData()->codeColor());
    EXPECT_EQ(red.red, 65535);
    EXPECT_EQ(red.green, 0);
}

TEST_F(TimelineWrappers, APersistentInstanceIsFoundAgainAfterASortAndNotAfterDeletionOrClosing)
{
    row(2)->addInstanceWithStartTime_endTime_makeRoom(1, 2, false);
    KQTimelinePersistentInstance* persistent = KQTimelinePersistentInstance::initWithTimelineInstance(second_);
    ASSERT_NE(persistent, nullptr);

    timeline_->Sort_Row_Instances_by_start_time(2);
    KQTimelineInstanceWrapper* found = persistent->getInstance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->instanceNum(), 3);
    EXPECT_EQ(found->startTime(), 30);

    // A deleted instance still in its row is found; once freed, it is gone.
    found->makeDeleted();
    ASSERT_NE(persistent->getInstance(), nullptr);
    timeline_->DeleteFromMemoryOutOfRangeInstancesFromTheEndOfEachRow(0);
    EXPECT_EQ(persistent->getInstance(), nullptr);

    KQTimelinePersistentInstance* other = KQTimelinePersistentInstance::initWithTimelineInstance(first_);
    ASSERT_NE(other->getInstance(), nullptr);
    closeWindow();
    EXPECT_EQ(other->getInstance(), nullptr);
    // A window made afterwards may take the old address; the reference still does not follow it.
    NSWindow* host = nullptr;
    WindowRef again = Create_new_TIMELINE_Window(0, host);
    EXPECT_EQ(other->getInstance(), nullptr);
    delete Class_TiLi(again);
    CFRelease(persistent);
    CFRelease(other);
    EXPECT_EQ(KQTimelinePersistentInstance::initWithTimelineInstance(nullptr), nullptr);
}

TEST_F(TimelineWrappers, ANewTimelineIsATimelineWindowMadeByTheTimelineWindowSide)
{
    KQTimelineWrapper* made = KQTimelineWrapper::createNewTimeline();
    ASSERT_NE(made, nullptr);
    Time_Line__* timeline = made->timeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_NE(timeline, timeline_);
    EXPECT_EQ(timelineOfWindow(timeline->window_ref()), timeline);
    delete timeline;
}

TEST_F(TimelineWrappers, TheFrontVisibleTimelineIsTheFrontmostShownTimelineWindow)
{
    EXPECT_EQ(KQTimelineWrapper::frontVisibleTimeline(), nullptr);
    EXPECT_EQ(CFArrayGetCount(KQTimelineWrapper::allTimelines()), 0);

    wrapper_->presentTimelineWithTitle(CFSTR("League import"));
    KQTimelineWrapper* front = KQTimelineWrapper::frontVisibleTimeline();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->timeline(), timeline_);
    EXPECT_EQ(text(front->title()), "League import");
    EXPECT_EQ(KQTimelineWrapper::wrapWindowRef(window_)->timeline(), timeline_);
    EXPECT_EQ(CFArrayGetCount(KQTimelineWrapper::allTimelines()), 1);

    // A window that is shown keeps its title.
    wrapper_->presentTimelineWithTitle(CFSTR("Other"));
    EXPECT_EQ(text(wrapper_->title()), "League import");
}

}  // namespace

namespace {

TEST_F(WrappedTimeline, CodingDuringACaptureStretchesATimelineWithoutMovie)
{
    struct Case {
        double start;
        double end;
        bool makeRoom;
        double fakeDuration;   // afterwards, from 100 s
    };
    const Case cases[] = {
        {110, 130, false, 130},
        {110, 130, true, 130},
        {130, 110, false, 130},   // a reversed pair ends at its later time
        {70, 90, false, 100},
    };
    for (const Case& c : cases) {
        timeline_->set_c_FAKE_Source_Movie_DURATION_secs(100);
        ASSERT_NE(row(1)->addInstanceWithStartTime_endTime_makeRoom(c.start, c.end, c.makeRoom,
                                                                     {.older_capture_recording = true}),
                  nullptr);
        EXPECT_EQ(timeline_->c_FAKE_Source_Movie_DURATION_secs(), c.fakeDuration)
            << c.start << " " << c.end << (c.makeRoom ? " room" : "");
        timeline_->Instance__Delete_All_Instances_from_memory_in_Row(1);
    }
}

TEST_F(WrappedTimeline, AnImportedTimelineIsShownOverItsWholeLengthAndAnnounced)
{
    int announced = 0;
    const auto token = NSNotificationCenter::defaultCenter()->addObserver(
        CFSTR("timeline_changed"), nullptr, [&announced](const NSNotification&) { ++announced; });
    timeline_->Add_Instance(1, 40, 250, 0, 0);
    wrapper_->updateTimelineWindowWithNewTimeline(true);
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    EXPECT_EQ(announced, 1);
    EXPECT_EQ(timeline_->c_FAKE_Source_Movie_DURATION_secs(), 250);
    EXPECT_EQ(timeline_->view_start(), 0);
    EXPECT_EQ(timeline_->view_end(), 250);
    EXPECT_EQ(timeline_->c_loading(), 0);
    EXPECT_TRUE(wrapper_->window()->isVisible());
    EXPECT_EQ(KQTimelineWrapper::frontVisibleTimeline()->timeline(), timeline_);
}

}  // namespace

namespace {

class TimelineWithMovie : public WrappedTimeline {
protected:
    TimelineWithMovie()
    {
        std::filesystem::create_directories(folder_);
        movie_ = Make_Blank_Movie(folder_ / "movie.mov", 36000);
        NSWindow* host = nullptr;
        WindowRef movieWindow = nullptr;
        Create_new_Source_Movie_Class_Window(movieWindow, host);
        timeline_->set_source_movie_window(movieWindow);
        if (Source_Movie_Class__* source = timeline_->Get_Source_Movie_Class())
            source->qt_movie = CFRef<QTMovie*>::retain(movie_);
        Initialise_Code_Instance_Attached_Movie_Times(*timeline_);
    }
    ~TimelineWithMovie() override
    {
        wrapper_->pause();
        DisposeWindow(timeline_->source_movie_window());
        CFRelease(movie_);
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("qm_wrappers_" + std::to_string(getpid()));
    QTMovie* movie_ = nullptr;
};

TEST_F(TimelineWithMovie, PlaysAndPausesItsMovieDirectlyOrThroughItsBoard)
{
    EXPECT_EQ(wrapper_->movie(), movie_);
    wrapper_->play();
    EXPECT_TRUE(wrapper_->isPlaying());
    wrapper_->pause();
    EXPECT_FALSE(wrapper_->isPlaying());

    // With a live board, the board drives the movie.
    KQMovieBoard* board = wrapper_->movieBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(wrapper_->controllingMovieBoard(), board);
    wrapper_->play();
    EXPECT_NE(board->rate(), 0);
    wrapper_->pause();
    EXPECT_EQ(board->rate(), 0);
}

TEST_F(WrappedTimeline, WithoutMovieThereIsNothingToPlay)
{
    EXPECT_EQ(wrapper_->movie(), nullptr);
    EXPECT_EQ(wrapper_->movieBoard(), nullptr);
    wrapper_->play();
    EXPECT_FALSE(wrapper_->isPlaying());
}

}  // namespace
