// The element reader over documents read one after another on one thread: each document is read
// as if it were the first, whatever came before it.
#include "platform/xml/xml_stream.h"

#include "platform/cf/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::xml::StreamReader;

// The root's children as "name=text" lines, or "failed" when the reader failed; the texts read as
// strings, or as UTF-8.
std::string childrenOf(const std::string& document, bool asUTF8 = false)
{
    StreamReader reader(document);
    std::string lines;
    if (!reader.nextChild())
        return "failed";
    while (reader.nextChild()) {
        std::string utf8;
        if (asUTF8) {
            if (!reader.readUTF8(utf8))
                break;
        } else {
            const CFStringRef text = reader.createText();
            if (!text)
                break;
            utf8 = CFStringToUTF8(text);
            CFRelease(text);
        }
        lines += std::string(reader.name()) + "=" + utf8 + ";";
    }
    return reader.failed() ? "failed" : lines;
}

TEST(StreamReader, EachDocumentReadsAsIfItWereTheFirst)
{
    const struct {
        std::string document, children;
    } sequence[] = {
        {"<r><a>1</a><b>x &amp; y</b></r>", "a=1;b=x & y;"},
        // An entity a refused document declared stays undeclared in the next.
        {"<!DOCTYPE r [<!ENTITY e \"boom\">]><r><a>&e;</a></r>", "failed"},
        {"<r><a>&e;</a></r>", "failed"},
        {"<r><a>2</a>", "failed"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r><c>3</c></r>", "c=3;"},
        {"<r><a><![CDATA[<x>]]></a><!-- c --><b>&#65;</b></r>", "a=<x>;b=A;"},
        // Read up to the root's end: what follows it is not read.
        {"<r><a>1</a></r>trailing", "a=1;"},
        {"<r><a>4</a></r>", "a=4;"},
        {"<r><a>\xc3\xa9 &#x1F600; \xf0\x9f\x98\x80</a></r>", "a=\xc3\xa9 \xf0\x9f\x98\x80 \xf0\x9f\x98\x80;"},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& step : sequence) {
            EXPECT_EQ(childrenOf(step.document), step.children) << step.document;
            EXPECT_EQ(childrenOf(step.document, true), step.children) << step.document << " as UTF-8";
        }
}

TEST(StreamReader, ReadersAliveTogetherReadTheirOwnDocuments)
{
    const std::string first = "<r><a>1</a><b>2</b></r>", second = "<s><c>3</c></s>";
    for (int round = 0; round < 3; ++round) {
        StreamReader outer(first);
        ASSERT_TRUE(outer.nextChild());
        ASSERT_TRUE(outer.nextChild());
        EXPECT_EQ(childrenOf(second), "c=3;");
        const CFStringRef text = outer.createText();
        ASSERT_TRUE(text);
        EXPECT_EQ(outer.name(), "a");
        EXPECT_EQ(CFStringToUTF8(text), "1");
        CFRelease(text);
        ASSERT_TRUE(outer.nextChild());
        EXPECT_EQ(outer.name(), "b");
    }
}

}  // namespace
