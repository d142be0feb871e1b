// STATS__Scan: one script line cut into tokens (numbers, words, strings, newlines and single
// characters), or rejected with a scan error when its quotes or brackets do not close.
//
// The text is prepared first: "\r" becomes "\n", blank lines go, a tab at index p of the whole
// text becomes 8 - (p mod 8) spaces, "//" starts a comment (inside quotes too), and the text ends
// with one "\n". Every position is a UTF-16 index into the prepared text.
//
// Script lines come from documents and the clipboard, so the scanner refuses a prepared line longer
// than kScriptLineMaxLength, one with more than kScriptLineMaxTokens tokens, and brackets nested
// deeper than kScriptBracketMaxDepth, each with a scan error. Any thread; the object is not shared.
#pragma once

#include "script_texts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::int32_t kScriptLineMaxLength = 2000;
inline constexpr std::int32_t kScriptLineMaxTokens = 400;
inline constexpr std::int32_t kScriptBracketMaxDepth = 32;

class STATS__Scan {
public:
    struct Token {
        enum token_Type : std::int32_t { number = 0, symbol = 1, string = 2, word = 3, newline = 4 };
        std::int32_t start = 0;   // first character in the prepared text
        std::int32_t end = 0;     // one past the last
        double value = 0;         // numbers only
        token_Type type = symbol;
        const STATS__Scan* scan = nullptr;
    };

    // Thrown by the constructor. The message is translated; line is the line that holds the error,
    // with "\n" appended; start and end are columns in it.
    class Error : public STATS__Text_Error {
    public:
        Error(std::u16string message, const STATS__Scan& scan, std::int32_t a, std::int32_t b);
    };

    // Prepares and tokenises the text; a text that prepares to nothing has no tokens. Throws Error.
    STATS__Scan(std::u16string_view text, std::int32_t line);

    const std::u16string& text() const { return text_; }
    const std::vector<Token>& tokens() const { return tokens_; }
    std::int32_t count() const { return static_cast<std::int32_t>(tokens_.size()); }
    std::int32_t line() const { return line_; }
    // The characters of a token of this scanner.
    std::u16string_view tokenText(const Token& token) const;
    // The line of the prepared text that holds the position, with "\n", and the position's column.
    std::u16string get_line(std::int32_t position, std::int32_t& column) const;

    // The preparation alone.
    static std::u16string prepare_text(std::u16string_view text);
    static std::u16string remove_blank_lines(std::u16string_view text);

    STATS__Scan(const STATS__Scan&) = delete;
    STATS__Scan& operator=(const STATS__Scan&) = delete;

private:
    void tokenise();
    std::int32_t getNumber(std::int32_t start);
    std::int32_t getWord(std::int32_t start) const;
    std::int32_t closingQuote(std::int32_t open) const;   // throws when the string does not close
    void checkClosingBracket(std::int32_t open) const;
    void checkOpeningBracket(std::int32_t close) const;
    void addToken(std::int32_t start, std::int32_t end, Token::token_Type type, double value = 0);
    [[noreturn]] void fail(const char* message, std::int32_t a, std::int32_t b) const;

    std::u16string text_;
    std::vector<Token> tokens_;
    std::int32_t line_ = 0;
};
