#include "script_text_checker.h"

#include "script_parser.h"
#include "script_scan.h"
#include "script_texts.h"

namespace {

using Clock = std::chrono::steady_clock;

std::u16string quotedDescription(const char* english, const std::u16string& candidate)
{
    return scriptTranslate(english, kScriptCommandErrorComment) + u" \"" + candidate + u"\" ";
}

Clock::time_point deadlineAfter(Clock::time_point start, std::chrono::duration<double> timeout)
{
    return start + std::chrono::duration_cast<Clock::duration>(timeout);
}

}  // namespace

const std::vector<std::u16string>& KQScriptParseTextWrapper::letters()
{
    static const std::vector<std::u16string> all = [] {
        std::vector<std::u16string> list;
        for (char16_t letter = u'a'; letter <= u'z'; ++letter)
            list.emplace_back(1, letter);
        return list;
    }();
    return all;
}

const std::vector<std::u16string>& KQScriptParseTextWrapper::symbols()
{
    static const std::vector<std::u16string> all{u"+", u"(", u")", u"=", u",", u"[", u"]", u"$", u".", u"..", u"'", u"\""};
    return all;
}

std::optional<KQScriptParseTextWrapper::Error> KQScriptParseTextWrapper::findSimpleErrorForLine(std::u16string_view line,
                                                                                              const STATS__Rules& rules)
{
    return KQScriptParseTextWrapper(line, rules).findSimpleError();
}

std::optional<KQScriptParseTextWrapper::Error> KQScriptParseTextWrapper::findSimpleError(std::chrono::duration<double> passTimeout) const
{
    if (auto found = substituteText(letters(), passTimeout))
        return found;
    if (auto found = substituteText(symbols(), passTimeout))
        return found;
    if (auto found = removeCharacterWithTimeout(passTimeout))
        return found;
    if (auto found = replaceText(letters(), passTimeout))
        return found;
    return replaceText(symbols(), passTimeout);
}

std::optional<KQScriptParseTextWrapper::Error> KQScriptParseTextWrapper::testScript(std::u16string_view trial,
                                                                                   std::int32_t index,
                                                                                   const std::u16string& description,
                                                                                   Clock::time_point deadline) const
{
    try {
        const STATS__Scan scan(trial, 0);
        STATS__Parser parser(_rules, scan, deadline);
        if (!parser.parse())
            return std::nullopt;
    } catch (const STATS__Scan::Error&) {
        return std::nullopt;
    }
    const auto length = static_cast<std::int32_t>(_script.size());
    if (index < length)
        return Error{description, index, index + 1};
    return Error{description, index - 1, index};
}

std::optional<KQScriptParseTextWrapper::Error> KQScriptParseTextWrapper::substituteText(
    const std::vector<std::u16string>& candidates, std::chrono::duration<double> timeout) const
{
    const Clock::time_point deadline = deadlineAfter(Clock::now(), timeout);
    try {
        for (std::size_t at = 0; at <= _script.size(); ++at) {
            for (const std::u16string& candidate : candidates) {
                std::u16string trial = _script;
                trial.insert(at, candidate);
                if (auto found = testScript(trial, static_cast<std::int32_t>(at), quotedDescription("Insert text", candidate), deadline))
                    return found;
                if (Clock::now() > deadline)
                    return std::nullopt;
            }
        }
    } catch (const STATS__Parser::TooComplex&) {
    }
    return std::nullopt;
}

std::optional<KQScriptParseTextWrapper::Error> KQScriptParseTextWrapper::removeCharacterWithTimeout(
    std::chrono::duration<double> timeout) const
{
    const Clock::time_point deadline = deadlineAfter(Clock::now(), timeout);
    const std::u16string description = scriptTranslate("Remove character", kScriptCommandErrorComment);
    try {
        for (std::size_t at = 0; at < _script.size(); ++at) {
            std::u16string trial = _script;
            trial.erase(at, 1);
            if (auto found = testScript(trial, static_cast<std::int32_t>(at), description, deadline))
                return found;
            if (Clock::now() > deadline)
                return std::nullopt;
        }
    } catch (const STATS__Parser::TooComplex&) {
    }
    return std::nullopt;
}

std::optional<KQScriptParseTextWrapper::Error> KQScriptParseTextWrapper::replaceText(
    const std::vector<std::u16string>& candidates, std::chrono::duration<double> timeout) const
{
    const Clock::time_point deadline = deadlineAfter(Clock::now(), timeout);
    try {
        for (std::size_t at = 0; at < _script.size(); ++at) {
            for (const std::u16string& candidate : candidates) {
                std::u16string trial = _script;
                trial.replace(at, 1, candidate);
                if (auto found = testScript(trial, static_cast<std::int32_t>(at), quotedDescription("Replace text with", candidate), deadline))
                    return found;
                if (Clock::now() > deadline)
                    return std::nullopt;
            }
        }
    } catch (const STATS__Parser::TooComplex&) {
    }
    return std::nullopt;
}
