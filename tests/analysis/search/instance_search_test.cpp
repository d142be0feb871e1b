#include "analysis/find_window.h"
#include "analysis/search/async_search.h"
#include "analysis/search/instance_records.h"
#include "analysis/search/instance_search.h"
#include "analysis/search/predicate_row_templates.h"
#include "analysis/search/quick_search_item.h"
#include "analysis/search/timeline_records.h"
#include "analysis/search/search_results_view.h"
#include "spreadsheet/spread_sheet.h"
#include "core/cocoa_extensions.h"
#include "objects/instance_label.h"
#include "objects/timeline_fixture.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "support/environment.h"
#include "ui/controls/file_path_popup.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/controls/toolbar.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view_hosting.h"
#include "platform/toolbox/events.h"
#include "support/cf_text.h"
#include "tests/ui/log_capture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using testsupport::cfText;

namespace {

CFRef<NSPredicate*> codeIs(NSPredicateOperatorType type, const std::string& value)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_code")));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(cfText(value).get()));
    return CFRef<NSPredicate*>::adopt(
        NSComparisonPredicate::initWithLeftExpression(left.get(), right.get(), NSDirectPredicateModifier, type, 0));
}

bool matchesCode(const InstanceSearch_XB* search, const std::string& code)
{
    auto values = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(values.get(), CFSTR("p_code"), cfText(code).get());
    return search->p_realFilter()->evaluateWithObject(values.get());
}

void closeFindWindows()
{
    for (NSWindow* window : NSWindow::windows())
        if (CFStringToUTF8(window->title()) == "Find")
            window->close();
}

std::vector<NSWindow*> findWindows()
{
    std::vector<NSWindow*> found;
    for (NSWindow* window : NSWindow::windows())
        if (CFStringToUTF8(window->title()) == "Find")
            found.push_back(window);
    return found;
}

CFRef<NSPredicate*> keyIs(CFStringRef keyPath, NSComparisonPredicateModifier modifier, NSPredicateOperatorType type,
                          CFTypeRef value)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(keyPath));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(value));
    return CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(left.get(), right.get(), modifier, type, 0));
}

NSPredicateOperatorType realOperator(const InstanceSearch_XB* search)
{
    return dynamic_cast<NSComparisonPredicate*>(search->p_realFilter())->predicateOperatorType();
}

