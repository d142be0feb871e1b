// The provider and league XML readers bound the attributes of one element as the tree reader does:
// an element at the bound is read, one past it is refused at once, with the reason.
#include "importers/dfl/events.h"
#include "importers/import_library/import_errors.h"
#include "importers/import_library/readers.h"
#include "importers/sportsdata/nba_xml_feed.h"
#include "importers/sportsdata/nested_xml_parser.h"
#include "platform/cf/error.h"
#include "platform/xml/xml_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

std::string elementWithAttributes(const std::string& element, std::size_t count)
{
    std::string xml = "<" + element;
    for (std::size_t i = 0; i < count; ++i)
        xml += " a" + std::to_string(i) + "=\"1\"";
    return xml + "/>";
}

std::string description(CFErrorRef error)
{
    if (!error)
        return {};
    const auto text = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
    return CFStringToUTF8(text.get());
}

// A reader of a document: whether it read it, with its reason when it did not (when it says one:
// the league events are told as an invalid match file).
struct BoundedReader {
    const char* name;
    bool saysWhy;
    std::function<std::string(std::size_t)> document;
    std::function<bool(const std::string&, std::string&)> read;
};

const BoundedReader kReaders[] = {
    {"nested provider XML", true, [](std::size_t n) { return "<match>" + elementWithAttributes("moment", n) + "</match>"; },
     [](const std::string& xml, std::string& why) {
         const auto reader = KQNestedXMLParser::readerOf(xml);
         const auto parser = KQNestedXMLParser::make(reader.get(), std::make_shared<KQNestedXMLParserDelegate>());
         const bool read = parser->parse();
         why = parser->parserError();
         return read;
     }},
    {"NBA play-by-play feed", true, [](std::size_t n) { return "<pbp>" + elementWithAttributes("Event_pbp", n) + "</pbp>"; },
     [](const std::string& xml, std::string& why) {
         KQError error;
         KQNBAXMLPlayByPlay plays;
         const bool read = plays.parsePlayByPlayFileData(xml, error);
         why = description(error.get());
         return read;
     }},
    {"import library XML", true, [](std::size_t n) { return "<Msg><Game>" + elementWithAttributes("Event", n) + "</Game></Msg>"; },
     [](const std::string& xml, std::string& why) {
         CFRef<CFErrorRef> error;
         const bool read = ZBXMLReader::dictionaryForXMLString_error(xml, &error) != nullptr;
         why = description(ZBUnderlyingError(error.get()));
         return read;
     }},
    {"league events", false, [](std::size_t n) { return "<PutDataRequest>" + elementWithAttributes("Event", n) + "</PutDataRequest>"; },
     [](const std::string& xml, std::string& why) {
         why.clear();
         KQDFLEventImporter importer;
         return importer.readEvents(xml, {}, {});
     }},
};

TEST(XMLAttributeBound, ProviderAndLeagueReadersRefuseAnElementPastTheTreeReadersBound)
{
    const std::size_t bound = platform::xml::TreeLimits{}.maxAttributes;
    for (const BoundedReader& reader : kReaders) {
        std::string why;
        EXPECT_TRUE(reader.read(reader.document(bound), why)) << reader.name << ": " << why;
        // Far past the bound, as a hostile document would be: refused at the bound, with the reason.
        for (const std::size_t count : {bound + 1, 20 * bound}) {
            EXPECT_FALSE(reader.read(reader.document(count), why)) << reader.name << " with " << count;
            if (reader.saysWhy)
                EXPECT_NE(why.find("too many attributes"), std::string::npos) << reader.name << ": " << why;
        }
    }
}

}  // namespace
