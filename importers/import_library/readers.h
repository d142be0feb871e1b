// The import library's readers: XML files into a tree of dictionaries, CSV files into rows.
//
// XML: every element is a dictionary of its attributes, its child elements under their names and
// its text under "text". A name that repeats under one parent becomes a list of the dictionaries in
// document order. Text is the characters collected since text was last stored, trimmed of blanks and
// line breaks, stored at an element's end when any were collected (so text before a child element
// goes with that child). The root dictionary holds the document element under its name. No
// document type declaration is accepted, so no entity is ever expanded or fetched.
//
// CSV: lines split at every line break, trimmed of blanks and tabs, empty ones skipped; fields
// split at every comma, without quoting. The first line gives the keys; a line with fewer fields
// than keys fails the whole read with 1100, extra fields are dropped.
#pragma once

#include "importers/import_library/import_errors.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ZBNode;
struct ZBTree;
// A dictionary's reference keeps its whole tree alive.
using ZBNodeRef = std::shared_ptr<ZBNode>;
using ZBNodeList = std::vector<ZBNodeRef>;

// One value of a dictionary: a text, a dictionary or a list of dictionaries, as a handle into its
// tree, valid as long as a reference to one of the tree's dictionaries is held.
class ZBValue {
public:
    enum class Kind : std::uint8_t { text, node, list };

    Kind kind() const { return kind_; }
    // The text, or none when the value is a dictionary or a list.
    std::optional<std::string_view> text() const;
    // The dictionaries: a list as it is, one dictionary as a list of one, a text as none.
    ZBNodeList nodes() const;
    // How many dictionaries nodes() gives.
    std::size_t nodeCount() const { return kind_ == Kind::text ? 0 : kind_ == Kind::node ? 1 : count_; }

private:
    friend struct ZBTree;
    friend struct ZBNode;

    const ZBTree* tree_ = nullptr;
    std::uint32_t index_ = 0;   // the text's first character, the dictionary, or the list's first item
    std::uint32_t count_ = 0;   // the text's characters, or the list's items
    Kind kind_ = Kind::text;
};

struct ZBEntry {
    std::string_view key;
    ZBValue value;
};

// A dictionary of the tree, its entries in the order they were first added. UTF-8 throughout. A
// tree is read whole and never changes; its dictionaries, entries and texts are each held in one
// run of storage (an entry as three numbers, each key once) and freed together. A default
// dictionary is empty.
struct ZBNode {
    std::vector<ZBEntry> entries() const;
    std::optional<ZBValue> find(std::string_view key) const;
    // The value at a dotted key path through dictionaries; none when a step is missing or is a list.
    std::optional<ZBValue> valueForKeyPath(std::string_view keyPath) const;
    // The text at the key path, or none.
    std::optional<std::string_view> textForKeyPath(std::string_view keyPath) const;
    // The text at the key path, or empty.
    std::string stringForKeyPath(std::string_view keyPath) const;
    // The dictionaries at the key path: a list as it is, one dictionary as a list of one, else empty.
    ZBNodeList nodesForKeyPath(std::string_view keyPath) const;
    // The dictionary at the key path (the first of a list), or null.
    ZBNodeRef nodeForKeyPath(std::string_view keyPath) const;

private:
    friend struct ZBTree;
    static constexpr std::uint32_t kNoOrder = UINT32_MAX;

    const ZBTree* tree_ = nullptr;
    std::uint32_t firstEntry_ = 0;
    std::uint32_t entryCount_ = 0;
    // Nodes of many entries (many distinct children) keep their entries' order by key too, from here
    // in the tree, so that a key is found by bisection.
    std::uint32_t firstOrder_ = kNoOrder;
};

// XML option bits: 1 processes namespaces, 2 reports namespace prefixes, 4 would resolve external
// entities and is ignored.
class ZBXMLReader {
public:
    static ZBNodeRef dictionaryForXMLData_options_error(std::string_view data, unsigned options, ZBErrorOut error);
    static ZBNodeRef dictionaryForXMLData_error(std::string_view data, ZBErrorOut error);
    static ZBNodeRef dictionaryForXMLString_error(std::string_view utf8, ZBErrorOut error);
    // 1001 (the read error underlying) when the file cannot be read.
    static ZBNodeRef dictionaryForXMLFile_options_error(const std::string& path, unsigned options, ZBErrorOut error);
    static ZBNodeRef dictionaryForXMLFile_error(const std::string& path, ZBErrorOut error);
};

using ZBCSVRow = std::map<std::string, std::string>;

class ZBCSVReader {
public:
    static std::optional<std::vector<ZBCSVRow>> rowsForCSVFile_error(const std::string& path, ZBErrorOut error);
    // Bytes that are not UTF-8 give no rows.
    static std::optional<std::vector<ZBCSVRow>> rowsForCSVData_error(std::string_view data, ZBErrorOut error);
    static std::optional<std::vector<ZBCSVRow>> rowsForCSVString_error(std::string_view text, ZBErrorOut error);
    // Null without keys or with fewer values than keys; a repeated key keeps the later value.
    static std::optional<ZBCSVRow> dictionaryWithKeys_values(std::span<const std::string_view> keys,
                                                             std::span<const std::string_view> values);
};

// The whole file at path, read without caching; false with the errno value on failure.
bool ZBReadFile(const std::string& path, std::string& bytes, int& failure);
