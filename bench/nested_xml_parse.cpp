// The nested XML parser over a tracking-data match of 200,000 "moment" elements, each with five
// attributes, read by a root delegate that hands every moment to a new subdelegate reading its
// attributes. The reference is a bare QXmlStreamReader loop over the same bytes in the same run,
// reading every element's name and attributes. Goal: at most 1.5 times the reference.
#include "importers/sportsdata/nested_xml_parser.h"

#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kMoments = 200'000;

const std::string& matchXml()
{
    static const std::string xml = [] {
        std::string made = "<?xml version=\"1.0\"?>\n<match><moments>\n";
        for (int m = 0; m < kMoments; ++m)
            made += "<moment event-id=\"" + std::to_string(m % 30 - 21) + "\" time=\"" + std::to_string(1000 + m * 40) +
                    "\" game-clock=\"" + std::to_string(720 - m % 720) + "\" global-player-id=\"" +
                    std::to_string(2000 + m % 26) + "\" event-desc=\"Pass\"/>\n";
        made += "</moments></match>\n";
        return made;
    }();
    return xml;
}

class Moment : public KQNestedXMLParserDelegate {
public:
    void didStartElement(platform::xml::EventParser&, std::string_view, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override
    {
        attributeCount += attributes.size();
    }
    std::size_t attributeCount = 0;
};

class Match : public KQNestedXMLParserDelegate {
public:
    std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&, std::string_view name) override
    {
        return name == "moment" ? std::make_shared<Moment>() : nullptr;
    }
    void finishedSubdelegate(KQNestedXMLParser&, const std::shared_ptr<KQNestedXMLParserDelegate>& moment,
                             std::string_view) override
    {
        attributeCount += static_cast<Moment&>(*moment).attributeCount;
    }
    std::size_t attributeCount = 0;
};

void BM_NestedParser(benchmark::State& state)
{
    for (auto _ : state) {
        platform::xml::EventParser reader(matchXml());
        auto root = std::make_shared<Match>();
        auto parser = KQNestedXMLParser::make(&reader, root);
        if (!parser->parse())
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(root->attributeCount);
    }
}
BENCHMARK(BM_NestedParser)->Unit(benchmark::kMillisecond);

void BM_BareStreamReader(benchmark::State& state)
{
    for (auto _ : state) {
        QXmlStreamReader reader(QByteArray::fromRawData(matchXml().data(), static_cast<qsizetype>(matchXml().size())));
        std::size_t count = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            count += static_cast<std::size_t>(reader.name().size());
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                count += static_cast<std::size_t>(attribute.value().size());
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareStreamReader)->Unit(benchmark::kMillisecond);

}  // namespace
