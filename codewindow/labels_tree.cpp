#include "codewindow/labels_tree.h"

#include "codewindow/archived_lists.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "importers/shared/csv_file.h"

#include <deque>
#include <string>
#include <vector>

using core::cocoa::assertionFailed;

namespace {

constexpr CFTypeID kLabelsTreeNodeTypeID = 0x43574C54;   // 'CWLT'

using CSVRow = std::vector<CFStringRef>;

bool hasLabelAt(const CSVRow& row, std::size_t column)
{
    return column < row.size() && CFStringGetLength(row[column]) > 0;
}

// The nodes of the rows, each row a leaf; see loadFromCSVLabelsTreeContents.
class LabelsTreeReader {
public:
    explicit LabelsTreeReader(std::deque<CSVRow> rows) : rows_(std::move(rows)) {}

    bool done() const { return rows_.empty(); }

    // The node at the depth that begins at the first row; null (reported) when it is malformed.
    CFRef<CWLabelsTreeNode*> readNode(std::size_t depth)
    {
        if (rows_.empty()) {
            assertionFailed("outNode && [csvRows count] > 0");
            return {};
        }
        const CSVRow top = rows_.front();
        if (!hasLabelAt(top, depth) || depth >= std::size_t(kLabelsTreeMaxDepth)) {
            assertionFailed("depth < [topRow count] && [[topRow objectAtIndex:depth] length] > 0");
            return {};
        }
        CFRef<CFMutableArrayRef> children =
            CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        while (!rows_.empty() && startsChild(rows_.front(), depth, CFArrayGetCount(children) == 0)) {
            CFRef<CWLabelsTreeNode*> child = readNode(depth + 1);
            if (!child)
                return {};
            CFArrayAppendValue(children, child.get());
        }
        if (CFArrayGetCount(children) == 0)
            rows_.pop_front();
        return CFRef<CWLabelsTreeNode*>::adopt(CWLabelsTreeNode::initWithLabel(top[depth], children));
    }

private:
    // The row holds a child of a node at the depth: its label one column deeper, and for any but
    // the first child nothing before it.
    static bool startsChild(const CSVRow& row, std::size_t depth, bool firstChild)
    {
        if (!hasLabelAt(row, depth + 1))
            return false;
        for (std::size_t column = 0; !firstChild && column <= depth; ++column)
            if (CFStringGetLength(row[column]) > 0)
                return false;
        return true;
    }

    std::deque<CSVRow> rows_;
};

// Adds the rows of the node: its label after the ancestor cells, one row a leaf.
void addRows(CSVFile_XB* csv, const CWLabelsTreeNode* node, std::vector<CFStringRef>& cells)
{
    cells.push_back(node->label() ? node->label() : CFSTR(""));
    CFArrayRef children = node->childNodes();
    if (CFArrayGetCount(children) == 0) {
        CFRef<CFArrayRef> row = CFRef<CFArrayRef>::adopt(CFArrayCreate(
            nullptr, reinterpret_cast<const void**>(cells.data()), CFIndex(cells.size()), &kCFTypeArrayCallBacks));
        csv->f_addRow(row);
    }
    for (CFIndex i = 0; i < CFArrayGetCount(children); ++i) {
        auto* child = static_cast<const CWLabelsTreeNode*>(CFArrayGetValueAtIndex(children, i));
        if (i == 0) {
            addRows(csv, child, cells);
        } else {
            std::vector<CFStringRef> empty(cells.size(), CFSTR(""));
            addRows(csv, child, empty);
        }
    }
    cells.pop_back();
}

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

CFArrayRef CWLabelsTreeNode::loadFromCSVLabelsTreeContents(CFStringRef text)
{
    CFRef<CSVFile_XB*> csv = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
    if (!csv->f_loadFromStringRepresentation_hasHeadings(text, false))
        return nullptr;
    CFRef<CFMutableArrayRef> rows = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutableCopy(nullptr, 0, csv->p_rows()));
    removeBlankCSVLines(rows);
    std::deque<CSVRow> cells;
    for (CFIndex i = 0; i < CFArrayGetCount(rows.get()); ++i) {
        auto* row = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(rows.get(), i));
        CSVRow& line = cells.emplace_back();
        for (CFIndex j = 0; j < CFArrayGetCount(row); ++j)
            line.push_back(static_cast<CFStringRef>(CFArrayGetValueAtIndex(row, j)));
    }
    LabelsTreeReader reader(std::move(cells));
    CFRef<CFMutableArrayRef> nodes = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    while (!reader.done()) {
        CFRef<CWLabelsTreeNode*> node = reader.readNode(0);
        if (!node)
            return nullptr;
        CFArrayAppendValue(nodes, node.get());
    }
    return nodes.release();
}

NSString* CWLabelsTreeNode::saveToCSVLabelsTreeContents(CFArrayRef nodes)
{
    CFRef<CSVFile_XB*> csv = CFRef<CSVFile_XB*>::adopt(CSVFile_XB::init());
    std::vector<CFStringRef> cells;
    for (CFIndex i = 0; nodes && i < CFArrayGetCount(nodes); ++i)
        addRows(csv, static_cast<const CWLabelsTreeNode*>(CFArrayGetValueAtIndex(nodes, i)), cells);
    return csv->f_stringRepresentation();
}

void CWLabelsTreeNode::removeBlankCSVLines(CFMutableArrayRef rows)
{
    for (CFIndex i = CFArrayGetCount(rows) - 1; i >= 0; --i) {
        auto* row = static_cast<CFArrayRef>(CFArrayGetValueAtIndex(rows, i));
        bool blank = true;
        for (CFIndex j = 0; blank && j < CFArrayGetCount(row); ++j)
            blank = CFStringGetLength(static_cast<CFStringRef>(CFArrayGetValueAtIndex(row, j))) == 0;
        if (blank)
            CFArrayRemoveValueAtIndex(rows, i);
    }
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