// The values of each record as one line of text, so that records of two makings compare.
std::vector<std::string> recordLines(const InstanceRecords_XB& records)
{
    const auto text = [&records](UInt32 number) {
        CFStringRef value = records.text(number);
        return value ? CFStringToUTF8(value) : std::string("-");
    };
    std::vector<std::string> lines;
    for (const InstanceRecord_XB& record : records.records()) {
        std::string line = std::to_string(record.row) + "/" + std::to_string(record.instance) + " " +
                           std::to_string(record.start) + "-" + std::to_string(record.end) + " " + text(record.code) +
                           " (" + text(record.note) + ")";
        for (UInt32 k = record.firstLabel; k < record.firstLabel + record.labelCount; ++k)
            line += " " + text(records.names()[k]) + "/" + text(records.groups()[k]);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(InstanceSearch, TheRealFilterFollowsTheOptions)
{
    struct Case {
        const char* name;
        bool ignoreCase, ignoreWhitespace, useWildcards;
        NSPredicateOperatorType type;
        const char* value;
        NSPredicateOperatorType expected;
        std::vector<std::pair<const char*, bool>> codes;
    };
    const std::vector<Case> cases = {
        {"a literal asterisk under ignore case", true, false, false, NSEqualToPredicateOperatorType, "a*b",
         NSLikePredicateOperatorType, {{"A*B", true}, {"aXb", false}}},
        {"wildcards in contains", false, false, true, NSContainsPredicateOperatorType, "a?c",
         NSLikePredicateOperatorType, {{"xxabcxx", true}, {"xxacxx", false}}},
        {"contains without a wildcard", false, false, true, NSContainsPredicateOperatorType, "abc",
         NSContainsPredicateOperatorType, {{"xabcx", true}}},
        {"like without wildcards is equality", false, false, false, NSLikePredicateOperatorType, "a*",
         NSEqualToPredicateOperatorType, {{"a*", true}, {"ab", false}}},
        {"like of plain text is equality", false, false, false, NSLikePredicateOperatorType, "abc",
         NSEqualToPredicateOperatorType, {{"abc", true}, {"ABC", false}}},
        {"white space ignored", false, true, false, NSEqualToPredicateOperatorType, "a b",
         NSEqualToPredicateOperatorType, {{"ab", true}, {"a  b", true}, {"a c", false}}},
        {"a backslash stays literal", true, false, true, NSEqualToPredicateOperatorType, "a\\*",
         NSLikePredicateOperatorType, {{"a\\xyz", true}, {"ab", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
        search->setP_ignoreCase(c.ignoreCase);
        search->setP_ignoreWhitespace(c.ignoreWhitespace);
        search->setP_trimWhitespace(false);
        search->setP_useWildcards(c.useWildcards);
        search->setP_filter(codeIs(c.type, c.value).get());
        EXPECT_EQ(realOperator(search.get()), c.expected);
        for (const auto& [code, expected] : c.codes)
            EXPECT_EQ(matchesCode(search.get(), code), expected) << code;
    }
}

TEST(InstanceSearch, SourcesAndPathsAreValidatedAndTheArchiveKeepsTheSettings)
{
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    EXPECT_EQ(search->p_searchSource(), InstanceSearchSourceFrontWindow);
    search->setP_searchSource(9);
    EXPECT_EQ(search->p_searchSource(), InstanceSearchSourceFrontWindow);
    search->setP_searchSource(InstanceSearchSourceAllTimelines);

    const auto folder = std::filesystem::temp_directory_path() / "instance_search_test";
    std::filesystem::create_directories(folder);
    search->setP_searchPath((folder / "missing").string());
    EXPECT_EQ(search->p_searchPath(), "");
    search->setP_searchPath(folder.string());
    EXPECT_EQ(search->p_searchPath(), folder.string());
    search->setP_useWildcards(true);
    search->setP_onlySearchSelectedCategories(true);
    search->setP_filter(codeIs(NSContainsPredicateOperatorType, "a?c").get());

    auto copy = CFRef<InstanceSearch_XB*>::adopt(search->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(search.get()));
    EXPECT_EQ(realOperator(copy.get()), NSLikePredicateOperatorType);
    copy->setP_ignoreCase(false);
    EXPECT_FALSE(copy->isEqual(search.get()));

    std::filesystem::remove_all(folder);
    auto stale = CFRef<InstanceSearch_XB*>::adopt(search->copy());
    EXPECT_EQ(stale->p_searchPath(), "");
    EXPECT_FALSE(stale->isEqual(search.get()));
}

// The fixture's rows "Goal", "Shot", "Goal": one instance each on the first two rows.
class InstanceSearchInTimeline : public WrappedTimeline {
protected:
    InstanceSearchInTimeline() : older_(Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_))
    {
        TimelineInstance_XB* goal = older_->f_rowAtIndex(0)->f_addInstanceWithStartTime_andEndTime_makeRoom(1, 2, false);
        goal->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Long pass"), CFSTR("Pass")));
        older_->f_rowAtIndex(1)->f_addInstanceWithStartTime_andEndTime_makeRoom(3, 4, false);
        older_->p_window()->setP_visible(true);
    }

    // The codes of the instances the walk found, and how many it walked.
    std::pair<std::vector<std::string>, int> walk(InstanceSearch_XB* search)
    {
        std::vector<std::string> found;
        int walked = 0;
        search->f_rewind();
        bool matched = false;
        while (NSObject* object = search->f_nextObject(&matched)) {
            ++walked;
            if (matched)
                found.push_back(CFStringToUTF8(static_cast<TimelineInstance_XB*>(object)->p_code()));
        }
        return {found, walked};
    }

    // The places (row, instance) of the matches, as the find window lists them.
    static std::vector<std::pair<UInt32, UInt32>> foundPlaces(InstanceSearch_XB* search)
    {
        std::vector<std::pair<UInt32, UInt32>> found;
        search->f_rewind();
        while (NSObject* object = search->f_nextFoundObject()) {
            auto* instance = static_cast<TimelineInstance_XB*>(object);
            found.emplace_back(instance->p_rowIndex(), instance->p_instanceIndex());
        }
        return found;
    }
    // The places of the instances whose live values meet the predicate, rows and instances in order.
    std::vector<std::pair<UInt32, UInt32>> livePlaces(NSPredicate* predicate) const
    {
        std::vector<std::pair<UInt32, UInt32>> found;
        for (UInt32 row = 0; row < older_->p_numRows(); ++row)
            for (UInt32 index = 0; index < older_->f_rowAtIndex(row)->p_numInstances(); ++index) {
                auto values = CFRef<CFDictionaryRef>::adopt(
                    f_copyInstanceSearchValues(older_->f_rowAtIndex(row)->f_instanceAtIndex(index)));
                if (predicate->evaluateWithObject(values.get()))
                    found.emplace_back(row, index);
            }
        return found;
    }

    NSAutoreleasePool pool_;
    Timeline_XB* older_;
};

TEST_F(InstanceSearchInTimeline, WalksEveryInstanceAndMatchesLabelsAndCodes)
{
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceAllTimelines);
    // The default filter finds the instances that carry a label.
    EXPECT_EQ(walk(search.get()), (std::pair<std::vector<std::string>, int>{{"Goal"}, 2}));

    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("p_allLabels.name")));
    auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(CFSTR("long")));
    auto label = CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        left.get(), right.get(), NSAnyPredicateModifier, NSContainsPredicateOperatorType, 0));
    search->setP_filter(label.get());
    EXPECT_EQ(walk(search.get()).first, std::vector<std::string>{"Goal"});

    search->setP_filter(codeIs(NSEqualToPredicateOperatorType, "shot").get());
    EXPECT_EQ(walk(search.get()).first, std::vector<std::string>{"Shot"});

    search->setP_filter(CFRef<NSPredicate*>::adopt(NSPredicate::predicateWithValue(true)).get());
    older_->f_rowAtIndex(1)->setP_selected(true);
    search->setP_onlySearchSelectedCategories(true);
    EXPECT_EQ(walk(search.get()), (std::pair<std::vector<std::string>, int>{{"Shot"}, 1}));
}

