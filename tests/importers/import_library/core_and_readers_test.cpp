// The import library's errors, importer base and readers.
#include "importers/import_library/importer.h"
#include "importers/import_library/readers.h"

#include "core/files_test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string description(CFErrorRef error)
{
    return ZBErrorDescription(error);
}

TEST(ImportLibraryCore, VersionAndTheTwelveCodes)
{
    EXPECT_EQ(ZBImporter::libraryVersion(), "2.0 (344)");
    const std::pair<CFIndex, const char*> codes[] = {
        {1001, "Unable to open file"},
        {1012, "File contains invalid content"},
        {1013, "API not yet implemented"},
        {1100, "File is not of correct file format"},
        {1101, "Unsupported timeline type"},
        {1102, "Timeline does not contain data for specified period"},
        {1200, "Video clips number doesn't match number of rows in the CSV file"},
        {1201, "Video clip is not composable"},
        {1202, "Video clip composition error"},
        {1203, "Video clip import preparation error"},
        {1204, "Video clip Reader/Writer start error"},
        {1205, "Video clips import error"},
    };
    for (const auto& [code, message] : codes) {
        CFRef<CFErrorRef> error = ZBImportErrors::errorWithCode_underlyingError(code, nullptr);
        EXPECT_EQ(description(error.get()), message) << code;
        EXPECT_TRUE(CFStringCompare(CFErrorGetDomain(error.get()), CFSTR("com.larkfield.import"), 0) == kCFCompareEqualTo);
        EXPECT_EQ(CFErrorGetCode(error.get()), code);
        EXPECT_FALSE(CFDictionaryContainsKey(error->userInfo(), ZBErrorURLKey)) << code;
    }
    EXPECT_FALSE(ZBImportErrors::localizedDescriptionWithErrorCode(1002));
    CFRef<CFErrorRef> withURL = ZBImportErrors::errorWithCode_underlyingError_URL(1001, nullptr, CFSTR("file:///x"));
    EXPECT_TRUE(CFDictionaryContainsKey(withURL->userInfo(), ZBErrorURLKey));
}

TEST(ImportLibraryCore, AMissingFileGivesNoImporterAndErrorOpenFile)
{
    CFRef<CFErrorRef> error;
    EXPECT_FALSE(ZBImporter::importerWithContentsOfFile_error<ZBImporter>("/nonexistent/game.xml", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(CFErrorGetCode(error.get()), 1001);
    ASSERT_TRUE(ZBUnderlyingError(error.get()));
    EXPECT_EQ(description(ZBUnderlyingError(error.get())), "No such file or directory");
    // A null error pointer is allowed.
    EXPECT_FALSE(ZBImporter::importerWithPath_error<ZBImporter>("/nonexistent/game.xml", nullptr));

    files_test::TemporaryFolder folder;
    const std::string path = (folder.path() / "any.txt").string();
    std::ofstream(path) << "bytes";
    auto importer = ZBImporter::importerWithPath_error<ZBImporter>(path, nullptr);
    ASSERT_TRUE(importer);
    EXPECT_EQ(importer->data(), "bytes");
    EXPECT_FALSE(importer->isValid());
    EXPECT_FALSE(importer->validate());
}

// The tree as text: "key=text" for texts, "key{...}" for dictionaries, "key[{...}{...}]" for lists.
std::string shape(const ZBNode& node)
{
    std::string text;
    for (const auto& [key, value] : node.entries()) {
        text += key;
        if (const std::optional<std::string_view> string = value.text()) {
            text += "=" + std::string(*string) + ";";
        } else if (value.kind() == ZBValue::Kind::node) {
            text += "{" + shape(*value.nodes().front()) + "}";
        } else {
            text += "[";
            for (const auto& element : value.nodes())
                text += "{" + shape(*element) + "}";
            text += "]";
        }
    }
    return text;
}

TEST(ImportLibraryReaders, XMLBecomesATreeOfDictionaries)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<Game><Event n=\"1\"/><Event n=\"2\"/><Event n=\"3\"/></Game>", "Game{Event[{n=1;}{n=2;}{n=3;}]}"},
        {"<Game><Event n=\"1\"/></Game>", "Game{Event{n=1;}}"},
        {"<a x=\"1\" y=\"2\">  some text \n</a>", "a{x=1;y=2;text=some text;}"},
        {"<a>   </a>", "a{text=;}"},
        {"<a>\n  <b>v</b>\n</a>", "a{b{text=v;}text=;}"},
        // Text before a child goes with the child; the shared buffer is only cleared when stored.
        {"<a>lead<b/></a>", "a{b{text=lead;}}"},
        {"<a>x &amp; y</a>", "a{text=x & y;}"},
        // A child takes the place of an attribute of its name; text, of an attribute "text".
        {"<a b=\"1\"><b/></a>", "a{b[{}]}"},
        {"<a text=\"x\">y</a>", "a{text=y;}"},
        // Lists among other children, and lists inside the members of a list.
        {"<a><b/>x<b/><c/>y<b/></a>", "a{b[{}{text=x;}{text=y;}]c{}}"},
        {"<r><g><e n=\"1\"/><e n=\"2\"/></g><g><e n=\"3\"/></g></r>", "r{g[{e[{n=1;}{n=2;}]}{e{n=3;}}]}"},
    };
    for (const auto& [xml, expected] : cases) {
        CFRef<CFErrorRef> error;
        ZBNodeRef root = ZBXMLReader::dictionaryForXMLString_error(xml, &error);
        ASSERT_TRUE(root) << xml << " " << description(error.get());
        EXPECT_EQ(shape(*root), expected) << xml;
    }
}

