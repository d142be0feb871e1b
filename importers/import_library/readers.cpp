// The import library's XML and CSV readers.
#include "importers/import_library/readers.h"

#include "platform/cf/developer_log.h"
#include "platform/cf/encoding.h"
#include "platform/xml/xml_events.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

namespace {

// Files larger than this are not read whole.
constexpr long kMaxFileBytes = 256L << 20;

constexpr std::string_view kBlanksAndBreaks = " \t\n\r\v\f\u0085";

// Names of one node mostly differ in length or first letter: those are compared before the rest.
bool isKey(const ZBEntry& entry, std::string_view key)
{
    return entry.key.size() == key.size() && (key.empty() || (entry.key[0] == key[0] && entry.key == key));
}

std::string_view trimmed(std::string_view text, std::string_view characters)
{
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

}  // namespace

// The storage of one tree: every dictionary, entry, list item and text in a run of its own, the
// keys in blocks of characters. Filled by one read, then never changed.
struct ZBTree : std::enable_shared_from_this<ZBTree> {
    // Nodes of few entries are searched in order; from this many on, by key (see ZBNode).
    static constexpr std::size_t kOrderedFrom = 16;

    std::vector<ZBNode> nodes;   // the root first
    std::vector<ZBEntry> entries;
    std::vector<std::uint32_t> items;    // the node numbers of each list
    std::vector<std::uint32_t> orders;   // entry numbers by key, of nodes of many entries
    std::vector<std::string> texts;
    std::vector<std::unique_ptr<char[]>> keyBlocks;
    char* keySpace = nullptr;
    std::size_t keySpaceLeft = 0;

    ZBNodeRef reference(std::uint32_t node) const
    {
        return ZBNodeRef(shared_from_this(), const_cast<ZBNode*>(&nodes[node]));
    }

    std::uint32_t addNode()
    {
        ZBNode& node = nodes.emplace_back();
        node.tree_ = this;
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }

    ZBValue value(ZBValue::Kind kind, std::size_t index, std::size_t count = 0) const
    {
        ZBValue made;
        made.tree_ = this;
        made.kind_ = kind;
        made.index_ = static_cast<std::uint32_t>(index);
        made.count_ = static_cast<std::uint32_t>(count);
        return made;
    }

    static std::uint32_t index(const ZBValue& value) { return value.index_; }

    ZBValue text(std::string_view characters)
    {
        texts.emplace_back(characters);
        return value(ZBValue::Kind::text, texts.size() - 1);
    }

    // The node's entries, its lists' items taken from lists (by their index), moved into the tree
    // in one run.
    void store(std::uint32_t at, std::span<ZBEntry> nodeEntries, std::span<const std::vector<std::uint32_t>> lists)
    {
        for (ZBEntry& entry : nodeEntries) {
            if (entry.value.kind() != ZBValue::Kind::list)
                continue;
            const std::vector<std::uint32_t>& list = lists[entry.value.index_];
            entry.value = value(ZBValue::Kind::list, items.size(), list.size());
            items.insert(items.end(), list.begin(), list.end());
        }
        ZBNode& node = nodes[at];
        node.firstEntry_ = static_cast<std::uint32_t>(entries.size());
        node.entryCount_ = static_cast<std::uint32_t>(nodeEntries.size());
        entries.insert(entries.end(), nodeEntries.begin(), nodeEntries.end());
        if (nodeEntries.size() < kOrderedFrom)
            return;
        node.firstOrder_ = static_cast<std::uint32_t>(orders.size());
        for (std::uint32_t i = 0; i < node.entryCount_; ++i)
            orders.push_back(i);
        const ZBEntry* const first = &entries[node.firstEntry_];
        std::sort(orders.begin() + node.firstOrder_, orders.end(),
                  [first](std::uint32_t a, std::uint32_t b) { return first[a].key < first[b].key; });
    }

