#include "analysis/search/instance_records.h"
#include "analysis/search/instance_search.h"
#include "objects/instance_label.h"
#include "objects/timeline_fixture.h"
#include "platform/cf/number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

CFRef<NSExpression*> keyPath(CFStringRef key)
{
    return CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(key));
}

CFRef<NSExpression*> function(CFStringRef name, NSExpression* operand)
{
    return CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(name, operand));
}

CFRef<NSPredicate*> compare(NSExpression* left, NSExpression* right, NSComparisonPredicateModifier modifier,
                            NSPredicateOperatorType type, NSComparisonPredicateOptions options = 0)
{
    return CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(left, right, modifier, type, options));
}

CFRef<NSExpression*> constant(CFTypeRef value)
{
    return CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(value));
}

CFRef<NSPredicate*> compare(NSExpression* left, CFTypeRef value, NSComparisonPredicateModifier modifier,
                            NSPredicateOperatorType type, NSComparisonPredicateOptions options = 0)
{
    return compare(left, constant(value).get(), modifier, type, options);
}

// Both sides through the function, as the white-space options have them.
CFRef<NSPredicate*> compareThrough(CFStringRef name, NSExpression* left, CFStringRef text,
                                   NSComparisonPredicateModifier modifier, NSPredicateOperatorType type)
{
    return compare(function(name, left).get(), function(name, constant(text).get()).get(), modifier, type,
                   NSCaseInsensitivePredicateOption);
}

CFRef<CFNumberRef> number(double value)
{
    return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
}

CFRef<NSPredicate*> compound(NSCompoundPredicateType type, std::vector<NSPredicate*> parts)
{
    return CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(type, parts));
}

// Rows "Goal", "Shot", "Goal": labels with and without a group, a control character in a name, an
// instance without labels, notes on some.
class InstanceRecords : public WrappedTimeline {
protected:
    InstanceRecords() : older_(Timeline_XB::f_timelineWithUnderlyingTimeline(timeline_))
    {
        add(0, 1, 2, {{"Long pass", "Pass"}, {"Left", nullptr}}, "quick break");
        add(0, 5, 9, {{"Short\u0007 pass", "Pass"}}, nullptr);
        add(1, 3, 4, {}, "saved");
        add(1, 6, 6.5, {{"Left", "Side"}, {"Long pass", "Pass"}}, nullptr);
        add(2, 10, 12, {{"  Right ", "Side"}}, "");
    }

    void add(UInt32 row, double start, double end, std::vector<std::pair<const char*, const char*>> labels,
             const char* note)
    {
        TimelineInstance_XB* instance =
            older_->f_rowAtIndex(row)->f_addInstanceWithStartTime_andEndTime_makeRoom(start, end, false);
        for (const auto& [name, group] : labels) {
            auto nameText = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
            auto groupText = group ? CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(group)) : CFRef<CFStringRef>{};
            instance->f_addLabel(KQInstanceLabel::labelWithName_group(nameText.get(), groupText.get()));
        }
        if (note)
            instance->setP_instanceNote(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(note)).get());
    }

    // The indexes of the records whose live instances meet the predicate.
    std::vector<size_t> liveMatches(NSPredicate* predicate, const InstanceRecords_XB& records) const
    {
        std::vector<size_t> found;
        for (size_t k = 0; k < records.records().size(); ++k) {
            const InstanceRecord_XB& record = records.records()[k];
            auto* instance = older_->f_rowAtIndex(record.row)->f_instanceAtIndex(record.instance);
            auto values = CFRef<CFDictionaryRef>::adopt(f_copyInstanceSearchValues(instance));
            if (predicate->evaluateWithObject(values.get()))
                found.push_back(k);
        }
        return found;
    }
    // The indexes the filter walks to, match after match, as the search does.
    static std::vector<size_t> walk(InstanceRecordFilter_XB& filter, const InstanceRecords_XB& records)
    {
        std::vector<size_t> found;
        InstanceRecordFilter_XB::Sifted sifted;
        for (size_t k = filter.nextMatch(records, 0, sifted); k < records.records().size();
             k = filter.nextMatch(records, k + 1, sifted))
            found.push_back(k);
        return found;
    }

    NSAutoreleasePool pool_;
    Timeline_XB* older_;
};

}  // namespace