// The white-space options change what a search on texts finds and nothing else: a comparison on a
// time or a duration is made on the number, reads what the same search without options reads, and
// logs nothing.
TEST_F(InstanceSearchInTimeline, TheWhiteSpaceOptionsChangeTextsAndLeaveTimesComparedAsNumbers)
{
    const auto add = [this](UInt32 row, double start, double end, CFStringRef label, CFStringRef note) {
        TimelineInstance_XB* instance = older_->f_rowAtIndex(row)->f_addInstanceWithStartTime_andEndTime_makeRoom(start, end, false);
        instance->f_addLabel(KQInstanceLabel::labelWithName_group(label, CFSTR("Pass")));
        instance->setP_instanceNote(note);
    };
    add(0, 5, 9, CFSTR("Long  pass"), CFSTR("quick break"));
    add(1, 6, 6.5, CFSTR(" Long pass "), CFSTR(" quick break "));
    add(2, 10, 12, CFSTR("Right"), CFSTR("quickbreak"));
    const auto number = [](double value) {
        return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    };
    const auto time = [&](CFStringRef key, NSPredicateOperatorType type, double value) {
        return keyIs(key, NSDirectPredicateModifier, type, number(value).get());
    };
    const auto both = [](NSCompoundPredicateType type, NSPredicate* one, NSPredicate* other) {
        return CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(type, {one, other}));
    };
    const auto label = keyIs(CFSTR("p_allLabels.name"), NSAnyPredicateModifier, NSLikePredicateOperatorType, CFSTR("Long pass"));
    const auto note = keyIs(CFSTR("p_instanceNote"), NSDirectPredicateModifier, NSContainsPredicateOperatorType,
                            CFSTR("quick break"));
    const auto later = time(CFSTR("p_startTime"), NSGreaterThanPredicateOperatorType, 4);
    const auto longer = time(CFSTR("p_duration"), NSGreaterThanPredicateOperatorType, 1);
    const auto notLater = CFRef<NSPredicate*>::adopt(NegatePredicate_XB(later.get()));

    using Places = std::vector<std::pair<UInt32, UInt32>>;
    struct Case {
        const char* name;
        CFRef<NSPredicate*> predicate;
        Places defaults, trimmed, none;   // found with the default options, with trimming only, with none
        bool time = true;                 // a time passes through the white-space functions, which warn of it
    };
    const Places all = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}};
    const std::vector<Case> cases = {
        {"start after", later, {{0, 1}, {1, 1}, {2, 0}}, {{0, 1}, {1, 1}, {2, 0}}, {{0, 1}, {1, 1}, {2, 0}}},
        {"end after", time(CFSTR("p_endTime"), NSGreaterThanPredicateOperatorType, 6.5), {{0, 1}, {2, 0}},
         {{0, 1}, {2, 0}}, {{0, 1}, {2, 0}}},
        {"duration over", longer, {{0, 1}, {2, 0}}, {{0, 1}, {2, 0}}, {{0, 1}, {2, 0}}},
        {"duration equal", time(CFSTR("p_duration"), NSEqualToPredicateOperatorType, 1), {{0, 0}, {1, 0}},
         {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        {"start other than", time(CFSTR("p_startTime"), NSNotEqualToPredicateOperatorType, 1),
         {{0, 1}, {1, 0}, {1, 1}, {2, 0}}, {{0, 1}, {1, 0}, {1, 1}, {2, 0}}, {{0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {"start not after", notLater, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
        {"a label with spaces", label, {{0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}}, false},
        {"a note with a space", note, {{0, 1}, {1, 1}, {2, 0}}, {{0, 1}, {1, 1}}, {{0, 1}, {1, 1}}, false},
        {"a label and a time", both(NSAndPredicateType, label.get(), later.get()), {{0, 1}, {1, 1}}, {{1, 1}}, {}},
        {"a time or a note", both(NSOrPredicateType, longer.get(), note.get()), {{0, 1}, {1, 1}, {2, 0}},
         {{0, 1}, {1, 1}, {2, 0}}, {{0, 1}, {1, 1}, {2, 0}}},
        {"one time or another, found everywhere",
both(NSOrPredicateType, later.get(), notLater.get()), all, all, all},
    };
    struct Options {
        const char* name;
        bool ignoreWhitespace, trimWhitespace;
        Places Case::*found;
        const char* warning;   // of a number passed through the options' function
    };
    const Options optionSets[] = {
        {"default options", true, true, &Case::defaults, "can't remove whitespace from an"},
        {"trimming only", false, true, &Case::trimmed, "cant't trim a"},
        {"no white-space option", false, false, &Case::none, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> readsNotes;
        for (const Options& options : optionSets) {
            SCOPED_TRACE(options.name);
            auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
            search->setP_searchSource(InstanceSearchSourceAllTimelines);
            search->setP_ignoreWhitespace(options.ignoreWhitespace);
            search->setP_trimWhitespace(options.trimWhitespace);
            search->setP_filter(c.predicate.get());
            const LogCapture log;
            EXPECT_EQ(foundPlaces(search.get()), c.*options.found);
            EXPECT_EQ(livePlaces(search->p_realFilter()), c.*options.found);
            if (c.time && options.warning)
                EXPECT_NE(log.text().find(options.warning), std::string::npos) << log.text();
            else
                EXPECT_EQ(log.text(), "");
            readsNotes.push_back(InstanceRecordFilter_XB(search->p_realFilter()).readsNotes());
        }
        // The options leave a text condition's way of being evaluated as it is; a time passes through
        // their function, which the records do not hold.
        if (!c.time)
            EXPECT_EQ(readsNotes, std::vector<bool>(readsNotes.size(), readsNotes.back()));
    }
}

TEST_F(InstanceSearchInTimeline, AClosedTimelineEndsItsWalk)
{
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceFrontTimeline);
    search->f_rewind();
    bool matched = false;
    ASSERT_TRUE(search->f_nextObject(&matched));
    closeWindow();
    EXPECT_EQ(search->f_nextObject(&matched), nullptr);
}

TEST_F(InstanceSearchInTimeline, AnInstanceAddedToTheRowBeingWalkedIsWalkedToo)
{
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceFrontTimeline);
    search->setP_filter(CFRef<NSPredicate*>::adopt(NSPredicate::predicateWithValue(true)).get());
    search->f_rewind();
    bool matched = false;
    ASSERT_TRUE(search->f_nextObject(&matched));
    older_->f_rowAtIndex(0)->f_addInstanceWithStartTime_andEndTime_makeRoom(5, 6, false);
    std::vector<std::string> rest;
    while (NSObject* object = search->f_nextObject(&matched))
        rest.push_back(CFStringToUTF8(static_cast<TimelineInstance_XB*>(object)->p_code()));
    EXPECT_EQ(rest, (std::vector<std::string>{"Goal", "Shot"}));
}

// Each edit, announced or made straight in the model, shows in the next search; the other rows
// keep their records. Row 1's text numbers stand for other texts than row 0's.
TEST_F(InstanceSearchInTimeline, KeptRecordsFollowEveryEditOfTheirRow)
{
    Time_Line__* model = timeline_;
    TimelineRecords_XB& kept = TimelineRecords_XB::shared();
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceFrontTimeline);
    ASSERT_EQ(walk(search.get()).second, 2);
    const auto goalRow = kept.recordsOfRow(*model, 0, true);
    EXPECT_EQ(kept.recordsOfRow(*model, 0, true), goalRow) << "kept while the row stays as it is";

    const double later = 8;
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &later));
    struct Case {
        const char* edit;
        std::function<void()> apply;
        CFRef<NSPredicate*> filter;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"a label added in the model",
         [&] {
             const void* path[] = {CFSTR("Header"), CFSTR("Shots")};
             auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
             model->XLABEL__Add_CF_Array(2, 1, nullptr, 1, 14, 0, array.get());
         },
         keyIs(CFSTR("p_allLabels.name"), NSAnyPredicateModifier, NSEqualToPredicateOperatorType, CFSTR("Header")),
         {"Shot"}},
        {"the same text number in another row",
         [] {},
         keyIs(CFSTR("p_allLabels.name"), NSAnyPredicateModifier, NSEqualToPredicateOperatorType, CFSTR("Long pass")),
         {"Goal"}},
        {"a note replaced",
         [&] { older_->f_rowAtIndex(1)->f_instanceAtIndex(0)->setP_instanceNote(CFSTR("late")); },
         keyIs(CFSTR("p_instanceNote"), NSDirectPredicateModifier, NSEqualToPredicateOperatorType, CFSTR("late")),
         {"Shot"}},
        {"a row renamed",
         [&] { older_->f_rowAtIndex(1)->setP_rowName(CFSTR("Corner")); },
         keyIs(CFSTR("p_code"), NSDirectPredicateModifier, NSEqualToPredicateOperatorType, CFSTR("Corner")),
         {"Corner"}},
        {"times moved in the model",
         [&] {
             instance_STRUCT* goal = model->Get_instance_struct_Handle(1, 1);
             goal->start_time = 9;
             goal->end_time = 10;
             goal->changed();
         },
         keyIs(CFSTR("p_startTime"), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType, number.get()),
         {"Goal"}},
    };
    for (const Case& c : cases) {
        c.apply();
        search->setP_filter(c.filter.get());
        EXPECT_EQ(walk(search.get()).first, c.found) << c.edit;
    }
    EXPECT_NE(kept.recordsOfRow(*model, 0, true), goalRow);
    const auto moved = kept.recordsOfRow(*model, 0, true);
    older_->f_rowAtIndex(1)->f_instanceAtIndex(0)->setP_instanceNote(CFSTR("later"));
    EXPECT_EQ(kept.recordsOfRow(*model, 0, true), moved) << "an edit of another row";
}

