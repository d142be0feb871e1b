// Element texts over QXmlStreamWriter and QXmlStreamReader.
#include "platform/xml/xml_stream.h"

#include "platform/cf/encoding.h"
#include "platform/cf/string_qt.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::xml {

namespace {

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The common decimal forms (an optional sign, digits with an optional fraction, an optional
// exponent) read without a conversion of the text; false for anything else, which Qt then reads.
bool parseDecimal(QStringView text, double& value)
{
    char ascii[80];
    const qsizetype n = text.size();
    if (n == 0 || n >= qsizetype(sizeof ascii))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed)
            return false;
        ascii[i] = static_cast<char>(c);
    }
    const char* first = ascii;
    const char* const last = ascii + n;
    if (*first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    return error == std::errc() && end == last;
}

bool representable(char16_t c)
{
    return c >= 0x20 ? (c < 0xFFFE) : (c == '\t' || c == '\n' || c == '\r');
}

}  // namespace

struct StreamWriter::State {
    QString text;
    QXmlStreamWriter writer{&text};
    // Element names made once each: a document repeats a few names many times.
    std::vector<std::pair<std::string, QString>> names;

    const QString& nameOf(std::string_view name)
    {
        for (const auto& [known, made] : names) {
            if (known == name)
                return made;
        }
        return names.emplace_back(std::string(name), latin1(name)).second;
    }

    // Writes the value in runs between the characters that need care.
    void writeValue(const QString& value)
    {
        const qsizetype n = value.size();
        qsizetype run = 0;
        auto flush = [&](qsizetype end) {
            if (run == 0 && end == n)
                writer.writeCharacters(value);
            else if (end > run)
                writer.writeCharacters(QStringView(value).mid(run, end - run).toString());
        };
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = value[i].unicode();
            if (c == '\r') {
                flush(i);
                writer.writeEntityReference(QStringLiteral("#13"));
                run = i + 1;
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(value[i + 1].unicode())) {
                ++i;
            } else if (!representable(c) || QChar::isSurrogate(c)) {
                flush(i);
                run = i + 1;
            }
        }
        flush(n);
    }
};

StreamWriter::StreamWriter() : state_(std::make_unique<State>()) {}
StreamWriter::~StreamWriter() = default;

void StreamWriter::open(std::string_view name)
{
    state_->writer.writeStartElement(state_->nameOf(name));
}

void StreamWriter::close()
{
    state_->writer.writeEndElement();
}

void StreamWriter::element(std::string_view name, CFStringRef value)
{
    state_->writer.writeStartElement(state_->nameOf(name));
    if (value && CFStringGetLength(value) > 0)
        state_->writeValue(toQString(value));
    else
        state_->writer.writeCharacters(QString());
    state_->writer.writeEndElement();
}

void StreamWriter::element(std::string_view name, std::string_view ascii)
{
    state_->writer.writeStartElement(state_->nameOf(name));
    state_->writer.writeCharacters(latin1(ascii));
    state_->writer.writeEndElement();
}

void StreamWriter::lineEnd()
{
    state_->writer.writeCharacters(QStringLiteral("\r"));
}

