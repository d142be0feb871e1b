// Script records: the stored text and switch survive an archive, typographic quotes never stay,
// names carry identifiers, and a script's first error is kept as the record's one error.
#include "scripting/script_record.h"
#include "scripting/script_run.h"
#include "platform/cf/cf.h"
#include "tests/analysis/scripting/script_test_support.h"

#include <gtest/gtest.h>

namespace {

CFRef<script_data_WX*> reread(const script_data_WX* record)
{
    auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(record, nullptr));
    EXPECT_TRUE(data);
    auto* back = static_cast<script_data_WX*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&script_data_WX::archiveClass()}, data, nullptr));
    return CFRef<script_data_WX*>::retain(back);
}

}  // namespace

TEST(ScriptRecord, TypographicQuotesBecomePlainQuotes)
{
    auto record = CFRef<script_data_WX*>::adopt(script_data_WX::init());
    record->setScript_code(std::u16string_view(u"SHOW(\u201CGoal\u201D + \u2018a\u2019 + \u2032)"));
    EXPECT_EQ(record->script_code(), u"SHOW(\"Goal\" + \"a\" + \")");
    record->setScript_code(static_cast<CFStringRef>(nullptr));
    EXPECT_TRUE(record->script_code().empty());
    EXPECT_FALSE(record->scriptCode());
}

TEST(ScriptRecord, ArchiveKeepsTheTextAndTheSwitchOnly)
{
    auto record = CFRef<script_data_WX*>::adopt(script_data_WX::init());
    record->setScript_code(CFSTR("SHOW(1)"));
    record->setScript_regular_expression(true);
    record->setScript_title(CFSTR("Title"));
    auto back = reread(record.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->script_code(), u"SHOW(1)");
    EXPECT_TRUE(back->script_regular_expression());
    EXPECT_FALSE(back->script_title());
    EXPECT_EQ(back->languageKind(), 4);

    auto empty = reread(CFRef<script_data_WX*>::adopt(script_data_WX::init()).get());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->scriptCode());
    EXPECT_FALSE(empty->script_regular_expression());
}

TEST(ScriptRecord, NamesCarryIdentifiersAfterTheFirstSeparator)
{
    struct Case {
        std::u16string name;
        std::u16string original;
        std::optional<std::u16string> identifier;
    };
    const Case cases[] = {
        {u"Goal", u"Goal", std::nullopt},
        {addIdentifier(u"Goal", u"7"), u"Goal", u"7"},
        {u"Goal\u0001a\u0001b", u"Goal", u"a\u0001b"},
        {u"\u0001", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(original(c.name), c.original) << u8(c.name);
        const auto id = identifier(c.name);
        ASSERT_EQ(id.has_value(), c.identifier.has_value()) << u8(c.name);
        if (id)
            EXPECT_EQ(*id, *c.identifier) << u8(c.name);
    }
}

TEST(ScriptRecord, ErrorRecordsCountLinesFromOneAndStopAtTheFirstMissingText)
{
    const KQScriptError error = KQScriptError::fromReport(u"Unknown command", u"", 2, 9, 4);
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.start, 4);
    EXPECT_EQ(error.length, 5);
    auto record = error.dictionary();
    EXPECT_EQ(CFDictionaryGetCount(record), 4);
    EXPECT_FALSE(CFDictionaryGetValue(record, CFSTR("usage")));
    auto bare = KQScriptError::fromReport(u"", u"USAGE", 0, 1, 1).dictionary();
    EXPECT_EQ(CFDictionaryGetCount(bare), 3);
}

TEST(ScriptRecord, CheckingKeepsTheFirstErrorOfTheScriptInItsLanguage)
{
    auto button = CFRef<script_data_WX*>::adopt(script_data_WX::init());
    button->setScript_code(CFSTR("SHOW 1\nSHOW (2\nFOO"));
    const auto error = button->check_script();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(button->script_errors().size(), 1u);

    button->setScript_code(CFSTR("SHOW 1\n$a = 2"));
    EXPECT_FALSE(button->check_script());
    EXPECT_TRUE(button->script_errors().empty());

    auto cell = CFRef<script_data_cell_WX*>::adopt(script_data_cell_WX::init());
    EXPECT_EQ(cell->languageKind(), 2);
    EXPECT_TRUE(cell->isValidScript());
    EXPECT_FALSE(button->isValidScript());
    cell->set_cell_row_column_spreadsheet_wPtr(3, 2, nullptr);
    EXPECT_EQ(cell->cell_row(), 3);
    EXPECT_EQ(cell->cell_column(), 2);
}