// Made again after each edit of their row, from the records made before it, the kept records hold
// what records made from nothing hold: the edited instance's new values, the others' labels and
// notes under the new records' numbers, instances added, removed or moved to other slots.
TEST_F(InstanceSearchInTimeline, RecordsMadeAgainAfterAnEditHoldWhatRecordsMadeAnewHold)
{
    Time_Line__* model = timeline_;
    TimelineRow_XB* goals = older_->f_rowAtIndex(0);
    for (int n = 1; n <= 4; ++n) {
        TimelineInstance_XB* instance = goals->f_addInstanceWithStartTime_andEndTime_makeRoom(10.0 * n, 10.0 * n + 2, false);
        instance->f_addLabel(KQInstanceLabel::labelWithName_group(cfText("Zone " + std::to_string(n)).get(), CFSTR("Zones")));
        instance->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Left"), nullptr));
        if (n % 2)
            instance->setP_instanceNote(cfText("note " + std::to_string(n)).get());
    }
    TimelineRecords_XB& kept = TimelineRecords_XB::shared();
    ASSERT_TRUE(kept.recordsOfRow(*model, 0, true));

    struct Case {
        const char* edit;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a label added to one instance",
         [&] { goals->f_instanceAtIndex(2)->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Header"), CFSTR("Shots"))); }},
        {"a label renamed", [&] {
             goals->f_instanceAtIndex(3)->f_replaceLabelAtIndex_withLabel(0, KQInstanceLabel::labelWithName_group(CFSTR("Zone 9"), CFSTR("Zones")));
         }},
        {"a note replaced", [&] { goals->f_instanceAtIndex(4)->setP_instanceNote(CFSTR("late")); }},
        {"an instance added before the others",
         [&] { goals->f_addInstanceWithStartTime_andEndTime_makeRoom(0.25, 0.5, false); }},
        {"an instance removed", [&] { goals->f_removeInstance(goals->f_instanceAtIndex(1)); }},
        {"the row renamed", [&] { goals->setP_rowName(CFSTR("Goal kick")); }},
        {"times moved in the model alone", [&] {
             instance_STRUCT* moved = model->Get_instance_struct_Handle(1, 2);
             moved->start_time += 1;
             moved->end_time += 1;
             moved->changed();
         }},
    };
    // Each edit twice: once while nothing else holds the kept records (they may change in place),
    // once while a search holds them (they must stay as the search read them).
    for (const bool searchHolds : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.edit) + (searchHolds ? ", records held" : ""));
            const auto held = searchHolds ? kept.recordsOfRow(*model, 0, true) : nullptr;
            const std::vector<std::string> heldLines = held ? recordLines(*held) : std::vector<std::string>{};
            c.apply();
            const auto again = kept.recordsOfRow(*model, 0, true);
            ASSERT_TRUE(again);
            InstanceRecords_XB anew;
            anew.appendRow(*model, 0, 0);
            EXPECT_EQ(recordLines(*again), recordLines(anew));
            if (held)
                EXPECT_EQ(recordLines(*held), heldLines);
        }
}

