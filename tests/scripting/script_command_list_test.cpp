#include "scripting/script_command_list.h"
#include "scripting/script_language.h"
#include "analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// A format with sample values in place of its placeholders.
std::string sampleLine(std::string format)
{
    static const std::pair<const char*, const char*> samples[] = {
        {"$[string]", "$x"}, {"@[string]", "@'x'"}, {"#[string]", "#'x'"}, {" ...", ""},
    };
    for (const auto& [placeholder, sample] : samples)
        for (std::size_t at = format.find(placeholder); at != std::string::npos; at = format.find(placeholder))
            format.replace(at, std::string(placeholder).size(), sample);
    static const std::regex placeholder(R"(\[([a-z][^\[\]]*)\])");
    std::smatch match;
    while (std::regex_search(format, match, placeholder)) {
        const std::string inside = match[1];
        std::string sample = "'a'";
        if (inside.find("conditions") == 0)
            sample = "TIME > 1";
        else if (inside.find("condition") == 0)
            sample = "1 = 1";
        else if (inside.find("statement") == 0)
            sample = "SHOW 1";
        else if (inside.find("number") == 0 || inside.find("optional number") == 0)
            sample = "1";
        format.replace(match.position(0), match.length(0), sample);
    }
    return format;
}

TEST(ScriptCommandList, EveryFormatOfTheShippedListParsesInTheLanguagesItServes)
{
    const std::vector<KQScriptCommand> commands = script_commands();
    ASSERT_GT(commands.size(), 60u);
    int parsedLines = 0;
    for (const KQScriptCommand& command : commands) {
        EXPECT_FALSE(command.formats.empty()) << u8(command.command);
        EXPECT_FALSE(command.description.empty()) << u8(command.command);
        for (const std::u16string& format : command.formats) {
            const std::string line = sampleLine(u8(format));
            for (const auto kind : {STATS__Parse_Text::spreadsheet, STATS__Parse_Text::code}) {
                if (!scriptCommandApplies(command.kind, kind == STATS__Parse_Text::code ? 4 : 2))
                    continue;
                struct : KQScriptRunReport {
                    std::string error;
                    void add_error_description_usage_description_line_number_char_start_char_end(
                        const std::u16string& description, const std::u16string&, std::int32_t, std::int32_t start,
                        std::int32_t) override
                    {
                        error = u8(description) + " at " + std::to_string(start);
                    }
                } report;
                EXPECT_NE(STATS__Parse_Text::shared(kind).calculate_DATA_Script(report, u16(line), false), nullptr)
                    << line << " (" << STATS__Parse_Text::grammarName(kind) << "): " << report.error;
                ++parsedLines;
            }
        }
    }
    EXPECT_GT(parsedLines, 200);
}

TEST(ScriptCommandList, FormatsAreSortedIgnoringCaseAndKeepTheirKind)
{
    const std::vector<KQScriptFormat> formats = script_formats();
    ASSERT_FALSE(formats.empty());
    for (std::size_t i = 1; i < formats.size(); ++i)
        EXPECT_LE(CFStringFoldCase(formats[i - 1].format), CFStringFoldCase(formats[i].format));
    const auto cell = std::find_if(formats.begin(), formats.end(),
                                   [](const KQScriptFormat& format) { return format.format.rfind(u"CELL_COLOR", 0) == 0; });
    ASSERT_NE(cell, formats.end());
    EXPECT_EQ(cell->kind, 2);
    EXPECT_FALSE(scriptCommandApplies(cell->kind, 4));
}

TEST(ScriptCommandList, EntriesOfTheWrongShapeAreLeftOut)
{
    const std::string list = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>command</key><string>COUNT</string><key>Description</key><string>d</string>
 <key>Formats</key><array><string>COUNT [string]</string></array><key>Kind</key><integer>1</integer></dict>
<dict><key>command</key><string>BAD</string><key>Description</key><string>d</string>
 <key>Formats</key><array><integer>3</integer></array><key>Kind</key><integer>1</integer></dict>
<dict><key>command</key><string>BAD</string><key>Description</key><string>d</string>
 <key>Formats</key><array/><key>Kind</key><real>1.5</real></dict>
<dict><key>command</key><string>BAD</string><key>Description</key><string>d</string>
 <key>Formats</key><array/><key>Kind</key><integer>99</integer></dict>
<string>not a command</string>
</array></plist>)";
    const auto commands = script_commands_from_data(list);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, u"COUNT");
    EXPECT_TRUE(script_commands_from_data("<plist><dict/></plist>").empty());
    EXPECT_TRUE(script_commands_from_data("").empty());
}

}  // namespace
