// Pasted simulator and event texts: METI (both layouts), Laerdal and Amisco into imported items.
#include "importers/amisco/amisco_paste.h"
#include "importers/shared/imported_items.h"
#include "importers/simulators/pasted_texts.h"

#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PastedRecord {
    std::string row;
    double start;
    double end;
    std::vector<std::string> labels;
    SInt32 timeline = 0;
    bool operator==(const PastedRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PastedRecord& r)
{
    out << r.row << " [" << r.start << ", " << r.end << "] t" << r.timeline;
    for (const auto& label : r.labels)
        out << " '" << label << "'";
    return out;
}

std::u16string pastedText(const std::string& utf8)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8));
    return text->characters();
}

// The records that name a row, in list order.
std::vector<PastedRecord> pastedRecords(generic_IMPORT_class& list)
{
    std::vector<PastedRecord> records;
    for (SInt32 n = 0; n < list.Room(); ++n) {
        const generic_import_item_class& item = *list.Item(n);
        if (!item.row_name)
            continue;
        PastedRecord r{CFStringToUTF8(item.row_name.get()), item.start_time, item.end_time, {}, item.timeline_number};
        for (CFIndex i = 0; item.labels && i < CFArrayGetCount(item.labels.get()); ++i)
            r.labels.push_back(CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(item.labels.get(), i))));
        records.push_back(r);
    }
    return records;
}

}  // namespace

