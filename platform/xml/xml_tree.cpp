// The XML tree over the event-driven reader.
#include "platform/xml/xml_tree.h"

#include "platform/xml/xml_events.h"

#include <algorithm>
#include <utility>

namespace platform::xml {

const std::string* TreeNode::attribute(std::string_view attributeName) const
{
    const auto found = std::find_if(attributes.begin(), attributes.end(),
                                    [&](const Attribute& each) { return each.name == attributeName; });
    return found == attributes.end() ? nullptr : &found->value;
}

const std::string* TreeNode::firstChildText() const
{
    return children.empty() ? nullptr : &children.front()->name;
}

const TreeNode* Tree::rootElement() const
{
    for (const auto& child : document_.children)
        if (child->kind == NodeKind::element)
            return child.get();
    return nullptr;
}

namespace {

bool onlyWhiteSpace(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The nodes of the parser's events; past the node cap it stops the pass.
class Builder : public EventDelegate {
public:
    Builder(TreeNode& document, std::size_t& nodeCount, const TreeLimits& limits)
        : current_(&document), nodeCount_(nodeCount), limits_(limits)
    {
    }

    // Empty, or why the builder stopped the pass.
    const std::string& failure() const { return failure_; }

    void parserDidEndDocument(EventParser& parser) override { flushText(parser); }
    void didStartElement(EventParser& parser, std::string_view name, std::string_view, std::string_view,
                         const std::vector<Attribute>& attributes) override
    {
        if (!flushText(parser))
            return;
        if (TreeNode* element = add(parser, NodeKind::element, std::string(name))) {
            element->attributes = attributes;
            current_ = element;
        }
    }
    void didEndElement(EventParser& parser, std::string_view, std::string_view, std::string_view) override
    {
        if (flushText(parser))
            current_ = current_->parent;
    }
    void foundCharacters(EventParser&, std::string_view text) override { pendingText_ += text; }
    void foundCDATA(EventParser&, std::string_view bytes) override { pendingText_ += bytes; }
    void passedOverDocumentType(EventParser& parser) override { flushText(parser); }
    void foundComment(EventParser& parser, std::string_view text) override
    {
        if (flushText(parser))
            add(parser, NodeKind::comment, std::string(text));
    }
    void foundProcessingInstruction(EventParser& parser, std::string_view target, std::string_view data) override
    {
        if (!flushText(parser))
            return;
        std::string text(target);
        if (!data.empty())
            (text += ' ') += data;
        add(parser, NodeKind::processingInstruction, std::move(text));
    }

private:
    bool flushText(EventParser& parser)
    {
        if (pendingText_.empty())
            return true;
        std::string text = std::exchange(pendingText_, std::string());
        return onlyWhiteSpace(text) || add(parser, NodeKind::text, std::move(text)) != nullptr;
    }

    TreeNode* add(EventParser& parser, NodeKind kind, std::string name)
    {
        if (nodeCount_ >= limits_.maxNodes) {
            failure_ = "too many nodes";
            parser.abortParsing();
            return nullptr;
        }
        ++nodeCount_;
        auto node = std::make_unique<TreeNode>();
        node->kind = kind;
        node->name = std::move(name);
        node->parent = current_;
        current_->children.push_back(std::move(node));
        return current_->children.back().get();
    }

    TreeNode* current_;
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
    EventParser parser(bytes, {limits.maxBytes, limits.maxDepth, limits.maxAttributes},
                       DocumentType::externalSubsetPassedOver);
    Builder builder(tree->document_, tree->nodeCount_, limits);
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
