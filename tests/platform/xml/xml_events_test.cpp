// The event-driven XML reader: events in order, references replaced, and refusals of hostile input.
#include "platform/xml/xml_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

using platform::xml::Attribute;
using platform::xml::AttributeView;
using platform::xml::EventParser;

// Each event as a line; start tags taken as strings, or as views when viewing.
class Log : public platform::xml::EventDelegate {
public:
    explicit Log(bool viewing = false) : viewing_(viewing) {}

    void parserDidStartDocument(EventParser&) override { lines.push_back("start"); }
    void parserDidEndDocument(EventParser&) override { lines.push_back("end"); }
    void didStartElement(EventParser& parser, std::string_view name, std::string_view, std::string_view,
                         const std::vector<Attribute>& attributes) override
    {
        std::vector<AttributeView> views;
        for (const Attribute& a : attributes)
            views.push_back({a.name, a.value});
        start(parser, name, views);
    }
    bool takesAttributeViews() const override { return viewing_; }
    void didStartElementViewing(EventParser& parser, std::string_view name,
                                std::span<const AttributeView> attributes) override
    {
        start(parser, name, attributes);
    }
    void didEndElement(EventParser&, std::string_view name, std::string_view, std::string_view) override
    {
        lines.push_back("</" + std::string(name) + ">");
    }
    void foundCharacters(EventParser&, std::string_view text) override { lines.push_back("text " + std::string(text)); }
    void foundCDATA(EventParser&, std::string_view text) override { lines.push_back("cdata " + std::string(text)); }
    void foundComment(EventParser&, std::string_view text) override { lines.push_back("comment " + std::string(text)); }
    void foundProcessingInstruction(EventParser&, std::string_view target, std::string_view data) override
    {
        lines.push_back("pi " + std::string(target) + "|" + std::string(data));
    }
    void parseErrorOccurred(EventParser&, const std::string& message) override { lines.push_back("error " + message); }

    std::vector<std::string> lines;
    std::string abortAt;

private:
    void start(EventParser& parser, std::string_view name, std::span<const AttributeView> attributes)
    {
        std::string line = "<" + std::string(name);
        for (const AttributeView& a : attributes)
            ((line += " ") += a.name) += "=" + std::string(a.value);
        lines.push_back(line + ">");
        if (name == abortAt)
            parser.abortParsing();
    }

    bool viewing_;
};

}  // namespace

TEST(XmlEvents, DeliversEventsInDocumentOrder)
{
    EventParser parser(R"(<?xml version="1.0"?><a x="1" y="O&apos;B"><!--c--><b>&lt;é&#65;</b><![CDATA[<z>]]></a>)");
    Log log;
    parser.setDelegate(&log);
    ASSERT_TRUE(parser.parse()) << parser.error();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start", "<a x=1 y=O'B>", "comment c", "<b>", "text <éA", "</b>",
                                                   "cdata <z>", "</a>", "end"}));
}

TEST(XmlEvents, RefusesHostileOrMalformedInput)
{
    struct Case {
        std::string xml;
        const char* why;
    } const cases[] = {
        {R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]><a>&e;</a>)", "document type"},
        {R"(<!DOCTYPE a [<!ENTITY x "xx"><!ENTITY y "&x;&x;">]><a>&y;</a>)", "document type"},
        {"<a>&undeclared;</a>", ""},
        {"<a><b></a>", ""},
        {"<a>", ""},
    };
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<d>";
    for (const Case& c : cases) {
        EventParser parser(c.xml);
        Log log;
        parser.setDelegate(&log);
        EXPECT_FALSE(parser.parse()) << c.xml;
        EXPECT_NE(parser.error().find(c.why), std::string::npos) << parser.error();
        EXPECT_EQ(log.lines.back(), "error " + parser.error());
    }
    EventParser tooDeep(deep);
    EXPECT_FALSE(tooDeep.parse());
    EXPECT_NE(tooDeep.error().find("nested too deep"), std::string::npos);
}

TEST(XmlEvents, AbortStopsThePass)
{
    EventParser parser("<a><b/><c/></a>");
    Log log;
    log.abortAt = "b";
    parser.setDelegate(&log);
    EXPECT_FALSE(parser.parse());
    EXPECT_EQ(parser.error(), "aborted");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "<c>"), 0);
}

// Start tags taken as strings or as views read alike.
TEST(XmlEvents, LineEndsBlanksReferencesAndEncodings)
{
    // Plain and normalised values in one tag, more of them than any tag before.
    std::string mixed = "<m";
    std::string mixedLine = "<m";
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        mixed += " p" + n + (i % 3 == 0 ? "='&lt;" + n + "'" : i % 3 == 1 ? "=\"" + n + "\"" : "=''");
        mixedLine += " p" + n + "=" + (i % 3 == 0 ? "<" + n : i % 3 == 1 ? n : "");
    }
    struct Case {
        std::string xml;
        std::vector<std::string> lines;
    } const cases[] = {
        {"<a>x\r\ny\rz</a>", {"<a>", "text x\ny\nz", "</a>"}},
        {"<a b=\"1\t2\r\n3&#10;4\" c='q\"&lt;&#x41;'/>", {"<a b=1 2 3\n4 c=q\"<A>", "</a>"}},
        {"<a><![CDATA[x]]>y<![CDATA[]]><!--c\r\n--></a>", {"<a>", "cdata x", "text y", "cdata ", "comment c\n", "</a>"}},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' ?>\n<a> <b/>\n</a>\n<!--e-->\n",
         {"<a>", "text  ", "<b>", "</b>", "text \n", "</a>", "comment e"}},
        {"<\xC3\xA9 \xC3\xBC=\"1\"/>", {"<\xC3\xA9 \xC3\xBC=1>", "</\xC3\xA9>"}},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", {"<a>", "text \xC3\xA9", "</a>"}},
        {"<a><?mark here ?></a>", {"<a>", "pi mark|here ", "</a>"}},
        {"<a x='1'>" + mixed + "/><b y='&amp;' z='2'/></a>",
         {"<a x=1>", mixedLine + ">", "</m>", "<b y=& z=2>", "</b>", "</a>"}},
        {std::string("\xFF\xFE<\0a\0 \0b\0=\0'\0&\0a\0m\0p\0;\0'\0/\0>\0", 30), {"<a b=&>", "</a>"}},
    };
    for (const bool viewing : {false, true}) {
        for (const Case& c : cases) {
            EventParser parser(c.xml);
            Log log(viewing);
            parser.setDelegate(&log);
            ASSERT_TRUE(parser.parse()) << c.xml << ": " << parser.error();
            std::vector<std::string> expected{"start"};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            expected.push_back("end");
            EXPECT_EQ(log.lines, expected) << c.xml << (viewing ? " (views)" : "");
        }
    }
}

