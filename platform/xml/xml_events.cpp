// The event-driven XML reader. Documents in UTF-8 are read over their bytes in place; documents in
// another encoding that Qt decodes are first made UTF-8. Every other document goes through
// QXmlStreamReader, whose events the byte reader delivers alike, and so does a malformed one for its
// message, as long as no tag has so many attributes that Qt's reading of it (quadratic in them)
// would be slow.
#include "platform/xml/xml_events.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>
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

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether every byte is UTF-8 of a character that XML allows: no control other than tab, line
// feed and carriage return, no surrogate, neither U+FFFE nor U+FFFF.
bool isCleanUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        // Eight bytes at a time while they are printable ASCII: none has its high bit set and none
        // is below 0x20.
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        std::uint64_t word = 0;
        if (end - p >= 8 && (std::memcpy(&word, p, 8), ((word | (word - 0x20 * kOnes)) & (0x80 * kOnes)) == 0)) {
            p += 8;
            continue;
        }
        const unsigned c = *p;
        if (c >= 0x20 && c < 0x80) {
            ++p;
            continue;
        }
        if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                return false;
            ++p;
            continue;
        }
        int length = 0;
        unsigned code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            return false;
        p += length;
    }
    return true;
}

bool equalsIgnoringCase(std::string_view text, std::string_view ascii)
{
    return text.size() == ascii.size() && std::equal(text.begin(), text.end(), ascii.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a | 0x20 : a) == b;
           });
}

// The end of a declaration that the byte reader takes (version 1.0, UTF-8 if an encoding is named,
// standalone yes or no) at the start of the text; 0 for none; npos for one it leaves to Qt.
std::size_t declarationEnd(std::string_view text)
{
    if (text.size() < 6 || text.substr(0, 5) != "<?xml" || !isBlank(text[5]))
        return 0;
    std::size_t at = 5;
    const auto pseudoAttribute = [&](std::string_view name, std::string_view& value) {
        const std::size_t start = at;
        while (at < text.size() && isBlank(text[at]))
            ++at;
        if (at == start || text.substr(at, name.size()) != name)
            return at = start, false;
        at += name.size();
        while (at < text.size() && isBlank(text[at]))
            ++at;
        if (at >= text.size() || text[at] != '=')
            return at = start, false;
        ++at;
        while (at < text.size() && isBlank(text[at]))
            ++at;
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return at = start, false;
        const std::size_t close = text.find(text[at], at + 1);
        if (close == std::string_view::npos)
            return at = start, false;
        value = text.substr(at + 1, close - at - 1);
        at = close + 1;
        return true;
    };
    std::string_view value;
    if (!pseudoAttribute("version", value) || value != "1.0")
        return std::string_view::npos;
    if (pseudoAttribute("encoding", value) && !equalsIgnoringCase(value, "utf-8"))
        return std::string_view::npos;
    if (pseudoAttribute("standalone", value) && value != "yes" && value != "no")
        return std::string_view::npos;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return text.substr(at, 2) == "?>" ? at + 2 : std::string_view::npos;
}

void appendUtf8(std::string& target, unsigned code)
{
    if (code < 0x80) {
        target.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        target.push_back(static_cast<char>(0xC0 | (code >> 6)));
        target.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        target.push_back(static_cast<char>(0xE0 | (code >> 12)));
        target.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        target.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        target.push_back(static_cast<char>(0xF0 | (code >> 18)));
        target.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        target.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        target.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

constexpr bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool isAsciiNameChar(unsigned char c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// The bytes that can end a name: markup, a quote, a blank (and NUL, which clean text lacks).
constexpr std::array<bool, 256> kEndsName = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char c : std::string_view(" \t\n\r/>=<\"'?&;!\0", 15))
        ends[c] = true;
    return ends;
}();

// Each byte as a name takes it: one that ends it, one of a plain ASCII name, any other.
constexpr unsigned kEndOfName = 0, kOtherNameByte = 1, kPlainNameByte = 3;
constexpr std::array<unsigned char, 256> kNameBytes = [] {
    std::array<unsigned char, 256> kinds{};
    for (unsigned c = 0; c < 256; ++c)
        kinds[c] = kEndsName[c] ? kEndOfName : isAsciiNameChar(static_cast<unsigned char>(c)) ? kPlainNameByte : kOtherNameByte;
    return kinds;
}();

// The bytes that an attribute value does not take as they are: either quote, markup, a reference,
// a blank other than the space.
constexpr std::array<bool, 256> kStopsValue = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char c : std::string_view("\"'<&\t\n\r"))
        stops[c] = true;
    return stops;
}();

