// KQNestedXMLParser: sits between the event-driven XML reader and a stack of delegates, so that the
// object responsible for an element receives that element's events and hands its child elements to
// the objects it makes for them. KQNestedXMLArrayDelegate turns every child of one element into a
// new object of a given class, appended to the caller's list. Delegates are shared: the stack keeps
// each one alive while it is on it. All calls on the thread that calls parse.
#pragma once

#include "platform/xml/xml_events.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KQNestedXMLParser;

class KQNestedXMLParserDelegate : public platform::xml::EventDelegate {
public:
    // Asked at the start of each element while this delegate is on top: a delegate returned takes
    // that element and everything inside it. The default takes the whole subtree itself.
    virtual std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&, std::string_view)
    {
        return nullptr;
    }
    // Told when this delegate is on top again after the element of the subdelegate ended.
    virtual void finishedSubdelegate(KQNestedXMLParser&, const std::shared_ptr<KQNestedXMLParserDelegate>&,
                                     std::string_view) {}
};

class KQNestedXMLParser : private platform::xml::EventDelegate {
public:
    // Both are required: a missing one is reported and gives null. The reader must outlive the
    // nested parser, which makes itself the reader's delegate.
    static std::unique_ptr<KQNestedXMLParser> make(platform::xml::EventParser* xmlParser,
                                                   std::shared_ptr<KQNestedXMLParserDelegate> rootDelegate);
    ~KQNestedXMLParser() override;
    // The reader of a provider's document, under the caps of a document from outside.
    static std::unique_ptr<platform::xml::EventParser> readerOf(std::string bytes);

    bool parse() { return xmlParser_.parse(); }
    const std::string& parserError() const { return xmlParser_.error(); }
    void abortParsing() { xmlParser_.abortParsing(); }
    unsigned currentDepth() const { return currentDepth_; }

private:
    KQNestedXMLParser(platform::xml::EventParser& xmlParser, std::shared_ptr<KQNestedXMLParserDelegate> rootDelegate);
    KQNestedXMLParserDelegate& top() const { return *delegateStack_.back(); }

    void parserDidStartDocument(platform::xml::EventParser& parser) override { top().parserDidStartDocument(parser); }
    void parserDidEndDocument(platform::xml::EventParser& parser) override { top().parserDidEndDocument(parser); }
    void didStartElement(platform::xml::EventParser& parser, std::string_view name, std::string_view namespaceURI,
                         std::string_view qualifiedName,
                         const std::vector<platform::xml::Attribute>& attributes) override;
    void didEndElement(platform::xml::EventParser& parser, std::string_view name, std::string_view namespaceURI,
                       std::string_view qualifiedName) override;
    void foundCharacters(platform::xml::EventParser& parser, std::string_view text) override
    {
        top().foundCharacters(parser, text);
    }
    void foundComment(platform::xml::EventParser& parser, std::string_view text) override
    {
        top().foundComment(parser, text);
    }
    void foundProcessingInstruction(platform::xml::EventParser& parser, std::string_view target,
                                    std::string_view data) override
    {
        top().foundProcessingInstruction(parser, target, data);
    }
    void foundCDATA(platform::xml::EventParser& parser, std::string_view bytes) override
    {
        top().foundCDATA(parser, bytes);
    }
    void parseErrorOccurred(platform::xml::EventParser& parser, const std::string& message) override
    {
        top().parseErrorOccurred(parser, message);
    }

    platform::xml::EventParser& xmlParser_;
    std::vector<std::shared_ptr<KQNestedXMLParserDelegate>> delegateStack_;
    std::vector<unsigned> popDepthStack_;
    unsigned currentDepth_ = 0;
};

// The parts of the array delegate that do not depend on the element class.
class KQNestedXMLArrayDelegateBase : public KQNestedXMLParserDelegate {
public:
    // Empty until the delegate's own element starts, and again after it ends.
    const std::string& parentElementName() const { return parentElementName_; }

    std::shared_ptr<KQNestedXMLParserDelegate> subdelegateForElementName(KQNestedXMLParser&, std::string_view) override;
    void didStartElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view,
                         const std::vector<platform::xml::Attribute>&) override;
    void didEndElement(platform::xml::EventParser&, std::string_view name, std::string_view, std::string_view) override;

private:
    virtual std::shared_ptr<KQNestedXMLParserDelegate> appendNewElement() = 0;

    std::string parentElementName_;
    bool open_ = false;
};

template <typename T>
concept KQNestedXMLElementClass = std::derived_from<T, KQNestedXMLParserDelegate> && std::default_initializable<T>;

// Each child of its element becomes a new T appended to the list, which must outlive the parse.
template <KQNestedXMLElementClass T>
class KQNestedXMLArrayDelegate : public KQNestedXMLArrayDelegateBase {
public:
    explicit KQNestedXMLArrayDelegate(std::vector<std::shared_ptr<T>>& array) : array_(array) {}
    static std::shared_ptr<KQNestedXMLArrayDelegate> delegateForArray(std::vector<std::shared_ptr<T>>& array)
    {
        return std::make_shared<KQNestedXMLArrayDelegate>(array);
    }

private:
    std::shared_ptr<KQNestedXMLParserDelegate> appendNewElement() override
    {
        return array_.emplace_back(std::make_shared<T>());
    }

    std::vector<std::shared_ptr<T>>& array_;
};
