// KQScriptParseTextWrapper: for a script line that does not parse, looks for one change of one
// character that would make it parse, in five passes of at most about a second each: inserting a
// letter, inserting a symbol, removing a character, replacing a character by a letter, replacing it
// by a symbol. The first change that works is the hint shown instead of the parser's error.
// Any thread; it only reads the rules.
#pragma once

#include "script_rules.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KQScriptParseTextWrapper {
public:
    static constexpr std::chrono::duration<double> kPassTimeout{1.0};

    // A working change: its description ("Insert text \",\" ", translated) and the range of the one
    // character of the unchanged line that it concerns.
    struct Error {
        std::u16string description;
        std::int32_t startIndex = 0;
        std::int32_t endIndex = 0;
    };

    static std::optional<Error> findSimpleErrorForLine(std::u16string_view line, const STATS__Rules& rules);

    KQScriptParseTextWrapper(std::u16string_view line, const STATS__Rules& rules) : _script(line), _rules(rules) {}

    // Each pass gives up after the pass time.
    std::optional<Error> findSimpleError(std::chrono::duration<double> passTimeout = kPassTimeout) const;
    // The error for the change when the trial text scans and parses.
    std::optional<Error> testScript(std::u16string_view trial, std::int32_t index, const std::u16string& description,
                                    std::chrono::steady_clock::time_point deadline) const;
    std::optional<Error> substituteText(const std::vector<std::u16string>& candidates, std::chrono::duration<double> timeout) const;
    std::optional<Error> replaceText(const std::vector<std::u16string>& candidates, std::chrono::duration<double> timeout) const;
    std::optional<Error> removeCharacterWithTimeout(std::chrono::duration<double> timeout) const;

    static const std::vector<std::u16string>& letters();
    static const std::vector<std::u16string>& symbols();

private:
    std::u16string _script;
    const STATS__Rules& _rules;
};
