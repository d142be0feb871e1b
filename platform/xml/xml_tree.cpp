// The XML tree over QXmlStreamReader.
#include "platform/xml/xml_tree.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>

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

// UTF-8 of the reader's text, without a QString in between; ASCII, the common case, is copied.
std::string utf8Of(QStringView text)
{
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i] >= 0x80)
            return text.toUtf8().toStdString();
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(units[i]);
    }
    return bytes;
}

bool onlyWhiteSpace(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    });
}

class Builder {
public:
    Builder(TreeNode& document, std::size_t& nodeCount, const TreeLimits& limits)
        : current_(&document), nodeCount_(nodeCount), limits_(limits)
    {
    }

    // False with the reason when the document is malformed or passes a limit.
    bool read(QXmlStreamReader& reader, std::string& error)
    {
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token != QXmlStreamReader::Characters && !flushText(error))
                return false;
            if (!take(reader, token, error))
                return false;
        }
        if (reader.hasError()) {
            error = "line " + std::to_string(reader.lineNumber()) + ": " + reader.errorString().toStdString();
            return false;
        }
        return true;
    }

private:
    bool take(QXmlStreamReader& reader, QXmlStreamReader::TokenType token, std::string& error)
    {
        switch (token) {
        case QXmlStreamReader::StartElement:
            return startElement(reader, error);
        case QXmlStreamReader::EndElement:
            current_ = current_->parent;
            --depth_;
            return true;
        case QXmlStreamReader::Characters:
            pendingText_ += reader.text();
            return true;
        case QXmlStreamReader::Comment:
            return add(NodeKind::comment, utf8Of(reader.text()), error) != nullptr;
        case QXmlStreamReader::ProcessingInstruction: {
            std::string text = reader.processingInstructionTarget().toString().toStdString();
            if (!reader.processingInstructionData().isEmpty())
                text += ' ' + reader.processingInstructionData().toString().toStdString();
            return add(NodeKind::processingInstruction, std::move(text), error) != nullptr;
        }
        case QXmlStreamReader::DTD:
            return namesOnlyAnExternalSubset(reader)
                       ? true
                       : refuse(reader, "a document type declaration with an internal subset is not accepted", error);
        case QXmlStreamReader::EntityReference:
            return refuse(reader, "an undeclared entity is not accepted", error);
        default:
            return true;
        }
    }

    // A declaration such as <!DOCTYPE Trans SYSTEM "trans-13.dtd">: nothing declared, nothing read.
    static bool namesOnlyAnExternalSubset(const QXmlStreamReader& reader)
    {
        return !reader.text().contains(u'[') && reader.entityDeclarations().isEmpty() &&
               reader.notationDeclarations().isEmpty();
    }

    bool startElement(QXmlStreamReader& reader, std::string& error)
    {
        const QXmlStreamAttributes attributes = reader.attributes();
        if (static_cast<std::size_t>(attributes.size()) > limits_.maxAttributes)
            return refuse(reader, "too many attributes", error);
        if (depth_ + 1 > limits_.maxDepth)
            return refuse(reader, "elements nested too deep", error);
        TreeNode* element = add(NodeKind::element, utf8Of(reader.qualifiedName()), error);
        if (!element)
            return false;
        element->attributes.reserve(static_cast<std::size_t>(attributes.size()));
        for (const QXmlStreamAttribute& attribute : attributes)
            element->attributes.push_back({utf8Of(attribute.qualifiedName()), utf8Of(attribute.value())});
        current_ = element;
        ++depth_;
        return true;
    }

    bool flushText(std::string& error)
    {
        if (pendingText_.isEmpty())
            return true;
        const bool keep = !onlyWhiteSpace(pendingText_);
        std::string text = keep ? utf8Of(pendingText_) : std::string();
        pendingText_.clear();
        return !keep || add(NodeKind::text, std::move(text), error) != nullptr;
    }

    TreeNode* add(NodeKind kind, std::string name, std::string& error)
    {
        if (nodeCount_ >= limits_.maxNodes) {
            error = "too many nodes";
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

    static bool refuse(const QXmlStreamReader& reader, const char* why, std::string& error)
    {
        error = "line " + std::to_string(reader.lineNumber()) + ": " + why;
        return false;
    }

    TreeNode* current_;
    std::size_t& nodeCount_;
    const TreeLimits& limits_;
    std::size_t depth_ = 0;
    QString pendingText_;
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
    QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    reader.setNamespaceProcessing(false);
    reader.setEntityExpansionLimit(0);
    Builder builder(tree->document_, tree->nodeCount_, limits);
    if (!builder.read(reader, error))
        return nullptr;
    if (!tree->rootElement()) {
        error = "no root element";
        return nullptr;
    }
    return tree;
}

}  // namespace platform::xml
