#include "codewindow/labels_tree.h"

#include "codewindow/archived_lists.h"
#include "core/cocoa_support.h"
#include "core/translation.h"

using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kLabelsTreeNodeTypeID = 0x43574C54;   // 'CWLT'


}  // namespace

CWLabelsTreeNode* CWLabelsTreeNode::init()
{
    return initWithLabel(KQTranslate(CFSTR("New name"), CFSTR("default name of a labels tree node")), nullptr);
}

CWLabelsTreeNode* CWLabelsTreeNode::initWithLabel(CFStringRef label, CFArrayRef childNodes)
{
    auto* node = new CWLabelsTreeNode;
    node->setLabel(label);
    node->setChildNodes(childNodes);
    return node;
}

void CWLabelsTreeNode::setLabel(CFStringRef label)
{
    m_label = CFRef<CFStringRef>::adopt(label ? CFStringCreateCopy(nullptr, label) : nullptr);
}

void CWLabelsTreeNode::setChildNodes(CFArrayRef childNodes)
{
    m_childNodes = CFRef<CFArrayRef>::adopt(CWLabelsTreeCreateCopy(childNodes));
}

CWLabelsTreeNode* CWLabelsTreeNode::copyWithZone() const
{
    return initWithLabel(m_label.get(), m_childNodes.get());
}

bool CWLabelsTreeNode::isEqual(const NSObject* other) const
{
    auto* node = dynamic_cast<const CWLabelsTreeNode*>(other);
    if (!node)
        return false;
    const bool sameLabel = m_label.get() == node->m_label.get() ||
                           (m_label && node->m_label && CFEqual(m_label.get(), node->m_label.get()));
    return sameLabel && CFEqual(m_childNodes.get(), node->m_childNodes.get());
}

CFHashCode CWLabelsTreeNode::hash() const
{
    return m_label ? CFHash(m_label.get()) : 0;
}

CFTypeID CWLabelsTreeNode::typeID() const
{
    return kLabelsTreeNodeTypeID;
}

void CWLabelsTreeNode::encodeWithCoder(NSCoder* coder) const
{
    if (m_label)
        coder->encodeObject_forKey(m_label.get(), CFSTR("m_label"));
    if (CFArrayGetCount(m_childNodes.get()) > 0)
        coder->encodeObject_forKey(m_childNodes.get(), CFSTR("m_childNodes"));
}

NSObject* CWLabelsTreeNode::decode(NSCoder* decoder)
{
    auto* node = new CWLabelsTreeNode;
    node->m_label = CFRef<CFStringRef>::retain(
        static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, CFSTR("m_label"))));
    node->m_childNodes = CFRef<CFArrayRef>::adopt(CWLabelsTreeCreateFromDecoder(decoder, CFSTR("m_childNodes")));
    return node;
}

const NSKeyedArchiveClass& CWLabelsTreeNode::archiveClass()
{
    static const NSKeyedArchiveClass nodeClass{"CWLabelsTreeNode", &CWLabelsTreeNode::decode};
    return nodeClass;
}

CFArrayRef CWLabelsTreeCreateCopy(CFArrayRef nodes)
{
    CFMutableArrayRef copy = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; nodes && i < CFArrayGetCount(nodes); ++i) {
        auto* node = dynamic_cast<const CWLabelsTreeNode*>(static_cast<const NSObject*>(CFArrayGetValueAtIndex(nodes, i)));
        if (!node) {
            assertionFailed("[node isKindOfClass:[CWLabelsTreeNode class]]");
            continue;
        }
        CFRef<CWLabelsTreeNode*> nodeCopy = CFRef<CWLabelsTreeNode*>::adopt(node->copyWithZone());
        CFArrayAppendValue(copy, nodeCopy.get());
    }
    return copy;
}

CFArrayRef CWLabelsTreeCreateFromDecoder(NSCoder* coder, CFStringRef key)
{
    return CWArrayCreateFromDecoder<CWLabelsTreeNode>(coder, key, CWLabelsTreeNode::archiveClass());
}