// A tag's attribute names are first tried as the names at the same places in the tag before.
TEST(XmlEvents, AttributeNamesReadAloneWhateverTheTagBeforeHeld)
{
    struct Case {
        std::string xml;
        std::vector<std::string> lines;   // none: malformed
    } const cases[] = {
        {"<r><a xy='1' z='2'/><a xyz='3' z='4'/><a x='5' zz='6'/><a xy='7' z='8'/></r>",
         {"<r>", "<a xy=1 z=2>", "</a>", "<a xyz=3 z=4>", "</a>", "<a x=5 zz=6>", "</a>", "<a xy=7 z=8>", "</a>", "</r>"}},
        {"<r><a \xC3\xA9='1'/><a \xC3\xA9='2' \xC3\xA9b='3'/></r>",
         {"<r>", "<a \xC3\xA9=1>", "</a>", "<a \xC3\xA9=2 \xC3\xA9b=3>", "</a>", "</r>"}},
        {"<r><a x='1' y='2'/><a x\t='3'\ny\r\n= '4'/></r>", {"<r>", "<a x=1 y=2>", "</a>", "<a x=3 y=4>", "</a>", "</r>"}},
        {"<r><a x='1' y='2'/><a x='1' x='2'/></r>", {}},
        {"<r><a x='1'/><a x", {}},
        {"<r><a x='1'/><a x/></r>", {}},
    };
    for (const bool viewing : {false, true}) {
        for (const Case& c : cases) {
            EventParser parser(c.xml);
            Log log(viewing);
            parser.setDelegate(&log);
            const bool parsed = parser.parse();
            EXPECT_EQ(parsed, !c.lines.empty()) << c.xml << ": " << parser.error();
            if (!parsed)
                continue;
            std::vector<std::string> expected{"start"};
            expected.insert(expected.end(), c.lines.begin(), c.lines.end());
            expected.push_back("end");
            EXPECT_EQ(log.lines, expected) << c.xml << (viewing ? " (views)" : "");
        }
    }
}

TEST(XmlEvents, MalformedInputSaysWhatAndWhere)
{
    struct Case {
        std::string xml;
        const char* error;
    } const cases[] = {
        {"<a>x]]>y</a>", "line 1: Sequence ']]>' not allowed in content."},
        {"<a>\n<b c=\"1\" c=\"2\"/></a>", "line 2: Attribute 'c' redefined."},
        {"<a>&#0;</a>", "line 1: Invalid character reference."},
        {"<a>&foo;</a>", "line 1: Entity 'foo' not declared."},
        {"<a/><b/>", "line 1: Extra content at end of document."},
        {"<a>\n\n</b>", "line 3: Opening and ending tag mismatch."},
        {"<\xEF\xBB\xBF" "a/>", "line 1: Invalid XML name."},
        {"<a>\xFF</a>", "line 1: Encountered incorrectly encoded content."},
    };
    for (const Case& c : cases) {
        EventParser parser(c.xml);
        Log log;
        parser.setDelegate(&log);
        EXPECT_FALSE(parser.parse()) << c.xml;
        EXPECT_EQ(parser.error(), c.error) << c.xml;
        EXPECT_EQ(log.lines.back(), "error " + parser.error());
    }
}

// Before, a repeated attribute was searched for among all before it, and a malformed document was
// read again by Qt for its message: both quadratic in the attributes of one element.
TEST(XmlEvents, ReadsAndChecksManyAttributesOfOneElement)
{
    std::string many = "<a";
    for (int i = 0; i < 100'000; ++i)
        many += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    {
        struct Count : platform::xml::EventDelegate {
            void didStartElement(EventParser&, std::string_view, std::string_view, std::string_view,
                                 const std::vector<Attribute>& attributes) override
            {
                count = attributes.size();
                last = attributes.back().name + "=" + attributes.back().value;
            }
            std::size_t count = 0;
            std::string last;
        } seen;
        EventParser parser(many + "/>");
        parser.setDelegate(&seen);
        ASSERT_TRUE(parser.parse()) << parser.error();
        EXPECT_EQ(seen.count, 100'000u);
        EXPECT_EQ(seen.last, "a99999=99999");
    }
    for (const std::string& malformed : {many + " a5=\"again\"/>", many + "><b></a>", "<x>\n" + many}) {
        EventParser parser(malformed);
        EXPECT_FALSE(parser.parse());
        EXPECT_EQ(parser.error(), std::string(malformed[1] == 'x' ? "line 2" : "line 1") + ": the document is not well formed");
    }
    EventParser capped(many + "/>", {.maxAttributes = 10});
    EXPECT_FALSE(capped.parse());
    EXPECT_EQ(capped.error(), "line 1: too many attributes");
}
