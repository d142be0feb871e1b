#include "core/cocoa_extensions.h"
#include "core/window_types.h"
#include "objects/older_timeline.h"
#include "objects/timeline_fixture.h"
#include "platform/cf/plist.h"
#include "model/timeline/instance.h"
#include "model/timeline/timeline_dictionary.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

using testsupport::cfText;

namespace fs = std::filesystem;

namespace {

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string("(nil)");
}

template <typename T>
T* at(NSArray* array, CFIndex index)
{
    return static_cast<T*>(const_cast<void*>(CFArrayGetValueAtIndex(array, index)));
}

// The fixture's timeline ("Goal", "Shot", "Goal") through the older objects.
class OlderTimeline : public WrappedTimeline {
protected:
    OlderTimeline() : older_(Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_)) {}

    TimelineInstance_XB* add(UInt32 row, double start, double end)
    {
        return older_->f_rowAtIndex(row)->f_addInstanceWithStartTime_andEndTime_makeRoom(start, end, false);
    }

    Timeline_XB* older_;
};

TEST_F(OlderTimeline, TimelinesAndRowsAreFoundByEveryLookup)
{
    struct TimelineCase {
        const char* lookup;
        std::function<Timeline_XB*()> find;
        bool found;
    };
    const TimelineCase timelines[] = {
        {"window", [&] { return Timeline_XB::f_timelineWithWindowRef(window_); }, true},
        {"unique id", [&] { return Timeline_XB::f_timelineWithUniqueId(older_->p_uniqueId()); }, true},
        {"unknown id", [&] { return Timeline_XB::f_timelineWithUniqueId(CFSTR("no such id")); }, false},
        {"nil id", [&] { return Timeline_XB::f_timelineWithUniqueId(nullptr); }, false},
        {"front", [&] { return Timeline_XB::f_timelineAtFront(); }, true},
        {"all open, hidden included", [&] {
             NSArray* all = Timeline_XB::f_allOpenTimelines();
             return CFArrayGetCount(all) == 1 ? at<Timeline_XB>(all, 0) : nullptr;
         }, true},
        {"null timeline", [&] { return Timeline_XB::f_timelineWithUnderlyingTimeline(nullptr); }, false},
    };
    for (const TimelineCase& c : timelines) {
        Timeline_XB* found = c.find();
        EXPECT_EQ(found != nullptr, c.found) << c.lookup;
        if (found) {
            EXPECT_TRUE(found->isEqual(older_)) << c.lookup;
            EXPECT_EQ(found->p_underlyingTimeline(), timeline_) << c.lookup;
        }
    }

    struct RowCase {
        const char* lookup;
        std::function<TimelineRow_XB*()> find;
        std::optional<UInt32> index;
    };
    const RowCase rows[] = {
        {"index 0", [&] { return older_->f_rowAtIndex(0); }, 0},
        {"index 2", [&] { return older_->f_rowAtIndex(2); }, 2},
        {"index beyond", [&] { return older_->f_rowAtIndex(3); }, std::nullopt},
        {"name", [&] { return older_->f_rowWithName(CFSTR("Shot")); }, 1},
        {"first of two names", [&] { return older_->f_rowWithName(CFSTR("Goal")); }, 0},
        {"other letter case", [&] { return older_->f_rowWithName(CFSTR("goal")); }, std::nullopt},
        {"created", [&] { return older_->f_rowWithName_createIfNotFound(CFSTR("Corner"), true); }, 3},
        {"created earlier", [&] { return older_->f_rowWithName_createIfNotFound(CFSTR("Corner"), true); }, 3},
    };
    for (const RowCase& c : rows) {
        TimelineRow_XB* found = c.find();
        ASSERT_EQ(found != nullptr, c.index.has_value()) << c.lookup;
        if (found)
            EXPECT_EQ(found->p_rowIndex(), *c.index) << c.lookup;
    }
    EXPECT_EQ(older_->p_numRows(), 4u);
    EXPECT_EQ(text(older_->f_rowAtIndex(3)->p_rowName()), "Corner");
}

