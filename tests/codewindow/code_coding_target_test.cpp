// Coding sessions straight on the code coding target, under a fake clock, and the instances they
// leave on a timeline.
#include "model/capture/legacy_capture_state.h"
#include "codewindow/code_coding_target.h"
#include "codewindow/coding_graph.h"
#include "core/flags.h"
#include "objects/older_timeline.h"
#include "objects/timeline_fixture.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/cf/cf.h"
#include "platform/toolbox/events.h"
#include "support/environment.h"
#include "support/scoped_preference.h"
#include "support/timeline_changes.h"
#include "model/timeline/timeline_dictionary.h"
#include "model/timeline/timeline_undo.h"
#include "ui/undo_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Times = std::pair<double, double>;

class TestDelegate : public CodeCodingModeDelegate_XB {
public:
    Timeline_XB* f_timelineBeingCoded() override { return timeline.get(); }
    double f_defaultLeadTimeForCoding() const override { return defaultLead; }
    void f_codeEndedWithoutInstance(const CWButton* button, CFStringRef reason) override
    {
        endedWithoutInstance.push_back(CFStringToUTF8(button->p_primaryName()) + ": " + CFStringToUTF8(reason));
    }

    CFRef<Timeline_XB*> timeline;
    double defaultLead = 0;
    std::vector<std::string> endedWithoutInstance;
};

struct ButtonSpec {
    double lead = 0;
    bool hasLag = false;
    double lag = 0;
    bool reactive = false;
};

class CodingSession : public WrappedTimeline {
protected:
    CodingSession()
    {
        delegate_.timeline = CFRef<Timeline_XB*>::adopt(Timeline_XB::initWithUnderlyingTimeline(timeline_));
        target_->setP_delegate(&delegate_);
        target_->setMergeOverlappingInstances(true);
    }
    ~CodingSession() override
    {
        g_CAPTURING = 0;
        g_CAPTURING_HD = 0;
    }

    CWButton* button(CFStringRef name, ButtonSpec spec = {}, CWButtonType type = CWButtonType_Code)
    {
        auto made = CFRef<CWButton*>::adopt(CWButton::init());
        made->setP_primaryName(name);
        made->setP_codeButtonType(type);
        made->setP_hasCustomLeadTime(true);
        made->setP_customLeadTime(spec.lead);
        made->setP_hasLagTime(spec.hasLag);
        made->setP_lagTime(spec.lag);
        made->setP_lagTimeIsReactive(spec.reactive);
        buttons_.push_back(made);
        return made.get();
    }

    // Coding time comes from the paused play-head, or from the older recorder's clock.
    void at(double codingTime)
    {
        clock_.advance(1);
        if (g_CAPTURING)
            g_SecondsN_start_time_of_first_movie_part = clock_.uptimeSeconds() - codingTime;
        else
            timeline_->set_view_start(codingTime);
    }
    void recording()
    {
        target_->setP_useCaptureTimeInsteadOfTimelineTime(true);
        g_CAPTURING = 1;
    }

