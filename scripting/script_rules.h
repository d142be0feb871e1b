// STATS__Rules: one grammar of the script language, read from its rule lines, checked and linked
// into the graph that the parser walks.
//
// A rule line is «name = body», tokens separated by spaces; the body is alternatives separated by
// "|", each a sequence of: number, string, word (one script token of that kind), end (the line's
// newline), a rule name, a quoted literal (one script token, compared ignoring case), "#" (the
// neighbouring script tokens must touch) or "#name" (a function node for the command name). One
// rule is named program. Names and keywords compare ignoring the case of a-z.
//
// Links: a rule's name token leads (right) to its body, or to its first "|"; a "|" leads left to
// its alternative and right to the next "|" or the last alternative; a rule reference leads left to
// the referenced rule's name token and right to the rest of its sequence; every other token leads
// right to the rest of its sequence. Read-only once made: any thread.
#pragma once

#include "script_texts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class STATS__Rules {
public:
    struct Token {
        enum token_Type : std::int32_t {
            number = 0, string = 1, equals = 2, line_end = 3, alternative = 4, program = 5, rule_name = 6,
            function = 7, word = 8, literal = 9, statements = 10, untyped = 11
        };
        std::int32_t start = 0;   // in its rule line; a literal's range excludes its quotes
        std::int32_t end = 0;
        std::int32_t rule = 0;    // index of its rule line
        token_Type type = untyped;
        const Token* left = nullptr;
        const Token* right = nullptr;
        const STATS__Rules* rules = nullptr;
    };

    // Thrown while reading, placed in the rule line.
    class Error : public STATS__Text_Error {
    public:
        using STATS__Text_Error::STATS__Text_Error;
    };

    // Reads, checks and links every rule. Throws Error.
    explicit STATS__Rules(std::vector<std::u16string> lines);

    std::int32_t num_Rules() const { return static_cast<std::int32_t>(lines_.size()); }
    const std::u16string& get_Rule(std::int32_t rule) const;   // throws "Illegal rule number "
    std::int32_t num_Tokens_in_Rule(std::int32_t rule) const;
    // The index of the rule's n-th token (from 0), or -1.
    std::int32_t get_Token(std::int32_t n, std::int32_t rule) const;
    const std::vector<Token>& tokens() const { return tokens_; }
    std::int32_t count() const { return static_cast<std::int32_t>(tokens_.size()); }
    // The first token of the start rule.
    const Token* program() const { return program_; }
    // A token's text in its rule line (a literal without its quotes; a function with its "#").
    std::u16string_view getString(const Token& token) const;
    // A literal's text with its case folded (empty for other tokens), folded once per grammar.
    const std::u16string& foldedLiteral(const Token& token) const { return foldedLiterals_[&token - tokens_.data()]; }

    STATS__Rules(const STATS__Rules&) = delete;
    STATS__Rules& operator=(const STATS__Rules&) = delete;

private:
    void tokenise_Rule(std::int32_t rule);
    void set_Token_Types();
    void checkValidRules() const;
    void find_Program();
    void link_Rule_OR(std::int32_t rule);
    void link_Rule_DEF(std::int32_t rule);
    void link_Other_Rules(std::int32_t rule);
    [[noreturn]] void fail(const char* message, std::int32_t rule, std::int32_t start, std::int32_t end) const;

    std::vector<std::u16string> lines_;
    std::vector<Token> tokens_;
    std::vector<std::u16string> foldedLiterals_;   // by token index
    std::vector<std::int32_t> firstToken_;   // per rule, index of its first token; one more at the end
    const Token* program_ = nullptr;
};

// The rule lines of a grammar text: split at every newline, trimmed of whitespace; empty lines and
// lines that begin with "//" are dropped.
std::vector<std::u16string> rule_lines_from_text(std::u16string_view text);
// The rule lines of the bundle resource <name>.txt in the scripts folder of the resources; nothing
// (and a logged line) when it is missing, unreadable or larger than kGrammarMaxBytes.
inline constexpr std::size_t kGrammarMaxBytes = 1024 * 1024;
std::vector<std::u16string> create_rules_array_from_file(const char* name);
