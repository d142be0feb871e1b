// Predicates: trees of AND, OR and NOT over comparisons of two expressions, plus the constant
// TRUEPREDICATE and FALSEPREDICATE. An expression is a constant (a string or a number), a key path,
// a call of a registered function on one operand, or a subquery: the elements of an array of
// dictionaries for which a predicate holds, the predicate reading element key k as "$X.k" (X the
// subquery's variable). The function "count:" (always registered) gives an array's count.
//
// Evaluation reads key paths from a dictionary of values (key path -> value) that the caller takes
// from its objects beforehand; a key path the dictionary lacks reads as null. So the keys a
// predicate may reach are exactly the ones the caller hands over, and evaluation may run on any
// thread once the dictionary is made.
//
// String operators: == and != compare whole texts; LIKE matches "*" (any run) and "?" (one
// character), a backslash making the next character literal; BEGINSWITH, ENDSWITH and CONTAINS
// test for a part. The case-insensitive option ([c]) folds case; the diacritic-insensitive option
// ([d]) strips marks, except in LIKE, which honours [c] alone. A null or non-string operand never matches a string operator. With the ANY
// or ALL modifier the left value is an array whose elements are compared one by one. Greater-than
// compares numbers.
//
// Functions are called by name only when registered (an allow-list); archives naming another
// function, class or operator fail to decode. Objects are immutable once made; any thread.
#pragma once

#include "platform/cf/keyed_archive.h"

#include <vector>

// The most nodes (predicates and expressions) a decoded predicate may hold, a part that several
// compounds share counted at each use: evaluating and rewriting a predicate visit every use.
inline constexpr size_t kPredicateMaxDecodedNodes = 2000;

enum NSPredicateOperatorType : SInt32 {
    NSGreaterThanPredicateOperatorType = 2,
    NSEqualToPredicateOperatorType = 4,
    NSNotEqualToPredicateOperatorType = 5,
    NSLikePredicateOperatorType = 7,
    NSBeginsWithPredicateOperatorType = 8,
    NSEndsWithPredicateOperatorType = 9,
    NSContainsPredicateOperatorType = 99,
};

enum : UInt32 {
    NSCaseInsensitivePredicateOption = 1,
    NSDiacriticInsensitivePredicateOption = 2,
};
using NSComparisonPredicateOptions = UInt32;

enum NSComparisonPredicateModifier : SInt32 {
    NSDirectPredicateModifier = 0,
    NSAllPredicateModifier = 1,
    NSAnyPredicateModifier = 2,
};

enum NSCompoundPredicateType : SInt32 {
    NSNotPredicateType = 0,
    NSAndPredicateType = 1,
    NSOrPredicateType = 2,
};

enum NSExpressionType : SInt32 {
    NSConstantValueExpressionType = 0,
    NSKeyPathExpressionType = 3,
    NSFunctionExpressionType = 4,
    NSSubqueryExpressionType = 13,
};

class NSPredicate;

class NSExpression : public NSObject, public NSCoding {
public:
    // New expressions; the caller releases them. A function expression of an unregistered name is
    // refused (null).
    static NSExpression* expressionForConstantValue(CFTypeRef value);
    static NSExpression* expressionForKeyPath(CFStringRef keyPath);
    static NSExpression* expressionForFunction(CFStringRef name, NSExpression* operand);
    // Null for a null part or an empty variable.
    static NSExpression* expressionForSubquery(NSExpression* collection, CFStringRef variable, NSPredicate* predicate);

    // A function that expressions may call: a value (possibly null) to a value, autoreleased or
    // borrowed. Registration is for start-up; names are kept for the process.
    using Function = CFTypeRef (*)(CFTypeRef value);
    static void registerFunction(CFStringRef name, Function function);

    NSExpressionType expressionType() const { return type_; }
    // Null unless of the matching type; not owned by the caller.
    CFTypeRef constantValue() const { return constant_.get(); }
    CFStringRef keyPath() const { return name_.get(); }
    CFStringRef function() const { return type_ == NSFunctionExpressionType ? name_.get() : nullptr; }
    // The function's operand, or the subquery's collection.
    NSExpression* operand() const { return operand_.get(); }
    NSExpression* collection() const { return type_ == NSSubqueryExpressionType ? operand_.get() : nullptr; }
    CFStringRef variable() const { return type_ == NSSubqueryExpressionType ? name_.get() : nullptr; }
    NSPredicate* predicate() const;
    // The nodes of the expression tree: this one and its operand's (at most one above the limit).
    size_t nodeCount() const { return nodes_; }