bool stopsValue(unsigned char c)
{
    return kStopsValue[c];
}

enum class NameKind { element, attribute };

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Whether Qt's reader takes the text as a name of that kind: asked for names that are not plain
// ASCII ones (or are prefixed).
bool isNameForQt(std::string_view name, NameKind kind)
{
    const QByteArray text(name.data(), static_cast<qsizetype>(name.size()));
    const QByteArray document = kind == NameKind::element ? "<" + text + "/>" : "<a " + text + "=''/>";
    QXmlStreamReader reader(document);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (kind == NameKind::element)
            return reader.qualifiedName().toUtf8() == text;
        return reader.attributes().size() == 1 && reader.attributes()[0].qualifiedName().toUtf8() == text;
    }
    return false;
}

enum class Pass { done, malformed, aborted, refused };

// Qt reads the attributes of a tag in time quadratic in their number: a document whose tags all have
// at most this many is left to Qt.
constexpr std::size_t kMostAttributesForQt = 256;

// The most attributes of one tag, counted as the "=" outside quotes between "<" and ">"; a count
// over a tag's real number (of an "=" in a comment, say) only keeps a document from Qt.
std::size_t mostAttributesInOneTag(std::string_view bytes)
{
    std::size_t most = 0;
    std::size_t count = 0;
    bool inTag = false;
    char quote = 0;
    for (const char c : bytes) {
        if (quote) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '<') {
            inTag = true;
            count = 0;
        } else if (!inTag) {
            continue;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            most = std::max(most, ++count);
        } else if (c == '>') {
            inTag = false;
        }
    }
    return most;
}

// The encoding that the declaration at the start of an ASCII-compatible text names; empty for none.
std::string_view declaredEncoding(std::string_view text)
{
    if (text.substr(0, 5) != "<?xml")
        return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    for (std::size_t at = declaration.find("encoding"); at != std::string_view::npos;
         at = declaration.find("encoding", at + 1)) {
        if (!isBlank(declaration[at - 1]))
            continue;
        std::size_t quote = at + 8;
        while (quote < declaration.size() && (isBlank(declaration[quote]) || declaration[quote] == '='))
            ++quote;
        if (quote >= declaration.size() || (declaration[quote] != '"' && declaration[quote] != '\''))
            return {};
        const std::size_t close = declaration.find(declaration[quote], quote + 1);
        return close == std::string_view::npos ? std::string_view{} : declaration.substr(quote + 1, close - quote - 1);
    }
    return {};
}

// The declaration's encoding pseudo-attribute taken out of a text already made UTF-8; the line ends
// stay where they were.
void removeDeclaredEncoding(std::string& text)
{
    const std::string_view encoding = declaredEncoding(text);
    if (encoding.empty())
        return;
    const std::size_t valueStart = static_cast<std::size_t>(encoding.data() - text.data());
    const std::size_t nameStart = text.rfind("encoding", valueStart);
    text.erase(nameStart, valueStart + encoding.size() + 1 - nameStart);
}

// The document as UTF-8 when it is in another encoding that Qt decodes (told by a byte-order mark,
// by the shape of UTF-16 or by the declaration); nothing for UTF-8 or an encoding that cannot be
// decoded here.
std::optional<std::string> transcodedToUtf8(std::string_view bytes)
{
    const auto starts = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    std::optional<QStringDecoder> decoder;
    using std::literals::operator""sv;
    if (starts("\xEF\xBB\xBF"))
        return std::nullopt;
    if (starts("\xFF\xFE\0\0"sv) || starts("\0\0\xFE\xFF"sv))
        decoder.emplace(starts("\xFF"sv) ? QStringConverter::Utf32LE : QStringConverter::Utf32BE);
    else if (starts("\xFF\xFE") || starts("<\0?\0"sv))
        decoder.emplace(QStringConverter::Utf16LE);
    else if (starts("\xFE\xFF") || starts("\0<\0?"sv))
        decoder.emplace(QStringConverter::Utf16BE);
    else if (const std::string_view name = declaredEncoding(bytes); !name.empty() && !equalsIgnoringCase(name, "utf-8"))
        decoder.emplace(std::string(name).c_str());
    if (!decoder || !decoder->isValid())
        return std::nullopt;
    const QString text = decoder->decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder->hasError())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    std::string made(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    removeDeclaredEncoding(made);
    return made;
}

}  // namespace

