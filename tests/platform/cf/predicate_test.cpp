#include "platform/cf/predicate.h"

#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "support/cf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using testsupport::cfText;

namespace {

CFRef<NSPredicate*> compare(CFTypeRef right, NSPredicateOperatorType type, NSComparisonPredicateOptions options = 0,
                            NSComparisonPredicateModifier modifier = NSDirectPredicateModifier)
{
    auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("value")));
    auto constant = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(right));
    return CFRef<NSPredicate*>::adopt(
        NSComparisonPredicate::initWithLeftExpression(left.get(), constant.get(), modifier, type, options));
}

CFRef<CFDictionaryRef> values(CFTypeRef value)
{
    CFMutableDictionaryRef dictionary =
        CFDictionaryCreateMutable(nullptr, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (value)
        CFDictionarySetValue(dictionary, CFSTR("value"), value);
    return CFRef<CFDictionaryRef>::adopt(dictionary);
}

std::string description(const NSObject* object)
{
    auto text = CFRef<NSString*>::adopt(object->copyDescription());
    return CFStringToUTF8(text.get());
}

CFTypeRef upper(CFTypeRef value)
{
    auto copy = CFStringCreateMutableCopy(nullptr, 0, static_cast<CFStringRef>(value));
    CFStringUppercase(copy, nullptr);
    return CFAutorelease(copy);
}

TEST(Predicates, StringOperatorsFollowTheirOptions)
{
    struct Case {
        const char* pattern;
        NSPredicateOperatorType type;
        NSComparisonPredicateOptions options;
        const char* text;
        bool matches;
    };
    const Case cases[] = {
        {"Goal", NSEqualToPredicateOperatorType, 0, "Goal", true},
        {"Goal", NSEqualToPredicateOperatorType, 0, "goal", false},
        {"Goal", NSEqualToPredicateOperatorType, NSCaseInsensitivePredicateOption, "GOAL", true},
        {"Goal", NSNotEqualToPredicateOperatorType, 0, "Shot", true},
        {"a*c", NSLikePredicateOperatorType, 0, "abbbc", true},
        {"a*c", NSLikePredicateOperatorType, 0, "abbbd", false},
        {"a?c", NSLikePredicateOperatorType, 0, "abc", true},
        {"a?c", NSLikePredicateOperatorType, 0, "ac", false},
        {"a\\*c", NSLikePredicateOperatorType, 0, "a*c", true},
        {"a\\*c", NSLikePredicateOperatorType, 0, "abc", false},
        {"a\\\\c", NSLikePredicateOperatorType, 0, "a\\c", true},
        {"*b*", NSLikePredicateOperatorType, NSCaseInsensitivePredicateOption, "ABC", true},
        {"*", NSLikePredicateOperatorType, 0, "", true},
        {"Go", NSBeginsWithPredicateOperatorType, 0, "Goal", true},
        {"al", NSBeginsWithPredicateOperatorType, 0, "Goal", false},
        {"AL", NSEndsWithPredicateOperatorType, NSCaseInsensitivePredicateOption, "Goal", true},
        {"oa", NSContainsPredicateOperatorType, 0, "Goal", true},
        {"", NSContainsPredicateOperatorType, 0, "anything", true},
        {"e", NSContainsPredicateOperatorType, NSDiacriticInsensitivePredicateOption, "caf\u00e9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        EXPECT_EQ(compare(cfText(c.pattern).get(), c.type, c.options)->evaluateWithObject(values(cfText(c.text).get()).get()), c.matches);
    }
    // A missing or non-string value never matches a string operator.
    EXPECT_FALSE(compare(CFSTR(""), NSContainsPredicateOperatorType)->evaluateWithObject(values(nullptr).get()));
}

TEST(Predicates, CompoundsModifiersAndFunctions)
{
    NSExpression::registerFunction(CFSTR("upperForTest"), upper);
    auto goal = compare(CFSTR("Goal"), NSEqualToPredicateOperatorType);
    auto shot = compare(CFSTR("Shot"), NSEqualToPredicateOperatorType);
    auto either = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {goal.get(), shot.get()}));
    auto neither = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSNotPredicateType, {either.get()}));
    EXPECT_TRUE(either->evaluateWithObject(values(CFSTR("Shot")).get()));
    EXPECT_FALSE(neither->evaluateWithObject(values(CFSTR("Shot")).get()));
    EXPECT_EQ(NSCompoundPredicate::initWithType_subpredicates(NSNotPredicateType, {goal.get(), shot.get()}), nullptr);
    EXPECT_EQ(description(neither.get()), "NOT (value == \"Goal\" OR value == \"Shot\")");

    const void* labels[] = {CFSTR("Pass"), CFSTR("Goal")};
    auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, labels, 2, &kCFTypeArrayCallBacks));
    EXPECT_TRUE(compare(CFSTR("Goal"), NSEqualToPredicateOperatorType, 0, NSAnyPredicateModifier)->evaluateWithObject(values(array.get()).get()));
    EXPECT_FALSE(compare(CFSTR("Goal"), NSEqualToPredicateOperatorType, 0, NSAllPredicateModifier)->evaluateWithObject(values(array.get()).get()));

    auto key = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("value")));
    auto called = CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(CFSTR("upperForTest"), key.get()));
    auto constant = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(CFSTR("GOAL")));
    auto upperEquals = CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        called.get(), constant.get(), NSDirectPredicateModifier, NSEqualToPredicateOperatorType, 0));
    EXPECT_TRUE(upperEquals->evaluateWithObject(values(CFSTR("goal")).get()));
    EXPECT_EQ(description(upperEquals.get()), "FUNCTION(value, \"upperForTest\") == \"GOAL\"");
    EXPECT_EQ(NSExpression::expressionForFunction(CFSTR("system"), key.get()), nullptr);
}