TEST(PastedTexts, METIOlderLayoutRowsEndBeforeTheNextOfTheirRow)
{
    std::unique_ptr<generic_IMPORT_class> list;
    std::u16string title;
    const std::string text = "  0:00:05 Scenario: Trauma case one\n"
                             "0:00:10\tPatient HR set to 80\n"
                             "0:00:40 Patient \"HR\" set to 90\r"
                             "0:01:00 Patient Sim entered state: Arrest\n";
    ASSERT_EQ(IMPORT__METI_Fill_Import_Class(pastedText(text), list, title), 1);
    EXPECT_EQ(title, u"case one");
    ASSERT_TRUE(list);
    const std::vector<PastedRecord> expected = {
        {"HR", 10, 39, {"80"}},
        {"HR", 40, 120, {"90"}},
        {"Sim", 60, 120, {"Arrest"}},
    };
    EXPECT_EQ(pastedRecords(*list), expected);

    struct Case {
        const char* name;
        std::string text;
        SInt32 filled;
        bool list;
    };
    const Case cases[] = {
        {"no verdict", "0:00:10 Patient HR 80\n", 0, false},
        {"the 2007 layout only", "00:00:10 Patient HR set to 80\n", 1, false},
        {"empty", "", 0, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<generic_IMPORT_class> read;
        std::u16string named;
        EXPECT_EQ(IMPORT__METI_Fill_Import_Class(pastedText(c.text), read, named), c.filled) << c.name;
        EXPECT_EQ(read != nullptr, c.list) << c.name;
    }
}

TEST(PastedTexts, METI2007CategoriesLabelsAndShortRows)
{
    std::unique_ptr<generic_IMPORT_class> list;
    std::u16string title;
    const std::string text = "Patient: John Doe\n"
                             "00:00:10 Drugs: Morphine bolus administered: 5 mg\n"
                             "00:00:20 User: note taken\n"
                             "00:00:30 Patient HR set to 90\n"
                             "00:00:40 Scenario started here\n"
                             "00:00:50 Fluids: Saline Infusion 500 ml\n"
                             "00:01:00 Drugs: Morphine bolus administered: 10 mg\n"
                             "bad line\n";
    ASSERT_EQ(IMPORT__METI_Fill_Import_Class_07(pastedText(text), list, title), 1);
    EXPECT_EQ(title, u"John Doe");
    const std::vector<PastedRecord> expected = {
        {"Drugs:", 10, 59, {"Drugs: Morphine 5 mg"}},
        {"User:", 20, 25, {"00:00:20 User: note taken"}},
        {"Fluids:", 50, 120, {"Fluids: Saline 500 ml"}},
        {"Drugs:", 60, 120, {"Drugs: Morphine 10 mg"}},
    };
    EXPECT_EQ(pastedRecords(*list), expected);
    std::unique_ptr<generic_IMPORT_class> none;
    EXPECT_EQ(IMPORT__METI_Fill_Import_Class_07(pastedText("0:00:10 x y z\n"), none, title), 0);
}

TEST(PastedTexts, LaerdalMonitorRowsGiveEightRecordsAndVoiceRowsOne)
{
    std::unique_ptr<generic_IMPORT_class> list;
    const std::string text = "00:01:00 Mon HR: 80 BP 120 / 80 SpO2 98 PAP 25 10 etCO2 35 mmHg TBlood 37 C x etO2 40\n\n"
                             "00:00:03 Dr Vocal says x hello there\n"
                             "00:00:04 Dr Note x\n";
    ASSERT_EQ(IMPORT__Laerdal_Fill_Import_Class(pastedText(text), list), 1);
    ASSERT_EQ(list->Room(), 9);
    const std::vector<PastedRecord> expected = {
        {"HR:", 60, 120, {"80"}},
        {"BP:", 60, 120, {"80"}},
        {"SpO2:", 60, 120, {"98"}},
        {"PAP:", 60, 120, {"10"}},
        {"etCO2:", 60, 120, {"35"}},
        {"TBlood:", 60, 120, {"C"}},
        {"etO2:", 60, 120, {"40"}},
        {"Monitor Data",
         60,
         120,
         {"HR: 80", "BP 120 / 80", "SpO2 98", "PAP 25 10", "etCO2 35 mmHg", "TBlood 37 C", "etO2 40"}},
        {"Vocal Sound", 0, 15, {"hello there"}},
    };
    EXPECT_EQ(pastedRecords(*list), expected);
    std::unique_ptr<generic_IMPORT_class> none;
    EXPECT_EQ(IMPORT__Laerdal_Fill_Import_Class(pastedText("00:00:04 Dr Note x\n"), none), 0);
}

TEST(PastedTexts, AmiscoRowsTakeTheirFieldsAndTheLabelsOfLaterRowsOfTheirName)
{
    g_amisco_lead = 5;
    g_amisco_lag = 2;
    g_amico_field.fill(1);
    g_amico_field[1] = 0;
    AmiscoRows rows;
    IMPORT__AMISCO_Convert_To_Array(rows, pastedText("Player A-1\t1 - 00:10\tPass\tTeamX\t-\r\n"
                                            "Player A-1\t1 - 00:10\tShot\tTeamY\tWide\n"
                                            "Jo\xC3\xA9.(2)\t2 - 01:00\tTackle\tTeamX\tWon\tZone 3\n"
                                            "Late\t5 - 00:10\tPass\tTeamX\tWon\n"
                                            "short\t1 - 00:10\n"));
    EXPECT_EQ(IMPORT__AMISCO_Validate_Data(rows), 0);
    ASSERT_EQ(rows.size(), 3u);
    std::unique_ptr<generic_IMPORT_class> list;
    IMPORT__AMISCO_Populate_Import_Class(list, rows);
    const std::vector<PastedRecord> expected = {
        {"Player A 1", 5, 12, {"Pass", "Shot", "TeamY", "Wide"}, 1},
        {"Player A 1", 5, 12, {"Shot", "Wide"}, 1},
        {"Jo  (2)", 55, 62, {"Tackle", "Won", "Zone 3"}, 2},
    };
    EXPECT_EQ(pastedRecords(*list), expected);
    AmiscoRows none;
    IMPORT__AMISCO_Convert_To_Array(none, u"a\tb\tc\td\te\n");
    EXPECT_EQ(IMPORT__AMISCO_Validate_Data(none), 1);
    g_amico_field.fill(1);
}

// The later rows of a row's name that it takes labels from are found by name and time: those of
// its own time, and those within the lead from 0 and at most the lead and lag after it.
TEST(PastedTexts, AmiscoRowsTakeTheLabelsOfLaterRowsAtTheirTimeOrWithinTheLead)
{
    g_amisco_lead = 5;
    g_amisco_lag = 2;
    g_amico_field.fill(1);
    const char* rows[][2] = {{"A", "00:01"}, {"A", "00:03"}, {"A", "00:04"}, {"A", "00:05"},
                             {"B", "00:03"}, {"A", "00:01"}, {"A", "00:10"}, {"A", "00:10"}};
    std::string text;
    for (std::size_t i = 0; i < std::size(rows); ++i)
        text += std::string(rows[i][0]) + "\t1 - " + rows[i][1] + "\tx" + std::to_string(i) + "\t-\tz" +
                std::to_string(i) + "\n";
    AmiscoRows cells;
    IMPORT__AMISCO_Convert_To_Array(cells, pastedText(text));
    ASSERT_EQ(IMPORT__AMISCO_Validate_Data(cells), 0);
    std::unique_ptr<generic_IMPORT_class> list;
    ASSERT_TRUE(IMPORT__AMISCO_Populate_Import_Class(list, cells));
    const std::vector<std::vector<std::size_t>> merged = {{1, 2, 5}, {2}, {}, {}, {}, {}, {7}, {}};
    const std::vector<PastedRecord> records = pastedRecords(*list);
    ASSERT_EQ(records.size(), merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) {
        std::vector<std::string> labels = {"x" + std::to_string(i), "z" + std::to_string(i)};
        for (const std::size_t j : merged[i])
            labels.insert(labels.end(), {"x" + std::to_string(j), "z" + std::to_string(j)});
        EXPECT_EQ(records[i].labels, labels) << "row " << i;
    }
}

TEST(PastedTexts, AnAmiscoPasteGivingMoreLabelsThanOneImportAddsIsRefused)
{
    g_amisco_lead = 5;
    g_amisco_lag = 2;
    std::string text;
    for (int i = 0; i < 2'000; ++i)
        text += "A\t1 - 00:10\tx\ty\tz\n";
    AmiscoRows cells;
    IMPORT__AMISCO_Convert_To_Array(cells, pastedText(text));
    ASSERT_EQ(IMPORT__AMISCO_Validate_Data(cells), 0);
    std::unique_ptr<generic_IMPORT_class> list;
    EXPECT_FALSE(IMPORT__AMISCO_Populate_Import_Class(list, cells)) << "2,000 rows of one time: 6 million labels";
    EXPECT_EQ(list, nullptr);
    AmiscoRows fewer;
    IMPORT__AMISCO_Convert_To_Array(fewer, pastedText(text.substr(0, 100 * text.find('\n') + 100)));
    ASSERT_EQ(IMPORT__AMISCO_Validate_Data(fewer), 0);
    EXPECT_TRUE(IMPORT__AMISCO_Populate_Import_Class(list, fewer)) << "100 rows: 14,850 labels";
}
