// The event-driven XML reader: one pass over a document, each start and end of an element, each
// run of characters, comment, processing instruction and CDATA block delivered at once to one
// delegate, in document order. Outside input is hostile: a document type declaration is refused (so
// no entity is declared and no external entity is ever resolved; a tree reader may pass over one
// that only names an external subset), and the input size, nesting depth and attributes of one
// element are capped while reading; a refusal or malformed input ends the pass with a parse error.
// A pass takes time linear in the input. Names and texts are UTF-8 and valid only during the call.
// Any thread; one parser per pass.
#pragma once

#include "platform/xml/xml_tree.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

class EventParser;

// An attribute of a start tag as views, valid during the call.
struct AttributeView {
    std::string_view name;
    std::string_view value;
};

// Every event is optional: the default does nothing.
class EventDelegate {
public:
    virtual ~EventDelegate() = default;
    virtual void parserDidStartDocument(EventParser&) {}
    virtual void parserDidEndDocument(EventParser&) {}
    // Without namespace processing the namespace is empty and the qualified name is the name.
    virtual void didStartElement(EventParser&, std::string_view name, std::string_view namespaceURI,
                                 std::string_view qualifiedName, const std::vector<Attribute>& attributes) {}
    // Whether each start tag goes to didStartElementViewing instead of didStartElement (asked once a
    // pass): a delegate that keeps what it needs of the attributes is spared their copies.
    virtual bool takesAttributeViews() const { return false; }
    virtual void didStartElementViewing(EventParser&, std::string_view name, std::span<const AttributeView> attributes) {}
    virtual void didEndElement(EventParser&, std::string_view name, std::string_view namespaceURI,
                               std::string_view qualifiedName) {}
    // Text between tags, white space included, references replaced.
    virtual void foundCharacters(EventParser&, std::string_view text) {}
    virtual void foundComment(EventParser&, std::string_view text) {}
    virtual void foundProcessingInstruction(EventParser&, std::string_view target, std::string_view data) {}
    virtual void foundCDATA(EventParser&, std::string_view bytes) {}
    // A document type declaration passed over (DocumentType::externalSubsetPassedOver).
    virtual void passedOverDocumentType(EventParser&) {}
    // The pass stops after this call; the message is also the parser's error().
    virtual void parseErrorOccurred(EventParser&, const std::string& message) {}
};

struct EventLimits {
    std::size_t maxBytes = 256u << 20;
    std::size_t maxDepth = 256;
    std::size_t maxAttributes = std::numeric_limits<std::size_t>::max();
};

// The tree reader's caps, for a pass over a document from outside.
inline EventLimits outsideDocumentLimits(const TreeLimits& limits = {})
{
    return {limits.maxBytes, limits.maxDepth, limits.maxAttributes};
}

// What a document type declaration does to a pass.
enum class DocumentType {
    refused,
    // Passed over when it only names an external subset (which is never read); refused with an
    // internal subset.
    externalSubsetPassedOver,
};

class EventParser {
public:
    // The bytes (UTF-8, or any encoding the declaration or a byte-order mark names) are copied.
    explicit EventParser(std::string bytes, const EventLimits& limits = {});
    // The bytes are not copied: they must outlive the parser.
    EventParser(std::string_view bytes, const EventLimits& limits, DocumentType documentType);
    ~EventParser();
    EventParser(const EventParser&) = delete;
    EventParser& operator=(const EventParser&) = delete;

    // The delegate is not owned; null delivers nothing.
    void setDelegate(EventDelegate* delegate) { delegate_ = delegate; }
    EventDelegate* delegate() const { return delegate_; }
    // Reads the whole document: true when it was well formed and nobody aborted.
    bool parse();
    // Called from a delegate: stops the pass after the current event; parse then answers false with
    // the error "aborted".
    void abortParsing() { aborted_ = true; }
    // Empty after a successful pass, else "line N: what went wrong" or "aborted".
    const std::string& error() const { return error_; }
    // The line of the reader's place, counted from 1.
    std::int64_t lineNumber() const;

private:
    // The pass through Qt's stream reader: true when the document was well formed, else false with
    // error_ set; no parse error is delivered.
    bool streamPass(EventDelegate& target);

    // The error of a document the byte reader found malformed: Qt's message for it when Qt can read
    // as far in bounded time, else a plain one at the line.
    std::string malformedError(std::int64_t line);

    struct State;
    std::unique_ptr<State> state_;
    EventDelegate* delegate_ = nullptr;
    bool aborted_ = false;
    std::string error_;
};

}  // namespace platform::xml
