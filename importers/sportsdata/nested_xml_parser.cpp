#include "importers/sportsdata/nested_xml_parser.h"

#include "core/cocoa_support.h"

#include <utility>

using platform::xml::Attribute;
using platform::xml::EventParser;

std::unique_ptr<KQNestedXMLParser> KQNestedXMLParser::make(EventParser* xmlParser,
                                                           std::shared_ptr<KQNestedXMLParserDelegate> rootDelegate)
{
    if (!xmlParser) {
        core::cocoa::assertionFailed("parser");
        return nullptr;
    }
    if (!rootDelegate) {
        core::cocoa::assertionFailed("rootDelegate");
        return nullptr;
    }
    return std::unique_ptr<KQNestedXMLParser>(new KQNestedXMLParser(*xmlParser, std::move(rootDelegate)));
}

std::unique_ptr<EventParser> KQNestedXMLParser::readerOf(std::string bytes)
{
    return std::make_unique<EventParser>(std::move(bytes), platform::xml::outsideDocumentLimits());
}

KQNestedXMLParser::KQNestedXMLParser(EventParser& xmlParser, std::shared_ptr<KQNestedXMLParserDelegate> rootDelegate)
    : xmlParser_(xmlParser)
{
    delegateStack_.push_back(std::move(rootDelegate));
    xmlParser_.setDelegate(this);
}

KQNestedXMLParser::~KQNestedXMLParser()
{
    if (xmlParser_.delegate() == this)
        xmlParser_.setDelegate(nullptr);
}

void KQNestedXMLParser::didStartElement(EventParser& parser, std::string_view name, std::string_view namespaceURI,
                                        std::string_view qualifiedName, const std::vector<Attribute>& attributes)
{
    if (auto subdelegate = top().subdelegateForElementName(*this, name)) {
        delegateStack_.push_back(std::move(subdelegate));
        popDepthStack_.push_back(currentDepth_);
    }
    ++currentDepth_;
    top().didStartElement(parser, name, namespaceURI, qualifiedName, attributes);
}

void KQNestedXMLParser::didEndElement(EventParser& parser, std::string_view name, std::string_view namespaceURI,
                                      std::string_view qualifiedName)
{
    top().didEndElement(parser, name, namespaceURI, qualifiedName);
    --currentDepth_;
    while (!popDepthStack_.empty() && popDepthStack_.back() == currentDepth_) {
        const std::shared_ptr<KQNestedXMLParserDelegate> finished = std::move(delegateStack_.back());
        delegateStack_.pop_back();
        popDepthStack_.pop_back();
        top().finishedSubdelegate(*this, finished, name);
    }
}

std::shared_ptr<KQNestedXMLParserDelegate> KQNestedXMLArrayDelegateBase::subdelegateForElementName(KQNestedXMLParser&,
                                                                                                   std::string_view)
{
    return open_ ? appendNewElement() : nullptr;
}

void KQNestedXMLArrayDelegateBase::didStartElement(EventParser&, std::string_view name, std::string_view,
                                                   std::string_view, const std::vector<Attribute>&)
{
    if (open_) {
        core::cocoa::assertionFailed("!_parentElementName");
        return;
    }
    parentElementName_ = name;
    open_ = true;
}

void KQNestedXMLArrayDelegateBase::didEndElement(EventParser&, std::string_view name, std::string_view,
                                                 std::string_view)
{
    if (name != parentElementName_) {
        core::cocoa::assertionFailed("[elementName isEqualToString:_parentElementName]");
        return;
    }
    parentElementName_.clear();
    open_ = false;
}