TEST_F(OlderTimeline, RowsAndInstancesReadAndEditTheModel)
{
    TimelineRow_XB* shot = older_->f_rowAtIndex(1);
    TimelineInstance_XB* first = add(1, 10, 20);
    TimelineInstance_XB* reversed = add(1, 40, 30);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(add(1, 50, 50), nullptr);   // too short for the model
    EXPECT_EQ(reversed->p_startTime(), 30);
    EXPECT_EQ(reversed->p_duration(), 10);
    EXPECT_EQ(reversed->p_instanceNumber(), reversed->p_instanceIndex() + 1);
    EXPECT_EQ(text(first->p_code()), "Shot");
    first->setP_code(CFSTR("Goal"));
    EXPECT_EQ(text(first->p_code()), "Shot");

    timeline_->set_changed_since_save(0);
    EXPECT_EQ(first->f_addLabel(KQInstanceLabel::labelWithName(CFSTR("left"))), 0u);
    EXPECT_EQ(first->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("header"), CFSTR("kind"))), 1u);
    EXPECT_EQ(timeline_->changed_since_save(), 1);
    EXPECT_EQ(first->p_numLabels(), 2u);
    EXPECT_EQ(text(first->f_labelAtIndex(1)->group()), "kind");
    first->f_replaceLabelAtIndex_withLabel(0, KQInstanceLabel::labelWithName(CFSTR("right")));
    EXPECT_EQ(text(at<KQInstanceLabel>(first->p_allLabels(), 0)->name()), "right");
    first->f_removeLabelAtIndex(0);
    EXPECT_EQ(first->p_numLabels(), 1u);

    first->setP_instanceNote(CFSTR("through the middle"));
    EXPECT_EQ(text(first->p_instanceNote()), "through the middle");
    first->setP_selected(true);
    EXPECT_TRUE(older_->f_anyInstanceIsSelected());
    first->setP_creationTimeFlag(123.5);
    EXPECT_EQ(first->p_creationTimeFlag(), 123.5);

    EXPECT_EQ(shot->p_numInstances(), 2u);
    shot->f_removeInstance(first);
    EXPECT_EQ(shot->p_numInstances(), 1u);
    EXPECT_EQ(CFArrayGetCount(older_->p_allInstances()), 1);

    shot->setP_colour(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    EXPECT_EQ(kq_RGBColor(shot->p_colour()).red, 65535);
    TimelineRow_XB* faint = older_->f_appendNewRowWithName_andColour(CFSTR("Faint"), NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 0.01));
    EXPECT_EQ(kq_RGBColor(faint->p_colour()).green, timeline_->default_row_colour().green);
    EXPECT_NE(kq_RGBColor(older_->f_appendNewRow()->p_colour()).green, timeline_->default_row_colour().green);
    older_->f_moveRow_to(1, 4);
    EXPECT_EQ(text(older_->f_rowAtIndex(4)->p_rowName()), "Shot");
    EXPECT_EQ(text(older_->f_rowAtIndex(1)->p_rowName()), "Goal");
}

TEST_F(OlderTimeline, RewindKeepsTheSpanOfTheView)
{
    timeline_->set_c_FAKE_Source_Movie_DURATION_secs(600);
    double start = 30;
    double play = 50;
    double end = 90;
    timeline_->Set_Movie_Times(start, play, end, 0);
    older_->f_rewind();
    timeline_->Get_Movie_Times(start, play, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(play, 0);
    EXPECT_EQ(end, 60);
}

TEST_F(OlderTimeline, PersistentInstanceIsFoundAgainAfterEditsAndLostWithItsTimeline)
{
    for (double start : {100.0, 200.0, 300.0})
        add(0, start, start + 5);
    TimelineInstance_XB* kept = add(0, 400, 405);
    CFRef<PersistentTimelineInstance_XB*> persistent = CFRef<PersistentTimelineInstance_XB*>::retain(kept->f_persistentInstance());
    ASSERT_TRUE(persistent);

    // Earlier instances added and the row sorted: the instance moves to another slot.
    add(0, 10, 15);
    add(0, 20, 25);
    timeline_->Sort_Row_Instances_by_start_time(1);
    struct Step {
        const char* edit;
        std::function<void()> apply;
        std::optional<UInt32> row;   // nullopt: not found
    };
    const Step steps[] = {
        {"sorted", [] {}, 0},
        {"row moved far", [&] { older_->f_moveRow_to(0, 2); }, 2},
        {"row moved near", [&] { older_->f_moveRow_to(2, 1); }, 1},
        {"deleted", [&] { older_->f_rowAtIndex(1)->f_removeInstance(persistent->f_timelineInstance()); }, std::nullopt},
    };
    for (const Step& step : steps) {
        step.apply();
        TimelineInstance_XB* found = persistent->f_timelineInstance();
        ASSERT_EQ(found != nullptr, step.row.has_value()) << step.edit;
        if (!found)
            continue;
        EXPECT_EQ(found->p_rowIndex(), *step.row) << step.edit;
        EXPECT_EQ(found->p_startTime(), 400) << step.edit;
        EXPECT_EQ(found->p_instanceIndex(), 5u) << step.edit;
    }

    TimelineInstance_XB* other = older_->f_rowAtIndex(1)->f_instanceAtIndex(0);
    CFRef<PersistentTimelineInstance_XB*> second = CFRef<PersistentTimelineInstance_XB*>::retain(other->f_persistentInstance());
    ASSERT_NE(second->f_timelineInstance(), nullptr);
    closeWindow();
    EXPECT_EQ(second->f_timelineInstance(), nullptr);
    EXPECT_EQ(older_->p_numRows(), 0u);
    EXPECT_EQ(older_->p_uniqueId(), nullptr);
    EXPECT_EQ(CFArrayGetCount(older_->p_allInstances()), 0);
    EXPECT_EQ(other->p_startTime(), 0);
    EXPECT_FALSE(older_->p_window()->p_exists());
    EXPECT_EQ(CFArrayGetCount(Timeline_XB::f_allOpenTimelines()), 0);
}

TEST_F(OlderTimeline, PackageFolderIsRecognisedByItsExactExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/games/Final.GZpkg/Final.tl", "/games/Final.GZpkg/"},
        {"/games/Final.WQpkg/Final.tl", "/games/Final.WQpkg/"},
        {"/games/Final.gzpkg/Final.tl", nullptr},
        {"/games/Final/Final.tl", nullptr},
        {"/games.GZpkg/Final/Final.tl", nullptr},
    };
    for (const auto& [path, package] : cases) {
        auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, cfText(path).get(), kCFURLPOSIXPathStyle, false));
        CFURLRef found = Timeline_XB::packageURLForTimelineURL(url.get());
        if (!package) {
            EXPECT_EQ(found, nullptr) << path;
            continue;
        }
        ASSERT_NE(found, nullptr) << path;
        EXPECT_EQ(text(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(found, kCFURLPOSIXPathStyle)).get()) + "/", package)
            << path;
    }
}