    const CodingEffects_XB* step(std::vector<CWButton*> activated, std::vector<CWButton*> deactivated = {},
                                 std::vector<CWButton*> labels = {}, bool cutShort = false)
    {
        MutableCodingEffects_XB* effects = autoreleasedEffects();
        for (CWButton* b : activated)
            CWButtonSetAdd(effects->p_mutableActivatedCodeButtons(), b);
        for (CWButton* b : deactivated)
            CWButtonSetAdd(effects->p_mutableDeactivatedButtons(), b);
        for (CWButton* b : labels)
            CWButtonSetAdd(effects->p_mutableActivatedLabelButtons(), b);
        effects->setP_cutLagTimesShort(cutShort);
        return process(effects);
    }
    const CodingEffects_XB* process(const CodingEffects_XB* effects)
    {
        return target_->f_processEffects_inGraph_atEventTime_afterTheFactButtons(effects, graph_.get(),
                                                                                 GetCurrentEventTime(), &afterTheFact_);
    }
    MutableCodingEffects_XB* autoreleasedEffects()
    {
        MutableCodingEffects_XB* effects = MutableCodingEffects_XB::init();
        CFAutorelease(effects);
        return effects;
    }
    void link(CWButton* from, CWButton* to, CWLinkType type)
    {
        auto made = CFRef<CWLink*>::adopt(CWLink::init());
        made->setType(type);
        made->setFromButton(from);
        made->setToButton(to);
        links_.push_back(made);
        auto buttons = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const auto& b : buttons_)
            CFArrayAppendValue(buttons, b.get());
        auto links = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const auto& l : links_)
            CFArrayAppendValue(links, l.get());
        graph_ = CFRef<CodingGraph_XB*>::adopt(CodingGraph_XB::initWithCodeButtons_f_andLinks(buttons, links));
    }

    SInt32 undoEntries() const
    {
        SInt32 n = 0;
        while (timeline_->undo_manager()->Get_Dictionary_at_Array_Item(n))
            ++n;
        return n;
    }

    // The live instances of the first row with that name, by start.
    std::vector<Times> instances(CFStringRef rowName) const
    {
        std::vector<Times> found;
        if (KQTimelineRowWrapper* row = wrapper_->rowWithName(rowName)) {
            row->eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
                if (!instance->instance()->is_deleted())
                    found.emplace_back(instance->startTime(), instance->endTime());
            });
        }
        std::ranges::sort(found);
        return found;
    }
    std::vector<std::string> labelsOfFirst(CFStringRef rowName) const
    {
        std::vector<std::string> names;
        KQTimelineRowWrapper* row = wrapper_->rowWithName(rowName);
        KQTimelineInstanceWrapper* instance = row && row->instanceCount() ? row->instanceAtIndex(0) : nullptr;
        NSArray* labels = instance ? instance->labels() : nullptr;
        for (CFIndex i = 0; labels && i < CFArrayGetCount(labels); ++i) {
            const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, i));
            names.push_back(CFStringToUTF8(label->name()));
        }
        return names;
    }

    NSAutoreleasePool pool_;
    testsupport::ScopedFakeClock clock_;
    TestDelegate delegate_;
    CFRef<CodeCodingTarget_XB*> target_ = CFRef<CodeCodingTarget_XB*>::adopt(CodeCodingTarget_XB::init());
    CFRef<CodingGraph_XB*> graph_;
    std::vector<CFRef<CWButton*>> buttons_;
    std::vector<CFRef<CWLink*>> links_;
    std::optional<CWButtonSet> afterTheFact_;
};

// ---- Instance times from press times, lead and lag ----

enum class Act { Press, End, EndCutShort, HeldThenEnd };
struct Press {
    double time;
    Act act;
    double held = 0;
};
struct TimesCase {
    const char* name;
    ButtonSpec spec;
    bool recording;   // time runs on (a recording); otherwise a paused play-head
    std::vector<Press> presses;
    std::vector<Times> expected;
    bool activeAfter;
};

