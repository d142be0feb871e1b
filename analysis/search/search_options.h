// The options that the find window's searches share (ignore case, ignore or trim white space,
// wildcards) and the rewrite of a comparison under them into the comparison that is evaluated:
// EQUAL and LIKE become case-insensitive LIKE when case is ignored (the user's "*" and "?" taken
// literally unless wildcards are on), CONTAINS, BEGINSWITH and ENDSWITH with a wildcard become
// LIKE when wildcards are on, and both sides pass through the white-space function of the options.
#pragma once

#include "platform/cf/predicate.h"

struct SearchOptions_XB {
    bool ignoreCase = true;
    bool ignoreWhitespace = true;
    bool trimWhitespace = true;
    bool useWildcards = false;
};

// The two white-space functions as expression functions; call before building predicates.
void f_registerSearchFunctions();
bool f_hasWildcardCharacters(CFStringRef text);
// The comparison rebuilt under the options; the caller releases it.
NSPredicate* f_copyComparisonApplyingSearchOptions(NSComparisonPredicate* comparison, const SearchOptions_XB& options);
// A copy of a predicate that is neither compound nor comparison; anything but TRUEPREDICATE and
// FALSEPREDICATE is reported as not handled. The caller releases it.
NSPredicate* f_copyUnhandledPredicateForSearch(NSPredicate* predicate);
