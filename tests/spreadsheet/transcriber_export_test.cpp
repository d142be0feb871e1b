// The speech-annotation XML export: marks of a text as events, the speaker table, the turns and
// the escaping of names and texts.
#include "spreadsheet/transcriber_export.h"

#include <gtest/gtest.h>

namespace {

std::string converted(const std::string& text)
{
    bool languageMet = false;
    return transcriberExport::convertText(text, languageMet);
}

std::string event(const char* desc, const char* type, const char* extent)
{
    return std::string("\n<Event desc=\"") + desc + "\" type=\"" + type + "\" extent=\"" + extent + "\"/>\n";
}

}  // namespace

TEST(TranscriberExport, MarksBecomeEventsInTableOrder)
{
    ASSERT_EQ(Transcriber_Event_Symbols().size(), 55u);
    const std::pair<const char*, std::string> cases[] = {
        {"[E] hello [E]", event("English", "codeswitching", "begin") + " hello " + event("English", "codeswitching", "end")},
        {"ENT001ENT001", event("%%", "voice", "instantaneous") + event("%%", "voice", "instantaneous")},
        {"wait....", "wait" + event("....", "temporal", "instantaneous")},
        {"so:: yes", "so" + event("::", "temporal", "instantaneous") + " yes"},
        {"a < b & c", "a &lt; b &amp; c"},
        {"plain", "plain"},
    };
    for (const auto& [text, xml] : cases)
        EXPECT_EQ(converted(text), xml) << text;

    bool languageMet = false;
    transcriberExport::convertText("[C]x[C]", languageMet);
    EXPECT_EQ(transcriberExport::convertText("[M]", languageMet), event("Malay", "codeswitching", "end"))
        << "a second pair in the turn only ends";
}

TEST(TranscriberExport, SpeakersAreNumberedAndTurnsWrittenForCompleteRows)
{
    const std::vector<TranscriberRow> rows = {
        {{"1.5", "4"}, {"Ana <A&B>"}, {"Hello."}},
        {{"4", "6"}, {"Ben"}, {"One", "Two"}},
        {{"6", "7"}, {"Ana <A&B>"}, {}},
        {{"7", "9"}, {}, {"Nobody"}},
        {{"9", "10"}, {"Ana <A&B>"}, {"Again"}},
    };
    const std::string xml = transcriberExport::transfer_quenby_data_from_array_of_arrays_into_xml(rows, "Talk");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Trans SYSTEM \"trans-13.dtd\">\n"
                        "<Trans scribe=\"Ev\" audio_filename=\"Transcription\" version=\"12\" version_date=\"000000\">"
                        "<Speakers>\n",
                        0),
              0u);
    EXPECT_NE(xml.find("<Speaker id=\"spk1\" name=\"Ana &lt;A&amp;B&gt;\" check=\"no\" dialect=\"native\" accent=\"\" "
                       "scope=\"local\"/>\n<Speaker id=\"spk2\" name=\"Ben\""),
              std::string::npos);
    EXPECT_NE(xml.find("<Section type=\"class\" startTime=\"0\" endTime=\"3117.682\">\n"
                       "<Turn speaker=\"spk1\" startTime=\"1.5\" endTime=\"4\">\n<Sync time=\"1.5\"/>\nHello" +
                       event(".", "intonation", "instantaneous") + "\n</Turn>\n"),
              std::string::npos);
    EXPECT_NE(xml.find("<Who nb=\"1\"/>\nOne\n<Who nb=\"2\"/>\nTwo\n</Turn>\n"), std::string::npos);
    EXPECT_EQ(xml.find("Nobody"), std::string::npos);
    EXPECT_NE(xml.find("<Turn speaker=\"spk1\" startTime=\"9\""), std::string::npos);
    EXPECT_TRUE(xml.ends_with("</Section>\n</Episode>\n</Trans>\n"));
    EXPECT_NE(transcriberExport::transfer_quenby_data_from_array_of_arrays_into_xml(rows, "").find("audio_filename=\"\""),
              std::string::npos);
}
