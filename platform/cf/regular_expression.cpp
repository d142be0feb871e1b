#include "platform/cf/regular_expression.h"

#include <unicode/uregex.h>

#include <memory>
#include <vector>

namespace {

// Steps of the match engine (its time-limit unit) before a search gives up.
constexpr int32_t kSearchStepLimit = 2'000'000;

std::vector<UChar> charactersOf(CFStringRef text)
{
    std::vector<UChar> characters(static_cast<std::size_t>(CFStringGetLength(text)));
    if (!characters.empty())
        CFStringGetCharacters(text, CFRangeMake(0, static_cast<CFIndex>(characters.size())), reinterpret_cast<UniChar*>(characters.data()));
    return characters;
}

struct RegexCloser {
    void operator()(URegularExpression* regex) const { uregex_close(regex); }
};

}  // namespace

bool CFRegularExpressionFirstMatch(CFStringRef pattern, CFStringRef text, CFRange& match, std::string& error)
{
    match = CFRangeMake(kCFNotFound, 0);
    error.clear();
    if (!pattern || !text)
        return true;
    const std::vector<UChar> patternCharacters = charactersOf(pattern);
    const std::vector<UChar> textCharacters = charactersOf(text);
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<URegularExpression, RegexCloser> regex(
        uregex_open(patternCharacters.data(), static_cast<int32_t>(patternCharacters.size()), 0, &where, &status));
    if (U_FAILURE(status)) {
        error = u_errorName(status);
        return false;
    }
    uregex_setTimeLimit(regex.get(), kSearchStepLimit, &status);
    uregex_setText(regex.get(), textCharacters.data(), static_cast<int32_t>(textCharacters.size()), &status);
    if (U_FAILURE(status) || !uregex_find(regex.get(), 0, &status) || U_FAILURE(status))
        return true;
    const int32_t start = uregex_start(regex.get(), 0, &status);
    const int32_t end = uregex_end(regex.get(), 0, &status);
    if (U_SUCCESS(status))
        match = CFRangeMake(start, end - start);
    return true;
}
