// The import library's timeline XML text and its caching.
#include "importers/import_library/timeline_xml.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportLibraryTimelineXML, AnEmptyFileIsSixLines)
{
    ZBLarkfieldXML file;
    EXPECT_EQ(file.cachedStringValue(), "<file>\n<ALL_INSTANCES>\n</ALL_INSTANCES>\n<ROWS>\n</ROWS>\n</file>\n");
}

TEST(ImportLibraryTimelineXML, AWholeFileIsWrittenExactlyAndUnescaped)
{
    ZBLabels labels = {ZBLarkfieldXMLLabel::labelWithGroup_text(std::string("Period"), "1"),
                       ZBLarkfieldXMLLabel::labelWithText("A & <B>")};
    ZBLarkfieldXML file({ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("R&D <1>", 12500, 13000.4, labels),
                         ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("B", 500, 500, {})},
                        {ZBLarkfieldXMLRow::rowWithCode_rgb("R&D <1>", {65535, 0, 512})}, 4,
                        std::string("2013-01-19 19:00:0000 -0500"));
    EXPECT_EQ(file.cachedStringValue(),
              "<file>\n"
              "<SESSION_INFO><start_time>2013-01-19 19:00:0000 -0500</start_time></SESSION_INFO>\n"
              "<SORT_INFO>\n<sort_type>color then name</sort_type>\n</SORT_INFO>\n"
              "<ALL_INSTANCES>\n"
              "<instance>\n<ID>1</ID>\n<start>12.500</start>\n<end>13.000</end>\n<code>R&D <1></code>\n"
              "<label>\n<group>Period</group>\n<text>1</text>\n</label>\n"
              "<label>\n<text>A & <B></text>\n</label>\n"
              "</instance>\n"
              "<instance>\n<ID>2</ID>\n<start>0.500</start>\n<end>0.500</end>\n<code>B</code>\n</instance>\n"
              "</ALL_INSTANCES>\n"
              "<ROWS>\n<row>\n<code>R&D <1></code>\n<R>65535</R>\n<G>0</G>\n<B>512</B>\n</row>\n</ROWS>\n"
              "</file>\n");
}

TEST(ImportLibraryTimelineXML, TimesAreSecondsWithThreeDecimals)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0.000"},          {1, "0.001"},         {999, "0.999"},       {1000, "1.000"},
        {65000, "65.000"},     {86399999, "86399.999"}, {1234.6, "1.235"}, {13000.4, "13.000"},
        {-5000, "-5.000"},     {-0.0, "-0.000"},     {999999999999999, "999999999999.999"},
        {1e15, "1000000000000.000"}};
    for (const auto& [milliseconds, text] : cases) {
        auto instance = ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("A", milliseconds, milliseconds, {});
        EXPECT_EQ(instance->notCachedStringValueWithIndex(1),
                  std::string("<ID>1</ID>\n<start>") + text + "</start>\n<end>" + text + "</end>\n<code>A</code>\n")
            << milliseconds;
    }
}

// The flat table writes what the file of the same instances and rows writes, and keeps each code
// and each label (a group, or none, with a text) once.
TEST(ImportLibraryTimelineXML, TheFlatTableWritesTheSameFile)
{
    ZBLabels labels = {ZBLarkfieldXMLLabel::labelWithGroup_text(std::string("Period"), "1"),
                       ZBLarkfieldXMLLabel::labelWithText("1"), ZBLarkfieldXMLLabel::labelWithGroup_text(std::string(), "1")};
    auto first = ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("R&D <1>", 12500, 13000.4, labels);
    auto second = ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("B", -500, 500, {labels[1]});
    ZBLarkfieldXML file({first, second}, {ZBLarkfieldXMLRow::rowWithCode_rgb("R&D <1>", {65535, 0, 512})}, 3,
                        std::string("2013-01-19 19:00:0000 -0500"));

    ZBLarkfieldXMLTable table;
    const ZBLarkfieldXMLTable::Instances instances = {table.instance(*first), table.instance(*second)};
    ZBLarkfieldXMLTable::Rows rows;
    EXPECT_TRUE(ZBLarkfieldXMLTable::addUniqueRow(table.code("R&D <1>"), {65535, 0, 512}, rows));
    EXPECT_FALSE(ZBLarkfieldXMLTable::addUniqueRow(instances[0].code, {1, 2, 3}, rows));
    EXPECT_EQ(table.fileText(instances, rows, 3, std::string("2013-01-19 19:00:0000 -0500")), file.cachedStringValue());

    EXPECT_EQ(table.code("B"), instances[1].code);
    EXPECT_EQ(table.codeText(instances[1].code), "B");
    const auto firstLabels = table.labelsOf(instances[0].labels);
    ASSERT_EQ(firstLabels.size(), 3u);
    EXPECT_EQ(table.label("Period", "1"), firstLabels[0]);
    EXPECT_EQ(table.label(nullptr, "1"), firstLabels[1]);
    EXPECT_EQ(table.label("", "1"), firstLabels[2]);
    EXPECT_NE(firstLabels[1], firstLabels[2]);
    EXPECT_EQ(table.labelsOf(instances[1].labels)[0], firstLabels[1]);
}

