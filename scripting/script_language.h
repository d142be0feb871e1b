// STATS__Parse_Text: the script language bound to one grammar. It reads its grammar once and then,
// for every script, scans and parses the script line by line and reports the first error of the
// script to the run. One driver serves the scripts of code buttons (kind 2, grammar "code_BNF"),
// one those of spreadsheet cells (kind 1, grammar "spreadsheet_BNF"); both are made on first use
// and shared, read-only, by every run on any thread.
//
// A script's lines are its text cut at every "\n" and "\r" ("\r\n" therefore makes an empty line),
// counted from 0; blank and comment lines are skipped. Each line's search has kScriptLineParseSeconds
// at most and the whole script kScriptParseSeconds; the line whose search runs out of time reports
// "The line is too complex" over the whole line.
#pragma once

#include "script_parser.h"
#include "script_rules.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr double kScriptLineParseSeconds = 2.0;
inline constexpr double kScriptParseSeconds = 5.0;

// Where a run's first error goes: line from 0, columns of the line from 0.
class KQScriptRunReport {
public:
    virtual ~KQScriptRunReport() = default;
    virtual void add_error_description_usage_description_line_number_char_start_char_end(
        const std::u16string& description, const std::u16string& usage, std::int32_t line, std::int32_t start,
        std::int32_t end) = 0;
};

class STATS__Parse_Text {
public:
    enum Kind : std::int32_t { spreadsheet = 1, code = 2 };

    // Reads the kind's grammar; a grammar that is missing or faulty, or that names a command the
    // language does not have, is logged and leaves the driver without rules, so that every script
    // of that kind parses to nothing.
    explicit STATS__Parse_Text(Kind kind);
    // A driver over the given rule lines (tests, and the shared drivers).
    explicit STATS__Parse_Text(std::vector<std::u16string> lines);

    // The shared driver of the kind.
    static const STATS__Parse_Text& shared(Kind kind);
    static const char* grammarName(Kind kind);

    const STATS__Rules* rules() const { return rules_.get(); }

    // The list node holding the trees of all lines, or null when a line does not scan or parse (its
    // error reported) or there are no rules. With checkSimpleErrors a line that does not parse is
    // first given to the text checker, whose hint is reported instead of the parser's error.
    std::unique_ptr<STATS__Parser_Tree> calculate_DATA_Script(KQScriptRunReport& run, std::u16string_view script,
                                                              bool checkSimpleErrors) const;

private:
    std::unique_ptr<STATS__Rules> rules_;
};