// Edits made straight in the model, step after step, each followed by a search that reads no
// notes and one that does: the kept records hold what records made anew hold (the first without
// looking at notes), and the search finds the instances labelled "Header" among them.
TEST_F(InstanceSearchInTimeline, KeptRecordsFollowEditAfterEditOfOneRow)
{
    Time_Line__* model = timeline_;
    TimelineRow_XB* goals = older_->f_rowAtIndex(0);
    for (int n = 1; n <= 4; ++n)
        goals->f_addInstanceWithStartTime_andEndTime_makeRoom(10.0 * n, 10.0 * n + 2, false)
            ->f_addLabel(KQInstanceLabel::labelWithName_group(cfText("Zone " + std::to_string(n)).get(), CFSTR("Zones")));
    const SInt32 last = model->Get_Number_Of_Instances_In_row_Abs(1);
    const auto move = [&](SInt32 slot, double start, double end) { model->Set_Instance_Times(1, slot, start, end, 0); };
    const auto shift = [&](SInt32 slot, double by) {
        const instance_STRUCT& moved = *model->Get_instance_struct_Handle(1, slot);
        move(slot, moved.start_time + by, moved.end_time + by);
    };
    const auto header = [&](SInt32 slot) {
        const void* path[] = {CFSTR("Header"), CFSTR("Shots")};
        auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, path, 2, &kCFTypeArrayCallBacks));
        model->XLABEL__Add_CF_Array(1, slot, nullptr, 1, 14, 0, array.get());
    };
    const auto withoutNotes = [](std::vector<std::string> lines) {
        for (std::string& line : lines)
            line.erase(line.find(" ("), line.find(')') - line.find(" (") + 1);
        return lines;
    };
    TimelineRecords_XB& kept = TimelineRecords_XB::shared();
    ASSERT_TRUE(kept.recordsOfRow(*model, 0, false));
    auto search = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    search->setP_searchSource(InstanceSearchSourceFrontTimeline);
    const auto headerLabel =
        keyIs(CFSTR("p_allLabels.name"), NSAnyPredicateModifier, NSEqualToPredicateOperatorType, CFSTR("Header"));
    search->setP_filter(headerLabel.get());
    // The same label among conditions on the times, which the search may test in either order.
    const double after = 15;
    const double longer = 1.5;
    auto afterNumber = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &after));
    auto longerNumber = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &longer));
    const auto laterHeader = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(
        NSAndPredicateType,
        {keyIs(CFSTR("p_startTime"), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType, afterNumber.get()).get(),
         headerLabel.get(),
         keyIs(CFSTR("p_duration"), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType, longerNumber.get()).get()}));
    auto laterHeaderSearch = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    laterHeaderSearch->setP_searchSource(InstanceSearchSourceFrontTimeline);
    // Without the options the times are compared as numbers.
    laterHeaderSearch->setP_ignoreCase(false);
    laterHeaderSearch->setP_ignoreWhitespace(false);
    laterHeaderSearch->setP_trimWhitespace(false);
    laterHeaderSearch->setP_useWildcards(false);
    laterHeaderSearch->setP_filter(laterHeader.get());

    struct Step {
        const char* edit;
        std::function<void()> apply;
        size_t headers;   // instances found
    };
    const Step steps[] = {
        {"an instance moved", [&] { shift(2, 1); }, 0},
        {"then another instance of the row labelled", [&] { header(4); }, 1},
        {"then the moved one moved again and labelled", [&] {
             shift(2, 1);
             header(2);
         }, 2},
        {"a note replaced and an instance moved", [&] {
             goals->f_instanceAtIndex(2)->setP_instanceNote(CFSTR("late"));
             shift(1, 0.5);
         }, 2},
        {"the labelled last instance moved out of sight", [&] {
             header(last);
             move(last, kInstanceDeletedTime, kInstanceDeletedEndTime);
         }, 2},
        {"and back in sight", [&] { move(last, 60, 61); }, 3},
        {"more moves than the row remembers", [&] {
             for (int n = 0; n < 500; ++n)
                 shift(1 + n % 3, n % 2 ? -0.25 : 0.25);
         }, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.edit);
        step.apply();
        InstanceRecords_XB anew;
        anew.appendRow(*model, 0, 0);
        const auto withoutReadingNotes = kept.recordsOfRow(*model, 0, false);
        ASSERT_TRUE(withoutReadingNotes);
        EXPECT_EQ(withoutNotes(recordLines(*withoutReadingNotes)), withoutNotes(recordLines(anew)));
        EXPECT_EQ(walk(search.get()).first.size(), step.headers);
        EXPECT_EQ(foundPlaces(laterHeaderSearch.get()), livePlaces(laterHeaderSearch->p_realFilter()));
        EXPECT_EQ(recordLines(*kept.recordsOfRow(*model, 0, true)), recordLines(anew));
    }
}

TEST_F(InstanceSearchInTimeline, TheFindWindowFindsInstancesAndKeepsItsModeAndSearch)
{
    ShowWindow(window_);
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("LONG", 0, 2, InstanceSearchSourceAllTimelines));
    EXPECT_EQ(Find_Window_Mode(), 0);
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    ASSERT_EQ(Find_Window_Results()->p_numResults(), 1u);
    EXPECT_EQ(CFStringToUTF8(static_cast<TimelineInstance_XB*>(Find_Window_Results()->p_allResults()[0])->p_code()), "Goal");
    closeFindWindows();

    Create_new_ns_FIND_Window();
    EXPECT_EQ(Find_Window_Mode(), 0) << "the mode of the last window";
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 1u) << "the search of the last window";

    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("Shot", 2, 0, InstanceSearchSourceFrontTimeline));
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 1u);

    ASSERT_TRUE(Find_Window_Perform("f_switchToReplaceMode:"));
    EXPECT_EQ(Find_Window_Mode(), 2);
    EXPECT_TRUE(Find_Window_Results()->hasNoResults()) << "switching modes clears the results";
    closeFindWindows();
}

// "The front window" is the window in front of all but the find window itself.
TEST_F(InstanceSearchInTimeline, TheFrontWindowIsTheOneBehindTheFindWindow)
{
    ShowWindow(window_);
    SelectWindow(window_);
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("LONG", 0, 2, InstanceSearchSourceFrontWindow));
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 1u);
    closeFindWindows();
}

// A search that ends within half a second never shows "Cancel Search" on the start/stop item.
TEST_F(InstanceSearchInTimeline, AShortSearchKeepsTheSearchItemAsItIs)
{
    Create_new_ns_FIND_Window();
    NSToolbarItem* item = Find_Window_Toolbar_Item("StartStopSearchToolbarItemIdentifier_XB");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("LONG", 0, 2, InstanceSearchSourceAllTimelines));
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    EXPECT_EQ(CFStringToUTF8(item->label()), "Search");
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    testsupport::runUntil([] { return false; }, 0.7);
    EXPECT_EQ(CFStringToUTF8(item->label()), "Search");
    closeFindWindows();
}