struct EventParser::State {
    std::string owned;
    std::string_view bytes;
    // The document made UTF-8, when it came in another encoding.
    std::string transcoded;
    EventLimits limits;
    DocumentType documentType = DocumentType::refused;
    std::unique_ptr<QXmlStreamReader> reader;
    std::size_t depth = 0;
    std::string name;
    std::string text;
    std::string extra;
    std::vector<Attribute> attributes;
    // The byte reader's attributes of a tag, and the values it had to normalise, by place.
    std::vector<AttributeView> views;
    std::vector<std::string> normalised;
    // The byte reader's place in the text it reads, for its line number.
    const char* place = nullptr;
    const char* placeStart = nullptr;
};

namespace {

// One pass of the byte reader over clean UTF-8 (see isCleanUtf8), delivering the events as
// QXmlStreamReader does, in time linear in the text. A limit passed, or a document type declaration
// refused, ends the pass with the reason in refusal.
class ByteReader {
public:
    // The storage of a pass, kept by the parser from pass to pass.
    struct Storage {
        std::vector<Attribute>& attributes;
        std::vector<AttributeView>& views;
        std::vector<std::string>& normalised;
        std::string& scratch;
        const char*& place;
    };

    ByteReader(EventParser& parser, EventDelegate& target, const bool& aborted, std::string_view text,
               const Storage& storage, const EventLimits& limits, DocumentType documentType, std::string& refusal)
        : parser_(parser), target_(target), takesViews_(target.takesAttributeViews()), aborted_(aborted),
          p_(storage.place), end_(text.data() + text.size()), attributes_(storage.attributes), views_(storage.views),
          normalised_(storage.normalised), scratch_(storage.scratch), limits_(limits), documentType_(documentType),
          refusal_(refusal)
    {
        p_ = text.data();
        views_.clear();   // they may view a text gone with the last pass
    }

    Pass run(std::size_t declarationLength)
    {
        p_ += declarationLength;
        target_.parserDidStartDocument(parser_);
        if (aborted_)
            return Pass::aborted;
        if (Pass pass = misc(true); pass != Pass::done)
            return pass;
        if (Pass pass = content(); pass != Pass::done)
            return pass;
        if (Pass pass = misc(false); pass != Pass::done)
            return pass;
        target_.parserDidEndDocument(parser_);
        return Pass::done;
    }

private:
    bool at(const char* literal) const
    {
        const std::size_t n = std::strlen(literal);
        return static_cast<std::size_t>(end_ - p_) >= n && std::memcmp(p_, literal, n) == 0;
    }

    // The scanning loops run on a local copy of the place, which no store of theirs can change.
    bool skipBlanks()
    {
        const char* const start = p_;
        const char* p = start;
        while (p < end_ && isBlank(*p))
            ++p;
        p_ = p;
        return p != start;
    }

    // The name at the reader's place, passed over; empty when there is none.
    std::string_view name(NameKind kind)
    {
        const char* const start = p_;
        const char* p = start;
        unsigned kinds = p < end_ && isAsciiLetter(static_cast<unsigned char>(*p)) ? kPlainNameByte : kOtherNameByte;
        while (p < end_) {
            const unsigned kind = kNameBytes[static_cast<unsigned char>(*p)];
            if (kind == kEndOfName)
                break;
            kinds &= kind;
            ++p;
        }
        const bool plain = kinds == kPlainNameByte;
        p_ = p;
        const std::string_view found(start, static_cast<std::size_t>(p - start));
        if (plain || found.empty() || takenByQt(found, kind))
            return found;
        p_ = start;
        return {};
    }