// Timeline files in a temporary folder, removed with the fixture.
class OlderTimelineFiles : public OlderTimeline {
protected:
    OlderTimelineFiles() { fs::create_directories(folder_); }
    ~OlderTimelineFiles() override { fs::remove_all(folder_); }

    // A timeline file of one row holding the number of instances.
    fs::path write(const std::string& name, SInt32 instances)
    {
        Time_Line__ made;
        made.AddNRows(1);
        for (SInt32 n = 0; n < instances; ++n)
            made.Add_Instance(1, 1 + 2 * n, 2 + 2 * n, 0, 0);
        auto dictionary = CFRef<CFDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(&made));
        auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, dictionary.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
        const fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(CFDataGetBytePtr(data.get())), CFDataGetLength(data.get()));
        return file;
    }

    const fs::path folder_ = fs::path(testing::TempDir()) / ("older-timeline-" + std::to_string(getpid()));
};

TEST_F(OlderTimelineFiles, FullOpeningGivesTheTimelineOfTheFileAskedFor)
{
    // An open timeline whose path begins the new file's path is not taken for it.
    const auto first = cfText(write("Match", 1).string());
    const auto second = cfText(write("Match.TLcodes", 3).string());
    Timeline_XB* shorter = Timeline_XB::f_timelineWithFilePath_lazyLoad_tryFindExisting(first.get(), false, false);
    ASSERT_NE(shorter, nullptr);
    Timeline_XB* longer = Timeline_XB::f_timelineWithFilePath_lazyLoad_tryFindExisting(second.get(), false, false);
    ASSERT_NE(longer, nullptr);
    EXPECT_EQ(text(longer->p_filePath()), text(second.get()));
    EXPECT_EQ(longer->f_rowAtIndex(0)->p_numInstances(), 3u);
    shorter->f_destroy();
    longer->f_destroy();
}

TEST_F(OlderTimelineFiles, TimelineFileOpensHiddenThenFully)
{
    const fs::path file = write("Match.TLcodes", 1);
    const auto path = cfText(file.string());

    CFRef<Timeline_XB*> lazy = CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithFilePath_lazyLoad_tryFindExisting(path.get(), true, true));
    ASSERT_TRUE(lazy);
    EXPECT_FALSE(lazy->p_isFullyOpen());
    EXPECT_FALSE(lazy->p_window()->p_visible());
    EXPECT_EQ(text(lazy->p_filePath()), file.string());
    EXPECT_EQ(lazy->f_rowAtIndex(0)->p_numInstances(), 1u);
    // A hidden timeline is not found again: the visible one is.
    CFRef<Timeline_XB*> again = CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithFilePath_lazyLoad_tryFindExisting(path.get(), true, true));
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isEqual(lazy.get()));
    again = {};

    lazy->f_openFully();
    EXPECT_TRUE(lazy->p_isFullyOpen());
    EXPECT_EQ(text(lazy->p_filePath()), file.string());
    EXPECT_EQ(lazy->f_rowAtIndex(0)->p_numInstances(), 1u);
    lazy->p_window()->setP_visible(true);
    CFRef<Timeline_XB*> found = CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithFilePath_lazyLoad_tryFindExisting(path.get(), false, true));
    EXPECT_TRUE(found->isEqual(lazy.get()));
    lazy->f_destroy();
    EXPECT_EQ(lazy->p_underlyingTimeline(), nullptr);
}