// The sources popup lists the windows first; the folder picker shows for a folder search only and
// asks for the folder; Reset options brings back the five options and keeps the rest.
TEST_F(InstanceSearchInTimeline, TheFolderPickerFollowsTheSourceAndResetKeepsTheCriteria)
{
    Create_new_ns_FIND_Window();
    FileNSPopUpButton_XB* picker = Find_Window_Folder_Picker();
    ASSERT_NE(picker, nullptr);
    for (SInt32 source = InstanceSearchSourceFrontTimeline; source <= InstanceSearchSourceFolder; ++source) {
        ASSERT_TRUE(Find_Window_Set_Instance_Criteria("Shot", 2, 0, source));
        EXPECT_EQ(picker->isHidden(), source != InstanceSearchSourceFolder) << source;
        EXPECT_EQ(CFRef<InstanceSearch_XB*>::adopt(Find_Window_Copy_Instance_Search())->p_searchSource(), source);
    }
    ASSERT_TRUE(Find_Window_Perform("f_switchToReplaceMode:"));
    EXPECT_TRUE(picker->isHidden()) << "not in another mode";
    ASSERT_TRUE(Find_Window_Perform("f_switchToInstanceMode:"));
    EXPECT_FALSE(picker->isHidden());

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    const std::string folder = std::filesystem::temp_directory_path().string();
    prompts.queueOpenPanelAnswer({true, folder});
    picker->f_choosePath(nullptr);
    ASSERT_EQ(prompts.shownOpenPanels().size(), 1u);
    EXPECT_TRUE(prompts.shownOpenPanels()[0].request.chooseFolder);
    EXPECT_EQ(CFRef<InstanceSearch_XB*>::adopt(Find_Window_Copy_Instance_Search())->p_searchPath(), folder);
    EXPECT_EQ(CFStringToUTF8(picker->titleOfSelectedItem()), std::filesystem::path(folder).filename().string());
    prompts.queueOpenPanelAnswer({false, "/"});
    picker->f_choosePath(nullptr);
    EXPECT_EQ(CFRef<InstanceSearch_XB*>::adopt(Find_Window_Copy_Instance_Search())->p_searchPath(), folder) << "cancelled";

    for (NSWindow* window : NSWindow::windows())
        if (CFStringToUTF8(window->title()) == "Find")
            for (NSView* view : NSWindow_contentView(window)->subviews())
                if (auto* box = dynamic_cast<NSButton*>(view); box && !box->isHidden())
                    for (const char* title : {"Ignore case", "Trim white space", "Only selected rows"})
                        if (CFStringToUTF8(box->title()) == title)
                            box->setState(box->state() == NSOnState ? NSOffState : NSOnState);
    const auto defaults = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
    ASSERT_NE(CFRef<InstanceSearch_XB*>::adopt(Find_Window_Copy_Instance_Search())->p_trimWhitespace(),
              defaults->p_trimWhitespace());
    ASSERT_TRUE(Find_Window_Perform("f_resetOptions:"));
    const auto reset = CFRef<InstanceSearch_XB*>::adopt(Find_Window_Copy_Instance_Search());
    EXPECT_EQ(reset->p_ignoreCase(), defaults->p_ignoreCase());
    EXPECT_EQ(reset->p_trimWhitespace(), defaults->p_trimWhitespace());
    EXPECT_EQ(reset->p_onlySearchSelectedCategories(), defaults->p_onlySearchSelectedCategories());
    EXPECT_EQ(reset->p_searchSource(), InstanceSearchSourceFolder);
    EXPECT_EQ(reset->p_searchPath(), folder);
    closeFindWindows();
}

// The find command brings the one find window back, also from the Dock; with Option held it opens
// another, and the find window's commands go to whichever is in front.
TEST_F(InstanceSearchInTimeline, TheFindCommandBringsBackTheFindWindowAndOptionOpensAnother)
{
    constexpr UInt16 kOptionKeyCode = 58;
    ShowWindow(window_);
    Create_new_ns_FIND_Window();
    ASSERT_EQ(findWindows().size(), 1u);
    NSWindow* first = findWindows()[0];
    ASSERT_TRUE(Find_Window_Perform("f_switchToInstanceMode:"));
    SelectWindow(window_);
    Create_new_ns_FIND_Window();
    EXPECT_EQ(findWindows().size(), 1u);
    EXPECT_TRUE(first->isKeyWindow());

    platform::hostWidgetOf(first)->showMinimized();
    ASSERT_TRUE(first->isMiniaturized());
    Create_new_ns_FIND_Window();
    EXPECT_EQ(findWindows().size(), 1u);
    EXPECT_FALSE(first->isMiniaturized());

    ASSERT_TRUE(platform::injectKey(kOptionKeyCode, optionKey, true));
    Create_new_ns_FIND_Window();
    platform::injectKey(kOptionKeyCode, 0, false);
    const std::vector<NSWindow*> both = findWindows();
    ASSERT_EQ(both.size(), 2u);
    NSWindow* second = both[0] == first ? both[1] : both[0];
    EXPECT_TRUE(second->isKeyWindow());
    ASSERT_TRUE(Find_Window_Perform("f_switchToReplaceMode:"));
    first->makeKeyAndOrderFront();
    EXPECT_EQ(Find_Window_Mode(), 0) << "the first window is in front again";
    second->makeKeyAndOrderFront();
    EXPECT_EQ(Find_Window_Mode(), 2);

    second->close();
    Create_new_ns_FIND_Window();
    EXPECT_EQ(findWindows().size(), 1u);
    EXPECT_TRUE(first->isKeyWindow());
    closeFindWindows();
}