// A dictionary of many distinct children is searched by its key index: each child is found, and a
// name that comes again after the index was made still becomes a list.
TEST(ImportLibraryReaders, ManyDistinctChildrenAreFoundAndRepeatsStillBecomeLists)
{
    std::string xml = "<a>";
    for (int i = 0; i < 40; ++i)
        xml += "<c" + std::to_string(i) + " v=\"" + std::to_string(i) + "\"/>";
    xml += "<c3 v=\"again\"/></a>";
    ZBNodeRef root = ZBXMLReader::dictionaryForXMLString_error(xml, nullptr);
    ASSERT_TRUE(root);
    for (int i = 0; i < 40; ++i)
        if (i != 3)
            EXPECT_EQ(root->stringForKeyPath("a.c" + std::to_string(i) + ".v"), std::to_string(i));
    const ZBNodeList repeated = root->nodeForKeyPath("a")->nodesForKeyPath("c3");
    ASSERT_EQ(repeated.size(), 2u);
    EXPECT_EQ(repeated[1]->stringForKeyPath("v"), "again");
    EXPECT_FALSE(root->valueForKeyPath("a.c40"));
}

// A dictionary taken from the tree keeps the whole tree readable after the root is released.
TEST(ImportLibraryReaders, ADictionaryKeepsItsTreeAfterTheRootIsReleased)
{
    const ZBNodeList events = ZBXMLReader::dictionaryForXMLString_error(
                                  "<G><E n=\"1\"><P id=\"7\"/></E><E n=\"2\">two</E></G>", nullptr)
                                  ->nodesForKeyPath("G.E");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->stringForKeyPath("P.id"), "7");
    EXPECT_EQ(*events[0]->nodeForKeyPath("P")->textForKeyPath("id"), "7");
    EXPECT_EQ(events[1]->stringForKeyPath("text"), "two");
    EXPECT_FALSE(events[1]->nodeForKeyPath("n"));
}

TEST(ImportLibraryReaders, XMLThatDoesNotParseGivesWrongFormatWithTheParsersError)
{
    for (const char* xml : {"not xml", "<a><b></a>",
                            "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>",
                            "<!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;\">]><a>&l2;</a>"}) {
        CFRef<CFErrorRef> error;
        EXPECT_FALSE(ZBXMLReader::dictionaryForXMLString_error(xml, &error)) << xml;
        ASSERT_TRUE(error) << xml;
        EXPECT_EQ(CFErrorGetCode(error.get()), 1100) << xml;
        EXPECT_TRUE(ZBUnderlyingError(error.get())) << xml;
    }
    CFRef<CFErrorRef> error;
    EXPECT_FALSE(ZBXMLReader::dictionaryForXMLFile_error("/nonexistent.xml", &error));
    EXPECT_EQ(CFErrorGetCode(error.get()), 1001);
}

TEST(ImportLibraryReaders, CSVRowsAreKeyedByTheHeader)
{
    struct Case {
        const char* text;
        std::vector<ZBCSVRow> rows;
    };
    const Case cases[] = {
        {"a,b\n1,2\n", {{{"a", "1"}, {"b", "2"}}}},
        {"a,b\n1,2,3\n", {{{"a", "1"}, {"b", "2"}}}},
        {"a,b\n1, 2\n", {{{"a", "1"}, {"b", " 2"}}}},
        {"a,b\r\n1,2\r\n\r\n  3,4\t\n", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
        {"a,b\r1,2", {{{"a", "1"}, {"b", "2"}}}},
        {"a,b\n\"x,y\",z\n", {{{"a", "\"x"}, {"b", "y\""}}}},
        {"a,a\n1,2\n", {{{"a", "2"}}}},
        {"a,b\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CFRef<CFErrorRef> error;
        auto rows = ZBCSVReader::rowsForCSVString_error(c.text, &error);
        ASSERT_TRUE(rows) << c.text;
        EXPECT_EQ(*rows, c.rows) << c.text;
        EXPECT_FALSE(error) << c.text;
    }
}

TEST(ImportLibraryReaders, ACSVLineShortOfFieldsFailsTheWholeRead)
{
    CFRef<CFErrorRef> error;
    EXPECT_FALSE(ZBCSVReader::rowsForCSVString_error("a,b,c\n1,2,3\n4,5\n", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(CFErrorGetCode(error.get()), 1100);
    EXPECT_FALSE(ZBUnderlyingError(error.get()));
    // Bytes that are not UTF-8 give no rows, and no error; NUL bytes are ordinary characters.
    auto rows = ZBCSVReader::rowsForCSVData_error("a,b\n\xff\xfe,1\n", &error);
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
    rows = ZBCSVReader::rowsForCSVData_error(std::string("a,b\nx\0y,1\n", 10), nullptr);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->at(0).at("a"), std::string("x\0y", 3));
    CFRef<CFErrorRef> missing;
    EXPECT_FALSE(ZBCSVReader::rowsForCSVFile_error("/nonexistent.csv", &missing));
    EXPECT_EQ(CFErrorGetCode(missing.get()), 1001);
}

}  // namespace