void StreamWriter::startDocument()
{
    state_->writer.setAutoFormatting(true);
    state_->writer.setAutoFormattingIndent(4);
    // Written by hand: the writer leaves the encoding out of the declaration when it writes to text;
    // its formatting starts the first element on a new line.
    state_->text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

void StreamWriter::doctype(std::string_view name)
{
    state_->text += QStringLiteral("\n<!DOCTYPE ") + latin1(name) + QLatin1Char('>');
}

void StreamWriter::endDocument()
{
    state_->writer.writeEndDocument();
}

void StreamWriter::attribute(std::string_view name, std::string_view utf8)
{
    state_->writer.writeAttribute(state_->nameOf(name), QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string StreamWriter::utf16Bytes() const
{
    const QString& text = state_->text;
    std::string bytes;
    bytes.reserve(2 + static_cast<std::size_t>(text.size()) * 2);
    const char16_t mark = 0xFEFF;
    bytes.append(reinterpret_cast<const char*>(&mark), 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), static_cast<std::size_t>(text.size()) * 2);
    return bytes;
}

std::string StreamWriter::utf8Bytes() const
{
    return state_->text.toStdString();
}

CFMutableStringRef StreamWriter::createString() const
{
    const QString& text = state_->text;
    CFMutableStringRef made = CFStringCreateMutable(nullptr, 0);
    if (made)
        CFStringAppendCharacters(made, reinterpret_cast<const UniChar*>(text.utf16()), text.size());
    return made;
}

namespace {

// A parser costs more to make than a short document costs to read: the parsers of short documents
// (messages, replies) that were read without a failure are kept, a few per thread, and cleared for
// the next. One that failed may hold what its document declared, so it is never kept.
constexpr std::size_t kLongestKeptDocument = 65536;
constexpr std::size_t kMostKeptParsers = 4;

std::vector<std::unique_ptr<QXmlStreamReader>>& keptParsers()
{
    thread_local std::vector<std::unique_ptr<QXmlStreamReader>> kept;
    return kept;
}

std::unique_ptr<QXmlStreamReader> parserFor(const QByteArray& bytes)
{
    std::vector<std::unique_ptr<QXmlStreamReader>>& kept = keptParsers();
    if (kept.empty() || static_cast<std::size_t>(bytes.size()) > kLongestKeptDocument)
        return std::make_unique<QXmlStreamReader>(bytes);
    std::unique_ptr<QXmlStreamReader> parser = std::move(kept.back());
    kept.pop_back();
    parser->clear();
    parser->addData(bytes);
    return parser;
}

}  // namespace

struct StreamReader::State {
    QByteArray bytes;
    std::unique_ptr<QXmlStreamReader> parser;
    QXmlStreamReader& reader;
    std::string failure;
    std::int64_t failureLine = 0;

    explicit State(std::string_view data)
        : bytes(QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()))), parser(parserFor(bytes)), reader(*parser)
    {
        reader.setNamespaceProcessing(false);
    }

    void fail(const std::string& message)
    {
        if (!failure.empty())
            return;
        failure = message;
        failureLine = reader.lineNumber() > 0 ? reader.lineNumber() : 1;
        reader.raiseError(QString::fromStdString(message));
    }
    // The text up to the end tag of the element just entered, gathered in the reader's buffer
    // (which keeps its memory between values). False on an error (an element inside, unless the
    // texts of the elements inside are taken too).
    bool readText(QStringView& text, bool withInnerElements = false)
    {
        buffer.resize(0);
        std::size_t inner = 0;
        for (;;) {
            switch (reader.readNext()) {
            case QXmlStreamReader::Characters:
                buffer += reader.text();
                break;
            case QXmlStreamReader::EndElement:
                if (inner > 0) {
                    --inner;
                    break;
                }
                text = buffer;
                return true;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::StartElement:
                if (withInnerElements) {
                    ++inner;
                    break;
                }
                fail("an element inside a value");
                return false;
            default:
                if (checkParser())
                    fail("a value cut short");
                return false;
            }
        }
    }
    QString buffer;

    // A string of the text; short texts that come again (names, labels) share one string.
    CFStringRef share(QStringView text)
    {
        if (text.size() > kLongestShared)
            return newString(text);
        const std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
        if (const auto found = shared.find(key); found != shared.end()) {
            CFRetain(found->second);
            return found->second;
        }
        CFStringRef made = newString(text);
        if (made && shared.size() < kMostShared) {
            CFRetain(made);
            shared.emplace(std::u16string(key), made);
        }
        return made;
    }
    static CFStringRef newString(QStringView text)
    {
        return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.utf16()), text.size());
    }
    ~State()
    {
        for (const auto& [key, text] : shared)
            CFRelease(text);
        std::vector<std::unique_ptr<QXmlStreamReader>>& kept = keptParsers();
        if (failure.empty() && !reader.hasError() && static_cast<std::size_t>(bytes.size()) <= kLongestKeptDocument
            && kept.size() < kMostKeptParsers)
            kept.push_back(std::move(parser));
    }

    static constexpr qsizetype kLongestShared = 64;
    static constexpr std::size_t kMostShared = 4096;
    // Looked up by view, so that a text found again is never copied into a key.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const { return std::hash<std::u16string_view>()(key); }
    };
    std::unordered_map<std::u16string, CFStringRef, KeyHash, std::equal_to<>> shared;

    // Records the parser's own error, when it has one.
    bool checkParser()
    {
        if (!reader.hasError())
            return true;
        if (failure.empty()) {
            failure = reader.errorString().toStdString();
            failureLine = reader.lineNumber() > 0 ? reader.lineNumber() : 1;
        }
        return false;
    }
};