void PrintTo(const TimesCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstanceTimes : public CodingSession, public testing::WithParamInterface<TimesCase> {};

TEST_P(InstanceTimes, FollowPressesLeadAndLag)
{
    const TimesCase& c = GetParam();
    if (c.recording)
        recording();
    CWButton* pass = button(CFSTR("Pass"), c.spec);
    for (const Press& p : c.presses) {
        at(p.time);
        switch (p.act) {
        case Act::Press: step({pass}); break;
        case Act::End: step({}, {pass}); break;
        case Act::EndCutShort: step({}, {pass}, {}, true); break;
        case Act::HeldThenEnd:
            target_->f_button_wasHeldDownForTimeInterval(pass, p.held);
            step({}, {pass});
            break;
        }
    }
    EXPECT_EQ(instances(CFSTR("Pass")), c.expected);
    EXPECT_EQ(target_->f_hasActivatedButtons(), c.activeAfter);
}

constexpr ButtonSpec kLead2{2};
constexpr ButtonSpec kLag5{0, true, 5};
constexpr ButtonSpec kReactiveLag5{0, true, 5, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceTimes,
    testing::Values(
        TimesCase{"LeadBeforeFirstPress", kLead2, false, {{10, Act::Press}, {15, Act::End}}, {{8, 15}}, false},
        TimesCase{"LeadClampedAtZero", kLead2, false, {{1, Act::Press}, {15, Act::End}}, {{0, 15}}, false},
        TimesCase{"LagPressedAgainEndsAndRestarts", {0, true, 1}, true,
                  {{10, Act::Press}, {12, Act::Press}, {13, Act::End}}, {{10, 11}, {12, 13}}, false},
        TimesCase{"ReactiveLagExtends", kReactiveLag5, true, {{10, Act::Press}, {12, Act::Press}, {17, Act::End}},
                  {{10, 17}}, false},
        TimesCase{"LagCutShort", kLag5, true, {{10, Act::Press}, {11, Act::EndCutShort}}, {{10, 11}}, false},
        TimesCase{"LagEndedLateKeepsItsLength", kLag5, true, {{10, Act::Press}, {20, Act::End}}, {{10, 15}}, false},
        TimesCase{"HeldLongerThanLag", {0, true, 2}, true, {{10, Act::Press}, {13, Act::HeldThenEnd, 3}}, {{10, 13}},
                  false},
        TimesCase{"StillActiveWhileRecording", kLag5, true, {{10, Act::Press}}, {}, true},
        TimesCase{"PausedLagMadeAtOnce", {1, true, 5}, false, {{10, Act::Press}}, {{9, 15}}, false},
        TimesCase{"PausedLagZeroEndsAtPress", {2, true, 0}, false, {{10, Act::Press}}, {{8, 10}}, false},
        TimesCase{"NoLeadNoLagMakesNothing", {0, true, 0}, false, {{10, Act::Press}}, {}, false}),
    [](const testing::TestParamInfo<TimesCase>& info) { return info.param.name; });

// Paused, a button without lag ends where it started: no instance, and the window is told why.
TEST_F(CodingSession, ACodeEndedWhereItStartedSaysWhyItMadeNothing)
{
    CWButton* pass = button(CFSTR("Pass"));
    CWButton* shot = button(CFSTR("Shot"), kLead2);
    for (CWButton* b : {pass, shot}) {
        at(30);
        step({b});
        at(30);
        step({}, {b});
    }
    EXPECT_EQ(instances(CFSTR("Pass")), std::vector<Times>{});
    EXPECT_EQ(instances(CFSTR("Shot")), (std::vector<Times>{{28, 30}}));
    EXPECT_EQ(delegate_.endedWithoutInstance, std::vector<std::string>{"Pass: end==start"});
}

// Every step that codes reaches the observers of the timeline by one notice alone, naming the rows
// it changed; no other announcement of the timelines goes with it.
TEST_F(CodingSession, EachCodingStepIsAnnouncedByOneNotice)
{
    CWButton* pass = button(CFSTR("Pass"), kLead2);
    CWButton* shot = button(CFSTR("Shot"), kLead2);
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    int otherNotices = 0;
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto countOther = [&otherNotices](const NSNotification&) { ++otherNotices; };
    const auto listToken = centre->addObserver(timelineListNoticeName(), nullptr, countOther);
    const auto rereadToken = centre->addObserver(timelinesRereadNoticeName(), nullptr, countOther);
    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> code;
        std::vector<CFStringRef> rows;
    };
    const Case cases[] = {
        {"a code ended", [&] { at(5); step({pass}); }, [&] { at(10); step({}, {pass}); }, {CFSTR("Pass")}},
        {"a label after the fact", [] {}, [&] { at(11); step({}, {}, {fast}); }, {CFSTR("Pass")}},
        {"two codes ended at once", [&] { at(20); step({pass, shot}); },
         [&] { at(25); step({}, {pass, shot}); }, {CFSTR("Pass"), CFSTR("Shot")}},
    };
    for (const Case& c : cases) {
        c.before();
        testsupport::TimelineChanges changes;
        c.code();
        ASSERT_EQ(changes.seen.size(), 1u) << c.name;
        const TimelineChange& change = changes.seen.front();
        EXPECT_EQ(change.timeline, timeline_->window_unique_number()) << c.name;
        EXPECT_EQ(change.kinds & kTimelineChangeInstances, kTimelineChangeInstances) << c.name;
        std::vector<SInt32> expected;
        for (CFStringRef name : c.rows)
            expected.push_back(wrapper_->rowWithName(name)->rowNum());
        std::ranges::sort(expected);
        EXPECT_EQ(change.rows, expected) << c.name;
    }
    EXPECT_EQ(otherNotices, 0);
    centre->removeObserver(listToken);
    centre->removeObserver(rereadToken);
}

