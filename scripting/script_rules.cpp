#include "script_rules.h"

#include "script_quotes.h"
#include "platform/appkit/bundle.h"
#include "platform/cf/string.h"
#include "core/logging.h"

#include <fstream>
#include <iterator>

namespace {

char16_t lowerASCII(char16_t character)
{
    return character >= u'A' && character <= u'Z' ? static_cast<char16_t>(character - u'A' + u'a') : character;
}

// Equal ignoring the case of a-z only.
bool sameName(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerASCII(a[i]) != lowerASCII(b[i]))
            return false;
    return true;
}

std::u16string utf16(const char* text)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    return string->characters();
}

bool isTrimmed(char16_t character)
{
    return character == u' ' || character == u'\t' || character == u'\n' || character == u'\r' ||
           character == u'\v' || character == u'\f' || character == 0xA0 || character == 0x2028 || character == 0x2029;
}

}  // namespace

STATS__Rules::STATS__Rules(std::vector<std::u16string> lines) : lines_(std::move(lines))
{
    std::size_t characters = 0;
    for (const std::u16string& line : lines_)
        characters += line.size();
    tokens_.reserve(characters);
    for (std::int32_t rule = 0; rule < num_Rules(); ++rule) {
        firstToken_.push_back(count());
        tokenise_Rule(rule);
    }
    firstToken_.push_back(count());
    set_Token_Types();
    foldedLiterals_.resize(tokens_.size());
    for (std::size_t i = 0; i < tokens_.size(); ++i)
        if (tokens_[i].type == Token::literal)
            foldedLiterals_[i] = CFStringFoldCase(getString(tokens_[i]));
    checkValidRules();
    find_Program();
    for (std::int32_t rule = 0; rule < num_Rules(); ++rule) {
        link_Rule_OR(rule);
        link_Rule_DEF(rule);
        link_Other_Rules(rule);
    }
}

void STATS__Rules::fail(const char* message, std::int32_t rule, std::int32_t start, std::int32_t end) const
{
    std::u16string line = rule >= 0 && rule < num_Rules() ? lines_[rule] + u"\n" : std::u16string();
    throw Error(utf16(message), std::move(line), start, end);
}

const std::u16string& STATS__Rules::get_Rule(std::int32_t rule) const
{
    if (rule < 0 || rule >= num_Rules())
        fail("Illegal rule number ", -1, -1, -1);
    return lines_[rule];
}

std::int32_t STATS__Rules::num_Tokens_in_Rule(std::int32_t rule) const
{
    get_Rule(rule);
    return firstToken_[rule + 1] - firstToken_[rule];
}

std::int32_t STATS__Rules::get_Token(std::int32_t n, std::int32_t rule) const
{
    return n >= 0 && n < num_Tokens_in_Rule(rule) ? firstToken_[rule] + n : -1;
}

std::u16string_view STATS__Rules::getString(const Token& token) const
{
    return std::u16string_view(lines_[token.rule]).substr(token.start, token.end - token.start);
}

void STATS__Rules::tokenise_Rule(std::int32_t rule)
{
    const std::u16string& line = lines_[rule];
    const auto length = static_cast<std::int32_t>(line.size());
    std::int32_t at = 0;
    while (at < length) {
        if (line[at] == u' ') {
            ++at;
            continue;
        }
        const std::int32_t start = at;
        while (at < length && line[at] != u' ') {
            if (line[at] == u'\'' || line[at] == u'"') {
                const std::size_t close = line.find(line[at], at + 1);
                if (close == std::u16string::npos)
                    fail("Quotes have not been closed", rule, at, length - 1);
                at = static_cast<std::int32_t>(close) + 1;
                break;
            }
            ++at;
        }
        tokens_.push_back(Token{start, at, rule, Token::untyped, nullptr, nullptr, this});
    }
}

void STATS__Rules::set_Token_Types()
{
    static const std::pair<const char16_t*, Token::token_Type> keywords[] = {
        {u"program", Token::program}, {u"=", Token::equals},   {u"end", Token::line_end},
        {u"|", Token::alternative},   {u"number", Token::number}, {u"string", Token::string},
        {u"word", Token::word},       {u"statements", Token::statements},
    };
    for (Token& token : tokens_) {
        const std::u16string_view text = getString(token);
        bool typed = false;
        for (const auto& [keyword, type] : keywords) {
            if (sameName(text, keyword)) {
                token.type = type;
                typed = true;
                break;
            }
        }
        if (typed)
            continue;
        for (std::int32_t rule = 0; rule < num_Rules() && !typed; ++rule)
            if (firstToken_[rule] < firstToken_[rule + 1] && sameName(text, getString(tokens_[firstToken_[rule]])))
                typed = true;
        if (typed) {
            token.type = Token::rule_name;
        } else if (text.front() == u'#') {
            token.type = Token::function;
        } else if (text.size() >= 2 && quotes::matchingLeftQuote_rightQuote(text.front(), text.back())) {
            if (text.size() == 2)
                fail("Cannot have an empty string", token.rule, token.start, token.end);
            token.type = Token::literal;
            ++token.start;
            --token.end;
        } else {
            fail("Unknown command", token.rule, token.start, token.end - 1);
        }
    }
}