StreamReader::StreamReader(std::string_view bytes) : state_(std::make_unique<State>(bytes)) {}
StreamReader::~StreamReader() = default;

bool StreamReader::nextChild()
{
    QXmlStreamReader& reader = state_->reader;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            state_->fail("a document type declaration is not accepted");
            return false;
        case QXmlStreamReader::EntityReference:
            state_->fail("an undeclared entity is not accepted");
            return false;
        case QXmlStreamReader::StartElement: {
            const QStringView shown = reader.name();
            name_.resize(static_cast<std::size_t>(shown.size()));
            for (qsizetype i = 0; i < shown.size(); ++i)
                name_[static_cast<std::size_t>(i)] = shown[i].unicode() < 0x80 ? char(shown[i].unicode()) : '?';
            return true;
        }
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break;
        }
    }
    state_->checkParser();
    return false;
}

bool StreamReader::nameIs(std::string_view other, bool ignoringCase) const
{
    if (name_.size() != other.size())
        return false;
    for (std::size_t i = 0; i < other.size(); ++i) {
        const char a = name_[i], b = other[i];
        if (a != b && !(ignoringCase && (a | 0x20) == (b | 0x20) && (a | 0x20) >= 'a' && (a | 0x20) <= 'z'))
            return false;
    }
    return true;
}

CFStringRef StreamReader::createText()
{
    QStringView text;
    if (!state_->readText(text))
        return nullptr;
    return state_->share(text);
}

bool StreamReader::readUTF8(std::string& utf8, bool withInnerElements)
{
    QStringView read;
    if (!state_->readText(read, withInnerElements))
        return false;
    utf8 = text::encodeUTF8KeepingBytes(std::u16string_view(reinterpret_cast<const char16_t*>(read.utf16()), static_cast<std::size_t>(read.size())));
    return true;
}

bool StreamReader::readNumber(double& value)
{
    QStringView text;
    if (!state_->readText(text))
        return false;
    bool ok = parseDecimal(text.trimmed(), value);
    if (!ok)
        value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        value = 0;
        state_->fail("\"" + text.left(40).toString().toStdString() + "\" is not a number");
        return false;
    }
    return true;
}

void StreamReader::skip()
{
    state_->reader.skipCurrentElement();
    state_->checkParser();
}

bool StreamReader::failed() const
{
    return !state_->failure.empty() || state_->reader.hasError();
}

std::int64_t StreamReader::line() const
{
    if (!state_->failure.empty())
        return state_->failureLine;
    return state_->reader.lineNumber() > 0 ? state_->reader.lineNumber() : 1;
}

std::string StreamReader::error() const
{
    if (!state_->failure.empty())
        return state_->failure;
    return state_->reader.hasError() ? state_->reader.errorString().toStdString() : std::string();
}

void StreamReader::fail(const std::string& message)
{
    state_->fail(message);
}

}  // namespace platform::xml