    // The key kept for the tree's life.
    std::string_view key(std::string_view name)
    {
        constexpr std::size_t kBlock = 16 << 10;
        if (name.size() > keySpaceLeft) {
            const std::size_t size = std::max(kBlock, name.size());
            keyBlocks.push_back(std::make_unique_for_overwrite<char[]>(size));
            keySpace = keyBlocks.back().get();
            keySpaceLeft = size;
        }
        char* const kept = keySpace;
        std::copy(name.begin(), name.end(), kept);
        keySpace += name.size();
        keySpaceLeft -= name.size();
        return {kept, name.size()};
    }
};

namespace {

// Builds the tree from the parser's events. Each open element gathers its entries in a level of
// its own (levels are kept for reuse); at its end they move into the tree in one run, its lists'
// items too.
class TreeBuilder : public platform::xml::EventDelegate {
public:
    TreeBuilder() : tree_(std::make_shared<ZBTree>())
    {
        open(tree_->addNode());
    }

    // The tree's root, once the document was read whole.
    ZBNodeRef finish()
    {
        close();
        return tree_->reference(0);
    }

    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>& attributes) override
    {
        const std::uint32_t element = tree_->addNode();
        Level& parent = levels_[depth_ - 1];
        if (ZBEntry* existing = parent.find(name)) {
            ZBValue& value = existing->value;
            if (value.kind() == ZBValue::Kind::list) {
                parent.lists[ZBTree::index(value)].push_back(element);
            } else {
                std::vector<std::uint32_t>& list = parent.newList();
                if (value.kind() == ZBValue::Kind::node)
                    list.push_back(ZBTree::index(value));
                list.push_back(element);
                value = tree_->value(ZBValue::Kind::list, parent.listCount - 1);
            }
        } else {
            parent.add(tree_->key(name), tree_->value(ZBValue::Kind::node, element));
        }
        Level& level = open(element);
        for (const auto& attribute : attributes)   // unique: the parser refuses repeated ones
            level.add(tree_->key(attribute.name), tree_->text(attribute.value));
    }

    void foundCharacters(platform::xml::EventParser&, std::string_view text) override { text_ += text; }
    void foundCDATA(platform::xml::EventParser&, std::string_view bytes) override { text_ += bytes; }

    void didEndElement(platform::xml::EventParser&, std::string_view, std::string_view, std::string_view) override
    {
        if (depth_ <= 1)
            return;
        if (!text_.empty()) {
            Level& level = levels_[depth_ - 1];
            const ZBValue text = tree_->text(trimmed(text_, kBlanksAndBreaks));
            if (ZBEntry* existing = level.find("text"))
                existing->value = text;
            else
                level.add("text", text);
            text_.clear();
        }
        close();
    }

    void parseErrorOccurred(platform::xml::EventParser&, const std::string& message) override
    {
        platform::developerLog(platform::LogLevel::Warning, "import_library", "ZBImporter: XML reader underlying error: %s",
                               message.c_str());
    }

private:
    // Levels of few entries are searched in order; from kIndexedFrom entries on, an index of the
    // keys keeps reading many distinct children linear.
    static constexpr std::size_t kIndexedFrom = ZBTree::kOrderedFrom;

    struct Level {
        std::uint32_t node = 0;
        std::vector<ZBEntry> entries;
        std::vector<std::vector<std::uint32_t>> lists;   // the first listCount are this element's
        std::size_t listCount = 0;
        std::unordered_map<std::string_view, std::size_t> positions;

        ZBEntry* find(std::string_view key)
        {
            if (entries.size() >= kIndexedFrom) {
                const auto found = positions.find(key);
                return found == positions.end() ? nullptr : &entries[found->second];
            }
            const auto found =
                std::find_if(entries.begin(), entries.end(), [key](const ZBEntry& entry) { return isKey(entry, key); });
            return found == entries.end() ? nullptr : &*found;
        }

        void add(std::string_view key, ZBValue value)
        {
            entries.push_back({key, value});
            if (entries.size() > kIndexedFrom) {
                positions.emplace(key, entries.size() - 1);
            } else if (entries.size() == kIndexedFrom) {
                for (std::size_t i = 0; i < entries.size(); ++i)
                    positions.emplace(entries[i].key, i);
            }
        }