void STATS__Rules::checkValidRules() const
{
    for (std::int32_t rule = 0; rule < num_Rules(); ++rule) {
        const std::int32_t first = firstToken_[rule];
        const std::int32_t last = firstToken_[rule + 1];
        if (last - first < 3)
            fail("Line to short. Minimum is x = y", rule, -1, -1);
        const Token& name = tokens_[first];
        const Token& equals = tokens_[first + 1];
        if (equals.type != Token::equals)
            fail("Was expecting = sign", rule, name.start, equals.end - 1);
        if (name.type != Token::rule_name && name.type != Token::program)
            fail("Invalid name. Token is not defined", rule, name.start, name.end);
        for (std::int32_t at = first + 2; at < last; ++at) {
            const Token& token = tokens_[at];
            if (token.type != Token::alternative)
                continue;
            const Token& before = tokens_[at - 1];
            if (before.type == Token::equals || before.type == Token::alternative)
                fail("Need at least a single statement between |", rule, token.start, token.end);
            if (at == last - 1)
                fail("Need at least a single statement after |", rule, token.start, token.end);
        }
    }
}

void STATS__Rules::find_Program()
{
    for (std::int32_t rule = 0; rule < num_Rules(); ++rule) {
        const Token& name = tokens_[firstToken_[rule]];
        if (name.type != Token::program)
            continue;
        if (program_)
            fail("Cannot have more than one 'program' definition", rule, name.start, name.end);
        program_ = &name;
    }
    if (!program_)
        fail("Program must be defined once to say where to start eg. program = expr end", -1, -1, -1);
}

void STATS__Rules::link_Rule_OR(std::int32_t rule)
{
    const std::int32_t first = firstToken_[rule];
    const std::int32_t last = firstToken_[rule + 1];
    Token& name = tokens_[first];
    Token* previousBar = nullptr;
    std::int32_t alternativeStart = first + 2;
    for (std::int32_t at = first + 2; at < last; ++at) {
        Token& token = tokens_[at];
        if (token.type != Token::alternative)
            continue;
        token.left = &tokens_[alternativeStart];
        if (previousBar)
            previousBar->right = &token;
        else
            name.right = &token;
        previousBar = &token;
        alternativeStart = at + 1;
    }
    if (previousBar)
        previousBar->right = &tokens_[alternativeStart];
    else
        name.right = &tokens_[first + 2];
}

void STATS__Rules::link_Rule_DEF(std::int32_t rule)
{
    for (std::int32_t at = firstToken_[rule] + 2; at < firstToken_[rule + 1]; ++at) {
        Token& token = tokens_[at];
        if (token.type != Token::rule_name && token.type != Token::program)
            continue;
        for (std::int32_t other = 0; other < num_Rules(); ++other) {
            const Token& name = tokens_[firstToken_[other]];
            if (sameName(getString(token), getString(name))) {
                token.left = &name;
                break;
            }
        }
    }
}

void STATS__Rules::link_Other_Rules(std::int32_t rule)
{
    const std::int32_t last = firstToken_[rule + 1];
    for (std::int32_t at = firstToken_[rule] + 2; at + 1 < last; ++at) {
        Token& token = tokens_[at];
        if (token.type != Token::alternative && tokens_[at + 1].type != Token::alternative)
            token.right = &tokens_[at + 1];
    }
}

std::vector<std::u16string> rule_lines_from_text(std::u16string_view text)
{
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r' && text[end] != 0x2028 && text[end] != 0x2029 &&
               text[end] != 0x85)
            ++end;
        std::size_t first = start;
        std::size_t last = end;
        while (first < last && isTrimmed(text[first]))
            ++first;
        while (last > first && isTrimmed(text[last - 1]))
            --last;
        const std::u16string_view line = text.substr(first, last - first);
        if (!line.empty() && line.substr(0, 2) != u"//")
            lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::u16string> create_rules_array_from_file(const char* name)
{
    NSAutoreleasePool pool;
    const auto resource = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name));
    CFStringRef path = NSBundle::mainBundle()->pathForResource_ofType_inDirectory(resource, CFSTR("txt"), CFSTR("scripts"));
    std::string bytes;
    if (path) {
        std::ifstream in(CFStringToUTF8(path), std::ios::binary);
        std::istreambuf_iterator<char> begin(in);
        for (std::istreambuf_iterator<char> end; begin != end && bytes.size() <= kGrammarMaxBytes; ++begin)
            bytes.push_back(*begin);
        if (!in.good() && !in.eof())
            bytes.clear();
    }
    if (bytes.empty() || bytes.size() > kGrammarMaxBytes) {
        XBLogWarning("create_rules_array_from_file: Rules list does not exist %s", name);
        return {};
    }
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(bytes));
    return rule_lines_from_text(text->characters());
}
