// The XML tree over the event-driven reader.
#include "platform/xml/xml_tree.h"

#include "platform/xml/xml_events.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace platform::xml {

const TreeNode* Tree::rootElement() const
{
    for (const TreeNode* child : document_.children)
        if (child->kind == NodeKind::element)
            return child;
    return nullptr;
}

namespace {

bool onlyWhiteSpace(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Items made into blocks of growing size, where they never move; the items of one request are
// contiguous. The blocks are not set before the items are made in them, and nothing in them is
// destroyed.
template <typename Item, std::size_t kLargestBlock>
class BlockStore {
    static_assert(std::is_trivially_destructible_v<Item>);

public:
    explicit BlockStore(std::vector<std::unique_ptr<std::byte[]>>& blocks) : blocks_(blocks) {}

    // Room for count items, count above 0.
    Item* take(std::size_t count)
    {
        if (blockSize_ - used_ < count) {
            blockSize_ = std::max(std::min(blockSize_ * 2, kLargestBlock), count);
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize_ * sizeof(Item)));
            block_ = reinterpret_cast<Item*>(blocks_.back().get());
            used_ = 0;
        }
        Item* const room = block_ + used_;
        used_ += count;
        return room;
    }

private:
    std::vector<std::unique_ptr<std::byte[]>>& blocks_;
    Item* block_ = nullptr;
    std::size_t blockSize_ = 8;
    std::size_t used_ = 8;
};

// The nodes of the parser's events; past the node cap it stops the pass. The children of the open
// elements wait in one list until their parent ends, which then takes them all at once.
class Builder : public EventDelegate {
public:
    Builder(TreeNode& document, std::vector<std::unique_ptr<std::byte[]>>& blocks, std::size_t& nodeCount,
            const TreeLimits& limits)
        : document_(document), current_(&document), nodes_(blocks), children_(blocks), attributes_(blocks), text_(blocks),
          nodeCount_(nodeCount), limits_(limits)
    {
    }

    // Empty, or why the builder stopped the pass.
    const std::string& failure() const { return failure_; }

    void parserDidEndDocument(EventParser& parser) override
    {
        if (flushText(parser))
            adoptChildren(0);
    }
    bool takesAttributeViews() const override { return true; }
    void didStartElementViewing(EventParser& parser, std::string_view name,
                                std::span<const AttributeView> attributes) override
    {
        if (!flushText(parser))
            return;
        if (TreeNode* element = add(parser, NodeKind::element, elementName(name))) {
            if (!attributes.empty())
                element->attributes = kept(attributes);
            current_ = element;
            open_.push_back({element, waiting_.size()});
        }
    }
    void didEndElement(EventParser& parser, std::string_view, std::string_view, std::string_view) override
    {
        if (!flushText(parser))
            return;
        adoptChildren(open_.back().firstChild);
        open_.pop_back();
        current_ = open_.empty() ? &document_ : open_.back().element;
    }
    void foundCharacters(EventParser&, std::string_view text) override { pendingText_ += text; }
    void foundCDATA(EventParser&, std::string_view bytes) override { pendingText_ += bytes; }
    void passedOverDocumentType(EventParser& parser) override { flushText(parser); }
    void foundComment(EventParser& parser, std::string_view text) override
    {
        if (flushText(parser))
            add(parser, NodeKind::comment, keptText(text));
    }
    void foundProcessingInstruction(EventParser& parser, std::string_view target, std::string_view data) override
    {
        if (!flushText(parser))
            return;
        std::string text(target);
        if (!data.empty())
            (text += ' ') += data;
        add(parser, NodeKind::processingInstruction, keptText(text));
    }

private:
    bool flushText(EventParser& parser)
    {
        if (pendingText_.empty())
            return true;
        const bool kept = onlyWhiteSpace(pendingText_) || add(parser, NodeKind::text, keptText(pendingText_)) != nullptr;
        pendingText_.clear();
        return kept;
    }

    TreeNode* add(EventParser& parser, NodeKind kind, std::string_view name)
    {
        if (nodeCount_ >= limits_.maxNodes) {
            failure_ = "too many nodes";
            parser.abortParsing();
            return nullptr;
        }
        ++nodeCount_;
        TreeNode* const node = std::construct_at(nodes_.take(1), TreeNode{.kind = kind, .name = name, .parent = current_});
        waiting_.push_back(node);
        return node;
    }

