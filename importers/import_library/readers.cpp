// The import library's XML and CSV readers.
#include "importers/import_library/readers.h"

#include "platform/cf/developer_log.h"
#include "platform/xml/xml_events.h"

#include <cerrno>
#include <cstdio>

namespace {

// Files larger than this are not read whole.
constexpr long kMaxFileBytes = 256L << 20;

constexpr std::string_view kBlanksAndBreaks = " \t\n\r\v\f\u0085";

std::string_view trimmed(std::string_view text, std::string_view characters)
{
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// Builds the tree from the parser's events.
class TreeBuilder : public platform::xml::EventDelegate {
public:
    TreeBuilder() { stack_.push_back(root_); }

    ZBNodeRef root() const { return root_; }

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override
    {
        auto element = std::make_shared<ZBNode>();
        element->entries.reserve(attributes.size() + 1);   // and a child or a text, as a rule
        for (const auto& attribute : attributes)
            element->add(attribute.name, attribute.value);
        ZBNode& parent = *stack_.back();
        if (ZBValue* existing = parent.find(name)) {
            if (auto* list = std::get_if<ZBNodeList>(existing)) {
                list->push_back(element);
            } else if (auto* node = std::get_if<ZBNodeRef>(existing)) {
                *existing = ZBNodeList{*node, element};
            } else {
                *existing = ZBNodeList{element};
            }
        } else {
            parent.set(name, element);
        }
        stack_.push_back(element);
    }

    void foundCharacters(platform::xml::EventParser&, std::string_view text) override { text_ += text; }
    void foundCDATA(platform::xml::EventParser&, std::string_view bytes) override { text_ += bytes; }

    void didEndElement(platform::xml::EventParser&, std::string_view, std::string_view, std::string_view) override
    {
        if (!text_.empty()) {
            stack_.back()->set("text", std::string(trimmed(text_, kBlanksAndBreaks)));
            text_.clear();
        }
        if (stack_.size() > 1)
            stack_.pop_back();
    }

    void parseErrorOccurred(platform::xml::EventParser&, const std::string& message) override
    {
        platform::developerLog(platform::LogLevel::Warning, "import_library", "ZBImporter: XML reader underlying error: %s",
                               message.c_str());
    }

private:
    ZBNodeRef root_ = std::make_shared<ZBNode>();
    std::vector<ZBNodeRef> stack_;
    std::string text_;
};

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

// ---- the tree

const ZBValue* ZBNode::find(std::string_view key) const
{
    if (positions_) {
        const auto found = positions_->find(key);
        return found == positions_->end() ? nullptr : &entries[found->second].second;
    }
    // Names of one node mostly differ in length or first letter: those are compared before the rest.
    for (const auto& [name, value] : entries)
        if (name.size() == key.size() && (key.empty() || (name[0] == key[0] && name == key)))
            return &value;
    return nullptr;
}

ZBValue* ZBNode::find(std::string_view key)
{
    return const_cast<ZBValue*>(static_cast<const ZBNode*>(this)->find(key));
}

void ZBNode::set(std::string_view key, ZBValue value)
{
    if (ZBValue* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    add(key, std::move(value));
}

void ZBNode::add(std::string_view key, ZBValue value)
{
    entries.emplace_back(std::string(key), std::move(value));
    if (positions_) {
        positions_->emplace(entries.back().first, entries.size() - 1);
    } else if (entries.size() == kIndexedFrom) {
        positions_ = std::make_unique<std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>>();
        for (std::size_t i = 0; i < entries.size(); ++i)
            positions_->emplace(entries[i].first, i);
    }
}

const ZBValue* ZBNode::valueForKeyPath(std::string_view keyPath) const
{
    const ZBNode* node = this;
    while (true) {
        const auto dot = keyPath.find('.');
        const ZBValue* value = node->find(keyPath.substr(0, dot));
        if (!value || dot == std::string_view::npos)
            return value;
        const auto* child = std::get_if<ZBNodeRef>(value);
        if (!child || !*child)
            return nullptr;
        node = child->get();
        keyPath.remove_prefix(dot + 1);
    }
}

const std::string* ZBNode::textForKeyPath(std::string_view keyPath) const
{
    const ZBValue* value = valueForKeyPath(keyPath);
    return value ? std::get_if<std::string>(value) : nullptr;
}

std::string ZBNode::stringForKeyPath(std::string_view keyPath) const
{
    const std::string* text = textForKeyPath(keyPath);
    return text ? *text : std::string();
}

ZBNodeList ZBNode::nodesForKeyPath(std::string_view keyPath) const
{
    const ZBValue* value = valueForKeyPath(keyPath);
    if (!value)
        return {};
    if (const auto* list = std::get_if<ZBNodeList>(value))
        return *list;
    if (const auto* node = std::get_if<ZBNodeRef>(value))
        return {*node};
    return {};
}

ZBNodeRef ZBNode::nodeForKeyPath(std::string_view keyPath) const
{
    ZBNodeList nodes = nodesForKeyPath(keyPath);
    return nodes.empty() ? nullptr : nodes.front();
}

// ---- files

bool ZBReadFile(const std::string& path, std::string& bytes, int& failure)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        failure = errno;
        return false;
    }
    bytes.clear();
    char buffer[1 << 16];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (static_cast<long>(bytes.size() + count) > kMaxFileBytes) {
            std::fclose(file);
            failure = EFBIG;
            return false;
        }
        bytes.append(buffer, count);
    }
    failure = std::ferror(file) ? (errno ? errno : EIO) : 0;
    std::fclose(file);
    return failure == 0;
}