    // The value for the dictionary of key path values (not owned by the caller).
    CFTypeRef expressionValueWithObject(CFDictionaryRef values) const;
    // The text form, e.g. p_cellText, "ab", FUNCTION(p_cellText, "f_trim"); the caller releases it.
    NSString* copyDescription() const override;

    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "NSExpression"; }
    void encodeWithCoder(NSCoder* coder) const override;
    static const NSKeyedArchiveClass& archiveClass();

private:
    NSExpression(NSExpressionType type, CFTypeRef constant, CFStringRef name, NSExpression* operand);
    static NSObject* decode(NSCoder* decoder);

    NSExpressionType type_;
    CFRef<CFTypeRef> constant_;
    CFRef<CFStringRef> name_;   // key path or function name
    CFRef<NSExpression*> operand_;
    CFRef<NSObject*> predicate_;   // the subquery's
    size_t nodes_ = 1;
};

class NSPredicate : public NSObject, public NSCoding {
public:
    // TRUEPREDICATE or FALSEPREDICATE; the caller releases it.
    static NSPredicate* predicateWithValue(bool value);
    virtual bool evaluateWithObject(CFDictionaryRef values) const;
    // The text form; the caller releases it.
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override {}
    // The classes a stored predicate may be made of (for decoding calls).
    static std::initializer_list<const NSKeyedArchiveClass*> archiveClasses();
    // A predicate decoded from the key, or null when absent or damaged; not owned by the caller.
    static NSPredicate* decodePredicate(NSCoder* decoder, CFStringRef key);
    // The nodes of the predicate tree, shared parts counted at each use (at most one above
    // kPredicateMaxDecodedNodes).
    size_t nodeCount() const { return nodes_; }

    // The sum of node counts, held at one above the limit.
    static size_t addNodes(size_t a, size_t b);

protected:
    NSPredicate() = default;
    size_t nodes_ = 1;

private:
    explicit NSPredicate(bool value) : value_(value) {}
    static NSObject* decodeTrue(NSCoder* decoder);
    static NSObject* decodeFalse(NSCoder* decoder);
    bool value_ = false;
};

class NSCompoundPredicate : public NSPredicate {
public:
    // A new compound (the caller releases it); null for a NOT without exactly one subpredicate or
    // a null subpredicate.
    static NSCompoundPredicate* initWithType_subpredicates(NSCompoundPredicateType type,
                                                          const std::vector<NSPredicate*>& subpredicates);

    NSCompoundPredicateType compoundPredicateType() const { return type_; }
    const std::vector<CFRef<NSPredicate*>>& subpredicates() const { return subpredicates_; }

    bool evaluateWithObject(CFDictionaryRef values) const override;
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    const char* classNameForKeyedArchiver() const override { return "NSCompoundPredicate"; }
    void encodeWithCoder(NSCoder* coder) const override;
    static const NSKeyedArchiveClass& archiveClass();

private:
    explicit NSCompoundPredicate(NSCompoundPredicateType type) : type_(type) {}
    static NSObject* decode(NSCoder* decoder);

    NSCompoundPredicateType type_;
    std::vector<CFRef<NSPredicate*>> subpredicates_;
};

class NSComparisonPredicate : public NSPredicate {
public:
    // A new comparison (the caller releases it); null for a null expression or an unknown operator.
    static NSComparisonPredicate* initWithLeftExpression(NSExpression* left, NSExpression* right,
                                                         NSComparisonPredicateModifier modifier,
                                                         NSPredicateOperatorType type,
                                                         NSComparisonPredicateOptions options);

    NSExpression* leftExpression() const { return left_.get(); }
    NSExpression* rightExpression() const { return right_.get(); }
    NSComparisonPredicateModifier comparisonPredicateModifier() const { return modifier_; }
    NSPredicateOperatorType predicateOperatorType() const { return operator_; }
    NSComparisonPredicateOptions options() const { return options_; }

    bool evaluateWithObject(CFDictionaryRef values) const override;
    NSString* copyDescription() const override;
    bool isEqual(const NSObject* other) const override;
    CFHashCode hash() const override;
    const char* classNameForKeyedArchiver() const override { return "NSComparisonPredicate"; }
    void encodeWithCoder(NSCoder* coder) const override;
    static const NSKeyedArchiveClass& archiveClass();

private:
    NSComparisonPredicate() = default;
    static NSObject* decode(NSCoder* decoder);
    bool compare(CFTypeRef left, CFTypeRef right) const;

    CFRef<NSExpression*> left_;
    CFRef<NSExpression*> right_;
    NSComparisonPredicateModifier modifier_ = NSDirectPredicateModifier;
    NSPredicateOperatorType operator_ = NSEqualToPredicateOperatorType;
    NSComparisonPredicateOptions options_ = 0;
};

// Whether the text matches the LIKE pattern ("*", "?", backslash escape) under the options.
bool NSPredicateTextIsLike(CFStringRef text, CFStringRef pattern, NSComparisonPredicateOptions options);
