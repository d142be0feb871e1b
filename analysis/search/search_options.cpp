#include "analysis/search/search_options.h"

#include "analysis/search/search_base.h"
#include "core/cocoa_extensions.h"
#include "core/logging.h"

namespace {

const CFStringRef kRemoveWhitespaceFunction = CFSTR("f_removeWhitespaceForSearch");
const CFStringRef kTrimWhitespaceFunction = CFSTR("f_trimWhitespaceForSearch");

CFTypeRef removeWhitespace(CFTypeRef value)
{
    return value ? f_removeWhitespaceForSearch(static_cast<const NSObject*>(value)) : nullptr;
}

CFTypeRef trimWhitespace(CFTypeRef value)
{
    return value ? f_trimWhitespaceForSearch(static_cast<const NSObject*>(value)) : nullptr;
}

void registerSearchFunctions()
{
    static const bool registered = [] {
        NSExpression::registerFunction(kRemoveWhitespaceFunction, removeWhitespace);
        NSExpression::registerFunction(kTrimWhitespaceFunction, trimWhitespace);
        return true;
    }();
    (void)registered;
}

bool hasWildcardCharacters(CFStringRef text)
{
    const std::u16string& chars = text->characters();
    return chars.find(u'*') != std::u16string::npos || chars.find(u'?') != std::u16string::npos;
}

// A backslash inserted before each character of the set.
NSString* escaped(CFStringRef text, const std::u16string& set)
{
    std::u16string out;
    for (char16_t c : text->characters()) {
        if (set.find(c) != std::u16string::npos)
            out += u'\\';
        out += c;
    }
    return NSString::stringWithCharacters(out);
}

NSString* withWildcards(CFStringRef text, bool before, bool after)
{
    std::u16string out = before ? u"*" : u"";
    out += text->characters();
    if (after)
        out += u'*';
    return NSString::stringWithCharacters(out);
}

CFStringRef stringConstant(NSExpression* expression)
{
    if (expression->expressionType() != NSConstantValueExpressionType || !expression->constantValue() ||
        CFGetTypeID(expression->constantValue()) != CFStringGetTypeID())
        return nullptr;
    return static_cast<CFStringRef>(expression->constantValue());
}

}  // namespace

void f_registerSearchFunctions()
{
    registerSearchFunctions();
}

bool f_hasWildcardCharacters(CFStringRef text)
{
    return hasWildcardCharacters(text);
}

NSPredicate* f_copyComparisonApplyingSearchOptions(NSComparisonPredicate* comparison, const SearchOptions_XB& search)
{
    NSComparisonPredicateOptions options = comparison->options();
    options = search.ignoreCase ? (options | NSCaseInsensitivePredicateOption) : (options & ~NSCaseInsensitivePredicateOption);

    NSExpression* left = comparison->leftExpression();
    NSExpression* right = comparison->rightExpression();
    const CFStringRef text = stringConstant(right);
    const bool wildcardText = text && hasWildcardCharacters(text);

    CFStringRef working = text;
    if (text && search.ignoreWhitespace)
        working = static_cast<CFStringRef>(f_removeWhitespaceForSearch(text));
    else if (text && search.trimWhitespace)
        working = static_cast<CFStringRef>(f_trimWhitespaceForSearch(text));

    NSPredicateOperatorType type = comparison->predicateOperatorType();
    CFStringRef likeText = nullptr;   // the right side of a rewritten like, before escaping
    bool escapeWildcards = false;
    const bool isEqualOrLike = type == NSEqualToPredicateOperatorType || type == NSLikePredicateOperatorType;
    if (isEqualOrLike && text && search.ignoreCase) {
        type = NSLikePredicateOperatorType;
        escapeWildcards = !search.useWildcards && wildcardText;
        likeText = escapeWildcards ? working : text;
    } else if (type == NSEqualToPredicateOperatorType && text && search.useWildcards && wildcardText) {
        type = NSLikePredicateOperatorType;
        likeText = text;
    } else if (type == NSLikePredicateOperatorType && text) {
        if (search.useWildcards && wildcardText)
            likeText = text;
        else
            type = NSEqualToPredicateOperatorType;
    } else if (text && search.useWildcards && wildcardText &&
               (type == NSBeginsWithPredicateOperatorType || type == NSEndsWithPredicateOperatorType ||
                type == NSContainsPredicateOperatorType)) {
        likeText = withWildcards(working, type != NSBeginsWithPredicateOperatorType, type != NSEndsWithPredicateOperatorType);
        type = NSLikePredicateOperatorType;
    }

    CFRef<NSExpression*> newRight = CFRef<NSExpression*>::retain(right);
    if (likeText) {
        NSString* pattern = escapeWildcards ? escaped(escaped(likeText, u"\\"), u"*?") : escaped(likeText, u"\\");
        newRight = CFRef<NSExpression*>::adopt(NSExpression::expressionForConstantValue(pattern));
    }
    CFRef<NSExpression*> newLeft = CFRef<NSExpression*>::retain(left);
    if (search.ignoreWhitespace || search.trimWhitespace) {
        const CFStringRef function = search.ignoreWhitespace ? kRemoveWhitespaceFunction : kTrimWhitespaceFunction;
        newLeft = CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(function, newLeft.get()));
        newRight = CFRef<NSExpression*>::adopt(NSExpression::expressionForFunction(function, newRight.get()));
    }
    return NSComparisonPredicate::initWithLeftExpression(newLeft.get(), newRight.get(),
                                                         comparison->comparisonPredicateModifier(), type, options);
}

NSPredicate* f_copyUnhandledPredicateForSearch(NSPredicate* predicate)
{
    auto description = CFRef<NSString*>::adopt(predicate->copyDescription());
    const CFStringRef format = description.get();
    if (!CFEqual(format, CFSTR("TRUEPREDICATE")) && !CFEqual(format, CFSTR("FALSEPREDICATE")))
        XBLogWarning("doesn't handle %@ = %@", CFSTR("NSPredicate"), format);
    predicate->retain();
    return predicate;
}