TEST_F(InstanceSearchInTimeline, TheToolbarSendsTheInstancesOfTheResultsAndOnlyThose)
{
    ShowWindow(window_);
    testsupport::scriptedPrompts().reset();
    Create_new_ns_FIND_Window();
    NSToolbarItem* search = Find_Window_Toolbar_Item("StartStopSearchToolbarItemIdentifier_XB");
    NSToolbarItem* sorter = Find_Window_Toolbar_Item("SEND_TO_SORTER_TOOLBAR_ITEM_IDENTIFIER");
    ASSERT_TRUE(search && sorter && Find_Window_Toolbar_Item("CLEAR_TOOLBAR_ITEM_IDENTIFIER"));
    EXPECT_FALSE(sorter->isEnabled()) << "nothing listed";

    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("LONG", 0, 2, InstanceSearchSourceAllTimelines));
    ASSERT_TRUE(search->performClick());
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    ASSERT_EQ(Find_Window_Results()->p_numResults(), 1u);
    EXPECT_EQ(CFStringToUTF8(search->label()), "Search");
    older_->f_rowAtIndex(1)->f_instanceAtIndex(0)->setP_selected(true);
    ASSERT_TRUE(sorter->performClick());
    WindowRef made = SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter);
    ASSERT_NE(made, nullptr);
    SPREAD_SHEET_class__* sheet = SPREAD_SHEET_class__::of(made);
    EXPECT_EQ(sheet->c_nu_Rows, 1) << "the result's instance only, not the other selected one";
    EXPECT_TRUE(older_->f_rowAtIndex(1)->f_instanceAtIndex(0)->p_selected()) << "the timeline's selection comes back";
    delete sheet;

    ASSERT_TRUE(Find_Window_Perform("f_clearCurrentSearch:"));
    EXPECT_FALSE(sorter->isEnabled()) << "clearing empties the list";
    ASSERT_TRUE(Find_Window_Start_Search("Goal", 2));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    ASSERT_FALSE(Find_Window_Results()->hasNoResults());
    ASSERT_TRUE(sorter->performClick());
    ASSERT_FALSE(testsupport::scriptedPrompts().shown().empty());
    EXPECT_EQ(testsupport::scriptedPrompts().shown().back().alert.messageText, "No valid instances")
        << "a row name found by the replace mode is no instance";
    EXPECT_EQ(SPREADSHEET__Get_front_Window_of_Variation(KQSpreadsheetType_Sorter), nullptr);
    testsupport::scriptedPrompts().reset();
    closeFindWindows();
}

TEST_F(InstanceSearchInTimeline, ALabelAndGroupRowFindsBothOnOneLabelAndComesBackFromTheLastSearch)
{
    ShowWindow(window_);
    Create_new_ns_FIND_Window();
    struct Case {
        const char* group;
        int comparison;
        NSUInteger found;
    };
    const Case cases[] = {{"pass", 0, 1}, {"Long", 0, 0}, {"Pa", 4, 1}, {"pass", 1, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Find_Window_Set_Instance_Criteria(c.group, 1, c.comparison, InstanceSearchSourceAllTimelines));
        ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
        ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
        EXPECT_EQ(Find_Window_Results()->p_numResults(), c.found) << c.group << " " << c.comparison;
    }
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("pass", 1, 0, InstanceSearchSourceAllTimelines));
    closeFindWindows();

    Create_new_ns_FIND_Window();
    NSPredicateEditor* editor = Find_Window_Criteria_Editor();
    ASSERT_EQ(editor->numberOfRows(), 2);
    NSPredicateEditorRowTemplate* row = editor->templateOfRow(1);
    ASSERT_TRUE(dynamic_cast<LabelGroupRowTemplate_XB*>(row)) << "the row comes back as a label and group row";
    EXPECT_EQ(CFStringToUTF8(static_cast<NSTextField*>(row->templateViews()[5])->stringValue()), "pass");
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_EQ(Find_Window_Results()->p_numResults(), 1u);
    closeFindWindows();
}

TEST_F(InstanceSearchInTimeline, TheQuickSearchFindsLabelsInTheFrontWindowAndEmptyingItUnselects)
{
    ShowWindow(window_);
    Create_new_ns_FIND_Window();
    QuicksearchNSToolbarItem_XB* quick = Find_Window_Quicksearch();
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(Find_Window_Toolbar_Item("QuicksearchToolbarItemIdentifier_XB"), quick);
    EXPECT_TRUE(quick->isEnabled()) << "a timeline is open";
    quick->setP_searchString(CFSTR("LONG"));
    quick->f_runSearch();
    ASSERT_TRUE(testsupport::runUntil([&] { return !quick->p_isSearching() && quick->p_resultsAreActive(); }));
    EXPECT_EQ(CFStringToUTF8(quick->p_numFoundButton()->title()), "1");
    ASSERT_EQ(Find_Window_Results()->p_numResults(), 1u);
    EXPECT_EQ(Find_Window_Status(), "Quick label search found 1 results");

    TimelineInstance_XB* goal = older_->f_rowAtIndex(0)->f_instanceAtIndex(0);
    goal->setP_selected(true);
    quick->setP_searchString(CFSTR(""));
    quick->f_runSearch();
    EXPECT_FALSE(goal->p_selected()) << "the empty search unselects what it yields";
    EXPECT_FALSE(quick->p_resultsAreActive());
    EXPECT_EQ(CFStringToUTF8(quick->p_numFoundButton()->title()), "");
    EXPECT_TRUE(Find_Window_Results()->hasNoResults());
    closeFindWindows();
}

TEST_F(InstanceSearchInTimeline, TheFindWindowKeepsSavedAndRecentSearches)
{
    ShowWindow(window_);
    const auto search = [] {
        EXPECT_TRUE(Find_Window_Perform("startOrStopSearch:"));
        EXPECT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    };
    // No stored searches, and the instance mode starts from its defaults (a search in the home
    // folder): a last search whose folder is gone has no path and so equals no other search.
    for (const char* file : {"SearchesSaved.plist", "SearchesRecent.plist", "SearchLastInstance.plist"})
        std::filesystem::remove(std::filesystem::path(platform::preferencesFolder()) / file);
    Create_new_ns_FIND_Window();
    EXPECT_TRUE(Find_Window_Search_Titles().empty());
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("LONG", 0, 2, InstanceSearchSourceAllTimelines));
    search();
    search();
    ASSERT_EQ(Find_Window_Search_Titles().size(), 1u) << "the same search is recent once";

    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.reset();
    prompts.queueAnswer(0);
    platform::AccessoryControl name;
    name.kind = platform::AccessoryControl::Kind::textField;
    name.text = "Long balls";
    prompts.queueAccessoryValues({name});
    ASSERT_TRUE(Find_Window_Perform("f_saveCurrentSearch:"));
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("Shot", 2, 0, InstanceSearchSourceFrontTimeline));
    search();
    closeFindWindows();

    Create_new_ns_FIND_Window();
    const std::vector<std::string> titles = Find_Window_Search_Titles();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "Long balls");
    EXPECT_EQ(titles[1].rfind("Recent: ", 0), 0u);
    ASSERT_TRUE(Find_Window_Choose_Search(0));
    search();
    ASSERT_EQ(Find_Window_Results()->p_numResults(), 1u);
    EXPECT_EQ(CFStringToUTF8(static_cast<TimelineInstance_XB*>(Find_Window_Results()->p_allResults()[0])->p_code()), "Goal")
        << "the saved search opens again";
    ASSERT_TRUE(Find_Window_Perform("f_switchToReplaceMode:"));
    closeFindWindows();
}