// ---- Rows, exclusive buttons, chains, the Command key ----

TEST_F(CodingSession, RowIsFoundOrCreatedAndColouredLikeTheButton)
{
    CWButton* shot = button(CFSTR("Shot"));
    CWButton* corner = button(CFSTR("Corner"));
    corner->setP_backgroundNSColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    at(3);
    step({shot, corner});
    const SInt32 undoLevels = undoEntries();
    at(6);
    step({}, {shot, corner});

    // One undo level for the whole step, on the timeline's own undo.
    EXPECT_EQ(undoEntries(), undoLevels + 1);
    EXPECT_EQ(g_last_undo_action, kUndoTimelineEdit);
    EXPECT_EQ(g_last_undo_Window, window_);
    EXPECT_EQ(wrapper_->rowCount(), 4u);
    EXPECT_EQ(instances(CFSTR("Shot")), (std::vector<Times>{{3, 6}}));
    EXPECT_EQ(instances(CFSTR("Corner")), (std::vector<Times>{{3, 6}}));
    const NSColor* colour = wrapper_->rowWithName(CFSTR("Corner"))->color();
    EXPECT_EQ(colour->redComponent(), 1);
    EXPECT_EQ(colour->greenComponent(), 0);
}

// A row that coding adds goes last, or, with the timeline preference, the rows are sorted by name
// (then by colour) once the step's instances are made.
TEST_F(CodingSession, NewRowsAreSortedWhenThePreferenceAsks)
{
    struct Case {
        bool sorted;
        CFStringRef first, second;   // coded in this order
        bool firstBeforeSecond;
    } cases[] = {{false, CFSTR("Yankee"), CFSTR("Bravo"), true}, {true, CFSTR("Zulu"), CFSTR("Alpha"), false}};
    double time = 1;
    for (const Case& c : cases) {
        const ScopedPreference sort(CFSTR("Timeline"), CFSTR("sort_new_timeline_rows_during_coding"), c.sorted);
        for (CFStringRef name : {c.first, c.second}) {
            CWButton* code = button(name);
            at(time);
            step({code});
            at(time + 2);
            step({}, {code});
            time += 3;
            EXPECT_EQ(instances(name).size(), 1u) << CFStringToUTF8(name);
        }
        const NSUInteger first = wrapper_->rowWithName(c.first)->rowIndex();
        const NSUInteger second = wrapper_->rowWithName(c.second)->rowIndex();
        EXPECT_EQ(first < second, c.firstBeforeSecond) << "sorted " << c.sorted;
    }
}

TEST_F(CodingSession, ExclusiveButtonEndsTheOtherAndChainsActivateTogether)
{
    CWButton* home = button(CFSTR("Home"));
    CWButton* away = button(CFSTR("Away"));
    CWButton* shot = button(CFSTR("Shot"));
    link(home, away, CWLinkType_Exclusive);
    link(away, shot, CWLinkType_Activation);

    at(1);
    process(graph_->f_effectsOfActivatingButton(home));
    at(4);
    const CodingEffects_XB* actual = process(graph_->f_effectsOfActivatingButton(away));
    EXPECT_EQ(instances(CFSTR("Home")), (std::vector<Times>{{1, 4}}));
    EXPECT_TRUE(actual->p_createdInstancesByButton().contains(home));
    EXPECT_NE(target_->activeRecordForButton(away), nullptr);
    EXPECT_NE(target_->activeRecordForButton(shot), nullptr);
    EXPECT_EQ(target_->activeRecordForButton(home), nullptr);
}

