// The timeline of a movie made from a preparation list: where each clip's instance lies once the
// still frames before clips are counted in, merged clips, rows, labels and notes.
#include "movie/prep_items.h"

#include "core/window_services.h"
#include "objects/timeline_wrappers.h"
#include "support/scoped_preference.h"
#include "model/timeline/time_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Clip {
    double start, end;
    const char* row = "Pass";
    bool drawing = false;
};

// The spans of every instance of every row, rows in order.
std::vector<std::pair<double, double>> spans(Time_Line__& timeline)
{
    std::vector<std::pair<double, double>> found;
    KQTimelineWrapper::wrap(&timeline)->eachInstance([&found](KQTimelineInstanceWrapper* instance, bool&) {
        found.emplace_back(instance->startTime(), instance->endTime());
    });
    return found;
}

class MadeMovieTimeline : public testing::Test {
protected:
    MadeMovieTimeline() : stills_(CFSTR("Movies"), CFSTR("duration_of_text_movies_for_instances")) {}
    ~MadeMovieTimeline() override
    {
        for (Time_Line__* timeline : made_) {
            timeline->set_changed_since_save(0);
            WINDOW__Close_Dispose_Window(timeline->window_ref());
        }
    }

    // A new hidden timeline, closed after the test.
    Time_Line__& newTimeline()
    {
        KQTimelineWrapper* wrapper = KQTimelineWrapper::createNewTimeline();
        made_.push_back(wrapper->timeline());
        return *wrapper->timeline();
    }

    PREP_Item___ITEM_class& add(PREP_ITEM__Super_Class__& list, const Clip& clip)
    {
        PREP_Item___ITEM_class& item = *list.Item(list.PREP_ITEM__Add_Item());
        item.c_start_secs = clip.start;
        item.c_end_secs = clip.end;
        item.c_is_drawing_item = clip.drawing ? 1 : 0;
        item.c_row_Name_cf =
            CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, CFRef<CFStringRef>::adopt(
                                                                                       CFStringCreateWithUTF8(clip.row))
                                                                                       .get()));
        return item;
    }

    ScopedPreference stills_;
    std::vector<Time_Line__*> made_;
};

TEST_F(MadeMovieTimeline, ClipsFollowEachOtherWithTheirStillFramesAndContinuedClipsMerge)
{
    const struct {
        const char* name;
        bool staticText;
        std::vector<Clip> clips;
        std::vector<std::pair<double, double>> expected;
    } cases[] = {
        {"plain clips", false, {{10, 13}, {20, 25}}, {{0, 3}, {3, 8}}},
        {"a static text frame of 2 s before each", true, {{10, 13}, {20, 25}}, {{0, 5}, {5, 12}}},
        {"a clip continued by a drawing and a clip", false, {{10, 13}, {13, 13, "Pass", true}, {13, 15}},
         {{0, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stills_.setDouble(2.6);
        PREP_ITEM__Super_Class__ list;
        list.c_add_Static_TEXT_movies = c.staticText ? 1 : 0;
        for (const Clip& clip : c.clips)
            add(list, clip);
        Time_Line__& timeline = newTimeline();
        ASSERT_EQ(list.PREP_ITEM__DB__Add_Instances_to_Timeline_AccountingForPictures(timeline.window_ref(), 0, 0, 600,
                                                                                     false),
                  0);
        EXPECT_EQ(spans(timeline), c.expected);
    }
}

TEST_F(MadeMovieTimeline, RowsLabelsAndNotesComeFromTheItems)
{
    PREP_ITEM__Super_Class__ list;
    PREP_Item___ITEM_class& pass = add(list, {0, 2, "Pass"});
    const void* path[] = {CFSTR("A"), CFSTR("Players")};
    const auto labels = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
    pass.c_label_groups.GArray_Append_Item(labels.get());
    pass.c_free_texts.GArray_Append_Item(CFSTR("first"));
    pass.c_free_texts.GArray_Append_Item(CFSTR(""));
    pass.c_free_texts.GArray_Append_Item(CFSTR("second"));
    add(list, {4, 5, "Shot"});

    Time_Line__& timeline = newTimeline();
    ASSERT_EQ(list.PREP_ITEM__DB__Add_Instances_to_Timeline_AccountingForPictures(timeline.window_ref(), 0, 0, 600, true),
              0);
    KQTimelineWrapper* made = KQTimelineWrapper::wrap(&timeline);
    KQTimelineRowWrapper* first = made->rowWithName(CFSTR("Pass"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(made->rowWithName(CFSTR("Shot")), nullptr);
    EXPECT_EQ(spans(timeline), (std::vector<std::pair<double, double>>{{0, 2}, {2, 3}}));
    KQTimelineInstanceWrapper* instance = first->instanceAtIndex(0);
    EXPECT_EQ(CFStringToUTF8(instance->transcription()), "first second");
    ASSERT_EQ(CFArrayGetCount(instance->labels()), 1);
    const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(instance->labels(), 0));
    EXPECT_EQ(CFStringToUTF8(label->name()), "A");
    EXPECT_EQ(CFStringToUTF8(label->group()), "Players");
    EXPECT_EQ(list.PREP_ITEM__DB__Add_Instances_to_Timeline_AccountingForPictures(nullptr, 0, 0, 600, true), -1);
}

}  // namespace