// 1,500 more instances, half of them on the "Goal" row, and a search for the code "Go" in them.
class ManyInstances : public InstanceSearchInTimeline {
protected:
    ManyInstances()
    {
        for (int k = 0; k < 1500; ++k)
            older_->f_rowAtIndex(k % 2)->f_addInstanceWithStartTime_andEndTime_makeRoom(10 + 2 * k, 11 + 2 * k, false);
        search_->setP_searchSource(InstanceSearchSourceAllTimelines);
        search_->setP_filter(codeIs(NSContainsPredicateOperatorType, "Go").get());
    }

    // The start times of the matches that a walk on this thread finds, in order.
    std::vector<double> walkedStartTimes()
    {
        std::vector<double> times;
        search_->f_rewind();
        bool matched = false;
        while (NSObject* object = search_->f_nextObject(&matched))
            if (matched)
                times.push_back(static_cast<TimelineInstance_XB*>(object)->p_startTime());
        return times;
    }

    CFRef<InstanceSearch_XB*> search_ = CFRef<InstanceSearch_XB*>::adopt(InstanceSearch_XB::init());
};

// The runner hands over each match and waits for it; cancelled from the delegate at the 100th,
// it delivers no more and ends as cancelled; the next run starts afresh and finds them all.
TEST_F(ManyInstances, TheRunnerStopsAtTheMatchWhereItIsCancelled)
{
    struct Collector : AsynchSearchDelegate_XB {
        void f_searchFoundObject(AsynchSearch_XB* runner, NSObject* object) override
        {
            times.push_back(static_cast<TimelineInstance_XB*>(object)->p_startTime());
            if (times.size() == cancelAt)
                runner->f_cancel();
        }
        void f_searchDidEnd(AsynchSearch_XB*, bool wasCancelled) override
        {
            ended = true;
            cancelled = wasCancelled;
        }
        std::vector<double> times;
        std::size_t cancelAt = 0;
        bool ended = false;
        bool cancelled = false;
    };
    const std::vector<double> expected = walkedStartTimes();
    ASSERT_EQ(expected.size(), 751u);
    auto runner = CFRef<AsynchSearch_XB*>::adopt(AsynchSearch_XB::init());
    runner->setP_waitsOnDelegate(true);

    Collector stopped;
    stopped.cancelAt = 100;
    auto copy = CFRef<InstanceSearch_XB*>::adopt(search_->copy());
    ASSERT_TRUE(runner->f_startSearch(copy.get(), &stopped));
    EXPECT_FALSE(runner->f_startSearch(copy.get(), &stopped)) << "one run at a time";
    ASSERT_TRUE(testsupport::runUntil([&] { return stopped.ended; }, 60));
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(runner->p_isCancelled());
    EXPECT_EQ(stopped.times, std::vector<double>(expected.begin(), expected.begin() + 100));

    Collector full;
    copy = CFRef<InstanceSearch_XB*>::adopt(search_->copy());
    ASSERT_TRUE(runner->f_startSearch(copy.get(), &full));
    EXPECT_FALSE(runner->p_isCancelled());
    ASSERT_TRUE(testsupport::runUntil([&] { return full.ended; }, 60));
    EXPECT_FALSE(full.cancelled);
    EXPECT_EQ(full.times, expected);
}

// The window's worker search lists what a walk on this thread finds, in the same order, while
// the spinner turns; a search cancelled before its end lists nothing and says so.
TEST_F(ManyInstances, TheFindWindowSearchesOnAWorkerAndACancelledSearchListsNothing)
{
    ShowWindow(window_);
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("Go", 2, 2, InstanceSearchSourceAllTimelines));
    const std::vector<double> expected = walkedStartTimes();

    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    EXPECT_TRUE(Find_Window_Is_Spinning());
    EXPECT_EQ(Find_Window_Status(), "Searching...");
    ASSERT_TRUE(Find_Window_Perform("f_textDidEndEditing:"));
    EXPECT_TRUE(Find_Window_Is_Searching()) << "Return in a field leaves a running search alone";
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }, 60));
    std::vector<double> listed;
    for (NSObject* result : Find_Window_Results()->p_allResults())
        listed.push_back(static_cast<TimelineInstance_XB*>(result)->p_startTime());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(Find_Window_Status(), "Found 751 results");
    EXPECT_FALSE(Find_Window_Is_Spinning());

    ASSERT_TRUE(Find_Window_Perform("f_textDidEndEditing:"));
    ASSERT_TRUE(Find_Window_Is_Searching()) << "Return in a field starts a search";
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching(); }));
    EXPECT_TRUE(Find_Window_Results()->hasNoResults());
    EXPECT_EQ(Find_Window_Status(), "The search was cancelled");
    EXPECT_FALSE(Find_Window_Is_Spinning());
    closeFindWindows();
}

// A search that the window ends itself, when the analyst turns to another tab, is not reported
// as cancelled under that tab.
TEST_F(ManyInstances, ASearchEndedByAnotherTabIsNotReportedAsCancelled)
{
    ShowWindow(window_);
    Create_new_ns_FIND_Window();
    ASSERT_TRUE(Find_Window_Set_Instance_Criteria("Go", 2, 2, InstanceSearchSourceAllTimelines));
    ASSERT_TRUE(Find_Window_Perform("startOrStopSearch:"));
    ASSERT_TRUE(Find_Window_Is_Searching());
    ASSERT_TRUE(Find_Window_Perform("f_switchToReplaceMode:"));
    // Ended when the spinner stops.
    ASSERT_TRUE(testsupport::runUntil([] { return !Find_Window_Is_Searching() && !Find_Window_Is_Spinning(); }));
    EXPECT_EQ(Find_Window_Status(), "");
    closeFindWindows();
}