TEST_F(CodingSession, CommandKeyDiscardsTheEndedCode)
{
    CWButton* pass = button(CFSTR("Pass"));
    at(1);
    step({pass});
    target_->setModifierFlags(1u << 20);
    at(4);
    step({}, {pass});
    EXPECT_EQ(instances(CFSTR("Pass")), std::vector<Times>{});
    EXPECT_FALSE(afterTheFact_.has_value());
    EXPECT_EQ(target_->afterTheFactRecords(), nullptr);
}

// ---- Labels ----

TEST_F(CodingSession, LabelAfterTheFactReachesTheCodesJustEnded)
{
    CWButton* home = button(CFSTR("Home"));
    CWButton* away = button(CFSTR("Away"));
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    CWButton* wide = button(CFSTR("Wide"), {}, CWButtonType_Label);
    link(wide, away, CWLinkType_Exclusive);

    at(1);
    step({home, away});
    at(4);
    step({}, {home, away});
    ASSERT_TRUE(afterTheFact_.has_value());
    EXPECT_EQ(afterTheFact_->size(), 2u);

    at(5);
    const double labelTime = GetCurrentEventTime();
    step({}, {}, {fast});
    at(6);
    step({}, {}, {wide});

    EXPECT_EQ(labelsOfFirst(CFSTR("Home")), (std::vector<std::string>{"Fast"}));
    EXPECT_EQ(labelsOfFirst(CFSTR("Away")), (std::vector<std::string>{"Fast", "Wide"}));
    NSArray* labels = wrapper_->rowWithName(CFSTR("Home"))->instanceAtIndex(0)->labels();
    EXPECT_EQ(static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(labels, 0))->eventTime(), labelTime);
}

TEST_F(CodingSession, LabelPressThatAlsoEndsACodeLabelsItBeforeOrAfterTheFact)
{
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "before deactivations" : "after deactivations");
        CFStringRef name = before ? CFSTR("Before") : CFSTR("After");
        CWButton* code = button(name);
        CWButton* label = button(CFSTR("Fast"), {}, CWButtonType_Label);
        label->setP_applyLabelBeforeDeactivations(before);
        at(1);
        step({code});
        at(4);
        step({}, {code}, {label});
        EXPECT_EQ(labelsOfFirst(name), (std::vector<std::string>{"Fast"}));
    }
}

TEST_F(CodingSession, LabelWhileActiveWaitsForTheInstanceAndIdentifierOnce)
{
    CWButton* pass = button(CFSTR("Pass"));
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    CWButton* slow = button(CFSTR("Slow"), {}, CWButtonType_Label);
    at(1);
    step({pass});
    for (CWButton* label : {fast, slow}) {
        MutableCodingEffects_XB* effects = autoreleasedEffects();
        CWButtonSetAdd(effects->p_mutableActivatedLabelButtons(), label);
        effects->setP_labelIdentifier(CFSTR("speed"));
        process(effects);
    }
    at(4);
    step({}, {pass});
    EXPECT_EQ(labelsOfFirst(CFSTR("Pass")), (std::vector<std::string>{"Fast"}));
}

TEST_F(CodingSession, BlockedLabelsReachOnlyTheLastDownCode)
{
    CWButton* home = button(CFSTR("Home"));
    CWButton* away = button(CFSTR("Away"));
    home->setP_blockLabels(true);
    home->setP_blockLabelsUnlessLastDown(true);
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    CWButton* wide = button(CFSTR("Wide"), {}, CWButtonType_Label);
    at(1);
    step({home});
    step({}, {}, {fast});
    at(2);
    step({away});
    step({}, {}, {wide});
    at(3);
    step({}, {home, away});
    EXPECT_EQ(labelsOfFirst(CFSTR("Home")), (std::vector<std::string>{"Fast"}));
    EXPECT_EQ(labelsOfFirst(CFSTR("Away")), (std::vector<std::string>{"Wide"}));
}