// Every kind of condition gives over the records what the predicate gives over the live
// instance's values, whatever order the texts come in and however often they repeat.
TEST_F(InstanceRecords, TheFilterAgreesWithThePredicateOnTheLiveValues)
{
    InstanceSearch_XB::f_defaultFilter()->release();   // registers the search functions
    auto names = keyPath(CFSTR("p_allLabels.name"));
    auto groups = keyPath(CFSTR("p_allLabels.group"));
    auto code = keyPath(CFSTR("p_code"));
    auto note = keyPath(CFSTR("p_instanceNote"));
    auto start = keyPath(CFSTR("p_startTime"));
    auto end = keyPath(CFSTR("p_endTime"));
    auto duration = keyPath(CFSTR("p_duration"));
    auto trimmed = function(CFSTR("f_trimWhitespaceForSearch"), names.get());
    auto count = function(CFSTR("count:"), names.get());

    auto longPass = compare(names.get(), CFSTR("Long pass"), NSAnyPredicateModifier, NSEqualToPredicateOperatorType);
    auto later = compare(start.get(), number(4).get(), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType);
    auto pass = compare(groups.get(), CFSTR("Pass"), NSAllPredicateModifier, NSEqualToPredicateOperatorType);
    const std::vector<std::pair<const char*, CFRef<NSPredicate*>>> cases = {
        {"any name", longPass},
        {"any name, ignoring case", compare(names.get(), CFSTR("PASS"), NSAnyPredicateModifier,
                                            NSContainsPredicateOperatorType, NSCaseInsensitivePredicateOption)},
        {"a name without its control character", compare(names.get(), CFSTR("Short pass"), NSAnyPredicateModifier,
                                                          NSEqualToPredicateOperatorType)},
        {"all groups (no labels, no group)", pass},
        {"a group that is missing reads as empty", compare(groups.get(), CFSTR(""), NSAnyPredicateModifier,
                                                           NSEqualToPredicateOperatorType)},
        {"trimmed names", compare(trimmed.get(), CFSTR("Right"), NSAnyPredicateModifier, NSEqualToPredicateOperatorType)},
        {"names and a text without white space",
         compareThrough(CFSTR("f_removeWhitespaceForSearch"), names.get(), CFSTR("long PASS"), NSAnyPredicateModifier,
                        NSLikePredicateOperatorType)},
        {"all groups and a trimmed text", compareThrough(CFSTR("f_trimWhitespaceForSearch"), groups.get(), CFSTR(" pass"),
                                                          NSAllPredicateModifier, NSLikePredicateOperatorType)},
        {"a note that may be missing, without white space",
         compareThrough(CFSTR("f_removeWhitespaceForSearch"), note.get(), CFSTR("quick break"), NSDirectPredicateModifier,
                        NSContainsPredicateOperatorType)},
        {"a trimmed code", compareThrough(CFSTR("f_trimWhitespaceForSearch"), code.get(), CFSTR(" goal "),
                                          NSDirectPredicateModifier, NSLikePredicateOperatorType)},
        {"a count of labels", compare(count.get(), number(1).get(), NSDirectPredicateModifier,
                                      NSGreaterThanPredicateOperatorType)},
        {"the code", compare(code.get(), CFSTR("Go"), NSDirectPredicateModifier, NSBeginsWithPredicateOperatorType)},
        {"a note that may be missing", compare(note.get(), CFSTR(""), NSDirectPredicateModifier,
                                               NSNotEqualToPredicateOperatorType)},
        {"a note's part", compare(note.get(), CFSTR("break"), NSDirectPredicateModifier, NSContainsPredicateOperatorType)},
        {"start after", later},
        {"duration equal", compare(duration.get(), number(1).get(), NSDirectPredicateModifier,
                                   NSEqualToPredicateOperatorType)},
        {"and", compound(NSAndPredicateType, {longPass.get(), later.get()})},
        {"and of numbers of each kind, one twice",
         compound(NSAndPredicateType,
                  {later.get(),
                   compare(start.get(), number(5.5).get(), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType).get(),
                   compare(end.get(), number(7).get(), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType).get(),
                   compare(duration.get(), number(1).get(), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType).get()})},
        {"and with a bound that is not a number",
         compound(NSAndPredicateType,
                  {compare(start.get(), number(std::numeric_limits<double>::quiet_NaN()).get(), NSDirectPredicateModifier,
                           NSGreaterThanPredicateOperatorType).get(),
                   longPass.get()})},
        {"or", compound(NSOrPredicateType, {pass.get(), later.get()})},
        {"not", compound(NSNotPredicateType, {longPass.get()})},
        {"true", CFRef<NSPredicate*>::adopt(NSPredicate::predicateWithValue(true))},
    };
    InstanceRecords_XB records;
    for (UInt32 row = 0; row < 3; ++row)
        records.appendRow(*timeline_, row, 0);
    ASSERT_EQ(records.records().size(), 5u);
    for (const auto& [name, predicate] : cases) {
        SCOPED_TRACE(name);
        InstanceRecordFilter_XB filter(predicate.get());
        std::vector<bool> expected, found;
        // Twice over: the second pass reads the results remembered per text.
        for (int pass = 0; pass < 2; ++pass)
            for (const InstanceRecord_XB& record : records.records()) {
                auto* instance = older_->f_rowAtIndex(record.row)->f_instanceAtIndex(record.instance);
                auto values = CFRef<CFDictionaryRef>::adopt(f_copyInstanceSearchValues(instance));
                expected.push_back(predicate->evaluateWithObject(values.get()));
                found.push_back(filter.matches(records, record));
            }
        EXPECT_EQ(found, expected);
    }
}

