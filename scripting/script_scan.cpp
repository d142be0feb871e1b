#include "script_scan.h"

#include "script_quotes.h"
#include "script_texts.h"
#include "platform/cf/character_set.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool inSet(CFCharacterSetPredefinedSet set, char16_t character)
{
    return CFCharacterSetIsCharacterMember(CFCharacterSetGetPredefined(set), character);
}

bool isDigit(char16_t character) { return character >= u'0' && character <= u'9'; }

void fixEOL(std::u16string& text)
{
    std::replace(text.begin(), text.end(), u'\r', u'\n');
    text.erase(std::unique(text.begin(), text.end(), [](char16_t a, char16_t b) { return a == u'\n' && b == u'\n'; }),
               text.end());
    if (text.empty() || text.back() != u'\n')
        text.push_back(u'\n');
}

void fixTabs(std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t character : text) {
        if (character == u'\t')
            out.append(8 - out.size() % 8, u' ');
        else
            out.push_back(character);
    }
    text = std::move(out);
}

void remove_comments(std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 2, u"//") == 0) {
            at = text.find(u'\n', at);
            if (at == std::u16string::npos)
                break;
        } else {
            out.push_back(text[at++]);
        }
    }
    text = std::move(out);
}

}  // namespace

namespace {

std::u16string lineText(const STATS__Scan& scan, std::int32_t position)
{
    std::int32_t column = 0;
    return scan.get_line(position, column);
}

std::int32_t columnOf(const STATS__Scan& scan, std::int32_t position)
{
    std::int32_t column = 0;
    scan.get_line(position, column);
    return column;
}

}  // namespace

STATS__Scan::Error::Error(std::u16string message, const STATS__Scan& scan, std::int32_t a, std::int32_t b)
    : STATS__Text_Error(std::move(message), lineText(scan, a), columnOf(scan, a), b)
{
}

STATS__Scan::STATS__Scan(std::u16string_view text, std::int32_t line) : text_(prepare_text(text)), line_(line)
{
    if (!text_.empty())
        tokenise();
}

std::u16string STATS__Scan::remove_blank_lines(std::u16string_view text)
{
    std::u16string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u'\n', start);
        end = end == std::u16string_view::npos ? text.size() : end + 1;
        const std::u16string_view line = text.substr(start, end - start);
        if (line.find_first_not_of(u" \n") != std::u16string_view::npos)
            out.append(line);
        start = end;
    }
    return out;
}

std::u16string STATS__Scan::prepare_text(std::u16string_view text)
{
    std::u16string prepared(text);
    fixEOL(prepared);
    fixTabs(prepared);
    remove_comments(prepared);
    return remove_blank_lines(prepared);
}

std::u16string_view STATS__Scan::tokenText(const Token& token) const
{
    return std::u16string_view(text_).substr(token.start, token.end - token.start);
}

std::u16string STATS__Scan::get_line(std::int32_t position, std::int32_t& column) const
{
    std::size_t start = 0;
    while (true) {
        std::size_t end = text_.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text_.size();
        if (static_cast<std::int32_t>(end) >= position || end >= text_.size()) {
            column = position - static_cast<std::int32_t>(start);
            return text_.substr(start, end - start) + u"\n";
        }
        start = end + 1;
    }
}

void STATS__Scan::fail(const char* message, std::int32_t a, std::int32_t b) const
{
    throw Error(scriptTranslate(message, kScriptingErrorComment), *this, a, b);
}

void STATS__Scan::addToken(std::int32_t start, std::int32_t end, Token::token_Type type, double value)
{
    if (count() >= kScriptLineMaxTokens)
        fail("Too many words and symbols in the line", start, end);
    tokens_.push_back(Token{start, end, value, type, this});
}