// ---- Undo of the last step ----

TEST_F(CodingSession, UndoDeletesTheInstanceThenRestoresTheActiveCodes)
{
    CWButton* pass = button(CFSTR("Pass"));
    at(1);
    step({pass});
    at(4);
    step({}, {pass});
    ASSERT_EQ(instances(CFSTR("Pass")).size(), 1u);
    EXPECT_TRUE(target_->f_canUndoLastEffectsProcessed());

    EXPECT_EQ(target_->f_undoLastEffectsProcessed(), nullptr);
    EXPECT_EQ(instances(CFSTR("Pass")), std::vector<Times>{});
    EXPECT_FALSE(target_->f_hasActivatedButtons());
    EXPECT_FALSE(target_->f_canUndoLastEffectsProcessed());

    const CodingEffects_XB* shown = target_->f_undoLastEffectsProcessed();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->p_deactivatedButtons().empty());
    EXPECT_NE(target_->activeRecordForButton(pass), nullptr);
    EXPECT_EQ(target_->f_undoLastEffectsProcessed(), nullptr);
}

TEST_F(CodingSession, UndoOfAPressDarkensTheCodeItStarted)
{
    CWButton* pass = button(CFSTR("Pass"));
    at(1);
    step({pass});
    const CodingEffects_XB* shown = target_->f_undoLastEffectsProcessed();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->p_deactivatedButtons().contains(pass));
    EXPECT_FALSE(target_->f_hasActivatedButtons());
}

TEST_F(CodingSession, UndoOfALabelPressKeepsTheCodeLastDownAndItsIdentifiedLabels)
{
    CWButton* home = button(CFSTR("Home"));
    home->setP_blockLabels(true);
    home->setP_blockLabelsUnlessLastDown(true);
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    CWButton* wide = button(CFSTR("Wide"), {}, CWButtonType_Label);
    CWButton* long_ = button(CFSTR("Long"), {}, CWButtonType_Label);
    at(1);
    step({home});
    MutableCodingEffects_XB* identified = autoreleasedEffects();
    CWButtonSetAdd(identified->p_mutableActivatedLabelButtons(), fast);
    identified->setP_labelIdentifier(CFSTR("speed"));
    process(identified);
    step({}, {}, {wide});
    ASSERT_NE(target_->f_undoLastEffectsProcessed(), nullptr);
    step({}, {}, {long_});
    at(4);
    step({}, {home});
    EXPECT_EQ(labelsOfFirst(CFSTR("Home")), (std::vector<std::string>{"Long", "Fast"}));
}

TEST_F(CodingSession, UndoRemovesOnlyWhatTheStepWroteInItsOwnTimeline)
{
    CWButton* pass = button(CFSTR("Pass"));
    at(1);
    step({pass});
    at(4);
    step({}, {pass});
    // Another instance stamped with the same event time, and the coded timeline no longer coded.
    KQTimelineInstanceWrapper* other = row(2)->addInstanceWithStartTime_endTime_makeRoom(20, 30, false);
    other->setEventTime(GetCurrentEventTime());
    delegate_.timeline = {};

    EXPECT_EQ(target_->f_undoLastEffectsProcessed(), nullptr);
    EXPECT_EQ(instances(CFSTR("Pass")), std::vector<Times>{});
    EXPECT_EQ(instances(CFSTR("Shot")), (std::vector<Times>{{20, 30}}));
}

TEST_F(CodingSession, UndoTakesBackLabelsAddedAfterTheFact)
{
    CWButton* pass = button(CFSTR("Pass"));
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    at(1);
    step({pass});
    at(4);
    step({}, {pass});
    at(5);
    step({}, {}, {fast});
    ASSERT_EQ(labelsOfFirst(CFSTR("Pass")).size(), 1u);
    EXPECT_EQ(target_->f_undoLastEffectsProcessed(), nullptr);
    EXPECT_EQ(labelsOfFirst(CFSTR("Pass")), std::vector<std::string>{});
    EXPECT_EQ(instances(CFSTR("Pass")).size(), 1u);
}