    // The name at the reader's place, passed over, when it is the same as one read before (which
    // name found and took); empty otherwise.
    std::string_view sameNameAsBefore(std::string_view before)
    {
        const std::size_t n = before.size();
        if (n == 0 || static_cast<std::size_t>(end_ - p_) <= n || !sameText({p_, n}, before) ||
            kNameBytes[static_cast<unsigned char>(p_[n])] != kEndOfName)
            return {};
        p_ += n;
        return {p_ - n, n};
    }

    // isNameForQt, asked once for each distinct name.
    bool takenByQt(std::string_view name, NameKind kind)
    {
        auto& taken = qtNames_[kind == NameKind::element ? 0 : 1];
        if (taken.contains(name))
            return true;
        if (!isNameForQt(name, kind))
            return false;
        if (taken.size() < kQtNamesKept)
            taken.emplace(name);
        return true;
    }

    Pass refuse(const char* why)
    {
        refusal_ = why;
        return Pass::refused;
    }

    // The text with line ends made line feeds: in place when it has no carriage return.
    std::string_view withLineFeeds(std::string_view text)
    {
        if (text.find('\r') == std::string_view::npos)
            return text;
        scratch_.clear();
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r') {
                scratch_.push_back(text[i]);
                continue;
            }
            scratch_.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        return scratch_;
    }