// Writes an expression calling a function by any name.
class ForgedExpression : public NSObject, public NSCoding {
public:
    explicit ForgedExpression(CFStringRef name) : name_(name) {}
    CFTypeID typeID() const override { return 0; }
    const char* classNameForKeyedArchiver() const override { return "NSExpression"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        coder->encodeInt64_forKey(NSFunctionExpressionType, CFSTR("NSExpressionType"));
        coder->encodeObject_forKey(name_, CFSTR("NSName"));
        auto operand = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("value")));
        coder->encodeObject_forKey(operand.get(), CFSTR("NSOperand"));
    }

private:
    CFStringRef name_;
};

class ForgedComparison : public NSObject, public NSCoding {
public:
    explicit ForgedComparison(CFStringRef function) : left_(function) {}
    CFTypeID typeID() const override { return 0; }
    const char* classNameForKeyedArchiver() const override { return "NSComparisonPredicate"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        coder->encodeObject_forKey(&left_, CFSTR("NSLeftExpression"));
        auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(CFSTR("x")));
        coder->encodeObject_forKey(right.get(), CFSTR("NSRightExpression"));
        coder->encodeInt64_forKey(NSEqualToPredicateOperatorType, CFSTR("NSPredicateOperatorType"));
    }

private:
    ForgedExpression left_;
};

NSObject* roundTrip(const NSObject* root)
{
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(root, nullptr));
    return NSKeyedUnarchiver::unarchivedObjectOfClasses(NSPredicate::archiveClasses(), data.get(), nullptr);
}

TEST(Predicates, ArchivesRoundTripAndRefuseUnknownFunctions)
{
    NSExpression::registerFunction(CFSTR("upperForTest"), upper);
    auto like = compare(CFSTR("a*"), NSLikePredicateOperatorType, NSCaseInsensitivePredicateOption, NSAnyPredicateModifier);
    auto truth = CFRef<NSPredicate*>::adopt(NSPredicate::predicateWithValue(true));
    auto both = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, {like.get(), truth.get()}));
    NSObject* copy = roundTrip(both.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEqual(both.get()));
    EXPECT_EQ(description(copy), "(ANY value LIKE[c] \"a*\" AND TRUEPREDICATE)");

    ForgedComparison allowed(CFSTR("upperForTest"));
    EXPECT_NE(roundTrip(&allowed), nullptr);
    ForgedComparison refused(CFSTR("system"));
    EXPECT_EQ(roundTrip(&refused), nullptr);
}