// ---- The timeline's own undo of a step ----

struct TimelineUndoCase {
    const char* name;
    std::vector<CFStringRef> rows;   // the buttons coded, named after their rows
    bool unsortedRow;                // the second "Goal" row out of order before the step
    bool labelAfterTheFact;          // the step undone labels the codes just ended
    const char* entryKind;           // what the timeline remembers for the step
    bool recoloured = false;         // the buttons' colour changed since their rows were coloured
};

class TimelineUndoOfAStep : public CodingSession, public testing::WithParamInterface<TimelineUndoCase> {
protected:
    CFRef<CFArrayRef> presentRows()
    {
        const auto whole = CFRef<CFDictionaryRef>::adopt(TIMELINE_DICTIONARY__Get_Dictionary_for_WHOLE_timeline(timeline_));
        return CFRef<CFArrayRef>::retain(static_cast<CFArrayRef>(CFDictionaryGetValue(whole.get(), CFSTR("rows"))));
    }
};

// One undo restores exactly the timeline as it was before the step, and redo the one after.
TEST_P(TimelineUndoOfAStep, RestoresTheTimelineBeforeTheStep)
{
    const TimelineUndoCase& c = GetParam();
    row(1)->addInstanceWithStartTime_endTime_makeRoom(20, 22, false);
    row(2)->addInstanceWithStartTime_endTime_makeRoom(10, 12, false);
    std::vector<CWButton*> coded;
    for (CFStringRef name : c.rows)
        coded.push_back(button(name));
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    at(3);
    step(coded);
    for (CWButton* b : coded) {
        if (c.recoloured)
            b->setP_backgroundNSColor(NSColor::colorWithDeviceRed_green_blue_alpha(1, 0, 0, 1));
    }
    if (c.labelAfterTheFact) {
        at(6);
        step({}, coded);
    }
    if (c.unsortedRow) {
        timeline_->Add_Instance(3, 50, 60, 0, 0);
        timeline_->Add_Instance(3, 40, 45, 0, 0);
    }
    const auto before = presentRows();

    at(8);
    if (c.labelAfterTheFact)
        step({}, {}, {fast});
    else
        step({}, coded);
    const auto after = presentRows();
    ASSERT_FALSE(CFEqual(before.get(), after.get()));
    const CFDictionaryRef entry = timeline_->undo_manager()->Get_Dictionary_at_Array_Item(0);
    const auto kind = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, c.entryKind, kCFStringEncodingUTF8));
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(entry, CFSTR("undo_key")), kind.get()));

    timeline_->UNDO_or_REDO__from_dictionary_Item(0);
    EXPECT_TRUE(CFEqual(presentRows().get(), before.get()));
    timeline_->UNDO_or_REDO__from_dictionary_Item(1);
    EXPECT_TRUE(CFEqual(presentRows().get(), after.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TimelineUndoOfAStep,
    testing::Values(
        TimelineUndoCase{"OneRow", {CFSTR("Shot")}, false, false, "SINGLE ROW"},
        TimelineUndoCase{"OneRowRecoloured", {CFSTR("Shot")}, false, false, "SINGLE ROW", true},
        TimelineUndoCase{"OneRowAndAnUnsortedRow", {CFSTR("Shot")}, true, false, "ALL ROWS"},
        TimelineUndoCase{"TwoRows", {CFSTR("Shot"), CFSTR("Goal")}, false, false, "ALL ROWS"},
        TimelineUndoCase{"NewRowAndExistingRow", {CFSTR("Shot"), CFSTR("Corner")}, true, false, "ALL ROWS"},
        TimelineUndoCase{"NewRow", {CFSTR("Corner")}, false, false, "ALL ROWS"},
        TimelineUndoCase{"LabelOnOneRow", {CFSTR("Shot")}, false, true, "SINGLE ROW"},
        TimelineUndoCase{"LabelsOnTwoRows", {CFSTR("Shot"), CFSTR("Goal")}, false, true, "ALL ROWS"}),
    [](const testing::TestParamInfo<TimelineUndoCase>& info) { return std::string(info.param.name); });

// Codes put into a row of several instances, each undone and redone in turn: every state of the
// row comes back exactly, whether the new instance went between others, merged with one or came
// first or last.
TEST_F(TimelineUndoOfAStep, UndoAndRedoOfCodesRestoreTheRowExactly)
{
    for (double start : {10.0, 20.0, 30.0})
        row(2)->addInstanceWithStartTime_endTime_makeRoom(start, start + 2, false);
    CWButton* shot = button(CFSTR("Shot"));
    std::vector<CFRef<CFArrayRef>> states{presentRows()};
    for (const auto& [press, release] : std::vector<Times>{{14, 16}, {21, 25}, {40, 42}, {5, 6}, {16, 18}}) {
        at(press);
        step({shot});
        at(release);
        step({}, {shot});
        states.push_back(presentRows());
    }
    for (std::size_t n = states.size() - 1; n > 0; --n) {
        timeline_->UNDO_or_REDO__from_dictionary_Item(0);
        EXPECT_TRUE(CFEqual(presentRows().get(), states[n - 1].get())) << "undone to state " << n - 1;
    }
    for (std::size_t n = 1; n < states.size(); ++n) {
        timeline_->UNDO_or_REDO__from_dictionary_Item(1);
        EXPECT_TRUE(CFEqual(presentRows().get(), states[n].get())) << "redone to state " << n;
    }
}

// ---- Merging or making room ----

TEST_F(CodingSession, OverlapMergesOrMakesRoom)
{
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "merge" : "make room");
        CFStringRef name = merge ? CFSTR("Merged") : CFSTR("Roomy");
        wrapper_->appendRow()->setName(name);
        wrapper_->rowWithName(name)->addInstanceWithStartTime_endTime_makeRoom(0, 10, false);
        target_->setMergeOverlappingInstances(merge);
        CWButton* code = button(name);
        at(5);
        step({code});
        at(15);
        step({}, {code});
        const std::vector<Times> found = instances(name);
        if (merge) {
            EXPECT_EQ(found, (std::vector<Times>{{0, 15}}));
        } else {
            ASSERT_EQ(found.size(), 2u);
            EXPECT_LE(found[0].second, found[1].first);
            EXPECT_EQ(found[0].first, 0);
            EXPECT_EQ(found[1].second, 15);
        }
    }
}

