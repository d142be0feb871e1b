#include "script_language.h"

#include "script_commands.h"
#include "script_text_checker.h"
#include "script_texts.h"
#include "platform/cf/string.h"
#include "core/logging.h"

#include <algorithm>
#include <chrono>

namespace {

std::string utf8(std::u16string_view text)
{
    const auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(
        kCFAllocatorDefault, reinterpret_cast<const UniChar*>(text.data()), static_cast<CFIndex>(text.size())));
    return CFStringToUTF8(string);
}

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::vector<std::u16string_view> scriptLines(std::u16string_view script)
{
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = script.find_first_of(u"\r\n", start);
        lines.push_back(script.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos)
            return lines;
        start = end + 1;
    }
}

}  // namespace

STATS__Parse_Text::STATS__Parse_Text(Kind kind) : STATS__Parse_Text(create_rules_array_from_file(grammarName(kind))) {}

STATS__Parse_Text::STATS__Parse_Text(std::vector<std::u16string> lines)
{
    try {
        auto rules = std::make_unique<STATS__Rules>(std::move(lines));
        for (const STATS__Rules::Token& token : rules->tokens()) {
            const std::u16string_view name = rules->getString(token).substr(1);
            if (token.type == STATS__Rules::Token::function && !name.empty() && !isScriptCommandRule(name))
                throw STATS__Rules::Error(u"No command is named " + std::u16string(name), rules->get_Rule(token.rule) + u"\n",
                                          token.start, token.end - 1);
        }
        rules_ = std::move(rules);
    } catch (const STATS__Rules::Error& error) {
        XBLogWarning("System script error: %s usage:%s line:%d start:%d end:%d cellRow:%d cellColumn:%d",
                     utf8(error.get_CFStr_Error()).c_str(), "", -1, static_cast<int>(error.get_start_pos()),
                     static_cast<int>(error.get_end_pos()), -1, -1);
    }
}

const char* STATS__Parse_Text::grammarName(Kind kind) { return kind == code ? "code_BNF" : "spreadsheet_BNF"; }

const STATS__Parse_Text& STATS__Parse_Text::shared(Kind kind)
{
    static const STATS__Parse_Text cells(spreadsheet);
    static const STATS__Parse_Text buttons(code);
    return kind == code ? buttons : cells;
}

std::unique_ptr<STATS__Parser_Tree> STATS__Parse_Text::calculate_DATA_Script(KQScriptRunReport& run,
                                                                             std::u16string_view script,
                                                                             bool checkSimpleErrors) const
{
    if (!rules_)
        return nullptr;
    auto root = std::make_unique<STATS__Parser_Tree>();
    const Clock::time_point scriptDeadline = after(kScriptParseSeconds);
    std::int32_t number = 0;
    for (const std::u16string_view line : scriptLines(script)) {
        const std::int32_t lineNumber = number++;
        try {
            const STATS__Scan scan(line, lineNumber);
            if (scan.count() == 0)
                continue;
            if (Clock::now() > scriptDeadline)
                throw STATS__Parser::TooComplex{};
            STATS__Parser parser(*rules_, scan, std::min(after(kScriptLineParseSeconds), scriptDeadline));
            if (parser.parse()) {
                root->add_Link(parser.take_tree());
                continue;
            }
            if (checkSimpleErrors) {
                if (auto hint = KQScriptParseTextWrapper::findSimpleErrorForLine(line, *rules_)) {
                    run.add_error_description_usage_description_line_number_char_start_char_end(
                        hint->description, u"", lineNumber, hint->startIndex, hint->endIndex);
                    return nullptr;
                }
            }
            // A line that fails at its first token reads as an unknown command, however deep in the
            // grammar the search went before it failed there.
            const STATS__Parser::Error& error = parser.error();
            const bool unknown = error.weight <= 10 || error.start <= scan.tokens().front().start;
            run.add_error_description_usage_description_line_number_char_start_char_end(
                unknown ? u"Unknown command" : error.message, u"", lineNumber, error.start, error.end);
            return nullptr;
        } catch (const STATS__Scan::Error& error) {
            run.add_error_description_usage_description_line_number_char_start_char_end(
                error.get_CFStr_Error(), u"", lineNumber, error.get_start_pos(), error.get_end_pos());
            return nullptr;
        } catch (const STATS__Parser::TooComplex&) {
            XBLogWarning("Line: %s\nis too complex", utf8(line).c_str());
            run.add_error_description_usage_description_line_number_char_start_char_end(
                scriptTranslate("The line is too complex", kScriptingErrorComment), u"", lineNumber, 0,
                static_cast<std::int32_t>(line.size()));
            return nullptr;
        }
    }
    root->set_parent();
    return root;
}