TEST_F(OlderTimeline, WindowObjectsFollowTheirWindow)
{
    CarbonWindow_XB* window = older_->p_window();
    EXPECT_TRUE(window->isEqual(CarbonWindow_XB::f_carbonWindowWithWindowRef(window_)));
    EXPECT_FALSE(window->isEqual(older_));
    EXPECT_EQ(window->p_delegate(), older_);
    EXPECT_FALSE(window->p_visible());
    NSArray* hidden = CarbonWindow_XB::f_allCarbonWindowsOfType(TIMELINE_WINDOW);
    ASSERT_EQ(CFArrayGetCount(hidden), 1);
    EXPECT_TRUE(at<CarbonWindow_XB>(hidden, 0)->isEqual(window));
    EXPECT_EQ(CFArrayGetCount(CarbonWindow_XB::f_allCarbonWindowsOfType(TIMELINE_WINDOW + 1000)), 0);

    window->setP_windowTitle(CFSTR("Final"));
    EXPECT_EQ(text(window->p_windowTitle()), "Final");
    const NSRect frame = NSMakeRect(100, 200, 700, 300);
    window->setP_windowFrame(frame);
    const NSRect placed = window->p_windowFrame();
    EXPECT_EQ(placed.origin.x, frame.origin.x);
    EXPECT_EQ(placed.origin.y, frame.origin.y);
    EXPECT_EQ(placed.size.width, frame.size.width);
    EXPECT_EQ(placed.size.height, frame.size.height);

    const Rect bounds{100, 100, 200, 300};
    WindowRef plain = nullptr;
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, kWindowNoAttributes, &bounds, &plain), noErr);
    CarbonWindow_XB* other = CarbonWindow_XB::f_carbonWindowWithWindowRef(plain);
    EXPECT_TRUE(other->p_exists());
    other->f_destroyWindow();
    EXPECT_FALSE(other->p_exists());
    EXPECT_EQ(other->p_underlyingWindowRef(), nullptr);
    EXPECT_EQ(other->p_windowTitle(), nullptr);
}

TEST(CarbonWindowRects, ConvertBetweenTheTwoScreenSystems)
{
    platform::FixedScreens screens{{{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 878)}}};
    platform::setScreenService(&screens);
    const NSRect cocoa = ScreenNSRectFromUnflippedScreenRect_XB(Rect{100, 50, 400, 650});
    EXPECT_EQ(cocoa.origin.x, 50);
    EXPECT_EQ(cocoa.origin.y, 500);
    EXPECT_EQ(cocoa.size.width, 600);
    EXPECT_EQ(cocoa.size.height, 300);
    struct Case {
        NSRect cocoa;
        Rect carbon;
    };
    for (const Case& c : {Case{cocoa, Rect{100, 50, 400, 650}}, Case{NSMakeRect(10.7, 20.2, 100.6, 50.9), Rect{828, 10, 878, 110}}}) {
        const Rect r = ScreenRectFromFlippedScreenNSRect_XB(c.cocoa);
        EXPECT_EQ(r.top, c.carbon.top);
        EXPECT_EQ(r.left, c.carbon.left);
        EXPECT_EQ(r.bottom, c.carbon.bottom);
        EXPECT_EQ(r.right, c.carbon.right);
    }
    platform::setScreenService(nullptr);
}

// An instance that answers two labels, of which the second is missing.
class SparseInstance : public Instance_XB {
public:
    UInt32 p_numLabels() const override { return 2; }
    KQInstanceLabel* f_labelAtIndex(NSUInteger index) const override
    {
        return index == 0 ? KQInstanceLabel::labelWithName(CFSTR("only")) : nullptr;
    }
    CFTypeID typeID() const override { return 0; }
};

TEST(AbstractInstance, AllLabelsLeavesOutMissingOnesAndTheRestAnswerEmpty)
{
    auto* instance = new SparseInstance;
    EXPECT_EQ(CFArrayGetCount(instance->p_allLabels()), 1);
    EXPECT_EQ(instance->p_startTime(), 0);
    EXPECT_EQ(instance->p_code(), nullptr);
    instance->release();
}

}  // namespace