// ---- Beginning to code, and capture without a time ----

TEST_F(CodingSession, BeginningPopulatesRowsOfCodeButtons)
{
    CWButton* shot = button(CFSTR("Shot"));
    CWButton* corner = button(CFSTR("Corner"));
    CWButton* fast = button(CFSTR("Fast"), {}, CWButtonType_Label);
    for (CWButton* b : {shot, corner, fast})
        b->setP_populateTimeline(true);
    auto list = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (CWButton* b : {shot, corner, fast})
        CFArrayAppendValue(list, b);
    target_->f_beginCodingWithButtons(list);
    EXPECT_EQ(wrapper_->rowCount(), 4u);
    EXPECT_NE(wrapper_->rowWithName(CFSTR("Corner")), nullptr);
    EXPECT_EQ(wrapper_->rowWithName(CFSTR("Fast")), nullptr);
}

TEST_F(CodingSession, CaptureWithoutATimeYetMakesNoInstance)
{
    target_->setP_useCaptureTimeInsteadOfTimelineTime(true);
    g_CAPTURING_HD = 1;
    CWButton* pass = button(CFSTR("Pass"));
    at(1);
    step({pass});
    at(4);
    step({}, {pass});
    EXPECT_EQ(instances(CFSTR("Pass")), std::vector<Times>{});
    EXPECT_EQ(wrapper_->rowWithName(CFSTR("Pass")), nullptr);
}

}  // namespace