        std::vector<std::uint32_t>& newList()
        {
            if (listCount == lists.size())
                lists.emplace_back();
            std::vector<std::uint32_t>& list = lists[listCount++];
            list.clear();
            return list;
        }
    };

    Level& open(std::uint32_t node)
    {
        if (depth_ == levels_.size())
            levels_.emplace_back();
        Level& level = levels_[depth_++];
        level.node = node;
        level.entries.clear();
        level.listCount = 0;
        level.positions.clear();
        return level;
    }

    // The innermost open element's entries moved into the tree.
    void close()
    {
        Level& level = levels_[--depth_];
        tree_->store(level.node, level.entries, std::span(level.lists).first(level.listCount));
    }

    std::shared_ptr<ZBTree> tree_;
    std::vector<Level> levels_;
    std::size_t depth_ = 0;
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

const std::string* ZBValue::text() const
{
    return kind_ == Kind::text && tree_ ? &tree_->texts[index_] : nullptr;
}

ZBNodeList ZBValue::nodes() const
{
    ZBNodeList nodes;
    if (kind_ == Kind::node) {
        nodes.push_back(tree_->reference(index_));
    } else if (kind_ == Kind::list) {
        nodes.reserve(count_);
        for (std::uint32_t i = 0; i < count_; ++i)
            nodes.push_back(tree_->reference(tree_->items[index_ + i]));
    }
    return nodes;
}

std::span<const ZBEntry> ZBNode::entries() const
{
    if (!tree_)
        return {};
    return {tree_->entries.data() + firstEntry_, entryCount_};
}

const ZBValue* ZBNode::find(std::string_view key) const
{
    const std::span<const ZBEntry> all = entries();
    if (firstOrder_ != kNoOrder) {
        const auto order = tree_->orders.begin() + firstOrder_;
        const auto found = std::lower_bound(order, order + entryCount_, key,
                                            [&all](std::uint32_t entry, std::string_view k) { return all[entry].key < k; });
        return found != order + entryCount_ && all[*found].key == key ? &all[*found].value : nullptr;
    }
    const auto found = std::find_if(all.begin(), all.end(), [key](const ZBEntry& entry) { return isKey(entry, key); });
    return found == all.end() ? nullptr : &found->value;
}

const ZBValue* ZBNode::valueForKeyPath(std::string_view keyPath) const
{
    const ZBNode* node = this;
    while (true) {
        const auto dot = keyPath.find('.');
        const ZBValue* value = node->find(keyPath.substr(0, dot));
        if (!value || dot == std::string_view::npos)
            return value;
        if (value->kind() != ZBValue::Kind::node)
            return nullptr;
        node = &tree_->nodes[value->index_];
        keyPath.remove_prefix(dot + 1);
    }
}

const std::string* ZBNode::textForKeyPath(std::string_view keyPath) const
{
    const ZBValue* value = valueForKeyPath(keyPath);
    return value ? value->text() : nullptr;
}

std::string ZBNode::stringForKeyPath(std::string_view keyPath) const
{
    const std::string* text = textForKeyPath(keyPath);
    return text ? *text : std::string();
}

ZBNodeList ZBNode::nodesForKeyPath(std::string_view keyPath) const
{
    const ZBValue* value = valueForKeyPath(keyPath);
    return value ? value->nodes() : ZBNodeList{};
}

ZBNodeRef ZBNode::nodeForKeyPath(std::string_view keyPath) const
{
    const ZBValue* value = valueForKeyPath(keyPath);
    if (!value || value->kind() == ZBValue::Kind::text || (value->kind() == ZBValue::Kind::list && value->count_ == 0))
        return nullptr;
    return tree_->reference(value->kind() == ZBValue::Kind::node ? value->index_ : tree_->items[value->index_]);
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
        return builder.finish();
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
    if (!platform::text::isValidUTF8(data))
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