// One filter walks the records of each row apart, search after search, as the search does: each
// records object numbers its texts its own way, and the results remembered for one are never read
// for another.
TEST_F(InstanceRecords, OneFilterOverEachRowsOwnRecordsFindsWhatThePredicateFinds)
{
    add(2, 20, 21, {{"Left", nullptr}}, nullptr);   // row 2 numbers its texts unlike row 0
    auto names = keyPath(CFSTR("p_allLabels.name"));
    std::vector<InstanceRecords_XB> rows(3);
    for (UInt32 row = 0; row < 3; ++row)
        rows[row].appendRow(*timeline_, row, 0);
    for (const char* name : {"Long pass", "Left", "  Right "}) {
        SCOPED_TRACE(name);
        auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
        auto predicate = compare(names.get(), text.get(), NSAnyPredicateModifier, NSEqualToPredicateOperatorType);
        InstanceRecordFilter_XB filter(predicate.get());
        for (int search = 0; search < 2; ++search)
            for (const InstanceRecords_XB& records : rows)
                EXPECT_EQ(walk(filter, records), liveMatches(predicate.get(), records))
                    << "row " << records.records().front().row;
    }
}

// Under an AND the records are sifted by their numbers a block at a time: a walk over several
// blocks, carrying what it sifted from call to call, finds what the predicate finds.
TEST_F(InstanceRecords, AWalkOverManyRecordsUnderAnAndFindsWhatThePredicateFinds)
{
    for (int n = 0; n < 150; ++n)
        add(1, 10 + 5 * n, 11 + 5 * n + n % 4, {{n % 3 ? "Left" : "Long pass", "Pass"}}, nullptr);
    auto later = compare(keyPath(CFSTR("p_startTime")).get(), number(40).get(), NSDirectPredicateModifier,
                         NSGreaterThanPredicateOperatorType);
    auto longer = compare(keyPath(CFSTR("p_duration")).get(), number(1.5).get(), NSDirectPredicateModifier,
                          NSGreaterThanPredicateOperatorType);
    auto left = compare(keyPath(CFSTR("p_allLabels.name")).get(), CFSTR("Left"), NSAnyPredicateModifier,
                        NSEqualToPredicateOperatorType);
    auto predicate = compound(NSAndPredicateType, {left.get(), later.get(), longer.get()});
    InstanceRecords_XB records;
    records.appendRow(*timeline_, 1, 0);
    ASSERT_GT(records.records().size(), 128u);
    const std::vector<size_t> expected = liveMatches(predicate.get(), records);
    InstanceRecordFilter_XB filter(predicate.get());
    EXPECT_EQ(walk(filter, records), expected);
    EXPECT_FALSE(expected.empty());
}

