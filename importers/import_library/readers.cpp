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

std::string_view trimmed(std::string_view text, std::string_view characters)
{
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

}  // namespace

// The storage of one tree: every dictionary, entry and list item in a run of its own, the texts'
// characters in one run, each key once. Filled by one read, then never changed.
struct ZBTree : std::enable_shared_from_this<ZBTree> {
    // Nodes of few entries are searched in order; from this many on, by key (see ZBNode).
    static constexpr std::size_t kOrderedFrom = 16;

    // An entry: its key's number, and its value (a text's first character and length, a node, or a
    // list's first item and length).
    struct Entry {
        std::uint32_t key = 0;
        std::uint32_t index = 0;
        std::uint32_t count : 30 = 0;
        std::uint32_t kind : 2 = 0;

        ZBValue::Kind valueKind() const { return static_cast<ZBValue::Kind>(kind); }
    };

    std::vector<ZBNode> nodes;   // the root first
    std::vector<Entry> entries;
    std::vector<std::uint32_t> items;    // the node numbers of each list
    std::vector<std::uint32_t> orders;   // entry numbers by key, of nodes of many entries
    std::vector<char> characters;        // every text, one after another
    std::vector<std::string_view> keys;  // by number
    std::unordered_map<std::string_view, std::uint32_t> keyNumbers;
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

    ZBValue value(const Entry& entry) const
    {
        ZBValue made;
        made.tree_ = this;
        made.kind_ = entry.valueKind();
        made.index_ = entry.index;
        made.count_ = entry.count;
        return made;
    }

    static Entry entry(std::uint32_t key, ZBValue::Kind kind, std::size_t index, std::size_t count = 0)
    {
        Entry made;
        made.key = key;
        made.kind = static_cast<std::uint32_t>(kind);
        made.index = static_cast<std::uint32_t>(index);
        made.count = static_cast<std::uint32_t>(count);
        return made;
    }

    // A text entry of the characters.
    Entry text(std::uint32_t key, std::string_view text)
    {
        const std::size_t at = characters.size();
        characters.insert(characters.end(), text.begin(), text.end());
        return entry(key, ZBValue::Kind::text, at, text.size());
    }

    // The node's entries, its lists' items taken from lists (by their index), moved into the tree
    // in one run.
    void store(std::uint32_t at, std::span<Entry> nodeEntries, std::span<const std::vector<std::uint32_t>> lists)
    {
        for (Entry& each : nodeEntries) {
            if (each.valueKind() != ZBValue::Kind::list)
                continue;
            const std::vector<std::uint32_t>& list = lists[each.index];
            each.index = static_cast<std::uint32_t>(items.size());
            each.count = static_cast<std::uint32_t>(list.size());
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
        const Entry* const first = &entries[node.firstEntry_];
        std::sort(orders.begin() + node.firstOrder_, orders.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return keys[first[a].key] < keys[first[b].key]; });
    }

    // The number of the key, kept for the tree's life; each key is kept once.
    std::uint32_t key(std::string_view name)
    {
        if (const auto known = keyNumbers.find(name); known != keyNumbers.end())
            return known->second;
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
        const auto number = static_cast<std::uint32_t>(keys.size());
        keys.emplace_back(kept, name.size());
        keyNumbers.emplace(keys.back(), number);
        return number;
    }

    // The number of a key the tree holds, or none.
    std::optional<std::uint32_t> knownKey(std::string_view name) const
    {
        const auto known = keyNumbers.find(name);
        return known == keyNumbers.end() ? std::nullopt : std::optional(known->second);
    }
};

namespace {

// Builds the tree from the parser's events. Each open element gathers its entries in a level of
// its own (levels are kept for reuse); at its end they move into the tree in one run, its lists'
// items too. The tree's runs are sized from the document first (at most one node per "<", one
// entry per "=" or "<", no more characters than the document's), so that none is copied to grow.
class TreeBuilder : public platform::xml::EventDelegate {
public:
    explicit TreeBuilder(std::string_view document) : tree_(std::make_shared<ZBTree>())
    {
        const auto tags = static_cast<std::size_t>(std::count(document.begin(), document.end(), '<'));
        const auto equals = static_cast<std::size_t>(std::count(document.begin(), document.end(), '='));
        tree_->nodes.reserve(tags + 1);
        tree_->entries.reserve(2 * tags + equals);
        tree_->items.reserve(tags);
        tree_->characters.reserve(document.size());
        textKey_ = tree_->key("text");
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
        const std::uint32_t key = tree_->key(name);
        Level& parent = levels_[depth_ - 1];
        if (ZBTree::Entry* existing = parent.find(key)) {
            if (existing->valueKind() == ZBValue::Kind::list) {
                parent.lists[existing->index].push_back(element);
            } else {
                std::vector<std::uint32_t>& list = parent.newList();
                if (existing->valueKind() == ZBValue::Kind::node)
                    list.push_back(existing->index);
                list.push_back(element);
                *existing = ZBTree::entry(key, ZBValue::Kind::list, parent.listCount - 1);
            }
        } else {
            parent.add(ZBTree::entry(key, ZBValue::Kind::node, element));
        }
        Level& level = open(element);
        for (const auto& attribute : attributes)   // unique: the parser refuses repeated ones
            level.add(tree_->text(tree_->key(attribute.name), attribute.value));
    }

    void foundCharacters(platform::xml::EventParser&, std::string_view text) override { text_ += text; }
    void foundCDATA(platform::xml::EventParser&, std::string_view bytes) override { text_ += bytes; }

