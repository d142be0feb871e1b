// The event-driven XML reader over QXmlStreamReader.
#include "platform/xml/xml_events.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <utility>

namespace platform::xml {

namespace {

void assignUtf8(std::string& target, QStringView text)
{
    target.clear();
    const qsizetype n = text.size();
    target.reserve(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            target.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
            return;
        }
        target.push_back(static_cast<char>(c));
    }
}

}  // namespace

struct EventParser::State {
    std::string bytes;
    EventLimits limits;
    std::unique_ptr<QXmlStreamReader> reader;
    std::size_t depth = 0;
    std::string name;
    std::string text;
    std::string extra;
    std::vector<Attribute> attributes;
};

EventParser::EventParser(std::string bytes, const EventLimits& limits)
    : state_(std::make_unique<State>())
{
    state_->bytes = std::move(bytes);
    state_->limits = limits;
}

EventParser::~EventParser() = default;

std::int64_t EventParser::lineNumber() const
{
    const QXmlStreamReader* reader = state_->reader.get();
    return reader && reader->lineNumber() > 0 ? reader->lineNumber() : 1;
}

bool EventParser::parse()
{
    State& s = *state_;
    error_.clear();
    aborted_ = false;
    EventDelegate none;
    auto target = [&]() -> EventDelegate& { return delegate_ ? *delegate_ : none; };
    auto fail = [&](std::string message) {
        error_ = std::move(message);
        target().parseErrorOccurred(*this, error_);
        return false;
    };
    auto refuse = [&](const char* why) { return fail("line " + std::to_string(lineNumber()) + ": " + why); };
    if (s.bytes.size() > s.limits.maxBytes)
        return refuse("the document is too large");
    s.reader = std::make_unique<QXmlStreamReader>(
        QByteArray::fromRawData(s.bytes.data(), static_cast<qsizetype>(s.bytes.size())));
    QXmlStreamReader& reader = *s.reader;
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(0);
    s.depth = 0;
    while (!reader.atEnd()) {
        if (aborted_)
            return fail("aborted");
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            target().parserDidStartDocument(*this);
            break;
        case QXmlStreamReader::EndDocument:
            target().parserDidEndDocument(*this);
            break;
        case QXmlStreamReader::StartElement: {
            if (++s.depth > s.limits.maxDepth)
                return refuse("elements nested too deep");
            assignUtf8(s.name, reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            s.attributes.resize(static_cast<std::size_t>(attributes.size()));
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                assignUtf8(s.attributes[i].name, attributes[i].qualifiedName());
                assignUtf8(s.attributes[i].value, attributes[i].value());
            }
            target().didStartElement(*this, s.name, {}, s.name, s.attributes);
            break;
        }
        case QXmlStreamReader::EndElement:
            --s.depth;
            assignUtf8(s.name, reader.qualifiedName());
            target().didEndElement(*this, s.name, {}, s.name);
            break;
        case QXmlStreamReader::Characters:
            assignUtf8(s.text, reader.text());
            if (reader.isCDATA())
                target().foundCDATA(*this, s.text);
            else
                target().foundCharacters(*this, s.text);
            break;
        case QXmlStreamReader::Comment:
            assignUtf8(s.text, reader.text());
            target().foundComment(*this, s.text);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            assignUtf8(s.name, reader.processingInstructionTarget());
            assignUtf8(s.extra, reader.processingInstructionData());
            target().foundProcessingInstruction(*this, s.name, s.extra);
            break;
        case QXmlStreamReader::DTD:
            return refuse("a document type declaration is not accepted");
        case QXmlStreamReader::EntityReference:
            return refuse("an undeclared entity is not accepted");
        default:
            break;
        }
    }
    if (aborted_)
        return fail("aborted");
    if (reader.hasError())
        return fail("line " + std::to_string(lineNumber()) + ": " + reader.errorString().toStdString());
    return true;
}

}  // namespace platform::xml