    // A reference after its "&", appended as UTF-8; false when it is malformed or undeclared.
    bool reference(std::string& target)
    {
        const char* const semicolon = static_cast<const char*>(std::memchr(p_, ';', static_cast<std::size_t>(end_ - p_)));
        if (!semicolon)
            return false;
        const std::string_view body(p_, static_cast<std::size_t>(semicolon - p_));
        p_ = semicolon + 1;
        if (body.size() > 1 && body[0] == '#') {
            const bool hex = body[1] == 'x';
            const std::string_view digits = body.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8)
                return false;
            unsigned code = 0;
            for (const char c : digits) {
                unsigned digit = 0;
                if (c >= '0' && c <= '9')
                    digit = static_cast<unsigned>(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    digit = static_cast<unsigned>(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    digit = static_cast<unsigned>(c - 'A' + 10);
                else
                    return false;
                code = code * (hex ? 16 : 10) + digit;
            }
            const bool allowed = code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0xD7FF) ||
                                 (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
            if (!allowed)
                return false;
            appendUtf8(target, code);
            return true;
        }
        static constexpr std::pair<std::string_view, char> kPredefined[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
        for (const auto& [entity, character] : kPredefined) {
            if (body == entity) {
                target.push_back(character);
                return true;
            }
        }
        return false;
    }

    // Comments between blanks, before or after the document element.
    Pass misc(bool beforeElement)
    {
        for (;;) {
            skipBlanks();
            if (p_ == end_)
                return beforeElement ? Pass::malformed : Pass::done;
            if (*p_ != '<')
                return Pass::malformed;
            Pass pass = Pass::done;
            if (at("<!--"))
                pass = comment();
            else if (at("<?"))
                pass = processingInstruction();
            else if (at("<!DOCTYPE"))
                pass = documentType();
            else if (beforeElement && p_ + 1 < end_ && p_[1] != '!' && p_[1] != '/')
                return Pass::done;
            else
                return Pass::malformed;
            if (pass != Pass::done)
                return pass;
        }
    }

    // A processing instruction after its "<?": its target, then the data after the blanks that
    // follow it.
    Pass processingInstruction()
    {
        p_ += 2;
        const std::string_view name = this->name(NameKind::element);
        if (name.empty() || equalsIgnoringCase(name, "xml"))
            return Pass::malformed;
        const bool blank = skipBlanks();
        const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        const std::size_t close = rest.find("?>");
        if (close == std::string_view::npos || (close > 0 && !blank))
            return Pass::malformed;
        p_ += close + 2;
        target_.foundProcessingInstruction(parser_, name, withLineFeeds(rest.substr(0, close)));
        return aborted_ ? Pass::aborted : Pass::done;
    }

    // A literal of a document type declaration, at its opening quote.
    bool literal()
    {
        if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
            return false;
        const char* close = static_cast<const char*>(std::memchr(p_ + 1, *p_, static_cast<std::size_t>(end_ - p_ - 1)));
        if (!close)
            return false;
        p_ = close + 1;
        return true;
    }

    // "<!DOCTYPE name>", with "SYSTEM" and a literal or "PUBLIC" and two before the ">", is passed
    // over when the reader allows it; an internal subset, or any declaration otherwise, is refused.
    // Qt takes one anywhere, again and again, and so does this reader.
    Pass documentType()
    {
        if (documentType_ == DocumentType::refused)
            return refuse("a document type declaration is not accepted");
        p_ += 9;
        if (!skipBlanks() || name(NameKind::element).empty())
            return Pass::malformed;
        const bool blank = skipBlanks();
        if (blank && (at("SYSTEM") || at("PUBLIC"))) {
            const bool isPublic = at("PUBLIC");
            p_ += 6;
            if (!skipBlanks() || !literal())
                return Pass::malformed;
            if (isPublic && (!skipBlanks() || !literal()))
                return Pass::malformed;
            skipBlanks();
        }
        if (p_ != end_ && *p_ == '[')
            return refuse("a document type declaration with an internal subset is not accepted");
        if (p_ == end_ || *p_ != '>')
            return Pass::malformed;
        ++p_;
        target_.passedOverDocumentType(parser_);
        return aborted_ ? Pass::aborted : Pass::done;
    }

    Pass comment()
    {
        p_ += 4;
        const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        const std::size_t dashes = rest.find("--");
        if (dashes == std::string_view::npos || dashes + 2 >= rest.size() || rest[dashes + 2] != '>')
            return Pass::malformed;
        p_ += dashes + 3;
        target_.foundComment(parser_, withLineFeeds(rest.substr(0, dashes)));
        return aborted_ ? Pass::aborted : Pass::done;
    }

    Pass cdata()
    {
        p_ += 9;
        const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
        const std::size_t close = rest.find("]]>");
        if (close == std::string_view::npos)
            return Pass::malformed;
        p_ += close + 3;
        target_.foundCDATA(parser_, withLineFeeds(rest.substr(0, close)));
        return aborted_ ? Pass::aborted : Pass::done;
    }

    // Characters up to the next markup.
    Pass characters()
    {
        const char* const start = p_;
        const char* const markup = static_cast<const char*>(std::memchr(p_, '<', static_cast<std::size_t>(end_ - p_)));
        if (!markup)
            return Pass::malformed;
        const char* special = start;
        while (special < markup && *special != '&' && *special != '\r' && *special != ']')
            ++special;
        if (special == markup) {
            p_ = markup;
            target_.foundCharacters(parser_, {start, static_cast<std::size_t>(markup - start)});
            return aborted_ ? Pass::aborted : Pass::done;
        }
        scratch_.assign(start, special);
        p_ = special;
        while (p_ < markup) {
            const char c = *p_;
            if (c == '&') {
                ++p_;
                if (!reference(scratch_) || p_ > markup)
                    return Pass::malformed;
                continue;
            }
            if (c == ']' && markup - p_ >= 3 && p_[1] == ']' && p_[2] == '>')
                return Pass::malformed;
            if (c == '\r') {
                scratch_.push_back('\n');
                if (++p_ < markup && *p_ == '\n')
                    ++p_;
                continue;
            }
            scratch_.push_back(c);
            ++p_;
        }
        target_.foundCharacters(parser_, scratch_);
        return aborted_ ? Pass::aborted : Pass::done;
    }

    // An attribute value after its opening quote: a view of the text when it holds nothing to
    // normalise, else a view with no data and the value normalised into the string.
    bool attributeValue(char quote, std::string_view& value, std::string& normalised)
    {
        const char* const start = p_;
        const char* p = start;
        while (p < end_ && !stopsValue(static_cast<unsigned char>(*p)))
            ++p;
        if (p < end_ && *p == quote) {
            value = {start, static_cast<std::size_t>(p - start)};
            p_ = p + 1;
            return true;
        }
        value = {};
        return normalisedValue(quote, normalised);
    }

    // An attribute value after its opening quote, normalised into the string.
    bool normalisedValue(char quote, std::string& value)
    {
        value.clear();
        const char* run = p_;
        for (;;) {
            const char* p = p_;
            while (p < end_ && !stopsValue(static_cast<unsigned char>(*p)))
                ++p;
            p_ = p;
            if (p_ == end_)
                return false;
            const char c = *p_;
            if (c == quote) {
                value.append(run, p_);
                ++p_;
                return true;
            }
            if (c == '<')
                return false;
            if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
                value.append(run, p_);
                ++p_;
                if (c == '&') {
                    if (!reference(value))
                        return false;
                } else {
                    value.push_back(' ');
                    if (c == '\r' && p_ < end_ && *p_ == '\n')
                        ++p_;
                }
                run = p_;
                continue;
            }
            ++p_;
        }
    }

    // A start tag after its "<"; the name of an element left open, or empty when it closed itself.
    // Whether an attribute of that name came earlier in the tag being read; the name is kept.
    bool repeats(std::string_view name)
    {
        if (names_.size() < kNamesSearched) {
            if (std::any_of(names_.begin(), names_.end(), [&](std::string_view seen) { return sameText(seen, name); }))
                return true;
        } else {
            if (seen_.empty())
                seen_.insert(names_.begin(), names_.end());
            if (!seen_.insert(name).second)
                return true;
        }
        names_.push_back(name);
        return false;
    }

    Pass startTag(std::string_view& open)
    {
        ++p_;
        const std::string_view element = name(NameKind::element);
        if (element.empty())
            return Pass::malformed;
        names_.clear();
        if (!seen_.empty())
            seen_.clear();
        std::size_t count = 0;
        bool closed = false;
        for (;;) {
            const bool blank = skipBlanks();
            if (p_ == end_)
                return Pass::malformed;
            if (*p_ == '>') {
                ++p_;
                break;
            }
            if (*p_ == '/') {
                if (!at("/>"))
                    return Pass::malformed;
                p_ += 2;
                closed = true;
                break;
            }
            if (!blank)
                return Pass::malformed;
            if (count == limits_.maxAttributes)
                return refuse("too many attributes");
            // Tags of one kind follow each other: the name at the same place in the tag before is
            // tried first.
            std::string_view attributeName =
                count < views_.size() ? sameNameAsBefore(views_[count].name) : std::string_view();
            if (attributeName.empty())
                attributeName = name(NameKind::attribute);
            if (attributeName.empty() || repeats(attributeName))
                return Pass::malformed;
            skipBlanks();
            if (p_ == end_ || *p_ != '=')
                return Pass::malformed;
            ++p_;
            skipBlanks();
            if (p_ == end_ || (*p_ != '"' && *p_ != '\''))
                return Pass::malformed;
            const char quote = *p_++;
            if (count == views_.size()) {
                views_.emplace_back();
                normalised_.emplace_back();
            }
            views_[count].name = attributeName;
            if (!attributeValue(quote, views_[count].value, normalised_[count]))
                return Pass::malformed;
            ++count;
        }
        if (++depth_ > limits_.maxDepth)
            return refuse("elements nested too deep");
        deliverStart(element, count);
        if (aborted_)
            return Pass::aborted;
        if (closed) {
            --depth_;
            target_.didEndElement(parser_, element, {}, element);
            open = {};
            return aborted_ ? Pass::aborted : Pass::done;
        }
        open = element;
        return Pass::done;
    }

    // The start of an element with the first count attributes read, as views or as strings.
    void deliverStart(std::string_view element, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (!views_[i].value.data())
                views_[i].value = normalised_[i];
        if (takesViews_) {
            target_.didStartElementViewing(parser_, element, {views_.data(), count});
            return;
        }
        attributes_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Attribute& attribute = attributes_[i];
            if (!sameText(attribute.name, views_[i].name))   // tags of one kind follow each other
                attribute.name.assign(views_[i].name);
            attribute.value.assign(views_[i].value);
        }
        target_.didStartElement(parser_, element, {}, element, attributes_);
    }

