#include "platform/xml/xml_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

using platform::xml::NodeKind;
using platform::xml::Tree;
using platform::xml::TreeLimits;
using platform::xml::TreeNode;

namespace {

std::string fixture(const char* name)
{
    std::ifstream in(std::string(QUILL_FIXTURES_DIR) + "/imports/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string childNames(const TreeNode& node)
{
    std::string names;
    for (const auto& child : node.children)
        names += (names.empty() ? "" : "|") + std::string(child->name);
    return names;
}

}  // namespace

TEST(XmlTree, KeepsTheDecidedShapeOfADocument)
{
    std::string error;
    const auto tree = Tree::parse(fixture("tree_decisions.xml"), error);
    ASSERT_TRUE(tree) << error;
    const TreeNode* game = tree->rootElement();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->name, "Game");
    ASSERT_EQ(game->attributes.size(), 3u);
    EXPECT_EQ(game->attributes[0].name, "id");
    EXPECT_EQ(game->attributes[2].value, "Riverton");
    EXPECT_EQ(*game->attribute("type"), "goal");
    EXPECT_EQ(game->attribute("none"), std::nullopt);

    // The comment is a child; white space between elements is not.
    EXPECT_EQ(childNames(*game), " kick-off |Player|Note|Event|Spaced");
    EXPECT_EQ(game->children[0]->kind, NodeKind::comment);
    // Entities replaced; text, CDATA and references joined into one node.
    EXPECT_EQ(*game->children[1]->firstChildText(), "O'Brien");
    ASSERT_EQ(game->children[2]->children.size(), 1u);
    EXPECT_EQ(*game->children[2]->firstChildText(), "half <time> A&B");

    const TreeNode& event = *game->children[3];
    EXPECT_EQ(event.attributes[1].name, "z");  // document order, not sorted
    ASSERT_EQ(event.children.size(), 2u);
    EXPECT_EQ(event.children[0]->kind, NodeKind::processingInstruction);
    EXPECT_EQ(event.children[0]->name, "mark here");
    EXPECT_EQ(event.children[1]->firstChildText(), nullptr);
    EXPECT_EQ(event.children[1]->parent, &event);
    EXPECT_EQ(*game->children[4]->firstChildText(), "  keep me  ");
}

// The attributes are the tree's own, whatever names stood at their places in the elements before.
TEST(XmlTree, KeepsEachElementsAttributesAfterTheBytesAreGone)
{
    std::string error;
    std::unique_ptr<Tree> tree;
    {
        std::string bytes = "<r><a x='1' y='2'/><b y='3' x='4' z=''/><a x='5' y='6'/><c xx='7'/></r>";
        tree = Tree::parse(bytes, error);
        bytes.assign(bytes.size(), '#');
    }
    ASSERT_TRUE(tree) << error;
    std::string seen;
    for (const auto& element : tree->rootElement()->children) {
        seen += std::string(element->name) + ":";
        for (const auto& [name, value] : element->attributes)
            seen += std::string(name) + "=" + std::string(value) + ",";
    }
    EXPECT_EQ(seen, "a:x=1,y=2,b:y=3,x=4,z=,a:x=5,y=6,c:xx=7,");
    EXPECT_EQ(tree->rootElement()->children[1]->attribute("z"), std::string_view());
}

// Values and texts of every length up to past the short ones, each kept whole.
TEST(XmlTree, KeepsValuesAndTextsOfEveryLength)
{
    const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
    std::string error;
    std::unique_ptr<Tree> tree;
    {
        std::string bytes = "<r>";
        for (std::size_t length = 0; length <= 40; ++length)
            bytes += "<e v='" + source.substr(0, length) + "'>" + source.substr(length, length) + "</e>";
        bytes += "</r>";
        tree = Tree::parse(bytes, error);
        bytes.assign(bytes.size(), '#');
    }
    ASSERT_TRUE(tree) << error;
    const auto& elements = tree->rootElement()->children;
    ASSERT_EQ(elements.size(), 41u);
    for (std::size_t length = 0; length <= 40; ++length) {
        EXPECT_EQ(elements[length]->attribute("v"), source.substr(0, length)) << length;
        EXPECT_EQ(elements[length]->firstChildText() ? std::string(*elements[length]->firstChildText()) : "",
                  source.substr(length, length))
            << length;
    }
}

TEST(XmlTree, RefusesHostileAndMalformedInput)
{
    struct Case {
        const char* what;
        std::string xml;
        TreeLimits limits;
    };
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep = "<a>" + deep + "</a>";
    std::string manyAttributes = "<a";
    for (int i = 0; i < 5000; ++i)
        manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    manyAttributes += "/>";
    const Case cases[] = {
        {"internal entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>", {}},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", {}},
        {"undeclared entity", "<r>&x;</r>", {}},
        {"undeclared entity after an external subset", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&x;</r>", {}},
        {"empty internal subset", "<!DOCTYPE r SYSTEM \"r.dtd\" []><r/>", {}},
        {"attribute list declaration", "<!DOCTYPE r [<!ATTLIST r a CDATA \"x\">]><r/>", {}},
        {"nesting past the cap", deep, {}},
        {"attributes past the cap", manyAttributes, {}},
        {"nodes past the cap", "<r><a/><b/><c/></r>", {.maxNodes = 3}},
        {"input past the cap", "<r>0123456789</r>", {.maxBytes = 8}},
        {"unclosed element", "<r><a></r>", {}},
        {"no root element", "<!-- only -->", {}},
        {"empty input", "", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Tree::parse(c.xml, error, c.limits)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(XmlTree, PassesOverADocumentTypeThatOnlyNamesAnExternalSubset)
{
    for (const char* xml : {"<?xml version=\"1.0\"?>\n<!DOCTYPE Trans SYSTEM \"trans-13.dtd\">\n<Trans a=\"&amp;\"/>",
                            "<!DOCTYPE Trans PUBLIC \"-//X//Y\" \"http://example.invalid/trans.dtd\"><Trans a=\"&amp;\"/>",
                            "<!DOCTYPE Trans><Trans a=\"&amp;\"/>"}) {
        std::string error;
        const auto tree = Tree::parse(xml, error);
        ASSERT_TRUE(tree) << xml << ": " << error;
        EXPECT_EQ(tree->rootElement()->name, "Trans");
        EXPECT_EQ(*tree->rootElement()->attribute("a"), "&");
        EXPECT_EQ(tree->document().children.size(), 1u) << "the declaration is no node";
    }
}

TEST(XmlTree, ReadsTheEncodingTheDocumentNames)
{
    std::string error;
    const auto latin =
        Tree::parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r\xe9 a=\"Zo\xeb\">M\xfcller</r\xe9>", error);
    ASSERT_TRUE(latin) << error;
    EXPECT_EQ(latin->rootElement()->name, "r\xc3\xa9");
    EXPECT_EQ(latin->rootElement()->attributes.front().value, "Zo\xc3\xab");
    EXPECT_EQ(*latin->rootElement()->firstChildText(), "M\xc3\xbcller");
}

namespace {

// An element with that many attributes a0="0" a1="1" ..., the last one given its own name.
std::string elementWithAttributes(std::size_t count, const std::string& last = {})
{
    std::string xml = "<r";
    for (std::size_t i = 0; i < count; ++i)
        xml += " " + (i + 1 == count && !last.empty() ? last : "a" + std::to_string(i)) + "=\"" + std::to_string(i) + "\"";
    return xml + "/>";
}

std::u16string utf16Of(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

// Before, Qt read every attribute of an element (comparing each with all before it) and the cap was
// applied afterwards: 100,000 attributes took minutes.
TEST(XmlTree, AppliesTheAttributeCapWhileReadingInEveryEncoding)
{
    const std::string many = elementWithAttributes(100'000);
    std::u16string wide = u"\uFEFF" + utf16Of(many);
    const std::string utf16(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    for (const std::string& xml : {many, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + many, utf16}) {
        std::string error;
        EXPECT_FALSE(Tree::parse(xml, error));
        EXPECT_NE(error.find("too many attributes"), std::string::npos) << error;
    }
    std::string error;
    const auto atTheCap = Tree::parse(elementWithAttributes(TreeLimits{}.maxAttributes), error);
    ASSERT_TRUE(atTheCap) << error;
    EXPECT_EQ(atTheCap->rootElement()->attributes.size(), TreeLimits{}.maxAttributes);
    EXPECT_EQ(*atTheCap->rootElement()->attribute("a4095"), "4095");
}

TEST(XmlTree, FindsARepeatedAttributeAmongMany)
{
    const TreeLimits unlimited{.maxAttributes = 1'000'000};
    for (const std::size_t count : {std::size_t{3}, std::size_t{50'000}}) {
        std::string error;
        EXPECT_TRUE(Tree::parse(elementWithAttributes(count), error, unlimited)) << count << ": " << error;
        EXPECT_FALSE(Tree::parse(elementWithAttributes(count, "a1"), error, unlimited)) << count;
        EXPECT_NE(error.find("line 1: "), std::string::npos) << error;
    }
}

TEST(XmlTree, ReadsADocumentInUtf16AsInUtf8)
{
    const std::string body = "\n<?pi data?><r a=\"1\"><!--c--><s>t";
    const std::string utf8 = "<?xml version=\"1.0\"?>" + body + "\u00e9</s></r>";
    const std::u16string wide = utf16Of("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body) + u"\u00e9" + utf16Of("</s></r>");
    std::string error;
    const auto expected = Tree::parse(utf8, error);
    ASSERT_TRUE(expected) << error;
    for (const bool bigEndian : {false, true}) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t c : wide) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        const auto tree = Tree::parse(bytes, error);
        ASSERT_TRUE(tree) << error;
        EXPECT_EQ(childNames(tree->document()), childNames(expected->document()));
        EXPECT_EQ(childNames(*tree->rootElement()), "c|s");
        EXPECT_EQ(*tree->rootElement()->children[1]->firstChildText(), "t\u00e9");
        EXPECT_EQ(error, "");
    }
}

// Texts of every length up to past two words, equal or unlike at each place.
TEST(XmlTree, TextsAreTheSameExactlyWhenEveryByteIs)
{
    const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t length = 0; length <= 25; ++length) {
        const std::string a = source.substr(0, length);
        EXPECT_TRUE(platform::xml::sameText(a, std::string(a))) << length;
        EXPECT_FALSE(platform::xml::sameText(a, source.substr(0, length + 1))) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string b = a;
            b[at] = '#';
            EXPECT_FALSE(platform::xml::sameText(a, b)) << length << " at " << at;
            EXPECT_FALSE(platform::xml::sameText(b, a)) << length << " at " << at;
        }
    }
}