void STATS__Scan::tokenise()
{
    const auto length = static_cast<std::int32_t>(text_.size());
    if (length > kScriptLineMaxLength + 1)
        fail("The line is too long", kScriptLineMaxLength, length - 1);
    tokens_.reserve(static_cast<std::size_t>(std::min(length, kScriptLineMaxTokens)));
    std::int32_t depth = 0;
    std::int32_t at = 0;
    while (at < length) {
        const char16_t c = text_[at];
        const char16_t previous = at > 0 ? text_[at - 1] : u'\0';
        const char16_t next = at + 1 < length ? text_[at + 1] : u'\0';
        if (isDigit(c) || (c == u'.' && previous != u'.' && isDigit(next))) {
            at = getNumber(at);
        } else if (inSet(kCFCharacterSetWhitespace, c)) {
            ++at;
        } else if (inSet(kCFCharacterSetNewline, c)) {
            addToken(at, at + 1, Token::newline);
            ++at;
        } else if (inSet(kCFCharacterSetLetter, c)) {
            const std::int32_t end = getWord(at);
            addToken(at, end, Token::word);
            at = end;
        } else if (quotes::isAnyQuote(c)) {
            const std::int32_t close = closingQuote(at);
            addToken(at + 1, close, Token::string);
            at = close + 1;
        } else {
            if (quotes::isLeftBracket(c)) {
                checkClosingBracket(at);
                if (++depth > kScriptBracketMaxDepth)
                    fail("Brackets are nested too deeply", at, at + 1);
            } else if (quotes::isRightBracket(c)) {
                checkOpeningBracket(at);
                depth = std::max(depth - 1, 0);
            }
            addToken(at, at + 1, Token::symbol);
            ++at;
        }
    }
}

std::int32_t STATS__Scan::getNumber(std::int32_t start)
{
    const auto length = static_cast<std::int32_t>(text_.size());
    std::int32_t end = start;
    while (end < length && isDigit(text_[end]))
        ++end;
    if (end + 1 < length && text_[end] == u'.' && isDigit(text_[end + 1])) {
        ++end;
        while (end < length && isDigit(text_[end]))
            ++end;
    }
    const std::string ascii(text_.begin() + start, text_.begin() + end);
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    addToken(start, end, Token::number, value);
    return end;
}

std::int32_t STATS__Scan::getWord(std::int32_t start) const
{
    const auto length = static_cast<std::int32_t>(text_.size());
    std::int32_t end = start + 1;
    while (end < length && (text_[end] == u'_' || inSet(kCFCharacterSetAlphaNumeric, text_[end])))
        ++end;
    return end;
}

std::int32_t STATS__Scan::closingQuote(std::int32_t open) const
{
    const auto length = static_cast<std::int32_t>(text_.size());
    for (std::int32_t at = open + 1; at < length; ++at) {
        if (text_[at] == u'\\')
            ++at;
        else if (quotes::matchingLeftQuote_rightQuote(text_[open], text_[at]))
            return at;
    }
    fail("Quotes are not closed", open, length - 1);
}

void STATS__Scan::checkClosingBracket(std::int32_t open) const
{
    const auto length = static_cast<std::int32_t>(text_.size());
    std::int32_t depth = 1;
    for (std::int32_t at = open + 1; at < length; ++at) {
        const char16_t c = text_[at];
        if (quotes::isAnyQuote(c))
            at = closingQuote(at);
        else if (c == text_[open])
            ++depth;
        else if (quotes::matchingLeftBracket_rightBracket(text_[open], c) && --depth == 0)
            return;
    }
    fail("Brackets are not closed", open, open + 1);
}

void STATS__Scan::checkOpeningBracket(std::int32_t close) const
{
    std::int32_t depth = 1;
    for (std::int32_t at = close - 1; at >= 0; --at) {
        const char16_t c = text_[at];
        if (quotes::isAnyQuote(c)) {
            // Back to the quote that opens this string; a character after a backslash is skipped.
            std::int32_t open = at - 1;
            while (open >= 0 && !(quotes::matchingLeftQuote_rightQuote(text_[open], c) &&
                                  (open == 0 || text_[open - 1] != u'\\')))
                --open;
            at = open;
            if (at <= 0)
                break;
        } else if (c == text_[close]) {
            ++depth;
        } else if (quotes::matchingLeftBracket_rightBracket(c, text_[close]) && --depth == 0) {
            return;
        }
    }
    fail("Missing open bracket", close, close + 1);
}