    Pass endTag(std::string_view open)
    {
        p_ += 2;
        const std::string_view element = name(NameKind::element);
        skipBlanks();
        if (element != open || p_ == end_ || *p_ != '>')
            return Pass::malformed;
        ++p_;
        --depth_;
        target_.didEndElement(parser_, element, {}, element);
        return aborted_ ? Pass::aborted : Pass::done;
    }

    // The document element and everything inside it.
    Pass content()
    {
        std::vector<std::string_view> open;
        do {
            Pass pass = Pass::done;
            if (*p_ != '<') {
                pass = characters();
            } else if (p_ + 1 < end_ && p_[1] == '/') {
                pass = endTag(open.back());
                if (pass == Pass::done)
                    open.pop_back();
            } else if (p_ + 1 < end_ && p_[1] == '?') {
                pass = processingInstruction();
            } else if (p_ + 1 < end_ && p_[1] == '!') {
                pass = at("<!--")        ? comment()
                       : at("<![CDATA[") ? cdata()
                       : at("<!DOCTYPE") ? documentType()
                                         : Pass::malformed;
            } else {
                std::string_view element;
                pass = startTag(element);
                if (pass == Pass::done && !element.empty())
                    open.push_back(element);
                else if (pass == Pass::done && open.empty())
                    return Pass::done;   // a document element that closed itself
            }
            if (pass != Pass::done)
                return pass;
            if (p_ == end_ && !open.empty())
                return Pass::malformed;
        } while (!open.empty());
        return Pass::done;
    }