TEST(ImportLibraryTimelineXML, OnlySortTypesTwoToFiveAreWritten)
{
    const std::pair<long, const char*> cases[] = {{0, nullptr},     {1, nullptr},
                                                  {2, "color"},     {3, "name"},
                                                  {4, "color then name"}, {5, "instance count"},
                                                  {6, nullptr}};
    for (const auto& [sortType, name] : cases) {
        ZBLarkfieldXML file({}, {}, sortType, std::nullopt);
        const std::string text = file.cachedStringValue();
        if (name)
            EXPECT_NE(text.find(std::string("<SORT_INFO>\n<sort_type>") + name + "</sort_type>\n</SORT_INFO>\n"),
                      std::string::npos)
                << sortType;
        else
            EXPECT_EQ(text.find("SORT_INFO"), std::string::npos) << sortType;
    }
}

TEST(ImportLibraryTimelineXML, TemplatesLeadLagAndUniqueRows)
{
    EXPECT_EQ(ZBLarkfieldXMLInstance::codeWithCodeTemplate_templateValues("Period <Period>", {{"Period", "2"}}), "Period 2");
    EXPECT_EQ(ZBLarkfieldXMLInstance::codeWithCodeTemplate_templateValues("<Team> <X>-on-<Y> <Team>",
                                                                          {{"Team", "T"}, {"X", "5"}, {"Y", "4"}, {"Z", "?"}}),
              "T 5-on-4 T");
    struct Source : ZBLarkfieldXMLInstanceLeadLagSource {
        ZBLeadLag leadLagForCodeTemplate(const std::string& codeTemplate) const override
        {
            return codeTemplate == "<Team> Goal" ? ZBLeadLag{10000, 5000} : ZBZeroLeadLag;
        }
    } source;
    auto goal = ZBLarkfieldXMLInstance::instanceWithCodeTemplate("<Team> Goal", {{"Team", "T"}}, 60000, 60000, &source, {});
    EXPECT_EQ(goal->code(), "T Goal");
    EXPECT_EQ(goal->start(), 50000);
    EXPECT_EQ(goal->end(), 65000);

    ZBRows rows;
    EXPECT_TRUE(ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows("Goal", {1, 2, 3}, rows));
    EXPECT_FALSE(ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows("Goal", {4, 5, 6}, rows));
    EXPECT_TRUE(ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows("goal", {4, 5, 6}, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->rgb().blue, 3);
}

TEST(ImportLibraryTimelineXML, ChangesThatInvalidateReachTheFileOthersDoNot)
{
    auto instance = ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("A", 1000, 2000, {});
    auto row = ZBLarkfieldXMLRow::rowWithCode_rgb("A", {0, 0, 0});
    ZBLarkfieldXML file({instance}, {row}, 0, std::nullopt);
    const std::string before = file.cachedStringValue();

    instance->setStart(1500);
    EXPECT_EQ(file.cachedStringValue(), before);

    instance->setLabels({ZBLarkfieldXMLLabel::labelWithText("x")});
    EXPECT_NE(file.cachedStringValue().find("<start>1.500</start>\n<end>2.000</end>\n<code>A</code>\n<label>\n<text>x</text>"),
              std::string::npos);

    row->setR_g_b(1, 2, 3);
    EXPECT_NE(file.cachedStringValue().find("<R>1</R>"), std::string::npos);

    // An element added later does not report to the file.
    auto added = ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels("B", 0, 0, {});
    file.addInstance(added);
    const std::string withAdded = file.cachedStringValue();
    added->setLabels({ZBLarkfieldXMLLabel::labelWithText("y")});
    EXPECT_EQ(file.cachedStringValue(), withAdded);
}

}  // namespace