// Under an AND of number comparisons and label conditions the blocks are sifted by whichever lets
// fewer through first, and the order changes along the row: the first half starts too early for
// the bounds, the second half carries the label rarely. Whatever the order and the form of the
// label condition (one text that may hold, several, none, all of them, groups left out), the walk
// finds what the predicate finds on the live values, before and after a record is made again.
TEST_F(InstanceRecords, AWalkUnderAnAndFindsWhatThePredicateFindsWhicheverConditionSiftsFirst)
{
    InstanceSearch_XB::f_defaultFilter()->release();   // registers the search functions
    const char* names[] = {"Long pass", "Left", "Header", "Corner", "Save"};
    for (int n = 0; n < 1000; ++n) {
        const double start = 20 + n;
        if (n % 11 == 0) {
            add(1, start, start + 2, {}, nullptr);
            continue;
        }
        std::vector<std::pair<const char*, const char*>> labels = {{names[n % 5], n % 3 ? "Pass" : nullptr}};
        if (n % 4 == 0)
            labels.push_back({names[(n / 4) % 5], "Side"});
        add(1, start, start + 0.5 + n % 7, labels, nullptr);
    }
    const auto name = [](NSPredicateOperatorType type, CFStringRef text, NSComparisonPredicateModifier modifier) {
        return compare(keyPath(CFSTR("p_allLabels.name")).get(), text, modifier, type);
    };
    const auto group = [](CFStringRef text, NSComparisonPredicateModifier modifier) {
        return compare(keyPath(CFSTR("p_allLabels.group")).get(), text, modifier, NSEqualToPredicateOperatorType);
    };
    const auto above = [](CFStringRef key, double bound) {
        return compare(keyPath(key).get(), number(bound).get(), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType);
    };
    const auto laterHalf = above(CFSTR("p_startTime"), 520);
    const auto longer = above(CFSTR("p_duration"), 2);
    const auto header = name(NSEqualToPredicateOperatorType, CFSTR("Header"), NSAnyPredicateModifier);
    const std::vector<std::pair<const char*, CFRef<NSPredicate*>>> cases = {
        {"one name that may hold, start and duration",
         compound(NSAndPredicateType, {header.get(), laterHalf.get(), longer.get()})},
        {"every name holds", compound(NSAndPredicateType, {name(NSContainsPredicateOperatorType, CFSTR(""), NSAnyPredicateModifier).get(),
                                                            laterHalf.get()})},
        {"two names may hold", compound(NSAndPredicateType, {name(NSContainsPredicateOperatorType, CFSTR("e"),
                                                                   NSAnyPredicateModifier).get(), longer.get()})},
        {"no name holds", compound(NSAndPredicateType, {name(NSEqualToPredicateOperatorType, CFSTR("Goal"),
                                                              NSAnyPredicateModifier).get(), laterHalf.get()})},
        {"all labels of a group, none for no labels",
         compound(NSAndPredicateType, {group(CFSTR("Pass"), NSAllPredicateModifier).get(), above(CFSTR("p_endTime"), 300).get()})},
        {"only a label without a group", compound(NSAndPredicateType, {group(CFSTR(""), NSAnyPredicateModifier).get(), laterHalf.get()})},
        {"names and groups", compound(NSAndPredicateType, {laterHalf.get(), group(CFSTR("Side"), NSAnyPredicateModifier).get(),
                                                            header.get()})},
        {"labels alone", compound(NSAndPredicateType, {header.get(), group(CFSTR("Side"), NSAnyPredicateModifier).get()})},
        {"numbers alone", compound(NSAndPredicateType, {laterHalf.get(), longer.get()})},
    };
    InstanceRecords_XB records;
    records.appendRow(*timeline_, 1, 0);
    ASSERT_GT(records.records().size(), 1000u);
    TimelineRow_XB* row = older_->f_rowAtIndex(1);
    for (const bool remade : {false, true}) {
        if (remade) {
            // An early and a late record made again: their labels now lie after all the others.
            for (const UInt32 index : {30u, 900u}) {
                row->f_instanceAtIndex(index)->f_addLabel(KQInstanceLabel::labelWithName_group(CFSTR("Header"), CFSTR("Side")));
                records.remake(index, *timeline_->Get_instance_struct_Handle(2, static_cast<SInt32>(index + 1)));
            }
        }
        for (const auto& [label, predicate] : cases) {
            SCOPED_TRACE(std::string(label) + (remade ? ", two records made again" : ""));
            const std::vector<size_t> expected = liveMatches(predicate.get(), records);
            InstanceRecordFilter_XB filter(predicate.get());
            // Twice: the second walk reads the results remembered per text.
            EXPECT_EQ(walk(filter, records), expected);
            EXPECT_EQ(walk(filter, records), expected);
        }
    }
}

// A row is copied from the instance asked for; instances added after a copy are copied by the
// next one, and a row's records can be dropped while the texts keep their numbers.
TEST_F(InstanceRecords, RowsAreCopiedFromAnInstanceOnAndTextsKeepTheirNumbers)
{
    InstanceRecords_XB records;
    records.appendRow(*timeline_, 0, 1);
    ASSERT_EQ(records.records().size(), 1u);
    EXPECT_EQ(records.records()[0].start, 5);
    EXPECT_EQ(records.records()[0].note, kInstanceRecordNoText);
    const UInt32 goal = records.records()[0].code;
    EXPECT_EQ(CFStringToUTF8(records.text(goal)), "Goal");
    records.clearRecords();
    records.appendRow(*timeline_, 2, 0);
    ASSERT_EQ(records.records().size(), 1u);
    EXPECT_EQ(records.records()[0].code, goal) << "one number per text";
    records.appendRow(*timeline_, 2, 1);
    EXPECT_EQ(records.records().size(), 1u) << "nothing past the row's end";
}