// Each OR holds the one below twice: the archive keeps every predicate once, but evaluating or
// rewriting the decoded predicate visits 2^levels comparisons.
TEST(Predicates, ArchivesWhoseSharedPartsExpandTooFarAreRefused)
{
    auto predicate = compare(CFSTR("Goal"), NSEqualToPredicateOperatorType);
    for (int level = 1; level <= 24; ++level) {
        predicate = CFRef<NSPredicate*>::adopt(
            NSCompoundPredicate::initWithType_subpredicates(NSOrPredicateType, {predicate.get(), predicate.get()}));
        if (level == 8) {
            ASSERT_LE(predicate->nodeCount(), kPredicateMaxDecodedNodes);
            NSObject* copy = roundTrip(predicate.get());
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->isEqual(predicate.get()));
        }
    }
    EXPECT_GT(predicate->nodeCount(), kPredicateMaxDecodedNodes);
    EXPECT_EQ(roundTrip(predicate.get()), nullptr);
}

}  // namespace

// count:(SUBQUERY(labels, $X, ($X.name == name) AND ($X.group == group))) > 0 over labels given as
// name and group pairs: both must hold for one label.
TEST(Predicates, ACountOfASubqueryMatchesPartsOnTheSameElement)
{
    const auto pair = [](const char* name, const char* group) {
        auto element = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        CFDictionarySetValue(element.get(), CFSTR("name"), cfText(name).get());
        CFDictionarySetValue(element.get(), CFSTR("group"), cfText(group).get());
        return element;
    };
    const auto part = [](const char* keyPath, const char* text) {
        auto left = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(cfText(keyPath).get()));
        auto right = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(cfText(text).get()));
        return CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
            left.get(), right.get(), NSDirectPredicateModifier, NSEqualToPredicateOperatorType, 0));
    };
    const auto name = part("$X.name", "Pass");
    const auto group = part("$X.group", "Long");
    const auto both = CFRef<NSPredicate*>::adopt(NSCompoundPredicate::initWithType_subpredicates(NSAndPredicateType, {name.get(), group.get()}));
    const auto labels = CFRef<NSExpression*>::adopt(NSExpression::expressionForKeyPath(CFSTR("value")));
    const auto subquery = CFRef<NSExpression*>::adopt(NSExpression::expressionForSubquery(labels.get(), CFSTR("X"), both.get()));
    const auto count = CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(CFSTR("count:"), subquery.get()));
    ASSERT_TRUE(count);
    const SInt32 zero = 0;
    const auto none = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &zero));
    const auto noneExpression = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(none.get()));
    const auto predicate = CFRef<NSPredicate*>::adopt(NSComparisonPredicate::initWithLeftExpression(
        count.get(), noneExpression.get(), NSDirectPredicateModifier, NSGreaterThanPredicateOperatorType, 0));
    ASSERT_TRUE(predicate);

    struct Case {
        std::vector<std::pair<const char*, const char*>> labels;
        bool matches;
    };
    const Case cases[] = {
        {{{"Pass", "Long"}}, true},
        {{{"Pass", "Short"}, {"Shot", "Long"}}, false},   // name and group on different labels
        {{{"Shot", "Long"}, {"Pass", "Long"}}, true},
        {{}, false},
    };
    for (const Case& c : cases) {
        auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const auto& [labelName, labelGroup] : c.labels)
            CFArrayAppendValue(array.get(), pair(labelName, labelGroup).get());
        NSAutoreleasePool pool;
        EXPECT_EQ(predicate->evaluateWithObject(values(array.get()).get()), c.matches) << c.labels.size();
    }
    EXPECT_FALSE(predicate->evaluateWithObject(values(cfText("not an array").get()).get()));

    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(predicate.get(), nullptr));
    NSObject* back = NSKeyedUnarchiver::unarchivedObjectOfClasses(NSPredicate::archiveClasses(), data.get(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(predicate.get())) << "the subquery survives the archive";
    EXPECT_EQ(description(back), description(predicate.get()));
}