    EventParser& parser_;
    EventDelegate& target_;
    const bool takesViews_;
    const bool& aborted_;
    const char*& p_;
    const char* const end_;
    // Up to this many names a repeated attribute is searched for; past it they go into a set.
    static constexpr std::size_t kNamesSearched = 16;
    static constexpr std::size_t kQtNamesKept = 4096;

    std::vector<Attribute>& attributes_;
    std::vector<AttributeView>& views_;
    std::vector<std::string>& normalised_;
    std::string& scratch_;
    const EventLimits& limits_;
    const DocumentType documentType_;
    std::string& refusal_;
    std::size_t depth_ = 0;
    std::vector<std::string_view> names_;
    std::unordered_set<std::string_view> seen_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> qtNames_[2];
};

}  // namespace

EventParser::EventParser(std::string bytes, const EventLimits& limits)
    : state_(std::make_unique<State>())
{
    state_->owned = std::move(bytes);
    state_->bytes = state_->owned;
    state_->limits = limits;
}

EventParser::EventParser(std::string_view bytes, const EventLimits& limits, DocumentType documentType)
    : state_(std::make_unique<State>())
{
    state_->bytes = bytes;
    state_->limits = limits;
    state_->documentType = documentType;
}

EventParser::~EventParser() = default;

std::int64_t EventParser::lineNumber() const
{
    if (const QXmlStreamReader* reader = state_->reader.get())
        return reader->lineNumber() > 0 ? reader->lineNumber() : 1;
    if (const char* place = state_->place)
        return 1 + std::count(state_->placeStart, place, '\n');
    return 1;
}

std::string EventParser::malformedError(std::int64_t line)
{
    const std::string plain = "line " + std::to_string(line) + ": the document is not well formed";
    if (mostAttributesInOneTag(state_->bytes) > kMostAttributesForQt)
        return plain;
    EventDelegate none;
    return streamPass(none) ? plain : error_;
}

bool EventParser::parse()
{
    State& s = *state_;
    error_.clear();
    aborted_ = false;
    s.reader.reset();
    s.place = nullptr;
    EventDelegate none;
    EventDelegate& target = delegate_ ? *delegate_ : none;
    if (s.bytes.size() <= s.limits.maxBytes) {
        std::optional<std::string> transcoded = transcodedToUtf8(s.bytes);
        if (transcoded)
            s.transcoded = std::move(*transcoded);
        std::string_view text = transcoded ? std::string_view(s.transcoded) : s.bytes;
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            text.remove_prefix(3);
        const std::size_t declaration = declarationEnd(text);
        if (declaration != std::string_view::npos && text.find('<') != std::string_view::npos && isCleanUtf8(text)) {
            s.placeStart = text.data();
            std::string refusal;
            ByteReader reader(*this, target, aborted_, text, {s.attributes, s.views, s.normalised, s.text, s.place},
                              s.limits, s.documentType, refusal);
            const Pass pass = reader.run(declaration);
            const std::int64_t line = pass == Pass::done ? 0 : lineNumber();
            s.transcoded = std::string();
            switch (pass) {
            case Pass::done:
                return true;
            case Pass::aborted:
                error_ = "aborted";
                break;
            case Pass::refused:
                error_ = "line " + std::to_string(line) + ": " + refusal;
                break;
            case Pass::malformed:
                // Qt's reading of the same bytes says what is wrong, and where.
                error_ = malformedError(line);
                break;
            }
            target.parseErrorOccurred(*this, error_);
            return false;
        }
        s.transcoded = std::string();
    }
    if (streamPass(target))
        return true;
    target.parseErrorOccurred(*this, error_);
    return false;
}