    void didEndElement(platform::xml::EventParser&, std::string_view, std::string_view, std::string_view) override
    {
        if (depth_ <= 1)
            return;
        if (!text_.empty()) {
            Level& level = levels_[depth_ - 1];
            const ZBTree::Entry text = tree_->text(textKey_, trimmed(text_, kBlanksAndBreaks));
            if (ZBTree::Entry* existing = level.find(textKey_))
                *existing = text;
            else
                level.add(text);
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
        std::vector<ZBTree::Entry> entries;
        std::vector<std::vector<std::uint32_t>> lists;   // the first listCount are this element's
        std::size_t listCount = 0;
        std::unordered_map<std::uint32_t, std::size_t> positions;

        ZBTree::Entry* find(std::uint32_t key)
        {
            if (entries.size() >= kIndexedFrom) {
                const auto found = positions.find(key);
                return found == positions.end() ? nullptr : &entries[found->second];
            }
            const auto found = std::find_if(entries.begin(), entries.end(), [key](const ZBTree::Entry& entry) { return entry.key == key; });
            return found == entries.end() ? nullptr : &*found;
        }

        void add(const ZBTree::Entry& entry)
        {
            entries.push_back(entry);
            if (entries.size() > kIndexedFrom) {
                positions.emplace(entry.key, entries.size() - 1);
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
    std::uint32_t textKey_ = 0;
    std::vector<Level> levels_;
    std::size_t depth_ = 0;
    std::string text_;
};

std::vector<std::string_view> splitViews(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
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

std::optional<std::string_view> ZBValue::text() const
{
    if (kind_ != Kind::text || !tree_)
        return std::nullopt;
    return std::string_view(tree_->characters.data() + index_, count_);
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

std::vector<ZBEntry> ZBNode::entries() const
{
    std::vector<ZBEntry> all;
    if (!tree_)
        return all;
    for (std::uint32_t i = 0; i < entryCount_; ++i) {
        const ZBTree::Entry& entry = tree_->entries[firstEntry_ + i];
        all.push_back({tree_->keys[entry.key], tree_->value(entry)});
    }
    return all;
}

std::optional<ZBValue> ZBNode::find(std::string_view key) const
{
    if (!tree_)
        return std::nullopt;
    const std::optional<std::uint32_t> number = tree_->knownKey(key);
    if (!number)
        return std::nullopt;
    const ZBTree::Entry* const first = tree_->entries.data() + firstEntry_;
    if (firstOrder_ != kNoOrder) {
        const auto order = tree_->orders.begin() + firstOrder_;
        const auto found = std::lower_bound(order, order + entryCount_, key, [&](std::uint32_t entry, std::string_view k) {
            return tree_->keys[first[entry].key] < k;
        });
        if (found == order + entryCount_ || first[*found].key != *number)
            return std::nullopt;
        return tree_->value(first[*found]);
    }
    const ZBTree::Entry* const end = first + entryCount_;
    const ZBTree::Entry* const found = std::find_if(first, end, [&](const ZBTree::Entry& entry) { return entry.key == *number; });
    return found == end ? std::nullopt : std::optional(tree_->value(*found));
}

std::optional<ZBValue> ZBNode::valueForKeyPath(std::string_view keyPath) const
{
    const ZBNode* node = this;
    while (true) {
        const auto dot = keyPath.find('.');
        const std::optional<ZBValue> value = node->find(keyPath.substr(0, dot));
        if (!value || dot == std::string_view::npos)
            return value;
        if (value->kind() != ZBValue::Kind::node)
            return std::nullopt;
        node = &tree_->nodes[value->index_];
        keyPath.remove_prefix(dot + 1);
    }
}

std::optional<std::string_view> ZBNode::textForKeyPath(std::string_view keyPath) const
{
    const std::optional<ZBValue> value = valueForKeyPath(keyPath);
    return value ? value->text() : std::nullopt;
}

std::string ZBNode::stringForKeyPath(std::string_view keyPath) const
{
    return std::string(textForKeyPath(keyPath).value_or(std::string_view()));
}

ZBNodeList ZBNode::nodesForKeyPath(std::string_view keyPath) const
{
    const std::optional<ZBValue> value = valueForKeyPath(keyPath);
    return value ? value->nodes() : ZBNodeList{};
}

ZBNodeRef ZBNode::nodeForKeyPath(std::string_view keyPath) const
{
    const std::optional<ZBValue> value = valueForKeyPath(keyPath);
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
    TreeBuilder builder(data);
    platform::xml::EventParser parser(data, platform::xml::outsideDocumentLimits(), platform::xml::DocumentType::refused);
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

std::optional<ZBCSVRow> ZBCSVReader::dictionaryWithKeys_values(std::span<const std::string_view> keys,
                                                               std::span<const std::string_view> values)
{
    if (keys.empty() || values.size() < keys.size())
        return std::nullopt;
    ZBCSVRow row;
    for (std::size_t i = 0; i < keys.size(); ++i)
        row[std::string(keys[i])] = values[i];
    return row;
}

std::optional<std::vector<ZBCSVRow>> ZBCSVReader::rowsForCSVString_error(std::string_view text, ZBErrorOut error)
{
    std::vector<ZBCSVRow> rows;
    // The line of keys, taken apart for each row (a line of keys alone takes no room per key).
    std::optional<std::string_view> keys;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find_first_of("\n\r\v\f", start);
        const std::string_view line =
            trimmed(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), " \t");
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        if (line.empty())
            continue;
        if (!keys) {
            keys = line;
            continue;
        }
        std::optional<ZBCSVRow> row = dictionaryWithKeys_values(splitViews(*keys, ','), splitViews(line, ','));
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
