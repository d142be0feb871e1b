// The nested XML parser: which delegate receives which event, the finished-subdelegate calls, and
// the array delegate's one object per child.
#include "importers/sportsdata/nested_xml_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::xml::Attribute;
using platform::xml::EventParser;

// Writes "who:event" lines into a shared log; hands elements named in `takes` to new recorders.
class Recorder : public KQNestedXMLParserDelegate {
public:
    Recorder(std::string who, std::vector<std::string>& log, std::vector<std::string> takes = {})
        : who_(std::move(who)), log_(log), takes_(std::move(takes))
    {
    }

    std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&, std::string_view name) override
    {
        if (std::find(takes_.begin(), takes_.end(), name) == takes_.end())
            return nullptr;
        return std::make_shared<Recorder>(who_ + "/" + std::string(name), log_);
    }
    void finishedSubdelegate(KQNestedXMLParser&, const std::shared_ptr<KQNestedXMLParserDelegate>&,
                             std::string_view name) override
    {
        log_.push_back(who_ + ":finished " + std::string(name));
    }
    void didStartElement(EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<Attribute>& attributes) override
    {
        std::string line = who_ + ":<" + std::string(name);
        for (const Attribute& a : attributes)
            line += " " + a.name + "=" + a.value;
        log_.push_back(line + ">");
    }
    void didEndElement(EventParser&, std::string_view name, std::string_view, std::string_view) override
    {
        log_.push_back(who_ + ":</" + std::string(name) + ">");
    }
    void foundCharacters(EventParser&, std::string_view text) override
    {
        if (text.find_first_not_of(" \n\t") != std::string_view::npos)
            log_.push_back(who_ + ":text " + std::string(text));
    }
    void parseErrorOccurred(EventParser&, const std::string&) override { log_.push_back(who_ + ":error"); }

private:
    std::string who_;
    std::vector<std::string>& log_;
    std::vector<std::string> takes_;
};

std::vector<std::string> run(const std::string& xml, std::vector<std::string> takes, bool* ok = nullptr)
{
    std::vector<std::string> log;
    EventParser reader(xml);
    auto parser = KQNestedXMLParser::make(&reader, std::make_shared<Recorder>("root", log, std::move(takes)));
    const bool parsed = parser->parse();
    if (ok)
        *ok = parsed;
    return log;
}

// Counts the objects the array delegate makes and the start events each receives.
class Item : public KQNestedXMLParserDelegate {
public:
    void didStartElement(EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<Attribute>& attributes) override
    {
        names.emplace_back(name);
        if (!attributes.empty())
            id = attributes.front().value;
    }
    std::vector<std::string> names;
    std::string id;
};

}  // namespace

TEST(NestedXMLParser, SubdelegateReceivesItsElementAndTheParentHearsWhenItEnds)
{
    const auto log = run(R"(<matches n="2"><match id="7"><team>A</team></match><note>x</note></matches>)", {"match"});
    const std::vector<std::string> expected = {
        "root:<matches n=2>",       "root/match:<match id=7>", "root/match:<team>", "root/match:text A",
        "root/match:</team>",      "root/match:</match>",     "root:finished match", "root:<note>",
        "root:text x",             "root:</note>",            "root:</matches>"};
    EXPECT_EQ(log, expected);
}

TEST(NestedXMLParser, DelegateWithoutSubdelegatesReceivesItsWholeSubtree)
{
    const auto log = run("<a><b><c/></b></a>", {});
    EXPECT_EQ(log, (std::vector<std::string>{"root:<a>", "root:<b>", "root:<c>", "root:</c>", "root:</b>", "root:</a>"}));
}

TEST(NestedXMLParser, ErrorsReachTheTopDelegate)
{
    bool ok = true;
    const auto log = run("<a><match><b></match></a>", {"match"}, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(log.back(), "root/match:error");
}

TEST(NestedXMLParser, RefusesMissingParserOrRootDelegate)
{
    EventParser reader("<a/>");
    std::vector<std::string> log;
    EXPECT_EQ(KQNestedXMLParser::make(nullptr, std::make_shared<Recorder>("root", log)), nullptr);
    EXPECT_EQ(KQNestedXMLParser::make(&reader, nullptr), nullptr);
}

TEST(NestedXMLArrayDelegate, MakesOneObjectPerChildOfTheRootInDocumentOrder)
{
    struct Case {
        const char* xml;
        std::vector<std::string> ids;
    } const cases[] = {
        {R"(<list><match id="1"/><roster id="2"><p/></roster><team id="3">t</team></list>)", {"1", "2", "3"}},
        {"<list/>", {}},
        {"<list>only text</list>", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<Item>> items;
        EventParser reader(c.xml);
        auto root = KQNestedXMLArrayDelegate<Item>::delegateForArray(items);
        auto parser = KQNestedXMLParser::make(&reader, root);
        parser->parse();
        std::vector<std::string> ids;
        for (const auto& item : items) {
            ids.push_back(item->id);
            EXPECT_EQ(item->names.size(), item == items[1] ? 2u : 1u) << c.xml;
        }
        EXPECT_EQ(ids, c.ids) << c.xml;
        EXPECT_TRUE(root->parentElementName().empty());
    }
}