bool EventParser::streamPass(EventDelegate& target)
{
    State& s = *state_;
    error_.clear();
    aborted_ = false;
    auto refuse = [&](const char* why) {
        error_ = "line " + std::to_string(lineNumber()) + ": " + why;
        return false;
    };
    s.reader.reset();
    s.place = nullptr;
    if (s.bytes.size() > s.limits.maxBytes)
        return refuse("the document is too large");
    if (const std::size_t most = mostAttributesInOneTag(s.bytes); most > kMostAttributesForQt)
        return refuse(most > s.limits.maxAttributes ? "too many attributes" : "the document is not well formed");
    s.reader = std::make_unique<QXmlStreamReader>(
        QByteArray::fromRawData(s.bytes.data(), static_cast<qsizetype>(s.bytes.size())));
    QXmlStreamReader& reader = *s.reader;
    const bool takesViews = target.takesAttributeViews();
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(0);
    s.depth = 0;
    while (!reader.atEnd()) {
        if (aborted_) {
            error_ = "aborted";
            return false;
        }
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            target.parserDidStartDocument(*this);
            break;
        case QXmlStreamReader::EndDocument:
            target.parserDidEndDocument(*this);
            break;
        case QXmlStreamReader::StartElement: {
            if (++s.depth > s.limits.maxDepth)
                return refuse("elements nested too deep");
            assignUtf8(s.name, reader.qualifiedName());
            const QXmlStreamAttributes attributes = reader.attributes();
            if (static_cast<std::size_t>(attributes.size()) > s.limits.maxAttributes)
                return refuse("too many attributes");
            s.attributes.resize(static_cast<std::size_t>(attributes.size()));
            for (qsizetype i = 0; i < attributes.size(); ++i) {
                assignUtf8(s.attributes[i].name, attributes[i].qualifiedName());
                assignUtf8(s.attributes[i].value, attributes[i].value());
            }
            if (takesViews) {
                s.views.resize(s.attributes.size());
                std::transform(s.attributes.begin(), s.attributes.end(), s.views.begin(),
                               [](const Attribute& a) { return AttributeView{a.name, a.value}; });
                target.didStartElementViewing(*this, s.name, s.views);
            } else {
                target.didStartElement(*this, s.name, {}, s.name, s.attributes);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --s.depth;
            assignUtf8(s.name, reader.qualifiedName());
            target.didEndElement(*this, s.name, {}, s.name);
            break;
        case QXmlStreamReader::Characters:
            assignUtf8(s.text, reader.text());
            if (reader.isCDATA())
                target.foundCDATA(*this, s.text);
            else
                target.foundCharacters(*this, s.text);
            break;
        case QXmlStreamReader::Comment:
            assignUtf8(s.text, reader.text());
            target.foundComment(*this, s.text);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            assignUtf8(s.name, reader.processingInstructionTarget());
            assignUtf8(s.extra, reader.processingInstructionData());
            target.foundProcessingInstruction(*this, s.name, s.extra);
            break;
        case QXmlStreamReader::DTD:
            if (s.documentType == DocumentType::refused)
                return refuse("a document type declaration is not accepted");
            if (reader.text().contains(u'[') || !reader.entityDeclarations().isEmpty() ||
                !reader.notationDeclarations().isEmpty())
                return refuse("a document type declaration with an internal subset is not accepted");
            target.passedOverDocumentType(*this);
            break;
        case QXmlStreamReader::EntityReference:
            return refuse("an undeclared entity is not accepted");
        default:
            break;
        }
    }
    if (aborted_) {
        error_ = "aborted";
        return false;
    }
    if (reader.hasError()) {
        error_ = "line " + std::to_string(lineNumber()) + ": " + reader.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace platform::xml