// ---- XML

ZBNodeRef ZBXMLReader::dictionaryForXMLData_options_error(std::string_view data, unsigned, ZBErrorOut error)
{
    // The option bits change nothing here: names are taken as written, and entities are never
    // resolved (no document type declaration is read).
    TreeBuilder builder;
    platform::xml::EventParser parser{std::string(data)};
    parser.setDelegate(&builder);
    if (parser.parse())
        return builder.root();
    ZBSetError(error, ZBImportErrorWrongFileFormat, ZBDescribedError(CFSTR("NSXMLParserErrorDomain"), parser.error()).get());
    return nullptr;
}

ZBNodeRef ZBXMLReader::dictionaryForXMLData_error(std::string_view data, ZBErrorOut error)
{
    return dictionaryForXMLData_options_error(data, 1, error);
}

ZBNodeRef ZBXMLReader::dictionaryForXMLString_error(std::string_view utf8, ZBErrorOut error)
{
    return dictionaryForXMLData_options_error(utf8, 1, error);
}

ZBNodeRef ZBXMLReader::dictionaryForXMLFile_options_error(const std::string& path, unsigned options, ZBErrorOut error)
{
    std::string bytes;
    int failure = 0;
    if (!ZBReadFile(path, bytes, failure)) {
        ZBSetError(error, ZBImportErrorUnableToOpenFile, ZBPosixError(failure).get());
        return nullptr;
    }
    return dictionaryForXMLData_options_error(bytes, options, error);
}

ZBNodeRef ZBXMLReader::dictionaryForXMLFile_error(const std::string& path, ZBErrorOut error)
{
    return dictionaryForXMLFile_options_error(path, 1, error);
}

// ---- CSV

std::optional<ZBCSVRow> ZBCSVReader::dictionaryWithKeys_values(const std::vector<std::string>& keys,
                                                               const std::vector<std::string>& values)
{
    if (keys.empty() || values.size() < keys.size())
        return std::nullopt;
    ZBCSVRow row;
    for (std::size_t i = 0; i < keys.size(); ++i)
        row[keys[i]] = values[i];
    return row;
}

std::optional<std::vector<ZBCSVRow>> ZBCSVReader::rowsForCSVString_error(std::string_view text, ZBErrorOut error)
{
    std::vector<ZBCSVRow> rows;
    std::optional<std::vector<std::string>> keys;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find_first_of("\n\r\v\f", start);
        const std::string_view line =
            trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), " \t");
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (line.empty())
            continue;
        std::vector<std::string> fields = split(line, ',');
        if (!keys) {
            keys = std::move(fields);
            continue;
        }
        std::optional<ZBCSVRow> row = dictionaryWithKeys_values(*keys, fields);
        if (!row) {
            ZBSetError(error, ZBImportErrorWrongFileFormat);
            return std::nullopt;
        }
        rows.push_back(std::move(*row));
    }
    return rows;
}

std::optional<std::vector<ZBCSVRow>> ZBCSVReader::rowsForCSVData_error(std::string_view data, ZBErrorOut error)
{
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(
        nullptr, reinterpret_cast<const UInt8*>(data.data()), static_cast<CFIndex>(data.size()), kCFStringEncodingUTF8, false));
    if (!text)
        return std::vector<ZBCSVRow>{};
    return rowsForCSVString_error(data, error);
}

std::optional<std::vector<ZBCSVRow>> ZBCSVReader::rowsForCSVFile_error(const std::string& path, ZBErrorOut error)
{
    std::string bytes;
    int failure = 0;
    if (!ZBReadFile(path, bytes, failure)) {
        ZBSetError(error, ZBImportErrorUnableToOpenFile, ZBPosixError(failure).get());
        return std::nullopt;
    }
    return rowsForCSVData_error(bytes, error);
}
