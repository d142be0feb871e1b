#include "script_quotes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quotes {

namespace {

constexpr std::array<char16_t, 18> kSmartQuotes{u'\u2032', u'\u2033', u'\u2034', u'\u2035', u'\u2036', u'\u2037',
                                                u'\u2018', u'\u2019', u'\u201A', u'\u201B', u'\u201C', u'\u201D',
                                                u'\u201E', u'\u201F', u'\u275B', u'\u275C', u'\u275D', u'\u275E'};

constexpr std::array<std::pair<char16_t, char16_t>, 11> kSmartPairs{{
    {u'\u2018', u'\u2019'},
    {u'\u201A', u'\u2019'},
    {u'\u201B', u'\u2019'},
    {u'\u201C', u'\u201D'},
    {u'\u201E', u'\u201D'},
    {u'\u201F', u'\u201D'},
    {u'\u2032', u'\u2035'},
    {u'\u2033', u'\u2036'},
    {u'\u2034', u'\u2037'},
    {u'\u275B', u'\u275C'},
    {u'\u275D', u'\u275E'},
}};

}  // namespace

bool isQuote(char16_t character)
{
    return character == u'"' || character == u'\'' || character == u'\uFF02' || character == u'\uFF07';
}

bool isSmartQuote(char16_t character)
{
    return std::find(kSmartQuotes.begin(), kSmartQuotes.end(), character) != kSmartQuotes.end();
}

bool isAnyQuote(char16_t character) { return isQuote(character) || isSmartQuote(character); }

bool isLeftBracket(char16_t character) { return character == u'(' || character == u'[' || character == u'{'; }

bool isRightBracket(char16_t character) { return character == u')' || character == u']' || character == u'}'; }

bool matchingLeftBracket_rightBracket(char16_t left, char16_t right)
{
    return (left == u'(' && right == u')') || (left == u'[' && right == u']') || (left == u'{' && right == u'}');
}

bool matchingLeftQuote_rightQuote(char16_t left, char16_t right)
{
    if (isQuote(left) || isQuote(right))
        return left == right;
    if (!isSmartQuote(left) && !isSmartQuote(right))
        return false;
    if (left == right)
        return true;
    return std::find(kSmartPairs.begin(), kSmartPairs.end(), std::pair{left, right}) != kSmartPairs.end();
}

}  // namespace quotes
