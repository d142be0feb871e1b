// STATS__Parser: matches the tokens of one scanned script line against a grammar and builds its
// parse tree, or keeps the one error it reports for the line.
//
// The search is top-down and exhaustive: alternatives in order, and for a rule reference followed by
// more of its sequence every split point, shortest first. Every failure is weighed (how far the
// search got) and the heaviest is kept; on a tie the earlier stays. A failed attempt at a rule over a
// stretch of tokens is remembered, with its heaviest error, so that it is never searched twice.
// The search stops with TooComplex after kParserMaxSteps rule steps, at a recursion depth of
// kParserMaxDepth, or after the deadline given, whichever comes first: a hostile line can neither
// spin nor exhaust the stack. Any thread; a parser serves one line once.
#pragma once

#include "script_rules.h"
#include "script_scan.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

inline constexpr std::int32_t kParserMaxSteps = 20'000'000;
inline constexpr std::int32_t kParserMaxDepth = 2'000;
inline constexpr std::size_t kParserMaxRemembered = 1 << 20;

// One node of a parse tree.
class STATS__Parser_Tree {
public:
    enum Kind : std::int32_t { number = 0, string = 1, function = 2, instances = 3, list = 4 };

    STATS__Parser_Tree();   // a list node
    STATS__Parser_Tree(const STATS__Rules::Token& rule, const STATS__Scan::Token& token);
    STATS__Parser_Tree(double value, const STATS__Scan::Token& token);
    STATS__Parser_Tree(std::u16string text, const STATS__Scan::Token& token);

    std::int32_t kind = list;
    std::int32_t value_kind = list;   // set by the interpreter; equal to kind when made
    double number_value = 0;
    std::u16string string_value;
    const STATS__Rules::Token* rule = nullptr;   // function nodes only
    std::int32_t instances_value = -1;
    std::int32_t start = -1;
    std::int32_t end = -1;
    std::int32_t line = -1;

    std::int32_t num_Links() const { return static_cast<std::int32_t>(links_.size()); }
    // The child at the index; throws the C string "Attempt to access STATS__Parser_Tree out of bounds".
    STATS__Parser_Tree* get_Link(std::int32_t index) const;
    void add_Link(std::unique_ptr<STATS__Parser_Tree> child);
    void insert_first_Link(std::unique_ptr<STATS__Parser_Tree> child);
    STATS__Parser_Tree* parent() const { return parent_; }
    // Points every descendant at its parent.
    void set_parent();
    // The function's name without "#" (empty for other nodes).
    std::u16string_view function_name() const;
    // The function's name equals the name, ignoring case.
    bool compare_rule(std::u16string_view name) const;
    // The first child of the nearest function node of that name, from this node up; null when none.
    STATS__Parser_Tree* find_function(std::u16string_view name);
    // The start of the leftmost leaf and the end of the rightmost leaf.
    std::int32_t find_left_token() const;
    std::int32_t find_right_token() const;
    // A deep copy, parented as this node is.
    std::unique_ptr<STATS__Parser_Tree> create_copy() const;

    // Puts a new function node in this root's place with this node below it; a value node's
    // descendants move up under the function node (the last value first). Answers the new root.
    static std::unique_ptr<STATS__Parser_Tree> insert_function_node(std::unique_ptr<STATS__Parser_Tree> node,
                                                                    const STATS__Rules::Token& rule,
                                                                    const STATS__Scan::Token& token);

private:
    void search_all_children_and_join_to_node(std::unique_ptr<STATS__Parser_Tree> child);

    std::vector<std::unique_ptr<STATS__Parser_Tree>> links_;
    STATS__Parser_Tree* parent_ = nullptr;
};

class STATS__Parser {
public:
    // The search went over its step or depth limit or its deadline.
    struct TooComplex {};

    struct Error {
        std::u16string message = u"Unknown error";
        std::int32_t weight = -10'000'000;
        std::int32_t state = -1;   // -1 nothing recorded, 0 recorded
        std::int32_t start = -1;
        std::int32_t end = -1;
        std::int32_t get_start_pos() const { return start; }
        std::int32_t get_end_pos() const { return end; }
    };

    STATS__Parser(const STATS__Rules& rules, const STATS__Scan& scan,
                  std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

    // Parses the whole line; true with a tree (then take_tree), false with the kept error. Throws
    // TooComplex.
    bool parse();
    std::unique_ptr<STATS__Parser_Tree> take_tree() { return std::move(tree_); }
    const Error& error() const { return error_; }
    std::int32_t calls() const { return calls_; }

private:
    using Slot = std::unique_ptr<STATS__Parser_Tree>;
    struct Failure {   // the heaviest error of an attempt
        const char16_t* message = nullptr;
        std::int32_t token = 0;
        std::int32_t weight = 0;
    };

    bool parse_Rule(const STATS__Rules::Token* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d);
    bool step(const STATS__Rules::Token* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d);
    bool continueAfter(const STATS__Rules::Token* r, std::int32_t consumed, std::int32_t next, std::int32_t n, Slot& s,
                       std::int32_t d, const char16_t* message, std::int32_t at, std::int32_t weight);
    bool reference(const STATS__Rules::Token* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d);
    bool function(const STATS__Rules::Token* r, std::int32_t t, std::int32_t n, Slot& s, std::int32_t d);
    bool touching(std::int32_t t) const;
    bool literalFits(const STATS__Rules::Token& r, const STATS__Scan::Token& token) const;
    void record(const char16_t* message, std::int32_t token, std::int32_t weight);
    void countStep();

    const STATS__Rules& rules_;
    const STATS__Scan& scan_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    Slot tree_;
    std::int32_t calls_ = 0;
    std::int32_t depth_ = 0;
    Error error_;
    std::vector<std::u16string> foldedTokens_;
    std::vector<std::optional<Failure>> frames_;   // the heaviest error of each attempt under way
    // Failed attempts by rule token and stretch, with their heaviest error relative to the weight
    // on entry.
    std::unordered_map<std::uint64_t, std::optional<Failure>> failed_;
};
