// An XML document read whole into a tree of nodes, for the importers that query provider files.
//
// Nodes, in document order: the document (the root, without a name), elements, texts, comments and
// processing instructions. Decided once for every reader of the tree:
// - character and predefined entity references are replaced ("O&apos;Brien" is one text);
// - adjacent text, CDATA sections and references form one text node;
// - text made only of white space is dropped; other text is kept as written (not trimmed);
// - comments and processing instructions are nodes and count as children;
// - attributes keep their document order; names, values and texts are views into the tree's text,
//   which holds each element and attribute name once.
// Outside input is hostile: a document type declaration with an internal subset is refused (so no
// entity is declared); one that only names an external subset is passed over, never read; an entity
// reference other than the predefined ones is refused; and the input size, nesting depth, node count
// and attributes per element are capped while reading; past a cap, or on any malformed input,
// parsing fails with a message and no tree. Parsing takes time linear in the input. Any thread; a
// tree is a plain value once made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

enum class NodeKind { document, element, text, comment, processingInstruction };

struct Attribute {
    std::string name;
    std::string value;
};

// Whether two texts are equal, compared in line: quicker than a library call for the short names
// and values of a document. Eight bytes at a time, the last eight (or four) overlapping the ones
// before.
inline bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    const char* const p = a.data();
    const char* const q = b.data();
    const auto same = [&]<typename Word>(Word, std::size_t at) {
        Word x;
        Word y;
        std::memcpy(&x, p + at, sizeof x);
        std::memcpy(&y, q + at, sizeof y);
        return x == y;
    };
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8)
            if (!same(std::uint64_t{}, at))
                return false;
        return same(std::uint64_t{}, n - 8);
    }
    if (n >= 4)
        return same(std::uint32_t{}, 0) && same(std::uint32_t{}, n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// An attribute of a parsed element.
struct TreeAttribute {
    std::string_view name;
    std::string_view value;
};

struct TreeNode;
using TreeChildren = std::span<const TreeNode* const>;

// A node of a tree. A parsed tree's nodes, their names, attributes and children live in the tree's
// blocks and go with it; a node made on its own views what its maker keeps.
struct TreeNode {
    NodeKind kind = NodeKind::document;
    // Element: its name (one copy per document); text and comment: the text; processing
    // instruction: target, blank, data; document: empty. UTF-8.
    std::string_view name;
    std::span<const TreeAttribute> attributes;
    TreeChildren children;
    const TreeNode* parent = nullptr;

    // The value of the first attribute of that name, or none.
    std::optional<std::string_view> attribute(std::string_view attributeName) const
    {
        for (const TreeAttribute& each : attributes)
            if (sameText(each.name, attributeName))
                return each.value;
        return std::nullopt;
    }
    // The name of the first child, or null without children.
    const std::string_view* firstChildText() const { return children.empty() ? nullptr : &children.front()->name; }
};

struct TreeLimits {
    std::size_t maxBytes = 256u << 20;
    std::size_t maxDepth = 256;
    std::size_t maxNodes = 8'000'000;
    std::size_t maxAttributes = 4096;
};

class Tree {
public:
    // The tree of the bytes (UTF-8, or any encoding the declaration or a byte-order mark names), or
    // null with the reason in error ("line N: ...").
    static std::unique_ptr<Tree> parse(std::string_view bytes, std::string& error, const TreeLimits& limits = {});

    const TreeNode& document() const { return document_; }
    // The first element child of the document, or null.
    const TreeNode* rootElement() const;
    std::size_t nodeCount() const { return nodeCount_; }

private:
    TreeNode document_;
    // The other nodes, made in document order into blocks of growing size; the children of each
    // node (one run of pointers), the attributes of the elements and the texts and names likewise,
    // each kind in blocks of its own.
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t nodeCount_ = 1;
};

}  // namespace platform::xml
