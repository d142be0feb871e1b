// KQScriptParserWrapper: evaluates parse trees. One wrapper stands for one tree node with the
// variables and run state of the run; the tree holds every value (a node's value_kind: 0 number,
// 1 string, 2 not yet evaluated, 3 instance set, 4 unknown).
//
// Each function node is dispatched by its rule name to the command of that name; a command checks
// its arguments against type masks (number 2, string 4, not yet evaluated 8, instances 16, anything
// else 1) and either sets the node's value or answers an error whose code is the index of the
// argument at fault, or -1 for the whole command. The error stops the line and is reported to the
// run with its usage and message, placed on that argument's characters or on the whole command.
//
// Work is bounded: a run evaluates at most kScriptMaxEvaluations nodes and makes no text longer
// than kScriptMaxTextLength; going over either ends the script with an error.
#pragma once

#include "script_parser.h"
#include "script_variables.h"

#include <cstdint>
#include <optional>
#include <string>

class script_data_threads_WX;

inline constexpr std::int64_t kScriptMaxEvaluations = 1'000'000;
inline constexpr std::size_t kScriptMaxTextLength = 1 << 20;

// A double as a whole number toward zero, saturated at the bounds of 32 bits (NaN gives 0).
std::int32_t scriptTruncated(double value);
// A number as scripts show it: at most 7 decimals, no trailing zeros, no grouping, "." as separator.
std::u16string scriptDisplayNumber(double number);
// floor of the number at that many decimal places (places clamped to +-300).
double scriptFloor(double number, double places);

// x rounded down, up or to the nearest at p decimal places; p is rounded to a whole number and may
// be negative (tens, hundreds). Tiny nudges keep 0.29 at 0.29 and 2.5 rounding to 3.
double scriptFloorPlaces(double x, double places);
double scriptCeilingPlaces(double x, double places);
double scriptRoundPlaces(double x, double places);

// Seconds as "h:mm:ss" (or "m:ss" without hours, minutes past 59) with that many decimals of the
// seconds (0 to kScriptMaxTimerPlaces; the fraction is written, not carried).
inline constexpr int kScriptMaxTimerPlaces = 15;
std::u16string scriptTimeWithPrecision(double seconds, double precision, bool withHours);
// The moment that many seconds after midnight today (local time, from the program's clock) written
// by a date format pattern; empty for an empty pattern.
std::u16string scriptTimeWithFormat(double seconds, const std::u16string& format);

enum KQScriptType : std::int32_t { kTypeOther = 1, kTypeNumber = 2, kTypeString = 4, kTypeUnevaluated = 8, kTypeInstances = 16 };
inline constexpr std::int32_t kTypeNumberOrString = kTypeNumber | kTypeString;

struct KQScriptCommandError {
    std::int32_t code = -1;   // argument index, or -1 for the whole command
    std::u16string usage;
    std::u16string message;
};

class KQScriptParserWrapper {
public:
    KQScriptParserWrapper(STATS__Parser_Tree& node, STATS__Variables& variables, script_data_threads_WX& run);

    // Runs the lines of the root in order; true when it ran to the end or to EXIT, false after an error.
    bool parseScript();

    STATS__Parser_Tree& parser() const { return node_; }
    std::int32_t argumentCount() const { return node_.num_Links(); }
    KQScriptParserWrapper argumentForIndex(std::int32_t index) const;

    // Argument values.
    std::int32_t resultTypeForIndex(std::int32_t index) const;
    double numberForIndex(std::int32_t index) const;
    std::u16string stringForIndex(std::int32_t index) const;
    std::int32_t instancesForIndex(std::int32_t index) const;

    // This node's value.
    void setNumber(double number);
    void setString(std::u16string text);
    void setInstances(std::int32_t set);
    void setUnknown();

    // nullopt when every argument fits its mask in turn (and there are no more arguments).
    std::optional<KQScriptCommandError> validateArgumentsWithUsage(const std::u16string& usage,
                                                                   std::initializer_list<std::int32_t> masks) const;
    // The same for a usage in English, translated only for an error.
    std::optional<KQScriptCommandError> validateArgumentsWithUsage(const char* english,
                                                                   std::initializer_list<std::int32_t> masks) const;
    static std::u16string messageForType(std::int32_t mask);

    STATS__Variables& variables() const { return variables_; }
    script_data_threads_WX& run() const { return run_; }

private:
    struct Failure {   // a reported command error, placed on characters of its line
        std::u16string usage;
        std::u16string message;
        std::int32_t line = 0;
        std::int32_t left = 0;
        std::int32_t right = 0;
    };
    void parse();
    void parseArgumentAtIndex(std::int32_t index);
    void transferNodeFromArgumentIndex(std::int32_t index);
    [[noreturn]] void throwError(const KQScriptCommandError& error) const;
    void checkText(const std::u16string& text) const;

    STATS__Parser_Tree& node_;
    STATS__Variables& variables_;
    script_data_threads_WX& run_;

    friend struct KQScriptCommands;
    friend struct KQScriptInstanceCommands;
};