    std::span<const TreeAttribute> kept(std::span<const AttributeView> attributes)
    {
        TreeAttribute* const made = attributes_.take(attributes.size());
        for (std::size_t i = 0; i < attributes.size(); ++i)
            std::construct_at(made + i, TreeAttribute{internedName(attributes[i].name, i), keptText(attributes[i].value)});
        return {made, attributes.size()};
    }

    // The text copied into the tree's blocks: one of at most 16 bytes (most names and values) by
    // moves of fixed size, the last overlapping the first, instead of a library call.
    std::string_view keptText(std::string_view text)
    {
        const std::size_t n = text.size();
        if (n == 0)
            return {};
        char* const made = text_.take(n);
        const char* const from = text.data();
        if (n < 4) {
            made[0] = from[0];
            made[n / 2] = from[n / 2];
            made[n - 1] = from[n - 1];
        } else if (n < 8) {
            std::memcpy(made, from, 4);
            std::memcpy(made + n - 4, from + n - 4, 4);
        } else if (n <= 16) {
            std::memcpy(made, from, 8);
            std::memcpy(made + n - 8, from + n - 8, 8);
        } else {
            std::memcpy(made, from, n);
        }
        return {made, n};
    }

    // The tree's one copy of a name.
    std::string_view interned(std::string_view name)
    {
        auto found = names_.find(name);
        if (found == names_.end())
            found = names_.insert(keptText(name)).first;
        return *found;
    }

    // An attribute name; the name at the same place in the previous element is tried first, as
    // elements of one kind follow each other.
    std::string_view internedName(std::string_view name, std::size_t place)
    {
        if (place >= recentNames_.size())
            recentNames_.resize(place + 1);
        std::string_view& recent = recentNames_[place];
        if (!sameText(recent, name))
            recent = interned(name);
        return recent;
    }

    // An element name; the last one at the same depth is tried first.
    std::string_view elementName(std::string_view name)
    {
        const std::size_t depth = open_.size();
        if (depth >= recentElements_.size())
            recentElements_.resize(depth + 1);
        std::string_view& recent = recentElements_[depth];
        if (!sameText(recent, name))
            recent = interned(name);
        return recent;
    }

    // The waiting nodes from the index on become the current node's children.
    void adoptChildren(std::size_t first)
    {
        const std::size_t count = waiting_.size() - first;
        if (count > 0) {
            const TreeNode** const made = children_.take(count);
            std::copy(waiting_.begin() + static_cast<std::ptrdiff_t>(first), waiting_.end(), made);
            current_->children = {made, count};
        }
        waiting_.resize(first);
    }

    struct OpenElement {
        TreeNode* element;
        std::size_t firstChild;   // where its children start in waiting_
    };

    TreeNode& document_;
    TreeNode* current_;
    BlockStore<TreeNode, 1024> nodes_;
    BlockStore<const TreeNode*, 4096> children_;
    BlockStore<TreeAttribute, 4096> attributes_;
    BlockStore<char, 64 * 1024> text_;
    std::unordered_set<std::string_view> names_;
    std::vector<std::string_view> recentNames_;   // by place in the previous element
    std::vector<std::string_view> recentElements_;   // by depth
    std::vector<const TreeNode*> waiting_;
    std::vector<OpenElement> open_;
    std::size_t& nodeCount_;
    const TreeLimits& limits_;
    std::string pendingText_;
    std::string failure_;
};

}  // namespace

std::unique_ptr<Tree> Tree::parse(std::string_view bytes, std::string& error, const TreeLimits& limits)
{
    error.clear();
    if (bytes.size() > limits.maxBytes) {
        error = "the document is too large";
        return nullptr;
    }
    auto tree = std::unique_ptr<Tree>(new Tree);
    EventParser parser(bytes, outsideDocumentLimits(limits), DocumentType::externalSubsetPassedOver);
    Builder builder(tree->document_, tree->blocks_, tree->nodeCount_, limits);
    parser.setDelegate(&builder);
    if (!parser.parse() || !builder.failure().empty()) {
        error = builder.failure().empty() ? parser.error() : builder.failure();
        return nullptr;
    }
    if (!tree->rootElement()) {
        error = "no root element";
        return nullptr;
    }
    return tree;
}

}  // namespace platform::xml
