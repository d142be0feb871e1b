// The quote and bracket classes of the script language: straight quotes (" ' and their fullwidth
// forms) close only with themselves; typographic quotes close with themselves or with their
// partner (‘ ‚ ‛ with ’, “ „ ‟ with ”, primes with reversed primes, ornamental quotes in pairs);
// brackets pair as ( ), [ ] and { }.
#pragma once

namespace quotes {

bool isQuote(char16_t character);        // straight: " ' U+FF02 U+FF07
bool isSmartQuote(char16_t character);   // typographic quotes and primes
bool isAnyQuote(char16_t character);
bool isLeftBracket(char16_t character);
bool isRightBracket(char16_t character);
bool matchingLeftBracket_rightBracket(char16_t left, char16_t right);
bool matchingLeftQuote_rightQuote(char16_t left, char16_t right);

}  // namespace quotes
