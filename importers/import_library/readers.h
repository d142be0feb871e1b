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

#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct ZBNode;
using ZBNodeRef = std::shared_ptr<ZBNode>;
using ZBNodeList = std::vector<ZBNodeRef>;

// One value of a dictionary: a text, a dictionary or a list of dictionaries.
using ZBValue = std::variant<std::string, ZBNodeRef, ZBNodeList>;

// A dictionary of the tree, its entries in insertion order (added through set). UTF-8 throughout.
struct ZBNode {
    std::vector<std::pair<std::string, ZBValue>> entries;

    const ZBValue* find(std::string_view key) const;
    ZBValue* find(std::string_view key);
    void set(std::string_view key, ZBValue value);
    // Adds an entry of a key that the node does not hold (an element's attributes, which are unique).
    void add(std::string_view key, ZBValue value);
    // The value at a dotted key path through dictionaries; null when a step is missing or is a list.
    const ZBValue* valueForKeyPath(std::string_view keyPath) const;
    // The text at the key path, or null.
    const std::string* textForKeyPath(std::string_view keyPath) const;
    // The text at the key path, or empty.
    std::string stringForKeyPath(std::string_view keyPath) const;
    // The dictionaries at the key path: a list as it is, one dictionary as a list of one, else empty.
    ZBNodeList nodesForKeyPath(std::string_view keyPath) const;
    // The dictionary at the key path (the first of a list), or null.
    ZBNodeRef nodeForKeyPath(std::string_view keyPath) const;

private:
    // Nodes of few entries (an element's attributes and children, as a rule) are searched in
    // order; from kIndexedFrom entries on, an index of the keys keeps reading many distinct
    // children linear.
    static constexpr std::size_t kIndexedFrom = 16;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unique_ptr<std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>> positions_;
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
    static std::optional<ZBCSVRow> dictionaryWithKeys_values(const std::vector<std::string>& keys,
                                                             const std::vector<std::string>& values);
};

// The whole file at path, read without caching; false with the errno value on failure.
bool ZBReadFile(const std::string& path, std::string& bytes, int& failure);
